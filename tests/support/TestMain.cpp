// The main() of every test program: a QApplication on the offscreen platform, then GoogleTest. A test
// program that needs another application object has a main of its own (tests/core/test_last_resort.cpp).

#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    test::prepareTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
