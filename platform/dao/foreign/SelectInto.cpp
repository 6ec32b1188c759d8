#include "SelectInto.h"

#include "../Format.h"
#include "HtmlWriter.h"
#include "AccessTarget.h"
#include "ParadoxDatabase.h"
#include "ParadoxWriter.h"
#include "DbfDatabase.h"
#include "DbfWriter.h"
#include "TextDecoder.h"
#include "XlsxWriter.h"
#include "ExcelDatabase.h"
#include "files/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

QString quoted(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

bool isTextKind(const QString& kind) { return kind.trimmed().compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0; }
bool isHtmlKind(const QString& kind) { return kind.trimmed().compare(QLatin1String("HTML Export"), Qt::CaseInsensitive) == 0; }

// The file of a table in its folder; 3010 when the folder has one of that name in any case.
QString newFile(const QString& folder, const QString& table) {
    const QFileInfo dir(folder);
    if (folder.trimmed().isEmpty() || !dir.isDir()) throw makeError(errInvalidPath, kSource, {folder});
    if (table.trimmed().isEmpty() || table.contains(QLatin1Char('/')) || table.contains(QLatin1Char('\\')) ||
        table.contains(QChar(0)) || table == QLatin1String(".") || table == QLatin1String(".."))
        throw makeError(errInvalidName, kSource, {table});
    for (const QString& existing : QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (existing.compare(table, Qt::CaseInsensitive) == 0) throw makeError(errTableExists, kSource, {table});
    return QDir(folder).filePath(table);
}
}  // namespace

QString exportText(const QVariant& value, int type) {
    if (value.isNull()) return {};
    if (type == dbText || type == dbMemo) return value.toString();
    if (type == dbBoolean) return CStr(QVariant(value.toLongLong() != 0));
    return CStr(value);
}

QByteArray csvText(const QStringList& names, const std::vector<int>& types, const std::vector<QVariantList>& rows) {
    QString text;
    QStringList line;
    for (const QString& n : names) line << quoted(n);
    text += line.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const QVariantList& row : rows) {
        line.clear();
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& v = row[i];
            const int type = i < static_cast<int>(types.size()) ? types[static_cast<size_t>(i)] : dbText;
            if (v.isNull()) line << QString();
            else if (type == dbText || type == dbMemo) line << quoted(v.toString());
            else line << exportText(v, type);
        }
        // A lone Null is written as an empty quoted field, since a blank line is no row.
        const QString joined = line.join(QLatin1Char(','));
        text += (joined.isEmpty() ? QStringLiteral("\"\"") : joined) + QStringLiteral("\r\n");
    }
    if (TextDecoder::fitsCp1252(text)) return TextDecoder::encode(text, TextDecoder::Encoding::Cp1252);
    return TextDecoder::byteOrderMark(TextDecoder::Encoding::Utf8) + TextDecoder::encode(text, TextDecoder::Encoding::Utf8);
}

long selectInto(Database& database, const QString& select, const ExportTarget& target, const QVariantList& parameters) {
    if (isParadoxKind(target.kind)) return selectIntoParadox(database, select, target, parameters);
    if (isAccessKind(target.kind)) return selectIntoAccess(database, select, target, parameters);
    if (DbfDatabase::isDbfKind(target.kind)) return selectIntoDbf(database, select, target, parameters);
    if (ExcelDatabase::isExcelKind(target.kind)) return selectIntoWorkbook(database, select, target, parameters);
    const bool html = isHtmlKind(target.kind);
    if (!isTextKind(target.kind) && !html) throw makeError(errInstallableIsamNotFound, kSource);
    const QString path = newFile(target.location, target.table);

    auto rs = database.OpenRecordset(select, parameters, dbOpenSnapshot);
    QStringList names;
    std::vector<int> types;
    for (int i = 0; i < rs->Fields().Count(); ++i) {
        names << rs->Fields(i).Name();
        types.push_back(rs->Fields(i).Type());
    }
    std::vector<QVariantList> rows;
    for (; !rs->isEOF(); rs->MoveNext()) {
        QVariantList row;
        for (int i = 0; i < names.size(); ++i) row << rs->Fields(i).Value();
        rows.push_back(std::move(row));
    }
    rs->Close();

    files::ReplaceFile out(path);
    // A page is captioned with its file's name without the extension.
    const QByteArray bytes = html ? htmlText(QFileInfo(target.table).completeBaseName(), names, types, rows) : csvText(names, types, rows);
    if (!out.open() || out.write(bytes) < 0 || !out.commit())
        throw DaoError(errDiskOrNetwork, out.failureText(), kSource);
    return static_cast<long>(rows.size());
}

}  // namespace dao::foreign
