#include "Report.h"

#include "DaoAccess.h"
#include "ReportFile.h"
#include "ReportPainter.h"
#include "files/ReplaceFile.h"
#include "ui/Dialogs.h"
#include "ui/Printing.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace report {

namespace {

// Everything one print needs, kept alive as long as its preview window is open.
struct PrintJob {
    ReportDefinition def;
    std::unique_ptr<ReportData> data;
    RenderOptions options;
    std::unique_ptr<QPrinter> printer;   // the preview's own printer

    int paint(QPagedPaintDevice& device) const { return ReportPainter(def, *data, options).paint(device); }
};

// A printer the report cannot be printed on: the error naming it and why.
ReportError printFailure(const QPrinter& printer, int number, const QString& reason) {
    return ReportError(number, ui::printFailureText(printer, reason));
}

// Paints the job on the printer; a printer that refuses it is named in the error.
void paintOnPrinter(PrintJob& job, QPrinter& printer) {
    const QString problem = ui::printerProblem(printer);
    if (!problem.isEmpty()) throw printFailure(printer, errNoPrinter, problem);
    try {
        job.paint(printer);
    } catch (const ReportError& e) {
        if (e.number != errPrintFailed) throw;
        throw printFailure(printer, errPrintFailed, ui::printerRefusal(printer));
    }
}

void writePdf(const PrintJob& job, const QString& path) {
    files::ReplaceFile file(path);
    if (!file.open()) throw ReportError(errPrintFailed, file.failureText());
    {
        QPdfWriter writer(&file);
        writer.setTitle(job.options.documentTitle);
        writer.setCreator(QStringLiteral("Tallyhold"));
        job.paint(writer);
    }
    if (!file.commit()) throw ReportError(errPrintFailed, file.failureText());
}

// The preview's printer starts as the component's: the same printer, or the same PDF file.
void copyPrinter(const QPrinter& from, QPrinter& to) {
    if (from.outputFormat() == QPrinter::NativeFormat && !from.printerName().isEmpty()) {
        to.setPrinterName(from.printerName());
    } else {
        to.setOutputFormat(QPrinter::PdfFormat);
        to.setOutputFileName(from.outputFileName());
    }
    to.setCopyCount(from.copyCount());
    to.setColorMode(from.colorMode());
    to.setDuplex(from.duplex());
}

QPrintPreviewDialog* showPreview(std::shared_ptr<PrintJob> job, QWidget* owner, const QString& title, bool exportButton) {
    auto* dialog = new QPrintPreviewDialog(job->printer.get(), owner, Qt::Window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("ReportPreview"));
    dialog->setWindowTitle(title);
    dialog->setModal(false);
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();

    // The slot holds the job, so the printer and the rows live exactly as long as the window.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [job](QPrinter* printer) {
        try {
            job->paint(*printer);
        } catch (const ReportError&) {
            // The preview shows what could be painted; printing from it reports its own failure.
        }
    });

    // The page set-up is the report file's; printing asks through the common dialogs.
    for (QAction* action : dialog->findChildren<QAction*>()) {
        const QString text = action->text().remove('&');
        if (text == QLatin1String("Page setup")) {
            action->setVisible(false);
        } else if (text == QLatin1String("Print")) {
            action->setObjectName(QStringLiteral("previewPrint"));
            QObject::disconnect(action, nullptr, dialog, nullptr);
            QObject::connect(action, &QAction::triggered, dialog, [job, preview, title] {
                if (!ui::dialogHandler().printerDialog(*job->printer)) return;
                try {
                    paintOnPrinter(*job, *job->printer);
                } catch (const ReportError& e) {
                    ui::MsgBox(e.description, ui::vbCritical, title);
                }
                if (preview) preview->updatePreview();
            });
        }
    }
    if (exportButton) {
        auto* exportPdf = new QAction(QStringLiteral("Export to PDF"), dialog);
        exportPdf->setObjectName(QStringLiteral("previewExportPdf"));
        exportPdf->setToolTip(QStringLiteral("Export to PDF"));
        QObject::connect(exportPdf, &QAction::triggered, dialog, [job, title] {
            ui::FileRequest request;
            request.save = true;
            request.title = QStringLiteral("Export to PDF");
            request.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
            request.defaultExt = QStringLiteral("pdf");
            request.fileName = ui::proposedFileName(title, QStringLiteral(".pdf"), QStringLiteral("Report.pdf"));
            const ui::FileResult chosen = ui::dialogHandler().fileDialog(request);
            if (chosen.cancelled || chosen.fileName.isEmpty()) return;
            QString path = chosen.fileName;
            if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
            try {
                writePdf(*job, path);
            } catch (const ReportError& e) {
                ui::MsgBox(e.description, ui::vbCritical, title);
            }
        });
        if (auto* bar = dialog->findChild<QToolBar*>()) {
            bar->addSeparator();
            bar->addAction(exportPdf);
        } else {
            dialog->addAction(exportPdf);
        }
    }
    dialog->show();
    return dialog;
}

}  // namespace

