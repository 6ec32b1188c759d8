#pragma once
// Procedures of the windows whose steps are skipped when they fail: each step runs inside
// step(), and a failure (a column the record type lacks, a record that cannot be read) leaves that
// step undone while the procedure goes on with the next.

#include <exception>

namespace core {

template <typename F>
void step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        // Skipped: the procedure goes on with its next step whatever this one left undone.
    }
}

}  // namespace core
