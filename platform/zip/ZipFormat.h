#pragma once
// The records of the zip file format that our own code reads and writes (split archives and
// repair): local headers, central directory headers and the end records, with their zip64 forms.
// All numbers are little-endian.

#include <QByteArray>
#include <QtGlobal>

class QFile;

namespace archive::format {

constexpr quint32 kLocalHeaderSig = 0x04034b50;
constexpr quint32 kCentralHeaderSig = 0x02014b50;
constexpr quint32 kEndSig = 0x06054b50;
constexpr quint32 kZip64EndSig = 0x06064b50;
constexpr quint32 kZip64LocatorSig = 0x07064b50;
constexpr quint32 kDescriptorSig = 0x08074b50;
constexpr quint32 kSplitSig = 0x08074b50;            // first four bytes of a split archive's first volume
constexpr quint32 kSingleSegmentSig = 0x30304b50;    // a split archive that needed one volume only
constexpr quint16 kZip64ExtraId = 0x0001;

constexpr qint64 kLocalFixedSize = 30;
constexpr qint64 kCentralFixedSize = 46;
constexpr qint64 kEndFixedSize = 22;
constexpr qint64 kZip64EndSize = 56;
constexpr qint64 kZip64LocatorSize = 20;

constexpr quint64 kMax32 = 0xFFFFFFFFu;
constexpr quint32 kMax16 = 0xFFFFu;

constexpr quint16 kFlagEncrypted = 0x0001;
constexpr quint16 kFlagDescriptor = 0x0008;

inline quint16 get16(const char* p) {
    auto u = reinterpret_cast<const uchar*>(p);
    return quint16(u[0] | (u[1] << 8));
}
inline quint32 get32(const char* p) {
    auto u = reinterpret_cast<const uchar*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}
inline quint64 get64(const char* p) { return quint64(get32(p)) | (quint64(get32(p + 4)) << 32); }

void put16(QByteArray& out, quint32 v);
void put32(QByteArray& out, quint64 v);
void put64(QByteArray& out, quint64 v);

struct LocalHeader {
    quint16 versionNeeded = 0;
    quint16 flags = 0;
    quint16 method = 0;
    quint16 modTime = 0;
    quint16 modDate = 0;
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
    bool zip64 = false;          // carries a zip64 extra field (its descriptor then has 64-bit sizes)
    QByteArray name;
    QByteArray extra;
    qint64 size() const { return kLocalFixedSize + name.size() + extra.size(); }
};

// The fixed 30 bytes at p: false unless they start with the local header signature.
bool parseLocalFixed(const char* p, LocalHeader& h, int& nameLength, int& extraLength);
// Takes the sizes from the zip64 extra field where the fixed fields hold the 0xFFFFFFFF marker.
void applyLocalZip64(LocalHeader& h);

struct CentralEntry {
    quint16 versionMadeBy = 0;
    quint16 versionNeeded = 0;
    quint16 flags = 0;
    quint16 method = 0;
    quint16 modTime = 0;
    quint16 modDate = 0;
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
    quint32 diskStart = 0;
    quint16 internalAttributes = 0;
    quint32 externalAttributes = 0;
    quint64 localOffset = 0;
    QByteArray name;
    QByteArray extra;     // without the zip64 field, which serializeCentral makes afresh
    QByteArray comment;
};

// One central directory header at p of avail bytes; the bytes it takes, or 0 if it is not one.
qint64 parseCentral(const char* p, qint64 avail, CentralEntry& e);
// The header for e, with a zip64 extra field when a size, the offset or the disk need one.
QByteArray serializeCentral(const CentralEntry& e);

struct EndRecord {
    quint32 thisDisk = 0;
    quint32 directoryDisk = 0;
    quint64 entriesOnDisk = 0;
    quint64 totalEntries = 0;
    quint64 directorySize = 0;
    quint64 directoryOffset = 0;   // relative to the start of directoryDisk
    QByteArray comment;
    qint64 position = -1;          // where the end records begin in the file read (zip64 record if any)
};

// Finds the end records at the end of f (a plain archive or the last volume of a split one).
bool readEnd(QFile& f, EndRecord& end);
// The end records for end, written at tailOffset of disk end.thisDisk: the zip64 record and its
// locator only when a value needs them.
QByteArray serializeEnd(const EndRecord& end, quint64 tailOffset);
qint64 endSize(const EndRecord& end);

// A small empty archive: the end record alone.
QByteArray emptyArchive();

// The percent of size that packing saved, negative when the entry grew, cut toward zero; right for
// any sizes a directory may claim (kept within int).
int savedPercent(quint64 size, quint64 packed);

// DOS date and time of a zip entry as local time; 0 when the date is not valid.
qint64 dosToUnixTime(quint16 date, quint16 time);

}  // namespace archive::format
