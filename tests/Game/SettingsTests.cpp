/*
 * Checks how the settings asset is read from JSON: absent fields keep their defaults, the shipped
 * file names exactly the known fields, and bad values are refused with the file and the field
 * named. Most files are authored by the tests in a scratch assets folder and then loaded by their
 * asset path. The shipped file is only parsed and compared by its field names; a changed copy of
 * it then proves that the values are read from those places.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Asset.h"
#include "Engine/Errors/Exceptions.h"
#include "Game/ApplicationSettingsAsset.h"
#include "Support/RuntimeFixture.h"

using namespace Vortane;
using Vortane::Scenes::Game::ForceMode;

namespace {

// A runtime over a scratch assets folder, so that each test authors its own files.
using SettingsAssetTest = testing_support::AuthoredAssetsTest;

} // namespace

TEST_F(SettingsAssetTest, AbsentFieldsTakeTheCodeDefaults) {
    // One file has nothing in it and the other fills its records only in part, so defaults are
    // checked for whole missing records and for single fields beside given ones.
    Author("Settings/Empty", "{}");
    Author("Settings/Some", R"({"settings": {"gameSettings": {"comboDuration": 3, "cutterTarget": {"forceMode": "Impulse"}},
                                             "playerSettings": {"controller": {"moveSpeed": 4.5}}}})");
    // The plain auto makes a copy of the settings, so they remain valid after the temporary result
    // of Load is gone.
    const auto empty = ApplicationSettingsAsset::Load("Settings/Empty")->settings();
    EXPECT_FLOAT_EQ(empty.game().comboDuration(), 2.5f);
    EXPECT_EQ(empty.game().startComboCount(), 5);
    EXPECT_FLOAT_EQ(empty.game().cutterTarget().force(), 10.0f);
    EXPECT_FLOAT_EQ(empty.game().cutterTarget().radius(), 0.0f);
    EXPECT_FLOAT_EQ(empty.game().cutterTarget().upwardsModifier(), 0.0f);
    EXPECT_EQ(empty.game().cutterTarget().forceMode(), ForceMode::Force);
    EXPECT_EQ(empty.debug().reloadKey(), engine::KeyCode::R);
    EXPECT_FLOAT_EQ(empty.player().controller().moveSpeed(), 1.0f);
    EXPECT_EQ(empty.player().attack().keyCode(), engine::KeyCode::Space);

    const auto some = ApplicationSettingsAsset::Load("Settings/Some")->settings();
    EXPECT_FLOAT_EQ(some.game().comboDuration(), 3.0f);
    EXPECT_EQ(some.game().startComboCount(), 5);
    EXPECT_EQ(some.game().cutterTarget().forceMode(), ForceMode::Impulse);
    // Giving only the force mode leaves the other fields of the same record at their defaults.
    EXPECT_FLOAT_EQ(some.game().cutterTarget().force(), 10.0f);
    EXPECT_FLOAT_EQ(some.player().controller().moveSpeed(), 4.5f);
}

// The shipped file is all code defaults, so loading it proves nothing by its values: what can go
// wrong is a field the loader never reads (a misspelt key keeps its default without a word).
TEST_F(SettingsAssetTest, TheGamesOwnSettingsAssetNamesExactlyTheFieldsTheGameReads) {
    const std::filesystem::path file = testing_support::AssetsPath() / "Settings/ApplicationSettings.json";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const nlohmann::json json = nlohmann::json::parse(in);
    std::set<std::string> leaves;
    // The lambda calls itself, which it can do through a std::function variable declared with its
    // full type.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node, const std::string& path) {
        // Anything but an object counts as a leaf, arrays included. An empty object adds nothing,
        // so a record without fields would not show up in the comparison.
        if (!node.is_object()) {
            leaves.insert(path);
            return;
        }
        // The first level has no prefix, which avoids a leading dot: "settings" comes first, then
        // "settings.gameSettings".
        for (const auto& [key, value] : node.items()) walk(value, path.empty() ? key : path + "." + key);
    };
    walk(json, "");
    // Kept by hand: a new setting needs a line here, a place in the shipped file, and a value and
    // a check in the changed copy below.
    const std::set<std::string> read = {
        "settings.gameSettings.comboDuration",          "settings.gameSettings.startComboCount",
        "settings.gameSettings.cutterTarget.force",     "settings.gameSettings.cutterTarget.radius",
        "settings.gameSettings.cutterTarget.upwardsModifier", "settings.gameSettings.cutterTarget.forceMode",
        "settings.debugSettings.reloadKey",             "settings.playerSettings.controller.moveSpeed",
        "settings.playerSettings.attack.keyCode",
    };
    // Equality works in both directions: a misspelt key appears as an extra leaf and its proper
    // name as a missing one.
    EXPECT_EQ(leaves, read);

    // Each of those fields is read from where the file has it: a copy with every value changed loads
    // every change.
    Author("Settings/Changed", R"({"settings": {"gameSettings": {"comboDuration": 4, "startComboCount": 7,
        "cutterTarget": {"force": 3, "radius": 2, "upwardsModifier": 1, "forceMode": "Impulse"}},
        "debugSettings": {"reloadKey": "T"},
        "playerSettings": {"controller": {"moveSpeed": 6}, "attack": {"keyCode": "X"}}}})");
    // Each value differs from its code default, for example 7 against 5 for the start combo count,
    // so a field that is not read would show up as its default.
    const auto changed = ApplicationSettingsAsset::Load("Settings/Changed")->settings();
    EXPECT_FLOAT_EQ(changed.game().comboDuration(), 4.0f);
    EXPECT_EQ(changed.game().startComboCount(), 7);
    EXPECT_FLOAT_EQ(changed.game().cutterTarget().force(), 3.0f);
    EXPECT_FLOAT_EQ(changed.game().cutterTarget().radius(), 2.0f);
    EXPECT_FLOAT_EQ(changed.game().cutterTarget().upwardsModifier(), 1.0f);
    EXPECT_EQ(changed.game().cutterTarget().forceMode(), ForceMode::Impulse);
    EXPECT_EQ(changed.debug().reloadKey(), engine::KeyCode::T);
    EXPECT_FLOAT_EQ(changed.player().controller().moveSpeed(), 6.0f);
    EXPECT_EQ(changed.player().attack().keyCode(), engine::KeyCode::X);
}

TEST_F(SettingsAssetTest, BadFilesNameTheFileAndTheField) {
    struct Case {
        const char* what;
        const char* json; // null: no file at all
        const char* field;
    };
    // The first three cases expect an empty field name, since the file fails as a whole before a
    // field is reached. The others sit just outside a rule: 0 where 1 is the least, 2.5 for a
    // whole number, or 1e39 where a float ends near 3.4e38.
    const Case cases[] = {
        {"missing file", nullptr, ""},
        {"malformed", R"({"settings": {)", ""},
        {"not an object", "[]", ""},
        {"record of the wrong type", R"({"settings": {"gameSettings": 3}})", "settings.gameSettings"},
        {"start combo count below 1", R"({"settings": {"gameSettings": {"startComboCount": 0}}})",
         "settings.gameSettings.startComboCount"},
        {"fractional combo count", R"({"settings": {"gameSettings": {"startComboCount": 2.5}}})",
         "settings.gameSettings.startComboCount"},
        {"combo duration beyond a float", R"({"settings": {"gameSettings": {"comboDuration": 1e39}}})",
         "settings.gameSettings.comboDuration"},
        {"negative combo duration", R"({"settings": {"gameSettings": {"comboDuration": -1}}})",
         "settings.gameSettings.comboDuration"},
        {"unknown force mode", R"({"settings": {"gameSettings": {"cutterTarget": {"forceMode": "Push"}}}})",
         "settings.gameSettings.cutterTarget.forceMode"},
        {"unknown key", R"({"settings": {"debugSettings": {"reloadKey": "NoSuchKey"}}})", "settings.debugSettings.reloadKey"},
        {"key as a number", R"({"settings": {"playerSettings": {"attack": {"keyCode": 32}}}})",
         "settings.playerSettings.attack.keyCode"},
        {"negative move speed", R"({"settings": {"playerSettings": {"controller": {"moveSpeed": -0.5}}}})",
         "settings.playerSettings.controller.moveSpeed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Subtracting the array's start from the element's address gives the case's index, which
        // works only because c is a reference. Every case thus has its own path, from
        // Settings/Case0 on, and no file is left over from the one before.
        const std::string path = std::string("Settings/Case") + std::to_string(&c - cases);
        // Without JSON nothing is written, and the load meets a file that does not exist.
        if (c.json) Author(path, c.json);
        ExpectRefused(path, [](const std::string& p) { ApplicationSettingsAsset::Load(p); }, c.field);
    }
    // A path that leads out of the assets folder is refused with the same type of exception as a
    // bad file.
    EXPECT_THROW(ApplicationSettingsAsset::Load("../Outside"), engine::DataFileException);
}
