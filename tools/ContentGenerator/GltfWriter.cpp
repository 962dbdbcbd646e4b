/*
 * Assembles a glTF 2.0 model as JSON arrays plus one shared binary buffer. The Add methods append
 * an entry and return its index, which callers pass to later calls, so materials, meshes, nodes
 * and skins must exist before something refers to them. Numeric data goes through View, which
 * stores the bytes, and Accessor, which describes their layout. Geometry and transforms pass
 * through GltfAxes on the way in. Json and Binary belong together and should be taken once
 * everything has been added.
 */
#include "tools/ContentGenerator/GltfWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Engine/Content/GltfAxes.h"

namespace content {
namespace {
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
} // namespace

// Pads to a multiple of 4 first, because accessor data must be aligned to its component size: a
// buffer of 10 bytes grows to 12 before the copy. A target of 0 is left out, as for animation and
// skin data, which are not vertex or index buffers.
int GltfWriter::View(const void* data, std::size_t bytes, int target) {
    while (_binary.size() % 4) _binary.push_back(0);
    const std::size_t offset = _binary.size();
    _binary.resize(offset + bytes);
    std::memcpy(_binary.data() + offset, data, bytes);
    nlohmann::json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
    if (target) view["target"] = target;
    _views.push_back(view);
    return static_cast<int>(_views.size()) - 1;
}

// Null bounds are omitted. glTF requires them for vertex positions and animation times, so those
// callers supply them.
int GltfWriter::Accessor(int view, int componentType, std::size_t count, const char* type, nlohmann::json min,
                         nlohmann::json max) {
    nlohmann::json accessor = {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
    if (!min.is_null()) accessor["min"] = min;
    if (!max.is_null()) accessor["max"] = max;
    _accessors.push_back(accessor);
    return static_cast<int>(_accessors.size()) - 1;
}

// `count` is the number of elements, not floats: 12 floats with a count of 4 make rows of width 3.
// Bounds are per component, so (-1, 0, 2) and (3, -4, 1) give min [-1, -4, 1] and max [3, 0, 2].
int GltfWriter::Floats(const std::vector<float>& values, std::size_t count, const char* type, int target, bool bounds) {
    const int view = View(values.data(), values.size() * sizeof(float), target);
    nlohmann::json min = nullptr, max = nullptr;
    if (bounds && count) {
        const std::size_t width = values.size() / count;
        min = nlohmann::json::array();
        max = nlohmann::json::array();
        for (std::size_t c = 0; c < width; ++c) {
            float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
            for (std::size_t i = 0; i < count; ++i) {
                lo = std::min(lo, values[i * width + c]);
                hi = std::max(hi, values[i * width + c]);
            }
            min.push_back(lo);
            max.push_back(hi);
        }
    }
    return Accessor(view, kFloat, count, type, min, max);
}

int GltfWriter::AddMaterial(const std::string& name, const float rgba[4], const std::string& texture) {
    nlohmann::json pbr = {{"baseColorFactor", {rgba[0], rgba[1], rgba[2], rgba[3]}}, {"metallicFactor", 0.0},
                          {"roughnessFactor", 0.8}};
    // The texture is referenced by URI, not embedded. Image and texture entries are added in
    // pairs.
    if (!texture.empty()) {
        _images.push_back({{"uri", texture}});
        _textures.push_back({{"source", static_cast<int>(_images.size()) - 1}});
        pbr["baseColorTexture"] = {{"index", static_cast<int>(_textures.size()) - 1}};
    }
    _materials.push_back({{"name", name}, {"pbrMetallicRoughness", pbr}});
    return static_cast<int>(_materials.size()) - 1;
}

// Expects a normal and a uv for each position. Vertex data is written once and shared by all
// primitives; each sub-mesh adds only its indices and its material.
int GltfWriter::AddMesh(const std::string& name, const MeshData& data, const std::vector<int>& materials) {
    std::vector<float> positions, normals, uvs, weights;
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        const Vector3 p = engine::GltfAxes::Point(data.positions[i]);
        const Vector3 n = engine::GltfAxes::Point(data.normals[i]);
        positions.insert(positions.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
        uvs.insert(uvs.end(), {data.uvs[i].x, data.uvs[i].y});
    }
    const std::size_t count = data.positions.size();
    nlohmann::json attributes = {{"POSITION", Floats(positions, count, "VEC3", kArrayBuffer, true)},
                                 {"NORMAL", Floats(normals, count, "VEC3", kArrayBuffer)},
                                 {"TEXCOORD_0", Floats(uvs, count, "VEC2", kArrayBuffer)}};
    if (!data.joints.empty()) {
        std::vector<std::uint16_t> joints;
        // glTF stores four joints and four weights per vertex. Only the first slot is used, with
        // weight 1, so a vertex follows a single bone. `joints` needs one entry per position.
        for (int j : data.joints) joints.insert(joints.end(), {static_cast<std::uint16_t>(j), 0, 0, 0});
        for (std::size_t i = 0; i < count; ++i) weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
        attributes["JOINTS_0"] = Accessor(View(joints.data(), joints.size() * 2, kArrayBuffer), kUnsignedShort, count, "VEC4");
        attributes["WEIGHTS_0"] = Floats(weights, count, "VEC4", kArrayBuffer);
    }
    nlohmann::json primitives = nlohmann::json::array();
    for (std::size_t k = 0; k < data.subMeshes.size(); ++k) {
        // A copy, because FlipWinding edits the indices in place and `data` is const. The flip
        // goes with the axis conversion of the positions; one without the other would leave the
        // triangles facing the wrong way.
        std::vector<std::uint32_t> indices(data.subMeshes[k].begin(), data.subMeshes[k].end());
        engine::GltfAxes::FlipWinding(indices);
        const int view = View(indices.data(), indices.size() * 4, kElementArrayBuffer);
        // at(k) throws if there are fewer materials than sub-meshes. Mode 4 means a triangle list.
        primitives.push_back({{"attributes", attributes},
                              {"indices", Accessor(view, kUnsignedInt, indices.size(), "SCALAR")},
                              {"material", materials.at(k)},
                              {"mode", 4}});
    }
    _meshes.push_back({{"name", name}, {"primitives", primitives}});
    return static_cast<int>(_meshes.size()) - 1;
}

// A negative parent makes a root node; otherwise the parent must already have been added.
// Translation, rotation and scale are left out when they equal the glTF defaults.
int GltfWriter::AddNode(const std::string& name, int parent, Vector3 translation, Quaternion rotation, Vector3 scale) {
    const Vector3 t = engine::GltfAxes::Point(translation);
    const Quaternion r = engine::GltfAxes::Rotation(rotation);
    nlohmann::json node = {{"name", name}};
    if (t != Vector3::zero()) node["translation"] = {t.x, t.y, t.z};
    if (!(r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1)) node["rotation"] = {r.x, r.y, r.z, r.w};
    if (scale != Vector3::one()) node["scale"] = {scale.x, scale.y, scale.z};
    _nodes.push_back(node);
    const int index = static_cast<int>(_nodes.size()) - 1;
    if (parent < 0) _roots.push_back(index);
    else _nodes[parent]["children"].push_back(index);
    return index;
}

void GltfWriter::SetMesh(int node, int mesh, int skin) {
    _nodes[node]["mesh"] = mesh;
    if (skin >= 0) _nodes[node]["skin"] = skin;
}

// `inverseBinds` must follow the order of `joints`, one matrix each. glTF reads the sixteen floats
// column by column.
int GltfWriter::AddSkin(const std::string& name, const std::vector<int>& joints, const std::vector<Matrix4x4>& inverseBinds,
                        int skeleton) {
    std::vector<float> values;
    for (const auto& m : inverseBinds) {
        const Matrix4x4 g = engine::GltfAxes::Matrix(m);
        values.insert(values.end(), g.data(), g.data() + 16);
    }
    const int accessor = Floats(values, inverseBinds.size(), "MAT4");
    _skins.push_back({{"name", name}, {"joints", joints}, {"inverseBindMatrices", accessor}, {"skeleton", skeleton}});
    return static_cast<int>(_skins.size()) - 1;
}

void GltfWriter::AddAnimation(const std::string& name, const std::vector<NodeTrack>& tracks, bool loop) {
    nlohmann::json channels = nlohmann::json::array(), samplers = nlohmann::json::array();
    for (const auto& track : tracks) {
        std::vector<float> times = track.times;
        // Times must be non-empty and ascending, since the first and last serve as min and max.
        // Both channels of a track share this input, so translations and rotations each need one
        // value per time.
        const int input = Accessor(View(times.data(), times.size() * 4, 0), kFloat, times.size(), "SCALAR",
                                   {times.front()}, {times.back()});
        if (!track.translations.empty()) {
            std::vector<float> values;
            for (auto v : track.translations) {
                const Vector3 t = engine::GltfAxes::Point(v);
                values.insert(values.end(), {t.x, t.y, t.z});
            }
            samplers.push_back({{"input", input}, {"output", Floats(values, times.size(), "VEC3")}, {"interpolation", "LINEAR"}});
            channels.push_back({{"sampler", samplers.size() - 1}, {"target", {{"node", track.node}, {"path", "translation"}}}});
        }
        if (!track.rotations.empty()) {
            std::vector<float> values;
            for (auto q : track.rotations) {
                const Quaternion r = engine::GltfAxes::Rotation(q);
                values.insert(values.end(), {r.x, r.y, r.z, r.w});
            }
            samplers.push_back({{"input", input}, {"output", Floats(values, times.size(), "VEC4")}, {"interpolation", "LINEAR"}});
            channels.push_back({{"sampler", samplers.size() - 1}, {"target", {{"node", track.node}, {"path", "rotation"}}}});
        }
    }
    // Core glTF has no loop flag, so it travels in `extras`, the place for application data.
    _animations.push_back({{"name", name}, {"channels", channels}, {"samplers", samplers}, {"extras", {{"loop", loop}}}});
}

nlohmann::json GltfWriter::Json(const std::string& binaryUri) const {
    nlohmann::json file = {
        {"asset", {{"version", "2.0"}, {"generator", "Vortane content generator"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", _roots}}}},
        {"nodes", _nodes},
        {"meshes", _meshes},
        {"materials", _materials},
        {"accessors", _accessors},
        {"bufferViews", _views},
        {"buffers", {{{"uri", binaryUri}, {"byteLength", _binary.size()}}}},
    };
    // glTF does not allow empty top-level arrays, so these are written only when used. Textures
    // need no test of their own, as AddMaterial fills them together with the images.
    if (!_skins.empty()) file["skins"] = _skins;
    if (!_animations.empty()) file["animations"] = _animations;
    if (!_images.empty()) {
        file["images"] = _images;
        file["textures"] = _textures;
    }
    return file;
}

} // namespace content
