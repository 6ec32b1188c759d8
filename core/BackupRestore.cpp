#include "core/BackupRestore.h"

#include "core/Files.h"
#include "core/PublishedIndex.h"
#include "core/Steps.h"
#include "files/FolderLock.h"
#include "files/ReplaceFile.h"
#include "dao/Database.h"
#include "dao/ErrorNumbers.h"
#include "dao/Recordset.h"
#include "dao/Field.h"
#include "dao/Workspace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace core {

namespace {

const char* const kControlFiles[] = {"Db", "LayoutFile", "Indexreport", "Detailreport", "Specialreport",
                                     "Otherreport", "Fifthreport"};

// Names of files that the Control rows give: databases, layouts and reports. A master database
// that cannot be read throws: a list without those files would leave them out of the backup.
QStringList namedByControl(const QString& masterPath) {
    QStringList names;
    auto db = dao::OpenDatabase(masterPath, false, true);
    auto rs = db->OpenRecordset(QStringLiteral("Control"), dao::dbOpenSnapshot);
    for (; !rs->isEOF(); rs->MoveNext()) {
        for (const char* column : kControlFiles) {
            const QString name = rs->Fields(QString::fromLatin1(column)).Value().toString().trimmed();
            // Plain file names only: a row cannot send the backup outside the data folder.
            if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                name == QStringLiteral(".."))
                continue;
            names << name;
        }
    }
    return names;
}

// The files of the folder a backup takes, the Control rows read from controlSource.
QStringList filesOfFolder(const QString& folder, const QString& masterDbName, const QString& controlSource) {
    QStringList candidates{masterDbName};
    candidates << namedByControl(controlSource);
    const QDir dir(folder);
    const QStringList patterns{QStringLiteral("Gen*.mdb"), QStringLiteral("Lay*.grx"), QStringLiteral("Book.bmp")};
    for (const QString& name : dir.entryList(patterns, QDir::Files, QDir::Name)) candidates << name;
    QStringList files;
    QStringList seen;   // lower-case names: one entry per file however it is spelt
    for (const QString& name : candidates) {
        const QString path = findFile(folder, name);
        const QFileInfo info(path);
        if (!info.isFile()) continue;
        const QString key = info.fileName().toLower();
        if (seen.contains(key)) continue;
        seen << key;
        files << info.absoluteFilePath();
    }
    return files;
}

bool isDatabase(const QString& path) { return path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive); }

}  // namespace

QStringList backupFileList(const QString& dataFolder, const QString& masterDbName) {
    const QString folder = withSlash(dataFolder);
    return filesOfFolder(folder, masterDbName, findFile(folder, masterDbName));
}

StagingFolder::~StagingFolder() {
    // Removed while still locked, so no other program takes it for a leftover meanwhile.
    m_dir.reset();
    m_lock.reset();
}

namespace {

// ".<folder>-restore-": the start of every staging folder's name beside folder.
QString stagingPrefix(const QString& folder) {
    return QStringLiteral(".") + QFileInfo(QDir::cleanPath(folder)).fileName() + QStringLiteral("-restore-");
}

QString parentOf(const QString& folder) { return QFileInfo(QDir::cleanPath(folder)).absolutePath(); }

// How long an open waits for another program's swap to end, a swap for another's, and a backup
// for either.
constexpr int kSwapWaitMs = 10000;

// One file of a swap: the new file in the staging folder, its place in the data folder, and the
// name the old file there is kept under until the new one is in (empty when there was none). The
// size and checksum are the new file's as it was staged; a journal written before they were
// recorded has neither (size -1).
struct Move {
    QString source;
    QString target;
    QString aside;
    qint64 size = -1;
    QByteArray checksum;
};

struct Journal {
    QString staging;
    // Every new file was verified in its place: all that is left is to remove the old ones.
    bool finished = false;
    std::vector<Move> moves;
};

QString journalPath(const QString& folder) { return withSlash(folder) + kSwapJournalName; }

// Tells one file from another, not a guard against forgery. Empty when the file cannot be read.
QByteArray checksumOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex();
}

