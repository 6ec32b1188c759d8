// The England and Wales death certificate window in the main window, its 1969+ page showing a
// filled record.

#include "MainProgram.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace {

// This follows the birth-certificate scene for code CD, then turns the window to its second page.
// A missing control row skips the filling and returns the bare main window.
QWidget* deathCertificate1969(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage, true);
    if (!program.window || !program.mod->Find_control_row(QStringLiteral("CD"))) return program.window;
    // Db and Tb come from the control row selected for CD, so the inserts go to the database and
    // table the program itself uses for death certificates.
    const QString db = program.mod->rsControl->Fields("Db").Value().toString();
    const QString tb = program.mod->rsControl->Fields("Tb").Value().toString();
    {
        auto deaths = dao::OpenDatabase(stage.dataFolder() + db);
        // There are twenty-four columns and twenty-four placeholders; each row must keep this
        // order. The table name, Number and Year are written in square brackets.
        const QString insert =
            QStringLiteral("INSERT INTO [%1] (Uniquekey, [Number], Regdistrict, [Year], Subdistrict, Adminarea, Whendied, "
                           "Wheredied, Forename, Surname, Sex, Maidenname, Birthdateplace, Occupation, Usualaddress, "
                           "Informant, Qualification, Informantaddress, Sigofinformant, Whenreg, Signatureregistrar, "
                           "Causedeath, Age, Fullcounty) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(tb);
        // Both records are registered in years after 1969 (1974 and 1971), to suit the page shown.
        // The first cause of death holds a newline, so it spans two lines. The second record has
        // an empty Maidenname.
        const QList<QVariantList> rows = {
            {1, "142", "Ashford", "1974", "Tenterden", "Kent", "Third March 1974", "Tenterden Cottage Hospital", "Mary Ann",
             "O'Brien", "Female", "Baker", "14th March 1901, Tenterden, Kent", "Widow of Patrick O'Brien, Wheelwright",
             "12 Oaks Road, Tenterden", "Ellen Margaret Holt", "Daughter", "3 Mill Lane, Cranbrook",
             "E. M. Holt", "Fourth March 1974", "J. Wise, Registrar", "1a Bronchopneumonia\nCertified by R. Grey MB", "72",
             "Kent"},
            {2, "17", "Hull", "1971", "Sculcoates", "Kingston upon Hull", "9th May 1971", "4 Dock Street", "Thomas",
             "Carter", "Male", "", "2nd June 1899, Hull", "Mariner (retired)", "4 Dock Street, Hull", "Jane Carter",
             "Widow of deceased", "4 Dock Street, Hull", "J. Carter", "Tenth May 1971", "A. Lee, Registrar",
             "Myocardial infarction", "71", "Yorkshire"},
        };
        // Each row is bound by position to the placeholders.
        for (const QVariantList& row : rows) deaths->Execute(insert, row);
    }
    // open returns the child window or null; the tab is looked up only in a window that exists.
    QWidget* window = program.window->windows().open(QStringLiteral("DCertUK"), QStringLiteral("CD"));
    // Index 1 is SSTab1's second page. If the window or the tab is missing, the page is left as
    // the window opened it.
    if (auto* tab = window ? window->findChild<QTabWidget*>(QStringLiteral("SSTab1")) : nullptr) tab->setCurrentIndex(1);
    return program.window;
}

// Initialising this flag registers the scene under death-certificate-1969.png.
const bool added = screenshots::addScene(QStringLiteral("death-certificate-1969.png"),
                                         QStringLiteral("the England and Wales death certificate window, its 1969+ page on a filled record"),
                                         deathCertificate1969);

}  // namespace
