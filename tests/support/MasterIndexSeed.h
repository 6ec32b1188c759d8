#pragma once
// A master-index table built the way the engine builds one, and the five people that the database
// layer's tests search, sort and move over; for tests that link the database layer.

#include "dao/Database.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>

namespace test {

struct IndexEntry {
    const char* surname;
    const char* forename;
    const char* year;
    int uniquekey;
    const char* tag;
};

// The seed, in the order it is added: two spellings of Smith told apart by case, a Smyth for
// patterns, an O'Brien for quoting, and a Jones.
inline constexpr IndexEntry kSeedEntries[] = {
    {"Smith", "John", "1851", 10, "Forename"}, {"O'Brien", "Mary", "1861", 11, "Forename"},
    {"Smyth", "Anne", "1851", 12, "Mother"},   {"Jones", "David", "1871", 13, "Forename"},
    {"smith", "Alice", "1881", 14, "Forename"},
};

// The master index's sixteen fields and its two indexes.
inline void makeMasterIndex(dao::Database& d, const QString& name = QStringLiteral("MasterIndex")) {
    auto td = d.CreateTableDef(name);
    auto text = [&](const char* field, long size) {
        auto f = td->CreateField(QString::fromLatin1(field), dao::dbText, size);
        f->setAllowZeroLength(true);
        td->Fields().Append(std::move(f));
    };
    text("Familyref", 20);
    text("Personalref", 20);
    text("Surname", 50);
    text("Forename", 50);
    text("Maidenname", 50);
    text("Age", 12);
    text("Participant", 50);
    text("Year", 4);
    td->Fields().Append(td->CreateField(QStringLiteral("CalculatedBirthYear"), dao::dbInteger));
    text("Place", 50);
    text("County", 50);
    text("Relative", 100);
    td->Fields().Append(td->CreateField(QStringLiteral("Uniquekey"), dao::dbLong));
    text("Tag", 20);
    text("Sourcetype", 50);
    text("Formcode", 2);
    auto idx = td->CreateIndex(QStringLiteral("Uniquekey"));
    idx->Fields().Append(idx->CreateField(QStringLiteral("Uniquekey")));
    td->Indexes().Append(std::move(idx));
    auto names = td->CreateIndex(QStringLiteral("Names"));
    names->Fields().Append(names->CreateField(QStringLiteral("Surname")));
    names->Fields().Append(names->CreateField(QStringLiteral("Forename")));
    td->Indexes().Append(std::move(names));
    d.TableDefs().Append(std::move(td));
}

// Adds entries of form code CB and no birth year to the MasterIndex table.
inline void addEntries(dao::Database& d, std::span<const IndexEntry> entries) {
    auto rs = d.OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    for (const IndexEntry& e : entries) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Surname")) = QString::fromUtf8(e.surname);
        rs->Fields(QStringLiteral("Forename")) = QString::fromUtf8(e.forename);
        rs->Fields(QStringLiteral("Year")) = QString::fromUtf8(e.year);
        rs->Fields(QStringLiteral("Uniquekey")) = e.uniquekey;
        rs->Fields(QStringLiteral("Tag")) = QString::fromUtf8(e.tag);
        rs->Fields(QStringLiteral("Formcode")) = QStringLiteral("CB");
        rs->Fields(QStringLiteral("CalculatedBirthYear")) = 0;
        rs->Update();
    }
}

inline void addEntries(dao::Database& d, std::initializer_list<IndexEntry> entries) {
    addEntries(d, std::span<const IndexEntry>(entries.begin(), entries.size()));
}

// Makes the MasterIndex table and adds the first `count` people of the seed (all five by default).
inline void seedMasterIndex(dao::Database& d, std::size_t count = std::size(kSeedEntries)) {
    makeMasterIndex(d);
    addEntries(d, std::span(kSeedEntries).first(std::min(count, std::size(kSeedEntries))));
}

}  // namespace test
