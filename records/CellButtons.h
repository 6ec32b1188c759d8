#pragma once
// The fields whose cells carry a button in the general record window's fresh layouts: a click on
// one opens the person picker (the person-name columns and the IGI relatives column FMS), the note
// editor (the note columns and the flag columns of notes) or the picture window (Imageflag).

#include <QString>

namespace records {

bool hasPersonButton(const QString& field);
bool hasNoteButton(const QString& field);

}  // namespace records
