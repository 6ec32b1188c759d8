#include "CsvTable.h"

#include "../Constants.h"

#include <QSet>

#include <cstring>

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

// Where the line starting at pos ends (its line break, or the end), with quoted line breaks inside it.
// A quote opens a quoted part only at the start of a field, as splitRow reads it. A quoted part that
// the file ends inside sets *open to where its quote stands.
qint64 lineEnd(const char* data, qint64 size, qint64 pos, qint64* open = nullptr) {
    bool fieldStart = true;
    while (pos < size) {
        const char c = data[pos];
        if (fieldStart && c == '"') {
            const qint64 quote = pos;
            for (++pos; pos < size; ++pos) {
                if (data[pos] != '"') continue;
                if (pos + 1 < size && data[pos + 1] == '"') ++pos;
                else break;
            }
            if (pos < size) ++pos;   // past the closing quote
            else if (open) *open = quote;
            fieldStart = false;
            continue;
        }
        if (c == '\n' || c == '\r') return pos;
        fieldStart = c == ',';
        ++pos;
    }
    return size;
}

// The first field of the line [begin, end) longer than most characters (its quotes left out, UTF-8
// counted by its characters), as the offset where it starts; -1 when there is none.
qint64 overlongField(const char* data, qint64 begin, qint64 end, bool utf8, qint64 most) {
    qint64 start = begin;
    qint64 length = 0;
    bool quoted = false;
    for (qint64 i = begin; i < end; ++i) {
        const char c = data[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ',' && !quoted) {
            start = i + 1;
            length = 0;
            continue;
        }
        if (!utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
        if (length > most) return start;
    }
    return -1;
}

// Past the line break at pos (CR LF, LF or CR).
qint64 pastBreak(const char* data, qint64 size, qint64 pos) {
    if (pos < size && data[pos] == '\r') ++pos;
    if (pos < size && data[pos] == '\n') ++pos;
    return pos;
}
}  // namespace

std::unique_ptr<CsvTable> CsvTable::open(const QString& path, const QString& name) {
    std::unique_ptr<CsvTable> t(new CsvTable);
    t->m_file.setFileName(path);
    if (!t->m_file.open(QIODevice::ReadOnly)) throw unreadableFile(path, t->m_file.errorString());
    t->m_size = t->m_file.size();
    if (t->m_size > 0) {
        const uchar* mapped = t->m_file.map(0, t->m_size);
        if (mapped) {
            t->m_data = reinterpret_cast<const char*>(mapped);
        } else {
            t->m_owned = t->m_file.readAll();
            t->m_data = t->m_owned.constData();
            t->m_size = t->m_owned.size();
        }
    }
    t->readNames(name, path);
    return t;
}

std::unique_ptr<CsvTable> CsvTable::fromBytes(const QByteArray& bytes, const QString& name) {
    std::unique_ptr<CsvTable> t(new CsvTable);
    t->m_owned = bytes;
    t->m_data = t->m_owned.constData();
    t->m_size = t->m_owned.size();
    t->readNames(name, name);
    return t;
}

void CsvTable::readNames(const QString& name, const QString& path) {
    m_name = name;
    m_path = path;
    const QByteArray head = QByteArray::fromRawData(m_data ? m_data : "", static_cast<qsizetype>(std::min<qint64>(m_size, 4)));
    const int mark = TextDecoder::byteOrderMark(head, &m_encoding);
    if (m_encoding == TextDecoder::Encoding::Utf16LE || m_encoding == TextDecoder::Encoding::Utf16BE) {
        // Commas and line breaks are found byte by byte, so a UTF-16 file is read as UTF-8.
        const QString text = TextDecoder::decode(QByteArray(m_data + mark, static_cast<qsizetype>(m_size - mark)), m_encoding);
        m_owned = TextDecoder::encode(text, TextDecoder::Encoding::Utf8);
        m_file.close();
        m_data = m_owned.constData();
        m_size = m_owned.size();
        m_encoding = TextDecoder::Encoding::Utf8;
    } else {
        m_data += mark;
        m_size -= mark;
        // Without a mark, a file whose every byte is valid UTF-8 is UTF-8; any other is Windows-1252.
        if (!mark) m_encoding = TextDecoder::isValidUtf8(m_data, static_cast<qsizetype>(m_size)) ? TextDecoder::Encoding::Utf8 : TextDecoder::Encoding::Cp1252;
    }
    if (const void* nul = m_size > 0 ? std::memchr(m_data, '\0', static_cast<size_t>(m_size)) : nullptr)
        throw unreadableFile(m_path, QStringLiteral("line %1 holds a NUL byte, which no text file holds").arg(lineAt(static_cast<const char*>(nul) - m_data)));

    // The first line that holds something holds the names; blank lines are passed over.
    qint64 pos = 0;
    qint64 end = 0;
    qint64 open = -1;
    for (;;) {
        if (pos >= m_size) throw unreadableFile(m_path, QStringLiteral("it is empty: it holds no line of field names"));
        end = lineEnd(m_data, m_size, pos, &open);
        if (open >= 0) throw unreadableFile(m_path, QStringLiteral("the quoted field that begins on line %1 is never closed").arg(lineAt(open)));
        if (end > pos) break;
        pos = pastBreak(m_data, m_size, end);
    }
    m_firstRow = pastBreak(m_data, m_size, end);

    const QVariantList names = splitRow(m_data + pos, m_data + end, m_encoding);
    // A file with more columns than can be read is refused at its first line, before its rows are.
    if (names.size() > kMostColumns)
        throw unreadableFile(m_path, QStringLiteral("it has %1 columns, and at most %2 can be read").arg(names.size()).arg(kMostColumns));
    QSet<QString> taken;   // the names so far, folded as fieldIndex compares them
    const auto take = [&](const QString& name) { return !name.isEmpty() && !taken.contains(name.toCaseFolded()); };
    for (int i = 0; i < names.size(); ++i) {
        FieldInfo f;
        f.name = names[i].toString().trimmed();
        if (!take(f.name)) {
            const QString made = QStringLiteral("F") + QString::number(i + 1);
            f.name = made;
            for (int k = 1; !take(f.name); ++k) f.name = made + QLatin1Char('_') + QString::number(k);
        }
        taken.insert(f.name.toCaseFolded());
        f.type = dbText;
        f.size = 255;
        m_fields.push_back(f);
    }
    indexRows();
}

