#include "HtmlWriter.h"

#include "SelectInto.h"
#include "TextDecoder.h"

#include "../Constants.h"

namespace dao::foreign {

namespace {

// A character that an HTML parser would not take as itself when written plainly: the control
// characters other than the blanks, and the noncharacters. Written as a numeric reference, it reads
// back as itself (C1 controls that HTML maps to Windows-1252 characters excepted).
bool needsReference(char32_t c) {
    if (c < 0x20) return c != '\t' && c != '\n' && c != '\r' && c != '\f';
    if (c >= 0x7F && c <= 0x9F) return true;
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// Text for an element's content: the five characters HTML gives meaning escaped, the characters
// above as numeric references, and every line break (CR LF, LF or CR) a <br>.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) code = QChar::surrogateToUcs4(c, text[i + 1]);
        switch (code) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            out += QLatin1String("<br>");
            break;
        case '\n': out += QLatin1String("<br>"); break;
        default:
            if (needsReference(code)) out += QStringLiteral("&#x%1;").arg(static_cast<uint>(code), 0, 16);
            else if (code > 0xFFFF) out += QStringView(text).mid(i, 2);
            else out += c;
            if (code > 0xFFFF) ++i;
        }
    }
    return out;
}

}  // namespace

QString htmlHead(const QString& caption, const QStringList& names) {
    QString page;
    page += QLatin1String("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"UTF-8\">\r\n<title>") + escaped(caption) +
            QLatin1String("</title>\r\n</head>\r\n<body>\r\n<table border=\"1\">\r\n<caption>") + escaped(caption) +
            QLatin1String("</caption>\r\n<thead>\r\n<tr>");
    for (const QString& n : names) page += QLatin1String("<th>") + escaped(n) + QLatin1String("</th>");
    page += QLatin1String("</tr>\r\n</thead>\r\n<tbody>\r\n");
    return page;
}

QString htmlRow(const QVariantList& row, const std::vector<int>& types) {
    QString line = QStringLiteral("<tr>");
    for (qsizetype i = 0; i < row.size(); ++i) {
        const int type = i < static_cast<qsizetype>(types.size()) ? types[static_cast<size_t>(i)] : dbText;
        line += QLatin1String("<td>") + escaped(exportText(row[i], type)) + QLatin1String("</td>");
    }
    line += QLatin1String("</tr>\r\n");
    return line;
}

QString htmlTail() { return QStringLiteral("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n"); }

QByteArray htmlText(const QString& caption, const QStringList& names, const std::vector<int>& types,
                    const std::vector<QVariantList>& rows) {
    QString page = htmlHead(caption, names);
    for (const QVariantList& row : rows) page += htmlRow(row, types);
    page += htmlTail();
    return TextDecoder::encode(page, TextDecoder::Encoding::Utf8);
}

}  // namespace dao::foreign
