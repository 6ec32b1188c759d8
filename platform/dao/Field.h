#pragma once
// Field: one column of a recordset, or one field of a table or index definition.
//
// A field of an open recordset reads and writes the current record (Value, setValue, or plain
// assignment: rs->Fields("Surname") = "O'Brien"). A field made by TableDef::CreateField is a
// definition that a table or an index takes with Fields().Append.

#include "Constants.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace dao {

class Recordset;
class TableDef;
namespace detail {
struct RecordsetData;
}

class Field {
public:
    explicit Field(const QString& name = {}, int type = dbText, long size = 0);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    QString Name() const { return m_name; }
    int Type() const { return m_type; }
    long Size() const;                      // characters for Text, bytes for the other types, 0 for Memo
    long Attributes() const { return m_attributes; }
    bool Required() const { return m_required; }
    bool AllowZeroLength() const { return m_allowZeroLength; }
    QString DefaultValue() const { return m_defaultValue; }
    int OrdinalPosition() const { return m_ordinal; }
    QString SourceTable() const { return m_sourceTable; }
    QString SourceField() const { return m_sourceField; }
    bool DataUpdatable() const { return m_updatable; }

    // Definition properties. On a field of a stored table, Required, AllowZeroLength and
    // DefaultValue change the table at once; name, type and size are fixed once appended (3219).
    void setName(const QString& name);
    void setType(int type);
    void setSize(long size);
    void setAttributes(long attributes);
    void setRequired(bool required);
    void setAllowZeroLength(bool allow);
    void setDefaultValue(const QString& jetExpression);

    // The value in the current record (or in the record being edited); Null is an invalid QVariant.
    // Text is a QString, Byte/Integer/Long an int, Single a float, Double and Currency a double,
    // Yes/No an int holding -1 or 0, Date a QDateTime, binary a QByteArray.
    QVariant Value() const;
    // Needs Edit or AddNew (3020). A value that does not fit raises at once: 3163 text too long, 3315
    // zero-length text refused, 6 out of the type's range, 3421 not convertible; 3164 for a computed field.
    void setValue(const QVariant& value);
    Field& operator=(const QVariant& value) { setValue(value); return *this; }
    bool isNull() const { return Value().isNull(); }

    // A field of an index: descending order (the engine's dbDescending attribute).
    bool descending() const { return m_descending; }
    void setDescending(bool descending) { m_descending = descending; }

private:
    friend class Recordset;
    friend class TableDef;
    friend class TableDefs;
    friend class Fields;
    friend struct detail::RecordsetData;

    QString m_name;
    int m_type = dbText;
    long m_size = 0;
    long m_attributes = 0;
    bool m_required = false;
    bool m_allowZeroLength = false;
    QString m_defaultValue;
    int m_ordinal = 0;
    QString m_sourceTable;
    QString m_sourceField;
    bool m_updatable = true;
    bool m_descending = false;      // a field of an index: descending order

    Recordset* m_recordset = nullptr;  // set on the fields of an open recordset
    int m_column = -1;
    TableDef* m_table = nullptr;       // set on the fields of a stored table definition
};

// A collection of fields, found by position or by name without regard to case; an unknown
// name raises 3265.
class Fields {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    Field& operator[](int index) const { return Item(index); }
    Field& operator[](const QString& name) const { return Item(name); }
    Field& Item(int index) const;
    Field& Item(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    int indexOf(const QString& name) const;   // -1 when absent

    void Append(std::unique_ptr<Field> field);
    void Delete(const QString& name);
    void Refresh() {}

    class iterator {
    public:
        iterator(const Fields* fields, int index) : m_fields(fields), m_index(index) {}
        Field& operator*() const { return m_fields->Item(m_index); }
        Field* operator->() const { return &m_fields->Item(m_index); }
        iterator& operator++() { ++m_index; return *this; }
        bool operator!=(const iterator& other) const { return m_index != other.m_index; }
        bool operator==(const iterator& other) const { return m_index == other.m_index; }
    private:
        const Fields* m_fields;
        int m_index;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, Count()); }

private:
    friend class Recordset;
    friend class TableDef;
    friend class Index;
    friend struct detail::RecordsetData;

    void add(std::unique_ptr<Field> field);   // no owner hook
    std::unique_ptr<Field> take(int index);
    void reindex();
    void clear();
    // The fields of an open recordset: `count` of them, each made by `make` when first asked for,
    // found by name through `byName` (lower-case name -> position).
    void makeWhenAsked(int count, std::function<std::unique_ptr<Field>(int)> make, QHash<QString, int> byName);
    Field* made(int index) const { return m_items[static_cast<size_t>(index)].get(); }   // null while not made
    void makeAll() const;

    mutable std::vector<std::unique_ptr<Field>> m_items;
    std::function<std::unique_ptr<Field>(int)> m_make;
    QHash<QString, int> m_byName;             // lower-case name -> position
    std::function<void(std::unique_ptr<Field>)> m_onAppend;   // the owner's Append, when it allows one
    std::function<void(const QString&)> m_onDelete;
    QString m_source = QStringLiteral("DAO.Fields");
};

// A Text field's size counts characters, and a character beyond the Basic Multilingual Plane (an
// emoji, a rarer CJK name) is one, though a QString holds it in two units. The first `size`
// characters of text, never half of one; the text as it is when it has no more.
QString leftCharacters(const QString& text, long size);

}  // namespace dao
