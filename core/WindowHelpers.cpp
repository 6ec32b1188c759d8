/*
 * Sets the mouse pointer, types function-key texts from the settings into the focused control,
 * prints a window's image after a confirmation, and prints the module's Note_print_text onto
 * printer pages. Note printing goes through drawNote in both Print_note overloads: drawNote first
 * calls Printer_metrics to fill the module's note variables, then lays out the text in chunks that
 * Note_break cuts. Any PrinterError thrown on the way is caught by the overload and shown once
 * through Show_printer_error, so no printing failure reaches the caller as an exception.
 */
#include "core/WindowHelpers.h"

#include "core/ErrorText.h"
#include "core/Messages.h"
#include "core/TallosMod.h"
#include "dao/DateValue.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Printing.h"
#include "ui/SendKeys.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <stdexcept>

namespace core {

void Set_hourglass() { ui::SetPointer(ui::Pointer::Hourglass); }
void Reset_pointer() { ui::SetPointer(ui::Pointer::Default); }
void Set_ibeam() { ui::SetPointer(ui::Pointer::IBeam); }

// Any text starting with '&' is upper-cased, so "&date" matches too; such a text that is neither
// "&DATE" nor "&TIME" is returned in upper case, and every other text comes back unchanged. For
// example, "&time" becomes "&TIME" and then the current time, such as "14:05:09".
QString Function_key_text(const QString& stored) {
    QString text = stored;
    if (text.startsWith('&')) text = text.toUpper();
    const QDateTime now = dao::nowValue();
    if (text == QStringLiteral("&DATE")) text = QLocale::system().toString(now.date(), QLocale::ShortFormat);
    else if (text == QStringLiteral("&TIME")) text = now.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

bool Is_function_key(int keyCode) { return keyCode >= 112 && keyCode <= 123; }

void Send_function_key(TallosMod& mod, int keyCode) {
    if (!Is_function_key(keyCode)) return;
    // The key code minus 111 gives the key's number: 112 reads "FunctionF1" and 123 reads
    // "FunctionF12".
    const QString field = QStringLiteral("FunctionF%1").arg(keyCode - 111);
    QString text;
    try {
        text = mod.settingsValue(field).toString();
    } catch (const std::exception&) {
        // The key types nothing then, and says why instead of doing nothing without a word.
        Report_error(ErrorInfo::fromCurrent(), QStringLiteral("Send_function_key"),
                     QStringLiteral("The text of F%1 (%2 of the settings in %3)")
                         .arg(keyCode - 111)
                         .arg(field, mod.Data_folder + mod.Master_db_name));
        return;
    }
    // An empty setting types nothing, and no error is shown.
    if (text.isEmpty()) return;
    text = Function_key_text(text);
    // Only leading blanks are dropped, after any &DATE or &TIME expansion, so "  hello " types
    // "hello ".
    int start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    ui::SendKeys(text.mid(start));
}

void Ask_print_form(QWidget* window) {
    // Cancel is the default button, so pressing Enter on the prompt prints nothing.
    if (ui::MsgBox(QStringLiteral("Is your printer ready?"), ui::vbOKCancel + ui::vbInformation + ui::vbDefaultButton2,
                   QStringLiteral("Print Form")) != ui::Answer::OK)
        return;
    auto printer = ui::newPrinter();
    QString problem = ui::printerProblem(*printer);
    // The printer's own problem is checked first, and the widget is printed only when there is
    // none; a refused print takes its reason from printerRefusal, and one box shows whichever
    // problem came first.
    if (problem.isEmpty() && !ui::printWidget(window, *printer)) problem = ui::printerRefusal(*printer);
    if (!problem.isEmpty()) ui::MsgBox(ui::printFailureText(*printer, problem), ui::vbCritical, QStringLiteral("Print Form"));
}

namespace {

// Whole numbers as the printing arithmetic rounds them: halves to the even one.
int roundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

QFont noteFont() { return QFont(QStringLiteral("DejaVu Sans Mono"), 10); }

// The printer refused the page: a zero-sized page or letter would never advance the text.
struct PrinterError {
    QString reason;
};

}  // namespace

void Printer_metrics(TallosMod& mod, QPrinter& printer) {
    // The metrics are bound to the printer, so the height and the advance are in printer pixels,
    // the same units as paintRectPixels at the printer's resolution.
    QFontMetrics metrics(noteFont(), &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double xHeight = metrics.height();
    const double xWidth = metrics.horizontalAdvance(QLatin1Char('X'));
    // With a font that measures zero, the note variables keep their earlier values; drawNote
    // zeroes them beforehand, so it sees this and throws.
    if (xHeight <= 0 || xWidth <= 0) return;
    // For example, a 3000 px page with 50 px lines gives 60 lines, times 0.8, so 48 lines per
    // page. A 2400 px width with a 20 px 'X' gives 120 characters, of which 108 are used, leaving
    // a margin of (120 - 108) / 2 = 6 characters.
    mod.note.Note_lines_per_page = roundEven(page.height() / xHeight * 0.8);
    const int perLine = roundEven(page.width() / xWidth);
    mod.note.Note_line_chars = roundEven(perLine * 0.9);
    mod.note.Note_margin = roundEven((perLine - mod.note.Note_line_chars) / 2.0);
    mod.note.Note_line_height = roundEven(xHeight);
}

// Given "ab\r\ncd", the CR is at 2, both it and the LF become blanks, and 4 is returned, so "ab  "
// prints and the next chunk starts at "cd". Without a CR, the break falls after the last blank;
// with no blank, the whole line prints.
int Note_break(QString& line) {
    const int cr = line.indexOf(QLatin1Char('\r'));
    if (cr >= 0) {
        line[cr] = QLatin1Char(' ');
        if (cr + 1 < line.size()) line[cr + 1] = QLatin1Char(' ');
        return cr + 2;
    }
    const int blank = line.lastIndexOf(QLatin1Char(' '));
    return blank >= 0 ? blank + 1 : static_cast<int>(line.size());
}

void Print_note(TallosMod& mod) {
    // Prints on the printer that ui::newPrinter gives, through the two-argument overload, which
    // begins and ends its own painter.
    auto printer = ui::newPrinter();
    Print_note(mod, *printer);
}

namespace {

// Prints the note text line by line from the top of the page on an open painter, counting the lines
// in Note_line_total.
void drawNote(TallosMod& mod, QPrinter& printer, QPainter& painter) {
    const QString& text = mod.note.Note_print_text;
    // p is a 1-based position in the text and e is one past the last character, so e - p is the
    // number of characters still to print.
    int p = 1;
    const int e = static_cast<int>(text.size()) + 1;
    // These are zeroed so that a failed measurement leaves them at zero and the check below throws
    // instead of looping.
    mod.note.Note_line_chars = 0;
    mod.note.Note_line_height = 0;
    Printer_metrics(mod, printer);
    mod.note.Note_line_total = 0;
    // Without a page to measure nothing would ever be printed: stop instead of going round for ever.
    if (mod.note.Note_line_chars <= 0 || mod.note.Note_line_height <= 0) throw PrinterError{QStringLiteral("its page has no room for a line")};
    painter.setFont(noteFont());
    const QFontMetrics metrics(painter.font(), &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int margin = mod.note.Note_margin * metrics.horizontalAdvance(QLatin1Char('X'));
    int y = 0;
    while (p < e) {
        // Only a full-width chunk is cut at a CR or the last blank; a shorter chunk is the end of
        // the text and prints as it stands.
        int n = qMin(e - p, mod.note.Note_line_chars);
        mod.note.Note_line = text.mid(p - 1, n);
        if (n == mod.note.Note_line_chars) n = Note_break(mod.note.Note_line);
        n = qMax(n, 1);
        const QString printed = mod.note.Note_line.left(n);
        // This is the height of the word-wrapped chunk. Note_line_total adds it in rounded lines,
        // so a height of 95 with 40 px lines counts 95/40 = 2.375, or 2 lines.
        const int height = metrics.boundingRect(QRect(0, 0, page.width(), page.height()), Qt::TextWordWrap, printed).height();
        mod.note.Note_line_total += roundEven(double(qMax(height, mod.note.Note_line_height)) / mod.note.Note_line_height);
        // A new page starts only when one more line height would pass the bottom; a taller wrapped
        // chunk still begins on the current page.
        if (y + mod.note.Note_line_height > page.height()) {
            printer.newPage();
            y = 0;
        }
        // The text starts at the margin, which is Note_margin widths of an 'X', and wraps within
        // the rest of the page width.
        painter.drawText(QRect(margin, y, page.width() - margin, page.height() - y), Qt::TextWordWrap, printed);
        y += qMax(height, mod.note.Note_line_height);
        // The clamp to e ends the loop when a break reaches past the end, as with a CR that is the
        // last character (cr + 2).
        p = qMin(p + n, e);
    }
}

}  // namespace

void Show_printer_error(const QPrinter& printer, const QString& reason) {
    // The box carries the errPrinter code, with the printer's failure text under a "Printer error"
    // line.
    Show_error_box(ErrorInfo{errPrinter, QStringLiteral("Printer error\r\n") + ui::printFailureText(printer, reason), QStringLiteral("Printer")},
                   QStringLiteral("Error Printing Note!"));
}

void Print_note(TallosMod& mod, QPrinter& printer) {
    // This overload owns the painter: a printer problem, a refused begin, a page with no room and
    // a refused end each become one PrinterError box.
    try {
        const QString problem = ui::printerProblem(printer);
        if (!problem.isEmpty()) throw PrinterError{problem};
        QPainter painter;
        if (!painter.begin(&printer)) throw PrinterError{ui::printerRefusal(printer)};
        drawNote(mod, printer, painter);
        if (!painter.end()) throw PrinterError{ui::printerRefusal(printer)};
    } catch (const PrinterError& error) {
        Show_printer_error(printer, error.reason);
    }
}

bool Print_note(TallosMod& mod, QPrinter& printer, QPainter& painter) {
    // The caller's painter is not ended here, so drawing can go on below the note.
    try {
        drawNote(mod, printer, painter);
        return true;
    } catch (const PrinterError& error) {
        Show_printer_error(printer, error.reason);
        return false;
    }
}

}  // namespace core
