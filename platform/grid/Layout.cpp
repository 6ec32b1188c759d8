/*
 * Turns named grid layouts into a line-based text file and back, and builds default layouts from
 * field lists. Writing builds one text line per grid, style, column and value item from the
 * helpers in the anonymous namespace. Reading splits each line into a keyword, an optional quoted
 * name and key=value tokens, then PairReader applies those tokens to the layout structs. Every
 * parse problem is thrown as an internal Damaged with its 1-based line, and fromText turns it into
 * a single grid error. read keeps the last file's bytes and layouts so that an unchanged file is
 * not parsed again, and save reads, replaces or appends, then writes the whole list back.
 */
#include "grid/Layout.h"

#include "files/ReplaceFile.h"

#include "dao/Constants.h"
#include "grid/GridErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <functional>

namespace grid {

namespace {

// The first line of every file starts with this text, followed by ", version N"; parseVersion
// checks both.
const QString kMagic = QStringLiteral("Tallyhold grid layouts");

// ---- Writing -------------------------------------------------------------------------------

QString quoted(const QString& s) {
    // Wraps the text in double quotes and escapes the quote, the backslash and the three control
    // characters, so the value stays on one line; readQuoted undoes exactly these five escapes.
    // Example: a"b becomes "a\"b".
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c; break;
        }
    }
    return out + '"';
}

