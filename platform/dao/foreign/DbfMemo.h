#pragma once
// DbfMemo: the memo file beside a dBase or FoxPro table, read block by block.
//
// A memo field of the table holds only the number of the block where its text starts; the text is
// in the memo file:
// - dBase III (.dbt): blocks of 512 bytes; the text runs to the first end-of-text byte (0x1A).
// - dBase IV (.dbt): the block size is in the header (bytes 20-21, 512 when 0); a block that starts
//   with FF FF 08 00 gives the length of its text (with these 8 bytes) in the next four bytes;
//   a block without that mark is read as dBase III writes it.
// - FoxPro (.fpt): the block size is in the header (bytes 6-7, big-endian); a block starts with its
//   type and the length of its text, 4 bytes each, big-endian.
// Block 0 holds the header, so it is never a memo. A block past the end of the file, or a length
// that runs past it, is cut at the end of the file: whatever the file holds is read and nothing
// more. The bytes are returned as they are; the table decodes them in its own encoding.
//
// The memo reads either bytes in memory or a file, where it reads only the bytes of the memo asked
// for, so that reading every memo of a large file holds no more than one memo at a time. The file is
// read through a window of kWindow bytes, so that the memos of rows read in sequence, which lie
// one after another in the file, take one read of the file between them.

#include <QByteArray>
#include <QIODevice>

#include <cstdint>

namespace dao::foreign {

class DbfMemo {
public:
    enum class Kind { DBase3, DBase4, FoxPro };

    // Reads from data (size bytes, held by the caller for as long as the memo is read).
    DbfMemo(Kind kind, const char* data, qint64 size);
    // Reads from an open file (held by the caller for as long as the memo is read).
    DbfMemo(Kind kind, QIODevice* file);

    Kind kind() const { return m_kind; }
    qint64 blockSize() const { return m_blockSize; }
    // The text of the memo that starts at block; a null QByteArray when there is none (block 0,
    // a block past the end of the file).
    QByteArray read(std::uint32_t block) const;

private:
    void readBlockSize();
    // Up to length bytes from offset (fewer at the end).
    QByteArray bytesAt(qint64 offset, qint64 length) const;

    static constexpr qint64 kWindow = 64 * 1024;

    Kind m_kind;
    const char* m_data = nullptr;
    QIODevice* m_file = nullptr;
    mutable QByteArray m_window;         // the bytes of the file from m_windowStart
    mutable qint64 m_windowStart = -1;
    qint64 m_size = 0;
    qint64 m_blockSize = 512;
};

}  // namespace dao::foreign
