#pragma once
// What the benchmarks of the main program's exchange windows share: a fresh data folder made by
// Basemaker, the shared module opened on it as at start-up, and a dialog handler that answers every
// box with its default and every file dialog with the path set.

#include "BenchSupport.h"
#include "QuietDialogs.h"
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
