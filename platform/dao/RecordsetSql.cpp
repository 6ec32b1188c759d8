#include "detail/RecordsetSql.h"

#include "detail/Engine.h"

#include <QRegularExpression>

namespace dao::detail {

namespace {
QString andWhere(const QString& where, const QString& more) {
    return where.isEmpty() ? more : QLatin1Char('(') + where + QStringLiteral(") AND ") + more;
}
}  // namespace

// ---- the keyset

QString RecordsetSql::orderBy() const {
    if (materialized) return QStringLiteral("rowid");
    return orderSql.isEmpty() ? rowidSql : totalOrder;
}

QString RecordsetSql::keysetSql(const QString& extraWhere) const {
    if (materialized)
        return QStringLiteral("SELECT rowid FROM %1%2 ORDER BY rowid").arg(fromSql, extraWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + extraWhere);
    QString where = whereSql;
    if (!extraWhere.isEmpty()) where = andWhere(where, extraWhere);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(rowidSql, fromSql);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return sql + QStringLiteral(" ORDER BY ") + orderBy();
}

QString RecordsetSql::firstKeysSql(long firstKeys) const {
    return keysetSql() + QStringLiteral(" LIMIT %1").arg(limit >= 0 ? std::min<long long>(limit, firstKeys) : firstKeys);
}

QString RecordsetSql::conditionKeysSql() const { return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(rowidSql, fromSql, whereSql); }

QString RecordsetSql::keysAfterSql(qint64 after) const { return keysetSql(QStringLiteral("%1 > %2").arg(rowidSql).arg(after)); }

QString RecordsetSql::countAndSpanSql() const {
    return QStringLiteral("SELECT (SELECT count(*) FROM %2), (SELECT min(%1) FROM %2), (SELECT max(%1) FROM %2)").arg(rowidSql, fromSql);
}

QString RecordsetSql::spanSql() const {
    return QStringLiteral("SELECT (SELECT max(%1) FROM %2) - (SELECT min(%1) FROM %2) + 1").arg(rowidSql, fromSql);
}

// ---- the rows

QString RecordsetSql::fetchSql(int count) const {
    if (materialized) return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2").arg(fetchList, fromSql);
    QString marks;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) marks += QLatin1Char(',');
        marks += QLatin1Char('?') + QString::number(i);
    }
    return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 %4").arg(rowidSql, fetchList, fromSql,
                                                                     count == 1 ? QStringLiteral("= ?1") : QStringLiteral("IN (") + marks + QLatin1Char(')'));
}

QString RecordsetSql::rangeSql() const {
    return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 BETWEEN ?1 AND ?2").arg(rowidSql, fetchList, fromSql);
}

// The copies held with the text make any change to the texts it came from a new string.
const QString& RecordsetSql::oneRowSql() const {
    if (m_oneRow.sql.isEmpty() || m_oneRow.fetchList.constData() != fetchList.constData() ||
        m_oneRow.fromSql.constData() != fromSql.constData() || m_oneRow.rowidSql.constData() != rowidSql.constData() ||
        m_oneRow.materialized != materialized) {
        m_oneRow = {fetchSql(1), fetchList, fromSql, rowidSql, materialized};
    }
    return m_oneRow.sql;
}

QString RecordsetSql::fieldSql(int field) const {
    const QString idSql = materialized ? QStringLiteral("rowid") : rowidSql;
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1").arg(fetchItems[field], fromSql, idSql);
}

// ---- searches

QString RecordsetSql::findSql(const QString& criteria) const {
    if (materialized) return QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(fromSql, criteria);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(rowidSql, fromSql, andWhere(whereSql, criteria));
}

QString RecordsetSql::findFirstSql(const QString& criteria) const {
    return findSql(criteria) + QStringLiteral(" ORDER BY ") + orderBy() + QStringLiteral(" LIMIT 1");
}

QString RecordsetSql::findByFieldNamesSql(const QString& criteria) const {
    QString inner = QStringLiteral("SELECT %1 AS dao_key, %2 FROM %3").arg(rowidSql, fetchList, fromSql);
    if (!whereSql.isEmpty()) inner += QStringLiteral(" WHERE ") + whereSql;
    return QStringLiteral("SELECT dao_key FROM (%1) WHERE %2").arg(inner, criteria);
}

QString RecordsetSql::seekSql(const QStringList& columns, const QString& comparison, const QStringList& order, bool descending) const {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?%1").arg(i + 1);
    QString condition;
    if (comparison == QLatin1String("=")) {
        QStringList parts;
        for (int i = 0; i < columns.size(); ++i) parts << columns[i] + QStringLiteral(" = ") + marks[i];
        condition = parts.join(QStringLiteral(" AND "));
    } else {
        condition = QStringLiteral("(%1) %2 (%3)").arg(columns.join(QStringLiteral(", ")), comparison, marks.join(QStringLiteral(", ")));
    }
    return QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3, rowid%4 LIMIT 1")
        .arg(fromSql, condition, order.join(QStringLiteral(", ")), descending ? QStringLiteral(" DESC") : QString());
}

// ---- the copy of a snapshot's rows

