#include "exchange/GedcomLexer.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>

namespace exchange {

namespace {

using dao::foreign::TextDecoder;
using Encoding = TextDecoder::Encoding;

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The value of the header's "1 CHAR" line among the first lines of a text, or empty.
QString charsetIn(const QString& head) {
    qsizetype pos = 0;
    int lines = 0;
    while (pos < head.size() && lines < 200) {
        qsizetype end = pos;
        while (end < head.size() && head[end] != QLatin1Char('\r') && head[end] != QLatin1Char('\n')) ++end;
        const GedcomLine line = GedcomLexer::split(head.mid(pos, end - pos));
        ++lines;
        if (!line.bad) {
            if (line.level == 0 && lines > 1) break;   // the header is over
            if (line.level == 1 && line.tag == QLatin1String("CHAR")) return line.value.trimmed();
        }
        pos = end + 1;
    }
    return {};
}

}  // namespace

namespace {

// The character set that a mark, zero bytes or the header's "1 CHAR" line names; *byContent when
// none names one (no CHAR line, or ASCII, which many writers declare over bytes beyond it), so that
// the bytes decide.
Encoding declaredEncoding(const QByteArray& head, QString* declared, bool* byContent) {
    Encoding e = Encoding::Cp1252;
    bool known = TextDecoder::byteOrderMark(head, &e) > 0;
    if (!known && head.size() >= 2) {
        // "0 HEAD" in UTF-16 without a mark: one of the first two bytes is zero.
        if (head[0] == 0 && head[1] != 0) e = Encoding::Utf16BE, known = true;
        else if (head[0] != 0 && head[1] == 0) e = Encoding::Utf16LE, known = true;
    }
    const QString name = known ? charsetIn(TextDecoder::decode(head, e)) : charsetIn(QString::fromLatin1(head));
    if (declared) *declared = name;
    *byContent = false;
    if (known) return e;
    const QString n = name.toUpper();
    if (n == QLatin1String("UTF-8") || n == QLatin1String("UTF8") || n == QLatin1String("UNICODE")) return Encoding::Utf8;
    if (n == QLatin1String("ANSEL")) return Encoding::Ansel;
    *byContent = n.isEmpty() || n == QLatin1String("ASCII");
    return Encoding::Cp1252;   // ANSI and anything else are read as Windows-1252
}

}  // namespace

Encoding GedcomLexer::detect(const QByteArray& bytes, QString* declared) {
    bool byContent = false;
    const Encoding e = declaredEncoding(bytes.left(64 * 1024), declared, &byContent);
    if (!byContent) return e;
    // Valid UTF-8 throughout is UTF-8; any other bytes are Windows-1252.
    return TextDecoder::isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp1252;
}

GedcomLexer::GedcomLexer(QByteArray bytes) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(std::move(bytes));
    buffer->open(QIODevice::ReadOnly);
    m_device = std::move(buffer);
    start();
}

GedcomLexer::GedcomLexer(std::unique_ptr<QIODevice> device) : m_device(std::move(device)) { start(); }

GedcomLexer::~GedcomLexer() = default;

void GedcomLexer::start() {
    m_size = m_device->size();
    rewind();
    // The character set from the first bytes; they stay in the buffer for the first pass.
    constexpr qsizetype kHead = 64 * 1024;
    fill(kHead);
    bool byContent = false;
    m_encoding = declaredEncoding(m_buffer.left(kHead), &m_declared, &byContent);
    if (byContent) m_encoding = wholeFileIsUtf8() ? Encoding::Utf8 : Encoding::Cp1252;
    m_mark = TextDecoder::byteOrderMark(m_buffer, nullptr);
    m_unit = m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE ? 2 : 1;
    m_pos = std::min<qsizetype>(m_mark, m_buffer.size());
}

bool GedcomLexer::wholeFileIsUtf8() {
    // One read through the file, a piece at a time; the first pass then starts again from the top.
    TextDecoder::Utf8Check check;
    if (!m_device->seek(0)) return false;
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = m_device->read(piece.data(), piece.size());
        if (n <= 0) break;
        check.feed(piece.constData(), static_cast<qsizetype>(n));
        if (!check.validSoFar()) break;
    }
    rewind();
    return check.valid();
}

void GedcomLexer::rewind() {
    m_readFailed = false;
    m_buffer.clear();
    m_bufferStart = 0;
    m_pos = 0;
    m_atEnd = false;
    m_number = 0;
    m_pending = false;
    if (!m_device->seek(0)) {
        m_readFailed = m_atEnd = true;
        return;
    }
    fill(m_mark);
    m_pos = std::min<qsizetype>(m_mark, m_buffer.size());
}

