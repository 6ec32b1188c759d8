// The SQL translator on any text: it either refuses the statement with the engine's error or gives
// SQLite text that is one statement, with no comment outside a literal.
#include "FuzzSupport.h"
#include "dao/DaoError.h"
#include "dao/JetSql.h"

#include <QString>

#include <cstdint>

namespace {

// One statement of SQLite, no comment outside a literal: a ';' may end the text only, and "--" or
// "/*" may stand only inside a string literal or a quoted name.
void checkOneStatement(const QString& sql) {
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote) {
                if (i + 1 < sql.size() && sql[i + 1] == quote) ++i;   // a doubled quote stays inside
                else quote = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') quote = c;
        else if (c == u'[') quote = u']';
        else if (c == u';') FUZZ_CHECK(sql.mid(i + 1).trimmed().isEmpty());
        else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') fuzz::fail("a -- comment outside a literal");
        else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') fuzz::fail("a /* comment outside a literal");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const dao::detail::Statement s = dao::detail::parseStatement(text);
        for (const QString& piece : {s.select.sql(), s.valuesSql, s.updateSet, s.where}) checkOneStatement(piece);
    } catch (const dao::DaoError&) {
        // A statement the engine refuses, with its number: the answer for most random text.
    }
    try {
        checkOneStatement(dao::detail::translateCriteria(text));
    } catch (const dao::DaoError&) {
        // Criteria the engine refuses.
    }
    return 0;
}
