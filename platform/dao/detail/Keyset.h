#pragma once
// The keyset of a recordset: the row ids of its query in the query's order, read as far as the
// records are reached, then the rows added through the recordset; and the positions deleted through
// it. It reads its ids through the statements of a RecordsetSql on the connection its owner gives,
// and knows nothing of rows, fields or the current record.

#include "RecordsetSql.h"

#include <QVariantList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dao::detail {

class Connection;

// Memory for the large arrays of a keyset (a million row ids are 8 MB). Taken from the kernel 4 KB
// at a time, every page costs a fault when it is first written, and on a virtual machine those
// faults can cost more than reading the ids. An array of 2 MB or more is therefore mapped on its own,
// aligned to 2 MB and offered huge pages where the kernel gives them on request (one fault per
// 2 MB); smaller arrays come from the heap as usual.
template <typename T>
struct KeysetAllocator {
    using value_type = T;
    KeysetAllocator() = default;
    template <typename U>
    KeysetAllocator(const KeysetAllocator<U>&) noexcept {}
    static constexpr size_t kHugePage = size_t(2) << 20;
    static size_t mapped(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
#if defined(__linux__)
        if (bytes >= kHugePage) {
            // Mapped with one huge page to spare, then trimmed to a 2 MB boundary at both ends.
            const size_t used = mapped(bytes);
            const size_t length = used + kHugePage;
            void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            const auto start = reinterpret_cast<std::uintptr_t>(p);
            const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
            if (aligned > start) munmap(p, aligned - start);
            if (const size_t tail = length - (aligned - start) - used; tail > 0) munmap(reinterpret_cast<void*>(aligned + used), tail);
            madvise(reinterpret_cast<void*>(aligned), used, MADV_HUGEPAGE);   // a hint: refused, the pages are small
            return reinterpret_cast<T*>(aligned);
        }
#endif
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
#if defined(__linux__)
        if (n * sizeof(T) >= kHugePage) {
            munmap(p, mapped(n * sizeof(T)));
            return;
        }
#endif
        std::allocator<T>().deallocate(p, n);
    }
    template <typename U>
    bool operator==(const KeysetAllocator<U>&) const noexcept { return true; }
};
using KeyVector = std::vector<qint64, KeysetAllocator<qint64>>;

class Keyset {
public:
    // Row ids read when a recordset opens; each further read of the keyset takes four times as many.
    static constexpr long kFirstKeys = 256;
    static constexpr long kMostKeysAtOnce = 1L << 20;
    // Look-ups of a position by id that scan an unsorted keyset before it gets a map.
    static constexpr long kScansBeforeMap = 8;
    // The most row ids room is made for before the rest of a keyset is read (128 MB of address
    // space), and the room left for rows added through the recordset after it.
    static constexpr long long kMostKeysReserved = 1LL << 24;
    static constexpr size_t kAddedRoom = 64;

    // `connection` gives the connection to read on (and raises when there is none any more);
    // `sql` and `parameters` are the owner's, read at each read of the ids.
    Keyset(const RecordsetSql& sql, const QVariantList& parameters, std::function<Connection&()> connection, const QString& source);
    ~Keyset();
    Keyset(const Keyset&) = delete;
    Keyset& operator=(const Keyset&) = delete;

    // Starts afresh with no id read. Unless the keyset is to stay empty (a recordset that only
    // adds), the first read waits: `compileFirst` compiles its text now, so that an error in the
    // query is raised here; with `wait` the read waits until it is needed or until this connection
    // is about to change the file.
    void restart(bool empty);
    void compileFirstRead();
    void waitForFirstRead();
    void stopWaiting();
    // Gives back the memory of the ids (a closed recordset).
    void release();

    // ---- what has been read
    long size() const { return static_cast<long>(keys.size()); }
    qint64 key(long p) const { return keys[static_cast<size_t>(p)]; }
    bool isDeleted(long p) const { return std::binary_search(deleted.begin(), deleted.end(), p); }
    long deletedBefore(long p) const { return static_cast<long>(std::lower_bound(deleted.begin(), deleted.end(), p) - deleted.begin()); }
    long visibleLoaded() const { return size() - static_cast<long>(deleted.size()); }
    long visibleRank(long p) const { return p - deletedBefore(p); }
    long positionOfRank(long r) const;
    long visibleIn(long a, long b) const;   // visible positions in [a, b]
    // The position of an id among those read (-1 when not among them).
    long positionOfKey(qint64 key);

    // ---- reading on as needed
    long visibleCount();
    bool isEmpty();
    long nextVisible(long p);        // -1 when none
    long previousVisible(long p);    // -1 when none
    void readKeysThrough(long p);
    void readAllKeys();
    // The position of a row id, reading the keyset as far as it is (-1 when it is not there).
    long findKey(qint64 key);

    // ---- changes made through the recordset
    void appendKey(qint64 key) {
        if (!keys.empty() && key <= keys.back()) keysSorted = false;
        keys.push_back(key);
        m_byKeyValid = false;
    }
    void markDeleted(long p);

    // The ids read so far (complete: all of them), then the rows added here, which only join a
    // complete keyset.
    KeyVector keys;
    bool complete = true;
    long initialSize = 0;          // the ids that came from the query
    std::vector<long> deleted;     // positions deleted through the recordset, sorted
    bool keysSorted = true;
    // What the file looked like when the keyset was first read: while it is unchanged the rest of
    // the keyset continues where the last read stopped, otherwise it is read whole and merged.
    qint64 keysetChanges = -1;
    qint64 keysetDataVersion = -1;

private:
    void readKeys(long count);
    bool writeDenseKeys();
    void reserveForAllKeys();
    void reserveRoom(long long most);
    void mapKeys();

    const RecordsetSql& m_sql;
    const QVariantList& m_parameters;
    std::function<Connection&()> m_connection;
    QString m_source;
    long m_nextRead = kFirstKeys;
    bool m_reservedForAll = false;
    // The position of each id of an unsorted keyset, made when a recordset keeps asking: positions
    // by id where the ids lie close together (a table's), else the ids sorted with their positions.
    std::vector<std::pair<qint64, long>, KeysetAllocator<std::pair<qint64, long>>> m_byKey;
    std::vector<qint32, KeysetAllocator<qint32>> m_byKeyDirect;
    qint64 m_byKeyBase = 0;
    bool m_byKeyValid = false;
    long m_keyScans = 0;   // ids looked for by scanning the keyset
};

}  // namespace dao::detail
