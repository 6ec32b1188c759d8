#pragma once
// SELECT ... INTO another program's file: the select runs on the engine's own database and its rows
// go to the file through the kind's writer.
//
// The target reaches the engine as values (the kind, the folder or file, the table), never as
// statement text, so a name holding ']', ';' or a quote stays a name. A target table that exists
// raises 3010 and its file is left as it was; a folder that is not there raises 3044; a table name
// that is no plain file name (a path separator, nothing at all) raises 3125; a kind without a
// writer raises 3170. The file is written whole or not at all.

#include "../Database.h"

#include <QString>
#include <QVariantList>

namespace dao::foreign {

struct ExportTarget {
    QString kind;       // as a connect string names it: "Text", "dBase IV", ...
    QString location;   // the folder (text, dBase, Paradox, page) or the file (workbook)
    QString table;      // the table: for text and a page, the file name with its extension
};

// Values that a kind's file cannot hold whole. dBase, FoxPro and Paradox tables are written in
// Windows-1252, so a text with a character beyond it would reach the file with '?' in its place; the
// other kinds write every character (delimited text and pages are UTF-8, workbooks and our own
// databases hold Unicode).
struct CharacterLoss {
    long values = 0;       // how many values would lose a character
    long firstRow = 0;     // where the first of them is: its row (from 1), field and value
    QString firstField;
    QString firstValue;
};
// True for the kinds whose files hold only the characters of Windows-1252.
bool writesNarrowCodePage(const QString& kind);
// Steps select once and counts its text values with a character that Windows-1252 lacks.
CharacterLoss charactersLost(Database& database, const QString& select, const QVariantList& parameters = {});

// Runs select (with its ? values) on database and writes its rows to target; returns how many.
long selectInto(Database& database, const QString& select, const ExportTarget& target, const QVariantList& parameters = {});

// A value as the text and HTML writers write it: Text and Memo as they are, Yes/No as True or False,
// other values as CStr writes them, Null as nothing.
QString exportText(const QVariant& value, int type);

// Delimited text as the text reader reads it: a row of names, then one line per row, fields
// separated by commas, Text and Memo values in double quotes with their quotes doubled, Yes/No as
// True or False, other values as CStr writes them, Null as nothing; lines end in CR LF. UTF-8 with
// a byte-order mark, as a text file that selectInto writes is.
QByteArray csvText(const QStringList& names, const std::vector<int>& types, const std::vector<QVariantList>& rows);

}  // namespace dao::foreign
