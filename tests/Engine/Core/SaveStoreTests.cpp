/*
 * Checks the JSON record store against real temporary folders: what Save writes is read back
 * through Load, compared on disk, and damaged on purpose. Progress is the sample record, and its
 * from_json decides which parsed documents count as valid. One test goes through
 * SaveStore::Current of the running Runtime; the others build a store over a folder they name.
 * Problems the store reports land in the fixture's log, where the tests look for the level, the
 * file name and the reason.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/SaveStore.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

struct Progress {
    int level = 0;
    std::string name;
};
void to_json(nlohmann::json& json, const Progress& p) { json = {{"level", p.level}, {"name", p.name}}; }
// A missing key or a wrong type throws from the JSON library, and a negative level throws the
// engine's own exception after both fields have been assigned. Load has to treat these alike:
// {"level": -2, "name": "x"} parses and converts, yet counts as not a valid record.
void from_json(const nlohmann::json& json, Progress& p) {
    json.at("level").get_to(p.level);
    json.at("name").get_to(p.name);
    if (p.level < 0) throw ArgumentOutOfRangeException("level");
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, just as an empty file does, so existence has to be checked separately.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// An output stream doesn't create folders, so the parent is made first. The unnamed stream closes
// at the end of its statement, which puts the text on disk before the caller goes on.
void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

using SaveStoreTest = testing_support::RuntimeTest;

} // namespace

TEST_F(SaveStoreTest, ARecordSurvivesARestartOverTheSameFolder) {
    EXPECT_FALSE(SaveStore::Current().HasKey("Progress"));
    EXPECT_FALSE(SaveStore::Current().Load<Progress>("Progress"));
    EXPECT_TRUE(SaveStore::Current().Save("Progress", Progress{4, "four"}));
    EXPECT_TRUE(SaveStore::Current().Save("Progress", Progress{5, "five"})) << "a save replaces the record";

    // The first runtime is destroyed before another is built over the same folder, so the record
    // read below has to come from disk and not from the old runtime.
    runtime.reset();
    Runtime restarted(testing_support::OptionsFor(data.path()));
    auto store = SaveStore::Current();
    EXPECT_EQ(store.folder(), data.path() / "SaveData");
    ASSERT_TRUE(store.HasKey("Progress"));
    auto loaded = store.Load<Progress>("Progress");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->level, 5);
    EXPECT_EQ(loaded->name, "five");
    EXPECT_FALSE(store.HasKey("Other"));

    for (auto& entry : std::filesystem::directory_iterator(store.folder()))
        EXPECT_EQ(entry.path().filename(), "Progress.json") << "no temporary file is left behind";
}

TEST_F(SaveStoreTest, ADamagedRecordIsSetAsideWithAWarningAndReadsAsAbsent) {
    struct Case {
        const char* what;
        std::string contents;
        const char* reason;
    };
    // Three stages can refuse a record: the check for an empty file, the JSON parser, and
    // from_json. [1, 2] is good JSON but passes no lookup by key, so it falls to the third.
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"truncated", R"({"level": 12, "na)", "malformed JSON"},
        {"not JSON", "garbage", "malformed JSON"},
        {"wrong shape", R"([1, 2])", "not a valid record"},
        {"wrong type", R"({"level": "twelve", "name": "x"})", "not a valid record"},
        {"missing field", R"({"level": 3})", "not a valid record"},
        {"refused value", R"({"level": -2, "name": "x"})", "not a valid record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder folder;
        SaveStore store(folder.path());
        const auto file = store.FileOf("Progress");
        WriteAll(file, c.contents);
        // The log is shared by the whole loop; clearing it ties the warnings checked below to this
        // case.
        log.Clear();

        // HasKey answers true for a damaged file. Load is what moves the file aside, so the same
        // question gets false afterwards.
        EXPECT_TRUE(store.HasKey("Progress"));
        EXPECT_FALSE(store.Load<Progress>("Progress"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string())) << "the warning names the file";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason));
        EXPECT_FALSE(store.HasKey("Progress")) << "the bad file is moved out of the way";
        auto aside = file;
        // Appends to the file name without a separator, giving Progress.json.bad-1. The number is
        // 1 because each case has a folder of its own.
        aside += ".bad-1";
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(ReadAll(aside), c.contents) << "the bad file is kept as it was";

        EXPECT_TRUE(store.Save("Progress", Progress{1, "one"}));
        EXPECT_EQ(ReadAll(aside), c.contents) << "a later save does not touch the set-aside file";
        EXPECT_EQ(store.Load<Progress>("Progress")->level, 1);
    }
}

TEST_F(SaveStoreTest, AnInterruptedOrFailedWriteKeepsThePreviousRecord) {
    SaveStore store(data.path() / "SaveData");
    ASSERT_TRUE(store.Save("Progress", Progress{2, "two"}));
    // What a crash mid-write leaves behind: a partial temporary file beside the record.
    auto partial = store.FileOf("Progress");
    // The name becomes Progress.json.tmp-4242-0. Load must go by the record's exact name and
    // return level 2, not the half-written 3.
    partial += ".tmp-4242-0";
    WriteAll(partial, R"({"level": 3, "na)");
    EXPECT_EQ(store.Load<Progress>("Progress")->level, 2);

    // A folder in the way of the rename makes the write itself fail.
    SaveStore blocked(data.path() / "Blocked");
    // The record's own path becomes a folder with a child in it, which a file can't be renamed
    // over. The child also shows at the end that the failed save removed nothing.
    std::filesystem::create_directories(blocked.FileOf("Progress") / "in-the-way");
    log.Clear();
    EXPECT_FALSE(blocked.Save("Progress", Progress{3, "three"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, blocked.FileOf("Progress").string()));
    EXPECT_TRUE(std::filesystem::exists(blocked.FileOf("Progress") / "in-the-way"));
}

TEST_F(SaveStoreTest, KeysThatAreNotPlainNamesAreRefused) {
    SaveStore store(data.path());
    for (const char* key : {"", "../escape", "a/b", ".hidden", "with space"}) {
        SCOPED_TRACE(key);
        // EXPECT_THROW would not give access to the exception, and here the parameter it names is
        // checked too.
        try {
            store.HasKey(key);
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "key");
        }
        EXPECT_THROW(store.Save(key, Progress{}), ArgumentException);
    }
    // Underscores, hyphens and digits are accepted, and so is a dot inside the name; in ".hidden"
    // the dot comes first.
    EXPECT_NO_THROW(store.HasKey("Level_Progress-2.v1"));
}
