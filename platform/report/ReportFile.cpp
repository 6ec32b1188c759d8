/*
 * Reads and writes report files, the text files that describe a report, and defines the error that
 * the report component throws. A report file is a version line followed by "Key = value" lines.
 * The Parser matches each line against a table of keys whose handlers check the value and store it
 * in a ReportDefinition, then checks the file as a whole. formatReport and writeReportFile turn a
 * definition back into that text. Templates are text with {field} places, with "{{" and "}}"
 * standing for literal braces; they are used by column fallbacks, group headings and label lines.
 */
#include "ReportFile.h"

#include "ReportError.h"
#include "files/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSizeF>
#include <QStringConverter>

#include <functional>

namespace report {

// The what() text is built once, as the number, a space and the description, and kept in m_what so
// the returned pointer stays valid as long as the error. description is declared before m_what, so
// it is already set when m_what uses it.
ReportError::ReportError(int number_, QString description_)
    : number(number_), description(std::move(description_)),
      m_what((QString::number(number_) + QStringLiteral(" ") + description).toUtf8()) {}

// ---------------------------------------------------------------------------------------------
// Templates

QStringList Template::fieldNames() const {
    // Field names come in template order, and a field used twice appears twice.
    QStringList names;
    for (const auto& p : parts)
        if (p.isField) names << p.text;
    return names;
}

// Splits text into literal and field parts. For example "Dear {Name}," gives the literal "Dear ",
// the field "Name" and the literal ",". out is cleared first, so on failure it keeps the parts
// read so far. The message is written only when error is non-null.
bool parseTemplate(const QString& text, Template& out, QString* error) {
    out.parts.clear();
    QString literal;
    // Adjacent literal characters are merged into one part, and an empty literal is never added,
    // so "{a}{b}" gives two field parts with nothing between them.
    auto flush = [&] {
        if (!literal.isEmpty()) out.parts.append({false, literal});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Doubled braces are tested before single ones, so "{{x}}" is the literal "{x}" and not a
        // field.
        if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            literal += '{';
            ++i;
        } else if (c == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            literal += '}';
            ++i;
        } else if (c == '{') {
            // The field runs to the first '}' after the brace, and its name is trimmed, so "{ Name
            // }" is the field "Name".
            const qsizetype close = text.indexOf('}', i + 1);
            if (close < 0) {
                if (error) *error = QStringLiteral("a brace is opened and not closed");
                return false;
            }
            const QString name = text.mid(i + 1, close - i - 1).trimmed();
            // "{a{b}" finds the '}' but the name holds '{', so the first brace is treated as
            // unclosed.
            if (name.contains('{')) {
                if (error) *error = QStringLiteral("a brace is opened and not closed");
                return false;
            }
            if (name.isEmpty()) {
                if (error) *error = QStringLiteral("braces hold no field name");
                return false;
            }
            flush();
            out.parts.append({true, name});
            // The loop's ++i then steps past the closing brace.
            i = close;
        } else if (c == '}') {
            if (error) *error = QStringLiteral("a brace is closed that was not opened");
            return false;
        } else {
            literal += c;
        }
    }
    flush();
    return true;
}

// Turns a template back into text that parseTemplate reads as the same parts. Literal braces are
// doubled, so the literal "a{b" is written as "a{{b". Field names are written between single
// braces.
QString formatTemplate(const Template& t) {
    QString s;
    for (const auto& p : t.parts) {
        if (p.isField) {
            s += '{' + p.text + '}';
        } else {
            QString lit = p.text;
            lit.replace('{', QStringLiteral("{{")).replace('}', QStringLiteral("}}"));
            s += lit;
        }
    }
    return s;
}

