#include "Repair.h"

#include "detail/LibzipSupport.h"
#include "Progress.h"
#include "files/ReplaceFile.h"
#include "ZipFormat.h"
#include "zip/ZipEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <zlib.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace archive::repair {

using namespace archive::format;

namespace {

constexpr qint64 kChunk = 1 << 20;

struct Salvaged {
    qint64 start = 0;   // the local header
    qint64 end = 0;     // past the data and its descriptor
    CentralEntry entry;
};

struct Descriptor {
    qint64 length = 0;
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
};

QString decodeName(const QByteArray& raw) {
    // Names are shown in events only; bytes that are not UTF-8 are taken as Latin-1.
    const QString utf8 = QString::fromUtf8(raw);
    if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
    return QString::fromLatin1(raw);
}

class Repairer {
public:
    Repairer(QFile& in, bool aggressive, ZipEvents& events, const bool& abort)
        : m_in(in), m_size(in.size()), m_aggressive(aggressive), m_events(events), m_abort(abort), m_progress(events) {}

    Result run(const QString& path);
    // Where the archive as it was before the repair was kept; empty until a repair is written.
    const QString& keptOriginal() const { return m_keptOriginal; }

private:
    enum class Kind { NotHeader, Unusable, Bad, Good };
    struct Examined {
        Kind kind = Kind::NotHeader;
        qint64 end = 0;
        QString name;
        QByteArray rawName;
        int reason = skip::CorruptedData;
        Salvaged salvaged;
    };
    struct DataCheck {
        bool complete = false;     // deflate: the stream ended; stored: every byte was read
        quint32 crc = 0;
        quint64 uncompressedSize = 0;
        qint64 consumed = 0;
    };

    void readOldDirectory();
    Examined examine(qint64 pos);
    std::optional<DataCheck> inflateData(qint64 start, qint64 limit);
    std::optional<DataCheck> storedData(qint64 start, qint64 length);
    std::optional<qint64> findStoredEnd(qint64 start, quint32& crc);
    std::optional<Descriptor> readDescriptor(qint64 at, bool zip64First, quint32 crc, quint64 compressedSize);
    qint64 find(qint64 from, quint32 signature);
    bool readAt(qint64 pos, char* buffer, qint64 length);
    bool startsDirectory(qint64 pos);
    QByteArray nameInHeader(qint64 pos, qint64 limit);
    bool aborted() {
        if (m_abort) m_aborted = true;
        return m_aborted;
    }
    Result write(const QString& path);

