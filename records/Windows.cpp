#include "records/Windows.h"

#include "core/TallosMod.h"
#include "core/WindowFactory.h"
#include "records/MasterIndexFeed.h"
#include "records/frmMast.h"
#include "records/frmGrid.h"
#include "records/certificates/Address.h"
#include "records/certificates/CertWindow.h"

namespace records {

void registerRecordWindows(core::WindowFactory& windows, core::TallosMod& mod, QMdiArea* area) {
    const char* const names[] = {"frmGrid"};
    for (const char* name : names)
        windows.add(QString::fromLatin1(name),
                    [&mod, area](const QString& code) -> QWidget* { return openGridWindow(mod, code, area); });
    certs::registerCertificateWindows(windows, mod, area);
    certs::registerAddressWindow(windows, mod, area);
    registerMasterIndexWindow(windows, mod, area);
    registerSaveCompletion(mod);
}

void registerSaveCompletion(core::TallosMod& mod) {
    mod.Complete_save = [&mod](const QString& code, std::int32_t key) { Complete_save(mod, code, key); };
}

}  // namespace records
