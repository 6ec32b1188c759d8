/*
 * Maps the volumes of a split archive onto one plain archive, and splits a plain archive back into
 * volumes. VolumeSet reads byte ranges that may run on from one volume into the next.
 * JoinedArchive builds on it a list of segments: the volumes' bytes up to where the central
 * directory starts, then a rewritten directory kept in memory, so a reader sees one continuous
 * archive. splitArchive goes the other way. It copies the plain archive through VolumeWriter into
 * temporary volume files without cutting any local header, then writes a new directory and end
 * record whose entries name a disk and an offset.
 */
#include "SplitArchive.h"

#include "files/ReplaceFile.h"

#include <QFileInfo>
#include <QTemporaryFile>


#include <algorithm>
#include <cerrno>

namespace archive::split {

using namespace archive::format;

namespace {

// Copies go through a buffer of 1 MiB (1 << 20 bytes).
constexpr qint64 kCopyChunk = 1 << 20;

}  // namespace

QString volumeName(const QString& zipPath, int n) {
    const QFileInfo info(zipPath);
    QString base = zipPath;
    if (!info.suffix().isEmpty()) base.chop(info.suffix().size() + 1);
    // Drops the last suffix and adds a two-digit, zero-padded volume number: "/a/b.zip" with n = 3
    // gives "/a/b.z03", and a name with no suffix gets ".z03" added straight on.
    return base + QStringLiteral(".z") + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QStringList existingVolumes(const QString& zipPath) {
    QStringList found;
    // Stops at the first number with no file, so when .z01 is missing the list is empty even if
    // .z02 exists.
    for (int n = 1;; ++n) {
        const QString name = volumeName(zipPath, n);
        if (!QFileInfo::exists(name)) break;
        found << name;
    }
    return found;
}

// --- VolumeSet ----------------------------------------------------------------------------------

void VolumeSet::append(const QString& path) {
    Volume v;
    v.path = path;
    // The size is taken once here. Every later read computes its volume boundaries from this
    // value.
    v.size = QFileInfo(path).size();
    m_volumes.push_back(std::move(v));
}

QStringList VolumeSet::paths() const {
    QStringList out;
    for (const auto& v : m_volumes) out << v.path;
    return out;
}

bool VolumeSet::read(int disk, qint64 offset, char* buffer, qint64 length) {
    while (length > 0) {
        // An offset at or past a volume's end moves into the next volume. With sizes 100 and 100,
        // reading 20 bytes at disk 0, offset 150 becomes disk 1, offset 50. Running past the last
        // volume fails.
        if (disk < 0 || disk >= count()) return false;
        Volume& v = m_volumes[size_t(disk)];
        if (offset >= v.size) {
            offset -= v.size;
            ++disk;
            continue;
        }
        // Each volume file is opened on its first read and stays open for the later ones.
        if (!v.file) {
            v.file = std::make_unique<QFile>(v.path);
            if (!v.file->open(QIODevice::ReadOnly)) {
                v.file.reset();
                return false;
            }
        }
        const qint64 n = qMin(length, v.size - offset);
        if (!v.file->seek(offset) || v.file->read(buffer, n) != n) return false;
        buffer += n;
        length -= n;
        offset += n;
    }
    return true;
}

// --- JoinedArchive ------------------------------------------------------------------------------

Result JoinedArchive::open(VolumeSet volumes, const EndRecord& end) {
    m_volumes = std::move(volumes);
    m_segments.clear();
    m_directory.clear();
    const int last = m_volumes.count() - 1;
    if (last < 0 || end.directoryDisk > quint32(last)) return Result::ArchiveCorrupted;
    qint64 totalBytes = 0;
    for (int i = 0; i <= last; ++i) totalBytes += m_volumes.size(i);
    // The directory must fit in the volumes and in 1 GiB, because its size is turned into the int
    // length of a QByteArray.
    if (end.directorySize > quint64(totalBytes) || end.directorySize > (quint64(1) << 30)) return Result::ArchiveCorrupted;

    QByteArray directory(int(end.directorySize), '\0');
    if (!m_volumes.read(int(end.directoryDisk), qint64(end.directoryOffset), directory.data(), directory.size()))
        return Result::ArchiveCorrupted;

    // The split signature in front of the first volume is not part of the joined archive.
    char head[4] = {};
    // skip is 4 when the first volume starts with either split signature. Those bytes are left out
    // of the joined archive.
    qint64 skip = 0;
    if (m_volumes.size(0) >= 4 && m_volumes.read(0, 0, head, 4) &&
        (get32(head) == kSplitSig || get32(head) == kSingleSegmentSig))
        skip = 4;

    // base[i] is where volume i starts in the joined archive. With sizes 1000 and 500 and skip 4,
    // base is {-4, 996}, so an entry on disk 1 at offset 10 lands at 1006.
    std::vector<qint64> base(size_t(last + 1));
    qint64 at = -skip;
    for (int i = 0; i <= last; ++i) {
        base[size_t(i)] = at;
        at += m_volumes.size(i);
    }
    // Joined position of the old directory's start. The joined data ends there, so every local
    // header must lie before it.
    const qint64 dataEnd = base[end.directoryDisk] + qint64(end.directoryOffset);
    if (dataEnd < 0) return Result::ArchiveCorrupted;

    const char* p = directory.constData();
    qint64 avail = directory.size();
    for (quint64 k = 0; k < end.totalEntries; ++k) {
        CentralEntry e;
        const qint64 used = parseCentral(p, avail, e);
        // A return of 0 from parseCentral means the record could not be parsed within avail bytes.
        if (used == 0 || e.diskStart > quint32(last)) return Result::ArchiveCorrupted;
        const qint64 offset = base[e.diskStart] + qint64(e.localOffset);
        if (offset < 0 || offset >= dataEnd) return Result::ArchiveCorrupted;
        e.localOffset = quint64(offset);
        // Each entry is rewritten as a plain one: disk 0, with an offset counted in the joined
        // archive.
        e.diskStart = 0;
        m_directory.append(serializeCentral(e));
        p += used;
        avail -= used;
    }
    EndRecord joined;
    joined.entriesOnDisk = joined.totalEntries = end.totalEntries;
    joined.directorySize = quint64(m_directory.size());
    joined.directoryOffset = quint64(dataEnd);
    joined.comment = end.comment;
    // The second argument is where the end record itself will sit, right after the new directory.
    m_directory.append(serializeEnd(joined, quint64(dataEnd) + joined.directorySize));

    qint64 pos = 0;
    // Only the volumes up to the directory's disk supply data, and the directory disk only up to
    // the directory offset. The old directory, the old end record and any later volume are left
    // out. Pieces of zero length get no segment.
    for (int i = 0; i <= int(end.directoryDisk); ++i) {
        const qint64 from = i == 0 ? skip : 0;
        const qint64 to = i == int(end.directoryDisk) ? qint64(end.directoryOffset) : m_volumes.size(i);
        if (to > from) {
            m_segments.push_back({pos, to - from, i, from});
            pos += to - from;
        }
    }
    // The last segment, marked by disk -1, serves the rebuilt directory from memory.
    m_segments.push_back({pos, m_directory.size(), -1, 0});
    m_size = pos + m_directory.size();
    return Result::Success;
}

qint64 JoinedArchive::read(qint64 pos, char* buffer, qint64 length) {
    qint64 done = 0;
    for (const Segment& s : m_segments) {
        if (length == 0) break;
        // Segments are in ascending order with no gaps, so pos moves from one into the next. A pos
        // at or past m_size matches none, and the read returns 0.
        if (pos >= s.start + s.length || pos < s.start) continue;
        const qint64 within = pos - s.start;
        const qint64 n = qMin(length, s.length - within);
        if (s.disk < 0) {
            std::copy_n(m_directory.constData() + within, n, buffer);
        } else if (!m_volumes.read(s.disk, s.offset + within, buffer, n)) {
            return -1;
        }
        buffer += n;
        pos += n;
        length -= n;
        done += n;
    }
    return done;
}

bool JoinedArchive::writeTo(const QString& path) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray chunk(int(kCopyChunk), '\0');
    for (qint64 pos = 0; pos < m_size;) {
        const qint64 n = read(pos, chunk.data(), qMin(kCopyChunk, m_size - pos));
        // While pos is below m_size, read returns bytes; 0 or -1 here means a volume failed.
        if (n <= 0 || out.write(chunk.constData(), n) != n) return false;
        pos += n;
    }
    return out.flush();
}

// --- Splitting ----------------------------------------------------------------------------------

namespace {

// Writes a stream of bytes across volume files of at most limit bytes each.
class VolumeWriter {
public:
    VolumeWriter(const QString& zipPath, qint64 limit, QStringList& temps) : m_zipPath(zipPath), m_limit(limit), m_temps(temps) {}

