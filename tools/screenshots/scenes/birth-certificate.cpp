// The England and Wales birth certificate window in the main window, on a filled record of three.

#include "MainProgram.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

namespace {

// If the control row for CB is missing, the filling is skipped and the main window is returned
// bare, so the picture still comes out.
QWidget* birthCertificate(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage, true);
    if (!program.window || !program.mod->Find_control_row(QStringLiteral("CB"))) return program.window;
    // Db and Tb come from the control row that Find_control_row has just selected, so the database
    // file and the table follow the program's own entry for CB.
    const QString db = program.mod->rsControl->Fields("Db").Value().toString();
    const QString tb = program.mod->rsControl->Fields("Tb").Value().toString();
    {
        auto births = dao::OpenDatabase(stage.dataFolder() + db);
        // The table name is put in for %1 inside square brackets. There are twenty-one columns and
        // twenty-one placeholders, and every row below must list its values in exactly this order.
        const QString insert = QStringLiteral(
                                   "INSERT INTO [%1] (Uniquekey, [Number], Registrationdistrict, [Year], Subdistrict, Fullcounty, "
                                   "Whenborn, Whereborn, Forename, Sex, Fatherforename, Surname, MotherName, MotherMaidenname, "
                                   "Occupation, Informant, Whenregistered, Signatureregistrar, Nameafterregistration, "
                                   "Superintendent, Witnessdate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(tb);
        // The three records have Uniquekeys 1 to 3, so the window has a record of three to show.
        // Each record leaves Nameafterregistration empty.
        const QList<QVariantList> rows = {
            {1, "214", "Tenterden", "1881", "Tenterden", "Kent", "14th March 1881", "High Street, Tenterden", "Mary Ann",
             "Girl", "William Thomas", "Baker", "Sarah", "Baker", "Wheelwright", "S. Baker, Mother, High Street, Tenterden",
             "Twentieth April 1881", "J. Holt, Registrar", "", "J. Holt", "2 May 1881"},
            {2, "88", "Cranbrook", "1883", "Hawkhurst", "Kent", "2nd June 1883", "Rye Road, Hawkhurst", "James",
             "Boy", "Patrick", "O'Brien", "Ellen", "O'Brien", "Agricultural Labourer", "X The mark of P. O'Brien, Father",
             "First July 1883", "J. Holt, Registrar", "", "J. Holt", "3 July 1883"},
            {3, "19", "Hull", "1890", "Sculcoates", "Yorkshire", "9th January 1890", "4 Dock Street", "Thomas",
             "Boy", "George", "Carter", "Jane", "Carter", "Mariner", "J. Carter, Mother, 4 Dock Street",
             "Tenth February 1890", "A. Wise, Registrar", "", "A. Wise", "11 February 1890"},
        };
        // Each row's list is bound to the placeholders by position.
        for (const QVariantList& row : rows) births->Execute(insert, row);
    }
    // Opening BCertUK by name works only because startMainProgram was called with recordWindows
    // set to true.
    program.window->windows().open(QStringLiteral("BCertUK"), QStringLiteral("CB"));
    return program.window;
}

const bool added = screenshots::addScene(QStringLiteral("birth-certificate.png"),
                                         QStringLiteral("the England and Wales birth certificate window on a filled record"),
                                         birthCertificate);

}  // namespace