// Opaque colours are written as #rrggbb and all others as #aarrggbb, so an opaque colour
// round-trips without an alpha part; the reader requires the leading #.
QString colour(const QColor& c) {
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Booleans are always written as 1 or 0, the only two forms PairReader::boolean accepts.
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Only the family is quoted; the point size keeps up to six significant digits, so 10.5 is written
// as 10.5 and read back by number().
QString fontPairs(const QFont& f) {
    return QStringLiteral("font=%1 size=%2 bold=%3 italic=%4 underline=%5 strikeout=%6")
        .arg(quoted(f.family()), QString::number(f.pointSizeF(), 'g', 6), flag(f.bold()), flag(f.italic()),
             flag(f.underline()), flag(f.strikeOut()));
}

// The style name goes in the quoted name slot after the keyword. Each optional property is written
// only when set, and an absent key reads back as unset, so the property is still taken from the
// parent style.
QString styleLine(const StyleLayout& s) {
    QString line = QStringLiteral("style ") + quoted(s.name);
    if (s.font) line += ' ' + fontPairs(*s.font);
    if (s.foreColor) line += QStringLiteral(" foreColor=") + colour(*s.foreColor);
    if (s.backColor) line += QStringLiteral(" backColor=") + colour(*s.backColor);
    if (s.wrapText) line += QStringLiteral(" wrapText=") + flag(*s.wrapText);
    if (s.alignment) line += QStringLiteral(" alignment=") + QString::number(*s.alignment);
    return line;
}

// Writes every grid switch on one line; the reader looks pairs up by key, so their order here is
// free, and the two optional colours are left out when unset.
QString gridLine(const GridLayout& g) {
    QString line = QStringLiteral(
                       "grid headLines=%1 rowHeight=%2 allowAddNew=%3 allowUpdate=%4 allowDelete=%5 allowRowSizing=%6 "
                       "allowColMove=%7 allowColSelect=%8 alternatingRows=%9")
                       .arg(g.headLines)
                       .arg(g.rowHeight)
                       .arg(flag(g.allowAddNew), flag(g.allowUpdate), flag(g.allowDelete), flag(g.allowRowSizing),
                            flag(g.allowColMove), flag(g.allowColSelect), flag(g.alternatingRows));
    line += QStringLiteral(" cellTips=%1 cellTipsDelay=%2 tabAction=%3 wrapCellPointer=%4 tabAcrossSplits=%5 multiSelect=%6")
                .arg(flag(g.cellTips))
                .arg(g.cellTipsDelay)
                .arg(g.tabAction)
                .arg(flag(g.wrapCellPointer), flag(g.tabAcrossSplits))
                .arg(g.multiSelect);
    line += QStringLiteral(" recordSelectors=%1 columnHeaders=%2 caption=%3 defColWidth=%4")
                .arg(flag(g.recordSelectors), flag(g.columnHeaders), quoted(g.caption))
                .arg(g.defColWidth);
    if (g.backColor) line += QStringLiteral(" backColor=") + colour(*g.backColor);
    if (g.rowDividerColor) line += QStringLiteral(" rowDividerColor=") + colour(*g.rowDividerColor);
    line += QStringLiteral(" multipleLines=") + flag(g.multipleLines);
    return line;
}

// Text properties are quoted so that spaces and empty strings survive; toText writes the column's
// value items on their own item lines after it.
QString columnLine(const ColumnLayout& c) {
    QString line = QStringLiteral("column caption=%1 dataField=%2 width=%3 dataWidth=%4 numberFormat=%5 wrapText=%6 defaultValue=%7")
                       .arg(quoted(c.caption), quoted(c.dataField))
                       .arg(c.width)
                       .arg(c.dataWidth)
                       .arg(quoted(c.numberFormat), flag(c.wrapText), quoted(c.defaultValue));
    line += QStringLiteral(" visible=%1 locked=%2 allowFocus=%3 allowSizing=%4 alignment=%5 headAlignment=%6 button=%7 dropDown=%8 order=%9")
                .arg(flag(c.visible), flag(c.locked), flag(c.allowFocus), flag(c.allowSizing))
                .arg(c.alignment)
                .arg(c.headAlignment)
                .arg(flag(c.button), quoted(c.dropDown))
                .arg(c.order);
    line += QStringLiteral(" presentation=%1 validateItems=%2 translateItems=%3 dividerStyle=%4")
                .arg(c.presentation)
                .arg(flag(c.validateItems), flag(c.translateItems))
                .arg(c.dividerStyle);
    return line;
}

// ---- Reading -------------------------------------------------------------------------------

struct Damaged {
    // The 1-based line named in the error text; 1 for problems with the version line.
    int line;
    QString reason;
};

struct Token {
    QString text;
    // Set for a value written in quotes; integer and number reject such a value, so "5" is not
    // read as the integer 5.
    bool quoted = false;
};

// One line: a keyword, an optional quoted name, then key=value pairs.
struct Line {
    QString keyword;
    std::optional<QString> name;
    // Pairs in their order on the line; a key written twice is kept twice, and find returns the
    // first.
    QList<QPair<QString, Token>> pairs;
};

// Walks the line once, with the index i shared by the three lambdas, each leaving i on the first
// character it did not consume. Example: style "Normal" bold=1 gives keyword style, name Normal
// and the pair bold=1.
Line splitLine(const QString& text, int lineNo) {
    Line line;
    int i = 0;
    const int n = static_cast<int>(text.size());
    auto skipBlanks = [&] { while (i < n && text[i].isSpace()) ++i; };
    auto readQuoted = [&]() -> QString {
        // text[i] is the opening quote.
        QString out;
        ++i;
        while (i < n && text[i] != '"') {
            if (text[i] == '\\') {
                // A trailing backslash has nothing left to escape.
                if (i + 1 >= n) throw Damaged{lineNo, QStringLiteral("a backslash ends the line")};
                const QChar e = text[i + 1];
                if (e == 'n') out += '\n';
                else if (e == 'r') out += '\r';
                else if (e == 't') out += '\t';
                else if (e == '"' || e == '\\') out += e;
                else throw Damaged{lineNo, QStringLiteral("unknown escape \\%1").arg(e)};
                i += 2;
            } else {
                out += text[i++];
            }
        }
        // Running off the end means no closing quote was found.
        if (i >= n) throw Damaged{lineNo, QStringLiteral("a quoted text is not closed")};
        ++i;
        return out;
    };
    // Reads an unquoted run that stops at a blank, an equals sign or a quote, so a key ends right
    // before its = and an unquoted value ends before the next blank.
    auto readWord = [&]() {
        QString out;
        while (i < n && !text[i].isSpace() && text[i] != '=' && text[i] != '"') out += text[i++];
        return out;
    };
    skipBlanks();
    line.keyword = readWord();
    skipBlanks();
    // Only a quote directly after the keyword is taken as the name; fromText uses the name only on
    // layout and style lines.
    if (i < n && text[i] == '"') {
        line.name = readQuoted();
        skipBlanks();
    }
    while (i < n) {
        const QString key = readWord();
        // An empty key means the text starts with = or a quote; a key followed by the line's end
        // or by a quote has no value.
        if (key.isEmpty() || i >= n || text[i] != '=')
            throw Damaged{lineNo, QStringLiteral("expected name=value at column %1").arg(i + 1)};
        ++i;
        Token value;
        if (i < n && text[i] == '"') {
            value.text = readQuoted();
            value.quoted = true;
        } else {
            value.text = readWord();
        }
        // A value must be followed by a blank or the line's end, so width=10=3 fails with
        // unexpected '=' after width, and x="a"b fails with unexpected 'b' after x.
        if (i < n && !text[i].isSpace()) throw Damaged{lineNo, QStringLiteral("unexpected '%1' after %2").arg(text[i]).arg(key)};
        line.pairs.append({key, value});
        skipBlanks();
    }
    return line;
}

// Applies the pairs of a line to setters by key; an unknown key is passed over, so that files of a
// later minor change still read. A value of the wrong form is damage.
class PairReader {
public:
    // Holds a reference to the line, which must outlive the reader; fromText creates both for each
    // line in the same scope.
    PairReader(const Line& line, int lineNo) : m_line(line), m_lineNo(lineNo) {}

    // Accepts quoted or bare values; when the key is absent the target keeps its default.
    void text(const char* key, QString& out) { if (auto t = find(key)) out = t->text; }
    void integer(const char* key, int& out) {
        if (auto t = find(key)) {
            bool ok = false;
            const int v = t->text.toInt(&ok);
            // bad throws before out is assigned, so a malformed value never reaches the layout.
            if (!ok || t->quoted) bad(key, t->text);
            out = v;
        }
    }
    // present is cleared first so the caller can tell an absent key from a parsed zero.
    void number(const char* key, double& out, bool& present) {
        present = false;
        if (auto t = find(key)) {
            bool ok = false;
            const double v = t->text.toDouble(&ok);
            if (!ok || t->quoted) bad(key, t->text);
            out = v;
            present = true;
        }
    }
    void boolean(const char* key, bool& out) {
        if (auto t = find(key)) {
            // Only the exact texts 1 and 0 are accepted; a quoted "1" passes as well, since
            // quoting is not checked here.
            if (t->text == "1") out = true;
            else if (t->text == "0") out = false;
            else bad(key, t->text);
        }
    }
    // Sets out only when the key is present and leaves it unset otherwise; a malformed value
    // throws inside integer.
    void optionalInteger(const char* key, std::optional<int>& out) {
        int v = 0;
        if (find(key)) {
            integer(key, v);
            out = v;
        }
    }
    void optionalBoolean(const char* key, std::optional<bool>& out) {
        bool v = false;
        if (find(key)) {
            boolean(key, v);
            out = v;
        }
    }
    void colour(const char* key, std::optional<QColor>& out) {
        if (auto t = find(key)) {
            // The check for a leading # rejects colour names that QColor would otherwise accept,
            // matching the two # forms the writer produces.
            const QColor c = QColor::fromString(t->text);
            if (!t->text.startsWith('#') || !c.isValid()) bad(key, t->text);
            out = c;
        }
    }
    // The font pairs; absent when the line has no font=.
    std::optional<QFont> font() {
        // The font key marks a font as present; without it the size, bold and other font keys on
        // the line are ignored.
        const Token* family = find("font");
        if (!family) return std::nullopt;
        QFont f(family->text);
        double size = 0;
        bool hasSize = false;
        number("size", size, hasSize);
        // A missing size keeps QFont's default size; a zero or negative size is damage.
        if (hasSize) {
            if (size <= 0) bad("size", QString::number(size));
            f.setPointSizeF(size);
        }
        // Each flag starts from false, so an absent bold, italic, underline or strikeout key
        // clears that flag rather than keeping the font's default.
        bool b = false;
        boolean("bold", b);
        f.setBold(b);
        b = false;
        boolean("italic", b);
        f.setItalic(b);
        b = false;
        boolean("underline", b);
        f.setUnderline(b);
        b = false;
        boolean("strikeout", b);
        f.setStrikeOut(b);
        return f;
    }

private:
    // Linear search over the line's pairs; the first pair with the key wins.
    const Token* find(const char* key) const {
        for (const auto& p : m_line.pairs)
            if (p.first == QLatin1String(key)) return &p.second;
        return nullptr;
    }
    // Never returns, so a caller may assign the parsed value right after calling it.
    [[noreturn]] void bad(const char* key, const QString& value) const {
        throw Damaged{m_lineNo, QStringLiteral("%1 cannot be \"%2\"").arg(QLatin1String(key), value)};
    }
    const Line& m_line;
    int m_lineNo;
};

// Example: "<magic>, version 1" loses the magic text and the comma, leaving "version 1"; mid(8)
// skips "version " and yields 1. A readable version other than kVersion is raised as its own
// version error, not as damage.
int parseVersion(const QString& firstLine, const QString& path) {
    // "Tallyhold grid layouts, version N"
    QString s = firstLine.trimmed();
    if (!s.startsWith(kMagic)) throw Damaged{1, QStringLiteral("this is not a grid layout file")};
    s = s.mid(kMagic.size());
    if (s.startsWith(',')) s = s.mid(1);
    s = s.trimmed();
    if (!s.startsWith(QLatin1String("version "))) throw Damaged{1, QStringLiteral("the version line has no version")};
    bool ok = false;
    const int version = s.mid(8).trimmed().toInt(&ok);
    if (!ok) throw Damaged{1, QStringLiteral("the version line has no version")};
    if (version != LayoutFile::kVersion) throw gridError(kErrLayoutVersion, {path, QString::number(version)});
    return version;
}

}  // namespace

