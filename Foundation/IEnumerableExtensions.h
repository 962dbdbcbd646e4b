#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Foundation/SubtractiveRandom.h"

namespace Vortane {

/// A generator `Shuffle` can draw from: `Next(n)` answers an index in [0, n) for n >= 2.
template <class G>
concept ShuffleRandom = requires(G& random, std::int32_t n) {
    { random.Next(n) } -> std::convertible_to<std::int32_t>;
};

/// Generic helpers over input ranges. Each runs on the calling thread and keeps no state between
/// calls. Overloads taking the source by pointer throw engine::ArgumentNullException("source") for null.
struct IEnumerableExtensions {
    /// Endless lazy repetition of a source that is held by address, never copied: each pass
    /// enumerates the source afresh, and the repetition ends at the first pass that yields nothing.
    /// The source must outlive the view and every iterator taken from it.
    template <std::ranges::input_range R>
    class RepeatView : public std::ranges::view_interface<RepeatView<R>> {
    public:
        /// Input iterator over the passes; holds the current pass's iterator and nothing else.
        class Iterator {
        public:
            using iterator_concept = std::input_iterator_tag;
            using value_type = std::ranges::range_value_t<R>;
            using difference_type = std::ptrdiff_t;

            /// An ended iterator.
            Iterator() = default;
            /// Starts the first pass over `source` (non-null).
            explicit Iterator(R* source) : _source(source) { StartPass(); }

            /// The current element of the current pass; only valid while not ended.
            decltype(auto) operator*() const { return *_pass->current; }

            /// Moves on, starting the next pass when the current one is used up. An error from the
            /// source drops the current pass, leaves this iterator ended and reaches the caller.
            Iterator& operator++() {
                try {
                    ++_pass->current;
                    if (_pass->current == _pass->last) StartPass();
                } catch (...) {
                    _pass.reset();
                    throw;
                }
                return *this;
            }
            /// As the prefix form; input iterators hand back no copy.
            void operator++(int) { ++*this; }

            /// True once a pass yielded no element.
            friend bool operator==(const Iterator& it, std::default_sentinel_t) noexcept { return !it._pass; }

        private:
            struct Pass {
                std::ranges::iterator_t<R> current;
                std::ranges::sentinel_t<R> last;
            };

            void StartPass() {
                _pass.reset();
                auto first = std::ranges::begin(*_source);
                auto last = std::ranges::end(*_source);
                if (first == last) return;
                _pass.emplace(Pass{std::move(first), std::move(last)});
            }

            R* _source = nullptr;
            std::optional<Pass> _pass;
        };

        /// Holds `source` by address.
        explicit RepeatView(R& source) noexcept : _source(&source) {}

        /// A new enumeration, starting with a fresh first pass over the source.
        Iterator begin() const { return Iterator(_source); }
        /// The repetition has no end of its own; iterators compare equal to it once a pass is empty.
        std::default_sentinel_t end() const noexcept { return {}; }

    private:
        R* _source;
    };

    /// A new vector of the source's elements shuffled with a generator seeded from the clock;
    /// the source is read once and left unchanged.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> Shuffle(R&& source) {
        SubtractiveRandom random;
        return Shuffle(std::forward<R>(source), random);
    }
    /// As above; `source` may be null.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> Shuffle(R* source) {
        return Shuffle(Required(source));
    }

    /// A new vector of the source's elements, Fisher-Yates shuffled from the top end: for
    /// n = L .. 2, swaps element random.Next(n) with element n - 1. Draws L - 1 times, never for
    /// fewer than 2 elements, so the same generator state gives the same order. The source is read
    /// once and left unchanged. An index outside [0, n) from `random` throws std::out_of_range.
    template <std::ranges::input_range R, class G>
        requires ShuffleRandom<std::remove_reference_t<G>>
    static std::vector<std::ranges::range_value_t<R>> Shuffle(R&& source, G&& random) {
        std::vector<std::ranges::range_value_t<R>> items;
        if constexpr (std::ranges::sized_range<R>) items.reserve(std::ranges::size(source));
        for (auto&& item : source) items.emplace_back(item);
        for (std::size_t n = items.size(); n >= 2; --n) {
            const auto k = static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(n)));
            std::swap(items.at(k), items[n - 1]);
        }
        return items;
    }
    /// As above; `source` may be null.
    template <std::ranges::input_range R, class G>
        requires ShuffleRandom<std::remove_reference_t<G>>
    static std::vector<std::ranges::range_value_t<R>> Shuffle(R* source, G&& random) {
        return Shuffle(Required(source), std::forward<G>(random));
    }

    /// Calls `action(element)` for each element in order and returns `source` itself. A null
    /// function-pointer or std::function `action` throws engine::ArgumentNullException("action");
    /// errors thrown by `action` end the loop and reach the caller unchanged.
    template <std::ranges::input_range R, class F>
        requires std::invocable<F&, std::ranges::range_reference_t<R>>
    static R& ForEach(R& source, F&& action) {
        RequireAction(action);
        for (auto&& item : source) std::invoke(action, std::forward<decltype(item)>(item));
        return source;
    }
    /// As above; `source` may be null and is returned as given.
    template <std::ranges::input_range R, class F>
        requires std::invocable<F&, std::ranges::range_reference_t<R>>
    static R* ForEach(R* source, F&& action) {
        ForEach(Required(source), std::forward<F>(action));
        return source;
    }

    /// Calls `action(element, index)` for each element in order, the index counting from 0, and
    /// returns `source` itself. Null actions and errors from `action` as in the form without index.
    template <std::ranges::input_range R, class F>
        requires std::invocable<F&, std::ranges::range_reference_t<R>, std::int32_t>
    static R& ForEach(R& source, F&& action) {
        RequireAction(action);
        std::int32_t index = 0;
        for (auto&& item : source) std::invoke(action, std::forward<decltype(item)>(item), index++);
        return source;
    }
    /// As above; `source` may be null and is returned as given.
    template <std::ranges::input_range R, class F>
        requires std::invocable<F&, std::ranges::range_reference_t<R>, std::int32_t>
    static R* ForEach(R* source, F&& action) {
        ForEach(Required(source), std::forward<F>(action));
        return source;
    }

    /// True when the source has no element; looks at the first element only, so endless ranges answer too.
    template <std::ranges::input_range R>
    static bool IsEmpty(R&& source) {
        return std::ranges::begin(source) == std::ranges::end(source);
    }
    /// As above; `source` may be null.
    template <std::ranges::input_range R>
    static bool IsEmpty(R* source) {
        return IsEmpty(Required(source));
    }

    /// True for a null source, else IsEmpty(*source).
    template <std::ranges::input_range R>
    static bool IsNullOrEmpty(R* source) {
        return source == nullptr || IsEmpty(*source);
    }

    /// The endless repetition of `source` (see RepeatView); `source` must outlive the view.
    template <std::ranges::input_range R>
    static RepeatView<R> Repeat(R& source) {
        return RepeatView<R>(source);
    }
    /// As above; a null `source` throws at the call, before any enumeration.
    template <std::ranges::input_range R>
    static RepeatView<R> Repeat(R* source) {
        return RepeatView<R>(Required(source));
    }

private:
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class Sig>
    struct IsStdFunction<std::function<Sig>> : std::true_type {};

    template <class R>
    static R& Required(R* source) {
        if (source == nullptr) throw engine::ArgumentNullException("source");
        return *source;
    }

    template <class F>
    static void RequireAction(const F& action) {
        using D = std::remove_cvref_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
            if (action == nullptr) throw engine::ArgumentNullException("action");
        }
    }
};

} // namespace Vortane
