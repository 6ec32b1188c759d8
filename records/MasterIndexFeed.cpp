#include "records/MasterIndexFeed.h"

#include "records/frmGrid.h"

namespace records {

MasterIndexFeed defaultMasterIndexFeed() {
    // No record type has its writers yet: a written record changes nothing in the master index.
    return [](frmGrid&) {};
}

}  // namespace records
