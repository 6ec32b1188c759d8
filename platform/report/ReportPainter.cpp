/*
 * Turns a report definition and its query rows into painted pages. ReportData reads every row
 * once, checks the report's fields against the query's, sorts a listing's rows and splits them
 * into groups, while displayText and compareValues decide how each value prints and orders. A
 * Layouter built for one device measures fonts and page at that device's resolution, then records
 * a PageOps per page, each starting as a copy of the page header, moving whole bands to a new page
 * when they do not fit. ReportPainter sets the page layout first, runs the Layouter, and only then
 * paints the recorded pages and their footers, so the page count is known before page one is
 * drawn.
 */
#include "ReportPainter.h"

#include "ReportError.h"
#include "RowSource.h"

#include "dao/Format.h"
#include "dao/DateValue.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace report {

// ---------------------------------------------------------------------------------------------
// Values

QString displayText(const QVariant& v) {
    // Invalid and Null both print as empty text; the switch below only sees a value that is there.
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    // Dates and floating-point numbers take dao::CStr's format; integers, text and other types
    // fall through to QVariant::toString.
    case QMetaType::Double:
    case QMetaType::Float:
        return dao::CStr(v);
    case QMetaType::QByteArray:
        return {};   // pictures and other binary values have no text
    default:
        return v.toString();
    }
}

namespace {

// One test for both kinds of missing value, so a default QVariant and a typed Null sort and group
// alike.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant& v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }

QDateTime asDateTime(const QVariant& v) {
    return dao::dateValue(v);   // a date the caller made in the machine's zone compares by its day and clock too
}

// What makes two group values one group: the same text without regard to case, Null apart.
QString groupKey(const QVariant& v) {
    // Null gets a fixed one-character key rather than displayText's empty text, so Null rows and
    // empty-string rows form separate groups. Other values fold case, so "Leeds" and "LEEDS" share
    // one group.
    if (isNull(v)) return QStringLiteral("\x01");
    return displayText(v).toCaseFolded();
}

}  // namespace

