#include "detail/Keyset.h"

#include "detail/Engine.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace dao::detail {

Keyset::Keyset(const RecordsetSql& sql, const QVariantList& parameters, std::function<Connection&()> connection, const QString& source)
    : m_sql(sql), m_parameters(parameters), m_connection(std::move(connection)), m_source(source) {}

Keyset::~Keyset() = default;

void Keyset::restart(bool empty) {
    keys.clear();
    deleted.clear();
    m_byKeyValid = false;
    initialSize = 0;
    m_nextRead = kFirstKeys;
    complete = empty;
}

void Keyset::compileFirstRead() {
    Stmt compile(m_connection(), m_sql.firstKeysSql(kFirstKeys), m_parameters.isEmpty(), ErrorContext::Query, m_source);
}

void Keyset::waitForFirstRead() {
    m_connection().addUnreadKeyset(this, [this] { readKeysThrough(0); });
}

void Keyset::stopWaiting() { m_connection().removeUnreadKeyset(this); }

void Keyset::release() {
    keys.clear();
    keys.shrink_to_fit();
}

long Keyset::positionOfRank(long r) const {
    long p = r;
    for (long d : deleted) {
        if (d <= p) ++p;
        else break;
    }
    return p;
}

long Keyset::visibleIn(long a, long b) const {
    if (b < a) return 0;
    const auto lo = std::lower_bound(deleted.begin(), deleted.end(), a);
    const auto hi = std::upper_bound(deleted.begin(), deleted.end(), b);
    return (b - a + 1) - static_cast<long>(hi - lo);
}

long Keyset::positionOfKey(qint64 key) {
    if (keysSorted) {
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        return it != keys.end() && *it == key ? static_cast<long>(it - keys.begin()) : -1;
    }
    if (!m_byKeyValid) {
        // One look-up (a FindFirst after MoveLast) costs a scan of the ids, far less than making
        // the map; the map is made once a recordset has asked more often than that.
        if (m_keyScans < kScansBeforeMap) {
            ++m_keyScans;
            const auto it = std::find(keys.begin(), keys.end(), key);
            return it != keys.end() ? static_cast<long>(it - keys.begin()) : -1;
        }
        mapKeys();
    }
    if (!m_byKeyDirect.empty()) {
        const quint64 at = static_cast<quint64>(key) - static_cast<quint64>(m_byKeyBase);
        return key >= m_byKeyBase && at < m_byKeyDirect.size() ? m_byKeyDirect[static_cast<size_t>(at)] : -1;
    }
    const auto it = std::lower_bound(m_byKey.begin(), m_byKey.end(), std::make_pair(key, -1L));
    return it != m_byKey.end() && it->first == key ? it->second : -1;
}

void Keyset::mapKeys() {
    m_byKey.clear();
    m_byKeyDirect.clear();
    m_byKeyValid = true;
    if (keys.empty()) return;
    const auto [lo, hi] = std::minmax_element(keys.begin(), keys.end());
    // Counted without a sign: ids from the smallest to the largest there is span more than 64 bits.
    const quint64 span = static_cast<quint64>(*hi) - static_cast<quint64>(*lo);
    if (span < 4 * static_cast<quint64>(keys.size()) + 4096 && keys.size() < size_t(INT32_MAX)) {
        // One pass over the ids: no sort.
        m_byKeyBase = *lo;
        m_byKeyDirect.assign(static_cast<size_t>(span) + 1, -1);
        for (size_t i = keys.size(); i-- > 0;)   // backwards: an id twice gives its first position
            m_byKeyDirect[static_cast<size_t>(static_cast<quint64>(keys[i]) - static_cast<quint64>(m_byKeyBase))] = static_cast<qint32>(i);
        return;
    }
    m_byKey.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) m_byKey.emplace_back(keys[i], static_cast<long>(i));
    std::sort(m_byKey.begin(), m_byKey.end());
}

long Keyset::visibleCount() {
    readAllKeys();
    return visibleLoaded();
}

bool Keyset::isEmpty() {
    while (visibleLoaded() == 0 && !complete) readKeysThrough(size());
    return visibleLoaded() == 0;
}

