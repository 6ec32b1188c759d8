#pragma once
// Columns of a grid: their layout properties, the field they are bound to, and the values of the
// current row. Columns are found by index or by name: a name matches a column whose caption or,
// failing that, whose data field it is, without regard to case. An unknown name or index raises
// DaoError 3265.

#include "grid/Layout.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace grid {

class Column;
class DropDown;
class Grid;

// The list of values a column offers, and how it shows and checks them.
class ValueItems {
public:
    int Count() const;
    ValueItemLayout Item(int index) const;
    void Add(const QString& value, const QString& displayValue = {});
    void Remove(int index);
    void Clear();
    int Presentation() const;            // presentPlain: a plain cell; presentList: a list to choose from
    void setPresentation(int presentation);
    bool Validate() const;               // only values of the list are accepted
    void setValidate(bool validate);
    bool Translate() const;              // cells show an item's display text for its value
    void setTranslate(bool translate);

    bool contains(const QString& value) const;
    QString displayOf(const QString& value) const;   // the item's display text, else the value

private:
    friend class Column;
    explicit ValueItems(Column& column) : m_column(column) {}
    Column& m_column;
};

class Column {
public:
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;

    int ColIndex() const;

    QString Caption() const { return m_spec.caption; }
    void setCaption(const QString& caption);
    QString DataField() const { return m_spec.dataField; }
    void setDataField(const QString& field);
    int DataWidth() const { return m_spec.dataWidth; }
    void setDataWidth(int characters);
    QString NumberFormat() const { return m_spec.numberFormat; }
    void setNumberFormat(const QString& format);
    bool WrapText() const { return m_spec.wrapText; }
    void setWrapText(bool wrap);
    QString DefaultValue() const { return m_spec.defaultValue; }
    void setDefaultValue(const QString& value);
    bool Visible() const { return m_spec.visible; }
    void setVisible(bool visible);
    bool Locked() const { return m_spec.locked; }
    void setLocked(bool locked);
    bool AllowFocus() const { return m_spec.allowFocus; }
    void setAllowFocus(bool allow);
    bool AllowSizing() const { return m_spec.allowSizing; }
    void setAllowSizing(bool allow);
    int Alignment() const { return m_spec.alignment; }
    void setAlignment(int alignment);
    // The line at the column's right edge: dividerNone, dividerSolid (black) or dividerNormal.
    int DividerStyle() const { return m_spec.dividerStyle; }
    void setDividerStyle(int style);
    // Twips from the top of the grid to the top of the column headings.
    int Top() const;
    int HeadAlignment() const { return m_spec.headAlignment; }
    void setHeadAlignment(int alignment);
    int Width() const;                   // twips
    void setWidth(int twips);
    bool Button() const { return m_spec.button; }
    void setButton(bool button);
    // The drop-down list attached to the column. A layout names it; the grid finds it among the
    // drop-downs registered with it or among the widgets of its window by that name.
    grid::DropDown* DropDown() const;
    void setDropDown(grid::DropDown* dropDown);
    QString DropDownName() const { return m_spec.dropDown; }
    void setDropDownName(const QString& name);
    int Order() const;                   // display position, 0 at the left
    void setOrder(int position);
    grid::ValueItems& ValueItems() { return m_items; }
    const grid::ValueItems& ValueItems() const { return m_items; }

    // The current row's cell, hidden columns included: Text as shown (number format applied),
    // Value as stored. Setting either changes the row like typing does, without the cell events;
    // a text that the field cannot hold raises 3421. In the new-record row the first change starts
    // the new record (OnAddNew).
    QString Text() const;
    void setText(const QString& text);
    QVariant Value() const;
    void setValue(const QVariant& value);
    // Any row's cell, by row number (0 the first record); the new-record row reads empty.
    QString CellText(long row) const;
    QVariant CellValue(long row) const;

    // The field the column is bound to, once the grid is bound (-1 and 0 when it is not).
    int fieldIndex() const { return m_fieldIndex; }
    int fieldType() const { return m_fieldType; }
    long fieldSize() const { return m_fieldSize; }
    bool fieldAllowsZeroLength() const { return m_allowZeroLength; }
    bool fieldUpdatable() const { return m_fieldUpdatable; }

    const ColumnLayout& layout() const { return m_spec; }

private:
    friend class Columns;
    friend class Grid;
    friend class ValueItems;
    Column(Grid* grid, const ColumnLayout& item);
    void changed(int what);

    Grid* m_grid;
    ColumnLayout m_spec;
    int m_fieldIndex = -1;
    int m_fieldType = 0;
    long m_fieldSize = 0;
    bool m_allowZeroLength = false;
    bool m_fieldUpdatable = false;
    QPointer<grid::DropDown> m_dropDown;
    grid::ValueItems m_items{*this};
};

class Columns {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    Column& operator[](int index) const { return Item(index); }
    Column& operator[](const QString& name) const { return Item(name); }
    Column& Item(int index) const;
    Column& Item(const QString& name) const;
    // The column of that name (caption first, then data field), or null.
    Column* find(const QString& name) const;
    int indexOf(const QString& name) const;      // -1 when absent
    // A new visible column at that index (Count() appends); the columns from there move up one.
    Column& Add(int index);
    void Remove(int index);

    class iterator {
    public:
        explicit iterator(std::vector<std::unique_ptr<Column>>::const_iterator it) : m_it(it) {}
        Column& operator*() const { return **m_it; }
        Column* operator->() const { return m_it->get(); }
        iterator& operator++() { ++m_it; return *this; }
        bool operator!=(const iterator& other) const { return m_it != other.m_it; }
        bool operator==(const iterator& other) const { return m_it == other.m_it; }
    private:
        std::vector<std::unique_ptr<Column>>::const_iterator m_it;
    };
    iterator begin() const { return iterator(m_items.begin()); }
    iterator end() const { return iterator(m_items.end()); }

private:
    friend class Column;
    friend class Grid;
    explicit Columns(Grid* grid) : m_grid(grid) {}
    Grid* m_grid;
    std::vector<std::unique_ptr<Column>> m_items;
};

}  // namespace grid
