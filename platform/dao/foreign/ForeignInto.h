#pragma once
// SELECT ... INTO another program's file written the engine's way, with the target inside the
// statement: "Select A, B into [Text;database=/data/out/].People.csv from T Where ...",
// "[dBase IV;database=/data/].Tallosii", "[HTML Export;database=/data/].page.htm".
//
// The statement is read with a tokenizer of the engine's own rules (strings in ' or " with the quote
// doubled, names in brackets that end at the first ']', dates between #, parentheses). The target is
// taken out of the statement and handed over as values (ExportTarget); the select that is left runs
// through the translator as any other. The target is read strictly, so that no name can change what
// runs:
// - the connect part holds the kind and database=, nothing else; a folder holding ';' (which would
//   split the connect part) raises 3044 naming it;
// - the table follows "]." as a name in brackets, or as every character up to the next blank (so
//   "O'Brien;x.csv" is one name; a ';' that ends the statement is not part of it); anything else
//   right after it, no name at all, or a bare FROM, WHERE, ... where the name should be raises 3141;
// - for Text and HTML Export, a name without a '.' takes its last '#' as the dot ("People#csv").
// The IN form names the table first and the place after it: "INTO People.csv IN '/data/out/' [Text;]",
// "INTO Tallosii IN '/data/' 'dBase IV;'", "INTO Tallosii IN '' [dBase IV;database=/data/]". The
// place is a string (its quote doubled inside), so it may hold ']', ';' and quotes; the connect
// part holds the kind and at most database=, which a place given in the string excludes (3044).
// A bracket right after INTO is a table's name, not a connect part, when IN follows it.
// A statement whose INTO names no other program's file is not this form and is left to the engine.

#include "SelectInto.h"

#include <QString>
#include <QVariantList>

namespace dao {
class Database;
}

namespace dao::foreign {

struct ForeignInto {
    QString select;        // the statement without its INTO clause
    ExportTarget target;
};

// True when sql is SELECT ... INTO another program's file; into receives the parts. Raises 3141 or
// 3044 for a target of that form that cannot be read safely.
bool parseForeignInto(const QString& sql, ForeignInto* into);

// Runs sql when it is that form (selectInto), with affected set to the rows written; false when it
// is not, and the engine runs it.
bool executeForeignInto(Database& database, const QString& sql, const QVariantList& parameters, long* affected);

}  // namespace dao::foreign
