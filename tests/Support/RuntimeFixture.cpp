/*
 * Gives each test a private runtime over throwaway folders: the fixture's members create the
 * folders, the constructors build the runtime from options that point at them, and the base
 * destructor ends it before the data folder is deleted.
 */
#include "Support/RuntimeFixture.h"

#include <atomic>
#include <fstream>
#include <random>
#include <unistd.h>

namespace testing_support {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates test programs running in parallel, and the counter separates
    // folders within one process.
    _path = std::filesystem::temp_directory_path() /
            ("vortane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::filesystem::path AssetsPath() {
    if (const char* env = std::getenv("VORTANE_ASSETS")) return env;
    return std::filesystem::path(VORTANE_SOURCE_DIR) / "assets";
}

engine::RuntimeOptions OptionsFor(const std::filesystem::path& data) {
    engine::RuntimeOptions options;
    options.assetsPath = AssetsPath();
    options.persistentDataPath = data;
    options.temporaryCachePath = data / "cache";
    return options;
}

RuntimeTest::RuntimeTest() : runtime(std::make_unique<engine::Runtime>(OptionsFor(data.path()))) {}

RuntimeTest::~RuntimeTest() { runtime.reset(); }

AuthoredAssetsTest::AuthoredAssetsTest() {
    // The base constructor has already built a runtime; it ends here so that two never exist at
    // once.
    runtime.reset();
    auto options = OptionsFor(data.path());
    options.assetsPath = assets.path();
    runtime = std::make_unique<engine::Runtime>(options);
}

void AuthoredAssetsTest::Author(const std::string& assetPath, const std::string& json) {
    const auto file = assets.path() / (assetPath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
}

} // namespace testing_support
