/*
 * Finds files by name the way the programs do, ignoring case, and writes a file so that it appears
 * under its name only once complete. writeWhole checks for an existing file with nameInFolder,
 * clears any leftover part file, lets make fill the hidden ".name.part" path, turns any exception
 * into text, and renames the part file to the final name.
 */
#include "basemaker/FolderFiles.h"

#include "basemaker/Script.h"
#include "dao/DaoError.h"

#include <QFile>

#include <exception>

namespace basemaker {

QString nameInFolder(const QDir& folder, const QString& name) {
    // Directories, hidden and system entries count too, so a folder with the wanted name also
    // makes the file count as there.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return {};
}

void removeQuietly(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

QString partPathOf(const QDir& folder, const QString& name) {
    return folder.filePath(QStringLiteral(".") + name + QStringLiteral(".part"));
}

WriteResult writeWhole(const QDir& folder, const QString& name, const std::function<void(const QString&)>& make,
                       QString* detail) {
    if (existsIgnoringCase(folder, name)) return WriteResult::AlreadyThere;
    const QString partPath = partPathOf(folder, name);
    // A part file left by an interrupted run is removed so that make starts from nothing.
    removeQuietly(partPath);
    QString failure;
    try {
        make(partPath);
    } catch (const ScriptError& e) {
        failure = QString::fromStdString(e.what());
    } catch (const dao::DaoError& e) {
        failure = QStringLiteral("error %1: %2").arg(e.number).arg(e.description);
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    // A make that returns normally without creating the file still counts as a failure.
    if (failure.isEmpty() && !QFile::exists(partPath)) failure = QStringLiteral("nothing was written");
    if (!failure.isEmpty()) {
        removeQuietly(partPath);
        if (detail) *detail = failure;
        return WriteResult::Failed;
    }
    // Rename refuses to replace a file, so one made meanwhile by someone else stays as it is.
    if (existsIgnoringCase(folder, name) || !QFile::rename(partPath, folder.filePath(name))) {
        // Checked again after the attempt, to tell a file that appeared meanwhile from a rename
        // that failed for another reason.
        const bool someoneElses = existsIgnoringCase(folder, name);
        removeQuietly(partPath);
        if (someoneElses) return WriteResult::AlreadyThere;
        if (detail) *detail = QStringLiteral("cannot give the new file its name");
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

}  // namespace basemaker
