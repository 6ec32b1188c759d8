#include "ui/Printing.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace ui {

namespace {
QString& fileOfPrints() {
    static QString file;
    return file;
}
}  // namespace

void printToFile(const QString& pdfPath) { fileOfPrints() = pdfPath; }

QString printFile() { return fileOfPrints(); }

std::unique_ptr<QPrinter> newPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!fileOfPrints().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(fileOfPrints());
    }
    return printer;
}

bool printerAvailable(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() && !QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

bool printWidget(QWidget* widget, QPrinter& printer) {
    if (!widget || !printerAvailable(printer)) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = qMin(double(page.width()) / qMax(1, widget->width()), double(page.height()) / qMax(1, widget->height()));
    painter.scale(scale, scale);
    widget->render(&painter);
    return painter.end();
}

}  // namespace ui
