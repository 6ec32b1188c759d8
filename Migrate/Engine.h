#pragma once
// The migration run: the state that one run of the migration window holds, the driver that walks
// the record types of the new master's Control table, the two ways of copying a table, and the
// fix-ups of each copied record. The window supplies what it shows and where the rows come from
// through Host; every box goes through the dialog layer.

#include "Migrate/MasterIndexBuilders.h"
#include "Migrate/OldDatabase.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dao {
class Database;
class Field;
class Recordset;
class Workspace;
}  // namespace dao

namespace migrate {

// What the run needs of its window.
class Host {
public:
    virtual ~Host() = default;
    virtual void setStatus(const QString& text) = 0;          // the status line
    virtual void showCount(std::int32_t count) = 0;            // the record counter
    virtual void setAbortEnabled(bool enabled) = 0;
    virtual bool relativeTicked() const = 0;                   // "Put Relative into Personal Reference Field"
    // The rows of the new Control table as the grid presents them.
    virtual bool firstRow() = 0;                               // false when there is none
    virtual bool nextRow() = 0;                                // false past the last
    virtual QString rowColumn(const QString& name) const = 0;  // a column of the current row
    virtual void pumpEvents() = 0;                             // lets window events run
};

// A row of the old master's Control table.
struct OldControlRow {
    QString Code, Db, Tb, Description;
};

struct OldPicture;

class Engine {
public:
    explicit Engine(Host& host);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One run over every row of the grid. Does nothing while a run is going on.
    void run();
    bool running() const { return m_running; }
    // Asks the run to stop at the next record boundary, close everything and end (Exit mid-run).
    void requestExit() { m_exitRequested = true; }
    bool exitRequested() const { return m_exitRequested; }

    // ---- The state of a run ----
    std::unique_ptr<dao::Workspace> wsMigrate;
    std::unique_ptr<OldDatabase> dbOldMaster;
    std::vector<OldControlRow> rsOldControl;     // the old master's Control rows
    const OldControlRow* oldRow = nullptr;       // the old row of the current new row
    std::unique_ptr<OldDatabase> dbOld;
    std::unique_ptr<OldRows> rsOld;
    std::unique_ptr<dao::Database> dbNew;
    std::unique_ptr<dao::Recordset> rsNew;
    int Abort_run = 0;                           // -1 once "Abort Run" was pressed
    QString New_folder;                          // the version-2 folder, ending in '/'
    QString Old_folder;                          // the version-1 folder, ending in '/'
    QString Old_code;
    QString Old_fieldname, New_fieldname;
    QVariant Field_value;
    std::int32_t Records_copied = 0;
    std::int32_t Key_counter = 500000;           // the next generated Uniquekey
    NewMaster master;                            // the new master as the index builders use it

    // ---- Procedures ----
    // The number of records of a table of a database file; 0 when it cannot be read, and then why
    // in whyNot (empty for a database file or table that is not there at all).
    static long Recordcount(const QString& Db, const QString& Tb, QString* whyNot = nullptr);
    // The number of records the pictures' copy reads from a database file (see oldPictureRows).
    static long Picturecount(const QString& Db, const QString& Tb, QString* whyNot = nullptr);
    void Fast_transfer();
    void Slow_transfer(const QString& cd);
    void Final_mods(const QString& cd);
    void Correspondents_address();
    // Writes the picture of the record on which rsNew stands into its database's Pictures table.
    void Copy_picture(dao::Recordset& rsPictures, const OldPicture& picture);

    // Paths of the databases that Control rows name. A name that is not a plain file name is
    // refused with 3055.
    QString oldDatabasePath(const QString& Db) const;
    QString newDatabasePath(const QString& Db) const;

    // A column of the grid's current Control row, as text.
    QString gridColumn(const QString& name) const { return m_host.rowColumn(name); }

    // Called after each event pump of a run; tests press buttons from here.
    std::function<void()> afterPump;

private:
    enum class AfterError { RowEnd, EndRun };
    void rowSteps();
    AfterError handleRunError(int number, const QString& description);
    void pump();
    void startKeyCounter();
    void moveMasterKeyCounter();
    void closeRun(bool finishedBox);
    bool findOldRow(const QString& code, const QString& tb);
    void storeField(const QString& name, const QVariant& value);
    void storeField(dao::Field& field, const QVariant& value);
    void slowImportError(int number, const QString& description);

    // A table the run could not read whole, and why; the end of the run names each.
    struct TableNotRead {
        QString table;   // its description, database and table
        QString why;
        long records = -1;   // the records it holds that were not copied; -1 when they cannot be counted
    };
    void notRead(const QString& why, long records);

    Host& m_host;
    std::vector<TableNotRead> m_notRead;
    long m_oldRecords = 0;   // the records of the old table being copied, as counted
    bool m_running = false;
    bool m_exitRequested = false;
};

}  // namespace migrate
