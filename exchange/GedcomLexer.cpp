#include "exchange/GedcomLexer.h"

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

Encoding GedcomLexer::detect(const QByteArray& bytes, QString* declared) {
    Encoding e = Encoding::Cp1252;
    bool known = TextDecoder::byteOrderMark(bytes, &e) > 0;
    if (!known && bytes.size() >= 2) {
        // "0 HEAD" in UTF-16 without a mark: one of the first two bytes is zero.
        if (bytes[0] == 0 && bytes[1] != 0) e = Encoding::Utf16BE, known = true;
        else if (bytes[0] != 0 && bytes[1] == 0) e = Encoding::Utf16LE, known = true;
    }
    const QByteArray head = bytes.left(64 * 1024);
    const QString name = known ? charsetIn(TextDecoder::decode(head, e)) : charsetIn(QString::fromLatin1(head));
    if (declared) *declared = name;
    if (known) return e;
    const QString n = name.toUpper();
    if (n == QLatin1String("UTF-8") || n == QLatin1String("UTF8") || n == QLatin1String("UNICODE")) return Encoding::Utf8;
    if (n == QLatin1String("ANSEL")) return Encoding::Ansel;
    return Encoding::Cp1252;   // ASCII is its first half; ANSI and anything else are read as Windows-1252
}

GedcomLexer::GedcomLexer(QByteArray bytes) : m_bytes(std::move(bytes)) {
    m_encoding = detect(m_bytes, &m_declared);
    splitLines();
}

void GedcomLexer::splitLines() {
    const int mark = TextDecoder::byteOrderMark(m_bytes, nullptr);
    if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE) {
        // Two bytes to a code unit, so the byte count follows from the position in the text.
        m_text = TextDecoder::decode(m_bytes.mid(mark), m_encoding);
        qsizetype pos = 0;
        while (pos < m_text.size()) {
            qsizetype end = pos;
            while (end < m_text.size() && m_text[end] != QLatin1Char('\r') && m_text[end] != QLatin1Char('\n')) ++end;
            qsizetype next = end;
            if (next < m_text.size() && m_text[next] == QLatin1Char('\r')) ++next;
            if (next < m_text.size() && m_text[next] == QLatin1Char('\n') && (next == end || m_text[end] == QLatin1Char('\r'))) ++next;
            // An odd last byte decodes to one more code unit than the file has whole pairs for.
            m_lines.push_back({pos, end - pos, std::min<qint64>(m_bytes.size(), mark + 2 * static_cast<qint64>(next))});
            pos = next;
        }
        return;
    }
    // A CR or LF byte is a line end in every one-byte set and in UTF-8, so the lines are cut in
    // bytes and decoded one by one.
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    qsizetype pos = mark;
    m_text.reserve(size);
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
        qsizetype next = end;
        if (next < size && data[next] == '\r') ++next;
        if (next < size && data[next] == '\n' && (next == end || data[end] == '\r')) ++next;
        const QString text = TextDecoder::decode(QByteArray::fromRawData(data + pos, end - pos), m_encoding);
        m_lines.push_back({m_text.size(), text.size(), next});
        m_text += text;
        pos = next;
    }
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
    if (m_next >= m_lines.size()) return false;
    const RawLine& raw = m_lines[m_next];
    line = split(m_text.mid(raw.begin, raw.length));
    line.number = static_cast<int>(++m_next);
    line.bytesRead = raw.endByte;
    if (line.bad) return true;
    while (m_next < m_lines.size()) {
        const RawLine& more = m_lines[m_next];
        const GedcomLine part = split(m_text.mid(more.begin, more.length));
        if (part.bad || part.level != line.level + 1 || !part.xref.isEmpty()) break;
        if (part.tag == QLatin1String("CONC")) line.value += part.value;
        else if (part.tag == QLatin1String("CONT")) line.value += QLatin1String("\r\n") + part.value;
        else break;
        line.bytesRead = more.endByte;
        ++m_next;
    }
    return true;
}

}  // namespace exchange
