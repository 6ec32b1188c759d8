#include "Recordset.h"

#include "DaoError.h"
#include "detail/Engine.h"

#include <QRegularExpression>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <numeric>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dao {

namespace detail {

namespace {
const QString kSource = QStringLiteral("DAO.Recordset");
// Rows read at once while the reading runs in sequence; a jump reads the one row it needs.
constexpr int kBlockSize = 128;
constexpr size_t kCachedBlocks = 8;
// Row ids read when a recordset opens; each further read of the keyset takes four times as many.
constexpr long kFirstKeys = 256;
constexpr long kMostKeysAtOnce = 1L << 20;
// Look-ups of a position by id that scan an unsorted keyset before it gets a map.
constexpr long kScansBeforeMap = 8;
// The most row ids room is made for before the rest of a keyset is read (128 MB of address space),
// and the room left for rows added through the recordset after it.
constexpr long long kMostKeysReserved = 1LL << 24;
constexpr size_t kAddedRoom = 64;
}  // namespace

// Memory for the large arrays of a keyset (a million row ids are 8 MB). Taken from the kernel 4 KB
// at a time, every page costs a fault when it is first written, and on a virtual machine those
// faults can cost more than reading the ids. An array of 2 MB or more is therefore mapped on its own,
// aligned to 2 MB and offered huge pages where the kernel gives them on request (one fault per
// 2 MB); smaller arrays come from the heap as usual.
template <typename T>
struct KeysetAllocator {
    using value_type = T;
    KeysetAllocator() = default;
    template <typename U>
    KeysetAllocator(const KeysetAllocator<U>&) noexcept {}
    static constexpr size_t kHugePage = size_t(2) << 20;
    static size_t mapped(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
#if defined(__linux__)
        if (bytes >= kHugePage) {
            // Mapped with one huge page to spare, then trimmed to a 2 MB boundary at both ends.
            const size_t used = mapped(bytes);
            const size_t length = used + kHugePage;
            void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            const auto start = reinterpret_cast<std::uintptr_t>(p);
            const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
            if (aligned > start) munmap(p, aligned - start);
            if (const size_t tail = length - (aligned - start) - used; tail > 0) munmap(reinterpret_cast<void*>(aligned + used), tail);
            madvise(reinterpret_cast<void*>(aligned), used, MADV_HUGEPAGE);   // a hint: refused, the pages are small
            return reinterpret_cast<T*>(aligned);
        }
#endif
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
#if defined(__linux__)
        if (n * sizeof(T) >= kHugePage) {
            munmap(p, mapped(n * sizeof(T)));
            return;
        }
#endif
        std::allocator<T>().deallocate(p, n);
    }
    template <typename U>
    bool operator==(const KeysetAllocator<U>&) const noexcept { return true; }
};
using KeyVector = std::vector<qint64, KeysetAllocator<qint64>>;

struct FieldMeta {
    QString name;
    QString baseColumn;     // the column of the base table it writes to; empty when computed
    int type = 0;           // 0 while unknown (a computed column before its first value)
    long size = 0;
    bool required = false;
    bool allowZeroLength = true;
    bool autoIncrement = false;
    QString defaultSql;
    bool updatable = false;
};

// The positions of fields by lower-case name; the first of two fields of one name wins.
QHash<QString, int> fieldsByName(const std::vector<FieldMeta>& meta) {
    QHash<QString, int> byName;
    byName.reserve(static_cast<qsizetype>(meta.size()));
    for (size_t i = 0; i < meta.size(); ++i) {
        const QString key = meta[i].name.toLower();
        if (!byName.contains(key)) byName.insert(key, static_cast<int>(i));
    }
    return byName;
}

struct CachedRow {
    bool missing = false;   // deleted elsewhere
    bool stale = false;     // written or moved to again: read afresh, alone, when next wanted
    std::vector<QVariant> values;
    // The fields whose values could not be worked out for this row (a function that failed on its
    // values), with the error each raises when it is read; the row's other fields read as usual.
    std::vector<std::pair<int, DaoError>> failed;
    const QVariant& value(int field) const {
        for (const auto& [at, error] : failed)
            if (at == field) throw error;
        return values[static_cast<size_t>(field)];
    }
};

struct Block {
    long first = 0;
    std::vector<CachedRow> rows;
    quint64 stamp = 0;
    Connection::Mark read;   // where the file stood when the rows were read
    // The block's copy of the row at position p, if it holds one.
    CachedRow* holding(long p) {
        if (first < 0 || p < first || p >= first + static_cast<long>(rows.size())) return nullptr;
        return &rows[static_cast<size_t>(p - first)];
    }
};

struct RecordsetData {
    // An open that fails after its keyset was put on the connection's unread list (a condition
    // that fails on a row) leaves no entry behind for the next change to read.
    ~RecordsetData() {
        if (db && db->connection) db->connection->removeUnreadKeyset(this);
    }
    std::shared_ptr<DatabaseState> db;
    RecordsetSource source;
    int type = dbOpenDynaset;
    int options = 0;
    bool updatable = false;
    bool tableType = false;
    bool materialized = false;
    bool closed = false;

    // The SQL that reads the keyset and the rows.
    QString baseTable;      // the table written to, as stored
    QString rowidSql;       // "T".rowid
    QString fromSql;
    QString whereSql;
    QString orderSql;
    long long limit = -1;
    QString fetchList;      // the select list, one entry per field
    QStringList fetchItems; // the same, an item per field
    QString temporaryTable;
    QVariantList parameters;

    std::vector<FieldMeta> meta;
    dao::Fields fields;

    // Criteria of Find and Filter are read against the fields by their names here, then by the
    // columns of the base table they come from.
    detail::FieldTypes fieldTypes() const {
        detail::FieldTypes types;
        for (const FieldMeta& m : meta) types.emplace_back(m.name, m.type);
        for (const FieldMeta& m : meta)
            if (!m.baseColumn.isEmpty()) types.emplace_back(m.baseColumn, m.type);
        return types;
    }
    QString criteriaSql(const QString& criteria) const;
    // Criteria with ? marks for values bound at each search keep their translation here, by their
    // text, so a search repeated with other values is read and translated once.
    struct MarkedCriteria {
        QString sql;
        int marks = 0;
    };
    QHash<QString, MarkedCriteria> markedCriteria;
    const MarkedCriteria& markedCriteriaSql(const QString& criteria) {
        auto it = markedCriteria.constFind(criteria);
        if (it != markedCriteria.constEnd()) return *it;
        // A handful of shapes is the use; texts that vary with every search do not fill memory.
        if (markedCriteria.size() >= 32) markedCriteria.clear();
        MarkedCriteria m;
        m.sql = translateCriteria(criteria, fieldTypes(), conn().tableColumns(), &m.marks);
        return *markedCriteria.insert(criteria, m);
    }

    // The keyset. It is read as far as the rows are reached: `keys` holds the row ids of the query
    // read so far (complete: all of them), then the rows added here, which only join a complete keyset.
    KeyVector keys;
    bool complete = true;
    long nextRead = kFirstKeys;
    // What the file looked like when the keyset was first read: while it is unchanged the rest of the
    // keyset continues where the last read stopped, otherwise it is read whole and merged.
    qint64 keysetChanges = -1;
    qint64 keysetDataVersion = -1;
    // A record made current by a search beyond the ids read so far: its position is found when needed.
    bool detached = false;
    qint64 detachedKey = 0;
    CachedRow detachedRow;
    bool detachedRowRead = false;
    bool keysSorted = true;
    std::vector<long> deleted;   // positions deleted through this recordset, sorted
    long initialSize = 0;   // the ids that came from the query
    long highWater = -1;
    // The position of each id of an unsorted keyset, made when a recordset keeps asking: positions
    // by id where the ids lie close together (a table's), else the ids sorted with their positions.
    std::vector<std::pair<qint64, long>, KeysetAllocator<std::pair<qint64, long>>> byKey;
    std::vector<qint32, KeysetAllocator<qint32>> byKeyDirect;
    qint64 byKeyBase = 0;
    bool byKeyValid = false;
    long keyScans = 0;   // ids looked for by scanning the keyset

    // Position.
    long pos = -1;
    bool bof = true;
    bool eof = true;
    // Right after an open or a Requery the current record is the first one, but no id has been read
    // yet: the first call that needs the position reads them (locateFirst), and a FindFirst goes
    // straight to its record without them. firstState is where locating put the record.
    bool firstPending = false;
    struct Located {
        long pos = -1;
        bool bof = true;
        bool eof = true;
    } firstState;
    quint64 locations = 0;   // how many times the first record was located
    bool noMatch = false;
    bool hasLastModified = false;
    qint64 lastModifiedKey = 0;

    // The row cache.
    std::vector<Block> blocks;
    quint64 stampCounter = 0;
    long lastRead = -10;
    quint64 generation = 1;

    // The record being edited or added.
    int editMode = dbEditNone;
    std::vector<QVariant> buffer;     // values as Value() returns them
    std::vector<QVariant> pending;    // the storage values of changed fields
    std::vector<bool> dirty;
    std::vector<bool> lastInsertFields;   // the fields of the last INSERT text built
    QString lastInsertSql;
    // The stored values of the edited row's columns as Edit read them: Update writes only while the
    // row still holds them, so a change made meanwhile by another program is never overwritten.
    QStringList baseColumns;        // qualified, as the query reads them
    QStringList baseNames;          // as UPDATE names them
    std::vector<int> baseOfField;   // per field: its column's place in baseColumns, -1 for none
    QString editSql;
    QVariantList editedFrom;
    Connection::Mark editMark;   // where the file stood when Edit read the row
    // Edit took the row from the cache: its stored columns are read by the write that needs them,
    // and these are the values it took, kept to tell whether the row changed meanwhile.
    bool editFromCache = false;
    std::vector<QVariant> editValues;
    // The last UPDATE text built and the fields it writes; the check alone for an edit that changed nothing.
    std::vector<bool> lastUpdateFields;
    QString lastUpdateSql;
    QString unchangedSql;

    // Reads the record to edit, its fields (into `values`) and its stored columns in one statement.
    bool readForEdit(qint64 key, std::vector<QVariant>& values) {
        Connection& c = conn();
        if (baseColumns.isEmpty()) {
            const TableInfo* info = c.table(baseTable);
            if (!info) throw makeError(3078, kSource, {baseTable});
            QString qualifier = rowidSql;
            qualifier.chop(static_cast<int>(qstrlen(".rowid")));
            for (const ColumnInfo& ci : info->columns) {
                baseColumns << qualifier + QLatin1Char('.') + quoteIdentifier(ci.name);
                baseNames << quoteIdentifier(ci.name);
            }
            baseOfField.clear();
            for (const FieldMeta& m : meta) {
                int at = -1;
                for (size_t k = 0; k < info->columns.size() && at < 0 && !m.baseColumn.isEmpty(); ++k)
                    if (info->columns[k].name.compare(m.baseColumn, Qt::CaseInsensitive) == 0) at = static_cast<int>(k);
                baseOfField.push_back(at);
            }
            editSql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?1").arg(fetchList, baseColumns.join(QStringLiteral(", ")), fromSql, rowidSql);
        }
        Stmt s(c, editSql, true, ErrorContext::Query, kSource);
        s.bindInt64(1, key);
        if (!s.step()) return false;
        const int columns = static_cast<int>(meta.size());
        values.clear();
        for (int i = 0; i < columns; ++i) {
            FieldMeta& m = meta[static_cast<size_t>(i)];
            if (m.type == 0 && !s.isNull(i)) learnType(m, s.storageClass(i), i);
            values.emplace_back(s.value(i, m.type));
        }
        editedFrom.clear();
        for (int i = 0; i < baseColumns.size(); ++i) editedFrom << s.value(columns + i, 0);
        return true;
    }

