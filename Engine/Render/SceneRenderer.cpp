/*
 * Draws one frame of the current runtime's scenes into the context's framebuffer. Collect gathers
 * renderers, playing particle systems and one light; Render turns the meshes worth drawing into
 * DrawItems and sorts them, and BuildBatches packs them into one instance buffer. DrawBatches then
 * issues the shadow, opaque and blended draws, followed by particles and overlays. Impl holds the
 * GL objects and the scratch vectors reused between frames, so the context must be current when it
 * is built, drawn with or destroyed.
 */
#include "Engine/Render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Engine/Render/detail/GlResources.h"
#include "Engine/Render/detail/Shaders.h"

namespace engine {
namespace {
constexpr int kInstanceFloats = 17; // model matrix, bone base
// 17 floats of 4 bytes put instances 68 bytes apart, with no padding between them.
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// One sub-mesh of one renderer for this frame. The pointers do not own: mesh and material must
// stay alive and in place until the last DrawBatches call of the frame.
struct DrawItem {
    detail::GpuMesh* mesh;
    int subMesh;
    const Material* material;
    Matrix4x4 model;
    float boneBase; // -1: static
    float depth;    // distance along the view, for blended draws
};

// A run of neighbouring instances drawn by one call. firstInstance counts instances from the start
// of the shared buffer, not floats or bytes.
struct Batch {
    detail::GpuMesh* mesh;
    int subMesh;
    const Material* material;
    int firstInstance;
    int instances;
};

// Light values of the frame. The defaults apply when Collect finds no enabled light; otherwise
// Render overwrites every field.
struct FrameLight {
    Vector3 direction{0.35f, -0.8f, 0.48f};
    Color color = Color::white();
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;
    Color ambient{0.38f, 0.40f, 0.46f, 1.0f};
};

/// Whether components of `component`'s dynamic type are renderers, found out once per type: most
/// components of a level are not, and a failed cast walks their whole class tree. Game thread.
bool IsRenderer(Component& component) {
    // Keyed by the address of the type_info. Should a type have two such objects, it merely gets
    // two entries with the same answer.
    static std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(component);
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<Renderer*>(&component) != nullptr).first;
    return it->second;
}

// Walks depth first, an object's own components before its children. An inactive or dying object
// ends the walk for its whole subtree. The caller clears the vectors and passes a null light,
// because results are appended and the first enabled light found is kept.
void Collect(SceneObject& object, std::vector<Renderer*>& renderers, std::vector<ParticleSystem*>& particles,
             Light*& light) {
    if (!object.activeInHierarchy() || object.IsDestroyRequested()) return;
    for (const auto& component : object.components()) {
        if (component->IsDestroyRequested()) continue;
        Component& c = *component;
        // ParticleSystem and Light are final: their exact type is the test.
        if (IsRenderer(c)) {
            auto* r = dynamic_cast<Renderer*>(&c);
            if (r->enabled()) renderers.push_back(r);
        } else if (typeid(c) == typeid(ParticleSystem)) {
            auto* p = static_cast<ParticleSystem*>(&c);
            if (p->enabled() && p->isPlaying()) particles.push_back(p);
        } else if (typeid(c) == typeid(Light)) {
            auto* l = static_cast<Light*>(&c);
            if (!light && l->enabled()) light = l;
        }
    }
    for (auto& child : object.children()) Collect(*child, renderers, particles, light);
}

// World to light space. The inverse rotation takes the light's direction to +z and the scale flips
// it to -z, the way a GL view looks. LookRotation needs an up vector that is not parallel to the
// direction, so a nearly vertical light, such as (0, -1, 0), uses forward instead.
Matrix4x4 LightView(const Vector3& direction) {
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) *
           Matrix4x4::TRS(Vector3::zero(), Quaternion::LookRotation(direction, std::abs(direction.y) > 0.99f ? Vector3::forward() : Vector3::up()),
                          Vector3::one())
               .inverse();
}
} // namespace

