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
