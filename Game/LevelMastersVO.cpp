/*
 * Maps an endless progression onto a fixed list of levels. Pick sends the index through Clamp,
 * which works out a catalogue position from its arguments alone, and then through the range check
 * of operator[]. The changing operations all end in ReadOnly, so the entries stay as constructed.
 */
#include "Game/LevelMastersVO.h"

#include <numeric>

#include "Engine/Errors/Exceptions.h"
#include "Foundation/IEnumerableExtensions.h"
#include "Foundation/SubtractiveRandom.h"

namespace Vortane {

LevelMastersVO::LevelMastersVO(std::vector<Entry> masters, std::int32_t shuffleSeed_)
    : shuffleSeed(shuffleSeed_), _all(std::move(masters)) {}

const LevelMastersVO::Entry& LevelMastersVO::operator[](std::int32_t index) const {
    if (index < 0 || index >= Count())
        throw engine::ArgumentOutOfRangeException("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    return _all[static_cast<std::size_t>(index)];
}

std::int32_t LevelMastersVO::IndexOf(const Entry& item) const {
    // Compares pointers, so an equal level held in another object is not found.
    for (std::size_t i = 0; i < _all.size(); ++i)
        if (_all[i] == item) return static_cast<std::int32_t>(i);
    return -1;
}

namespace {
[[noreturn]] void ReadOnly() { throw engine::NotSupportedException("Collection is read-only."); }
} // namespace

void LevelMastersVO::Add(const Entry&) { ReadOnly(); }
void LevelMastersVO::Clear() { ReadOnly(); }
void LevelMastersVO::Remove(const Entry&) { ReadOnly(); }
void LevelMastersVO::Insert(std::int32_t, const Entry&) { ReadOnly(); }
void LevelMastersVO::RemoveAt(std::int32_t) { ReadOnly(); }
void LevelMastersVO::Set(std::int32_t, const Entry&) { ReadOnly(); }
void LevelMastersVO::CopyTo(std::vector<Entry>&, std::int32_t) const { ReadOnly(); }

const LevelMastersVO::Entry& LevelMastersVO::Pick(std::int32_t index) const {
    return (*this)[Clamp(index, Count(), shuffleSeed)];
}

std::int32_t LevelMastersVO::Clamp(std::int32_t index, std::int32_t count, std::int32_t seed) {
    if (count < 0) throw engine::ArgumentOutOfRangeException("count", "A catalogue cannot hold a negative number of levels.");
    // Settled before the divisions below, where count - 1 would be zero.
    if (count == 1) return 0;
    if (index < count) return index;
    const std::int32_t k = index - count;
    // With count 5, indexes 0 to 4 map to themselves. Index 5 gives k 0 and opens cycle 0 at entry
    // 1, indexes 6 to 8 take the shuffled entries 2 to 4, and index 9 gives k 4, which opens cycle
    // 1.
    const std::int32_t cycle = k / (count - 1);
    const std::int32_t position = k % (count - 1);
    // With count 2 the position is 0 every time, so the empty list below is never indexed.
    if (position == 0) return 1;
    // Entries 2 .. count-1 in this cycle's order; the seed product wraps like 32-bit arithmetic.
    std::vector<std::int32_t> rest(static_cast<std::size_t>(count - 2));
    std::iota(rest.begin(), rest.end(), 2);
    // Multiplied as unsigned because signed overflow is undefined. The + 1 makes cycle 0 use the
    // seed itself rather than 0.
    const auto cycleSeed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * static_cast<std::uint32_t>(cycle + 1));
    SubtractiveRandom random(cycleSeed);
    return IEnumerableExtensions::Shuffle(rest, random)[static_cast<std::size_t>(position - 1)];
}

} // namespace Vortane