struct SceneRenderer::Impl {
    detail::GlProgram mesh{detail::shaders::kMeshVertex, detail::shaders::kMeshFragment, "mesh"};
    detail::GlProgram depth{detail::shaders::kMeshVertex, detail::shaders::kDepthFragment, "shadow"};
    detail::GlProgram particle{detail::shaders::kParticleVertex, detail::shaders::kParticleFragment, "particle"};
    detail::GpuMeshCache meshes;
    detail::GpuTextureCache textures;
    GLuint instanceBuffer = 0;
    GLuint boneBuffer = 0;
    GLuint boneTexture = 0;
    GLuint whiteTexture = 0;
    GLuint shadowFramebuffer = 0;
    GLuint shadowTexture = 0;
    // Texels per side of the allocated shadow map; 0 until EnsureShadowMap first runs.
    int shadowSize = 0;
    GLuint particleVao = 0;
    GLuint particleQuad = 0;
    GLuint particleInstances = 0;
    long frame = 0;
    // Ordered by id, and ids only count up, so overlays are drawn in the order they were added.
    std::map<int, Overlay> overlays;
    int nextOverlay = 1;
    // Stands in for null entries of a material list, so that the sub-mesh shows in magenta instead
    // of vanishing.
    Material placeholder;

    // Reused each frame.
    std::vector<Renderer*> renderers;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<float> bones;
    std::vector<float> instances;
    // A renderer that is both seen and casting puts its items in two lists: casters, and one of
    // opaque or blended.
    std::vector<DrawItem> opaque, blended, casters;
    std::vector<Matrix4x4> skin;
    std::vector<char> skinValid;

