#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/Math/Vector3.h"

namespace MeshCutter {

/// For every cut point, the cut segments that have an end approximately equal to it (Vector3 ==,
/// squared distance below 9.99999944e-11), found without scanning every segment. Segment m has the ends
/// points[2m] and points[2m + 1]. The points are sorted by the cell of a uniform grid whose cells are
/// wider than any two approximately equal points can be apart, so such points always lie in the one or
/// two cells per axis that a point's reach covers; every point found there is then checked with the
/// very test the chaining uses. All lists are built at once by one sweep over the sorted points.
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
        /// ExactClass(2m) and ExactClass(2m + 1), so that the chaining needs no further lookup.
        std::uint32_t startClass = 0, endClass = 0;
    };

    /// Indexes `points` (even count); only reads them while it is built.
    explicit CapSegmentIndex(const std::vector<engine::Vector3>& points);

    /// Every segment with an end approximately equal to points[i], each once, by ascending segment
    /// number: [first, last).
    std::pair<const Candidate*, const Candidate*> NearPoint(std::size_t i) const {
        const auto [begin, end] = _nearRange[i];
        return {_near.data() + begin, _near.data() + end};
    }
    /// A number below points.size() shared by exactly the points with the same bits as points[i]
    /// (Vector3::ExactlyEqual, NaNs by their bits).
    std::uint32_t ExactClass(std::size_t i) const { return _classOf[i]; }

private:
    // Per point: its exact class, and its range of _near.
    std::vector<std::uint32_t> _classOf;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _nearRange;
    std::vector<Candidate> _near;
};

} // namespace MeshCutter
