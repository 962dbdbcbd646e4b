#include "MeshSlicing/CapSegmentIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace MeshCutter {

namespace {
// Cells are 2^-14 (about 6.1e-5) wide. Approximately equal points differ by less than 1.0001e-5 in every
// component (the float test cannot pass otherwise), which is less than a third of a cell. Scaling a
// float by a power of two is exact in double, and so is floor; clamping keeps the order of cells.
constexpr double kCellsPerUnit = 16384.0;
constexpr double kCellLimit = 1125899906842624.0; // 2^50: far beyond any real mesh, safe for +-1
// How far, in cells, a point may lie from an approximately equal one, with a safety margin: 2e-5 units.
constexpr double kReach = 2e-5 * kCellsPerUnit;
// Below this many cells from the origin, scaled +- kReach is exact to well within the margin.
constexpr double kPreciseRange = 1099511627776.0; // 2^40

double Scaled(float value) { return static_cast<double>(value) * kCellsPerUnit; }

std::int64_t ToCell(double scaled) {
    return static_cast<std::int64_t>(std::clamp(std::floor(scaled), -kCellLimit, kCellLimit));
}

std::int64_t CellCoordinate(float value) {
    const double scaled = Scaled(value);
    if (std::isnan(scaled)) return 0; // NaN is approximately equal to nothing; any cell will do
    return ToCell(scaled);
}

// The cells, along one axis, of every point approximately equal to one with this coordinate: one or two.
void CellRange(float value, std::int64_t& lo, std::int64_t& hi) {
    const double scaled = Scaled(value);
    if (std::fabs(scaled) < kPreciseRange) {
        lo = ToCell(scaled - kReach);
        hi = ToCell(scaled + kReach);
    } else {
        const std::int64_t cell = ToCell(scaled);
        lo = cell - 1;
        hi = cell + 1;
    }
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
    // Grouping by cell in three linear passes: count the points of each cell, give each cell its
    // range of _order, then fill the ranges in point order (so a cell lists its points ascending).
    const std::size_t count = points.size();
    std::size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    _buckets.assign(capacity, Bucket{});
    const std::size_t mask = capacity - 1;
    std::vector<std::uint32_t> slotOf(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Cell cell = CellOf(points[i]);
        std::size_t slot = Hash(cell) & mask;
        while (_buckets[slot].end > _buckets[slot].begin && !(_buckets[slot].cell == cell)) slot = (slot + 1) & mask;
        Bucket& bucket = _buckets[slot];
        bucket.cell = cell;
        ++bucket.end; // the count for now; begin is 0
        slotOf[i] = static_cast<std::uint32_t>(slot);
    }
    std::uint32_t next = 0;
    for (Bucket& bucket : _buckets) {
        const std::uint32_t size = bucket.end;
        bucket.begin = bucket.end = next; // end is the fill position until the last pass is done
        next += size;
    }
    _order.resize(count);
    for (std::size_t i = 0; i < count; ++i) _order[_buckets[slotOf[i]].end++] = static_cast<std::uint32_t>(i);

    // Equal bits mean the same cell, so the exact classes are runs of a cell's points sorted by bits.
    // The chaining asks for the neighbours of nearly every point; asking here, cell by cell and once
    // per class, keeps the grid's lookups local and leaves the chaining one lookup per step.
    auto bitsOf = [&points](std::uint32_t i) {
        const engine::Vector3& p = points[i];
        return std::array<std::uint32_t, 3>{std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y),
                                            std::bit_cast<std::uint32_t>(p.z)};
    };
    _classOf.resize(count);
    _nearRange.resize(count);
    _near.clear();
    _near.reserve(count * 2);
    std::vector<std::uint32_t> group;
    std::vector<Candidate> found;
    for (const Bucket& bucket : _buckets) {
        if (bucket.end == bucket.begin) continue;
        group.assign(_order.begin() + bucket.begin, _order.begin() + bucket.end);
        std::sort(group.begin(), group.end(), [&](std::uint32_t a, std::uint32_t b) {
            const auto ka = bitsOf(a), kb = bitsOf(b);
            return ka != kb ? ka < kb : a < b;
        });
        for (std::size_t g = 0; g < group.size();) {
            const auto key = bitsOf(group[g]);
            std::size_t runEnd = g + 1;
            while (runEnd < group.size() && bitsOf(group[runEnd]) == key) ++runEnd;
            FindNear(points[group[g]], found);
            const auto begin = static_cast<std::uint32_t>(_near.size());
            _near.insert(_near.end(), found.begin(), found.end());
            const auto end = static_cast<std::uint32_t>(_near.size());
            for (std::size_t r = g; r < runEnd; ++r) {
                _classOf[group[r]] = group[g];
                _nearRange[group[r]] = {begin, end};
            }
            g = runEnd;
        }
    }
}

const CapSegmentIndex::Bucket* CapSegmentIndex::FindBucket(const Cell& cell) const {
    const std::size_t mask = _buckets.size() - 1;
    for (std::size_t slot = Hash(cell) & mask; _buckets[slot].end > _buckets[slot].begin; slot = (slot + 1) & mask)
        if (_buckets[slot].cell == cell) return &_buckets[slot];
    return nullptr;
}

void CapSegmentIndex::FindNear(engine::Vector3 point, std::vector<Candidate>& out) const {
    out.clear();
    if (std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z)) return; // equal to nothing
    std::int64_t lo[3], hi[3];
    CellRange(point.x, lo[0], hi[0]);
    CellRange(point.y, lo[1], hi[1]);
    CellRange(point.z, lo[2], hi[2]);
    for (std::int64_t x = lo[0]; x <= hi[0]; ++x)
        for (std::int64_t y = lo[1]; y <= hi[1]; ++y)
            for (std::int64_t z = lo[2]; z <= hi[2]; ++z) {
                const Bucket* bucket = FindBucket({x, y, z});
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
