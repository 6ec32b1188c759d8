#pragma once
// The rows of a select on the engine's own database, read whole with their fields' names, types and
// sizes, for a writer of another kind of file to write.

#include "../Database.h"
#include "ForeignDatabase.h"

namespace dao::foreign {

struct SelectedRows {
    std::vector<FieldInfo> fields;
    std::vector<QVariantList> rows;
};

SelectedRows readSelect(Database& database, const QString& select, const QVariantList& parameters);

}  // namespace dao::foreign