// Lists each field name that the chosen body reads, paired with the report-file line it came from,
// so a field missing from the query can be reported at its line. Keys of other bodies are not
// counted, and repeats are kept.
QList<FieldUse> fieldsUsed(const ReportDefinition& def) {
    QList<FieldUse> uses;
    switch (def.body) {
    case BodyKind::Listing:
        for (const auto& c : def.columns) {
            uses.append({c.field, c.line});
            for (const auto& f : c.otherwise.fieldNames()) uses.append({f, c.line});
        }
        for (const auto& s : def.sort) uses.append({s.field, s.line});
        if (!def.groupField.isEmpty()) uses.append({def.groupField, def.groupLine});
        for (const auto& f : def.groupHeading.fieldNames()) uses.append({f, def.groupHeadingLine});
        break;
    case BodyKind::Detail:
        for (const auto& f : def.fields) uses.append({f.field, f.line});
        break;
    case BodyKind::Labels:
        for (const auto& l : def.lines)
            for (const auto& f : l.text.fieldNames()) uses.append({f, l.line});
        break;
    }
    return uses;
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// The first line that is not blank or a comment must begin with this, case-insensitively, followed
// by kFormatVersion.
const QString kVersionWord = QStringLiteral("Tallyhold report");

// A value as one line of the file holds it: a line break inside it reads as a space, whether the
// file is read or written, so a value written reads back as it was.
QString oneLine(const QString& s) {
    // "\r\n" is replaced first, so a Windows line break becomes one space rather than two.
    QString v = s;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace('\n', ' ').replace('\r', ' ');
    return v.trimmed();
}

struct PaperName {
    const char* name;
    QPageSize::PageSizeId id;
};
// These are the names the Paper key accepts, in any case; paperName maps a size id back to its
// name.
constexpr PaperName kPapers[] = {
    {"A3", QPageSize::A3}, {"A4", QPageSize::A4}, {"A5", QPageSize::A5},
    {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
};

QString paperName(QPageSize::PageSizeId id) {
    for (const auto& p : kPapers)
        if (p.id == id) return QString::fromLatin1(p.name);
    // A size not in the table is written as A4.
    return QStringLiteral("A4");
}

QString bodyName(BodyKind k) {
    switch (k) {
    case BodyKind::Listing: return QStringLiteral("Listing");
    case BodyKind::Detail: return QStringLiteral("Detail");
    case BodyKind::Labels: return QStringLiteral("Labels");
    }
    // Reached only for a value outside the enum; it gives an empty name.
    return {};
}

QString bodyDescription(BodyKind k) {
    switch (k) {
    case BodyKind::Listing: return QStringLiteral("a listing");
    case BodyKind::Detail: return QStringLiteral("a detail report");
    case BodyKind::Labels: return QStringLiteral("a labels report");
    }
    return {};
}

QString alignName(Align a) {
    switch (a) {
    case Align::Left: return QStringLiteral("Left");
    case Align::Right: return QStringLiteral("Right");
    case Align::Centre: return QStringLiteral("Centre");
    }
    return {};
}

// Writes up to 8 significant digits with no trailing zeros, so 25.4 gives "25.4" and 20.0 gives
// "20".
QString number(double v) { return QString::number(v, 'g', 8); }

// One Parser reads one file: run builds the key table, feeds each line to its key's handler, then
// calls checkWhole. Any problem throws errReportFileInvalid.
class Parser {
public:
    Parser(const QString& fileName) : m_fileName(fileName) { m_def.fileName = fileName; }

    ReportDefinition run(const QString& text);

private:
    using Handler = std::function<void(const QString& value, int line)>;
    // repeatable keys may appear on several lines, and each appearance adds an entry. bodyMask is
    // tested against the chosen body only after the whole file has been read.
    struct Key {
        const char* name;
        bool repeatable;
        int bodyMask;          // 0: any body; else bits of the bodies that use it
        Handler handler;
    };

    [[noreturn]] void fail(int line, const QString& message) const {
        const QString where = line > 0 ? QStringLiteral("%1, line %2: ").arg(m_fileName).arg(line)
                                       : QStringLiteral("%1: ").arg(m_fileName);
        throw ReportError(errReportFileInvalid, where + message);
    }

    // Accepts any number from 0 to 2000 inclusive, fractions included.
    double millimetres(const QString& value, int line, const char* key) const {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || v < 0 || v > 2000)
            fail(line, QStringLiteral("%1 must be a number of millimetres, not \"%2\"").arg(QLatin1String(key), value));
        return v;
    }
    int whole(const QString& value, int line, const char* key, int low, int high) const {
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok || v < low || v > high)
            fail(line, QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"")
                           .arg(QLatin1String(key)).arg(low).arg(high).arg(value));
        return v;
    }
    // Yes and No are matched in any case. fail never returns, so no value is needed after it.
    bool yesNo(const QString& value, int line, const char* key) const {
        if (value.compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0) return true;
        if (value.compare(QStringLiteral("No"), Qt::CaseInsensitive) == 0) return false;
        fail(line, QStringLiteral("%1 must be Yes or No, not \"%2\"").arg(QLatin1String(key), value));
    }
    Template templ(const QString& value, int line, const char* key) const {
        Template t;
        QString why;
        if (!parseTemplate(value, t, &why)) fail(line, QStringLiteral("%1: %2").arg(QLatin1String(key), why));
        return t;
    }
    // The values reaching here are already trimmed, so a value of only spaces counts as missing.
    QString required(const QString& value, int line, const char* key) const {
        if (value.isEmpty()) fail(line, QStringLiteral("%1 needs a value").arg(QLatin1String(key)));
        return value;
    }

    void buildKeys();
    void checkWhole(int lastLine);

    QString m_fileName;
    ReportDefinition m_def;
    std::vector<Key> m_keys;
    // Only the first line is kept. It is used to reject a repeated key and to point at a key that
    // belongs to another body.
    QHash<QString, int> m_firstLine;      // lower-case key -> first line it stood on
    // Tracks whether Body appeared at all, since d.body always holds some kind.
    bool m_bodyGiven = false;
};

