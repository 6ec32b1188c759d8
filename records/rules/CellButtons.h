#pragma once
// The fields whose cells carry a button in the general record window's fresh layouts: a click on
// one opens the person picker (the person-name columns and the IGI relatives column FMS), the note
// editor (the note columns and the flag columns of notes) or the picture window (Imageflag). Field
// names are compared without regard to case here.
//
// The person picker reads and writes the record through its named fields, so any record window
// (the grid's current row, a certificate's bound boxes) fills the picker and takes its answers the
// same way; the window only moves PersonBoxes into its picker dialog and back.

#include "core/Names.h"
#include "records/rules/NamedFields.h"

#include <QString>

#include <span>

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

// The texts of the person picker's boxes, and whether it shows its maiden-name box.
struct PersonBoxes {
    QString familyref;
    QString personalref;
    QString forename;
    QString surname;
    QString maidenname;
    bool showMaidenname = false;
    bool deceased = false;       // the Deceased box's tick
    bool showDeceased = false;   // the Deceased box is shown (a parent)
    bool lockSurname = false;    // the surname box is emptied and locked for this use
};

// Fills the boxes from the record for the person button, on a record of the form code. A box whose
// field the record lacks keeps its text: a picker kept between clicks shows what it showed last.
void fillPersonBoxes(const PersonButton& button, const NamedFields& record, const QString& code,
                     const core::NameOptions& names, PersonBoxes& boxes);
// Writes the picker's answers back into the record's fields, each field a step of its own: a field
// the record lacks is passed over.
void writePersonBoxes(const PersonButton& button, NamedFields& record, const QString& code, const PersonBoxes& boxes);

// The IGI relatives, in the order the FMS button asks for them.
struct IgiRelative {
    const char* name;
    const char* familyref;
    const char* personalref;
    const char* caption;     // the picker's title
};
std::span<const IgiRelative> igiRelatives();

// Before the picker is shown for a relative: false when the relative's name is empty (the relative
// is not asked for); otherwise the name is rewritten in the record and the boxes are filled, the name
// boxes from the name as it was.
bool fillIgiRelative(const IgiRelative& relative, NamedFields& record, const core::NameOptions& names,
                     PersonBoxes& boxes);
// The picker's answers for a relative back into the record.
void writeIgiRelative(const IgiRelative& relative, NamedFields& record, const PersonBoxes& boxes);

// The field that names the record's place for the windows a cell button opens, by form code.
QString linkPlaceField(const QString& code);
// The field that gives the record's source type, or an empty text when the type's description does.
QString linkSourceTypeField(const QString& code);

// The letter that tells the note editor which note field it edits, or an empty text for a field
// without a note button.
QString noteLetter(const QString& field);

}  // namespace records::rules
