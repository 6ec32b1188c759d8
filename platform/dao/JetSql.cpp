#include "JetSql.h"

#include "DaoError.h"
#include "TextCollation.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <string_view>

namespace dao::detail {

namespace {

const QString kSource = QStringLiteral("DAO.Database");

// Whether translated SQL holds a comment or a second statement outside its literals and names.
// The translation never writes one; this is the last check that no text given to it can.
bool escapesItsLiterals(const QString& sql) {
    if (sql.contains(QChar(0))) return true;   // SQLite's text ends there
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            while (i < n && sql[i] != c) ++i;   // a doubled quote reads as two literals in a row
            continue;
        }
        if (c == QLatin1Char(';')) return true;
        if (i + 1 < n && ((c == QLatin1Char('-') && sql[i + 1] == QLatin1Char('-')) ||
                          (c == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*'))))
            return true;
    }
    return false;
}

enum class Tok { End, Word, Bracket, String, Number, Date, Param, Symbol, Bad };

struct Token {
    Tok type = Tok::End;
    QString text;      // Word: as written; Bracket/String/Date: the contents; Number/Symbol: as written
    int pos = 0;       // where the token starts in the source
};

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Keywords that end an expression or a name; they are names only in brackets.
const QSet<QString>& reservedWords() {
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),    QStringLiteral("GROUP"),
        QStringLiteral("BY"),     QStringLiteral("HAVING"), QStringLiteral("ORDER"),    QStringLiteral("UNION"),
        QStringLiteral("DISTINCT"), QStringLiteral("DISTINCTROW"), QStringLiteral("TOP"), QStringLiteral("INTO"),
        QStringLiteral("IN"),     QStringLiteral("AS"),     QStringLiteral("ON"),       QStringLiteral("INNER"),
        QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),  QStringLiteral("OUTER"),    QStringLiteral("JOIN"),
        QStringLiteral("AND"),    QStringLiteral("OR"),     QStringLiteral("NOT"),      QStringLiteral("XOR"),
        QStringLiteral("EQV"),    QStringLiteral("IMP"),    QStringLiteral("LIKE"),     QStringLiteral("BETWEEN"),
        QStringLiteral("IS"),     QStringLiteral("NULL"),   QStringLiteral("ASC"),      QStringLiteral("DESC"),
        QStringLiteral("SET"),    QStringLiteral("VALUES"), QStringLiteral("MOD"),      QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("WITH"),
    };
    return words;
}

struct Function {
    const char* sqlite;   // the name to call; empty for the ones written out specially
    int minArgs;
    int maxArgs;
    bool aggregate;
};

const QHash<QString, Function>& functions() {
    static const QHash<QString, Function> table = {
        {QStringLiteral("year"), {"jet_year", 1, 1, false}},
        {QStringLiteral("month"), {"jet_month", 1, 1, false}},
        {QStringLiteral("day"), {"jet_day", 1, 1, false}},
        {QStringLiteral("hour"), {"jet_hour", 1, 1, false}},
        {QStringLiteral("minute"), {"jet_minute", 1, 1, false}},
        {QStringLiteral("second"), {"jet_second", 1, 1, false}},
        {QStringLiteral("weekday"), {"jet_weekday", 1, 2, false}},
        {QStringLiteral("dateserial"), {"jet_dateserial", 3, 3, false}},
        {QStringLiteral("datevalue"), {"jet_cdate", 1, 1, false}},
        {QStringLiteral("cdate"), {"jet_cdate", 1, 1, false}},
        {QStringLiteral("cvdate"), {"jet_cdate", 1, 1, false}},
        {QStringLiteral("isdate"), {"jet_isdate", 1, 1, false}},
        {QStringLiteral("dateadd"), {"jet_dateadd", 3, 3, false}},
        {QStringLiteral("datediff"), {"jet_datediff", 3, 5, false}},
        {QStringLiteral("datepart"), {"jet_datepart", 2, 4, false}},
        {QStringLiteral("val"), {"jet_val", 1, 1, false}},
        {QStringLiteral("str"), {"jet_str", 1, 1, false}},
        {QStringLiteral("cstr"), {"jet_cstr", 1, 1, false}},
        {QStringLiteral("cint"), {"jet_cint", 1, 1, false}},
        {QStringLiteral("clng"), {"jet_clng", 1, 1, false}},
        {QStringLiteral("cbyte"), {"jet_cbyte", 1, 1, false}},
        {QStringLiteral("cdbl"), {"jet_cdbl", 1, 1, false}},
        {QStringLiteral("csng"), {"jet_cdbl", 1, 1, false}},
        {QStringLiteral("ccur"), {"jet_ccur", 1, 1, false}},
        {QStringLiteral("cbool"), {"jet_cbool", 1, 1, false}},
        {QStringLiteral("int"), {"jet_int", 1, 1, false}},
        {QStringLiteral("fix"), {"jet_fix", 1, 1, false}},
        {QStringLiteral("abs"), {"abs", 1, 1, false}},
        {QStringLiteral("sgn"), {"jet_sgn", 1, 1, false}},
        {QStringLiteral("sqr"), {"jet_sqr", 1, 1, false}},
        {QStringLiteral("round"), {"jet_round", 1, 2, false}},
        {QStringLiteral("isnumeric"), {"jet_isnumeric", 1, 1, false}},
        {QStringLiteral("trim"), {"jet_trim", 1, 1, false}},
        {QStringLiteral("ltrim"), {"jet_ltrim", 1, 1, false}},
        {QStringLiteral("rtrim"), {"jet_rtrim", 1, 1, false}},
        {QStringLiteral("ucase"), {"jet_ucase", 1, 1, false}},
        {QStringLiteral("lcase"), {"jet_lcase", 1, 1, false}},
        {QStringLiteral("left"), {"jet_left", 2, 2, false}},
        {QStringLiteral("right"), {"jet_right", 2, 2, false}},
        {QStringLiteral("mid"), {"jet_mid", 2, 3, false}},
        {QStringLiteral("len"), {"jet_len", 1, 1, false}},
        {QStringLiteral("instr"), {"jet_instr", 2, 4, false}},
        {QStringLiteral("space"), {"jet_space", 1, 1, false}},
        {QStringLiteral("string"), {"jet_string", 2, 2, false}},
        {QStringLiteral("replace"), {"jet_replace", 3, 6, false}},
        {QStringLiteral("strcomp"), {"jet_strcomp", 2, 3, false}},
        {QStringLiteral("asc"), {"jet_asc", 1, 1, false}},
        {QStringLiteral("chr"), {"jet_chr", 1, 1, false}},
        {QStringLiteral("format"), {"jet_format", 1, 2, false}},
        {QStringLiteral("now"), {"", 0, 0, false}},
        {QStringLiteral("date"), {"", 0, 0, false}},
        {QStringLiteral("time"), {"", 0, 0, false}},
        {QStringLiteral("iif"), {"", 3, 3, false}},
        {QStringLiteral("nz"), {"", 1, 2, false}},
        {QStringLiteral("isnull"), {"", 1, 1, false}},
        {QStringLiteral("count"), {"count", 1, 1, true}},
        {QStringLiteral("sum"), {"sum", 1, 1, true}},
        {QStringLiteral("avg"), {"avg", 1, 1, true}},
        {QStringLiteral("min"), {"min", 1, 1, true}},
        {QStringLiteral("max"), {"max", 1, 1, true}},
        {QStringLiteral("first"), {"jet_first", 1, 1, true}},
        {QStringLiteral("last"), {"jet_last", 1, 1, true}},
    };
    return table;
}

// One translated expression, with what the translation needs to know about its operands. Its type
// is the engine's: a field's type where the tables of the statement tell it, and for what is worked
// out the type the engine's rules give it (a date less a date is a Double, a comparison a Yes/No,
// money times a whole number money); 0 where it is known only when the statement runs.
struct Expr {
    enum Kind { Other, String, Number, Column, Null };
    QString sql;
    Kind kind = Other;
    QString value;       // the text of a string or number literal as written, or the name of a column
    int fieldType = 0;   // dbDate, dbBoolean, dbLong, dbDouble, dbCurrency, dbText, ...; 0 when unknown
    QString summed;      // for a Sum of a plain column, the column's name
    bool truth = false;  // sql is one of SQLite's conditions (1, 0 or Null) where the engine's value is -1, 0 or Null
    QString bare;        // the first field it names outside an aggregate function
};

namespace {
Expr other(const QString& sql) { return Expr{sql, Expr::Other, {}}; }
Expr dateValued(const QString& sql) { return Expr{sql, Expr::Other, {}, dbDate}; }

bool isWhole(int type) { return type == dbByte || type == dbInteger || type == dbLong || type == dbBoolean; }
bool isNumberType(int type) { return isWhole(type) || type == dbSingle || type == dbDouble || type == dbCurrency; }

// A value worked out from operands: of the type given, naming the fields they name.
Expr made(const QString& sql, int type, std::initializer_list<const Expr*> from) {
    Expr e{sql, Expr::Other, {}, type};
    for (const Expr* f : from)
        if (e.bare.isEmpty()) e.bare = f->bare;
    return e;
}

// An expression as a value: a condition of SQLite's (1 or 0) as the engine's Yes/No (-1 or 0).
Expr valued(const Expr& e) {
    if (!e.truth) return e;
    return made(QStringLiteral("(- ") + e.sql + QLatin1Char(')'), dbBoolean, {&e});
}

// An amount of money as a plain number (a double), for whatever does no reckoning of money.
Expr plain(const Expr& given) {
    const Expr e = valued(given);
    if (e.fieldType != dbCurrency) return e;
    return made(QStringLiteral("jet_camount(") + e.sql + QLatin1Char(')'), dbDouble, {&e});
}

// A number as SQLite reads it back to the same value.
QString numberSql(const QVariant& v) {
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
    return QString::number(v.toLongLong());
}

// A value as money: money as it is, a number written in the statement read exactly, anything else
// through CCur's conversion (which raises the overflow beyond the range).
Expr money(const Expr& given) {
    const Expr e = valued(given);
    if (e.fieldType == dbCurrency || e.kind == Expr::Null) return e;
    qint64 count = 0;
    if (e.kind == Expr::Number && currencyCount(e.value, &count)) {
        Expr literal = made(numberSql(currencyStored(count)), dbCurrency, {&e});
        literal.kind = Expr::Number;
        literal.value = e.value;
        return literal;
    }
    return made(QStringLiteral("jet_ccur(") + e.sql + QLatin1Char(')'), dbCurrency, {&e});
}

// A date as its day number, and a day number as a date.
Expr dayNumber(const Expr& e) { return made(QStringLiteral("jet_datenum(") + e.sql + QLatin1Char(')'), dbDouble, {&e}); }
Expr dateOfDayNumber(const QString& sql, std::initializer_list<const Expr*> from) {
    return made(QStringLiteral("jet_numdate(") + sql + QLatin1Char(')'), dbDate, from);
}

// A date turned into text (by &, CStr or a text field) reads as the engine writes dates in text. A
// value whose type the statement does not tell (a column of a subquery or of another file, a
// subquery's value) may be a date too: jet_datetext(value, 1) turns only a stored date's text into
// the short date and leaves every other value as it is.
Expr dateAsText(const Expr& e) {
    const bool mayBeDate = e.fieldType == 0 && e.kind != Expr::String && e.kind != Expr::Number && e.kind != Expr::Null;
    if (e.fieldType != dbDate && !mayBeDate) return e;
    Expr text = made(QStringLiteral("jet_datetext(") + e.sql + (mayBeDate ? QStringLiteral(", 1)") : QStringLiteral(")")), dbMemo, {&e});
    return text;
}
}  // namespace