    // Closes the current volume and opens a new temporary one beside zipPath. The temporary file
    // is not removed automatically; its name goes into m_temps so the caller can rename it or
    // remove it. m_disk starts at -1, so the first call gives disk 0.
    Result next() {
        if (m_file) {
            if (!m_file->flush()) return failure();
            m_file->close();
        }
        m_file = std::make_unique<QTemporaryFile>(files::temporaryPattern(m_zipPath));
        m_file->setAutoRemove(false);
        if (!m_file->open()) return Result::CreateError;
        m_temps << m_file->fileName();
        ++m_disk;
        m_written = 0;
        return Result::Success;
    }
    int disk() const { return m_disk; }
    qint64 offset() const { return m_written; }
    qint64 room() const { return m_limit - m_written; }

    // Data: may run on into the next volumes.
    Result write(const char* data, qint64 length) {
        while (length > 0) {
            // A full volume starts the next one, so plain data may be cut anywhere between
            // volumes.
            if (room() == 0) {
                if (Result r = next(); r != Result::Success) return r;
            }
            const qint64 n = qMin(length, room());
            if (m_file->write(data, n) != n) return failure();
            m_written += n;
            data += n;
            length -= n;
        }
        return Result::Success;
    }
    // A record that may not be cut: starts a new volume when it does not fit in this one.
    Result writeWhole(const QByteArray& record) {
        // A record larger than a whole volume could never fit in one, so the volume size is
        // rejected.
        if (record.size() > m_limit) return Result::InvalidSettings;
        if (record.size() > room()) {
            if (Result r = next(); r != Result::Success) return r;
        }
        return write(record.constData(), record.size());
    }
    Result finish() {
        if (!m_file->flush()) return failure();
        m_file->close();
        return Result::Success;
    }

private:
    // Reads errno as the failed write left it.
    static Result failure() { return errno == ENOSPC ? Result::DiskFull : Result::WriteError; }

