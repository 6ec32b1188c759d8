#pragma once
// The shared module of the main program: the one connection to the master database of the data
// folder, the recordsets that stay open on it, the record-key counter, and the public variables
// through which the windows hand context to one another. One instance lives for the whole run and
// is passed by reference to every window.

#include "core/Messages.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace core {

// The choices of the print dialog, read by the window that showed it; flags hold -1 or 0.
struct PrintChoice {
    int Printrec_ok = 0;
    int Printrec_preview = 0;
    int Printrec_current = 0;
    int Printrec_displayed = 0;
};

// The state of direct note printing: the text and how it is laid out on the page.
struct NotePrinting {
    QString Note_print_text;
    int Note_lines_per_page = 0;
    int Note_line_chars = 0;
    int Note_margin = 0;
    int Note_line_height = 0;
    QString Note_line;
    int Note_line_total = 0;
};

// A user column as the new-column dialog describes it to the window that adds it.
struct NewColumn {
    QString Newcol_name;
    QString Newcol_title;
    int Newcol_size = 0;
    QString Newcol_default;
    int Newcol_isdate = 0;
};

// The font of the certificate windows, kept in the user's settings.
struct CertificateFont {
    QString Font_name = QStringLiteral("MS Sans Serif");
    int Font_size = 8;
    int Font_bold = 0;
    int Font_italic = 0;
};

// What a window hands to the person dialogs, the note editor and the picture window it opens: the
// person or record they are about and where it came from.
struct LinkContext {
    QString Link_caption;
    QString Link_name;
    QString Link_familyref;
    QString Link_personalref;
    QString Link_participant;
    QString Link_year;
    QString Link_place;
    QString Link_county;
    QString Link_relative;
    std::int32_t Link_key = 0;
    QString Link_sourcetype;
    QString Link_formcode;
    QString Memo_subtype;
};

class TallosMod {
public:
    TallosMod();
    ~TallosMod();
    TallosMod(const TallosMod&) = delete;
    TallosMod& operator=(const TallosMod&) = delete;

    // ---- Connection to the master database ----
    std::unique_ptr<dao::Database> dbMaster;        // Data_folder + Master_db_name, shared, read-write
    std::unique_ptr<dao::Recordset> rsMasterIndex;  // dynaset on MasterIndex
    std::unique_ptr<dao::Recordset> rsControl;      // dynaset on Control; its row is the next record type
    std::unique_ptr<dao::Recordset> rsMasterKeys;   // table recordset on the single settings row

    // Opens dbMaster, rsMasterIndex and rsControl. A read-only or exclusively held file ends the
    // program after its box; any other failure shows "Open Database Error" and returns false.
    bool Open_master();
    void Open_settings();
    void Close_master();                            // never fails, also when nothing is open
    // Positions rsControl on the row of the form code; false when there is no such row. Throws when
    // the Control table cannot be searched (error 91 while the master database is closed, or the
    // engine's error), so that a failure is never taken for a missing record type.
    bool Find_control_row(const QString& code);
    std::int32_t Next_uniquekey();                  // the next record key, already saved
    // Reserves a block of count record keys at once (an import's), saved before it returns, and
    // returns the first; the block runs on from it without a gap. Atomic across programs.
    std::int32_t Next_uniquekeys(std::int32_t count);
    void Default_date_delimiter();

    // A field of the settings row (Null when it is Null); raises when the row is not open.
    QVariant settingsValue(const QString& field) const;

    // The error that made the last Open_master fail.
    ErrorInfo Last_error;

    void Set_data_changed() { Data_changed = -1; }
    void Clear_data_changed() { Data_changed = 0; }

    // How the program ends at once (a read-only master database). Tests replace it.
    std::function<void()> End_program;
    // Completes a save that a stopped program left half done (core/PendingSave.h): the master-index
    // entries of the record of that form code and key written again from the record as stored, or
    // removed when it is not there. Set by the record windows' registration.
    std::function<void(const QString& formcode, std::int32_t key)> Complete_save;

    // ---- Public variables; flags hold -1 or 0 ----
    QString Data_folder;                 // always ends in '/'
    QString App_folder;                  // always ends in '/'
    QString Master_db_name = QStringLiteral("Ruravar.mdb");
    int Program_version = 0;
    int Filelist_last = -1;
    int Find_on_open = 0;
    std::int32_t Selected_key = 0;
    QString Selected_formcode;
    QString Report_selectrange;
    PrintChoice print;                   // what the print dialog hands back to the window that asked
    QString Query_database;
    QString Query_table;

    NotePrinting note;                   // direct printing of a note
    NewColumn newcol;                    // the column the new-column dialog describes
    CertificateFont font;                // the font of the certificate windows

    int Suppress_grid_error = 0;
    int Abort_flag = 0;
    int Data_changed = 0;
    int Cancel_flag = 0;
    QString Last_goto;
    int Toolbar_index = 0;

    LinkContext link;                    // the person or record a window hands to the dialog it opens
};

}  // namespace core
