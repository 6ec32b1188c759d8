#include "ParadoxDatabase.h"

#include "../Constants.h"
#include "ParadoxLibrary.h"
#include "../DateValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <functional>
#include <cerrno>
#include <algorithm>
#include <cstring>

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

quint32 u16(const QByteArray& b, qsizetype at) {
    return static_cast<quint8>(b[at]) | (static_cast<quint32>(static_cast<quint8>(b[at + 1])) << 8);
}
quint32 u32(const QByteArray& b, qsizetype at) { return u16(b, at) | (u16(b, at + 2) << 16); }

// The lengths a field of each type may have in a record; 0 for a type that no table holds.
bool fieldLengthFits(int type, int length) {
    switch (type) {
    case pxfAlpha:
    case pxfBytes: return length >= 1 && length <= 255;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc: return length == 4;
    case pxfShort: return length == 2;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp: return length == 8;
    case pxfLogical: return length == 1;
    case pxfBCD: return length <= 32;   // the header holds the decimals; the record 17 bytes
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic: return length >= 10 && length <= 250;
    default: return false;
    }
}

// The engine's type and size of a Paradox field.
FieldInfo engineField(const QString& name, int type, int length) {
    switch (type) {
    case pxfAlpha: return {name, dbText, length};
    case pxfShort: return {name, dbInteger, 2};
    case pxfLong:
    case pxfAutoInc: return {name, dbLong, 4};
    case pxfCurrency: return {name, dbCurrency, 8};
    case pxfNumber:
    case pxfBCD: return {name, dbDouble, 8};
    case pxfLogical: return {name, dbBoolean, 1};
    case pxfDate:
    case pxfTime:
    case pxfTimestamp: return {name, dbDate, 8};
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: return {name, dbMemo, 0};
    default: return {name, dbLongBinary, 0};
    }
}

// Days of a Paradox date (1 is 1 January of the year 1) as a Julian day number.
constexpr qint64 kJulianDayBeforeYear1 = 1721425;
}  // namespace

namespace {
// The check on the file's first bytes (its header, whole when the file is whole), its size, and a
// way to read the six bytes that head a data block.
QString problemOf(const QByteArray& b, qint64 size, const std::function<QByteArray(qint64 at)>& blockHead) {
    if (b.size() < 0x58) return QStringLiteral("shorter than a header");
    const quint32 recordSize = u16(b, 0x00);
    const quint32 headerSize = u16(b, 0x02);
    const int fileType = static_cast<quint8>(b[0x04]);
    const int maxTableSize = static_cast<quint8>(b[0x05]);
    const quint32 numRecords = u32(b, 0x06);
    const quint32 fileBlocks = u16(b, 0x0C);
    const quint32 firstBlock = u16(b, 0x0E);
    const quint32 numFields = u16(b, 0x21);
    const int version = static_cast<quint8>(b[0x39]);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB) return QStringLiteral("not a table file");
    if (version < 3 || version > 12) return QStringLiteral("unknown version");
    if (maxTableSize != 1 && maxTableSize != 2 && maxTableSize != 3 && maxTableSize != 4 && maxTableSize != 8 &&
        maxTableSize != 16 && maxTableSize != 32)
        return QStringLiteral("unknown block size");
    const quint32 blockSize = static_cast<quint32>(maxTableSize) * 0x400;
    if (headerSize > b.size() || headerSize < 0x58) return QStringLiteral("header cut short");
    if (numFields < 1 || recordSize < 1 || recordSize + 6 > blockSize) return QStringLiteral("bad record size");

    // The fields' types and lengths, then the table's name and the fields' names, all in the header.
    const quint32 fieldStart = version >= 5 ? 0x78 : 0x58;
    const quint32 tableNameLength = version >= 12 ? 261 : 79;
    const quint64 namesStart = fieldStart + numFields * 2 + 4 + numFields * 4 + tableNameLength;
    if (namesStart > headerSize) return QStringLiteral("fields beyond the header");
    // Encrypted tables are not read (pxlib would decrypt them without their password).
    const quint32 encryption = u32(b, 0x25);
    if (encryption != 0 && !(encryption == 0xFF00FF00u && version >= 5 && u32(b, 0x5C) == 0)) return QStringLiteral("encrypted");
    quint32 sum = 0;
    for (quint32 i = 0; i < numFields; ++i) {
        const int type = static_cast<quint8>(b[fieldStart + i * 2]);
        const int length = static_cast<quint8>(b[fieldStart + i * 2 + 1]);
        if (!fieldLengthFits(type, length)) return QStringLiteral("unknown field type");
        sum += type == pxfBCD ? 17u : static_cast<quint32>(length);
    }
    if (sum != recordSize) return QStringLiteral("fields do not fill the record");
    quint32 names = 0;
    for (quint64 at = namesStart; at < headerSize && names < numFields; ++at)
        if (b[static_cast<qsizetype>(at)] == '\0') ++names;
    if (names < numFields) return QStringLiteral("field names beyond the header");

