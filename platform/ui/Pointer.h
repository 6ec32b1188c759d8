#pragma once
// The mouse pointer during long work, and the event pump.

namespace ui {

enum class Pointer { Default, Hourglass, IBeam };

// Lets pending window events other than the user's keys and clicks run, then sets the pointer of
// the whole program. Called from inside DoEvents, which is running the events already, it only
// sets the pointer.
void SetPointer(Pointer pointer);
// Lets pending window events run, the user's keys and clicks included: the pump of long work.
void DoEvents();

// Shows the hourglass while it lives and restores the pointer it found, on every exit path.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace ui