    QString m_zipPath;
    qint64 m_limit;
    QStringList& m_temps;
    std::unique_ptr<QTemporaryFile> m_file;
    int m_disk = -1;
    qint64 m_written = 0;
};

}  // namespace

Result splitArchive(const QString& plainPath, const QString& zipPath, qint64 volumeSize, QStringList& volumeTemps) {
    QFile in(plainPath);
    if (!in.open(QIODevice::ReadOnly)) return Result::ReadError;
    EndRecord end;
    // Only a plain archive is accepted: its end record must sit on disk 0, and its directory must
    // be no larger than 1 GiB.
    if (!readEnd(in, end) || end.thisDisk != 0 || end.directorySize > (quint64(1) << 30)) return Result::ArchiveCorrupted;
    QByteArray directory(int(end.directorySize), '\0');
    if (!in.seek(qint64(end.directoryOffset)) || in.read(directory.data(), directory.size()) != directory.size())
        return Result::ReadError;

    std::vector<CentralEntry> entries;
    const char* p = directory.constData();
    qint64 avail = directory.size();
    for (quint64 k = 0; k < end.totalEntries; ++k) {
        CentralEntry e;
        const qint64 used = parseCentral(p, avail, e);
        if (used == 0) return Result::ArchiveCorrupted;
        entries.push_back(std::move(e));
        p += used;
        avail -= used;
    }

    // Local headers in file order with their sizes, so that none is cut between two volumes.
    struct Header {
        qint64 offset;
        qint64 size;
        size_t entry;
    };
    std::vector<Header> headers;
    // For each entry, reads the fixed part of its local header to learn the header's full length
    // (fixed part plus name plus extra field).
    for (size_t i = 0; i < entries.size(); ++i) {
        char fixed[kLocalFixedSize];
        LocalHeader h;
        int nameLength = 0, extraLength = 0;
        if (!in.seek(qint64(entries[i].localOffset)) || in.read(fixed, kLocalFixedSize) != kLocalFixedSize ||
            !parseLocalFixed(fixed, h, nameLength, extraLength))
            return Result::ArchiveCorrupted;
        headers.push_back({qint64(entries[i].localOffset), kLocalFixedSize + nameLength + extraLength, i});
    }
    // Sorted by offset, so the copy below moves forward through the file once.
    std::sort(headers.begin(), headers.end(), [](const Header& a, const Header& b) { return a.offset < b.offset; });

    VolumeWriter out(zipPath, volumeSize, volumeTemps);
    if (Result r = out.next(); r != Result::Success) return r;
    QByteArray signature;
    put32(signature, kSplitSig);
    // The split signature starts the first volume and counts in its offsets, so data after it
    // begins at offset 4.
    if (Result r = out.write(signature.constData(), signature.size()); r != Result::Success) return r;

    QByteArray chunk(int(kCopyChunk), '\0');
    auto copy = [&](qint64 from, qint64 to) -> Result {
        if (!in.seek(from)) return Result::ReadError;
        while (from < to) {
            const qint64 n = in.read(chunk.data(), qMin(kCopyChunk, to - from));
            if (n <= 0) return Result::ReadError;
            if (Result r = out.write(chunk.constData(), n); r != Result::Success) return r;
            from += n;
        }
        return Result::Success;
    };

    qint64 pos = 0;
    for (const Header& h : headers) {
        // Copies everything before this header: leading bytes, or the previous header and its
        // data. The header itself goes out in the next copy.
        if (Result r = copy(pos, h.offset); r != Result::Success) return r;
        if (h.size > volumeSize) return Result::InvalidSettings;
        // Starting a new volume here keeps the whole header on one disk. The entry's disk and
        // offset are read only after that choice.
        if (h.size > out.room()) {
            if (Result r = out.next(); r != Result::Success) return r;
        }
        entries[h.entry].diskStart = quint32(out.disk());
        entries[h.entry].localOffset = quint64(out.offset());
        pos = h.offset;
    }
    if (Result r = copy(pos, qint64(end.directoryOffset)); r != Result::Success) return r;

    EndRecord split;
    split.totalEntries = entries.size();
    split.comment = end.comment;
    bool first = true;
    quint64 onLastDisk = 0;
    // Each central record is kept whole in one volume. directoryDisk and directoryOffset come from
    // the first record. onLastDisk restarts whenever a record lands on a new disk, so it ends as
    // the count of records on the last disk.
    for (const CentralEntry& e : entries) {
        const QByteArray record = serializeCentral(e);
        if (record.size() > out.room()) {
            if (Result r = out.next(); r != Result::Success) return r;
        }
        if (first) {
            split.directoryDisk = quint32(out.disk());
            split.directoryOffset = quint64(out.offset());
            first = false;
        }
        if (quint32(out.disk()) != split.thisDisk) {
            split.thisDisk = quint32(out.disk());
            onLastDisk = 0;
        }
        ++onLastDisk;
        split.directorySize += quint64(record.size());
        if (Result r = out.write(record.constData(), record.size()); r != Result::Success) return r;
    }
    // With no entries, the directory is empty and starts where the end record goes.
    if (first) {
        split.directoryDisk = quint32(out.disk());
        split.directoryOffset = quint64(out.offset());
    }
    split.thisDisk = quint32(out.disk());
    split.entriesOnDisk = onLastDisk;
    // When the end record does not fit, it moves to a fresh volume that holds no records, so
    // entriesOnDisk becomes 0. This is done before serializing, because the record must name its
    // own disk.
    if (endSize(split) > out.room()) {
        if (Result r = out.next(); r != Result::Success) return r;
        split.thisDisk = quint32(out.disk());
        split.entriesOnDisk = 0;
    }
    // Gives serializeEnd the offset in the last volume where the end record starts.
    if (Result r = out.writeWhole(serializeEnd(split, quint64(out.offset()))); r != Result::Success) return r;
    return out.finish();
}

}  // namespace archive::split
