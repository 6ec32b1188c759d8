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

// The engine's Like: * any run of characters, ? one character, # one digit, [abc] [a-z] [!a] one of
// (or none of) a set; letters match without regard to case (é matches É, not e), and a range takes
// the letters that sort inside it.
bool likeMatches(const QString& pattern, const QString& value);

// Texts in the engine's order: <0, 0 or >0. Letters sort as a reader expects (É beside E) and
// compare without regard to case but not to accents ("évrard" equals "ÉVRARD", not "evrard").
int compareText(const QString& a, const QString& b);

}  // namespace dao
