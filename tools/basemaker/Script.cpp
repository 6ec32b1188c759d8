/*
 * Cuts a definition into statements and runs them. parseScript reads one character at a time into
 * current: it skips "--" comments, copies quoted and bracketed runs whole so their ';' splits
 * nothing, and calls finish at each ';'. finish stores the trimmed text with its first line and
 * any pending query name. runScript parses the whole text before running anything, so a parse
 * error runs no statement.
 */
#include "basemaker/Script.h"

#include "dao/Database.h"

#include <QRegularExpression>

namespace basemaker {

ScriptError::ScriptError(int line, const QString& message)
    : std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(message).toStdString()),
      m_line(line),
      m_message(message) {}

namespace {

// Compared case-insensitively after the "--" and trimming, so "--QUERY:  Name" names a query too.
const QString kQueryMark = QStringLiteral("query:");

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

QList<Statement> parseScript(const QString& text) {
    QList<Statement> statements;
    QString current;          // the statement read so far, comments left out
    QString pendingQuery;     // the name of the next statement, when a "-- query:" line gave one
    int pendingQueryLine = 0;
    int startLine = 0;        // line of the statement's first character that is not blank
    int line = 1;

    // An empty statement, as between ";;", is dropped and leaves any pending query name for the
    // next statement.
    auto finish = [&]() {
        const QString sql = current.trimmed();
        if (sql.isEmpty()) {
            current.clear();
            return;
        }
        Statement s;
        s.sql = sql;
        s.line = startLine;
        if (!pendingQuery.isEmpty()) {
            // Matched at the start of the trimmed text; \b keeps a word such as "SELECTED" from
            // passing.
            static const QRegularExpression kSelect(QStringLiteral("^SELECT\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (!kSelect.match(sql).hasMatch())
                throw ScriptError(startLine, QStringLiteral("the saved query %1 is not a SELECT").arg(pendingQuery));
            s.queryName = pendingQuery;
            pendingQuery.clear();
        }
        statements.append(s);
        current.clear();
    };

    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Newlines stay in the statement text and advance the line count even inside a statement.
        if (c == QLatin1Char('\n')) {
            current += c;
            ++line;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            // A comment runs to the line end, or to the end of the text on the last line.
            int end = text.indexOf(QLatin1Char('\n'), i);
            if (end < 0) end = n;
            const QString comment = text.mid(i + 2, end - i - 2).trimmed();
            if (comment.startsWith(kQueryMark, Qt::CaseInsensitive)) {
                // A query name is accepted only between statements, and only one may wait at a
                // time.
                if (!isBlank(current))
                    throw ScriptError(line, QStringLiteral("a query name inside a statement"));
                if (!pendingQuery.isEmpty())
                    throw ScriptError(pendingQueryLine, QStringLiteral("the query name %1 has no statement").arg(pendingQuery));
                pendingQuery = comment.mid(kQueryMark.size()).trimmed();
                pendingQueryLine = line;
                if (pendingQuery.isEmpty()) throw ScriptError(line, QStringLiteral("a query line without a name"));
            }
            // The loop's ++i lands on the '\n', which is then counted; with no '\n' the loop ends.
            i = end - 1;   // the line end itself is read next
            continue;
        }
        // Comments are skipped before this, so startLine is the line of the first real character,
        // not of a "-- query:" line above.
        if (isBlank(current) && !c.isSpace()) startLine = line;
        if (c == QLatin1Char(';')) {
            finish();
            continue;
        }
        current += c;
        // E.g. 'it''s' is copied whole as one string; brackets have no doubled form, so the first
        // ']' closes them.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int openLine = line;
            int j = i + 1;
            for (;;) {
                // An unclosed quote is reported at the line where it opened, not at the end of the
                // text.
                if (j >= n) throw ScriptError(openLine, QStringLiteral("%1 is never closed").arg(c));
                const QChar d = text[j];
                current += d;
                if (d == QLatin1Char('\n')) ++line;
                if (d == close) {
                    // A doubled quote stands for the quote itself.
                    if (close != QLatin1Char(']') && j + 1 < n && text[j + 1] == close) {
                        current += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // j is on the closing character; the loop's ++i moves past it.
            i = j;
        }
    }
    if (!isBlank(current)) throw ScriptError(startLine, QStringLiteral("the last statement has no closing ;"));
    if (!pendingQuery.isEmpty())
        throw ScriptError(pendingQueryLine, QStringLiteral("the query name %1 has no statement").arg(pendingQuery));
    return statements;
}

void runScript(dao::Database& db, const QString& text) {
    const QList<Statement> statements = parseScript(text);
    for (const Statement& s : statements) {
        try {
            if (s.queryName.isEmpty())
                db.Execute(s.sql, dao::dbFailOnError);
            else
                db.CreateQueryDef(s.queryName, s.sql);
        } catch (const dao::DaoError& e) {
            // The reported line is where the failing statement starts.
            throw ScriptError(s.line, QStringLiteral("error %1: %2").arg(e.number).arg(e.description));
        }
    }
}

}  // namespace basemaker