// Writes the version line and a comment line, then for each layout a blank line, its layout line,
// the grid line, the style lines, each column line followed by its item lines, and end. The text
// always ends with a line break, which fromText requires.
QString LayoutFile::toText(const QList<NamedLayout>& layouts) {
    QStringList lines;
    lines << kMagic + QStringLiteral(", version ") + QString::number(kVersion);
    lines << QStringLiteral("# Each layout runs from its \"layout\" line to its \"end\" line. Sizes are in twips.");
    for (const NamedLayout& named : layouts) {
        lines << QString();
        lines << QStringLiteral("layout ") + quoted(named.name);
        const GridLayout& g = named.layout;
        lines << gridLine(g);
        for (const StyleLayout& s : g.styles) lines << styleLine(s);
        for (const ColumnLayout& c : g.columns) {
            lines << columnLine(c);
            for (const ValueItemLayout& item : c.valueItems)
                lines << QStringLiteral("item value=%1 display=%2").arg(quoted(item.value), quoted(item.displayValue));
        }
        lines << QStringLiteral("end");
    }
    return lines.join('\n') + '\n';
}

QList<NamedLayout> LayoutFile::fromText(const QString& text, const QString& path) {
    QList<NamedLayout> out;
    try {
        // Splitting on \n and chopping a trailing \r reads both LF and CRLF files; the final line
        // break leaves an empty last element, which is skipped as blank.
        QStringList lines = text.split('\n');
        for (QString& l : lines)
            if (l.endsWith('\r')) l.chop(1);
        // A file ends with a line break; without it the last line may be cut short.
        if (lines.isEmpty() || lines.first().trimmed().isEmpty()) throw Damaged{1, QStringLiteral("the version line is missing")};
        // Reported at the last line, the one that lacks its break.
        if (!text.endsWith('\n')) throw Damaged{static_cast<int>(lines.size()), QStringLiteral("the file is cut short")};
        parseVersion(lines.first(), path);

        // current points into out while its layout is open; a layout line with current set throws
        // before anything is appended, so the pointer stays valid.
        NamedLayout* current = nullptr;
        ColumnLayout* lastColumn = nullptr;
        // Names are keyed in lower case, so Main and MAIN count as the same layout, matching the
        // case-insensitive lookup in load and save.
        QHash<QString, int> seen;
        for (int i = 1; i < lines.size(); ++i) {
            const int lineNo = i + 1;
            const QString raw = lines[i].trimmed();
            // Blank lines and lines starting with # are skipped after trimming, so comments may be
            // indented.
            if (raw.isEmpty() || raw.startsWith('#')) continue;
            const Line line = splitLine(raw, lineNo);
            PairReader r(line, lineNo);
            if (line.keyword == QLatin1String("layout")) {
                if (current) throw Damaged{lineNo, QStringLiteral("layout \"%1\" has no end line").arg(current->name)};
                if (!line.name || line.name->isEmpty()) throw Damaged{lineNo, QStringLiteral("a layout has no name")};
                const QString key = line.name->toLower();
                if (seen.contains(key)) throw Damaged{lineNo, QStringLiteral("layout \"%1\" appears twice").arg(*line.name)};
                seen.insert(key, static_cast<int>(out.size()));
                out.append({*line.name, GridLayout{}});
                current = &out.last();
                lastColumn = nullptr;
                continue;
            }
            // Every keyword other than layout must sit between a layout line and its end line.
            if (!current) throw Damaged{lineNo, QStringLiteral("\"%1\" stands outside a layout").arg(line.keyword)};
            GridLayout& g = current->layout;
            if (line.keyword == QLatin1String("end")) {
                current = nullptr;
                lastColumn = nullptr;
            } else if (line.keyword == QLatin1String("grid")) {
                // Keys absent from the line keep the GridLayout defaults; a second grid line in
                // the same layout overwrites only the keys it carries.
                r.integer("headLines", g.headLines);
                r.integer("rowHeight", g.rowHeight);
                r.boolean("allowAddNew", g.allowAddNew);
                r.boolean("allowUpdate", g.allowUpdate);
                r.boolean("allowDelete", g.allowDelete);
                r.boolean("allowRowSizing", g.allowRowSizing);
                r.boolean("allowColMove", g.allowColMove);
                r.boolean("allowColSelect", g.allowColSelect);
                r.boolean("alternatingRows", g.alternatingRows);
                r.boolean("cellTips", g.cellTips);
                r.integer("cellTipsDelay", g.cellTipsDelay);
                r.integer("tabAction", g.tabAction);
                r.boolean("wrapCellPointer", g.wrapCellPointer);
                r.boolean("tabAcrossSplits", g.tabAcrossSplits);
                r.integer("multiSelect", g.multiSelect);
                r.boolean("recordSelectors", g.recordSelectors);
                r.boolean("columnHeaders", g.columnHeaders);
                r.text("caption", g.caption);
                r.integer("defColWidth", g.defColWidth);
                r.colour("backColor", g.backColor);
                r.colour("rowDividerColor", g.rowDividerColor);
                r.boolean("multipleLines", g.multipleLines);
            } else if (line.keyword == QLatin1String("style")) {
                // A style's name comes from the quoted slot after the keyword, not from a pair.
                if (!line.name || line.name->isEmpty()) throw Damaged{lineNo, QStringLiteral("a style has no name")};
                StyleLayout s;
                s.name = *line.name;
                s.font = r.font();
                r.colour("foreColor", s.foreColor);
                r.colour("backColor", s.backColor);
                r.optionalBoolean("wrapText", s.wrapText);
                r.optionalInteger("alignment", s.alignment);
                g.styles.append(s);
            } else if (line.keyword == QLatin1String("column")) {
                ColumnLayout c;
                r.text("caption", c.caption);
                r.text("dataField", c.dataField);
                r.integer("width", c.width);
                r.integer("dataWidth", c.dataWidth);
                r.text("numberFormat", c.numberFormat);
                r.boolean("wrapText", c.wrapText);
                r.text("defaultValue", c.defaultValue);
                r.boolean("visible", c.visible);
                r.boolean("locked", c.locked);
                r.boolean("allowFocus", c.allowFocus);
                r.boolean("allowSizing", c.allowSizing);
                r.integer("alignment", c.alignment);
                r.integer("headAlignment", c.headAlignment);
                r.boolean("button", c.button);
                r.text("dropDown", c.dropDown);
                r.integer("order", c.order);
                r.integer("presentation", c.presentation);
                r.boolean("validateItems", c.validateItems);
                r.boolean("translateItems", c.translateItems);
                r.integer("dividerStyle", c.dividerStyle);
                g.columns.append(c);
                // Item lines that follow attach to this column until the next column, end or
                // layout line.
                lastColumn = &g.columns.last();
            } else if (line.keyword == QLatin1String("item")) {
                // lastColumn is reset at each layout and end line, so an item before the first
                // column of its layout is damage.
                if (!lastColumn) throw Damaged{lineNo, QStringLiteral("a value item comes before any column")};
                ValueItemLayout item;
                r.text("value", item.value);
                r.text("display", item.displayValue);
                lastColumn->valueItems.append(item);
            } else {
                throw Damaged{lineNo, QStringLiteral("unknown line \"%1\"").arg(line.keyword)};
            }
        }
        // A file that ends inside a layout is damaged at its last line.
        if (current) throw Damaged{static_cast<int>(lines.size()), QStringLiteral("layout \"%1\" has no end line").arg(current->name)};
    } catch (const Damaged& d) {
        // Every Damaged, from any helper, becomes one damaged-file error carrying the path, the
        // line and the reason; the version error from parseVersion is not a Damaged and passes
        // through unchanged.
        throw gridError(kErrLayoutFileDamaged, {path, QString::number(d.line), d.reason});
    }
    return out;
}

