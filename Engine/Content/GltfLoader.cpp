/*
 * Turns glTF 2.0 bytes, text or binary, into a Model in engine axes. tinygltf parses the
 * container, while callbacks that share one Confinement limit its file reads to a folder and
 * decode its images straight into textures. The Read functions then fill the model in an order
 * fixed by what each needs from the ones before. They fetch numeric data through Reader, which
 * checks ranges before touching bytes and reports a bad field by throwing DataFileException.
 */
#include "Engine/Content/GltfLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <fstream>
#include <map>
#include <system_error>

#include <tiny_gltf.h>

#include "Engine/Content/GltfAxes.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/Resources.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// State shared with tinygltf's callbacks through their `user` pointer, so it must live until the
// load has ended. ReadMaterials picks up the decoded textures from it afterwards.
struct Confinement {
    fs::path root;
    std::map<int, std::shared_ptr<Texture>> textures; // decoded images by image index
    std::string file;
};

// Compares canonical paths component by component: the candidate is inside when the whole root is
// a prefix of it. With root /a/assets, /a/assets/x.bin passes, but /a/assets2/x.bin does not,
// though a plain string prefix would accept it. Canonical form resolves ".." and symbolic links
// first. The root itself counts as inside, and a path that cannot be resolved counts as outside.
bool Inside(const fs::path& root, const fs::path& candidate) {
    std::error_code error;
    const fs::path a = fs::weakly_canonical(root, error);
    if (error) return false;
    const fs::path b = fs::weakly_canonical(candidate, error);
    if (error) return false;
    auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return mismatch.first == a.end();
}

