#include "printing/Windows.h"

#include "core/WindowFactory.h"
#include "printing/frmQprint.h"

namespace printing {

void registerPrintingWindows(core::WindowFactory& windows, core::TallosMod& mod) {
    // The report designer works on the record type whose Control row the caller made current.
    windows.addForCaller(QStringLiteral("frmQprint"), [&mod](QWidget* caller) {
        frmQprint designer(mod, caller);
        designer.exec();
    });
}

}  // namespace printing