qint64 CsvTable::lineAt(qint64 offset) const {
    qint64 line = 1;
    for (qint64 i = 0; i < offset && i < m_size; ++i) {
        if (m_data[i] == '\n') ++line;
        else if (m_data[i] == '\r' && (i + 1 >= m_size || m_data[i + 1] != '\n')) ++line;
    }
    return line;
}

void CsvTable::indexRows() {
    // Every line that holds something is a row; blank lines are passed over. A quoted field that is
    // still open at the end of the file would take every row after its quote into itself: the file
    // is refused, naming the line where the quote stands.
    qint64 open = -1;
    qint64 pos = m_firstRow;
    while (open < 0 && pos < m_size) {
        const qint64 end = lineEnd(m_data, m_size, pos, &open);
        if (end > pos) m_rows.push_back(pos);
        // A field longer than a field can be is refused before anything of it is read.
        if (open < 0 && end - pos > kLongestField) {
            const qint64 at = overlongField(m_data, pos, end, m_encoding == TextDecoder::Encoding::Utf8, kLongestField);
            if (at >= 0)
                throw unreadableFile(m_path, QStringLiteral("the field that begins on line %1 is longer than the %2 characters a field can hold")
                                                 .arg(lineAt(at))
                                                 .arg(kLongestField));
        }
        pos = pastBreak(m_data, m_size, end);
        if (end == pos) break;
    }
    if (open >= 0)
        throw unreadableFile(m_path, QStringLiteral("the quoted field that begins on line %1 is never closed").arg(lineAt(open)));
    m_rows.push_back(m_size);
}

long CsvTable::rowCount() const {
    return static_cast<long>(m_rows.size()) - 1;
}

QVariantList CsvTable::row(long index) const {
    if (index < 0 || index >= rowCount()) throw makeError(errNoCurrentRecord, kSource);
    const qint64 begin = m_rows[static_cast<size_t>(index)];
    QVariantList values = splitRow(m_data + begin, m_data + lineEnd(m_data, m_size, begin), m_encoding, static_cast<qsizetype>(m_fields.size()));
    while (values.size() < static_cast<qsizetype>(m_fields.size())) values.append(QVariant());
    values.resize(static_cast<qsizetype>(m_fields.size()));
    return values;
}

QVariantList CsvTable::splitRow(const char* begin, const char* end, TextDecoder::Encoding encoding, qsizetype expected) {
    QVariantList values;
    values.reserve(expected);
    const char* p = begin;
    QByteArray field;
    for (;;) {
        field.clear();
        if (p < end && *p == '"') {
            ++p;
            while (p < end) {
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        field.append('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field.append(*p++);
            }
            // Anything between the closing quote and the comma belongs to the field as written.
            while (p < end && *p != ',') field.append(*p++);
        } else {
            // The bytes as they stand in the file, decoded without a copy of their own.
            const char* start = p;
            while (p < end && *p != ',') ++p;
            field = QByteArray::fromRawData(start, static_cast<qsizetype>(p - start));
        }
        values.append(field.isEmpty() ? QVariant() : QVariant(TextDecoder::decode(field, encoding)));
        if (p >= end) break;
        ++p;   // the comma: another field follows, empty when the line ends here
    }
    return values;
}

}  // namespace dao::foreign
