/*
 * Keeps one PDF file name for the whole process, which newPrinter() reads each time it makes a
 * printer, and a set of helpers that judge a printer and name it in messages. printWidget scales a
 * widget's image onto one page. PagePrinter records each Print as a text at a twip position on the
 * page being composed. NewPage and EndDoc write that page to a temporary spool file and clear it,
 * so only one page stays in memory. EndDoc then replays every spooled page onto the printer, and
 * it and KillDoc both reset the document so the next one starts at page 1.
 */
#include "ui/Printing.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QWidget>

namespace ui {

namespace {
// A function-local static, so the name exists before the first call to printToFile or newPrinter.
QString& fileOfPrints() {
    static QString file;
    return file;
}
}  // namespace

void printToFile(const QString& pdfPath) { fileOfPrints() = pdfPath; }

QString printFile() { return fileOfPrints(); }

// Each printer reads the file name at the moment it is made: a printer made earlier keeps the
// output it was given.
std::unique_ptr<QPrinter> newPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!fileOfPrints().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(fileOfPrints());
    }
    return printer;
}

// A PDF writer counts only with a file, since one without a file is what Qt gives when there is no
// print system. A native printer needs a name the print system still knows.
bool printerAvailable(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() && !QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

QString printerLabel(const QPrinter& printer) {
    // Without a print system Qt makes every printer a PDF writer with no file: the default printer.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return QStringLiteral("the file '") + QDir::toNativeSeparators(printer.outputFileName()) + QLatin1Char('\'');
    if (printer.printerName().isEmpty()) return QStringLiteral("the default printer");
    return QStringLiteral("the printer '") + printer.printerName() + QLatin1Char('\'');
}

// The checks run in the same order as printerAvailable, and an empty result means it would return
// true. An empty printer name is split in two: no printers at all, or printers but none chosen as
// the default.
QString printerProblem(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName().isEmpty() ? QStringLiteral("no printer is set up on this computer") : QString();
    if (printer.printerName().isEmpty())
        return QPrinterInfo::availablePrinters().isEmpty() ? QStringLiteral("no printer is set up on this computer")
                                                           : QStringLiteral("no default printer is chosen on this computer");
    if (QPrinterInfo::printerInfo(printer.printerName()).isNull()) return QStringLiteral("the print system does not know this printer");
    return QString();
}

QString printerRefusal(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return QStringLiteral("the file could not be written");
    return QStringLiteral("the print system did not take the job");
}

QString printFailureText(const QPrinter& printer, const QString& reason) {
    return QStringLiteral("The pages could not be printed on ") + printerLabel(printer) + QStringLiteral(": ") + reason + QLatin1Char('.');
}

bool printWidget(QWidget* widget, QPrinter& printer) {
    if (!widget || !printerAvailable(printer)) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The smaller ratio fits the whole widget and keeps its shape. For example, a 4800 by 6600
    // pixel page and an 800 by 600 widget give min(6, 11) = 6. qMax keeps a zero-sized widget from
    // dividing by zero.
    const double scale = qMin(double(page.width()) / qMax(1, widget->width()), double(page.height()) / qMax(1, widget->height()));
    painter.scale(scale, scale);
    widget->render(&painter);
    return painter.end();
}

}  // namespace ui

#include <QDataStream>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryFile>

