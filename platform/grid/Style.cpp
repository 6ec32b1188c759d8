/*
 * Holds a grid's named styles and resolves any property a style leaves unset through its parent
 * style. Styles owns one Style per name, and each Style keeps only what it sets, in a StyleLayout.
 * Font, colours and wrapping are resolved by the owning grid, while Alignment walks the parent
 * chain here. Every setter stores its value and then tells the grid through changed().
 */
#include "grid/Style.h"

#include "grid/Grid.h"
#include "grid/GridErrors.h"

namespace grid {

const QStringList& Styles::builtInNames() {
    // This order is the index order of a fresh Styles, so Item(0) is "Normal".
    static const QStringList names = {"Normal", "Heading", "Footing", "Selected", "Caption",
                                      "HighlightRow", "EvenRow", "OddRow", "Editor"};
    return names;
}

// Matching is case-insensitive. Added styles, like the built-in ones other than Caption and
// Footing, inherit from Normal.
QString Style::parentName() const {
    const QString n = m_spec.name.toLower();
    if (n == "normal") return QString();
    if (n == "caption" || n == "footing") return QStringLiteral("Heading");
    return QStringLiteral("Normal");
}

void Style::changed() {
    if (m_grid) m_grid->styleChanged();
}

QFont Style::Font() const { return m_grid->resolvedFont(*this); }
void Style::setFont(const QFont& font) {
    m_spec.font = font;
    changed();
}
QColor Style::ForeColor() const { return m_grid->resolvedForeColor(*this); }
void Style::setForeColor(const QColor& colour) {
    m_spec.foreColor = colour;
    changed();
}
QColor Style::BackColor() const { return m_grid->resolvedBackColor(*this); }
void Style::setBackColor(const QColor& colour) {
    m_spec.backColor = colour;
    changed();
}
bool Style::WrapText() const { return m_grid->resolvedWrap(*this); }
void Style::setWrapText(bool wrap) {
    m_spec.wrapText = wrap;
    changed();
}
int Style::Alignment() const {
    if (m_spec.alignment) return *m_spec.alignment;
    const QString parent = parentName();
    // The walk ends at Normal, so Caption resolves through Heading and then Normal before it falls
    // back to alignGeneral.
    if (parent.isEmpty()) return alignGeneral;
    const Style* p = m_grid->m_styles->find(parent);
    return p ? p->Alignment() : alignGeneral;
}
void Style::setAlignment(int alignment) {
    m_spec.alignment = alignment;
    changed();
}
void Style::Reset() {
    // Only the name survives, so every property is inherited again.
    m_spec = StyleLayout{m_spec.name, {}, {}, {}, {}, {}};
    changed();
}

Styles::Styles(Grid* grid) : m_grid(grid) { resetAll(); }

void Styles::resetAll() {
    m_items.clear();
    // Any added styles are discarded, and each built-in one starts with nothing set.
    for (const QString& name : builtInNames()) m_items.push_back(std::unique_ptr<Style>(new Style(m_grid, StyleLayout{name, {}, {}, {}, {}, {}})));
}

Style& Styles::Item(int index) const {
    // Indices outside 0 to Count()-1 raise the item-not-found grid error instead of reading past
    // the vector.
    if (index < 0 || index >= Count()) throw gridError(kErrItemNotFound);
    return *m_items[static_cast<std::size_t>(index)];
}

Style* Styles::find(const QString& name) const {
    for (const auto& s : m_items)
        if (s->m_spec.name.compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

Style& Styles::Item(const QString& name) const {
    if (Style* s = find(name)) return *s;
    throw gridError(kErrItemNotFound);
}

Style& Styles::Add(const QString& name) {
    // Adding a name that already exists, in any case, returns the existing style instead of a
    // duplicate.
    if (Style* s = find(name)) return *s;
    m_items.push_back(std::unique_ptr<Style>(new Style(m_grid, StyleLayout{name, {}, {}, {}, {}})));
    return *m_items.back();
}

}  // namespace grid
