/*
 * Definitions of tables, their fields and their indexes, built in memory first and then written to
 * the database file. A new TableDef has no m_db, so appending or deleting its fields and indexes
 * only changes the in-memory collections; TableDefs::Append creates the table from them and binds
 * it to the database state. On a stored table, each change goes through a detail helper that
 * alters the file and is followed by load(), which reads fields and indexes back. Collections
 * reload when the connection's schema version differs from the one they last loaded. Objects
 * dropped by a reload move to retired lists rather than being destroyed, so references callers
 * hold stay valid.
 */
#include "TableDef.h"

#include "DaoError.h"
#include "detail/Engine.h"
#include "Recordset.h"
#include "Sql.h"

namespace dao {

namespace {
const QString kSource = QStringLiteral("DAO.TableDef");

// Autonumber fields are always written as dbLong, whatever type the Field carries. A default made
// only of blanks counts as no default.
detail::ColumnDef columnDefOf(const Field& f) {
    detail::ColumnDef cd;
    cd.name = f.Name();
    cd.type = f.Type();
    cd.size = f.Size();
    cd.required = f.Required();
    cd.allowZeroLength = f.AllowZeroLength();
    cd.autoIncrement = (f.Attributes() & dbAutoIncrField) != 0;
    if (cd.autoIncrement) cd.type = dbLong;
    if (!f.DefaultValue().trimmed().isEmpty()) cd.defaultSql = detail::translateDefault(f.DefaultValue());
    return cd;
}

// The index's columns are kept as (name, descending) pairs in the order of its Fields collection.
detail::IndexDefinition definitionOf(Index& index) {
    detail::IndexDefinition def;
    def.name = index.Name();
    def.primary = index.Primary();
    def.unique = index.Unique();
    def.ignoreNulls = index.IgnoreNulls();
    def.required = index.Required();
    for (Field& f : index.Fields()) def.columns.emplace_back(f.Name(), f.descending());
    return def;
}
}  // namespace

// -------------------------------------------------------------------------------------------------
// Index

Index::Index(const QString& name) : m_name(name) {
    m_fields.m_source = QStringLiteral("DAO.Fields");
    // These hooks run for Append and Delete on the index's fields: once the index has been read
    // from the file (m_stored), both throw errInvalidOperation. A second field of the same name
    // throws errNameInCollection.
    m_fields.m_onAppend = [this](std::unique_ptr<Field> f) {
        if (m_stored) throw makeError(errInvalidOperation, QStringLiteral("DAO.Index"));
        if (m_fields.contains(f->Name())) throw makeError(errNameInCollection, QStringLiteral("DAO.Fields"));
        m_fields.add(std::move(f));
    };
    m_fields.m_onDelete = [this](const QString& name) {
        if (m_stored) throw makeError(errInvalidOperation, QStringLiteral("DAO.Index"));
        m_fields.take(m_fields.indexOf(name));
    };
}

// Like the other setters below, this throws once load has marked the index as stored, so a stored
// index keeps the properties read from the file.
void Index::setName(const QString& name) {
    if (m_stored) throw makeError(errInvalidOperation, QStringLiteral("DAO.Index"));
    m_name = name;
}
void Index::setPrimary(bool primary) {
    if (m_stored) throw makeError(errInvalidOperation, QStringLiteral("DAO.Index"));
    m_primary = primary;
}
void Index::setUnique(bool unique) {
    if (m_stored) throw makeError(errInvalidOperation, QStringLiteral("DAO.Index"));
    m_unique = unique;
}
void Index::setIgnoreNulls(bool ignore) {
    if (m_stored) throw makeError(errInvalidOperation, QStringLiteral("DAO.Index"));
    m_ignoreNulls = ignore;
}
void Index::setRequired(bool required) {
    if (m_stored) throw makeError(errInvalidOperation, QStringLiteral("DAO.Index"));
    m_required = required;
}

// One leading sign is stripped: "-Date" gives a descending field named Date, and "+Date" or "Date"
// gives an ascending one.
std::unique_ptr<Field> Index::CreateField(const QString& name) {
    QString n = name;
    bool descending = false;
    if (n.startsWith(QLatin1Char('-'))) {
        n = n.mid(1);
        descending = true;
    } else if (n.startsWith(QLatin1Char('+'))) {
        n = n.mid(1);
    }
    auto f = std::make_unique<Field>(n);
    f->setDescending(descending);
    return f;
}

// Reloads from the file first when the table's schema has changed, so the position refers to the
// current indexes.
Index& Indexes::Item(int index) const {
    if (m_table) m_table->refreshIfStale();
    if (index < 0 || index >= Count()) throw makeError(errItemNotFound, QStringLiteral("DAO.Indexes"));
    return *m_items[static_cast<size_t>(index)];
}

// Names are compared without regard to case, and the first match is returned.
Index& Indexes::Item(const QString& name) const {
    if (m_table) m_table->refreshIfStale();
    for (const auto& i : m_items)
        if (i->Name().compare(name, Qt::CaseInsensitive) == 0) return *i;
    throw makeError(errItemNotFound, QStringLiteral("DAO.Indexes"));
}

bool Indexes::contains(const QString& name) const {
    for (const auto& i : m_items)
        if (i->Name().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A null index is refused here; the owning table (set by the TableDef constructor) does the checks
// and the storing.
void Indexes::Append(std::unique_ptr<Index> index) {
    if (!index) throw makeError(errInvalidArgument, QStringLiteral("DAO.Indexes"));
    m_table->appendIndex(std::move(index));
}

void Indexes::Delete(const QString& name) { m_table->deleteIndex(name); }

// -------------------------------------------------------------------------------------------------
// TableDef

TableDef::TableDef(const QString& name) : m_name(name) {
    m_fields.m_onAppend = [this](std::unique_ptr<Field> f) { appendField(std::move(f)); };
    m_fields.m_onDelete = [this](const QString& n) { deleteField(n); };
    m_indexes.m_table = this;
}

TableDef::~TableDef() = default;

void TableDef::requireStored() const {
    if (!m_db) throw makeError(errInvalidOperation, kSource);
}

// An unstored table only takes the new name. A stored one is renamed in the file, and the system
// values kept under the old name move to the new one.
void TableDef::setName(const QString& name) {
    if (!m_db) {
        m_name = name;
        return;
    }
    detail::Connection& c = m_db->conn(kSource);
    m_db->requireWritable(kSource);
    if (c.table(name)) throw makeError(errTableExists, kSource, {name});
    // Read before the rename because this value is kept under the old table name.
    const QString primary = c.systemValue(QStringLiteral("primarykey"), m_name);
    detail::forgetRowIdRule(c, m_name);
    c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(detail::quoteIdentifier(m_name), detail::quoteIdentifier(name)));
    // Any recorded largest row id is moved under the new name before the row-id rule is set up
    // again for it.
    const QString largest = c.systemValue(QStringLiteral("rowid"), m_name);
    if (!largest.isEmpty()) {
        c.removeSystemValue(QStringLiteral("rowid"), m_name);
        c.setSystemValue(QStringLiteral("rowid"), name, largest);
    }
    detail::keepRowIdsGrowing(c, name);
    if (!primary.isEmpty()) {
        c.removeSystemValue(QStringLiteral("primarykey"), m_name);
        c.setSystemValue(QStringLiteral("primarykey"), name, primary);
    }
    m_name = name;
    // Resets the loaded version to its starting value so the fields and indexes are reloaded from
    // the file.
    m_loadedVersion = -1;
}

long TableDef::RecordCount() const {
    requireStored();
    detail::Stmt s(m_db->conn(kSource), QStringLiteral("SELECT count(*) FROM ") + detail::quoteIdentifier(m_name));
    s.step();
    return static_cast<long>(s.int64(0));
}

void TableDef::refreshIfStale() {
    // An unstored table or a closed database has nothing to reload from.
    if (!m_db || m_db->closed) return;
    if (m_db->conn(kSource).schemaVersion() != m_loadedVersion) load();
}

void TableDef::load() {
    detail::Connection& c = m_db->conn(kSource);
    const long long version = c.schemaVersion();
    const detail::TableInfo* info = c.table(m_name);
    // If the file no longer has the table, the current fields and indexes are left as they are and
    // only the version is recorded.
    if (!info) {
        m_loadedVersion = version;
        return;
    }
    m_name = info->name;
    // Keep the Field objects callers may hold, updating them in place.
    std::vector<std::unique_ptr<Field>> old;
    while (m_fields.Count() > 0) old.push_back(m_fields.take(0));
    for (size_t i = 0; i < info->columns.size(); ++i) {
        const auto& ci = info->columns[i];
        std::unique_ptr<Field> f;
        for (auto& o : old)
            if (o && o->Name().compare(ci.name, Qt::CaseInsensitive) == 0) f = std::move(o);
        if (!f) f = std::make_unique<Field>(ci.name, ci.type, ci.size);
        f->m_name = ci.name;
        f->m_type = ci.type;
        f->m_size = ci.size;
        f->m_required = ci.required;
        f->m_allowZeroLength = ci.allowZeroLength;
        QString def = ci.defaultSql;
        // Only one pair of outer parentheses is removed: "(0)" becomes 0 and "((1))" becomes (1).
        if (def.startsWith(QLatin1Char('(')) && def.endsWith(QLatin1Char(')'))) def = def.mid(1, def.size() - 2);
        f->m_defaultValue = def;
        // For example, a text column that is not an autonumber gets dbUpdatableField |
        // dbVariableField.
        f->m_attributes = (ci.autoIncrement ? long(dbAutoIncrField) : 0L) | long(dbUpdatableField) |
                          (detail::isTextType(ci.type) ? long(dbVariableField) : long(dbFixedField));
        f->m_ordinal = static_cast<int>(i);
        f->m_sourceTable = info->name;
        f->m_sourceField = ci.name;
        f->m_table = this;
        m_fields.add(std::move(f));
    }
    // Fields that are no longer in the file are detached from the table and kept alive, not
    // destroyed.
    for (auto& o : old)
        if (o) {
            o->m_table = nullptr;
            m_retiredFields.push_back(std::move(o));
        }
    std::vector<std::unique_ptr<Index>> oldIndexes = std::move(m_indexes.m_items);
    m_indexes.m_items.clear();
    for (const auto& ii : info->indexes) {
        std::unique_ptr<Index> index;
        for (auto& o : oldIndexes)
            if (o && o->m_name.compare(ii.name, Qt::CaseInsensitive) == 0) index = std::move(o);
        if (!index) index = std::make_unique<Index>(ii.name);
        index->m_name = ii.name;
        index->m_primary = ii.primary;
        index->m_unique = ii.unique;
        // Required follows Primary. IgnoreNulls is not read from the file, so a reused index keeps
        // its previous value and a new one keeps false.
        index->m_required = ii.primary;
        index->m_sqlName = ii.sqlName;
        index->m_stored = false;
        index->m_fields.clear();
        for (const auto& [column, descending] : ii.columns) {
            auto f = std::make_unique<Field>(column);
            f->setDescending(descending);
            index->m_fields.add(std::move(f));
        }
        // Set only after the fields are rebuilt; from here on the setters and field hooks refuse
        // changes.
        index->m_stored = true;
        m_indexes.m_items.push_back(std::move(index));
    }
    for (auto& o : oldIndexes)
        if (o) m_indexes.m_retired.push_back(std::move(o));
    m_loadedVersion = version;
}

dao::Fields& TableDef::Fields() {
    refreshIfStale();
    return m_fields;
}

dao::Indexes& TableDef::Indexes() {
    refreshIfStale();
    return m_indexes;
}

std::unique_ptr<Field> TableDef::CreateField(const QString& name, int type, long size) {
    return std::make_unique<Field>(name, type, size);
}

std::unique_ptr<Index> TableDef::CreateIndex(const QString& name) { return std::make_unique<Index>(name); }

// The default and table types open the table itself. Every other type goes through engine SQL with
// the bracketed name. The Recordset holds a shared reference to the database state, and it is
// registered in the state's recordsets list.
std::unique_ptr<Recordset> TableDef::OpenRecordset(int type, int options) {
    requireStored();
    detail::RecordsetSource source;
    source.name = m_name;
    if (type == dbOpenDefault || type == dbOpenTable) source.table = m_name;
    else source.jetSql = QStringLiteral("SELECT * FROM ") + quoteName(m_name);
    auto state = m_db->shared_from_this();
    std::unique_ptr<Recordset> rs(new Recordset(state, source, type, options));
    m_db->recordsets.push_back(rs.get());
    return rs;
}

void TableDef::appendField(std::unique_ptr<Field> field) {
    // A name that is empty or only blanks is refused before anything else, both for stored and
    // unstored tables.
    if (field->Name().trimmed().isEmpty()) throw makeError(errInvalidName, QStringLiteral("DAO.Fields"), {field->Name()});
    if (!m_db) {
        if (m_fields.contains(field->Name())) throw makeError(errFieldDefinedTwice, QStringLiteral("DAO.Fields"));
        m_fields.add(std::move(field));
        return;
    }
    // On a stored table, the duplicate check runs against fields freshly read from the file.
    refreshIfStale();
    if (m_fields.contains(field->Name())) throw makeError(errFieldDefinedTwice, QStringLiteral("DAO.Fields"));
    detail::addColumn(*m_db, m_name, columnDefOf(*field));
    // The appended object becomes the field of the stored table, updated from the file.
    field->m_table = this;
    m_fields.add(std::move(field));
    // load finds the just-added object by name and fills in its ordinal, attributes and source
    // from the file.
    load();
}

void TableDef::deleteField(const QString& name) {
    if (!m_db) {
        m_fields.take(m_fields.indexOf(name));
        return;
    }
    // After the column is dropped, load retires the dropped Field instead of destroying it.
    detail::dropColumn(*m_db, m_name, name);
    load();
}

void TableDef::appendIndex(std::unique_ptr<Index> index) {
    // An index needs at least one field. Its name must differ from the existing ones without
    // regard to case.
    if (index->Fields().Count() == 0) throw makeError(errNoFieldDefined, QStringLiteral("DAO.Indexes"));
    if (m_indexes.contains(index->Name())) throw makeError(errNameInCollection, QStringLiteral("DAO.Indexes"));
    if (!m_db) {
        m_indexes.m_items.push_back(std::move(index));
        return;
    }
    // The pushed object is then matched by name in load and marked stored with the file's
    // definition.
    detail::createIndex(*m_db, m_name, definitionOf(*index));
    m_indexes.m_items.push_back(std::move(index));
    load();
}

void TableDef::deleteIndex(const QString& name) {
    if (!m_db) {
        auto& items = m_indexes.m_items;
        for (auto it = items.begin(); it != items.end(); ++it)
            if ((*it)->Name().compare(name, Qt::CaseInsensitive) == 0) {
                items.erase(it);
                return;
            }
        throw makeError(errItemNotFound, QStringLiteral("DAO.Indexes"));
    }
    // The name is checked against the loaded indexes before anything is dropped from the file.
    if (!m_indexes.contains(name)) throw makeError(errItemNotFound, QStringLiteral("DAO.Indexes"));
    detail::dropIndex(*m_db, m_name, name);
    load();
}

void TableDef::fieldPropertyChanged(Field& field) {
    // Changes to an unstored field wait for TableDefs::Append, which reads the field's current
    // properties.
    if (!m_db) return;
    detail::alterColumn(*m_db, m_name, columnDefOf(field));
    load();
}

void TableDef::renameField(Field& field, const QString& name) {
    // Uses m_db without checking, so this is only for stored tables.
    detail::Connection& c = m_db->conn(kSource);
    m_db->requireWritable(kSource);
    const QString old = field.m_name;
    c.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
               .arg(detail::quoteIdentifier(m_name), detail::quoteIdentifier(old), detail::quoteIdentifier(name)));
    // Set before columnDefOf so that the definition written below carries the new name.
    field.m_name = name;
    // The checks carry the field's name; write them again under the new one.
    detail::alterColumn(*m_db, m_name, columnDefOf(field));
    load();
}

// -------------------------------------------------------------------------------------------------
// TableDefs

void TableDefs::refreshIfStale() const {
    // Rebuilds the list only when the schema version changes. The members are mutable because
    // const lookups also refresh.
    if (!m_db || m_db->closed) return;
    detail::Connection& c = m_db->conn(QStringLiteral("DAO.TableDefs"));
    const long long version = c.schemaVersion();
    if (version == m_loadedVersion) return;
    std::vector<std::unique_ptr<TableDef>> old = std::move(m_items);
    m_items.clear();
    for (const QString& name : c.objectNames(false)) {
        std::unique_ptr<TableDef> td;
        for (auto& o : old)
            if (o && sameTableName(o->m_name, name)) td = std::move(o);
        if (!td) {
            td = std::make_unique<TableDef>(name);
            td->m_db = m_db;
        }
        td->m_name = name;
        m_items.push_back(std::move(td));
    }
    for (auto& o : old)
        if (o) m_retired.push_back(std::move(o));
    m_loadedVersion = version;
}

void TableDefs::Refresh() const { refreshIfStale(); }

int TableDefs::Count() const {
    refreshIfStale();
    return static_cast<int>(m_items.size());
}

TableDef& TableDefs::Item(int index) const {
    refreshIfStale();
    if (index < 0 || index >= static_cast<int>(m_items.size())) throw makeError(errItemNotFound, QStringLiteral("DAO.TableDefs"));
    return *m_items[static_cast<size_t>(index)];
}

// An exact name is preferred. With "Census" and "census" both present, "census" finds the second,
// while "CENSUS" finds the first.
int TableDefs::indexOf(const QString& name) const {
    refreshIfStale();
    QStringList names;
    for (const auto& td : m_items) names << td->m_name;
    return static_cast<int>(findTableName(names, name));
}

TableDef& TableDefs::Item(const QString& name) const {
    const int at = indexOf(name);
    if (at < 0) throw makeError(errItemNotFound, QStringLiteral("DAO.TableDefs"));
    return *m_items[static_cast<size_t>(at)];
}

bool TableDefs::contains(const QString& name) const { return indexOf(name) >= 0; }

void TableDefs::Append(std::unique_ptr<TableDef> table) {
    if (!table) throw makeError(errInvalidArgument, QStringLiteral("DAO.TableDefs"));
    // A table that is already bound to a database is refused.
    if (table->m_db) throw makeError(errNameInCollection, QStringLiteral("DAO.TableDefs"));
    std::vector<detail::ColumnDef> columns;
    for (Field& f : table->m_fields) columns.push_back(columnDefOf(f));
    std::vector<detail::IndexDefinition> indexes;
    for (const auto& index : table->m_indexes.m_items) indexes.push_back(definitionOf(*index));
    detail::createTable(*m_db, table->m_name, columns, indexes);
    table->m_db = m_db;
    for (Field& f : table->m_fields) f.m_table = table.get();
    // The caller's table is marked as never loaded, so its first access reads fields and indexes
    // from the file.
    table->m_loadedVersion = -1;
    refreshIfStale();
    // The caller's object replaces the one the refresh just made for the same name, so the
    // TableDef the caller points to is the one in the collection. The replaced object is retired.
    for (auto& td : m_items)
        if (td->m_name == table->m_name) {
            m_retired.push_back(std::move(td));
            td = std::move(table);
            break;
        }
}

void TableDefs::Delete(const QString& name) {
    // The existence check matches names by ASCII case, but dropTable is given the name as written.
    if (!contains(name)) throw makeError(errItemNotFound, QStringLiteral("DAO.TableDefs"));
    detail::dropTable(*m_db, name);
    refreshIfStale();
}

}  // namespace dao
