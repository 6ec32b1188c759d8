#include "core/MasterIndex.h"

#include "core/ErrorText.h"
#include "core/Messages.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/cby.h"
#include "dao/Database.h"
#include "ui/Dialogs.h"

#include <iterator>
#include <string>
#include <optional>

namespace core {

namespace {

const char* const kTitle = "Error writing Master Index";
const char* const kTitleByName = "Error writing Master Index (Username)";

// A key field that is missing or a single blank cannot identify an entry.
bool keyMissing(const MasterEntry& e) { return isBlank(e.Tag) || isBlank(e.Formcode); }

// The names of an entry that says no one: both blank. A name of a tab or a line end is kept.
bool namesBlank(const MasterEntry& e) { return isBlank(e.Surname) && isBlank(e.Forename); }

void refuse(const char* title) {
    ui::MsgBox(QStringLiteral("A key field is missing (Internal)"), ui::vbCritical, QString::fromLatin1(title));
}

void setFields(dao::Recordset& rs, const MasterEntry& e) {
    static const QString names[] = {
        QStringLiteral("Familyref"), QStringLiteral("Personalref"), QStringLiteral("Surname"), QStringLiteral("Forename"),
        QStringLiteral("Maidenname"), QStringLiteral("Age"), QStringLiteral("Participant"), QStringLiteral("Year"),
        QStringLiteral("CalculatedBirthYear"), QStringLiteral("Place"), QStringLiteral("County"), QStringLiteral("Relative"),
        QStringLiteral("Uniquekey"), QStringLiteral("Tag"), QStringLiteral("Sourcetype"), QStringLiteral("Formcode")};
    const QVariant values[] = {e.Familyref, e.Personalref, e.Surname, e.Forename, e.Maidenname, e.Age,
                               e.Participant, e.Year, e.CalculatedBirthYear, e.Place, e.County, e.Relative,
                               e.Uniquekey, e.Tag, e.Sourcetype, e.Formcode};
    // Where each field stood the last time; looked up by name again when another field stands there.
    static int at[std::size(names)] = {};
    dao::Fields& fields = rs.Fields();
    for (size_t i = 0; i < std::size(names); ++i) {
        if (at[i] < 0 || at[i] >= fields.Count() || fields.Item(at[i]).Name() != names[i]) at[i] = fields.indexOf(names[i]);
        fields.Item(at[i]) = values[i];   // a field the table lacks raises there, as by name
    }
}

}  // namespace

void findEntry(dao::Recordset& rs, const MasterEntry& e) {
    static const QString criteria = QStringLiteral("Uniquekey = ? and Tag = ?");
    rs.FindFirst(criteria, {e.Uniquekey, e.Tag});
}

void Store_master_entry(dao::Recordset& rs, const MasterEntry& e) {
    try {
        setFields(rs, e);
        rs.Update();
        rs.setBookmark(rs.LastModified());
    } catch (...) {
        try {
            rs.CancelUpdate();
        } catch (...) {
            // The error to report is the one that stopped the save; a cancel that fails too has
            // nothing left to undo.
        }
        throw;
    }
}

namespace {

void showError(const char* title) {
    const ErrorInfo error = ErrorInfo::fromCurrent();
    const QString text = standardErrorText(error.number);
    ui::MsgBox(text.isEmpty() ? error.description : text, ui::vbCritical, QString::fromLatin1(title));
}

}  // namespace

QString Master_year(const QString& year) {
    QString y = year.size() > 4 ? year.right(4) : year;
    return isNumeric(y) ? y : QStringLiteral("?");
}

bool Write_master_entry(TallosMod& mod, MasterEntry& e) {
    if (keyMissing(e)) {
        refuse(kTitle);
        return true;
    }
    try {
        if (!mod.rsMasterIndex) throw runtimeError(errObjectNotSet);
        dao::Recordset& rs = *mod.rsMasterIndex;
        findEntry(rs, e);
        const bool found = !rs.NoMatch();
        if (namesBlank(e)) {
            if (found) rs.Delete();
            return true;
        }
        if (found) rs.Edit();
        else rs.AddNew();
        e.Year = Master_year(e.Year);
        Store_master_entry(rs, e);
    } catch (...) {
        showError(kTitle);
        return false;
    }
    return true;
}

EntriesNotWritten::EntriesNotWritten(std::int32_t key, int count)
    : std::runtime_error("master index entries of record " + std::to_string(key) + " not written: " + std::to_string(count)),
      uniquekey(key), failed(count) {}

void Write_master_entries(TallosMod& mod, std::vector<MasterEntry>& entries) {
    if (entries.empty()) return;
    std::optional<dao::WriteLock> together;
    if (mod.dbMaster) together.emplace(*mod.dbMaster);
    int failed = 0;
    for (MasterEntry& entry : entries)
        if (!Write_master_entry(mod, entry)) ++failed;
    if (together) {
        try {
            together->commit();
        } catch (...) {
            showError(kTitle);
            throw;
        }
    }
    if (failed > 0) throw EntriesNotWritten(entries.front().Uniquekey, failed);
}

void Write_master_entry_by_name(TallosMod& mod, MasterEntry& e) {
    if (keyMissing(e)) {
        refuse(kTitle);
        return;
    }
    if (namesBlank(e)) return;
    try {
        if (!mod.rsMasterIndex) throw runtimeError(errObjectNotSet);
        dao::Recordset& rs = *mod.rsMasterIndex;
        static const QString criteria = QStringLiteral("Surname = ? and Forename = ? and Uniquekey = ? and Tag = ?");
        rs.FindFirst(criteria, {e.Surname, e.Forename, e.Uniquekey, e.Tag});
        if (!rs.NoMatch()) rs.Edit();
        else rs.AddNew();
        Store_master_entry(rs, e);
    } catch (...) {
        showError(kTitleByName);
    }
}

void Delete_master_entries(TallosMod& mod, std::int32_t uniquekey) {
    // Errors are ignored: the record goes whatever became of its entries, and the index check finds
    // any left behind. What failed is logged with the skipped steps.
    step([&] {
        if (mod.dbMaster) mod.dbMaster->Execute(QStringLiteral("Delete * from Masterindex where Uniquekey = ") + Str(uniquekey));
    });
}

}  // namespace core
