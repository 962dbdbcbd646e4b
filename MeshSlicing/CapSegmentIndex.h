#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/Math/Vector3.h"

namespace MeshCutter {

/// Finds the cut segments that have an end approximately equal to a point (Vector3 ==, squared distance
/// below 9.99999944e-11), without scanning every segment. Segment m has the ends points[2m] and
/// points[2m + 1]. The ends are binned in a uniform grid whose cells are wider than any two
/// approximately equal points can be apart, so such points always lie in the one or two cells per axis
/// that a point's reach covers; every end found there is then checked with the very test the chaining
/// uses.
class CapSegmentIndex {
public:
    /// A segment with an end approximately equal to the point asked for.
    struct Candidate {
        /// The segment's number m.
        int segment;
        /// Whether points[2m] is approximately equal to the point.
        bool startMatches;
        /// Whether points[2m + 1] is approximately equal to the point.
        bool endMatches;
    };

    /// Indexes `points` (even count), which must stay alive and unchanged while the index is used.
    explicit CapSegmentIndex(const std::vector<engine::Vector3>& points);

    /// Fills `out` with every segment that has an end approximately equal to `point`, each once, by
    /// ascending segment number.
    void FindNear(engine::Vector3 point, std::vector<Candidate>& out) const;
    /// FindNear(points[i]), worked out for every point when the index was built: [first, last).
    std::pair<const Candidate*, const Candidate*> NearPoint(std::size_t i) const {
        const auto [begin, end] = _nearRange[i];
        return {_near.data() + begin, _near.data() + end};
    }
    /// A number below points.size() shared by exactly the points with the same bits as points[i]
    /// (Vector3::ExactlyEqual, NaNs by their bits).
    std::uint32_t ExactClass(std::size_t i) const { return _classOf[i]; }

private:
    struct Cell {
        std::int64_t x, y, z;
        bool operator==(const Cell&) const = default;
        auto operator<=>(const Cell&) const = default;
    };
    struct Bucket {
        Cell cell{};
        std::uint32_t begin = 0, end = 0; // empty while end == begin
    };
    static Cell CellOf(engine::Vector3 point);
    static std::size_t Hash(const Cell& cell);
    const Bucket* FindBucket(const Cell& cell) const;

    const std::vector<engine::Vector3>& _points;
    // Point numbers grouped by cell (ascending within a cell); buckets map a cell to its group.
    std::vector<std::uint32_t> _order;
    std::vector<Bucket> _buckets;
    // Per point: its exact class, and its range of _near.
    std::vector<std::uint32_t> _classOf;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _nearRange;
    std::vector<Candidate> _near;
};

} // namespace MeshCutter
