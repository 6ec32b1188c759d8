#include "core/Version.h"

#include <QString>

namespace core {

int programVersionNumber() {
    // The three numbers written one after another, as digits: 2.8.0 gives 280, 2.10.1 gives 2101.
    return QStringLiteral("%1%2%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision).toInt();
}

}  // namespace core
