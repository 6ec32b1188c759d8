#pragma once
// The printer of direct printing (forms, notes, pictures).
//
// newPrinter() gives the user's default printer, or a PDF file when printToFile() named one (tests,
// and systems without a printer). Printing a window puts its image on one page.

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace ui {

std::unique_ptr<QPrinter> newPrinter();
// From now on newPrinter() writes to this PDF file; an empty name goes back to the default printer.
void printToFile(const QString& pdfPath);
QString printFile();
// True when the printer can be printed on: a PDF file, or a printer that exists.
bool printerAvailable(const QPrinter& printer);
// Prints the widget's image, scaled to fit the page. False when there is no printer.
bool printWidget(QWidget* widget, QPrinter& printer);

}  // namespace ui
