#pragma once
// Reading back what was printed: the text of a PDF, through poppler's pdftotext.

#include <QString>
#include <QStringList>

class QWidget;

namespace test {

// The text of a PDF file, laid out as on the page; empty when the file cannot be read.
QString pdfText(const QString& pdfPath);
// Prints the widget's image into a PDF at pdfPath and returns that PDF's text.
QString printWidgetToPdfText(QWidget* widget, const QString& pdfPath);
// The number of pages of a PDF file (0 when it cannot be read).
int pdfPageCount(const QString& pdfPath);
// Fails the test unless every needle stands in the text, each after the one before it.
void expectInOrder(const QString& text, const QStringList& needles);

}  // namespace test
