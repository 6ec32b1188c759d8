/*
 * Decides whether the record a master-index entry points to still exists, working out each form
 * code once into a cached record type. recordType reads the form code's Control row, opens the
 * named database from the data folder (one connection per path, shared across types) and prepares
 * a Uniquekey look-up on its table; Index_integrity then runs that look-up for each key. Any
 * failure marks the type Unchecked, so its entries are kept, and lists it once in m_unchecked,
 * which uncheckedText turns into a box text.
 */
#include "core/IndexIntegrity.h"

#include "core/Files.h"
#include "core/Messages.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Lookup.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <QVariant>

namespace core {

// Keep means no matching Control row, Lookup means the prepared look-up is ready, Unchecked
// follows any failure; reported keeps a type from being listed twice.
struct IndexIntegrity::RecordType {
    enum class State { Keep, Lookup, Unchecked };
    State state = State::Keep;
    QString database;
    QString table;
    std::unique_ptr<dao::Lookup> lookup;
    bool reported = false;
};

IndexIntegrity::IndexIntegrity(TallosMod& mod) : m_mod(mod) {}
IndexIntegrity::~IndexIntegrity() = default;

namespace {
// A Null field comes back as an empty string rather than the variant's text.
QString fieldText(dao::Recordset& rs, const char* field) {
    const QVariant v = rs.Fields(QLatin1String(field)).Value();
    return v.isNull() ? QString() : v.toString();
}
QString reasonOf(const std::exception& e) {
    const ErrorInfo info = ErrorInfo::from(e);
    return Str(info.number) + QLatin1Char(' ') + info.description;
}
}  // namespace

IndexIntegrity::RecordType& IndexIntegrity::recordType(const QString& formcode) {
    if (auto it = m_types.constFind(formcode); it != m_types.constEnd()) return **it;
    // The type is stored before anything is tried, so a form code that fails is tried only once;
    // the shared_ptr keeps the returned reference valid when the hash grows.
    auto type = std::make_shared<RecordType>();
    m_types.insert(formcode, type);
    try {
        // No row for the code, or a row that is not exactly the code: its entries stay.
        if (!m_mod.Find_control_row(formcode) || fieldText(*m_mod.rsControl, "Code") != formcode) return *type;
        type->database = fieldText(*m_mod.rsControl, "Db");
        type->table = fieldText(*m_mod.rsControl, "Tb");
        // Only a bare file name is joined to the data folder; anything else raises errInvalidPath,
        // which the catch below records as Unchecked.
        if (!isPlainFileName(type->database))
            throw dao::DaoError(dao::errInvalidPath, QStringLiteral("'%1' is not a file of the data folder.").arg(type->database),
                                QStringLiteral("Index Check"));
        const QString path = findFile(m_mod.Data_folder, type->database);
        std::shared_ptr<dao::Database> db = m_databases.value(path);
        if (!db) {
            db = dao::OpenDatabase(path);
            m_databases.insert(path, db);
        }
        type->lookup = std::make_unique<dao::Lookup>(
            *db, QStringLiteral("Select Uniquekey From [%1] Where Uniquekey = ?").arg(type->table));
        type->state = RecordType::State::Lookup;
    } catch (const std::exception& e) {
        type->state = RecordType::State::Unchecked;
        type->reported = true;
        m_unchecked.push_back({formcode, type->database, type->table, reasonOf(e)});
    }
    return *type;
}

bool IndexIntegrity::Index_integrity(std::int32_t key, const QString& formcode) {
    RecordType& type = recordType(formcode);
    // Both Keep and Unchecked answer true, so those entries stay in the index.
    if (type.state != RecordType::State::Lookup) return true;
    try {
        return type.lookup->exists({key});
    } catch (const dao::DaoError& e) {
        // The table could be read before and not now (locked, gone): keep the entry and say so.
        type.state = RecordType::State::Unchecked;
        // Dropping the look-up means the type is never queried again during this check.
        type.lookup.reset();
        if (!type.reported) {
            type.reported = true;
            m_unchecked.push_back({formcode, type.database, type.table, reasonOf(e)});
        }
        return true;
    }
}

QString IndexIntegrity::uncheckedText() const {
    if (m_unchecked.isEmpty()) return {};
    QString text = QStringLiteral("The entries of these record types were kept, because their records could not be looked up:");
    for (const Unchecked& u : m_unchecked)
        text += QStringLiteral("\n%1 (%2, %3): %4").arg(u.formcode, u.database, u.table, u.reason);
    return text;
}

}  // namespace core
