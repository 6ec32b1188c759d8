#include "records/GridRow.h"

#include "grid/Column.h"
#include "grid/Grid.h"

namespace records {

grid::Column& GridRow::column(const QString& name) const {
    if (m_edited && name == m_edited->DataField()) return *m_edited;
    return m_grid.Columns(name);
}

bool GridRow::hasField(const QString& name) const {
    return (m_edited && name == m_edited->DataField()) || m_grid.Columns().find(name) != nullptr;
}

QString GridRow::text(const QString& name) const { return column(name).Text(); }

void GridRow::setText(const QString& name, const QString& text) {
    // Only a real change touches the row, so a rule that finds nothing to do leaves it unchanged.
    grid::Column& c = column(name);
    if (c.Text() != text) c.setText(text);
}

int GridRow::fieldType(const QString& name) const { return column(name).fieldType(); }

QVariant GridRow::value(const QString& name) const { return column(name).Value(); }

void GridRow::setValue(const QString& name, const QVariant& value) { column(name).setValue(value); }

}  // namespace records