// Reads the external files a model refers to, on behalf of tinygltf. A failure is appended to
// `err`, which ends up in the exception that Parse throws.
bool ReadConfined(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto* confinement = static_cast<Confinement*>(user);
    if (!Inside(confinement->root, path)) {
        if (err) *err += "'" + path + "' lies outside the assets folder";
        return false;
    }
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // A missing file makes file_size set the error. The size is tested before reading so that an
    // oversized file is not pulled into memory.
    if (error || size > GltfLoader::kMaxFileBytes) {
        if (err) *err += "'" + path + "' is missing or too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream in a failed state without end-of-file, so
    // this gives false.
    return static_cast<bool>(in) || in.eof();
}

bool ExistsConfined(const std::string& path, void* user) {
    auto* confinement = static_cast<Confinement*>(user);
    std::error_code error;
    return Inside(confinement->root, path) && fs::is_regular_file(path, error);
}

// Paths are taken literally, with no expansion of "~" or variables, and the callback below refuses
// all writing.
std::string ExpandNothing(const std::string& path, void*) { return path; }
bool WriteNothing(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Stores the texture under its image index instead of filling tinygltf's own image, which is
// ignored.
bool DecodeImage(tinygltf::Image*, const int index, std::string* err, std::string*, int, int, const unsigned char* bytes,
                 int size, void* user) {
    auto* confinement = static_cast<Confinement*>(user);
    // A decoding exception becomes error text and false, so it does not travel through the
    // library's code.
    try {
        confinement->textures[index] = Texture::LoadFromMemory(bytes, static_cast<std::size_t>(size),
                                                               confinement->file + " images[" + std::to_string(index) + "]");
        return true;
    } catch (const std::exception& e) {
        if (err) *err += e.what();
        return false;
    }
}

// Reads the accessors of one parsed file, checking every range first.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, const std::string& file) : _gltf(gltf), _file(file) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw DataFileException(_file, field, message);
    }

    template <class List>
    void CheckIndex(const List& list, int index, const std::string& field, const char* what) const {
        // Negative indices are refused too. tinygltf uses -1 for an absent reference, so callers
        // test optional references before coming here, and a required one that is absent fails.
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            Fail(field, std::string("refers to ") + what + " " + std::to_string(index) + ", which does not exist");
    }

    // The raw bytes of element i of accessor `index` live at base + i * stride; checks the ranges.
    struct View {
        // Points into tinygltf's buffer, so a View is usable only while the parsed model lives.
        const unsigned char* base = nullptr;
        std::size_t stride = 0, count = 0;
        int componentType = 0, components = 0;
        bool normalized = false;
    };

    // Follows accessor, buffer view and buffer, checking each index before using it. Once this
    // returns, Component can read any element below `count` without further range checks.
    View Access(int index, const std::string& field, std::initializer_list<int> types) const {
        CheckIndex(_gltf.accessors, index, field, "accessor");
        const auto& accessor = _gltf.accessors[index];
        const std::string here = "accessors[" + std::to_string(index) + "]";
        if (accessor.sparse.isSparse) Fail(here, "sparse accessors are not supported");
        bool typeOk = false;
        for (int t : types) typeOk |= accessor.type == t;
        if (!typeOk) Fail(here, "has the wrong element type for " + field);
        if (accessor.count > kMaxElements()) Fail(here, "holds more than " + std::to_string(kMaxElements()) + " elements");
        // An accessor with no buffer view has -1 here and is refused like any other bad index.
        CheckIndex(_gltf.bufferViews, accessor.bufferView, here + ".bufferView", "buffer view");
        const auto& view = _gltf.bufferViews[accessor.bufferView];
        const std::string viewField = "bufferViews[" + std::to_string(accessor.bufferView) + "]";
        CheckIndex(_gltf.buffers, view.buffer, viewField + ".buffer", "buffer");
        const auto& buffer = _gltf.buffers[view.buffer];
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
        if (componentSize <= 0 || components <= 0) Fail(here, "has an unknown component type");
        const std::uint64_t element = static_cast<std::uint64_t>(componentSize) * static_cast<std::uint64_t>(components);
        // A stride of 0 means the elements are tightly packed, so the element size is used: 3
        // floats of 4 bytes give 12.
        const std::uint64_t stride = view.byteStride ? view.byteStride : element;
        if (stride < element) Fail(viewField, "its stride is shorter than one element");
        const std::uint64_t viewEnd = static_cast<std::uint64_t>(view.byteOffset) + view.byteLength;
        if (viewEnd > buffer.data.size()) Fail(viewField, "reaches beyond the end of its buffer");
        // The last element needs only its own size, not a whole stride: three 12-byte elements at
        // stride 16 take 2 * 16 + 12 = 44 bytes, not 48. An empty accessor is skipped because
        // count - 1 would wrap around.
        if (accessor.count > 0) {
            const std::uint64_t need = static_cast<std::uint64_t>(accessor.byteOffset) + stride * (accessor.count - 1) + element;
            if (need > view.byteLength) Fail(here, "reaches beyond the end of its buffer view");
        }
        // glTF wants the summed offset to be a multiple of the component size: for floats, 4 + 8 =
        // 12 passes and 4 + 6 = 10 does not.
        if ((accessor.byteOffset + view.byteOffset) % static_cast<std::uint64_t>(componentSize) != 0)
            Fail(here, "is not aligned to its component size");
        View out;
        out.base = buffer.data.data() + view.byteOffset + accessor.byteOffset;
        out.stride = static_cast<std::size_t>(stride);
        out.count = accessor.count;
        out.componentType = accessor.componentType;
        out.components = components;
        out.normalized = accessor.normalized;
        return out;
    }

    static constexpr std::size_t kMaxElements() { return GltfLoader::kMaxElements; }

    // Component c of element i as a float (normalised integers mapped to [0, 1]).
    static float Component(const View& v, std::size_t i, int c) {
        const unsigned char* p = v.base + i * v.stride;
        switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            // memcpy reads the value without assuming alignment or breaking aliasing rules. The
            // bytes are taken in the machine's own order, which fits glTF's little-endian data on
            // little-endian machines.
            std::memcpy(&f, p + 4 * c, 4);
            return f;
        }
        // With the normalised flag 255 becomes 1 and 51 becomes 0.2; without it the byte's own
        // value is returned.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return v.normalized ? p[c] / 255.0f : p[c];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t s;
            std::memcpy(&s, p + 2 * c, 2);
            return v.normalized ? s / 65535.0f : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t u;
            std::memcpy(&u, p + 4 * c, 4);
            return static_cast<float>(u);
        }
        // Floats and Integers refuse the other component types before they call this.
        default: return 0.0f;
        }
    }

    // Returns a flat list in which component c of element i sits at i * components + c. Callers
    // divide its size by the component count to get elements back. `allowNormalized` also admits
    // bytes and shorts that stand for fractions, as texture coordinates and weights may use.
    std::vector<float> Floats(int index, const std::string& field, int type, bool allowNormalized = false) const {
        const View v = Access(index, field, {type});
        const bool ok = v.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                        (allowNormalized && v.normalized &&
                         (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                          v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
        if (!ok) Fail("accessors[" + std::to_string(index) + "]", "expected float components for " + field);
        std::vector<float> out;
        out.reserve(v.count * v.components);
        for (std::size_t i = 0; i < v.count; ++i)
            for (int c = 0; c < v.components; ++c) {
                const float f = Component(v, i, c);
                // Stops NaN and infinity here, so later comparisons and the data handed to the
                // engine need not consider them.
                if (!std::isfinite(f)) Fail("accessors[" + std::to_string(index) + "]", "holds a value that is not a finite number");
                out.push_back(f);
            }
        return out;
    }

    // Gives the same flat layout as Floats, for joint numbers and triangle indices. Signed types
    // are refused, so a negative number cannot arise.
    std::vector<std::uint32_t> Integers(int index, const std::string& field, int type) const {
        const View v = Access(index, field, {type});
        if (v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            Fail("accessors[" + std::to_string(index) + "]", "expected unsigned integer components for " + field);
        std::vector<std::uint32_t> out;
        out.reserve(v.count * v.components);
        for (std::size_t i = 0; i < v.count; ++i)
            for (int c = 0; c < v.components; ++c) out.push_back(static_cast<std::uint32_t>(Component(v, i, c)));
        return out;
    }

    std::size_t Count(int index) const { return _gltf.accessors.at(static_cast<std::size_t>(index)).count; }

private:
    // Both members are references: the parsed model and the file name must outlive the Reader.
    const tinygltf::Model& _gltf;
    const std::string& _file;
};

// Gives the accessor index of a named attribute, or -1 when the primitive lacks it.
int Attribute(const tinygltf::Primitive& primitive, const char* name) {
    auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
}

// `i` counts elements, not floats: i = 2 reads f[6], f[7] and f[8].
Vector3 Vec3(const std::vector<float>& f, std::size_t i) { return {f[3 * i], f[3 * i + 1], f[3 * i + 2]}; }

// Merges all primitives of a glTF mesh into one Mesh with one sub-mesh each. Vertices are appended
// to common arrays, and `base` marks where the current primitive's block begins. `meshes` and
// `meshMaterials` grow together, so one mesh index serves both, and their order is that of the
// file, which node references rely on.
void ReadMeshes(const tinygltf::Model& gltf, const Reader& reader, Model& model, const std::string& assetPath) {
    for (std::size_t m = 0; m < gltf.meshes.size(); ++m) {
        const auto& source = gltf.meshes[m];
        const std::string here = "meshes[" + std::to_string(m) + "]";
        auto mesh = std::make_shared<Mesh>();
        mesh->name = source.name.empty() ? "Mesh" + std::to_string(m) : source.name;
        if (!assetPath.empty()) mesh->assetPath = assetPath + "#" + mesh->name;
        std::vector<Vector3> positions, normals;
        std::vector<Vector2> uvs;
        std::vector<BoneWeight> weights;
        std::vector<std::vector<int>> subMeshes;
        std::vector<std::shared_ptr<Material>> materials;
        // -2 is neither an accessor index nor the -1 for a missing attribute, so the first
        // primitive is sure to read its vertices.
        int sharedPositions = -2;
        bool anyNormals = false, anyUvs = false, anyWeights = false;
        std::size_t base = 0;
        for (std::size_t p = 0; p < source.primitives.size(); ++p) {
            const auto& primitive = source.primitives[p];
            const std::string field = here + ".primitives[" + std::to_string(p) + "]";
            // A mode of -1 is unset, for which glTF's default is triangles.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
                reader.Fail(field + ".mode", "only triangle lists are supported");
            const int position = Attribute(primitive, "POSITION");
            if (position < 0) reader.Fail(field + ".attributes", "has no POSITION");
            // Primitives over the same vertex arrays (one mesh, several materials) share them.
            if (position != sharedPositions) {
                // Only the latest POSITION accessor is remembered: primitives using 5, 5, 7 share
                // the first block and append a second, while 5, 7, 5 reads 5 twice. A primitive
                // that shares skips this whole block, so it also takes the normals, UVs and
                // weights read with the first.
                base = positions.size();
                const auto read = reader.Floats(position, field + " POSITION", TINYGLTF_TYPE_VEC3);
                const std::size_t count = read.size() / 3;
                // Tested on the running total, because each accessor may be within the limit while
                // their sum is not.
                if (positions.size() + count > GltfLoader::kMaxElements) reader.Fail(field, "holds too many vertices");
                for (std::size_t i = 0; i < count; ++i) positions.push_back(GltfAxes::Point(Vec3(read, i)));
                // Keeps an attribute array as long as `positions`, so that one index names the
                // same vertex in both. If 100 vertices come without normals and 50 follow with
                // them, `normals` holds 100 default entries and then the 50 read ones. `any`
                // records whether some primitive supplied the attribute; if none did, the array is
                // not given to the mesh.
                auto fill = [&](const char* name, int type, auto convert, auto& target, bool& any, bool normalized) {
                    const int accessor = Attribute(primitive, name);
                    target.resize(base);
                    if (accessor < 0) {
                        target.resize(positions.size());
                        return;
                    }
                    if (reader.Count(accessor) != count) reader.Fail(field + ".attributes", std::string(name) + " and POSITION differ in count");
                    const auto values = reader.Floats(accessor, field + " " + name, type, normalized);
                    for (std::size_t i = 0; i < count; ++i) target.push_back(convert(values, i));
                    any = true;
                };
                // A normal converts like a point, because the mirror is its own inverse transpose.
                fill("NORMAL", TINYGLTF_TYPE_VEC3, [](const std::vector<float>& f, std::size_t i) { return GltfAxes::Point(Vec3(f, i)); },
                     normals, anyNormals, false);
                fill("TEXCOORD_0", TINYGLTF_TYPE_VEC2, [](const std::vector<float>& f, std::size_t i) { return Vector2(f[2 * i], f[2 * i + 1]); },
                     uvs, anyUvs, true);
                const int joints = Attribute(primitive, "JOINTS_0"), weight = Attribute(primitive, "WEIGHTS_0");
                weights.resize(base);
                // The two tests differ exactly when one attribute is present and the other is not.
                if ((joints < 0) != (weight < 0)) reader.Fail(field + ".attributes", "JOINTS_0 and WEIGHTS_0 come together");
                if (joints >= 0) {
                    if (reader.Count(joints) != count || reader.Count(weight) != count)
                        reader.Fail(field + ".attributes", "JOINTS_0, WEIGHTS_0 and POSITION differ in count");
                    // These numbers index the joint list of a skin, not the nodes. Which skin that
                    // is depends on the node using the mesh, so their range is checked later, in
                    // ReadSkins.
                    const auto j = reader.Integers(joints, field + " JOINTS_0", TINYGLTF_TYPE_VEC4);
                    const auto w = reader.Floats(weight, field + " WEIGHTS_0", TINYGLTF_TYPE_VEC4, true);
                    for (std::size_t i = 0; i < count; ++i) {
                        for (int c = 0; c < 4; ++c)
                            if (w[4 * i + c] < 0.0f) reader.Fail(field + " WEIGHTS_0", "holds a negative weight");
                        BoneWeight bw;
                        bw.boneIndex0 = static_cast<int>(j[4 * i]), bw.boneIndex1 = static_cast<int>(j[4 * i + 1]);
                        bw.boneIndex2 = static_cast<int>(j[4 * i + 2]), bw.boneIndex3 = static_cast<int>(j[4 * i + 3]);
                        bw.weight0 = w[4 * i], bw.weight1 = w[4 * i + 1], bw.weight2 = w[4 * i + 2], bw.weight3 = w[4 * i + 3];
                        weights.push_back(bw);
                    }
                    anyWeights = true;
                } else {
                    // Default entries keep the weights in step with the vertices when another
                    // primitive of the mesh is skinned.
                    weights.resize(positions.size());
                }
                sharedPositions = position;
            }
            // For a primitive that shares its vertices `base` has not moved, so this is the size
            // of the shared block.
            const std::size_t vertexCount = positions.size() - base;
            std::vector<int> indices;
            if (primitive.indices >= 0) {
                const auto read = reader.Integers(primitive.indices, field + ".indices", TINYGLTF_TYPE_SCALAR);
                if (read.size() % 3) reader.Fail(field + ".indices", "the count is not a multiple of 3");
                for (std::uint32_t index : read) {
                    // File indices count from the primitive's own first vertex. The test comes
                    // before `base` is added, so a primitive cannot reach into another's block;
                    // with base 100, index 4 is stored as 104.
                    if (index >= vertexCount) reader.Fail(field + ".indices", "an index lies outside the vertices");
                    indices.push_back(static_cast<int>(base + index));
                }
            } else {
                // Without an index list the vertices themselves form triangles in order, three at
                // a time.
                if (vertexCount % 3) reader.Fail(field, "the vertex count is not a multiple of 3");
                for (std::size_t i = 0; i < vertexCount; ++i) indices.push_back(static_cast<int>(base + i));
            }
            // Mirroring the positions has reversed the winding, and this turns it back. Both
            // branches above have made sure that the indices form whole triangles.
            GltfAxes::FlipWinding(indices);
            subMeshes.push_back(std::move(indices));
            std::shared_ptr<Material> material;
            // A primitive without a material adds a null entry, so that the material list still
            // lines up with the sub-meshes.
            if (primitive.material >= 0) {
                reader.CheckIndex(model.materials, primitive.material, field + ".material", "material");
                material = model.materials[primitive.material];
            }
            materials.push_back(material);
        }
        mesh->SetVertices(std::move(positions));
        if (anyNormals) mesh->SetNormals(std::move(normals));
        if (anyUvs) mesh->SetUVs(std::move(uvs));
        if (anyWeights) mesh->SetBoneWeights(std::move(weights));
        mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
        for (std::size_t k = 0; k < subMeshes.size(); ++k) mesh->SetIndices(std::move(subMeshes[k]), static_cast<int>(k));
        model.meshes.push_back(mesh);
        model.meshMaterials.push_back(std::move(materials));
    }
}

// Material i of the file becomes model.materials[i], the order that primitives refer to. A
// nameless one is called by its index, such as "Material3", and can be loaded as a part by that
// name.
void ReadMaterials(const tinygltf::Model& gltf, const Reader& reader, Model& model, const Confinement& confinement,
                   const std::string& assetPath) {
    for (std::size_t i = 0; i < gltf.materials.size(); ++i) {
        const auto& source = gltf.materials[i];
        auto material = std::make_shared<Material>();
        material->name = source.name.empty() ? "Material" + std::to_string(i) : source.name;
        if (!assetPath.empty()) material->assetPath = assetPath + "#" + material->name;
        const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
        // A factor with any other number of components is ignored, and the material keeps its
        // default.
        if (factor.size() == 4)
            material->color = Color(static_cast<float>(factor[0]), static_cast<float>(factor[1]), static_cast<float>(factor[2]),
                                    static_cast<float>(factor[3]));
        const auto& emissive = source.emissiveFactor;
        if (emissive.size() == 3)
            material->emission = Color(static_cast<float>(emissive[0]), static_cast<float>(emissive[1]), static_cast<float>(emissive[2]), 1.0f);
        // The reference passes through two tables: texture index to image index, then image index
        // to the texture that DecodeImage stored. An image with no stored texture gets the
        // placeholder.
        const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
        if (texture >= 0) {
            const std::string field = "materials[" + std::to_string(i) + "].pbrMetallicRoughness.baseColorTexture";
            reader.CheckIndex(gltf.textures, texture, field, "texture");
            const int image = gltf.textures[texture].source;
            reader.CheckIndex(gltf.images, image, "textures[" + std::to_string(texture) + "].source", "image");
            auto decoded = confinement.textures.find(image);
            material->mainTexture = decoded != confinement.textures.end() ? decoded->second : Texture::Placeholder();
        }
        model.materials.push_back(material);
    }
}

// Copies and links the nodes, then looks for cycles, then picks the roots. Sizing the list first
// lets a node set the parent of a child with a higher index before that child has been read.
void ReadNodes(const tinygltf::Model& gltf, const Reader& reader, Model& model) {
    if (gltf.nodes.size() > 65536) reader.Fail("nodes", "too many nodes");
    model.nodes.resize(gltf.nodes.size());
    for (std::size_t i = 0; i < gltf.nodes.size(); ++i) {
        const auto& source = gltf.nodes[i];
        const std::string here = "nodes[" + std::to_string(i) + "]";
        Model::Node& node = model.nodes[i];
        node.name = source.name.empty() ? "Node" + std::to_string(i) : source.name;
        // Mesh and skin may be absent, so only indices from 0 up are checked, against the file's
        // lists. The skins have not been read yet at this point.
        if (source.mesh >= 0) reader.CheckIndex(gltf.meshes, source.mesh, here + ".mesh", "mesh");
        if (source.skin >= 0) reader.CheckIndex(gltf.skins, source.skin, here + ".skin", "skin");
        node.mesh = source.mesh;
        node.skin = source.skin;
        if (source.matrix.size() == 16) {
            Matrix4x4 m;
            // glTF lists the 16 values column by column, with the translation at 12 to 14. They go
            // in by the same flat index, and the translation is then read back as m03, m13 and
            // m23.
            for (int k = 0; k < 16; ++k) m[k] = static_cast<float>(source.matrix[k]);
            m = GltfAxes::Matrix(m);
            // A node stores position, rotation and scale separately, so a matrix that cannot be
            // split into them is refused.
            if (!m.ValidTRS()) reader.Fail(here + ".matrix", "is not a translation, rotation and scale");
            node.localPosition = Vector3(m.m03, m.m13, m.m23);
            node.localRotation = m.rotation();
            node.localScale = m.lossyScale();
        } else {
            // Returns false for an absent property, which leaves the node's default in place. A
            // wrong count or a non-finite value ends the load.
            auto finite = [&](const std::vector<double>& values, std::size_t count, const char* what) {
                if (values.empty()) return false;
                if (values.size() != count) reader.Fail(here + "." + what, "has the wrong number of components");
                for (double v : values)
                    if (!std::isfinite(v)) reader.Fail(here + "." + what, "holds a value that is not a finite number");
                return true;
            };
            if (finite(source.translation, 3, "translation"))
                node.localPosition = GltfAxes::Point(Vector3(static_cast<float>(source.translation[0]), static_cast<float>(source.translation[1]),
                                                             static_cast<float>(source.translation[2])));
            if (finite(source.rotation, 4, "rotation"))
                node.localRotation = Quaternion::Normalize(GltfAxes::Rotation(
                    Quaternion(static_cast<float>(source.rotation[0]), static_cast<float>(source.rotation[1]),
                               static_cast<float>(source.rotation[2]), static_cast<float>(source.rotation[3]))));
            if (finite(source.scale, 3, "scale"))
                node.localScale = Vector3(static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]),
                                          static_cast<float>(source.scale[2]));
        }
        for (int child : source.children) {
            reader.CheckIndex(gltf.nodes, child, here + ".children", "node");
            // A parent that is already set means a second claim on this child, whether by another
            // node or by the same list naming it twice.
            if (model.nodes[child].parent >= 0 || child == static_cast<int>(i))
                reader.Fail(here + ".children", "node " + std::to_string(child) + " has more than one parent");
            model.nodes[child].parent = static_cast<int>(i);
            node.children.push_back(child);
        }
    }
    // A chain of parents that comes back to itself is a cycle.
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        // Without a cycle, a walk upwards takes fewer steps than there are nodes. The check above
        // cannot see every cycle: if nodes 0 and 1 name each other as child, each has just one
        // parent, but the walk reaches step 3 with only 2 nodes and fails.
        std::size_t steps = 0;
        for (int n = model.nodes[i].parent; n >= 0; n = model.nodes[n].parent)
            if (++steps > model.nodes.size()) reader.Fail("nodes[" + std::to_string(i) + "]", "its parents form a cycle");
    }
    if (!gltf.scenes.empty()) {
        // Takes the file's default scene, or the first one when none is named. Nodes outside that
        // scene stay in `nodes` but do not become roots.
        const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
        reader.CheckIndex(gltf.scenes, scene, "scene", "scene");
        for (int root : gltf.scenes[scene].nodes) {
            reader.CheckIndex(gltf.nodes, root, "scenes[" + std::to_string(scene) + "].nodes", "node");
            if (model.nodes[root].parent >= 0) reader.Fail("scenes[" + std::to_string(scene) + "].nodes", "lists a node that has a parent");
            model.roots.push_back(root);
        }
    } else {
        // A file without scenes makes every node that has no parent a root.
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            if (model.nodes[i].parent < 0) model.roots.push_back(static_cast<int>(i));
    }
}