bool GedcomLexer::fill(qsizetype need) {
    constexpr qsizetype kChunk = 256 * 1024;
    while (m_buffer.size() - m_pos < need) {
        if (m_atEnd) return false;
        if (m_pos > 0) {   // the bytes already read make room
            m_buffer.remove(0, m_pos);
            m_bufferStart += m_pos;
            m_pos = 0;
        }
        const qsizetype have = m_buffer.size();
        const qsizetype chunk = std::max(kChunk, need - have);
        m_buffer.resize(have + chunk);
        const qint64 n = m_device->read(m_buffer.data() + have, chunk);
        m_buffer.resize(have + std::max<qint64>(n, 0));
        if (n < 0) m_readFailed = true;
        if (n <= 0) m_atEnd = true;
    }
    return true;
}

char16_t GedcomLexer::unitAt(qsizetype i) const {
    if (m_unit == 1) return static_cast<uchar>(m_buffer[i]);
    const auto a = static_cast<uchar>(m_buffer[i]), b = static_cast<uchar>(m_buffer[i + 1]);
    return m_encoding == Encoding::Utf16BE ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
}

bool GedcomLexer::rawLine(QString& text, qint64& endByte) {
    if (!fill(1)) return false;
    // Offsets from m_pos, which a refill of the buffer moves.
    qsizetype end = 0;
    bool broken = false;   // a CR or LF was found at end
    for (;;) {
        const qsizetype avail = m_buffer.size() - m_pos;
        if (avail - end < m_unit) {
            if (fill(end + m_unit)) continue;
            end = m_buffer.size() - m_pos;   // the file ends inside this line (an odd last byte too)
            break;
        }
        if (m_unit == 1) {
            const char* from = m_buffer.constData() + m_pos + end;
            const char* to = m_buffer.constData() + m_buffer.size();
            const char* hit = std::find_if(from, to, [](char c) { return c == '\r' || c == '\n'; });
            end += hit - from;
            if (hit != to) {
                broken = true;
                break;
            }
            continue;
        }
        const char16_t c = unitAt(m_pos + end);
        if (c == u'\r' || c == u'\n') {
            broken = true;
            break;
        }
        end += m_unit;
    }
    // A line that a failed read cut short is not handed out as if it were whole.
    if (!broken && m_readFailed) return false;
    qsizetype next = end;
    if (broken) {
        const bool cr = unitAt(m_pos + end) == u'\r';
        next += m_unit;
        if (cr && fill(next + m_unit) && unitAt(m_pos + next) == u'\n') next += m_unit;
    }
    text = TextDecoder::decode(QByteArray::fromRawData(m_buffer.constData() + m_pos, end), m_encoding);
    endByte = m_bufferStart + m_pos + next;
    m_pos += next;
    return true;
}

GedcomLine GedcomLexer::split(const QString& text) {
    GedcomLine line;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    const qsizetype levelStart = i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 0x80) ++i;
    if (i == levelStart || i - levelStart > 4 || (i < n && !isBlank(text[i]))) {
        line.bad = true;
        line.value = text;
        return line;
    }
    line.level = QStringView(text).mid(levelStart, i - levelStart).toInt();
    auto word = [&] {
        while (i < n && isBlank(text[i])) ++i;
        const qsizetype start = i;
        while (i < n && !isBlank(text[i])) ++i;
        return text.mid(start, i - start);
    };
    QString second = word();
    if (second.startsWith(QLatin1Char('@'))) {
        line.xref = second;
        line.tag = word();
    } else {
        line.tag = second;
    }
    if (i < n) line.value = text.mid(i + 1);   // after the one blank that follows the tag
    return line;
}

bool GedcomLexer::next(GedcomLine& line) {
    if (m_pending) {
        line = std::move(m_next);
        m_pending = false;
    } else {
        QString text;
        qint64 end = 0;
        if (!rawLine(text, end)) return false;
        line = split(text);
        line.number = ++m_number;
        line.bytesRead = end;
    }
    if (line.bad) return true;
    QString text;
    qint64 end = 0;
    while (rawLine(text, end)) {
        GedcomLine part = split(text);
        part.number = ++m_number;
        part.bytesRead = end;
        const bool conc = part.tag == QLatin1String("CONC"), cont = part.tag == QLatin1String("CONT");
        if (part.bad || part.level != line.level + 1 || !part.xref.isEmpty() || !(conc || cont)) {
            m_next = std::move(part);   // the next line, handed out by the next call
            m_pending = true;
            break;
        }
        if (conc) line.value += part.value;
        else line.value += QLatin1String("\r\n") + part.value;
        line.bytesRead = end;
    }
    return true;
}

}  // namespace exchange