    // Whether a field set during the edit holds what its column held when Edit read it, in the same
    // storage class: writing it would change nothing. Anything in doubt counts as changed.
    bool unchangedSinceEdit(size_t field) const {
        const int at = field < baseOfField.size() ? baseOfField[field] : -1;
        if (at < 0 || at >= editedFrom.size()) return false;
        const QVariant& now = pending[field];
        const QVariant& before = editedFrom[at];
        if (now.isNull() || before.isNull()) return now.isNull() && before.isNull();
        auto integral = [](const QVariant& v) { return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong; };
        if (integral(now) && integral(before)) return now.toLongLong() == before.toLongLong();
        if (now.typeId() != before.typeId()) return false;
        switch (now.typeId()) {
        case QMetaType::QString: return now.toString() == before.toString();   // binary, case and all
        case QMetaType::Double: return now.toDouble() == before.toDouble();
        case QMetaType::QByteArray: return now.toByteArray() == before.toByteArray();
        default: return false;
        }
    }

    // "<column> IS ?n COLLATE BINARY" for every column of the table, numbered from `first`.
    QString unchangedCondition(int first) const {
        QStringList unchanged;
        for (int i = 0; i < baseNames.size(); ++i) unchanged << QStringLiteral("%1 IS ?%2 COLLATE BINARY").arg(baseNames[i]).arg(first + i);
        return unchanged.join(QStringLiteral(" AND "));
    }
    // The UPDATE of the given fields of one row (values ?1.., its row id, then the stored values of
    // all its columns as Edit read them); the text is kept while the same fields are written.
    const QString& updateSql(const std::vector<bool>& written) {
        if (written != lastUpdateFields || lastUpdateSql.isEmpty()) {
            QStringList sets, returned;
            for (size_t i = 0; i < written.size(); ++i) {
                if (!written[i]) continue;
                returned << quoteIdentifier(meta[i].baseColumn);
                sets << returned.back() + QStringLiteral("=?") + QString::number(sets.size() + 1);
            }
            const int keyMark = static_cast<int>(sets.size()) + 1;
            lastUpdateSql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3 AND %4 RETURNING %5")
                                .arg(quoteIdentifier(baseTable), sets.join(QLatin1Char(',')))
                                .arg(keyMark)
                                .arg(unchangedCondition(keyMark + 1), returned.join(QLatin1Char(',')));
            lastUpdateFields = written;
        }
        return lastUpdateSql;
    }
    // Whether the row still holds what Edit read, for an edit that writes nothing.
    const QString& stillUnchangedSql() {
        if (unchangedSql.isEmpty())
            unchangedSql = QStringLiteral("SELECT 1 FROM %1 WHERE rowid=?1 AND %2").arg(quoteIdentifier(baseTable), unchangedCondition(2));
        return unchangedSql;
    }

    // Seek.
    QString indexName;
    std::vector<std::pair<QString, bool>> indexColumns;

    // Filter and Sort for derived recordsets.
    QString filter;
    QString sort;

    // The last search, kept while nothing has changed.
    QString findCriteria;
    QVariantList findValues;
    std::vector<long> findPositions;
    qint64 findChanges = -1;
    qint64 findDataVersion = -1;
    size_t findKeyCount = 0;

    // Listeners to moves. Each is held by a shared pointer so that one removed while it runs
    // finishes its call; alive turns false when the recordset is destroyed.
    struct MoveListener {
        int id = 0;
        std::shared_ptr<std::function<void()>> call;
    };
    std::vector<MoveListener> listeners;
    int nextListenerId = 1;
    int changeDepth = 0;            // public calls under way, one inside another
    bool changePending = false;     // the outermost call must tell the listeners
    quint64 writes = 0;             // records written or deleted through this recordset
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    Connection& conn() const {
        if (closed) throw makeError(3420, kSource);
        return db->conn(kSource);
    }

    // ---- keyset helpers
    long size() const { return static_cast<long>(keys.size()); }
    bool isDeleted(long p) const { return std::binary_search(deleted.begin(), deleted.end(), p); }
    long deletedBefore(long p) const { return static_cast<long>(std::lower_bound(deleted.begin(), deleted.end(), p) - deleted.begin()); }
    long visibleLoaded() const { return size() - static_cast<long>(deleted.size()); }
    long visibleCount() {
        readAllKeys();
        return visibleLoaded();
    }
    bool isEmpty() {
        while (visibleLoaded() == 0 && !complete) readKeysThrough(size());
        return visibleLoaded() == 0;
    }
    long visibleRank(long p) const { return p - deletedBefore(p); }
    long positionOfRank(long r) const {
        long p = r;
        for (long d : deleted) {
            if (d <= p) ++p;
            else break;
        }
        return p;
    }
    long nextVisible(long p) {
        readKeysThrough(p);
        while (p < size() && isDeleted(p)) readKeysThrough(++p);
        return p < size() ? p : -1;
    }
    long previousVisible(long p) {
        if (p >= size()) {
            readAllKeys();
            p = size() - 1;
        }
        while (p >= 0 && isDeleted(p)) --p;
        return p;
    }
    bool hasCurrent() const { return detached || (!bof && !eof && pos >= 0 && pos < size()); }
    long visibleIn(long a, long b) const {   // visible positions in [a, b]
        if (b < a) return 0;
        const auto lo = std::lower_bound(deleted.begin(), deleted.end(), a);
        const auto hi = std::upper_bound(deleted.begin(), deleted.end(), b);
        return (b - a + 1) - static_cast<long>(hi - lo);
    }

    long positionOfKey(qint64 key) {
        if (keysSorted) {
            const auto it = std::lower_bound(keys.begin(), keys.end(), key);
            return it != keys.end() && *it == key ? static_cast<long>(it - keys.begin()) : -1;
        }
        if (!byKeyValid) {
            // One look-up (a FindFirst after MoveLast) costs a scan of the ids, far less than
            // making the map; the map is made once a recordset has asked more often than that.
            if (keyScans < kScansBeforeMap) {
                ++keyScans;
                const auto it = std::find(keys.begin(), keys.end(), key);
                return it != keys.end() ? static_cast<long>(it - keys.begin()) : -1;
            }
            mapKeys();
        }
        if (!byKeyDirect.empty()) {
            const qint64 at = key - byKeyBase;
            return at >= 0 && at < static_cast<qint64>(byKeyDirect.size()) ? byKeyDirect[static_cast<size_t>(at)] : -1;
        }
        const auto it = std::lower_bound(byKey.begin(), byKey.end(), std::make_pair(key, -1L));
        return it != byKey.end() && it->first == key ? it->second : -1;
    }
    void mapKeys() {
        byKey.clear();
        byKeyDirect.clear();
        byKeyValid = true;
        if (keys.empty()) return;
        const auto [lo, hi] = std::minmax_element(keys.begin(), keys.end());
        const qint64 span = *hi - *lo + 1;
        if (span <= 4 * static_cast<qint64>(keys.size()) + 4096 && keys.size() < size_t(INT32_MAX)) {
            // One pass over the ids: no sort.
            byKeyBase = *lo;
            byKeyDirect.assign(static_cast<size_t>(span), -1);
            for (size_t i = keys.size(); i-- > 0;)   // backwards: an id twice gives its first position
                byKeyDirect[static_cast<size_t>(keys[i] - byKeyBase)] = static_cast<qint32>(i);
            return;
        }
        byKey.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) byKey.emplace_back(keys[i], static_cast<long>(i));
        std::sort(byKey.begin(), byKey.end());
    }

    void setPosition(long p) {
        detached = false;
        firstPending = false;
        pos = p;
        bof = eof = false;
        if (p < initialSize) highWater = std::max(highWater, p);
    }

    void appendKey(qint64 key) {
        if (!keys.empty() && key <= keys.back()) keysSorted = false;
        keys.push_back(key);
        byKeyValid = false;
    }

    // Only that row is read again; the rows around it stay cached, so a walk that writes each
    // record in turn reads each one once rather than a block per record.
    void forget(long p) {
        for (auto& b : blocks)
            if (CachedRow* r = b.holding(p)) r->stale = true;
    }
    void forgetAll() { blocks.clear(); }

