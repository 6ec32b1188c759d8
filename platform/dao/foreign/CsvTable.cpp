#include "CsvTable.h"

#include "../Constants.h"

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>

#include <cstring>

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

ReadProgress* currentProgress = nullptr;

}  // namespace

ReadProgress::ReadProgress(Watch watch) : m_watch(std::move(watch)), m_previous(currentProgress) { currentProgress = this; }

ReadProgress::~ReadProgress() { currentProgress = m_previous; }

void ReadProgress::report(qint64 done, qint64 total) {
    if (currentProgress && currentProgress->m_watch && !currentProgress->m_watch(done, total)) throw makeError(errCanceledByUser, kSource);
}

CsvTable::CsvTable() = default;
CsvTable::~CsvTable() = default;

std::unique_ptr<CsvTable> CsvTable::open(const QString& path, const QString& name) {
    std::unique_ptr<CsvTable> t(new CsvTable);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) throw unreadableFile(path, file->errorString());
    t->m_device = std::move(file);
    t->readFile(name, path);
    return t;
}

std::unique_ptr<CsvTable> CsvTable::fromBytes(const QByteArray& bytes, const QString& name) {
    std::unique_ptr<CsvTable> t(new CsvTable);
    t->m_owned = bytes;
    auto buffer = std::make_unique<QBuffer>(&t->m_owned);
    buffer->open(QIODevice::ReadOnly);
    t->m_device = std::move(buffer);
    t->readFile(name, name);
    return t;
}

void CsvTable::readFile(const QString& name, const QString& path) {
    m_name = name;
    m_path = path;
    m_size = m_device->size();
    const QByteArray head = m_device->read(4);
    const int mark = TextDecoder::byteOrderMark(head, &m_encoding);
    m_declared = mark > 0;
    m_start = mark;
    // Commas and line breaks are found byte by byte, so a UTF-16 file is read as UTF-8.
    if (m_encoding == TextDecoder::Encoding::Utf16LE || m_encoding == TextDecoder::Encoding::Utf16BE) convertUtf16(mark);
    scan();

    const QByteArray line = bytesAt(m_namesStart, m_namesEnd - m_namesStart);
    const QVariantList names = splitRow(line.constData(), line.constData() + line.size(), m_encoding);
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
}

void CsvTable::convertUtf16(qint64 mark) {
    auto copy = std::make_unique<QTemporaryFile>();
    if (!copy->open()) throw unreadableFile(m_path, copy->errorString());
    const bool little = m_encoding == TextDecoder::Encoding::Utf16LE;
    m_device->seek(mark);
    QByteArray carry;
    for (qint64 done = mark; done < m_size;) {
        QByteArray bytes = m_device->read(kBlock);
        if (bytes.isEmpty()) throw unreadableFile(m_path, m_device->errorString());
        done += bytes.size();
        bytes.prepend(carry);
        carry.clear();
        if (done < m_size) {
            // A half unit, or the first half of a pair, waits for the rest in the next block.
            if (bytes.size() % 2) carry = bytes.right(1);
            bytes.chop(carry.size());
            const qsizetype last = bytes.size() - 2;
            const int high = last >= 0 ? static_cast<unsigned char>(bytes[last + (little ? 1 : 0)]) : 0;
            if (high >= 0xD8 && high <= 0xDB) {
                carry.prepend(bytes.right(2));
                bytes.chop(2);
            }
        }
        if (copy->write(TextDecoder::encode(TextDecoder::decode(bytes, m_encoding), TextDecoder::Encoding::Utf8)) < 0)
            throw unreadableFile(m_path, copy->errorString());
        ReadProgress::report(done, m_size);
    }
    if (!copy->flush()) throw unreadableFile(m_path, copy->errorString());
    m_device = std::move(copy);
    m_size = m_device->size();
    m_start = 0;
    m_encoding = TextDecoder::Encoding::Utf8;
}

