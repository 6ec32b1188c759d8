// The correspondents window (Address, code AC) in the main window, with a few correspondents and the
// activities of the one shown.

#include "../RecordScenes.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "records/certificates/Address.h"

namespace {

// The main program starts with the record windows registered, because the correspondents window is
// opened below by name through the main window's window list. A null window means the data folder
// did not open, and run then reports that the scene made no window.
QWidget* addressBook(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage, true);
    if (!program.window) return nullptr;
    {
        // The database handle belongs to this block, so it goes out of scope after the inserts and
        // before the correspondents window is opened.
        auto db = dao::OpenDatabase(stage.dataFolder() + QStringLiteral("Deruzir.mdb"));
        struct Entry { const char* reference; const char* organisation; const char* name; const char* town; const char* county; };
        const Entry entries[] = {{"BAK01", "Baker William Thomas", "William Thomas Baker", "Tenterden", "Kent"},
                                 {"OBR01", "O'Brien Mary", "Mary O'Brien", "Cork", "Co. Cork"},
                                 {"WAR01", "Ward James", "James Ward", "Hull", "Yorkshire"}};
        // Each entry becomes one Correspondents row, with its ten values bound in the order of the
        // column list. Address, country, email and notes are the same for every row. SelectToPrint
        // is -1 for OBR01 alone and 0 for the other two.
        for (const Entry& e : entries)
            db->Execute(QStringLiteral("INSERT INTO Correspondents (Reference, Organisation, Contactname, Address1, Town, County, "
                                       "Country, Email, Notes, SelectToPrint) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {QString::fromLatin1(e.reference), QString::fromLatin1(e.organisation), QString::fromLatin1(e.name),
                         QStringLiteral("1 Church Lane"), QString::fromLatin1(e.town), QString::fromLatin1(e.county),
                         QStringLiteral("England"), QStringLiteral("family@example.org"),
                         QStringLiteral("Baker and Ward families of the Weald"), qstrcmp(e.reference, "OBR01") == 0 ? -1 : 0});
        // All three activities are logged against BAK01, with the file reference and page fixed in
        // the SQL; only the date and the activity text are bound.
        const std::pair<const char*, const char*> activities[] = {
            {"12 Mar 2024", "Wrote asking for the 1851 household"}, {"02 Apr 2024", "Reply with copies of the baptisms"},
            {"20 May 2024", "Sent our Baker tree in return"}};
        for (const auto& [date, activity] : activities)
            db->Execute(QStringLiteral("INSERT INTO ActivityLog (Reference, [Date], Activity, Filereference, Pagereference) "
                                       "VALUES ('BAK01', ?, ?, 'Baker file', '3')"),
                        {QString::fromLatin1(date), QString::fromLatin1(activity)});
    }
    // The main window is returned rather than the child window, so the picture takes in the whole
    // frame with the correspondents window inside it.
    program.window->windows().open(QStringLiteral("Address"), QStringLiteral("AC"));
    return program.window;
}

// Initialising this flag adds the scene to the registry, where --list and run look it up by
// picture name.
const bool added = screenshots::addScene(QStringLiteral("address-book.png"),
                                         QStringLiteral("the correspondents window with a few correspondents and their activities"),
                                         addressBook);

}  // namespace
