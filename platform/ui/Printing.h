#pragma once
// The printer of direct printing (forms, notes, pictures).
//
// newPrinter() gives the user's default printer, or a PDF file when printToFile() named one (tests,
// and systems without a printer). Printing a window puts its image on one page.

#include <QList>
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
// The printer as a message names it: "the printer 'Office'", "the file '/tmp/a.pdf'", or "the
// default printer" when none is named (a PDF writer without a file is what Qt gives without a
// print system).
QString printerLabel(const QPrinter& printer);
// Why the printer cannot be printed on, in words for a message (no printer set up on this computer,
// a printer that is not known to the print system); empty when it can.
QString printerProblem(const QPrinter& printer);
// Why a printer that is there refused to start or finish a job.
QString printerRefusal(const QPrinter& printer);
// The message of a print that failed: "The pages could not be printed on <printer>: <reason>."
QString printFailureText(const QPrinter& printer, const QString& reason);
// Prints the widget's image, scaled to fit the page. False when there is no printer.
bool printWidget(QWidget* widget, QPrinter& printer);

}  // namespace ui

#include <QColor>
#include <QFont>

class QTemporaryFile;

namespace ui {

// The page printer of printed reports: text placed by a pen in twips (1440 to the inch of paper)
// on pages of the default printer (newPrinter()). Pages are composed into a spool file beside the
// temporary files and sent only by EndDoc, so KillDoc prints nothing at all, on a printer or into
// a PDF file, and a long report holds one page in memory at a time.
class PagePrinter {
public:
    enum Orientation : int { portrait = 1, landscape = 2 };
    enum PaperSize : int { paperLetter = 1, paperA4 = 9 };
    enum ColorMode : int { monochrome = 1, colour = 2 };
    // Print qualities: draft -1 to high -4, as resolutions of 150, 300, 600 and 1200 dpi.
    static int resolutionOfQuality(int quality);

    PagePrinter();
    ~PagePrinter();
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // The printable area of a page, in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // A text's extent in the present font, in twips.
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text = QStringLiteral("Ag")) const;

    int CurrentX() const { return m_x; }
    void setCurrentX(int twips) { m_x = twips; }
    int CurrentY() const { return m_y; }
    void setCurrentY(int twips) { m_y = twips; }

    // Prints the text at the pen, then the pen goes to the start of the next line.
    void Print(const QString& text);
    void NewPage();
    // Sends every page composed to the printer. False when it could not be printed; failure() then
    // says why.
    bool EndDoc();
    QString failure() const { return m_failure; }
    // Forgets every page composed: nothing is printed.
    void KillDoc();
    // The number of the page being composed, from 1.
    int Page() const { return m_page; }

    QString FontName() const { return m_font.family(); }
    void setFontName(const QString& name) { m_font.setFamily(name); }
    double FontSize() const { return m_font.pointSizeF(); }
    void setFontSize(double points) { if (points > 0) m_font.setPointSizeF(points); }
    bool FontBold() const { return m_font.bold(); }
    void setFontBold(bool on) { m_font.setBold(on); }
    bool FontItalic() const { return m_font.italic(); }
    void setFontItalic(bool on) { m_font.setItalic(on); }
    bool FontUnderline() const { return m_font.underline(); }
    void setFontUnderline(bool on) { m_font.setUnderline(on); }
    bool FontStrikethru() const { return m_font.strikeOut(); }
    void setFontStrikethru(bool on) { m_font.setStrikeOut(on); }
    QFont Font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& c) { m_foreColor = c; }

    // Page settings; changed before the first page is printed. Unknown codes are ignored.
    int Orientation() const;
    void setOrientation(int orientation);
    int PaperSize() const;
    void setPaperSize(int size);
    int PrintQuality() const { return m_quality; }
    void setPrintQuality(int quality);
    int ColorMode() const;
    void setColorMode(int mode);

    QPrinter& printer() { return *m_printer; }

private:
    double twipsPerPixel() const;
    void startSpool();
    void flushPage();
    void reset();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QTemporaryFile> m_spool;
    QFont m_font;
    QColor m_foreColor = Qt::black;
    int m_x = 0;
    int m_y = 0;
    int m_page = 1;
    int m_quality = -3;
    int m_pagesWritten = 0;   // pages in the spool file
    QString m_failure;        // why the last EndDoc printed nothing
    bool m_pageHasInk = false;
    struct Text {
        int x, y;
        QFont font;
        QColor colour;
        QString text;
    };
    QList<Text> m_texts;      // the page being composed
};

}  // namespace ui