void CsvTable::scan() {
    // The line of a position is counted as the bytes go by: a CR, an LF, or the two together end one.
    qint64 line = 1;
    bool lastCR = false;
    // The row in hand.
    bool inRow = false;
    qint64 rowStart = 0;
    bool fieldStart = true;
    bool quoted = false;
    bool quoteSeen = false;          // a quote inside a quoted part: doubled, or its end
    qint64 quoteLine = 0;            // where the quoted part in hand began
    qint64 fieldLine = 0;            // where the field in hand began
    qint64 characters = 0;           // its characters as UTF-8 counts them
    qint64 bytes = 0;                // and its bytes, each a character of Windows-1252
    qsizetype columns = 0;           // of the row of names
    qint64 cp1252Overlong = -1;      // the line of the first field too long if the file is Windows-1252
    TextDecoder::Utf8Check utf8;
    const bool decided = m_declared;

    const auto tooLong = [&](qint64 at) {
        return unreadableFile(m_path, QStringLiteral("the field that begins on line %1 is longer than the %2 characters a field can hold").arg(at).arg(kLongestField));
    };
    const auto endField = [&] {
        characters = 0;
        bytes = 0;
        fieldLine = line;
        fieldStart = true;
        if (m_namesStart < 0) ++columns;
    };
    const auto endRow = [&](qint64 end) {
        inRow = false;
        if (m_namesStart < 0) {
            m_namesStart = rowStart;
            m_namesEnd = end;
            // A file with more columns than can be read is refused at its first line, before its rows are.
            if (columns > kMostColumns)
                throw unreadableFile(m_path, QStringLiteral("it has %1 columns, and at most %2 can be read").arg(columns).arg(kMostColumns));
            return;
        }
        if (m_rowCount % kRowsPerMark == 0) m_marks.push_back(rowStart);
        ++m_rowCount;
    };

    m_device->seek(m_start);
    for (qint64 offset = m_start; offset < m_size;) {
        const QByteArray block = m_device->read(kBlock);
        if (block.isEmpty()) throw unreadableFile(m_path, m_device->errorString());
        const char* data = block.constData();
        const qsizetype n = block.size();
        if (!decided && utf8.validSoFar()) {
            utf8.feed(data, n);
            // Windows-1252 from here: a field found too long in its bytes is too long.
            if (!utf8.validSoFar() && cp1252Overlong >= 0) throw tooLong(cp1252Overlong);
        }
        const bool cp1252 = !decided && !utf8.validSoFar();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = data[i];
            const bool lineBreak = c == '\n' || c == '\r';
            if (lineBreak && (c == '\r' || !lastCR)) ++line;
            lastCR = c == '\r';
            if (c == '\0') throw unreadableFile(m_path, QStringLiteral("line %1 holds a NUL byte, which no text file holds").arg(line));
            if (!inRow) {
                if (lineBreak) continue;   // a blank line
                inRow = true;
                rowStart = offset + i;
                fieldStart = true;
                quoted = false;
                quoteSeen = false;
                characters = 0;
                bytes = 0;
                fieldLine = line;
                if (m_namesStart < 0) columns = 1;
            }
            if (quoted) {
                if (quoteSeen) {
                    quoteSeen = false;
                    if (c != '"') quoted = false;   // the quote before ended the quoted part
                } else if (c == '"') {
                    quoteSeen = true;
                    continue;
                }
            }
            if (!quoted) {
                if (lineBreak) {
                    // The break was counted above, before the row it ends was known to end.
                    endRow(offset + i);
                    continue;
                }
                if (c == ',') {
                    endField();
                    continue;
                }
                if (fieldStart && c == '"') {
                    quoted = true;
                    quoteLine = line;
                    fieldStart = false;
                    continue;
                }
                fieldStart = false;
            }
            // A character of the field, counted; a field longer than a field can be is refused here,
            // before anything more of it is read.
            ++bytes;
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
            if (characters > kLongestField || (cp1252 && bytes > kLongestField)) throw tooLong(fieldLine);
            if (bytes > kLongestField && !decided && cp1252Overlong < 0) cp1252Overlong = fieldLine;
        }
        offset += n;
        ReadProgress::report(offset, m_size);
    }
    if (quoted && !quoteSeen) throw unreadableFile(m_path, QStringLiteral("the quoted field that begins on line %1 is never closed").arg(quoteLine));
    if (inRow) endRow(m_size);
    if (!decided) m_encoding = utf8.valid() ? TextDecoder::Encoding::Utf8 : TextDecoder::Encoding::Cp1252;
    if (m_encoding == TextDecoder::Encoding::Cp1252 && cp1252Overlong >= 0) throw tooLong(cp1252Overlong);
    if (m_namesStart < 0) throw unreadableFile(m_path, QStringLiteral("it is empty: it holds no line of field names"));
}

