#include "core/ErrorInfo.h"

#include "core/cby.h"
#include "dao/DaoError.h"

namespace core {

ErrorInfo ErrorInfo::from(const std::exception& e) {
    if (const auto* dao = dynamic_cast<const dao::DaoError*>(&e)) return {dao->number, dao->description, dao->source};
    if (const auto* date = dynamic_cast<const DateError*>(&e)) return {date->number(), date->description(), QStringLiteral("cby")};
    return {0, QString::fromLocal8Bit(e.what()), QStringLiteral("TallosII")};
}

}  // namespace core