QList<NamedLayout> LayoutFile::read(const QString& path) {
    QFile file(path);
    // Checked before any parsing, so a file that cannot be opened gives the missing-file error.
    if (!file.open(QIODevice::ReadOnly)) throw gridError(kErrLayoutFileMissing, {path});
    const QByteArray bytes = file.readAll();
    // A window reads its layout file at every opening: the layouts of the text read last are kept
    // and given again while the file holds that same text.
    struct Read {
        QString path;
        QByteArray bytes;
        QList<NamedLayout> layouts;
    };
    // A single cached file, shared by all callers and guarded by the mutex; parsing happens
    // outside the lock, so two threads reading a changed file may both parse it.
    static QMutex guard;
    static Read last;
    {
        const QMutexLocker locked(&guard);
        // The cached layouts are returned only when both the path and every byte match, so any
        // change to the file is parsed again.
        if (last.path == path && last.bytes == bytes) return last.layouts;
    }
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes) throw gridError(kErrLayoutFileDamaged, {path, QStringLiteral("1"), QStringLiteral("the file is not UTF-8 text")});
    QList<NamedLayout> layouts = fromText(text, path);
    const QMutexLocker locked(&guard);
    // Only a successful parse replaces the cache; a damaged file throws before this line and
    // leaves the previous entry in place.
    last = Read{path, bytes, layouts};
    return layouts;
}

