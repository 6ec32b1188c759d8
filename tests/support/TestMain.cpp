// The main() of every test program: a QApplication on the offscreen platform, then GoogleTest. A test
// program that needs another application object has a main of its own (tests/core/test_last_resort.cpp).

#include "TestEnvironment.h"
#include "WhenModal.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Whatever fixture a case has, no action of its waits on into the next case.
class WithdrawModalActions : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { test::withdrawModalActions(); }
};

}  // namespace

int main(int argc, char** argv) {
    test::prepareTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WithdrawModalActions);
    return RUN_ALL_TESTS();
}
