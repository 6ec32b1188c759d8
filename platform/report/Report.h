#pragma once
// The report component of the main window: set the properties, then print.
//
//     Report.DataFiles(0) = dbPath;                 // the record database
//     Report.ReportFileName = "msmasix.rpt";        // looked up in the current directory
//     Report.WindowTitle = "The Master Index";
//     Report.Destination = report::Output::Window;  // or Output::Printer
//     Report.Action(1);                             // throws report::ReportError on failure
//
// Printing reads the report file, opens the saved query it names in the data file it names (data
// file 0 unless the file says otherwise), reads every row, checks the fields, and only then shows
// the preview window, prints on the printer or writes the PDF file. Any failure before that prints
// nothing and comes back as a number and a text (ReportError.h).

#include "report/ReportError.h"
#include "report/RowSource.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace report {

enum class Output {
    Window = 0,    // the preview window, titled WindowTitle, which can print or export a PDF
    Printer = 1,   // the printer set up through printer(), without a dialog
    File = 2,      // a PDF file named by PrintFileName
};

class Report {
public:
    // The preview windows open over the owner (the main window).
    explicit Report(QWidget* owner = nullptr);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString ReportFileName;        // a bare name is looked up in the current directory
    QString WindowTitle;           // the preview window's title, and the PDF's
    Output Destination = Output::Window;
    QString PrintFileName;         // the PDF written for Output::File
    // The top margin in twips (1134 is 2 cm). 0 keeps the top margin of the report file.
    int MarginTop = 0;
    // Whether the preview window offers "Export to PDF".
    bool WindowShowExportButton = true;
    // The footer's date; invalid prints today.
    QDate PrintDate;

    // The data files; DataFiles(0) is the database whose saved query a report reads unless the
    // report file names another. Setting an index past the end makes room for it.
    QString& DataFiles(int index);
    QString DataFiles(int index) const;

    // Prints the report. 0 when it was printed, otherwise the error number; LastErrorNumber and
    // LastErrorString keep it until the next print.
    int PrintReport();
    // Action 1 prints the report and throws ReportError when it fails; other values do nothing.
    void Action(int action);
    int LastErrorNumber() const { return m_lastNumber; }
    QString LastErrorString() const { return m_lastText; }

    // The printer that Output::Printer prints on and the preview window starts from. Set it up with
    // the printer dialog of the common dialogs: CommonDialog1.ShowPrinter(Report.printer()). Until
    // it is first asked for, each print takes the program's printer of the moment (ui::newPrinter).
    QPrinter& printer();

    // Where the rows come from. The default reads the saved queries of the database files.
    void setDataAccess(std::unique_ptr<DataAccess> access);
    // The preview window of the last print to the window, while it is open.
    QPrintPreviewDialog* previewWindow() const;

private:
    void print();                  // throws ReportError
    QString reportFilePath() const;

    QWidget* m_owner = nullptr;
    QStringList m_dataFiles;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<DataAccess> m_access;
    QPointer<QPrintPreviewDialog> m_preview;
    int m_lastNumber = 0;
    QString m_lastText;
};

}  // namespace report
