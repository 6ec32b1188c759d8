#include "SelectInto.h"

#include "../Format.h"
#include "HtmlWriter.h"
#include "AccessTarget.h"
#include "ParadoxDatabase.h"
#include "ParadoxWriter.h"
#include "SelectedRows.h"
#include "DbfDatabase.h"
#include "DbfWriter.h"
#include "TextDecoder.h"
#include "XlsxWriter.h"
#include "ExcelDatabase.h"
#include "files/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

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

namespace {
// True when bytes beyond ASCII are valid UTF-8 throughout: a file without a mark would be read as UTF-8.
bool readsAsUtf8(const QByteArray& bytes) {
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
           TextDecoder::isValidUtf8(bytes);
}

QString csvHeader(const QStringList& names) {
    QStringList line;
    for (const QString& n : names) line << quoted(n);
    return line.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString csvLine(const QVariantList& row, const std::vector<int>& types) {
    QString line;
    for (int i = 0; i < row.size(); ++i) {
        if (i) line += QLatin1Char(',');
        const QVariant& v = row[i];
        const int type = i < static_cast<int>(types.size()) ? types[static_cast<size_t>(i)] : dbText;
        if (v.isNull()) continue;
        if (type == dbText || type == dbMemo) line += quoted(v.toString());
        else line += exportText(v, type);
    }
    // A lone Null is written as an empty quoted field, since a blank line is no row.
    if (line.isEmpty()) line = QStringLiteral("\"\"");
    return line + QStringLiteral("\r\n");
}
}  // namespace

QByteArray csvText(const QStringList& names, const std::vector<int>& types, const std::vector<QVariantList>& rows) {
    QString text = csvHeader(names);
    for (const QVariantList& row : rows) text += csvLine(row, types);
    if (TextDecoder::fitsCp1252(text)) {
        // Windows-1252 that a reader would take for UTF-8 ("Ã©" is the bytes of "é") goes in UTF-8 with
        // its mark, so that it reads back as written.
        const QByteArray cp1252 = TextDecoder::encode(text, TextDecoder::Encoding::Cp1252);
        if (!readsAsUtf8(cp1252)) return cp1252;
    }
    return TextDecoder::byteOrderMark(TextDecoder::Encoding::Utf8) + TextDecoder::encode(text, TextDecoder::Encoding::Utf8);
}

bool writesNarrowCodePage(const QString& kind) { return DbfDatabase::isDbfKind(kind) || isParadoxKind(kind); }

CharacterLoss charactersLost(Database& database, const QString& select, const QVariantList& parameters) {
    CharacterLoss loss;
    SelectStream rows(database, select, parameters);
    QVariantList row;
    long number = 0;
    while (rows.next(row)) {
        ++number;
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& v = row[i];
            if (v.typeId() != QMetaType::QString || TextDecoder::fitsCp1252(v.toString())) continue;
            if (loss.values++ == 0) {
                loss.firstRow = number;
                loss.firstField = rows.fields()[static_cast<size_t>(i)].name;
                loss.firstValue = v.toString();
            }
        }
    }
    return loss;
}

long selectInto(Database& database, const QString& select, const ExportTarget& target, const QVariantList& parameters) {
    if (isParadoxKind(target.kind)) return selectIntoParadox(database, select, target, parameters);
    if (isAccessKind(target.kind)) return selectIntoAccess(database, select, target, parameters);
    if (DbfDatabase::isDbfKind(target.kind)) return selectIntoDbf(database, select, target, parameters);
    if (ExcelDatabase::isExcelKind(target.kind)) return selectIntoWorkbook(database, select, target, parameters);
    const bool html = isHtmlKind(target.kind);
    if (!isTextKind(target.kind) && !html) throw makeError(errInstallableIsamNotFound, kSource);
    const QString path = newFile(target.location, target.table);

    // Each row is written as the select steps. Delimited text is Windows-1252 while every character
    // has a byte there; the first that has none starts the file again in UTF-8.
    SelectStream rows(database, select, parameters);
    QStringList names;
    std::vector<int> types;
    for (const FieldInfo& f : rows.fields()) {
        names << f.name;
        types.push_back(f.type);
    }
    constexpr qsizetype kFlushAt = 1 << 16;
    bool utf8 = html;
    for (;;) {
        files::ReplaceFile out(path);
        if (!out.open()) throw DaoError(errDiskOrNetwork, out.failureText(), kSource);
        const TextDecoder::Encoding encoding = utf8 ? TextDecoder::Encoding::Utf8 : TextDecoder::Encoding::Cp1252;
        QByteArray pending = utf8 && !html ? TextDecoder::byteOrderMark(TextDecoder::Encoding::Utf8) : QByteArray();
        // Windows-1252 bytes that are UTF-8 throughout would be read back as UTF-8: watched as they go.
        TextDecoder::Utf8Check asUtf8;
        bool beyondAscii = false;
        auto add = [&](const QString& text) {
            if (!utf8 && !TextDecoder::fitsCp1252(text)) return false;
            const qsizetype from = pending.size();
            pending += TextDecoder::encode(text, encoding);
            if (!utf8) {
                asUtf8.feed(pending.constData() + from, pending.size() - from);
                beyondAscii = beyondAscii || std::any_of(pending.cbegin() + from, pending.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            }
            if (pending.size() >= kFlushAt) {
                if (out.write(pending) < 0) throw DaoError(errDiskOrNetwork, out.failureText(), kSource);
                pending.clear();
            }
            return true;
        };
        // A page is captioned with its file's name without the extension.
        bool fits = add(html ? htmlHead(QFileInfo(target.table).completeBaseName(), names) : csvHeader(names));
        long count = 0;
        QVariantList row;
        while (fits && rows.next(row)) {
            fits = add(html ? htmlRow(row, types) : csvLine(row, types));
            ++count;
        }
        if (!fits || (!utf8 && beyondAscii && asUtf8.valid())) {
            utf8 = true;
            rows.rewind();
            continue;   // the temporary file goes with out; the target was never touched
        }
        if (html) add(htmlTail());
        if (out.write(pending) < 0 || !out.commit()) throw DaoError(errDiskOrNetwork, out.failureText(), kSource);
        return count;
    }
}

}  // namespace dao::foreign
