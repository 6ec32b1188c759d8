/*
 * Uses the reported error's description when its number matches and the number's text contains
 * '|'; otherwise it uses the standard text.
 */
#include "core/DataErrorText.h"

#include "core/ErrorText.h"
#include "dao/DaoError.h"
#include "datactl/ReportedError.h"

namespace core {

QString dataErrorText(int dataErr) {
    const dao::DaoError* reported = datactl::reportedError();
    if (reported && reported->number == dataErr && dao::errorText(dataErr).contains(QLatin1Char('|'))) return reported->description;
    return standardErrorText(dataErr);
}

}  // namespace core
