#include "Field.h"

#include "DaoError.h"
#include "JetTypes.h"
#include "Recordset.h"
#include "TableDef.h"

namespace dao {

namespace {
const QString kFieldSource = QStringLiteral("DAO.Field");
}

Field::Field(const QString& name, int type, long size) : m_name(name), m_type(type) {
    m_size = type == dbText ? (size > 0 ? size : 50) : type == dbBinary ? (size > 0 ? size : 255) : detail::fixedSize(type);
    m_attributes = detail::isTextType(type) ? dbVariableField : dbFixedField;
}

long Field::Size() const {
    if (m_type == dbText || m_type == dbBinary || m_type == 0) return m_size;
    return detail::fixedSize(m_type);
}

void Field::setName(const QString& name) {
    if (m_recordset) throw makeError(errInvalidOperation, kFieldSource);
    if (m_table) {
        m_table->renameField(*this, name);
        return;
    }
    m_name = name;
}

void Field::setType(int type) {
    if (m_recordset || m_table) throw makeError(errInvalidOperation, kFieldSource);
    if (type < dbBoolean || type > dbMemo) throw makeError(errInvalidFieldType, kFieldSource);
    m_type = type;
    if (type != dbText && type != dbBinary) m_size = detail::fixedSize(type);
    else if (m_size <= 0) m_size = type == dbText ? 50 : 255;
}

void Field::setSize(long size) {
    if (m_recordset || m_table) throw makeError(errInvalidOperation, kFieldSource);
    if ((m_type == dbText || m_type == dbBinary) && (size < 1 || size > 255)) throw makeError(errInvalidArgument, kFieldSource);
    m_size = size;
}

void Field::setAttributes(long attributes) {
    if (m_recordset || m_table) throw makeError(errInvalidOperation, kFieldSource);
    m_attributes = attributes;
}

void Field::setRequired(bool required) {
    if (m_recordset) throw makeError(errInvalidOperation, kFieldSource);
    const bool old = m_required;
    m_required = required;
    if (m_table && old != required) {
        try {
            m_table->fieldPropertyChanged(*this);
        } catch (...) {
            m_required = old;
            throw;
        }
    }
}

void Field::setAllowZeroLength(bool allow) {
    if (m_recordset) throw makeError(errInvalidOperation, kFieldSource);
    if (!detail::isTextType(m_type)) {
        if (!allow) return;
        throw makeError(errInvalidOperation, kFieldSource);
    }
    const bool old = m_allowZeroLength;
    m_allowZeroLength = allow;
    if (m_table && old != allow) {
        try {
            m_table->fieldPropertyChanged(*this);
        } catch (...) {
            m_allowZeroLength = old;
            throw;
        }
    }
}

void Field::setDefaultValue(const QString& jetExpression) {
    if (m_recordset) throw makeError(errInvalidOperation, kFieldSource);
    const QString old = m_defaultValue;
    m_defaultValue = jetExpression;
    if (m_table && old != jetExpression) {
        try {
            m_table->fieldPropertyChanged(*this);
        } catch (...) {
            m_defaultValue = old;
            throw;
        }
    }
}

QVariant Field::Value() const {
    if (!m_recordset) throw makeError(errInvalidOperation, kFieldSource);
    return m_recordset->fieldValue(m_column);
}

void Field::setValue(const QVariant& value) {
    if (!m_recordset) throw makeError(errInvalidOperation, kFieldSource);
    try {
        m_recordset->setFieldValue(m_column, value);
    } catch (const DaoError& e) {
        // Whoever shows the error can say which field refused which value.
        if (e.number != errConversion) throw;
        throw DaoError(e.number, conversionErrorText(m_name, value.toString()), e.source);
    }
}

// -------------------------------------------------------------------------------------------------

Field& Fields::Item(int index) const {
    if (index < 0 || index >= Count()) throw makeError(errItemNotFound, m_source);
    std::unique_ptr<Field>& item = m_items[static_cast<size_t>(index)];
    if (!item) item = m_make(index);
    return *item;
}

void Fields::makeWhenAsked(int count, std::function<std::unique_ptr<Field>(int)> make, QHash<QString, int> byName) {
    m_items.clear();
    m_items.resize(static_cast<size_t>(count));
    m_make = std::move(make);
    m_byName = std::move(byName);
}

void Fields::makeAll() const {
    for (int i = 0; i < Count(); ++i) Item(i);
}

Field& Fields::Item(const QString& name) const {
    const int at = indexOf(name);
    if (at < 0) throw makeError(errItemNotFound, m_source);
    return Item(at);
}

namespace {

// A name lowered as toLower() does, without its Unicode tables for a name of plain ASCII letters,
// as field names nearly always are: records are read field by field by name.
QString lowerName(const QString& name) {
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80) return name.toLower();
        *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    return key;
}

}  // namespace

int Fields::indexOf(const QString& name) const { return m_byName.value(lowerName(name), -1); }

void Fields::Append(std::unique_ptr<Field> field) {
    if (!field) throw makeError(errInvalidArgument, m_source);
    if (!m_onAppend) throw makeError(errInvalidOperation, m_source);
    m_onAppend(std::move(field));
}

void Fields::Delete(const QString& name) {
    if (!m_onDelete) throw makeError(errInvalidOperation, m_source);
    if (indexOf(name) < 0) throw makeError(errItemNotFound, m_source);
    m_onDelete(name);
}

void Fields::add(std::unique_ptr<Field> field) {
    const QString key = field->Name().toLower();
    if (!m_byName.contains(key)) m_byName.insert(key, Count());
    m_items.push_back(std::move(field));
}

std::unique_ptr<Field> Fields::take(int index) {
    makeAll();
    std::unique_ptr<Field> field = std::move(m_items[static_cast<size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    reindex();
    return field;
}

void Fields::reindex() {
    makeAll();
    m_byName.clear();
    for (int i = 0; i < Count(); ++i) {
        const QString key = m_items[static_cast<size_t>(i)]->Name().toLower();
        if (!m_byName.contains(key)) m_byName.insert(key, i);
    }
}

void Fields::clear() {
    m_items.clear();
    m_byName.clear();
}

QString leftCharacters(const QString& text, long size) {
    if (size < 0 || text.size() <= size) return text;
    qsizetype at = 0;
    for (long kept = 0; kept < size && at < text.size(); ++kept)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return text.left(at);
}

}  // namespace dao
