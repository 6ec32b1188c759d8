#pragma once
// The current record of an open recordset as a record of named fields for the record rules: a name
// is a field's name without regard to case, as the recordset finds it (3265 when there is none). A
// Null field reads as an empty text. Writing needs the recordset in Edit or AddNew, as any write does;
// an empty text written to a field that is not text stores Null.

#include "records/rules/NamedFields.h"

namespace dao {
class Recordset;
}

namespace records::rules {

class RecordsetFields final : public NamedFields {
public:
    explicit RecordsetFields(dao::Recordset& recordset) : m_rs(recordset) {}

    bool hasField(const QString& name) const override;
    QString text(const QString& name) const override;
    void setText(const QString& name, const QString& text) override;
    int fieldType(const QString& name) const override;
    QVariant value(const QString& name) const override;
    void setValue(const QString& name, const QVariant& value) override;

private:
    dao::Recordset& m_rs;
};

}  // namespace records::rules
