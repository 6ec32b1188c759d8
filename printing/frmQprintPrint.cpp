// frmQprint: the page loop that prints the design straight to the printer, in twips on the
// printer's printable area, which is also how the design grid measures.

#include "printing/frmQprint.h"

#include "core/Messages.h"
#include "core/Steps.h"
#include "core/WindowHelpers.h"
#include "core/cby.h"
#include "dao/Format.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Printing.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QCheckBox>
#include <QScopeGuard>
#include <QToolBar>

#include <cmath>
#include <stdexcept>

namespace printing {

namespace {

// Cell text is cut to its first 500 characters before trimming, which bounds the character and
// word loops that lay a cell out.
constexpr int kCellCharacters = 500;

}  // namespace

// The grid's row height in twips is also the printed pitch of one record line: Print_main moves
// CurrentY down by it after each line, and printCellStart divides it by the text height to get the
// lines a cell may use.
int frmQprint::rowHeight() const { return m_Gd->RowHeight(); }

// The title and heading area as drawn on the grid: the first record line starts there.
int frmQprint::headerBlock() const { return m_Gd->RowTop(0); }

// The right edge of the printable columns is the page width less the width of the last column.
// With ScaleWidth 11000 and a last column of 1000, the limit is 10000. A column starting at 9500
// with width 1000 is then cut to 500, and one starting at 10000 prints nothing. With no columns,
// or on an exception, the limit is 0, so every column starts at or past it and nothing prints.
int frmQprint::Print_limit() {
    try {
        const int count = m_Gd->Columns().Count();
        if (count == 0) return 0;
        return m_printer.ScaleWidth() - m_Gd->Columns(count - 1).Width();
    } catch (const std::exception&) {
        return 0;   // no columns to read: nothing lies within the page
    }
}

// The space left after the margin lists, the grid's title and heading block and the footer,
// counted in rows, less one. With ScaleHeight 15000, 2000 reserved and a pitch of 250, this is
// floor(13000/250) - 1 = 51. Print_main breaks the page when Line_count > 51, after 52 lines,
// which is the floor itself. A pitch of zero or less gives an empty string.
QString frmQprint::Lines_per_page() {
    int reserved = 0;
    try {
        reserved = (m_Topmargin->currentRow() + m_Bottommargin->currentRow()) * 567 + headerBlock() + Footer_height;
    } catch (const std::exception&) {
        reserved = 0;
    }
    const int pitch = rowHeight();
    if (pitch <= 0) return QString();
    const long lines = static_cast<long>(std::floor(double(m_printer.ScaleHeight() - reserved) / pitch)) - 1;
    return core::Str(lines);
}

// Characters are dropped from the end until the printed text fits. A width of zero or less leaves
// the text whole.
QString frmQprint::Fit_to_width(QString text, int width) {
    if (width > 0)
        while (!text.isEmpty() && m_printer.TextWidth(text) > width) text.chop(1);
    return text;
}

// Text that measures under one twip prints nothing. Otherwise the cut text is placed in the box: 2
// centres it, 1 right-aligns it and anything else left-aligns it. For example, left 1000, width
// 2000 and a text 600 wide centre at 1000 + 1000 - 300 = 1700. Only CurrentX is set, so the caller
// chooses the line's Y.
void frmQprint::Print_text(const QString& text, int left, int width, int alignment) {
    if (m_printer.TextWidth(text) < 1) return;
    const QString cut = Fit_to_width(text, width);
    const int w = m_printer.TextWidth(cut);
    if (alignment == 2) m_printer.setCurrentX(left + width / 2 - w / 2);
    else if (alignment == 1) m_printer.setCurrentX(left + width - w);
    else m_printer.setCurrentX(left);
    m_printer.Print(cut);
}

// The title uses the grid's Caption style and is centred between the first and last (margin)
// columns rather than across the whole page. With an empty caption, Y only goes to the top margin.
void frmQprint::Print_title() {
    try {
        setStatus(1, QStringLiteral("Printing page ") + core::Str(m_printer.Page()));
        grid::Style& style = m_Gd->Styles(QStringLiteral("Caption"));
        m_printer.setFont(style.Font());
        m_printer.setForeColor(style.ForeColor());
        const int top = margin(m_Topmargin);
        const QString title = m_Gd->Caption();
        if (title.isEmpty()) {
            m_printer.setCurrentY(top);
            return;
        }
        const int w = m_printer.TextWidth(title);
        const int h = m_printer.TextHeight(title);
        const int leftMargin = m_Gd->Columns(0).Width();
        const int rightMargin = m_Gd->Columns(m_Gd->Columns().Count() - 1).Width();
        const int scaleWidth = m_printer.ScaleWidth();
        const int alignment = style.Alignment();
        if (alignment == 2) m_printer.setCurrentX(leftMargin + (scaleWidth - leftMargin - rightMargin - w) / 2);
        else if (alignment == 1) m_printer.setCurrentX(scaleWidth - rightMargin - w);
        else m_printer.setCurrentX(leftMargin);
        m_printer.setCurrentY(top);
        m_printer.Print(title);
        // The headings start below the title, so that Print_header can take CurrentY as their top.
        m_printer.setCurrentY(top + h);
    } catch (const std::exception&) {
        // the title step ends at its first failure, silently
    }
}

// Headings go in display order. Each column resets Y to the same top, and Column_left grows by the
// width plus one, as it does in Print_detail, so headings and cells line up.
void frmQprint::Print_header() {
    core::step([&] {
        grid::Style& style = m_Gd->Styles(QStringLiteral("Heading"));
        m_printer.setFont(style.Font());
        m_printer.setForeColor(style.ForeColor());
    });
    Column_left = 0;
    const int top = m_printer.CurrentY();
    for (int position = 0; position < m_Gd->Columns().Count(); ++position) {
        const int col = columnAtPosition(position);
        if (col < 0) return;
        m_printer.setCurrentY(top);
        core::step([&] { Print_next_heading(col); });
        core::step([&] { Column_left += m_Gd->Columns(col).Width() + 1; });
    }
    // The first record line starts at the top margin plus the grid's heading block, wherever the
    // printed title and headings actually ended.
    core::step([&] { m_printer.setCurrentY(margin(m_Topmargin) + headerBlock()); });
}

// Prints a text wrapped by words onto lines of at most fullWidth, up to maxLines lines.
void frmQprint::wrapWords(QString text, int left, int width, int fullWidth, int alignment, int maxLines) {
    // A line is measured against the column's full width, with one twip counted for the space, but
    // printed cut to the clipped width. Once the line count would pass maxLines, the remaining
    // words are dropped.
    const int words = m_Alldates->Words(text);
    QString line;
    int count = 1;
    for (int i = 1; i <= words; ++i) {
        const QString word = m_Alldates->Getword(i, text);
        if (m_printer.TextWidth(line) + 1 + m_printer.TextWidth(word) > fullWidth) {
            Print_text(line.trimmed(), left, width, alignment);
            line.clear();
            ++count;
        }
        if (count > maxLines) return;
        line += QLatin1Char(' ') + word;
    }
    if (m_printer.TextWidth(line) > 0 && count <= maxLines) Print_text(line.trimmed(), left, width, alignment);
}

// A heading that starts past the limit is skipped. A heading that runs over it is cut to the
// limit. Headings are wrapped only when the grid shows more than one heading line.
void frmQprint::Print_next_heading(int col) {
    grid::Column& c = m_Gd->Columns(col);
    const int left = Column_left;
    const int fullWidth = c.Width();
    int width = fullWidth;
    const int alignment = c.HeadAlignment();
    const int limit = Print_limit();
    if (left >= limit) return;
    if (left + width > limit) width = limit - left;
    if (m_Gd->HeadLines() == 1) Print_text(c.Caption(), left, width, alignment);
    else wrapWords(c.Caption(), left, width, fullWidth, alignment, m_Gd->HeadLines());
}

void frmQprint::Print_detail() {
    core::step([&] {
        grid::Style& style = m_Gd->Styles(QStringLiteral("Normal"));
        m_printer.setFont(style.Font());
        m_printer.setForeColor(style.ForeColor());
    });
    Column_left = 0;
    const int top = m_printer.CurrentY();
    // The check box decides for the whole line whether the cell text's own line breaks are
    // followed or removed.
    const bool ignoreBreaks = m_chkNOCRLF->isChecked();
    for (int position = 0; position < m_Gd->Columns().Count(); ++position) {
        const int col = columnAtPosition(position);
        if (col < 0) return;
        m_printer.setCurrentY(top);
        core::step([&] {
            if (ignoreBreaks) Print_next_field(col);
            else Print_next_with_crlf(col);
        });
        core::step([&] { Column_left += m_Gd->Columns(col).Width() + 1; });
    }
}

// What both cell procedures start with; false when the cell prints nothing.
void frmQprint::printCellStart(int col, int& left, int& width, int& alignment, int& allowed, QString& text) {
    // An empty text on return tells the caller the cell prints nothing, because it is blank or
    // starts past the limit.
    grid::Column& c = m_Gd->Columns(col);
    left = Column_left;
    width = c.Width();
    alignment = c.Alignment();
    const double lineHeight = m_printer.TextHeight(QStringLiteral("TEST"));
    // The number of lines a cell may use is the row height over the height of a sample text,
    // rounded. For example, a row of 600 with text 200 high allows 3 lines.
    allowed = lineHeight > 0 ? static_cast<int>(std::nearbyint(rowHeight() / lineHeight)) : 0;
    text = c.CellText(m_printRow).left(kCellCharacters).trimmed();
    if (text.isEmpty()) return;
    const int limit = Print_limit();
    if (left >= limit) {
        text.clear();
        return;
    }
    if (left + width > limit) width = limit - left;
}

void frmQprint::Print_next_field(int col) {
    int left = 0, width = 0, alignment = 0, allowed = 0;
    QString text;
    printCellStart(col, left, width, alignment, allowed, text);
    if (text.isEmpty()) return;
    const int fullWidth = m_Gd->Columns(col).Width();
    // The text's CR LF pairs are handed to Translate with two spaces, so the text is laid out as
    // one run of words.
    text = m_Alldates->Translate(text, QStringLiteral("\r\n"), QStringLiteral("  "));
    if (allowed == 1) Print_text(text, left, width, alignment);
    else wrapWords(text, left, width, fullWidth, alignment, allowed);
}

void frmQprint::Print_next_with_crlf(int col) {
    int left = 0, width = 0, alignment = 0, allowed = 0;
    QString text;
    printCellStart(col, left, width, alignment, allowed, text);
    if (text.isEmpty()) return;
    // With room for a single line, only the text before the first CR prints.
    if (allowed == 1) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'));
        Print_text(cr < 0 ? text : text.left(cr), left, width, alignment);
        return;
    }
    const bool wrap = m_Gd->Columns(col).WrapText();
    const qsizetype n = text.size();
    QString line;
    int count = 0;
    for (qsizetype pos = 0; pos < n; ++pos) {
        if (text.at(pos) == QLatin1Char('\r')) {
            ++count;
            if (count <= allowed) Print_text(line, left, width, alignment);
            line.clear();
            // This steps past the CR and the character after it, so the next character read starts
            // the new line.
            pos += 2;
        }
        if (pos < n) line += text.at(pos);
        if (m_printer.TextWidth(line) >= width) {
            if (wrap) {
                // When wrapping is on and the overflow falls inside a word, the line is cut back
                // to its last space. For example, "ab cd" loses "d" and "c", and pos moves back
                // two so "cd" begins the next line.
                const bool atBlank = line.endsWith(QLatin1Char(' ')) || (pos + 1 < n && text.at(pos + 1) == QLatin1Char(' '));
                if (!atBlank && line.contains(QLatin1Char(' '))) {
                    // The characters taken off are read again for the next line.
                    while (!line.endsWith(QLatin1Char(' '))) {
                        line.chop(1);
                        --pos;
                    }
                }
            } else {
                // Without wrapping, the rest of an overflowing line is skipped up to its next CR.
                const qsizetype cr = text.indexOf(QLatin1Char('\r'), pos);
                if (cr >= 0) pos = cr + 1;
            }
            ++count;
            if (count <= allowed) Print_text(line, left, width, alignment);
            line.clear();
        }
        if (count > allowed) {
            line.clear();
            break;
        }
    }
    // Whatever is left after the last full line prints only if a line is still free.
    if (count < allowed && m_printer.TextWidth(line) > 0) Print_text(line.trimmed(), left, width, alignment);
}

