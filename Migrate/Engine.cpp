#include "Migrate/Engine.h"

#include "Migrate/Pictures.h"
#include "Migrate/Resume.h"
#include "Migrate/Translate.h"
#include "core/ErrorText.h"
#include "core/Files.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/Sql.h"
#include "dao/Workspace.h"
#include "datactl/Values.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/TextLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <limits>

namespace migrate {

namespace {

const QString kImportErrorTitle = QStringLiteral("An import error has occurred.");
const QString kSlowErrorTitle = QStringLiteral("Slow import error");
const QString kFastErrorTitle = QStringLiteral("Fast Import Error");

// Records saved between two commits of a record-by-record copy. Each record is saved on its own;
// the commits only spare the disk a flush per record.
constexpr int kRecordsPerCommit = 500;

bool isTextField(int type) { return type == dao::dbText || type == dao::dbMemo; }

// An old value as the copy stores it: text without leading and trailing blanks, empty for Null;
// a date stays a date for its conversion.
QVariant copiedValue(const QVariant& value, int type) {
    if (!value.isValid() || value.isNull()) return QString();
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) return value;
    return datactl::valueText(value, type).trimmed();
}

bool plainFileName(const QString& name) {
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QChar(0));
}

}  // namespace

Engine::Engine(Host& host) : m_host(host) {}
Engine::~Engine() = default;

QString Engine::oldDatabasePath(const QString& Db) const {
    if (!plainFileName(Db)) throw dao::makeError(dao::errInvalidFileName, QStringLiteral("DAO.Workspace"));
    return core::findFile(Old_folder, Db);
}

QString Engine::newDatabasePath(const QString& Db) const {
    if (!plainFileName(Db)) throw dao::makeError(dao::errInvalidFileName, QStringLiteral("DAO.Workspace"));
    return core::findFile(New_folder, Db);
}

void Engine::pump() {
    m_host.pumpEvents();
    if (afterPump) afterPump();
}

namespace {

// Why a database or table could not be read; empty for a database file or a table that is not
// there at all, which a version-1 set may lack: nothing is left behind then.
QString whyUnreadable(const std::exception& error) {
    const auto* daoError = dynamic_cast<const dao::DaoError*>(&error);
    if (daoError && (daoError->number == dao::errFileNotFound || daoError->number == dao::errInputTableNotFound)) return QString();
    const QString why = daoError ? QString::number(daoError->number) + QLatin1Char(' ') + daoError->description : QString::fromUtf8(error.what());
    return why.isEmpty() ? QStringLiteral("it cannot be read") : why;
}

}  // namespace

long Engine::Recordcount(const QString& Db, const QString& Tb, QString* whyNot) {
    try {
        return OldDatabase::open(Db)->rowCount(Tb);
    } catch (const std::exception& e) {
        // A database or table that cannot be read has nothing to copy; the caller is told why.
        if (whyNot) *whyNot = whyUnreadable(e);
        return 0;
    }
}

// The pictures' records are the rows of their two old tables together, so a names table that is
// empty still has its pictures copied. When the two cannot be read together, the count is the old
// row's own table's, and the copy then says why it cannot read them.
long Engine::Picturecount(const QString& Db, const QString& Tb, QString* whyNot) {
    try {
        const auto db = OldDatabase::open(Db);
        auto rows = oldPictureRows(*db);
        long n = 0;
        while (rows->next()) ++n;
        return n;
    } catch (const std::exception&) {
        return Recordcount(Db, Tb, whyNot);
    }
}

void Engine::notRead(const QString& why, long records) {
    if (!oldRow) return;
    m_notRead.push_back({oldRow->Description + QStringLiteral(" (") + oldRow->Db + QStringLiteral(", table ") + oldRow->Tb + QLatin1Char(')'),
                         why, records});
}

