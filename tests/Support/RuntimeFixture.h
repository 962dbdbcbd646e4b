#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Errors/Exceptions.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace testing_support {

/// A fresh folder under the system's temp folder, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const noexcept { return _path; }

private:
    std::filesystem::path _path;
};

/// The assets folder of the repository (tests run against the real content).
std::filesystem::path AssetsPath();

/// Options for a runtime whose data folder is `data` and whose assets are the repository's.
engine::RuntimeOptions OptionsFor(const std::filesystem::path& data);

/// A test with its own runtime, data folder and log capture; `Frame()` steps one 60 Hz frame.
class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest();
    ~RuntimeTest() override;

    /// Steps `count` frames of `seconds` each.
    void Frames(int count, float seconds = 1.0f / 60.0f) { runtime->StepFrames(count, seconds); }
    /// Steps one frame.
    void Frame(float seconds = 1.0f / 60.0f) { runtime->Step(seconds); }

    TempFolder data;
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime;
};

/// A RuntimeTest whose runtime reads a scratch assets folder, in which each test authors its files.
class AuthoredAssetsTest : public RuntimeTest {
protected:
    AuthoredAssetsTest();
    /// Writes `json` as the asset `assetPath` (without extension) of the scratch folder.
    void Author(const std::string& assetPath, const std::string& json);
    /// Expects `load(assetPath)` to throw a DataFileException that names the asset's file (also in
    /// its message) and `field`.
    template <class Load>
    void ExpectRefused(const std::string& assetPath, Load load, const std::string& field) {
        try {
            load(assetPath);
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataFileException& e) {
            EXPECT_EQ(e.File(), (assets.path() / (assetPath + ".json")).string());
            EXPECT_EQ(e.Field(), field);
            EXPECT_NE(std::string(e.what()).find(e.File()), std::string::npos) << "the message names the file";
        }
    }

    TempFolder assets;
};

} // namespace testing_support
