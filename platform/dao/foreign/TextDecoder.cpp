#include "TextDecoder.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace dao::foreign {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five bytes it leaves unassigned keep the control character of
// their own number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1.
int cp1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

QString decodeWith(QStringConverter::Encoding e, const QByteArray& bytes) {
    QStringDecoder decoder(e, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Qt's UTF-16 decoder lets a surrogate without its partner through; such a text could not be
    // written out again, so it becomes the replacement character like any other bad sequence.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        else if (c.isSurrogate()) text[i] = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

QByteArray encodeWith(QStringConverter::Encoding e, const QString& text) {
    QStringEncoder encoder(e, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

}  // namespace

bool TextDecoder::encodingForName(const QString& name, Encoding* encoding) {
    QString n = name.trimmed().toLower();
    n.remove(QLatin1Char('-'));
    n.remove(QLatin1Char('_'));
    n.remove(QLatin1Char(' '));
    Encoding e;
    if (n == QLatin1String("utf8")) e = Encoding::Utf8;
    else if (n == QLatin1String("utf16le") || n == QLatin1String("utf16")) e = Encoding::Utf16LE;
    else if (n == QLatin1String("utf16be")) e = Encoding::Utf16BE;
    else if (n == QLatin1String("windows1252") || n == QLatin1String("cp1252") || n == QLatin1String("1252") ||
             n == QLatin1String("iso88591") || n == QLatin1String("latin1") || n == QLatin1String("usascii") ||
             n == QLatin1String("ascii") || n == QLatin1String("xcp1252") || n == QLatin1String("ansi"))
        e = Encoding::Cp1252;
    else return false;
    if (encoding) *encoding = e;
    return true;
}

int TextDecoder::byteOrderMark(const QByteArray& bytes, Encoding* encoding) {
    Encoding e;
    int length = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) e = Encoding::Utf8, length = 3;
    else if (bytes.startsWith("\xFF\xFE")) e = Encoding::Utf16LE, length = 2;
    else if (bytes.startsWith("\xFE\xFF")) e = Encoding::Utf16BE, length = 2;
    if (length && encoding) *encoding = e;
    return length;
}

TextDecoder::Encoding TextDecoder::detect(const QByteArray& bytes, const QString& declared) {
    Encoding e = Encoding::Cp1252;
    if (byteOrderMark(bytes, &e)) return e;
    if (encodingForName(declared, &e)) return e;
    return Encoding::Cp1252;
}

QString TextDecoder::decode(const QByteArray& bytes, Encoding encoding) {
    if (encoding != Encoding::Cp1252) {
        // The file's mark was taken off before, so marks at the start here are part of the text; Qt's
        // decoder would drop one (and it must stay stateless, so that a sequence cut short at the end
        // becomes U+FFFD).
        const QByteArray mark = byteOrderMark(encoding);
        qsizetype skip = 0;
        QString text;
        while (bytes.mid(skip, mark.size()) == mark) {
            skip += mark.size();
            text += QChar(0xFEFF);
        }
        const QByteArray rest = skip ? bytes.mid(skip) : bytes;
        switch (encoding) {
        case Encoding::Utf8: return text + decodeWith(QStringConverter::Utf8, rest);
        case Encoding::Utf16LE: return text + decodeWith(QStringConverter::Utf16LE, rest);
        case Encoding::Utf16BE: return text + decodeWith(QStringConverter::Utf16BE, rest);
        case Encoding::Cp1252: break;
        }
    }
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return text;
}

QString TextDecoder::decode(const QByteArray& bytes, const QString& declared) {
    Encoding e = Encoding::Cp1252;
    const int mark = byteOrderMark(bytes, &e);
    if (!mark) e = detect(bytes, declared);
    return decode(mark ? bytes.mid(mark) : bytes, e);
}

bool TextDecoder::fitsCp1252(const QString& text) {
    for (const QChar c : text)
        if (cp1252Byte(c.unicode()) < 0) return false;
    return true;
}

QByteArray TextDecoder::encode(const QString& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8: return encodeWith(QStringConverter::Utf8, text);
    case Encoding::Utf16LE: return encodeWith(QStringConverter::Utf16LE, text);
    case Encoding::Utf16BE: return encodeWith(QStringConverter::Utf16BE, text);
    case Encoding::Cp1252: break;
    }
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const int b = cp1252Byte(c.unicode());
        *out++ = static_cast<char>(b < 0 ? '?' : b);
    }
    return bytes;
}

QByteArray TextDecoder::byteOrderMark(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8: return QByteArrayLiteral("\xEF\xBB\xBF");
    case Encoding::Utf16LE: return QByteArrayLiteral("\xFF\xFE");
    case Encoding::Utf16BE: return QByteArrayLiteral("\xFE\xFF");
    case Encoding::Cp1252: break;
    }
    return {};
}

}  // namespace dao::foreign