// Builds the skins first, then visits the nodes to join skins with meshes. It therefore needs the
// results of both ReadMeshes and ReadNodes.
void ReadSkins(const tinygltf::Model& gltf, const Reader& reader, Model& model) {
    for (std::size_t s = 0; s < gltf.skins.size(); ++s) {
        const auto& source = gltf.skins[s];
        const std::string here = "skins[" + std::to_string(s) + "]";
        Model::Skin skin;
        skin.name = source.name;
        if (source.joints.empty() || source.joints.size() > 1024) reader.Fail(here + ".joints", "a skin has 1 to 1024 joints");
        for (int joint : source.joints) reader.CheckIndex(gltf.nodes, joint, here + ".joints", "node");
        skin.joints = source.joints;
        if (source.skeleton >= 0) reader.CheckIndex(gltf.nodes, source.skeleton, here + ".skeleton", "node");
        // glTF leaves the skeleton root optional; the first joint is used when it is absent, which
        // is why an empty joint list is refused above.
        skin.skeleton = source.skeleton >= 0 ? source.skeleton : source.joints.front();
        if (source.inverseBindMatrices >= 0) {
            const auto values = reader.Floats(source.inverseBindMatrices, here + ".inverseBindMatrices", TINYGLTF_TYPE_MAT4);
            // Matrices beyond the number of joints are allowed and ignored.
            if (values.size() / 16 < skin.joints.size()) reader.Fail(here + ".inverseBindMatrices", "has fewer matrices than joints");
            // bindposes[j] belongs to joints[j]. The matrices need the same mirror as the vertices
            // and nodes, or skinned vertices would land in the wrong place.
            for (std::size_t j = 0; j < skin.joints.size(); ++j) {
                Matrix4x4 m;
                for (int k = 0; k < 16; ++k) m[k] = values[16 * j + k];
                skin.bindposes.push_back(GltfAxes::Matrix(m));
            }
        } else {
            // When the matrices are absent, glTF defines each of them as the identity.
            skin.bindposes.assign(skin.joints.size(), Matrix4x4::identity());
        }
        model.skins.push_back(std::move(skin));
    }
    // Each skinned mesh gets its skin's bind poses; its bone indices must name the skin's joints.
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
        const auto& node = model.nodes[n];
        if (node.mesh < 0 || node.skin < 0) continue;
        auto& mesh = model.meshes[node.mesh];
        const auto& skin = model.skins[node.skin];
        // With 20 joints the indices 0 to 19 pass. All four are tested, even where the weight is
        // 0, so code that looks them up stays within the joint list.
        for (const auto& w : mesh->boneWeights())
            for (int b : {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3})
                if (b < 0 || static_cast<std::size_t>(b) >= skin.joints.size())
                    reader.Fail("meshes[" + std::to_string(node.mesh) + "] JOINTS_0", "names a joint the skin does not have");
        mesh->SetBindposes(skin.bindposes);
    }
}

