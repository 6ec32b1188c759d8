#pragma once
// What every reader of another program's tables must give on any input: fields that can be told
// apart, each named and Text (255), and one value per field in every row. The fuzz targets of those
// readers read a table through this.

#include "FuzzSupport.h"
#include "dao/Constants.h"
#include "dao/foreign/ForeignDatabase.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <vector>

namespace fuzz {

struct ReadTable {
    QStringList names;
    std::vector<int> types;
    std::vector<QVariantList> rows;
};

// Whether a value read from a field is of the kind that field's engine type reads as.
inline bool valueHasType(const QVariant& v, int type) {
    switch (type) {
    case dao::dbText:
    case dao::dbMemo: return v.typeId() == QMetaType::QString;
    case dao::dbDouble:
    case dao::dbCurrency: return v.typeId() == QMetaType::Double;
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbBoolean: return v.typeId() == QMetaType::Int;
    case dao::dbDate: return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    case dao::dbBinary:
    case dao::dbLongBinary: return v.typeId() == QMetaType::QByteArray;
    default: return false;
    }
}

inline ReadTable readTextTable(const dao::foreign::ForeignTable& table) {
    ReadTable read;
    QSet<QString> seen;
    for (const auto& f : table.fields()) {
        FUZZ_CHECK(!f.name.isEmpty() && f.type == dao::dbText && f.size == 255);
        FUZZ_CHECK(!seen.contains(f.name.toLower()));
        seen.insert(f.name.toLower());
        read.names << f.name;
        read.types.push_back(dao::dbText);
    }
    for (long r = 0; r < table.rowCount(); ++r) {
        read.rows.push_back(table.row(r));
        FUZZ_CHECK(read.rows.back().size() == read.names.size());
    }
    return read;
}

// The table read again after writing is the one read before.
inline void checkSameTable(const dao::foreign::ForeignTable& again, const ReadTable& before) {
    FUZZ_CHECK(again.fields().size() == static_cast<size_t>(before.names.size()));
    for (size_t i = 0; i < again.fields().size(); ++i) FUZZ_CHECK(again.fields()[i].name == before.names[qsizetype(i)]);
    FUZZ_CHECK(again.rowCount() == static_cast<long>(before.rows.size()));
    for (long r = 0; r < again.rowCount(); ++r) FUZZ_CHECK(again.row(r) == before.rows[size_t(r)]);
}

}  // namespace fuzz
