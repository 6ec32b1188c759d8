/*
 * Prints a grid's visible columns and all of its record rows onto pages of a QPrinter, with an
 * optional header and footer band on each page. PrintData does the work in three passes: it sizes
 * the columns to fit the page width, splits the rows into pages, and then paints each page.
 * PrintPreview and printOrSay both call PrintData. PageSetup and the orientation and margin
 * setters keep the lazily made printer() in step with the twip margins and the orientation held
 * here, and applyPageSettings copies those settings onto any other target before it prints.
 */
#include "grid/PrintInfo.h"

#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "grid/Grid.h"
#include "grid/GridParts.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Printing.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace grid {

namespace {

struct PrintColumn {
    int logical = 0;
    double width = 0;   // device pixels
    int alignment = Qt::AlignLeft;
};

// At 600 dpi this gives 4 * 600 / 100 = 24 device pixels on each side of the cell text.
constexpr double kPad = 4;   // device pixels of space inside each printed cell, per 100 dpi

}  // namespace

// The band fonts are copies of the grid font taken at construction, so later changes to the grid
// font do not reach them.
PrintInfo::PrintInfo(Grid* grid) : m_grid(grid) {
    m_pageHeaderFont = grid->Font();
    m_pageFooterFont = grid->Font();
}

PrintInfo::~PrintInfo() {
    // m_preview is a QPointer, and the dialog deletes itself on close, so this deletes a preview
    // only while it is still open.
    if (m_preview) delete m_preview;
}

QPrinter& PrintInfo::printer() {
    // The printer is created on first use and gets the stored page settings once; after that, the
    // setters push each change to it.
    if (!m_printer) {
        // The system's printer, or the file that prints are sent to when one is set.
        m_printer = ui::newPrinter();
        applyPageSettings(*m_printer);
    }
    return *m_printer;
}

int PrintInfo::Orientation() const { return m_orientation; }

void PrintInfo::setOrientation(int orientation) {
    // Any value other than 2 is stored as 1 (portrait).
    m_orientation = orientation == 2 ? 2 : 1;
    if (m_printer) applyPageSettings(*m_printer);
}

void PrintInfo::setMargin(int which, int twips) {
    // Negative margins are stored as 0. The index order is left, top, right, bottom.
    m_margins[which] = qMax(0, twips);
    if (m_printer) applyPageSettings(*m_printer);
}

void PrintInfo::applyPageSettings(QPrinter& printer) {
    printer.setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Twips are twentieths of a point.
    printer.setPageMargins(QMarginsF(m_margins[0] / 20.0, m_margins[1] / 20.0, m_margins[2] / 20.0, m_margins[3] / 20.0),
                           QPageLayout::Point);
}

// The two-character sequence backslash-t becomes a real tab before splitting. Missing sections are
// padded with empty strings and any past the third are dropped. For example, "Report\tPage \p of
// \P" on page 2 of 5 gives "Report", "Page 2 of 5" and "".
QStringList PrintInfo::sections(const QString& text, int page, int pages) {
    QString t = text;
    t.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    t.replace(QStringLiteral("\\p"), QString::number(page));
    t.replace(QStringLiteral("\\P"), QString::number(pages));
    QStringList parts = t.split('\t');
    while (parts.size() < 3) parts << QString();
    return parts.mid(0, 3);
}

// All three sections are drawn into the same band rectangle, and each one is placed by its own
// horizontal alignment.
void PrintInfo::paintBand(QPainter& painter, const QRect& band, const QString& text, const QFont& font, int page, int pages) {
    if (text.isEmpty()) return;
    const QStringList parts = sections(text, page, pages);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, parts[0]);
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, parts[1]);
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, parts[2]);
}

int PrintInfo::PrintData() { return PrintData(printer()); }

