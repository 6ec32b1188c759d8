#pragma once
// XlsxSheets: the worksheets of an .xlsx workbook (the zipped XML of the spreadsheet's later
// versions), read so that the workbooks our export writes can be read back as databases.
//
// The sheets are found through the workbook's relations; each sheet's cells are read from its XML
// the first time the sheet is asked for and kept, a row at a time, with the text of shared strings
// kept once. Cell types: shared, inline and formula strings are text, with the _xHHHH_ escapes of
// characters XML cannot hold undone; truth values read as their number; numbers whose style shows
// a date or a time are dates or times (1900 or 1904 system, as the workbook says); error values hold
// nothing. A file that is no such workbook, or whose parts do not parse, raises 3011.

#include "Biff4Sheet.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace dao::foreign {

class XlsxSheets {
public:
    // True when bytes start as a zip archive does.
    static bool isZip(const QByteArray& head);
    static std::unique_ptr<XlsxSheets> open(const QString& path);
    ~XlsxSheets();

    QStringList sheetNames() const { return m_names; }
    // One past the last row and column that hold a cell.
    void dimensions(int sheet, unsigned* rows, unsigned* columns) const;
    SheetCell cell(int sheet, unsigned row, unsigned column) const;

private:
    XlsxSheets() = default;
    struct Sheet;
    const Sheet& loaded(int sheet) const;

    QString m_path;
    QStringList m_names;
    QStringList m_parts;                   // each sheet's XML part in the archive
    std::vector<QString> m_strings;        // the shared strings
    std::vector<SheetCell::Kind> m_styles; // what each cell style shows: Number, Date or Time
    bool m_1904 = false;
    mutable std::vector<std::unique_ptr<Sheet>> m_sheets;
};

}  // namespace dao::foreign
