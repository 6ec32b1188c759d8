#pragma once
// The master-index feed of the general record grid: what Do_masterindex runs after the grid has
// written a row and made it the current record. It reads the window's current grid row and its
// descriptor, and writes one master-index entry per person that the record names.
//
// The window holds the feed as a replaceable function (frmGrid::Masterindex_feed), so a test or a
// benchmark can watch it; every window starts with defaultMasterIndexFeed().

#include <functional>

namespace records {

class frmGrid;

using MasterIndexFeed = std::function<void(frmGrid& window)>;

// The feed every new window gets.
MasterIndexFeed defaultMasterIndexFeed();

}  // namespace records
