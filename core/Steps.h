#pragma once
// Procedures whose steps are skipped when they fail: each step runs inside step(), and a failure (a
// column the record type lacks, a record that cannot be read, a settings row that is not there)
// leaves that step undone while the procedure goes on with the next. The one helper for this in
// every program; nothing is shown to the user, but each skipped step is logged to the category
// tallyhold.skipped with where it was and what failed:
//
//     QT_LOGGING_RULES='tallyhold.skipped.info=true' TallosII

#include <QLoggingCategory>

#include <exception>
#include <source_location>
#include <utility>

namespace core {

Q_DECLARE_LOGGING_CATEGORY(lcSkipped)

// Logs a skipped step: the exception being handled (inside a catch block) and the step's place.
void logSkipped(const std::source_location& where);

template <typename F>
void step(F&& f, const std::source_location& where = std::source_location::current()) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception&) {
        logSkipped(where);   // the procedure goes on with its next step whatever this one left undone
    }
}

}  // namespace core
