#pragma once
// The number of the database error that a piece of code raises; for tests that link the database layer.

#include "dao/DaoError.h"

#include <functional>

namespace test {

// Runs f and returns the number of the DaoError it raised, 0 if none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const dao::DaoError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace test
