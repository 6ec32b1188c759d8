#include "core/BackupRestore.h"

#include "core/Files.h"
#include "files/FolderLock.h"
#include "files/ReplaceFile.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Field.h"
#include "dao/Workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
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

QString errorReason(const std::exception& e) {
    if (const auto* dao = dynamic_cast<const dao::DaoError*>(&e)) return QString::number(dao->number) + QLatin1Char(' ') + dao->description;
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

QStringList backupFileList(const QString& dataFolder, const QString& masterDbName) {
    const QString folder = withSlash(dataFolder);
    return filesOfFolder(folder, masterDbName, findFile(folder, masterDbName));
}

std::optional<ReplaceFailure> prepareBackup(const QString& dataFolder, const QString& masterDbName, const QString& staging,
                                            QStringList& files, int waitMs) {
    const QString folder = withSlash(dataFolder);
    files.clear();
    auto copyOf = [&](const QString& path) { return QDir(staging).filePath(QFileInfo(path).fileName()); };
    const QString master = findFile(folder, masterDbName);
    try {
        // The master's copy first, and its Control rows read from the copy: the list and the
        // master in the archive agree, whatever another program writes meanwhile.
        dao::CopyDatabase(master, copyOf(master), waitMs);
    } catch (const std::exception& e) {
        return ReplaceFailure{master, QStringLiteral("it could not be read whole (") + errorReason(e) + QLatin1Char(')')};
    }
    QStringList found;
    try {
        found = filesOfFolder(folder, masterDbName, copyOf(master));
    } catch (const std::exception& e) {
        return ReplaceFailure{master, QStringLiteral("its Control rows could not be read (") + errorReason(e) + QLatin1Char(')')};
    }
    for (const QString& path : found) {
        if (!isDatabase(path)) {
            files << path;
            continue;
        }
        const QString copy = copyOf(path);
        if (!QFileInfo::exists(copy)) {
            try {
                dao::CopyDatabase(path, copy, waitMs);
            } catch (const std::exception& e) {
                return ReplaceFailure{path, QStringLiteral("it could not be read whole (") + errorReason(e) + QLatin1Char(')')};
            }
        }
        files << copy;
    }
    return std::nullopt;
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

}  // namespace

void removeLeftoverStaging(const QString& folder) {
    const QString prefix = stagingPrefix(folder);
    const QDir parent(parentOf(folder));
    for (const QString& name : parent.entryList({prefix + QStringLiteral("??????")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = parent.filePath(name);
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

namespace {

// How long an open waits for another program's swap to end, and a swap for another's.
constexpr int kSwapWaitMs = 10000;

// One file of a swap: the new file in the staging folder, its place in the data folder, and the
// name the old file there is kept under until the new one is in (empty when there was none).
struct Move {
    QString source;
    QString target;
    QString aside;
};

QString journalPath(const QString& folder) { return withSlash(folder) + kSwapJournalName; }

// The journal names the data folder's files relative to it, so that it holds wherever the folder is
// opened from, and the new files by their full paths in the staging folder.
bool writeJournal(const QString& folder, const QString& staging, const std::vector<Move>& moves) {
    const QDir dir(folder);
    QJsonArray list;
    for (const Move& m : moves)
        list.append(QJsonObject{{QStringLiteral("source"), m.source},
                                {QStringLiteral("target"), dir.relativeFilePath(m.target)},
                                {QStringLiteral("aside"), m.aside.isEmpty() ? QString() : dir.relativeFilePath(m.aside)}});
    const QJsonObject journal{{QStringLiteral("staging"), staging}, {QStringLiteral("moves"), list}};
    // Written whole and synced, and the folder synced, before the first rename.
    return files::writeWhole(journalPath(folder), QJsonDocument(journal).toJson()) && files::syncFileSystemOf(folder);
}

// A name of the journal inside the folder: relative, and never climbing out of it.
bool insideName(const QString& name) {
    return !name.isEmpty() && !QDir::isAbsolutePath(name) && !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

bool readJournal(const QString& folder, QString& staging, std::vector<Move>& moves) {
    QFile file(journalPath(folder));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QJsonObject journal = QJsonDocument::fromJson(file.readAll()).object();
    staging = journal.value(QStringLiteral("staging")).toString();
    for (const QJsonValue& v : journal.value(QStringLiteral("moves")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString target = o.value(QStringLiteral("target")).toString();
        const QString aside = o.value(QStringLiteral("aside")).toString();
        const QString source = o.value(QStringLiteral("source")).toString();
        if (!insideName(target) || (!aside.isEmpty() && !insideName(aside)) || source.isEmpty()) continue;
        moves.push_back(Move{source, withSlash(folder) + target, aside.isEmpty() ? QString() : withSlash(folder) + aside});
    }
    return true;
}

// A new file is in its place when it has left the staging folder and its place holds a file.
bool placed(const Move& m) { return !QFileInfo::exists(m.source) && QFileInfo::exists(m.target); }

// Takes the new files out and puts every old file back, last move first. Each step looks at what
// is there, so it may run again on a folder that an earlier run left half undone.
void undoMoves(const std::vector<Move>& moves) {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        if (!it->aside.isEmpty()) {
            // The old file was moved aside: whatever is in its place now is the new file.
            if (QFileInfo::exists(it->aside)) files::renameOver(it->aside, it->target);
        } else if (placed(*it)) {
            QFile::remove(it->target);   // there was no old file
        }
    }
}

void removeAsides(const std::vector<Move>& moves) {
    for (const Move& m : moves)
        if (!m.aside.isEmpty()) QFile::remove(m.aside);
}

// With the folder locked: finishes or undoes the swap of a journal there.
SwapRecovery recoverLocked(const QString& folder) {
    QString staging;
    std::vector<Move> moves;
    if (!readJournal(folder, staging, moves)) return SwapRecovery::None;
    const bool whole = std::all_of(moves.begin(), moves.end(), [](const Move& m) { return placed(m); });
    if (whole) removeAsides(moves);
    else undoMoves(moves);
    files::syncFileSystemOf(folder);
    QFile::remove(journalPath(folder));
    if (!staging.isEmpty() && QFileInfo(staging).fileName().startsWith(stagingPrefix(folder))) {
        files::FolderLock lock(staging);
        if (lock.lock()) QDir(staging).removeRecursively();
    }
    return whole ? SwapRecovery::Finished : SwapRecovery::Undone;
}

}  // namespace

SwapRecovery finishInterruptedSwap(const QString& dataFolder) {
    if (dataFolder.isEmpty() || !QFileInfo::exists(journalPath(dataFolder))) return SwapRecovery::None;
    files::FolderLock lock(dataFolder);
    if (!lock.lock(kSwapWaitMs)) return SwapRecovery::Busy;
    return recoverLocked(dataFolder);
}

std::optional<ReplaceFailure> replaceFolderFiles(const QString& source, const QString& target,
                                                 const RenameFunction& renameFn) {
    const RenameFunction rename = renameFn ? renameFn : [](const QString& from, const QString& to) {
        return QFile::rename(from, to);
    };
    const QString targetFolder = withSlash(QFileInfo(target).absoluteFilePath());
    files::FolderLock lock(targetFolder);
    if (!lock.lock(kSwapWaitMs))
        return ReplaceFailure{targetFolder, QStringLiteral("another program is replacing its files")};
    recoverLocked(targetFolder);

    const QDir sourceDir(source);
    QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList relatives;
    while (files.hasNext()) relatives << sourceDir.relativeFilePath(files.next());
    relatives.sort();
    std::vector<Move> moves;
    for (const QString& relative : relatives) {
        const QFileInfo rel(relative);
        const QString sub = rel.path() == QStringLiteral(".") ? QString() : withSlash(rel.path());
        const QString folder = targetFolder + sub;
        if (!sub.isEmpty() && !QDir().mkpath(folder))
            return ReplaceFailure{relative, QStringLiteral("the folder could not be made")};
        Move move;
        move.source = QFileInfo(sourceDir.filePath(relative)).absoluteFilePath();
        move.target = findFile(folder, rel.fileName());
        if (QFileInfo::exists(move.target)) {
            move.aside = move.target + QStringLiteral(".tyold");
            QFile::remove(move.aside);
        }
        moves.push_back(move);
    }
    if (!writeJournal(targetFolder, QDir::cleanPath(QFileInfo(source).absoluteFilePath()), moves)) {
        QFile::remove(journalPath(targetFolder));
        return ReplaceFailure{journalPath(targetFolder), QStringLiteral("the journal of the swap could not be written")};
    }
    auto fail = [&](const QString& file, const QString& reason) {
        undoMoves(moves);
        files::syncFileSystemOf(targetFolder);
        QFile::remove(journalPath(targetFolder));
        return ReplaceFailure{file, reason};
    };
    for (const Move& move : moves) {
        if (!move.aside.isEmpty() && !rename(move.target, move.aside))
            return fail(move.target, QStringLiteral("the old file could not be moved aside"));
        if (!rename(move.source, move.target))
            return fail(move.target, QStringLiteral("the restored file could not be put in its place"));
    }
    // Every new file is in: the renames reach the disk before the old files and the journal go.
    files::syncFileSystemOf(targetFolder);
    removeAsides(moves);
    QFile::remove(journalPath(targetFolder));
    return std::nullopt;
}

}  // namespace core