int PrintInfo::PrintData(QPrinter& target) {
    // m_printer already carries the settings, so only other targets, such as a PDF printer, need
    // them applied here.
    if (&target != m_printer.get()) applyPageSettings(target);
    QPainter painter;
    if (!painter.begin(&target)) return 0;
    const double dpi = target.resolution();
    const double pad = kPad * dpi / 100.0;
    // The area starts at the origin because the painter's coordinates already begin at the
    // printable rect. It is sized in device pixels.
    const QRectF area(QPointF(0, 0), QSizeF(target.pageLayout().paintRectPixels(target.resolution()).size()));

    // Columns: the visible ones in display order, scaled down together when wider than the page.
    QList<PrintColumn> columns;
    QHeaderView* header = m_grid->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        // A logical index below zero, or a column hidden in the view, is skipped, and so is a
        // column whose own Visible is false.
        if (logical < 0 || m_grid->isColumnHidden(logical)) continue;
        const Column& c = m_grid->Columns(logical);
        if (!c.Visible()) continue;
        PrintColumn pc;
        pc.logical = logical;
        // Column widths are held in twips. For example, 1440 twips at 600 dpi is 600 pixels, one
        // inch.
        pc.width = c.Width() * dpi / 1440.0;
        // The horizontal alignment comes from row 0 of the model. With no rows the index is
        // invalid, and the column falls back to left alignment.
        const QVariant a = m_grid->model()->data(m_grid->model()->index(0, logical), Qt::TextAlignmentRole);
        pc.alignment = a.isValid() ? a.toInt() & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
        if (c.Alignment() == alignLeft) pc.alignment = Qt::AlignLeft;
        columns << pc;
    }

    const QFont cellFont = m_grid->Font();
    const QFont headingFont = m_grid->Styles(QStringLiteral("Heading")).Font();
    const QFontMetricsF cellMetrics(cellFont, &target);
    const QFontMetricsF headingMetrics(headingFont, &target);

    dao::Recordset* rs = m_grid->recordset();
    const long records = m_grid->rowCountOfRecords();
    auto rowTexts = [&](long row) {
        QStringList texts;
        // Records are prefetched in blocks of 256 at each block start, and the last block is cut
        // to what is left. For example, with 600 records the call at row 512 asks for 88 rows. A
        // DaoError from prefetch is dropped, and cellText is still asked for each cell.
        if (rs && row % 256 == 0) {
            try {
                rs->prefetch(row, qMin(256L, records - row));
            } catch (const dao::DaoError&) {
            }
        }
        for (const PrintColumn& pc : columns) texts << m_grid->cellText(row, pc.logical);
        return texts;
    };

    // A column the screen shows narrower than its texts prints as wide as its widest text, so that
    // nothing is cut at its edge; a word never breaks, so no column prints narrower than its widest
    // word, heading included.
    {
        QList<double> widest(columns.size(), 0.0);
        QList<double> longestWord(columns.size(), 0.0);
        auto measure = [&](int i, const QFontMetricsF& fm, const QString& text) {
            widest[i] = qMax(widest[i], fm.horizontalAdvance(text));
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                longestWord[i] = qMax(longestWord[i], fm.horizontalAdvance(word));
        };
        // Heading words count toward the column's minimum width, measured in the heading font. The
        // heading's full width does not count toward widest.
        for (int i = 0; i < columns.size(); ++i)
            for (const QString& word : m_grid->Columns(columns[i].logical).Caption().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                longestWord[i] = qMax(longestWord[i], headingMetrics.horizontalAdvance(word));
        // This pass reads every record once just to measure its text. Pagination and painting read
        // every record again.
        for (long row = 0; row < records; ++row) {
            const QStringList texts = rowTexts(row);
            for (int i = 0; i < columns.size(); ++i) measure(i, cellMetrics, texts[i]);
        }
        // Three widths a column may print at: as the screen has it (never less than its texts),
        // its widest text whole, and its widest word. The page takes the first where all fit; else
        // each column gives up a share of what it has beyond the next, down to its widest word.
        QList<double> least(columns.size(), 0.0), whole(columns.size(), 0.0), wanted(columns.size(), 0.0);
        double wantedTotal = 0, wholeTotal = 0, leastTotal = 0;
        for (int i = 0; i < columns.size(); ++i) {
            // The extra pixel in each width keeps a text that exactly fills the padded width from
            // being judged too wide.
            least[i] = longestWord[i] + 2 * pad + 1;
            whole[i] = qMax(least[i], widest[i] + 2 * pad + 1);
            wanted[i] = qMax(columns[i].width, whole[i]);
            wantedTotal += wanted[i];
            wholeTotal += whole[i];
            leastTotal += least[i];
        }
        const double room = area.width();
        const auto between = [&](const QList<double>& lower, double lowerTotal, const QList<double>& upper, double upperTotal) {
            // This interpolates between two width sets so that the total equals room. For example,
            // with room 1000, whole totalling 900 and wanted totalling 1200, keep is 1/3, and each
            // column gets whole plus a third of its excess, for a total of 1000.
            const double keep = upperTotal > lowerTotal ? (room - lowerTotal) / (upperTotal - lowerTotal) : 0.0;
            for (int i = 0; i < columns.size(); ++i) columns[i].width = lower[i] + (upper[i] - lower[i]) * keep;
        };
        if (wantedTotal <= room) {
            for (int i = 0; i < columns.size(); ++i) columns[i].width = wanted[i];
        } else if (wholeTotal <= room) {
            between(whole, wholeTotal, wanted, wantedTotal);
        } else if (leastTotal <= room) {
            between(least, leastTotal, whole, wholeTotal);
        } else {
            // When even the widest words do not fit, every minimum width is scaled by the same
            // factor, so the total equals the page width.
            for (int i = 0; i < columns.size(); ++i) columns[i].width = least[i] * room / leastTotal;
        }
    }
    const QFontMetricsF headerMetrics(m_pageHeaderFont, &target);
    const QFontMetricsF footerMetrics(m_pageFooterFont, &target);
    // A band with no text takes no height at all.
    const double headerBand = m_pageHeader.isEmpty() ? 0 : headerMetrics.height() + 2 * pad;
    const double footerBand = m_pageFooter.isEmpty() ? 0 : footerMetrics.height() + 2 * pad;

    const int wrap = Qt::TextWordWrap;
    auto textHeight = [&](const QFontMetricsF& fm, const QString& text, double width, bool whole) {
        // When a text is not printed whole, or is empty, it takes one line. Otherwise its height
        // is the height of the text wrapped inside the padded width, and that width is never taken
        // below 1.
        if (!whole || text.isEmpty()) return fm.height();
        return qMax(fm.height(), fm.boundingRect(QRectF(0, 0, qMax(1.0, width - 2 * pad), 1e9), wrap, text).height());
    };
    double headingsHeight = 0;
    for (const PrintColumn& pc : columns)
        headingsHeight = qMax(headingsHeight, textHeight(headingMetrics, m_grid->Columns(pc.logical).Caption(), pc.width, true));
    // The heading row is at least as tall as the grid's HeadLines lines (at least one), plus
    // padding.
    headingsHeight = qMax(headingsHeight, headingMetrics.height() * qMax(1, m_grid->HeadLines())) + 2 * pad;

    auto rowHeight = [&](const QStringList& texts) {
        double h = cellMetrics.height();
        // Only with NoClipping do rows grow to fit wrapped text; otherwise every row is one line
        // tall.
        if (m_noClipping)
            for (int i = 0; i < columns.size(); ++i) h = qMax(h, textHeight(cellMetrics, texts[i], columns[i].width, true));
        return h + 2 * pad;
    };

    // First the pages are laid out, so that every page can say how many there are.
    QList<Page> pages;
    const double body = area.height() - headerBand - footerBand;
    {
        Page page;
        page.firstRow = 0;
        page.headings = true;
        double used = headingsHeight;
        for (long row = 0; row < records; ++row) {
            const double h = rowHeight(rowTexts(row));
            // A new page starts only when the current one already holds a row. A single row taller
            // than the body therefore gets a page to itself instead of looping.
            if (used + h > body && row > page.firstRow) {
                page.endRow = row;
                pages << page;
                page = Page{};
                page.firstRow = row;
                page.headings = m_repeatHeaders;
                // Continuation pages reserve heading height only when headings repeat.
                used = page.headings ? headingsHeight : 0;
            }
            used += h;
        }
        page.endRow = records;
        // The last page is always appended, so there is at least one page even with no records (it
        // holds just the headings).
        pages << page;
    }

    const int count = static_cast<int>(pages.size());
    // The grid-line width grows with resolution: at 600 dpi it is 3 pixels, and it is never under
    // 1.
    const QPen line(QColor(128, 128, 128), qMax(1.0, dpi / 200.0));
    for (int p = 0; p < count; ++p) {
        // newPage goes before every page except the first, so no blank page is left at the end.
        if (p > 0) target.newPage();
        const Page& page = pages[p];
        paintBand(painter, QRectF(area.left(), area.top(), area.width(), headerBand).toRect(), m_pageHeader, m_pageHeaderFont, p + 1, count);
        double y = area.top() + headerBand;
        if (page.headings) {
            double x = area.left();
            painter.setFont(headingFont);
            for (const PrintColumn& pc : columns) {
                const QRectF cell(x, y, pc.width, headingsHeight);
                painter.fillRect(cell, QColor(224, 224, 224));
                painter.setPen(line);
                painter.drawRect(cell);
                painter.setPen(Qt::black);
                painter.drawText(cell.adjusted(pad, pad, -pad, -pad), wrap | Qt::AlignVCenter | pc.alignment, m_grid->Columns(pc.logical).Caption());
                x += pc.width;
            }
            y += headingsHeight;
        }
        painter.setFont(cellFont);
        for (long row = page.firstRow; row < page.endRow; ++row) {
            const QStringList texts = rowTexts(row);
            const double h = rowHeight(texts);
            double x = area.left();
            for (int i = 0; i < columns.size(); ++i) {
                const QRectF cell(x, y, columns[i].width, h);
                painter.setPen(line);
                painter.drawRect(cell);
                painter.setPen(Qt::black);
                const int flags = (m_noClipping ? wrap : 0) | Qt::AlignVCenter | columns[i].alignment;
                painter.save();
                // The clip keeps unwrapped text from spilling into the next cell. save and restore
                // drop the clip again before the next cell.
                painter.setClipRect(cell);
                painter.drawText(cell.adjusted(pad, pad, -pad, -pad), flags, texts[i]);
                painter.restore();
                x += columns[i].width;
            }
            y += h;
        }
        paintBand(painter, QRectF(area.left(), area.bottom() - footerBand, area.width(), footerBand).toRect(), m_pageFooter,
                  m_pageFooterFont, p + 1, count);
    }
    // A failed end still reports 0 pages even after painting. Since a successful run always has at
    // least one page, 0 means only that the printer failed.
    if (!painter.end()) return 0;
    return count;
}