    // ---- reading rows
    QString fetchSql(int count) const {
        if (materialized)
            return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2").arg(fetchList, fromSql);
        QString marks;
        for (int i = 1; i <= count; ++i) {
            if (i > 1) marks += QLatin1Char(',');
            marks += QLatin1Char('?') + QString::number(i);
        }
        return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 %4").arg(rowidSql, fetchList, fromSql,
                                                                         count == 1 ? QStringLiteral("= ?1") : QStringLiteral("IN (") + marks + QLatin1Char(')'));
    }

    QString rangeSql() const {
        return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 BETWEEN ?1 AND ?2").arg(rowidSql, fetchList, fromSql);
    }

    // A block whose read failed on one row's values (a function that raised for that row alone) is
    // read again a row at a time: each other row is cached as usual, and the row that failed keeps
    // the error with the fields that raised it (readRow).
    void fetch(long first, long count) {
        try {
            fetchBlock(first, count);
        } catch (const DaoError& e) {
            if (count == 1 || !raisedByRowValues(e)) throw;
            fetchRowByRow(first, count);
        }
    }

    void fetchRowByRow(long first, long count) {
        Block& block = takeBlock(count);
        for (long i = 0; i < count; ++i) {
            CachedRow& row = block.rows[static_cast<size_t>(i)];
            try {
                refetch(row, first + i);
            } catch (const DaoError& e) {
                // Fields that cannot be read one by one: the row raises its error whenever it is read.
                if (!raisedByRowValues(e)) throw;
                row.missing = false;
                row.stale = true;
                row.values.clear();
            }
        }
        block.first = first;
        block.stamp = ++stampCounter;
    }

    // A block for count rows, holding none yet. The oldest block's rows are reused, so reading in
    // sequence allocates little.
    Block& takeBlock(long count) {
        Block* target = nullptr;
        if (blocks.size() < kCachedBlocks) {
            blocks.emplace_back();
            target = &blocks.back();
        } else {
            target = &*std::min_element(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.stamp < b.stamp; });
        }
        Block& block = *target;
        block.first = -1;
        block.read = conn().mark();
        block.rows.resize(static_cast<size_t>(count));
        for (auto& r : block.rows) {
            r.missing = true;
            r.stale = false;
        }
        return block;
    }

    void fetchBlock(long first, long count) {
        Connection& c = conn();
        Block& block = takeBlock(count);
        const int columns = static_cast<int>(meta.size());
        auto take = [&](Stmt& s, long index) {
            CachedRow& row = block.rows[static_cast<size_t>(index)];
            row.missing = false;
            row.stale = false;
            row.values.clear();
            row.failed.clear();
            row.values.reserve(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i) {
                FieldMeta& m = meta[static_cast<size_t>(i)];
                if (m.type == 0 && !s.isNull(i + 1)) learnType(m, s.storageClass(i + 1), i);
                row.values.emplace_back(s.value(i + 1, m.type));
            }
        };
        if (materialized) {
            Stmt s(c, fetchSql(count), true, ErrorContext::Query, kSource);
            s.bindInt64(1, keys[static_cast<size_t>(first)]);
            s.bindInt64(2, keys[static_cast<size_t>(first + count - 1)]);
            while (s.step()) {
                const long p = positionOfKey(s.int64(0));
                if (p >= first && p < first + count) take(s, p - first);
            }
        } else if (count > 1 && keysSorted && keys[static_cast<size_t>(first + count - 1)] - keys[static_cast<size_t>(first)] < 2 * count) {
            // Ids close together in order (a table read in its own order): one range, not a list.
            Stmt s(c, rangeSql(), true, ErrorContext::Query, kSource);
            s.bindInt64(1, keys[static_cast<size_t>(first)]);
            s.bindInt64(2, keys[static_cast<size_t>(first + count - 1)]);
            const auto from = keys.begin() + first;
            const auto to = from + count;
            while (s.step()) {
                const auto at = std::lower_bound(from, to, s.int64(0));
                if (at != to && *at == s.int64(0)) take(s, static_cast<long>(at - from));
            }
        } else if (count == 1) {
            Stmt s(c, oneRowSql(), true, ErrorContext::Query, kSource);
            s.bindInt64(1, keys[static_cast<size_t>(first)]);
            if (s.step()) take(s, 0);
        } else {
            Stmt s(c, fetchSql(kBlockSize), true, ErrorContext::Query, kSource);
            for (long i = 0; i < kBlockSize; ++i) {
                if (i < count) s.bindInt64(static_cast<int>(i + 1), keys[static_cast<size_t>(first + i)]);
                else s.bind(static_cast<int>(i + 1), QVariant());
            }
            while (s.step()) {
                const qint64 key = s.int64(0);
                for (long i = 0; i < count; ++i)
                    if (keys[static_cast<size_t>(first + i)] == key && block.rows[static_cast<size_t>(i)].missing) {
                        take(s, i);
                        break;
                    }
            }
        }
        block.first = first;
        block.stamp = ++stampCounter;
    }

    // The text reading one row, kept while the source's texts are the ones it was made from (the
    // copies held here make any change to them a new string).
    const QString& oneRowSql() {
        if (oneRow.sql.isEmpty() || oneRow.fetchList.constData() != fetchList.constData() ||
            oneRow.fromSql.constData() != fromSql.constData() || oneRow.rowidSql.constData() != rowidSql.constData() ||
            oneRow.materialized != materialized) {
            oneRow = {fetchSql(1), fetchList, fromSql, rowidSql, materialized};
        }
        return oneRow.sql;
    }
    struct {
        QString sql, fetchList, fromSql, rowidSql;
        bool materialized = false;
    } oneRow;

    // Reads one cached row again from its table.
    void refetch(CachedRow& r, long p) { readRow(r, keys[static_cast<size_t>(p)]); }

    // Reads the row of an id into r. A row whose values fail to be worked out is read again a field
    // at a time, so that the error stays with the fields that raised it.
    void readRow(CachedRow& r, qint64 key) {
        r.stale = false;
        r.missing = true;
        r.values.clear();
        r.failed.clear();
        try {
            Stmt s(conn(), oneRowSql(), true, ErrorContext::Query, kSource);
            s.bindInt64(1, key);
            if (materialized) s.bindInt64(2, key);   // its text reads a range of row ids
            if (!s.step()) return;
            const int columns = static_cast<int>(meta.size());
            r.values.reserve(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i) {
                FieldMeta& m = meta[static_cast<size_t>(i)];
                if (m.type == 0 && !s.isNull(i + 1)) learnType(m, s.storageClass(i + 1), i);
                r.values.emplace_back(s.value(i + 1, m.type));
            }
            r.missing = false;
        } catch (const DaoError& e) {
            if (!raisedByRowValues(e) || static_cast<size_t>(fetchItems.size()) != meta.size()) throw;
            readRowByFields(r, key);
        }
    }

    void readRowByFields(CachedRow& r, qint64 key) {
        r.values.clear();
        r.failed.clear();
        const QString idSql = materialized ? QStringLiteral("rowid") : rowidSql;
        for (int i = 0; i < static_cast<int>(meta.size()); ++i) {
            FieldMeta& m = meta[static_cast<size_t>(i)];
            r.values.emplace_back();
            try {
                Stmt s(conn(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1").arg(fetchItems[i], fromSql, idSql), false,
                       ErrorContext::Query, kSource);
                s.bindInt64(1, key);
                if (!s.step()) {
                    r.values.clear();
                    r.failed.clear();
                    return;   // gone meanwhile
                }
                if (m.type == 0 && !s.isNull(0)) learnType(m, s.storageClass(0), i);
                r.values.back() = s.value(0, m.type);
            } catch (const DaoError& e) {
                if (!raisedByRowValues(e)) throw;
                r.failed.emplace_back(i, e);
            }
        }
        r.missing = false;
    }

    void learnType(FieldMeta& m, int storage, int column) {
        switch (storage) {
        case SQLITE_INTEGER: m.type = dbLong; m.size = 4; break;
        case SQLITE_FLOAT: m.type = dbDouble; m.size = 8; break;
        case SQLITE_BLOB: m.type = dbLongBinary; m.size = 0; break;
        default: m.type = dbText; m.size = 255; break;
        }
        if (Field* f = fields.made(column)) {
            f->m_type = m.type;
            f->m_size = m.size;
        }
        markedCriteria.clear();
    }

    const CachedRow& row(long p) {
        for (auto& b : blocks) {
            if (CachedRow* r = b.holding(p)) {
                b.stamp = ++stampCounter;
                lastRead = p;
                if (r->stale) refetch(*r, p);
                return *r;
            }
        }
        long first = p;
        long count = 1;
        if (p == lastRead + 1) {
            count = std::min<long>(kBlockSize, size() - p);
        } else if (p == lastRead - 1) {
            first = std::max<long>(0, p - kBlockSize + 1);
            count = p - first + 1;
        }
        fetch(first, count);
        lastRead = p;
        for (auto& b : blocks)
            if (b.first == first && b.stamp == stampCounter) {
                CachedRow& r = b.rows[static_cast<size_t>(p - first)];
                if (r.stale) refetch(r, p);
                return r;
            }
        throw makeError(3000, kSource, {QStringLiteral("row cache")});
    }

    // ---- building the keyset
    // The query of the keyset, in the recordset's order with the row id last, so that every read of
    // it and every search agree on one order.
    QString orderBy() const {
        if (materialized) return QStringLiteral("rowid");
        return orderSql.isEmpty() ? rowidSql : totalOrder;
    }
    QString totalOrder;   // orderSql made total: see totalOrderOf()
    QString keysetSql(const QString& extraWhere = {}) const {
        if (materialized)
            return QStringLiteral("SELECT rowid FROM %1%2 ORDER BY rowid").arg(fromSql, extraWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + extraWhere);
        QString where = whereSql;
        if (!extraWhere.isEmpty()) where = where.isEmpty() ? extraWhere : QLatin1Char('(') + where + QStringLiteral(") AND ") + extraWhere;
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(rowidSql, fromSql);
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        return sql + QStringLiteral(" ORDER BY ") + orderBy();
    }
    bool rowidOrder() const { return materialized || orderSql.isEmpty(); }

    // Reads `count` more ids of the query (all the rest when count < 0).
    void readKeys(long count) {
        Connection& c = conn();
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
        const bool sortHere = count < 0 && rowidOrder() && !materialized && !whereSql.isEmpty();
        if (sortHere) {
            sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(rowidSql, fromSql, whereSql);
        } else if (rowidOrder() && initialSize > 0) {
            // Row ids ascend: continue after the last one read.
            sql = keysetSql(QStringLiteral("%1 > %2").arg(rowidSql).arg(keys[static_cast<size_t>(initialSize - 1)]));
            if (count > 0) sql += QStringLiteral(" LIMIT %1").arg(count);
        } else if (initialSize == 0 || unchanged) {
            sql = keysetSql();
            if (count > 0 || initialSize > 0) sql += QStringLiteral(" LIMIT %1").arg(count);
            if (initialSize > 0) sql += QStringLiteral(" OFFSET %1").arg(initialSize);
        } else {
            // The rows moved since the first read: read the whole order, keep the ids read already.
            sql = keysetSql();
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
            if (count < 0 && !merge && rowidOrder() && whereSql.isEmpty() && writeDenseKeys()) {
                read = size() - initialSize;
            } else {
                if (count < 0) reserveForAllKeys();
                Stmt s(c, sql, initialSize == 0 && parameters.isEmpty(), ErrorContext::Query, kSource);
                if (!materialized) s.bindAll(parameters);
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
            reservedForAll = false;
            byKeyValid = false;
            if (initialSize == 0) waitForFirstRead();
            throw;
        }
        if (initialSize == 0) c.removeUnreadKeyset(this);
        initialSize = size();
        if (count < 0 || read < count) complete = true;
        if (reservedForAll) {
            reservedForAll = false;
            if (keys.capacity() > 2 * keys.size() + kAddedRoom) keys.shrink_to_fit();
        }
    }
    // The whole keyset of every row in row-id order, when the row ids run without a gap (as many
    // rows as the span of their ids, counted in one read): that run of numbers, written out instead
    // of read row by row. Ids read already must be the first of that run, so that the rest follows
    // on from them. Otherwise room is made for the count, and false says the ids are still to be read.
    bool writeDenseKeys() {
        const long have = size();
        if (have > 0 && (limit >= 0 || !keysSorted)) return false;
        Stmt s(conn(), QStringLiteral("SELECT (SELECT count(*) FROM %2), (SELECT min(%1) FROM %2), (SELECT max(%1) FROM %2)").arg(rowidSql, fromSql),
               true, ErrorContext::Query, kSource);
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
        byKeyValid = false;
        return true;
    }

    // Before the rest of the keyset is read in one go: room for every id it can hold, so that the
    // ids are written once into memory taken once instead of being copied at each growth of the
    // vector. Without a condition the query has at most as many rows as the span of the table's
    // row ids, found by two index seeks; the room not used is address space only, and is given
    // back when the ids turn out to be far fewer (row ids spread apart by deletions).
    void reserveForAllKeys() {
        if (!whereSql.isEmpty() || reservedForAll) return;
        Stmt s(conn(), QStringLiteral("SELECT (SELECT max(%1) FROM %2) - (SELECT min(%1) FROM %2) + 1").arg(rowidSql, fromSql), true,
               ErrorContext::Query, kSource);
        if (!s.step() || s.isNull(0)) return;
        long long most = s.int64(0);
        if (limit >= 0) most = std::min(most, limit);
        reserveRoom(most);
    }
    // Room for `most` ids and the rows added after them, within the bound on what is reserved.
    void reserveRoom(long long most) {
        if (most <= 0 || most > kMostKeysReserved) return;
        reservedForAll = true;
        keys.reserve(static_cast<size_t>(most) + kAddedRoom);
    }
    bool reservedForAll = false;
    void readKeysThrough(long p) {
        while (!complete && p >= size()) {
            readKeys(std::max(nextRead, p - size() + 1));
            nextRead = std::min(nextRead * 4, kMostKeysAtOnce);
        }
    }
    void readAllKeys() {
        if (!complete) readKeys(-1);
    }

    // The position of a row id, reading the keyset as far as it is (-1 when it is not there).
    long findKey(qint64 key) {
        long p = positionOfKey(key);
        while (p < 0 && !complete) {
            const long from = size();
            readKeysThrough(from);
            for (long i = from; i < size(); ++i)
                if (keys[static_cast<size_t>(i)] == key) return i;
        }
        return p;
    }

    // Gives a record found beyond the ids read so far its position.
    void settle() {
        if (!detached) return;
        detached = false;
        const long p = findKey(detachedKey);
        if (p >= 0) {
            setPosition(p);
        } else {   // gone from the query since it was found
            pos = -1;
            bof = true;
            eof = isEmpty();
        }
    }
    qint64 currentKey() const { return detached ? detachedKey : keys[static_cast<size_t>(pos)]; }
    // Makes a row current: at its position when it has been read, else as found.
    void goToKey(qint64 key, long p) {
        if (p >= 0) {
            setPosition(p);
            return;
        }
        pos = -1;
        bof = eof = false;
        firstPending = false;
        detached = true;
        detachedKey = key;
        detachedRowRead = false;
    }
    const CachedRow& currentRow() {
        if (!detached) return row(pos);
        if (!detachedRowRead) {
            readRow(detachedRow, detachedKey);
            detachedRowRead = true;
        }
        return detachedRow;
    }
    void forgetCurrent() {
        if (detached) detachedRowRead = false;
        else forget(pos);
    }
    // The current row's cached values become those of the edit buffer, as Edit read them.
    void keepCurrent() {
        auto keep = [&](CachedRow& r) {
            r.missing = false;
            r.stale = false;
            r.values = buffer;
            r.failed.clear();
        };
        if (detached) {
            keep(detachedRow);
            detachedRowRead = true;
            return;
        }
        // Blocks can overlap: every cached copy of the row takes the values.
        for (auto& b : blocks)
            if (CachedRow* r = b.holding(pos)) keep(*r);
    }

    // The current row as cached, when it provably still holds what the file holds: read within the
    // transaction still open, with nothing written, committed or rolled back since.
    // Every cached copy must be proven so, as they all stand for the row until it is written.
    const CachedRow* provenCurrent() {
        if (detached || pos < 0) return nullptr;
        const CachedRow* first = nullptr;
        for (auto& b : blocks)
            if (const CachedRow* r = b.holding(pos)) {
                if (r->missing || r->stale || r->values.size() != meta.size() || !r->failed.empty() || !conn().unchangedSince(b.read))
                    return nullptr;
                if (!first) first = r;
            }
        return first;
    }

    // The stored columns of a row Edit took from the cache, read when the write needs them. While the
    // file is as Edit found it they are what Edit would have read; otherwise the row is read whole
    // and must still show the values Edit took, or it was changed meanwhile.
    void readEditedFrom(qint64 key) {
        const bool still = conn().unchangedSince(editMark);
        std::vector<QVariant> now;
        if (!readForEdit(key, now)) throw makeError(3167, kSource);
        if (!still && now != editValues) throw makeError(3197, kSource);
        editValues.clear();
        editFromCache = false;
    }

    // After an edit written whole: the current row's cached values, which Edit set to what it read,
    // take the values the written fields now hold. A field whose type is not yet known, or a row no
    // longer cached as Edit left it, is read again instead.
    void keepWritten(const std::vector<bool>& written, const std::vector<QVariant>& stored) {
        // Blocks can overlap: every cached copy of the row is brought up to date.
        std::vector<CachedRow*> copies;
        if (detached) {
            if (detachedRowRead) copies.push_back(&detachedRow);
        } else {
            for (auto& b : blocks)
                if (CachedRow* r = b.holding(pos)) copies.push_back(r);
        }
        for (size_t i = 0; i < written.size(); ++i)
            if (written[i] && meta[i].type == 0) return forgetCurrent();
        for (const CachedRow* r : copies)
            if (r->missing || r->stale || r->values.size() != meta.size() || !r->failed.empty()) return forgetCurrent();
        for (CachedRow* r : copies) {
            size_t k = 0;
            for (size_t i = 0; i < written.size() && k < stored.size(); ++i)
                if (written[i]) r->values[i] = stored[k++];
        }
    }

    // The first read of the keyset: the same text every time the source opens.
    QString firstKeysSql() const {
        return keysetSql() + QStringLiteral(" LIMIT %1").arg(limit >= 0 ? std::min<long long>(limit, kFirstKeys) : kFirstKeys);
    }

    // Starts the keyset afresh without reading it: the first record is made current when something
    // needs it. The query is compiled here, so that an error in it is raised by the open or Requery.
    void buildKeyset() {
        keys.clear();
        deleted.clear();
        byKeyValid = false;
        forgetAll();
        findCriteria.clear();
        detached = false;
        initialSize = 0;
        nextRead = kFirstKeys;
        highWater = -1;
        ++generation;
        complete = (options & dbAppendOnly) != 0;
        firstPending = !complete;
        pos = -1;
        bof = eof = complete;
        Connection& c = conn();
        if (!firstPending) {
            c.removeUnreadKeyset(this);
            return;
        }
        if (!firstReadCanWait()) {
            locateFirst();
            return;
        }
        { Stmt compile(c, firstKeysSql(), parameters.isEmpty(), ErrorContext::Query, kSource); }
        waitForFirstRead();
    }
    // A condition or a computed order may fail on a row, and the open must report that as the engine
    // does, so such a keyset is read at once; a plain one raises nothing that compiling would not.
    bool firstReadCanWait() const { return materialized || (whereSql.isEmpty() && !orderSql.contains(QLatin1Char('('))); }

    // Reads the first ids and makes the first record current, when the open left that pending.
    void locateFirst() {
        if (!firstPending) return;
        const long p = nextVisible(0);
        firstPending = false;
        if (p < 0) {
            pos = -1;
            bof = eof = true;
        } else {
            setPosition(p);
        }
        firstState = {pos, bof, eof};
        ++locations;
    }
    void waitForFirstRead() {
        conn().addUnreadKeyset(this, [this] { readKeysThrough(0); });
    }

    std::unique_ptr<Field> makeField(Recordset& owner, int i) const {
        const FieldMeta& m = meta[static_cast<size_t>(i)];
        auto f = std::make_unique<Field>(m.name, m.type, m.size);
        f->m_type = m.type;
        f->m_size = m.size;
        f->m_required = m.required;
        f->m_allowZeroLength = m.allowZeroLength;
        f->m_defaultValue = m.defaultSql;
        f->m_sourceField = m.baseColumn;
        f->m_sourceTable = m.baseColumn.isEmpty() ? QString() : baseTable;
        f->m_updatable = updatable && m.updatable;
        f->m_attributes = (m.autoIncrement ? long(dbAutoIncrField) : 0L) | (f->m_updatable ? long(dbUpdatableField) : 0L) |
                          (isTextType(m.type) ? long(dbVariableField) : long(dbFixedField));
        f->m_ordinal = i;
        f->m_recordset = &owner;
        f->m_column = i;
        return f;
    }

    void cancelEdit() {
        editMode = dbEditNone;
        buffer.clear();
        pending.clear();
        dirty.clear();
    }
};

// What a call must have changed to count as a move when it did not move on purpose.
struct MoveState {
    long pos = -1;
    bool bof = true;
    bool eof = true;
    bool adding = false;
    quint64 generation = 0;
    size_t added = 0;
    size_t deleted = 0;
    quint64 writes = 0;
    qint64 detachedKey = -1;
    bool operator==(const MoveState&) const = default;
};

MoveState moveStateOf(const RecordsetData& d) {
    return {d.pos, d.bof, d.eof, d.editMode == dbEditAdd, d.generation, d.keys.size() - static_cast<size_t>(d.initialSize),
            d.deleted.size(), d.writes, d.detached ? d.detachedKey : -1};
}

// Calls the listeners registered when the change happened, in the order they were added.
void tellListeners(RecordsetData& d, bool failing) {
    d.changePending = false;
    if (d.listeners.empty()) return;
    const std::shared_ptr<bool> alive = d.alive;
    const std::vector<RecordsetData::MoveListener> now = d.listeners;
    std::exception_ptr first;
    for (const auto& listener : now) {
        if (!*alive) break;   // a listener destroyed the recordset
        const bool registered = std::any_of(d.listeners.begin(), d.listeners.end(), [&](const auto& l) { return l.id == listener.id; });
        if (!registered) continue;
        try {
            (*listener.call)();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first && !failing) std::rethrow_exception(first);
}

// Runs the body of a public call that may move the recordset, then tells the listeners once the
// outermost such call is complete. The body returns true when the call moved on purpose (even to
// the record it was on); otherwise only a change of the position or the rows counts.
// The first record is located before the call unless the call asks not to (a FindFirst that may
// go straight to its record); locating it within the call is no move of the call's own.
template <class Body>
void changing(RecordsetData& d, Body&& body, bool locate = true) {
    if (locate) d.locateFirst();
    MoveState before = moveStateOf(d);
    const quint64 located = d.locations;
    auto changed = [&] {
        if (d.locations != located) {
            before.pos = d.firstState.pos;
            before.bof = d.firstState.bof;
            before.eof = d.firstState.eof;
        }
        return moveStateOf(d) != before;
    };
    ++d.changeDepth;
    bool moved = false;
    try {
        moved = body();
    } catch (...) {
        --d.changeDepth;
        if (changed()) d.changePending = true;
        if (d.changeDepth == 0 && d.changePending) tellListeners(d, true);
        throw;
    }
    --d.changeDepth;
    if (moved || changed()) d.changePending = true;
    if (d.changeDepth == 0 && d.changePending) tellListeners(d, false);
}

QVariant storageToValue(const QVariant& storage, int type) {
    if (!storage.isValid() || storage.isNull()) return {};
    switch (type) {
    case dbByte: case dbInteger: case dbLong: return static_cast<int>(storage.toLongLong());
    case dbBoolean: return storage.toLongLong() != 0 ? -1 : 0;
    case dbSingle: return static_cast<float>(storage.toDouble());
    case dbDouble: case dbCurrency: return storage.toDouble();
    case dbDate: {
        bool ok = false;
        const QDateTime dt = parseIsoDateTime(storage.toString(), &ok);
        return ok ? QVariant(dt) : storage;
    }
    default: return storage;
    }
}

// An order made total, so that every read of the keyset and every search agree on it: when the
// order is the leading columns of an index, the index's other columns follow (in the same
// direction), then the row id; so SQLite still reads the index instead of sorting.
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

// The query of a recordset's source, ordered as Sort says. Open and Requery both build it here.
SelectQuery sourceQuery(Connection& c, const RecordsetSource& source, Statement* statement) {
    *statement = parseStatement(source.jetSql, c.path(), c.tableColumns());
    SelectQuery q = statement->select;
    if (!source.sort.isEmpty()) q.orderBy = translateOrderBy(source.sort);
    return q;
}

// Adds the criteria set by Filter, read against the recordset's own fields once they are known.
void addFilter(SelectQuery& q, const RecordsetData& d) {
    if (d.source.filter.isEmpty()) return;
    const QString criteria = d.criteriaSql(d.source.filter);
    q.where = q.where.isEmpty() ? criteria : QLatin1Char('(') + q.where + QStringLiteral(") AND ") + criteria;
}

// What opening a recordset over a table's rows works out from its source (the SQL that reads the
// keyset and the rows, the fields): the same for every open of that source while the schema stays,
// so the connection keeps it and an open repeats none of the parsing.
struct RecordsetPlan {
    int type = dbOpenDynaset;
    bool tableType = false;
    QString baseTable, fromSql, rowidSql, orderSql, totalOrder, whereSql, fetchList;
    QStringList fetchItems;
    long long limit = -1;
    std::vector<FieldMeta> meta;
    QHash<QString, int> byName;

    static QString keyOf(const RecordsetSource& source, int type) {
        return (source.table.isEmpty() ? QStringLiteral("sql\n") + source.jetSql : QStringLiteral("table\n") + source.table) +
               QLatin1Char('\n') + source.sort + QLatin1Char('\n') + source.filter + QLatin1Char('\n') + QString::number(type);
    }
    explicit RecordsetPlan(const RecordsetData& d)
        : type(d.type), tableType(d.tableType), baseTable(d.baseTable), fromSql(d.fromSql), rowidSql(d.rowidSql),
          orderSql(d.orderSql), totalOrder(d.totalOrder), whereSql(d.whereSql), fetchList(d.fetchList), fetchItems(d.fetchItems), limit(d.limit), meta(d.meta),
          byName(fieldsByName(d.meta)) {}
    void applyTo(RecordsetData& d, bool writable) const {
        d.type = type;
        d.tableType = tableType;
        d.baseTable = baseTable;
        d.fromSql = fromSql;
        d.rowidSql = rowidSql;
        d.orderSql = orderSql;
        d.totalOrder = totalOrder;
        d.whereSql = whereSql;
        d.fetchList = fetchList;
        d.fetchItems = fetchItems;
        d.limit = limit;
        d.meta = meta;
        d.updatable = writable && (tableType || type == dbOpenDynaset);
    }
};

}  // namespace detail

using detail::FieldMeta;
using detail::kSource;

// -------------------------------------------------------------------------------------------------
// Opening

Recordset::Recordset(std::shared_ptr<detail::DatabaseState> db, const detail::RecordsetSource& source, int type, int options)
    : d(std::make_unique<detail::RecordsetData>()) {
    try {
        open(std::move(db), source, type, options);
    } catch (const DaoError& e) {
        if (e.number != 3061 || source.jetSql.isEmpty() || !d->db) throw;
        detail::Connection& c = d->conn();
        throw detail::tooFewParameters(c, detail::parseStatement(source.jetSql, c.path()), e.source);
    }
}

void Recordset::open(std::shared_ptr<detail::DatabaseState> db, const detail::RecordsetSource& source, int type, int options) {
    d->db = std::move(db);
    d->source = source;
    d->options = options;
    d->parameters = source.parameters;
    detail::Connection& c = d->conn();
    const detail::Connection::Quoting quoting(c, source.jetSql);
    const bool writable = !d->db->readOnly && !c.readOnlyFile() && !(options & dbReadOnly);

    // The field objects are made as they are asked for: an open that reads one field of many
    // makes one.
    auto addFields = [&](QHash<QString, int> byName) {
        if (byName.isEmpty()) byName = detail::fieldsByName(d->meta);
        d->fields.makeWhenAsked(static_cast<int>(d->meta.size()), [this](int i) { return d->makeField(*this, i); }, std::move(byName));
    };
    auto metaOf = [](const detail::ColumnInfo& ci, const QString& name) {
        FieldMeta m;
        m.name = name;
        m.baseColumn = ci.name;
        m.type = ci.type;
        m.size = ci.size;
        m.required = ci.required;
        m.allowZeroLength = ci.allowZeroLength;
        m.autoIncrement = ci.autoIncrement;
        m.defaultSql = ci.defaultSql;
        m.updatable = !ci.autoIncrement;
        return m;
    };

    const QString planKey = detail::RecordsetPlan::keyOf(source, type);
    if (const auto plan = c.recordsetPlan(planKey)) {
        plan->applyTo(*d, writable);
        addFields(plan->byName);
        d->buildKeyset();
        return;
    }
    QHash<QString, int> byName;
    auto keepPlan = [&] {
        auto plan = std::make_shared<const detail::RecordsetPlan>(*d);
        byName = plan->byName;
        c.keepRecordsetPlan(planKey, std::move(plan));
    };

    if (!source.table.isEmpty()) {
        // A table-type recordset: every row of the table, in the order of its current index.
        const detail::TableInfo* info = c.table(source.table);
        if (!info) throw makeError(3078, kSource, {source.table});
        if (info->view) throw makeError(3219, kSource);
        d->type = dbOpenTable;
        d->tableType = true;
        d->baseTable = info->name;
        d->fromSql = detail::quoteIdentifier(info->name);
        d->rowidSql = d->fromSql + QStringLiteral(".rowid");
        QStringList list;
        for (const auto& ci : info->columns) {
            d->meta.push_back(metaOf(ci, ci.name));
            list << d->fromSql + QLatin1Char('.') + detail::quoteIdentifier(ci.name);
        }
        d->fetchList = list.join(QStringLiteral(", "));
        d->fetchItems = list;
        d->updatable = writable;
        keepPlan();
        addFields(byName);
        d->buildKeyset();
        return;
    }

    d->type = type == dbOpenDefault ? dbOpenDynaset : type;
    if (d->type == dbOpenTable) throw makeError(3219, kSource);
    detail::Statement st;
    detail::SelectQuery q = detail::sourceQuery(c, source, &st);
    if (st.kind != detail::StatementKind::Select || st.select.hasInto) throw makeError(3219, kSource);

    const detail::TableInfo* base = nullptr;
    if (q.singleTable() && st.externals.empty() && (st.parameterCount == 0 || !q.columnsSql().contains(QLatin1Char('?')))) {
        base = c.table(q.tables.front().name);
        if (base && base->view) base = nullptr;
    }
    if (base) {
        // A keyset over the table's row ids.
        const detail::TableRef& t = q.tables.front();
        const QString qualifier = detail::quoteIdentifier(t.alias.isEmpty() ? t.name : t.alias);
        d->baseTable = base->name;
        d->fromSql = q.from;
        d->rowidSql = qualifier + QStringLiteral(".rowid");
        d->orderSql = q.orderBy;
        if (!d->orderSql.isEmpty()) d->totalOrder = detail::totalOrderOf(*base, d->orderSql, d->rowidSql);
        d->limit = q.top;
        d->updatable = writable && d->type == dbOpenDynaset;
        QStringList list;
        int expressions = 0;
        detail::Stmt probe(c, QStringLiteral("SELECT %1, %2 FROM %3 WHERE 0").arg(d->rowidSql, q.columnsSql(), q.from), true,
                           detail::ErrorContext::Query, kSource);
        int column = 1;
        for (const auto& item : q.items) {
            if (item.star) {
                for (const auto& ci : base->columns) {
                    d->meta.push_back(metaOf(ci, ci.name));
                    list << qualifier + QLatin1Char('.') + detail::quoteIdentifier(ci.name);
                    ++column;
                }
                continue;
            }
            const QString table = probe.tableName(column);
            const QString origin = probe.originName(column);
            const int at = base->column(origin);
            FieldMeta m;
            if (!origin.isEmpty() && table.compare(base->name, Qt::CaseInsensitive) == 0 && at >= 0) {
                m = metaOf(base->columns[static_cast<size_t>(at)], !item.alias.isEmpty() ? item.alias : item.column);
            } else {
                m.name = item.alias.isEmpty() ? QStringLiteral("Expr%1").arg(1000 + expressions) : item.alias;
                ++expressions;
                QString declared = probe.declaredType(column);
                if (!declared.isEmpty()) detail::typeFromDeclared(declared, &m.type, &m.size);
            }
            d->meta.push_back(m);
            list << item.sql;
            ++column;
        }
        detail::addFilter(q, *d);
        d->whereSql = q.where;
        d->fetchList = list.join(QStringLiteral(", "));
        d->fetchItems = list;
        keepPlan();
        addFields(byName);
        d->buildKeyset();
        return;
    }

    // Anything else is read once into a temporary table and opens read-only.
    d->materialized = true;
    d->updatable = false;
    detail::Attachments attached(c, st.externals);
    std::vector<FieldMeta> metas;
    {
        detail::Stmt probe(c, q.sql(), false, detail::ErrorContext::Query, kSource);
        QHash<QString, int> seen;
        for (int i = 0; i < probe.columnCount(); ++i) seen[probe.columnName(i).toLower()]++;
        int expressions = 0;
        for (int i = 0; i < probe.columnCount(); ++i) {
            FieldMeta m;
            QString name = probe.columnName(i);
            const QString table = probe.tableName(i);
            const QString origin = probe.originName(i);
            const char* schema = sqlite3_column_database_name(probe.handle(), i);
            const detail::TableInfo* info = table.isEmpty() ? nullptr : c.table(table, QString::fromUtf8(schema ? schema : "main"));
            const int at = info ? info->column(origin) : -1;
            if (at >= 0) {
                m.type = info->columns[static_cast<size_t>(at)].type;
                m.size = info->columns[static_cast<size_t>(at)].size;
                m.baseColumn = QString();
            } else if (!probe.declaredType(i).isEmpty()) {
                detail::typeFromDeclared(probe.declaredType(i), &m.type, &m.size);
            } else if (name.contains(QLatin1Char('(')) || name.contains(QLatin1Char(' '))) {
                name = QStringLiteral("Expr%1").arg(1000 + expressions++);
            }
            if (seen.value(name.toLower()) > 1 && !table.isEmpty()) name = table + QLatin1Char('.') + name;
            m.name = name;
            metas.push_back(m);
        }
    }
    d->meta = metas;
    detail::addFilter(q, *d);
    const QString sql = q.sql();
    d->temporaryTable = QStringLiteral("dao_rs%1").arg(c.nextTemporaryId());
    d->fromSql = QStringLiteral("temp.") + detail::quoteIdentifier(d->temporaryTable);
    d->rowidSql = QStringLiteral("rowid");
    QStringList defs, names;
    for (size_t i = 0; i < d->meta.size(); ++i) {
        const QString name = detail::quoteIdentifier(d->meta[i].name);
        names << name;
        defs << name + (d->meta[i].type ? QLatin1Char(' ') + detail::declaredType(d->meta[i].type, d->meta[i].size) : QString());
    }
    d->fetchList = names.join(QStringLiteral(", "));
    d->fetchItems = names;
    c.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(detail::quoteIdentifier(d->temporaryTable), defs.join(QStringLiteral(", "))),
           detail::ErrorContext::Query, kSource);
    try {
        detail::Stmt fill(c, QStringLiteral("INSERT INTO %1 %2").arg(d->fromSql, sql), false, detail::ErrorContext::Query, kSource);
        fill.bindAll(d->parameters);
        fill.run();
    } catch (...) {
        c.exec(QStringLiteral("DROP TABLE IF EXISTS ") + d->fromSql);
        throw;
    }
    addFields({});
    d->buildKeyset();
}