class Parser {
public:
    Parser(const QString& text, int expressionError, const QString& mainPath = {}, const TableColumns& columns = {},
           const FieldTypes& fields = {}, const TableNames& names = {})
        : m_text(text), m_expressionError(expressionError), m_mainPath(mainPath), m_columns(columns), m_fields(fields), m_names(names) {
        tokenize();
    }

    Statement statement();
    QString criteria();
    int parameterCount() const { return m_parameters; }
    QString orderList();
    QString defaultValue();

private:
    // Tokens.
    void tokenize();
    const Token& peek(size_t k = 0) const { return m_tokens[std::min(m_pos + k, m_tokens.size() - 1)]; }
    const Token& next() { const Token& t = peek(); if (m_pos < m_tokens.size() - 1) ++m_pos; return t; }
    bool atEnd() const { return peek().type == Tok::End; }
    bool atWord(const char* w, size_t k = 0) const {
        const Token& t = peek(k);
        return t.type == Tok::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool atSymbol(const char* s, size_t k = 0) const {
        const Token& t = peek(k);
        return t.type == Tok::Symbol && t.text == QLatin1String(s);
    }
    bool acceptWord(const char* w) { if (atWord(w)) { next(); return true; } return false; }
    bool acceptSymbol(const char* s) { if (atSymbol(s)) { next(); return true; } return false; }
    bool atReserved(size_t k = 0) const {
        const Token& t = peek(k);
        return t.type == Tok::Word && reservedWords().contains(t.text.toUpper());
    }
    bool atName(size_t k = 0) const {
        const Token& t = peek(k);
        return (t.type == Tok::Word && !atReserved(k)) || t.type == Tok::Bracket;
    }

    [[noreturn]] void fail(int number, const QStringList& args = {}) const { throw makeError(number, kSource, args); }
    [[noreturn]] void failExpression(int start) const;
    QString fragment(int start) const;

    // Statements.
    SelectQuery selectQuery(bool allowInto);
    void selectItems(SelectQuery& q);
    QString fromClause(SelectQuery& q);
    QString joinChain(SelectQuery& q);
    QString tableSource(SelectQuery& q);
    TableRef targetTable(int errorNumber);
    QString tableSql(const TableRef& t) const;
    QString clauseExpression(int errorNumber);
    QString expressionList(int errorNumber);
    QString orderItems(int errorNumber);
    int externalFromConnect(const QString& connect);
    int externalFromIn(int errorNumber);
    Statement insertStatement();
    Statement updateStatement();
    Statement deleteStatement();
    Statement createStatement();
    Statement alterStatement();
    Statement dropStatement();
    ColumnDef columnDefinition(std::vector<IndexDefinition>& indexes, QStringList& foreignKeys, int errorNumber);
    IndexDefinition constraintKind(const QString& name);   // PRIMARY KEY or UNIQUE, without its fields
    IndexDefinition constraintDefinition(const QString& name, int errorNumber);
    QString references(const QStringList& columns);
    std::vector<std::pair<QString, bool>> indexColumns(int errorNumber);
    QString nameToken(int errorNumber);

    // Expressions: the binary operators by the levels of kLevels, loosest first; NOT and the
    // comparisons sit between And and &, the sign between * / and ^.
    Expr expression();
    Expr binary(size_t level);
    Expr operand(size_t level);
    Expr notExpr();
    Expr comparison();
    Expr unary();
    Expr primary();
    Expr functionCall(const QString& name);
    Expr reference();
    Expr likeExpr(const Expr& value, bool negate);
    QString subquery();

    // Each nested expression, subquery or parenthesised join counts against kMaxDepth while it is read.
    class Nesting {
    public:
        explicit Nesting(Parser& p) : m_parser(p) {
            if (++p.m_depth > kMaxDepth) {
                --p.m_depth;
                p.fail(errQueryTooComplex);
            }
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    private:
        Parser& m_parser;
    };
    static constexpr int kMaxDepth = 128;
    int m_depth = 0;

    // The field types of the tables in scope: those of each enclosing query, innermost last.
    class Scope {
    public:
        Scope(Parser& p, const std::vector<TableRef>* tables) : m_parser(p) { p.m_scopes.push_back(tables); }
        ~Scope() { m_parser.m_scopes.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    private:
        Parser& m_parser;
    };
    const std::vector<std::pair<QString, int>>& tableColumns(const TableRef& t);
    void spellOutStars(SelectQuery& q);
    void typeSums(SelectQuery& q);
    int columnType(const TableRef& t, const QString& column);
    int referenceType(const QStringList& parts);
    size_t fromOfThisSelect() const;   // the place of the select's own FROM token; 0 when it has none
    int fieldType(const QStringList& parts) const;
    Expr asFieldType(const Expr& e, int fieldType) const;
    Expr comparable(const Expr& e, int otherType) const;
    Expr storedIn(const Expr& e, int fieldType, const QString& field) const;
    Expr arithmetic(const QString& op, const Expr& left, const Expr& right) const;
    Expr compared(const Expr& left, const QString& op, const Expr& right) const;

    QString m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_expressionError;
    QString m_mainPath;
    int m_expressionStart = 0;
    std::vector<ExternalDatabase> m_externals;
    int m_parameters = 0;
    bool m_aggregate = false;
    QStringList m_references;
    TableColumns m_columns;
    FieldTypes m_fields;   // the fields criteria are read against, outside any query of their own
    TableNames m_names;
    QHash<QString, std::vector<std::pair<QString, int>>> m_columnCache;
    std::vector<const std::vector<TableRef>*> m_scopes;
};

namespace {
// Where the text stops being tokens (a quote or a bracket never closed, a character of no use).
struct BadText {
    int at;
};
}  // namespace

// The rest of the text from a place that is no token is one bad token, which the parser reports
// where it meets it: in the expression it stands in, as the engine quotes that expression.
void Parser::tokenize() try {
    const QString& s = m_text;
    const int n = static_cast<int>(s.size());
    int i = 0;
    auto failAt = [](int at) { throw BadText{at}; };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        Token t;
        t.pos = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            t.type = Tok::String;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) { t.text += c; i += 2; continue; }
                    ++i;
                    closed = true;
                    break;
                }
                t.text += s[i++];
            }
            if (!closed) failAt(t.pos);
        } else if (c == QLatin1Char('[')) {
            // A doubled ] inside the brackets is one ] of the name, so that any name can be written.
            t.type = Tok::Bracket;
            int from = i + 1;
            for (;;) {
                const int close = static_cast<int>(s.indexOf(QLatin1Char(']'), from));
                if (close < 0) failAt(t.pos);
                t.text += s.mid(from, close - from);
                if (close + 1 < n && s[close + 1] == QLatin1Char(']')) {
                    t.text += QLatin1Char(']');
                    from = close + 2;
                    continue;
                }
                i = close + 1;
                break;
            }
        } else if (c == QLatin1Char('#')) {
            t.type = Tok::Date;
            const int close = static_cast<int>(s.indexOf(QLatin1Char('#'), i + 1));
            if (close < 0) failAt(t.pos);
            t.text = s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && s[j].isDigit()) ++j;
            if (j < n && isWordStart(s[j]) && !(s[j].toLower() == QLatin1Char('e') && j + 1 < n &&
                                                 (s[j + 1].isDigit() || s[j + 1] == QLatin1Char('+') || s[j + 1] == QLatin1Char('-')))) {
                // A name that starts with digits, such as 2ndWitness.
                while (j < n && isWordChar(s[j])) ++j;
                t.type = Tok::Word;
                t.text = s.mid(i, j - i);
                i = j;
            } else {
                if (j < n && s[j] == QLatin1Char('.') && j + 1 < n && s[j + 1].isDigit()) {
                    ++j;
                    while (j < n && s[j].isDigit()) ++j;
                } else if (j < n && s[j] == QLatin1Char('.') && (j + 1 >= n || !isWordStart(s[j + 1]))) {
                    ++j;   // "5." is a number; "T5.Field" is not
                }
                if (j < n && s[j].toLower() == QLatin1Char('e')) {
                    int k = j + 1;
                    if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) ++k;
                    if (k < n && s[k].isDigit()) {
                        while (k < n && s[k].isDigit()) ++k;
                        j = k;
                    }
                }
                t.type = Tok::Number;
                t.text = s.mid(i, j - i);
                i = j;
            }
        } else if (isWordStart(c)) {
            int j = i;
            while (j < n && isWordChar(s[j])) ++j;
            if (j < n && s[j] == QLatin1Char('$')) ++j;
            t.type = Tok::Word;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('?')) {
            t.type = Tok::Param;
            t.text = QStringLiteral("?");
            ++i;
        } else {
            t.type = Tok::Symbol;
            const QString two = s.mid(i, 2);
            if (two == QLatin1String("<=") || two == QLatin1String(">=") || two == QLatin1String("<>") ||
                two == QLatin1String("!=")) {
                t.text = two == QLatin1String("!=") ? QStringLiteral("<>") : two;
                i += 2;
            } else if (QStringLiteral("=<>+-*/\\^&(),.!;").contains(c)) {
                t.text = c;
                ++i;
            } else {
                failAt(i);
            }
        }
        m_tokens.push_back(t);
    }
    Token end;
    end.type = Tok::End;
    end.pos = n;
    m_tokens.push_back(end);
} catch (const BadText& bad) {
    Token t;
    t.type = Tok::Bad;
    t.pos = bad.at;
    t.text = m_text.mid(bad.at);
    m_tokens.push_back(t);
    Token end;
    end.type = Tok::End;
    end.pos = static_cast<int>(m_text.size());
    m_tokens.push_back(end);
}

size_t Parser::fromOfThisSelect() const {
    // The FROM of the select being read: the first at its own depth, before its clauses end.
    int depth = 0;
    for (size_t k = m_pos; k < m_tokens.size(); ++k) {
        const Token& t = m_tokens[k];
        if (t.type == Tok::End) break;
        if (t.type == Tok::Symbol && t.text == QLatin1String("(")) ++depth;
        if (t.type == Tok::Symbol && t.text == QLatin1String(")") && depth-- == 0) break;
        if (depth != 0) continue;
        if (t.type == Tok::Symbol && t.text == QLatin1String(";")) break;
        if (t.type != Tok::Word) continue;
        const QString u = t.text.toUpper();
        if (u == QLatin1String("FROM")) return k;
        if (u == QLatin1String("WHERE") || u == QLatin1String("ORDER") || u == QLatin1String("GROUP") || u == QLatin1String("HAVING") ||
            u == QLatin1String("UNION"))
            break;
    }
    return 0;
}

