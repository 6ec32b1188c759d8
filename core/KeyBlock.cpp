#include "core/KeyBlock.h"

#include "core/TallosMod.h"

#include <algorithm>

namespace core {

std::int32_t KeyBlock::next() {
    if (m_left == 0) {
        // A run that knows how many keys it needs reserves them in one draw.
        std::int32_t size = m_blockSize;
        if (m_expected > 0) size = m_expected;
        m_next = m_mod.Next_uniquekeys(size);
        m_left = size;
        // Past the expected count the blocks are full size again.
        if (m_expected > 0) m_expected = std::max<std::int32_t>(0, m_expected - size);
    }
    --m_left;
    ++m_drawn;
    return m_next++;
}

}  // namespace core