    // The data blocks, followed from the first: each in the file, none twice, and together holding
    // the records the header counts.
    if (static_cast<quint64>(headerSize) + static_cast<quint64>(fileBlocks) * blockSize > static_cast<quint64>(size))
        return QStringLiteral("file cut short");
    quint64 records = 0;
    std::vector<bool> seen(fileBlocks + 1, false);
    for (quint32 block = firstBlock; block != 0;) {
        if (block > fileBlocks || seen[block]) return QStringLiteral("broken block chain");
        seen[block] = true;
        const QByteArray head = blockHead(static_cast<qint64>(headerSize) + static_cast<qint64>(block - 1) * blockSize);
        if (head.size() < 6) return QStringLiteral("file cut short");
        const qint16 lastOffset = static_cast<qint16>(u16(head, 4));
        // The offset of the block's last record; one record before the first when it holds none.
        if (lastOffset < -static_cast<int>(recordSize) || lastOffset % static_cast<int>(recordSize) != 0 ||
            lastOffset + static_cast<int>(recordSize) + 6 > static_cast<int>(blockSize))
            return QStringLiteral("bad block");
        records += static_cast<quint32>(lastOffset + static_cast<int>(recordSize)) / recordSize;
        block = u16(head, 0);
    }
    if (records != numRecords) return QStringLiteral("record count does not match the blocks");
    return {};
}

// The same on an open file, reading only its header and the heads of its blocks.
QString fileProblem(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return QStringLiteral("unreadable");
    const long size = std::ftell(file);
    if (size < 0) return QStringLiteral("unreadable");
    auto read = [file](qint64 at, qint64 n) {
        QByteArray bytes(n, '\0');
        if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return QByteArray();
        bytes.resize(static_cast<qsizetype>(std::fread(bytes.data(), 1, static_cast<size_t>(n), file)));
        return bytes;
    };
    const QString problem = problemOf(read(0, qMin<qint64>(size, 0xFFFF)), size, [&](qint64 at) { return read(at, 6); });
    std::rewind(file);
    return problem;
}
}  // namespace

QString paradoxFileProblem(const QByteArray& bytes) {
    return problemOf(bytes, bytes.size(), [&](qint64 at) { return at >= 0 && at + 6 <= bytes.size() ? bytes.mid(at, 6) : QByteArray(); });
}

TextDecoder::Encoding paradoxEncoding(int codePage) {
    TextDecoder::Encoding encoding = TextDecoder::Encoding::Cp1252;
    if (codePage == 65001) TextDecoder::encodingForName(QStringLiteral("UTF-8"), &encoding);
    else if (codePage > 0) TextDecoder::encodingForName(QString::number(codePage), &encoding);
    return encoding;
}

