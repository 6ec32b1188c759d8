#include "zip/ZipComponent.h"

#include "EntryNames.h"
#include "detail/LibzipSupport.h"
#include "Progress.h"
#include "Repair.h"
#include "SplitArchive.h"
#include "ZipFormat.h"
#include "files/ReplaceFile.h"
#include "zip/ZipEvents.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <vector>

#include <zlib.h>

namespace archive {

namespace {

constexpr qint64 kReadChunk = 256 * 1024;
constexpr int kNewdiskAsks = 3;

QByteArray encodedPath(const QString& path) { return QFile::encodeName(path); }

// The time libzip stores for a file: local time cut to the two-second steps of a zip entry.
time_t zipTime(time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    tm.tm_sec &= ~1;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

bool setFileTime(const QString& path, time_t t) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = t;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, encodedPath(path).constData(), times, 0) == 0;
}

// The permissions of a file that replaces path: those of the file there now, else what the umask
// leaves of read and write for everyone.
mode_t modeFor(const QString& path) {
    struct stat st {};
    if (::stat(encodedPath(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The old set of an archive (its volumes and its last file) is kept under these names while a new
// set takes its place, and removed once the new one is whole.
QString keptName(const QString& path) { return path + QStringLiteral(".previous"); }

// Sizes in a zip directory are unsigned 64-bit numbers; crafted ones beyond qint64 are shown as the
// largest qint64.
qint64 clampedSize(zip_uint64_t size) { return size > zip_uint64_t(INT64_MAX) ? INT64_MAX : qint64(size); }
qint64 saturatingAdd(qint64 a, qint64 b) { return b > INT64_MAX - a ? INT64_MAX : a + b; }

Result writeFailure() { return errno == ENOSPC ? Result::DiskFull : Result::WriteError; }

QString entryName(zip_t* za, zip_uint64_t index) {
    const char* name = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

// A file or folder named, directly or through a pattern or a parent folder, in the list of add.
struct AddItem {
    QString path;       // full path on disk
    QString stored;     // name in the archive ('/' separated; folders end in '/')
    qint64 size = 0;
    time_t mtime = 0;
    mode_t mode = 0;
    bool folder = false;
};

// Whether deflate at the level makes the file smaller, judged on its first 32 KB (the whole of a
// smaller file, so that one is judged exactly). One that deflate would not make smaller is stored,
// as Info-ZIP's zip does: noise, pictures already compressed, files of a few bytes.
bool deflateGains(const QString& path, qint64 size, int level) {
    constexpr qint64 kSample = 32 * 1024;
    if (size <= 0) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;   // the add itself reports what cannot be read
    const QByteArray sample = file.read(std::min(size, kSample));
    if (sample.isEmpty()) return true;
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return true;
    QByteArray out(int(deflateBound(&z, uLong(sample.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(sample.constData()));
    z.avail_in = uInt(sample.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    const qint64 packed = qint64(z.total_out);
    deflateEnd(&z);
    return rc != Z_STREAM_END || packed < sample.size();
}

// Removes a temporary file when the operation ends, unless released.
class TempGuard {
public:
    explicit TempGuard(QString path = {}) : m_path(std::move(path)) {}
    ~TempGuard() {
        if (!m_path.isEmpty()) QFile::remove(m_path);
    }
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;
    void reset(const QString& path) { m_path = path; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------

struct ZipComponent::Impl {
    // Settings.
    QString zipFilename;
    QString filesToProcess;
    QString targetFolder;
    int compressionLevel = 6;
    QString keptOriginal;   // of the last fix
    bool multidisk = false;
    bool clearDisks = false;
    bool useTempFile = true;
    bool abort = false;
    Overwrite overwrite = Overwrite::Ask;
    bool preservePaths = false;
    qint64 volumeSize = kDefaultVolumeSize;
    ZipEvents* events = nullptr;

    bool running = false;
    // An exception thrown by a handler that libzip called: kept while libzip unwinds its own
    // calls, thrown again once the archive is closed.
    std::exception_ptr handlerError;
    ZipEvents silent;
    ZipEvents& ev() { return events ? *events : silent; }

    // What lies at the zip file name.
    struct Probe {
        bool exists = false;
        bool empty = false;      // a file of no bytes
        bool split = false;
        QString lastVolume;      // the .zip volume (the zip file name unless Newdisk moved it)
        format::EndRecord end;
    };

    // An archive opened for reading; joined outlives the archive opened on it.
    struct Reader {
        std::unique_ptr<split::JoinedArchive> joined;
        lz::ArchivePtr za;
        QStringList files;       // the files of the archive (every volume)
    };

    // An archive opened for changes: libzip works on the archive itself, or, when the result is to
    // be split or the original is split, on a plain work file that then replaces the original.
    struct Writer {
        lz::ArchivePtr za;
        QString work;            // empty when libzip works in place
        bool originalSplit = false;
    };

    template <typename Operation>
    Result run(Operation operation);

    Result probe(Probe& p, bool askForLast);
    Result locateVolumes(const Probe& p, split::VolumeSet& volumes);
    Result openReader(Reader& r);
    Result openWriter(Writer& w, bool startEmpty, bool mustExist);
    Result closeWriter(Writer& w);
    Result installWork(const Writer& w);
    void restoreKeptSet();
    Result checkSettingsForWriting() const;

    std::vector<zip_uint64_t> select(zip_t* za, int& unmatched);
    bool statChosen(zip_t* za, const std::vector<zip_uint64_t>& chosen, std::vector<zip_stat_t>& stats, qint64& total);
    enum class ReadOutcome { Done, Aborted, WriteFailed };
    ReadOutcome readEntry(zip_t* za, zip_uint64_t index, QIODevice* sink, Progress& progress, int& reason);

    std::vector<AddItem> collect(int& skipped);

    Result doAdd(AddMode mode);
    Result doList();
    Result doDelete();
    Result doTest();
    Result doUpdateZipDate();
    Result doExtract();
    Result doFix(bool aggressive);
};

template <typename Operation>
Result ZipComponent::Impl::run(Operation operation) {
    if (running) return Result::Busy;
    // Whatever way the operation ends, a handler's exception included, the component is free
    // again and the next operation starts with its own names.
    struct Done {
        Impl& d;
        ~Done() {
            d.running = false;
            d.filesToProcess.clear();
            d.handlerError = nullptr;
        }
    } done{*this};
    running = true;
    abort = false;
    try {
        if (!zipFilename.isEmpty()) {
            restoreKeptSet();
            files::removeStaleTemporaries(zipFilename);
        }
        return operation();
    } catch (const std::bad_alloc&) {
        return Result::OutOfMemory;
    }
}

// An install cut short (a crash) leaves the old set under its kept names. The new set's last file
// is put in place last, so when it is there the new set is whole and the old one goes; else the
// old set goes back to its names.
void ZipComponent::Impl::restoreKeptSet() {
    QStringList kept;
    for (int n = 1; QFileInfo::exists(keptName(split::volumeName(zipFilename, n))); ++n) kept << split::volumeName(zipFilename, n);
    if (QFileInfo::exists(keptName(zipFilename))) kept << zipFilename;
    const bool newSetWhole = QFileInfo::exists(zipFilename);
    // Going back to the old set, the new set's volumes beyond the old set's last are its alone.
    int oldVolumes = -1;
    if (!newSetWhole && QFileInfo::exists(keptName(zipFilename))) {
        QFile last(keptName(zipFilename));
        format::EndRecord end;
        if (last.open(QIODevice::ReadOnly) && format::readEnd(last, end)) oldVolumes = int(end.thisDisk);
    }
    for (const QString& file : kept) {
        // What cannot be moved back or removed now stays kept for the next operation to try again.
        if (newSetWhole) QFile::remove(keptName(file));
        else files::renameOver(keptName(file), file);
    }
    if (oldVolumes >= 0)
        for (int n = oldVolumes + 1; QFileInfo::exists(split::volumeName(zipFilename, n)); ++n) QFile::remove(split::volumeName(zipFilename, n));
}

Result ZipComponent::Impl::probe(Probe& p, bool askForLast) {
    if (zipFilename.isEmpty()) return Result::InvalidSettings;
    p.lastVolume = zipFilename;
    QFileInfo info(zipFilename);
    if (!info.exists() && askForLast && QFileInfo::exists(split::volumeName(zipFilename, 1))) {
        // The first volumes are here but not the last one: ask for it.
        for (int asks = 0; !QFileInfo(p.lastVolume).isFile(); ++asks) {
            if (asks == kNewdiskAsks) return Result::WrongDiskTooManyTimes;
            QString location = p.lastVolume;
            ev().Newdisk(0, location);
            if (abort) return Result::Aborted;
            if (QFileInfo(location).isDir()) location = QDir(location).filePath(info.fileName());
            p.lastVolume = location;
        }
        info = QFileInfo(p.lastVolume);
    }
    if (!info.exists()) return Result::Success;
    if (!info.isFile()) return Result::ArchiveNotFound;
    p.exists = true;
    p.empty = info.size() == 0;
    if (p.empty) return Result::Success;
    QFile f(p.lastVolume);
    if (!f.open(QIODevice::ReadOnly)) return Result::ReadError;
    if (format::readEnd(f, p.end)) p.split = p.end.thisDisk > 0;
    return Result::Success;
}

Result ZipComponent::Impl::locateVolumes(const Probe& p, split::VolumeSet& volumes) {
    const int count = int(p.end.thisDisk) + 1;
    for (int n = 1; n < count; ++n) {
        QString path = split::volumeName(zipFilename, n);
        for (int asks = 0; !QFileInfo(path).isFile(); ++asks) {
            if (asks == kNewdiskAsks) return Result::WrongDiskTooManyTimes;
            QString location = path;
            ev().Newdisk(n, location);
            if (abort) return Result::Aborted;
            if (QFileInfo(location).isDir()) location = QDir(location).filePath(QFileInfo(split::volumeName(zipFilename, n)).fileName());
            path = location;
        }
        volumes.append(path);
    }
    volumes.append(p.lastVolume);
    return Result::Success;
}

Result ZipComponent::Impl::openReader(Reader& r) {
    Probe p;
    if (Result res = probe(p, true); res != Result::Success) return res;
    if (!p.exists) return Result::ArchiveNotFound;
    if (p.empty) return Result::EmptyArchive;
    zip_error_t error;
    zip_error_init(&error);
    if (p.split) {
        if (!multidisk) return Result::MultidiskNotEnabled;
        split::VolumeSet volumes;
        if (Result res = locateVolumes(p, volumes); res != Result::Success) return res;
        r.files = volumes.paths();
        r.joined = std::make_unique<split::JoinedArchive>();
        if (Result res = r.joined->open(std::move(volumes), p.end); res != Result::Success) return res;
        zip_source_t* source = lz::joinedSource(*r.joined, &error);
        if (source) {
            r.za.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
            if (!r.za) zip_source_free(source);
        }
    } else {
        r.files = QStringList{p.lastVolume};
        int code = 0;
        r.za.reset(zip_open(encodedPath(p.lastVolume).constData(), ZIP_RDONLY, &code));
        if (!r.za) zip_error_init_with_code(&error, code);
    }
    const Result res = r.za ? Result::Success : lz::resultOf(&error);
    zip_error_fini(&error);
    return res;
}

Result ZipComponent::Impl::checkSettingsForWriting() const {
    if (zipFilename.isEmpty()) return Result::InvalidSettings;
    if (compressionLevel < 0 || compressionLevel > 9) return Result::InvalidSettings;
    if (multidisk && volumeSize != 0 && volumeSize < kMinimumVolumeSize) return Result::InvalidSettings;
    return Result::Success;
}

Result ZipComponent::Impl::openWriter(Writer& w, bool startEmpty, bool mustExist) {
    Probe p;
    if (Result res = probe(p, !startEmpty); res != Result::Success) return res;
    if (mustExist && !p.exists) return Result::ArchiveNotFound;
    if (mustExist && p.empty) return Result::EmptyArchive;
    if (p.split && !multidisk) return Result::MultidiskNotEnabled;
    w.originalSplit = p.split || (startEmpty && !split::existingVolumes(zipFilename).isEmpty());
    const bool useOriginal = p.exists && !p.empty && !startEmpty;

    int code = 0;
    // A work file beside the archive, holding the archive as it stands (unless starting anew); libzip
    // writes its own temporary file beside the work file, so whatever a killed operation leaves
    // carries the name that the next operation looks for.
    {
        QTemporaryFile temp(files::temporaryPattern(zipFilename));
        temp.setAutoRemove(false);
        // The work file is the first file made in the archive's folder: a folder that takes no new
        // file (write-protected, read-only) cannot take the archive either.
        errno = 0;
        if (!temp.open()) return errno == ENOSPC ? Result::DiskFull : Result::CreateError;
        w.work = temp.fileName();
    }
    if (useOriginal) {
        if (p.split) {
            split::VolumeSet volumes;
            if (Result res = locateVolumes(p, volumes); res != Result::Success) return res;
            split::JoinedArchive joined;
            if (Result res = joined.open(std::move(volumes), p.end); res != Result::Success) return res;
            if (!joined.writeTo(w.work)) return Result::TempFileError;
        } else {
            // libzip never writes into the file it opened, so a second name of the archive will do.
            QFile::remove(w.work);
            if (::link(encodedPath(p.lastVolume).constData(), encodedPath(w.work).constData()) != 0 &&
                !QFile::copy(p.lastVolume, w.work))
                return Result::TempFileError;
        }
    }
    w.za.reset(zip_open(encodedPath(w.work).constData(), ZIP_CREATE | (useOriginal ? 0 : ZIP_TRUNCATE), &code));
    return w.za ? Result::Success : lz::resultOfCode(code);
}

Result ZipComponent::Impl::closeWriter(Writer& w) {
    zip_register_cancel_callback_with_state(
        w.za.get(), [](zip_t*, void* impl) { return static_cast<Impl*>(impl)->abort ? 1 : 0; }, nullptr, this);
    const QString file = w.work;
    if (zip_close(w.za.get()) != 0) {
        if (handlerError) std::rethrow_exception(std::exchange(handlerError, nullptr));
        const Result r = abort ? Result::Aborted : lz::resultOf(zip_get_error(w.za.get()));
        return r == Result::Success ? Result::WriteError : r;
    }
    w.za.release();
    // libzip removes an archive left with no entries; an empty archive is what was asked for.
    if (!QFileInfo::exists(file) && !files::writeWhole(file, format::emptyArchive())) return writeFailure();
    return installWork(w);
}

// The work file becomes the archive. A plain archive replacing a plain archive is one rename. A set
// of volumes is first written whole under temporary names; then the old set moves to its kept
// names (its last file first), the new volumes take their names (the last file last), and only
// then is the old set removed. A failure on the way puts the old set back; a crash leaves it
// kept, and the next operation puts it back or removes it (restoreKeptSet).
Result ZipComponent::Impl::installWork(const Writer& w) {
    const mode_t mode = modeFor(zipFilename);
    QStringList temps;
    struct RemoveTemps {
        QStringList& files;
        ~RemoveTemps() {
            for (const QString& t : files) QFile::remove(t);
        }
    } removeTemps{temps};
    const qint64 size = QFileInfo(w.work).size();
    if (multidisk && volumeSize > 0 && size > volumeSize) {
        if (Result r = split::splitArchive(w.work, zipFilename, volumeSize, temps); r != Result::Success) return r;
    } else {
        temps << w.work;
    }
    QStringList finals;
    for (int i = 0; i + 1 < temps.size(); ++i) finals << split::volumeName(zipFilename, i + 1);
    finals << zipFilename;
    for (const QString& t : temps) ::chmod(encodedPath(t).constData(), mode);

    QStringList old;
    if (QFileInfo::exists(zipFilename)) old << zipFilename;
    if (w.originalSplit) old << split::existingVolumes(zipFilename);
    if (old.size() <= 1 && finals.size() == 1) {
        if (!files::renameOver(temps.first(), zipFilename)) return writeFailure();
        temps.clear();
        return Result::Success;
    }

    QStringList moved, placed;
    auto putBack = [&] {
        // Best effort on a path that already failed: what cannot move back stays kept for the next
        // operation to restore.
        for (const QString& p : placed) QFile::remove(p);
        for (const QString& m : moved) files::renameOver(keptName(m), m);
    };
    for (const QString& o : old) {
        if (!files::renameOver(o, keptName(o))) {
            const Result r = writeFailure();
            putBack();
            return r;
        }
        moved << o;
    }
    for (int i = 0; i < temps.size(); ++i) {
        if (!files::renameOver(temps[i], finals[i])) {
            const Result r = writeFailure();
            putBack();
            return r;
        }
        placed << finals[i];
    }
    temps.clear();
    for (const QString& m : moved) QFile::remove(keptName(m));
    return Result::Success;
}

std::vector<zip_uint64_t> ZipComponent::Impl::select(zip_t* za, int& unmatched) {
    const zip_int64_t count = zip_get_num_entries(za, 0);
    const QStringList wanted = names::splitList(filesToProcess);
    std::vector<zip_uint64_t> chosen;
    if (wanted.isEmpty()) {
        for (zip_int64_t i = 0; i < count; ++i) chosen.push_back(zip_uint64_t(i));
        return chosen;
    }
    std::vector<bool> taken(size_t(count), false);
    std::vector<QString> stored(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) stored[size_t(i)] = names::withSlashes(entryName(za, zip_uint64_t(i)));
    for (const QString& given : wanted) {
        const QString pattern = names::withSlashes(given);
        // A name that is an entry's own name means that entry alone, even when it holds * or ?.
        const bool literal = std::find(stored.begin(), stored.end(), pattern) != stored.end();
        bool any = false;
        for (zip_int64_t i = 0; i < count; ++i) {
            if (literal ? stored[size_t(i)] != pattern : !names::matches(pattern, stored[size_t(i)])) continue;
            any = true;
            taken[size_t(i)] = true;
        }
        if (!any) {
            ev().SkippingFile(given, skip::FileNotFound);
            ++unmatched;
        }
    }
    for (zip_int64_t i = 0; i < count; ++i)
        if (taken[size_t(i)]) chosen.push_back(zip_uint64_t(i));
    return chosen;
}

ZipComponent::Impl::ReadOutcome ZipComponent::Impl::readEntry(zip_t* za, zip_uint64_t index, QIODevice* sink,
                                                             Progress& progress, int& reason) {
    reason = -1;
    lz::FilePtr file(zip_fopen_index(za, index, 0));
    if (!file) {
        switch (zip_error_code_zip(zip_get_error(za))) {
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
        case ZIP_ER_ENCRNOTSUPP: reason = skip::NoPassword; break;
        case ZIP_ER_COMPNOTSUPP: reason = skip::UnknownCompression; break;
        default: reason = skip::CorruptedData; break;
        }
        zip_error_clear(za);
        return ReadOutcome::Done;
    }
    QByteArray buffer(int(kReadChunk), '\0');
    for (;;) {
        if (abort) return ReadOutcome::Aborted;
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            reason = zip_error_code_zip(zip_file_get_error(file.get())) == ZIP_ER_CRC ? skip::BadCrc : skip::CorruptedData;
            return ReadOutcome::Done;
        }
        if (n == 0) break;
        if (sink && sink->write(buffer.constData(), n) != n) return ReadOutcome::WriteFailed;
        progress.advance(n);
    }
    progress.finishEntry();
    return ReadOutcome::Done;
}

// --- list --------------------------------------------------------------------------------------------

Result ZipComponent::Impl::doList() {
    Reader r;
    if (Result res = openReader(r); res != Result::Success) return res;
    const zip_int64_t count = zip_get_num_entries(r.za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(r.za.get(), zip_uint64_t(i), 0, &st) != 0) return Result::InconsistentArchive;
        const QString time = QDateTime::fromSecsSinceEpoch(st.mtime).toString(QStringLiteral("dd/MM/yy HH:mm"));
        ev().Listing(entryName(r.za.get(), zip_uint64_t(i)), clampedSize(st.size), clampedSize(st.comp_size), time,
                     format::savedPercent(st.size, st.comp_size));
        if (abort) return Result::Aborted;
    }
    return Result::Success;
}

// The entries chosen with their sizes; false when the archive's directory cannot say what one of
// them holds.
bool ZipComponent::Impl::statChosen(zip_t* za, const std::vector<zip_uint64_t>& chosen, std::vector<zip_stat_t>& stats,
                                    qint64& total) {
    stats.resize(chosen.size());
    total = 0;
    for (size_t k = 0; k < chosen.size(); ++k) {
        if (zip_stat_index(za, chosen[k], 0, &stats[k]) != 0) return false;
        total = saturatingAdd(total, clampedSize(stats[k].size));
    }
    return true;
}

// --- test ----------------------------------------------------------------------------------------------

Result ZipComponent::Impl::doTest() {
    Reader r;
    if (Result res = openReader(r); res != Result::Success) return res;
    zip_t* za = r.za.get();
    if (zip_get_num_entries(za, 0) == 0) return Result::EmptyArchive;
    int skipped = 0;
    const auto chosen = select(za, skipped);
    std::vector<zip_stat_t> stats;
    qint64 total = 0;
    if (!statChosen(za, chosen, stats, total)) return Result::InconsistentArchive;
    Progress progress(ev());
    progress.setTotal(total);
    int tested = 0, failed = 0;
    for (size_t k = 0; k < chosen.size(); ++k) {
        const zip_uint64_t i = chosen[k];
        const qint64 size = clampedSize(stats[k].size);
        const QString name = entryName(za, i);
        ev().Testing(name, size);
        if (abort) return Result::Aborted;
        progress.beginEntry(size);
        int reason = -1;
        if (readEntry(za, i, nullptr, progress, reason) == ReadOutcome::Aborted) return Result::Aborted;
        if (reason < 0) {
            ++tested;
            continue;
        }
        ev().SkippingFile(name, reason);
        if (abort) return Result::Aborted;
        if (reason == skip::BadCrc || reason == skip::CorruptedData) ++failed;
        else ++skipped;
    }
    if (failed > 0) return Result::TestFailed;
    if (tested == 0) return Result::NothingTested;
    return skipped > 0 ? Result::FilesSkipped : Result::Success;
}

// --- extract -----------------------------------------------------------------------------------------

Result ZipComponent::Impl::doExtract() {
    Reader r;
    if (Result res = openReader(r); res != Result::Success) return res;
    zip_t* za = r.za.get();
    if (zip_get_num_entries(za, 0) == 0) return Result::EmptyArchive;
    const QString target = QDir(targetFolder.isEmpty() ? QDir::currentPath() : targetFolder).absolutePath();
    if (!QDir().mkpath(target)) return Result::CreateFolderError;
    const QDir root(target);

    int skipped = 0;
    const auto chosen = select(za, skipped);
    std::vector<zip_stat_t> stats;
    qint64 total = 0;
    if (!statChosen(za, chosen, stats, total)) return Result::InconsistentArchive;
    Progress progress(ev());
    progress.setTotal(total);
    bool written = false;

    // One entry: nothing to go on with the next one, else the result that ends the operation.
    auto extractOne = [&](zip_uint64_t i, const zip_stat_t& st) -> std::optional<Result> {
        const QString name = entryName(za, i);
        // A skipped entry is reported; the handler may stop the operation there.
        auto skipEntry = [&](int reason) -> std::optional<Result> {
            ev().SkippingFile(name, reason);
            ++skipped;
            return abort ? std::optional(Result::Aborted) : std::nullopt;
        };
        const qint64 size = clampedSize(st.size);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(za, i, 0, &system, &attributes);
        const mode_t mode = system == ZIP_OPSYS_UNIX ? mode_t(attributes >> 16) : 0;

        // Names that would leave the target folder, and links that could point out of it, are refused.
        const auto relative = names::safeRelativePath(name);
        if (!relative || S_ISLNK(mode)) return skipEntry(skip::CannotOpen);
        const QString destination = root.filePath(*relative);
        ev().Extracting(name, size);
        if (abort) return Result::Aborted;
        progress.beginEntry(size);

        if (relative->endsWith(QLatin1Char('/'))) {
            progress.finishEntry();
            if (!QDir().mkpath(destination)) return skipEntry(skip::CannotOpen);
            return abort ? std::optional(Result::Aborted) : std::nullopt;
        }
        const QFileInfo existing(destination);
        if (!QDir().mkpath(existing.absolutePath()) || existing.isDir()) return skipEntry(skip::CannotOpen);
        if (existing.exists() || existing.isSymLink()) {
            if (overwrite == Overwrite::Never) return skipEntry(skip::NotOverwriting);
            if (overwrite == Overwrite::Ask) {
                int cmd = replace::Keep;
                ev().Replace(destination, cmd);
                if (abort) return Result::Aborted;
                if (cmd != replace::Overwrite) return std::nullopt;
            }
        }

        // The file is written beside its place and renamed over it only when the entry read back
        // whole and every write reached the disk, so neither a bad entry nor a full disk destroys
        // the file it would have replaced; a symbolic link there is replaced itself. The data is
        // synced once for the whole operation.
        files::ReplaceFile out(destination);
        out.setSyncLater(true);
        if (!out.open()) return skipEntry(skip::CannotOpen);
        int reason = -1;
        const ReadOutcome outcome = readEntry(za, i, &out, progress, reason);
        if (outcome == ReadOutcome::Aborted) return Result::Aborted;
        if (outcome == ReadOutcome::WriteFailed) return out.errorCode() == ENOSPC ? Result::DiskFull : Result::WriteError;
        if (reason >= 0) {
            out.cancel();
            return skipEntry(reason);
        }
        if (!out.commit()) return out.errorCode() == ENOSPC ? Result::DiskFull : Result::WriteError;
        written = true;
        const mode_t permissions = mode & 0777;
        if (permissions != 0) ::chmod(encodedPath(destination).constData(), permissions);
        setFileTime(destination, st.mtime);
        return std::nullopt;
    };

    std::optional<Result> ended;
    for (size_t k = 0; k < chosen.size() && !ended; ++k) ended = extractOne(chosen[k], stats[k]);
    const std::optional<Result> syncFailed =
        written && !files::syncFileSystemOf(target) ? std::optional(writeFailure()) : std::nullopt;
    if (ended) return *ended;
    if (syncFailed) return *syncFailed;
    return skipped > 0 ? Result::FilesSkipped : Result::Success;
}

// --- add ---------------------------------------------------------------------------------------------

std::vector<AddItem> ZipComponent::Impl::collect(int& skipped) {
    std::vector<AddItem> items;
    const QString archivePath = QFileInfo(zipFilename).absoluteFilePath();
    const QStringList volumes = split::existingVolumes(zipFilename);

    auto storedName = [&](const QFileInfo& info, const QString& underFolder) {
        if (preservePaths) {
            QString path = info.absoluteFilePath();
            while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
            return path;
        }
        return underFolder.isEmpty() ? info.fileName() : underFolder;
    };
    auto addFile = [&](const QFileInfo& info, const QString& stored, const QString& shownAs) {
        const QString path = info.absoluteFilePath();
        if (path == archivePath || volumes.contains(path)) return;
        if (!info.isReadable()) {
            ev().SkippingFile(shownAs, skip::CannotOpen);
            ++skipped;
            return;
        }
        struct stat st {};
        if (::stat(encodedPath(path).constData(), &st) != 0) {
            ev().SkippingFile(shownAs, skip::FileNotFound);
            ++skipped;
            return;
        }
        items.push_back({path, stored, qint64(st.st_size), st.st_mtime, st.st_mode, false});
    };
    auto addFolder = [&](const QFileInfo& info, const QString& stored) {
        struct stat st {};
        ::stat(encodedPath(info.absoluteFilePath()).constData(), &st);
        items.push_back({info.absoluteFilePath(), stored + QLatin1Char('/'), 0, st.st_mtime, st.st_mode, true});
    };

    for (const QString& given : names::splitList(filesToProcess)) {
        const QFileInfo info(QDir::cleanPath(given));
        if (info.isDir()) {
            // The folder with everything under it, stored under the folder's own name.
            const QString top = preservePaths ? storedName(info, {}) : info.fileName();
            addFolder(info, top);
            QDirIterator it(info.absoluteFilePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            std::vector<QFileInfo> found;
            while (it.hasNext()) {
                it.next();
                found.push_back(it.fileInfo());
            }
            std::sort(found.begin(), found.end(),
                      [](const QFileInfo& a, const QFileInfo& b) { return a.absoluteFilePath() < b.absoluteFilePath(); });
            const QDir base(info.absoluteFilePath());
            for (const QFileInfo& f : found) {
                const QString stored = preservePaths ? storedName(f, {}) : top + QLatin1Char('/') + base.relativeFilePath(f.absoluteFilePath());
                if (f.isSymLink() && f.isDir()) continue;
                if (f.isDir()) addFolder(f, stored);
                else addFile(f, stored, f.absoluteFilePath());
            }
        } else if (info.isFile()) {
            // A file of that very name, even when the name holds * or ?.
            addFile(info, storedName(info, {}), given);
        } else if (names::hasWildcard(info.fileName())) {
            const QDir folder = info.absoluteDir();
            QStringList matched;
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
                if (names::matches(info.fileName(), name)) matched << name;
            if (matched.isEmpty()) {
                ev().SkippingFile(given, skip::FileNotFound);
                ++skipped;
            }
            for (const QString& name : matched) {
                const QFileInfo f(folder.filePath(name));
                addFile(f, storedName(f, {}), f.absoluteFilePath());
            }
        } else {
            ev().SkippingFile(given, skip::FileNotFound);
            ++skipped;
        }
    }
    return items;
}

namespace {

// The data of one file to add, read by libzip while it writes the archive. Opening it raises Adding
// or Updating; reading raises the progress events and stops the archive on abort.
struct FileSource {
    ZipEvents* events = nullptr;
    std::exception_ptr* handlerError = nullptr;
    Progress* progress = nullptr;
    const bool* abort = nullptr;
    AddItem item;
    bool update = false;
    bool announced = false;
    QFile file;
    qint64 done = 0;
    zip_error_t error;
};

zip_int64_t fileSourceStep(FileSource* s, void* data, zip_uint64_t length, zip_source_cmd_t cmd);

// libzip is C: a handler's exception must not pass through it. It is kept, libzip is told the
// operation was cancelled, and the component throws it again once libzip has returned.
zip_int64_t fileSourceCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* s = static_cast<FileSource*>(userdata);
    try {
        return fileSourceStep(s, data, length, cmd);
    } catch (...) {
        if (!*s->handlerError) *s->handlerError = std::current_exception();
        zip_error_set(&s->error, ZIP_ER_CANCELLED, 0);
        return -1;
    }
}

zip_int64_t fileSourceStep(FileSource* s, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        if (!s->announced) {
            s->announced = true;
            if (s->update) s->events->Updating(s->item.path, s->item.size);
            else s->events->Adding(s->item.path, s->item.size);
            s->progress->beginEntry(s->item.size);
        }
        if (*s->abort) {
            zip_error_set(&s->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        s->file.setFileName(s->item.path);
        if (!s->file.open(QIODevice::ReadOnly)) {
            zip_error_set(&s->error, ZIP_ER_OPEN, EACCES);
            return -1;
        }
        s->done = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 want = qMin<qint64>(qint64(length), s->item.size - s->done);
        if (want <= 0) return 0;
        const qint64 n = s->file.read(static_cast<char*>(data), want);
        if (n <= 0) {
            // Unreadable, or shorter than when it was looked at.
            zip_error_set(&s->error, ZIP_ER_READ, EIO);
            return -1;
        }
        s->done += n;
        s->progress->advance(n);
        if (*s->abort) {
            zip_error_set(&s->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        s->file.close();
        if (s->done == s->item.size) s->progress->finishEntry();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
        if (!st) return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(s->item.size);
        st->mtime = s->item.mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s->error);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

}  // namespace

Result ZipComponent::Impl::doAdd(AddMode mode) {
    if (Result r = checkSettingsForWriting(); r != Result::Success) return r;
    int skipped = 0;
    std::vector<AddItem> items = collect(skipped);
    if (abort) return Result::Aborted;
    QSet<QString> seen;
    for (const AddItem& item : items) {
        if (seen.contains(item.stored)) return Result::NamesRepeated;
        seen.insert(item.stored);
    }
    if (items.empty()) return skipped > 0 ? Result::FilesSkipped : Result::NothingToDo;

    Writer w;
    const Result opened = openWriter(w, multidisk && clearDisks, false);
    TempGuard work(w.work);
    if (opened != Result::Success) return opened;
    zip_t* za = w.za.get();

    Progress progress(ev());
    qint64 total = 0;
    for (const AddItem& item : items) total += item.size;
    progress.setTotal(total);

    // Deflate at the level set. libzip's default method ignores the level it is given and always
    // deflates at its own (the slowest), so the method is named; a file deflate would not make
    // smaller is stored.
    auto methodFor = [&](const AddItem& item) {
        return compressionLevel == 0 || !deflateGains(item.path, item.size, compressionLevel) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    };
    int written = 0;
    for (const AddItem& item : items) {
        const QByteArray stored = item.stored.toUtf8();
        const zip_int64_t existing = zip_name_locate(za, stored.constData(), 0);
        if (item.folder) {
            if (existing >= 0) continue;
            const zip_int64_t index = zip_dir_add(za, stored.constData(), ZIP_FL_ENC_UTF_8);
            if (index < 0) return lz::resultOf(zip_get_error(za));
            zip_file_set_mtime(za, zip_uint64_t(index), item.mtime, 0);
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             (zip_uint32_t(S_IFDIR | (item.mode & 07777)) << 16) | 0x10);
            ++written;
            continue;
        }
        if (mode == AddMode::Add && existing >= 0) {
            // The entry may hold another file of the same name from another folder: ask first.
            int cmd = replace::Overwrite;
            ev().Replace(item.stored, cmd);
            if (abort) return Result::Aborted;
            if (cmd != replace::Overwrite) continue;
        }
        if (mode == AddMode::Update && existing >= 0) {
            zip_stat_t st;
            if (zip_stat_index(za, zip_uint64_t(existing), 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME) &&
                zipTime(item.mtime) <= st.mtime) {
                ev().SkippingFile(item.path, skip::UpToDate);
                if (abort) return Result::Aborted;
                continue;
            }
        }
        auto* state = new FileSource;
        state->events = &ev();
        state->handlerError = &handlerError;
        state->progress = &progress;
        state->abort = &abort;
        state->item = item;
        state->update = mode == AddMode::Update && existing >= 0;
        zip_error_init(&state->error);
        zip_source_t* source = zip_source_function(za, fileSourceCallback, state);
        if (!source) {
            zip_error_fini(&state->error);
            delete state;
            return lz::resultOf(zip_get_error(za));
        }
        zip_int64_t index = existing;
        if (existing >= 0) {
            if (zip_file_replace(za, zip_uint64_t(existing), source, 0) != 0) index = -1;
        } else {
            index = zip_file_add(za, stored.constData(), source, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) {
            zip_source_free(source);
            return lz::resultOf(zip_get_error(za));
        }
        zip_set_file_compression(za, zip_uint64_t(index), methodFor(item), zip_uint32_t(compressionLevel));
        zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | (item.mode & 07777)) << 16);
        ++written;
    }
    if (written == 0) return skipped > 0 ? Result::FilesSkipped : Result::NothingToDo;
    if (Result r = closeWriter(w); r != Result::Success) return r;
    return skipped > 0 ? Result::FilesSkipped : Result::Success;
}

// --- delete ------------------------------------------------------------------------------------------

Result ZipComponent::Impl::doDelete() {
    if (Result r = checkSettingsForWriting(); r != Result::Success) return r;
    if (names::splitList(filesToProcess).isEmpty()) {
        Probe p;
        if (Result res = probe(p, false); res != Result::Success) return res;
        return p.exists ? Result::NothingToDo : Result::ArchiveNotFound;
    }
    Writer w;
    const Result opened = openWriter(w, false, true);
    TempGuard work(w.work);
    if (opened != Result::Success) return opened;
    zip_t* za = w.za.get();
    if (zip_get_num_entries(za, 0) == 0) return Result::EmptyArchive;
    int skipped = 0;
    const auto chosen = select(za, skipped);
    if (chosen.empty()) return skipped > 0 ? Result::FilesSkipped : Result::NothingToDo;
    Progress progress(ev());
    progress.setTotal(qint64(chosen.size()));
    qint64 deleted = 0;
    for (zip_uint64_t i : chosen) {
        ev().Deleting(entryName(za, i));
        if (abort) return Result::Aborted;
        if (zip_delete(za, i) != 0) return lz::resultOf(zip_get_error(za));
        progress.setDone(++deleted);
    }
    if (Result r = closeWriter(w); r != Result::Success) return r;
    return skipped > 0 ? Result::FilesSkipped : Result::Success;
}

// --- update zip date ---------------------------------------------------------------------------------

Result ZipComponent::Impl::doUpdateZipDate() {
    Reader r;
    if (Result res = openReader(r); res != Result::Success) return res;
    const zip_int64_t count = zip_get_num_entries(r.za.get(), 0);
    std::optional<time_t> newest;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(r.za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_MTIME)) continue;
        if (QByteArray(st.name).endsWith('/')) continue;
        if (!newest || st.mtime > *newest) newest = st.mtime;
    }
    if (!newest) return Result::NoDateToUpdate;
    r.za.reset();
    for (const QString& file : r.files)
        if (!setFileTime(file, *newest)) return Result::WriteError;
    return Result::Success;
}

// --- fix ---------------------------------------------------------------------------------------------

Result ZipComponent::Impl::doFix(bool aggressive) {
    if (zipFilename.isEmpty()) return Result::InvalidSettings;
    if (!QFileInfo::exists(zipFilename)) return Result::ArchiveNotFound;
    Probe p;
    if (Result res = probe(p, false); res != Result::Success) return res;
    if (p.split || !split::existingVolumes(zipFilename).isEmpty()) return Result::NotForMultidisk;
    return repair::repairArchive(zipFilename, aggressive, ev(), abort, &keptOriginal);
}

// ---------------------------------------------------------------------------------------------------

ZipComponent::ZipComponent() : d(std::make_unique<Impl>()) {}
ZipComponent::~ZipComponent() = default;

QString ZipComponent::zipFilename() const { return d->zipFilename; }
void ZipComponent::setZipFilename(const QString& path) { d->zipFilename = path; }
QString ZipComponent::filesToProcess() const { return d->filesToProcess; }
void ZipComponent::setFilesToProcess(const QString& list) { d->filesToProcess = list; }
void ZipComponent::addFileToProcess(const QString& pathOrName) { d->filesToProcess += pathOrName + QLatin1Char('\r'); }
QString ZipComponent::targetFolder() const { return d->targetFolder; }
void ZipComponent::setTargetFolder(const QString& folder) { d->targetFolder = folder; }
int ZipComponent::compressionLevel() const { return d->compressionLevel; }
void ZipComponent::setCompressionLevel(int level) { d->compressionLevel = level; }
bool ZipComponent::multidiskMode() const { return d->multidisk; }
void ZipComponent::setMultidiskMode(bool on) { d->multidisk = on; }
bool ZipComponent::clearDisks() const { return d->clearDisks; }
void ZipComponent::setClearDisks(bool on) { d->clearDisks = on; }
bool ZipComponent::useTempFile() const { return d->useTempFile; }
void ZipComponent::setUseTempFile(bool on) { d->useTempFile = on; }
bool ZipComponent::abort() const { return d->abort; }
void ZipComponent::setAbort(bool on) { d->abort = on; }
Overwrite ZipComponent::overwrite() const { return d->overwrite; }
void ZipComponent::setOverwrite(Overwrite mode) { d->overwrite = mode; }
bool ZipComponent::preservePaths() const { return d->preservePaths; }
void ZipComponent::setPreservePaths(bool on) { d->preservePaths = on; }
qint64 ZipComponent::volumeSize() const { return d->volumeSize; }
void ZipComponent::setVolumeSize(qint64 bytes) { d->volumeSize = bytes; }
void ZipComponent::setEvents(ZipEvents* events) { d->events = events; }

qint64 ZipComponent::entryCount() const {
    if (d->zipFilename.isEmpty()) return 0;
    QFile f(d->zipFilename);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    format::EndRecord end;
    if (!format::readEnd(f, end)) return 0;
    return qint64(end.totalEntries);
}

Result ZipComponent::add(AddMode mode) { return d->run([&] { return d->doAdd(mode); }); }
Result ZipComponent::list() { return d->run([&] { return d->doList(); }); }
Result ZipComponent::deleteFiles() { return d->run([&] { return d->doDelete(); }); }
Result ZipComponent::test() { return d->run([&] { return d->doTest(); }); }
Result ZipComponent::updateZipDate() { return d->run([&] { return d->doUpdateZipDate(); }); }
Result ZipComponent::extract(int) { return d->run([&] { return d->doExtract(); }); }
Result ZipComponent::fix(bool aggressive) {
    d->keptOriginal.clear();
    return d->run([&] { return d->doFix(aggressive); });
}
QString ZipComponent::keptOriginal() const { return d->keptOriginal; }

}  // namespace archive
