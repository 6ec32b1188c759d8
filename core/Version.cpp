#include "core/Version.h"

#include "core/Messages.h"

#include <QString>

namespace core {

QString mainCaption(const QString& title) {
    return productName() + QStringLiteral(" ( ") + Str(kVersionMajor) + QLatin1Char('.') + Str(kVersionMinor) + QLatin1Char('.') +
           Str(kVersionRevision) + QStringLiteral(" ) ") + title;
}

int programVersionNumber() {
    // The three numbers written one after another, as digits: 2.8.0 gives 280, 2.10.1 gives 2101.
    return QStringLiteral("%1%2%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision).toInt();
}

}  // namespace core
