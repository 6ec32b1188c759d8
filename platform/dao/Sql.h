#pragma once
// Putting values into SQL text, and the engine's Like matching.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dao {

// A text as an SQL literal: quote("O'Brien") gives 'O''Brien'. Every value that program code puts
// into SQL or criteria text goes through here (or is bound as a parameter).
QString quote(const QString& value);

// Any value as a literal of the engine's syntax: text quoted, numbers as they are, dates as
// #m/d/yyyy hh:nn:ss#, Null as Null, Yes/No as True/False.
QString literal(const QVariant& value);

// A name in brackets, for names with blanks or reserved words: quoteName("My field") gives [My field],
// and a ] of the name is doubled (quoteName("a]b") gives [a]]b]), so no name ever ends the brackets.
QString quoteName(const QString& name);

// Names of tables, and of the files of a folder that stand for tables, told apart as SQLite tells
// table names apart: the letters A to Z match their small letters, and every other character only
// itself. So "ÄRZTE" and "ärzte", "Kin" with the Kelvin sign and "kin", "ſecret" and "secret" are
// two names each, and one rule serves the engine's own tables and another program's files.
bool sameTableName(const QString& a, const QString& b);
// The key a table name is kept under: its letters A to Z made small, every other character as it is.
QString tableNameKey(const QString& name);
// The place in names of the one that name names: the name exactly as written when it is there (so
// that of "Census.csv" and "census.csv" each names its own), else the first that sameTableName
// matches; -1 when none does.
qsizetype findTableName(const QStringList& names, const QString& name);

// The engine's Like: * any run of characters, ? one character, # one digit, [abc] [a-z] [!a] one of
// (or none of) a set; letters match without regard to case (é matches É, not e), and a range takes
// the letters that sort inside it.
bool likeMatches(const QString& pattern, const QString& value);

// Texts in the engine's order: <0, 0 or >0. Letters sort as a reader expects (É beside E) and
// compare without regard to case but not to accents ("évrard" equals "ÉVRARD", not "evrard").
int compareText(const QString& a, const QString& b);

}  // namespace dao
