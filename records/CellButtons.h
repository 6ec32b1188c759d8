#pragma once
// The fields whose cells carry a button in the general record window's fresh layouts: a click on
// one opens the person picker (the person-name columns and the IGI relatives column FMS).

#include <QString>

namespace records {

bool hasPersonButton(const QString& field);

}  // namespace records
