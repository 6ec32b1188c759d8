#include "records/PersonPicker.h"

#include "core/Family.h"

#include <QCheckBox>
#include <QLineEdit>

namespace records {

rules::PersonBoxes pickerBoxes(const core::Family& picker) {
    rules::PersonBoxes boxes;
    boxes.familyref = picker.familyBox()->text();
    boxes.personalref = picker.personalBox()->text();
    boxes.forename = picker.forenameBox()->text();
    boxes.surname = picker.surnameBox()->text();
    boxes.maidenname = picker.maidennameBox()->text();
    return boxes;
}

void askPerson(core::Family& picker, rules::PersonBoxes& boxes) {
    picker.familyBox()->setText(boxes.familyref);
    picker.personalBox()->setText(boxes.personalref);
    picker.forenameBox()->setText(boxes.forename);
    picker.surnameBox()->setText(boxes.surname);
    if (boxes.showMaidenname) {
        picker.maidennameBox()->setText(boxes.maidenname);
        picker.showMaidenname(true);
    }
    if (boxes.showDeceased) {
        picker.Chkdeceased()->setChecked(boxes.deceased);
        picker.showDeceased(true);
    }
    if (boxes.lockSurname) {
        picker.surnameBox()->clear();
        picker.surnameBox()->setReadOnly(true);
    }

    picker.exec();

    const bool ticked = boxes.showDeceased && picker.Chkdeceased()->isChecked();
    boxes = pickerBoxes(picker);
    boxes.deceased = ticked;
    // What this use showed or locked does not carry over to the next.
    picker.showMaidenname(false);
    picker.showDeceased(false);
    picker.Chkdeceased()->setChecked(false);
    picker.surnameBox()->setReadOnly(false);
}

}  // namespace records
