#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Math/Vector3.h"

namespace MeshCutter {

/// The set of cut vertices already placed in a cap polygon. Membership is exact: two positions are the
/// same when all three components have the same bits (Vector3::ExactlyEqual). Hashed, so a test costs
/// the same however many vertices the set holds. One cut's worker only.
class CapVertexTracker {
public:
    /// An empty set.
    CapVertexTracker() = default;

    /// Forgets every position.
    void Clear();
    /// Makes room for `count` positions, so that adding them never regrows the table.
    void Reserve(std::size_t count);
    /// Whether a position with exactly the bits of `position` was added.
    bool Contains(engine::Vector3 position) const;
    /// Adds `position` (adding one that is held already changes nothing).
    void Add(engine::Vector3 position);
    /// Number of distinct positions held.
    std::size_t size() const noexcept { return _count; }

private:
    struct Key {
        std::uint32_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(engine::Vector3 position);
    static std::size_t Hash(const Key& key);
    std::size_t Find(const Key& key) const;
    void Grow();

    std::vector<Key> _keys;
    std::vector<unsigned char> _used;
    std::size_t _count = 0;
};

} // namespace MeshCutter
