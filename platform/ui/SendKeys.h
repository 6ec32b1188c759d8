#pragma once
// Types a text into the focused control, in the send-keys notation:
//   + Shift, ^ Ctrl, % Alt (for the next key or a group in parentheses), ~ Enter,
//   {ENTER} {TAB} {BS} {DEL} {ESC} {HOME} {END} {LEFT} {RIGHT} {UP} {DOWN} {INSERT} {PGUP} {PGDN} {F1}..{F16},
//   {+} {^} {%} {~} {(} {)} {{} {}} for the characters themselves, {x 5} for a key five times.

#include <QString>

class QWidget;

namespace ui {

// Sends the keys to target, or to the focused widget when target is null.
// Returns false, sending nothing, when the text is not valid notation.
bool SendKeys(const QString& keys, QWidget* target = nullptr);

}  // namespace ui
