#include "AccessTarget.h"

#include "../Constants.h"
#include "../Recordset.h"
#include "../TableDef.h"
#include "../Workspace.h"
#include "SelectedRows.h"

#include <QFile>
#include <QFileInfo>

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo x(a);
    const QFileInfo y(b);
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}
}  // namespace

bool isAccessKind(const QString& kind) {
    const QString k = kind.section(QLatin1Char(';'), 0, 0).trimmed();
    return k.isEmpty() || k.compare(QLatin1String("Access"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("MS Access"), Qt::CaseInsensitive) == 0;
}

bool isGenuineJetFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(19);
    return head.size() == 19 && head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB");
}

long selectIntoAccess(Database& database, const QString& select, const ExportTarget& target, const QVariantList& parameters) {
    const QString path = target.location.trimmed();
    const QString table = target.table.trimmed();
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isDir()) throw makeError(errInvalidPath, kSource, {target.location});
    if (table.isEmpty()) throw makeError(errInvalidName, kSource, {target.table});
    const bool exists = QFileInfo::exists(path);
    if (exists && isGenuineJetFile(path)) throw makeError(errReadOnly, kSource);

    // The rows first: a select that fails leaves no file and no table behind.
    const SelectedRows selected = readSelect(database, select, parameters);
    const std::vector<FieldInfo>& columns = selected.fields;
    const std::vector<QVariantList>& rows = selected.rows;

    std::unique_ptr<Database> opened;
    Database* out = &database;
    try {
        if (!sameFile(path, database.Name())) {
            opened = exists ? OpenDatabase(path) : CreateDatabase(path, QString::fromLatin1(dbLangGeneral));
            out = opened.get();
        }
        if (out->TableDefs().contains(table)) throw makeError(errTableExists, kSource, {table});
        Transaction txn;
        auto def = out->CreateTableDef(table);
        for (const FieldInfo& c : columns) {
            const long size = c.type == dbText ? (c.size > 0 && c.size <= 255 ? c.size : 255) : c.size;
            auto field = def->CreateField(c.name, c.type, size);
            // The rows carry empty texts where the record table holds them (an import writes empty
            // text into every empty field), so the new table's text fields take them too.
            if (c.type == dbText || c.type == dbMemo) field->setAllowZeroLength(true);
            def->Fields().Append(std::move(field));
        }
        out->TableDefs().Append(std::move(def));
        auto written = out->TableDefs(table).OpenRecordset(dbOpenTable);
        for (const QVariantList& row : rows) {
            written->AddNew();
            for (int i = 0; i < static_cast<int>(columns.size()); ++i) written->Fields(i).setValue(row[i]);
            written->Update();
        }
        written->Close();
        txn.commit();
    } catch (...) {
        // A file made for the export goes, with any journal its failed writes left beside it; a file
        // that was there keeps its own journal, which rolls it back.
        if (!exists) {
            opened.reset();
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
        throw;
    }
    return static_cast<long>(rows.size());
}

}  // namespace dao::foreign
