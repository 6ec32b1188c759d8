#include "DefaultReports.h"

#include <QPageSize>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace report {

namespace {

// Millimetres per character of the default 9-point font, bold headings included.
constexpr double kCharWidth = 2.3;
// Columns narrower than this keep their width when a listing must be narrowed to fit.
constexpr double kNarrow = 25;

double naturalWidth(const FieldInfo& f) {
    int chars = 10;
    switch (f.kind) {
    case FieldKind::Text: chars = std::clamp(f.size > 0 ? f.size : 50, 5, 30); break;
    case FieldKind::Memo: chars = 40; break;
    case FieldKind::Number: chars = 8; break;
    case FieldKind::Date: chars = 10; break;
    case FieldKind::YesNo: chars = 4; break;
    case FieldKind::Binary: chars = 4; break;
    }
    chars = std::max(chars, std::min(static_cast<int>(f.name.size()), 20));   // the heading
    return chars * kCharWidth;
}

double printableWidth(const ReportDefinition& d) {
    const QSizeF page = QPageSize(d.paper).size(QPageSize::Millimeter);
    const double w = d.orientation == QPageLayout::Landscape ? page.height() : page.width();
    return w - d.margins.left() - d.margins.right();
}

double rounded(double mm) { return std::round(mm * 10) / 10; }

}  // namespace

ReportDefinition defaultListing(const QString& title, const QString& query, const QList<FieldInfo>& fields) {
    ReportDefinition d;
    d.title = title;
    d.query = query;
    d.body = BodyKind::Listing;
    QList<FieldInfo> shown;
    for (const auto& f : fields)
        if (f.kind != FieldKind::Binary) shown << f;
    const double gap = 2;
    double total = 0;
    for (const auto& f : shown) total += naturalWidth(f);
    total += gap * std::max<qsizetype>(0, shown.size() - 1);
    if (total > printableWidth(d)) d.orientation = QPageLayout::Landscape;
    // Too wide: the wide columns give way first (their texts wrap), down to kNarrow; only then
    // does every column narrow alike.
    const double room = printableWidth(d) - gap * std::max<qsizetype>(0, shown.size() - 1);
    std::vector<double> widths;
    double fixed = 0, flexible = 0;
    for (const auto& f : shown) {
        widths.push_back(naturalWidth(f));
        (widths.back() > kNarrow ? flexible : fixed) += widths.back();
    }
    if (fixed + flexible > room && flexible > 0) {
        int wide = 0;
        for (double w : widths) wide += w > kNarrow;
        const double shrink = std::max(kNarrow * wide, room - fixed) / flexible;
        for (double& w : widths)
            if (w > kNarrow) w = std::max(kNarrow, w * shrink);
    }
    double sum = 0;
    for (double w : widths) sum += w;
    const double scale = sum > room ? room / sum : 1.0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const FieldInfo& f = shown[i];
        Column c;
        c.field = f.name;
        c.heading = f.name;
        c.width = std::floor(widths[static_cast<std::size_t>(i)] * scale * 10) / 10;
        c.align = f.kind == FieldKind::Number ? Align::Right : Align::Left;
        d.columns << c;
    }
    return d;
}

ReportDefinition defaultDetail(const QString& title, const QString& query, const QList<FieldInfo>& fields) {
    ReportDefinition d;
    d.title = title;
    d.query = query;
    d.body = BodyKind::Detail;
    int longest = 0;
    for (const auto& f : fields) {
        if (f.kind == FieldKind::Binary) continue;
        d.fields << DetailField{f.name, f.name, 0};
        longest = std::max(longest, static_cast<int>(f.name.size()));
    }
    d.labelColumn = std::clamp(rounded((longest + 2) * kCharWidth), 25.0, 60.0);
    return d;
}

ReportDefinition defaultLabels(const QString& query, const QList<FieldInfo>& fields) {
    ReportDefinition d;
    d.query = query;
    d.body = BodyKind::Labels;
    d.footer = false;
    d.margins = QMarginsF(7, 15, 7, 10);
    d.across = 3;
    d.down = 7;
    d.labelWidth = 63.5;
    d.labelHeight = 38.1;
    d.gapAcross = 2.5;
    d.gapDown = 0;
    for (const auto& f : fields) {
        if (f.kind == FieldKind::Binary) continue;
        LabelLine line;
        line.text.parts.append({true, f.name});
        d.lines << line;
    }
    return d;
}

void writeDefaultReport(const QString& path, DefaultReport kind, const QString& title, const QString& query,
                        const QList<FieldInfo>& fields) {
    switch (kind) {
    case DefaultReport::Listing: writeReportFile(path, defaultListing(title, query, fields)); break;
    case DefaultReport::Detail: writeReportFile(path, defaultDetail(title, query, fields)); break;
    case DefaultReport::Labels: writeReportFile(path, defaultLabels(query, fields)); break;
    }
}

}  // namespace report
