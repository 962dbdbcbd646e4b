/*
 * Checks that three sample ids all convert to IAPProduct::None, and that asking for the id of None
 * throws an ArgumentException naming the product parameter.
 */
#include <gtest/gtest.h>

#include "Engine/Errors/Exceptions.h"
#include "Managers/Purchases/IAPProductIdConverter.h"

using namespace Torvask;

TEST(IAPProductIdConverter, HoldsNoStoreIds) {
    for (const char* id : {"", "coins", "None"}) EXPECT_EQ(IAPProductIdConverter::ToIAPProduct(id), IAPProduct::None);
    try {
        (void)IAPProductIdConverter::ToProductIdString(IAPProduct::None);
        FAIL() << "found a store id";
    } catch (const engine::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "product");
    }
}
