// The main window's ways into the record types: every toolbar button and every navigator choice
// opens its window on a fresh data folder, with the busy rule and the pressed states.

#include "core/RecordTypes.h"
#include "core/ToolbarButtons.h"
#include "core/frmMain.h"
#include "records/frmMast.h"
#include "core/frmNav.h"
#include "records/MainWindowFixture.h"
#include "records/MasterIndexFeed.h"
#include "records/Windows.h"
#include "records/certificates/CertWindow.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QPointer>
#include <QTest>
#include <QToolBar>

namespace {

using core::frmMain;
using core::frmNav;
using test::MainWindowTest;

TEST_F(MainWindowTest, ToolbarHasItsButtonsInOrderWithTipsAndPictures) {
    const QList<QAction*> buttons = main().toolbar()->actions();
    ASSERT_EQ(buttons.size(), 22);
    const struct { int at; const char* caption; const char* key; const char* tip; } kCases[] = {
        {0, "Address", "Address", "Correspondents and other Addresses"},
        {2, "Civil Reg", "Civil", "Civil Indexes and Certificates"},
        {5, "Poor 1834+", "Poorlaw", "Poor Law Records"},
        {13, "Tax/Pop", "Taxpop", "Taxes and Population Records"},
        {21, "Options", "Option", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(buttons[c.at]->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(buttons[c.at]->property("Key").toString(), QString::fromLatin1(c.key));
        if (*c.tip) {
            EXPECT_EQ(buttons[c.at]->toolTip(), QString::fromLatin1(c.tip));
        }
    }
    for (QAction* b : buttons) EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
}

// Every group button shows the navigator on its own group; every grid button opens the general
// record window on its form code.
TEST_F(MainWindowTest, EachButtonOpensItsWindow) {
    for (std::size_t i = 0; i < core::kToolbarButtons.size(); ++i) {
        const core::ToolbarButton& b = core::kToolbarButtons[i];
        const QString key = QString::fromLatin1(b.key);
        SCOPED_TRACE(b.key);
        if (b.action != core::ButtonAction::Navigator && b.action != core::ButtonAction::RecordGrid) continue;
        m_opened.clear();
        click(key);
        EXPECT_EQ(mod().Toolbar_index, static_cast<int>(i + 1));
        EXPECT_EQ(pressed(), QStringList{key});
        if (b.action == core::ButtonAction::Navigator) {
            frmNav* nav = navigator();
            ASSERT_NE(nav, nullptr);
            EXPECT_TRUE(nav->isVisible());
            EXPECT_EQ(nav->windowTitle(), QStringLiteral("Source Navigation"));
            auto* frame = nav->findChild<QWidget*>(QStringLiteral("Frame(%1)").arg(key));
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(frame->isVisible());
        } else {
            ASSERT_EQ(m_opened.size(), 1u);
            EXPECT_EQ(m_opened[0].window, QStringLiteral("frmGrid"));
            ASSERT_NE(activeGrid(), nullptr);
            EXPECT_EQ(activeGrid()->SourceTypeInfo().Code, QString::fromLatin1(b.code));
        }
    }
    // The last one leaves exactly one window open: each click closed what the one before opened.
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 0);
}

TEST_F(MainWindowTest, ClosingTheRecordWindowReleasesItsButton) {
    click(QStringLiteral("Court"));
    ASSERT_NE(activeGrid(), nullptr);
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("Court")});
    main().mdiArea()->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_TRUE(pressed().isEmpty());
}

