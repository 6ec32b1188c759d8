#include "core/KeyBlock.h"

#include "core/TallosMod.h"

#include <algorithm>

namespace core {

std::int32_t KeyBlock::next() {
    if (m_left == 0) {
        std::int32_t size = m_blockSize;
        if (m_expected > 0) size = std::min(size, m_expected);
        m_next = m_mod.Next_uniquekeys(size);
        m_left = size;
        if (m_expected > 0) m_expected = std::max<std::int32_t>(1, m_expected - size);
    }
    --m_left;
    ++m_drawn;
    return m_next++;
}

}  // namespace core
