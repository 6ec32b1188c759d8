#pragma once
// What the person dialogs and the record windows share about name boxes: the settings row's name
// case options and date formats, and the typing rule that puts capitals where the options ask for
// them as the user types.

#include "core/Names.h"

class QLineEdit;

namespace core {

class TallosMod;
class cby;

// Optcapital and Optsurname of the settings row; an option that cannot be read is off.
NameOptions Name_options(const TallosMod& mod);

// The day, month and year formats and the date delimiter of a date-class instance, from the
// settings row's Optdayformat, Optmonthformat, Optyearformat and Optdatedelim.
void Set_date_options(const TallosMod& mod, cby& dates);

// How a name box treats typed letters:
//   Surname  - every letter in capitals while Optsurname is on;
//   Forename - a letter typed into an empty box or after a blank in capitals while Optcapital is on.
enum class NameCase { Surname, Forename };

// Installs the typing rule on a box. The options are read at each key press, so the caller may
// change them while the box lives; they must outlive the box.
void Apply_name_typing(QLineEdit* box, NameCase kind, const NameOptions* options);

// The event year of a date text by a fresh date-class instance. A failure (an empty date text
// among them) shows the error in a box titled "Building Event Year" and gives "?".
QString Get_event_year(const QString& dateText);

}  // namespace core
