// Placeholder: the window's codes only, until its boxes, labels and rules are written here.
#include "records/certificates/CertTable.h"

namespace certs {

const CertTable& MCertSCOTable() {
    static const CertTable table{
        .window = "MCertSCO",
        .codes = {"SM"},
    };
    return table;
}

}  // namespace certs