// Regroups the data: a glTF channel animates one property of one node, while a clip keeps one
// BoneCurves entry per node path. Channels for the same node therefore meet in one entry, found
// through `byNode`.
void ReadAnimations(const tinygltf::Model& gltf, const Reader& reader, Model& model, const std::string& assetPath) {
    for (std::size_t a = 0; a < gltf.animations.size(); ++a) {
        const auto& source = gltf.animations[a];
        const std::string here = "animations[" + std::to_string(a) + "]";
        auto clip = std::make_shared<AnimationClip>();
        clip->name = source.name.empty() ? "Animation" + std::to_string(a) : source.name;
        if (!assetPath.empty()) clip->assetPath = assetPath + "#" + clip->name;
        // glTF itself has no loop flag, so it is read from the animation's extras. A "loop" that
        // is not a boolean is ignored, and the clip keeps its default.
        if (source.extras.Has("loop") && source.extras.Get("loop").IsBool()) clip->loop = source.extras.Get("loop").Get<bool>();
        std::map<int, std::size_t> byNode;
        for (std::size_t c = 0; c < source.channels.size(); ++c) {
            const auto& channel = source.channels[c];
            const std::string field = here + ".channels[" + std::to_string(c) + "]";
            reader.CheckIndex(source.samplers, channel.sampler, field + ".sampler", "sampler");
            reader.CheckIndex(gltf.nodes, channel.target_node, field + ".target.node", "node");
            const auto& sampler = source.samplers[channel.sampler];
            const auto times = reader.Floats(sampler.input, field + " input", TINYGLTF_TYPE_SCALAR);
            if (times.empty()) reader.Fail(field, "has no keys");
            // Equal neighbours are allowed: 0, 0.5, 0.5, 1 passes, and only a step back is
            // refused.
            for (std::size_t k = 1; k < times.size(); ++k)
                if (!(times[k] >= times[k - 1])) reader.Fail(field + " input", "key times do not ascend");
            // The times ascend, so testing the first one covers the rest.
            if (times.front() < 0.0f) reader.Fail(field + " input", "a key time is negative");
            // CUBICSPLINE stores three entries per key: incoming tangent, value, outgoing tangent.
            // Only the value is kept, and the curve is then treated as linear. Key 2 is entry 2 *
            // 3 + 1 = 7.
            const bool cubic = sampler.interpolation == "CUBICSPLINE";
            const auto interpolation = sampler.interpolation == "STEP" ? KeyInterpolation::Step : KeyInterpolation::Linear;
            const std::size_t perKey = cubic ? 3 : 1;
            // emplace adds an entry only for a node not seen before, and the number stored is the
            // position its curves are about to take. A position stays right when `bones` grows,
            // where a pointer might not.
            auto [it, added] = byNode.emplace(channel.target_node, clip->bones.size());
            if (added) {
                clip->bones.emplace_back();
                // The path is built from the model's nodes, so ReadNodes must have named and
                // linked them.
                clip->bones.back().path = model.PathOf(channel.target_node);
            }
            // Taken after any growth of `bones`, so the reference holds for the rest of this
            // channel.
            BoneCurves& curves = clip->bones[it->second];
            if (channel.target_path == "translation" || channel.target_path == "scale") {
                const auto values = reader.Floats(sampler.output, field + " output", TINYGLTF_TYPE_VEC3);
                // Two keys need 2 * 3 = 6 floats, or 18 when cubic.
                if (values.size() != times.size() * 3 * perKey) reader.Fail(field + " output", "its count does not match the key times");
                Vector3Keys& keys = channel.target_path == "translation" ? curves.translation : curves.scale;
                keys.times = times;
                keys.interpolation = interpolation;
                // If a second channel targets the same property of the same node, its keys replace
                // the earlier ones instead of adding to them.
                keys.values.clear();
                for (std::size_t k = 0; k < times.size(); ++k) {
                    const Vector3 v = Vec3(values, k * perKey + (cubic ? 1 : 0));
                    // A translation is mirrored like a point; a scale stays as it is.
                    keys.values.push_back(channel.target_path == "translation" ? GltfAxes::Point(v) : v);
                }
            } else if (channel.target_path == "rotation") {
                const auto values = reader.Floats(sampler.output, field + " output", TINYGLTF_TYPE_VEC4);
                if (values.size() != times.size() * 4 * perKey) reader.Fail(field + " output", "its count does not match the key times");
                curves.rotation.times = times;
                curves.rotation.interpolation = interpolation;
                curves.rotation.values.clear();
                for (std::size_t k = 0; k < times.size(); ++k) {
                    // An offset in floats, four to a quaternion: for key 2 of a cubic curve it is
                    // 4 * (2 * 3 + 1) = 28.
                    const std::size_t at = 4 * (k * perKey + (cubic ? 1 : 0));
                    curves.rotation.values.push_back(Quaternion::Normalize(
                        GltfAxes::Rotation(Quaternion(values[at], values[at + 1], values[at + 2], values[at + 3]))));
                }
            } // morph-target weights have no engine counterpart and are left out
        }
        // Comes after all channels, because the length is taken from their keys.
        clip->length = clip->LastKeyTime();
        model.clips.push_back(clip);
    }
}

