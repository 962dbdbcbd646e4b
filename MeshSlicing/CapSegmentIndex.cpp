#include "MeshSlicing/CapSegmentIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace MeshCutter {

namespace {
// Cells are 2^-12 (about 2.4e-4) wide. Approximately equal points differ by less than 1.0001e-5 in every
// component (the float test cannot pass otherwise), which is less than a tenth of a cell, so a point's
// reach mostly stays within its own cell. Scaling a float by a power of two is exact in double, and so is
// floor; clamping keeps the order of cells.
constexpr double kCellsPerUnit = 4096.0;
constexpr double kCellLimit = 1125899906842624.0; // 2^50: far beyond any real mesh, safe for +-1
// How far, in cells, a point may lie from an approximately equal one, with a safety margin: 2e-5 units.
constexpr double kReach = 2e-5 * kCellsPerUnit;
// Below this many cells from the origin, scaled +- kReach is exact to well within the margin.
constexpr double kPreciseRange = 1099511627776.0; // 2^40

double Scaled(float value) { return static_cast<double>(value) * kCellsPerUnit; }

// floor(clamp(scaled)), which equals clamp(floor(scaled)) as the limits are whole numbers; the clamped
// value converts to a whole number exactly, so truncating and stepping down below zero is floor.
std::int64_t ToCell(double scaled) {
    const double clamped = std::clamp(scaled, -kCellLimit, kCellLimit);
    const auto truncated = static_cast<std::int64_t>(clamped);
    // Without a branch: half the points lie below zero, in no order a predictor could learn.
    return truncated - static_cast<std::int64_t>(static_cast<double>(truncated) > clamped);
}

std::int64_t CellCoordinate(float value) {
    const double scaled = Scaled(value);
    if (std::isnan(scaled)) return 0; // NaN is approximately equal to nothing; any cell will do
    return ToCell(scaled);
}

// The cells, along one axis, of every point approximately equal to one with this coordinate: one or two,
// never further than one from the coordinate's own cell.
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

// CellRange for a coordinate whose own cell is known already.
void NeighbourCells(float value, std::int64_t cell, std::int64_t& lo, std::int64_t& hi) {
    const double scaled = Scaled(value);
    if (std::fabs(scaled) < kPreciseRange) {
        const double within = scaled - static_cast<double>(cell); // in [0, 1)
        lo = within < kReach ? cell - 1 : cell;
        hi = within + kReach >= 1.0 ? cell + 1 : cell;
    } else {
        lo = cell - 1;
        hi = cell + 1;
    }
}

using Cell = std::array<std::int64_t, 3>;

// Plain comparisons: the library's array comparisons go through memcmp, which costs a call each.
bool Less(const std::int64_t* a, const std::int64_t* b) {
    if (a[0] != b[0]) return a[0] < b[0];
    if (a[1] != b[1]) return a[1] < b[1];
    return a[2] < b[2];
}
bool Same(const std::int64_t* a, const std::int64_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
bool Same(const std::uint32_t* a, const std::uint32_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

engine::Vector3 PointOf(const std::uint32_t* bits) {
    return {std::bit_cast<float>(bits[0]), std::bit_cast<float>(bits[1]), std::bit_cast<float>(bits[2])};
}

template <class Entry>
bool EntryLess(const Entry& a, const Entry& b) {
    if (!Same(a.cell, b.cell)) return Less(a.cell, b.cell);
    for (int k = 0; k < 3; ++k)
        if (a.bits[k] != b.bits[k]) return a.bits[k] < b.bits[k];
    return a.index < b.index;
}

// Below this many points a comparison sort beats the radix passes' fixed cost.
constexpr std::size_t kRadixMinimum = 256;
// Up to this many points, hashing beats sorting into the grid; beyond, the grid's sorted sweep reads
// memory in order.
constexpr std::size_t kHashMaximum = 1024;
} // namespace

// Fills _sorted with the points sorted by cell, then bits, then number. When the cells span less than
// 2^21 per axis (about 512 units: every mesh the game cuts), the cells pack into one 63-bit key that
// keeps their order; the keys alone are sorted, by a radix sort in linear time (a comparison sort for a
// few points), the points are then read once in that order, and the few points of each cell are sorted
// on their own. Wider outlines get a comparison sort of the whole entries.
void CapSegmentIndex::SortPoints(const std::vector<engine::Vector3>& points) {
    const std::size_t count = points.size();
    std::vector<Entry>& sorted = _sorted;
    sorted.resize(count);
    auto entryOf = [&points](std::size_t i, std::int64_t x, std::int64_t y, std::int64_t z) {
        const engine::Vector3 p = points[i];
        return Entry{{x, y, z},
                     {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y), std::bit_cast<std::uint32_t>(p.z)},
                     static_cast<std::uint32_t>(i)};
    };
    if (count == 0) return;
    std::vector<Cell>& cells = _cells;
    cells.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Vector3 p = points[i];
        cells[i] = {CellCoordinate(p.x), CellCoordinate(p.y), CellCoordinate(p.z)};
    }
    auto cellOf = [&cells](std::size_t i) { return cells[i]; };
    Cell lo = cellOf(0), hi = lo;
    for (std::size_t i = 1; i < count; ++i) {
        const Cell c = cellOf(i);
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], c[a]);
            hi[a] = std::max(hi[a], c[a]);
        }
    }
    constexpr std::int64_t kAxisSpan = std::int64_t{1} << 21;
    if (hi[0] - lo[0] >= kAxisSpan || hi[1] - lo[1] >= kAxisSpan || hi[2] - lo[2] >= kAxisSpan) {
        for (std::size_t i = 0; i < count; ++i) {
            const Cell c = cellOf(i);
            sorted[i] = entryOf(i, c[0], c[1], c[2]);
        }
        std::sort(sorted.begin(), sorted.end(), EntryLess<Entry>);
        return;
    }
    std::vector<Keyed>& keys = _keys;
    keys.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Cell c = cellOf(i);
        keys[i] = {static_cast<std::uint64_t>(c[0] - lo[0]) << 42 | static_cast<std::uint64_t>(c[1] - lo[1]) << 21 |
                       static_cast<std::uint64_t>(c[2] - lo[2]),
                   static_cast<std::uint32_t>(i)};
    }
    if (count < kRadixMinimum) {
        std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    } else {
        std::vector<Keyed>& spare = _spare;
        spare.resize(count);
        for (int shift = 0; shift < 64; shift += 8) { // stable passes from the lowest byte; same-byte passes skipped
            std::array<std::size_t, 257> start{};
            for (const Keyed& k : keys) ++start[((k.key >> shift) & 0xFF) + 1];
            if (std::any_of(start.begin() + 1, start.end(), [count](std::size_t n) { return n == count; })) continue;
            for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
            for (const Keyed& k : keys) spare[start[(k.key >> shift) & 0xFF]++] = k;
            keys.swap(spare);
        }
    }
    constexpr std::uint64_t kAxisMask = (std::uint64_t{1} << 21) - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t key = keys[i].key;
        sorted[i] = entryOf(keys[i].entry, lo[0] + static_cast<std::int64_t>(key >> 42),
                            lo[1] + static_cast<std::int64_t>((key >> 21) & kAxisMask),
                            lo[2] + static_cast<std::int64_t>(key & kAxisMask));
    }
    for (std::size_t run = 0; run < count;) { // same key: same cell
        std::size_t runEnd = run + 1;
        while (runEnd < count && keys[runEnd].key == keys[run].key) ++runEnd;
        if (runEnd - run > 16) {
            std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(run), sorted.begin() + static_cast<std::ptrdiff_t>(runEnd),
                      EntryLess<Entry>);
        } else {
            for (std::size_t i = run + 1; i < runEnd; ++i) // a cell holds a few points: insertion sort
                for (std::size_t j = i; j > run && EntryLess(sorted[j], sorted[j - 1]); --j)
                    std::swap(sorted[j], sorted[j - 1]);
        }
        run = runEnd;
    }
}