namespace ui {

// Codes other than -1, -2 and -4, the default -3 among them, give 600 dpi.
int PagePrinter::resolutionOfQuality(int quality) {
    switch (quality) {
    case -1: return 150;
    case -2: return 300;
    case -4: return 1200;
    default: return 600;
    }
}

// The style hint makes the font fall back to a sans serif family where the named one is missing.
PagePrinter::PagePrinter() : m_printer(newPrinter()) {
    m_printer->setResolution(resolutionOfQuality(m_quality));
    m_font = QFont(QStringLiteral("MS Sans Serif"));
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPointSize(10);
}

PagePrinter::~PagePrinter() = default;

// 1440 twips to the inch over the dots per inch: at 600 dpi one pixel is 2.4 twips.
double PagePrinter::twipsPerPixel() const { return 1440.0 / qMax(1, m_printer->resolution()); }

int PagePrinter::ScaleWidth() const {
    // At 600 dpi, a paint rectangle 4800 pixels wide is 4800 × 2.4 = 11520 twips.
    return qRound(m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width() * twipsPerPixel());
}

int PagePrinter::ScaleHeight() const {
    return qRound(m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height() * twipsPerPixel());
}

int PagePrinter::TextWidth(const QString& text) const {
    return qRound(QFontMetricsF(m_font, m_printer.get()).horizontalAdvance(text) * twipsPerPixel());
}

int PagePrinter::TextHeight(const QString& text) const {
    // An empty text counts as one line, so Print("") still moves the pen down one line.
    const int lines = qMax<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
    return qRound(QFontMetricsF(m_font, m_printer.get()).height() * lines * twipsPerPixel());
}

void PagePrinter::Print(const QString& text) {
    // Empty text is not recorded and does not mark the page as printed, but the pen still moves
    // down.
    if (!text.isEmpty()) {
        m_texts.append({m_x, m_y, m_font, m_foreColor, text});
        m_pageHasInk = true;
    }
    m_x = 0;
    m_y += TextHeight(text);
}

void PagePrinter::startSpool() {
    // Each flush calls this, so after a failed open the next flush tries again. Until then m_spool
    // stays null, and that page's texts are dropped when m_texts is cleared.
    if (m_spool) return;
    m_spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tallyhold-pages-XXXXXX"));
    if (!m_spool->open()) m_spool.reset();
}

void PagePrinter::flushPage() {
    startSpool();
    if (m_spool) {
        QDataStream out(m_spool.get());
        out << qint32(m_texts.size());
        // The record is a count, then for each text its x, y, font string, colour and text. EndDoc
        // reads the fields in this order, so the two must change together.
        for (const Text& t : m_texts) out << qint32(t.x) << qint32(t.y) << t.font.toString() << t.colour.rgba() << t.text;
        ++m_pagesWritten;
    }
    m_texts.clear();
}

void PagePrinter::NewPage() {
    // An empty page is flushed too, as a count of 0, so blank pages between printed ones are kept.
    flushPage();
    ++m_page;
    m_x = 0;
    m_y = 0;
}

void PagePrinter::reset() {
    // Only the document is forgotten: the font, colour and page settings carry over to the next
    // document.
    m_spool.reset();
    m_texts.clear();
    m_pagesWritten = 0;
    m_pageHasInk = false;
    m_page = 1;
    m_x = 0;
    m_y = 0;
}

void PagePrinter::KillDoc() { reset(); }

bool PagePrinter::EndDoc() {
    // The guard resets on every return, so each EndDoc ends the document whether or not it
    // printed.
    const auto done = qScopeGuard([this] { reset(); });
    m_failure.clear();
    // m_pageHasInk covers the whole document: pages made only by NewPage, with no text on any
    // page, send no job and return true.
    if (!m_pageHasInk) return true;   // nothing was printed: no job
    if (!m_texts.isEmpty()) flushPage();
    m_failure = printerProblem(*m_printer);
    // A missing spool is reported only when the printer itself has no problem, so the printer's
    // reason comes first.
    if (!m_spool && m_failure.isEmpty()) m_failure = QStringLiteral("the pages could not be kept in a file under ") + QDir::tempPath();
    if (!m_failure.isEmpty()) return false;
    m_spool->seek(0);
    QDataStream in(m_spool.get());
    QPainter painter;
    if (!painter.begin(m_printer.get())) {
        m_failure = printerRefusal(*m_printer);
        return false;
    }
    // Stored positions are in twips and are turned into device pixels. Since y is the top of the
    // line, the ascent is added to reach the baseline.
    const double scale = 1.0 / twipsPerPixel();
    for (int page = 0; page < m_pagesWritten; ++page) {
        // Pages are separated by newPage, and the first page uses the page that begin() opened.
        if (page > 0) m_printer->newPage();
        qint32 count = 0;
        in >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            qint32 x = 0, y = 0;
            QString fontText, text;
            QRgb rgba = 0;
            in >> x >> y >> fontText >> rgba >> text;
            QFont font;
            font.fromString(fontText);
            painter.setFont(font);
            painter.setPen(QColor::fromRgba(rgba));
            const QFontMetricsF metrics(font, m_printer.get());
            double top = y * scale + metrics.ascent();
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                painter.drawText(QPointF(x * scale, top), line);
                top += metrics.height();
            }
        }
    }
    // A read error is reported even though some pages were painted. A failed end() is reported
    // only when no earlier reason is set.
    if (in.status() != QDataStream::Ok) m_failure = QStringLiteral("the pages could not be read back from their file under ") + QDir::tempPath();
    if (!painter.end() && m_failure.isEmpty()) m_failure = printerRefusal(*m_printer);
    return m_failure.isEmpty();
}

int PagePrinter::Orientation() const {
    // Any orientation other than landscape reads as portrait, and any page size other than Letter
    // reads as the A4 code.
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? landscape : portrait;
}

void PagePrinter::setOrientation(int orientation) {
    if (orientation == portrait) m_printer->setPageOrientation(QPageLayout::Portrait);
    else if (orientation == landscape) m_printer->setPageOrientation(QPageLayout::Landscape);
}

int PagePrinter::PaperSize() const {
    return m_printer->pageLayout().pageSize().id() == QPageSize::Letter ? paperLetter : paperA4;
}

void PagePrinter::setPaperSize(int size) {
    if (size == paperLetter) m_printer->setPageSize(QPageSize(QPageSize::Letter));
    else if (size == paperA4) m_printer->setPageSize(QPageSize(QPageSize::A4));
}

void PagePrinter::setPrintQuality(int quality) {
    // Only -4 to -1 are taken, and -3 gives 600 dpi.
    if (quality < -4 || quality > -1) return;
    m_quality = quality;
    m_printer->setResolution(resolutionOfQuality(quality));
}

int PagePrinter::ColorMode() const { return m_printer->colorMode() == QPrinter::Color ? colour : monochrome; }

void PagePrinter::setColorMode(int mode) {
    if (mode == monochrome) m_printer->setColorMode(QPrinter::GrayScale);
    else if (mode == colour) m_printer->setColorMode(QPrinter::Color);
}

}  // namespace ui
