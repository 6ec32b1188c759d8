#include "records/PersonPicker.h"

#include "core/Family.h"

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

    picker.exec();

    boxes = pickerBoxes(picker);
    boxes.showMaidenname = false;
    picker.showMaidenname(false);
}

}  // namespace records
