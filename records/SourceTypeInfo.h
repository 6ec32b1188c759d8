#pragma once
// SourceTypeInfo: the record-type descriptor of a record window, a copy of one Control row made
// when the window loads and never written back.

#include <QString>
#include <QStringList>

namespace dao {
class Recordset;
}

namespace records {

struct SourceTypeInfo {
    QString Database;        // the data folder followed by Db: the record database
    QString Code;            // the form code
    QString Tb;              // the record table; the window's data source is <Tb>Query
    QString Mainsource;      // the window caption
    QString Description;     // the short title: tab caption, and the master index's Sourcetype
    QString LayoutFile;      // the data folder followed by LayoutFile: the grid layout file
    QString LayoutName;      // the named layout inside that file
    QString Indexreport;
    QString Detailreport;
    QString Specialreport;
    QString Otherreport;
    QString Fifthreport;
    QString Addonprogram;    // command line of the record type's add-on program; empty when none
};

// The current row of the Control recordset as a descriptor. A Null column gives an empty text.
// Db and LayoutFile are found in the data folder without regard to case; an empty one gives the
// data folder itself. A Db or LayoutFile that is not a plain file name (a folder in it, "..") is
// not joined to anything: its descriptor field stays empty and a line saying so is added to
// refused, for the window to show.
SourceTypeInfo Master_control(dao::Recordset& rsControl, const QString& dataFolder, QStringList* refused = nullptr);

// The record types that have no window of their own and open on the general record grid, in the
// order of core::recordTypes().
QStringList generalGridCodes();
bool usesGeneralGrid(const QString& code);

}  // namespace records
