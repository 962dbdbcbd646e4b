#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/Math/Vector3.h"

namespace MeshCutter {

/// For every cut point, the cut segments that have an end approximately equal to it (Vector3 ==,
/// squared distance below 9.99999944e-11), found without scanning every segment. Segment m has the ends
/// points[2m] and points[2m + 1]. Points are grouped by the cell of a uniform grid whose cells are wider
/// than any two approximately equal points can be apart, so such points always lie in the one or two
/// cells per axis that a point's reach covers; every point found there is then checked with the very
/// test the chaining uses. Up to 1,024 points the cells are found in a hash table; more points are
/// sorted by cell and all lists built by one sweep over them, so that memory is read in order.
///
/// Points with the same bits form one exact class. In the sweep classes are numbered in its order, so
/// that points close to each other have close numbers and everything a chain reads per step lies close
/// in memory. An index keeps its buffers between Build calls: one index reused for many cuts allocates
/// only when a cut is larger than every one before.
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

    /// An empty index.
    CapSegmentIndex() = default;
    /// Indexes `points` (even count); only reads them while it is built.
    explicit CapSegmentIndex(const std::vector<engine::Vector3>& points) { Build(points); }

    /// Indexes `points` (even count) in place of what was indexed before; only reads them meanwhile.
    /// `sources`, when given, holds per point a number below `sourceCount` such that points with the
    /// same number have the same bits (a cut's crossing numbers): such points are then classed without
    /// looking at their bits again. Points with different numbers may still have the same bits.
    void Build(const std::vector<engine::Vector3>& points, const std::vector<std::uint32_t>* sources = nullptr,
               std::size_t sourceCount = 0);

    /// Every segment with an end approximately equal to the points of exact class `exactClass`, each
    /// once, by ascending segment number: [first, last).
    std::pair<const Candidate*, const Candidate*> NearClass(std::uint32_t exactClass) const {
        const auto [begin, end] = _classNear[exactClass];
        return {_near.data() + begin, _near.data() + end};
    }
    /// The same for points[i].
    std::pair<const Candidate*, const Candidate*> NearPoint(std::size_t i) const { return NearClass(_classOf[i]); }
    /// A number below ClassCount() shared by exactly the points with the same bits as points[i]
    /// (Vector3::ExactlyEqual, NaNs by their bits).
    std::uint32_t ExactClass(std::size_t i) const { return _classOf[i]; }
    /// How many exact classes the points form.
    std::size_t ClassCount() const noexcept { return _classNear.size(); }
    /// The point (its very bits) of exact class `exactClass`.
    const engine::Vector3& ClassPoint(std::uint32_t exactClass) const { return _classPoint[exactClass]; }

private:
    // A point in the sweep: its cell, its bits (so equal points are neighbours) and its number.
    struct Entry {
        std::int64_t cell[3];
        std::uint32_t bits[3];
        std::uint32_t index;
    };
    struct Keyed {
        std::uint64_t key;
        std::uint32_t entry;
    };

    void SortPoints(const std::vector<engine::Vector3>& points);
    // Build for a few points: exact classes and cells found by hashing, each class checking the classes
    // in the cells its reach covers.
    void BuildByHash(const std::vector<engine::Vector3>& points, const std::vector<std::uint32_t>* sources,
                     std::size_t sourceCount);
    void BuildByGrid(const std::vector<engine::Vector3>& points);
    // Sorts `found` by segment and appends it to _near, both ends of one segment merged into one
    // candidate, as the range of the next class.
    void AddNear();
    // Gives every candidate the classes of its segment's ends.
    void FillCandidateClasses();

    // Per point its exact class; per class its range of _near and its point.
    std::vector<std::uint32_t> _classOf;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _classNear;
    std::vector<engine::Vector3> _classPoint;
    std::vector<Candidate> _near;
    // Working buffers of Build, kept for the next one.
    std::vector<Entry> _sorted;
    std::vector<std::array<std::int64_t, 3>> _cells;
    std::vector<Keyed> _keys, _spare;
    std::vector<Candidate> _found;
    std::vector<std::uint32_t> _table, _firstPoint, _nextPoint, _nextInCell, _classOfSource;
};

} // namespace MeshCutter