// A record window in the area has a menu bar of its own, which shares letters with the main
// window's: with the record window active, its titles take their keys (Alt+G its Goto, Alt+F its
// File), and the main window keeps the keys only it has (Alt+T its Tools). With no record window
// active, Alt+F is the main window's File again.
TEST_F(MainWindowTest, AnAccessKeyOpensTheActiveRecordWindowsOwnMenu) {
    recordDb(QStringLiteral("CT"))->Execute(QStringLiteral("INSERT INTO [Court] (Uniquekey, NameofCourt) VALUES (1, 'Assizes')"));
    click(QStringLiteral("Court"));
    records::frmGrid* window = activeGrid();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(&main());
    window->Grid()->setFocus();
    QApplication::processEvents();
    const auto press = [&](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &main();
        QTest::keyClick(focus, key, Qt::AltModifier);
        QApplication::processEvents();
    };
    // The menu each key opened, closed again.
    const auto opened = [&]() -> QObject* {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup) popup->close();
        QApplication::processEvents();
        return popup;
    };

    dialogs().cancelNext();
    press(Qt::Key_G);
    ASSERT_EQ(dialogs().shown().size(), 1u) << "Alt+G did not run Goto";
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Goto a specific record"));
    press(Qt::Key_F);
    EXPECT_EQ(opened(), window->findChild<QMenuBar*>(QStringLiteral("menuBar"))->findChild<QMenu*>(QStringLiteral("mnuFile")));
    press(Qt::Key_T);
    EXPECT_EQ(opened(), main().menuBar()->findChild<QMenu*>(QStringLiteral("mnuTools"), Qt::FindDirectChildrenOnly));

    main().mdiArea()->activeSubWindow()->close();
    QApplication::processEvents();
    press(Qt::Key_F);
    EXPECT_EQ(opened(), main().menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"), Qt::FindDirectChildrenOnly));
}

// A record window and the master index window open filling the main window's work area, their
// grids across the whole width, however large the main window is.
TEST_F(MainWindowTest, RecordWindowsOpenFillingTheWorkArea) {
    const struct {
        const char* button;
        const char* window;
    } kCases[] = {{"Court", "frmGrid"}, {"Index", "frmMast"}};
    for (QSize size : {QSize(1200, 800), QSize(1600, 1000)}) {
        main().resize(size);
        QApplication::processEvents();
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(c.window) + " at " + std::to_string(size.width()));
            click(QString::fromLatin1(c.button));
            QApplication::processEvents();
            QMdiSubWindow* sub = main().mdiArea()->activeSubWindow();
            ASSERT_TRUE(sub);
            EXPECT_EQ(sub->widget()->objectName(), QLatin1String(c.window));
            EXPECT_TRUE(sub->isMaximized());
            const int areaWidth = main().mdiArea()->viewport()->width();
            auto* grid = sub->widget()->findChild<QWidget*>(QStringLiteral("Grid"));
            ASSERT_TRUE(grid);
            // The tab stands 50 twips in and 200 short of the window; the grid 200 short of the tab.
            EXPECT_GE(grid->width(), areaWidth - ui::twipsToPixels(600)) << grid->width() << " of " << areaWidth;
            EXPECT_GE(grid->height(), main().mdiArea()->viewport()->height() / 2);
            sub->close();
            QApplication::processEvents();
        }
    }
}

// Ctrl+W in a record window is its Print Form ("Is your printer ready?"), in the general window, the
// master index and a certificate window alike; the frame around the window in the main window's
// area closes with Ctrl+F4. Both once claimed Ctrl+W, and a key claimed twice does nothing.
TEST_F(MainWindowTest, CtrlWIsPrintFormAndCtrlF4ClosesTheFrame) {
    certs::registerCertificateWindows(main().windows(), mod(), main().mdiArea());
    QApplication::setActiveWindow(&main());
    const struct {
        const char* button;   // a toolbar button, or null: the window opened by name
        const char* window;
    } kCases[] = {{"Court", "frmGrid"}, {"Index", "frmMast"}, {nullptr, "BCertUK"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.window);
        if (c.button) click(QString::fromLatin1(c.button));
        else main().windows().open(QString::fromLatin1(c.window), QStringLiteral("CB"));
        QApplication::processEvents();
        QPointer<QMdiSubWindow> sub = main().mdiArea()->activeSubWindow();
        ASSERT_TRUE(sub);
        ASSERT_EQ(sub->widget()->objectName(), QLatin1String(c.window));
        auto* grid = sub->widget()->findChild<QWidget*>(QStringLiteral("Grid"));
        ASSERT_TRUE(grid);
        grid->setFocus();
        QApplication::processEvents();
        dialogs().clearShown();
        dialogs().answerNext(ui::Answer::Cancel);
        QTest::keyClick(grid, Qt::Key_W, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(dialogs().shown().size(), 1u) << "Ctrl+W did nothing";
        EXPECT_EQ(dialogs().shown()[0].text, "Is your printer ready?");
        EXPECT_TRUE(sub) << "Ctrl+W closed the window";
        QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_FALSE(sub) << "Ctrl+F4 left the window open";
        if (sub) sub->close();
        QApplication::processEvents();
    }
}

TEST_F(MainWindowTest, PendingEditOpensNothingAndLeavesTheButtonUp) {
    for (const char* key : {"Court", "Census", "Index"}) {
        SCOPED_TRACE(key);
        mod().Data_changed = -1;
        m_opened.clear();
        click(QString::fromLatin1(key));
        EXPECT_TRUE(m_opened.empty());
        EXPECT_EQ(navigator(), nullptr);
        EXPECT_TRUE(pressed().isEmpty());
    }
    mod().Data_changed = 0;
}

TEST_F(MainWindowTest, GroupButtonClosesRecordWindowsButIndexDoesNot) {
    click(QStringLiteral("Court"));
    ASSERT_EQ(main().mdiArea()->subWindowList().size(), 1);
    click(QStringLiteral("Index"));
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 2);
    click(QStringLiteral("Index"));   // one master index window only
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 2);
    click(QStringLiteral("Deeds"));
    ASSERT_EQ(main().mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(activeGrid()->SourceTypeInfo().Code, QStringLiteral("DD"));
    EXPECT_NE(main().findChild<records::frmMast*>(QStringLiteral("frmMast")), nullptr);
}