long Keyset::nextVisible(long p) {
    readKeysThrough(p);
    while (p < size() && isDeleted(p)) readKeysThrough(++p);
    return p < size() ? p : -1;
}

long Keyset::previousVisible(long p) {
    if (p >= size()) {
        readAllKeys();
        p = size() - 1;
    }
    while (p >= 0 && isDeleted(p)) --p;
    return p;
}

void Keyset::markDeleted(long p) { deleted.insert(std::lower_bound(deleted.begin(), deleted.end(), p), p); }

void Keyset::readKeysThrough(long p) {
    while (!complete && p >= size()) {
        readKeys(std::max(m_nextRead, p - size() + 1));
        m_nextRead = std::min(m_nextRead * 4, kMostKeysAtOnce);
    }
}

void Keyset::readAllKeys() {
    if (!complete) readKeys(-1);
}

long Keyset::findKey(qint64 key) {
    long p = positionOfKey(key);
    while (p < 0 && !complete) {
        const long from = size();
        readKeysThrough(from);
        for (long i = from; i < size(); ++i)
            if (keys[static_cast<size_t>(i)] == key) return i;
    }
    return p;
}

// Reads `count` more ids of the query (all the rest when count < 0).
void Keyset::readKeys(long count) {
    Connection& c = m_connection();
    const long long limit = m_sql.limit;
    if (limit >= 0) {
        const long left = static_cast<long>(limit) - initialSize;
        if (count < 0 || count > left) count = left;
    }
    if (count == 0) {
        complete = true;
        return;
    }
    const bool unchanged = c.totalChanges() == keysetChanges && c.dataVersion() == keysetDataVersion;
    QString sql;
    bool merge = false;
    // All the rest of a condition's ids in row id order: asked for that order, SQLite walks the
    // whole table rather than the index that serves the condition, so they are read in the
    // index's order and sorted here.
    const bool sortHere = count < 0 && m_sql.rowidOrder() && !m_sql.materialized && !m_sql.whereSql.isEmpty();
    if (sortHere) {
        sql = m_sql.conditionKeysSql();
    } else if (m_sql.rowidOrder() && initialSize > 0) {
        // Row ids ascend: continue after the last one read.
        sql = m_sql.keysAfterSql(keys[static_cast<size_t>(initialSize - 1)]);
        if (count > 0) sql += QStringLiteral(" LIMIT %1").arg(count);
    } else if (initialSize == 0 || unchanged) {
        sql = m_sql.keysetSql();
        if (count > 0 || initialSize > 0) sql += QStringLiteral(" LIMIT %1").arg(count);
        if (initialSize > 0) sql += QStringLiteral(" OFFSET %1").arg(initialSize);
    } else {
        // The rows moved since the first read: read the whole order, keep the ids read already.
        sql = m_sql.keysetSql();
        if (limit >= 0) sql += QStringLiteral(" LIMIT %1").arg(limit);
        merge = true;
        count = -1;
    }
    if (initialSize == 0) {
        keysetChanges = c.totalChanges();
        keysetDataVersion = c.dataVersion();
    }
    KeyVector already;
    if (merge) {
        already.assign(keys.begin(), keys.end());
        std::sort(already.begin(), already.end());
    }
    // The first read of a source is the same text every time it opens: worth keeping prepared.
    long read = 0;
    try {
        if (count < 0 && !merge && m_sql.rowidOrder() && m_sql.whereSql.isEmpty() && writeDenseKeys()) {
            read = size() - initialSize;
        } else {
            if (count < 0) reserveForAllKeys();
            Stmt s(c, sql, initialSize == 0 && m_parameters.isEmpty(), ErrorContext::Query, m_source);
            if (!m_sql.materialized) s.bindAll(m_parameters);
            if (sortHere) {
                const qint64 after = initialSize > 0 ? keys[static_cast<size_t>(initialSize - 1)] : std::numeric_limits<qint64>::min();
                std::vector<qint64> rest;
                while (s.step())
                    if (const qint64 key = s.int64(0); key > after) rest.push_back(key);
                std::sort(rest.begin(), rest.end());
                for (const qint64 key : rest) appendKey(key);
                read = static_cast<long>(rest.size());
            } else {
                while (s.step()) {
                    const qint64 key = s.int64(0);
                    ++read;
                    if (merge && std::binary_search(already.begin(), already.end(), key)) continue;
                    appendKey(key);
                }
            }
        }
    } catch (...) {
        // Nothing half read stays: the next read starts where this one did.
        keys.resize(static_cast<size_t>(initialSize));
        m_reservedForAll = false;
        m_byKeyValid = false;
        if (initialSize == 0) waitForFirstRead();
        throw;
    }
    if (initialSize == 0) c.removeUnreadKeyset(this);
    initialSize = size();
    if (count < 0 || read < count) complete = true;
    if (m_reservedForAll) {
        m_reservedForAll = false;
        if (keys.capacity() > 2 * keys.size() + kAddedRoom) keys.shrink_to_fit();
    }
    // A whole keyset out of id order (a query's order): each position by id is made now, in one
    // pass beside the read, so that the first search after a MoveLast does not scan every id.
    if (complete && !keysSorted && count < 0 && !merge) mapKeys();
}

