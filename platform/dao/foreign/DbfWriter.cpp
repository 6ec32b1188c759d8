#include "DbfWriter.h"

#include "../Constants.h"
#include "TextDecoder.h"
#include "files/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstring>

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");
constexpr int kNameLength = 10;
constexpr int kBlock = 512;
constexpr char kLanguageCp1252 = 0x57;

// How one field is written.
struct Layout {
    char type = 'C';
    int width = 1;
    int decimals = 0;
};

void putLittleEndian(char* p, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i, v >>= 8) p[i] = static_cast<char>(v & 0xFF);
}

// A number right-aligned in its width: with no decimals as a whole number; else with every digit
// it needs, fewer when that is wider than the field; stars when even that does not fit.
void putNumber(char* p, const Layout& l, const QVariant& v) {
    QByteArray text;
    if (l.decimals == 0) {
        text = QByteArray::number(v.toLongLong());
    } else {
        const double d = v.toDouble();
        text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        for (int precision = 17; text.size() > l.width && precision > 1; --precision) text = QByteArray::number(d, 'g', precision);
    }
    if (text.size() > l.width) text = QByteArray(l.width, '*');
    std::memcpy(p + l.width - text.size(), text.constData(), static_cast<size_t>(text.size()));
}

// The name of the folder's file that is called file in any case; empty when there is none.
QString existingFile(const QString& folder, const QString& file) {
    for (const QString& existing : QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (existing.compare(file, Qt::CaseInsensitive) == 0) return existing;
    return {};
}
}  // namespace