    QFile& m_in;
    qint64 m_size;
    bool m_aggressive;
    ZipEvents& m_events;
    const bool& m_abort;
    bool m_aborted = false;
    Progress m_progress;
    std::map<qint64, CentralEntry> m_oldDirectory;   // by local header offset
    bool m_oldDirectoryEmpty = false;                 // the end record says: no entries
    bool m_directorySound = false;                    // every entry the end record counts parsed
    QByteArray m_comment;
    std::vector<Salvaged> m_salvaged;
    int m_dropped = 0;
    QString m_keptOriginal;
};

bool Repairer::readAt(qint64 pos, char* buffer, qint64 length) {
    return pos >= 0 && pos + length <= m_size && m_in.seek(pos) && m_in.read(buffer, length) == length;
}

qint64 Repairer::find(qint64 from, quint32 signature) {
    char sig[4];
    for (int i = 0; i < 4; ++i) sig[i] = char((signature >> (8 * i)) & 0xFF);
    QByteArray chunk(int(kChunk), '\0');
    while (from + 4 <= m_size) {
        if (aborted()) return m_size;
        const qint64 n = qMin(kChunk, m_size - from);
        if (!readAt(from, chunk.data(), n)) return m_size;
        m_progress.setDone(from);
        const char* p = chunk.constData();
        const char* last = p + n - 4;
        for (const char* q = p; q <= last; ++q) {
            q = static_cast<const char*>(std::memchr(q, sig[0], size_t(last - q + 1)));
            if (!q) break;
            if (std::memcmp(q, sig, 4) == 0) return from + (q - p);
        }
        if (from + n >= m_size) break;
        from += n - 3;
    }
    return m_size;
}

bool Repairer::startsDirectory(qint64 pos) {
    if (pos >= m_size) return true;
    char sig[4];
    if (!readAt(pos, sig, 4)) return false;
    const quint32 s = get32(sig);
    return s == kCentralHeaderSig || s == kEndSig || s == kZip64EndSig;
}

// The name a local header at pos holds, read from its fixed part even when its signature is
// damaged; empty when what is there is no plausible name ending before limit.
QByteArray Repairer::nameInHeader(qint64 pos, qint64 limit) {
    char fixed[kLocalFixedSize];
    if (!readAt(pos, fixed, kLocalFixedSize)) return {};
    const int length = get16(fixed + 26);
    if (length <= 0 || length > 1024 || pos + kLocalFixedSize + length > limit) return {};
    QByteArray name(length, '\0');
    if (!readAt(pos + kLocalFixedSize, name.data(), length)) return {};
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return {};
    return name;
}

void Repairer::readOldDirectory() {
    EndRecord end;
    if (!readEnd(m_in, end) || end.thisDisk != 0) return;
    m_comment = end.comment;
    if (end.totalEntries == 0 && end.directorySize == 0) {
        m_oldDirectoryEmpty = true;
        return;
    }
    if (end.directorySize > (quint64(1) << 30) || end.directoryOffset + end.directorySize > quint64(m_size)) return;
    QByteArray directory(int(end.directorySize), '\0');
    if (!readAt(qint64(end.directoryOffset), directory.data(), directory.size())) return;
    // Whatever of the directory still parses helps with attributes, comments and descriptor sizes.
    const char* p = directory.constData();
    qint64 avail = directory.size();
    quint64 parsed = 0;
    while (avail > 0) {
        CentralEntry e;
        const qint64 used = parseCentral(p, avail, e);
        if (used == 0) break;
        m_oldDirectory.emplace(qint64(e.localOffset), e);
        ++parsed;
        p += used;
        avail -= used;
    }
    m_directorySound = avail == 0 && parsed == end.totalEntries && m_oldDirectory.size() == parsed;
}

std::optional<Repairer::DataCheck> Repairer::inflateData(qint64 start, qint64 limit) {
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return std::nullopt;
    DataCheck check;
    check.crc = quint32(crc32(0, nullptr, 0));
    QByteArray in(int(kChunk), '\0');
    QByteArray out(int(kChunk), '\0');
    qint64 pos = start;
    qint64 remaining = limit < 0 ? m_size - start : limit;
    m_progress.beginEntry(remaining);
    for (;;) {
        if (aborted()) {
            inflateEnd(&zs);
            return std::nullopt;
        }
        if (zs.avail_in == 0) {
            if (remaining == 0) break;
            const qint64 n = qMin(kChunk, remaining);
            if (!readAt(pos, in.data(), n)) break;
            pos += n;
            remaining -= n;
            zs.next_in = reinterpret_cast<Bytef*>(in.data());
            zs.avail_in = uInt(n);
            m_progress.advance(n);
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        const int ret = inflate(&zs, Z_NO_FLUSH);
        const uInt produced = uInt(out.size()) - zs.avail_out;
        check.crc = quint32(crc32(check.crc, reinterpret_cast<const Bytef*>(out.constData()), produced));
        check.uncompressedSize += produced;
        if (ret == Z_STREAM_END) {
            check.complete = true;
            break;
        }
        if (ret != Z_OK && !(ret == Z_BUF_ERROR && zs.avail_in == 0)) break;
    }
    check.consumed = qint64(zs.total_in);
    inflateEnd(&zs);
    return check;
}

std::optional<Repairer::DataCheck> Repairer::storedData(qint64 start, qint64 length) {
    DataCheck check;
    check.crc = quint32(crc32(0, nullptr, 0));
    QByteArray buffer(int(kChunk), '\0');
    m_progress.beginEntry(length);
    for (qint64 pos = start; pos < start + length;) {
        if (aborted()) return std::nullopt;
        const qint64 n = qMin(kChunk, start + length - pos);
        if (!readAt(pos, buffer.data(), n)) return check;
        check.crc = quint32(crc32(check.crc, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(n)));
        pos += n;
        m_progress.advance(n);
    }
    check.uncompressedSize = quint64(length);
    check.consumed = length;
    check.complete = true;
    return check;
}

std::optional<Descriptor> Repairer::readDescriptor(qint64 at, bool zip64First, quint32 crc, quint64 compressedSize) {
    char buffer[24] = {};
    const qint64 avail = qMin<qint64>(24, m_size - at);
    if (avail < 12 || !readAt(at, buffer, avail)) return std::nullopt;
    const bool hasSignature = get32(buffer) == kDescriptorSig;
    const int skip = hasSignature ? 4 : 0;
    for (int variant = 0; variant < 2; ++variant) {
        const bool wide = (variant == 0) == zip64First;
        const qint64 length = skip + (wide ? 20 : 12);
        if (length > avail) continue;
        const char* p = buffer + skip;
        Descriptor d;
        d.length = length;
        d.crc = get32(p);
        d.compressedSize = wide ? get64(p + 4) : get32(p + 4);
        d.uncompressedSize = wide ? get64(p + 12) : get32(p + 8);
        if (d.crc == crc && d.compressedSize == compressedSize) return d;
    }
    return std::nullopt;
}

std::optional<qint64> Repairer::findStoredEnd(qint64 start, quint32& crc) {
    // A stored entry followed by a descriptor ends at the descriptor whose sizes equal the bytes
    // before it and whose CRC is theirs.
    quint32 running = quint32(crc32(0, nullptr, 0));
    qint64 crcAt = start;
    QByteArray buffer(int(kChunk), '\0');
    for (qint64 q = find(start, kDescriptorSig); q < m_size; q = find(q + 1, kDescriptorSig)) {
        while (crcAt < q) {
            if (aborted()) return std::nullopt;
            const qint64 n = qMin(kChunk, q - crcAt);
            if (!readAt(crcAt, buffer.data(), n)) return std::nullopt;
            running = quint32(crc32(running, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(n)));
            crcAt += n;
        }
        if (auto d = readDescriptor(q, false, running, quint64(q - start)); d && d->uncompressedSize == d->compressedSize) {
            crc = running;
            return q;
        }
    }
    return std::nullopt;
}

Repairer::Examined Repairer::examine(qint64 pos) {
    Examined x;
    char fixed[kLocalFixedSize];
    LocalHeader h;
    int nameLength = 0, extraLength = 0;
    if (!readAt(pos, fixed, kLocalFixedSize) || !parseLocalFixed(fixed, h, nameLength, extraLength) || nameLength == 0)
        return x;
    const qint64 dataStart = pos + kLocalFixedSize + nameLength + extraLength;
    h.name.resize(qMin<qint64>(nameLength, m_size - pos - kLocalFixedSize));
    readAt(pos + kLocalFixedSize, h.name.data(), h.name.size());
    x.name = decodeName(h.name);
    x.rawName = h.name;
    if (dataStart > m_size) {
        x.kind = Kind::Unusable;
        return x;
    }
    h.extra.resize(extraLength);
    readAt(pos + kLocalFixedSize + nameLength, h.extra.data(), extraLength);
    applyLocalZip64(h);
    m_events.Fixing(x.name);

    const CentralEntry* old = nullptr;
    if (auto it = m_oldDirectory.find(pos); it != m_oldDirectory.end() && it->second.name == h.name) old = &it->second;
    const bool descriptor = h.flags & kFlagDescriptor;
    const bool encrypted = h.flags & kFlagEncrypted;
    const bool checkable = !encrypted && (h.method == 0 || h.method == 8);
    quint32 crc = h.crc;
    quint64 compressedSize = h.compressedSize;
    quint64 uncompressedSize = h.uncompressedSize;
    if (descriptor && old) {
        crc = old->crc;
        compressedSize = old->compressedSize;
        uncompressedSize = old->uncompressedSize;
    }

    qint64 dataEnd = 0;
    bool checked = false;
    if (!descriptor || old) {
        if (compressedSize > quint64(m_size - dataStart)) {
            x.kind = Kind::Unusable;   // the data runs past the end of the file
            return x;
        }
        dataEnd = dataStart + qint64(compressedSize);
        if (checkable) {
            auto check = h.method == 8 ? inflateData(dataStart, qint64(compressedSize)) : storedData(dataStart, qint64(compressedSize));
            if (!check) return x;   // aborted
            checked = true;
            const bool whole = check->complete && check->consumed == qint64(compressedSize);
            if (!whole || check->crc != crc || check->uncompressedSize != uncompressedSize) {
                x.kind = Kind::Bad;
                x.reason = whole && check->uncompressedSize == uncompressedSize ? skip::BadCrc : skip::CorruptedData;
                x.end = dataEnd;
                return x;
            }
        }
    } else if (h.method == 8 && !encrypted) {
        auto check = inflateData(dataStart, -1);
        if (!check) return x;
        if (!check->complete) {
            x.kind = Kind::Unusable;
            return x;
        }
        checked = true;
        dataEnd = dataStart + check->consumed;
        crc = check->crc;
        compressedSize = quint64(check->consumed);
        uncompressedSize = check->uncompressedSize;
    } else if (h.method == 0 && !encrypted) {
        auto end = findStoredEnd(dataStart, crc);
        if (!end) {
            x.kind = Kind::Unusable;
            return x;
        }
        checked = true;
        dataEnd = *end;
        compressedSize = uncompressedSize = quint64(dataEnd - dataStart);
    } else {
        x.kind = Kind::Unusable;   // no directory record and no way to find the end of the data
        return x;
    }

    qint64 end = dataEnd;
    if (descriptor) {
        auto d = readDescriptor(dataEnd, h.zip64, crc, compressedSize);
        if (d && (!checked || d->uncompressedSize == uncompressedSize)) {
            end += d->length;
        } else if (old && dataEnd + 12 <= m_size) {
            // The directory vouched for the data; only the descriptor is off. Keep its usual size.
            char sig[4];
            readAt(dataEnd, sig, 4);
            end += (get32(sig) == kDescriptorSig ? 4 : 0) + (h.zip64 ? 20 : 12);
        } else {
            x.kind = Kind::Bad;
            x.reason = skip::BadCrc;
            x.end = dataEnd;
            return x;
        }
    }

    x.kind = Kind::Good;
    x.end = end;
    Salvaged& s = x.salvaged;
    s.start = pos;
    s.end = end;
    CentralEntry& e = s.entry;
    e.versionMadeBy = old ? old->versionMadeBy : 20;
    e.versionNeeded = h.versionNeeded;
    e.flags = h.flags;
    e.method = h.method;
    e.modTime = h.modTime;
    e.modDate = h.modDate;
    e.crc = crc;
    e.compressedSize = compressedSize;
    e.uncompressedSize = uncompressedSize;
    e.internalAttributes = old ? old->internalAttributes : 0;
    e.externalAttributes = old ? old->externalAttributes : (h.name.endsWith('/') ? 0x10 : 0);
    e.name = h.name;
    if (old) {
        e.extra = old->extra;
        e.comment = old->comment;
    }
    m_progress.finishEntry();
    return x;
}

Result Repairer::run(const QString& path) {
    readOldDirectory();
    m_progress.setTotal(m_size);
    qint64 start = 0;
    char head[4];
    if (readAt(0, head, 4) && (get32(head) == kSplitSig || get32(head) == kSingleSegmentSig)) start = 4;

    std::map<qint64, QByteArray> handled;   // entries kept or reported as dropped, by header offset
    bool leftBehind = false;                 // normal repair stopped on bytes that are not the directory
    // Keeps or reports the entry at pos; the offset where the chain of headers goes on.
    auto take = [&](qint64 pos, Examined& x) -> std::optional<qint64> {
        switch (x.kind) {
        case Kind::Good:
            handled.emplace(pos, x.salvaged.entry.name);
            m_salvaged.push_back(std::move(x.salvaged));
            return x.end;
        case Kind::Bad:
            m_events.SkippingFile(x.name, x.reason);
            handled.emplace(pos, x.rawName);
            ++m_dropped;
            // The chain goes on after the entry; an aggressive search also looks inside it.
            return m_aggressive ? find(pos + 1, kLocalHeaderSig) : x.end;
        case Kind::Unusable:
            m_events.SkippingFile(x.name, skip::CorruptedData);
            handled.emplace(pos, x.rawName);
            ++m_dropped;
            return std::nullopt;
        case Kind::NotHeader:
            break;
        }
        return std::nullopt;
    };

    if (!m_aggressive && m_directorySound) {
        // The directory is whole: every entry it names is looked at where it says, so an entry past
        // a break in the chain of headers is kept too.
        for (const auto& [offset, e] : m_oldDirectory) {
            if (offset < start) continue;
            m_progress.setDone(offset);
            Examined x = examine(offset);
            if (aborted()) return Result::Aborted;
            take(offset, x);
        }
    } else {
        // An entry that cannot be saved is reported, by the name its header still holds where it
        // can be read, in either mode.
        auto reportLost = [&](qint64 at, const QByteArray& raw) {
            if (handled.count(at)) return;
            m_events.SkippingFile(raw.isEmpty() ? QStringLiteral("(damaged entry at byte %1)").arg(at) : decodeName(raw),
                                  skip::CorruptedData);
            handled.emplace(at, raw);
            ++m_dropped;
        };
        qint64 pos = start;
        while (pos < m_size) {
            m_progress.setDone(pos);
            Examined x = examine(pos);
            if (aborted()) return Result::Aborted;
            if (std::optional<qint64> next = take(pos, x)) {
                pos = *next;
                continue;
            }
            const bool directory = x.kind == Kind::NotHeader && startsDirectory(pos);
            const qint64 later = directory ? m_size : find(pos + 1, kLocalHeaderSig);
            if (aborted()) return Result::Aborted;
            char sig[4];
            const bool header = readAt(pos, sig, 4) && get32(sig) == kLocalHeaderSig;
            // Bytes that are no entry: an entry was lost there when they begin as a header, or hold
            // what is left of one (a name where a header has it) between two entries.
            if (x.kind == Kind::NotHeader && !directory) {
                const QByteArray name = nameInHeader(pos, later);
                if (header || (!name.isEmpty() && later < m_size && !handled.empty())) reportLost(pos, name);
            }
            if (!m_aggressive) {
                // A normal repair stops at the break; the entries after it are not saved either.
                if (x.kind == Kind::NotHeader && !directory && later < m_size && handled.empty()) leftBehind = true;
                for (qint64 at = later; at < m_size && !aborted(); at = find(at + 1, kLocalHeaderSig))
                    reportLost(at, nameInHeader(at, m_size));
                break;
            }
            pos = later;
        }
    }
    if (aborted()) return Result::Aborted;
    // Entries the old directory still names but that were not found are lost too. An entry is
    // matched by its offset, else by its name with an entry found elsewhere (the directory's
    // offsets may be off by bytes put in front), each found entry standing for one directory entry.
    QHash<QByteArray, int> foundElsewhere;
    for (const auto& [offset, name] : handled)
        if (!m_oldDirectory.count(offset)) ++foundElsewhere[name];
    for (const auto& [offset, e] : m_oldDirectory) {
        if (handled.count(offset)) continue;
        if (int& n = foundElsewhere[e.name]; n > 0) {
            --n;
            continue;
        }
        m_events.SkippingFile(decodeName(e.name), skip::CorruptedData);
        ++m_dropped;
        leftBehind = false;
    }
    if (leftBehind) ++m_dropped;
    if (m_salvaged.empty() && !(m_dropped == 0 && m_oldDirectoryEmpty)) return Result::ArchiveCorrupted;
    if (Result r = write(path); r != Result::Success) return r;
    m_progress.setDone(m_size);
    return m_dropped > 0 ? Result::FilesSkipped : Result::Success;
}

// Reads every entry of the archive at path back through libzip, as the component's test does;
// entries kept unchecked (encrypted, or packed by a method we cannot unpack) are only opened.
bool testsGood(const QString& path) {
    int code = 0;
    lz::ArchivePtr za(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    if (!za) return false;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    QByteArray buffer(int(kChunk), '\0');
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0) return false;
        const bool checkable = (st.valid & ZIP_STAT_COMP_METHOD) && (st.comp_method == ZIP_CM_STORE || st.comp_method == ZIP_CM_DEFLATE) &&
                               !((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE);
        if (!checkable) continue;
        lz::FilePtr file(zip_fopen_index(za.get(), zip_uint64_t(i), 0));
        if (!file) return false;
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) return false;
            if (n == 0) break;
        }
    }
    return true;
}