QByteArray CsvTable::bytesAt(qint64 start, qint64 length) const {
    if (m_blockStart < 0 || start < m_blockStart || start + length > m_blockStart + m_block.size()) {
        // Rows are mostly read one after another: a block read from the row asked for serves those after it.
        m_block.clear();
        m_blockStart = -1;
        if (!m_device->seek(start)) throw unreadableFile(m_path, m_device->errorString());
        m_block = m_device->read(std::min(std::max(length, kBlock), m_size - start));
        if (m_block.size() < length) throw unreadableFile(m_path, m_device->errorString());
        m_blockStart = start;
    }
    return QByteArray::fromRawData(m_block.constData() + (start - m_blockStart), static_cast<qsizetype>(length));
}

QByteArrayView CsvTable::bytesFrom(qint64 offset) const {
    if (offset >= m_size) return {};
    if (m_blockStart < 0 || offset < m_blockStart || offset >= m_blockStart + m_block.size()) bytesAt(offset, 1);
    return QByteArrayView(m_block).sliced(static_cast<qsizetype>(offset - m_blockStart));
}

qint64 CsvTable::rowEnd(qint64 start) const {
    bool fieldStart = true;
    bool quoted = false;
    bool quoteSeen = false;
    for (qint64 at = start; at < m_size;) {
        const QByteArrayView bytes = bytesFrom(at);
        const char* data = bytes.data();
        const qsizetype n = bytes.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char c = data[i];
            if (quoted) {
                if (quoteSeen) {
                    quoteSeen = false;
                    if (c != '"') quoted = false;
                } else if (c == '"') {
                    quoteSeen = true;
                    continue;
                }
            }
            if (quoted) continue;
            if (c == '\n' || c == '\r') return at + i;
            if (c == ',') {
                fieldStart = true;
                continue;
            }
            quoted = fieldStart && c == '"';
            fieldStart = false;
        }
        at += n;
    }
    return m_size;
}

qint64 CsvTable::nextRowStart(qint64 end) const {
    for (qint64 at = end; at < m_size;) {
        const QByteArrayView bytes = bytesFrom(at);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (bytes[i] != '\n' && bytes[i] != '\r') return at + i;
        at += bytes.size();
    }
    return m_size;
}

long CsvTable::rowCount() const { return m_rowCount; }

QVariantList CsvTable::row(long index) const {
    if (index < 0 || index >= rowCount()) throw makeError(errNoCurrentRecord, kSource);
    // From the row read last when it comes before this one within its mark's rows (the next row of
    // a walk is found at once), else from the mark.
    const long marked = index - index % kRowsPerMark;
    long at = marked;
    qint64 begin = m_marks[static_cast<size_t>(index / kRowsPerMark)];
    if (m_lastRow == index) {
        at = index;
        begin = m_lastStart;
    } else if (m_lastRow >= marked && m_lastRow < index) {
        at = m_lastRow + 1;
        begin = nextRowStart(m_lastEnd);
    }
    for (; at < index; ++at) begin = nextRowStart(rowEnd(begin));
    const qint64 end = rowEnd(begin);
    m_lastRow = index;
    m_lastStart = begin;
    m_lastEnd = end;
    const QByteArray line = bytesAt(begin, end - begin);
    QVariantList values = splitRow(line.constData(), line.constData() + line.size(), m_encoding, static_cast<qsizetype>(m_fields.size()));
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
