#include "datactl/Values.h"

#include "dao/Constants.h"
#include "dao/Format.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace datactl {

bool parseDateTimeText(const QString& text, QDateTime& out) {
    const QDateTime read = dao::readDate(text);
    if (!read.isValid()) return false;
    out = read;
    return true;
}

QString valueText(const QVariant& value, int fieldType) {
    if (value.isNull() || !value.isValid()) return QString();
    double n = 0;
    if (fieldType == dao::dbBoolean && value.typeId() != QMetaType::Bool && dao::toNumber(value, &n))
        return n != 0 ? QStringLiteral("True") : QStringLiteral("False");
    return dao::CStr(value);
}

bool parseText(const QString& text, int fieldType, bool allowZeroLength, QVariant& value) {
    const QString t = text.trimmed();
    switch (fieldType) {
    case dao::dbText:
    case dao::dbMemo:
        if (text.isEmpty()) value = allowZeroLength ? QVariant(QString()) : QVariant();
        else value = text;
        return true;
    case dao::dbBoolean: {
        const QString l = t.toLower();
        if (l.isEmpty() || l == "0" || l == "false" || l == "no" || l == "off") value = 0;
        else if (l == "-1" || l == "1" || l == "true" || l == "yes" || l == "on") value = -1;
        else return false;
        return true;
    }
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong: {
        if (t.isEmpty()) {
            value = QVariant();
            return true;
        }
        QString s = t;
        s.remove(',');
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok) return false;
        // Whole numbers round half to even, as the engine does.
        const double r = std::nearbyint(d);
        const double lo = fieldType == dao::dbByte ? 0 : fieldType == dao::dbInteger ? -32768 : -2147483648.0;
        const double hi = fieldType == dao::dbByte ? 255 : fieldType == dao::dbInteger ? 32767 : 2147483647.0;
        if (r < lo || r > hi) return false;
        value = static_cast<int>(r);
        return true;
    }
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbCurrency: {
        if (t.isEmpty()) {
            value = QVariant();
            return true;
        }
        QString s = t;
        s.remove(',');
        const QString symbol = QLocale::system().currencySymbol();
        if (!symbol.isEmpty() && s.startsWith(symbol)) s = s.mid(symbol.size());
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok) return false;
        if (fieldType == dao::dbSingle) value = static_cast<float>(d);
        else value = d;
        return true;
    }
    case dao::dbDate: {
        if (t.isEmpty()) {
            value = QVariant();
            return true;
        }
        QDateTime dt;
        if (!parseDateTimeText(t, dt)) return false;
        value = dt;
        return true;
    }
    default:
        if (text.isEmpty()) value = QVariant();
        else value = text;
        return true;
    }
}

}  // namespace datactl