// Relative references in the model resolve against `folder`, while `confine` is the outer limit
// for what may be read. `assetPath` is empty for a model from memory; its parts then get no asset
// path, and the model is named after `file`.
std::shared_ptr<Model> Parse(const std::vector<std::uint8_t>& bytes, const std::string& file, const fs::path& folder,
                             const fs::path& confine, const std::string& assetPath) {
    // Load tests the size before it reads; this covers bytes that come through LoadFromMemory.
    if (bytes.size() > GltfLoader::kMaxFileBytes) throw DataFileException(file, "", "the file is too large");
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    // The same limits as every authored JSON file (size, nesting) before the glTF reader sees it,
    // and a malformed text reported by its position: the glTF reader's own message quotes it.
    if (!binary) {
        JsonFieldReader::ParseText(std::string(bytes.begin(), bytes.end()), file);
    } else if (bytes.size() >= 20 && std::memcmp(bytes.data() + 16, "JSON", 4) == 0) {
        // A binary model's first chunk: its length at byte 12, its text from byte 20. A chunk that
        // overruns the file is left to the glTF reader, which refuses it without quoting it.
        const std::size_t length = bytes[12] | bytes[13] << 8 | bytes[14] << 16 | std::size_t{bytes[15]} << 24;
        // Written as a subtraction so that a huge length cannot make a sum wrap around. The test
        // for at least 20 bytes above keeps the right side from going below zero.
        if (length <= bytes.size() - 20)
            JsonFieldReader::ParseText(std::string(bytes.begin() + 20, bytes.begin() + 20 + length), file);
    }
    Confinement confinement{confine, {}, file};
    tinygltf::TinyGLTF loader;
    // Set before loading, so that the external files tinygltf asks for go through the confinement
    // checks.
    loader.SetFsCallbacks({&ExistsConfined, &ExpandNothing, &ReadConfined, &WriteNothing, &confinement});
    loader.SetImageLoader(&DecodeImage, &confinement);
    tinygltf::Model gltf;
    std::string error, warning;
    const bool ok = binary ? loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(),
                                                         static_cast<unsigned int>(bytes.size()), folder.string())
                           : loader.LoadASCIIFromString(&gltf, &error, &warning, reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<unsigned int>(bytes.size()), folder.string());
    if (!ok) throw DataFileException(file, "", "not a readable glTF 2.0 model: " + (error.empty() ? warning : error));
    Reader reader(gltf, file);
    auto model = std::make_shared<Model>();
    model->name = assetPath.empty() ? fs::path(file).stem().string() : fs::path(assetPath).filename().string();
    // The order matters: primitives index the materials, skins reach the meshes through the nodes,
    // and animation paths come from the linked nodes.
    ReadMaterials(gltf, reader, *model, confinement, assetPath);
    ReadMeshes(gltf, reader, *model, assetPath);
    ReadNodes(gltf, reader, *model);
    ReadSkins(gltf, reader, *model);
    ReadAnimations(gltf, reader, *model, assetPath);
    return model;
}
} // namespace

