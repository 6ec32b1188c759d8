// The zip component on any bytes as an archive: list, test and extract never write outside the
// target folder, and a repair that reports success leaves an archive that tests good.
#include "FuzzSupport.h"
#include "zip/ZipComponent.h"
#include "zip/ZipEvents.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using archive::Result;

void writeArchive(const QString& path, const uint8_t* data, size_t size) {
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
}

// Everything below folder, by path relative to it.
QStringList filesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    // In memory where the system has a tmpfs for it: syncs cost nothing there, so the runs are fast.
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_zip-XXXXXX") : QString());
    FUZZ_CHECK(dir.isValid());
    const QString zipPath = dir.filePath(QStringLiteral("in.zip"));
    writeArchive(zipPath, data, size);

    archive::ZipComponent zip;
    zip.setZipFilename(zipPath);
    zip.list();
    zip.test();
    zip.setTargetFolder(dir.filePath(QStringLiteral("out/target")));
    zip.setOverwrite(archive::Overwrite::Always);
    zip.extract(0);
    // Nothing beside the archive and the target folder.
    for (const QString& f : filesBelow(dir.path()))
        FUZZ_CHECK(f == QLatin1String("in.zip") || f == QLatin1String("out") || f.startsWith(QLatin1String("out/target")));

    for (const bool aggressive : {false, true}) {
        writeArchive(zipPath, data, size);
        QFile::remove(dir.filePath(QStringLiteral("in.original.zip")));
        const Result fixed = zip.fix(aggressive);
        if (fixed != Result::Success && fixed != Result::FilesSkipped) continue;
        const Result tested = zip.test();
        FUZZ_CHECK(tested == Result::Success || tested == Result::FilesSkipped || tested == Result::EmptyArchive ||
                   tested == Result::NothingTested);
    }
    return 0;
}
