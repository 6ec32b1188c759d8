// Placeholder: the window's codes only, until its boxes, labels and rules are written here.
#include "records/certificates/CertTable.h"

namespace certs {

const CertTable& DCertIRETable() {
    static const CertTable table{
        .window = "DCertIRE",
        .codes = {"ID"},
    };
    return table;
}

}  // namespace certs
