#pragma once
// Grid layouts as data, and the layout files that hold them by name (FORMAT.md describes the file).
//
// A layout is everything a window can set on a grid and expect back after saving and loading:
// the grid's switches, its styles (the grid's font is the "Normal" style's font) and its columns
// with all their properties. Nothing here knows widgets; the grid turns a layout into columns and
// back (Grid::currentLayout, Grid::applyLayout).
//
// Layout files are written whole and atomically: a temporary file beside the target, then a
// rename, so a failed or interrupted save leaves the old file as it was. A file that cannot be
// read (missing, damaged, an unknown version) raises a DaoError with the grid's number and a text
// that names the file and, for a damaged file, the line.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

namespace dao {
class Fields;
}

namespace grid {

// Alignment codes of columns and headings.
enum Alignment : int { alignLeft = 0, alignRight = 1, alignCenter = 2, alignGeneral = 3 };

// TabAction: what Tab does in the grid.
enum TabActionValue : int {
    tabLeavesGrid = 0,   // Tab leaves the grid for the next control
    tabAlongRow = 1,     // Tab moves along the row, and leaves the grid at its end
    tabAlongRows = 2,    // Tab moves along the row and on to the next row
};

// MultiSelect: how record selectors highlight rows.
enum MultiSelectValue : int { multiSelectNone = 0, multiSelectSimple = 1, multiSelectExtended = 2 };

// DividerStyle: the line at a column's right edge.
enum DividerStyleValue : int { dividerNone = 0, dividerSolid = 1, dividerNormal = 2 };

// Presentation of a column's value items.
enum PresentationValue : int { presentPlain = 0, presentList = 2, presentSortedList = 3 };

// A style: each property is either set here or taken from the style it inherits from
// ("Normal" for the others; "Caption" and "Footing" inherit from "Heading").
struct StyleLayout {
    QString name;
    std::optional<QFont> font;
    std::optional<QColor> foreColor;
    std::optional<QColor> backColor;
    std::optional<bool> wrapText;        // the style's one further switch: text wraps within its cell
    std::optional<int> alignment;        // Alignment codes; the "Caption" style's aligns the caption bar
    bool operator==(const StyleLayout&) const = default;
};

struct ValueItemLayout {
    QString value;                       // the value stored
    QString displayValue;                // the text shown when the column translates
    bool operator==(const ValueItemLayout&) const = default;
};

struct ColumnLayout {
    QString caption;
    QString dataField;
    int dataWidth = 0;                   // the most characters a cell accepts; 0 no limit
    QString numberFormat;
    bool wrapText = false;
    QString defaultValue;
    bool visible = true;
    bool locked = false;
    bool allowFocus = true;
    bool allowSizing = true;
    int alignment = alignGeneral;
    int headAlignment = alignGeneral;
    int width = 0;                       // twips; 0 the grid's automatic width
    bool button = false;                 // the cell shows a button that raises ButtonClick
    QString dropDown;                    // name of the drop-down list attached to the column
    int order = -1;                      // display position; -1 after the columns before it
    int presentation = presentPlain;        // value items as a plain cell or as a combo box
    bool validateItems = false;          // only values of the list are accepted
    bool translateItems = false;         // the cell shows an item's display text for its value
    int dividerStyle = dividerNormal;    // the line at the column's right edge
    QList<ValueItemLayout> valueItems;
    bool operator==(const ColumnLayout&) const = default;
};

struct GridLayout {
    int headLines = 1;
    int rowHeight = 0;                   // twips; 0 fits the font
    bool allowAddNew = true;
    bool allowUpdate = true;
    bool allowDelete = true;
    bool allowRowSizing = true;
    bool allowColMove = true;
    bool allowColSelect = true;
    bool alternatingRows = false;
    bool cellTips = true;
    int cellTipsDelay = 1000;            // milliseconds
    int tabAction = tabLeavesGrid;
    bool wrapCellPointer = false;
    bool tabAcrossSplits = false;
    int multiSelect = multiSelectSimple;
    bool recordSelectors = true;
    bool columnHeaders = true;
    QString caption;                     // a caption bar above the headings when not empty
    int defColWidth = 0;                 // twips; 0 automatic
    std::optional<QColor> backColor;     // the empty area beyond the last row and column
    std::optional<QColor> rowDividerColor;
    bool multipleLines = false;          // a record shown over as many lines as its columns need
    QList<StyleLayout> styles;
    QList<ColumnLayout> columns;         // in column index order
    bool operator==(const GridLayout&) const = default;
};

struct NamedLayout {
    QString name;
    GridLayout layout;
    bool operator==(const NamedLayout&) const = default;
};

class LayoutFile {
public:
    // The layouts of a file, in file order. Raises 6170 (missing), 6171 (damaged) or 6172 (version).
    static QList<NamedLayout> read(const QString& path);
    // One layout, its name matched without regard to case; 6173 when the file lacks it.
    static GridLayout load(const QString& path, const QString& name);
    // Puts the layout into the file under that name, replacing a layout of the same name (any
    // case) or adding it at the end; a missing file is created. A file that exists but cannot be
    // read is left alone and its error raised, so that no layouts in it are lost. 6174 when the
    // file cannot be written.
    static void save(const QString& path, const QString& name, const GridLayout& layout);
    // Writes exactly these layouts, replacing the file.
    static void write(const QString& path, const QList<NamedLayout>& layouts);

    // The file's text, and reading it back; path only names the file in error texts.
    static QString toText(const QList<NamedLayout>& layouts);
    static QList<NamedLayout> fromText(const QString& text, const QString& path);

    static constexpr int kVersion = 1;
};

// A field of a table or query, for default layouts.
struct FieldInfo {
    QString name;
    int type = 0;                        // the engine's type (dao::dbText, ...)
    long size = 0;
};

// One visible column per field in field order, captioned by the field name and as wide as its
// values need, except `Uniquekey`, which is hidden.
GridLayout defaultLayout(const QList<FieldInfo>& fields);
QList<FieldInfo> fieldInfos(const dao::Fields& fields);
// Saves the default layout of these fields into a layout file under a name (as LayoutFile::save).
void writeDefaultLayout(const QString& path, const QString& layoutName, const QList<FieldInfo>& fields);
void writeDefaultLayout(const QString& path, const QString& layoutName, const dao::Fields& fields);

// The automatic width of a column, in twips, for a field of that type and size under its caption.
int automaticWidth(const QString& caption, int fieldType, long fieldSize);

}  // namespace grid