Recordset::~Recordset() {
    if (d) *d->alive = false;
    try {
        Close();
    } catch (...) {
    }
}

void Recordset::Close() {
    if (!d || d->closed) return;
    if (d->db && d->db->connection) d->db->connection->removeUnreadKeyset(d.get());
    if (d->materialized && d->db && !d->db->closed && d->db->connection) {
        try {
            d->db->connection->exec(QStringLiteral("DROP TABLE IF EXISTS ") + d->fromSql);
        } catch (...) {
            // A temporary table goes with the connection anyway.
        }
    }
    d->closed = true;
    d->cancelEdit();
    d->keys.clear();
    d->keys.shrink_to_fit();
    d->blocks.clear();
    if (d->db) {
        auto& list = d->db->recordsets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

QString Recordset::Name() const { return d->source.name; }
int Recordset::Type() const { return d->type; }
bool Recordset::Updatable() const { return d->updatable; }

// -------------------------------------------------------------------------------------------------
// Moving

void Recordset::MoveFirst() {
    detail::changing(*d, [&] {
        d->conn();
        d->cancelEdit();
        const long p = d->nextVisible(0);
        if (p < 0) throw makeError(3021, kSource);
        d->setPosition(p);
        return true;
    });
}

void Recordset::MoveLast() {
    detail::changing(*d, [&] {
        d->conn();
        d->cancelEdit();
        d->readAllKeys();
        const long p = d->previousVisible(d->size() - 1);
        if (p < 0) throw makeError(3021, kSource);
        d->setPosition(p);
        d->highWater = d->initialSize - 1;
        return true;
    });
}

void Recordset::MoveNext() {
    detail::changing(*d, [&] {
        d->conn();
        if (d->eof) throw makeError(3021, kSource);
        d->cancelEdit();
        d->settle();
        const long p = d->nextVisible(d->bof ? 0 : d->pos + 1);
        if (p < 0) {
            d->pos = d->size();
            d->eof = true;
            d->bof = d->isEmpty();
            if (d->initialSize > 0) d->highWater = d->initialSize - 1;
            return true;
        }
        d->setPosition(p);
        return true;
    });
}

void Recordset::MovePrevious() {
    detail::changing(*d, [&] {
        d->conn();
        if (d->bof) throw makeError(3021, kSource);
        d->cancelEdit();
        d->settle();
        const long p = d->previousVisible(d->eof ? d->size() - 1 : d->pos - 1);
        if (p < 0) {
            d->pos = -1;
            d->bof = true;
            d->eof = d->isEmpty();
            return true;
        }
        d->setPosition(p);
        return true;
    });
}

void Recordset::Move(long rows, const QByteArray& start) {
    detail::changing(*d, [&] {
        d->conn();
        if (!start.isEmpty()) setBookmark(start);
        d->settle();
        if (rows == 0) {
            if (!d->hasCurrent()) throw makeError(3021, kSource);
            d->forget(d->pos);
            return true;
        }
        long rank;
        if (d->hasCurrent()) rank = d->visibleRank(d->pos);
        else if (d->bof) rank = -1;
        else rank = d->visibleCount();
        if ((d->bof && rows < 0) || (d->eof && rows > 0)) throw makeError(3021, kSource);
        d->cancelEdit();
        const long target = rank + rows;
        if (target >= 0) d->readKeysThrough(d->positionOfRank(target));
        if (target < 0) {
            d->pos = -1;
            d->bof = true;
            d->eof = d->isEmpty();
        } else if (target >= d->visibleLoaded()) {
            d->pos = d->size();
            d->eof = true;
            d->bof = d->isEmpty();
        } else {
            d->setPosition(d->positionOfRank(target));
        }
        return true;
    });
}

bool Recordset::isBOF() const {
    d->locateFirst();
    return d->bof;
}
bool Recordset::isEOF() const {
    d->locateFirst();
    return d->eof;
}

// -------------------------------------------------------------------------------------------------
// Finding

namespace {
enum class Direction { First, Next, Last, Previous };
}

QString detail::RecordsetData::criteriaSql(const QString& criteria) const {
    return detail::translateCriteria(criteria, fieldTypes(), conn().tableColumns());
}

static QString findSql(const detail::RecordsetData& d, const QString& translated) {
    if (d.materialized) return QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(d.fromSql, translated);
    const QString where = d.whereSql.isEmpty() ? translated : QLatin1Char('(') + d.whereSql + QStringLiteral(") AND ") + translated;
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(d.rowidSql, d.fromSql, where);
}

QString detail::findQueryPlan(Recordset& recordset, const QString& criteria) {
    detail::RecordsetData& d = *recordset.d;
    detail::Stmt s(d.conn(), QStringLiteral("EXPLAIN QUERY PLAN ") + findSql(d, d.criteriaSql(criteria)), false,
                   detail::ErrorContext::Criteria, kSource);
    s.bindAll(d.parameters);
    QStringList lines;
    while (s.step()) lines << s.text(3);
    return lines.join(QLatin1Char('\n'));
}

QString detail::keysetQueryPlan(Recordset& recordset) {
    detail::RecordsetData& d = *recordset.d;
    detail::Stmt s(d.conn(), QStringLiteral("EXPLAIN QUERY PLAN ") + d.keysetSql(), false, detail::ErrorContext::Query, kSource);
    if (!d.materialized) s.bindAll(d.parameters);
    QStringList lines;
    while (s.step()) lines << s.text(3);
    return lines.join(QLatin1Char('\n'));
}

long detail::keysRead(const Recordset& recordset) { return recordset.d->initialSize; }

// Values bound to the ? marks of criteria are the same search only when they are the same values of
// the same types ("1" is not 1).
static bool sameValues(const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].typeId() != b[i].typeId() || a[i].isNull() != b[i].isNull() || a[i] != b[i]) return false;
    return true;
}

