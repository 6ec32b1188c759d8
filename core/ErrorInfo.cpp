#include "core/ErrorInfo.h"

#include "core/cby.h"
#include "dao/DaoError.h"

#include <QDir>

namespace core {

ErrorInfo ErrorInfo::from(const std::exception& e) {
    if (const auto* dao = dynamic_cast<const dao::DaoError*>(&e)) return {dao->number, dao->description, dao->source, dao->file};
    if (const auto* date = dynamic_cast<const DateError*>(&e)) return {date->number(), date->description(), QStringLiteral("cby")};
    return {0, QString::fromLocal8Bit(e.what()), QStringLiteral("TallosII")};
}

QString ErrorInfo::withFile(const QString& text) const {
    if (file.isEmpty()) return text;
    return text + QStringLiteral("\r\nFile: ") + QDir::toNativeSeparators(file);
}

}  // namespace core
