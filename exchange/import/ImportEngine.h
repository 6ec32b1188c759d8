#pragma once
// The import engine: rows of an outside source become new records of a record table. It knows no
// widgets; the import window (frmimport) and the benchmark drive it.
//
// ImportTarget opens the record table for appending, in a workspace of its own so that the rows of
// one run go into one transaction while the record keys, drawn from the master database, are
// saved at once. The rows of a run are committed together at its end, also after an error or an
// Abort; a program that dies in the middle leaves the table as it was.
//
// A row is built in memory (ImportRow), in the table's field order, then passes through the fix-ups
// (the Null pass, the LDS Companion fix-ups, the name, age and note pass, the key) and is saved.

#include "core/Names.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dao {
class Database;
class Recordset;
class Workspace;
class Transaction;
}  // namespace dao

namespace core {
class TallosMod;
class cby;
class KeyBlock;
}  // namespace core

namespace exchange {

// A failed conversion of one value: the field then receives no value.
struct ConversionError {
    int number = 0;
    QString description;
};

// The value to store for a source value. code: the record type's two-letter code; sourceType and
// targetType: the engine's type numbers; size: the target field's size; targetField: its name (the
// quarter words of the civil indexes are read only in Quarter). A text is cut at the size only when
// the target is a text field: a number bound for a numeric field keeps all its digits. A Null value
// stays Null. Throws ConversionError.
QVariant Convert_field(const QString& code, const QVariant& value, int sourceType, long size, int targetType,
                       core::cby& dates, const QString& targetField = QStringLiteral("Quarter"));

// The box of a failed conversion ("Field Conversion Error").
void Show_conversion_error(const ConversionError& error);

// The record table that an import adds rows to.
class ImportTarget {
public:
    struct FieldInfo {
        QString name;
        int type = 0;
        long size = 0;   // characters for Text, bytes for the other types, 0 for Memo
        QString lower;   // the name in lower case
    };

    // Opens the database file and the table; raises the engine's errors.
    ImportTarget(const QString& databaseFile, const QString& table);
    ~ImportTarget();   // rolls back what was not committed

    const QString& table() const { return m_table; }
    const std::vector<FieldInfo>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const;   // without regard to case; -1 when absent
    // Whether rows of this table get record keys (all but Correspondents and Addressbook).
    bool takesKeys() const;

    // Appends a row (one value per field, Null for none). A value that its field refuses raises the
    // engine's error, and refusedField() then names that field.
    void save(const QVariantList& values);
    const QString& refusedField() const { return m_refused; }
    long saved() const { return m_saved; }
    // Commits the rows saved so far; the table stays open for more.
    void commit();

private:
    QString m_table;
    std::unique_ptr<dao::Workspace> m_workspace;
    std::unique_ptr<dao::Database> m_db;
    std::unique_ptr<dao::Recordset> m_rs;
    std::unique_ptr<dao::Transaction> m_txn;
    std::vector<FieldInfo> m_fields;
    QHash<QString, int> m_exact;   // by the field's own spelling, looked at first
    QHash<QString, int> m_index;   // by the name in lower case
    QString m_refused;
    long m_saved = 0;
};

// One new row, held in memory in the table's field order until it is saved.
class ImportRow {
public:
    explicit ImportRow(const ImportTarget& target) : m_target(target), m_values(static_cast<int>(target.fields().size())) {}

    bool has(const QString& field) const { return m_target.fieldIndex(field) >= 0; }
    // The text of a field (empty for Null or a field the table lacks).
    QString text(const QString& field) const;
    QVariant value(const QString& field) const;
    // Stores a value; a field the table lacks raises 3265 (item not found in this collection).
    void set(const QString& field, const QVariant& value);
    void setAt(int index, const QVariant& value) { m_values[index] = value; }
    const QVariantList& values() const { return m_values; }
    const ImportTarget& target() const { return m_target; }

private:
    const ImportTarget& m_target;
    QVariantList m_values;
};

// The fix-ups that every imported row receives; each step is skipped where it fails.
struct RowRules {
    QString code;                   // the record type's code
    core::NameOptions names;
    core::cby* dates = nullptr;

    // Every Null field that can hold text receives an empty text; from field `first` on.
    void nullPass(ImportRow& row, int first = 0) const;
    // The LDS Companion fix-ups of census (C5, C8) and IGI (IG) rows.
    void ldsFixups(ImportRow& row) const;
    // The name, age and note rules, in the table's field order; from field `first` on.
    void namePass(ImportRow& row, int first = 0) const;
};

// Column of the source mapped onto a target field.
struct ImportColumn {
    QString source;   // the source field's name
    QString target;   // the mapping target
};

// What the window does for the engine while it runs.
struct ImportHooks {
    std::function<void(const QString&)> panel1;
    std::function<void(const QString&)> panel2;
    std::function<void()> pump;            // lets the window's events run (called once per row)
    std::function<bool()> stopConfirmed;   // Abort was asked for and the user answered Yes
};

struct ImportOutcome {
    long rowsSaved = 0;
    bool failed = false;                   // an error stopped the import (its box was shown)
    QSet<std::int32_t> keys;               // the keys of the rows saved
};

// The row-by-row import through the database engine (Import now): every row of the source from
// its first, the columns converted into their mapping targets.
class ImportEngine {
public:
    // companion: the source is an LDS Companion file, whose rows take their fix-ups.
    ImportEngine(core::TallosMod& mod, const RowRules& rules, bool companion);

    ImportOutcome Import_now(dao::Recordset& source, const QList<ImportColumn>& columns, const QString& databaseFile,
                             const QString& table, const ImportHooks& hooks);

private:
    core::TallosMod& m_mod;
    RowRules m_rules;
    bool m_companion;
};

// The LDS Companion mapping of the record type's code from GenMap.mdb of the program folder: the
// target of each source column named in its Mapping rows; columns not named keep their names. Shows
// "Import LDS - field matching" on an error and keeps the targets found so far.
void Process_LDS_Fieldnames(const QString& mapFile, const QString& code, QList<ImportColumn>& columns);

}  // namespace exchange
