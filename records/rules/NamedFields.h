#pragma once
// The record as the record rules see it: fields by name, read and written as text (a few rules read
// and write the typed value). The general record window's current row is one such record
// (records/GridRow.h), a plain recordset row another (RecordsetFields.h); a certificate window's bound
// boxes will be a third. Names are compared as the record compares them.
//
// A field the record lacks cannot be read or written: text, setText, value and setValue throw, as a
// grid column or a recordset field that is not there does; hasField asks first. The rules run their
// steps inside core::step, so a rule over a field the record type lacks is skipped, not reported.

#include <QString>
#include <QVariant>

namespace records::rules {

class NamedFields {
public:
    virtual ~NamedFields() = default;

    virtual bool hasField(const QString& name) const = 0;
    // The field's text as the record shows it.
    virtual QString text(const QString& name) const = 0;
    // Writes the text; a text equal to the field's own leaves the record untouched.
    virtual void setText(const QString& name, const QString& text) = 0;
    // The engine's type of the field (dao::dbText, dao::dbBoolean, ...).
    virtual int fieldType(const QString& name) const = 0;
    virtual QVariant value(const QString& name) const = 0;
    virtual void setValue(const QString& name, const QVariant& value) = 0;
};

}  // namespace records::rules