bool PrintInfo::printOrSay(QPrinter& target) {
    // A problem reported before printing skips PrintData. Otherwise the problem text is filled in
    // only when no page could be printed.
    QString problem = ui::printerProblem(target);
    if (problem.isEmpty()) {
        ui::Hourglass busy;
        if (PrintData(target) == 0) problem = ui::printerRefusal(target);
    }
    if (problem.isEmpty()) return true;
    ui::MsgBox(ui::printFailureText(target, problem), ui::vbCritical, QObject::tr("Print"));
    return false;
}

QDialog* PrintInfo::PrintPreview() {
    // Only one preview exists at a time; asking again brings the open one forward.
    if (m_preview) {
        m_preview->raise();
        return m_preview;
    }
    QPrinter& p = printer();
    auto* dialog = new QDialog(m_grid->window());
    dialog->setObjectName(QStringLiteral("PrintPreview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(m_previewCaption.isEmpty() ? QStringLiteral("Print Preview") : m_previewCaption);
    auto* preview = new QPrintPreviewWidget(&p, dialog);
    preview->setObjectName(QStringLiteral("Preview"));
    auto* indicator = new QLabel(dialog);
    indicator->setObjectName(QStringLiteral("PageIndicator"));
    auto button = [dialog](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, dialog);
        b->setObjectName(name);
        return b;
    };
    QPushButton* print = button(QStringLiteral("Print"), QObject::tr("&Print"));
    QPushButton* setup = button(QStringLiteral("PageSetup"), QObject::tr("Page Set&up"));
    QPushButton* first = button(QStringLiteral("FirstPage"), QStringLiteral("|<"));
    QPushButton* previous = button(QStringLiteral("PreviousPage"), QStringLiteral("<"));
    QPushButton* next = button(QStringLiteral("NextPage"), QStringLiteral(">"));
    QPushButton* last = button(QStringLiteral("LastPage"), QStringLiteral(">|"));
    QPushButton* save = button(QStringLiteral("Save"), QObject::tr("&Save"));
    QPushButton* close = button(QStringLiteral("Close"), QObject::tr("&Close"));
    save->setVisible(m_fileOps);
    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(print), static_cast<QWidget*>(setup), static_cast<QWidget*>(first),
                       static_cast<QWidget*>(previous), static_cast<QWidget*>(indicator), static_cast<QWidget*>(next),
                       static_cast<QWidget*>(last), static_cast<QWidget*>(save)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(bar);
    layout->addWidget(preview, 1);

    // The preview calls PrintData on its own printer each time it lays out again, which happens
    // after page setup among other times.
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, dialog, [this](QPrinter* target) { PrintData(*target); });
    // The indicator text uses \p and \P like the bands, but it takes its numbers from the preview
    // widget.
    auto showPage = [this, preview, indicator] {
        QString text = m_previewPageOf;
        text.replace(QStringLiteral("\\p"), QString::number(preview->currentPage()));
        text.replace(QStringLiteral("\\P"), QString::number(preview->pageCount()));
        indicator->setText(text);
    };
    QObject::connect(preview, &QPrintPreviewWidget::previewChanged, dialog, showPage);
    QObject::connect(first, &QPushButton::clicked, preview, [preview] { preview->setCurrentPage(1); });
    QObject::connect(previous, &QPushButton::clicked, preview, [preview] { preview->setCurrentPage(preview->currentPage() - 1); });
    QObject::connect(next, &QPushButton::clicked, preview, [preview] { preview->setCurrentPage(preview->currentPage() + 1); });
    QObject::connect(last, &QPushButton::clicked, preview, [preview] { preview->setCurrentPage(preview->pageCount()); });
    QObject::connect(print, &QPushButton::clicked, dialog, [this] {
        // The print dialog is shown on the shared printer first; printing happens only when the
        // dialog accepts.
        if (ui::dialogHandler().printerDialog(printer())) printOrSay(printer());
    });
    QObject::connect(setup, &QPushButton::clicked, dialog, [this, preview] {
        PageSetup();
        // PageSetup changes the printer that the preview uses, so the preview is laid out again.
        preview->updatePreview();
    });
    QObject::connect(save, &QPushButton::clicked, dialog, [this] {
        ui::CommonDialog cd;
        cd.DialogTitle = QObject::tr("Save Pages");
        cd.Filter = QStringLiteral("PDF files|*.pdf");
        cd.DefaultExt = QStringLiteral("pdf");
        if (!cd.ShowSave()) return;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(cd.FileName);
        // The PDF copies the shared printer's page layout. PrintData then applies the stored
        // orientation and margins to it again, because it is not m_printer.
        pdf.setPageLayout(printer().pageLayout());
        printOrSay(pdf);
    });
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    dialog->resize(800, 600);
    // m_preview is set before show, so a second call made while the window is open finds it.
    m_preview = dialog;
    dialog->show();
    preview->updatePreview();
    // The indicator is filled here as well as from previewChanged.
    showPage();
    return dialog;
}

void PrintInfo::PageSetup() {
    // The dialog edits printer() directly.
    QPageSetupDialog dialog(&printer(), m_grid->window());
    // A cancelled dialog leaves the stored orientation and margins untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    const QPageLayout layout = printer().pageLayout();
    m_orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const QMarginsF m = layout.margins(QPageLayout::Point);
    // Points are read back as twips, so later applyPageSettings calls keep the user's choice. For
    // example, 72 points is 1440 twips.
    m_margins[0] = qRound(m.left() * 20);
    m_margins[1] = qRound(m.top() * 20);
    m_margins[2] = qRound(m.right() * 20);
    m_margins[3] = qRound(m.bottom() * 20);
}

}  // namespace grid
