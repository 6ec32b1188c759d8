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

// ANSEL's spacing characters 0xA1 to 0xCF (0 where the byte has none). 0xC7 and 0xCF are both
// the sharp s that GEDCOM writers use, 0xC8 the euro sign.
constexpr std::array<char16_t, 0x2F> kAnselSpacing = {
    /* A1 */ 0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,
    /* B0 */ 0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, 0x0131, 0x00A3, 0x00F0, 0, 0x01A1, 0x01B0, 0x25A1, 0x25A0,
    /* C0 */ 0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC, 0, 0, 0, 0, 0, 0, 0x00DF};

// ANSEL's combining marks 0xE0 to 0xFE (0 where the byte has none).
constexpr std::array<char16_t, 0x1F> kAnselMarks = {
    /* E0 */ 0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,
    /* F0 */ 0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326, 0x031C, 0x032E, 0xFE22, 0xFE23, 0, 0, 0x0313};

char16_t anselSpacing(unsigned char b) { return b >= 0xA1 && b <= 0xCF ? kAnselSpacing[b - 0xA1] : 0; }
char16_t anselMark(unsigned char b) { return b >= 0xE0 && b <= 0xFE ? kAnselMarks[b - 0xE0] : 0; }

QString decodeAnsel(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    QString marks;   // the marks read so far, waiting for their letter
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (const char16_t mark = anselMark(b)) {
            marks += QChar(mark);
            continue;
        }
        char16_t c = b < 0x80 ? char16_t(b) : anselSpacing(b);
        if (!c) c = QChar::ReplacementCharacter;
        if (!marks.isEmpty() && (c == u'\r' || c == u'\n')) {
            text += QLatin1Char(' ') + marks;   // marks with no letter sit on a blank, as Unicode writes them alone
            marks.clear();
        }
        text += QChar(c);
        text += marks;
        marks.clear();
    }
    if (!marks.isEmpty()) text += QLatin1Char(' ') + marks;
    return text.normalized(QString::NormalizationForm_C);
}

QByteArray encodeAnsel(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QByteArray bytes;
    bytes.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char16_t c = decomposed[i].unicode();
        // The marks that follow this letter go in front of it.
        qsizetype j = i + 1;
        QByteArray marks;
        for (; j < decomposed.size(); ++j) {
            const char16_t m = decomposed[j].unicode();
            int found = -1;
            for (size_t k = 0; k < kAnselMarks.size(); ++k)
                if (kAnselMarks[k] && kAnselMarks[k] == m) found = static_cast<int>(0xE0 + k);
            if (found < 0) break;
            marks += static_cast<char>(found);
        }
        bytes += marks;
        i = j - 1;
        if (c < 0x80) {
            bytes += static_cast<char>(c);
            continue;
        }
        int found = -1;
        for (size_t k = 0; k < kAnselSpacing.size() && found < 0; ++k)
            if (kAnselSpacing[k] == c) found = static_cast<int>(0xA1 + k);
        bytes += static_cast<char>(found < 0 ? '?' : found);
    }
    return bytes;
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
    else if (n == QLatin1String("ansel")) e = Encoding::Ansel;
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
    if (encoding == Encoding::Ansel) return decodeAnsel(bytes);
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
        case Encoding::Cp1252:
        case Encoding::Ansel: break;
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
    case Encoding::Ansel: return encodeAnsel(text);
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
    case Encoding::Cp1252:
    case Encoding::Ansel: break;
    }
    return {};
}

}  // namespace dao::foreign
