// TallosII, the main program. Its data folder is the current directory.

#include "core/Application.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "exchange/Windows.h"
#include "printing/Windows.h"
#include "records/Windows.h"
#include "ui/Program.h"

int main(int argc, char** argv) {
    // Without a display the program exits with status 1 before any application object is made.
    if (!ui::displayAvailable(QStringLiteral("TallosII"))) return 1;
    core::Application app(argc, argv, QStringLiteral("TallosII"));
    ui::closeWindowsOnTerminate();
    core::TallosMod mod;
    core::frmMain w(mod);
    // Every window kind is registered before Form_Load runs, and a failed Form_Load ends the
    // program with status 1 before any window is shown.
    records::registerRecordWindows(w.windows(), mod, w.mdiArea());
    exchange::registerExchangeWindows(w.windows(), mod);
    printing::registerPrintingWindows(w.windows(), mod);
    if (!w.Form_Load()) return 1;
    w.showMaximized();
    return app.run();
}
