#include "HtmlDatabase.h"

#include "../Constants.h"

#include <QFile>
#include <QFileInfo>

#include <gumbo.h>

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");
constexpr int kMaxSpan = 1000;   // a colspan beyond this is taken as this

// A parsed page, freed when it goes.
class Parsed {
public:
    explicit Parsed(const QByteArray& utf8) : m_bytes(utf8) {
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0;   // the parse errors are not wanted, and a broken page has many
        m_output = gumbo_parse_with_options(&options, m_bytes.constData(), static_cast<size_t>(m_bytes.size()));
    }
    ~Parsed() { gumbo_destroy_output(&kGumboDefaultOptions, m_output); }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;
    const GumboNode* root() const { return m_output->root; }

private:
    QByteArray m_bytes;   // gumbo points into it
    GumboOutput* m_output = nullptr;
};

bool isElement(const GumboNode* node, GumboTag tag) { return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag; }

const GumboVector* childrenOf(const GumboNode* node) {
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
    return nullptr;
}

const GumboNode* child(const GumboVector* children, unsigned i) { return static_cast<const GumboNode*>(children->data[i]); }

QString attribute(const GumboNode* element, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&element->v.element.attributes, name);
    return a ? QString::fromUtf8(a->value) : QString();
}

// Every element of a tag under node, in document order; the walk keeps its own stack, so no depth of
// nesting can exhaust the call stack.
template <typename Visit>
void forEachElement(const GumboNode* node, GumboTag tag, Visit visit) {
    std::vector<const GumboNode*> stack{node};
    while (!stack.empty()) {
        const GumboNode* n = stack.back();
        stack.pop_back();
        if (isElement(n, tag)) visit(n);
        if (const GumboVector* children = childrenOf(n))
            for (unsigned i = children->length; i-- > 0;) stack.push_back(child(children, i));
    }
}

