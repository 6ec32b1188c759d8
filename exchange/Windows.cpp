#include "exchange/Windows.h"

#include "core/WindowFactory.h"
#include "exchange/Gedexp.h"
#include "exchange/Gedimp.h"
#include "exchange/import/frmimport.h"
#include "records/frmGrid.h"

namespace exchange {

namespace {

// Shows a GEDCOM window modally on the record window's own recordset.
template <typename Window>
void showOn(core::TallosMod& mod, QWidget* caller) {
    auto* grid = qobject_cast<records::frmGrid*>(caller);
    if (!grid || !grid->Data1()) return;
    Window window(mod, *grid->Data1(), grid);
    window.exec();
}

}  // namespace

void registerExchangeWindows(core::WindowFactory& windows, core::TallosMod& mod) {
    windows.addForCaller(QStringLiteral("Gedimp"), [&mod](QWidget* caller) { showOn<Gedimp>(mod, caller); });
    windows.addForCaller(QStringLiteral("Gedexp"), [&mod](QWidget* caller) { showOn<Gedexp>(mod, caller); });
    // The import window on the record type of the Control row, which the caller has positioned;
    // the general record window is handed the keys of the rows imported.
    windows.addForCaller(QStringLiteral("frmimport"), [&mod](QWidget* caller) {
        frmimport window(mod, caller);
        window.exec();
        if (auto* grid = qobject_cast<records::frmGrid*>(caller)) grid->setImportedKeys(window.importedKeys());
    });
}

}  // namespace exchange
