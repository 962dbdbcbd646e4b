#include "MeshSlicing/CapSegmentIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace MeshCutter {

namespace {
// Cells are 2^-15 (about 3.05e-5) wide. Approximately equal points differ by less than 1.0001e-5 in
// every component, so their scaled components differ by less than one and their cells by at most one.
// Scaling a float by a power of two is exact in double, and so is floor; clamping keeps the property.
constexpr double kCellsPerUnit = 32768.0;
constexpr double kCellLimit = 1125899906842624.0; // 2^50: far beyond any real mesh, safe for +-1

std::int64_t CellCoordinate(float value) {
    const double scaled = std::floor(static_cast<double>(value) * kCellsPerUnit);
    if (std::isnan(scaled)) return 0; // NaN is approximately equal to nothing; any cell will do
    return static_cast<std::int64_t>(std::clamp(scaled, -kCellLimit, kCellLimit));
}
} // namespace

CapSegmentIndex::Cell CapSegmentIndex::CellOf(engine::Vector3 point) {
    return {CellCoordinate(point.x), CellCoordinate(point.y), CellCoordinate(point.z)};
}

std::size_t CapSegmentIndex::Hash(const Cell& cell) {
    std::uint64_t h = static_cast<std::uint64_t>(cell.x) * 0x9E3779B97F4A7C15ull;
    h ^= std::rotl(static_cast<std::uint64_t>(cell.y) * 0xC2B2AE3D27D4EB4Full, 21);
    h ^= std::rotl(static_cast<std::uint64_t>(cell.z) * 0x165667B19E3779F9ull, 42);
    h ^= h >> 31;
    return static_cast<std::size_t>(h * 0xD6E8FEB86659FD93ull >> 16);
}

CapSegmentIndex::CapSegmentIndex(const std::vector<engine::Vector3>& points) : _points(points) {
    const std::size_t count = points.size();
    std::vector<Cell> cells(count);
    _order.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        cells[i] = CellOf(points[i]);
        _order[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(_order.begin(), _order.end(), [&cells](std::uint32_t a, std::uint32_t b) {
        return cells[a] != cells[b] ? cells[a] < cells[b] : a < b;
    });

    std::size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    _buckets.resize(capacity);
    _bucketUsed.assign(capacity, 0);
    for (std::size_t first = 0; first < count;) {
        const Cell cell = cells[_order[first]];
        std::size_t last = first + 1;
        while (last < count && cells[_order[last]] == cell) ++last;
        std::size_t slot = Hash(cell) & (capacity - 1);
        while (_bucketUsed[slot]) slot = (slot + 1) & (capacity - 1);
        _bucketUsed[slot] = 1;
        _buckets[slot] = {cell, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)};
        first = last;
    }
}

const CapSegmentIndex::Bucket* CapSegmentIndex::FindBucket(const Cell& cell) const {
    const std::size_t mask = _buckets.size() - 1;
    for (std::size_t slot = Hash(cell) & mask; _bucketUsed[slot]; slot = (slot + 1) & mask)
        if (_buckets[slot].cell == cell) return &_buckets[slot];
    return nullptr;
}

void CapSegmentIndex::FindNear(engine::Vector3 point, std::vector<Candidate>& out) const {
    out.clear();
    const Cell centre = CellOf(point);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const Bucket* bucket = FindBucket({centre.x + dx, centre.y + dy, centre.z + dz});
                if (!bucket) continue;
                for (std::uint32_t e = bucket->begin; e < bucket->end; ++e) {
                    const std::uint32_t index = _order[e];
                    if (!(_points[index] == point)) continue;
                    const bool isEnd = (index & 1u) != 0;
                    out.push_back({static_cast<int>(index / 2), !isEnd, isEnd});
                }
            }
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.segment < b.segment; });
    // Both ends of one segment may match: merge them into one candidate.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (kept > 0 && out[kept - 1].segment == out[i].segment) {
            out[kept - 1].startMatches |= out[i].startMatches;
            out[kept - 1].endMatches |= out[i].endMatches;
        } else {
            out[kept++] = out[i];
        }
    }
    out.resize(kept);
}

} // namespace MeshCutter