// Tests run in order: Null first, then both numeric, then both dates; any other pair, including a
// number against text, compares by printed text without case. Example: Null against 3 gives -1, 2
// against 10.5 gives -1 by value, but the strings "2" and "10" give a positive result because '2'
// sorts after '1'.
int compareValues(const QVariant& a, const QVariant& b) {
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(displayText(a), displayText(b), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------------------------
// Data

ReportData::ReportData(const ReportDefinition& def, RowSource& source, const QString& queryName)
    : m_fields(source.fieldNames()) {
    // Every field is checked before nextRow is first called, so a report naming an absent field
    // fails before any row is read.
    for (const auto& use : fieldsUsed(def)) {
        if (fieldIndex(use.field) >= 0) continue;
        throw ReportError(errFieldMissing,
                          QStringLiteral("The report file %1 names the field %2 (line %3), which the query %4 does not have")
                              .arg(def.fileName.isEmpty() ? QStringLiteral("(unnamed)") : def.fileName, use.field)
                              .arg(use.line)
                              .arg(queryName));
    }

    QVariantList values;
    while (source.nextRow(values)) {
        while (values.size() < m_fields.size()) values.append(QVariant());
        m_rows.push_back(values);
    }

    // Sorting moves indexes, not rows; m_rows keeps the source's order and groups refer to it by
    // index.
    std::vector<int> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Only a listing sorts; detail and labels reports print rows in the order the source gave
    // them.
    if (def.body == BodyKind::Listing && !def.sort.isEmpty()) {
        std::vector<std::pair<int, bool>> keys;
        for (const auto& s : def.sort) keys.emplace_back(fieldIndex(s.field), s.descending);
        // stable_sort keeps rows whose keys all compare equal in source order. A descending key
        // reverses only its own comparison: Town ascending then Amount descending runs each town's
        // rows from largest amount down.
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            for (const auto& [col, desc] : keys) {
                const int c = compareValues(m_rows[x].at(col), m_rows[y].at(col));
                if (c != 0) return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }

    // Grouping is also for a listing only; otherwise, or without a group field, every row goes
    // into one group with no key or heading.
    const int groupCol = def.body == BodyKind::Listing && !def.groupField.isEmpty() ? fieldIndex(def.groupField) : -1;
    if (groupCol < 0) {
        m_groups.push_back(Group{QVariant(), QString(), order});
        return;
    }
    QHash<QString, std::size_t> byKey;
    // Walking rows in sorted order puts groups in the order their first row appears, and each
    // heading comes from that first row. Example: towns b, A, a, B give group "b" holding b and B,
    // then group "A" holding A and a.
    for (int row : order) {
        const QVariant& v = m_rows[row].at(groupCol);
        const QString key = groupKey(v);
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            it = byKey.insert(key, m_groups.size());
            Group g;
            g.key = v;
            g.heading = def.groupHeading.parts.isEmpty() ? displayText(v) : expand(def.groupHeading, row);
            m_groups.push_back(std::move(g));
        }
        // it stays usable after the push_back above because it points into byKey, whose value is
        // an index into m_groups.
        m_groups[it.value()].rows.push_back(row);
    }
}

// A name matches whole first, ignoring case and surrounding spaces, and only then by its part
// after the last dot. With fields People.Name and Towns.Name, "People.Name" finds the first while
// "Name" matches both and gives -1. A name without a dot is its own last part, since lastIndexOf
// returns -1 and mid(0) is the whole string.
int ReportData::fieldIndex(const QString& name) const {
    const QString wanted = name.trimmed();
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(wanted, Qt::CaseInsensitive) == 0) return i;
    // A query over joined tables may give its fields as Table.Field; the report may name either part.
    auto lastPart = [](const QString& s) { return s.mid(s.lastIndexOf('.') + 1); };
    const QString wantedLast = lastPart(wanted);
    int found = -1;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (lastPart(m_fields[i]).compare(wantedLast, Qt::CaseInsensitive) != 0) continue;
        if (found >= 0) return -1;   // ambiguous: the report must say which table
        found = i;
    }
    return found;
}

// A name that fieldIndex cannot resolve prints as empty text rather than throwing.
QString ReportData::fieldText(int row, const QString& name) const {
    const int col = fieldIndex(name);
    return col < 0 ? QString() : displayText(m_rows[row].at(col));
}

