// Placeholder: the window's codes only, until its boxes, labels and rules are written here.
#include "records/certificates/CertTable.h"

namespace certs {

const CertTable& BCertSCOTable() {
    static const CertTable table{
        .window = "BCertSCO",
        .codes = {"SB"},
    };
    return table;
}

}  // namespace certs
