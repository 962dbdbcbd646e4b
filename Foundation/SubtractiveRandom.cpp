/*
 * Produces repeatable pseudo-random numbers from a table of 55 values, with slot 0 unused. The
 * constructor fills and mixes the table, Draw subtracts two entries and writes the result back,
 * and the public methods scale that integer through Sample. Each draw changes the table, so the
 * order of calls decides the results.
 */
#include "Foundation/SubtractiveRandom.h"

#include <chrono>
#include <cstdlib>
#include <limits>

#include "Engine/Errors/Exceptions.h"

namespace Vortane {
namespace {

constexpr std::int32_t kBig = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSeed = 161803398;
constexpr double kSampleScale = 1.0 / kBig;

// The generator's arithmetic wraps like 32-bit two's complement; going through uint32_t keeps
// that defined behaviour.
std::int32_t WrapSub(std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(y));
}

std::int32_t WrapAdd(std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y));
}

std::int32_t TickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms.count()));
}

} // namespace

SubtractiveRandom::SubtractiveRandom() : SubtractiveRandom(TickCount()) {}

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    // The minimum value has no positive counterpart in 32 bits, so std::abs on it would be
    // undefined.
    const std::int32_t m = seed == std::numeric_limits<std::int32_t>::min() ? kBig : std::abs(seed);
    std::int32_t mj = WrapSub(kSeed, m);
    _table[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // Steps of 21 modulo 55 give 21, 42, 8 and so on; as 21 and 55 share no factor, slots 1 to
        // 54 are each filled once.
        const int ii = (21 * i) % 55;
        _table[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk = WrapAdd(mk, kBig);
        mj = _table[ii];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            // The partner index stays within 1 to 55: i = 1 uses slot 32, i = 25 uses slot 1.
            std::int32_t v = WrapSub(_table[i], _table[1 + (i + 30) % 55]);
            if (v < 0) v = WrapAdd(v, kBig);
            _table[i] = v;
        }
    }
    _a = 0;
    _b = 21;
}

std::int32_t SubtractiveRandom::Draw() {
    if (++_a >= 56) _a = 1;
    if (++_b >= 56) _b = 1;
    std::int32_t r = WrapSub(_table[_a], _table[_b]);
    // The largest integer would scale to 1.0, so it is lowered by one to keep Sample below 1.
    if (r == kBig) {
        r = kBig - 1;
    } else if (r < 0) {
        r = WrapAdd(r, kBig);
    }
    _table[_a] = r;
    return r;
}

double SubtractiveRandom::Sample() {
    return static_cast<double>(Draw()) * kSampleScale;
}

std::int32_t SubtractiveRandom::Next(std::int32_t n) {
    if (n < 0) throw engine::ArgumentOutOfRangeException("n");
    return static_cast<std::int32_t>(Sample() * static_cast<double>(n));
}

double SubtractiveRandom::NextDouble() {
    return Sample();
}

} // namespace Vortane