    // Needs a current context even before the body runs, since the GL programs are members built
    // first.
    Impl() {
        placeholder.name = "Missing material";
        placeholder.color = Color(1.0f, 0.0f, 1.0f, 1.0f);
        glGenBuffers(1, &instanceBuffer);
        glGenBuffers(1, &boneBuffer);
        glGenTextures(1, &boneTexture);
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleQuad);
        glGenBuffers(1, &particleInstances);
        glBindVertexArray(particleVao);
        // Corners in triangle-strip order, one unit across and centred on zero, so a particle's
        // size can scale them about its position.
        const float quad[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, particleQuad);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
        glEnableVertexAttribArray(1);
        // Per-instance data is 8 floats: position and size in attribute 1, colour in attribute 2.
        // Divisor 1 advances both once per particle instead of once per corner.
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
    }

    ~Impl() {
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &boneBuffer);
        glDeleteTextures(1, &boneTexture);
        glDeleteTextures(1, &whiteTexture);
        if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleQuad);
        glDeleteBuffers(1, &particleInstances);
    }

    // Makes the shadow map exist at `size` texels square, and returns at once if it already does.
    // Otherwise it reallocates the storage under the same texture name and leaves the shadow
    // framebuffer bound, so callers must bind the framebuffer they want afterwards.
    void EnsureShadowMap(int size) {
        if (shadowSize == size && shadowTexture) return;
        if (!shadowTexture) {
            glGenTextures(1, &shadowTexture);
            glGenFramebuffers(1, &shadowFramebuffer);
        }
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling compares a reference depth with the stored one and yields the outcome rather
        // than the depth; linear filtering can then blend the outcomes of neighbouring texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // The framebuffer has depth only, so colour drawing and reading are switched off to match.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowSize = size;
    }

    // Appends the instances of `items` (sorted so that equal keys are adjacent) to `instances` and
    // returns the batches; with `byMaterial` false the material does not split batches.
    std::vector<Batch> BuildBatches(std::vector<DrawItem>& items, bool byMaterial, bool merge) {
        std::vector<Batch> batches;
        for (const DrawItem& item : items) {
            // Taken before the append, so it is this item's own index. `instances` is not cleared
            // here: after 5 casters, the first opaque item gets index 5 and all lists share one
            // buffer.
            const int index = static_cast<int>(instances.size() / kInstanceFloats);
            instances.insert(instances.end(), item.model.data(), item.model.data() + 16);
            instances.push_back(item.boneBase);
            if (merge && !batches.empty()) {
                Batch& last = batches.back();
                // Only the latest batch is looked at. Sorted items A, A, B give batches (first 0,
                // count 2) and (first 2, count 1); unsorted ones would still draw, in more calls.
                // Skinned instances can merge too, because the bone base is stored per instance.
                if (last.mesh == item.mesh && last.subMesh == item.subMesh && (!byMaterial || last.material == item.material)) {
                    ++last.instances;
                    continue;
                }
            }
            batches.push_back({item.mesh, item.subMesh, item.material, index, 1});
        }
        return batches;
    }

    // Draws the batches in order and returns the number of draw calls. A null program skips
    // materials, as the shadow pass wants; otherwise `program` must already be in use, since the
    // uniforms go to the current program.
    int DrawBatches(const std::vector<Batch>& batches, detail::GlProgram* program) {
        int calls = 0;
        const Material* bound = nullptr;
        for (const Batch& batch : batches) {
            if (program && batch.material != bound) {
                BindMaterial(*program, *batch.material);
                bound = batch.material;
            }
            glBindVertexArray(batch.mesh->vao);
            // The attribute pointers below record whichever buffer is bound here, so this bind has
            // to come first.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            // The batch's start is chosen by moving the attribute pointers. For firstInstance 3,
            // base is 204 bytes: the matrix columns start at 204, 220, 236 and 252, and the bone
            // base at 268.
            const std::size_t base = static_cast<std::size_t>(batch.firstInstance) * kInstanceStride;
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(detail::kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                      reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
            glVertexAttribPointer(detail::kInstanceBoneBase, 1, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(base + 16 * sizeof(float)));
            const std::size_t sub = static_cast<std::size_t>(batch.subMesh);
            glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->count[sub], GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<std::size_t>(batch.mesh->first[sub]) * sizeof(GLuint)),
                                    batch.instances);
            ++calls;
        }
        glBindVertexArray(0);
        return calls;
    }

    void BindMaterial(detail::GlProgram& program, const Material& material) {
        glUniform4f(program.Uniform("uColor"), material.color.r, material.color.g, material.color.b, material.color.a);
        glUniform3f(program.Uniform("uEmission"), material.emission.r, material.emission.g, material.emission.b);
        glUniform1i(program.Uniform("uUnlit"), material.unlit || material.shader == "Unlit" ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        // Unit 0 belongs to the material; units 1 and 2 hold the shadow map and bone palettes
        // during the main pass and must not be disturbed here. Without a texture the white texel
        // is bound, so nothing from the previous material remains.
        glBindTexture(GL_TEXTURE_2D, material.mainTexture ? textures.Get(material.mainTexture, frame) : whiteTexture);
    }
};

SceneRenderer::SceneRenderer(GraphicsContext& context) : _context(context) {
    // Must precede make_unique: Impl creates GL objects while it is constructed.
    _context.MakeCurrent();
    _impl = std::make_unique<Impl>();
}

SceneRenderer::~SceneRenderer() {
    // GL names belong to their context, so it has to be current while Impl deletes them.
    _context.MakeCurrent();
    _impl.reset();
}

// Takes effect at the next Render with shadows on, which reallocates the map. A request of 0 gives
// 64, and 10000 gives 8192.
void SceneRenderer::SetShadowMapSize(int texels) { _shadowMapSize = std::clamp(texels, 64, 8192); }

// Ids start at 1 and are not reused after removal, so an old id cannot hit a newer overlay.
int SceneRenderer::AddOverlay(Overlay overlay) {
    const int id = _impl->nextOverlay++;
    _impl->overlays.emplace(id, std::move(overlay));
    return id;
}

void SceneRenderer::RemoveOverlay(int id) { _impl->overlays.erase(id); }

