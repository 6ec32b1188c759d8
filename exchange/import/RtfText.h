#pragma once
// The plain text of a rich-text (RTF) file, as a rich-text box shows it: groups, \par and \line
// (line breaks, written as a carriage return), \tab, \'hh in the file's code page (\ansicpg, else
// Windows-1252) and \u with its fallback characters skipped; destinations (font and colour
// tables, pictures, \* groups) are left out.

#include <QByteArray>
#include <QString>

namespace exchange {

QString Rtf_plain_text(const QByteArray& rtf);

// The text of a file loaded into the rich-text box: RTF when it begins with "{\rtf", otherwise
// plain text through the one decoding of outside text files (its byte-order mark, else CP1252).
// Line ends come out as a carriage return each.
QString Load_rich_text(const QByteArray& bytes);

}  // namespace exchange
