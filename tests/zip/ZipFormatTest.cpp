// The records our own code writes read back as they were, including their zip64 forms.

#include "zip/ZipFormat.h"

#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace archive::format;

TEST(CentralRecord, RoundTripsSmallAndZip64Values) {
    struct Case { quint64 size; quint64 packed; quint64 offset; quint32 disk; };
    // Values just below the 32-bit and 16-bit limits still fit the plain fields; 0xFFFFFFFF itself
    // is the zip64 marker value and has to go to the zip64 field; the last case goes past both
    // limits.
    constexpr Case cases[] = {
        {100, 60, 0, 0},
        {0xFFFFFFFEull, 0xFFFFFFFEull, 0xFFFFFFFEull, 0xFFFE},
        {0xFFFFFFFFull, 12, 34, 1},
        {5'000'000'000ull, 4'999'000'000ull, 7'000'000'000ull, 70000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        CentralEntry e;
        e.versionMadeBy = 0x031E;
        e.versionNeeded = 20;
        e.method = 8;
        e.crc = 0xDEADBEEF;
        e.uncompressedSize = c.size;
        e.compressedSize = c.packed;
        e.localOffset = c.offset;
        e.diskStart = c.disk;
        e.externalAttributes = 0x81A40000;
        e.name = "docs/O'Brien.txt";
        e.extra = QByteArray("\x55\x54\x05\x00\x01\x00\x00\x00\x00", 9);
        e.comment = "note";
        // Serializes the entry, then parses it back; the parser must consume exactly the bytes
        // written.
        const QByteArray bytes = serializeCentral(e);
        CentralEntry back;
        ASSERT_EQ(parseCentral(bytes.constData(), bytes.size(), back), bytes.size());
        EXPECT_EQ(back.uncompressedSize, c.size);
        EXPECT_EQ(back.compressedSize, c.packed);
        EXPECT_EQ(back.localOffset, c.offset);
        EXPECT_EQ(back.diskStart, c.disk);
        EXPECT_EQ(back.crc, e.crc);
        EXPECT_EQ(back.name, e.name);
        EXPECT_EQ(back.extra, e.extra);   // the zip64 field is made afresh, other fields kept
        EXPECT_EQ(back.comment, e.comment);
    }
}

TEST(EndRecord, RoundTripsThroughAFile) {
    struct Case { quint32 disk; quint64 entries; quint64 size; quint64 offset; };
    // 70000 entries don't fit a 16-bit count and 6,000,000,000 doesn't fit a 32-bit offset, so
    // these cases need the zip64 end records.
    constexpr Case cases[] = {{0, 3, 150, 1000}, {4, 70000, 5'000'000, 65536}, {2, 10, 100, 6'000'000'000ull}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        EndRecord end;
        end.thisDisk = c.disk;
        end.directoryDisk = c.disk;
        end.entriesOnDisk = end.totalEntries = c.entries;
        end.directorySize = c.size;
        end.directoryOffset = c.offset;
        end.comment = "backup";
        // 300 bytes of filler put the record away from the file's start, and serializeEnd is told
        // that offset.
        const QByteArray prefix(300, 'x');
        QTemporaryFile f;
        ASSERT_TRUE(f.open());
        f.write(prefix);
        f.write(serializeEnd(end, quint64(prefix.size())));
        // Flushes the writes so the bytes are in the file when readEnd reads it.
        f.flush();
        EndRecord back;
        ASSERT_TRUE(readEnd(f, back));
        EXPECT_EQ(back.thisDisk, c.disk);
        EXPECT_EQ(back.totalEntries, c.entries);
        EXPECT_EQ(back.directorySize, c.size);
        EXPECT_EQ(back.directoryOffset, c.offset);
        EXPECT_EQ(back.comment, end.comment);
        // readEnd reports where it found the record: 300, just after the filler.
        EXPECT_EQ(back.position, prefix.size());
    }
}
