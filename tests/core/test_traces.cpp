// The logging categories that answer "it did nothing": tallyhold.skipped names every step that
// core::step skipped, and tallyhold.sql every statement handed to SQLite.

#include "TestFolders.h"
#include "core/Steps.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "dao/DaoError.h"

#include <QLoggingCategory>
#include <QStringList>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Collects what one category logs while it lives, with that category switched on.
class LogOf {
public:
    LogOf(const char* category, const char* rule) {
        s_category = category;
        s_lines.clear();
        QLoggingCategory::setFilterRules(QString::fromLatin1(rule));
        m_previous = qInstallMessageHandler(&LogOf::collect);
    }
    ~LogOf() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    const QStringList& lines() const { return s_lines; }

private:
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && s_category == context.category) s_lines << message;
    }
    static inline QByteArray s_category;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

TEST(Traces, EachSkippedStepIsLoggedWithItsPlaceAndError) {
    int after = 0;
    {
        LogOf log("tallyhold.skipped", "tallyhold.skipped.info=true");
        core::step([] { throw dao::makeError(3265, QStringLiteral("DAO.Fields"), {QStringLiteral("Maidenname")}); });
        const int line = __LINE__ - 1;
        core::step([] { throw std::runtime_error("no such column"); });
        core::step([&] { ++after; });   // a step that works logs nothing
        ASSERT_EQ(log.lines().size(), 2) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("test_traces.cpp:%1").arg(line))) << log.lines()[0].toStdString();
        EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("error 3265"))) << log.lines()[0].toStdString();
        EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("DAO.Fields"))) << log.lines()[0].toStdString();
        EXPECT_TRUE(log.lines()[1].contains(QStringLiteral("no such column"))) << log.lines()[1].toStdString();
    }
    EXPECT_EQ(after, 1);
    {
        // Off, as it is by default: the step is skipped all the same and nothing is written.
        LogOf log("tallyhold.skipped", "");
        core::step([] { throw std::runtime_error("quiet"); });
        EXPECT_TRUE(log.lines().isEmpty());
    }
}

class StatementTrace : public test::TempFolderTest {};

TEST_F(StatementTrace, EachStatementIsLoggedAsSQLiteRunsIt) {
    auto db = dao::CreateDatabase(file(QStringLiteral("Trace.mdb")));
    db->Execute(QStringLiteral("CREATE TABLE [People] ([Surname] TEXT(50))"));
    LogOf log("tallyhold.sql", "tallyhold.sql.debug=true");
    db->Execute(QStringLiteral("INSERT INTO [People] ([Surname]) VALUES ('O''Brien')"));
    db->Execute(QStringLiteral("Delete * from People where Surname Like 'O*'"));
    const QString all = log.lines().join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Trace.mdb"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("'O''Brien'"))) << all.toStdString();
    // The engine's dialect as SQLite gets it: no "Delete *", and the pattern no longer Jet's.
    EXPECT_TRUE(all.contains(QStringLiteral("DELETE FROM"), Qt::CaseInsensitive)) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Delete *"), Qt::CaseInsensitive)) << all.toStdString();
}

}  // namespace
