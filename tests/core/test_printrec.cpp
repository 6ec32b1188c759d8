// The print dialog: its flags as each choice and button leaves them, and the printer set-up.

#include "ModuleFixture.h"
#include "core/Printrec.h"

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives the Printrec dialog by object name and reads the four flags it leaves in the module's
// print settings: ok, preview, current and displayed. Each test builds a fresh dialog on the
// fixture's QPrinter. Building it resets the flags, the radio choices change preview and current,
// and the buttons set ok and either close the dialog or leave it open. click looks for a radio
// button of the given name first and otherwise clicks the push button of that name.
class PrintrecTest : public test::ModuleFixture {
protected:
    void click(core::Printrec& d, const char* name) {
        if (auto* o = d.findChild<QRadioButton*>(name)) o->click();
        else d.findChild<QPushButton*>(name)->click();
    }
    std::array<int, 4> flags() {
        const auto& p = mod().print;
        return {p.Printrec_ok, p.Printrec_preview, p.Printrec_current, p.Printrec_displayed};
    }
    QPrinter m_printer;
};

}  // namespace

TEST_F(PrintrecTest, EachShowingStartsFromCurrentRecordAndPreview) {
    mod().print = {-1, 0, 0, -1};
    core::Printrec d(mod(), &m_printer);
    EXPECT_EQ(d.windowTitle(), "Print");
    // Whatever the flags held before, building the dialog leaves ok 0, preview -1, current -1 and
    // displayed 0.
    EXPECT_EQ(flags(), (std::array<int, 4>{0, -1, -1, 0}));
    EXPECT_TRUE(d.findChild<QRadioButton*>("optCURRENTRECORD")->isChecked());
    EXPECT_TRUE(d.findChild<QRadioButton*>("optPREVIEW")->isChecked());
}

TEST_F(PrintrecTest, ChoicesAndButtonsSetTheFlags) {
    struct Case {
        std::vector<const char*> clicks;
        std::array<int, 4> flags;   // ok, preview, current, displayed
        bool closed;
    };
    const Case cases[] = {
        {{"optALLRECORD", "cmdPRINT"}, {-1, -1, 0, 0}, true},
        {{"optQUERY", "optPRINTER", "cmdPRINT"}, {-1, 0, 0, -1}, true},
        {{"optQUERY", "optCURRENTRECORD", "cmdPRINT"}, {-1, -1, -1, 0}, true},
        {{"optPRINTER", "optPREVIEW"}, {0, -1, -1, 0}, false},
        {{"optQUERY", "cmdCANCEL"}, {0, -1, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks.front());
        core::Printrec d(mod(), &m_printer);
        d.show();
        for (const char* name : c.clicks) click(d, name);
        EXPECT_EQ(flags(), c.flags);
        EXPECT_EQ(d.isVisible(), !c.closed);
    }
}

TEST_F(PrintrecTest, EscPrintsAndTheCloseBoxDoesNot) {
    {
        core::Printrec d(mod(), &m_printer);
        d.show();
        click(d, "optALLRECORD");
        // Escape acts as Print: ok becomes -1 and the dialog closes. The close box below leaves ok
        // at 0 but sets displayed to -1.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(flags(), (std::array<int, 4>{-1, -1, 0, 0}));
    }
    {
        core::Printrec d(mod(), &m_printer);
        d.show();
        click(d, "optQUERY");
        d.close();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(flags(), (std::array<int, 4>{0, -1, 0, -1}));
    }
}

TEST_F(PrintrecTest, SetupSetsUpThePrinterAndCancellingChangesNothing) {
    core::Printrec d(mod(), &m_printer);
    d.show();
    click(d, "optPRINTER");
    // printerNext scripts the printer set-up box. Whether that box is cancelled or accepted, the
    // dialog stays open and the flags stay as the Printer choice left them.
    dialogs().printerNext(false);
    click(d, "cmdSETUP");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(flags(), (std::array<int, 4>{0, 0, -1, 0}));
    dialogs().printerNext(true);
    click(d, "cmdSETUP");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(dialogs().shownOf(test::Shown::Printer).size(), 2u);
    EXPECT_EQ(flags(), (std::array<int, 4>{0, 0, -1, 0}));
}
