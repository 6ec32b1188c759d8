#include "records/SourceTypeInfo.h"

#include "core/Files.h"
#include "core/RecordTypes.h"
#include "dao/Recordset.h"

namespace records {

namespace {

QString columnText(dao::Recordset& rs, const char* name) {
    const QVariant v = rs.Fields(QString::fromLatin1(name)).Value();
    return v.isNull() ? QString() : v.toString();
}

// A file of the data folder named by a Control column.
QString folderFile(dao::Recordset& rs, const char* column, const QString& dataFolder, QStringList* refused) {
    const QString name = columnText(rs, column);
    if (name.isEmpty()) return core::withSlash(dataFolder);
    if (core::isPlainFileName(name)) return core::findFile(dataFolder, name);
    if (refused)
        refused->append(QStringLiteral("The record type %1 names the file '%2' in %3, which is not a file of the data folder.")
                            .arg(columnText(rs, "Code"), name, QString::fromLatin1(column)));
    return QString();
}

}  // namespace

SourceTypeInfo Master_control(dao::Recordset& rs, const QString& dataFolder, QStringList* refused) {
    SourceTypeInfo t;
    t.Database = folderFile(rs, "Db", dataFolder, refused);
    t.Code = columnText(rs, "Code").left(2);
    t.Tb = columnText(rs, "Tb");
    t.Mainsource = columnText(rs, "Mainsource");
    t.Description = columnText(rs, "Description");
    t.LayoutFile = folderFile(rs, "LayoutFile", dataFolder, refused);
    t.LayoutName = columnText(rs, "LayoutName");
    t.Indexreport = columnText(rs, "Indexreport");
    t.Detailreport = columnText(rs, "Detailreport");
    t.Specialreport = columnText(rs, "Specialreport");
    t.Otherreport = columnText(rs, "Otherreport");
    t.Addonprogram = columnText(rs, "Addonprogram");
    return t;
}

QStringList generalGridCodes() {
    QStringList codes;
    for (const core::RecordType& t : core::recordTypes())
        if (t.window == QLatin1String("frmGrid")) codes << t.code;
    return codes;
}

bool usesGeneralGrid(const QString& code) { return generalGridCodes().contains(code); }

}  // namespace records
