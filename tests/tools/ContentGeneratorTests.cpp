#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "Support/RuntimeFixture.h"
#include "tools/ContentGenerator/Content.h"

namespace fs = std::filesystem;

namespace {
std::map<std::string, std::string> Generate(const fs::path& folder) {
    content::OutputFolder out(folder);
    content::WriteAll(out);
    std::map<std::string, std::string> files;
    for (const auto& path : out.written()) {
        std::ifstream in(folder / path, std::ios::binary);
        files[path] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}
} // namespace

// Two runs write the same bytes, and the committed assets are what the generator writes today
// (the build regenerates them whenever the generator changes).
TEST(ContentGenerator, WritesTheSameBytesOnEveryRunAndTheCommittedAssetsAreCurrent) {
    testing_support::TempFolder first, second;
    const auto a = Generate(first.path());
    const auto b = Generate(second.path());
    ASSERT_GE(a.size(), 30u);
    EXPECT_EQ(a, b);
    for (const auto& [path, bytes] : a) {
        std::ifstream in(testing_support::AssetsPath() / path, std::ios::binary);
        const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(committed == bytes) << path << " differs from what the generator writes";
    }
}

// A file whose bytes have not changed is left alone, so an unchanged generator touches nothing.
TEST(ContentGenerator, LeavesUnchangedFilesAlone) {
    testing_support::TempFolder folder;
    Generate(folder.path());
    const auto model = folder.path() / "Models/Player.gltf";
    const auto before = fs::last_write_time(model);
    fs::last_write_time(model, before - std::chrono::hours(1));
    Generate(folder.path());
    EXPECT_EQ(fs::last_write_time(model), before - std::chrono::hours(1));
}