Report::Report(QWidget* owner) : m_owner(owner) {}

Report::~Report() = default;

QString& Report::DataFiles(int index) {
    if (index < 0) index = 0;
    while (m_dataFiles.size() <= index) m_dataFiles.append(QString());
    return m_dataFiles[index];
}

QString Report::DataFiles(int index) const { return m_dataFiles.value(index); }

QPrinter& Report::printer() {
    if (!m_printer) m_printer = ui::newPrinter();
    return *m_printer;
}

QPrintPreviewDialog* Report::previewWindow() const { return m_preview.data(); }

void Report::setDataAccess(std::unique_ptr<DataAccess> access) { m_access = std::move(access); }

int Report::PrintReport() {
    m_lastNumber = 0;
    m_lastText.clear();
    try {
        print();
    } catch (const ReportError& e) {
        m_lastNumber = e.number;
        m_lastText = e.description;
    } catch (const std::exception& e) {
        m_lastNumber = errPrintFailed;
        m_lastText = QString::fromUtf8(e.what());
    }
    return m_lastNumber;
}

void Report::Action(int action) {
    if (action != 1) return;
    if (PrintReport() != 0) throw ReportError(m_lastNumber, m_lastText);
}

// The report file by name from the current directory. Blanks around the name are dropped, as the
// file system the names were written for dropped them, and the case of the name does not matter.
QString Report::reportFilePath() const {
    QString name = ReportFileName.trimmed();
    name.replace('\\', '/');
    const QString path = QDir::current().absoluteFilePath(name);
    const QFileInfo info(path);
    if (info.exists()) return path;
    const QDir folder = info.absoluteDir();
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0) return folder.absoluteFilePath(entry);
    return path;
}

void Report::print() {
    if (ReportFileName.trimmed().isEmpty()) throw ReportError(errReportFileMissing, QStringLiteral("No report file was named"));
    auto job = std::make_shared<PrintJob>();
    job->def = readReportFile(reportFilePath());

    const QString dataFile = DataFiles(job->def.dataFile).trimmed();
    if (dataFile.isEmpty())
        throw ReportError(errDataFileMissing, QStringLiteral("The report %1 reads data file %2, which was not given")
                                                  .arg(job->def.fileName).arg(job->def.dataFile));
    // The printer set up through printer(), else the program's printer of the moment.
    std::unique_ptr<QPrinter> current;
    QPrinter* target = m_printer.get();
    if (!target && Destination != Output::File) target = (current = ui::newPrinter()).get();
    if (Destination == Output::Printer) {
        const QString problem = ui::printerProblem(*target);
        if (!problem.isEmpty()) throw printFailure(*target, errNoPrinter, problem);
    }
    if (Destination == Output::File && PrintFileName.trimmed().isEmpty())
        throw ReportError(errPrintFailed, QStringLiteral("No file was named for the report"));
    if (!m_access) m_access = makeDatabaseAccess();

    const std::unique_ptr<RowSource> rows = m_access->openQuery(dataFile, job->def.query);
    job->data = std::make_unique<ReportData>(job->def, *rows, job->def.query);
    job->options.marginTop = MarginTop;
    job->options.printDate = PrintDate;
    job->options.documentTitle = WindowTitle.isEmpty() ? job->def.title : WindowTitle;

    switch (Destination) {
    case Output::File:
        writePdf(*job, PrintFileName);
        break;
    case Output::Printer:
        target->setDocName(job->options.documentTitle);
        paintOnPrinter(*job, *target);
        break;
    case Output::Window:
        job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        copyPrinter(*target, *job->printer);
        job->printer->setDocName(job->options.documentTitle);
        ReportPainter(job->def, *job->data, job->options).applyPageLayout(*job->printer);
        m_preview = showPreview(job, m_owner, WindowTitle, WindowShowExportButton);
        break;
    }
}

}  // namespace report