// A name beside path for the archive as it was before the repair: name.original.zip, or with a
// number when that is taken.
QString keptOriginalName(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString name = info.completeBaseName() + QStringLiteral(".original") + (n > 1 ? QString::number(n) : QString()) + suffix;
        const QString candidate = info.absoluteDir().filePath(name);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

Result Repairer::write(const QString& path) {
    // The repaired archive replaces the original only once it is whole on the disk and reads back
    // good through libzip, and the original stays beside it under a name of its own.
    files::ReplaceFile out(path);
    bool testFailed = false;
    out.setCheck([&](const QString& temp, QString& reason) {
        if (!testsGood(temp)) {
            testFailed = true;
            reason = QStringLiteral("the repaired archive does not test good");
            return false;
        }
        const QString kept = keptOriginalName(path);
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0 || QFile::copy(path, kept)) {
            m_keptOriginal = kept;
            return true;
        }
        reason = QStringLiteral("the original could not be kept as %1").arg(kept);
        return false;
    });
    if (!out.open()) return Result::CreateError;
    QByteArray buffer(int(kChunk), '\0');
    quint64 offset = 0;
    QByteArray directory;
    for (Salvaged& s : m_salvaged) {
        for (qint64 pos = s.start; pos < s.end;) {
            const qint64 n = qMin(kChunk, s.end - pos);
            if (!readAt(pos, buffer.data(), n)) return Result::ReadError;
            if (out.write(buffer.constData(), n) != n) return out.errorCode() == ENOSPC ? Result::DiskFull : Result::WriteError;
            pos += n;
        }
        s.entry.localOffset = offset;
        offset += quint64(s.end - s.start);
        directory.append(serializeCentral(s.entry));
    }
    EndRecord end;
    end.entriesOnDisk = end.totalEntries = m_salvaged.size();
    end.directorySize = quint64(directory.size());
    end.directoryOffset = offset;
    end.comment = m_comment;
    directory.append(serializeEnd(end, offset + end.directorySize));
    if (out.write(directory) != directory.size() || !out.commit()) {
        if (testFailed) return Result::ArchiveCorrupted;
        return out.errorCode() == ENOSPC ? Result::DiskFull : Result::WriteError;
    }
    return Result::Success;
}

}  // namespace

Result repairArchive(const QString& path, bool aggressive, ZipEvents& events, const bool& abort, QString* keptOriginal) {
    QFile in(path);
    if (!in.exists()) return Result::ArchiveNotFound;
    if (!in.open(QIODevice::ReadOnly)) return Result::ReadError;
    if (in.size() == 0) return Result::ArchiveCorrupted;
    Repairer repairer(in, aggressive, events, abort);
    const Result result = repairer.run(path);
    if (keptOriginal && (result == Result::Success || result == Result::FilesSkipped)) *keptOriginal = repairer.keptOriginal();
    return result;
}

}  // namespace archive::repair
