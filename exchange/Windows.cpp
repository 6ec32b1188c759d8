#include "exchange/Windows.h"

#include "core/WindowFactory.h"
#include "exchange/Gedexp.h"
#include "exchange/Gedimp.h"
#include "exchange/frmQprint.h"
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
    // The report designer works on the record type whose Control row the caller made current.
    windows.addForCaller(QStringLiteral("frmQprint"), [&mod](QWidget* caller) {
        frmQprint designer(mod, caller);
        designer.exec();
    });
}

}  // namespace exchange
