#include <gtest/gtest.h>

// Shared entry point of every test program.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
