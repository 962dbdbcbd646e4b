// Scene and template files (assets/Templates/*.json, the level scenes) through SceneTemplate: the
// file is parsed, then every root object is built with its components, fields, references and
// nested templates and models. A file either builds or is refused with a DataFileException naming
// the file (or the nested file at fault), and its text never shows.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationComponents.h"
#include "Engine/Content/ContentAssets.h"
#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/Timeline/TimelineComponents.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {
// The shipped files the seeds nest: a template with a model, the model and its buffer.
void CopyAsset(const fs::path& relative) {
    const fs::path from = fs::path(VORTANE_SOURCE_ASSETS) / relative;
    const fs::path to = fuzzing::World::Get().assets() / relative;
    fs::create_directories(to.parent_path());
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) fuzzing::Fail("cannot copy " + from.string());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::World::Get();
    engine::ContentAssets::Register();
    engine::AnimationComponents::Register();
    engine::TimelineComponents::Register();
    engine::TimelineAsset::RegisterLoader();
    engine::ComponentRegistry::Register<engine::BoxCollider>();
    engine::ComponentRegistry::Register<engine::CapsuleCollider>();
    engine::ComponentRegistry::Register<engine::SphereCollider>();
    engine::ComponentRegistry::Register<engine::MeshCollider>();
    engine::ComponentRegistry::Register<engine::CharacterController>();
    engine::ComponentRegistry::Register<engine::Rigidbody>();
    for (const char* file : {"Templates/Goal.json", "Models/Goal.gltf", "Models/Goal.bin", "Templates/Props/Crate.json",
                             "Models/Props/Crate.gltf", "Models/Props/Crate.bin"})
        CopyAsset(file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    const fs::path file = world.assets() / "Templates" / "Fuzz.json";
    fuzzing::WriteInput(file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    engine::AssetDatabaseTesting::ClearCache();

    // Model and template paths, a part's path and an asset field's value name what an error could
    // not find, and may show in it.
    const auto namedAsPath = [&input](std::string_view shown) {
        return fuzzing::SecretInAssetPath(input, shown, {"model", "template", "path"});
    };
    const bool secretInKey = fuzzing::SecretInKey(input);
    std::vector<engine::SceneObject*> roots;
    try {
        const auto scene = engine::SceneTemplate::Load("Templates/Fuzz");
        FUZZ_CHECK(scene->file() == file.string(), "the template knows its file");
        roots = scene->InstantiateAll();
        for (auto* root : roots) FUZZ_CHECK(root != nullptr, "every root object is built");
        if (!secretInKey && !namedAsPath({})) world.ExpectSecretKept(input);
    } catch (const engine::DataFileException& e) {
        // The input, or a nested file it names (which must lie in the assets folder).
        const std::string named = e.File();
        const bool inAssets = named.rfind(world.assets().string(), 0) == 0;
        FUZZ_CHECK(named == file.string() || inAssets, "the error names a file of the assets, not '" + named + "'");
        if (!secretInKey && !namedAsPath(e.what())) world.ExpectSecretKept(input, e.what());
    }
    for (auto* root : roots) engine::Object::Destroy(root);
    world.runtime().StepFrames(1);
    engine::AssetDatabaseTesting::ClearCache();
    return 0;
}