// Bits for Key::bodyMask; bodyBit gives the bit of the chosen body.
constexpr int kListing = 1, kDetail = 2, kLabels = 4;

int bodyBit(BodyKind k) {
    return k == BodyKind::Listing ? kListing : k == BodyKind::Detail ? kDetail : kLabels;
}

// The handlers capture this Parser and m_def by reference, so the table is only usable while the
// Parser lives. Each handler checks its value, stores it in the definition and fails with the line
// number it is given.
void Parser::buildKeys() {
    auto& d = m_def;
    m_keys = {
        {"Title", false, 0, [&](const QString& v, int) { d.title = v; }},
        {"Heading", true, 0, [&](const QString& v, int) { d.headings << v; }},
        {"Query", false, 0, [&](const QString& v, int l) { d.query = required(v, l, "Query"); d.queryLine = l; }},
        {"DataFile", false, 0, [&](const QString& v, int l) { d.dataFile = whole(v, l, "DataFile", 0, 9); }},
        {"Orientation", false, 0, [&](const QString& v, int l) {
             if (v.compare(QStringLiteral("Portrait"), Qt::CaseInsensitive) == 0) d.orientation = QPageLayout::Portrait;
             else if (v.compare(QStringLiteral("Landscape"), Qt::CaseInsensitive) == 0) d.orientation = QPageLayout::Landscape;
             else fail(l, QStringLiteral("Orientation must be Portrait or Landscape, not \"%1\"").arg(v));
         }},
        {"Paper", false, 0, [&](const QString& v, int l) {
             for (const auto& p : kPapers)
                 if (v.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) { d.paper = p.id; return; }
             fail(l, QStringLiteral("Paper must be A3, A4, A5, Letter or Legal, not \"%1\"").arg(v));
         }},
        {"MarginLeft", false, 0, [&](const QString& v, int l) { d.margins.setLeft(millimetres(v, l, "MarginLeft")); }},
        {"MarginTop", false, 0, [&](const QString& v, int l) { d.margins.setTop(millimetres(v, l, "MarginTop")); }},
        {"MarginRight", false, 0, [&](const QString& v, int l) { d.margins.setRight(millimetres(v, l, "MarginRight")); }},
        {"MarginBottom", false, 0, [&](const QString& v, int l) { d.margins.setBottom(millimetres(v, l, "MarginBottom")); }},
        {"FontName", false, 0, [&](const QString& v, int l) { d.fontName = required(v, l, "FontName"); }},
        {"FontSize", false, 0, [&](const QString& v, int l) {
             // The font size is a point size from 4 to 72, and fractions are allowed.
             bool ok = false;
             const double s = v.toDouble(&ok);
             if (!ok || s < 4 || s > 72) fail(l, QStringLiteral("FontSize must be a number of points from 4 to 72, not \"%1\"").arg(v));
             d.fontSize = s;
         }},
        {"Footer", false, 0, [&](const QString& v, int l) { d.footer = yesNo(v, l, "Footer"); }},
        {"Body", false, 0, [&](const QString& v, int l) {
             for (BodyKind k : {BodyKind::Listing, BodyKind::Detail, BodyKind::Labels})
                 if (v.compare(bodyName(k), Qt::CaseInsensitive) == 0) { d.body = k; m_bodyGiven = true; return; }
             fail(l, QStringLiteral("Body must be Listing, Detail or Labels, not \"%1\"").arg(v));
         }},
        // Listing.
        {"Column", true, kListing, [&](const QString& v, int l) {
             // For example "Name | Surname | 40 | Right | {Alias}" gives the field Name, the
             // heading Surname, a width of 40 mm, right alignment and the template {Alias} as the
             // fallback. Trailing parts may be left out, since value() returns an empty string
             // past the end.
             const QStringList parts = v.split('|');
             if (parts.size() > 5)
                 fail(l, QStringLiteral("Column has more than five parts (field | heading | width | alignment | otherwise)"));
             Column c;
             c.line = l;
             c.field = required(parts.value(0).trimmed(), l, "Column");
             c.heading = parts.value(1).trimmed();
             const QString width = parts.value(2).trimmed();
             // An empty width leaves the Column's default width in place.
             if (!width.isEmpty()) c.width = millimetres(width, l, "The column width");
             const QString align = parts.value(3).trimmed();
             // An empty alignment means Left, and both spellings Centre and Center are accepted.
             if (align.isEmpty() || align.compare(QStringLiteral("Left"), Qt::CaseInsensitive) == 0) c.align = Align::Left;
             else if (align.compare(QStringLiteral("Right"), Qt::CaseInsensitive) == 0) c.align = Align::Right;
             else if (align.compare(QStringLiteral("Centre"), Qt::CaseInsensitive) == 0 ||
                      align.compare(QStringLiteral("Center"), Qt::CaseInsensitive) == 0) c.align = Align::Centre;
             else fail(l, QStringLiteral("The column alignment must be Left, Right or Centre, not \"%1\"").arg(align));
             const QString otherwise = parts.value(4).trimmed();
             // The fallback is parsed as a template only when one is given, so an empty fifth part
             // leaves it with no parts.
             if (!otherwise.isEmpty()) c.otherwise = templ(otherwise, l, "Column");
             d.columns << c;
         }},
        {"Sort", true, kListing, [&](const QString& v, int l) {
             SortKey k;
             k.line = l;
             QString field = required(v, l, "Sort");
             // Only a last word of Desc or Asc is taken as the direction. "Surname Desc" sorts
             // Surname in descending order, while "Date Of Birth" keeps all three words as the
             // field. A value that is just "Desc" has no space, so it is a field name.
             const qsizetype space = field.lastIndexOf(' ');
             if (space > 0) {
                 const QString word = field.mid(space + 1);
                 if (word.compare(QStringLiteral("Desc"), Qt::CaseInsensitive) == 0) { k.descending = true; field.truncate(space); }
                 else if (word.compare(QStringLiteral("Asc"), Qt::CaseInsensitive) == 0) field.truncate(space);
             }
             // The trim removes the spaces left before the direction word, so "Name   Desc" gives
             // "Name".
             k.field = field.trimmed();
             d.sort << k;
         }},
        {"Group", false, kListing, [&](const QString& v, int l) { d.groupField = required(v, l, "Group"); d.groupLine = l; }},
        {"GroupHeading", false, kListing, [&](const QString& v, int l) {
             d.groupHeading = templ(v, l, "GroupHeading");
             d.groupHeadingLine = l;
         }},
        // Detail.
        {"Field", true, kDetail, [&](const QString& v, int l) {
             // For example "Surname | Family name" gives the field Surname with the label "Family
             // name"; the label may be left out.
             const QStringList parts = v.split('|');
             if (parts.size() > 2) fail(l, QStringLiteral("Field has more than two parts (field | label)"));
             DetailField f;
             f.line = l;
             f.field = required(parts.value(0).trimmed(), l, "Field");
             f.label = parts.value(1).trimmed();
             d.fields << f;
         }},
        {"LabelColumn", false, kDetail, [&](const QString& v, int l) { d.labelColumn = millimetres(v, l, "LabelColumn"); }},
        {"HideEmpty", false, kDetail, [&](const QString& v, int l) { d.hideEmpty = yesNo(v, l, "HideEmpty"); }},
        // Labels.
        {"Across", false, kLabels, [&](const QString& v, int l) { d.across = whole(v, l, "Across", 1, 20); }},
        {"Down", false, kLabels, [&](const QString& v, int l) { d.down = whole(v, l, "Down", 1, 50); }},
        {"LabelWidth", false, kLabels, [&](const QString& v, int l) { d.labelWidth = millimetres(v, l, "LabelWidth"); }},
        {"LabelHeight", false, kLabels, [&](const QString& v, int l) { d.labelHeight = millimetres(v, l, "LabelHeight"); }},
        {"GapAcross", false, kLabels, [&](const QString& v, int l) { d.gapAcross = millimetres(v, l, "GapAcross"); }},
        {"GapDown", false, kLabels, [&](const QString& v, int l) { d.gapDown = millimetres(v, l, "GapDown"); }},
        {"Line", true, kLabels, [&](const QString& v, int l) { d.lines << LabelLine{templ(v, l, "Line"), l}; }},
    };
}