// The whole keyset of every row in row-id order, when the row ids run without a gap (as many rows
// as the span of their ids, counted in one read): that run of numbers, written out instead of read
// row by row. Ids read already must be the first of that run, so that the rest follows on from
// them. Otherwise room is made for the count, and false says the ids are still to be read.
bool Keyset::writeDenseKeys() {
    const long have = size();
    const long long limit = m_sql.limit;
    if (have > 0 && (limit >= 0 || !keysSorted)) return false;
    Stmt s(m_connection(), m_sql.countAndSpanSql(), true, ErrorContext::Query, m_source);
    if (!s.step()) return false;
    const qint64 rows = s.int64(0);
    if (rows <= 0) return have == 0;   // an empty table: no ids
    const qint64 low = s.int64(1);
    const qint64 high = s.int64(2);
    const qint64 wanted = limit >= 0 ? std::min<qint64>(rows, limit) : rows;
    const bool dense = static_cast<quint64>(high) - static_cast<quint64>(low) == static_cast<quint64>(rows - 1);
    const bool firstOfRun = have == 0 || (have <= rows && keys[0] == low &&
                                          static_cast<quint64>(keys[static_cast<size_t>(have - 1)]) - static_cast<quint64>(low) ==
                                              static_cast<quint64>(have - 1));
    if (!dense || !firstOfRun) {
        if (have == 0) reserveRoom(wanted);
        return false;
    }
    keys.reserve(static_cast<size_t>(wanted) + kAddedRoom);
    keys.resize(static_cast<size_t>(wanted));
    std::iota(keys.begin() + have, keys.end(), static_cast<qint64>(static_cast<quint64>(low) + static_cast<quint64>(have)));
    m_byKeyValid = false;
    return true;
}

// Before the rest of the keyset is read in one go: room for every id it can hold, so that the ids
// are written once into memory taken once instead of being copied at each growth of the vector.
// Without a condition the query has at most as many rows as the span of the table's row ids, found
// by two index seeks; the room not used is address space only, and is given back when the ids turn
// out to be far fewer (row ids spread apart by deletions).
void Keyset::reserveForAllKeys() {
    if (!m_sql.whereSql.isEmpty() || m_reservedForAll) return;
    Stmt s(m_connection(), m_sql.spanSql(), true, ErrorContext::Query, m_source);
    if (!s.step() || s.isNull(0)) return;
    long long most = s.int64(0);
    if (m_sql.limit >= 0) most = std::min(most, m_sql.limit);
    reserveRoom(most);
}

// Room for `most` ids and the rows added after them, within the bound on what is reserved.
void Keyset::reserveRoom(long long most) {
    if (most <= 0 || most > kMostKeysReserved) return;
    m_reservedForAll = true;
    keys.reserve(static_cast<size_t>(most) + kAddedRoom);
}

}  // namespace dao::detail
