// The record window base on its own: a window that gives only its controls, events and hooks, on
// the research notes (RA) of a fresh data folder. What the base does for every window: activation
// under one re-entry guard, and the close protocol that asks when the layout or a row changed.

#include "RecordsFixture.h"
#include "core/Names.h"
#include "records/RecordWindow.h"
#include "records/SourceTypeInfo.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

#include <stdexcept>

namespace recordstest {
namespace {

// The least a record window can say: Data1 on its table, nothing else of its own.
class BareWindow : public records::RecordWindow {
public:
    BareWindow(core::TallosMod& mod, const records::SourceTypeInfo& type) : RecordWindow(mod, QStringLiteral("Bare"), nullptr) {
        m_type = type;
        setAttribute(Qt::WA_DeleteOnClose, false);
        load();
    }

    int activations = 0;
    int unloads = 0;
    bool reenter = false;    // activation activates again, as a box closing over the window does
    bool fail = false;       // activation throws
    bool closable = true;

protected:
    void buildControls() override {}
    void connectEvents() override {}
    void Form_Load() override {
        openData1(m_type.Tb + QStringLiteral("Query"));
        loadGridLayout();
    }
    void activated() override {
        ++activations;
        if (reenter) Form_Activate();
        if (fail) throw std::runtime_error("activation failed");
    }
    bool mayClose() override { return closable; }
    void Form_Unload() override {
        ++unloads;
        RecordWindow::Form_Unload();
    }
    void Grid_Error(int, int& response) override { response = datactl::vbDataErrContinue; }
    void Data1_Error(int, int&) override {}
};

class RecordWindowBaseTest : public test::OpenModuleFixture {
protected:
    std::unique_ptr<BareWindow> open() {
        auto db = dao::OpenDatabase(dataFolder() + "Genresearch.mdb");
        db->Execute("INSERT INTO ResearchNotes (Uniquekey, Subject) VALUES (1, 'Wills of O''Brien')");
        EXPECT_TRUE(mod().Find_control_row("RA"));
        auto w = std::make_unique<BareWindow>(mod(), records::Master_control(*mod().rsControl, dataFolder()));
        w->resize(900, 500);
        w->show();
        QApplication::processEvents();
        return w;
    }
};

TEST_F(RecordWindowBaseTest, ActivationRunsOnceAtATimeAndRecoversFromAFailure) {
    struct Case {
        const char* name;
        bool reenter;
        bool fail;
    } const kCases[] = {
        {"plain", false, false},
        {"re-activated from inside", true, false},
        {"failing", false, true},
        {"re-activated, then failing", true, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto w = open();
        w->activations = 0;
        w->reenter = c.reenter;
        w->fail = c.fail;
        for (int round = 1; round <= 2; ++round) {
            if (c.fail) EXPECT_THROW(w->Form_Activate(), std::runtime_error);
            else w->Form_Activate();
            // One activation for each call: the inner one is refused, and a failed one does not
            // leave the guard up.
            EXPECT_EQ(w->activations, round);
        }
        w->fail = false;
        w->close();
    }
}

TEST_F(RecordWindowBaseTest, ClosingAsksWhatChangedAndMayStayOpen) {
    enum class Change { None, Layout, UnwritableRow };
    struct Case {
        const char* name;
        bool closable;
        Change change;
        ui::Answer answer;        // to the one question, if one is asked
        const char* question;     // null when nothing is asked
        bool closes;
    } const kCases[] = {
        {"held by the window", false, Change::Layout, ui::Answer::Yes, nullptr, false},
        {"nothing changed", true, Change::None, ui::Answer::Yes, nullptr, true},
        {"layout changed, not saved", true, Change::Layout, ui::Answer::No, "Do you want to save the Layout?", true},
        {"unwritable row, stay", true, Change::UnwritableRow, ui::Answer::No,
         "The changes to this record could not be saved.\nClose the window and lose them?", false},
        {"unwritable row, lose it", true, Change::UnwritableRow, ui::Answer::Yes,
         "The changes to this record could not be saved.\nClose the window and lose them?", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto w = open();
        w->closable = c.closable;
        if (c.change == Change::Layout) w->Layout_changed = -1;
        if (c.change == Change::UnwritableRow) {
            w->Grid()->setRow(0);
            // More than the field holds: the table refuses the row.
            w->Grid()->Columns(QStringLiteral("Subject")).setText(QString(300, 'p'));
        }
        dialogs().clearShown();
        if (c.question) dialogs().answerNext(c.answer);
        EXPECT_EQ(w->close(), c.closes);
        if (c.question) {
            ASSERT_EQ(dialogs().shown().size(), 1u);
            EXPECT_EQ(dialogs().shown()[0].text, QString::fromUtf8(c.question));
        } else {
            EXPECT_TRUE(dialogs().shown().empty());
        }
        EXPECT_EQ(w->unloads, c.closes ? 1 : 0);
        EXPECT_EQ(w->isVisible(), !c.closes);
        // The stored row never takes what could not be written.
        auto db = dao::OpenDatabase(dataFolder() + "Genresearch.mdb");
        EXPECT_EQ(db->OpenRecordset("SELECT Subject FROM ResearchNotes")->Fields("Subject").Value().toString(),
                  "Wills of O'Brien");
        EXPECT_EQ(dialogs().pending(), 0u);
        if (!c.closes) {
            w->closable = true;
            w->Layout_changed = 0;
            if (c.change == Change::UnwritableRow) dialogs().answerNext(ui::Answer::Yes);
            EXPECT_TRUE(w->close());
        }
    }
}

// File Close inside the main window's area takes the frame with the window: the sub-window goes
// too, and the window is still asked first (one it holds open keeps its frame).
TEST_F(RecordWindowBaseTest, CloseInTheAreaLeavesNoEmptyFrame) {
    for (const bool closable : {true, false}) {
        SCOPED_TRACE(closable);
        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        auto w = open();
        w->closable = closable;
        BareWindow* window = w.release();
        window->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area.addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        QPointer<QMdiSubWindow> frame(sub);
        window->closeWindow();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frame.isNull(), closable);
        EXPECT_EQ(area.subWindowList().size(), closable ? 0 : 1);
        if (!closable) {
            window->closable = true;
            window->closeWindow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(frame.isNull());
        }
    }
}

// The one question on leaving a changed record, over what a window says of itself: a box form asks
// whether to save, the grid writes and asks only when a write it cannot make would be lost on closing.
class LeavingRecord : public records::RecordEditing {
public:
    LeavingRecord(core::TallosMod& mod, bool unsaved, bool asks, bool saves) : m_mod(mod), m_unsaved(unsaved), m_asks(asks), m_saves(saves) {
        m_type.Mainsource = QStringLiteral("Court Records");
    }
    int saves = 0;

    core::TallosMod& mod() const override { return m_mod; }
    const records::SourceTypeInfo& SourceTypeInfo() const override { return m_type; }
    dao::Recordset* record() const override { return nullptr; }
    core::NameOptions nameOptions() const override { return {}; }
    void newRecord() override {}
    bool saveChanges() override { return false; }
    void undoChanges() override {}
    void deleteRecord() override {}
    void duplicateRecord() override {}
    bool hasUnsavedChanges() const override { return m_unsaved; }
    bool asksToSave() const override { return m_asks; }
    bool saveOnLeaving() override {
        ++saves;
        return m_saves;
    }
    bool checkFirst() override { return false; }
    bool checkNext() override { return false; }
    void checkRecord() override {}
    int& checkAbortFlag() override { return m_abort; }

private:
    core::TallosMod& m_mod;
    records::SourceTypeInfo m_type;
    bool m_unsaved, m_asks, m_saves;
    int m_abort = 0;
};

TEST_F(RecordWindowBaseTest, LeavingAChangedRecordAsksOnceByWhatTheWindowSays) {
    const QString kSave = QStringLiteral("Do you want to save the changes?");
    struct Case {
        const char* name;
        bool unsaved, asks, saves, closing;
        ui::Answer answer;        // to the one question, if one is asked
        const char* question;     // null when nothing is asked; "save" for the save question
        int savesRun;
        bool leaves;
    } const kCases[] = {
        {"nothing unsaved", false, true, true, false, ui::Answer::Yes, nullptr, 0, true},
        {"box form, No drops the changes", true, true, true, false, ui::Answer::No, "save", 0, true},
        {"box form, Yes saves", true, true, true, true, ui::Answer::Yes, "save", 1, true},
        {"box form, a save that fails stays", true, true, false, true, ui::Answer::Yes, "save", 1, false},
        {"grid, written without asking", true, false, true, true, ui::Answer::Yes, nullptr, 1, true},
        {"grid, a refused write stays on a move", true, false, false, false, ui::Answer::Yes, nullptr, 1, false},
        {"grid, a refused write on closing, lose it", true, false, false, true, ui::Answer::Yes, "lose", 1, true},
        {"grid, a refused write on closing, stay", true, false, false, true, ui::Answer::No, "lose", 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LeavingRecord window(mod(), c.unsaved, c.asks, c.saves);
        dialogs().clearShown();
        if (c.question) dialogs().answerNext(c.answer);
        EXPECT_EQ(records::leaveRecord(window, c.closing), c.leaves);
        EXPECT_EQ(window.saves, c.savesRun);
        if (!c.question) {
            EXPECT_TRUE(dialogs().shown().empty());
            continue;
        }
        ASSERT_EQ(dialogs().shown().size(), 1u);
        const bool save = qstrcmp(c.question, "save") == 0;
        EXPECT_EQ(dialogs().shown()[0].text, save ? kSave : records::RecordEditing::kUnsavedQuestion);
        EXPECT_EQ(dialogs().shown()[0].title, save ? QStringLiteral("Record has changed!") : QStringLiteral("Court Records"));
    }
}

}  // namespace
}  // namespace recordstest
