#include "core/Steps.h"

#include "core/ErrorInfo.h"

namespace core {

Q_LOGGING_CATEGORY(lcSkipped, "tallyhold.skipped", QtWarningMsg)

void logSkipped(const std::source_location& where) {
    if (!lcSkipped().isInfoEnabled()) return;
    // step() catches only std::exception, so the exception being handled is one.
    ErrorInfo error;
    try {
        throw;
    } catch (const std::exception& e) {
        error = ErrorInfo::from(e);
    }
    qCInfo(lcSkipped, "skipped a step at %s:%u in %s: error %d %s (%s)", where.file_name(),
           static_cast<unsigned>(where.line()), where.function_name(), error.number, qUtf8Printable(error.description),
           qUtf8Printable(error.source));
}

}  // namespace core
