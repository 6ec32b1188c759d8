#include "records/rules/RecordsetFields.h"

#include "dao/Constants.h"
#include "dao/Field.h"
#include "dao/Recordset.h"

namespace records::rules {

bool RecordsetFields::hasField(const QString& name) const {
    for (const dao::Field& f : m_rs.Fields())
        if (f.Name().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString RecordsetFields::text(const QString& name) const {
    const QVariant v = m_rs.Fields(name).Value();
    return v.isNull() ? QString() : v.toString();
}

void RecordsetFields::setText(const QString& name, const QString& text) {
    dao::Field& f = m_rs.Fields(name);
    if (this->text(name) == text) return;
    const bool isText = f.Type() == dao::dbText || f.Type() == dao::dbMemo;
    f.setValue(text.isEmpty() && !isText ? QVariant() : QVariant(text));
}

int RecordsetFields::fieldType(const QString& name) const { return m_rs.Fields(name).Type(); }

QVariant RecordsetFields::value(const QString& name) const { return m_rs.Fields(name).Value(); }

void RecordsetFields::setValue(const QString& name, const QVariant& value) { m_rs.Fields(name).setValue(value); }

}  // namespace records::rules
