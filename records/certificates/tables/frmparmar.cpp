// Placeholder: the window's codes only, until its boxes, labels and rules are written here.
#include "records/certificates/CertTable.h"

namespace certs {

const CertTable& frmparmarTable() {
    static const CertTable table{
        .window = "frmparmar",
        .codes = {"BB"},
    };
    return table;
}

}  // namespace certs