// Double-clicking a master-index entry closes the record windows, opens the entry's record type
// in its window on the entry's record, presses that group's button and minimises the index.
TEST_F(MainWindowTest, DoubleClickingAnEntryOpensItsRecordOnItsRow) {
    {
        auto db = dao::OpenDatabase(dataFolder() + "GenPublished.mdb");
        int key = 1;
        for (const char* s : {"Carter", "Abel", "Baker"})
            db->Execute("INSERT INTO Directories (Uniquekey, Surname) VALUES (?, ?)", {key++, QString(s)});
    }
    const struct { const char* surname; int key; const char* code; } kEntries[] = {
        {"Abel", 2, "TX"}, {"Baker", 3, "TX"}, {"Carter", 1, "TX"}, {"Dunn", 9, "AB"}};
    for (const auto& e : kEntries)
        mod().dbMaster->Execute("INSERT INTO MasterIndex (Surname, Forename, Uniquekey, Tag, Formcode, CalculatedBirthYear) "
                                "VALUES (?, 'X', ?, 'Forename', ?, 0)", {e.surname, e.key, e.code});
    click(QStringLiteral("Court"));
    click(QStringLiteral("Index"));
    auto* index = main().findChild<records::frmMast*>(QStringLiteral("frmMast"));
    ASSERT_NE(index, nullptr);
    QMdiSubWindow* indexSub = qobject_cast<QMdiSubWindow*>(index->parentWidget());
    QApplication::processEvents();
    const auto doubleClick = [&](int row) {
        grid::Grid* g = index->Grid();
        const QPoint at = g->visualRect(g->model()->index(row, 3)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    };
    m_opened.clear();
    doubleClick(1);   // Baker, record 3
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].window, "frmGrid");
    EXPECT_EQ(m_opened[0].code, "TX");
    records::frmGrid* shown = activeGrid();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->SourceTypeInfo().Code, "TX");
    EXPECT_EQ(shown->Data1()->Recordset()->Fields("Uniquekey").Value().toInt(), 3);
    EXPECT_EQ(mod().Find_on_open, 0);
    EXPECT_TRUE(indexSub->isMinimized());
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 2);   // the court window went
    EXPECT_EQ(pressed(), (QStringList{"Index", "Published"}));

    // A code that has no window: the record windows close and the index is minimised.
    indexSub->showMaximized();
    main().mdiArea()->setActiveSubWindow(indexSub);
    m_opened.clear();
    doubleClick(3);   // Dunn, AB
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(indexSub->isMinimized());
    EXPECT_EQ(pressed(), QStringList{"Index"});
    EXPECT_EQ(mod().Selected_key, 9);
}

