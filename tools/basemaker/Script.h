#pragma once
// The definition files of the shipped databases (data/*.sql): statements of the engine's SQL, each
// ended by ';', with "-- query: Name" on the line before a SELECT that is to become a saved query.

#include <QList>
#include <QString>

#include <stdexcept>

namespace dao {
class Database;
}

namespace basemaker {

struct Statement {
    QString sql;        // without the closing ';'
    QString queryName;  // empty for a statement to execute
    int line = 0;       // where the statement starts, counted from 1
};

// A definition that cannot be read or run: the line and what went wrong there.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const QString& message);
    int line() const { return m_line; }
    QString message() const { return m_message; }

private:
    int m_line;
    QString m_message;
};

// Cuts a definition into its statements. Quotes ('...' with '' inside, "..."), bracketed names and
// comments may hold ';'. Throws ScriptError for text after the last ';', for a query name with no
// statement after it, and for a named query that is not a SELECT.
QList<Statement> parseScript(const QString& text);

// Runs every statement on the database: saved queries through CreateQueryDef, the rest through
// Execute with dbFailOnError. The first failure throws ScriptError with the engine's error number and
// text; the statements before it stay done.
void runScript(dao::Database& db, const QString& text);

}  // namespace basemaker
