#pragma once
// Saved queries: a name and the engine-syntax SQL text it was given.
//
// The text is kept exactly as stored, so SQL() gives it back unchanged. A saved select query is
// also present in the file as a view of its translated text, so other SQL can name it as a table.
// Opened as a record source, a query over one table is an updatable dynaset that writes through to
// the table; a join opens read-only.

#include "Constants.h"

#include <QString>

#include <memory>
#include <vector>

namespace dao {

class Recordset;
namespace detail {
struct DatabaseState;
}

class QueryDef {
public:
    ~QueryDef();
    QueryDef(const QueryDef&) = delete;
    QueryDef& operator=(const QueryDef&) = delete;

    QString Name() const { return m_name; }
    QString SQL() const { return m_sql; }
    // Checks and stores the new text at once; a text the engine refuses raises its error and the
    // query keeps its previous text.
    void setSQL(const QString& sql);

    std::unique_ptr<Recordset> OpenRecordset(int type = dbOpenDefault, int options = 0);
    void Execute(int options = 0);
    long RecordsAffected() const { return m_recordsAffected; }
    void Close() {}

private:
    friend class Database;
    friend class QueryDefs;
    QueryDef(detail::DatabaseState* db, const QString& name, const QString& sql, bool stored);

    detail::DatabaseState* m_db;
    QString m_name;
    QString m_sql;
    bool m_stored;
    long m_recordsAffected = 0;
};

class QueryDefs {
public:
    int Count() const;
    QueryDef& operator[](int index) const { return Item(index); }
    QueryDef& operator[](const QString& name) const { return Item(name); }
    QueryDef& Item(int index) const;
    QueryDef& Item(const QString& name) const;     // 3265 if there is no such query
    bool contains(const QString& name) const;
    void Delete(const QString& name);
    void Refresh() const;

    class iterator {
    public:
        explicit iterator(std::vector<std::unique_ptr<QueryDef>>::const_iterator it) : m_it(it) {}
        QueryDef& operator*() const { return **m_it; }
        QueryDef* operator->() const { return m_it->get(); }
        iterator& operator++() { ++m_it; return *this; }
        bool operator!=(const iterator& other) const { return m_it != other.m_it; }
    private:
        std::vector<std::unique_ptr<QueryDef>>::const_iterator m_it;
    };
    iterator begin() const { Refresh(); return iterator(m_items.begin()); }
    iterator end() const { return iterator(m_items.end()); }

private:
    friend class Database;
    friend class QueryDef;
    void refreshIfStale() const;
    detail::DatabaseState* m_db = nullptr;
    mutable long long m_loadedVersion = -1;
    mutable std::vector<std::unique_ptr<QueryDef>> m_items;
    mutable std::vector<std::unique_ptr<QueryDef>> m_retired;
};

}  // namespace dao