QString Parser::fragment(int start) const {
    // The expression as written, from its start to the end of its clause.
    int depth = 0;
    int endPos = static_cast<int>(m_text.size());
    for (size_t k = m_pos; k < m_tokens.size(); ++k) {
        const Token& t = m_tokens[k];
        if (t.pos < start) continue;
        if (t.type == Tok::End) break;
        if (t.type == Tok::Symbol && t.text == QLatin1String("(")) ++depth;
        if (t.type == Tok::Symbol && t.text == QLatin1String(")")) {
            if (depth == 0) { endPos = t.pos; break; }
            --depth;
        }
        if (depth == 0 && t.type == Tok::Symbol && t.text == QLatin1String(";")) { endPos = t.pos; break; }
        if (depth == 0 && t.type == Tok::Word && k > m_pos) {
            const QString u = t.text.toUpper();
            if (u == QLatin1String("FROM") || u == QLatin1String("WHERE") || u == QLatin1String("ORDER") ||
                u == QLatin1String("GROUP") || u == QLatin1String("HAVING") || u == QLatin1String("UNION") ||
                u == QLatin1String("INTO")) {
                endPos = t.pos;
                break;
            }
        }
    }
    return m_text.mid(start, endPos - start).trimmed();
}

void Parser::failExpression(int start) const {
    if (m_expressionError == errSyntaxInExpression) fail(errSyntaxInExpression);
    fail(m_expressionError, {fragment(start)});
}

// ---------------------------------------------------------------------------------------------
// Statements

Statement Parser::statement() {
    Statement s;
    if (atWord("SELECT")) {
        s.kind = StatementKind::Select;
        s.select = selectQuery(true);
    } else if (atWord("INSERT")) {
        s = insertStatement();
    } else if (atWord("UPDATE")) {
        s = updateStatement();
    } else if (atWord("DELETE")) {
        s = deleteStatement();
    } else if (atWord("CREATE")) {
        s = createStatement();
    } else if (atWord("ALTER")) {
        s = alterStatement();
    } else if (atWord("DROP")) {
        s = dropStatement();
    } else {
        fail(errInvalidStatement);
    }
    acceptSymbol(";");
    if (!atEnd()) fail(errCharactersAfterEnd);
    for (const QString& part : {s.select.sql(), s.valuesSql, s.updateSet, s.where})
        if (escapesItsLiterals(part)) fail(errSyntaxInQueryExpression, {m_text.trimmed()});
    for (const ColumnDef& c : s.columns)
        if (escapesItsLiterals(c.defaultSql)) fail(errSyntaxInQueryExpression, {m_text.trimmed()});
    s.externals = m_externals;
    s.parameterCount = m_parameters;
    s.columnReferences = m_references;
    return s;
}

SelectQuery Parser::selectQuery(bool allowInto) {
    const Nesting nesting(*this);
    SelectQuery q;
    const Scope scope(*this, &q.tables);
    const bool outerAggregate = m_aggregate;
    m_aggregate = false;
    next();   // SELECT
    if (acceptWord("ALL")) {
    } else if (acceptWord("DISTINCT")) {
        q.distinct = true;
    } else {
        acceptWord("DISTINCTROW");
    }
    if (acceptWord("TOP")) {
        if (peek().type != Tok::Number) fail(errSyntaxInSelect);
        bool ok = false;
        q.top = next().text.toLongLong(&ok);
        if (!ok || q.top < 0) fail(errSyntaxInSelect);
        if (acceptWord("PERCENT")) q.topPercent = true;
    }
    // The tables come first, so that the items know the types of the fields they name (a Sum or a
    // difference of Currency fields is reckoned as money); the items are then read in their place.
    const size_t itemsAt = m_pos;
    const size_t fromAt = fromOfThisSelect();
    size_t afterFrom = 0;
    if (fromAt) {
        m_pos = fromAt + 1;
        q.from = fromClause(q);
        afterFrom = m_pos;
        m_pos = itemsAt;
    }
    selectItems(q);
    const bool itemsAggregate = m_aggregate;
    if (atWord("INTO")) {
        if (!allowInto) fail(errSyntaxInSelect);
        next();
        q.hasInto = true;
        q.into = targetTable(errSyntaxInSelect);
    }
    if (fromAt) {
        if (m_pos != fromAt) fail(errSyntaxInSelect);
        m_pos = afterFrom;
        spellOutStars(q);
        typeSums(q);
    }
    if (acceptWord("WHERE")) q.where = clauseExpression(m_expressionError);
    if (atWord("GROUP")) {
        next();
        if (!acceptWord("BY")) fail(errSyntaxInSelect);
        q.groupBy = expressionList(m_expressionError);
    }
    if (acceptWord("HAVING")) q.having = clauseExpression(m_expressionError);
    // A query that sums without grouping gives one row: an item that names a field outside an
    // aggregate has no one value in it.
    if ((itemsAggregate || !q.having.isEmpty()) && q.groupBy.isEmpty())
        for (const SelectItem& item : q.items)
            if (!item.outsideAggregate.isEmpty()) fail(errNotInAggregate, {item.written});
    if (atWord("UNION")) {
        next();
        QString tail = QStringLiteral(" UNION ");
        if (acceptWord("ALL")) tail += QStringLiteral("ALL ");
        if (!atWord("SELECT")) fail(errSyntaxInSelect);
        const SelectQuery other = selectQuery(false);
        tail += other.sql();
        q.unionTail = tail;
    }
    if (atWord("ORDER")) {
        next();
        if (!acceptWord("BY")) fail(errSyntaxInOrderBy);
        q.orderBy = orderItems(errSyntaxInOrderBy);
    }
    if (!atEnd() && !atSymbol(";") && !atSymbol(")")) {
        if (atWord("FROM") || atWord("WHERE") || atWord("ORDER") || atWord("GROUP") || atWord("HAVING")) fail(errSyntaxInSelect);
        fail(errSyntaxInSelect);
    }
    q.hasAggregate = m_aggregate;
    m_aggregate = outerAggregate;
    return q;
}

void Parser::selectItems(SelectQuery& q) {
    for (;;) {
        SelectItem item;
        const int start = peek().pos;
        if (atSymbol("*")) {
            next();
            item.star = true;
            item.sql = QStringLiteral("*");
        } else if ((atName() || peek().type == Tok::Number) && atSymbol(".", 1) && atSymbol("*", 2)) {
            item.star = true;
            item.starQualifier = next().text;
            next();
            next();
            item.sql = quoteIdentifier(item.starQualifier) + QStringLiteral(".*");
        } else {
            m_expressionStart = start;
            if (atEnd() || atWord("FROM")) fail(errSyntaxInSelect);
            const Expr e = valued(expression());
            item.sql = e.sql;
            item.summed = e.summed;
            item.valueType = e.fieldType;
            item.written = m_text.mid(start, peek().pos - start).trimmed();
            item.outsideAggregate = e.bare;
            // Money and dates worked out are money and dates, whatever SQLite's values look like.
            if (e.kind != Expr::Column && (e.fieldType == dbCurrency || e.fieldType == dbDate)) item.fieldType = e.fieldType;
            if (e.kind == Expr::Column) item.column = e.value;
            // A computed text compares and sorts as text does, also where an outer query or ORDER BY names it.
            else if (e.kind != Expr::Number && e.kind != Expr::Null && (e.fieldType == 0 || isTextType(e.fieldType)))
                item.sql += QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
            if (acceptWord("AS")) {
                if (peek().type == Tok::Word || peek().type == Tok::Bracket || peek().type == Tok::String) item.alias = next().text;
                else failExpression(start);
                item.sql += QStringLiteral(" AS ") + quoteIdentifier(item.alias);
            } else if (!item.column.isEmpty()) {
                // A field keeps the spelling the select list gives it ("place" for Place).
                item.sql += QStringLiteral(" AS ") + quoteIdentifier(item.column);
            }
        }
        q.items.push_back(item);
        if (acceptSymbol(",")) continue;
        if (atEnd() || atSymbol(";") || atSymbol(")") || atWord("FROM") || atWord("INTO") || atWord("WHERE") ||
            atWord("ORDER") || atWord("GROUP") || atWord("HAVING") || atWord("UNION"))
            break;
        if (item.star) fail(errSyntaxInSelect);
        failExpression(start);
    }
}

QString Parser::fromClause(SelectQuery& q) {
    QString sql = joinChain(q);
    while (acceptSymbol(",")) sql += QStringLiteral(", ") + joinChain(q);
    if (!atEnd() && !atSymbol(";") && !atSymbol(")") && !atWord("WHERE") && !atWord("GROUP") && !atWord("HAVING") &&
        !atWord("ORDER") && !atWord("UNION"))
        fail(errSyntaxInFrom);
    return sql;
}

QString Parser::joinChain(SelectQuery& q) {
    QString left = tableSource(q);
    for (;;) {
        QString kind;
        if (atWord("INNER") && atWord("JOIN", 1)) {
            next(); next();
            kind = QStringLiteral("INNER JOIN");
        } else if ((atWord("LEFT") || atWord("RIGHT")) && (atWord("JOIN", 1) || (atWord("OUTER", 1) && atWord("JOIN", 2)))) {
            kind = next().text.toUpper() + QStringLiteral(" JOIN");
            acceptWord("OUTER");
            next();
        } else if (atWord("JOIN")) {
            next();
            kind = QStringLiteral("INNER JOIN");
        } else if (atWord("INNER") || atWord("LEFT") || atWord("RIGHT") || atWord("OUTER")) {
            fail(errSyntaxInJoin);
        } else {
            break;
        }
        const QString right = tableSource(q);
        if (!acceptWord("ON")) fail(errSyntaxInJoin);
        const int start = peek().pos;
        m_expressionStart = start;
        const Expr on = expression();
        left += QLatin1Char(' ') + kind + QLatin1Char(' ') + right + QStringLiteral(" ON ") + on.sql;
        q.hasJoin = true;
    }
    return left;
}

QString Parser::tableSource(SelectQuery& q) {
    const Nesting nesting(*this);
    if (acceptSymbol("(")) {
        if (atWord("SELECT")) {
            const SelectQuery sub = selectQuery(false);
            if (!acceptSymbol(")")) fail(errSyntaxInFrom);
            q.fromSubquery = true;
            QString sql = QLatin1Char('(') + sub.sql() + QLatin1Char(')');
            acceptWord("AS");
            if (atName()) sql += QStringLiteral(" AS ") + quoteIdentifier(next().text);
            return sql;
        }
        const QString inner = joinChain(q);
        if (!acceptSymbol(")")) fail(errSyntaxInFrom);
        return QLatin1Char('(') + inner + QLatin1Char(')');
    }
    TableRef t = targetTable(errSyntaxInFrom);
    if (acceptWord("AS")) {
        if (!atName()) fail(errSyntaxInFrom);
        t.alias = next().text;
    } else if (atName() && peek().type == Tok::Word) {
        t.alias = next().text;
    }
    q.tables.push_back(t);
    return tableSql(t);
}

TableRef Parser::targetTable(int errorNumber) {
    TableRef t;
    const Token& first = peek();
    // [connect;database=...].table names another database; a bracketed name with a ';' and no
    // table after it ("[O'Brien; x$]") is a table of this one.
    if (first.type == Tok::Bracket && first.text.contains(QLatin1Char(';')) && atSymbol(".", 1)) {
        next();
        t.database = externalFromConnect(first.text);
        if (!acceptSymbol(".")) fail(errorNumber);
        t.name = nameToken(errorNumber);
    } else {
        t.name = nameToken(errorNumber);
    }
    if (atWord("IN") && (peek(1).type == Tok::String)) {
        next();
        t.database = externalFromIn(errorNumber);
    }
    return t;
}

QString Parser::nameToken(int errorNumber) {
    const Token& t = peek();
    if ((t.type == Tok::Word && !atReserved()) || t.type == Tok::Bracket || t.type == Tok::Number) return next().text;
    fail(errorNumber);
}

