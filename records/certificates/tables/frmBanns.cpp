// Placeholder: the window's codes only, until its boxes, labels and rules are written here.
#include "records/certificates/CertTable.h"

namespace certs {

const CertTable& frmBannsTable() {
    static const CertTable table{
        .window = "frmBanns",
        .codes = {"PZ"},
    };
    return table;
}

}  // namespace certs