QString ReportData::expand(const Template& t, int row) const {
    QString s;
    for (const auto& p : t.parts) s += p.isField ? fieldText(row, p.text) : p.text;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

// Indexes into Layouter's font array, so the values must match the order fonts are stored in.
enum FontRole { BodyFont = 0, BoldFont = 1, TitleFont = 2 };

// A text recorded during layout and drawn later by paint; rect is in device pixels and flags are
// Qt alignment flags.
struct TextOp {
    QRectF rect;
    QString text;
    FontRole font = BodyFont;
    int flags = 0;
    double scale = 1.0;   // the font's size times this (a column heading shrunk to fit its column)
};

// Everything one page prints except its footer, which paint adds once the page count is known.
struct PageOps {
    std::vector<TextOp> texts;
    std::vector<QLineF> rules;
};

// One column of text within a band, starting at one of the band's lines.
struct Cell {
    double x = 0;
    double width = 0;
    // The band line this cell's first text line sits on; a detail band stacks label and value
    // pairs this way.
    int firstLine = 0;
    QStringList lines;
    FontRole font = BodyFont;
    Align align = Align::Left;
};

// What prints as one piece when it can: a listing row, a group heading, a detail block.
struct Band {
    std::vector<Cell> cells;
    int lineCount = 0;
    double gapBefore = 0;       // dropped at the top of a page
    bool ruleBefore = false;    // a thin line in the gap
    int keepLines = 0;          // lines of what follows that must share its page (a heading's first row)
};

int alignFlags(Align a) {
    switch (a) {
    case Align::Right: return Qt::AlignRight;
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

// Only trailing white space goes, so a space left at a wrap point does not push right or centred
// text off its edge.
QString rightTrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}

class Layouter {
public:
    Layouter(const ReportDefinition& def, const ReportData& data, QPagedPaintDevice& device)
        : m_def(def), m_data(data), m_device(device) {
        // Layout works in device pixels at the device's logical vertical resolution; 1200 is used
        // only when the device reports none.
        m_dpi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 1200;
        QFont base(def.fontName);
        base.setPointSizeF(def.fontSize);
        // A letter spacing of a hair keeps the shaper from joining letters into ligatures, so the
        // text of a PDF reads back, searches and copies letter for letter.
        base.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
        QFont bold = base;
        bold.setBold(true);
        QFont title = bold;
        title.setPointSizeF(def.fontSize + 4);
        m_fonts = {QFont(base, &device), QFont(bold, &device), QFont(title, &device)};
        // Body and bold text share one line height, the larger of the two, so mixed cells keep one
        // grid.
        m_lineHeight = std::max(QFontMetricsF(m_fonts[BodyFont], &device).lineSpacing(),
                                QFontMetricsF(m_fonts[BoldFont], &device).lineSpacing());
        m_titleHeight = QFontMetricsF(m_fonts[TitleFont], &device).lineSpacing();
        // The paint rectangle lies inside the margins, so width and height are the printable area.
        const QRectF paint = device.pageLayout().paintRectPixels(static_cast<int>(m_dpi));
        m_width = paint.width();
        m_height = paint.height();
    }

    const std::array<QFont, 3>& fonts() const { return m_fonts; }
    // Millimetres to pixels: at 1200 dpi, 2 mm is 2 × 1200 / 25.4 ≈ 94.5 pixels.
    double mm(double v) const { return v * m_dpi / 25.4; }
    double lineHeight() const { return m_lineHeight; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    // With a footer, the bottom one and a half lines are kept free for paint to draw its rule and
    // text in.
    double footerTop() const { return m_def.footer ? m_height - 1.5 * m_lineHeight : m_height; }

    std::vector<PageOps> run() {
        switch (m_def.body) {
        case BodyKind::Listing: layoutListing(); break;
        case BodyKind::Detail: layoutDetail(); break;
        case BodyKind::Labels: layoutLabels(); break;
        }
        // A report with no rows still gets one page holding its header, so paint always has a page
        // to draw.
        if (m_pages.empty()) newPage();
        return std::move(m_pages);
    }

private:
    QStringList wrap(const QString& text, FontRole role, double width) const { return wrapIn(text, m_fonts[role], width); }

    // Line breaks of any convention become paragraph breaks and tabs become spaces; each paragraph
    // breaks at word boundaries, or anywhere inside a word wider than the width. A blank paragraph
    // keeps an empty line, but trailing empty lines are dropped, so blank text gives no lines.
    QStringList wrapIn(const QString& text, const QFont& font, double width) const {
        QStringList out;
        if (text.isEmpty()) return out;
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n').replace('\t', ' ');
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString& para : t.split('\n')) {
            if (para.trimmed().isEmpty()) {
                out << QString();
                continue;
            }
            QTextLayout layout(para, font, &m_device);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // Width is held at one pixel or more so a zero or negative width still yields
                // lines.
                line.setLineWidth(std::max(1.0, width));
                out << rightTrimmed(para.mid(line.textStart(), line.textLength()));
            }
            layout.endLayout();
        }
        while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
        return out;
    }

    // How much smaller than the bold font a column heading prints so that its widest word fits the
    // column: 1 when it fits as it is, never below half the size (a word still wider then breaks).
    double headingScale(const QString& text, double width) const {
        const QFontMetricsF metrics(m_fonts[BoldFont], &m_device);
        double widest = 0;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        if (widest <= width || widest <= 0) return 1.0;
        // Example: a 25 mm word in a 20 mm column gives 20 / 25 × 0.97 = 0.776; a 60 mm word would
        // give 0.32, held at 0.5.
        return std::max(0.5, width / widest * 0.97);
    }

    // The title and heading lines at the top of every page, and a listing's column headings.
    void buildPageHeader() {
        // Rebuilt from nothing; newPage copies it, so it must be complete before the first page is
        // made.
        m_header = PageOps();
        double y = 0;
        if (!m_def.title.isEmpty()) {
            for (const QString& l : wrap(m_def.title, TitleFont, m_width)) {
                m_header.texts.push_back({QRectF(0, y, m_width, m_titleHeight), l, TitleFont, Qt::AlignHCenter | Qt::AlignTop});
                y += m_titleHeight;
            }
        }
        for (const QString& h : m_def.headings) {
            const QStringList lines = wrap(h, BodyFont, m_width);
            // An empty heading still takes a blank line, keeping the lines below in their places.
            for (const QString& l : lines.isEmpty() ? QStringList{QString()} : lines) {
                m_header.texts.push_back({QRectF(0, y, m_width, m_lineHeight), l, BodyFont, Qt::AlignHCenter | Qt::AlignTop});
                y += m_lineHeight;
            }
        }
        if (y > 0) y += 0.5 * m_lineHeight;
        // Column headings read m_columns, so layoutListing must set them before calling here.
        if (m_def.body == BodyKind::Listing) {
            int lines = 1;
            for (std::size_t i = 0; i < m_columns.size(); ++i) {
                const auto& c = m_def.columns[static_cast<qsizetype>(i)];
                const QString text = c.heading.isEmpty() ? c.field : c.heading;
                // A heading breaks between its words; a word wider than its column is printed
                // smaller until it fits, so that no word is broken.
                const double scale = headingScale(text, m_columns[i].second);
                QFont font = m_fonts[BoldFont];
                font.setPointSizeF(font.pointSizeF() * scale);
                // Wrapped with the shrunk font so breaks match what paint prints; the recorded
                // scale lets paint rebuild that font from the bold one.
                const QStringList h = wrapIn(text, font, m_columns[i].second);
                for (int k = 0; k < h.size(); ++k)
                    m_header.texts.push_back({QRectF(m_columns[i].first, y + k * m_lineHeight, m_columns[i].second, m_lineHeight),
                                              h[k], BoldFont, alignFlags(c.align) | Qt::AlignTop, scale});
                lines = std::max(lines, static_cast<int>(h.size()));
            }
            // Below the tallest column heading come a rule and a small gap; the result is where
            // every page's body starts.
            y += lines * m_lineHeight + 0.15 * m_lineHeight;
            m_header.rules.push_back(QLineF(0, y, m_width, y));
            y += 0.25 * m_lineHeight;
        }
        m_bodyTop = y;
    }

    void newPage() {
        m_pages.push_back(m_header);
        m_y = m_bodyTop;
    }

    PageOps& page() { return m_pages.back(); }

    void drawBandLine(const Band& band, int line) {
        for (const Cell& c : band.cells) {
            const int k = line - c.firstLine;
            // A line outside the cell's span, or an empty one, draws nothing, but the band still
            // advances a full line.
            if (k < 0 || k >= c.lines.size() || c.lines[k].isEmpty()) continue;
            page().texts.push_back({QRectF(c.x, m_y, c.width, m_lineHeight), c.lines[k], c.font, alignFlags(c.align) | Qt::AlignTop});
        }
        m_y += m_lineHeight;
    }

    // Puts a band on the page, or at the top of the next page when it does not fit here but would
    // fit there; a band taller than a whole page is split line by line.
    void place(const Band& band) {
        if (band.lineCount <= 0) return;
        if (m_pages.empty()) newPage();
        const double bottom = footerTop();
        const double body = band.lineCount * m_lineHeight;
        // keepLines counts in the room check only; those lines are drawn by the band that follows.
        const double needed = body + band.keepLines * m_lineHeight;
        const bool atTop = m_y <= m_bodyTop + 0.01;
        // A new page is taken only when not already at the top, the band and its kept lines
        // overflow here, and they would fit below a fresh page's header; a band too tall for any
        // page starts where it is.
        if (!atTop && m_y + band.gapBefore + needed > bottom && m_bodyTop + needed <= bottom) newPage();
        // The gap and its rule are dropped at the top of a page, so a page begins with the band
        // itself.
        if (m_y > m_bodyTop + 0.01) {
            if (band.ruleBefore) {
                const double ry = m_y + band.gapBefore / 2;
                page().rules.push_back(QLineF(0, ry, m_width, ry));
            }
            m_y += band.gapBefore;
        }
        for (int line = 0; line < band.lineCount; ++line) {
            // A band running past the footer continues on a new page line by line; the m_bodyTop
            // test still prints one line per page when the header leaves no room.
            if (m_y + m_lineHeight > bottom + 0.01 && m_y > m_bodyTop + 0.01) newPage();
            drawBandLine(band, line);
        }
    }

    void layoutListing() {
        // Column places: fixed widths as given, the rest shared, all narrowed together when too wide.
        const double gap = mm(2);
        const int n = static_cast<int>(m_def.columns.size());
        double fixed = 0;
        int shared = 0;
        for (const auto& c : m_def.columns) {
            if (c.width > 0) fixed += mm(c.width);
            else ++shared;
        }
        const double gaps = gap * (n - 1);
        // A shared column gets at least 15 mm. Example: 180 mm wide, three columns, one fixed at
        // 40 mm: gaps take 4 mm and the other two get (180 − 4 − 40) / 2 = 68 mm each.
        const double share = shared > 0 ? std::max(mm(15), (m_width - gaps - fixed) / shared) : 0;
        std::vector<double> widths;
        double total = 0;
        for (const auto& c : m_def.columns) {
            widths.push_back(c.width > 0 ? mm(c.width) : share);
            total += widths.back();
        }
        // When the widths overflow, every column shrinks by one factor, never below 5 %. Example:
        // two 100 mm columns on 180 mm with a 2 mm gap scale by 178 / 200 = 0.89 to 89 mm each.
        const double scale = total + gaps > m_width ? std::max(0.05, (m_width - gaps) / total) : 1.0;
        double x = 0;
        m_columns.clear();
        for (double w : widths) {
            m_columns.emplace_back(x, w * scale);
            x += w * scale + gap;
        }
        buildPageHeader();

        const bool grouped = !m_def.groupField.isEmpty();
        for (const auto& group : m_data.groups()) {
            std::vector<Band> rows;
            for (int row : group.rows) {
                Band band;
                band.gapBefore = 0.2 * m_lineHeight;
                // A row takes at least one line even when every cell is empty.
                band.lineCount = 1;
                for (int i = 0; i < n; ++i) {
                    const auto& col = m_def.columns[i];
                    Cell c;
                    c.x = m_columns[i].first;
                    c.width = m_columns[i].second;
                    c.align = col.align;
                    QString text = m_data.fieldText(row, col.field);
                    // The otherwise template replaces only a blank value; its result is trimmed
                    // and may itself be empty.
                    if (text.trimmed().isEmpty() && !col.otherwise.parts.isEmpty()) text = m_data.expand(col.otherwise, row).trimmed();
                    c.lines = wrap(text, BodyFont, c.width);
                    band.lineCount = std::max(band.lineCount, static_cast<int>(c.lines.size()));
                    band.cells.push_back(std::move(c));
                }
                rows.push_back(std::move(band));
            }
            if (grouped) {
                Band heading;
                heading.gapBefore = 0.6 * m_lineHeight;
                Cell c;
                c.width = m_width;
                c.font = BoldFont;
                c.lines = wrap(group.heading, BoldFont, m_width);
                // An empty heading keeps one blank line, since place ignores a band of zero lines.
                if (c.lines.isEmpty()) c.lines << QString();
                heading.lineCount = static_cast<int>(c.lines.size());
                heading.cells.push_back(c);
                // The heading goes with its first row, unless that row is too tall for any page.
                if (!rows.empty()) {
                    // The kept room is the first row's lines plus one, asked for only when heading
                    // and row fit together below the header; otherwise keepLines stays 0 and the
                    // heading is placed alone.
                    const int first = rows.front().lineCount + 1;
                    if ((heading.lineCount + first) * m_lineHeight <= footerTop() - m_bodyTop) heading.keepLines = first;
                }
                place(heading);
            }
            for (const Band& band : rows) place(band);
        }
    }

    void layoutDetail() {
        buildPageHeader();
        const double gap = mm(3);
        // The label column is capped at half the printable width; values take the rest after a 3
        // mm gap.
        const double labelWidth = std::min(mm(m_def.labelColumn), m_width / 2);
        const double valueX = labelWidth + gap;
        const double valueWidth = m_width - valueX;
        // ReportData never sorts or groups a detail report, so this runs over one group in source
        // order.
        for (const auto& group : m_data.groups()) {
            for (int row : group.rows) {
                Band band;
                band.gapBefore = 1.0 * m_lineHeight;
                band.ruleBefore = true;
                for (const auto& f : m_def.fields) {
                    const QString value = m_data.fieldText(row, f.field);
                    if (m_def.hideEmpty && value.trimmed().isEmpty()) continue;
                    Cell label;
                    label.width = labelWidth;
                    label.font = BoldFont;
                    label.firstLine = band.lineCount;
                    label.lines = wrap(f.label.isEmpty() ? f.field : f.label, BoldFont, labelWidth);
                    Cell text;
                    text.x = valueX;
                    text.width = valueWidth;
                    text.firstLine = band.lineCount;
                    text.lines = wrap(value, BodyFont, valueWidth);
                    // Label and value start on the same band line; the band grows by the taller,
                    // or one line when both are empty.
                    band.lineCount += std::max<int>(1, static_cast<int>(std::max(label.lines.size(), text.lines.size())));
                    band.cells.push_back(std::move(label));
                    band.cells.push_back(std::move(text));
                }
                place(band);
            }
        }
    }

    void layoutLabels() {
        buildPageHeader();
        const double availableHeight = footerTop() - m_bodyTop;
        const double gapA = mm(m_def.gapAcross), gapD = mm(m_def.gapDown);
        // Zero sizes divide the area evenly: three across on 180 mm with 3 mm gaps gives (180 − 6)
        // / 3 = 58 mm each.
        const double w = m_def.labelWidth > 0 ? mm(m_def.labelWidth) : (m_width - gapA * (m_def.across - 1)) / m_def.across;
        const double h = m_def.labelHeight > 0 ? mm(m_def.labelHeight)
                                               : (availableHeight - gapD * (m_def.down - 1)) / m_def.down;
        // No more labels on a page than fit within its margins.
        const int across = std::max(1, std::min(m_def.across, static_cast<int>(std::floor((m_width + gapA + 0.5) / (w + gapA)))));
        const int down = std::max(1, std::min(m_def.down, static_cast<int>(std::floor((availableHeight + gapD + 0.5) / (h + gapD)))));
        const double pad = std::min(mm(2), std::min(w, h) / 10);
        // Lines beyond this count are cut, and the first line always prints even on a very short
        // label.
        const int maxLines = std::max(1, static_cast<int>(std::floor((h - pad) / m_lineHeight)));
        const QFontMetricsF metrics(m_fonts[BodyFont], &m_device);

        // Starting with the slot count full forces newPage before the first label; with no rows no
        // page is made here and run adds one.
        int slot = across * down;   // start on a fresh page
        for (const auto& group : m_data.groups()) {
            for (int row : group.rows) {
                if (slot == across * down) {
                    newPage();
                    slot = 0;
                }
                // Slots fill left to right, then down: with 3 across, slot 5 is the third label of
                // the second row.
                const double x = (slot % across) * (w + gapA);
                const double y = m_bodyTop + (slot / across) * (h + gapD);
                int printed = 0;
                for (const auto& line : m_def.lines) {
                    const QString text = m_data.expand(line.text, row).trimmed();
                    if (text.isEmpty()) continue;   // an empty address line closes up
                    if (printed == maxLines) break;
                    const QString shown = metrics.elidedText(text, Qt::ElideRight, w - 2 * pad);
                    page().texts.push_back({QRectF(x + pad, y + pad + printed * m_lineHeight, w - 2 * pad, m_lineHeight),
                                            shown, BodyFont, Qt::AlignLeft | Qt::AlignTop});
                    ++printed;
                }
                ++slot;
            }
        }
    }

    const ReportDefinition& m_def;
    const ReportData& m_data;
    QPagedPaintDevice& m_device;
    double m_dpi = 1200;
    std::array<QFont, 3> m_fonts;
    double m_lineHeight = 1;
    double m_titleHeight = 1;
    double m_width = 0;
    double m_height = 0;
    std::vector<std::pair<double, double>> m_columns;   // x and width of each listing column
    PageOps m_header;
    double m_bodyTop = 0;
    double m_y = 0;
    std::vector<PageOps> m_pages;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Painting

ReportPainter::ReportPainter(const ReportDefinition& def, const ReportData& data, RenderOptions options)
    : m_def(def), m_data(data), m_options(std::move(options)) {}

void ReportPainter::applyPageLayout(QPagedPaintDevice& device) const {
    QMarginsF margins = m_def.margins;
    // Twips to millimetres: 720 twips is 720 × 25.4 / 1440 = 12.7 mm. The other margins always
    // come from the report.
    if (m_options.marginTop > 0) margins.setTop(m_options.marginTop * 25.4 / 1440.0);
    const QPageLayout layout(QPageSize(m_def.paper), m_def.orientation, margins, QPageLayout::Millimeter);
    if (!device.setPageLayout(layout)) {
        // A printer whose least margins are wider keeps its own; the paper and orientation still hold.
        device.setPageSize(QPageSize(m_def.paper));
        device.setPageOrientation(m_def.orientation);
    }
}

int ReportPainter::paint(QPagedPaintDevice& device) const {
    // The layout must be set first, because the Layouter reads the device's page layout and
    // resolution.
    applyPageLayout(device);
    Layouter layouter(m_def, m_data, device);
    const std::vector<PageOps> pages = layouter.run();

    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(errPrintFailed, QStringLiteral("The report could not be started on the printer or file"));
    QPen pen(Qt::black);
    pen.setWidthF(layouter.mm(0.2));
    painter.setPen(pen);
    const QString date = (m_options.printDate.isValid() ? m_options.printDate : QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy"));
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        // The device opens on its first page, so only later pages are requested; the painter is
        // ended before the error is thrown.
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw ReportError(errPrintFailed, QStringLiteral("The printer refused page %1 of the report").arg(i + 1));
        }
        for (const auto& t : pages[i].texts) {
            // Column headings carry a scale and get a shrunk copy of the bold font; other texts
            // use the stored fonts as they are.
            QFont font = layouter.fonts()[t.font];
            if (t.scale != 1.0) font.setPointSizeF(font.pointSizeF() * t.scale);
            painter.setFont(font);
            // Wrapping was done during layout, so each recorded text is drawn as one line.
            painter.drawText(t.rect, t.flags | Qt::TextSingleLine, t.text);
        }
        for (const auto& r : pages[i].rules) painter.drawLine(r);
        if (m_def.footer) {
            const double h = layouter.lineHeight();
            // The footer rule sits just below footerTop, with the date at the left and the page
            // count at the right beneath it.
            const double top = layouter.footerTop() + 0.3 * h;
            painter.drawLine(QLineF(0, top, layouter.width(), top));
            painter.setFont(layouter.fonts()[BodyFont]);
            const QRectF foot(0, top + 0.15 * h, layouter.width(), h);
            painter.drawText(foot, Qt::AlignLeft | Qt::AlignTop, date);
            painter.drawText(foot, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Page %1 of %2").arg(i + 1).arg(count));
        }
    }
    // The page count is returned only after the painter has finished every page.
    if (!painter.end()) throw ReportError(errPrintFailed, QStringLiteral("The report could not be finished on the printer or file"));
    return count;
}

}  // namespace report