bool isParadoxKind(const QString& kind) {
    const QString k = kind.section(QLatin1Char(';'), 0, 0).trimmed();
    return k.compare(QLatin1String("Paradox 3.X"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("Paradox 4.X"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("Paradox 5.X"), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<ParadoxDatabase> ParadoxDatabase::open(const QString& name, const QString& connect) {
    return std::unique_ptr<ParadoxDatabase>(new ParadoxDatabase(name, connect, databaseFolder(name)));
}

QString ParadoxDatabase::listedName(const QStringList& files, const QString& file) {
    const QString base = QFileInfo(file).completeBaseName();
    const auto sameBase = [&](const QString& other) { return QFileInfo(other).completeBaseName() == base; };
    return std::count_if(files.begin(), files.end(), sameBase) > 1 ? file : base;
}

QStringList ParadoxDatabase::tableNames() const {
    const QStringList files = tableFiles(m_folder, {QStringLiteral("db")});
    QStringList names;
    for (const QString& file : files) names << listedName(files, file);
    return names;
}

QString ParadoxDatabase::fileOf(const QString& table) const { return tableFile(m_folder, QStringLiteral("db"), table); }

std::unique_ptr<ForeignTable> ParadoxDatabase::openTable(const QString& name) const {
    const QString file = fileOf(name);
    if (file.isEmpty()) throw makeError(errObjectNotFound, kSource, {name});
    return ParadoxTable::open(QDir(m_folder).filePath(file), listedName(tableFiles(m_folder, {QStringLiteral("db")}), file));
}

// --- ParadoxTable ------------------------------------------------------------------------------

ParadoxTable::~ParadoxTable() = default;

std::unique_ptr<ParadoxTable> ParadoxTable::open(const QString& path, const QString& name) {
    std::unique_ptr<ParadoxTable> t(new ParadoxTable);
    t->m_name = name;
    t->m_px = std::make_unique<detail::ParadoxHandle>();
    pxdoc_t* px = t->m_px->doc;
    // Opened read-only by us: pxlib's own PX_open_file asks for writing too, which would lock the
    // caller out of a file it may only read. pxlib reads past its buffers on a damaged header, so
    // the file is checked before pxlib sees it.
    t->m_px->file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!px) throw makeError(errResourcesExceeded, kSource);
    if (!t->m_px->file) throw unreadableFile(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (const QString problem = fileProblem(t->m_px->file); !problem.isEmpty())
        throw unreadableFile(path, QStringLiteral("it is no sound Paradox table (%1)").arg(problem));
    if (PX_open_fp(px, t->m_px->file) < 0)
        throw unreadableFile(path, t->m_px->lastError.isEmpty() ? QStringLiteral("the Paradox library refused it") : t->m_px->lastError);
    t->m_px->opened = true;

    // The memo file beside the table (besideFile); without it memos read as Null. It is read
    // by our own reader: pxlib 0.6.8 overruns a buffer on its stack while it lists the blocks of a
    // memo file of whole 4 KB blocks, which is what every memo file is.
    if (const QString memo = besideFile(path, QStringLiteral("mb")); !memo.isEmpty()) {
        t->m_memoFile.setFileName(memo);
        if (!t->m_memoFile.open(QIODevice::ReadOnly)) t->m_memoFile.setFileName(QString());
    }

    t->m_codePage = px->px_head->px_doscodepage;
    t->m_fileVersion = px->px_head->px_fileversion;
    t->m_encoding = paradoxEncoding(t->m_codePage);
    t->m_rows = px->px_head->px_numrecords;
    const int count = PX_get_num_fields(px);
    const pxfield_t* fields = PX_get_fields(px);
    QSet<QString> taken;
    for (int i = 0; i < count; ++i) {
        QString fieldName = TextDecoder::decode(QByteArray(fields[i].px_fname ? fields[i].px_fname : ""), t->m_encoding).trimmed();
        // Every field can be told apart by its name.
        if (fieldName.isEmpty() || taken.contains(fieldName.toLower())) fieldName = QStringLiteral("F%1").arg(i + 1);
        taken.insert(fieldName.toLower());
        const int type = static_cast<quint8>(fields[i].px_ftype);
        t->m_pxTypes.push_back(type);
        t->m_pxLengths.push_back(fields[i].px_flen);
        t->m_fields.push_back(engineField(fieldName, type, fields[i].px_flen));
    }
    return t;
}

QByteArray ParadoxTable::readMemoFile(qint64 at, qint64 length) const {
    if (!m_memoFile.isOpen() || at < 0 || length <= 0 || at + length > m_memoFile.size()) return {};
    if (!m_memoFile.seek(at)) return {};
    const QByteArray bytes = m_memoFile.read(length);
    return bytes.size() == length ? bytes : QByteArray();
}

// A memo or binary field: the first bytes of its value kept in the record (all of a short one),
// then where the rest lies in the .mb file, its length and a modification number. The file is made
// of 4 KB blocks: a value of its own block or blocks (index 0xFF) follows a 9-byte head there; the
// smaller ones share a block whose head is followed by 64 five-byte entries giving each value's
// place and length in 16-byte steps and the bytes it uses of its last step.
QByteArray ParadoxTable::memoOf(const char* field, int length) const {
    const int leader = length - 10;
    const auto byteAt = [field](int i) { return static_cast<quint32>(static_cast<quint8>(field[i])); };
    const quint32 offset = byteAt(leader) | byteAt(leader + 1) << 8 | byteAt(leader + 2) << 16 | byteAt(leader + 3) << 24;
    const quint32 size = byteAt(leader + 4) | byteAt(leader + 5) << 8 | byteAt(leader + 6) << 16 | byteAt(leader + 7) << 24;
    if (size == 0) return {};
    if (size <= static_cast<quint32>(leader)) return QByteArray(field, static_cast<int>(size));
    const qint64 block = offset & 0xFFFFFF00u;
    const quint32 index = offset & 0xFFu;
    if (index == 0xFF) {
        const QByteArray head = readMemoFile(block, 9);
        if (head.size() != 9 || head[0] != 2) return {};
        return readMemoFile(block + 9, size);
    }
    if (index >= 64) return {};
    const QByteArray head = readMemoFile(block, 12 + 64 * 5);
    if (head.size() != 12 + 64 * 5 || head[0] != 3) return {};
    const qsizetype entry = 12 + static_cast<qsizetype>(index) * 5;
    const qint64 start = static_cast<quint8>(head[entry]) * 16;
    // The number of 16-byte steps it takes, and the bytes it uses of the last step (0 for all).
    const quint32 steps = static_cast<quint8>(head[entry + 1]);
    const quint32 rest = static_cast<quint8>(head[entry + 4]);
    const quint32 stored = rest ? (steps > 0 ? (steps - 1) * 16 + rest : 0) : steps * 16;
    if (stored != size || start + size > 4096) return {};
    return readMemoFile(block + start, size);
}

QVariantList ParadoxTable::row(long index) const {
    QVariantList values;
    if (index < 0 || index >= m_rows) return values;
    pxdoc_t* px = m_px->doc;
    QByteArray record(px->px_head->px_recordsize, '\0');
    if (!PX_get_record(px, static_cast<int>(index), record.data())) throw makeError(errObjectNotFound, kSource, {m_name});
    char* data = record.data();
    int offset = 0;
    for (size_t i = 0; i < m_pxTypes.size(); ++i) {
        char* at = data + offset;
        const int length = m_pxLengths[i];
        offset += length;
        QVariant v;
        // A field of nothing but zero bytes is empty, whatever its type.
        bool empty = true;
        for (int k = 0; k < length && empty; ++k) empty = at[k] == 0;
        if (empty) {
            values << v;
            continue;
        }
        switch (m_pxTypes[i]) {
        case pxfAlpha: {
            const int n = static_cast<int>(qstrnlen(at, static_cast<uint>(length)));
            if (n > 0) v = TextDecoder::decode(QByteArray(at, n), m_encoding);
            break;
        }
        case pxfShort: {
            short s = 0;
            if (PX_get_data_short(px, at, length, &s) > 0) v = static_cast<int>(s);
            break;
        }
        case pxfLong:
        case pxfAutoInc: {
            long l = 0;
            if (PX_get_data_long(px, at, length, &l) > 0) v = static_cast<int>(l);
            break;
        }
        case pxfCurrency:
        case pxfNumber: {
            double d = 0;
            if (PX_get_data_double(px, at, length, &d) > 0) v = d;
            break;
        }
        case pxfBCD: {
            char* text = nullptr;
            if (PX_get_data_bcd(px, reinterpret_cast<unsigned char*>(at), length, &text) > 0 && text) v = QByteArray(text).toDouble();
            if (text) px->free(px, text);
            break;
        }
        case pxfLogical: {
            char c = 0;
            if (PX_get_data_byte(px, at, length, &c) > 0) v = c != 0 ? -1 : 0;
            break;
        }
        case pxfDate: {
            long days = 0;
            if (PX_get_data_long(px, at, length, &days) > 0) v = QDate::fromJulianDay(days + kJulianDayBeforeYear1);
            break;
        }
        case pxfTime: {
            long ms = 0;
            if (PX_get_data_long(px, at, length, &ms) > 0)
                v = dao::dateValue(QDate(1899, 12, 30), QTime(0, 0).addMSecs(static_cast<int>(ms % 86400000)));
            break;
        }
        case pxfTimestamp: {
            double ms = 0;
            if (PX_get_data_double(px, at, length, &ms) > 0) {
                const qint64 whole = static_cast<qint64>(ms);
                const qint64 days = whole / 86400000;
                v = dao::dateValue(QDate::fromJulianDay(days + kJulianDayBeforeYear1), QTime(0, 0).addMSecs(static_cast<int>(whole % 86400000)));
            }
            break;
        }
        default: {
            // Memos and binary fields: the part kept in the record, else the .mb file.
            if (m_pxTypes[i] == pxfBytes) {
                v = QByteArray(at, length);
                break;
            }
            const QByteArray bytes = memoOf(at, length);
            if (!bytes.isEmpty()) {
                if (m_pxTypes[i] == pxfMemoBLOb || m_pxTypes[i] == pxfFmtMemoBLOb) v = TextDecoder::decode(bytes, m_encoding);
                else v = bytes;
            }
            break;
        }
        }
        values << v;
    }
    return values;
}

}  // namespace dao::foreign