std::shared_ptr<Model> GltfLoader::LoadFromMemory(const std::vector<std::uint8_t>& bytes, const std::string& file,
                                                  const fs::path& folder, const fs::path& confine) {
    return Parse(bytes, file, folder, confine, {});
}

std::shared_ptr<Model> GltfLoader::Load(const std::string& assetPath) {
    if (!Resources::IsInsideAssets(assetPath) || assetPath.find('#') != std::string::npos)
        throw DataFileException(assetPath, "", "a model path is relative, stays inside the assets folder and names no part");
    const fs::path root = Resources::AssetsRoot();
    fs::path path = root / (assetPath + ".gltf");
    std::error_code error;
    // A .gltf file wins when both forms exist. The .glb is not tested here, so when neither exists
    // the error names the .glb path.
    if (!fs::is_regular_file(path, error)) path = root / (assetPath + ".glb");
    const std::string file = path.string();
    // On success file_size clears `error`, so a result left by the test for .gltf does not carry
    // over.
    const auto size = fs::file_size(path, error);
    if (error) throw DataFileException(file, "", "the file is missing or cannot be read");
    if (size > kMaxFileBytes) throw DataFileException(file, "", "the file is too large");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The model's own folder resolves its references, but the limit is the whole assets folder, so
    // Models/Player.gltf may use ../Textures/a.png.
    return Parse(bytes, file, path.parent_path(), root, assetPath);
}

} // namespace engine
