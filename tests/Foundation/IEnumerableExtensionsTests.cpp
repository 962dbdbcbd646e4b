/*
 * Checks shuffling, visiting, testing for emptiness and endless repetition of ranges, given by
 * reference or by pointer. ScriptedRandom and ScriptedSource stand in for a generator and a
 * source, follow a script and record how they were used, so the tests pin the bounds drawn and the
 * number of enumerations as well as the results. Take cuts an endless repetition to a length that
 * can be compared.
 */
#include "Foundation/IEnumerableExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <numeric>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Foundation/SubtractiveRandom.h"

namespace Vortane {
namespace {

using X = IEnumerableExtensions;

// A generator that answers by a fixed rule and records every bound it was asked for.
struct ScriptedRandom {
    std::function<std::int32_t(std::int32_t)> rule;
    std::vector<std::int32_t> bounds;
    std::int32_t Next(std::int32_t n) {
        bounds.push_back(n);
        // The answer is passed on unchecked, so a rule can also return an index outside the bound.
        return rule(n);
    }
};

// A source whose k-th enumeration plays passes[k] (the last pass repeats once the script runs out),
// so a test can change what a later pass sees. begin() of pass `throwOnPass` throws.
struct ScriptedSource {
    std::vector<std::vector<int>> passes;
    int throwOnPass = -1;
    mutable int begins = 0;