GridLayout LayoutFile::load(const QString& path, const QString& name) {
    // Returns the first layout whose name matches without regard to case.
    for (const NamedLayout& l : read(path))
        if (l.name.compare(name, Qt::CaseInsensitive) == 0) return l.layout;
    throw gridError(kErrLayoutNotFound, {path, name});
}

void LayoutFile::write(const QString& path, const QList<NamedLayout>& layouts) {
    files::ReplaceFile file(path);
    // The steps run in order (open, write, commit) and stop at the first failure, which raises the
    // write error with the reason the file object reports.
    if (!file.open() || file.write(toText(layouts).toUtf8()) < 0 || !file.commit())
        throw gridError(kErrLayoutWrite, {path, file.reason()});
}

void LayoutFile::save(const QString& path, const QString& name, const GridLayout& layout) {
    QList<NamedLayout> layouts;
    // A missing file starts from an empty list; an existing file that fails to read throws here,
    // before anything is written.
    if (QFileInfo::exists(path)) layouts = read(path);
    bool replaced = false;
    for (NamedLayout& l : layouts) {
        if (l.name.compare(name, Qt::CaseInsensitive) == 0) {
            // The stored name takes the case passed in, so saving "main" over "Main" renames it.
            l = {name, layout};
            replaced = true;
            break;
        }
    }
    // A new name is appended after the existing layouts, keeping their order.
    if (!replaced) layouts.append({name, layout});
    write(path, layouts);
}