// The criteria of a search translated, and how its statements take their values: the recordset's
// own parameters first, then the values for the criteria's ? marks (none when values is null).
struct FindCriteria {
    QString sql;
    const QVariantList* values = nullptr;
    bool keep = false;   // the text repeats with every search: worth keeping prepared
    void bind(detail::Stmt& s, const detail::RecordsetData& d, bool withParameters) const {
        if (withParameters) s.bindAll(d.parameters);
        // The criteria's marks come last in the text, so they take the last numbers.
        if (values) s.bindAll(*values, s.parameterCount() - static_cast<int>(values->size()) + 1);
    }
};

static FindCriteria findCriteriaOf(detail::RecordsetData& d, const QString& criteria, const QVariantList* values) {
    if (!values) return {d.criteriaSql(criteria), nullptr, false};
    const auto& marked = d.markedCriteriaSql(criteria);
    if (values->size() < marked.marks) throw makeError(3061, kSource, {QString::number(marked.marks)});
    if (values->size() > marked.marks) throw makeError(3001, kSource);
    return {marked.sql, values, true};
}

// Returns whether a record was found (and made current).
static bool findIn(detail::RecordsetData& d, const QString& criteria, const QVariantList* values, Direction direction) {
    detail::Connection& c = d.conn();
    if (d.tableType) throw makeError(3251, kSource);
    d.cancelEdit();
    const qint64 dataVersion = c.dataVersion();
    const bool unread = d.initialSize == 0;
    if (direction == Direction::First && !d.complete && d.limit < 0 &&
        (unread || (c.totalChanges() == d.keysetChanges && dataVersion == d.keysetDataVersion))) {
        // The keyset is still the query's first rows in order (or none read yet): the first match in
        // that order is the record sought, whether or not its id has been read.
        try {
            const FindCriteria find = findCriteriaOf(d, criteria, values);
            const QString sql = findSql(d, find.sql) + QStringLiteral(" ORDER BY ") + d.orderBy() + QStringLiteral(" LIMIT 1");
            detail::Stmt s(c, sql, find.keep, detail::ErrorContext::Criteria, kSource);
            find.bind(s, d, !d.materialized);
            if (!s.step()) {
                d.noMatch = true;
                return false;
            }
            const qint64 key = s.int64(0);
            d.noMatch = false;
            d.goToKey(key, d.positionOfKey(key));
            return true;
        } catch (const DaoError& e) {
            // A criteria naming a field by its alias is read against the recordset's fields below.
            if (e.number != 3070) throw;
        }
    }
    d.locateFirst();
    if (direction == Direction::Next || direction == Direction::Previous) d.settle();
    d.readAllKeys();
    const bool sameSearch = criteria == d.findCriteria && (values ? sameValues(*values, d.findValues) : d.findValues.isEmpty());
    if (!sameSearch || c.totalChanges() != d.findChanges || dataVersion != d.findDataVersion || d.keys.size() != d.findKeyCount) {
        const FindCriteria find = findCriteriaOf(d, criteria, values);
        std::vector<long> positions;
        auto collect = [&](const QString& sql, bool withParameters) {
            // Criteria that carry their values as literals make a new text each time: not kept.
            detail::Stmt s(c, sql, find.keep, detail::ErrorContext::Criteria, kSource);
            find.bind(s, d, withParameters);
            while (s.step()) {
                const long p = d.positionOfKey(s.int64(0));
                if (p >= 0 && !d.isDeleted(p)) positions.push_back(p);
            }
        };
        if (d.materialized) {
            collect(findSql(d, find.sql), false);
        } else {
            try {
                collect(findSql(d, find.sql), true);
            } catch (const DaoError& e) {
                // Criteria may name a field by its name in the recordset (an alias) rather than the table's.
                if (e.number != 3070) throw;
                positions.clear();
                QString inner = QStringLiteral("SELECT %1 AS dao_key, %2 FROM %3").arg(d.rowidSql, d.fetchList, d.fromSql);
                if (!d.whereSql.isEmpty()) inner += QStringLiteral(" WHERE ") + d.whereSql;
                collect(QStringLiteral("SELECT dao_key FROM (%1) WHERE %2").arg(inner, find.sql), true);
            }
        }
        std::sort(positions.begin(), positions.end());
        d.findPositions = std::move(positions);
        d.findCriteria = criteria;
        d.findValues = values ? *values : QVariantList();
        d.findChanges = c.totalChanges();
        d.findDataVersion = dataVersion;
        d.findKeyCount = d.keys.size();
    }
    const auto& ps = d.findPositions;
    long found = -1;
    switch (direction) {
    case Direction::First:
        if (!ps.empty()) found = ps.front();
        break;
    case Direction::Last:
        if (!ps.empty()) found = ps.back();
        break;
    case Direction::Next: {
        if (d.eof) break;
        const long from = d.bof ? -1 : d.pos;
        const auto it = std::upper_bound(ps.begin(), ps.end(), from);
        if (it != ps.end()) found = *it;
        break;
    }
    case Direction::Previous: {
        if (d.bof) break;
        const long from = d.eof ? d.size() : d.pos;
        const auto it = std::lower_bound(ps.begin(), ps.end(), from);
        if (it != ps.begin()) found = *(it - 1);
        break;
    }
    }
    if (found < 0) {
        d.noMatch = true;
        return false;
    }
    d.noMatch = false;
    d.setPosition(found);
    return true;
}

