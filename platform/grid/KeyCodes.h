#pragma once
// Key codes and shift states as the windows' key handlers read them (KeyDown, KeyUp, KeyPreview):
// the desktop's virtual-key numbers, so that 46 is Del, 82 is R and 112 to 123 are F1 to F12.

class QKeyEvent;

namespace grid {

enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a key event; 0 for a key that has none.
int keyCode(const QKeyEvent* event);
// The shift state of a key event: vbShiftMask, vbCtrlMask and vbAltMask added together.
int shiftState(const QKeyEvent* event);

}  // namespace grid
