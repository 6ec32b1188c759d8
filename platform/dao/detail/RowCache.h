#pragma once
// The row cache of a recordset: a few blocks of rows read by their ids in the keyset, a block at a
// time while the reading runs in sequence (forwards or back) and one row for a jump. A row written
// through the recordset is marked stale and read again alone when next wanted, so a walk that
// writes each record in turn reads each one once. Each block remembers where the file stood when it
// was read, so that a row can be proven to still hold what the file holds.

#include "Engine.h"
#include "Keyset.h"
#include "RecordsetSql.h"

#include <QVariant>

#include <functional>
#include <vector>

namespace dao::detail {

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

class RowCache {
public:
    // Rows read at once while the reading runs in sequence; a jump reads the one row it needs. A
    // long walk through rows whose ids run close together (a table in its own order) reads ever
    // longer blocks, up to kLongestBlock, each one statement and one lock of the file.
    static constexpr int kBlockSize = 128;
    static constexpr int kLongestBlock = 1024;
    static constexpr size_t kCachedBlocks = 8;

    // How the values of the fields are read from a statement, for the owner knows their types.
    struct FieldReader {
        // A row's values from a statement whose column 0 is the row id and whose columns from 1
        // are the fields.
        std::function<void(Stmt&, std::vector<QVariant>&)> row;
        // One field's value from a statement's column 0.
        std::function<QVariant(Stmt&, int field)> field;
        std::function<size_t()> count;
    };

    RowCache(Keyset& keyset, const RecordsetSql& sql, std::function<Connection&()> connection, FieldReader fields,
             const QString& source);

    // The row at position p of the keyset, read with its neighbours when the reading runs in sequence.
    const CachedRow& row(long p);
    // Reads `count` rows from position `first` into a block of their own (the oldest is reused).
    // A block whose read failed on one row's values (a function that raised for that row alone) is
    // read again a row at a time: each other row is cached as usual, and the row that failed keeps
    // the error with the fields that raised it.
    void fetch(long first, long count);
    // Reads a row by its id, alone (a row not in the keyset as read so far). A row whose values fail
    // to be worked out is read again a field at a time, so that the error stays with the fields
    // that raised it.
    void readOne(qint64 key, CachedRow& r);
    // Every cached copy of the row at p (blocks can overlap), with where the file stood when it was read.
    template <class F>
    void forEachCopy(long p, F&& f) {
        for (auto& b : m_blocks)
            if (CachedRow* r = b.holding(p)) f(*r, b.read);
    }
    // Only that row is read again; the rows around it stay cached.
    void forget(long p);
    // Rows read by their ids without a statement (a table of another program's files, read from
    // its back end): the values of the row with an id, false when there is none. Null: statements.
    using RowById = std::function<bool(qint64 key, std::vector<QVariant>& values)>;
    void readRowsBy(RowById byId) { m_byId = std::move(byId); }
    void clear() { m_blocks.clear(); }
    // The position last read, which tells reading in sequence from a jump.
    void setLastRead(long p) { m_lastRead = p; }

private:
    struct Block {
        long first = 0;
        std::vector<CachedRow> rows;
        quint64 stamp = 0;
        Connection::Mark read;   // where the file stood when the rows were read
        CachedRow* holding(long p) {
            if (first < 0 || p < first || p >= first + static_cast<long>(rows.size())) return nullptr;
            return &rows[static_cast<size_t>(p - first)];
        }
    };
    void take(Stmt& s, CachedRow& r);
    Block& takeBlock(long count);
    void fetchBlock(long first, long count);
    void fetchRowByRow(long first, long count);
    void readByFields(CachedRow& r, qint64 key);

    Keyset& m_keyset;   // a copy of a temporary table finds its rows' positions by id
    const RecordsetSql& m_sql;
    std::function<Connection&()> m_connection;
    FieldReader m_fields;
    RowById m_byId;
    QString m_source;
    std::vector<Block> m_blocks;
    quint64 m_stampCounter = 0;
    long m_lastRead = -10;
    size_t m_lastBlock = kCachedBlocks;   // the block the last row came from
    long m_runBlock = kBlockSize;   // the next block of a walk in sequence
};

}  // namespace dao::detail