QStringList dbfFieldNames(const QStringList& names) {
    QStringList out;
    auto taken = [&out](const QString& n) {
        for (const QString& o : out)
            if (o.compare(n, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    for (int i = 0; i < names.size(); ++i) {
        QString base = names[i].trimmed();
        base.remove(QChar(0));
        if (base.isEmpty()) base = QStringLiteral("F") + QString::number(i + 1);
        QString name = base.left(kNameLength);
        for (int k = 1; taken(name); ++k) {
            const QString number = QString::number(k);
            name = base.left(kNameLength - number.size()) + number;
        }
        out << name;
    }
    return out;
}

DbfFiles dbfFiles(const std::vector<FieldInfo>& fields, const std::vector<QVariantList>& rows, const QDate& written) {
    const size_t n = fields.size();
    if (n == 0) throw makeError(errInvalidName, kSource, {QString()});

    // Text becomes Windows-1252 once; its longest value decides whether it fits its field.
    std::vector<std::vector<QByteArray>> text(n);
    std::vector<Layout> layout(n);
    QStringList names;
    for (size_t f = 0; f < n; ++f) {
        names << fields[f].name;
        const int type = fields[f].type;
        Layout& l = layout[f];
        if (type == dbBoolean) {
            l = {'L', 1, 0};
        } else if (type == dbDate) {
            l = {'D', 8, 0};
        } else if (type == dbByte) {
            l = {'N', 3, 0};
        } else if (type == dbInteger) {
            l = {'N', 6, 0};
        } else if (type == dbLong) {
            l = {'N', 11, 0};
        } else if (type == dbCurrency) {
            l = {'N', 20, 4};
        } else if (type == dbSingle || type == dbDouble) {
            l = {'N', 20, 5};
        } else {
            auto& values = text[f];
            values.reserve(rows.size());
            qsizetype longest = 0;
            for (const QVariantList& row : rows) {
                const QVariant& v = row[static_cast<qsizetype>(f)];
                QByteArray bytes;
                if (!v.isNull()) bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : TextDecoder::encode(v.toString(), TextDecoder::Encoding::Cp1252);
                longest = std::max(longest, bytes.size());
                values.push_back(std::move(bytes));
            }
            // Text keeps its size; text of no known size (a calculated column) takes the longest.
            const long size = fields[f].size;
            const bool known = type == dbText && size >= 1 && size <= 255;
            const qsizetype width = known ? size : std::max<qsizetype>(longest, 1);
            const bool memo = type == dbMemo || type == dbLongBinary || type == dbBinary || longest > width || (!known && width > 254);
            l = memo ? Layout{'M', 10, 0} : Layout{'C', static_cast<int>(width), 0};
        }
    }

    int recordLength = 1;
    for (const Layout& l : layout) recordLength += l.width;
    const int headerLength = 32 + 32 * static_cast<int>(n) + 1;
    if (recordLength > 65535 || headerLength > 65535) throw makeError(errResourcesExceeded, kSource);
    bool hasMemo = false;
    for (const Layout& l : layout) hasMemo = hasMemo || l.type == 'M';

    DbfFiles out;
    QByteArray& dbf = out.table;
    dbf.reserve(headerLength + static_cast<qsizetype>(recordLength) * static_cast<qsizetype>(rows.size()) + 1);
    QByteArray header(32, '\0');
    header[0] = static_cast<char>(hasMemo ? 0x83 : 0x03);
    header[1] = static_cast<char>(std::clamp(written.year() - 1900, 0, 255));
    header[2] = static_cast<char>(written.month());
    header[3] = static_cast<char>(written.day());
    putLittleEndian(header.data() + 4, static_cast<quint32>(rows.size()), 4);
    putLittleEndian(header.data() + 8, static_cast<quint32>(headerLength), 2);
    putLittleEndian(header.data() + 10, static_cast<quint32>(recordLength), 2);
    header[29] = kLanguageCp1252;
    dbf += header;
    const QStringList cut = dbfFieldNames(names);
    for (size_t f = 0; f < n; ++f) {
        QByteArray d(32, '\0');
        const QByteArray name = TextDecoder::encode(cut[static_cast<qsizetype>(f)], TextDecoder::Encoding::Cp1252);
        std::memcpy(d.data(), name.constData(), static_cast<size_t>(std::min<qsizetype>(name.size(), kNameLength)));
        d[11] = layout[f].type;
        d[16] = static_cast<char>(layout[f].width);
        d[17] = static_cast<char>(layout[f].decimals);
        dbf += d;
    }
    dbf += '\x0D';

    QByteArray& dbt = out.memo;
    if (hasMemo) dbt = QByteArray(kBlock, '\0');
    QByteArray record(recordLength, ' ');
    for (size_t r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows[r];
        record.fill(' ');
        char* p = record.data() + 1;
        for (size_t f = 0; f < n; ++f) {
            const Layout& l = layout[f];
            const QVariant& v = row[static_cast<qsizetype>(f)];
            switch (l.type) {
            case 'L':
                *p = v.isNull() ? '?' : v.toLongLong() != 0 ? 'T' : 'F';
                break;
            case 'D':
                if (!v.isNull()) {
                    const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
                    if (d.isValid() && d.year() >= 1 && d.year() <= 9999) {
                        const QByteArray ymd = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
                        std::memcpy(p, ymd.constData(), 8);
                    }
                }
                break;
            case 'N':
                if (!v.isNull()) putNumber(p, l, v);
                break;
            case 'M': {
                const QByteArray& bytes = text[f][r];
                if (bytes.isEmpty()) break;
                const QByteArray number = QByteArray::number(dbt.size() / kBlock);
                std::memcpy(p + l.width - number.size(), number.constData(), static_cast<size_t>(number.size()));
                dbt += bytes;
                dbt += "\x1A\x1A";
                dbt += QByteArray((kBlock - dbt.size() % kBlock) % kBlock, '\0');
                break;
            }
            default: {
                const QByteArray& bytes = text[f][r];
                std::memcpy(p, bytes.constData(), static_cast<size_t>(bytes.size()));
                break;
            }
            }
            p += l.width;
        }
        dbf += record;
    }
    dbf += '\x1A';
    if (hasMemo) putLittleEndian(dbt.data(), static_cast<quint32>(dbt.size() / kBlock), 4);
    return out;
}

long selectIntoDbf(Database& database, const QString& select, const ExportTarget& target, const QVariantList& parameters) {
    const QFileInfo dir(target.location);
    if (target.location.trimmed().isEmpty() || !dir.isDir()) throw makeError(errInvalidPath, kSource, {target.location});
    QString table = target.table.trimmed();
    if (table.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) table.chop(4);
    if (table.isEmpty() || table.contains(QLatin1Char('/')) || table.contains(QLatin1Char('\\')) || table.contains(QChar(0)) ||
        table == QLatin1String(".") || table == QLatin1String(".."))
        throw makeError(errInvalidName, kSource, {target.table});
    if (!existingFile(target.location, table + QStringLiteral(".dbf")).isEmpty()) throw makeError(errTableExists, kSource, {table});
    const QString dbfPath = QDir(target.location).filePath(table + QStringLiteral(".dbf"));
    // A memo file without its table belongs to none (a table deleted without it): it is replaced
    // when the new table has memos, under its own spelling, so that one memo file goes with the table.
    const QString oldDbt = existingFile(target.location, table + QStringLiteral(".dbt"));
    const QString dbtPath = QDir(target.location).filePath(oldDbt.isEmpty() ? table + QStringLiteral(".dbt") : oldDbt);

    auto rs = database.OpenRecordset(select, parameters, dbOpenSnapshot);
    std::vector<FieldInfo> fields;
    const int count = rs->Fields().Count();
    for (int i = 0; i < count; ++i) fields.push_back({rs->Fields(i).Name(), rs->Fields(i).Type(), rs->Fields(i).Size()});
    std::vector<QVariantList> rows;
    for (; !rs->isEOF(); rs->MoveNext()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) row << rs->Fields(i).Value();
        rows.push_back(std::move(row));
    }
    rs->Close();
    const DbfFiles files = dbfFiles(fields, rows);

    // The memo file goes first and is taken away again when the table cannot follow it.
    files::ReplaceFile dbt(dbtPath);
    if (!files.memo.isEmpty() && (!dbt.open() || dbt.write(files.memo) < 0 || !dbt.commit()))
        throw DaoError(errDiskOrNetwork, dbt.failureText(), kSource);
    files::ReplaceFile dbf(dbfPath);
    if (!dbf.open() || dbf.write(files.table) < 0 || !dbf.commit()) {
        if (!files.memo.isEmpty()) QFile::remove(dbtPath);
        throw DaoError(errDiskOrNetwork, dbf.failureText(), kSource);
    }
    return static_cast<long>(rows.size());
}

}  // namespace dao::foreign