// The journal names the data folder's files relative to it, so that it holds wherever the folder is
// opened from, and the new files by their full paths in the staging folder. Written whole and
// synced, and the folder synced, before anything it describes is done.
bool writeJournal(const QString& folder, const Journal& journal) {
    const QDir dir(folder);
    QJsonArray list;
    for (const Move& m : journal.moves)
        list.append(QJsonObject{{QStringLiteral("source"), m.source},
                                {QStringLiteral("target"), dir.relativeFilePath(m.target)},
                                {QStringLiteral("aside"), m.aside.isEmpty() ? QString() : dir.relativeFilePath(m.aside)},
                                {QStringLiteral("size"), double(m.size)},
                                {QStringLiteral("sha1"), QString::fromLatin1(m.checksum)}});
    QJsonObject object{{QStringLiteral("staging"), journal.staging}, {QStringLiteral("moves"), list}};
    if (journal.finished) object.insert(QStringLiteral("finished"), true);
    return files::writeWhole(journalPath(folder), QJsonDocument(object).toJson()) && files::syncFileSystemOf(folder);
}

// A name of the journal inside the folder: relative, and never climbing out of it.
bool insideName(const QString& name) {
    return !name.isEmpty() && !QDir::isAbsolutePath(name) && !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// What a look at the folder's journal found.
enum class JournalState { None, Read, Damaged };

// A journal is read whole or not at all: one that cannot be parsed (cut short, emptied, not
// JSON) or names a file it cannot name is damaged, and nothing is decided from it.
JournalState readJournal(const QString& folder, Journal& journal) {
    QFile file(journalPath(folder));
    if (!file.exists()) return JournalState::None;
    if (!file.open(QIODevice::ReadOnly)) return JournalState::Damaged;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return JournalState::Damaged;
    const QJsonObject object = document.object();
    if (!object.value(QStringLiteral("staging")).isString() || !object.value(QStringLiteral("moves")).isArray())
        return JournalState::Damaged;
    journal.staging = object.value(QStringLiteral("staging")).toString();
    journal.finished = object.value(QStringLiteral("finished")).toBool(false);
    for (const QJsonValue& v : object.value(QStringLiteral("moves")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString target = o.value(QStringLiteral("target")).toString();
        const QString aside = o.value(QStringLiteral("aside")).toString();
        const QString source = o.value(QStringLiteral("source")).toString();
        if (!insideName(target) || (!aside.isEmpty() && !insideName(aside)) || source.isEmpty()) return JournalState::Damaged;
        Move move{source, withSlash(folder) + target, aside.isEmpty() ? QString() : withSlash(folder) + aside};
        const QByteArray checksum = o.value(QStringLiteral("sha1")).toString().toLatin1();
        const double size = o.value(QStringLiteral("size")).toDouble(-1);
        if (size >= 0 && !checksum.isEmpty()) {
            move.size = qint64(size);
            move.checksum = checksum;
        }
        journal.moves.push_back(move);
    }
    // Every swap has a file to move: a journal of none is no swap's.
    if (journal.moves.empty()) return JournalState::Damaged;
    return JournalState::Read;
}

// A new file is in its place when its place holds the very file the journal staged: the same size
// and checksum. Whether it has left the staging folder says nothing (the staging folder may be
// gone), and a journal that recorded neither cannot tell at all.
bool placed(const Move& m) {
    if (m.size < 0) return false;
    const QFileInfo target(m.target);
    return target.isFile() && target.size() == m.size && checksumOf(m.target) == m.checksum;
}

// Whether the place of a file that the folder did not have holds the new file, to be taken out. A
// journal without checksums counts a file that has left the staging folder for its place.
bool movedIn(const Move& m) {
    if (m.size >= 0) return placed(m);
    return !QFileInfo::exists(m.source) && QFileInfo::exists(m.target);
}

// Takes the new files out and puts every old file back, last move first. Each step looks at what
// is there, so it may run again on a folder that an earlier run left half undone. An old file is
// never removed, only renamed back. False when a step failed.
bool undoMoves(const std::vector<Move>& moves) {
    bool whole = true;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        if (!it->aside.isEmpty()) {
            // The old file was moved aside: whatever is in its place now is the new file.
            if (QFileInfo::exists(it->aside) && !files::renameOver(it->aside, it->target)) whole = false;
        } else if (movedIn(*it) && !QFile::remove(it->target)) {
            whole = false;   // there was no old file
        }
    }
    return whole;
}

// Undoes the swap; the journal goes only once every old file is back and that is on the disk, so
// that a step that failed is tried again by the next program that meets the journal.
void undoSwap(const QString& folder, const Journal& journal) {
    if (undoMoves(journal.moves) && files::syncFileSystemOf(folder)) QFile::remove(journalPath(folder));
}

// Every new file is in its place: the journal is marked so before the first old file goes, so that
// a program that meets it later removes the rest of the old files whatever has become of the new
// ones since, and never puts old files back beside a set whose other old files are gone. When the
// mark cannot be written, nothing is removed: the next program that meets the journal verifies
// the files again.
void finishSwap(const QString& folder, Journal& journal) {
    if (!journal.finished) {
        journal.finished = true;
        if (!writeJournal(folder, journal)) return;
    }
    for (const Move& m : journal.moves)
        if (!m.aside.isEmpty()) QFile::remove(m.aside);
    files::syncFileSystemOf(folder);
    QFile::remove(journalPath(folder));
}

// With the folder locked: finishes the swap of a journal there when every new file is verified in
// its place (or the journal says so), and undoes it otherwise; then removes its staging folder. A
// damaged journal is left as it is, with every file it may describe.
SwapRecovery settleLocked(const QString& folder) {
    Journal journal;
    switch (readJournal(folder, journal)) {
    case JournalState::None: return SwapRecovery::None;
    case JournalState::Damaged: return SwapRecovery::Damaged;
    case JournalState::Read: break;
    }
    const bool whole = journal.finished || std::all_of(journal.moves.begin(), journal.moves.end(), placed);
    if (whole) finishSwap(folder, journal);
    else undoSwap(folder, journal);
    const QString& staging = journal.staging;
    if (!QFileInfo::exists(journalPath(folder)) && !staging.isEmpty() &&
        QFileInfo(staging).fileName().startsWith(stagingPrefix(folder))) {
        files::FolderLock lock(staging);
        if (lock.lock()) QDir(staging).removeRecursively();
    }
    return whole ? SwapRecovery::Finished : SwapRecovery::Undone;
}

// The staging folder that a journal in folder names; empty when there is no journal.
QString stagingOfJournal(const QString& folder) {
    Journal journal;
    return readJournal(folder, journal) == JournalState::Read ? QDir::cleanPath(journal.staging) : QString();
}

// Takes the data folder for whole-folder work and settles a stopped swap; a failure says why the
// work cannot be done: another program holds the folder, or a journal is damaged.
std::optional<ReplaceFailure> takeWholeFolder(files::FolderUse& use, const QString& folder) {
    if (!use.take(files::kFolderWaitMs))
        return ReplaceFailure{folder, QStringLiteral("the data folder is in use by ") + use.holder() +
                                          QStringLiteral("; close the programs using it and try again")};
    if (settleLocked(folder) == SwapRecovery::Damaged) return ReplaceFailure{journalPath(folder), damagedJournalReason(folder)};
    return std::nullopt;
}

// Why a copy beside the data folder failed for want of room: the disk named by its device and
// where it is mounted.
QString diskFullReason(const QString& staging) {
    const QStorageInfo disk(staging);
    return QStringLiteral("there is no room for its copy: the disk of the data folder is full (") +
           QString::fromLocal8Bit(disk.device()) + QStringLiteral(", mounted on ") + disk.rootPath() + QLatin1Char(')');
}

// Room beside the data folder for a copy of the file, with a margin for the file system's own
// blocks: a backup does not fill the disk that other programs are writing to.
bool roomFor(const QString& staging, const QString& path) {
    constexpr qint64 kMargin = 1 << 20;
    const qint64 free = QStorageInfo(staging).bytesAvailable();
    return free < 0 || free >= QFileInfo(path).size() + kMargin;
}

QString errorReason(const std::exception& e) {
    if (const auto* dao = dynamic_cast<const dao::DaoError*>(&e)) return QString::number(dao->number) + QLatin1Char(' ') + dao->description;
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

bool copyWhole(const QString& source, const QString& target, bool sync, int* error) {
    auto fail = [&](int e) {
        if (error) *error = e;
        return false;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return fail(EIO);
    files::ReplaceFile out(target);
    out.setSyncLater(!sync);
    if (!out.open()) return fail(out.errorCode());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) return fail(out.errorCode() ? out.errorCode() : EIO);
    }
    if (!out.commit()) return fail(out.errorCode() ? out.errorCode() : EIO);
    return true;
}

std::optional<ReplaceFailure> prepareBackup(const QString& dataFolder, const QString& masterDbName, const QString& staging,
                                            QStringList& files, int waitMs) {
    const QString folder = withSlash(dataFolder);
    files.clear();
    // No restore swaps the folder's files while they are copied, and one that was stopped in the
    // middle of its swap is settled before the first copy: the copies are of one whole folder.
    files::FolderUse use(folder, files::FolderAccess::Exclusive);
    if (auto failure = takeWholeFolder(use, folder)) return failure;

    auto copyOf = [&](const QString& path) { return QDir(staging).filePath(QFileInfo(path).fileName()); };
    auto copyDatabase = [&](const QString& path) -> std::optional<ReplaceFailure> {
        if (!roomFor(staging, path)) return ReplaceFailure{path, diskFullReason(staging)};
        try {
            dao::CopyDatabase(path, copyOf(path), waitMs);
        } catch (const dao::DaoError& e) {
            if (e.number == dao::errDiskFull) return ReplaceFailure{path, diskFullReason(staging)};
            return ReplaceFailure{path, QStringLiteral("it could not be read whole (") + errorReason(e) + QLatin1Char(')')};
        } catch (const std::exception& e) {
            return ReplaceFailure{path, QStringLiteral("it could not be read whole (") + errorReason(e) + QLatin1Char(')')};
        }
        return std::nullopt;
    };
    // The master's copy first, and its Control rows read from the copy: the list and the master in
    // the archive agree, whatever another program writes meanwhile.
    const QString master = findFile(folder, masterDbName);
    if (auto failure = copyDatabase(master)) return failure;
    QStringList found;
    try {
        found = filesOfFolder(folder, masterDbName, copyOf(master));
    } catch (const std::exception& e) {
        return ReplaceFailure{master, QStringLiteral("its Control rows could not be read (") + errorReason(e) + QLatin1Char(')')};
    }
    for (const QString& path : found) {
        const QString copy = copyOf(path);
        if (!QFileInfo::exists(copy)) {
            if (isDatabase(path)) {
                if (auto failure = copyDatabase(path)) return failure;
            } else {
                if (!roomFor(staging, path)) return ReplaceFailure{path, diskFullReason(staging)};
                int error = 0;
                if (!copyWhole(path, copy, false, &error)) {
                    if (error == ENOSPC) return ReplaceFailure{path, diskFullReason(staging)};
                    return ReplaceFailure{path, QStringLiteral("it could not be copied (") + QString::fromLocal8Bit(std::strerror(error)) +
                                                    QLatin1Char(')')};
                }
            }
        }
        files << copy;
    }
    return std::nullopt;
}

void removeLeftoverStaging(const QString& folder) {
    // A restore's journal names its staging folder, which may hold new files not yet in their
    // places: the journal is settled first, and a staging folder that it still names is kept.
    // A damaged journal may name any of them: every one is kept.
    if (finishInterruptedSwap(folder) == SwapRecovery::Damaged) return;
    const QString named = stagingOfJournal(folder);
    const QString prefix = stagingPrefix(folder);
    const QDir parent(parentOf(folder));
    for (const QString& name : parent.entryList({prefix + QStringLiteral("??????")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = parent.filePath(name);
        if (!named.isEmpty() && QDir::cleanPath(path) == named) continue;
        files::FolderLock lock(path);
        // A live program holds its staging folder locked; one that can be locked was left behind.
        if (lock.lock()) QDir(path).removeRecursively();
    }
}

std::unique_ptr<StagingFolder> makeFolderBeside(const QString& folder) {
    removeLeftoverStaging(folder);
    std::unique_ptr<StagingFolder> staging(new StagingFolder);
    staging->m_dir = std::make_unique<QTemporaryDir>(parentOf(folder) + QLatin1Char('/') + stagingPrefix(folder) +
                                                     QStringLiteral("XXXXXX"));
    if (!staging->m_dir->isValid()) return nullptr;
    staging->m_path = staging->m_dir->path();
    staging->m_lock = std::make_unique<files::FolderLock>(staging->m_path);
    if (!staging->m_lock->lock()) return nullptr;
    return staging;
}

SwapRecovery finishInterruptedSwap(const QString& dataFolder) {
    if (dataFolder.isEmpty() || !QFileInfo::exists(journalPath(dataFolder))) return SwapRecovery::None;
    files::FolderUse use(dataFolder, files::FolderAccess::Exclusive);
    if (!use.take(kSwapWaitMs)) return SwapRecovery::Busy;
    return settleLocked(dataFolder);
}

std::optional<ReplaceFailure> replaceFolderFiles(const QString& source, const QString& target,
                                                 const RenameFunction& renameFn) {
    const RenameFunction rename = renameFn ? renameFn : [](const QString& from, const QString& to) {
        return QFile::rename(from, to);
    };
    const QString targetFolder = withSlash(QFileInfo(target).absoluteFilePath());
    files::FolderUse use(targetFolder, files::FolderAccess::Exclusive);
    if (auto failure = takeWholeFolder(use, targetFolder)) return failure;

    const QDir sourceDir(source);
    QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList relatives;
    while (files.hasNext()) relatives << sourceDir.relativeFilePath(files.next());
    relatives.sort();
    Journal journal;
    journal.staging = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    for (const QString& relative : relatives) {
        const QFileInfo rel(relative);
        const QString sub = rel.path() == QStringLiteral(".") ? QString() : withSlash(rel.path());
        const QString folder = targetFolder + sub;
        if (!sub.isEmpty() && !QDir().mkpath(folder))
            return ReplaceFailure{relative, QStringLiteral("the folder could not be made")};
        Move move;
        move.source = QFileInfo(sourceDir.filePath(relative)).absoluteFilePath();
        move.target = findFile(folder, rel.fileName());
        move.size = QFileInfo(move.source).size();
        move.checksum = checksumOf(move.source);
        if (move.checksum.isEmpty()) return ReplaceFailure{move.source, QStringLiteral("the restored file could not be read")};
        if (QFileInfo::exists(move.target)) {
            move.aside = move.target + QStringLiteral(".tyold");
            QFile::remove(move.aside);
        }
        journal.moves.push_back(move);
    }
    if (journal.moves.empty()) return std::nullopt;
    // A program that is not ours (the sqlite3 shell, a script) holds no folder lock: the databases'
    // own locks find it. Each database to be replaced is held exclusively until the swap is over, so
    // no program writes to it meanwhile and none leaves a rollback journal beside its new file.
    std::vector<std::unique_ptr<dao::Database>> held;
    for (const Move& move : journal.moves) {
        if (move.aside.isEmpty() || !isDatabase(move.target)) continue;
        try {
            held.push_back(openExclusively(move.target));
        } catch (const std::exception& e) {
            return ReplaceFailure{move.target, QStringLiteral("it is open in another program (") + errorReason(e) +
                                                   QStringLiteral("); close it and try again")};
        }
    }
    if (!writeJournal(targetFolder, journal)) {
        QFile::remove(journalPath(targetFolder));
        return ReplaceFailure{journalPath(targetFolder), QStringLiteral("the journal of the swap could not be written")};
    }
    auto fail = [&](const QString& file, const QString& reason) {
        undoSwap(targetFolder, journal);
        return ReplaceFailure{file, reason};
    };
    for (const Move& move : journal.moves) {
        if (!move.aside.isEmpty() && !rename(move.target, move.aside))
            return fail(move.target, QStringLiteral("the old file could not be moved aside"));
        if (!rename(move.source, move.target))
            return fail(move.target, QStringLiteral("the restored file could not be put in its place"));
    }
    // A program outside ours that opened a database after it was held above and before its new file
    // took its place has the old file open: once let go it would write to a file no longer in the
    // folder, and leave its rollback journal beside the new one. The swap is undone for it, so the
    // file it holds is the folder's again.
    for (const Move& move : journal.moves) {
        if (move.aside.isEmpty() || !isDatabase(move.target)) continue;
        const QString holders = files::processesWithFileOpen(move.aside);
        if (!holders.isEmpty())
            return fail(move.target, QStringLiteral("it is open in another program (") + holders +
                                         QStringLiteral(", which opened it while the files were being replaced); close it and try again"));
    }
    // Every new file is in: the renames reach the disk before the journal is marked finished and
    // the old files go.
    files::syncFileSystemOf(targetFolder);
    finishSwap(targetFolder, journal);
    for (auto& db : held) step([&] { db->Close(); });
    return std::nullopt;
}

std::unique_ptr<dao::Database> openExclusively(const QString& path, QString* connect) {
    // The programs that have the file open, where the system can tell, named in the refusal.
    auto inUse = [&](const QString& holders) {
        return dao::DaoError(dao::errFileInUse,
                             QStringLiteral("Could not use '") + path + QStringLiteral("'; file already in use by ") + holders + QLatin1Char('.'),
                             QStringLiteral("DAO.Workspace"));
    };
    std::unique_ptr<dao::Database> db;
    try {
        try {
            db = dao::OpenDatabase(path, true, false);
        } catch (const dao::DaoError& e) {
            if (e.number != dao::errInvalidPassword) throw;
            const QString password = publishedIndexConnect();
            if (connect) *connect = password;
            db = dao::OpenDatabase(path, true, false, password);
        }
    } catch (const dao::DaoError& e) {
        const QString holders = e.number == dao::errFileInUse ? files::processesWithFileOpen(path) : QString();
        if (holders.isEmpty()) throw;
        throw inUse(holders);
    }
    // A program that has the file open holding no lock at all (an idle shell) is found by its
    // open file: it would go on writing to the file after it was replaced.
    const QString holders = files::processesWithFileOpen(path);
    if (!holders.isEmpty()) {
        db->Close();
        throw inUse(holders);
    }
    return db;
}

QString damagedJournalReason(const QString& dataFolder) {
    const QString folder = withSlash(dataFolder);
    return QStringLiteral("the journal of a restore that was stopped, ") + journalPath(folder) +
           QStringLiteral(", is damaged, so which files of the data folder are the restored ones cannot be told. Every file "
                          "was kept: the restored files not yet in place in the folders beside it whose names begin with ") +
           stagingPrefix(folder) + QStringLiteral(", and the files they replace beside them, ending in .tyold. Put the set "
                                                  "you want in place (or restore the backup again after removing the journal), "
                                                  "then delete the journal; until then nothing is restored, backed up or compacted");
}

}  // namespace core
