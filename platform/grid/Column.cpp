#include "grid/Column.h"

#include "grid/DropDown.h"
#include "grid/Format.h"
#include "grid/Grid.h"
#include "grid/GridErrors.h"
#include "grid/GridParts.h"

#include <QHeaderView>
#include <QScopeGuard>

namespace grid {

// ---- ValueItems ------------------------------------------------------------------------------

int ValueItems::Count() const { return static_cast<int>(m_column.m_spec.valueItems.size()); }

ValueItemLayout ValueItems::Item(int index) const {
    if (index < 0 || index >= Count()) throw gridError(kErrItemNotFound);
    return m_column.m_spec.valueItems[index];
}

void ValueItems::Add(const QString& value, const QString& displayValue) {
    m_column.m_spec.valueItems.append({value, displayValue});
    m_column.changed(kChangeDisplay);
}

void ValueItems::Remove(int index) {
    if (index < 0 || index >= Count()) throw gridError(kErrItemNotFound);
    m_column.m_spec.valueItems.removeAt(index);
    m_column.changed(kChangeDisplay);
}

void ValueItems::Clear() {
    m_column.m_spec.valueItems.clear();
    m_column.changed(kChangeDisplay);
}

int ValueItems::Presentation() const { return m_column.m_spec.presentation; }
void ValueItems::setPresentation(int presentation) {
    m_column.m_spec.presentation = presentation;
    m_column.changed(kChangeDisplay);
}
bool ValueItems::Validate() const { return m_column.m_spec.validateItems; }
void ValueItems::setValidate(bool validate) { m_column.m_spec.validateItems = validate; }
bool ValueItems::Translate() const { return m_column.m_spec.translateItems; }
void ValueItems::setTranslate(bool translate) {
    m_column.m_spec.translateItems = translate;
    m_column.changed(kChangeDisplay);
}

bool ValueItems::contains(const QString& value) const {
    for (const ValueItemLayout& item : m_column.m_spec.valueItems)
        if (item.value == value) return true;
    return false;
}

QString ValueItems::displayOf(const QString& value) const {
    for (const ValueItemLayout& item : m_column.m_spec.valueItems)
        if (item.value == value) return item.displayValue.isEmpty() ? item.value : item.displayValue;
    return value;
}

// ---- Column ----------------------------------------------------------------------------------

Column::Column(Grid* grid, const ColumnLayout& item) : m_grid(grid), m_spec(item) {}

void Column::changed(int what) {
    if (m_grid) m_grid->columnChanged(this, what);
}

int Column::ColIndex() const {
    const auto& items = m_grid->m_columns->m_items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Column::setCaption(const QString& caption) {
    m_spec.caption = caption;
    changed(kChangeHeader);
}

void Column::setDataField(const QString& field) {
    m_spec.dataField = field;
    changed(kChangeBinding);
}

void Column::setDataWidth(int characters) {
    m_spec.dataWidth = qMax(0, characters);
    changed(kChangeEditor);
}

void Column::setNumberFormat(const QString& format) {
    m_spec.numberFormat = format;
    changed(kChangeDisplay);
}

void Column::setWrapText(bool wrap) {
    m_spec.wrapText = wrap;
    changed(kChangeDisplay);
}

void Column::setDefaultValue(const QString& value) { m_spec.defaultValue = value; }

void Column::setVisible(bool visible) {
    m_spec.visible = visible;
    changed(kChangeGeometry);
}

void Column::setLocked(bool locked) {
    m_spec.locked = locked;
    changed(kChangeEditor);
}

void Column::setAllowFocus(bool allow) {
    m_spec.allowFocus = allow;
    changed(kChangeEditor);
}

void Column::setAllowSizing(bool allow) {
    m_spec.allowSizing = allow;
    changed(kChangeGeometry);
}

void Column::setDividerStyle(int style) {
    m_spec.dividerStyle = style;
    changed(kChangeDisplay);
}

int Column::Top() const { return m_grid->HeadingTop(); }

void Column::setAlignment(int alignment) {
    m_spec.alignment = alignment;
    changed(kChangeDisplay);
}

void Column::setHeadAlignment(int alignment) {
    m_spec.headAlignment = alignment;
    changed(kChangeHeader);
}

int Column::Width() const {
    if (m_spec.width > 0) return m_spec.width;
    return m_grid->automaticColumnWidth(*this);
}

void Column::setWidth(int twips) {
    m_spec.width = qMax(0, twips);
    changed(kChangeGeometry);
}

void Column::setButton(bool button) {
    m_spec.button = button;
    changed(kChangeDisplay);
}

grid::DropDown* Column::DropDown() const {
    if (m_dropDown) return m_dropDown;
    if (m_spec.dropDown.isEmpty()) return nullptr;
    return m_grid->findDropDown(m_spec.dropDown);
}

void Column::setDropDown(grid::DropDown* dropDown) {
    m_dropDown = dropDown;
    m_spec.dropDown = dropDown ? dropDown->objectName() : QString();
    if (dropDown) m_grid->addDropDown(dropDown);
    changed(kChangeDisplay);
}

void Column::setDropDownName(const QString& name) {
    m_dropDown = nullptr;
    m_spec.dropDown = name;
    changed(kChangeDisplay);
}

int Column::Order() const { return m_grid->horizontalHeader()->visualIndex(ColIndex()); }

void Column::setOrder(int position) {
    QHeaderView* header = m_grid->horizontalHeader();
    const int from = header->visualIndex(ColIndex());
    const int to = qBound(0, position, m_grid->m_columns->Count() - 1);
    if (from < 0 || from == to) return;
    m_grid->m_applyingGeometry = true;
    const auto applied = qScopeGuard([this] { m_grid->m_applyingGeometry = false; });
    header->moveSection(from, to);
    m_grid->noteColumnOrders();   // so that the position survives columns added or changed later
}

QString Column::Text() const { return m_grid->currentText(*this); }

void Column::setText(const QString& text) { m_grid->setCurrentValue(*this, text, true); }

QVariant Column::Value() const { return m_grid->currentValue(*this); }

void Column::setValue(const QVariant& value) { m_grid->setCurrentValue(*this, value, false); }

QString Column::CellText(long row) const { return m_grid->cellText(row, ColIndex()); }

QVariant Column::CellValue(long row) const { return m_grid->cellValue(row, ColIndex()); }

// ---- Columns ---------------------------------------------------------------------------------

Column& Columns::Item(int index) const {
    if (index < 0 || index >= Count()) throw gridError(kErrItemNotFound);
    return *m_items[static_cast<std::size_t>(index)];
}

Column* Columns::find(const QString& name) const {
    // Case folding keeps a name's length, so most names are passed over on their length alone.
    auto same = [&](const QString& s) { return s.size() == name.size() && s.compare(name, Qt::CaseInsensitive) == 0; };
    for (const auto& c : m_items)
        if (same(c->m_spec.caption)) return c.get();
    for (const auto& c : m_items)
        if (!c->m_spec.dataField.isEmpty() && same(c->m_spec.dataField)) return c.get();
    return nullptr;
}

int Columns::indexOf(const QString& name) const {
    const Column* c = find(name);
    return c ? c->ColIndex() : -1;
}

Column& Columns::Item(const QString& name) const {
    if (Column* c = find(name)) return *c;
    throw gridError(kErrItemNotFound);
}

Column& Columns::Add(int index) {
    if (index < 0 || index > Count()) throw gridError(kErrItemNotFound);
    m_grid->closeCellEditor();
    auto column = std::unique_ptr<Column>(new Column(m_grid, ColumnLayout{}));
    Column* c = column.get();
    // Unsaved values of the columns from there on move up one with them.
    std::map<int, QVariant> shifted;
    for (auto& [col, value] : m_grid->m_buffer.values) shifted[col >= index ? col + 1 : col] = value;
    m_grid->m_buffer.values = shifted;
    m_items.insert(m_items.begin() + index, std::move(column));
    m_grid->m_autoColumns = false;
    m_grid->columnsInserted(index);
    return *c;
}

void Columns::Remove(int index) {
    if (index < 0 || index >= Count()) throw gridError(kErrItemNotFound);
    m_grid->closeCellEditor();
    m_grid->m_buffer.values.erase(index);
    std::map<int, QVariant> shifted;
    for (auto& [col, value] : m_grid->m_buffer.values) shifted[col > index ? col - 1 : col] = value;
    m_grid->m_buffer.values = shifted;
    m_grid->removeColumn(index, [&] {
        m_items.erase(m_items.begin() + index);
        m_grid->m_autoColumns = false;
    });
}

}  // namespace grid
