#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "Engine/Animation/AnimationComponents.h"
#include "Engine/Content/GltfLoader.h"
#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Render/Texture.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/Timeline/TimelineComponents.h"
#include "Engine/Timeline/TimelineTrackTypes.h"
#include "tests/Engine/Content/ContentFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class EveryAsset : public content_tests::ContentTest {
protected:
    EveryAsset() {
        AnimationComponents::Register();
        TimelineComponents::Register();
        TimelineAsset::RegisterLoader();
        // The physics library has no registration of its own yet.
        ComponentRegistry::Register<BoxCollider>();
        ComponentRegistry::Register<CapsuleCollider>();
        ComponentRegistry::Register<SphereCollider>();
        ComponentRegistry::Register<MeshCollider>();
        ComponentRegistry::Register<CharacterController>();
        ComponentRegistry::Register<Rigidbody>();
    }
};

// Whether the tree names a component type that this test program does not register.
bool NamesUnknownComponents(const nlohmann::json& node) {
    if (node.is_object()) {
        if (node.contains("components") && node["components"].is_array())
            for (const auto& component : node["components"])
                if (component.contains("type") && component["type"].is_string() &&
                    !ComponentRegistry::Contains(component["type"].get<std::string>()))
                    return true;
        for (const auto& [key, value] : node.items())
            if (NamesUnknownComponents(value)) return true;
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (NamesUnknownComponents(value)) return true;
    }
    return false;
}

// Whether the timeline names a track kind that this test program does not know.
bool NamesUnknownTrackKinds(const nlohmann::json& timeline) {
    if (!timeline.contains("tracks") || !timeline["tracks"].is_array()) return false;
    for (const auto& track : timeline["tracks"])
        if (track.is_object() && track.contains("type") && track["type"].is_string() &&
            !TimelineTrackTypes::Create(track["type"].get<std::string>()))
            return true;
    return false;
}

std::string AssetPathOf(const fs::path& file, const fs::path& root) {
    return fs::relative(file, root).replace_extension().generic_string();
}
} // namespace

// Walks every file under assets/ and loads it with the loader of its kind; a file of a kind no
// loader knows fails the walk, so that new kinds of content come with their loading.
TEST_F(EveryAsset, LoadsWithTheLoaderOfItsKind) {
    const fs::path root = testing_support::AssetsPath();
    std::set<std::string> models;
    int loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& file = entry.path();
        const std::string extension = file.extension().string();
        const std::string asset = AssetPathOf(file, root);
        const std::string top = asset.substr(0, asset.find('/'));
        SCOPED_TRACE(asset + extension);
        try {
            if (extension == ".gltf" || extension == ".glb") {
                GltfLoader::Load(asset)->Instantiate();
                models.insert(asset);
            } else if (extension == ".bin") {
                EXPECT_TRUE(fs::exists(fs::path(file).replace_extension(".gltf"))) << "a buffer belongs to the model beside it";
            } else if (extension == ".png") {
                EXPECT_GT(Texture::LoadFromFile(file)->width(), 0);
            } else if (extension == ".json" && top == "Materials") {
                ContentAssets::LoadMaterialFile(asset);
            } else if (extension == ".json" && top == "Timelines") {
                // Timelines with the track kinds of the libraries above the engine (the game's
                // panels) are walked by the game's own tests (tests/Game/GameTimelinesTests.cpp).
                if (!NamesUnknownTrackKinds(JsonFieldReader::ParseFile(file))) {
                    EXPECT_NE(TimelineAsset::LoadFromFile(file), nullptr);
                }
            } else if (extension == ".json") {
                const auto json = JsonFieldReader::ParseFile(file);
                // Scene and template files; those that carry the game's components (the levels,
                // the game's player, enemies and props) are walked by the game's own tests
                // (tests/Game/GameTemplatesTests.cpp), where those components are registered.
                if (json.contains("objects") && !NamesUnknownComponents(json)) SceneTemplate::Load(asset)->InstantiateAll();
            } else {
                ADD_FAILURE() << "no loader for this kind of asset";
                continue;
            }
            ++loaded;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        Frame();
    }
    EXPECT_GE(models.size(), 10u);
    EXPECT_GE(loaded, 30);
}
