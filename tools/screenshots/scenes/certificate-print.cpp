// The preview of a birth certificate's "Certificate Only", printed from the England and Wales birth
// certificate window for its current record.

#include "MainProgram.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindow.h"
#include "report/Report.h"

#include <QAction>
#include <QPrintPreviewDialog>

namespace {

// This window is opened directly through CertWindow::open, with no record windows registered. The
// scene returns the print preview rather than the main window.
QWidget* certificatePrint(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage);
    if (!program.window) return nullptr;
    core::TallosMod& mod = *program.mod;
    {
        // One record is written, with Uniquekey 1. The doubled quote in 'O''Brien' is SQL's escape
        // for the apostrophe in the mother's maiden name.
        auto db = dao::OpenDatabase(stage.dataFolder() + QStringLiteral("Gencivil.mdb"));
        db->Execute(QStringLiteral(
            "INSERT INTO BirthCertificate (Uniquekey, Number, Registrationdistrict, Year, Subdistrict, Fullcounty, "
            "Whenborn, Whereborn, Forename, Sex, Fatherforename, Surname, MotherName, MotherMaidenname, Occupation, "
            "Informant, Whenregistered, Signatureregistrar) VALUES (1, '212', 'Tenterden', '1881', 'Rolvenden', "
            "'Kent', '14 Mar 1881', 'Hole Park, Rolvenden', 'William Thomas', 'Boy', 'Thomas', 'Baker', "
            "'Sarah Baker', 'O''Brien', 'Wheelwright', 'S. Baker, Mother, Rolvenden', '20 Apr 1881', 'J. Hodges')"));
    }
    certs::CertWindow* window = certs::CertWindow::open(mod, *certs::tableFor(QStringLiteral("BCertUK")), QStringLiteral("CB"), program.window->mdiArea());
    // If the certificate window cannot open, the bare main window is still returned to be
    // photographed.
    if (!window) return program.window;
    // As after "Certificate Only", "Current Record" and "Preview" in the print dialog.
    window->Menprint_Click();
    QAction* chosen = window->findChild<QAction*>(QStringLiteral("Menprtcert"));
    chosen->setCheckable(true);   // as choosing it marks it
    chosen->setChecked(true);
    mod.print = {-1, -1, -1, 0};
    // Printout is called only after the menu item is checked and the print choices are set, the
    // order in which the print dialog would leave them.
    window->Printout();
    QPrintPreviewDialog* preview = window->Report().previewWindow();
    // A null preview means no report window was made; the main window is returned instead.
    if (!preview) return program.window;
    // The preview gets a fixed size of 1000 by 720 before run shows and photographs it.
    preview->resize(1000, 720);
    return preview;
}

const bool added = screenshots::addScene(QStringLiteral("certificate-print.png"),
                                         QStringLiteral("the preview of a birth certificate's Certificate Only"),
                                         certificatePrint);

}  // namespace