// A FindFirst does not locate the first record before it searches: it may go straight to its own.
void Recordset::FindFirst(const QString& criteria) {
    detail::changing(*d, [&] { return findIn(*d, criteria, nullptr, Direction::First); }, false);
}
void Recordset::FindNext(const QString& criteria) {
    detail::changing(*d, [&] { return findIn(*d, criteria, nullptr, Direction::Next); });
}
void Recordset::FindLast(const QString& criteria) {
    detail::changing(*d, [&] { return findIn(*d, criteria, nullptr, Direction::Last); });
}
void Recordset::FindPrevious(const QString& criteria) {
    detail::changing(*d, [&] { return findIn(*d, criteria, nullptr, Direction::Previous); });
}
void Recordset::FindFirst(const QString& criteria, const QVariantList& values) {
    detail::changing(*d, [&] { return findIn(*d, criteria, &values, Direction::First); }, false);
}
void Recordset::FindNext(const QString& criteria, const QVariantList& values) {
    detail::changing(*d, [&] { return findIn(*d, criteria, &values, Direction::Next); });
}
void Recordset::FindLast(const QString& criteria, const QVariantList& values) {
    detail::changing(*d, [&] { return findIn(*d, criteria, &values, Direction::Last); });
}
void Recordset::FindPrevious(const QString& criteria, const QVariantList& values) {
    detail::changing(*d, [&] { return findIn(*d, criteria, &values, Direction::Previous); });
}
bool Recordset::NoMatch() const { return d->noMatch; }

