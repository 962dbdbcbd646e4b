#pragma once
// Shared by the content tests: a runtime over the repository's assets with the content loaders
// registered, and the geometry checks that the slicer relies on.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Content/ClipPose.h"
#include "Engine/Content/ContentAssets.h"
#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Content/Model.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Support/RuntimeFixture.h"

namespace content_tests {

/// A runtime over the real assets with the content loaders registered.
class ContentTest : public testing_support::RuntimeTest {
protected:
    ContentTest() {
        engine::AssetDatabaseTesting::ClearCache();
        engine::ContentAssets::Register();
    }
    ~ContentTest() override { engine::AssetDatabaseTesting::ClearCache(); }

    std::shared_ptr<engine::Model> LoadModel(const std::string& path) {
        auto model = engine::AssetDatabase::Load<engine::Model>(path);
        EXPECT_NE(model, nullptr) << path;
        return model;
    }
};

/// The sliceable props, the enemy kinds and the player, as asset paths.
inline const std::vector<std::string>& Props() {
    static const std::vector<std::string> props = {"Models/Props/Crate", "Models/Props/Barrel", "Models/Props/Pillar"};
    return props;
}
inline const std::vector<std::string>& Enemies() {
    static const std::vector<std::string> enemies = {"Models/Grunt", "Models/Brute", "Models/Runt"};
    return enemies;
}

/// Sets every animated transform under `root` to the clip's pose at `time`.
inline void Pose(engine::SceneObject& root, const engine::AnimationClip& clip, float time) {
    ASSERT_EQ(engine::ClipPose::Apply(root, clip, time), 0) << clip.name << " animates paths the model lacks";
}

/// Why the triangles of `subMeshes` over `vertices` do not close a surface ("" when they do):
/// corners are welded by exact position, triangles that weld two corners together are left out,
/// and then every edge must be used exactly twice; `oriented` also asks for once in each direction.
inline std::string OpenEdges(const std::vector<engine::Vector3>& vertices, const std::vector<std::vector<int>>& subMeshes,
                             bool oriented = true) {
    std::map<std::tuple<float, float, float>, int> weld;
    auto id = [&](int v) {
        const auto& p = vertices[static_cast<std::size_t>(v)];
        return weld.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<int>(weld.size())).first->second;
    };
    std::map<std::pair<int, int>, int> directed;
    for (const auto& indices : subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = id(indices[i]), b = id(indices[i + 1]), c = id(indices[i + 2]);
            if (a == b || b == c || a == c) continue;
            ++directed[{a, b}];
            ++directed[{b, c}];
            ++directed[{c, a}];
        }
    if (directed.empty()) return "no triangles";
    for (const auto& [edge, count] : directed) {
        auto back = directed.find({edge.second, edge.first});
        const int reverse = back == directed.end() ? 0 : back->second;
        if (oriented ? count != 1 || reverse != 1 : count + reverse != 2)
            return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " used " +
                   std::to_string(count) + " times forward and " + std::to_string(reverse) + " backward";
    }
    return "";
}

/// Six times the enclosed volume (positive when the faces face outward).
inline double SignedVolume(const std::vector<engine::Vector3>& vertices, const std::vector<std::vector<int>>& subMeshes) {
    double volume = 0.0;
    for (const auto& indices : subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const auto& a = vertices[indices[i]];
            const auto& b = vertices[indices[i + 1]];
            const auto& c = vertices[indices[i + 2]];
            volume += engine::Vector3::Dot(a, engine::Vector3::Cross(b, c));
        }
    return volume;
}

/// `bytes` in base64, for data URIs of hand-written model files.
inline std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

} // namespace content_tests