QString Parser::tableSql(const TableRef& t) const {
    QString sql;
    if (t.database >= 0) sql = quoteIdentifier(m_externals[static_cast<size_t>(t.database)].alias) + QLatin1Char('.');
    const QString known = t.database < 0 && m_names ? m_names(t.name) : t.name;
    sql += quoteIdentifier(known);
    // A table SQLite knows by another name keeps the one given, for the names that qualify its fields.
    if (!t.alias.isEmpty()) sql += QStringLiteral(" AS ") + quoteIdentifier(t.alias);
    else if (known != t.name) sql += QStringLiteral(" AS ") + quoteIdentifier(t.name);
    return sql;
}

int Parser::externalFromConnect(const QString& connect) {
    ExternalDatabase e = parseConnect(connect);
    for (size_t i = 0; i < m_externals.size(); ++i)
        if (m_externals[i].path == e.path) return static_cast<int>(i);
    const QFileInfo info(e.path);
    if (!m_mainPath.isEmpty() && info.exists() && info.canonicalFilePath() == m_mainPath) e.alias = QStringLiteral("main");
    else e.alias = QStringLiteral("ext%1").arg(m_externals.size());
    m_externals.push_back(e);
    return static_cast<int>(m_externals.size() - 1);
}

int Parser::externalFromIn(int errorNumber) {
    if (peek().type != Tok::String) fail(errorNumber);
    const QString path = next().text;
    QString connect;
    if (peek().type == Tok::Bracket || peek().type == Tok::String) connect = next().text;
    if (!connect.isEmpty() && !connect.startsWith(QLatin1Char(';'))) {
        // IN 'folder' 'dBase IV;': another kind of file.
        parseConnect(connect);
    }
    QString full = connect;
    if (!path.isEmpty()) full = QStringLiteral(";database=") + path + (connect.startsWith(QLatin1Char(';')) ? connect : QString());
    return externalFromConnect(full);
}

QString Parser::clauseExpression(int errorNumber) {
    const int saved = m_expressionError;
    m_expressionError = errorNumber;
    const int start = peek().pos;
    m_expressionStart = start;
    if (atEnd()) failExpression(start);
    const Expr e = expression();
    if (!atEnd() && !atSymbol(";") && !atSymbol(")") && !atWord("GROUP") && !atWord("HAVING") && !atWord("ORDER") &&
        !atWord("UNION"))
        failExpression(start);
    m_expressionError = saved;
    return e.sql;
}

QString Parser::expressionList(int errorNumber) {
    QString out;
    for (;;) {
        const int start = peek().pos;
        if (atEnd()) fail(errorNumber, {fragment(start)});
        m_expressionStart = start;
        out += valued(expression()).sql;
        if (!acceptSymbol(",")) break;
        out += QStringLiteral(", ");
    }
    return out;
}

QString Parser::orderItems(int errorNumber) {
    QString out;
    int itemStart = peek().pos;
    for (;;) {
        if (atEnd() || atSymbol(";")) fail(errorNumber);
        itemStart = peek().pos;
        m_expressionStart = itemStart;
        const Expr e = valued(expression());
        out += e.sql;
        // A field sorts by its own collation (and so by its index); a computed text as text does.
        if (e.kind != Expr::Column && e.kind != Expr::Number && (e.fieldType == 0 || isTextType(e.fieldType)))
            out += QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
        if (acceptWord("DESC")) out += QStringLiteral(" DESC");
        else acceptWord("ASC");
        if (!acceptSymbol(",")) break;
        out += QStringLiteral(", ");
    }
    // Anything after the last item (a second ORDER BY, a missing comma) is a missing operator in
    // that item, as the engine reports it.
    if (!atEnd() && !atSymbol(";") && !atSymbol(")")) fail(errSyntaxInQueryExpression, {m_text.mid(itemStart).trimmed()});
    return out;
}

Statement Parser::insertStatement() {
    Statement s;
    s.kind = StatementKind::Insert;
    next();
    if (!acceptWord("INTO")) fail(errSyntaxInInsert);
    s.target = targetTable(errSyntaxInInsert);
    if (acceptSymbol("(")) {
        for (;;) {
            s.insertColumns << nameToken(errSyntaxInInsert);
            if (acceptSymbol(")")) break;
            if (!acceptSymbol(",")) fail(errSyntaxInInsert);
        }
    }
    if (atWord("SELECT")) {
        s.select = selectQuery(false);
    } else if (acceptWord("VALUES")) {
        if (!acceptSymbol("(")) fail(errSyntaxInInsert);
        // Each value meets the field it is written into: the one named at its place, or the table's
        // field at that place when no fields are named.
        QString values;
        const auto& tableFields = tableColumns(s.target);
        int count = 0;
        for (int i = 0;; ++i) {
            const int start = peek().pos;
            if (atEnd()) fail(errSyntaxInInsert, {fragment(start)});
            m_expressionStart = start;
            int type = 0;
            QString field;
            if (!s.insertColumns.isEmpty()) {
                if (i < s.insertColumns.size()) {
                    field = s.insertColumns[i];
                    type = columnType(s.target, field);
                }
            } else if (static_cast<size_t>(i) < tableFields.size()) {
                field = tableFields[static_cast<size_t>(i)].first;
                type = tableFields[static_cast<size_t>(i)].second;
            }
            values += storedIn(asFieldType(expression(), type), type, field).sql;
            ++count;
            if (!acceptSymbol(",")) break;
            values += QStringLiteral(", ");
        }
        s.valuesSql = QLatin1Char('(') + values + QLatin1Char(')');
        if (!acceptSymbol(")")) fail(errSyntaxInInsert);
        // As many values as fields: those named, or else every field of the table.
        const qsizetype fields = s.insertColumns.isEmpty() ? static_cast<qsizetype>(tableFields.size()) : s.insertColumns.size();
        if (fields > 0 && count != fields) fail(errValuesFieldsMismatch);
    } else {
        fail(errSyntaxInInsert);
    }
    return s;
}

Statement Parser::updateStatement() {
    Statement s;
    s.kind = StatementKind::Update;
    next();
    s.target = targetTable(errSyntaxInUpdate);
    if (atName() && peek().type == Tok::Word && !atWord("SET")) s.target.alias = next().text;
    if (!acceptWord("SET")) fail(errSyntaxInUpdate);
    const std::vector<TableRef> tables{s.target};
    const Scope scope(*this, &tables);
    QString set;
    for (;;) {
        QString column = nameToken(errSyntaxInUpdate);
        while (acceptSymbol(".") || acceptSymbol("!")) column = nameToken(errSyntaxInUpdate);
        if (!acceptSymbol("=")) fail(errSyntaxInUpdate);
        const int start = peek().pos;
        m_expressionStart = start;
        if (atEnd()) fail(errSyntaxInUpdate);
        const int type = columnType(s.target, column);
        const Expr e = storedIn(asFieldType(expression(), type), type, column);
        if (!set.isEmpty()) set += QStringLiteral(", ");
        set += quoteIdentifier(column) + QStringLiteral(" = ") + e.sql;
        if (!acceptSymbol(",")) break;
    }
    s.updateSet = set;
    if (acceptWord("WHERE")) s.where = clauseExpression(m_expressionError);
    if (!atEnd() && !atSymbol(";")) fail(errSyntaxInUpdate);
    return s;
}

Statement Parser::deleteStatement() {
    Statement s;
    s.kind = StatementKind::Delete;
    next();
    if (acceptSymbol("*")) {
    } else if (atName() && atSymbol(".", 1) && atSymbol("*", 2)) {
        next(); next(); next();
    }
    if (!acceptWord("FROM")) fail(errSyntaxInUpdate);
    s.target = targetTable(errSyntaxInUpdate);
    if (atName() && peek().type == Tok::Word) s.target.alias = next().text;
    const std::vector<TableRef> tables{s.target};
    const Scope scope(*this, &tables);
    if (acceptWord("WHERE")) s.where = clauseExpression(m_expressionError);
    if (!atEnd() && !atSymbol(";")) fail(errSyntaxInUpdate);
    return s;
}

std::vector<std::pair<QString, bool>> Parser::indexColumns(int errorNumber) {
    std::vector<std::pair<QString, bool>> columns;
    if (!acceptSymbol("(")) fail(errorNumber);
    for (;;) {
        const QString name = nameToken(errorNumber);
        bool descending = false;
        if (acceptWord("DESC")) descending = true;
        else acceptWord("ASC");
        columns.emplace_back(name, descending);
        if (acceptSymbol(")")) break;
        if (!acceptSymbol(",")) fail(errorNumber);
    }
    return columns;
}

IndexDefinition Parser::constraintKind(const QString& name) {
    IndexDefinition index;
    index.name = name;
    if (acceptWord("PRIMARY")) {
        if (!acceptWord("KEY")) fail(errSyntaxInConstraint);
        index.primary = true;
        index.unique = true;
        index.required = true;
        if (index.name.isEmpty()) index.name = QStringLiteral("PrimaryKey");
    } else if (acceptWord("UNIQUE")) {
        index.unique = true;
    } else {
        fail(errSyntaxInConstraint);
    }
    return index;
}

IndexDefinition Parser::constraintDefinition(const QString& name, int errorNumber) {
    IndexDefinition index = constraintKind(name);
    index.columns = indexColumns(errorNumber);
    return index;
}

