#include "DbfMemo.h"

#include <algorithm>

namespace dao::foreign {

namespace {
std::uint32_t littleEndian(const char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

std::uint32_t bigEndian(const char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
}  // namespace

DbfMemo::DbfMemo(Kind kind, const char* data, qint64 size) : m_kind(kind), m_data(data), m_size(data ? size : 0) { readBlockSize(); }

DbfMemo::DbfMemo(Kind kind, QIODevice* file) : m_kind(kind), m_file(file), m_size(file ? file->size() : 0) { readBlockSize(); }

void DbfMemo::readBlockSize() {
    if (m_kind == Kind::DBase4) {
        const QByteArray b = bytesAt(20, 2);
        if (b.size() == 2 && littleEndian(b.constData(), 2)) m_blockSize = littleEndian(b.constData(), 2);
    } else if (m_kind == Kind::FoxPro) {
        const QByteArray b = bytesAt(0, 8);
        const std::uint32_t size = b.size() == 8 ? bigEndian(b.constData() + 6, 2) : 0;
        m_blockSize = size ? size : 64;
    }
}

QByteArray DbfMemo::bytesAt(qint64 offset, qint64 length) const {
    if (offset < 0 || offset >= m_size || length <= 0) return QByteArray("");
    length = std::min(length, m_size - offset);
    if (m_data) return QByteArray(m_data + offset, static_cast<qsizetype>(length));
    const bool inWindow = m_windowStart >= 0 && offset >= m_windowStart && offset + length <= m_windowStart + m_window.size();
    if (!inWindow && length <= kWindow) {
        m_windowStart = -1;
        if (!m_file->seek(offset)) return QByteArray("");
        m_window = m_file->read(std::min(kWindow, m_size - offset));
        m_windowStart = offset;
    }
    if (m_windowStart >= 0 && offset >= m_windowStart && offset + length <= m_windowStart + m_window.size())
        return m_window.mid(offset - m_windowStart, length);
    if (!m_file->seek(offset)) return QByteArray("");
    return m_file->read(length);
}

QByteArray DbfMemo::read(std::uint32_t block) const {
    if (block == 0) return {};
    const qint64 start = static_cast<qint64>(block) * m_blockSize;
    if (start >= m_size) return {};

    if (m_kind == Kind::FoxPro) {
        const QByteArray head = bytesAt(start, 8);
        if (head.size() < 8) return QByteArray("");
        return bytesAt(start + 8, bigEndian(head.constData() + 4, 4));
    }
    if (m_kind == Kind::DBase4) {
        const QByteArray head = bytesAt(start, 8);
        if (head.size() == 8 && head.startsWith(QByteArray("\xFF\xFF\x08\x00", 4)))
            return bytesAt(start + 8, static_cast<qint64>(std::max<std::uint32_t>(littleEndian(head.constData() + 4, 4), 8)) - 8);
    }
    // To the first end-of-text byte: the first block, then a few blocks at a time.
    QByteArray text("");
    for (qint64 at = start; at < m_size;) {
        const QByteArray chunk = bytesAt(at, at == start ? m_blockSize : 8 * m_blockSize);
        if (chunk.isEmpty()) break;
        const qsizetype end = chunk.indexOf('\x1A');
        if (end >= 0) return text + chunk.left(end);
        text += chunk;
        at += chunk.size();
    }
    return text;
}

}  // namespace dao::foreign
