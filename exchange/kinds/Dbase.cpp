// dBase tables: each file of a folder is a table, named after its file.
#include "exchange/kinds/FileKinds.h"

namespace exchange {

const FileKind& dbaseFiles() {
    static const TableFiles files({QStringLiteral("Select dBase Database"), QStringLiteral("Xbase (*.dbf)|*.dbf")}, QStringLiteral(".dbf"));
    return files;
}

}  // namespace exchange
