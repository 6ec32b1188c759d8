#include "basemaker/Fixture.h"

#include "basemaker/Basemaker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace basemaker {

namespace {

struct Template {
    std::unique_ptr<QTemporaryDir> dir;   // the folder made by this process, when it made one
    QString path;                         // where the template's files are
    QStringList files;
    QString error;
};

// The template made once for a whole test run (by CTest's setup step, which runs Basemaker into the
// build folder): <folder>/data and <folder>/program. Empty when the variable is not set or the
// folder is not there, and the process then makes its own.
QString sharedTemplate(bool programFolder) {
    const QString root = qEnvironmentVariable("TALLYHOLD_TEST_TEMPLATE");
    if (root.isEmpty()) return {};
    const QString path = QDir(root).filePath(programFolder ? QStringLiteral("program") : QStringLiteral("data"));
    return QDir(path).exists() ? path : QString();
}

Template makeTemplate(bool programFolder) {
    Template t;
    t.path = sharedTemplate(programFolder);
    if (!t.path.isEmpty()) {
        t.files = QDir(t.path).entryList(QDir::Files | QDir::Hidden);
        if (t.files.isEmpty()) t.error = QStringLiteral("the template folder %1 is empty").arg(t.path);
        return t;
    }
    t.dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tallyhold-basemaker-XXXXXX"));
    if (!t.dir->isValid()) {
        t.error = QStringLiteral("cannot make a temporary folder");
        return t;
    }
    const Report report = programFolder ? makeProgramFolder(t.dir->path()) : makeDataFolder(t.dir->path());
    if (!report.complete()) {
        t.error = report.text();
        return t;
    }
    t.path = t.dir->path();
    t.files = report.written();
    return t;
}

const Template& templateFor(bool programFolder) {
    static std::once_flag dataOnce, programOnce;
    static Template data, program;
    if (programFolder) {
        std::call_once(programOnce, [] { program = makeTemplate(true); });
        return program;
    }
    std::call_once(dataOnce, [] { data = makeTemplate(false); });
    return data;
}

bool copyTemplate(bool programFolder, const QString& folder, QString* error) {
    const Template& t = templateFor(programFolder);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!t.error.isEmpty()) return fail(t.error);
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot make the folder %1").arg(folder));
    const QDir source(t.path);
    const QDir target(folder);
    for (const QString& name : t.files) {
        if (!QFile::copy(source.filePath(name), target.filePath(name)))
            return fail(QStringLiteral("cannot copy %1 into %2").arg(name, folder));
        // A copy keeps the template's permissions; the tests write to their databases.
        QFile::setPermissions(target.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

}  // namespace

bool makeFixtureDataFolder(const QString& folder, QString* error) { return copyTemplate(false, folder, error); }

bool makeFixtureProgramFolder(const QString& folder, QString* error) { return copyTemplate(true, folder, error); }

}  // namespace basemaker
