// The last-resort handler of the programs' application object: an exception that escapes an event
// handler is shown in the general error report box, and the program goes on. This test program runs
// under core::Application, as the programs do, so it has a main of its own.

#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "TestFolders.h"
#include "core/Application.h"
#include "core/Messages.h"
#include "dao/DaoError.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class LastResort : public test::TempFolderTest {};

struct ThrowCase {
    const char* name;
    std::function<void()> thrower;
    core::ErrorInfo expected;   // what the report box shows of it
};

const ThrowCase kThrows[] = {
    {"engine error", [] { throw dao::makeError(3022, QStringLiteral("DAO.Recordset")); },
     {3022, dao::makeError(3022, {}).description, QStringLiteral("DAO.Recordset")}},
    {"plain exception", [] { throw std::runtime_error("the row is gone"); },
     {0, QStringLiteral("the row is gone"), QStringLiteral("TallosII")}},
    {"anything else", [] { throw 7; }, {0, QStringLiteral("Unknown error"), QStringLiteral("TallosII")}},
};

TEST_F(LastResort, AnExceptionEscapingASlotIsReportedAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<core::Application*>(qApp), nullptr);
    for (const ThrowCase& c : kThrows) {
        SCOPED_TRACE(c.name);
        dialogs().clearShown();
        QWidget window;
        auto* failing = new QPushButton(QStringLiteral("Fails"), &window);
        failing->setObjectName(QStringLiteral("Command1"));
        auto* working = new QPushButton(QStringLiteral("Works"), &window);
        working->move(0, 40);
        int clicks = 0;
        QObject::connect(failing, &QPushButton::clicked, &window, c.thrower);
        QObject::connect(working, &QPushButton::clicked, &window, [&] { ++clicks; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // A click whose slot throws: one report box, titled with the program's name.
        dialogs().answerNext(ui::Answer::OK);
        QTest::mouseClick(failing, Qt::LeftButton);
        ASSERT_EQ(dialogs().shown().size(), 1u);
        EXPECT_EQ(dialogs().shown()[0].title, "TallosII");
        EXPECT_EQ(dialogs().shown()[0].text, core::Report_error_text(c.expected, QStringLiteral("QPushButton Command1")));

        // The program goes on: the other button still works, and the failing one reports again.
        QTest::mouseClick(working, Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        dialogs().answerNext(ui::Answer::OK);
        QTest::mouseClick(failing, Qt::LeftButton);
        EXPECT_EQ(dialogs().shown().size(), 2u);

        // A slot run by a timer is reported the same way.
        dialogs().answerNext(ui::Answer::OK);
        QTimer::singleShot(0, &window, c.thrower);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs().shown().size() == 3u; }));
    }
}

}  // namespace

int main(int argc, char** argv) {
    test::prepareTestEnvironment();
    core::Application app(argc, argv, QStringLiteral("TallosII"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