// A record type is one row of the record types and one Control row: a made-up type registered
// that way is offered by its group's navigator, indexed by the writer it names and opened from
// its entries in the master index, with nothing else told about it.
TEST_F(MainWindowTest, AMadeUpRecordTypeIsOfferedIndexedAndOpenedFromItsOneRow) {
    core::registerRecordType({.code = QStringLiteral("QZ"), .window = QStringLiteral("frmGrid"),
                              .group = QStringLiteral("Published"), .caption = QStringLiteral("Parish Magazines"),
                              .indexedAs = QStringLiteral("TX")});
    mod().dbMaster->Execute(
        "INSERT INTO Control (Code, Db, Tb, Mainsource, Description, LayoutFile, LayoutName, Indexreport, Detailreport) "
        "VALUES ('QZ', 'GenPublished.mdb', 'Directories', 'Parish Magazines of the Deanery', 'Parish Magazine', "
        "'LayTX.grx', 'Directories', 'TXix.rpt', 'TXdt.rpt')");
    mod().rsControl->Requery();
    {
        auto db = dao::OpenDatabase(dataFolder() + "GenPublished.mdb");
        db->Execute("INSERT INTO Directories (Uniquekey, Surname, Forename, Address) VALUES (7, 'O''Brien', 'Ann', 'High Street')");
    }

    // The navigator of its group offers it after the shipped choices, and opens it.
    click(QStringLiteral("Published"));
    ASSERT_NE(navigator(), nullptr);
    auto* option = navigator()->findChild<QRadioButton*>(QStringLiteral("Option(QZ)"));
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->isVisible());
    EXPECT_EQ(option->text(), "Parish Magazines");
    m_opened.clear();
    option->click();
    QApplication::processEvents();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].window, "frmGrid");
    EXPECT_EQ(m_opened[0].code, "QZ");
    ASSERT_NE(activeGrid(), nullptr);
    EXPECT_EQ(activeGrid()->SourceTypeInfo().Description, "Parish Magazine");
    main().Close_child_windows();

    // The feeds index its record with the writer it names, under its own code and title.
    records::Complete_save(mod(), QStringLiteral("QZ"), 7);
    auto entry = mod().dbMaster->OpenRecordset(
        "SELECT Surname, Participant, Place, Sourcetype FROM MasterIndex WHERE Formcode = 'QZ' AND Uniquekey = 7",
        dao::dbOpenSnapshot);
    ASSERT_FALSE(entry->isEOF());
    EXPECT_EQ(entry->Fields("Surname").Value().toString(), "O'Brien");
    EXPECT_EQ(entry->Fields("Participant").Value().toString(), "Listed");
    EXPECT_EQ(entry->Fields("Place").Value().toString(), "High Street");
    EXPECT_EQ(entry->Fields("Sourcetype").Value().toString(), "Parish Magazine");
    entry.reset();

    // The master index window opens the entry's record in its window and presses its group.
    click(QStringLiteral("Index"));
    auto* index = main().findChild<records::frmMast*>(QStringLiteral("frmMast"));
    ASSERT_NE(index, nullptr);
    QApplication::processEvents();
    grid::Grid* g = index->Grid();
    const QPoint at = g->visualRect(g->model()->index(0, 3)).center();
    m_opened.clear();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].window, "frmGrid");
    EXPECT_EQ(m_opened[0].code, "QZ");
    ASSERT_NE(activeGrid(), nullptr);
    EXPECT_EQ(activeGrid()->Data1()->Recordset()->Fields("Uniquekey").Value().toInt(), 7);
    EXPECT_EQ(pressed(), (QStringList{"Index", "Published"}));
}