void CapSegmentIndex::Build(const std::vector<engine::Vector3>& points, const std::vector<std::uint32_t>* sources,
                            std::size_t sourceCount) {
    _classOf.resize(points.size());
    _classNear.clear();
    _classPoint.clear();
    _near.clear();
    if (points.size() <= kHashMaximum) BuildByHash(points, sources, sourceCount);
    else BuildByGrid(points);
    FillCandidateClasses();
}

void CapSegmentIndex::FillCandidateClasses() {
    for (Candidate& c : _near) {
        const auto start = static_cast<std::size_t>(c.segment) * 2;
        c.startClass = _classOf[start];
        c.endClass = _classOf[start + 1];
    }
}

void CapSegmentIndex::AddNear() {
    std::vector<Candidate>& found = _found;
    auto bySegment = [](const Candidate& a, const Candidate& b) { return a.segment < b.segment; };
    if (found.size() > 16) {
        std::sort(found.begin(), found.end(), bySegment);
    } else {
        for (std::size_t i = 1; i < found.size(); ++i) // mostly a few: insertion sort
            for (std::size_t j = i; j > 0 && bySegment(found[j], found[j - 1]); --j) std::swap(found[j], found[j - 1]);
    }
    // Both ends of one segment may match: merge them into one candidate.
    const auto begin = static_cast<std::uint32_t>(_near.size());
    for (const Candidate& c : found) {
        if (_near.size() > begin && _near.back().segment == c.segment) {
            _near.back().startMatches |= c.startMatches;
            _near.back().endMatches |= c.endMatches;
        } else {
            _near.push_back(c);
        }
    }
    _classNear.emplace_back(begin, static_cast<std::uint32_t>(_near.size()));
}

