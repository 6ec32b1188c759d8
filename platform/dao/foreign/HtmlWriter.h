#pragma once
// The page that SELECT ... INTO "HTML Export" writes: one table, captioned with the table's name, its
// first row the field names in <th> cells, then a row of <td> cells per record. The page is UTF-8 and
// says so in a <meta charset>, so any text survives; names and values are escaped (& < > " '), control
// characters and noncharacters are numeric references, a line break inside a value is a <br>, and
// Null is an empty cell. Values are written as the text writer
// writes them (exportText), so HtmlDatabase reads the page back as it was written, except that runs
// of blanks read as one, as a browser shows them.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace dao::foreign {

QByteArray htmlText(const QString& caption, const QStringList& names, const std::vector<int>& types,
                    const std::vector<QVariantList>& rows);

// The page in its three parts, for a writer that writes each row as it comes: everything up to the
// first record, one record's row, and the end.
QString htmlHead(const QString& caption, const QStringList& names);
QString htmlRow(const QVariantList& row, const std::vector<int>& types);
QString htmlTail();

}  // namespace dao::foreign
