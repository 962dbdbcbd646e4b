#pragma once
// GL-side resources of the renderer. Included only by the renderer's own sources (it brings in
// the GL headers, which the engine's public headers never do).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Render/Mesh.h"
#include "Engine/Render/Texture.h"

namespace engine::detail {

/// A linked shader program; throws GraphicsContextException with the compiler's log on failure.
class GlProgram {
public:
    GlProgram(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    /// Binds the program.
    void Use() const { glUseProgram(_program); }
    /// Location of uniform `name` (cached; -1 when the program does not use it).
    GLint Uniform(const char* name);

private:
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

/// One mesh's vertex arrays and index list on the GPU; sub-mesh k is `count[k]` indices from `first[k]`.
struct GpuMesh {
    GLuint vao = 0;
    GLuint buffers[6] = {0, 0, 0, 0, 0, 0}; // positions, normals, uvs, bone indices, weights, indices
    std::vector<GLsizei> first;
    std::vector<GLsizei> count;
    std::uint32_t version = 0;
    std::weak_ptr<Mesh> source;
    long lastUsedFrame = 0;
    bool skinned = false;
    int maxBoneIndex = -1; // highest bone index a weighted slot names
};

/// Uploads meshes on first use and after each change; forgets those that are gone.
class GpuMeshCache {
public:
    ~GpuMeshCache();
    /// The GPU copy of `mesh` (uploaded now when new or changed); `instanceBuffer` is bound to the
    /// per-instance attributes' slots of its vertex array.
    GpuMesh& Get(const std::shared_ptr<Mesh>& mesh, long frame);
    /// Deletes the copies of meshes that are gone or were not drawn for a while.
    void Collect(long frame);
    /// Number of meshes held (tests).
    std::size_t size() const { return _meshes.size(); }

private:
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
};

/// Uploads textures on first use and after each change; forgets those that are gone.
class GpuTextureCache {
public:
    ~GpuTextureCache();
    /// The GL texture of `texture` (Texture::Placeholder() for an empty one).
    GLuint Get(const std::shared_ptr<Texture>& texture, long frame);
    /// Deletes the textures of those that are gone or were not drawn for a while.
    void Collect(long frame);

private:
    struct Entry {
        GLuint name = 0;
        std::uint32_t version = 0;
        std::weak_ptr<Texture> source;
        long lastUsedFrame = 0;
    };
    std::unordered_map<const Texture*, Entry> _textures;
};

/// Vertex attribute slots shared by the mesh arrays and the per-instance data.
enum AttributeSlot : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kBoneIndices = 3,
    kBoneWeights = 4,
    kInstanceModel = 5, // four slots: 5, 6, 7, 8
    kInstanceBoneBase = 9,
};

} // namespace engine::detail
