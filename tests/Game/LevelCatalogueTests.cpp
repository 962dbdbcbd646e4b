/*
 * Tests the order in which a catalogue of levels is played, the read-only list that holds the
 * levels, and the asset that reads them from JSON. Clamp turns a progression index into an entry
 * number from the index, the count and the seed alone. The first pass runs straight through; after
 * it come cycles of count - 1 places that begin with entry 1, shuffle the rest and leave entry 0
 * out. Pick applies this mapping to a catalogue's own count and seed. The asset tests then cover
 * defaults, caching and refused files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Errors/Exceptions.h"
#include "Game/LevelMastersAsset.h"
#include "Game/LevelMastersVO.h"
#include "Game/LevelVO.h"
#include "Game/NextLevelVO.h"
#include "Support/RuntimeFixture.h"

using namespace Vortane;

namespace {

std::vector<std::int32_t> Order(std::int32_t count, std::int32_t seed, std::int32_t indexes) {
    std::vector<std::int32_t> order;
    for (std::int32_t i = 0; i < indexes; ++i) order.push_back(LevelMastersVO::Clamp(i, count, seed));
    return order;
}

LevelMastersVO Catalogue(std::int32_t count, std::int32_t seed = 1) {
    std::vector<LevelMastersVO::Entry> entries;
    for (std::int32_t i = 0; i < count; ++i) entries.push_back(std::make_shared<const LevelMasterVO>("Levels/L" + std::to_string(i)));
    return LevelMastersVO(entries, seed);
}

} // namespace

TEST(LevelCatalogueTest, OrdersPlayEveryEntryOnceThenShuffledCyclesFromEntryOne) {
    struct Case {
        std::int32_t count, seed;
        std::vector<std::int32_t> expected;
    };
    // With 3 entries, indexes 0 to 2 play 0, 1, 2. Each later cycle has two places, entry 1 and
    // then the only one left to shuffle, so 1, 2 repeats. With 2 entries a cycle is entry 1 alone,
    // and with 1 entry there is nothing but 0.
    const Case cases[] = {
        {1, 1, {0, 0, 0, 0, 0}},
        {2, 1, {0, 1, 1, 1, 1, 1}},
        {3, 1, {0, 1, 2, 1, 2, 1, 2, 1, 2}},
        {5, 1, {0, 1, 2, 3, 4, 1, 3, 4, 2, 1, 3, 2, 4, 1, 4, 3, 2, 1, 2, 3, 4}},
        {10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 6, 8, 9, 7, 5, 4, 2, 3, 1, 9, 3, 5, 7, 6, 2, 4, 8, 1, 3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        EXPECT_EQ(Order(c.count, c.seed, static_cast<std::int32_t>(c.expected.size())), c.expected);
        EXPECT_EQ(Order(c.count, -c.seed, static_cast<std::int32_t>(c.expected.size())), c.expected) << "seed -s is seed s";
    }
}

TEST(LevelCatalogueTest, EveryCycleIsEntryOneThenAPermutationOfTheRest) {
    for (std::int32_t count : {4, 7, 12, 40}) {
        for (std::int32_t seed : {1, 7, 123456, std::numeric_limits<std::int32_t>::max()}) {
            SCOPED_TRACE("count " + std::to_string(count) + " seed " + std::to_string(seed));
            std::vector<std::vector<std::int32_t>> cycles;
            for (std::int32_t c = 0; c < 4; ++c) {
                std::vector<std::int32_t> cycle;
                // Adding count skips the first straight pass, and each cycle is count - 1 long.
                // With 4 entries, cycle 0 covers indexes 4 to 6 and cycle 1 covers 7 to 9.
                for (std::int32_t p = 0; p < count - 1; ++p)
                    cycle.push_back(LevelMastersVO::Clamp(count + c * (count - 1) + p, count, seed));
                EXPECT_EQ(cycle.front(), 1);
                std::vector<std::int32_t> sorted(cycle.begin() + 1, cycle.end());
                std::sort(sorted.begin(), sorted.end());
                // Once sorted, the places after the first must read 2, 3 and so on up to count -
                // 1, which rules out both a repeated and a missing entry.
                for (std::int32_t i = 0; i < count - 2; ++i) EXPECT_EQ(sorted[i], i + 2);
                cycles.push_back(cycle);
            }
            // With 4 entries only 2 and 3 are shuffled, which leaves two possible orders, so
            // neighbouring cycles may well be equal. The check is kept to the larger counts.
            if (count >= 7) {
                EXPECT_NE(cycles[0], cycles[1]) << "cycles have orders of their own";
            }
        }
    }
}

TEST(LevelCatalogueTest, CycleSeedsAreTheWrappingProductOfSeedAndCycleNumber) {
    // Cycle c of seed s plays the order that cycle 0 of seed s * (c + 1) plays, the product taken
    // modulo 2^32: INT32_MAX * 2 wraps to -2 (which seeds like 2), INT32_MIN * 2 wraps to 0.
    const std::int32_t count = 9;
    auto cycle = [&](std::int32_t seed, std::int32_t c) {
        std::vector<std::int32_t> order;
        for (std::int32_t p = 0; p < count - 1; ++p) order.push_back(LevelMastersVO::Clamp(count + c * (count - 1) + p, count, seed));
        return order;
    };
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    // Cycle 2 of seed 3 uses 3 * (2 + 1) = 9, the seed of cycle 0 on the other side.
    EXPECT_EQ(cycle(3, 2), cycle(9, 0));
    EXPECT_EQ(cycle(max, 1), cycle(2, 0));
    EXPECT_EQ(cycle(min, 1), cycle(0, 0));
    // INT32_MIN has no positive counterpart in 32 bits, so the rule that -s plays like s cannot
    // cover it. It is expected to play like INT32_MAX.
    EXPECT_EQ(cycle(min, 0), cycle(max, 0));
    EXPECT_EQ(cycle(0x40000000, 3), cycle(0, 0)) << "2^30 * 4 wraps to 0";
}

TEST(LevelCatalogueTest, PickMapsProgressionIndexesToEntries) {
    const auto catalogue = Catalogue(10);
    EXPECT_EQ(catalogue.Pick(0), catalogue[0]);
    // Ten entries take indexes 0 to 9 straight; 10, 11 and 12 then give 1, 6 and 8, as in the
    // table of orders above.
    EXPECT_EQ(catalogue.Pick(12), catalogue[8]);
    const auto first = LevelMastersVO::Clamp(25, 10, 1);
    // Calls with another index, count and seed come between the two equal calls, so a generator
    // kept from one call to the next would show up.
    catalogue.Pick(13);
    LevelMastersVO::Clamp(40, 7, 99);
    EXPECT_EQ(LevelMastersVO::Clamp(25, 10, 1), first) << "no state survives between calls";

    // Clamp hands a negative index back unchanged, and it is Pick that refuses it.
    for (std::int32_t index : {-1, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_EQ(LevelMastersVO::Clamp(index, 10, 1), index) << "negative indexes pass through";
        try {
            catalogue.Pick(index);
            ADD_FAILURE();
        } catch (const engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "index");
        }
    }
    for (std::int32_t index : {0, 5})
        EXPECT_THROW(Catalogue(0).Pick(index), engine::ArgumentOutOfRangeException) << "no level in an empty catalogue";
    EXPECT_EQ(LevelMastersVO::Clamp(std::numeric_limits<std::int32_t>::max(), 10, 1),
              LevelMastersVO::Clamp(std::numeric_limits<std::int32_t>::max(), 10, 1));
}

TEST(LevelCatalogueTest, TheCatalogueIsReadOnly) {
    std::vector<LevelMastersVO::Entry> source{std::make_shared<const LevelMasterVO>("a"), std::make_shared<const LevelMasterVO>("b")};
    const LevelMastersVO catalogue(source, 3);
    source.clear();
    ASSERT_EQ(catalogue.Count(), 2) << "the catalogue keeps its own copy";
    EXPECT_EQ(catalogue.shuffleSeed, 3);
    EXPECT_TRUE(catalogue.IsReadOnly());
    const auto b = catalogue[1];
    EXPECT_EQ(b->template_(), "b");
    EXPECT_TRUE(catalogue.Contains(b));
    EXPECT_EQ(catalogue.IndexOf(b), 1);
    // The new object has the same template as entry b but is another object, so it must not be
    // found.
    EXPECT_FALSE(catalogue.Contains(std::make_shared<const LevelMasterVO>("b"))) << "entries are compared as objects";
    EXPECT_THROW(catalogue[2], engine::ArgumentOutOfRangeException);
    EXPECT_THROW(catalogue[-1], engine::ArgumentOutOfRangeException);
    std::vector<std::string> seen;
    for (const auto& entry : catalogue) seen.push_back(entry->template_());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));

    // The copy is not const, so what stops the changes below is the list itself. The count and
    // first entry are read afterwards to show that no refused call had a partial effect.
    auto mutableCopy = catalogue;
    // The target has room for both entries, so CopyTo is not refused for want of space.
    std::vector<LevelMastersVO::Entry> target(2);
    EXPECT_THROW(mutableCopy.Add(b), engine::NotSupportedException);
    EXPECT_THROW(mutableCopy.Clear(), engine::NotSupportedException);
    EXPECT_THROW(mutableCopy.Remove(b), engine::NotSupportedException);
    EXPECT_THROW(mutableCopy.Insert(0, b), engine::NotSupportedException);
    EXPECT_THROW(mutableCopy.RemoveAt(0), engine::NotSupportedException);
    EXPECT_THROW(mutableCopy.Set(0, b), engine::NotSupportedException);
    EXPECT_THROW(mutableCopy.CopyTo(target, 0), engine::NotSupportedException);
    EXPECT_EQ(mutableCopy.Count(), 2);
    EXPECT_EQ(mutableCopy[0]->template_(), "a");
}

TEST(LevelCatalogueTest, LevelValueObjects) {
    auto master = std::make_shared<const LevelMasterVO>("Levels/L0", false);
    auto level = std::make_shared<const LevelVO>(master, 0);
    EXPECT_EQ(level->number(), 1);
    EXPECT_EQ(level->master, master);
    EXPECT_FALSE(level->master->showHowToControl());
    EXPECT_TRUE(LevelMasterVO().showHowToControl()) << "the tutorial shows unless the entry says otherwise";

    // Both conversions are implicit, into the wrapper and back out, and must carry the same
    // pointer through.
    const NextLevelVO next = level;
    const std::shared_ptr<const LevelVO> back = next;
    EXPECT_EQ(back, level) << "the very same level object";
    EXPECT_EQ(next.level, level);
}

namespace {

using LevelMastersAssetTest = testing_support::AuthoredAssetsTest;

} // namespace

TEST_F(LevelMastersAssetTest, EntriesAndSeedComeFromTheFileWithDefaults) {
    // The last entry is an empty object and there is no shuffleSeed, so the template, the tutorial
    // flag and the seed have to fall back on defaults.
    Author("Levels/Three", R"({"levels": [{"master": {"template": "Levels/A"}},
                                          {"master": {"template": "Levels/B", "showHowToControl": false}},
                                          {}]})");
    auto asset = LevelMastersAsset::Load("Levels/Three");
    const auto masters = asset->masters();
    EXPECT_EQ(asset->masters(), masters) << "built once and kept";
    ASSERT_EQ(masters->Count(), 3);
    EXPECT_EQ(masters->shuffleSeed, 1);
    EXPECT_EQ((*masters)[0]->template_(), "Levels/A");
    EXPECT_TRUE((*masters)[0]->showHowToControl());
    EXPECT_FALSE((*masters)[1]->showHowToControl());
    EXPECT_EQ((*masters)[2]->template_(), "") << "a template named by a later asset";

    log.Clear();
    asset->OutputIndexes(3);
    // The local pointer still holds the first catalogue, so its address cannot be reused and a
    // different pointer really means a new object.
    EXPECT_NE(asset->masters(), masters) << "rebuilt after the output";
    // The level on the left counts from 1 and the entry on the right from 0. Three levels of three
    // entries are still the straight first pass.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Level1 -> 0\nLevel2 -> 1\nLevel3 -> 2"));
    log.Clear();
    asset->OutputIndexes(0);
    // Asking for no levels still logs one entry, with no text in it.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "");
}

TEST_F(LevelMastersAssetTest, TheGamesOwnCatalogueLoads) {
    // A runtime with the standard options replaces the fixture's, so that the load finds the
    // game's own files. The old one is destroyed before the new one is built.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(testing_support::OptionsFor(data.path()));
    const auto masters = LevelMastersAsset::Load()->masters();
    EXPECT_GE(masters->Count(), 1);
    EXPECT_GE(masters->shuffleSeed, 1);
    // This is stricter than the loader, which accepts an entry without a template, as the test
    // above shows.
    for (const auto& entry : *masters) EXPECT_FALSE(entry->template_().empty());
}

TEST_F(LevelMastersAssetTest, BadFilesNameTheFileAndTheField) {
    struct Case {
        const char* what;
        const char* json; // null: no file at all
        const char* field;
    };
    // Where a path carries index 1, the entry before it is a valid empty object, so the index must
    // be that of the faulty entry. 4294967296 is 2^32 and would become 0 if it were cut to 32
    // bits. The file must give a seed of at least 1, although Clamp itself takes zero and negative
    // seeds.
    const Case cases[] = {
        {"missing file", nullptr, ""},
        {"truncated", R"({"shuffleSeed": 1, "levels": [{"mas)", ""},
        {"no levels", R"({"shuffleSeed": 1})", "levels"},
        {"empty catalogue", R"({"levels": []})", "levels"},
        {"levels not a list", R"({"levels": {"master": {}}})", "levels"},
        {"entry not an object", R"({"levels": [{}, 5]})", "levels[1]"},
        {"template not a path", R"({"levels": [{"master": {"template": 3}}]})", "levels[0].master.template"},
        {"tutorial flag as text", R"({"levels": [{}, {"master": {"showHowToControl": "yes"}}]})",
         "levels[1].master.showHowToControl"},
        {"seed below 1", R"({"shuffleSeed": 0, "levels": [{}]})", "shuffleSeed"},
        {"seed beyond 32 bits", R"({"shuffleSeed": 4294967296, "levels": [{}]})", "shuffleSeed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = std::string("Levels/Case") + std::to_string(&c - cases);
        if (c.json) Author(path, c.json);
        ExpectRefused(path, [](const std::string& p) { LevelMastersAsset::Load(p); }, c.field);
    }
}