// Line numbers count every physical line, blank and comment lines included, so an error names the
// line an editor shows.
ReportDefinition Parser::run(const QString& text) {
    buildKeys();
    QString body = text;
    // A leading byte-order mark is dropped so that it cannot spoil the version line.
    if (body.startsWith(QChar(0xFEFF))) body.remove(0, 1);
    const QStringList lines = body.split('\n');
    bool versionSeen = false;
    int lineNo = 0;
    for (QString raw : lines) {
        ++lineNo;
        // Splitting on '\n' and then dropping a trailing '\r' reads both LF and CRLF files.
        if (raw.endsWith('\r')) raw.chop(1);
        const QString line = raw.trimmed();
        // Lines starting with '#' or ';' are comments, as are blank lines.
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) continue;
        if (!versionSeen) {
            if (!line.startsWith(kVersionWord, Qt::CaseInsensitive))
                fail(lineNo, QStringLiteral("the file does not begin with the line \"%1 %2\"").arg(kVersionWord).arg(kFormatVersion));
            // The rest of the version line must be exactly the version number, once trimmed.
            const QString version = line.mid(kVersionWord.size()).trimmed();
            if (version != QString::number(kFormatVersion))
                fail(lineNo, QStringLiteral("report file version \"%1\" is not known; this program reads version %2")
                                 .arg(version).arg(kFormatVersion));
            versionSeen = true;
            continue;
        }
        // The split is at the first '=', so a value may itself contain '='.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) fail(lineNo, QStringLiteral("\"%1\" is not of the form Key = value").arg(line));
        const QString keyName = line.left(eq).trimmed();
        const QString value = oneLine(line.mid(eq + 1));
        const Key* key = nullptr;
        for (const auto& k : m_keys)
            if (keyName.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) key = &k;
        if (!key) fail(lineNo, QStringLiteral("unknown key \"%1\"").arg(keyName));
        // The table's own spelling, in lower case, keys m_firstLine, so "title" and "TITLE" count
        // as the same key.
        const QString lower = QString::fromLatin1(key->name).toLower();
        if (m_firstLine.contains(lower) && !key->repeatable)
            fail(lineNo, QStringLiteral("%1 is given twice (first on line %2)").arg(QLatin1String(key->name)).arg(m_firstLine[lower]));
        if (!m_firstLine.contains(lower)) m_firstLine.insert(lower, lineNo);
        key->handler(value, lineNo);
    }
    // A file of only blank and comment lines fails here, with no line number.
    if (!versionSeen)
        fail(0, QStringLiteral("the file does not begin with the line \"%1 %2\"").arg(kVersionWord).arg(kFormatVersion));
    // The whole-file checks wait until every line is read, because Body may come after the keys
    // that depend on it.
    checkWhole(lineNo);
    return m_def;
}

