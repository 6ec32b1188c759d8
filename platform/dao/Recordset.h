#pragma once
// Recordset: table, dynaset and snapshot recordsets.
//
// A dynaset over one table (or over a saved query of one table) is a keyset cursor: it holds the
// row ids in the query's order and reads rows by id through a small cache, a block at a time when
// the reading runs in sequence. The row ids themselves are read as far as the records are reached
// (MoveLast, a jump or a count reads them to the end): opening reads none until the first record is
// needed, or until this program changes the file, and a FindFirst goes straight to the first match
// in order, reading only that row. Opening, MoveLast, RecordCount and AbsolutePosition jumps never
// load the rows, and no statement stays open between calls. Rows added through the recordset join
// the end of the keyset; rows deleted elsewhere read as deleted (3167); rows added elsewhere appear at
// the next Requery. A snapshot over one table is the same keyset, read-only. A query over several
// tables, one that groups, unites or names another database, is read once into a temporary table
// and opens read-only. Without an ORDER BY a recordset keeps the table's own order.
//
// Positions follow the engine: an empty recordset is at BOF and EOF at once; moving past either end
// leaves no current record (3021 on reading); RecordCount counts the records reached so far and is
// exact after MoveLast (a table-type recordset always knows it).

#include "Constants.h"
#include "Field.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace dao {

class Database;
class Recordset;
namespace detail {
struct RecordsetData;
struct RecordsetSource;
struct DatabaseState;
// SQLite's plan for the query a Find with these criteria runs (for tests of index use).
QString findQueryPlan(Recordset& recordset, const QString& criteria);
// SQLite's plan for the query that reads the recordset's row ids in order, and how many it has read.
QString keysetQueryPlan(Recordset& recordset);
long keysRead(const Recordset& recordset);
}

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    QString Name() const;        // the source as opened: a table name or the SQL text
    int Type() const;            // dbOpenTable, dbOpenDynaset or dbOpenSnapshot
    bool Updatable() const;

    // Moving.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows, const QByteArray& start = {});
    bool isBOF() const;          // the engine's BOF property (EOF is a C macro, hence the names)
    bool isEOF() const;

    // Finding, with criteria in the engine's expression syntax ("Code = 'ZZ'", "Surname Like 'Sm*'").
    // The search runs from the first, the next, the last or the previous record in recordset order;
    // when nothing matches NoMatch() is true and the current record stays where it was.
    void FindFirst(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindLast(const QString& criteria);
    void FindPrevious(const QString& criteria);
    // The same with ? marks in the criteria for values bound in order ("Uniquekey = ? and Tag = ?",
    // {key, tag}): a value is only ever a value, never read as part of the criteria, and criteria of
    // one text are read and translated once, so a search repeated with new values costs only the
    // search. Too few values raise 3061, too many 3001.
    void FindFirst(const QString& criteria, const QVariantList& values);
    void FindNext(const QString& criteria, const QVariantList& values);
    void FindLast(const QString& criteria, const QVariantList& values);
    void FindPrevious(const QString& criteria, const QVariantList& values);
    bool NoMatch() const;

    // Seek on the index named by setIndex (table-type recordsets): comparison "=", ">=", ">", "<=" or
    // "<", and one key value per index field from the first (fewer is allowed).
    QString Index() const;
    void setIndex(const QString& indexName);
    void Seek(const QString& comparison, const QVariantList& keys);

    // Positions.
    QByteArray Bookmark() const;
    void setBookmark(const QByteArray& bookmark);
    bool Bookmarkable() const { return true; }
    QByteArray LastModified() const;
    long AbsolutePosition() const;           // 0-based; -1 without a current record
    void setAbsolutePosition(long position);
    double PercentPosition() const;
    void setPercentPosition(double percent);
    long RecordCount() const;

    // Changing records. Update writes an edited record only while it still holds what Edit read:
    // changed meanwhile by another program it raises 3197, deleted 3167, and nothing is overwritten.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;

    // Fields of the current record, by position or by name without regard to case (3265 if unknown).
    dao::Fields& Fields();
    Field& Fields(int index);
    Field& Fields(const QString& name);

    // Reading again; closing.
    void Requery();
    void Close();

    // A new recordset of the same source, filtered by Filter and ordered by Sort.
    QString Filter() const;
    void setFilter(const QString& criteria);
    QString Sort() const;
    void setSort(const QString& orderBy);
    std::unique_ptr<Recordset> OpenRecordset(int type = dbOpenDefault, int options = 0);

    // For bound views (the grid and the data control): the rows of the keyset that this recordset
    // has not deleted, read without moving the current record. A row deleted elsewhere reads as
    // Null and rowDeleted() says so. generation() changes whenever the rows are read again.
    long rowCount() const;
    QVariant valueAt(long row, int field);
    bool rowDeleted(long row);
    void prefetch(long row, long count);
    quint64 generation() const;
    // A row's bookmark (empty when there is no such row) and a bookmark's row (-1 when it names no
    // row of this recordset or one deleted through it), read without moving the current record.
    QByteArray bookmarkAt(long row) const;
    long rowOf(const QByteArray& bookmark) const;

    // Listeners to moves, for bound views. A listener is called once after each call that moved
    // the current record or changed the rows (Move*, Find* and Seek that found, setBookmark,
    // setAbsolutePosition, setPercentPosition, setIndex, AddNew, Update, CancelUpdate, Delete,
    // Requery, and Edit when it drops a record being added), once that call is complete: the new
    // position and rows read as they are from inside the listener. A call made within another
    // (Move from a start bookmark) is told with the outer one. A call that fails is told only when
    // it changed something before failing. A listener may move the recordset (the listeners are
    // then told of that move from inside it), add or remove listeners (one removed is not called
    // again, one added waits for the next change) or destroy the recordset (no listener is called
    // after that). An exception from a listener reaches the caller once the others have run, except
    // from a call that is failing already, whose own error wins. Close tells no one.
    int addMoveListener(std::function<void()> listener);    // returns the id for removeMoveListener
    void removeMoveListener(int id);

private:
    friend class Database;
    friend class Field;
    friend class QueryDef;
    friend class TableDef;
    friend QString detail::findQueryPlan(Recordset& recordset, const QString& criteria);
    friend QString detail::keysetQueryPlan(Recordset& recordset);
    friend long detail::keysRead(const Recordset& recordset);
    Recordset(std::shared_ptr<detail::DatabaseState> db, const detail::RecordsetSource& source, int type,
              int options);
    void open(std::shared_ptr<detail::DatabaseState> db, const detail::RecordsetSource& source, int type, int options);
    QVariant fieldValue(int column) const;
    void setFieldValue(int column, const QVariant& value);

    std::unique_ptr<detail::RecordsetData> d;
};

}  // namespace dao
