#pragma once
// PrintInfo: printing a grid's records page by page, with a page header and footer, to the print
// preview or to a printer.
//
// What is printed is the grid's visible columns in their display order, headed by their captions,
// and every record of its recordset (not only those on the screen), in the grid's fonts. Page
// header and footer texts have up to three sections, left, centre and right, separated by a tab
// or by the two characters \t; in them \p stands for the page number and \P for the number of
// pages. Margins are in twips; orientation 1 is portrait and 2 landscape.

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace grid {

class Grid;

class PrintInfo {
public:
    explicit PrintInfo(Grid* grid);
    ~PrintInfo();
    PrintInfo(const PrintInfo&) = delete;
    PrintInfo& operator=(const PrintInfo&) = delete;

    QString PageHeader() const { return m_pageHeader; }
    void setPageHeader(const QString& text) { m_pageHeader = text; }
    QFont PageHeaderFont() const { return m_pageHeaderFont; }
    void setPageHeaderFont(const QFont& font) { m_pageHeaderFont = font; }
    QString PageFooter() const { return m_pageFooter; }
    void setPageFooter(const QString& text) { m_pageFooter = text; }
    QFont PageFooterFont() const { return m_pageFooterFont; }
    void setPageFooterFont(const QFont& font) { m_pageFooterFont = font; }
    // Cell texts printed whole, wrapped within their column, instead of cut at its edge.
    bool NoClipping() const { return m_noClipping; }
    void setNoClipping(bool on) { m_noClipping = on; }
    // The column headings at the top of every page, not only the first.
    bool RepeatColumnHeaders() const { return m_repeatHeaders; }
    void setRepeatColumnHeaders(bool on) { m_repeatHeaders = on; }
    // The preview window offers to save the previewed pages as a PDF file.
    bool PreviewAllowFileOps() const { return m_fileOps; }
    void setPreviewAllowFileOps(bool on) { m_fileOps = on; }
    // The pages are counted before printing (they always are here; \P is always known).
    bool PageCount() const { return m_countPages; }
    void setPageCount(bool on) { m_countPages = on; }
    int Orientation() const;
    void setOrientation(int orientation);
    int MarginLeft() const { return m_margins[0]; }
    void setMarginLeft(int twips) { setMargin(0, twips); }
    int MarginTop() const { return m_margins[1]; }
    void setMarginTop(int twips) { setMargin(1, twips); }
    int MarginRight() const { return m_margins[2]; }
    void setMarginRight(int twips) { setMargin(2, twips); }
    int MarginBottom() const { return m_margins[3]; }
    void setMarginBottom(int twips) { setMargin(3, twips); }
    QString PreviewCaption() const { return m_previewCaption; }
    void setPreviewCaption(const QString& caption) { m_previewCaption = caption; }
    // The preview's page indicator, with \p and \P.
    QString PreviewPageOf() const { return m_previewPageOf; }
    void setPreviewPageOf(const QString& text) { m_previewPageOf = text; }

    // The printer the grid prints on (the file of ui::printToFile when one is set); its page
    // settings are kept for the rest of the run.
    QPrinter& printer();
    // Opens the preview window (modeless); it prints on printer().
    QDialog* PrintPreview();
    QDialog* previewWindow() const { return m_preview; }
    // Prints on printer(), or on the printer given. Returns the number of pages printed, 0 when
    // the printer could not be started.
    int PrintData();
    int PrintData(QPrinter& printer);
    // Prints on the printer given under the hourglass; when nothing could be printed, a box names
    // the printer and says why, and the answer is false.
    bool printOrSay(QPrinter& printer);
    // The page set-up dialog for printer().
    void PageSetup();

    // A header or footer text with \p and \P filled in, split into its three sections.
    static QStringList sections(const QString& text, int page, int pages);

private:
    struct Page {
        long firstRow = 0;
        long endRow = 0;   // one past the last
        bool headings = false;
    };
    void setMargin(int which, int twips);
    void applyPageSettings(QPrinter& printer);
    void paintBand(QPainter& painter, const QRect& band, const QString& text, const QFont& font, int page, int pages);

    Grid* m_grid;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QDialog> m_preview;
    QString m_pageHeader;
    QFont m_pageHeaderFont;
    QString m_pageFooter;
    QFont m_pageFooterFont;
    bool m_noClipping = false;
    bool m_repeatHeaders = false;
    bool m_fileOps = false;
    bool m_countPages = false;
    int m_orientation = 1;
    int m_margins[4] = {1440, 1440, 1440, 1440};
    QString m_previewCaption;
    QString m_previewPageOf = QStringLiteral("Page \\p of \\P");
};

}  // namespace grid
