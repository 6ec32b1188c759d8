// Placeholder: the window's codes only, until its boxes, labels and rules are written here.
#include "records/certificates/CertTable.h"

namespace certs {

const CertTable& MCertUKTable() {
    static const CertTable table{
        .window = "MCertUK",
        .codes = {"CM", "IM", "IN", "BC"},
    };
    return table;
}

}  // namespace certs