void Parser::checkWhole(int) {
    const auto& d = m_def;
    if (!m_bodyGiven) fail(0, QStringLiteral("the Body key is missing (Listing, Detail or Labels)"));
    if (d.query.isEmpty()) fail(0, QStringLiteral("the Query key is missing"));
    // A key of another kind of body is a mistake: say where it stands.
    for (const auto& k : m_keys) {
        // Keys allowed in any body, and keys of the chosen body, are skipped.
        if (k.bodyMask == 0 || (k.bodyMask & bodyBit(d.body))) continue;
        const QString lower = QString::fromLatin1(k.name).toLower();
        // A key of another body fails at the first line it stood on.
        if (m_firstLine.contains(lower))
            fail(m_firstLine[lower], QStringLiteral("%1 is not used in %2").arg(QLatin1String(k.name), bodyDescription(d.body)));
    }
    switch (d.body) {
    case BodyKind::Listing:
        if (d.columns.isEmpty()) fail(0, QStringLiteral("a listing needs at least one Column"));
        // groupHeadingLine is set only by the GroupHeading key, so a non-zero value means the key
        // was given.
        if (d.groupField.isEmpty() && d.groupHeadingLine > 0)
            fail(d.groupHeadingLine, QStringLiteral("GroupHeading is given without Group"));
        break;
    case BodyKind::Detail:
        if (d.fields.isEmpty()) fail(0, QStringLiteral("a detail report needs at least one Field"));
        break;
    case BodyKind::Labels:
        if (d.lines.isEmpty()) fail(0, QStringLiteral("a labels report needs at least one Line"));
        break;
    }
    // The margins must leave room to print in.
    const QSizeF page = QPageSize(d.paper).size(QPageSize::Millimeter);
    const QSizeF oriented = d.orientation == QPageLayout::Landscape ? page.transposed() : page;
    if (d.margins.left() + d.margins.right() > oriented.width() - 20 ||
        d.margins.top() + d.margins.bottom() > oriented.height() - 20)
        fail(0, QStringLiteral("the margins leave no room on the page"));
}

}  // namespace