    const std::vector<int>& Current() const {
        // begin() has already raised the count, so the current pass is begins - 1. With two passes
        // and a third enumeration, min(2, 1) picks the last pass again. The script needs at least
        // one pass.
        return passes.at(std::min<std::size_t>(static_cast<std::size_t>(begins - 1), passes.size() - 1));
    }
    std::vector<int>::const_iterator begin() const {
        // The count rises before the throw, so a failed pass is used up and the next begin() goes
        // on with the following one. The default of -1 matches no pass.
        if (begins++ == throwOnPass) throw std::runtime_error("source failed");
        return Current().begin();
    }
    // Belongs to the pass of the latest begin(), so begin() has to be called first and two
    // enumerations cannot overlap.
    std::vector<int>::const_iterator end() const { return Current().end(); }
};

template <class R>
std::vector<int> Take(R&& range, std::size_t count) {
    std::vector<int> out;
    // The count is tested before the end, which lets an endless range stop. The step after the
    // last taken element is still made: a count of 3 moves the iterator three times.
    for (auto it = std::ranges::begin(range); out.size() < count && it != std::ranges::end(range); ++it)
        out.push_back(*it);
    return out;
}

// Gives the parameter name carried by the null-argument error. Other exceptions pass through and
// fail the test, and a call without error gives a text that matches no parameter.
template <class F>
std::string NullParamOf(F&& call) {
    try {
        call();
    } catch (const engine::ArgumentNullException& e) {
        return e.ParamName();
    }
    return "<no error>";
}

using Repetition = X::RepeatView<std::vector<int>>;
static_assert(std::input_iterator<Repetition::Iterator>);
// Being a view is what lets a repetition be piped into std::views::take below.
static_assert(std::ranges::view<Repetition>);

TEST(IEnumerableExtensionsShuffle, FollowsTheDrawsFromTheTopEnd) {
    struct Case {
        const char* name;
        std::function<std::int32_t(std::int32_t)> rule;
        std::vector<int> source;
        std::vector<int> expected;
        std::vector<std::int32_t> bounds;
    };
    // Each draw picks the element to swap with the last one not yet placed. With "always 0", {0,
    // 1, 2, 3} becomes {3, 1, 2, 0}, then {2, 1, 3, 0}, then {1, 2, 3, 0}. The bounds run down to
    // 2, as a single remaining element needs no draw.
    const std::vector<Case> cases = {
        {"always 0", [](std::int32_t) { return 0; }, {0, 1, 2, 3}, {1, 2, 3, 0}, {4, 3, 2}},
        {"always n - 1", [](std::int32_t n) { return n - 1; }, {0, 1, 2, 3}, {0, 1, 2, 3}, {4, 3, 2}},
        {"always 1", [](std::int32_t) { return 1; }, {0, 1, 2, 3}, {0, 2, 3, 1}, {4, 3, 2}},
        {"two elements", [](std::int32_t) { return 0; }, {5, 6}, {6, 5}, {2}},
        {"one element", [](std::int32_t) { return 0; }, {5}, {5}, {}},
        {"empty", [](std::int32_t) { return 0; }, {}, {}, {}},
    };
    for (const auto& c : cases) {
        ScriptedRandom random{c.rule, {}};
        const std::vector<int> before = c.source;
        const auto result = X::Shuffle(c.source, random);
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(random.bounds, c.bounds) << c.name;
        EXPECT_EQ(c.source, before) << c.name;
    }
}

// Pins exact orders per seed, so a change to the generator, to the number of draws or to their
// direction shows up here.
TEST(IEnumerableExtensionsShuffle, SeededOrderIsFixed) {
    std::vector<int> numbers(10);
    std::iota(numbers.begin(), numbers.end(), 0);
    SubtractiveRandom one(1);
    EXPECT_EQ(X::Shuffle(numbers, one), (std::vector<int>{6, 8, 4, 1, 9, 7, 5, 3, 0, 2}));
    EXPECT_EQ(X::Shuffle(&numbers, SubtractiveRandom(42)), (std::vector<int>{9, 0, 4, 2, 5, 7, 3, 8, 1, 6}));

    // A list has no random access, so its elements must be copied out before they can be swapped;
    // the result is a vector.
    const std::list<std::string> names = {"a", "b", "c", "d", "e"};
    SubtractiveRandom seven(7);
    EXPECT_EQ(X::Shuffle(names, seven), (std::vector<std::string>{"c", "a", "e", "d", "b"}));
    EXPECT_EQ(names, (std::list<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(IEnumerableExtensionsShuffle, ReadsSinglePassSourcesOnceAndKeepsEveryElement) {
    std::istringstream text("3 1 4 1 5 9 2 6");
    auto result = X::Shuffle(std::views::istream<int>(text));
    // This overload is given no generator, so the order is not fixed; sorting leaves just the
    // contents to compare, the repeated 1 included.
    std::ranges::sort(result);
    EXPECT_EQ(result, (std::vector<int>{1, 1, 2, 3, 4, 5, 6, 9}));
}

TEST(IEnumerableExtensionsShuffle, IndexOutsideTheBoundIsRejected) {
    // Returns the bound itself, one past the last valid index, already at the first draw of 3.
    ScriptedRandom random{[](std::int32_t n) { return n; }, {}};
    const std::vector<int> source = {1, 2, 3};
    EXPECT_THROW(X::Shuffle(source, random), std::out_of_range);
}

TEST(IEnumerableExtensionsForEach, VisitsInOrderAndReturnsTheSameSource) {
    std::vector<int> source = {4, 5, 6};
    std::vector<int> seen;
    std::vector<std::int32_t> indices;

    // A reference comes back as the same object and a pointer as the same pointer, const kept, so
    // calls can be chained without copying the source.
    auto& byRef = X::ForEach(source, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(&byRef, &source);
    auto* byPtr = X::ForEach(&source, [&](int v, std::int32_t i) {
        seen.push_back(v);
        indices.push_back(i);
    });
    EXPECT_EQ(byPtr, &source);
    const std::vector<int>* constPtr = &source;
    EXPECT_EQ(X::ForEach(constPtr, [&](int v) { seen.push_back(v); }), constPtr);

    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6, 4, 5, 6, 4, 5, 6}));
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(IEnumerableExtensionsForEach, ErrorFromTheActionStopsTheLoopAndReachesTheCaller) {
    const std::vector<int> source = {1, 2, 3, 4};
    int calls = 0;
    try {
        X::ForEach(source, [&](int v, std::int32_t) {
            ++calls;
            if (v == 2) throw std::domain_error("bad element");
        });
        ADD_FAILURE() << "no error";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "bad element");
    }
    // Elements 3 and 4 are not visited once the action has thrown on 2.
    EXPECT_EQ(calls, 2);
}

// Pointers are typed so that the pointer overloads are chosen. An empty std::function and a null
// function pointer both count as a missing action, and Repeat must fail here already rather than
// at the first move of its iterator.
TEST(IEnumerableExtensions, NullArgumentsFailAtTheCall) {
    const std::vector<int>* none = nullptr;
    const std::vector<int> some = {1};
    std::function<void(int)> noAction;
    void (*noIndexedAction)(int, std::int32_t) = nullptr;
    SubtractiveRandom random(1);
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"source", [&] { X::Shuffle(none); }},
        {"source", [&] { X::Shuffle(none, random); }},
        {"source", [&] { X::ForEach(none, [](int) {}); }},
        {"source", [&] { X::ForEach(none, [](int, std::int32_t) {}); }},
        {"source", [&] { X::IsEmpty(none); }},
        {"source", [&] { X::Repeat(none); }},
        {"action", [&] { X::ForEach(some, noAction); }},
        {"action", [&] { X::ForEach(some, noIndexedAction); }},
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(NullParamOf(calls[i].second), calls[i].first) << "call " << i;
}

TEST(IEnumerableExtensionsEmptiness, AnswersFromTheFirstElement) {
    const std::vector<int> empty;
    const std::vector<int> one = {1};
    const std::vector<int>* none = nullptr;
    EXPECT_TRUE(X::IsEmpty(empty));
    EXPECT_FALSE(X::IsEmpty(one));
    EXPECT_FALSE(X::IsEmpty(&one));
    // This range has no end, so the answer must come from looking at the first element alone.
    EXPECT_FALSE(X::IsEmpty(std::views::iota(0)));
    EXPECT_TRUE(X::IsNullOrEmpty(none));
    EXPECT_TRUE(X::IsNullOrEmpty(&empty));
    EXPECT_FALSE(X::IsNullOrEmpty(&one));

    auto endless = X::Repeat(one);
    EXPECT_FALSE(X::IsEmpty(endless));
    // Repeating an empty source gives an empty range and not an endless search for a first
    // element.
    auto nothing = X::Repeat(empty);
    EXPECT_TRUE(X::IsEmpty(nothing));
}

TEST(IEnumerableExtensionsRepeat, CyclesTheSourceForAsLongAsTheCallerMoves) {
    std::vector<int> source = {1, 2};
    auto repetition = X::Repeat(source);
    EXPECT_EQ(Take(repetition, 7), (std::vector<int>{1, 2, 1, 2, 1, 2, 1}));
    // A new enumeration starts again from the first element.
    EXPECT_EQ(Take(repetition, 3), (std::vector<int>{1, 2, 1}));
    auto viaPointer = X::Repeat(&source) | std::views::take(5);
    EXPECT_EQ(Take(viaPointer, 10), (std::vector<int>{1, 2, 1, 2, 1}));
}

TEST(IEnumerableExtensionsRepeat, EachPassEnumeratesTheSourceAfresh) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> passes;
        std::vector<int> expected;
        int begins;
    };
    // A pass that yields nothing ends the repetition. In the last case the passes give 1, 2, then
    // 3, then 4, 5, and the fourth is empty, hence four enumerations for five elements.
    const std::vector<Case> cases = {
        {"empty source", {{}}, {}, 1},
        {"emptied after the first pass", {{1, 2}, {}}, {1, 2}, 2},
        {"changed between passes", {{1, 2}, {3}, {4, 5}, {}}, {1, 2, 3, 4, 5}, 4},
    };
    for (const auto& c : cases) {
        ScriptedSource source{c.passes};
        auto repetition = X::Repeat(source);
        EXPECT_EQ(source.begins, 0) << c.name << ": enumerated before the first move";
        EXPECT_EQ(Take(repetition, 100), c.expected) << c.name;
        EXPECT_EQ(source.begins, c.begins) << c.name;
    }
}

TEST(IEnumerableExtensionsRepeat, ErrorFromTheSourceReachesTheCallerAndEndsTheEnumeration) {
    // Pass 0 gives 1 and 2, and the step past 2 starts pass 1, which throws. By then the count is
    // past the failing pass, so the fresh enumeration at the end succeeds.
    ScriptedSource source{{{1, 2}}, 1};
    auto repetition = X::Repeat(source);
    auto it = repetition.begin();
    EXPECT_EQ(*it, 1);
    ++it;
    EXPECT_EQ(*it, 2);
    EXPECT_THROW(++it, std::runtime_error);
    EXPECT_TRUE(it == std::default_sentinel);
    // A fresh enumeration is unaffected.
    EXPECT_EQ(Take(repetition, 3), (std::vector<int>{1, 2, 1}));
}

} // namespace
} // namespace Vortane
