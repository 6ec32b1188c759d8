#include "core/BackupRestore.h"

#include "core/Files.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Field.h"
#include "dao/Workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace core {

namespace {

const char* const kControlFiles[] = {"Db", "LayoutFile", "Indexreport", "Detailreport", "Specialreport",
                                     "Otherreport", "Fifthreport"};

// Names of files that the Control rows give: databases, layouts and reports.
QStringList namedByControl(const QString& masterPath) {
    QStringList names;
    try {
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
    } catch (const std::exception&) {
        // a master database that cannot be read names nothing; the patterns still take every file
    }
    return names;
}

}  // namespace

QStringList backupFileList(const QString& dataFolder, const QString& masterDbName) {
    const QString folder = withSlash(dataFolder);
    QStringList candidates{masterDbName};
    candidates << namedByControl(findFile(folder, masterDbName));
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

std::unique_ptr<QTemporaryDir> makeFolderBeside(const QString& folder) {
    const QFileInfo info(QDir::cleanPath(folder));
    auto dir = std::make_unique<QTemporaryDir>(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                               QStringLiteral("-restore-XXXXXX"));
    if (!dir->isValid()) return nullptr;
    return dir;
}

std::optional<ReplaceFailure> replaceFolderFiles(const QString& source, const QString& target,
                                                 const RenameFunction& renameFn) {
    const RenameFunction rename = renameFn ? renameFn : [](const QString& from, const QString& to) {
        return QFile::rename(from, to);
    };
    struct Move {
        QString target;   // the file in the target folder
        QString aside;    // the old file, renamed aside; empty when there was none
        bool placed = false;
    };
    std::vector<Move> moves;
    const QDir sourceDir(source);
    const QString targetFolder = withSlash(target);

    auto undo = [&] {
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
            if (it->placed) QFile::remove(it->target);
            if (!it->aside.isEmpty()) QFile::rename(it->aside, it->target);
        }
    };

    QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList relatives;
    while (files.hasNext()) relatives << sourceDir.relativeFilePath(files.next());
    relatives.sort();
    for (const QString& relative : relatives) {
        const QFileInfo rel(relative);
        const QString sub = rel.path() == QStringLiteral(".") ? QString() : withSlash(rel.path());
        const QString folder = targetFolder + sub;
        if (!sub.isEmpty() && !QDir().mkpath(folder)) {
            undo();
            return ReplaceFailure{relative, QStringLiteral("the folder could not be made")};
        }
        Move move;
        move.target = findFile(folder, rel.fileName());
        if (QFileInfo::exists(move.target)) {
            move.aside = move.target + QStringLiteral(".tyold");
            QFile::remove(move.aside);
            if (!rename(move.target, move.aside)) {
                undo();
                return ReplaceFailure{move.target, QStringLiteral("the old file could not be moved aside")};
            }
        }
        moves.push_back(move);
        if (!rename(sourceDir.filePath(relative), move.target)) {
            undo();
            return ReplaceFailure{move.target, QStringLiteral("the restored file could not be put in its place")};
        }
        moves.back().placed = true;
    }
    for (const Move& m : moves)
        if (!m.aside.isEmpty()) QFile::remove(m.aside);
    return std::nullopt;
}

}  // namespace core
