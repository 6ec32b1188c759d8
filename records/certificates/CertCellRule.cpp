// The certificate grid's cell rule: what a cell of the grid becomes once it was edited.

#include "records/certificates/CertWindow.h"

namespace certs {

void CertWindow::Grid_AfterColEdit(int colIndex) {
    (void)colIndex;
}

}  // namespace certs
