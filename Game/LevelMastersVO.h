#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Game/LevelMasterVO.h"

namespace Vortane {

/// The read-only, ordered level catalogue with its shuffle seed. Any progression index maps to
/// an entry: the first pass plays every entry in order; after it come endless cycles of entry 1
/// followed by entries 2 .. Count-1 in an order shuffled per cycle from the seed, the same on
/// every device and run. Immutable; shared by reference.
class LevelMastersVO {
public:
    using Entry = std::shared_ptr<const LevelMasterVO>;

    /// A catalogue holding a copy of `masters`, in order.
    LevelMastersVO(std::vector<Entry> masters, std::int32_t shuffleSeed_);

    /// Seed of the shuffled cycles.
    const std::int32_t shuffleSeed;

    /// Number of entries.
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(_all.size()); }
    /// The entry at catalogue position `index`; throws engine::ArgumentOutOfRangeException("index")
    /// outside 0 .. Count-1.
    const Entry& operator[](std::int32_t index) const;
    /// Entries in catalogue order.
    std::vector<Entry>::const_iterator begin() const noexcept { return _all.begin(); }
    std::vector<Entry>::const_iterator end() const noexcept { return _all.end(); }
    /// Whether `item` (this very object) is an entry.
    bool Contains(const Entry& item) const { return IndexOf(item) >= 0; }
    /// The position of `item` (this very object), or -1.
    std::int32_t IndexOf(const Entry& item) const;
    /// Always true: the catalogue cannot be changed.
    bool IsReadOnly() const noexcept { return true; }

    /// Changing operations: each throws engine::NotSupportedException and changes nothing.
    [[noreturn]] void Add(const Entry& item);
    [[noreturn]] void Clear();
    [[noreturn]] void Remove(const Entry& item);
    [[noreturn]] void Insert(std::int32_t index, const Entry& item);
    [[noreturn]] void RemoveAt(std::int32_t index);
    /// The index setter.
    [[noreturn]] void Set(std::int32_t index, const Entry& item);
    [[noreturn]] void CopyTo(std::vector<Entry>& array, std::int32_t arrayIndex) const;

    /// The entry for the progression index `index`: the one at Clamp(index, Count, shuffleSeed).
    /// Throws engine::ArgumentOutOfRangeException("index") for a negative index or an empty catalogue.
    const Entry& Pick(std::int32_t index) const;

    /// The catalogue position for the progression index `index` in a catalogue of `count`
    /// entries shuffled with `seed`; depends on its arguments alone. A negative index comes back
    /// unchanged. Throws engine::ArgumentOutOfRangeException("count") for a negative count.
    static std::int32_t Clamp(std::int32_t index, std::int32_t count, std::int32_t seed);

private:
    std::vector<Entry> _all;
};

} // namespace Vortane