// Starts from a character count by field type, widens it to the caption's length, then converts to
// twips. Example: a text field of size 50 is clamped to 30 characters, giving 30 × 90 + 120 =
// 2820; a size 2 text field captioned Description uses its 11 characters, giving 1110.
int automaticWidth(const QString& caption, int fieldType, long fieldSize) {
    int chars = 10;
    switch (fieldType) {
    // Text fields are sized by their declared length, clamped to 4 through 30 characters.
    case dao::dbText: chars = static_cast<int>(qBound(4L, fieldSize, 30L)); break;
    case dao::dbMemo: chars = 30; break;
    case dao::dbBoolean: chars = 5; break;
    case dao::dbByte: chars = 4; break;
    case dao::dbInteger: chars = 6; break;
    case dao::dbLong: chars = 10; break;
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbCurrency: chars = 12; break;
    case dao::dbDate: chars = 10; break;
    default: chars = 10; break;
    }
    chars = qMax(chars, static_cast<int>(caption.size()));
    // About 90 twips to a character of the grid's default font, plus the cell's margins.
    return chars * 90 + 120;
}

GridLayout defaultLayout(const QList<FieldInfo>& fields) {
    GridLayout g;
    for (const FieldInfo& f : fields) {
        ColumnLayout c;
        c.caption = f.name;
        c.dataField = f.name;
        c.width = automaticWidth(f.name, f.type, f.size);
        // Only text fields get a character limit; other types keep 0, which means no limit.
        if (f.type == dao::dbText) c.dataWidth = static_cast<int>(f.size);
        c.wrapText = f.type == dao::dbMemo;
        // A field named Uniquekey, in any case, still gets a column, but that column is hidden.
        if (f.name.compare(QLatin1String("Uniquekey"), Qt::CaseInsensitive) == 0) c.visible = false;
        g.columns.append(c);
    }
    return g;
}

// Layouts under other names in the file are kept, as with LayoutFile::save.
void writeDefaultLayout(const QString& path, const QString& layoutName, const QList<FieldInfo>& fields) {
    LayoutFile::save(path, layoutName, defaultLayout(fields));
}

}  // namespace grid
