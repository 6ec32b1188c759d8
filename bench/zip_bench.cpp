// The zip component adding and extracting a 200 MB folder of mixed files at levels 1, 6 and 9,
// each beside Info-ZIP zip or unzip doing the same work in the same run. The folder is generated
// once per process with a fixed seed: text records, database-like pages and incompressible
// pictures, in a few large files and many small ones.

#include "BenchSupport.h"
#include "zip/ZipComponent.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <cstring>
#include <random>

namespace {

const qint64 kFolderBytes = bench::sized(200 * 1024) * 1024LL;   // 200 MB

QByteArray textPage(std::mt19937& rng, qint64 size) {
    static const char* const words[] = {"Smith", "Jones", "O'Brien", "Taylor", "baptism", "burial", "marriage", "census",
                                        "Yorkshire", "Lancashire", "labourer", "spinster", "widow", "father", "mother",
                                        "St Mary", "parish", "1841", "1851", "1861", "witness", "Register", "Gencivil"};
    QByteArray out;
    out.reserve(int(size));
    while (out.size() < size) {
        out.append(words[rng() % (sizeof(words) / sizeof(words[0]))]);
        out.append(rng() % 7 == 0 ? "\r\n" : ",");
        if (rng() % 5 == 0) out.append(QByteArray::number(int(rng() % 100000)));
    }
    out.truncate(int(size));
    return out;
}

// Pages of fixed-size records: short random keys and numbers, padded with zeros.
QByteArray databasePage(std::mt19937& rng, qint64 size) {
    QByteArray out(int(size), '\0');
    for (qint64 at = 0; at + 128 <= size; at += 128) {
        for (int i = 0; i < 24; ++i) out[int(at + i)] = char('A' + rng() % 26);
        const quint32 n = rng();
        std::memcpy(out.data() + at + 32, &n, sizeof(n));
    }
    return out;
}

QByteArray noise(std::mt19937& rng, qint64 size) {
    QByteArray out(int(size), '\0');
    auto* p = reinterpret_cast<quint32*>(out.data());
    for (qint64 i = 0; i < size / 4; ++i) p[i] = rng();
    return out;
}

// The generated folder: 40% text, 30% database pages, 30% noise.
const QString& sourceFolder() {
    static const QString folder = [] {
        const QString root = bench::scratchFolder() + "data";
        std::mt19937 rng(20240601);
        qint64 written = 0;
        int n = 0;
        auto write = [&](const QString& name, const QByteArray& bytes) {
            const QString path = root + '/' + name;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            written += bytes.size();
        };
        // A few large files, then many small ones in sub-folders.
        const qint64 large[] = {30, 25, 20, 15, 15, 10};
        for (qint64 mb : large) {
            const qint64 size = mb * 1024 * 1024;
            switch (n % 3) {
            case 0: write(QString("Gen%1.mdb").arg(n), databasePage(rng, size)); break;
            case 1: write(QString("records%1.txt").arg(n), textPage(rng, size)); break;
            default: write(QString("Book%1.bmp").arg(n), noise(rng, size)); break;
            }
            ++n;
        }
        while (written < kFolderBytes) {
            const qint64 size = qMin<qint64>(4096 + qint64(rng() % (1024 * 1024)), kFolderBytes - written);
            const QString name = QString("sub%1/file%2").arg(n % 17).arg(n);
            const quint32 kind = rng() % 10;
            if (kind < 4) write(name + ".txt", textPage(rng, size));
            else if (kind < 7) write(name + ".dat", databasePage(rng, size));
            else write(name + ".jpg", noise(rng, size));
            ++n;
        }
        return root;
    }();
    return folder;
}

QString archivePath(const char* who, int level) {
    return bench::scratchFolder() + QString("%1-%2.zip").arg(who).arg(level);
}

bool runTool(const QString& program, const QStringList& args, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void reportArchive(benchmark::State& state, const QString& archive) {
    const double size = double(QFileInfo(archive).size());
    state.counters["archive_MB"] = size / (1024.0 * 1024.0);
    state.counters["packed_pct"] = 100.0 * size / double(kFolderBytes);
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
    state.SetBytesProcessed(int64_t(state.iterations()) * kFolderBytes);
}

void ourAdd(int level, const QString& archive) {
    QFile::remove(archive);
    archive::ZipComponent zip;
    zip.setZipFilename(archive);
    zip.setCompressionLevel(level);
    zip.addFileToProcess(sourceFolder());
    if (zip.add(archive::AddMode::Add) != archive::Result::Success) std::abort();
}

void BM_ZipAdd(benchmark::State& state) {
    const int level = int(state.range(0));
    sourceFolder();
    const QString archive = archivePath("ours", level);
    for (auto _ : state) ourAdd(level, archive);
    reportArchive(state, archive);
}

void BM_InfoZipAdd(benchmark::State& state) {
    const int level = int(state.range(0));
    const QString folder = sourceFolder();
    const QString archive = archivePath("infozip", level);
    for (auto _ : state) {
        QFile::remove(archive);
        if (!runTool("zip", {"-q", "-r", QString("-%1").arg(level), archive, "data"}, QFileInfo(folder).absolutePath()))
            state.SkipWithError("zip failed");
    }
    reportArchive(state, archive);
}

// Both extractors unpack the archive the zip component wrote at that level.
QString archiveToExtract(int level) {
    const QString archive = archivePath("ours", level);
    if (!QFileInfo::exists(archive)) ourAdd(level, archive);
    return archive;
}

void BM_ZipExtract(benchmark::State& state) {
    const int level = int(state.range(0));
    const QString archive = archiveToExtract(level);
    const QString out = bench::scratchFolder() + "out-ours";
    for (auto _ : state) {
        state.PauseTiming();
        QDir(out).removeRecursively();
        state.ResumeTiming();
        archive::ZipComponent zip;
        zip.setZipFilename(archive);
        zip.setTargetFolder(out);
        zip.setOverwrite(archive::Overwrite::Always);
        if (zip.extract(0) != archive::Result::Success) state.SkipWithError("extract failed");
    }
    reportArchive(state, archive);
}

void BM_UnzipExtract(benchmark::State& state) {
    const int level = int(state.range(0));
    const QString archive = archiveToExtract(level);
    const QString out = bench::scratchFolder() + "out-unzip";
    for (auto _ : state) {
        state.PauseTiming();
        QDir(out).removeRecursively();
        state.ResumeTiming();
        if (!runTool("unzip", {"-q", "-o", archive, "-d", out}, bench::scratchFolder())) state.SkipWithError("unzip failed");
    }
    reportArchive(state, archive);
}

}  // namespace

BENCHMARK(BM_ZipAdd)->Arg(1)->Arg(6)->Arg(9)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfoZipAdd)->Arg(1)->Arg(6)->Arg(9)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipExtract)->Arg(1)->Arg(6)->Arg(9)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipExtract)->Arg(1)->Arg(6)->Arg(9)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
