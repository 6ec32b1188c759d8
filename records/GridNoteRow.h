#pragma once
// The current row of a record window's grid, as the note editor reads and writes it.

#include "core/Wintext.h"
#include "grid/Column.h"
#include "grid/Grid.h"

namespace records {

class GridNoteRow final : public core::NoteRow {
public:
    explicit GridNoteRow(grid::Grid& grid) : m_grid(grid) {}
    QString text(const QString& field) override { return m_grid.Columns(field).Text(); }
    void setText(const QString& field, const QString& text) override { m_grid.Columns(field).setText(text); }
    // Setting a column's text already holds the row as changed, to be written when it is left or saved.
    void markChanged() override {}

private:
    grid::Grid& m_grid;
};

}  // namespace records
