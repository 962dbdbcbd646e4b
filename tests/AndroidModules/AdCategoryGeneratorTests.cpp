/*
 * Checks the generator that turns the ad-unit lists of a JSON configuration into a C++ header with
 * one enumeration per platform. Most tests build a small configuration in memory, pass it to
 * EnumText and cut the member lines out of the returned text, while a shared list of notes
 * collects the entries that were passed over. The last test runs Update on real files in a
 * temporary folder, and two others tie the committed configuration, the committed header and this
 * build together.
 */
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidModules/AdCategoryGenerator/MAXAdsSettingUpdater.h"
#include "Engine/Errors/Exceptions.h"
#include "Managers/GeneratedScripts/AdCategory.h"
#include "Support/RuntimeFixture.h"

using Torvask::MAXAdsSettingUpdater;
using ::testing::HasSubstr;

namespace android_modules_tests {
namespace {

// A file that cannot be opened gives an empty string and no error, so a wrong path shows up as a
// failed comparison.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A null list leaves out the whole platform entry, which lets a test tell a missing list from an
// empty one.
nlohmann::json Config(nlohmann::json ios, nlohmann::json android) {
    nlohmann::json config;
    if (!ios.is_null()) config["MAXAds"]["IOS"]["AdUnitList"] = ios;
    if (!android.is_null()) config["MAXAds"]["Android"]["AdUnitList"] = android;
    return config;
}

nlohmann::json Units(std::initializer_list<const char*> categories) {
    nlohmann::json list = nlohmann::json::array();
    for (const char* c : categories) list.push_back({{"Category", c}, {"AdType", "BannerView"}});
    return list;
}

enum Block { Ios = 0, Android = 1 };

/// The member lines of the enumeration of `block` in `text`.
std::vector<std::string> Members(const std::string& text, Block block = Android) {
    // The iOS enumeration is taken to come first, so Android is the second "enum class" in the
    // text. The cut ends before the closing brace and the first line, the declaration itself, is
    // dropped; what remains is one string per member, with its indentation and comma.
    std::vector<std::string> members;
    std::size_t start = text.find("enum class");
    if (block == Android) start = text.find("enum class", start + 1);
    std::istringstream lines(text.substr(start, text.find("};", start) - start));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) members.push_back(line);
    return members;
}

TEST(AdCategoryGenerator, TheCommittedConfigurationGivesTheCommittedHeaderByteForByte) {
    const auto root = testing_support::AssetsPath().parent_path();
    std::vector<std::string> notes;
    // Editing the configuration or the header without regenerating makes this fail, as the two are
    // compared as whole texts.
    auto config = nlohmann::json::parse(ReadFile(root / MAXAdsSettingUpdater::appConfigFilePath));
    EXPECT_EQ(MAXAdsSettingUpdater::EnumText(config, "AppConfig.json", notes), ReadFile(root / MAXAdsSettingUpdater::adCategoryCsFilePath));
}

TEST(AdCategoryGenerator, EachPlatformHasItsOwnBlockOfItsOwnNamesTrimmedSkippedAndWrittenOnce) {
    std::vector<std::string> notes;
    auto text = MAXAdsSettingUpdater::EnumText(Config(Units({" Banner ", "", "Reward"}), Units({"Banner", "Interstitial", "Banner"})),
                                               "AppConfig.json", notes);
    // Values number the names that are kept, not the list positions: the empty entry at position 1
    // is passed over, so "Reward" at position 2 gets the value 1.
    EXPECT_EQ(Members(text, Ios), (std::vector<std::string>{"    Banner = 0,", "    Reward = 1,"}));
    EXPECT_EQ(Members(text, Android), (std::vector<std::string>{"    Banner = 0,", "    Interstitial = 1,"}));
    const auto ios = text.find("#if defined(VORTANE_PLATFORM_IOS)\n");
    const auto android = text.find("#if defined(VORTANE_PLATFORM_ANDROID) || !defined(VORTANE_PLATFORM_IOS)\n");
    ASSERT_NE(ios, std::string::npos);
    ASSERT_NE(android, std::string::npos);
    EXPECT_LT(ios, android);
    EXPECT_LT(text.find("#endif\n", ios), android) << "the iOS block is closed before the Android one opens";
    EXPECT_NE(text.find("#endif\n", android), std::string::npos);
    EXPECT_LT(text.find("    case AdCategory::Reward: return \"Reward\";\n"), android);
    EXPECT_GT(text.find("    if (name == \"Interstitial\") return AdCategory::Interstitial;\n"), android);
    // The notes count positions in the configured list, so the repeated "Banner" is reported at 2
    // although only two names were written.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_THAT(notes[0], HasSubstr("MAXAds.IOS.AdUnitList[1].Category: empty category"));
    EXPECT_THAT(notes[1], HasSubstr("MAXAds.Android.AdUnitList[2].Category: \"Banner\" is already a category"));
}

TEST(AdCategoryGenerator, TheDesktopBuildCompilesTheAndroidBlock) {
    // This uses the header as compiled into the test program, where no iOS macro selects the
    // Android block.
    EXPECT_EQ(Torvask::ParseAdCategory("Interstitial"), Torvask::AdCategory::Interstitial);
    EXPECT_EQ(static_cast<int>(Torvask::AdCategory::Interstitial), 1);
}

TEST(AdCategoryGenerator, MissingListsAndCategoriesGiveAnEnumerationWithoutThem) {
    std::vector<std::string> notes;
    const auto empty = MAXAdsSettingUpdater::EnumText(nlohmann::json::object(), "AppConfig.json", notes);
    EXPECT_TRUE(Members(empty, Ios).empty());
    EXPECT_TRUE(Members(empty, Android).empty());
    // One unit has no category and one has a number for it; both are noted and use up no value, so
    // Banner is still 0.
    nlohmann::json odd = nlohmann::json::array({nlohmann::json::object(), {{"Category", 3}}, {{"Category", "Banner"}}});
    EXPECT_EQ(Members(MAXAdsSettingUpdater::EnumText(Config(nullptr, odd), "AppConfig.json", notes)),
              (std::vector<std::string>{"    Banner = 0,"}));
    EXPECT_EQ(notes.size(), 2u);
}

TEST(AdCategoryGenerator, ANameThatIsNoIdentifierIsAnErrorNamingItsUnit) {
    // The bad names cover a hyphen, a leading digit, a keyword, an inner space and the underscore
    // forms C++ reserves. Each stands second in the list, hence the index 1 in the expected field.
    for (const char* bad : {"Ad-Banner", "1st", "class", "Top Banner", "__Banner", "_Banner"}) {
        std::vector<std::string> notes;
        try {
            MAXAdsSettingUpdater::EnumText(Config(nullptr, Units({"Banner", bad})), "AppConfig.json", notes);
            ADD_FAILURE() << bad;
        } catch (const engine::DataFileException& e) {
            EXPECT_EQ(e.Field(), "MAXAds.Android.AdUnitList[1].Category") << bad;
        }
    }
}

TEST(AdCategoryGenerator, UpdateReplacesTheFileWholeAndKeepsItOnABadConfiguration) {
    testing_support::TempFolder root;
    const auto config = root.path() / MAXAdsSettingUpdater::appConfigFilePath;
    const auto header = root.path() / MAXAdsSettingUpdater::adCategoryCsFilePath;
    std::filesystem::create_directories(config.parent_path());
    std::filesystem::create_directories(header.parent_path());
    std::ofstream(header) << "old";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Update reads it.
    std::ofstream(config) << Config(nullptr, Units({"Banner", "Interstitial"})).dump();

    MAXAdsSettingUpdater updater(root.path());
    updater.Update();
    const std::string first = ReadFile(header);
    EXPECT_EQ(Members(first), (std::vector<std::string>{"    Banner = 0,", "    Interstitial = 1,"}));
    updater.Update();
    EXPECT_EQ(ReadFile(header), first);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(header.parent_path()), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left behind";

    // Both failures, a bad name and text that does not parse, must surface as the same exception
    // type and leave the earlier header as it was.
    std::ofstream(config) << Config(nullptr, Units({"Banner", "bad name"})).dump();
    EXPECT_THROW(updater.Update(), engine::DataFileException);
    EXPECT_EQ(ReadFile(header), first);
    std::ofstream(config) << "{ not json";
    EXPECT_THROW(updater.Update(), engine::DataFileException);
    EXPECT_EQ(ReadFile(header), first);
}

} // namespace
} // namespace android_modules_tests
