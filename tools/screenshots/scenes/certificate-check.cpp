// The England and Wales death certificate window during its index check: the progress window
// "  CHECKING THE INDEX" over it, its bar half way.

#include "MainProgram.h"
#include "core/TallosMod.h"
#include "core/frmchkindex.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "records/certificates/CertTable.h"
#include "records/certificates/CertWindow.h"

namespace {

QWidget* certificateCheck(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage);
    if (!program.window) return nullptr;
    core::TallosMod& mod = *program.mod;
    {
        auto db = dao::OpenDatabase(stage.dataFolder() + QStringLiteral("Gencivil.mdb"));
        const char* people[][4] = {{"Hannah", "Baker", "1890", "45"}, {"Thomas", "O''Brien", "1891", "70"},
                                   {"Sarah", "Hodges", "1893", "3 months"}, {"William", "Tanner", "1895", "62"}};
        int key = 1;
        for (const auto& p : people)
            db->Execute(QStringLiteral("INSERT INTO DeathCertificate (Uniquekey, Regdistrict, Year, Forename, Surname, Age, "
                                       "Sex) VALUES (%1, 'Tenterden', '%4', '%2', '%3', '%5', 'F')")
                            .arg(key++)
                            .arg(QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]), QLatin1String(p[3])));
    }
    certs::CertWindow* window = certs::CertWindow::open(mod, *certs::tableFor(QStringLiteral("DCertUK")), QStringLiteral("CD"), program.window->mdiArea());
    if (!window) return program.window;
    // The progress window as the check shows it after half of the records.
    auto* progress = new core::frmchkindex(mod, window);
    progress->setProgress(50);
    progress->bringToFront();
    return program.window;
}

const bool added = screenshots::addScene(QStringLiteral("certificate-check.png"),
                                         QStringLiteral("a death certificate window checking the index"),
                                         certificateCheck);

}  // namespace
