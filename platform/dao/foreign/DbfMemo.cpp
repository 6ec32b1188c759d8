#include "DbfMemo.h"

#include <cstring>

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

DbfMemo::DbfMemo(Kind kind, const char* data, qint64 size) : m_kind(kind), m_data(data), m_size(data ? size : 0) {
    if (m_kind == Kind::DBase4 && m_size >= 22) {
        const std::uint32_t b = littleEndian(m_data + 20, 2);
        if (b) m_blockSize = b;
    } else if (m_kind == Kind::FoxPro) {
        const std::uint32_t b = m_size >= 8 ? bigEndian(m_data + 6, 2) : 0;
        m_blockSize = b ? b : 64;
    }
}

QByteArray DbfMemo::read(std::uint32_t block) const {
    if (block == 0) return {};
    const qint64 start = static_cast<qint64>(block) * m_blockSize;
    if (start >= m_size) return {};
    const char* p = m_data + start;
    const qint64 left = m_size - start;

    if (m_kind == Kind::FoxPro) {
        if (left < 8) return QByteArray("");
        const qint64 length = std::min<qint64>(bigEndian(p + 4, 4), left - 8);
        return QByteArray(p + 8, static_cast<qsizetype>(length));
    }
    if (m_kind == Kind::DBase4 && left >= 8 && std::memcmp(p, "\xFF\xFF\x08\x00", 4) == 0) {
        const qint64 length = std::min<qint64>(std::max<qint64>(littleEndian(p + 4, 4), 8) - 8, left - 8);
        return QByteArray(p + 8, static_cast<qsizetype>(length));
    }
    const void* end = std::memchr(p, 0x1A, static_cast<size_t>(left));
    const qint64 length = end ? static_cast<const char*>(end) - p : left;
    return QByteArray(p, static_cast<qsizetype>(length));
}

}  // namespace dao::foreign
