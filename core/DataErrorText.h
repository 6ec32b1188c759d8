#pragma once
// The text of a data control's Error box: the standard text of the number, with what the error
// being reported names (its file, its table) where that text has room for it.

#include <QString>

namespace core {

QString dataErrorText(int dataErr);

}  // namespace core