// fileName is used only in error messages and in the definition's fileName.
ReportDefinition parseReport(const QString& text, const QString& fileName) {
    return Parser(fileName).run(text);
}

// A missing file gives errReportFileMissing, naming the folder it was looked for in. A file that
// cannot be opened or is not UTF-8 gives errReportFileInvalid. Messages name the file without its
// folder.
ReportDefinition readReportFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        throw ReportError(errReportFileMissing,
                          QStringLiteral("The report file %1 was not found in %2").arg(info.fileName(), info.absolutePath()));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(errReportFileInvalid, QStringLiteral("%1: the file cannot be read (%2)").arg(info.fileName(), f.errorString()));
    const QByteArray bytes = f.readAll();
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    // The decoder's error state is checked after the whole file has been decoded, so one bad byte
    // anywhere rejects the file.
    const QString text = decode(bytes);
    if (decode.hasError())
        throw ReportError(errReportFileInvalid, QStringLiteral("%1: the file is not UTF-8 text").arg(info.fileName()));
    return parseReport(text, info.fileName());
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// A part of a Column or Field value: '|' would split it.
QString part(const QString& s) { return oneLine(s).replace('|', '/'); }

}  // namespace

// Writes the keys in a fixed order with blank lines between sections, which the parser skips.
// Every common key is written even when it holds its default, except DataFile, which is written
// only when it is not 0, and Title, which is written only when it is not empty. Only the chosen
// body's keys are written.
QString formatReport(const ReportDefinition& d) {
    QStringList out;
    auto put = [&](const char* key, const QString& value) { out << QStringLiteral("%1 = %2").arg(QLatin1String(key), value); };
    out << QStringLiteral("%1 %2").arg(kVersionWord).arg(kFormatVersion);
    out << QString();
    put("Query", oneLine(d.query));
    if (d.dataFile != 0) put("DataFile", QString::number(d.dataFile));
    if (!d.title.isEmpty()) put("Title", oneLine(d.title));
    for (const auto& h : d.headings) put("Heading", oneLine(h));
    out << QString();
    put("Paper", paperName(d.paper));
    put("Orientation", d.orientation == QPageLayout::Landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
    put("MarginTop", number(d.margins.top()));
    put("MarginBottom", number(d.margins.bottom()));
    put("MarginLeft", number(d.margins.left()));
    put("MarginRight", number(d.margins.right()));
    put("FontName", oneLine(d.fontName));
    put("FontSize", number(d.fontSize));
    put("Footer", d.footer ? QStringLiteral("Yes") : QStringLiteral("No"));
    out << QString();
    put("Body", bodyName(d.body));
    switch (d.body) {
    case BodyKind::Listing:
        // The ascending direction is left out because a bare field reads as ascending.
        for (const auto& s : d.sort) put("Sort", oneLine(s.field) + (s.descending ? QStringLiteral(" Desc") : QString()));
        if (!d.groupField.isEmpty()) {
            put("Group", oneLine(d.groupField));
            // GroupHeading is written only together with Group, since the parser rejects it alone.
            if (!d.groupHeading.parts.isEmpty()) put("GroupHeading", oneLine(formatTemplate(d.groupHeading)));
        }
        for (const auto& c : d.columns) {
            // The first four parts are always written. part() turns '|' into '/' so that the text
            // inside a part cannot add parts. The fifth part is written only when the fallback has
            // parts.
            QString line = QStringLiteral("%1 | %2 | %3 | %4").arg(part(c.field), part(c.heading), number(c.width), alignName(c.align));
            if (!c.otherwise.parts.isEmpty()) line += QStringLiteral(" | ") + part(formatTemplate(c.otherwise));
            put("Column", line);
        }
        break;
    case BodyKind::Detail:
        put("LabelColumn", number(d.labelColumn));
        put("HideEmpty", d.hideEmpty ? QStringLiteral("Yes") : QStringLiteral("No"));
        for (const auto& f : d.fields) put("Field", QStringLiteral("%1 | %2").arg(part(f.field), part(f.label)));
        break;
    case BodyKind::Labels:
        put("Across", QString::number(d.across));
        put("Down", QString::number(d.down));
        put("LabelWidth", number(d.labelWidth));
        put("LabelHeight", number(d.labelHeight));
        put("GapAcross", number(d.gapAcross));
        put("GapDown", number(d.gapDown));
        for (const auto& l : d.lines) put("Line", oneLine(formatTemplate(l.text)));
        break;
    }
    // Lines are joined with '\n' and the file ends with a newline.
    return out.join('\n') + '\n';
}

// The steps open, write and commit run in order, and the first one that fails skips the rest. Any
// failure throws errPrintFailed with the full path and f.reason().
void writeReportFile(const QString& path, const ReportDefinition& def) {
    files::ReplaceFile f(path);
    if (!f.open() || f.write(formatReport(def).toUtf8()) < 0 || !f.commit())
        throw ReportError(errPrintFailed, QStringLiteral("The report file %1 could not be written (%2)").arg(path, f.reason()));
}

}  // namespace report
