// The one savepoint guard of the engine's layer, on a connection alone: what a scope keeps when it
// releases, what it undoes when it is left without releasing (an error, an early return), and that
// it works the same inside a workspace transaction and another savepoint.

#include "TestFolders.h"

#include "dao/DaoError.h"
#include "dao/detail/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

using dao::detail::Connection;
using dao::detail::Savepoint;
using dao::detail::Stmt;

namespace {

class SavepointTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        test::TempFolderTest::SetUp();
        Connection::OpenRequest create;
        create.create = true;
        c = Connection::acquire(file("savepoint.db"), create);
        c->exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)"));
    }
    void TearDown() override {
        c.reset();
        test::TempFolderTest::TearDown();
    }
    void insert(int id) { c->exec(QStringLiteral("INSERT INTO t (id) VALUES (%1)").arg(id)); }
    qint64 rows() {
        Stmt s(*c, QStringLiteral("SELECT count(*) FROM t"), false);
        s.step();
        return s.int64(0);
    }

    std::shared_ptr<Connection> c;
};

enum class Leave { Released, Thrown, Returned };

// Each way of leaving the scope, outside any transaction, inside a workspace transaction and
// inside another guard: what stays after the scope and after the outer level keeps its own row.
TEST_F(SavepointTest, KeepsOnReleaseAndUndoesOtherwise) {
    struct Case {
        const char* what;
        Leave leave;
        int outer;   // 0 none, 1 a workspace transaction, 2 another guard
        qint64 rowsAfter;
    };
    const Case kCases[] = {
        {"released alone", Leave::Released, 0, 1},   {"thrown alone", Leave::Thrown, 0, 0},
        {"returned alone", Leave::Returned, 0, 0},   {"released in a transaction", Leave::Released, 1, 2},
        {"thrown in a transaction", Leave::Thrown, 1, 1}, {"released in a guard", Leave::Released, 2, 2},
        {"returned in a guard", Leave::Returned, 2, 1},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.what);
        c->exec(QStringLiteral("DELETE FROM t"));
        if (k.outer == 1) c->beginTransaction();
        std::unique_ptr<Savepoint> outer;
        if (k.outer == 2) outer = std::make_unique<Savepoint>(*c);
        if (k.outer) insert(1);
        auto scope = [&] {
            Savepoint sp(*c);
            insert(2);
            if (k.leave == Leave::Thrown) throw std::runtime_error("failed");
            if (k.leave == Leave::Returned) return;
            sp.release();
        };
        if (k.leave == Leave::Thrown) EXPECT_THROW(scope(), std::runtime_error);
        else scope();
        if (k.outer == 1) c->commitTransaction();
        if (outer) outer->release();
        EXPECT_EQ(rows(), k.rowsAfter);
        EXPECT_FALSE(c->inTransaction());
    }
}

// A guard whose own statement failed and whose rollback then fails too stays quiet: the error that
// left the scope is the one the caller hears.
TEST_F(SavepointTest, AFailedRollbackLeavesTheFirstError) {
    int number = 0;
    try {
        Savepoint sp(*c, QStringLiteral("dao_test"));
        insert(1);
        c->exec(QStringLiteral("RELEASE dao_test"));   // gone before the guard ends
        insert(1);                                     // and the scope fails
    } catch (const dao::DaoError& e) {
        number = e.number;
    }
    EXPECT_EQ(number, dao::errDuplicateKey);
    EXPECT_FALSE(c->inTransaction());
}

}  // namespace
