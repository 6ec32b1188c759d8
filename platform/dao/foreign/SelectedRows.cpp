#include "SelectedRows.h"

#include "../Recordset.h"

namespace dao::foreign {

SelectedRows readSelect(Database& database, const QString& select, const QVariantList& parameters) {
    SelectedRows out;
    auto rs = database.OpenRecordset(select, parameters, dbOpenSnapshot);
    for (int i = 0; i < rs->Fields().Count(); ++i) out.fields.push_back({rs->Fields(i).Name(), rs->Fields(i).Type(), rs->Fields(i).Size()});
    for (; !rs->isEOF(); rs->MoveNext()) {
        QVariantList row;
        for (int i = 0; i < static_cast<int>(out.fields.size()); ++i) row << rs->Fields(i).Value();
        out.rows.push_back(std::move(row));
    }
    rs->Close();
    return out;
}

}  // namespace dao::foreign
