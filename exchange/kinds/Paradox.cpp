// Paradox tables: each file of a folder is a table, named after its file.
#include "exchange/kinds/FileKinds.h"

namespace exchange {

const FileKind& paradoxFiles() {
    static const TableFiles files({QStringLiteral("Select Paradox Database"), QStringLiteral("Paradox (*.db)|*.db")}, QStringLiteral(".db"));
    return files;
}

}  // namespace exchange
