#pragma once
// Report files: what a report prints, read from and written to a small text format of our own.
//
// A report file is UTF-8 text. Its first line that is not blank or a comment is the version line
// "Tallyhold report 1"; every other line is "Key = value". Keys are matched without regard to case,
// some may be repeated (Heading, Column, Sort, Field, Line), and a key the format does not know, or
// one that the report's kind of body does not use, is an error that names the file and the line.
// FORMAT.md beside this header describes every key.

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace report {

// The version that readReportFile accepts and formatReport writes.
inline constexpr int kFormatVersion = 1;

enum class BodyKind { Listing, Detail, Labels };
enum class Align { Left, Right, Centre };

// A text with fields in braces, such as "{Town} {Postcode}". "{{" and "}}" stand for one brace.
struct Template {
    struct Part {
        bool isField = false;
        QString text;          // the literal text, or the field's name
    };
    QList<Part> parts;
    QStringList fieldNames() const;
};

// Reads a template; false (with a reason in error) when a brace is left open or a name is empty.
bool parseTemplate(const QString& text, Template& out, QString* error = nullptr);
QString formatTemplate(const Template& t);

struct Column {
    QString field;
    QString heading;           // empty: the field's name
    double width = 0;          // millimetres; 0 shares the width the other columns leave
    Align align = Align::Left;
    Template otherwise;        // printed instead when the field's value is empty or blank; may be empty
    int line = 0;              // where it stands in the file, for messages
};

struct SortKey {
    QString field;
    bool descending = false;
    int line = 0;
};

struct DetailField {
    QString field;
    QString label;             // empty: the field's name
    int line = 0;
};

struct LabelLine {
    Template text;
    int line = 0;
};

struct ReportDefinition {
    QString fileName;          // the file it was read from; empty for one built in code

    // Data.
    QString query;             // the saved query the report reads
    int dataFile = 0;          // which of the component's data files holds it
    int queryLine = 0;

    // Page.
    QString title;
    QStringList headings;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QMarginsF margins{15, 15, 15, 15};   // millimetres: left, top, right, bottom
    QString fontName = QStringLiteral("Sans Serif");
    double fontSize = 9;
    bool footer = true;        // print date and page numbers at the foot of every page

    BodyKind body = BodyKind::Listing;

    // Listing.
    QList<Column> columns;
    QList<SortKey> sort;
    QString groupField;
    int groupLine = 0;
    Template groupHeading;     // empty: the group field's value
    int groupHeadingLine = 0;

    // Detail.
    QList<DetailField> fields;
    double labelColumn = 40;   // millimetres
    bool hideEmpty = false;

    // Labels.
    int across = 1;
    int down = 1;
    double labelWidth = 0;     // millimetres; 0 divides the page among the labels
    double labelHeight = 0;
    double gapAcross = 0;
    double gapDown = 0;
    QList<LabelLine> lines;
};

// A field the report uses and the line that names it.
struct FieldUse {
    QString field;
    int line = 0;
};
// Every field the report prints, sorts or groups on, in file order.
QList<FieldUse> fieldsUsed(const ReportDefinition& def);

// Reads a report file. Throws ReportError: errReportFileMissing when the file is not there,
// errReportFileInvalid when it cannot be read or a line is wrong.
ReportDefinition readReportFile(const QString& path);
// Reads the text of a report file; fileName is only for the messages. Throws errReportFileInvalid.
ReportDefinition parseReport(const QString& text, const QString& fileName);

// The text of a report file that parseReport reads back as the same report.
QString formatReport(const ReportDefinition& def);
// Writes formatReport's text to a file, replacing it. Throws ReportError errPrintFailed when the
// file cannot be written.
void writeReportFile(const QString& path, const ReportDefinition& def);

}  // namespace report
