#pragma once
// The copy procedures' one rule for failures: a statement that fails is abandoned without a
// message and the next statement runs; when the failing statement is the test of a condition, the
// statements it governs run as if the test had passed.

#include "core/Steps.h"

#include <exception>
#include <utility>

namespace migrate {

// Runs one statement; a failure abandons that statement only. The programs' one skip-a-step helper
// under the copy procedures' name: what it skips is logged to tallyhold.skipped.
template <class Statement>
void resumeNext(Statement&& statement, const std::source_location& where = std::source_location::current()) {
    core::step(std::forward<Statement>(statement), where);
}

// The outcome of a condition's test; a test that fails counts as passed.
template <class Test>
bool testPasses(Test&& test, const std::source_location& where = std::source_location::current()) {
    try {
        return std::forward<Test>(test)();
    } catch (const std::exception&) {
        core::logSkipped(where);
        return true;   // the governed statements run, and fail in turn where they touch the same field
    }
}

}  // namespace migrate
