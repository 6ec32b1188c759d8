// Placeholder: the window's codes only, until its boxes, labels and rules are written here.
#include "records/certificates/CertTable.h"

namespace certs {

const CertTable& DCertUKTable() {
    static const CertTable table{
        .window = "DCertUK",
        .codes = {"CD"},
    };
    return table;
}

}  // namespace certs
