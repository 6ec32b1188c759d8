#pragma once
// The fields whose cells carry a button in the general record window's fresh layouts: a click on
// one opens the person picker (the person-name columns and the IGI relatives column FMS), the note
// editor (the note columns and the flag columns of notes) or the picture window (Imageflag). Field
// names are compared without regard to case here.

#include <QString>

namespace records::rules {

bool hasPersonButton(const QString& field);
bool hasNoteButton(const QString& field);

// What a person-name button fills the picker from and writes back.
struct PersonButton {
    const char* column;        // the clicked column's field
    const char* familyref;     // the person's reference columns
    const char* personalref;
    const char* fillForename;  // the columns the name boxes are filled from; null: the clicked name split
    const char* fillSurname;
    const char* fillCodes;     // the form codes on which those columns are used; null: every code
    bool joined;               // the clicked column gets the forenames, a blank and the surname
    const char* backForename;  // written from the boxes besides the references; null: not written
    const char* backSurname;
    const char* backCodes;     // the form codes on which those two are written; null: every code
    bool maiden;               // the maiden-name box is shown, filled and written back
};

// The person-name button of a field, or null.
const PersonButton* personButton(const QString& field);

// True when the code is one of the blank-separated codes, or the codes are null (every code).
bool onCodes(const char* codes, const QString& code);

// The letter that tells the note editor which note field it edits, or an empty text for a field
// without a note button.
QString noteLetter(const QString& field);

}  // namespace records::rules
