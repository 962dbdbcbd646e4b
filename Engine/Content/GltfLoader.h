#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Content/Model.h"

namespace engine {

/// Reads glTF 2.0 models (.gltf with external or embedded buffers, or .glb) into Model, converting
/// glTF's axes to the engine's once (GltfAxes). Every index, accessor range, buffer range, node
/// link and key time is checked before it is used; a file that breaks any of them (malformed,
/// truncated, hostile) is refused with DataFileException naming the file and the part
/// ("accessors[3]"), and nothing is read outside a buffer. External buffers and images must lie
/// inside the assets folder. Game thread.
class GltfLoader {
public:
    /// Largest file (and external buffer or image) read, and the most elements one accessor may hold.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
    static constexpr std::size_t kMaxElements = 1u << 22;

    /// The model at `assetPath` ("Models/Player" is assets/Models/Player.gltf, or .glb when there
    /// is no .gltf); its meshes, materials and clips get the asset paths "<assetPath>#<name>".
    static std::shared_ptr<Model> Load(const std::string& assetPath);
    /// A model from the bytes of a .gltf or .glb held in memory; `file` names it in errors, and
    /// external buffers and images are looked up relative to `folder` and must lie inside `confine`.
    static std::shared_ptr<Model> LoadFromMemory(const std::vector<std::uint8_t>& bytes, const std::string& file,
                                                 const std::filesystem::path& folder,
                                                 const std::filesystem::path& confine);
};

} // namespace engine
