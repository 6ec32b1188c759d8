#include "grid/Format.h"

#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/Format.h"
#include "datactl/Values.h"

namespace grid {

QString formatValue(const QVariant& value, const QString& format, int fieldType) {
    if (value.isNull() || !value.isValid()) return QString();
    QVariant v = value;
    // A Yes/No field holds -1 or 0: it is formatted as the truth it stands for.
    double n = 0;
    if (fieldType == dao::dbBoolean && v.typeId() != QMetaType::Bool && dao::toNumber(v, &n)) v = n != 0;
    try {
        return dao::Format(v, format);
    } catch (const dao::DaoError&) {
        // A number that stands for no date under a date format: the cell shows the number itself.
        return datactl::valueText(value, fieldType);
    }
}

}  // namespace grid