QString Recordset::Index() const { return d->indexName; }

void Recordset::setIndex(const QString& indexName) {
    detail::changing(*d, [&] {
        detail::Connection& c = d->conn();
        if (!d->tableType) throw makeError(3251, kSource);
        const detail::TableInfo* info = c.table(d->baseTable);
        if (!info) throw makeError(3078, kSource, {d->baseTable});
        const detail::IndexInfo* found = nullptr;
        for (const auto& index : info->indexes)
            if (index.name.compare(indexName, Qt::CaseInsensitive) == 0) found = &index;
        if (!found) throw makeError(3015, kSource, {indexName});
        d->indexName = found->name;
        d->indexColumns = found->columns;
        QStringList order;
        for (const auto& [column, descending] : found->columns)
            order << detail::quoteIdentifier(column) + (descending ? QStringLiteral(" DESC") : QString());
        d->orderSql = order.join(QStringLiteral(", "));
        d->totalOrder = d->orderSql + QStringLiteral(", ") + d->rowidSql;
        d->cancelEdit();
        d->buildKeyset();
        return true;
    }, false);
}

void Recordset::Seek(const QString& comparison, const QVariantList& keys) {
    detail::changing(*d, [&] {
        detail::Connection& c = d->conn();
        if (!d->tableType) throw makeError(3251, kSource);
        if (d->indexColumns.empty()) throw makeError(3019, kSource);
        if (keys.isEmpty() || keys.size() > static_cast<int>(d->indexColumns.size())) throw makeError(3001, kSource);
        const QString op = comparison.trimmed();
        if (op != QLatin1String("=") && op != QLatin1String(">=") && op != QLatin1String(">") && op != QLatin1String("<=") &&
            op != QLatin1String("<"))
            throw makeError(3001, kSource);
        d->cancelEdit();
        const detail::TableInfo* info = c.table(d->baseTable);
        QStringList columns, marks, order;
        QVariantList values;
        const bool descending = op.startsWith(QLatin1Char('<'));
        for (int i = 0; i < keys.size(); ++i) {
            const QString& name = d->indexColumns[static_cast<size_t>(i)].first;
            columns << detail::quoteIdentifier(name);
            marks << QStringLiteral("?%1").arg(i + 1);
            QVariant v = keys[i];
            const int at = info ? info->column(name) : -1;
            if (at >= 0) {
                // A key that the field cannot hold is the caller's error, as in any criteria.
                const auto& ci = info->columns[static_cast<size_t>(at)];
                v = detail::toStorage(keys[i], ci.type, 0, true, ci.name);
            }
            values << v;
        }
        for (const auto& [name, desc] : d->indexColumns) {
            Q_UNUSED(desc);
            order << detail::quoteIdentifier(name) + (descending ? QStringLiteral(" DESC") : QString());
        }
        QString condition;
        if (op == QLatin1String("=")) {
            QStringList parts;
            for (int i = 0; i < columns.size(); ++i) parts << columns[i] + QStringLiteral(" = ") + marks[i];
            condition = parts.join(QStringLiteral(" AND "));
        } else {
            condition = QStringLiteral("(%1) %2 (%3)").arg(columns.join(QStringLiteral(", ")), op, marks.join(QStringLiteral(", ")));
        }
        detail::Stmt s(c, QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3, rowid%4 LIMIT 1")
                              .arg(d->fromSql, condition, order.join(QStringLiteral(", ")), descending ? QStringLiteral(" DESC") : QString()),
                       true, detail::ErrorContext::Query, kSource);
        s.bindAll(values);
        if (!s.step()) {
            d->noMatch = true;
            return false;
        }
        const qint64 key = s.int64(0);
        const long found = d->positionOfKey(key);
        if (found >= 0 && d->isDeleted(found)) {
            d->noMatch = true;
            return false;
        }
        d->noMatch = false;
        d->goToKey(key, found);
        return true;
    });
}

// -------------------------------------------------------------------------------------------------
// Positions

static QByteArray bookmarkOf(const detail::RecordsetData& d, long p) {
    QByteArray b(12, '\0');
    qToLittleEndian<qint64>(d.keys[static_cast<size_t>(p)], b.data());
    qToLittleEndian<qint32>(static_cast<qint32>(p), b.data() + 8);
    return b;
}

QByteArray Recordset::Bookmark() const {
    d->conn();
    d->locateFirst();
    if (d->editMode == dbEditAdd || !d->hasCurrent()) throw makeError(3021, kSource);
    d->settle();
    if (!d->hasCurrent()) throw makeError(3021, kSource);
    return bookmarkOf(*d, d->pos);
}

void Recordset::setBookmark(const QByteArray& bookmark) {
    detail::changing(*d, [&] {
        d->conn();
        if (bookmark.size() != 12) throw makeError(3159, kSource);
        const qint64 key = qFromLittleEndian<qint64>(bookmark.constData());
        const long p = qFromLittleEndian<qint32>(bookmark.constData() + 8);
        if (p < 0 || p >= d->size() || d->keys[static_cast<size_t>(p)] != key) throw makeError(3159, kSource);
        d->cancelEdit();
        d->setPosition(p);
        return true;
    });
}

QByteArray Recordset::LastModified() const {
    d->conn();
    d->locateFirst();
    if (!d->hasLastModified) throw makeError(3021, kSource);
    const long p = d->findKey(d->lastModifiedKey);
    if (p < 0) throw makeError(3021, kSource);
    return bookmarkOf(*d, p);
}

long Recordset::AbsolutePosition() const {
    d->conn();
    d->locateFirst();
    d->settle();
    if (!d->hasCurrent() || d->isDeleted(d->pos)) return -1;
    return d->visibleRank(d->pos);
}

void Recordset::setAbsolutePosition(long position) {
    detail::changing(*d, [&] {
        d->conn();
        if (position >= 0) d->readKeysThrough(d->positionOfRank(position));
        if (position < 0 || position >= d->visibleLoaded()) throw makeError(3001, kSource);
        d->cancelEdit();
        d->setPosition(d->positionOfRank(position));
        return true;
    });
}

double Recordset::PercentPosition() const {
    const long count = d->visibleCount();
    const long p = AbsolutePosition();
    if (count == 0 || p < 0) return 0;
    return count == 1 ? 0.0 : 100.0 * static_cast<double>(p) / static_cast<double>(count - 1);
}

void Recordset::setPercentPosition(double percent) {
    const long count = d->visibleCount();
    if (percent < 0 || percent > 100) throw makeError(3001, kSource);
    if (count == 0) throw makeError(3021, kSource);
    setAbsolutePosition(static_cast<long>(std::lround(percent / 100.0 * static_cast<double>(count - 1))));
}

long Recordset::RecordCount() const {
    d->conn();
    d->locateFirst();
    if (d->tableType) return d->visibleCount();
    d->settle();
    // Records reached so far, and every record added here; exact once the last record was reached.
    const long reached = d->visibleIn(0, std::min(d->highWater, d->initialSize - 1));
    const long added = d->visibleIn(d->initialSize, d->size() - 1);
    return reached + added;
}

// -------------------------------------------------------------------------------------------------
// Changing records

void Recordset::AddNew() {
    detail::changing(*d, [&] {
        detail::Connection& c = d->conn();
        if (!d->updatable) throw makeError(3027, kSource);
        d->cancelEdit();
        const size_t n = d->meta.size();
        d->buffer.assign(n, QVariant());
        d->pending.assign(n, QVariant());
        d->dirty.assign(n, false);
        QStringList defaults;
        std::vector<size_t> withDefault;
        for (size_t i = 0; i < n; ++i)
            if (!d->meta[i].defaultSql.isEmpty()) {
                defaults << d->meta[i].defaultSql;
                withDefault.push_back(i);
            }
        if (!defaults.isEmpty()) {
            detail::Stmt s(c, QStringLiteral("SELECT ") + defaults.join(QStringLiteral(", ")), true, detail::ErrorContext::Query, kSource);
            if (s.step())
                for (size_t k = 0; k < withDefault.size(); ++k)
                    d->buffer[withDefault[k]] = s.value(static_cast<int>(k), d->meta[withDefault[k]].type);
        }
        d->editMode = dbEditAdd;
        return true;
    });
}

void Recordset::Edit() {
    detail::changing(*d, [&] {
        d->conn();
        if (!d->updatable) throw makeError(3027, kSource);
        if (!d->hasCurrent()) throw makeError(3021, kSource);
        if (!d->detached && d->isDeleted(d->pos)) throw makeError(3167, kSource);
        d->cancelEdit();
        if (const detail::CachedRow* cached = d->provenCurrent()) {
            // Read within this transaction with nothing changed since: the file holds just that.
            d->buffer = cached->values;
            d->editValues = cached->values;
            d->editedFrom.clear();
            d->editFromCache = true;
        } else {
            if (!d->readForEdit(d->currentKey(), d->buffer)) {
                d->forgetCurrent();
                throw makeError(3167, kSource);
            }
            // The stored values just read stand for the row until it is written.
            d->keepCurrent();
            d->editFromCache = false;
        }
        d->editMark = d->conn().mark();
        d->pending.assign(d->meta.size(), QVariant());
        d->dirty.assign(d->meta.size(), false);
        d->editMode = dbEditInProgress;
        return false;
    });
}

