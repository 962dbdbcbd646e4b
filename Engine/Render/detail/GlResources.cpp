/*
 * Compiles shader programs and mirrors meshes and textures in GL objects, uploading them lazily.
 * Get on either cache looks an entry up by the source's address, uploads again when its identity
 * or version differs, and stamps the frame; Collect later deletes entries whose source is gone or
 * whose stamp is too old. Everything here, destructors included, issues GL calls and so needs the
 * GL context current.
 */
#include "Engine/Render/detail/GlResources.h"

#include <algorithm>

#include "Engine/Render/GraphicsContextException.h"

namespace engine::detail {
namespace {
// Collect compares with >, so an entry last used in frame 10 survives frame 130 and goes in frame
// 131.
constexpr long kForgetAfterFrames = 120;

// Returns a shader the caller must delete. On failure the log is read before the shader is
// deleted, since the log goes with it.
GLuint Compile(GLenum type, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw GraphicsContextException("The " + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                       " shader does not compile: " + log);
    }
    return shader;
}
} // namespace

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the finished vertex shader has
        // to be released here.
        glDeleteShader(vs);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        glDeleteProgram(_program);
        throw GraphicsContextException("The " + name + " shaders do not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(_program); }

// A location of -1 is cached too, so an unused name costs one GL query. Locations stay valid
// because the program is linked only once, in the constructor.
GLint GlProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(_program, name);
    _uniforms.emplace(name, location);
    return location;
}

GpuMeshCache::~GpuMeshCache() {
    for (auto& [key, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(6, gpu.buffers);
    }
}

GpuMesh& GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh, long frame) {
    // Creates an empty entry on first use, whose vao of 0 forces the upload below.
    GpuMesh& gpu = _meshes[mesh.get()];
    // The key is a bare address, which a new mesh can reuse after the old one is freed. Comparing
    // the weak pointer with the mesh catches that even when both versions are equal.
    const bool stale = gpu.vao == 0 || gpu.source.expired() || gpu.source.lock() != mesh || gpu.version != mesh->version();
    if (stale) Upload(gpu, *mesh);
    gpu.source = mesh;
    gpu.version = mesh->version();
    gpu.lastUsedFrame = frame;
    return gpu;
}

// Fills the vertex array and its six buffers, reusing the GL names on a repeated upload so that
// only their contents change. Per-vertex lists whose length differs from the vertex count are
// replaced, so every attribute array holds n elements and a draw cannot read past one.
void GpuMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(6, gpu.buffers);
    }
    glBindVertexArray(gpu.vao);
    const auto& vertices = mesh.vertices();
    const std::size_t n = vertices.size();

    std::vector<Vector3> normals = mesh.normals();
    if (normals.size() != n) {
        // Normals are computed on a scratch mesh because the source is const and must keep its own
        // data and version.
        Mesh withNormals;
        withNormals.SetVertices(vertices);
        withNormals.SetTriangles(mesh.triangles());
        withNormals.RecalculateNormals();
        normals = withNormals.normals();
    }
    std::vector<Vector2> uvs = mesh.uv();
    if (uvs.size() != n) uvs.assign(n, Vector2());
    std::vector<GLint> boneIndices(n * 4, 0);
    std::vector<float> boneWeights(n * 4, 0.0f);
    const auto& weights = mesh.boneWeights();
    // Without one weight entry per vertex, the zero-filled arrays are uploaded, and the vertex
    // shader then falls back to the instance matrix.
    gpu.skinned = weights.size() == n && n > 0;
    gpu.maxBoneIndex = -1;
    if (gpu.skinned) {
        for (std::size_t i = 0; i < n; ++i) {
            const BoneWeight& w = weights[i];
            const int indices[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
            const float values[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
            for (int k = 0; k < 4; ++k) {
                boneIndices[i * 4 + k] = indices[k];
                boneWeights[i * 4 + k] = values[k];
                // Slots without weight do not count: indices 2, 7, 0, 0 with weights 1, 0, 0, 0
                // give 2.
                if (values[k] != 0.0f) gpu.maxBoneIndex = std::max(gpu.maxBoneIndex, indices[k]);
            }
        }
    }

    auto floatArray = [](GLuint buffer, GLuint slot, GLint components, const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    floatArray(gpu.buffers[0], kPosition, 3, vertices.data(), n * sizeof(Vector3));
    floatArray(gpu.buffers[1], kNormal, 3, normals.data(), n * sizeof(Vector3));
    floatArray(gpu.buffers[2], kUv, 2, uvs.data(), n * sizeof(Vector2));
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[3]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boneIndices.size() * sizeof(GLint)), boneIndices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kBoneIndices);
    // The integer variant is needed because the shader declares ivec4; glVertexAttribPointer would
    // convert the indices to floats.
    glVertexAttribIPointer(kBoneIndices, 4, GL_INT, 0, nullptr);
    floatArray(gpu.buffers[4], kBoneWeights, 4, boneWeights.data(), boneWeights.size() * sizeof(float));

    std::vector<GLuint> indices;
    gpu.first.clear();
    gpu.count.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& list = mesh.GetIndices(s);
        // Offsets count indices, not bytes. Sub-meshes of 6 and 3 indices give first 0, 6 and
        // count 6, 3.
        gpu.first.push_back(static_cast<GLsizei>(indices.size()));
        gpu.count.push_back(static_cast<GLsizei>(list.size()));
        indices.insert(indices.end(), list.begin(), list.end());
    }
    // The element buffer binding is stored in the vertex array, so this must happen while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[5]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    // These slots advance once per instance instead of once per vertex; the model matrix takes
    // four of them, one per column.
    for (GLuint slot = kInstanceModel; slot <= kInstanceBoneBase; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
}

void GpuMeshCache::Collect(long frame) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired() || frame - it->second.lastUsedFrame > kForgetAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(6, it->second.buffers);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

GpuTextureCache::~GpuTextureCache() {
    for (auto& [key, entry] : _textures) glDeleteTextures(1, &entry.name);
}

GLuint GpuTextureCache::Get(const std::shared_ptr<Texture>& texture, long frame) {
    // Empty textures all share the placeholder's single entry, and the staleness test below looks
    // at the placeholder.
    const std::shared_ptr<Texture>& source =
        texture->width() > 0 && texture->height() > 0 ? texture : Texture::Placeholder();
    Entry& entry = _textures[source.get()];
    const bool stale = entry.name == 0 || entry.source.lock() != source || entry.version != source->version();
    if (stale) {
        if (entry.name == 0) glGenTextures(1, &entry.name);
        glBindTexture(GL_TEXTURE_2D, entry.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up top-first, so texture coordinate v = 0 is the image's top row, as glTF has it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source->width(), source->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     source->pixels().data());
        // Both sides must be at most 4: a 4x4 image is sampled with GL_NEAREST, a 4x5 one gets
        // mipmaps. The filter and the glGenerateMipmap call depend on the same flag because a
        // mipmap filter without mipmaps leaves the texture incomplete.
        const bool tiny = source->width() <= 4 && source->height() <= 4; // placeholders and swatches stay crisp
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tiny ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tiny ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        if (!tiny) glGenerateMipmap(GL_TEXTURE_2D);
        entry.source = source;
        entry.version = source->version();
    }
    entry.lastUsedFrame = frame;
    return entry.name;
}

// Erasing returns the next iterator, so the loop advances itself only when it keeps an entry.
void GpuTextureCache::Collect(long frame) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired() || frame - it->second.lastUsedFrame > kForgetAfterFrames) {
            glDeleteTextures(1, &it->second.name);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::detail
