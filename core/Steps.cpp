#include "core/Steps.h"

#include "core/Messages.h"

namespace core {

Q_LOGGING_CATEGORY(lcSkipped, "tallyhold.skipped", QtWarningMsg)

void logSkipped(const std::source_location& where) {
    if (!lcSkipped().isInfoEnabled()) return;
    const ErrorInfo error = ErrorInfo::fromCurrent();
    qCInfo(lcSkipped, "skipped a step at %s:%u in %s: error %d %s (%s)", where.file_name(),
           static_cast<unsigned>(where.line()), where.function_name(), error.number, qUtf8Printable(error.description),
           qUtf8Printable(error.source));
}

}  // namespace core
