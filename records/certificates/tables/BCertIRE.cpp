// Placeholder: the window's codes only, until its boxes, labels and rules are written here.
#include "records/certificates/CertTable.h"

namespace certs {

const CertTable& BCertIRETable() {
    static const CertTable table{
        .window = "BCertIRE",
        .codes = {"IB"},
    };
    return table;
}

}  // namespace certs
