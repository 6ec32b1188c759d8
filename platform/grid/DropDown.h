#pragma once
// DropDown: a list of another data control's records that drops down under a grid cell.
//
// A window makes one (its objectName is the name layouts use), binds it to a data control, says
// which field's value goes into the cell (DataField) and which columns the list shows, and
// attaches it to grid columns (Column::setDropDown, or by name in a layout). In such a column F4,
// Alt+Down or a click on the cell's arrow opens the list on the row whose ListField matches the
// cell; Return, a click or a double click on a row puts that row's DataField value into the cell,
// as if typed, and Esc closes the list without a choice. The cell is then committed as usual.
// The list's grid is made when it is first needed (dropped down, or its grid or columns asked
// for), bound then to the data control given; a window that is never dropped down pays for none.
// Just before that, the event BeforeList runs, so that a window may open the list's data control
// only once the list is needed.

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>

namespace datactl {
class DataControl;
}

namespace grid {

class Columns;
class Grid;

class DropDown : public QFrame {
    Q_OBJECT
public:
    explicit DropDown(QWidget* parent = nullptr);
    ~DropDown() override;

    void setDataSource(datactl::DataControl* data);
    datactl::DataControl* DataSource() const;
    // The field whose value goes into the cell.
    QString DataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }
    // The field matched against the cell's text when the list opens (DataField when empty).
    QString ListField() const { return m_listField; }
    void setListField(const QString& field) { m_listField = field; }
    // The list's columns; one per field until the window adds its own.
    grid::Columns& Columns();
    // The list itself, a read-only grid.
    Grid* list() const;

    // Opens the list for a cell of a grid, below the cell (global coordinates).
    void popup(Grid* owner, const QRect& cellBelow, const QString& cellText);
    // Chooses a row: its DataField value goes into the owner's cell and the list closes.
    void choose(long row);
    bool isOpen() const { return isVisible(); }

    // Runs once, before the list's grid is made and bound to the data control.
    std::function<void()> BeforeList;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    mutable Grid* m_list = nullptr;   // made by list()
    QPointer<datactl::DataControl> m_data;
    QPointer<Grid> m_owner;
    QString m_dataField;
    QString m_listField;
    bool m_choosing = false;
};

}  // namespace grid
