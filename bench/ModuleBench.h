#pragma once
// What the benchmarks of the main program's exchange windows share: a fresh data folder made by
// Basemaker, the shared module opened on it as at start-up, and a dialog handler that answers every
// box with its default and every file dialog with the path set.

#include "BenchSupport.h"
#include "QuietDialogs.h"
#include "RawSqliteTwin.h"
#include "basemaker/Fixture.h"
#include "core/TallosMod.h"

#include <QDir>

#include <memory>

namespace bench {

inline QString freshDataFolder(const QString& name) {
    const QString folder = scratchFolder() + name + QLatin1Char('/');
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QString error;
    if (!basemaker::makeFixtureDataFolder(folder, &error)) qFatal("%s", qPrintable(error));
    return folder;
}

inline std::unique_ptr<core::TallosMod> openModule(const QString& folder) {
    auto mod = std::make_unique<core::TallosMod>();
    mod->Data_folder = folder;
    mod->App_folder = folder;
    if (!mod->Open_master()) qFatal("the master database did not open");
    mod->Open_settings();
    return mod;
}

// The module on folder, positioned on the Control row of the record type code, as a record window
// of that type finds it.
inline std::unique_ptr<core::TallosMod> openModuleOn(const QString& folder, const QString& code) {
    auto mod = openModule(folder);
    if (!mod->Find_control_row(code)) qFatal("no Control row for %s", qPrintable(code));
    return mod;
}

// Fills the master index with count entries of another record type, keyed from firstKey + 1, and
// moves the key counter past them, so that a check writes into an index that is already large.
inline void seedOtherEntries(const QString& folder, int count, int firstKey) {
    RawDatabase master(folder + QStringLiteral("Ruravar.mdb"));
    master.exec(QStringLiteral(
                    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                    "INSERT INTO MasterIndex (Familyref, Personalref, Surname, Forename, Maidenname, Age, Participant, "
                    "Year, CalculatedBirthYear, Place, County, Relative, Uniquekey, Tag, Sourcetype, Formcode) "
                    "SELECT '', '', 'OTHER' || (x % 9973), 'Name' || (x % 97), ' ', ' ', 'Birth', '1860', 0, "
                    "'Place', 'KEN', '', %2 + x, 'Forename', 'Births', 'CX' FROM n")
                    .arg(count)
                    .arg(firstKey));
    master.exec(QStringLiteral("UPDATE MasterKeys SET Uniquekey = %1").arg(firstKey + count));
}

// What the twins of the index checks do for one entry, as the master-index writer does: its sixteen
// fields (Familyref, Personalref, Surname, Forename, Maidenname, Age, Participant, Year,
// CalculatedBirthYear, Place, County, Relative, Uniquekey, Tag, Sourcetype, Formcode) added, or
// written over the entry of the same key and tag.
inline void writeMasterEntry(RawDatabase& master, const QVariantList& entry) {
    const QVariantList found =
        master.run(QStringLiteral("SELECT rowid FROM MasterIndex WHERE Uniquekey = ?1 AND Tag = ?2"), {entry.value(12), entry.value(13)});
    if (found.isEmpty()) {
        master.run(QStringLiteral("INSERT INTO MasterIndex (Familyref, Personalref, Surname, Forename, Maidenname, "
                                  "Age, Participant, Year, CalculatedBirthYear, Place, County, Relative, "
                                  "Uniquekey, Tag, Sourcetype, Formcode) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)"),
                   entry);
        return;
    }
    master.run(QStringLiteral("UPDATE MasterIndex SET Familyref = ?1, Personalref = ?2, Surname = ?3, "
                              "Forename = ?4, Maidenname = ?5, Age = ?6, Participant = ?7, Year = ?8, "
                              "CalculatedBirthYear = ?9, Place = ?10, County = ?11, Relative = ?12, "
                              "Uniquekey = ?13, Tag = ?14, Sourcetype = ?15, Formcode = ?16 WHERE rowid = ?17"),
               QVariantList(entry) << found.value(0));
}

// Every box answered Yes or OK, and every file dialog with the path set.
class FileDialogs : public QuietDialogs {
public:
    QString path;
    ui::FileResult fileDialog(const ui::FileRequest&) override {
        ui::FileResult r;
        r.cancelled = false;
        r.fileName = path;
        r.fileNames = {path};
        return r;
    }
};

// Installs FileDialogs while it lives.
struct InstalledFileDialogs {
    FileDialogs* dialogs;
    std::unique_ptr<ui::DialogHandler> previous;
    InstalledFileDialogs() {
        auto d = std::make_unique<FileDialogs>();
        dialogs = d.get();
        previous = ui::setDialogHandler(std::move(d));
    }
    ~InstalledFileDialogs() { ui::setDialogHandler(std::move(previous)); }
};

}  // namespace bench
