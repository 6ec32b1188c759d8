#include "grid/Layout.h"

#include "dao/Field.h"

namespace grid {

QList<FieldInfo> fieldInfos(const dao::Fields& fields) {
    QList<FieldInfo> out;
    for (const dao::Field& f : fields) out.append({f.Name(), f.Type(), f.Size()});
    return out;
}

void writeDefaultLayout(const QString& path, const QString& layoutName, const dao::Fields& fields) {
    writeDefaultLayout(path, layoutName, fieldInfos(fields));
}

}  // namespace grid
