#pragma once
// The copy procedures' one rule for failures: a statement that fails is abandoned without a
// message and the next statement runs; when the failing statement is the test of a condition, the
// statements it governs run as if the test had passed.

#include <exception>
#include <utility>

namespace migrate {

// Runs one statement; a failure abandons that statement only.
template <class Statement>
void resumeNext(Statement&& statement) {
    try {
        std::forward<Statement>(statement)();
    } catch (const std::exception&) {
        // The statement is abandoned and the copy goes on with the next one, as the rule says.
    }
}

// The outcome of a condition's test; a test that fails counts as passed.
template <class Test>
bool testPasses(Test&& test) {
    try {
        return std::forward<Test>(test)();
    } catch (const std::exception&) {
        return true;   // the governed statements run, and fail in turn where they touch the same field
    }
}

}  // namespace migrate