QString Parser::references(const QStringList& columns) {
    // REFERENCES table [(columns)] [ON UPDATE|DELETE CASCADE|SET NULL]
    QStringList quoted;
    for (const QString& c : columns) quoted << quoteIdentifier(c);
    QString sql = QStringLiteral("FOREIGN KEY (") + quoted.join(QStringLiteral(", ")) + QStringLiteral(") REFERENCES ") +
                  quoteIdentifier(nameToken(errSyntaxInConstraint));
    if (acceptSymbol("(")) {
        QStringList targets;
        for (;;) {
            targets << quoteIdentifier(nameToken(errSyntaxInConstraint));
            if (acceptSymbol(")")) break;
            if (!acceptSymbol(",")) fail(errSyntaxInConstraint);
        }
        sql += QStringLiteral(" (") + targets.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    while (acceptWord("ON")) {
        QString action;
        if (acceptWord("UPDATE")) action = QStringLiteral(" ON UPDATE");
        else if (acceptWord("DELETE")) action = QStringLiteral(" ON DELETE");
        else fail(errSyntaxInConstraint);
        if (acceptWord("CASCADE")) action += QStringLiteral(" CASCADE");
        else if (atWord("SET") && atWord("NULL", 1)) { next(); next(); action += QStringLiteral(" SET NULL"); }
        else if (atWord("NO") && atWord("ACTION", 1)) { next(); next(); action += QStringLiteral(" NO ACTION"); }
        else fail(errSyntaxInConstraint);
        sql += action;
    }
    return sql;
}

ColumnDef Parser::columnDefinition(std::vector<IndexDefinition>& indexes, QStringList& foreignKeys, int errorNumber) {
    ColumnDef c;
    c.name = nameToken(errorNumber);
    if (peek().type != Tok::Word) fail(errorNumber);
    long defaultSize = 0;
    if (!typeFromJetName(next().text, &c.type, &defaultSize, &c.autoIncrement)) fail(errInvalidFieldType);
    c.size = defaultSize;
    if (atWord("PRECISION")) next();
    if (acceptSymbol("(")) {
        if (peek().type != Tok::Number) fail(errorNumber);
        const long size = next().text.toLong();
        while (acceptSymbol(",")) {
            if (peek().type != Tok::Number) fail(errorNumber);
            next();
        }
        if (!acceptSymbol(")")) fail(errorNumber);
        if (c.type == dbText || c.type == dbBinary) {
            if (size < 1 || size > 255) fail(errInvalidFieldType);
            c.size = size;
        }
    }
    // Text made by DDL takes zero-length values, as the grid and import expect of it.
    c.allowZeroLength = true;
    for (;;) {
        if (atWord("NOT") && atWord("NULL", 1)) {
            next(); next();
            c.required = true;
        } else if (acceptWord("NULL")) {
        } else if (atWord("WITH") && (atWord("COMPRESSION", 1) || atWord("COMP", 1))) {
            next(); next();
        } else if (acceptWord("DEFAULT")) {
            m_expressionStart = peek().pos;
            c.defaultSql = primary().sql;
        } else if (atWord("REFERENCES") || (atWord("CONSTRAINT") && atWord("REFERENCES", 2))) {
            if (acceptWord("CONSTRAINT")) nameToken(errSyntaxInConstraint);
            next();
            foreignKeys << references({c.name});
        } else if (atWord("CONSTRAINT") || atWord("PRIMARY") || atWord("UNIQUE")) {
            QString constraintName;
            if (acceptWord("CONSTRAINT")) constraintName = nameToken(errSyntaxInConstraint);
            if (atWord("NOT") && atWord("NULL", 1)) {
                next(); next();
                c.required = true;
                continue;
            }
            // The constraint of one field names that field.
            IndexDefinition index = constraintKind(constraintName);
            if (index.name.isEmpty()) index.name = c.name;
            index.columns.emplace_back(c.name, false);
            indexes.push_back(index);
        } else {
            break;
        }
    }
    return c;
}

Statement Parser::createStatement() {
    Statement s;
    next();
    if (acceptWord("TABLE")) {
        s.kind = StatementKind::CreateTable;
        s.target.name = nameToken(errSyntaxInCreateTable);
        if (!acceptSymbol("(")) fail(errSyntaxInCreateTable);
        for (;;) {
            if (atWord("CONSTRAINT") || atWord("PRIMARY") || atWord("FOREIGN") || (atWord("UNIQUE") && atSymbol("(", 1))) {
                QString name;
                if (acceptWord("CONSTRAINT")) name = nameToken(errSyntaxInConstraint);
                if (acceptWord("FOREIGN")) {
                    if (!acceptWord("KEY")) fail(errSyntaxInConstraint);
                    QStringList columns;
                    for (const auto& [column, descending] : indexColumns(errSyntaxInConstraint)) columns << column;
                    if (!acceptWord("REFERENCES")) fail(errSyntaxInConstraint);
                    s.foreignKeys << references(columns);
                } else {
                    IndexDefinition index = constraintDefinition(name, errSyntaxInConstraint);
                    if (index.name.isEmpty()) index.name = index.columns.front().first;
                    s.indexes.push_back(index);
                }
            } else {
                s.columns.push_back(columnDefinition(s.indexes, s.foreignKeys, errSyntaxInCreateTable));
            }
            if (acceptSymbol(")")) break;
            if (!acceptSymbol(",")) fail(errSyntaxInCreateTable);
        }
        if (s.columns.empty()) fail(errSyntaxInCreateTable);
        return s;
    }
    IndexDefinition index;
    if (acceptWord("UNIQUE")) index.unique = true;
    if (!acceptWord("INDEX")) fail(errInvalidStatement);
    s.kind = StatementKind::CreateIndex;
    index.name = nameToken(errSyntaxInConstraint);
    if (!acceptWord("ON")) fail(errSyntaxInConstraint);
    s.target.name = nameToken(errSyntaxInConstraint);
    index.columns = indexColumns(errSyntaxInConstraint);
    if (acceptWord("WITH")) {
        for (;;) {
            if (acceptWord("PRIMARY")) { index.primary = true; index.unique = true; index.required = true; }
            else if (atWord("DISALLOW") && atWord("NULL", 1)) { next(); next(); index.required = true; }
            else if (atWord("IGNORE") && atWord("NULL", 1)) { next(); next(); index.ignoreNulls = true; }
            else fail(errSyntaxInConstraint);
            if (atEnd() || atSymbol(";")) break;
        }
    }
    s.indexes.push_back(index);
    return s;
}

Statement Parser::alterStatement() {
    Statement s;
    next();
    if (!acceptWord("TABLE")) fail(errSyntaxInAlterTable);
    s.target.name = nameToken(errSyntaxInAlterTable);
    if (acceptWord("ADD")) {
        if (atWord("CONSTRAINT") || atWord("PRIMARY") || atWord("UNIQUE") || atWord("FOREIGN")) {
            QString name;
            if (acceptWord("CONSTRAINT")) name = nameToken(errSyntaxInConstraint);
            if (atWord("FOREIGN")) fail(errInvalidOperation);   // SQLite holds a table's relations only from its creation on
            IndexDefinition index = constraintDefinition(name, errSyntaxInConstraint);
            if (index.name.isEmpty()) index.name = index.columns.front().first;
            s.kind = StatementKind::AlterAddIndex;
            s.indexes.push_back(index);
            return s;
        }
        acceptWord("COLUMN");
        s.kind = StatementKind::AlterAddColumn;
        s.columns.push_back(columnDefinition(s.indexes, s.foreignKeys, errSyntaxInAlterTable));
        // SQLite holds a table's relations only from its creation on.
        if (!s.foreignKeys.isEmpty()) fail(errInvalidOperation);
        return s;
    }
    if (acceptWord("DROP")) {
        if (acceptWord("CONSTRAINT")) {
            s.kind = StatementKind::AlterDropIndex;
            s.name = nameToken(errSyntaxInAlterTable);
            return s;
        }
        acceptWord("COLUMN");
        s.kind = StatementKind::AlterDropColumn;
        s.name = nameToken(errSyntaxInAlterTable);
        return s;
    }
    fail(errSyntaxInAlterTable);
}

Statement Parser::dropStatement() {
    Statement s;
    next();
    if (acceptWord("TABLE")) {
        s.kind = StatementKind::DropTable;
        s.target.name = nameToken(errSyntaxInDrop);
        return s;
    }
    if (acceptWord("INDEX")) {
        s.kind = StatementKind::DropIndex;
        s.name = nameToken(errSyntaxInDrop);
        if (!acceptWord("ON")) fail(errSyntaxInDrop);
        s.target.name = nameToken(errSyntaxInDrop);
        return s;
    }
    fail(errSyntaxInDrop);
}

// ---------------------------------------------------------------------------------------------
// Expressions

// The binary operators, one level of precedence each, loosest first. %1 and %2 stand for the
// translated operands; each translation keeps its operands apart with blanks or parentheses, so no
// operand can run into its operator (a "- -5" never reads as "--5", SQLite's comment).
struct BinaryOperator {
    const char* text;   // a word or a symbol as written
    bool word;
    const char* sql;    // empty where the operands' types choose the translation
};

struct PrecedenceLevel {
    BinaryOperator operators[2];
    int count;
    bool operandRequired;   // an operator at the end of the text is reported at once
};

constexpr PrecedenceLevel kLevels[] = {
    {{{"IMP", true, "((NOT %1) OR %2)"}}, 1, false},
    {{{"EQV", true, "(((%1) <> 0) = ((%2) <> 0))"}}, 1, false},
    {{{"XOR", true, "(((%1) <> 0) <> ((%2) <> 0))"}}, 1, false},
    {{{"OR", true, ""}}, 1, false},
    {{{"AND", true, ""}}, 1, false},
    {{{"&", false, ""}}, 1, true},
    {{{"+", false, ""}, {"-", false, ""}}, 2, true},
    {{{"MOD", true, ""}}, 1, false},
    {{{"\\", false, ""}}, 1, false},
    {{{"*", false, ""}, {"/", false, ""}}, 2, false},
    {{{"^", false, ""}}, 1, false},
};
constexpr size_t kOrLevel = 3;
constexpr size_t kAndLevel = 4;        // its operands may carry NOT and comparisons
constexpr size_t kConcatLevel = 5;     // the operands of comparisons
constexpr size_t kMultiplyLevel = 9;   // its operands may carry a sign
constexpr size_t kPowerLevel = 10;     // its operands are single terms

Expr Parser::expression() {
    const Nesting nesting(*this);
    return binary(0);
}

Expr Parser::operand(size_t level) {
    if (level == kAndLevel) return notExpr();
    if (level == kMultiplyLevel) return unary();
    if (level == kPowerLevel) return primary();
    return binary(level + 1);
}

namespace {
// Terms of one operator that groups either way (a OR b OR c), joined as a balanced tree: SQLite's
// parser and its expression trees then take thousands of terms, where a chain nested to the left
// ran out of parser stack near ninety.
QString balanced(const QStringList& terms, qsizetype from, qsizetype to, const QString& joiner) {
    if (to - from == 1) return terms[from];
    const qsizetype middle = from + (to - from) / 2;
    return QLatin1Char('(') + balanced(terms, from, middle, joiner) + joiner + balanced(terms, middle, to, joiner) + QLatin1Char(')');
}
}  // namespace

Expr Parser::binary(size_t level) {
    const PrecedenceLevel& l = kLevels[level];
    Expr left = operand(level);
    if (level == kOrLevel || level == kAndLevel) {
        // True and False as conditions; what they join is a condition too.
        const BinaryOperator& op = l.operators[0];
        if (!atWord(op.text)) return left;
        QStringList terms{left.sql};
        QString bare = left.bare;
        while (atWord(op.text)) {
            next();
            const Expr term = operand(level);
            terms << term.sql;
            if (bare.isEmpty()) bare = term.bare;
        }
        Expr joined = other(balanced(terms, 0, terms.size(), QLatin1Char(' ') + QLatin1String(op.text) + QLatin1Char(' ')));
        joined.truth = true;
        joined.fieldType = dbBoolean;
        joined.bare = bare;
        return joined;
    }
    for (;;) {
        const BinaryOperator* op = nullptr;
        for (int i = 0; i < l.count && !op; ++i) {
            const BinaryOperator& candidate = l.operators[i];
            if (candidate.word ? atWord(candidate.text) : atSymbol(candidate.text)) op = &candidate;
        }
        if (!op) return left;
        next();
        if (l.operandRequired && atEnd()) failExpression(m_expressionStart);
        const Expr right = operand(level);
        if (*op->sql) {
            // Imp, Eqv and Xor: True or False
            left = made(QString::fromLatin1(op->sql).arg(left.sql, right.sql), dbBoolean, {&left, &right});
            left.truth = true;
        } else if (level == kConcatLevel) {
            // & joins texts: a date on either side reads as the engine writes dates in text, money as its amount
            const Expr a = dateAsText(plain(left));
            const Expr b = dateAsText(plain(right));
            left = made(QStringLiteral("jet_concat(") + a.sql + QStringLiteral(", ") + b.sql + QLatin1Char(')'), dbMemo, {&a, &b});
        } else {
            left = arithmetic(QString::fromLatin1(op->text), left, right);
        }
    }
}

// The arithmetic operators, each chosen by its operands' types: whole numbers as SQLite reckons
// them, money in whole ten-thousandths, dates as day numbers, and what the statement does not type
// by the engine's functions, which look at the values themselves and raise the engine's errors.
Expr Parser::arithmetic(const QString& op, const Expr& leftGiven, const Expr& rightGiven) const {
    const Expr a = valued(leftGiven);
    const Expr b = valued(rightGiven);
    if (a.kind == Expr::Null || b.kind == Expr::Null) {
        // Null in any reckoning is Null.
        Expr null = made(QStringLiteral("NULL"), 0, {&a, &b});
        null.kind = Expr::Null;
        return null;
    }
    const int ta = a.fieldType;
    const int tb = b.fieldType;
    const auto call = [&](const char* function, const Expr& x, const Expr& y, int type) {
        return made(QLatin1String(function) + QLatin1Char('(') + x.sql + QStringLiteral(", ") + y.sql + QLatin1Char(')'), type, {&x, &y});
    };
    if (op == QLatin1String("+") || op == QLatin1String("-")) {
        const bool minus = op == QLatin1String("-");
        if (isWhole(ta) && isWhole(tb))
            return made(QLatin1Char('(') + a.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + b.sql + QLatin1Char(')'), dbLong, {&a, &b});
        if (ta == dbDate && tb == dbDate) {
            const Expr x = dayNumber(a);
            const Expr y = dayNumber(b);
            const QString sum = QLatin1Char('(') + x.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + y.sql + QLatin1Char(')');
            // A date less a date is a count of days; a date added to a date a date.
            return minus ? made(sum, dbDouble, {&a, &b}) : dateOfDayNumber(sum, {&a, &b});
        }
        if ((ta == dbDate && isNumberType(tb)) || (isNumberType(ta) && tb == dbDate)) {
            // A date and a number: the date so many days on (or back).
            const Expr x = ta == dbDate ? dayNumber(a) : plain(a);
            const Expr y = tb == dbDate ? dayNumber(b) : plain(b);
            return dateOfDayNumber(QLatin1Char('(') + x.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + y.sql + QLatin1Char(')'), {&a, &b});
        }
        if ((ta == dbCurrency || tb == dbCurrency) && isNumberType(ta) && isNumberType(tb)) {
            // Money added to or taken from any number is money, exact in whole ten-thousandths.
            const Expr x = money(a);
            const Expr y = money(b);
            return made(QStringLiteral("jet_cadd(") + x.sql + QStringLiteral(", ") + y.sql + (minus ? QStringLiteral(", -1)") : QStringLiteral(", 1)")),
                        dbCurrency, {&x, &y});
        }
        const int type = isNumberType(ta) && isNumberType(tb) ? dbDouble : !minus && isTextType(ta) && isTextType(tb) ? dbMemo : 0;
        return call(minus ? "jet_sub" : "jet_add", plain(a), plain(b), type);
    }
    if (op == QLatin1String("*")) {
        if (isWhole(ta) && isWhole(tb)) return made(QLatin1Char('(') + a.sql + QStringLiteral(" * ") + b.sql + QLatin1Char(')'), dbLong, {&a, &b});
        // Money times money or a whole number is money; times a fraction, a Double.
        if ((ta == dbCurrency && (isWhole(tb) || tb == dbCurrency)) || (tb == dbCurrency && isWhole(ta)))
            return call("jet_cmul", money(a), money(b), dbCurrency);
        return call("jet_mul", plain(a), plain(b), isNumberType(ta) && isNumberType(tb) ? dbDouble : 0);
    }
    if (op == QLatin1String("/")) return call("jet_div", plain(a), plain(b), dbDouble);
    if (op == QLatin1String("\\")) return call("jet_intdiv", plain(a), plain(b), dbLong);
    if (op.compare(QLatin1String("MOD"), Qt::CaseInsensitive) == 0) return call("jet_mod", plain(a), plain(b), dbLong);
    return call("jet_pow", plain(a), plain(b), dbDouble);   // ^
}

Expr Parser::notExpr() {
    if (acceptWord("NOT")) {
        const Nesting nesting(*this);
        const Expr operand = notExpr();
        Expr e = made(QStringLiteral("(NOT ") + operand.sql + QLatin1Char(')'), dbBoolean, {&operand});
        e.truth = true;
        return e;
    }
    return comparison();
}

// A literal that meets a value of a known type in a comparison is read as that type: a text as a
// date (the way CDate reads it) or as a number, a number as a date or as money. A text that is
// neither raises 3464, as the engine refuses a criteria that mixes the types.
Expr Parser::comparable(const Expr& given, int otherType) const {
    const Expr e = valued(given);
    if (e.kind == Expr::String && otherType == dbDate) return asFieldType(e, otherType);
    if (e.kind == Expr::String && isNumberType(otherType)) {
        double d = 0;
        const QString t = e.value.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) d = -1;
        else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) d = 0;
        else if (!numberFromText(t, &d)) fail(errTypeMismatch);
        Expr number{numberSql(d), Expr::Number, t, std::isfinite(d) && d == std::trunc(d) && fitsLong(static_cast<qint64>(d)) ? dbLong : dbDouble};
        if (number.fieldType == dbLong) number.sql = QString::number(static_cast<qint64>(d));
        return otherType == dbCurrency ? money(number) : number;
    }
    if (e.kind == Expr::Number && otherType == dbDate) {
        const QDateTime dt = fromSerialDate(e.value.toDouble());
        if (dt.isValid()) return made(sqlString(isoDateTime(dt)), dbDate, {&e});
    }
    if (e.kind == Expr::Number && otherType == dbCurrency) return money(e);
    return e;
}

