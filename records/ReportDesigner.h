#pragma once
// The "Report Designer" item of the record windows: the designer opens on the window's own record
// type and selection, and not at all while the window's data source holds no record.

#include <QString>

namespace records {

class RecordWindow;

// Positions the shared Control recordset on the form code, hands the window's selection to the
// designer and shows it modally. Does nothing when the window holds no record.
void Open_report_designer(RecordWindow& caller, const QString& code);

}  // namespace records
