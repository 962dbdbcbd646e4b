#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/ContentGenerator/MeshBuilder.h"

namespace content {

/// A keyed local pose track of one node, in engine axes (converted when written).
struct NodeTrack {
    int node = 0;
    std::vector<float> times;
    std::vector<Vector3> translations; // empty: not animated
    std::vector<Quaternion> rotations; // empty: not animated
};

/// Builds one glTF 2.0 file (JSON plus one binary buffer) from content described in engine axes;
/// every value passes through GltfAxes on the way out. Output is a pure function of the calls, so
/// two runs write the same bytes.
class GltfWriter {
public:
    /// Adds a material with a base colour (linear RGBA) and an optional texture image path (relative
    /// to the model file); returns its index.
    int AddMaterial(const std::string& name, const float rgba[4], const std::string& texture = {});
    /// Adds a mesh with one primitive per sub-mesh (sub-mesh k uses materials[k]); returns its index.
    int AddMesh(const std::string& name, const MeshData& data, const std::vector<int>& materials);
    /// Adds a node; returns its index. `parent` -1 makes it a root of the scene.
    int AddNode(const std::string& name, int parent, Vector3 translation, Quaternion rotation = Quaternion::identity(),
                Vector3 scale = Vector3::one());
    /// Gives node `node` the mesh `mesh` (and skin `skin`, -1 for none).
    void SetMesh(int node, int mesh, int skin = -1);
    /// Adds a skin over `joints` (node indices) with their inverse bind matrices; returns its index.
    int AddSkin(const std::string& name, const std::vector<int>& joints, const std::vector<Matrix4x4>& inverseBinds,
                int skeleton);
    /// Adds an animation of linear tracks; `loop` goes into its extras ("loop"), which the engine reads.
    void AddAnimation(const std::string& name, const std::vector<NodeTrack>& tracks, bool loop);

    /// The JSON of the file, whose buffer is named `binaryUri`.
    nlohmann::json Json(const std::string& binaryUri) const;
    /// The binary buffer.
    const std::vector<std::uint8_t>& Binary() const noexcept { return _binary; }

private:
    int View(const void* data, std::size_t bytes, int target);
    int Accessor(int view, int componentType, std::size_t count, const char* type, nlohmann::json min = nullptr,
                 nlohmann::json max = nullptr);
    int Floats(const std::vector<float>& values, std::size_t count, const char* type, int target = 0, bool bounds = false);

    std::vector<std::uint8_t> _binary;
    nlohmann::json _views = nlohmann::json::array();
    nlohmann::json _accessors = nlohmann::json::array();
    nlohmann::json _materials = nlohmann::json::array();
    nlohmann::json _meshes = nlohmann::json::array();
    nlohmann::json _nodes = nlohmann::json::array();
    nlohmann::json _skins = nlohmann::json::array();
    nlohmann::json _animations = nlohmann::json::array();
    nlohmann::json _images = nlohmann::json::array();
    nlohmann::json _textures = nlohmann::json::array();
    std::vector<int> _roots;
};

} // namespace content
