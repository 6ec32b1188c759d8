#pragma once
// The grid's current row as a record of named fields for the record rules: a name is a column's
// caption or data field, as the grid's Columns finds it; the column being edited answers for its own
// data field. A name with no column raises the grid's 3265.

#include "records/rules/NamedFields.h"

namespace grid {
class Column;
class Grid;
}

namespace records {

class GridRow final : public rules::NamedFields {
public:
    explicit GridRow(grid::Grid& grid, grid::Column* edited = nullptr) : m_grid(grid), m_edited(edited) {}

    bool hasField(const QString& name) const override;
    QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    int fieldType(const QString& name) const override;
    QVariant value(const QString& name) const override;
    void setValue(const QString& name, const QVariant& value) override;

private:
    grid::Column& column(const QString& name) const;

    grid::Grid& m_grid;
    grid::Column* m_edited;
};

}  // namespace records
