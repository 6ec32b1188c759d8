#include "exchange/import/RtfText.h"

#include "dao/foreign/TextDecoder.h"

#include <QList>

namespace exchange {

namespace {

using dao::foreign::TextDecoder;

// The destinations whose text a rich-text box does not show.
bool isDestination(const QByteArray& word) {
    // A word from this list sets skip on the current group. That state is popped at the group's
    // closing brace, so the whole destination, nested groups included, is left out.
    static const QList<QByteArray> words = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "footer",
                                            "headerl", "headerr", "headerf", "footerl", "footerr", "footerf", "footnote",
                                            "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata",
                                            "colorschememapping", "datastore", "latentstyles", "filetbl", "revtbl", "pgdsctbl",
                                            "title", "author", "operator", "subject", "keywords", "comment", "doccomm", "bkmkstart",
                                            "bkmkend", "field", "fldinst"};
    return words.contains(word);
}

// The state of one brace level; a nested group starts as a copy of its parent's.
struct Group {
    bool skip = false;
    int unicodeSkip = 1;   // \ucN: characters of fallback after a \u
};

}  // namespace

QString Rtf_plain_text(const QByteArray& rtf) {
    QString out;
    QByteArray pending;   // \'hh bytes waiting to be decoded together
    TextDecoder::Encoding encoding = TextDecoder::Encoding::Cp1252;
    // Decoding the pending bytes in one call lets a multi-byte UTF-8 sequence, written as
    // consecutive \'hh escapes, become one character.
    auto flush = [&] {
        if (pending.isEmpty()) return;
        out += TextDecoder::decode(pending, encoding);
        pending.clear();
    };
    QList<Group> stack{Group{}};
    int skipChars = 0;   // fallback characters still to drop after a \u
    const int n = static_cast<int>(rtf.size());
    for (int i = 0; i < n;) {
        const char c = rtf[i];
        Group& g = stack.last();
        if (c == '{') {
            flush();
            stack.append(g);
            ++i;
            continue;
        }
        if (c == '}') {
            flush();
            if (stack.size() > 1) stack.removeLast();
            ++i;
            skipChars = 0;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (skipChars > 0) {
                --skipChars;
            } else if (!g.skip) {
                flush();
                // A plain character is decoded on its own, after any pending escaped bytes, so it
                // never joins their sequence.
                pending.append(c);
                flush();
            }
            ++i;
            continue;
        }
        // A control word or symbol.
        ++i;
        if (i >= n) break;
        const char s = rtf[i];
        if (s == '\'') {
            bool ok = false;
            const int byte = rtf.mid(i + 1, 2).toInt(&ok, 16);
            i += 3;
            if (!ok) continue;
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            if (!g.skip) pending.append(static_cast<char>(byte));
            continue;
        }
        if (s == '*') {
            g.skip = true;
            ++i;
            continue;
        }
        if (!((s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z'))) {
            // \\ \{ \} and the other symbols
            ++i;
            if (g.skip) continue;
            flush();
            // Other symbols, such as \-, give no text.
            if (s == '\\' || s == '{' || s == '}') out += QLatin1Char(s);
            else if (s == '~') out += QChar(0x00A0);
            else if (s == '_') out += QLatin1Char('-');
            else if (s == '\r' || s == '\n') out += QLatin1Char('\r');
            continue;
        }
        int start = i;
        while (i < n && ((rtf[i] >= 'a' && rtf[i] <= 'z') || (rtf[i] >= 'A' && rtf[i] <= 'Z'))) ++i;
        const QByteArray word = rtf.mid(start, i - start);
        bool hasNumber = false;
        int number = 0;
        start = i;
        // A lone '-' makes toInt fail, which leaves hasNumber false and number 0.
        if (i < n && (rtf[i] == '-' || (rtf[i] >= '0' && rtf[i] <= '9'))) {
            ++i;
            while (i < n && rtf[i] >= '0' && rtf[i] <= '9') ++i;
            number = rtf.mid(start, i - start).toInt(&hasNumber);
        }
        if (i < n && rtf[i] == ' ') ++i;   // the delimiting blank belongs to the word
        if (word == "ansicpg") {
            flush();
            // The flush comes first, so bytes already pending are decoded in the code page they
            // were written in. Any number other than 65001 selects CP1252.
            encoding = number == 65001 ? TextDecoder::Encoding::Utf8 : TextDecoder::Encoding::Cp1252;
            continue;
        }
        if (word == "uc") {
            g.unicodeSkip = number;
            continue;
        }
        if (isDestination(word)) {
            g.skip = true;
            continue;
        }
        if (g.skip) continue;
        if (word == "par" || word == "line" || word == "sect" || word == "page") {
            flush();
            out += QLatin1Char('\r');
        } else if (word == "tab") {
            flush();
            out += QLatin1Char('\t');
        } else if (word == "u" && hasNumber) {
            flush();
            out += QChar(static_cast<char16_t>(number < 0 ? number + 65536 : number));
            skipChars = g.unicodeSkip;
        } else if (word == "emdash") {
            flush();
            out += QChar(0x2014);
        } else if (word == "endash") {
            flush();
            out += QChar(0x2013);
        } else if (word == "lquote") {
            flush();
            out += QChar(0x2018);
        } else if (word == "rquote") {
            flush();
            out += QChar(0x2019);
        }
    }
    flush();
    return out;
}

QString Load_rich_text(const QByteArray& bytes) {
    if (bytes.startsWith("{\\rtf")) return Rtf_plain_text(bytes);
    QString text = TextDecoder::decode(bytes);
    // CRLF is replaced first, so a Windows line end yields one carriage return and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

}  // namespace exchange
