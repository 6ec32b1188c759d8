#pragma once
// The data control's constants, with the names and values the windows' procedures use.

namespace datactl {

// The Action argument of the Validate event; a handler sets it to vbDataActionCancel to stop the move.
enum DataAction : int {
    vbDataActionCancel = 0,
    vbDataActionMoveFirst = 1,
    vbDataActionMovePrevious = 2,
    vbDataActionMoveNext = 3,
    vbDataActionMoveLast = 4,
    vbDataActionAddNew = 5,
    vbDataActionUpdate = 6,
    vbDataActionDelete = 7,
    vbDataActionFind = 8,
    vbDataActionBookmark = 9,
    vbDataActionClose = 10,
    vbDataActionUnload = 11,
};

// The Response argument of the Error events of the data control and the grid.
enum DataErrorResponse : int {
    vbDataErrContinue = 0,   // go on without the control's own message
    vbDataErrDisplay = 1,    // show the control's own message (the default)
};

}  // namespace datactl