void CapSegmentIndex::BuildByHash(const std::vector<engine::Vector3>& points, const std::vector<std::uint32_t>* sources,
                                  std::size_t sourceCount) {
    const std::size_t count = points.size();
    std::size_t tableSize = 64; // a power of two, at least twice the points: short probes
    int shift = 58;
    while (tableSize < count * 2) {
        tableSize *= 2;
        --shift;
    }
    constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    // Per slot the newest class of one cell; the cell's classes are listed through _nextInCell.
    std::vector<std::uint32_t>& table = _table;
    table.assign(tableSize, kEmpty);
    std::vector<Cell>& cells = _cells; // per class
    std::vector<std::uint32_t>& nextInCell = _nextInCell;
    std::vector<std::uint32_t>& firstPoint = _firstPoint; // per class its points, through _nextPoint
    std::vector<std::uint32_t>& nextPoint = _nextPoint;
    cells.clear();
    nextInCell.clear();
    firstPoint.clear();
    nextPoint.resize(count);
    auto slotOf = [&](const Cell& cell) {
        const auto h = ((static_cast<std::uint64_t>(cell[0]) * 0x9E3779B97F4A7C15u + static_cast<std::uint64_t>(cell[1])) *
                            0x9E3779B97F4A7C15u +
                        static_cast<std::uint64_t>(cell[2])) *
                       0x9E3779B97F4A7C15u;
        std::size_t slot = static_cast<std::size_t>(h >> shift);
        while (table[slot] != kEmpty && !Same(cells[table[slot]].data(), cell.data())) slot = (slot + 1) & (tableSize - 1);
        return slot;
    };

    // Exact classes, numbered as first met: the same bits lie in the same cell.
    std::vector<std::uint32_t>& classOfSource = _classOfSource;
    if (sources) classOfSource.assign(sourceCount, kEmpty);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t* known = sources ? &classOfSource[(*sources)[i]] : nullptr;
        if (known && *known != kEmpty) {
            const std::uint32_t c = *known;
            _classOf[i] = c;
            nextPoint[i] = firstPoint[c];
            firstPoint[c] = static_cast<std::uint32_t>(i);
            continue;
        }
        const engine::Vector3 p = points[i];
        const Cell cell{CellCoordinate(p.x), CellCoordinate(p.y), CellCoordinate(p.z)};
        const std::size_t slot = slotOf(cell);
        std::uint32_t c = table[slot];
        while (c != kEmpty && !engine::Vector3::ExactlyEqual(_classPoint[c], p)) c = nextInCell[c];
        if (c == kEmpty) {
            c = static_cast<std::uint32_t>(_classPoint.size());
            _classPoint.push_back(p);
            cells.push_back(cell);
            nextInCell.push_back(table[slot]);
            firstPoint.push_back(kEmpty);
            table[slot] = c;
        }
        if (known) *known = c;
        _classOf[i] = c;
        nextPoint[i] = firstPoint[c];
        firstPoint[c] = static_cast<std::uint32_t>(i);
    }

    // Each class checks the classes in the cells its reach covers: mostly its own cell alone.
    std::vector<Candidate>& found = _found;
    for (std::size_t c = 0; c < _classPoint.size(); ++c) {
        const engine::Vector3 point = _classPoint[c];
        found.clear();
        if (!std::isnan(point.x) && !std::isnan(point.y) && !std::isnan(point.z)) { // NaN equals nothing
            const Cell& own = cells[c];
            Cell lo, hi;
            const float v[3] = {point.x, point.y, point.z};
            for (int a = 0; a < 3; ++a) NeighbourCells(v[a], own[a], lo[a], hi[a]);
            for (std::int64_t x = lo[0]; x <= hi[0]; ++x)
                for (std::int64_t y = lo[1]; y <= hi[1]; ++y)
                    for (std::int64_t z = lo[2]; z <= hi[2]; ++z)
                        for (std::uint32_t d = table[slotOf({x, y, z})]; d != kEmpty; d = nextInCell[d]) {
                            if (!(_classPoint[d] == point)) continue;
                            for (std::uint32_t i = firstPoint[d]; i != kEmpty; i = nextPoint[i]) {
                                const bool isEnd = (i & 1u) != 0;
                                found.push_back({static_cast<int>(i / 2), !isEnd, isEnd, 0, 0});
                            }
                        }
        }
        AddNear();
    }
}

