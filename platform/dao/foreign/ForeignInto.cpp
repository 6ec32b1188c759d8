#include "ForeignInto.h"

#include "../Database.h"
#include "ForeignDatabase.h"

#include <cstring>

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

namespace {

bool isFileNamed(const QString& kind) {
    return kind.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0 || kind.compare(QLatin1String("HTML Export"), Qt::CaseInsensitive) == 0;
}

// A text or page named without a '.' takes its last '#' as the dot ("People#csv").
QString tableName(const ExportTarget& target, QString name) {
    if (isFileNamed(target.kind) && !name.contains(QLatin1Char('.')) && name.contains(QLatin1Char('#')))
        name[name.lastIndexOf(QLatin1Char('#'))] = QLatin1Char('.');
    return name;
}

// The word at i when it is word (in any case) and stands alone.
bool wordAt(const QString& s, qsizetype i, const char* word) {
    const qsizetype n = static_cast<qsizetype>(std::strlen(word));
    if (s.size() < i + n || QStringView(s).mid(i, n).compare(QLatin1String(word), Qt::CaseInsensitive) != 0) return false;
    return i + n == s.size() || !isWordChar(s[i + n]);
}

// The text of a string written in ' or " with its quote doubled inside.
QString unquoted(const QString& s, qsizetype from, qsizetype past) {
    const QChar quote = s[from];
    QString text = s.mid(from + 1, past - from - 2);
    text.replace(QString(2, quote), QString(quote));
    return text;
}

// The kind of an IN clause's connect part and the folder (or workbook): the one named by the
// clause's string, or else by database=. The part holds the kind and at most database=, and not both
// places; anything else is refused, naming what was given without a password.
ExportTarget targetOfIn(const QString& connect, const QString& place) {
    ExportTarget target;
    const QStringList parts = connect.split(QLatin1Char(';'));
    target.kind = parts.first().trimmed();
    bool refused = false;
    QString database;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty()) continue;
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq > 0 && database.isNull() && part.left(eq).trimmed().compare(QLatin1String("database"), Qt::CaseInsensitive) == 0)
            database = part.mid(eq + 1).trimmed();
        else
            refused = true;
    }
    target.location = place.trimmed().isEmpty() ? database : place;
    if (refused || (!database.isNull() && !place.trimmed().isEmpty()) || target.location.trimmed().isEmpty()) {
        QStringList shown;
        if (!place.isEmpty()) shown << place;
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (!parts[i].trimmed().isEmpty() && !parts[i].trimmed().startsWith(QLatin1String("pwd"), Qt::CaseInsensitive)) shown << parts[i];
        throw makeError(errInvalidPath, kSource, {shown.join(QLatin1Char(';'))});
    }
    return target;
}

// INTO name IN 'folder' [kind;] (or 'kind;', or IN '' [kind;database=folder]), the name starting
// at k: a name in brackets or every character up to the next blank. False when the clause is no
// such form, or its connect part names no other program's kind: the engine runs it.
bool parseIntoIn(const QString& sql, qsizetype intoAt, qsizetype k, ForeignInto* into) {
    QString name;
    qsizetype i = k;
    if (sql[k] == QLatin1Char('[')) {
        i = pastClosed(sql, k, QLatin1Char('['));
        if (i < 0) return false;
        name = sql.mid(k + 1, i - k - 2);
    } else {
        while (i < sql.size() && !sql[i].isSpace()) ++i;
        name = sql.mid(k, i - k);
    }
    if (i >= sql.size() || !sql[i].isSpace()) return false;
    i = skipBlanks(sql, i);
    if (!wordAt(sql, i, "IN")) return false;
    i = skipBlanks(sql, i + 2);
    if (i >= sql.size() || (sql[i] != QLatin1Char('\'') && sql[i] != QLatin1Char('"'))) return false;
    const qsizetype placeEnd = pastClosed(sql, i, sql[i]);
    if (placeEnd < 0) return false;
    const QString place = unquoted(sql, i, placeEnd);
    i = skipBlanks(sql, placeEnd);
    if (i >= sql.size()) return false;
    QString connect;
    qsizetype end = -1;
    if (sql[i] == QLatin1Char('[')) {
        end = pastClosed(sql, i, QLatin1Char('['));
        if (end < 0) return false;
        connect = sql.mid(i + 1, end - i - 2);
    } else if (sql[i] == QLatin1Char('\'') || sql[i] == QLatin1Char('"')) {
        end = pastClosed(sql, i, sql[i]);
        if (end < 0) return false;
        connect = unquoted(sql, i, end);
    } else {
        return false;
    }
    if (!connect.contains(QLatin1Char(';')) || !ForeignDatabase::isForeignConnect(connect)) return false;
    if (name.trimmed().isEmpty()) throw makeError(errSyntaxInSelect, kSource);
    ForeignInto result;
    result.target = targetOfIn(connect, place);
    result.target.table = tableName(result.target, name);
    result.select = sql.left(intoAt) + QLatin1Char(' ') + sql.mid(end);
    *into = std::move(result);
    return true;
}

}  // namespace

bool parseForeignInto(const QString& sql, ForeignInto* into) {
    qsizetype intoAt = 0;
    qsizetype k = 0;
    if (!findInto(sql, &intoAt, &k)) return false;
    k = skipBlanks(sql, k);
    if (k >= sql.size()) return false;
    // A bracket right after INTO is the connect part when it names another program's kind with a
    // ';' and no IN follows it; otherwise it is the table's name.
    QString connect;
    qsizetype close = -1;
    if (sql[k] == QLatin1Char('[')) {
        close = pastClosed(sql, k, QLatin1Char('['));
        if (close < 0) return false;
        connect = sql.mid(k + 1, close - k - 2);
    }
    const bool connectPart = close >= 0 && connect.contains(QLatin1Char(';')) && ForeignDatabase::isForeignConnect(connect) &&
                             !wordAt(sql, skipBlanks(sql, close), "IN");
    if (!connectPart) return parseIntoIn(sql, intoAt, k, into);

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
    result.target.table = tableName(result.target, name);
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