void SceneRenderer::Render() {
    Impl& m = *_impl;
    _context.MakeCurrent();
    _stats = RenderStats{};
    ++m.frame;
    const int width = _context.width(), height = _context.height();

    // What there is to draw.
    m.renderers.clear();
    m.particleSystems.clear();
    Light* light = nullptr;
    Camera* camera = nullptr;
    if (Runtime* runtime = Runtime::TryCurrent()) {
        // The active scene goes first, so its light wins over one in the persistent scene.
        for (Scene* scene : {&runtime->activeScene(), &runtime->persistentScene()})
            for (auto& root : scene->roots()) Collect(*root, m.renderers, m.particleSystems, light);
        camera = Camera::main();
        if (!camera) {
            auto cameras = Camera::allCameras();
            if (!cameras.empty()) camera = cameras.front();
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, _context.framebuffer());
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the write masks, so state left behind by an overlay could
    // otherwise keep part of the frame from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // With no runtime or no camera, only the background and the overlays are drawn and the stats
    // stay at their reset values.
    if (!camera) {
        glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        FrameLight frameLight;
        if (light) {
            frameLight.direction = light->direction();
            frameLight.color = light->color();
            frameLight.intensity = light->intensity();
            frameLight.shadows = light->shadows();
            frameLight.shadowStrength = light->shadowStrength();
            frameLight.ambient = light->ambient();
        }
        Vector3 lightDirection = frameLight.direction.normalized();
        // A unit vector has squared length 1, so a value under 0.5 means the light gave no usable
        // direction; straight down is used instead.
        if (lightDirection.sqrMagnitude() < 0.5f) lightDirection = Vector3(0.0f, -1.0f, 0.0f);

        const Matrix4x4 view = camera->worldToCameraMatrix();
        const Matrix4x4 viewProjection = camera->projectionMatrix() * view;

        // The shadow box: the camera's view up to the shadow distance, seen along the light and
        // stretched back toward the light so that casters outside the view still cast into it.
        const Matrix4x4 lightView = LightView(lightDirection);
        Matrix4x4 lightViewProjection = Matrix4x4::identity();
        // Inverted on purpose: the first corner replaces both ends.
        Vector3 boxMin(1e30f, 1e30f, 1e30f), boxMax(-1e30f, -1e30f, -1e30f);
        {
            const Matrix4x4 clipToWorld = viewProjection.inverse();
            const float nearD = camera->nearClipPlane();
            // Keeps the range at least 1 deep unless the camera's far plane is nearer. With near
            // 0.3 and far 1000, a shadow distance of 60 gives 60, and a distance of 0 gives 1.3.
            const float farD = std::min(camera->farClipPlane(), std::max(nearD + 1.0f, _shadowDistance));
            const Matrix4x4 projection = camera->projectionMatrix();
            // Clip depth of the shadow distance along the view.
            const Vector4 farClip = projection * Vector4(0.0f, 0.0f, -farD, 1.0f);
            // The camera looks down -z, hence the -farD above. Dividing by w turns clip depth into
            // the normalised depth that the corner loop unprojects.
            const float farNdc = farClip.z / farClip.w;
            for (int i = 0; i < 8; ++i) {
                // The bits of i pick the corner: i = 5 is binary 101, giving x = 1, y = -1 and the
                // far depth.
                const Vector3 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? farNdc : -1.0f);
                const Vector3 world = clipToWorld.MultiplyPoint(ndc);
                const Vector3 l = lightView.MultiplyPoint3x4(world);
                boxMin = Vector3::Min(boxMin, l);
                boxMax = Vector3::Max(boxMax, l);
            }
            // Light view looks down -z: depth is -z.
            const float nearPlane = -boxMax.z - 60.0f, farPlane = -boxMin.z + 1.0f;
            lightViewProjection = Matrix4x4::Ortho(boxMin.x, boxMax.x, boxMin.y, boxMax.y, nearPlane, farPlane) * lightView;
            // Applies the same extension to the box used for the caster test below, so the CPU
            // test keeps casters that the projection has room for.
            boxMax.z += 60.0f;
        }
        const bool shadows = frameLight.shadows && frameLight.shadowStrength > 0.0f;

        // Draw items: every sub-mesh with a material entry; bone palettes for skinned meshes.
        m.opaque.clear();
        m.blended.clear();
        m.casters.clear();
        m.bones.clear();
        const Vector3 cameraPosition = camera->transform().position();
        const Vector3 cameraForward = camera->transform().forward();
        for (Renderer* renderer : m.renderers) {
            std::shared_ptr<Mesh> mesh;
            auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer);
            if (skinned) mesh = skinned->sharedMesh();
            else if (auto* filter = renderer->GetComponent<MeshFilter>()) mesh = filter->sharedMesh();
            if (!mesh || mesh->vertices().empty()) continue;
            // A skinned mesh's bones are posed once, for its box and for its palette.
            if (skinned) skinned->WorldSkinMatrices(m.skin, m.skinValid);
            // m.skin and m.skinValid are scratch shared by all renderers, so box and palette must
            // both be taken before the next one is posed.
            const Bounds bounds = skinned ? skinned->BoundsFromSkin(m.skin, m.skinValid) : renderer->bounds();
            const bool seen = camera->SeesBounds(bounds);
            bool casts = false;
            if (shadows) {
                // The box's corners in light space against the shadow box.
                Vector3 lmin(1e30f, 1e30f, 1e30f), lmax(-1e30f, -1e30f, -1e30f);
                for (int i = 0; i < 8; ++i) {
                    const Vector3 corner(i & 1 ? bounds.max().x : bounds.min().x, i & 2 ? bounds.max().y : bounds.min().y,
                                         i & 4 ? bounds.max().z : bounds.min().z);
                    const Vector3 l = lightView.MultiplyPoint3x4(corner);
                    lmin = Vector3::Min(lmin, l);
                    lmax = Vector3::Max(lmax, l);
                }
                // Boxes overlap only if their ranges meet on all three axes; touching counts. The
                // test can keep a renderer that casts nothing visible, but that only costs a draw.
                casts = lmax.x >= boxMin.x && lmin.x <= boxMax.x && lmax.y >= boxMin.y && lmin.y <= boxMax.y &&
                        lmax.z >= boxMin.z && lmin.z <= boxMax.z;
            }
            // Counts camera visibility alone: an off-screen caster is counted as culled even
            // though the shadow pass draws it. Renderers without a mesh are in neither count.
            if (seen) ++_stats.visibleRenderers;
            else ++_stats.culledRenderers;
            if (!seen && !casts) continue;

            // Looked up only after culling. Draw items keep this address, so later lookups must
            // leave the entry where it is.
            detail::GpuMesh& gpu = m.meshes.Get(mesh, m.frame);
            const Transform& t = renderer->transform();
            Matrix4x4 model;
            float boneBase = -1.0f;
            if (skinned) {
                model = Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
                if (gpu.skinned) {
                    // The palette covers the highest bone index used by the vertices, even when
                    // the renderer supplies fewer matrices. With 20 matrices and maxBoneIndex 24,
                    // 25 are written, the last 5 being the model matrix; bones marked invalid get
                    // it too.
                    const std::size_t count = std::max(m.skin.size(), static_cast<std::size_t>(gpu.maxBoneIndex + 1));
                    // Counted in matrices, not floats: if the first palette holds 25, the second
                    // mesh starts at 25.
                    boneBase = static_cast<float>(m.bones.size() / 16);
                    for (std::size_t i = 0; i < count; ++i) {
                        const bool ok = i < m.skin.size() && m.skinValid[i];
                        const Matrix4x4& b = ok ? m.skin[i] : model;
                        m.bones.insert(m.bones.end(), b.data(), b.data() + 16);
                    }
                }
            } else {
                model = t.localToWorldMatrix();
            }
            const auto& materials = renderer->sharedMaterials();
            // A list shorter than the mesh's sub-meshes lends its last entry to the rest: a body given
            // one dead material, or a cut piece's two entries, still draws whole, caps included.
            const int subMeshes = materials.empty() ? 0 : static_cast<int>(gpu.count.size());
            const float depth = Vector3::Dot(bounds.center - cameraPosition, cameraForward);
            for (int s = 0; s < subMeshes; ++s) {
                if (gpu.count[static_cast<std::size_t>(s)] == 0) continue;
                // With 2 materials and 4 sub-meshes the entries used are 0, 1, 1, 1.
                const auto& entry = materials[std::min(static_cast<std::size_t>(s), materials.size() - 1)];
                const Material* material = entry ? entry.get() : &m.placeholder;
                DrawItem item{&gpu, s, material, model, boneBase, depth};
                // Added before the alpha test, so blended sub-meshes cast as well.
                if (casts) m.casters.push_back(item);
                if (!seen) continue;
                // The material's colour alone decides; its texture is not examined. The small
                // margin lets an alpha just below 1 pass as opaque.
                if (material->color.a < 0.999f) m.blended.push_back(item);
                else m.opaque.push_back(item);
            }
        }
        m.meshes.Collect(m.frame);
        m.textures.Collect(m.frame);

        // Bone palettes for the whole frame, one buffer texture.
        glBindBuffer(GL_TEXTURE_BUFFER, m.boneBuffer);
        // Without skinned meshes one zero matrix is uploaded, so the buffer behind the texture is
        // never empty.
        if (m.bones.empty()) m.bones.assign(16, 0.0f);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(m.bones.size() * sizeof(float)), m.bones.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_BUFFER, m.boneTexture);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, m.boneBuffer);

        // Instances: casters, then opaque, then blended, all in one buffer.
        auto byMeshMaterial = [](const DrawItem& a, const DrawItem& b) {
            return std::tie(a.material, a.mesh, a.subMesh) < std::tie(b.material, b.mesh, b.subMesh);
        };
        auto byMesh = [](const DrawItem& a, const DrawItem& b) {
            return std::tie(a.mesh, a.subMesh) < std::tie(b.mesh, b.subMesh);
        };
        std::sort(m.casters.begin(), m.casters.end(), byMesh);
        std::sort(m.opaque.begin(), m.opaque.end(), byMeshMaterial);
        // Farthest first, as blending needs what lies behind to be drawn already. Sub-meshes of
        // one renderer share a depth, and the stable sort keeps them in list order.
        std::stable_sort(m.blended.begin(), m.blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        m.instances.clear();
        // These three calls fill m.instances in turn and must come before the upload. The first
        // argument pair ignores material, which the shadow pass doesn't bind.
        const auto casterBatches = m.BuildBatches(m.casters, false, true);
        const auto opaqueBatches = m.BuildBatches(m.opaque, true, true);
        const auto blendedBatches = m.BuildBatches(m.blended, true, false);
        glBindBuffer(GL_ARRAY_BUFFER, m.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instances.size() * sizeof(float)), m.instances.data(), GL_STREAM_DRAW);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);

        // Shadow pass.
        if (shadows) {
            m.EnsureShadowMap(_shadowMapSize);
            glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFramebuffer);
            glViewport(0, 0, m.shadowSize, m.shadowSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            // Both sides of a triangle cast, so open or thin meshes leave no gaps in the shadow.
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes stored depth away from the light, more on steep slopes, to reduce surfaces
            // shadowing themselves.
            glPolygonOffset(1.5f, 3.0f);
            m.depth.Use();
            glUniformMatrix4fv(m.depth.Uniform("uViewProjection"), 1, GL_FALSE, lightViewProjection.data());
            glUniform1i(m.depth.Uniform("uBones"), 2);
            _stats.drawCalls += m.DrawBatches(casterBatches, nullptr);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        // Does nothing once a map exists. If shadows have been off since the start, it makes a
        // 64-texel one, which also keeps the division for uShadowTexel from being by zero.
        m.EnsureShadowMap(m.shadowSize ? m.shadowSize : 64); // the sampler needs a depth texture bound

        // Main pass.
        glBindFramebuffer(GL_FRAMEBUFFER, _context.framebuffer());
        glViewport(0, 0, width, height);
        const Color& clear = camera->backgroundColor();
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW); // triangles face the side from which their corners run clockwise
        m.mesh.Use();
        glUniformMatrix4fv(m.mesh.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
        glUniformMatrix4fv(m.mesh.Uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection.data());
        const Vector3 toLight = -lightDirection;
        glUniform3f(m.mesh.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
        const Color lightColor = frameLight.color * frameLight.intensity;
        glUniform3f(m.mesh.Uniform("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
        glUniform3f(m.mesh.Uniform("uAmbient"), frameLight.ambient.r, frameLight.ambient.g, frameLight.ambient.b);
        glUniform1i(m.mesh.Uniform("uShadows"), shadows ? 1 : 0);
        glUniform1f(m.mesh.Uniform("uShadowStrength"), std::clamp(frameLight.shadowStrength, 0.0f, 1.0f));
        glUniform2f(m.mesh.Uniform("uShadowTexel"), 1.0f / static_cast<float>(m.shadowSize), 1.0f / static_cast<float>(m.shadowSize));
        glUniform1i(m.mesh.Uniform("uTexture"), 0);
        glUniform1i(m.mesh.Uniform("uShadowMap"), 1);
        glUniform1i(m.mesh.Uniform("uBones"), 2);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m.shadowTexture);
        _stats.drawCalls += m.DrawBatches(opaqueBatches, &m.mesh);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still tested against opaque depth but write none, so they don't
        // hide each other or the particles drawn later.
        glDepthMask(GL_FALSE);
        _stats.drawCalls += m.DrawBatches(blendedBatches, &m.mesh);

        // Particles: one instanced draw for every live particle.
        std::vector<float> particles;
        for (ParticleSystem* system : m.particleSystems)
            for (const auto& p : system->particles()) {
                const Color c = system->ColorOf(p);
                // Eight floats per particle, in the layout set up in Impl's constructor. Particles
                // stay in system order; they are not sorted by depth.
                particles.insert(particles.end(), {p.position.x, p.position.y, p.position.z, system->SizeOf(p), c.r, c.g, c.b, c.a});
            }
        if (!particles.empty()) {
            glDisable(GL_CULL_FACE);
            m.particle.Use();
            glUniformMatrix4fv(m.particle.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
            // The camera's own axes span each quad, so particles face the view whichever way it
            // turns.
            const Vector3 right = camera->transform().right(), up = camera->transform().up();
            glUniform3f(m.particle.Uniform("uRight"), right.x, right.y, right.z);
            glUniform3f(m.particle.Uniform("uUp"), up.x, up.y, up.z);
            glBindVertexArray(m.particleVao);
            glBindBuffer(GL_ARRAY_BUFFER, m.particleInstances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(float)), particles.data(), GL_STREAM_DRAW);
            // Four strip corners per instance; 24 floats make 3 particles.
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size() / 8));
            glBindVertexArray(0);
            _stats.particles = static_cast<int>(particles.size() / 8);
            ++_stats.drawCalls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }

    // Overlays (the UI) over everything.
    glDisable(GL_DEPTH_TEST);
    for (auto& [id, overlay] : _impl->overlays) {
        // Bound again for each overlay, since the one before may have changed framebuffer or
        // viewport. Other GL state carries over from one to the next.
        glBindFramebuffer(GL_FRAMEBUFFER, _context.framebuffer());
        glViewport(0, 0, width, height);
        overlay(width, height);
    }
    // Leaves the context's framebuffer bound for the caller, whatever the last overlay did.
    glBindFramebuffer(GL_FRAMEBUFFER, _context.framebuffer());
}

} // namespace engine