// A comparison, True or False: its operands of one type where their types differ (a date and a
// number as day numbers, money and another number as amounts), and two values that are neither
// fields nor of a type other than text compared as text is.
Expr Parser::compared(const Expr& leftGiven, const QString& op, const Expr& rightGiven) const {
    Expr l = comparable(leftGiven, valued(rightGiven).fieldType);
    Expr r = comparable(rightGiven, l.fieldType);
    if (l.fieldType == dbDate && isNumberType(r.fieldType)) l = dayNumber(l);
    if (r.fieldType == dbDate && isNumberType(l.fieldType)) r = dayNumber(r);
    if (l.fieldType == dbCurrency && r.fieldType != dbCurrency && r.kind != Expr::Null) l = plain(l);
    if (r.fieldType == dbCurrency && l.fieldType != dbCurrency && l.kind != Expr::Null) r = plain(r);
    // A Yes/No field against True or False asks whether it is set: a 1 that other SQL (or an earlier
    // version) stored there is as True as -1.
    const auto isTruthLiteral = [](const Expr& e) { return e.kind == Expr::Number && e.fieldType == dbBoolean; };
    const auto isYesNoField = [](const Expr& e) { return e.kind == Expr::Column && e.fieldType == dbBoolean; };
    if ((op == QLatin1String("=") || op == QLatin1String("<>")) &&
        ((isYesNoField(l) && isTruthLiteral(r)) || (isTruthLiteral(l) && isYesNoField(r)))) {
        const Expr& field = isYesNoField(l) ? l : r;
        const bool isSet = (op == QLatin1String("=")) == ((isTruthLiteral(l) ? l : r).sql != QLatin1String("0"));
        Expr e = made(QLatin1Char('(') + field.sql + (isSet ? QStringLiteral(" <> 0)") : QStringLiteral(" = 0)")), dbBoolean, {&field});
        e.truth = true;
        return e;
    }
    const auto mayBeText = [](const Expr& e) { return e.fieldType == 0 || isTextType(e.fieldType); };
    const QString rightSql = l.kind == Expr::Column || r.kind == Expr::Column || !mayBeText(l) || !mayBeText(r)
                                 ? r.sql
                                 : QLatin1Char('(') + r.sql + QStringLiteral(") COLLATE ") + QLatin1String(kTextCollation);
    Expr e = made(QLatin1Char('(') + l.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + rightSql + QLatin1Char(')'), dbBoolean, {&l, &r});
    e.truth = true;
    return e;
}