QString RecordsetSql::probeSql(const QString& columns) const {
    return QStringLiteral("SELECT %1, %2 FROM %3 WHERE 0").arg(rowidSql, columns, fromSql);
}

QString RecordsetSql::createCopySql(const QString& table, const QStringList& columns) {
    return QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(quoteIdentifier(table), columns.join(QStringLiteral(", ")));
}

QString RecordsetSql::fillCopySql(const QString& query) const { return QStringLiteral("INSERT INTO %1 %2").arg(fromSql, query); }

QString RecordsetSql::emptyCopySql() const { return QStringLiteral("DELETE FROM ") + fromSql; }

QString RecordsetSql::dropCopySql() const { return QStringLiteral("DROP TABLE IF EXISTS ") + fromSql; }

// ---- writes to the base table

QString RecordsetSql::qualifier() const {
    QString q = rowidSql;
    q.chop(static_cast<int>(qstrlen(".rowid")));
    return q;
}

QString RecordsetSql::editSql(const QStringList& baseColumns) const {
    return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?1").arg(fetchList, baseColumns.join(QStringLiteral(", ")), fromSql, rowidSql);
}

QString RecordsetSql::unchangedCondition(const QStringList& columns, int first) {
    QStringList unchanged;
    for (int i = 0; i < columns.size(); ++i) unchanged << QStringLiteral("%1 IS ?%2 COLLATE BINARY").arg(columns[i]).arg(first + i);
    return unchanged.join(QStringLiteral(" AND "));
}

QString RecordsetSql::updateSql(const QStringList& sets, const QStringList& returned, int keyMark, const QStringList& allColumns) const {
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3 AND %4 RETURNING %5")
        .arg(quoteIdentifier(baseTable), sets.join(QLatin1Char(',')))
        .arg(keyMark)
        .arg(unchangedCondition(allColumns, keyMark + 1), returned.join(QLatin1Char(',')));
}

QString RecordsetSql::stillUnchangedSql(const QStringList& allColumns) const {
    return QStringLiteral("SELECT 1 FROM %1 WHERE rowid=?1 AND %2").arg(quoteIdentifier(baseTable), unchangedCondition(allColumns, 2));
}

QString RecordsetSql::defaultsSql(const QStringList& defaults) { return QStringLiteral("SELECT ") + defaults.join(QStringLiteral(", ")); }

QString RecordsetSql::insertSql(const QStringList& columns, const QStringList& marks) const {
    const QString table = quoteIdentifier(baseTable);
    if (columns.isEmpty()) return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

QString RecordsetSql::deleteSql() const { return QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(quoteIdentifier(baseTable)); }

QString RecordsetSql::existsSql() const { return QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(quoteIdentifier(baseTable)); }

QString totalOrderOf(const TableInfo& table, const QString& orderSql, const QString& rowidSql) {
    QStringList terms;
    int depth = 0;
    bool quoted = false;
    int from = 0;
    for (int i = 0; i < orderSql.size(); ++i) {
        const QChar ch = orderSql[i];
        if (ch == QLatin1Char('"')) quoted = !quoted;
        else if (!quoted && ch == QLatin1Char('(')) ++depth;
        else if (!quoted && ch == QLatin1Char(')')) --depth;
        else if (!quoted && depth == 0 && ch == QLatin1Char(',')) {
            terms << orderSql.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    terms << orderSql.mid(from).trimmed();
    static const QRegularExpression kTerm(QStringLiteral(R"re(^(?:(?:"[^"]*"|\w+)\.)?(?:"([^"]*)"|\[([^\]]*)\]|(\w+))(?:\s+COLLATE\s+\w+)?(?:\s+(ASC|DESC))?$)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    int descending = -1;   // all terms one way: 0 ascending, 1 descending
    for (const QString& term : terms) {
        const auto m = kTerm.match(term);
        if (!m.hasMatch()) {
            columns.clear();
            break;
        }
        const int desc = m.captured(4).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        if (descending >= 0 && desc != descending) {
            columns.clear();
            break;
        }
        descending = desc;
        columns << m.captured(1) + m.captured(2) + m.captured(3);
    }
    const QString direction = descending == 1 ? QStringLiteral(" DESC") : QString();
    QString qualifier = rowidSql;
    qualifier.chop(static_cast<int>(qstrlen(".rowid")));
    QString total = orderSql;
    for (const IndexInfo& index : table.indexes) {
        if (columns.isEmpty() || index.implicit || index.columns.size() < static_cast<size_t>(columns.size())) continue;
        bool leads = true;
        for (size_t i = 0; i < index.columns.size() && leads; ++i)
            leads = !index.columns[i].second && (i >= static_cast<size_t>(columns.size()) ||
                                                 index.columns[i].first.compare(columns[static_cast<int>(i)], Qt::CaseInsensitive) == 0);
        if (!leads) continue;
        for (size_t i = static_cast<size_t>(columns.size()); i < index.columns.size(); ++i)
            total += QStringLiteral(", ") + qualifier + QLatin1Char('.') + quoteIdentifier(index.columns[i].first) + direction;
        break;
    }
    return total + QStringLiteral(", ") + rowidSql + direction;
}

}  // namespace dao::detail