void frmQprint::Print_footer() {
    // Line_count restarts even when there is no footer, so each page counts its own lines.
    Line_count = 0;
    if (Footer_height == 0) return;
    core::step([&] {
        // The page number sits one row above the bottom margin. It spans from the left margin
        // column to the page's right edge and uses Pagenumber_align.
        m_printer.setCurrentY(m_printer.ScaleHeight() - rowHeight() - margin(m_Bottommargin));
        const int leftMargin = m_Gd->Columns(0).Width();
        Print_text(QStringLiteral("Page: ") + QString::number(m_printer.Page()), leftMargin, m_printer.ScaleWidth() - leftMargin,
                   Pagenumber_align);
    });
}

void frmQprint::Print_main() {
    m_inPrintLoop = true;
    // m_inPrintLoop stays true for the whole loop, and the guard clears it however the function
    // ends.
    const auto ended = qScopeGuard([this] { m_inPrintLoop = false; });
    bool printed = true;
    {
        ui::Hourglass busy;
        Print_title();
        Print_header();
        Line_count = 0;
        m_printRow = 0;
        core::step([&] { m_Gd->MoveFirst(); });
        for (;;) {
            if (m_printRow >= m_Gd->rowCountOfRecords()) {
                // A footer is printed only if the last page has lines on it.
                if (Line_count > 0) Print_footer();
                break;
            }
            // Pumping events here keeps commands live. Abort, Exit or the close box can clear
            // Printing_flag, and the loop checks it before every line.
            ui::DoEvents();
            if (Printing_flag == 0) break;
            // A page break comes before the line that would overflow, so a page never ends with a
            // lone footer.
            if (Line_count > dao::Val(Lines_per_page())) {
                Print_footer();
                m_printer.NewPage();
                Print_title();
                Print_header();
            }
            Print_detail();
            m_printer.setCurrentY(m_printer.CurrentY() + rowHeight());
            ++Line_count;
            ++m_printRow;
        }
        printed = m_printer.EndDoc();
        core::step([&] { m_Gd->MoveFirst(); });
        applyList(m_Orientation);
        setStatus(1, printed ? QStringLiteral("Printing has finished ....") : QStringLiteral("Printing has failed ...."));
        Printing_flag = 0;
        if (QAction* print = m_Toolbar1->findChild<QAction*>(QStringLiteral("Print"))) print->setText(QStringLiteral("Start Printing"));
    }
    // A print that failed says so, naming the printer and why, once the pointer is back.
    if (!printed) ui::MsgBox(ui::printFailureText(m_printer.printer(), m_printer.failure()), ui::vbCritical, windowTitle());
    Form_Paint();
    if (m_closeAfterPrinting) {
        m_inPrintLoop = false;
        // m_inPrintLoop is cleared before QDialog::reject, which calls the virtual done, so the
        // overridden done no longer treats the loop as running.
        QDialog::reject();
    }
}

}  // namespace printing