// Each navigator choice: group button, form code, the window name asked for.
TEST_F(MainWindowTest, EachNavigatorChoiceOpensItsWindowOnItsRow) {
    const struct { const char* group; const char* code; const char* window; } kCases[] = {
        {"Census", "C8", "frmGrid"},      {"Census", "I1", "frmGrid"},     {"Civil", "CX", "frmGrid"},
        {"Civil", "IZ", "frmGrid"},       {"Civil", "CB", "BCertUK"},      {"Civil", "IM", "MCertUK"},
        {"Civil", "IN", "MCertUK"},       {"Civil", "SD", "DCertSCO"},     {"Civil", "ID", "DCertIRE"},
        {"Parish", "PZ", "frmBanns"},     {"Parish", "BC", "MCertUK"},     {"Parish", "BB", "frmparmar"},
        {"Parish", "NB", "frmGrid"},      {"Address", "AB", "Address"},    {"Address", "AC", "Address"},
        {"IGI", "VB", "frmGrid"},         {"Service", "FG", "frmGrid"},    {"Research", "RD", "frmGrid"},
        {"Poorlaw", "UB", "frmGrid"},     {"Published", "TZ", "frmGrid"},  {"School", "WL", "frmGrid"},
        {"Monument", "MJ", "frmGrid"},    {"Licence", "LB", "frmGrid"},    {"Probate", "PC", "frmGrid"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        click(QString::fromLatin1(c.group));
        frmNav* nav = navigator();
        ASSERT_NE(nav, nullptr);
        auto* option = nav->findChild<QRadioButton*>(QStringLiteral("Option(%1)").arg(QLatin1String(c.code)));
        ASSERT_NE(option, nullptr);
        ASSERT_TRUE(option->isVisible());
        m_opened.clear();
        option->click();
        QApplication::processEvents();
        EXPECT_EQ(navigator(), nullptr);   // it never stays beside the window it opened
        ASSERT_EQ(m_opened.size(), 1u);
        EXPECT_EQ(m_opened[0].window, QString::fromLatin1(c.window));
        EXPECT_EQ(m_opened[0].code, QString::fromLatin1(c.code));
        ASSERT_NE(activeGrid(), nullptr);
        EXPECT_EQ(activeGrid()->SourceTypeInfo().Code, QString::fromLatin1(c.code));
        EXPECT_EQ(pressed(), QStringList{QString::fromLatin1(c.group)});
    }
}

TEST_F(MainWindowTest, NavigatorClosedByItsCloseBoxOrByCloseChildWindowsOpensNothing) {
    click(QStringLiteral("Census"));
    ASSERT_NE(navigator(), nullptr);
    m_opened.clear();
    navigator()->close();
    QApplication::processEvents();
    EXPECT_TRUE(m_opened.empty());

    click(QStringLiteral("Census"));
    ASSERT_NE(navigator(), nullptr);
    navigator()->frm = QStringLiteral("frmGrid");
    navigator()->navcode = QStringLiteral("C8");
    main().Close_child_windows();
    QApplication::processEvents();
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(navigator(), nullptr);
}

TEST_F(MainWindowTest, ServiceNavigatorHasItsFrameSize) {
    click(QStringLiteral("Service"));
    ASSERT_NE(navigator(), nullptr);
    // At least the frame's own size, and more where the font in use needs it; the window's borders
    // and title bar come around it from the window manager.
    EXPECT_GE(navigator()->width(), ui::twipsToPixels(8055));
    EXPECT_GE(navigator()->height(), ui::twipsToPixels(2895));
}

TEST_F(MainWindowTest, EveryNavigatorChoiceReadsInFullOnItsFrame) {
    for (const QString& key : frmNav::groupKeys()) {
        SCOPED_TRACE(key.toStdString());
        click(key);
        frmNav* nav = navigator();
        ASSERT_NE(nav, nullptr);
        QApplication::processEvents();
        auto* frame = nav->findChild<QGroupBox*>(QStringLiteral("Frame(%1)").arg(key));
        ASSERT_NE(frame, nullptr);
        EXPECT_LE(nav->width(), 1280);
        EXPECT_LE(nav->height(), 800);
        // The frame fills the window, leaving no band of the window's dark grey, and the window is
        // wide enough for its title.
        EXPECT_EQ(frame->geometry(), nav->rect());
        EXPECT_GE(nav->width(), ui::widthForTitle(nav->windowTitle()));
        for (auto* option : frame->findChildren<QRadioButton*>()) {
            SCOPED_TRACE(option->text().toStdString());
            EXPECT_GE(option->width(), option->sizeHint().width());
            const QRect onFrame(option->mapTo(frame, QPoint(0, 0)), option->size());
            EXPECT_TRUE(frame->rect().contains(onFrame));
            // Dark red on the frame's light face, not on the dark grey of the window.
            EXPECT_GT(frame->palette().color(QPalette::Window).lightness(), 128);
        }
        nav->close();
        QApplication::processEvents();
    }
}

TEST_F(MainWindowTest, ButtonOrderIsSavedAndRestored) {
    QStringList order = main().buttonOrder();
    order.move(order.indexOf(QStringLiteral("Census")), 0);
    main().setButtonOrder(order);
    frmMain again(mod());
    EXPECT_EQ(again.buttonOrder(), order);
    // The index of a button is its place in the first order, wherever it stands now.
    EXPECT_EQ(again.ButtonAt(7)->property("Key").toString(), QStringLiteral("Census"));
}

}  // namespace