namespace {

// What stands where the old master database was sought, when it could not be read as one: no file,
// a file that is no database, or a database that is not the master of a version-1 set.
QString oldMasterFound(const QString& folder, const QString& path, const OldDatabase* opened, const std::exception& error) {
    const QString file = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) return QStringLiteral("There is no Ruravar.mdb in %1.").arg(QDir::toNativeSeparators(folder));
    const auto* daoError = dynamic_cast<const dao::DaoError*>(&error);
    if (!opened) {
        return QStringLiteral("%1 is there, but it is not a database that can be read: %2")
            .arg(file, daoError ? daoError->description : QString::fromUtf8(error.what()));
    }
    QStringList tables;
    try {
        tables = opened->tableNames();
    } catch (const std::exception&) {
    }
    if (daoError && daoError->number == dao::errInputTableNotFound) {
        constexpr int kNamed = 8;
        QString named = tables.mid(0, kNamed).join(QStringLiteral(", "));
        if (tables.size() > kNamed) named += QStringLiteral(" and %1 more").arg(tables.size() - kNamed);
        return QStringLiteral("%1 is a database, but not the master database of a version-1 set: it has no Control table. "
                              "Its tables: %2.")
            .arg(file, tables.isEmpty() ? QStringLiteral("none") : named);
    }
    return QStringLiteral("%1 is a database, but its Control table could not be read as a version-1 set's: %2")
        .arg(file, daoError ? daoError->description : QString::fromUtf8(error.what()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The driver

void Engine::run() {
    if (m_running) return;
    m_running = true;
    const auto notRunning = qScopeGuard([this] { m_running = false; });
    Abort_run = 0;
    m_exitRequested = false;
    m_notRead.clear();
    m_host.setAbortEnabled(true);
    wsMigrate = std::make_unique<dao::Workspace>();

    m_host.setStatus(QStringLiteral("Opening Old Master Database"));
    const bool haveRow = m_host.firstRow();
    const QString oldMaster = core::findFile(Old_folder, QStringLiteral("Ruravar.mdb"));
    try {
        dbOldMaster = OldDatabase::open(oldMaster);
        rsOldControl.clear();
        auto rows = dbOldMaster->read(QStringLiteral("Control"));
        auto text = [&](const char* name) { return rows->value(QString::fromLatin1(name)).toString(); };
        while (rows->next()) rsOldControl.push_back({text("Code"), text("Db"), text("Tb"), text("Description")});
    } catch (const std::exception& e) {
        // Without the old master nothing can be found; the run stops, and closes what it opened.
        // Nothing ran, so no "Finished" box follows; the status line keeps saying what failed,
        // and the window is ready for another folder. Under the box's first line stands what was
        // found in the folder's place.
        const QString found = oldMasterFound(Old_folder, oldMaster, dbOldMaster.get(), e);
        dbOldMaster.reset();
        const QString failed = QStringLiteral("Could not find OLD Ruravar database in ") + QDir::toNativeSeparators(Old_folder);
        m_host.setStatus(failed);
        ui::MsgBox(QStringLiteral("Could not find OLD Ruravar database") + QStringLiteral("\r\n\r\n") + found,
                   ui::vbOKOnly + ui::vbCritical, QStringLiteral("MIGRATE CANNOT PROCEED"));
        closeRun(false);
        m_host.setStatus(failed);
        return;
    }
    pump();
    try {
        Open_new_master(*this);
        m_host.setStatus(QStringLiteral("Running ....."));
    } catch (const dao::DaoError& e) {
        // The records are still copied; nothing is indexed, which this one message and the end box say.
        Close_master(*this);
        if (e.number == dao::errFileNotFound) {
            ui::MsgBox(QStringLiteral("The Master Index cannot be written: ") + e.description + QStringLiteral(" '") +
                           New_folder + QStringLiteral("Ruravar.mdb'"),
                       ui::vbOKOnly + ui::vbCritical, QStringLiteral("Error writing Master Index"));
        } else if (handleRunError(e.number, e.description) == AfterError::EndRun) {
            closeRun(true);
            return;
        }
    }
    startKeyCounter();

    for (bool have = haveRow && m_host.firstRow(); have; have = m_host.nextRow()) {
        try {
            rowSteps();
        } catch (const dao::DaoError& e) {
            if (handleRunError(e.number, e.description) == AfterError::EndRun) break;
        } catch (const std::exception& e) {
            if (handleRunError(5, QString::fromUtf8(e.what())) == AfterError::EndRun) break;
        }
        // Row end.
        pump();
        if (m_exitRequested) break;
        if (Abort_run && ui::MsgBox(QStringLiteral("Are you sure?"), ui::vbYesNo, QStringLiteral("ABORT MIGRATION")) ==
                             ui::Answer::Yes)
            break;
        Abort_run = 0;
    }
    closeRun(!m_exitRequested);
}

bool Engine::findOldRow(const QString& code, const QString& tb) {
    // The engine compared these texts without regard to case.
    auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    for (const auto& row : rsOldControl) {
        if (!same(row.Code, Old_code)) continue;
        if (Old_code == QLatin1String("CS") && !same(row.Tb, tb)) continue;
        if (Old_code == QLatin1String("ML") &&
            !same(row.Tb, code == QLatin1String("AC") ? QStringLiteral("Correspondants") : QStringLiteral("ActivityLog")))
            continue;
        oldRow = &row;
        return true;
    }
    oldRow = nullptr;
    return false;
}

void Engine::rowSteps() {
    const QString code = m_host.rowColumn(QStringLiteral("Code"));
    Old_code = Translate_code(code);
    // The old row of such a code is another record type's, whose records are copied under their
    // own new code; copying them here as well would put them in two tables under one key.
    if (Code_of_another_type(code)) {
        oldRow = nullptr;
        return;
    }
    if (!findOldRow(code, m_host.rowColumn(QStringLiteral("Tb")))) return;

    long n = 0;
    QString whyNot;
    try {
        n = code == QLatin1String("JM") ? Picturecount(oldDatabasePath(oldRow->Db), oldRow->Tb, &whyNot)
                                        : Recordcount(oldDatabasePath(oldRow->Db), oldRow->Tb, &whyNot);
    } catch (const dao::DaoError& e) {
        n = 0;   // a name that is no plain file name counts as a table that cannot be read
        whyNot = QString::number(e.number) + QLatin1Char(' ') + e.description;
    }
    m_host.setStatus(oldRow->Description + QStringLiteral(" read ") + QString::number(n) + QStringLiteral(" records."));
    // A table that is there but cannot be read is not passed over in silence: the end names it.
    if (!whyNot.isEmpty()) notRead(whyNot, -1);
    if (n == 0) return;
    m_oldRecords = n;

    const auto closeNew = qScopeGuard([this] { dbNew.reset(); });
    dbNew = wsMigrate->OpenDatabase(newDatabasePath(m_host.rowColumn(QStringLiteral("Db"))));
    if (code == QLatin1String("MK") || code == QLatin1String("MU")) {
        Fast_transfer();
    } else if (code != QLatin1String("MS")) {
        Slow_transfer(code);
    }
}

Engine::AfterError Engine::handleRunError(int number, const QString& description) {
    if (number == dao::errFileNotFound) return AfterError::RowEnd;
    m_host.setStatus(QStringLiteral("Error importing table ") + m_host.rowColumn(QStringLiteral("Tb")));
    if (number == core::errObjectNotSet) {
        ui::MsgBox(QStringLiteral("Could not find OLD Ruravar database"), ui::vbOKOnly + ui::vbCritical,
                   QStringLiteral("MIGRATE CANNOT PROCEED"));
        return AfterError::EndRun;
    }
    const ui::Answer answer = ui::MsgBox(QString::number(number) + QLatin1Char(' ') + description,
                                         ui::vbOKCancel + ui::vbQuestion, kImportErrorTitle);
    if (number == core::errSearchTextNotFound || answer == ui::Answer::Cancel) return AfterError::EndRun;
    return AfterError::RowEnd;
}

void Engine::closeRun(bool finishedBox) {
    moveMasterKeyCounter();
    Close_master(*this);
    rsNew.reset();
    rsOld.reset();
    dbOld.reset();
    dbNew.reset();
    dbOldMaster.reset();
    rsOldControl.clear();
    oldRow = nullptr;
    if (wsMigrate) {
        try {
            wsMigrate->Close();
        } catch (const std::exception&) {
            // Closing rolls back what no copy committed; the databases are closed either way.
        }
        wsMigrate.reset();
    }
    m_host.setAbortEnabled(false);
    m_host.setStatus(QStringLiteral("Waiting ......"));
    Records_copied = 0;
    m_host.showCount(0);
    if (finishedBox) {
        QString finished = QStringLiteral("Migration Utility has Finished");
        if (master.notBuilt) finished += QStringLiteral("\r\n\r\nThe Master Index was not built.");
        // Every table that was not read whole, why, and how many of its records were left behind.
        if (!m_notRead.empty()) {
            finished += QStringLiteral("\r\n\r\nThese tables were not read, and their records were not copied:");
            long notCopied = 0;
            bool uncounted = false;
            for (const TableNotRead& t : m_notRead) {
                finished += QStringLiteral("\r\n") + t.table + QStringLiteral(": ") + t.why;
                if (t.records >= 0) notCopied += t.records;
                else uncounted = true;
            }
            finished += QStringLiteral("\r\n\r\nRecords not copied: ");
            if (!uncounted) finished += QString::number(notCopied);
            else if (notCopied == 0) finished += QStringLiteral("all those of the tables above, which could not be counted");
            else finished += QString::number(notCopied) + QStringLiteral(", besides all those of the tables that could not be counted");
        }
        ui::MsgBox(finished);
    }
    master.notBuilt = false;
    m_notRead.clear();
    ui::SetPointer(ui::Pointer::Default);
}

// Generated keys start above every key the two installations already hold, so a key is never
// given twice: neither to a record that kept its old key nor by the main program's counter later.
void Engine::startKeyCounter() {
    qint64 highest = qint64(Key_counter) - 1;
    auto consider = [&](const OldDatabase& db, const QString& table) {
        try {
            for (const auto& f : db.fields(table))
                if (f.name.compare(QLatin1String("Uniquekey"), Qt::CaseInsensitive) == 0)
                    highest = std::max(highest, db.highestValue(table, f.name));
        } catch (const std::exception&) {
            // A table that cannot be read is not copied either, so its keys cannot clash.
        }
    };
    for (const auto& row : rsOldControl) {
        try {
            consider(*OldDatabase::open(oldDatabasePath(row.Db)), row.Tb);
        } catch (const std::exception&) {
            // As above: nothing is copied from a database that cannot be opened.
        }
    }
    try {
        auto control = OldDatabase::open(core::findFile(New_folder, QStringLiteral("Ruravar.mdb")));
        auto rows = control->read(QStringLiteral("Control"));
        while (rows->next()) {
            try {
                consider(*OldDatabase::open(newDatabasePath(rows->value(QStringLiteral("Db")).toString())),
                         rows->value(QStringLiteral("Tb")).toString());
            } catch (const std::exception&) {
                // A new database that cannot be opened receives no records in this run.
            }
        }
    } catch (const std::exception&) {
        // Without a new master there is nothing to copy into.
    }
    highest = std::min<qint64>(highest, std::numeric_limits<std::int32_t>::max() - 1);
    Key_counter = static_cast<std::int32_t>(highest + 1);
}

// The main program draws its keys from the counter of MasterKeys: it is moved past the last key given.
void Engine::moveMasterKeyCounter() {
    try {
        auto db = dao::OpenDatabase(core::findFile(New_folder, QStringLiteral("Ruravar.mdb")));
        const qint64 last = qint64(Key_counter) - 1;
        db->Execute(QStringLiteral("UPDATE MasterKeys SET Uniquekey = ? WHERE Uniquekey Is Null Or Uniquekey < ?"),
                    {QVariant(last), QVariant(last)});
    } catch (const std::exception&) {
        // Without a new master or its settings row there is no counter to move.
    }
}

// ---------------------------------------------------------------------------------------------
// Table transfer

void Engine::Fast_transfer() {
    const QString newTb = m_host.rowColumn(QStringLiteral("Tb"));
    try {
        dao::Transaction txn(*wsMigrate);
        // The row the new set was made with (Basemaker's defaults) lends its values to the fields
        // the old table lacks: a version-1 settings row of two fields leaves no option Null.
        QHash<QString, QVariant> made;
        {
            auto first = dbNew->OpenRecordset(newTb, dao::dbOpenTable);
            if (!first->isEOF())
                for (int i = 0; i < first->Fields().Count(); ++i) made.insert(first->Fields(i).Name().toLower(), first->Fields(i).Value());
        }
        dbNew->Execute(QStringLiteral("Delete * from ") + dao::quoteName(newTb));
        // Columns are matched by name, as the engine's INSERT INTO ... SELECT * does.
        auto old = OldDatabase::open(oldDatabasePath(oldRow->Db));
        auto rows = old->read(oldRow->Tb);
        const auto& newFields = dbNew->TableDefs(newTb).Fields();
        QStringList names, marks;
        QSet<QString> given;
        for (const auto& f : rows->fields()) {
            if (!newFields.contains(f.name)) throw dao::makeError(dao::errUnknownInsertField, QStringLiteral("DAO.Database"), {f.name});
            names << dao::quoteName(newFields.Item(f.name).Name());
            marks << QStringLiteral("?");
            given.insert(f.name.toLower());
        }
        QVariantList lent;
        for (int i = 0; i < newFields.Count(); ++i) {
            const QString name = newFields.Item(i).Name();
            const QVariant value = made.value(name.toLower());
            if (given.contains(name.toLower()) || value.isNull()) continue;
            names << dao::quoteName(name);
            marks << QStringLiteral("?");
            lent << value;
        }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(dao::quoteName(newTb), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        const int count = static_cast<int>(rows->fields().size());
        while (rows->next()) {
            QVariantList values;
            for (int i = 0; i < count; ++i) values << rows->value(i);
            dbNew->Execute(insert, values + lent, dao::dbFailOnError);
        }
        txn.commit();
    } catch (const dao::DaoError& e) {
        m_host.setStatus(QStringLiteral("Error importing table ") + oldRow->Tb + QStringLiteral(" into ") + newTb);
        ui::MsgBox(QString::number(e.number) + QLatin1Char('-') + e.description, ui::vbOKOnly + ui::vbQuestion,
                   kFastErrorTitle);
        notRead(QString::number(e.number) + QLatin1Char(' ') + e.description, m_oldRecords);   // the copy is all or nothing
    }
}

void Engine::slowImportError(int number, const QString& description) {
    m_host.setStatus(QStringLiteral("Error importing table ") + oldRow->Tb + QStringLiteral(" into ") +
                     m_host.rowColumn(QStringLiteral("Tb")));
    ui::MsgBox(QString::number(number) + QLatin1Char('-') + description, ui::vbOKOnly + ui::vbQuestion, kSlowErrorTitle);
}

void Engine::storeField(const QString& name, const QVariant& value) { storeField(rsNew->Fields(name), value); }

void Engine::storeField(dao::Field& field, const QVariant& value) {
    const bool empty = value.typeId() == QMetaType::QString && value.toString().isEmpty();
    if (!isTextField(field.Type())) {
        // An empty old value leaves a number, date or Yes/No field Null (or its default), rather
        // than an empty text that such a field cannot hold.
        if (empty) {
            if (!field.Required()) field = QVariant();
            return;
        }
        if (field.Type() == dao::dbBoolean && value.typeId() == QMetaType::QString) {
            const QString t = value.toString();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) { field = -1; return; }
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) { field = 0; return; }
        }
    }
    field = value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value;
}

void Engine::Slow_transfer(const QString& cd) {
    const QString newDb = m_host.rowColumn(QStringLiteral("Db"));
    const QString newTb = m_host.rowColumn(QStringLiteral("Tb"));
    if (Recordcount(newDatabasePath(newDb), newTb) > 0) {
        ui::MsgBox(m_host.rowColumn(QStringLiteral("Description")) + QStringLiteral(" already has data?"),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Possible duplicate run"));
        return;
    }
    int inBatch = 0;
    bool batchOpen = false;
    long saved = 0;
    const auto closing = qScopeGuard([&] {
        if (rsNew && rsNew->EditMode() != dao::dbEditNone) {
            try {
                rsNew->CancelUpdate();
            } catch (const std::exception&) {
                // The pending record is dropped whatever the engine says about it.
            }
        }
        if (batchOpen) {
            try {
                wsMigrate->CommitTrans();
            } catch (const std::exception&) {
                // Nothing more can be kept of a batch the engine will not commit.
            }
        }
        rsNew.reset();
        rsOld.reset();
        dbOld.reset();
    });
    try {
        dbOld = OldDatabase::open(oldDatabasePath(oldRow->Db));
        rsOld = cd == QLatin1String("JM") ? oldPictureRows(*dbOld) : dbOld->read(oldRow->Tb);
        rsNew = dbNew->OpenRecordset(newTb, dao::dbOpenTable);
        Records_copied = 0;
        m_host.showCount(0);
        pump();
        ui::SetPointer(ui::Pointer::Hourglass);

        const auto& oldFields = rsOld->fields();
        const int oldCount = static_cast<int>(oldFields.size());
        const bool relative = m_host.relativeTicked();
        // The pictures come from a join whose two tables both have a Uniquekey; the record's key is
        // the one of the old row's own table (of Names when that row names neither), and the other
        // table's is not copied. A picture met by several names is one record per name, and a key
        // met again is replaced by a generated one, so that no two records share a key. A row without
        // that table's half (a name without a picture, or a picture without a name) has a Null key
        // there and is given a generated one.
        const bool join = cd == QLatin1String("JM");
        QString keyTable;
        if (join) {
            keyTable = QStringLiteral("Names");
            for (const QString& t : {QStringLiteral("Names"), QStringLiteral("Pictures")})
                if (oldRow->Tb.compare(t, Qt::CaseInsensitive) == 0) keyTable = t;
            keyTable += QLatin1Char('.');
        }
        const PictureColumns pictureColumns = join ? PictureColumns::of(oldFields) : PictureColumns{};
        QSet<QString> keysGiven;
        std::unique_ptr<dao::Recordset> rsPictures;
        if (join) rsPictures = dbNew->OpenRecordset(QStringLiteral("Pictures"), dao::dbOpenTable);
        // Each old field's name as the copy sees it, its new name and the new field it goes to (-1
        // for none: its value is dropped), worked out once for the table.
        struct Route {
            QString oldName, newName;
            int target = -1;
        };
        std::vector<Route> routes(static_cast<std::size_t>(oldCount));
        for (int i = 0; i < oldCount; ++i) {
            Route& route = routes[static_cast<std::size_t>(i)];
            route.oldName = oldFields[static_cast<std::size_t>(i)].name;
            if (join && route.oldName.startsWith(keyTable, Qt::CaseInsensitive)) route.oldName = route.oldName.mid(keyTable.size());
            route.newName = Translate_fieldname(cd, route.oldName, relative);
            route.target = rsNew->Fields().indexOf(route.newName);
        }
        while (rsOld->next()) {
            if (!batchOpen) {
                wsMigrate->BeginTrans();
                batchOpen = true;
            }
            ++Records_copied;
            m_host.showCount(Records_copied);
            rsNew->AddNew();
            auto& newFields = rsNew->Fields();
            for (int i = 1; i < newFields.Count(); ++i)
                if (isTextField(newFields[i].Type())) newFields[i] = QString();
            for (int i = 0; i < oldCount; ++i) {
                const Route& route = routes[static_cast<std::size_t>(i)];
                Old_fieldname = route.oldName;
                New_fieldname = route.newName;
                const int type = oldFields[static_cast<std::size_t>(i)].type;
                // The picture itself goes to the Pictures table below, not into the record.
                if (join && i == pictureColumns.image) continue;
                Field_value = copiedValue(rsOld->value(i), type);
                Field_value = Convert_field(cd, type, Old_fieldname, Field_value, Key_counter);
                if (join && Old_fieldname == QLatin1String("Uniquekey")) {
                    if (keysGiven.contains(Field_value.toString())) Field_value = QVariant::fromValue<qint32>(Key_counter++);
                    keysGiven.insert(Field_value.toString());
                }
                if (route.target < 0) continue;   // the new table has no such field: the value is dropped
                try {
                    storeField(rsNew->Fields()[route.target], Field_value);
                } catch (const dao::DaoError& e) {
                    if (e.number != dao::errFieldTooSmall) throw;
                    slowImportError(e.number, e.description);
                }
            }
            Final_mods(cd);
            OldPicture picture;
            if (join) {
                picture = pictureOf(*rsOld, pictureColumns, Old_folder);
                // The record's picture flag, which opens the picture window, where the table has one.
                if (!picture.image.isEmpty()) resumeNext([&] { storeField(QStringLiteral("Imageflag"), QStringLiteral("X")); });
            }
            rsNew->Update();
            ++saved;
            rsNew->setBookmark(rsNew->LastModified());
            if (join && !picture.isEmpty()) Copy_picture(*rsPictures, picture);
            Master_index(*this, cd);
            if (++inBatch >= kRecordsPerCommit) {
                wsMigrate->CommitTrans();
                batchOpen = false;
                inBatch = 0;
            }
            pump();
            if (m_exitRequested) break;
            if (Abort_run && ui::MsgBox(QStringLiteral("Are you sure?"), ui::vbYesNo,
                                        QStringLiteral("ABORT THIS FORM MIGRATION")) == ui::Answer::Yes)
                break;
            Abort_run = 0;
        }
    } catch (const dao::DaoError& e) {
        slowImportError(e.number, e.description);
        // The table is abandoned here: the records after the last one saved are not copied.
        notRead(QString::number(e.number) + QLatin1Char(' ') + e.description, std::max(0L, m_oldRecords - saved));
    }
}

}  // namespace migrate

namespace migrate {

// The picture of the record just saved, as the picture window finds it: the row of the record's
// key in the Pictures table of its database. A caption left empty takes the picture's file name.
// The record is kept whatever becomes of its picture; a picture that cannot be written says so.
void Engine::Copy_picture(dao::Recordset& rsPictures, const OldPicture& picture) {
    try {
        rsPictures.AddNew();
        rsPictures.Fields(QStringLiteral("Uniquekey")) = rsNew->Fields(QStringLiteral("Uniquekey")).Value();
        if (!picture.image.isEmpty()) {
            rsPictures.Fields(QStringLiteral("Image")) = picture.image;
            rsPictures.Fields(QStringLiteral("Imageflag")) = QStringLiteral("X");
        }
        dao::Field& caption = rsPictures.Fields(QStringLiteral("Imagecaption"));
        QString text = picture.caption.isEmpty() ? picture.fileName : picture.caption;
        if (caption.Size() > 0) text = ui::leftCharacters(text, caption.Size());
        caption = text;
        rsPictures.Update();
    } catch (const dao::DaoError& e) {
        resumeNext([&] { rsPictures.CancelUpdate(); });   // fails only when nothing was pending
        slowImportError(e.number, e.description);
    }
}

}  // namespace migrate
