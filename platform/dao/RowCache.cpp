#include "detail/RowCache.h"

#include "DaoError.h"

#include <algorithm>

namespace dao::detail {

RowCache::RowCache(Keyset& keyset, const RecordsetSql& sql, std::function<Connection&()> connection, FieldReader fields, const QString& source)
    : m_keyset(keyset), m_sql(sql), m_connection(std::move(connection)), m_fields(std::move(fields)), m_source(source) {}

void RowCache::take(Stmt& s, CachedRow& r) {
    r.missing = false;
    r.stale = false;
    r.failed.clear();
    m_fields.row(s, r.values);
}

void RowCache::fetch(long first, long count) {
    try {
        fetchBlock(first, count);
    } catch (const DaoError& e) {
        if (count == 1 || !raisedByRowValues(e)) throw;
        fetchRowByRow(first, count);
    }
}

void RowCache::fetchRowByRow(long first, long count) {
    Block& block = takeBlock(count);
    for (long i = 0; i < count; ++i) {
        CachedRow& row = block.rows[static_cast<size_t>(i)];
        try {
            readOne(m_keyset.key(first + i), row);
        } catch (const DaoError& e) {
            // Fields that cannot be read one by one: the row raises its error whenever it is read.
            if (!raisedByRowValues(e)) throw;
            row.missing = false;
            row.stale = true;
            row.values.clear();
        }
    }
    block.first = first;
    block.stamp = ++m_stampCounter;
}

// A block for count rows, holding none yet. The oldest block's rows are reused, so reading in
// sequence allocates little.
RowCache::Block& RowCache::takeBlock(long count) {
    Block* target = nullptr;
    if (m_blocks.size() < kCachedBlocks) {
        m_blocks.emplace_back();
        target = &m_blocks.back();
    } else {
        target = &*std::min_element(m_blocks.begin(), m_blocks.end(), [](const Block& a, const Block& b) { return a.stamp < b.stamp; });
    }
    Block& block = *target;
    block.first = -1;
    block.read = m_connection().mark();
    block.rows.resize(static_cast<size_t>(count));
    for (auto& r : block.rows) {
        r.missing = true;
        r.stale = false;
    }
    return block;
}

void RowCache::fetchBlock(long first, long count) {
    Connection& c = m_connection();
    const KeyVector& keys = m_keyset.keys;
    Block& block = takeBlock(count);
    if (m_byId && !m_sql.materialized) {
        for (long i = 0; i < count; ++i) {
            CachedRow& r = block.rows[static_cast<size_t>(i)];
            r.failed.clear();
            r.missing = !m_byId(keys[static_cast<size_t>(first + i)], r.values);
        }
    } else if (m_sql.materialized) {
        Stmt s(c, m_sql.fetchSql(count), true, ErrorContext::Query, m_source);
        s.bindInt64(1, keys[static_cast<size_t>(first)]);
        s.bindInt64(2, keys[static_cast<size_t>(first + count - 1)]);
        while (s.step()) {
            const long p = m_keyset.positionOfKey(s.int64(0));
            if (p >= first && p < first + count) take(s, block.rows[static_cast<size_t>(p - first)]);
        }
    } else if (count > 1 && m_keyset.keysSorted && keys[static_cast<size_t>(first + count - 1)] - keys[static_cast<size_t>(first)] < 2 * count) {
        // Ids close together in order (a table read in its own order): one range, not a list.
        Stmt s(c, m_sql.rangeSql(), true, ErrorContext::Query, m_source);
        s.bindInt64(1, keys[static_cast<size_t>(first)]);
        s.bindInt64(2, keys[static_cast<size_t>(first + count - 1)]);
        const auto from = keys.begin() + first;
        const auto to = from + count;
        // The rows come in id order, as the ids lie: each is looked for after the one before.
        auto next = from;
        while (s.step()) {
            const qint64 key = s.int64(0);
            const auto at = std::lower_bound(next, to, key);
            if (at == to) break;
            if (*at == key) {
                take(s, block.rows[static_cast<size_t>(at - from)]);
                next = at + 1;
            } else {
                next = at;
            }
        }
    } else if (count == 1) {
        Stmt s(c, m_sql.oneRowSql(), true, ErrorContext::Query, m_source);
        s.bindInt64(1, keys[static_cast<size_t>(first)]);
        if (s.step()) take(s, block.rows[0]);
    } else {
        Stmt s(c, m_sql.fetchSql(kBlockSize), true, ErrorContext::Query, m_source);
        for (long i = 0; i < kBlockSize; ++i) {
            if (i < count) s.bindInt64(static_cast<int>(i + 1), keys[static_cast<size_t>(first + i)]);
            else s.bind(static_cast<int>(i + 1), QVariant());
        }
        while (s.step()) {
            const qint64 key = s.int64(0);
            for (long i = 0; i < count; ++i)
                if (keys[static_cast<size_t>(first + i)] == key && block.rows[static_cast<size_t>(i)].missing) {
                    take(s, block.rows[static_cast<size_t>(i)]);
                    break;
                }
        }
    }
    block.first = first;
    block.stamp = ++m_stampCounter;
}

void RowCache::readOne(qint64 key, CachedRow& r) {
    r.stale = false;
    r.missing = true;
    r.values.clear();
    r.failed.clear();
    if (m_byId && !m_sql.materialized) {
        r.missing = !m_byId(key, r.values);
        return;
    }
    try {
        Stmt s(m_connection(), m_sql.oneRowSql(), true, ErrorContext::Query, m_source);
        s.bindInt64(1, key);
        if (m_sql.materialized) s.bindInt64(2, key);   // its text reads a range of row ids
        if (!s.step()) return;
        m_fields.row(s, r.values);
        r.missing = false;
    } catch (const DaoError& e) {
        if (!raisedByRowValues(e) || static_cast<size_t>(m_sql.fetchItems.size()) != m_fields.count()) throw;
        readByFields(r, key);
    }
}

void RowCache::readByFields(CachedRow& r, qint64 key) {
    r.values.clear();
    r.failed.clear();
    const int fields = static_cast<int>(m_fields.count());
    for (int i = 0; i < fields; ++i) {
        r.values.emplace_back();
        try {
            Stmt s(m_connection(), m_sql.fieldSql(i), false, ErrorContext::Query, m_source);
            s.bindInt64(1, key);
            if (!s.step()) {
                r.values.clear();
                r.failed.clear();
                return;   // gone meanwhile
            }
            r.values.back() = m_fields.field(s, i);
        } catch (const DaoError& e) {
            if (!raisedByRowValues(e)) throw;
            r.failed.emplace_back(i, e);
        }
    }
    r.missing = false;
}

const CachedRow& RowCache::row(long p) {
    // The block read from last holds the row most often (its fields are read one after another).
    if (m_lastBlock < m_blocks.size()) {
        Block& b = m_blocks[m_lastBlock];
        if (CachedRow* r = b.holding(p); r && !r->stale) {
            b.stamp = ++m_stampCounter;
            m_lastRead = p;
            return *r;
        }
    }
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        Block& b = m_blocks[i];
        if (CachedRow* r = b.holding(p)) {
            b.stamp = ++m_stampCounter;
            m_lastRead = p;
            m_lastBlock = i;
            if (r->stale) readOne(m_keyset.key(p), *r);
            return *r;
        }
    }
    long first = p;
    long count = 1;
    if (p == m_lastRead + 1) {
        count = std::min<long>(m_runBlock, m_keyset.size() - p);
        // Longer blocks only where the rows are read as one range of ids (or one by one from a
        // back end): a list of ids is bound one parameter each, at most kBlockSize.
        const KeyVector& keys = m_keyset.keys;
        const bool range = (m_byId && !m_sql.materialized) || m_sql.materialized ||
                           (m_keyset.keysSorted && count > 1 && keys[static_cast<size_t>(p + count - 1)] - keys[static_cast<size_t>(p)] < 2 * count);
        if (range) m_runBlock = std::min<long>(2 * m_runBlock, kLongestBlock);
        else count = std::min<long>(count, kBlockSize);
    } else if (p == m_lastRead - 1) {
        first = std::max<long>(0, p - kBlockSize + 1);
        count = p - first + 1;
        m_runBlock = kBlockSize;
    } else {
        m_runBlock = kBlockSize;
    }
    fetch(first, count);
    m_lastRead = p;
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (Block& b = m_blocks[i]; b.first == first && b.stamp == m_stampCounter) {
            m_lastBlock = i;
            CachedRow& r = b.rows[static_cast<size_t>(p - first)];
            if (r.stale) readOne(m_keyset.key(p), r);
            return r;
        }
    throw makeError(errReserved, m_source, {QStringLiteral("row cache")});
}

void RowCache::forget(long p) {
    for (auto& b : m_blocks)
        if (CachedRow* r = b.holding(p)) r->stale = true;
}

}  // namespace dao::detail
