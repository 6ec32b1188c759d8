#include "ForeignInto.h"

#include "../Database.h"
#include "ForeignDatabase.h"

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Where the token that starts at i with the quote, bracket or date mark c ends (past its close), or
// -1 when it is never closed. A quote inside a string is doubled; a bracket ends at the first ']'.
qsizetype pastClosed(const QString& s, qsizetype i, QChar c) {
    const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
    for (qsizetype k = i + 1; k < s.size(); ++k) {
        if (s[k] != close) continue;
        if (c != QLatin1Char('[') && c != QLatin1Char('#') && k + 1 < s.size() && s[k + 1] == close) {
            ++k;
            continue;
        }
        return k + 1;
    }
    return -1;
}

qsizetype skipBlanks(const QString& s, qsizetype i) {
    while (i < s.size() && s[i].isSpace()) ++i;
    return i;
}

// Where the word INTO of a top-level SELECT starts and where it ends; false when the statement is no
// SELECT, has no INTO before its FROM, or does not read to that point.
bool findInto(const QString& s, qsizetype* into, qsizetype* afterInto) {
    int depth = 0;
    bool first = true;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('#')) {
            if (first) return false;
            i = pastClosed(s, i, c);
            if (i < 0) return false;
            continue;
        }
        if (isWordStart(c) || c.isDigit()) {
            qsizetype j = i;
            while (j < s.size() && isWordChar(s[j])) ++j;
            if (j < s.size() && s[j] == QLatin1Char('$')) ++j;
            const QString word = s.mid(i, j - i);
            if (first) {
                if (word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) return false;
                first = false;
            } else if (depth == 0 && word.compare(QLatin1String("INTO"), Qt::CaseInsensitive) == 0) {
                *into = i;
                *afterInto = j;
                return true;
            } else if (depth == 0 && word.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0) {
                return false;
            }
            i = j;
            continue;
        }
        if (first) return false;
        if (c == QLatin1Char('(')) ++depth;
        else if (c == QLatin1Char(')')) --depth;
        ++i;
    }
    return false;
}

// The kind and folder of a connect part that names another program's file: the kind, then
// database= and the folder, and nothing else. A ';' in the folder would end it early and leave the
// rest as another part, so any other part is refused; the message names what was given after
// database=, a password left out.
ExportTarget targetOf(const QString& connect) {
    ExportTarget target;
    const QStringList parts = connect.split(QLatin1Char(';'));
    target.kind = parts.first().trimmed();
    const qsizetype eq = parts.size() > 1 ? parts[1].indexOf(QLatin1Char('=')) : -1;
    const bool database = eq >= 0 && parts[1].left(eq).trimmed().compare(QLatin1String("database"), Qt::CaseInsensitive) == 0;
    if (database) target.location = parts[1].mid(eq + 1).trimmed();
    if (!database || parts.size() > 2 || target.location.isEmpty()) {
        QStringList shown;
        if (database) shown << target.location;
        for (qsizetype i = database ? 2 : 1; i < parts.size(); ++i)
            if (!parts[i].trimmed().startsWith(QLatin1String("pwd"), Qt::CaseInsensitive)) shown << parts[i];
        throw makeError(errInvalidPath, kSource, {shown.join(QLatin1Char(';'))});
    }
    return target;
}

}  // namespace

bool parseForeignInto(const QString& sql, ForeignInto* into) {
    qsizetype intoAt = 0;
    qsizetype k = 0;
    if (!findInto(sql, &intoAt, &k)) return false;
    k = skipBlanks(sql, k);
    if (k >= sql.size() || sql[k] != QLatin1Char('[')) return false;
    const qsizetype close = pastClosed(sql, k, QLatin1Char('['));
    if (close < 0) return false;
    const QString connect = sql.mid(k + 1, close - k - 2);
    if (!ForeignDatabase::isForeignConnect(connect)) return false;

    ForeignInto result;
    result.target = targetOf(connect);
    k = skipBlanks(sql, close);
    if (k >= sql.size() || sql[k] != QLatin1Char('.')) throw makeError(errSyntaxInSelect, kSource);
    k = skipBlanks(sql, k + 1);
    QString name;
    qsizetype end = k;
    if (k < sql.size() && sql[k] == QLatin1Char('[')) {
        end = pastClosed(sql, k, QLatin1Char('['));
        if (end < 0) throw makeError(errSyntaxInSelect, kSource);
        name = sql.mid(k + 1, end - k - 2);
    } else {
        while (end < sql.size() && !sql[end].isSpace()) ++end;
        name = sql.mid(k, end - k);
        // A ';' that ends the statement ends it; it is no part of the name.
        if (skipBlanks(sql, end) == sql.size() && name.endsWith(QLatin1Char(';'))) name.chop(1);
        // A name left out leaves the clause after it where the name should be.
        for (const char* word : {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "IN"})
            if (name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) throw makeError(errSyntaxInSelect, kSource);
    }
    if (name.trimmed().isEmpty() || (end < sql.size() && !sql[end].isSpace())) throw makeError(errSyntaxInSelect, kSource);
    const bool fileNamed = result.target.kind.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0 ||
                           result.target.kind.compare(QLatin1String("HTML Export"), Qt::CaseInsensitive) == 0;
    if (fileNamed && !name.contains(QLatin1Char('.')) && name.contains(QLatin1Char('#')))
        name[name.lastIndexOf(QLatin1Char('#'))] = QLatin1Char('.');
    result.target.table = name;
    result.select = sql.left(intoAt) + QLatin1Char(' ') + sql.mid(end);
    *into = std::move(result);
    return true;
}

bool executeForeignInto(Database& database, const QString& sql, const QVariantList& parameters, long* affected) {
    ForeignInto into;
    if (!parseForeignInto(sql, &into)) return false;
    const long rows = selectInto(database, into.select, into.target, parameters);
    if (affected) *affected = rows;
    return true;
}

}  // namespace dao::foreign