// The charset that a <meta> declares: charset="x", or http-equiv's content="text/html; charset=x".
QString declaredCharset(const GumboNode* meta) {
    const QString charset = attribute(meta, "charset");
    if (!charset.trimmed().isEmpty()) return charset.trimmed();
    const QString content = attribute(meta, "content");
    const qsizetype at = content.indexOf(QLatin1String("charset"), 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    qsizetype i = at + 7;
    while (i < content.size() && content[i].isSpace()) ++i;
    if (i >= content.size() || content[i] != QLatin1Char('=')) return {};
    ++i;
    while (i < content.size() && content[i].isSpace()) ++i;
    if (i < content.size() && (content[i] == QLatin1Char('"') || content[i] == QLatin1Char('\''))) ++i;
    qsizetype end = i;
    while (end < content.size() && !content[end].isSpace() && content[end] != QLatin1Char(';') && content[end] != QLatin1Char('"') &&
           content[end] != QLatin1Char('\''))
        ++end;
    return content.mid(i, end - i);
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// A line as a browser shows it: runs of blanks are one blank, and the ends are trimmed.
QString collapsed(const QString& line) {
    QString out;
    out.reserve(line.size());
    bool blank = false;
    for (const QChar c : line) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty()) out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

// The text of a cell or caption: its text without nested tables, scripts and styles; a <br> breaks
// the line (CR LF, or a blank when breaks are not wanted).
QString shownText(const GumboNode* node, bool breaks) {
    QStringList lines{QString()};
    std::vector<const GumboNode*> stack;
    if (const GumboVector* children = childrenOf(node))
        for (unsigned i = children->length; i-- > 0;) stack.push_back(child(children, i));
    while (!stack.empty()) {
        const GumboNode* n = stack.back();
        stack.pop_back();
        switch (n->type) {
        // A mark at the start of a text is a character of the page here: fromUtf8 would drop it.
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA: lines.last() += TextDecoder::decode(QByteArray(n->v.text.text), TextDecoder::Encoding::Utf8); break;
        case GUMBO_NODE_ELEMENT: {
            const GumboTag tag = n->v.element.tag;
            if (tag == GUMBO_TAG_BR) {
                if (breaks) lines << QString();
                else lines.last() += QLatin1Char(' ');
                break;
            }
            if (tag == GUMBO_TAG_TABLE || tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE) break;
            if (const GumboVector* children = childrenOf(n))
                for (unsigned i = children->length; i-- > 0;) stack.push_back(child(children, i));
            break;
        }
        default: break;
        }
    }
    for (QString& line : lines) line = collapsed(line);
    return lines.join(QStringLiteral("\r\n"));
}

// The rows of a table: its own <tr>, straight under it or under its <thead>, <tbody> or <tfoot>.
std::vector<const GumboNode*> rowsOf(const GumboNode* table) {
    std::vector<const GumboNode*> rows;
    const GumboVector* children = childrenOf(table);
    for (unsigned i = 0; i < children->length; ++i) {
        const GumboNode* c = child(children, i);
        if (isElement(c, GUMBO_TAG_TR)) {
            rows.push_back(c);
        } else if (isElement(c, GUMBO_TAG_THEAD) || isElement(c, GUMBO_TAG_TBODY) || isElement(c, GUMBO_TAG_TFOOT)) {
            const GumboVector* inner = childrenOf(c);
            for (unsigned k = 0; k < inner->length; ++k)
                if (isElement(child(inner, k), GUMBO_TAG_TR)) rows.push_back(child(inner, k));
        }
    }
    return rows;
}

// The cells of a row, one value per column it spans (the first holds the value); empty for a row
// without cells.
QVariantList cellsOf(const GumboNode* row) {
    QVariantList values;
    const GumboVector* children = childrenOf(row);
    for (unsigned i = 0; i < children->length; ++i) {
        const GumboNode* c = child(children, i);
        if (!isElement(c, GUMBO_TAG_TD) && !isElement(c, GUMBO_TAG_TH)) continue;
        const QString text = shownText(c, true);
        bool blank = true;
        for (const QChar ch : text) blank = blank && (isBlank(ch) || ch == QChar(0xA0));
        values << (blank ? QVariant() : QVariant(text));
        bool ok = false;
        const int span = std::clamp(attribute(c, "colspan").trimmed().toInt(&ok), 1, kMaxSpan);
        for (int k = 1; ok && k < span; ++k) values << QVariant();
    }
    return values;
}

bool nameTaken(const std::vector<FieldInfo>& fields, const QString& name) {
    for (const auto& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QVariantList HtmlTable::row(long index) const {
    if (index < 0 || index >= rowCount()) throw makeError(errNoCurrentRecord, kSource);
    return m_rows[static_cast<size_t>(index)];
}

std::unique_ptr<HtmlDatabase> HtmlDatabase::open(const QString& name, const QString& connect) {
    QFile file(name);
    if (name.trimmed().isEmpty() || !QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) throw makeError(errFileNotFound, kSource, {name});
    std::unique_ptr<HtmlDatabase> db(new HtmlDatabase(name, connect));
    db->read(file.readAll());
    return db;
}

std::unique_ptr<HtmlDatabase> HtmlDatabase::fromBytes(const QByteArray& bytes, const QString& name, const QString& connect) {
    std::unique_ptr<HtmlDatabase> db(new HtmlDatabase(name, connect));
    db->read(bytes);
    return db;
}

void HtmlDatabase::read(const QByteArray& bytes) {
    // A mark wins; else the page's own declaration, found by reading its bytes as UTF-8 (a
    // declaration is plain ASCII in any encoding a page can declare); else Windows-1252.
    TextDecoder::Encoding encoding = TextDecoder::Encoding::Cp1252;
    if (!TextDecoder::byteOrderMark(bytes, &encoding)) {
        QString declared;
        const Parsed raw(bytes);
        forEachElement(raw.root(), GUMBO_TAG_META, [&](const GumboNode* meta) {
            if (declared.isEmpty()) declared = declaredCharset(meta);
        });
        encoding = TextDecoder::detect(bytes, declared);
        if (encoding == TextDecoder::Encoding::Utf16LE || encoding == TextDecoder::Encoding::Utf16BE) encoding = TextDecoder::Encoding::Utf8;
    }
    m_encoding = encoding;
    const int mark = TextDecoder::byteOrderMark(bytes, nullptr);
    const QString text = TextDecoder::decode(mark ? bytes.mid(mark) : bytes, encoding);
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        throw unreadableFile(name(), QStringLiteral("line %1 holds a NUL byte, which no web page holds").arg(QStringView(text).left(nul).count(QLatin1Char('\n')) + 1));

    const Parsed page(TextDecoder::encode(text, TextDecoder::Encoding::Utf8));
    int uncaptioned = 0;
    forEachElement(page.root(), GUMBO_TAG_TABLE, [&](const GumboNode* table) {
        const std::vector<const GumboNode*> rows = rowsOf(table);
        size_t first = 0;
        QVariantList names;
        while (first < rows.size() && (names = cellsOf(rows[first])).isEmpty()) ++first;
        if (names.isEmpty()) return;   // no row of cells: no table

        QString caption;
        const GumboVector* children = childrenOf(table);
        for (unsigned i = 0; i < children->length && caption.isEmpty(); ++i)
            if (isElement(child(children, i), GUMBO_TAG_CAPTION)) caption = shownText(child(children, i), false);
        QString tableName = caption.isEmpty() ? QStringLiteral("Table%1").arg(++uncaptioned) : caption;
        const QString base = tableName;
        for (int k = 1; hasTable(tableName); ++k) tableName = base + QLatin1Char('_') + QString::number(k);

        std::vector<FieldInfo> fields;
        for (int i = 0; i < names.size(); ++i) {
            FieldInfo f;
            f.name = names[i].toString().simplified();
            if (f.name.isEmpty() || nameTaken(fields, f.name)) {
                const QString made = QStringLiteral("F") + QString::number(i + 1);
                f.name = made;
                for (int k = 1; nameTaken(fields, f.name); ++k) f.name = made + QLatin1Char('_') + QString::number(k);
            }
            f.type = dbText;
            f.size = 255;
            fields.push_back(f);
        }
        std::vector<QVariantList> values;
        for (size_t r = first + 1; r < rows.size(); ++r) {
            QVariantList cells = cellsOf(rows[r]);
            if (cells.isEmpty()) continue;
            cells.resize(static_cast<qsizetype>(fields.size()));
            values.push_back(std::move(cells));
        }
        m_tables.emplace_back(tableName, std::move(fields), std::move(values));
    });
    if (m_tables.empty()) throw unreadableFile(name(), QStringLiteral("it holds no table with a row of cells"));
}

QStringList HtmlDatabase::tableNames() const {
    QStringList names;
    for (const HtmlTable& t : m_tables) names << t.name();
    return names;
}

std::unique_ptr<ForeignTable> HtmlDatabase::openTable(const QString& name) const {
    const QStringList names = tableNames();
    if (const qsizetype at = fileNamed({&names}, name); at >= 0) return std::make_unique<HtmlTable>(m_tables[static_cast<size_t>(at)]);
    throw makeError(errObjectNotFound, kSource, {name});
}

}  // namespace dao::foreign
