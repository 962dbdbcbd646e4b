/*
 * Pins down the text used for types and exceptions in messages, including a type in an unnamed
 * namespace and a thrown value that is not an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeindex>

#include "Engine/Core/TypeName.h"
#include "Engine/Errors/Exceptions.h"

using namespace engine;

namespace {
struct Probe {};
} // namespace

TEST(TypeName, NamesTypesAsTheCodeSpellsThem) {
    EXPECT_EQ(TypeName(typeid(ArgumentException)), "engine::ArgumentException");
    EXPECT_EQ(TypeName(std::type_index(typeid(Probe))), "(anonymous namespace)::Probe");
    EXPECT_EQ(TypeName(typeid(int)), "int");
}

TEST(TypeName, DescribesTheErrorBeingHandled) {
    // The description is taken inside the handler, since there is a current exception only while
    // one is being handled.
    auto describe = [](auto&& raise) {
        try {
            raise();
        } catch (...) {
            return DescribeCurrentException();
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(describe([] { throw std::runtime_error("disk full"); }), "std::runtime_error: disk full");
    EXPECT_EQ(describe([] { throw 42; }), "unknown error");
    EXPECT_EQ(DescribeException(std::logic_error("bad")), "std::logic_error: bad");
}
