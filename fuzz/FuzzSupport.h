#pragma once
// What every fuzz target shares: a Qt application for the readers that need one, and a failed
// check that stops the run with the input saved.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) ::fuzz::fail(#condition); \
    } while (0)

}  // namespace fuzz