Expr Parser::comparison() {
    Expr left = binary(kConcatLevel);
    for (;;) {
        const Token& t = peek();
        if (t.type == Tok::Symbol && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") ||
                                      t.text == QLatin1String("<") || t.text == QLatin1String(">") ||
                                      t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
            const QString op = next().text;
            if (atEnd()) failExpression(m_expressionStart);
            const Expr right = binary(kConcatLevel);
            left = compared(left, op, right);
            continue;
        }
        bool negate = false;
        size_t k = 0;
        if (atWord("NOT") && (atWord("LIKE", 1) || atWord("BETWEEN", 1) || atWord("IN", 1))) {
            negate = true;
            k = 1;
        }
        if (atWord("LIKE", k)) {
            m_pos += k + 1;
            left = likeExpr(plain(left), negate);
            continue;
        }
        if (atWord("BETWEEN", k)) {
            m_pos += k + 1;
            const Expr value = valued(left);
            const Expr low = comparable(binary(kConcatLevel), value.fieldType);
            if (!acceptWord("AND")) failExpression(m_expressionStart);
            const Expr high = comparable(binary(kConcatLevel), value.fieldType);
            left = made(QLatin1Char('(') + value.sql + (negate ? QStringLiteral(" NOT") : QString()) + QStringLiteral(" BETWEEN ") +
                            low.sql + QStringLiteral(" AND ") + high.sql + QLatin1Char(')'),
                        dbBoolean, {&value, &low, &high});
            left.truth = true;
            continue;
        }
        if (atWord("IN", k)) {
            m_pos += k + 1;
            const Expr value = valued(left);
            if (!acceptSymbol("(")) failExpression(m_expressionStart);
            QString list;
            if (atWord("SELECT")) {
                list = selectQuery(false).sql();
            } else {
                for (;;) {
                    list += comparable(expression(), value.fieldType).sql;
                    if (!acceptSymbol(",")) break;
                    list += QStringLiteral(", ");
                }
            }
            if (!acceptSymbol(")")) failExpression(m_expressionStart);
            left = made(QLatin1Char('(') + value.sql + (negate ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + list +
                            QStringLiteral("))"),
                        dbBoolean, {&value});
            left.truth = true;
            continue;
        }
        if (atWord("IS")) {
            next();
            const bool isNot = acceptWord("NOT");
            if (!acceptWord("NULL")) failExpression(m_expressionStart);
            const Expr value = valued(left);
            left = made(QLatin1Char('(') + value.sql + (isNot ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)")), dbBoolean, {&value});
            left.truth = true;
            continue;
        }
        break;
    }
    return left;
}

namespace {
// The letters a Like pattern starts with, up to its first wildcard or set.
QString likePrefix(const QString& pattern) {
    qsizetype n = 0;
    while (n < pattern.size() && !QStringLiteral("*?#[").contains(pattern[n])) ++n;
    return pattern.left(n);
}
}  // namespace

Expr Parser::likeExpr(const Expr& value, bool negate) {
    const Expr pattern = plain(binary(kConcatLevel));
    const QString call = QStringLiteral("jet_like(") + value.sql + QStringLiteral(", ") + pattern.sql + QLatin1Char(')');
    Expr e = made(QLatin1Char('(') + call + QStringLiteral(" <> 0)"), dbBoolean, {&value, &pattern});
    e.truth = true;
    if (negate) {
        e.sql = QLatin1Char('(') + call + QStringLiteral(" = 0)");
        return e;
    }
    // A pattern that starts with letters reaches a field's index through the range of texts that
    // sort with those letters; Like then decides within it. A number or a date is never text
    // starting with a letter, so the range loses nothing even where the field's type is unknown.
    if (pattern.kind == Expr::String && value.kind == Expr::Column) {
        const QString prefix = likePrefix(pattern.value);
        if (!prefix.isEmpty() && (isTextType(value.fieldType) || prefix[0].isLetter())) {
            const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
            const QString low = primaryLetters(prefix);
            QString range = value.sql + QStringLiteral(" >= ") + sqlString(low) + collate;
            QString high;
            if (primaryUpperBound(low, &high)) range += QStringLiteral(" AND ") + value.sql + QStringLiteral(" < ") + sqlString(high) + collate;
            e.sql = QLatin1Char('(') + range + QStringLiteral(" AND ") + call + QStringLiteral(" <> 0)");
        }
    }
    return e;
}

Expr Parser::unary() {
    if (acceptSymbol("-")) {
        const Nesting nesting(*this);
        const Expr operand = valued(unary());
        if (operand.kind == Expr::Number) {
            // Two signs cancel: "- -5" is 5, never "--5".
            Expr negated = operand;
            const bool wasNegative = operand.sql.startsWith(QLatin1Char('-'));
            negated.sql = wasNegative ? operand.sql.mid(1) : QLatin1Char('-') + operand.sql;
            negated.value = wasNegative ? operand.value.mid(1) : QLatin1Char('-') + operand.value;
            return negated;
        }
        if (operand.kind == Expr::Null) return operand;
        const int type = operand.fieldType;
        if (type == dbDate) return dateOfDayNumber(QStringLiteral("(- ") + dayNumber(operand).sql + QLatin1Char(')'), {&operand});
        if (isNumberType(type)) return made(QStringLiteral("(- ") + operand.sql + QLatin1Char(')'), type == dbBoolean ? dbInteger : type, {&operand});
        // A text, or what only the running statement tells: as 0 less it.
        return made(QStringLiteral("jet_sub(0, ") + operand.sql + QLatin1Char(')'), 0, {&operand});
    }
    if (acceptSymbol("+")) {
        const Nesting nesting(*this);
        return unary();
    }
    return binary(kPowerLevel);
}

QString Parser::subquery() {
    const SelectQuery q = selectQuery(false);
    return q.sql();
}

Expr Parser::primary() {
    const Token& t = peek();
    switch (t.type) {
    case Tok::Number: {
        next();
        // A whole number is a Long where one holds it, any other number a Double.
        bool whole = false;
        const qint64 n = t.text.toLongLong(&whole);
        return Expr{t.text, Expr::Number, t.text, whole && fitsLong(n) ? dbLong : dbDouble};
    }
    case Tok::String: {
        next();
        return Expr{sqlString(t.text), Expr::String, t.text, dbText};
    }
    case Tok::Date: {
        next();
        const QDateTime dt = readDate(t.text, DateOrder::MonthFirst);
        if (!dt.isValid()) failExpression(m_expressionStart);
        return dateValued(sqlString(isoDateTime(dt)));
    }
    case Tok::Param: {
        next();
        ++m_parameters;
        return other(QStringLiteral("?"));
    }
    case Tok::Bracket:
        return reference();
    case Tok::Symbol:
        if (t.text == QLatin1String("(")) {
            next();
            if (atWord("SELECT")) {
                const QString sub = subquery();
                if (!acceptSymbol(")")) failExpression(m_expressionStart);
                return other(QLatin1Char('(') + sub + QLatin1Char(')'));
            }
            const Expr inner = expression();
            if (!acceptSymbol(")")) failExpression(m_expressionStart);
            Expr e = inner;
            e.sql = QLatin1Char('(') + inner.sql + QLatin1Char(')');
            return e;
        }
        failExpression(m_expressionStart);
    case Tok::Word: {
        const QString upper = t.text.toUpper();
        if (upper == QLatin1String("NULL")) {
            next();
            return Expr{QStringLiteral("NULL"), Expr::Null, {}};
        }
        if (upper == QLatin1String("TRUE") || upper == QLatin1String("YES")) {
            next();
            return Expr{QStringLiteral("-1"), Expr::Number, QStringLiteral("-1"), dbBoolean};
        }
        if (upper == QLatin1String("FALSE") || upper == QLatin1String("NO")) {
            next();
            return Expr{QStringLiteral("0"), Expr::Number, QStringLiteral("0"), dbBoolean};
        }
        if (upper == QLatin1String("EXISTS") && atSymbol("(", 1)) {
            next(); next();
            if (!atWord("SELECT")) failExpression(m_expressionStart);
            const QString sub = subquery();
            if (!acceptSymbol(")")) failExpression(m_expressionStart);
            Expr e = other(QStringLiteral("EXISTS (") + sub + QLatin1Char(')'));
            e.truth = true;
            e.fieldType = dbBoolean;
            return e;
        }
        if (atSymbol("(", 1) && (!atReserved() || functions().contains(t.text.toLower()))) {
            next();
            return functionCall(t.text);
        }
        if (atReserved()) failExpression(m_expressionStart);
        return reference();
    }
    case Tok::Bad:
    case Tok::End:
        failExpression(m_expressionStart);
    }
    failExpression(m_expressionStart);
}

Expr Parser::reference() {
    QStringList parts;
    parts << next().text;
    while ((atSymbol(".") || atSymbol("!")) && (peek(1).type == Tok::Word || peek(1).type == Tok::Bracket)) {
        next();
        parts << next().text;
    }
    QStringList quoted;
    for (const QString& p : parts) quoted << quoteIdentifier(p);
    m_references << parts.last();
    Expr e{quoted.join(QLatin1Char('.')), Expr::Column, parts.last(), referenceType(parts)};
    e.bare = parts.last();
    return e;
}

const std::vector<std::pair<QString, int>>& Parser::tableColumns(const TableRef& t) {
    static const std::vector<std::pair<QString, int>> none;
    // Tables of other files are attached only when the statement runs.
    if (!m_columns || t.database >= 0) return none;
    const QString key = t.name.toLower();
    auto it = m_columnCache.find(key);
    if (it == m_columnCache.end()) it = m_columnCache.insert(key, m_columns(t.name));
    return *it;
}

// A * stands for the fields of the tables it covers, named one by one, so that a column the layer
// keeps to itself (a table's hidden id) never comes with it. Where a table's fields are not known
// here (a table of another file, a subquery) the * stays, and the rows read drop that column.
void Parser::spellOutStars(SelectQuery& q) {
    if (q.fromSubquery) return;
    for (SelectItem& item : q.items) {
        if (!item.star) continue;
        QStringList list;
        bool known = true;
        for (const TableRef& t : q.tables) {
            const QString name = t.alias.isEmpty() ? t.name : t.alias;
            if (!item.starQualifier.isEmpty() && item.starQualifier.compare(name, Qt::CaseInsensitive) != 0) continue;
            const auto& columns = tableColumns(t);
            if (columns.empty()) {
                known = false;
                break;
            }
            // Each under its own name, as * names it, so that ORDER BY a name takes the first such column.
            for (const auto& column : columns)
                list << quoteIdentifier(name) + QLatin1Char('.') + quoteIdentifier(column.first) + QStringLiteral(" AS ") + quoteIdentifier(column.first);
        }
        if (known && !list.isEmpty()) item.sql = list.join(QStringLiteral(", "));
    }
}

// A sum of money is money, whatever the sum of whole amounts looks like to SQLite: a Sum of a
// Currency field is Currency.
void Parser::typeSums(SelectQuery& q) {
    for (SelectItem& item : q.items) {
        if (item.summed.isEmpty()) continue;
        for (const TableRef& t : q.tables) {
            const int type = columnType(t, item.summed);
            if (type == 0) continue;
            if (type == dbCurrency) item.fieldType = dbCurrency;
            break;
        }
    }
}

int Parser::columnType(const TableRef& t, const QString& column) {
    for (const auto& [name, type] : tableColumns(t))
        if (name.compare(column, Qt::CaseInsensitive) == 0) return type;
    return 0;
}

int Parser::referenceType(const QStringList& parts) {
    const QString& column = parts.last();
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        if (parts.size() > 1) {
            const QString& qualifier = parts[parts.size() - 2];
            for (const TableRef& t : **scope) {
                const QString& name = t.alias.isEmpty() ? t.name : t.alias;
                if (name.compare(qualifier, Qt::CaseInsensitive) == 0) return columnType(t, column);
            }
            continue;
        }
        int found = 0;
        int type = 0;
        for (const TableRef& t : **scope) {
            const int at = columnType(t, column);
            if (at != 0) {
                ++found;
                type = at;
            }
        }
        if (found == 1) return type;
        if (found > 1) return 0;   // ambiguous: SQLite reports it
    }
    return fieldType(parts);
}

int Parser::fieldType(const QStringList& parts) const {
    // A field is named as the recordset names it ("Notes.Seen" where two tables share a name), or by
    // its own name whatever table it is qualified with.
    const QString dotted = parts.join(QLatin1Char('.'));
    for (const auto& [name, type] : m_fields)
        if (name.compare(dotted, Qt::CaseInsensitive) == 0) return type;
    for (const auto& [name, type] : m_fields)
        if (name.compare(parts.last(), Qt::CaseInsensitive) == 0) return type;
    return 0;
}

Expr Parser::asFieldType(const Expr& given, int fieldType) const {
    // A text literal that meets a Date field is read as CDate reads it.
    const Expr e = valued(given);
    if (e.kind != Expr::String || fieldType != dbDate) return e;
    const QDateTime dt = readDate(e.value);
    if (!dt.isValid()) fail(errTypeMismatch);
    return dateValued(sqlString(isoDateTime(dt)));
}

// What a statement writes into a field goes through the field's conversion: a date into a text
// field as the engine writes a date in text, money as its amount wherever it is no money, and a
// value of another type than the field's converted as the field converts it (a text that reads as
// a number into a number field, any number but 0 into a Yes/No field as -1, a fraction into a
// whole number rounded half to even). A literal is converted here, so that a text that is no
// number is refused before anything is written; any other value as each row is written (jet_store).
Expr Parser::storedIn(const Expr& given, int fieldType, const QString& field) const {
    Expr e = valued(given);
    if (e.kind == Expr::Null || fieldType == 0 || fieldType == dbBinary || fieldType == dbLongBinary) return e;
    if (e.fieldType == dbCurrency && fieldType != dbCurrency) e = plain(e);
    if (isTextType(fieldType)) return dateAsText(e);
    if (storesAsIs(e.fieldType, fieldType)) return e;
    if (e.kind == Expr::Number || e.kind == Expr::String) {
        // Money is read from the digits as written, every other number as the number it is.
        const QVariant written = e.kind == Expr::String || fieldType == dbCurrency ? QVariant(e.value) : QVariant(e.value.toDouble());
        const QVariant stored = statementStorage(written, fieldType, field);
        return made(stored.typeId() == QMetaType::QString ? sqlString(stored.toString()) : numberSql(stored), fieldType, {&e});
    }
    return made(QStringLiteral("jet_store(") + e.sql + QStringLiteral(", ") + QString::number(fieldType) + QStringLiteral(", ") +
                    sqlString(field) + QLatin1Char(')'),
                fieldType, {&e});
}

namespace {
// The type of what a function gives, by its name and the type of its first argument.
int functionType(const QString& name, int argumentType) {
    static const QHash<QString, int> kTypes = [] {
        QHash<QString, int> types;
        for (const char* n : {"cdate", "datevalue", "cvdate", "dateserial", "dateadd"}) types.insert(QLatin1String(n), dbDate);
        for (const char* n : {"year", "month", "day", "hour", "minute", "second", "weekday", "datediff", "datepart", "cint", "clng",
                              "cbyte", "len", "instr", "asc", "strcomp"})
            types.insert(QLatin1String(n), dbLong);
        for (const char* n : {"cdbl", "csng", "sqr", "val"}) types.insert(QLatin1String(n), dbDouble);
        for (const char* n : {"cbool", "isnumeric", "isdate"}) types.insert(QLatin1String(n), dbBoolean);
        for (const char* n : {"str", "cstr", "trim", "ltrim", "rtrim", "ucase", "lcase", "left", "right", "mid", "space", "string",
                              "replace", "chr", "format"})
            types.insert(QLatin1String(n), dbMemo);
        return types;
    }();
    if (const auto it = kTypes.constFind(name); it != kTypes.constEnd()) return *it;
    // Int, Fix, Abs, Sgn and Round keep a whole number whole.
    if (name == QLatin1String("int") || name == QLatin1String("fix") || name == QLatin1String("abs") || name == QLatin1String("sgn") ||
        name == QLatin1String("round"))
        return isWhole(argumentType) ? dbLong : dbDouble;
    return 0;
}
}  // namespace

Expr Parser::functionCall(const QString& written) {
    QString name = written.toLower();
    if (name.endsWith(QLatin1Char('$'))) name.chop(1);
    next();   // (
    std::vector<Expr> args;
    bool star = false;
    if (name == QLatin1String("count") && atSymbol("*")) {
        next();
        star = true;
    } else if (!atSymbol(")")) {
        for (;;) {
            if (atEnd()) failExpression(m_expressionStart);
            args.push_back(expression());
            if (!acceptSymbol(",")) break;
        }
    }
    if (!acceptSymbol(")")) failExpression(m_expressionStart);
    const auto it = functions().constFind(name);
    // Only the engine's own functions run; SQLite's others are not the engine's to offer.
    if (it == functions().constEnd()) fail(errUndefinedFunction, {written});
    const Function& f = *it;
    const qsizetype given = star ? 1 : static_cast<qsizetype>(args.size());
    if (given < f.minArgs || given > f.maxArgs) failExpression(m_expressionStart);
    if (name == QLatin1String("now")) return dateValued(QStringLiteral("datetime('now','localtime')"));
    if (name == QLatin1String("date")) return dateValued(QStringLiteral("(date('now','localtime') || ' 00:00:00')"));
    if (name == QLatin1String("time")) return dateValued(QStringLiteral("('1899-12-30 ' || time('now','localtime'))"));
    if (f.aggregate) {
        m_aggregate = true;
        // An aggregate names no field outside one.
        if (star) return Expr{QStringLiteral("count(*)"), Expr::Other, {}, dbLong};
        const Expr arg = valued(args[0]);
        const QString column = arg.kind == Expr::Column ? arg.value : QString();
        const auto aggregate = [&](const QString& sql, int type) { return Expr{sql, Expr::Other, {}, type, column}; };
        const QString plainArg = plain(arg).sql;
        if (name == QLatin1String("count")) return aggregate(QStringLiteral("count(") + arg.sql + QLatin1Char(')'), dbLong);
        if (name == QLatin1String("sum")) {
            // A sum of money is added up in whole ten-thousandths, exactly.
            if (arg.fieldType == dbCurrency) return aggregate(QStringLiteral("jet_csum(") + arg.sql + QLatin1Char(')'), dbCurrency);
            const int type = isWhole(arg.fieldType) ? dbLong : isNumberType(arg.fieldType) ? dbDouble : 0;
            return aggregate(QStringLiteral("sum(") + plainArg + QLatin1Char(')'), type);
        }
        if (name == QLatin1String("avg")) {
            if (arg.fieldType == dbCurrency) return aggregate(QStringLiteral("jet_cavg(") + arg.sql + QLatin1Char(')'), dbCurrency);
            return aggregate(QStringLiteral("avg(") + plainArg + QLatin1Char(')'), dbDouble);
        }
        // Min, Max, First and Last give one of the values, of their type: money and dates sort as stored.
        return aggregate(QLatin1String(f.sqlite) + QLatin1Char('(') + arg.sql + QLatin1Char(')'), arg.fieldType);
    }
    if (name == QLatin1String("iif")) {
        const Expr& condition = args[0];
        Expr a = valued(args[1]);
        Expr b = valued(args[2]);
        if (a.fieldType != b.fieldType && a.kind != Expr::Null && b.kind != Expr::Null) {
            a = plain(a);
            b = plain(b);
        }
        const int type = a.kind == Expr::Null ? b.fieldType : b.kind == Expr::Null || a.fieldType == b.fieldType ? a.fieldType : 0;
        return made(QStringLiteral("(CASE WHEN ") + condition.sql + QStringLiteral(" THEN ") + a.sql + QStringLiteral(" ELSE ") + b.sql +
                        QStringLiteral(" END)"),
                    type, {&condition, &a, &b});
    }
    if (name == QLatin1String("nz")) {
        Expr a = valued(args[0]);
        Expr b = args.size() > 1 ? valued(args[1]) : Expr{QStringLiteral("''"), Expr::String, {}, dbText};
        if (a.fieldType != b.fieldType) {
            a = plain(a);
            b = plain(b);
        }
        return made(QStringLiteral("IFNULL(") + a.sql + QStringLiteral(", ") + b.sql + QLatin1Char(')'), a.fieldType == b.fieldType ? a.fieldType : 0,
                    {&a, &b});
    }
    if (name == QLatin1String("isnull")) {
        const Expr a = valued(args[0]);
        return made(QStringLiteral("(CASE WHEN ") + a.sql + QStringLiteral(" IS NULL THEN -1 ELSE 0 END)"), dbBoolean, {&a});
    }
    // CCur of money is that money; of anything else its conversion.
    if (name == QLatin1String("ccur")) return money(args[0]);
    QStringList sql;
    std::vector<Expr> plainArgs;
    plainArgs.reserve(args.size());
    for (const Expr& arg : args) {
        plainArgs.push_back(plain(arg));
        // CStr turns a date into text as the engine writes dates in text.
        if (plainArgs.size() == 1 && name == QLatin1String("cstr")) plainArgs.back() = dateAsText(plainArgs.back());
        sql << plainArgs.back().sql;
    }
    Expr e = made(QLatin1String(f.sqlite) + QLatin1Char('(') + sql.join(QStringLiteral(", ")) + QLatin1Char(')'),
                  functionType(name, args.empty() ? 0 : valued(args[0]).fieldType), {});
    for (const Expr& arg : plainArgs)
        if (e.bare.isEmpty()) e.bare = arg.bare;
    return e;
}

// ---------------------------------------------------------------------------------------------

QString Parser::criteria() {
    m_expressionStart = peek().pos;
    if (atEnd()) fail(errSyntaxInExpression);
    const Expr e = expression();
    if (!atEnd() || escapesItsLiterals(e.sql)) fail(errSyntaxInExpression);
    return e.sql;
}

QString Parser::orderList() {
    if (atEnd()) return {};
    const QString sql = orderItems(errSyntaxInOrderBy);
    if (escapesItsLiterals(sql)) fail(errSyntaxInOrderBy);
    return sql;
}

QString Parser::defaultValue() {
    acceptSymbol("=");
    m_expressionStart = peek().pos;
    if (atEnd()) return {};
    const Expr e = valued(expression());
    if (!atEnd() || escapesItsLiterals(e.sql)) fail(errSyntaxInQueryExpression, {m_text});
    return e.sql;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool SelectQuery::singleTable() const {
    return tables.size() == 1 && !hasJoin && !fromSubquery && !distinct && groupBy.isEmpty() && having.isEmpty() &&
           !hasAggregate && unionTail.isEmpty() && !topPercent;
}

QString SelectQuery::columnsSql() const {
    QStringList parts;
    for (const SelectItem& item : items) parts << item.sql;
    return parts.join(QStringLiteral(", "));
}

QString SelectQuery::sql() const {
    QString core = QStringLiteral("SELECT ");
    if (distinct) core += QStringLiteral("DISTINCT ");
    core += columnsSql();
    if (!from.isEmpty()) core += QStringLiteral(" FROM ") + from;
    if (!where.isEmpty()) core += QStringLiteral(" WHERE ") + where;
    if (!groupBy.isEmpty()) core += QStringLiteral(" GROUP BY ") + groupBy;
    if (!having.isEmpty()) core += QStringLiteral(" HAVING ") + having;
    QString out = core + unionTail;
    if (!orderBy.isEmpty()) out += QStringLiteral(" ORDER BY ") + orderBy;
    if (top >= 0) {
        if (topPercent)
            out += QStringLiteral(" LIMIT (SELECT (COUNT(*) * %1 + 99) / 100 FROM (%2))").arg(top).arg(core);
        else
            out += QStringLiteral(" LIMIT %1").arg(top);
    }
    return out;
}

QString Statement::qualifiedTarget() const {
    QString sql;
    if (target.database >= 0) sql = quoteIdentifier(externals[static_cast<size_t>(target.database)].alias) + QLatin1Char('.');
    return sql + quoteIdentifier(target.name);
}

Statement parseStatement(const QString& jetSql, const QString& mainPath, const TableColumns& columns, const TableNames& names) {
    Parser parser(jetSql, errSyntaxInQueryExpression, mainPath, columns, {}, names);
    return parser.statement();
}

QString translateCriteria(const QString& jetExpression, const FieldTypes& fields, const TableColumns& columns, int* marks) {
    Parser parser(jetExpression, errSyntaxInExpression, {}, columns, fields);
    QString sql = parser.criteria();
    if (marks) *marks = parser.parameterCount();
    return sql;
}

QString translateOrderBy(const QString& jetOrder) {
    Parser parser(jetOrder, errSyntaxInOrderBy);
    return parser.orderList();
}

QString translateDefault(const QString& jetExpression) {
    Parser parser(jetExpression, errSyntaxInQueryExpression);
    return parser.defaultValue();
}

ExternalDatabase parseConnect(const QString& connect) {
    ExternalDatabase e;
    const QStringList parts = connect.split(QLatin1Char(';'));
    if (!parts.isEmpty() && !parts.first().trimmed().isEmpty()) throw makeError(errInstallableIsamNotFound, kSource);
    for (int i = 1; i < parts.size(); ++i) {
        const QString& p = parts[i];
        const int eq = static_cast<int>(p.indexOf(QLatin1Char('=')));
        if (eq < 0) continue;
        const QString key = p.left(eq).trimmed().toLower();
        const QString value = p.mid(eq + 1);
        if (key == QLatin1String("database")) e.path = value.trimmed();
        else if (key == QLatin1String("pwd")) e.password = value;
    }
    if (e.path.isEmpty()) {
        // Name what was given, without its password.
        QStringList shown;
        for (const QString& p : parts)
            if (!p.trimmed().startsWith(QLatin1String("pwd"), Qt::CaseInsensitive)) shown << p;
        throw makeError(errInvalidPath, kSource, {shown.join(QLatin1Char(';'))});
    }
    return e;
}

}  // namespace dao::detail
