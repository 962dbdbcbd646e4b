/*
 * Keeps a set of positions in an open-addressing hash table: one key and one used flag per slot,
 * with collisions resolved by stepping to the next slot. Contains and Add both go through Find,
 * whose search ends because Add and Reserve keep at least half of the slots empty. Slot counts are
 * powers of two, so that Find can wrap with a mask.
 */
#include "MeshSlicing/CapVertexTracker.h"

#include <bit>

namespace MeshCutter {

CapVertexTracker::Key CapVertexTracker::KeyOf(engine::Vector3 position) {
    // 0.0 and -0.0 give different keys, while a NaN matches a NaN with the same bits.
    return {std::bit_cast<std::uint32_t>(position.x), std::bit_cast<std::uint32_t>(position.y),
            std::bit_cast<std::uint32_t>(position.z)};
}

std::size_t CapVertexTracker::Hash(const Key& key) {
    std::uint64_t h = (static_cast<std::uint64_t>(key.x) << 32 | key.y) * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) ^ (static_cast<std::uint64_t>(key.z) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
}

void CapVertexTracker::Clear() {
    _keys.clear();
    _used.clear();
    _count = 0;
}

// Slot of `key`, or of the empty slot where it would go. The table is never full.
std::size_t CapVertexTracker::Find(const Key& key) const {
    const std::size_t mask = _keys.size() - 1;
    std::size_t slot = Hash(key) & mask;
    while (_used[slot] && !(_keys[slot] == key)) slot = (slot + 1) & mask;
    return slot;
}

bool CapVertexTracker::Contains(engine::Vector3 position) const {
    // After Clear there are no slots, and Find's mask would wrap round.
    if (_count == 0) return false;
    return _used[Find(KeyOf(position))] != 0;
}

void CapVertexTracker::Add(engine::Vector3 position) {
    // 64 slots take 32 positions; the 33rd gives 66 > 64 and doubles the table. Growing moves the
    // keys, so the slot is looked up afterwards.
    if ((_count + 1) * 2 > _keys.size()) Grow();
    const Key key = KeyOf(position);
    const std::size_t slot = Find(key);
    if (_used[slot]) return;
    _used[slot] = 1;
    _keys[slot] = key;
    ++_count;
}

void CapVertexTracker::Reserve(std::size_t count) {
    if ((count + 1) * 2 <= _keys.size()) return;
    if (_count > 0) {
        while ((count + 1) * 2 > _keys.size()) Grow();
        return;
    }
    std::size_t capacity = 64;
    while ((count + 1) * 2 > capacity) capacity *= 2;
    _keys.assign(capacity, Key{});
    _used.assign(capacity, 0);
}

void CapVertexTracker::Grow() {
    std::vector<Key> oldKeys = std::move(_keys);
    std::vector<unsigned char> oldUsed = std::move(_used);
    const std::size_t capacity = oldKeys.empty() ? 64 : oldKeys.size() * 2;
    _keys.assign(capacity, Key{});
    _used.assign(capacity, 0);
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (!oldUsed[i]) continue;
        // The wider mask can send a key to another slot, so each is placed afresh.
        const std::size_t slot = Find(oldKeys[i]);
        _used[slot] = 1;
        _keys[slot] = oldKeys[i];
    }
}

} // namespace MeshCutter
