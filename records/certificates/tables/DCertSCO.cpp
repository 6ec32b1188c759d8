// Placeholder: the window's codes only, until its boxes, labels and rules are written here.
#include "records/certificates/CertTable.h"

namespace certs {

const CertTable& DCertSCOTable() {
    static const CertTable table{
        .window = "DCertSCO",
        .codes = {"SD"},
    };
    return table;
}

}  // namespace certs
