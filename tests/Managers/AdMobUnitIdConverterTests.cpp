/*
 * Checks that asking for the unit id of a banner or an interstitial throws an ArgumentException
 * naming the category parameter, instead of returning a string.
 */
#include <gtest/gtest.h>

#include "Engine/Errors/Exceptions.h"
#include "Managers/Ads/AdMobUnitIdConverter.h"

using namespace Torvask;

TEST(AdMobUnitIdConverter, HoldsNoUnitIds) {
    for (auto category : {AdCategory::Banner, AdCategory::Interstitial}) {
        try {
            (void)AdMobUnitIdConverter::ToUnitIdString(category);
            ADD_FAILURE() << "found a unit id";
        } catch (const engine::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "category");
        }
    }
}
