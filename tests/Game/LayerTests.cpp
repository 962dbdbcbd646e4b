/*
 * Checks the table of named layers in both directions, from an entry to its number and name and
 * from a number back to its entry. The numbers have gaps, so a place in the table is not a layer
 * number. A number in range without an entry and a number outside 0 to 31 are refused with
 * different exceptions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Engine/Errors/Exceptions.h"
#include "Game/Layer.h"

using namespace Vortane;

TEST(LayerTest, TheTableNamesTheGamesLayersInOrder) {
    struct Row {
        const Layer& layer;
        const char* name;
        std::int32_t index;
    };
    const Row rows[] = {
        {Layer::Default, "Default", 0},         {Layer::TransparentFX, "TransparentFX", 1},
        {Layer::IgnoreRaycast, "Ignore Raycast", 2}, {Layer::Water, "Water", 4},
        {Layer::UI, "UI", 5},                   {Layer::PostProcessing, "PostProcessing", 8},
        {Layer::LivingEnemy, "LivingEnemy", 10}, {Layer::HitTrigger, "HitTrigger", 16},
        {Layer::Stage, "Stage", 24},            {Layer::DropProofFloor, "DropProofFloor", 25},
        {Layer::Victim, "Victim", 26},
    };
    // The fatal size check keeps the indexing below within bounds. Water, for instance, is at
    // place 3 but has number 4.
    ASSERT_EQ(Layer::all().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        // The typed locals make the layer convert implicitly, first to a number and then to a
        // string.
        const std::int32_t number = rows[i].layer;
        const std::string name = rows[i].layer;
        EXPECT_EQ(number, rows[i].index);
        EXPECT_EQ(name, rows[i].name);
        EXPECT_EQ(Layer::all()[i].index, rows[i].index);
        EXPECT_EQ(Layer(rows[i].index).name, rows[i].name) << "a number finds its entry";
    }
}

TEST(LayerTest, NumbersWithoutAnEntryOrOutOfRangeAreRefused) {
    for (std::int32_t index : {3, 6, 9, 15, 23, 27, 31}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(Layer{index}, engine::InvalidOperationException);
    }
    for (std::int32_t index : {-1, 32, INT32_MIN}) {
        SCOPED_TRACE(index);
        try {
            Layer layer = index;
            ADD_FAILURE() << "made " << layer.name;
        } catch (const engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "index");
        }
    }
}
