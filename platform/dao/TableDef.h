#pragma once
// Table and index definitions, and the TableDefs collection of a database.
//
// A new table is built as the engine builds it: CreateTableDef, CreateField and Fields().Append for
// each field, CreateIndex and Indexes().Append, then TableDefs().Append. On a stored table,
// Fields().Append adds a column, Fields().Delete drops one, Indexes().Append creates an index, and
// the Required, AllowZeroLength and DefaultValue of a stored field can be changed.

#include "Constants.h"
#include "Field.h"

#include <QString>

#include <memory>
#include <vector>

namespace dao {

class Recordset;
namespace detail {
struct DatabaseState;
}

class Index {
public:
    explicit Index(const QString& name = {});
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    QString Name() const { return m_name; }
    void setName(const QString& name);
    bool Primary() const { return m_primary; }
    void setPrimary(bool primary);
    bool Unique() const { return m_unique || m_primary; }
    void setUnique(bool unique);
    bool IgnoreNulls() const { return m_ignoreNulls; }
    void setIgnoreNulls(bool ignore);
    bool Required() const { return m_required; }
    void setRequired(bool required);

    dao::Fields& Fields() { return m_fields; }
    // A field of the index; add "-" in front of the name or set Attributes later for descending order.
    std::unique_ptr<Field> CreateField(const QString& name = {});

private:
    friend class TableDef;
    friend class Indexes;
    QString m_name;
    bool m_primary = false;
    bool m_unique = false;
    bool m_ignoreNulls = false;
    bool m_required = false;
    bool m_stored = false;
    QString m_sqlName;            // the index's name in the file
    dao::Fields m_fields;
};

class Indexes {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    Index& operator[](int index) const { return Item(index); }
    Index& operator[](const QString& name) const { return Item(name); }
    Index& Item(int index) const;
    Index& Item(const QString& name) const;
    bool contains(const QString& name) const;
    void Append(std::unique_ptr<Index> index);
    void Delete(const QString& name);
    void Refresh() {}

    auto begin() const { return m_items.begin(); }   // iterates std::unique_ptr<Index>
    auto end() const { return m_items.end(); }

private:
    friend class TableDef;
    friend class TableDefs;
    TableDef* m_table = nullptr;
    std::vector<std::unique_ptr<Index>> m_items;
    std::vector<std::unique_ptr<Index>> m_retired;   // removed by a refresh; kept while references may live
};

class TableDef {
public:
    explicit TableDef(const QString& name = {});
    ~TableDef();
    TableDef(const TableDef&) = delete;
    TableDef& operator=(const TableDef&) = delete;

    QString Name() const { return m_name; }
    void setName(const QString& name);          // renames a stored table
    long Attributes() const { return 0; }
    long RecordCount() const;
    bool isStored() const { return m_db != nullptr; }

    dao::Fields& Fields();
    Field& Fields(int index) { return Fields().Item(index); }
    Field& Fields(const QString& name) { return Fields().Item(name); }
    dao::Indexes& Indexes();

    std::unique_ptr<Field> CreateField(const QString& name = {}, int type = dbText, long size = 0);
    std::unique_ptr<Index> CreateIndex(const QString& name = {});
    std::unique_ptr<Recordset> OpenRecordset(int type = dbOpenDefault, int options = 0);

private:
    friend class TableDefs;
    friend class Field;
    friend class Indexes;
    friend class Database;

    void refreshIfStale();
    void load();                                   // reads fields and indexes from the file
    void appendField(std::unique_ptr<Field> field);
    void deleteField(const QString& name);
    void appendIndex(std::unique_ptr<Index> index);
    void deleteIndex(const QString& name);
    void fieldPropertyChanged(Field& field);
    void renameField(Field& field, const QString& name);
    void requireStored() const;

    QString m_name;
    detail::DatabaseState* m_db = nullptr;        // set once the table is stored
    long long m_loadedVersion = -1;
    dao::Fields m_fields;
    dao::Indexes m_indexes;
    std::vector<std::unique_ptr<Field>> m_retiredFields;
};

class TableDefs {
public:
    int Count() const;
    TableDef& operator[](int index) const { return Item(index); }
    TableDef& operator[](const QString& name) const { return Item(name); }
    TableDef& Item(int index) const;
    // A table by its name as written, else as SQLite matches table names (sameTableName in Sql.h:
    // ASCII letters in any case, every other character as it is); 3265 if there is no such table.
    TableDef& Item(const QString& name) const;
    bool contains(const QString& name) const;
    void Append(std::unique_ptr<TableDef> table);  // creates the table with its fields and indexes
    void Delete(const QString& name);              // drops the table
    void Refresh() const;

    class iterator {
    public:
        explicit iterator(std::vector<std::unique_ptr<TableDef>>::const_iterator it) : m_it(it) {}
        TableDef& operator*() const { return **m_it; }
        TableDef* operator->() const { return m_it->get(); }
        iterator& operator++() { ++m_it; return *this; }
        bool operator!=(const iterator& other) const { return m_it != other.m_it; }
    private:
        std::vector<std::unique_ptr<TableDef>>::const_iterator m_it;
    };
    iterator begin() const { Refresh(); return iterator(m_items.begin()); }
    iterator end() const { return iterator(m_items.end()); }

private:
    friend class Database;
    void refreshIfStale() const;
    int indexOf(const QString& name) const;   // -1 when there is no such table
    detail::DatabaseState* m_db = nullptr;
    mutable long long m_loadedVersion = -1;
    mutable std::vector<std::unique_ptr<TableDef>> m_items;
    mutable std::vector<std::unique_ptr<TableDef>> m_retired;
};

}  // namespace dao
