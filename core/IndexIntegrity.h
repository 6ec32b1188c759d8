#pragma once
// IndexIntegrity: whether the record that a master-index entry points to is still in its record
// table. One lives for a whole index check: it keeps one connection per record database and one
// prepared look-up per record table, made the first time an entry of that record type comes up.
//
// An entry stays when its form code has no Control row or the row found is not exactly its code.
// When the look-up cannot be made at all (the database is missing or locked, the table or its
// Uniquekey field is missing) the entry stays too, and the record type is listed in unchecked(),
// once, with the reason, so that the check can say which record types it could not check.

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace dao {
class Database;
class Lookup;
}  // namespace dao

namespace core {

class TallosMod;

class IndexIntegrity {
public:
    explicit IndexIntegrity(TallosMod& mod);
    ~IndexIntegrity();
    IndexIntegrity(const IndexIntegrity&) = delete;
    IndexIntegrity& operator=(const IndexIntegrity&) = delete;

    // True when the entry stays in the index, false when its record is gone.
    bool Index_integrity(std::int32_t key, const QString& formcode);

    struct Unchecked {
        QString formcode;
        QString database;   // the file name of the Control row
        QString table;
        QString reason;     // the error's number and text
    };
    const QList<Unchecked>& unchecked() const { return m_unchecked; }
    // The box text that lists them, empty when every record type could be checked.
    QString uncheckedText() const;

private:
    struct RecordType;
    RecordType& recordType(const QString& formcode);

    TallosMod& m_mod;
    QHash<QString, std::shared_ptr<dao::Database>> m_databases;   // by path
    QHash<QString, std::shared_ptr<RecordType>> m_types;          // by form code
    QList<Unchecked> m_unchecked;
};

}  // namespace core