void Recordset::Update() {
    detail::changing(*d, [&] {
        detail::Connection& c = d->conn();
        if (d->editMode == dbEditNone) throw makeError(3020, kSource);
        QStringList columns;
        QVariantList values;
        const bool needNames = d->editMode == dbEditAdd && (d->dirty != d->lastInsertFields || d->lastInsertSql.isEmpty());
        for (size_t i = 0; i < d->meta.size(); ++i)
            if (d->dirty[i]) {
                if (needNames) columns << detail::quoteIdentifier(d->meta[i].baseColumn);
                values << d->pending[i];
            }
        const QString table = detail::quoteIdentifier(d->baseTable);
        if (d->editMode == dbEditAdd) {
            // Added rows follow every row of the query, so the keyset is read to its end first.
            d->readAllKeys();
            // The text depends only on which fields were set; adding many records reuses it.
            if (d->dirty != d->lastInsertFields || d->lastInsertSql.isEmpty()) {
                QStringList marks;
                for (int i = 1; i <= columns.size(); ++i) marks << QStringLiteral("?%1").arg(i);
                // A table whose ids only grow: the row names its id, so that the id read back is the
                // row's own and not one its trigger moved it from.
                const detail::TableInfo* info = c.table(d->baseTable);
                if (info && info->growingIds) {
                    columns.prepend(QStringLiteral("rowid"));
                    marks.prepend(detail::nextGrowingIdSql(info->name));
                }
                if (columns.isEmpty()) {
                    d->lastInsertSql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
                } else {
                    d->lastInsertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
                }
                d->lastInsertFields = d->dirty;
            }
            detail::Stmt s(c, d->lastInsertSql, true, detail::ErrorContext::Action, kSource);
            s.bindAll(values);
            s.run();
            d->appendKey(c.lastInsertRowid());
            d->lastModifiedKey = d->keys.back();
        } else {
            const qint64 key = d->currentKey();
            if (!values.isEmpty() && d->editFromCache) {
                // The values set stay; only the row's stored columns are read.
                try {
                    d->readEditedFrom(key);
                } catch (const DaoError&) {
                    d->cancelEdit();
                    d->forgetCurrent();
                    throw;
                }
            }
            if (!values.isEmpty()) {
                // Only the fields whose value differs from what Edit read are written; the row is
                // still checked whole, so a change another program made meanwhile is refused.
                std::vector<bool> written(d->meta.size(), false);
                QVariantList changed;
                for (size_t i = 0; i < d->meta.size(); ++i)
                    if (d->dirty[i] && !d->unchangedSinceEdit(i)) {
                        written[i] = true;
                        changed << d->pending[i];
                    }
                const bool writing = !changed.isEmpty();
                detail::Stmt s(c, writing ? d->updateSql(written) : d->stillUnchangedSql(), true,
                               writing ? detail::ErrorContext::Action : detail::ErrorContext::Query, kSource);
                const int keyMark = static_cast<int>(changed.size()) + 1;
                s.bindAll(changed);
                s.bindInt64(keyMark, key);
                s.bindAll(d->editedFrom, keyMark + 1);
                bool done = false;
                std::vector<QVariant> stored;   // what the written columns now hold, read as their fields
                const qint64 changesBefore = c.totalChanges();
                if (writing) {
                    // The UPDATE gives back the written columns as stored, so the row need not be read again.
                    if (s.step()) {
                        done = true;
                        int k = 0;
                        for (size_t i = 0; i < d->meta.size(); ++i)
                            if (written[i]) stored.push_back(s.value(k++, d->meta[i].type));
                        s.run();
                    }
                } else {
                    done = s.step();
                }
                if (!done) {
                    // Gone, or changed by someone else since Edit read it.
                    detail::Stmt there(c, QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(table), true, detail::ErrorContext::Query, kSource);
                    there.bindInt64(1, key);
                    const bool exists = there.step();
                    d->cancelEdit();
                    d->forgetCurrent();
                    throw makeError(exists ? 3197 : 3167, kSource);
                }
                // The row held what Edit read, and now holds that with the written columns as given
                // back; anything else touched by the write (a trigger) has it read again.
                if (c.totalChanges() - changesBefore == (writing ? 1 : 0)) d->keepWritten(written, stored);
                else d->forgetCurrent();
            } else if (!c.unchangedSince(d->editMark)) {
                d->forgetCurrent();   // nothing was checked: the row is read again as it stands
            }
            d->lastModifiedKey = key;
        }
        d->hasLastModified = true;
        ++d->writes;
        d->cancelEdit();
        return true;
    });
}

void Recordset::CancelUpdate() {
    detail::changing(*d, [&] {
        d->conn();
        if (d->editMode == dbEditNone) throw makeError(3020, kSource);
        d->cancelEdit();
        return true;
    });
}

void Recordset::Delete() {
    detail::changing(*d, [&] {
        detail::Connection& c = d->conn();
        if (!d->updatable) throw makeError(3027, kSource);
        if (!d->hasCurrent()) throw makeError(3021, kSource);
        d->settle();
        if (!d->hasCurrent()) throw makeError(3021, kSource);
        if (d->isDeleted(d->pos)) throw makeError(3167, kSource);
        d->cancelEdit();
        detail::Stmt s(c, QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(detail::quoteIdentifier(d->baseTable)), true,
                       detail::ErrorContext::Action, kSource);
        s.bindInt64(1, d->currentKey());
        s.run();
        const bool gone = c.changes() == 0;
        d->deleted.insert(std::lower_bound(d->deleted.begin(), d->deleted.end(), d->pos), d->pos);
        d->forget(d->pos);
        if (gone) throw makeError(3167, kSource);
        return true;
    });
}

int Recordset::EditMode() const { return d->editMode; }

// -------------------------------------------------------------------------------------------------
// Fields

dao::Fields& Recordset::Fields() { return d->fields; }
Field& Recordset::Fields(int index) { return d->fields.Item(index); }
Field& Recordset::Fields(const QString& name) { return d->fields.Item(name); }

QVariant Recordset::fieldValue(int column) const {
    d->conn();
    d->locateFirst();
    if (d->editMode != dbEditNone) return d->buffer[static_cast<size_t>(column)];
    if (!d->hasCurrent()) throw makeError(3021, kSource);
    if (!d->detached && d->isDeleted(d->pos)) throw makeError(3167, kSource);
    const detail::CachedRow& row = d->currentRow();
    if (row.missing) throw makeError(3167, kSource);
    return row.value(column);
}

void Recordset::setFieldValue(int column, const QVariant& value) {
    d->conn();
    if (d->editMode == dbEditNone) throw makeError(3020, kSource);
    const FieldMeta& m = d->meta[static_cast<size_t>(column)];
    if (!m.updatable) throw makeError(3164, QStringLiteral("DAO.Field"));
    const QVariant storage = detail::toStorage(value, m.type, m.size, m.allowZeroLength, m.name);
    d->pending[static_cast<size_t>(column)] = storage;
    d->buffer[static_cast<size_t>(column)] = detail::storageToValue(storage, m.type);
    d->dirty[static_cast<size_t>(column)] = true;
}

// -------------------------------------------------------------------------------------------------
// Requery, Filter, Sort

void Recordset::Requery() {
    detail::changing(*d, [&] {
        d->conn();
        d->cancelEdit();
        d->noMatch = false;
        if (d->materialized) {
            detail::Connection& c = d->conn();
            // Read the source again into the temporary table, all or nothing: a failure leaves the
            // rows that were there.
            detail::Statement st;
            detail::SelectQuery q = detail::sourceQuery(c, d->source, &st);
            detail::addFilter(q, *d);
            detail::Attachments attached(c, st.externals);
            c.exec(QStringLiteral("SAVEPOINT dao_requery"), detail::ErrorContext::Query, kSource);
            try {
                c.exec(QStringLiteral("DELETE FROM ") + d->fromSql);
                detail::Stmt fill(c, QStringLiteral("INSERT INTO %1 %2").arg(d->fromSql, q.sql()), false, detail::ErrorContext::Query, kSource);
                fill.bindAll(d->parameters);
                fill.run();
            } catch (...) {
                try {
                    c.exec(QStringLiteral("ROLLBACK TO dao_requery"));
                    c.exec(QStringLiteral("RELEASE dao_requery"));
                } catch (const DaoError&) {
                    // The first error says what went wrong; the rows stay as the failed rollback left them.
                }
                throw;
            }
            c.exec(QStringLiteral("RELEASE dao_requery"), detail::ErrorContext::Query, kSource);
        }
        d->buildKeyset();
        return true;
    }, false);
}

QString Recordset::Filter() const { return d->filter; }
void Recordset::setFilter(const QString& criteria) {
    if (d->tableType) throw makeError(3251, kSource);
    d->filter = criteria;
}
QString Recordset::Sort() const { return d->sort; }
void Recordset::setSort(const QString& orderBy) {
    if (d->tableType) throw makeError(3251, kSource);
    d->sort = orderBy;
}

std::unique_ptr<Recordset> Recordset::OpenRecordset(int type, int options) {
    d->conn();
    detail::RecordsetSource source = d->source;
    if (d->tableType) {
        source.jetSql = QStringLiteral("SELECT * FROM [") + d->baseTable + QLatin1Char(']');
        source.table.clear();
    }
    if (!d->filter.isEmpty())
        source.filter = source.filter.isEmpty() ? d->filter : QLatin1Char('(') + source.filter + QStringLiteral(") And (") + d->filter + QLatin1Char(')');
    if (!d->sort.isEmpty()) source.sort = d->sort;
    const int t = type == dbOpenDefault ? (d->type == dbOpenTable ? dbOpenDynaset : d->type) : type;
    std::unique_ptr<Recordset> rs(new Recordset(d->db, source, t, options));
    d->db->recordsets.push_back(rs.get());
    return rs;
}

// -------------------------------------------------------------------------------------------------
// For bound views

long Recordset::rowCount() const {
    if (d->closed) return 0;
    return d->visibleCount();
}

QVariant Recordset::valueAt(long row, int field) {
    d->conn();
    if (row < 0 || row >= d->visibleCount() || field < 0 || field >= static_cast<int>(d->meta.size())) return {};
    const long p = d->positionOfRank(row);
    const detail::CachedRow& r = d->row(p);
    if (r.missing) return {};
    return r.value(field);
}

bool Recordset::rowDeleted(long row) {
    d->conn();
    if (row < 0 || row >= d->visibleCount()) return false;
    return d->row(d->positionOfRank(row)).missing;
}

void Recordset::prefetch(long row, long count) {
    d->conn();
    if (row < 0) row = 0;
    const long end = std::min(row + count, d->visibleCount());
    if (end <= row) return;
    const long first = d->positionOfRank(row);
    const long last = d->positionOfRank(end - 1);
    for (long p = first; p <= last; p += detail::kBlockSize) {
        const long n = std::min<long>(detail::kBlockSize, last - p + 1);
        d->fetch(p, n);
    }
    d->lastRead = last;
}

quint64 Recordset::generation() const { return d->generation; }

QByteArray Recordset::bookmarkAt(long row) const {
    if (d->closed || row < 0 || row >= d->visibleCount()) return {};
    return bookmarkOf(*d, d->positionOfRank(row));
}

long Recordset::rowOf(const QByteArray& bookmark) const {
    if (d->closed || bookmark.size() != 12) return -1;
    const qint64 key = qFromLittleEndian<qint64>(bookmark.constData());
    const long p = qFromLittleEndian<qint32>(bookmark.constData() + 8);
    if (p < 0 || p >= d->size() || d->keys[static_cast<size_t>(p)] != key || d->isDeleted(p)) return -1;
    return d->visibleRank(p);
}

int Recordset::addMoveListener(std::function<void()> listener) {
    if (!listener) return 0;
    const int id = d->nextListenerId++;
    d->listeners.push_back({id, std::make_shared<std::function<void()>>(std::move(listener))});
    return id;
}

void Recordset::removeMoveListener(int id) {
    auto& list = d->listeners;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& l) { return l.id == id; }), list.end());
}

}  // namespace dao
