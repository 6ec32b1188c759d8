/*
 * Gives the migration one forward-only reader for old installation databases, choosing the backend
 * when the file is opened: our own engine's recordsets, or the jet layer's file reader. Each
 * backend supplies table names, field lists, row counts and a row cursor. The base-class methods
 * use only the cursor: a lookup of a field by name, a full-scan maximum, and an outer join. The
 * join reads the whole right table into memory before the first row, so its memory use grows with
 * the right table. Each cursor needs a call to next() before any value is read.
 */
#include "Migrate/OldDatabase.h"

#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/Sql.h"
#include "dao/Workspace.h"
#include "jet/JetFile.h"

#include <QHash>

#include <algorithm>

namespace migrate {

namespace {

// Our own engine's files, opened read-only.
class DaoRows final : public OldRows {
public:
    explicit DaoRows(std::unique_ptr<dao::Recordset> rs) : m_rs(std::move(rs)) {
        for (auto& f : m_rs->Fields()) m_fields.push_back({f.Name(), f.Type(), f.Size()});
    }
    // The first call stays on the recordset's first row instead of moving past it, and a recordset
    // at both BOF and EOF is empty. Each later call moves one row on.
    bool next() override {
        if (m_started) {
            m_rs->MoveNext();
        } else {
            m_started = true;
            if (m_rs->isBOF() && m_rs->isEOF()) return false;
        }
        return !m_rs->isEOF();
    }
    const std::vector<OldField>& fields() const override { return m_fields; }
    QVariant value(int field) const override { return m_rs->Fields(field).Value(); }

private:
    std::unique_ptr<dao::Recordset> m_rs;
    std::vector<OldField> m_fields;
    bool m_started = false;
};

class DaoOldDatabase final : public OldDatabase {
public:
    explicit DaoOldDatabase(const QString& path) : m_db(dao::OpenDatabase(path, false, true)) {}
    QStringList tableNames() const override {
        QStringList names;
        for (auto& t : m_db->TableDefs()) names << t.Name();
        return names;
    }
    std::vector<OldField> fields(const QString& table) const override {
        std::vector<OldField> out;
        for (auto& f : m_db->TableDefs(table).Fields()) out.push_back({f.Name(), f.Type(), f.Size()});
        return out;
    }
    long rowCount(const QString& table) const override {
        auto rs = m_db->OpenRecordset(table, dao::dbOpenSnapshot);
        // As in DAO, RecordCount counts only the rows reached so far, so the snapshot is moved to
        // its last row first. An empty snapshot is not moved.
        if (!(rs->isBOF() && rs->isEOF())) rs->MoveLast();
        return rs->RecordCount();
    }
    std::unique_ptr<OldRows> read(const QString& table) const override {
        return std::make_unique<DaoRows>(m_db->OpenRecordset(table, dao::dbOpenSnapshot));
    }
    // Replaces the base-class full scan with one SQL Max query. Both names are quoted, so names
    // with blanks work. Max over no rows or only Nulls gives Null, which is returned as 0.
    qint64 highestValue(const QString& table, const QString& field) const override {
        auto rs = m_db->OpenRecordset(QStringLiteral("SELECT Max(%1) AS Highest FROM %2")
                                          .arg(dao::quoteName(field), dao::quoteName(table)),
                                      dao::dbOpenSnapshot);
        const QVariant v = rs->Fields(0).Value();
        return v.isNull() ? 0 : v.toLongLong();
    }

private:
    std::unique_ptr<dao::Database> m_db;
};

// Genuine Jet files.
class JetRows final : public OldRows {
public:
    explicit JetRows(std::unique_ptr<jet::TableReader> reader) : m_reader(std::move(reader)) {
        for (const auto& f : m_reader->fields()) m_fields.push_back({f.name, f.type, f.size});
    }
    bool next() override { return m_reader->next(); }
    const std::vector<OldField>& fields() const override { return m_fields; }
    QVariant value(int field) const override { return m_reader->value(field); }

private:
    std::unique_ptr<jet::TableReader> m_reader;
    std::vector<OldField> m_fields;
};

class JetOldDatabase final : public OldDatabase {
public:
    explicit JetOldDatabase(const QString& path) : m_file(jet::JetFile::open(path)) {}
    QStringList tableNames() const override { return m_file->tableNames(); }
    std::vector<OldField> fields(const QString& table) const override {
        std::vector<OldField> out;
        for (const auto& f : m_file->fields(table)) out.push_back({f.name, f.type, f.size});
        return out;
    }
    long rowCount(const QString& table) const override { return m_file->rowCount(table); }
    std::unique_ptr<OldRows> read(const QString& table) const override {
        return std::make_unique<JetRows>(m_file->read(table));
    }

private:
    std::unique_ptr<jet::JetFile> m_file;
};

// Every row of both tables, the right one read once into memory: each left row with each of its
// partners, as the engine's join gives them; a left row without a partner once, its right half
// Null; then each right row that no left row met, its left half Null. A Null key meets nothing.
class JoinRows final : public OldRows {
public:
    // Field names that both tables have, compared without regard to case, get their table's name
    // in front on both sides: Id in tables A and B becomes A.Id and B.Id. Non-Null right keys are
    // indexed by their text form, so a number key 5 and a text key "5" meet.
    JoinRows(std::unique_ptr<OldRows> left, std::unique_ptr<OldRows> right, const QString& leftName,
             const QString& rightName, int leftKey, int rightKey)
        : m_left(std::move(left)), m_leftKey(leftKey) {
        const auto& lf = m_left->fields();
        const auto& rf = right->fields();
        auto shared = [](const std::vector<OldField>& in, const QString& name) {
            for (const auto& f : in)
                if (f.name.compare(name, Qt::CaseInsensitive) == 0) return true;
            return false;
        };
        for (auto f : lf) {
            if (shared(rf, f.name)) f.name = leftName + QLatin1Char('.') + f.name;
            m_fields.push_back(f);
        }
        for (auto f : rf) {
            if (shared(lf, f.name)) f.name = rightName + QLatin1Char('.') + f.name;
            m_fields.push_back(f);
        }
        while (right->next()) {
            std::vector<QVariant> row;
            for (int i = 0; i < static_cast<int>(rf.size()); ++i) row.push_back(right->value(i));
            const QVariant key = row[static_cast<std::size_t>(rightKey)];
            if (!key.isNull()) m_byKey.insert(key.toString(), m_right.size());
            m_right.push_back(std::move(row));
        }
        // One flag per right row, set when any left row matches it; the final phase shows only the
        // unflagged rows.
        m_met.assign(m_right.size(), false);
    }
    // Works in three phases: step through the current left row's matches, then read the next left
    // row and find its matches, and once the left table ends, show the right rows that nothing
    // matched. A left row with no match still returns true once with m_matches empty, so value()
    // gives its right half as Null.
    bool next() override {
        if (m_leftDone) return nextUnmet();
        // Example: a left row with two matches returns true twice from here and from below before
        // the next left row is read. With no matches the size is 0 and this branch is skipped.
        if (m_match + 1 < m_matches.size()) {
            ++m_match;
            return true;
        }
        if (!m_left->next()) {
            m_leftDone = true;
            m_matches.clear();
            return nextUnmet();
        }
        const QVariant key = m_left->value(m_leftKey);
        // QMultiHash gives the latest insertion first; the rows are taken in the table's order.
        m_matches = key.isNull() ? QList<std::size_t>() : m_byKey.values(key.toString());
        std::sort(m_matches.begin(), m_matches.end());
        // Rows are flagged as soon as they are found, so a right row matched by any left row is
        // left out of the final phase.
        for (std::size_t at : m_matches) m_met[at] = true;
        m_match = 0;
        return true;
    }
    const std::vector<OldField>& fields() const override { return m_fields; }
    QVariant value(int field) const override {
        const int leftCount = static_cast<int>(m_left->fields().size());
        // Once the left table is done, its fields read as Null for the unmatched right rows.
        if (field < leftCount) return m_leftDone ? QVariant() : m_left->value(field);
        // Picks the right row on show: the unmatched row in the final phase, otherwise the current
        // match, or kNone when the left row has no match.
        const std::size_t at = m_leftDone ? m_unmet : (m_matches.isEmpty() ? kNone : m_matches.at(m_match));
        if (at == kNone) return QVariant();
        return m_right[at][static_cast<std::size_t>(field - leftCount)];
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    bool nextUnmet() {
        // Starts from row 0 on the first call, and otherwise from the row after the one shown
        // before.
        for (m_unmet = m_unmet == kNone ? 0 : m_unmet + 1; m_unmet < m_right.size(); ++m_unmet)
            if (!m_met[m_unmet]) return true;
        return false;
    }

    std::unique_ptr<OldRows> m_left;
    int m_leftKey;
    std::vector<OldField> m_fields;
    std::vector<std::vector<QVariant>> m_right;
    QMultiHash<QString, std::size_t> m_byKey;
    std::vector<bool> m_met;
    QList<std::size_t> m_matches;   // the right rows of the current left row
    qsizetype m_match = 0;
    bool m_leftDone = false;
    std::size_t m_unmet = kNone;    // the right row on show once the left table is done
};

}  // namespace

// Returns the first field in field order that matches. After a join a shared name is prefixed, so
// "Id" is not found there but "A.Id" is.
int OldRows::fieldIndex(const QString& name) const {
    const auto& f = fields();
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QVariant OldRows::value(const QString& name) const {
    const int at = fieldIndex(name);
    if (at < 0) throw dao::makeError(dao::errItemNotFound, QStringLiteral("DAO.Fields"));
    return value(at);
}

// Files that the jet layer recognises as Jet go to its reader; every other file is opened through
// our own engine.
std::unique_ptr<OldDatabase> OldDatabase::open(const QString& path) {
    if (jet::isJetFile(path)) return std::make_unique<JetOldDatabase>(path);
    return std::make_unique<DaoOldDatabase>(path);
}

// The default for backends without a query: scans every row and skips values that do not convert
// to a whole number. The result starts at 0, so a field that holds only negative numbers also
// gives 0.
qint64 OldDatabase::highestValue(const QString& table, const QString& field) const {
    auto rows = read(table);
    const int at = rows->fieldIndex(field);
    if (at < 0) return 0;
    qint64 highest = 0;
    while (rows->next()) {
        bool ok = false;
        const qint64 v = rows->value(at).toLongLong(&ok);
        if (ok && v > highest) highest = v;
    }
    return highest;
}

std::unique_ptr<OldRows> OldDatabase::readJoin(const QString& left, const QString& right, const QString& leftField,
                                               const QString& rightField) const {
    auto l = read(left);
    auto r = read(right);
    const int lk = l->fieldIndex(leftField);
    const int rk = r->fieldIndex(rightField);
    // Both tables are opened before the key fields are checked; a key field missing from either
    // table gives 3265.
    if (lk < 0 || rk < 0) throw dao::makeError(dao::errItemNotFound, QStringLiteral("DAO.Fields"));
    return std::make_unique<JoinRows>(std::move(l), std::move(r), left, right, lk, rk);
}

}  // namespace migrate
