/*
 * Reads and writes the little-endian zip records declared alongside. put16, put32 and put64 build
 * byte arrays low byte first. The parse functions fill LocalHeader, CentralEntry and EndRecord
 * from raw bytes, and the serialize functions turn the latter two back into bytes. Values too wide
 * for a fixed field live in zip64 extra fields and zip64 end records: readers replace a fixed
 * field holding its all-ones marker with the zip64 value, and writers put the marker in the fixed
 * field and the real value in the zip64 form. The file also converts DOS timestamps and computes
 * the ratio shown by list.
 */
#include "ZipFormat.h"

#include <climits>

#include <QFile>

#include <ctime>

namespace archive::format {

// Low byte first: put32 of 0x12345678 appends 78 56 34 12, through two put16 calls of 0x5678 and
// then 0x1234.
void put16(QByteArray& out, quint32 v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& out, quint64 v) {
    put16(out, quint32(v & 0xFFFF));
    put16(out, quint32((v >> 16) & 0xFFFF));
}
void put64(QByteArray& out, quint64 v) {
    put32(out, v & 0xFFFFFFFFu);
    put32(out, v >> 32);
}

// Expects at least kLocalFixedSize readable bytes at p and does not check this. Sizes here are the
// 32-bit fields. The name and extra field follow the fixed part, nameLength and extraLength bytes
// long, and the caller must read them before applyLocalZip64 can replace marker sizes.
bool parseLocalFixed(const char* p, LocalHeader& h, int& nameLength, int& extraLength) {
    if (get32(p) != kLocalHeaderSig) return false;
    h.versionNeeded = get16(p + 4);
    h.flags = get16(p + 6);
    h.method = get16(p + 8);
    h.modTime = get16(p + 10);
    h.modDate = get16(p + 12);
    h.crc = get32(p + 14);
    h.compressedSize = get32(p + 18);
    h.uncompressedSize = get32(p + 22);
    nameLength = get16(p + 26);
    extraLength = get16(p + 28);
    return true;
}

namespace {

// Walks the extra fields of a header; calls f(id, data, length) for each whole one.
template <typename F>
void forEachExtra(const QByteArray& extra, F f) {
    // A field whose length runs past the end stops the walk, so a truncated trailing field is
    // never handed to f. The fourth argument passed is the field's start offset in extra.
    qint64 i = 0;
    while (i + 4 <= extra.size()) {
        const quint16 id = get16(extra.constData() + i);
        const quint16 len = get16(extra.constData() + i + 2);
        if (i + 4 + len > extra.size()) break;
        f(id, extra.constData() + i + 4, len, i);
        i += 4 + len;
    }
}

}  // namespace

void applyLocalZip64(LocalHeader& h) {
    // The field lists values only for fixed fields holding the marker, uncompressed size first, so
    // at advances only past values actually read. zip64 is set whenever the field is present, even
    // if no size held the marker.
    forEachExtra(h.extra, [&](quint16 id, const char* data, quint16 len, qint64) {
        if (id != kZip64ExtraId) return;
        h.zip64 = true;
        qint64 at = 0;
        if (h.uncompressedSize == kMax32 && at + 8 <= len) { h.uncompressedSize = get64(data + at); at += 8; }
        if (h.compressedSize == kMax32 && at + 8 <= len) { h.compressedSize = get64(data + at); at += 8; }
    });
}

qint64 parseCentral(const char* p, qint64 avail, CentralEntry& e) {
    // Returns 0 before reading anything when fewer than kCentralFixedSize bytes remain or the
    // signature differs.
    if (avail < kCentralFixedSize || get32(p) != kCentralHeaderSig) return 0;
    e.versionMadeBy = get16(p + 4);
    e.versionNeeded = get16(p + 6);
    e.flags = get16(p + 8);
    e.method = get16(p + 10);
    e.modTime = get16(p + 12);
    e.modDate = get16(p + 14);
    e.crc = get32(p + 16);
    e.compressedSize = get32(p + 20);
    e.uncompressedSize = get32(p + 24);
    const int nameLength = get16(p + 28);
    const int extraLength = get16(p + 30);
    const int commentLength = get16(p + 32);
    e.diskStart = get16(p + 34);
    e.internalAttributes = get16(p + 36);
    e.externalAttributes = get32(p + 38);
    e.localOffset = get32(p + 42);
    const qint64 total = kCentralFixedSize + nameLength + extraLength + commentLength;
    // Here the variable parts overrun avail, and 0 is returned with e's fixed fields already
    // overwritten.
    if (total > avail) return 0;
    e.name = QByteArray(p + kCentralFixedSize, nameLength);
    const QByteArray extra(p + kCentralFixedSize + nameLength, extraLength);
    e.comment = QByteArray(p + kCentralFixedSize + nameLength + extraLength, commentLength);
    e.extra.clear();
    qint64 kept = 0;
    // Other fields are copied into e.extra byte for byte. The zip64 field is dropped once its
    // values replace marker fields, in the order uncompressed size, compressed size, local offset,
    // disk start (the disk as 4 bytes). kept tracks the end of the last whole field.
    forEachExtra(extra, [&](quint16 id, const char* data, quint16 len, qint64 start) {
        if (id != kZip64ExtraId) {
            e.extra.append(extra.constData() + start, 4 + len);
            kept = start + 4 + len;
            return;
        }
        qint64 at = 0;
        if (e.uncompressedSize == kMax32 && at + 8 <= len) { e.uncompressedSize = get64(data + at); at += 8; }
        if (e.compressedSize == kMax32 && at + 8 <= len) { e.compressedSize = get64(data + at); at += 8; }
        if (e.localOffset == kMax32 && at + 8 <= len) { e.localOffset = get64(data + at); at += 8; }
        if (e.diskStart == kMax16 && at + 4 <= len) { e.diskStart = get32(data + at); at += 4; }
        kept = start + 4 + len;
    });
    // Bytes after the last whole field (some writers pad) are kept as they were.
    if (kept < extra.size()) e.extra.append(extra.mid(kept));
    // The count covers the fixed part, name, extra and comment, so a caller can step straight to
    // the next header.
    return total;
}

QByteArray serializeCentral(const CentralEntry& e) {
    // The tests use >= because the all-ones value is itself the marker: a size of exactly
    // 0xFFFFFFFF must also go to the zip64 field, or a reader would look there for a value that is
    // absent.
    const bool bigUncompressed = e.uncompressedSize >= kMax32;
    const bool bigCompressed = e.compressedSize >= kMax32;
    const bool bigOffset = e.localOffset >= kMax32;
    const bool bigDisk = e.diskStart >= kMax16;
    // Values go in the same order parseCentral reads them, and only those marked in the fixed
    // fields.
    QByteArray zip64;
    if (bigUncompressed) put64(zip64, e.uncompressedSize);
    if (bigCompressed) put64(zip64, e.compressedSize);
    if (bigOffset) put64(zip64, e.localOffset);
    if (bigDisk) put32(zip64, e.diskStart);
    QByteArray extra;
    if (!zip64.isEmpty()) {
        put16(extra, kZip64ExtraId);
        put16(extra, quint32(zip64.size()));
        extra.append(zip64);
    }
    // The zip64 field is placed ahead of the kept fields. Because parseCentral strips it, a parse
    // and serialize round trip yields exactly one.
    extra.append(e.extra);

    QByteArray out;
    out.reserve(int(kCentralFixedSize + e.name.size() + extra.size() + e.comment.size()));
    put32(out, kCentralHeaderSig);
    put16(out, e.versionMadeBy);
    // Any zip64 field raises the version needed to at least 45.
    put16(out, zip64.isEmpty() ? e.versionNeeded : qMax<quint16>(e.versionNeeded, 45));
    put16(out, e.flags);
    put16(out, e.method);
    put16(out, e.modTime);
    put16(out, e.modDate);
    put32(out, e.crc);
    put32(out, bigCompressed ? kMax32 : e.compressedSize);
    put32(out, bigUncompressed ? kMax32 : e.uncompressedSize);
    put16(out, quint32(e.name.size()));
    put16(out, quint32(extra.size()));
    put16(out, quint32(e.comment.size()));
    put16(out, bigDisk ? kMax16 : e.diskStart);
    put16(out, e.internalAttributes);
    put32(out, e.externalAttributes);
    put32(out, bigOffset ? kMax32 : e.localOffset);
    out.append(e.name);
    out.append(extra);
    out.append(e.comment);
    return out;
}

namespace {

// Same >= rule as serializeCentral: a value equal to its marker also needs the zip64 record.
bool needsZip64(const EndRecord& end) {
    return end.thisDisk >= kMax16 || end.directoryDisk >= kMax16 || end.entriesOnDisk >= kMax16 ||
           end.totalEntries >= kMax16 || end.directorySize >= kMax32 || end.directoryOffset >= kMax32;
}

bool readAt(QFile& f, qint64 pos, char* buf, qint64 len) {
    return f.seek(pos) && f.read(buf, len) == len;
}

}  // namespace

bool readEnd(QFile& f, EndRecord& end) {
    const qint64 size = f.size();
    if (size < kEndFixedSize) return false;
    // The end record is 22 bytes plus a comment of at most 65535, so it starts within the last
    // kEndFixedSize + 65535 bytes. A 100-byte file reads all 100 bytes and tests offsets 78 down
    // to 0.
    const qint64 tailLength = qMin<qint64>(size, kEndFixedSize + 65535);
    QByteArray tail(int(tailLength), '\0');
    if (!readAt(f, size - tailLength, tail.data(), tailLength)) return false;
    const char* t = tail.constData();
    // Search backwards; prefer a record whose comment runs exactly to the end of the file.
    qint64 found = -1;
    // An exact fit anywhere in the tail wins. Otherwise found keeps the candidate nearest the
    // file's end whose comment at least fits, since candidates earlier in the file replace it only
    // by fitting exactly.
    for (qint64 i = tailLength - kEndFixedSize; i >= 0; --i) {
        if (get32(t + i) != kEndSig) continue;
        const qint64 commentLength = get16(t + i + 20);
        if (i + kEndFixedSize + commentLength == tailLength) { found = i; break; }
        if (found < 0 && i + kEndFixedSize + commentLength <= tailLength) found = i;
    }
    if (found < 0) return false;
    const char* p = t + found;
    end.thisDisk = get16(p + 4);
    end.directoryDisk = get16(p + 6);
    end.entriesOnDisk = get16(p + 8);
    end.totalEntries = get16(p + 10);
    end.directorySize = get32(p + 12);
    end.directoryOffset = get32(p + 16);
    end.comment = QByteArray(p + kEndFixedSize, get16(p + 20));
    // The offset in the whole file: where the tail starts plus the record's place within it.
    end.position = size - tailLength + found;

    // The zip64 locator sits right before the end record; its record must be in this same file.
    const qint64 locatorPos = end.position - kZip64LocatorSize;
    if (locatorPos < 0) return true;
    char locator[kZip64LocatorSize];
    if (!readAt(f, locatorPos, locator, kZip64LocatorSize) || get32(locator) != kZip64LocatorSig) return true;
    const quint64 recordPos = get64(locator + 8);
    char record[kZip64EndSize];
    // The zip64 record must lie before its locator. When it does and reads correctly, its values
    // replace all six plain counts and position moves back to it.
    if (recordPos > quint64(locatorPos) || !readAt(f, qint64(recordPos), record, kZip64EndSize) ||
        get32(record) != kZip64EndSig) {
        // A locator pointing elsewhere (another volume, or bytes in front of the archive) is only
        // trusted when the plain record needs no zip64 values.
        return !needsZip64(end);
    }
    end.thisDisk = get32(record + 16);
    end.directoryDisk = get32(record + 20);
    end.entriesOnDisk = get64(record + 24);
    end.totalEntries = get64(record + 32);
    end.directorySize = get64(record + 40);
    end.directoryOffset = get64(record + 48);
    end.position = qint64(recordPos);
    return true;
}

// Matches serializeEnd: 56 + 20 bytes of zip64 record and locator when needed, then 22 plus the
// comment.
qint64 endSize(const EndRecord& end) {
    return (needsZip64(end) ? kZip64EndSize + kZip64LocatorSize : 0) + kEndFixedSize + end.comment.size();
}

QByteArray serializeEnd(const EndRecord& end, quint64 tailOffset) {
    QByteArray out;
    const bool zip64 = needsZip64(end);
    if (zip64) {
        put32(out, kZip64EndSig);
        // The record's size field counts only the bytes after the signature and itself: 56 - 12 =
        // 44.
        put64(out, kZip64EndSize - 12);
        put16(out, 45);
        put16(out, 45);
        put32(out, end.thisDisk);
        put32(out, end.directoryDisk);
        put64(out, end.entriesOnDisk);
        put64(out, end.totalEntries);
        put64(out, end.directorySize);
        put64(out, end.directoryOffset);
        // Locator: the disk of the zip64 record, its offset tailOffset, and the disk count, which
        // is thisDisk + 1 because disks are numbered from 0.
        put32(out, kZip64LocatorSig);
        put32(out, end.thisDisk);
        put64(out, tailOffset);
        put32(out, end.thisDisk + 1);
    }
    put32(out, kEndSig);
    // Values too wide for the plain record are written as their all-ones marker, which sends a
    // reader to the zip64 record written just before.
    put16(out, qMin<quint64>(end.thisDisk, kMax16));
    put16(out, qMin<quint64>(end.directoryDisk, kMax16));
    put16(out, qMin<quint64>(end.entriesOnDisk, kMax16));
    put16(out, qMin<quint64>(end.totalEntries, kMax16));
    put32(out, qMin<quint64>(end.directorySize, kMax32));
    put32(out, qMin<quint64>(end.directoryOffset, kMax32));
    put16(out, quint32(end.comment.size()));
    out.append(end.comment);
    return out;
}

QByteArray emptyArchive() {
    // A default EndRecord is all zero, so no zip64 part is written and the result is the bare
    // 22-byte record.
    return serializeEnd(EndRecord{}, 0);
}

qint64 dosToUnixTime(quint16 date, quint16 time) {
    std::tm tm{};
    // The year counts from 1980 in bits 9-15 while tm_year counts from 1900, so a year field of 44
    // becomes tm_year 124. The month is 1-based in DOS and 0-based in tm, and seconds are stored
    // halved.
    tm.tm_year = ((date >> 9) & 0x7F) + 80;
    tm.tm_mon = ((date >> 5) & 0x0F) - 1;
    tm.tm_mday = date & 0x1F;
    tm.tm_hour = (time >> 11) & 0x1F;
    tm.tm_min = (time >> 5) & 0x3F;
    tm.tm_sec = (time & 0x1F) * 2;
    // -1 lets mktime decide whether daylight saving applies, so the stamp is taken as plain local
    // time.
    tm.tm_isdst = -1;
    // A month or day field of 0 yields 0 instead of a normalized date.
    if (tm.tm_mon < 0 || tm.tm_mday == 0) return 0;
    return qint64(std::mktime(&tm));
}

int savedPercent(quint64 size, quint64 packed) {
    if (size == 0) return 0;
    // __int128 holds (size - packed) * 100 for any 64-bit sizes without overflow, and the division
    // cuts toward zero. Size 200 with packed 50 gives 75; with packed 300 it gives -50.
    const __int128 percent = (static_cast<__int128>(size) - static_cast<__int128>(packed)) * 100 / static_cast<__int128>(size);
    // The clamp keeps huge ratios, such as packed far above size, within int.
    return int(qBound<__int128>(INT_MIN, percent, INT_MAX));
}

}  // namespace archive::format
