#pragma once
// Record keys for a run that adds many records: drawn from the counter in MasterKeys a block at a
// time (Next_uniquekeys, atomic across programs), handed out one by one. The counter is moved
// before any key of a block is used, so a key is never given twice, also when the run stops; the
// keys of a block that the run did not use are left unused.

#include <cstdint>

namespace core {

class TallosMod;

class KeyBlock {
public:
    // blockSize: how many keys each draw reserves; the first draw may be made smaller by expect().
    explicit KeyBlock(TallosMod& mod, std::int32_t blockSize = 512) : m_mod(mod), m_blockSize(blockSize < 1 ? 1 : blockSize) {}

    // The next key; draws a new block when the last one is used up. Raises what the counter raises.
    std::int32_t next();
    // The run expects this many more keys: the next draw reserves them all at once; past them the
    // draws are blocks of blockSize again.
    void expect(std::int32_t count) { m_expected = count < 1 ? 1 : count; }

    std::int32_t drawn() const { return m_drawn; }   // keys handed out so far

private:
    TallosMod& m_mod;
    std::int32_t m_blockSize;
    std::int32_t m_expected = 0;
    std::int32_t m_next = 0;
    std::int32_t m_left = 0;
    std::int32_t m_drawn = 0;
};

}  // namespace core