void CapSegmentIndex::BuildByGrid(const std::vector<engine::Vector3>& points) {
    const std::size_t count = points.size();
    SortPoints(points);
    const std::vector<Entry>& sorted = _sorted;

    // Points in sorted order ask for the cells at each of the 27 offsets (-1, 0, +1 per axis) from their
    // own cell; for one offset those cells only grow along the sweep, so each offset keeps a cursor
    // that only moves forward: the first entry whose cell is not below the offset cell.
    std::array<std::size_t, 27> cursor{};
    std::vector<Candidate>& found = _found;
    for (std::size_t s = 0; s < count;) {
        const Entry& first = sorted[s];
        std::size_t runEnd = s + 1; // the exact class: same cell (as equal bits imply) and same bits
        while (runEnd < count && Same(sorted[runEnd].bits, first.bits) && Same(sorted[runEnd].cell, first.cell))
            ++runEnd;

        const engine::Vector3 point = PointOf(first.bits); // the sweep reads the sorted entries only
        found.clear();
        if (!std::isnan(point.x) && !std::isnan(point.y) && !std::isnan(point.z)) { // NaN equals nothing
            std::array<std::int64_t, 3> lo{}, hi{};
            CellRange(point.x, lo[0], hi[0]);
            CellRange(point.y, lo[1], hi[1]);
            CellRange(point.z, lo[2], hi[2]);
            // Only the offsets within reach: a cursor left behind meanwhile catches up when next used.
            for (std::int64_t x = lo[0]; x <= hi[0]; ++x)
                for (std::int64_t y = lo[1]; y <= hi[1]; ++y)
                    for (std::int64_t z = lo[2]; z <= hi[2]; ++z) {
                        const std::int64_t want[3] = {x, y, z};
                        const auto o = static_cast<std::size_t>((x - first.cell[0] + 1) * 9 +
                                                                (y - first.cell[1] + 1) * 3 + (z - first.cell[2] + 1));
                        std::size_t& c = cursor[o];
                        if (c < count && Less(sorted[c].cell, want)) {
                            // A cursor seldom used lags far behind: gallop, then halve the last step.
                            std::size_t below = c, step = 1, notBelow = c + 1;
                            while (notBelow < count && Less(sorted[notBelow].cell, want)) {
                                below = notBelow;
                                step *= 2;
                                notBelow = below + step;
                            }
                            notBelow = std::min(notBelow, count);
                            while (notBelow - below > 1) {
                                const std::size_t middle = below + (notBelow - below) / 2;
                                (Less(sorted[middle].cell, want) ? below : notBelow) = middle;
                            }
                            c = notBelow;
                        }
                        for (std::size_t e = c; e < count && Same(sorted[e].cell, want); ++e) {
                            const std::uint32_t index = sorted[e].index;
                            if (!(PointOf(sorted[e].bits) == point)) continue;
                            const bool isEnd = (index & 1u) != 0;
                            found.push_back({static_cast<int>(index / 2), !isEnd, isEnd, 0, 0});
                        }
                    }
        }
        const auto exactClass = static_cast<std::uint32_t>(_classNear.size());
        AddNear();
        _classPoint.push_back(point);
        for (std::size_t r = s; r < runEnd; ++r) _classOf[sorted[r].index] = exactClass;
        s = runEnd;
    }
}

} // namespace MeshCutter
