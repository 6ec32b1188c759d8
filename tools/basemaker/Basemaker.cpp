#include "basemaker/Basemaker.h"

#include "basemaker/Script.h"
#include "dao/Workspace.h"
#include "ui/Dialogs.h"
#include "ui/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace basemaker {

namespace {

const QString kDataResources = QStringLiteral(":/data/");
const QString kProgramResources = QStringLiteral(":/data/program/");
const QString kMasterDatabase = QStringLiteral("Ruravar.mdb");

// The databases defined in one resource folder, by file name.
QStringList databasesIn(const QString& resourceFolder) {
    QStringList names;
    const QStringList scripts = QDir(resourceFolder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& script : scripts) names << QFileInfo(script).completeBaseName() + QStringLiteral(".mdb");
    return names;
}

QString resourceOf(const QString& database) {
    const QString script = QFileInfo(database).completeBaseName() + QStringLiteral(".sql");
    for (const QString& folder : {kDataResources, kProgramResources}) {
        if (QFile::exists(folder + script)) return folder + script;
    }
    return {};
}

// A file of that name in the folder, whatever the case of its letters, as the programs find theirs.
bool existsIgnoringCase(const QDir& folder, const QString& name) {
    const QStringList entries = folder.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QString& e) { return e.compare(name, Qt::CaseInsensitive) == 0; });
}

// The password part of a locale argument (";pwd=..."), as a connect string for opening.
QString connectOf(const QString& locale) {
    const int at = locale.indexOf(QStringLiteral(";pwd="), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : locale.mid(at);
}

void removeQuietly(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Builds one database under a temporary name and gives it its name only when it is complete, so a
// failure or an interruption never leaves a half-made database that a later run would leave alone.
FileOutcome makeDatabase(const QDir& folder, const QString& name, const QString& locale) {
    FileOutcome result;
    result.file = name;
    if (existsIgnoringCase(folder, name)) {
        result.outcome = Outcome::LeftAlone;
        return result;
    }
    QFile script(resourceOf(name));
    if (!script.open(QIODevice::ReadOnly)) {
        result.detail = QStringLiteral("no definition");
        return result;
    }
    const QString text = QString::fromUtf8(script.readAll());
    const QString finalPath = folder.filePath(name);
    const QString partPath = folder.filePath(QStringLiteral(".") + name + QStringLiteral(".part"));
    removeQuietly(partPath);
    try {
        dao::CreateDatabase(partPath, locale)->Close();
        // The whole definition in one transaction of a workspace of its own: one write to the disk
        // instead of one per statement, and no other open database takes part.
        dao::Workspace workspace;
        auto db = workspace.OpenDatabase(partPath, true, false, connectOf(locale));
        dao::Transaction transaction(workspace);
        runScript(*db, text);
        transaction.commit();
        db->Close();
    } catch (const ScriptError& e) {
        result.detail = QString::fromStdString(e.what());
    } catch (const dao::DaoError& e) {
        result.detail = QStringLiteral("error %1: %2").arg(e.number).arg(e.description);
    } catch (const std::exception& e) {
        result.detail = QString::fromLocal8Bit(e.what());
    }
    if (!result.detail.isEmpty()) {
        removeQuietly(partPath);
        return result;
    }
    // Rename refuses to replace a file, so one made meanwhile by someone else stays as it is.
    if (existsIgnoringCase(folder, name) || !QFile::rename(partPath, finalPath)) {
        const bool someoneElses = existsIgnoringCase(folder, name);
        removeQuietly(partPath);
        if (someoneElses) {
            result.outcome = Outcome::LeftAlone;
        } else {
            result.detail = QStringLiteral("cannot give the new database its name");
        }
        return result;
    }
    result.outcome = Outcome::Written;
    return result;
}

Report makeAll(const QString& folderPath, const QStringList& databases, bool programFolder) {
    Report report;
    report.folder = folderPath;
    QDir folder(folderPath);
    const bool haveFolder = QDir().mkpath(folderPath);
    for (const QString& name : databases) {
        if (!haveFolder) {
            report.files.append({name, Outcome::Failed, QStringLiteral("cannot make the folder")});
            continue;
        }
        QString locale = QString::fromLatin1(dao::dbLangGeneral);
        if (programFolder && name.compare(QStringLiteral("tyhPublisher.mdb"), Qt::CaseInsensitive) == 0)
            locale += QStringLiteral(";pwd=") + publishedIndexPassword();
        report.files.append(makeDatabase(folder, name, locale));
    }
    return report;
}

QStringList namesWith(const Report& report, Outcome outcome) {
    QStringList names;
    for (const FileOutcome& f : report.files)
        if (f.outcome == outcome) names << f.file;
    return names;
}

}  // namespace

QStringList Report::written() const { return namesWith(*this, Outcome::Written); }
QStringList Report::leftAlone() const { return namesWith(*this, Outcome::LeftAlone); }
QStringList Report::failed() const { return namesWith(*this, Outcome::Failed); }

int Report::exitStatus() const {
    if (!failed().isEmpty()) return 1;
    if (!leftAlone().isEmpty()) return 3;
    return 0;
}

QString Report::text() const {
    QStringList lines;
    for (const FileOutcome& f : files) {
        switch (f.outcome) {
        case Outcome::Written: lines << QStringLiteral("written       %1").arg(f.file); break;
        case Outcome::LeftAlone: lines << QStringLiteral("left alone    %1 (already there)").arg(f.file); break;
        case Outcome::Failed: lines << QStringLiteral("NOT written   %1: %2").arg(f.file, f.detail); break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList dataFolderDatabases() {
    QStringList names = databasesIn(kDataResources);
    // The master database first: it names all the others.
    const auto master = std::find_if(names.begin(), names.end(),
                                     [](const QString& n) { return n.compare(kMasterDatabase, Qt::CaseInsensitive) == 0; });
    if (master != names.end()) std::rotate(names.begin(), master, master + 1);
    return names;
}

QStringList programFolderDatabases() { return databasesIn(kProgramResources); }

QString definition(const QString& database) {
    QFile script(resourceOf(database));
    if (!script.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(script.readAll());
}

Report makeDataFolder(const QString& folder) { return makeAll(folder, dataFolderDatabases(), false); }

Report makeProgramFolder(const QString& folder) { return makeAll(folder, programFolderDatabases(), true); }

int askAndMakeDataFolder() {
    const ui::FolderResult chosen =
        ui::dialogHandler().folderDialog(QStringLiteral("Folder for the new databases"), QDir::currentPath());
    if (chosen.cancelled || chosen.folder.isEmpty()) return 0;
    const Report report = makeDataFolder(chosen.folder);
    const QString folder = QDir::toNativeSeparators(chosen.folder);
    QString text;
    if (report.complete()) {
        text = QStringLiteral("The new databases are in %1.").arg(folder);
    } else {
        text = QStringLiteral("Databases in %1:\r\n\r\n").arg(folder) + report.text().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    ui::MsgBox(text, report.failed().isEmpty() ? ui::vbInformation : ui::vbCritical, QStringLiteral("Basemaker"));
    return report.exitStatus();
}

QString publishedIndexPassword() {
    return ui::GetSetting(QStringLiteral("Tallosii"), QStringLiteral("Publish"), QStringLiteral("Password"),
                          QStringLiteral("tuliptwirl"));
}

}  // namespace basemaker
