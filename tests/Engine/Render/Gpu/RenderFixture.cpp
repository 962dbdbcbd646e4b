/*
 * Supplies the meshes, materials, scene set-up and pixel helpers that the rendering tests share.
 * The constructor sizes the screen and creates an offscreen context with a renderer on it, and
 * MainCamera stores the camera that later projection helpers use. Draw renders the scene and
 * returns the frame, which At, AtWorld and CountNear then read as 0 to 255 channel values.
 * MainCamera must therefore be called before AtWorld or ToPixel, and the camera must not move
 * between drawing a frame and sampling it by world position.
 */
#include "RenderFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Engine/Core/Application.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"

using namespace engine;

namespace render_tests {

// Gives each face its own four vertices, 24 in all, because corners shared between faces could not
// carry a separate flat normal for each.
std::shared_ptr<Mesh> BoxMesh(Vector3 size) {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    const Vector3 h = size * 0.5f;
    // Each face: normal n and tangents u, v with Cross(u, v) = n, so (c0, c1, c3) faces n.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        const Vector3 n = f[0], u = f[1], v = f[2];
        // Index of the face's first vertex. For the third face it is 8, so the triangles become 8,
        // 9, 11 and 9, 10, 11.
        const int base = static_cast<int>(vertices.size());
        const Vector3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
        const Vector2 cornerUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            // The corners are built at -1 or 1 on each axis and then scaled by half the size, so
            // 0.4 gives -0.2 to 0.2. The normals are left unscaled and keep length 1 for uneven
            // boxes too.
            vertices.push_back(Vector3(corners[i].x * h.x, corners[i].y * h.y, corners[i].z * h.z));
            normals.push_back(n);
            uvs.push_back(cornerUvs[i]);
        }
        for (int i : {0, 1, 3, 1, 2, 3}) triangles.push_back(base + i);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

std::shared_ptr<Mesh> FloorMesh(float size) {
    const float h = size * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Floor";
    mesh->SetVertices({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}});
    mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    // Same index pattern as a box face: the first edge runs along +z and the other along +x, and
    // their cross product is +y, so the floor faces up.
    mesh->SetTriangles({0, 1, 3, 1, 2, 3});
    return mesh;
}

std::shared_ptr<Material> Colored(Color color, bool unlit) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->unlit = unlit;
    return material;
}

RenderTest::RenderTest() {
    // The screen gets the same size as the offscreen target, so a camera without its own aspect
    // matches the frame that is read back.
    Screen::SetSize(kWidth, kHeight);
    context = std::make_unique<OffscreenContext>(kWidth, kHeight);
    renderer = std::make_unique<SceneRenderer>(*context);
    renderer->SetShadowMapSize(1024);
}

RenderTest::~RenderTest() {
    // The renderer was built on a reference to the context, so it has to go first.
    renderer.reset();
    context.reset();
}

Camera* RenderTest::MainCamera(Vector3 position, Vector3 target) {
    auto* object = SceneObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition(position);
    // The position is set first, since the direction to the target depends on it.
    object->transform().LookAt(target);
    camera = object->AddComponent<Camera>();
    return camera;
}

SceneObject* RenderTest::MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                                    std::vector<std::shared_ptr<Material>> materials, Vector3 position) {
    auto* object = SceneObject::Create(name);
    object->transform().SetPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
    return object;
}

// Renders the scene as it stands, without advancing time. If the environment variable names a
// folder, the frame is also saved there, as in
// "ParticleRendering.ABurstAppearsThenFadesAway-early.png"; frames of one test need different
// labels to get separate files.
std::shared_ptr<Texture> RenderTest::Draw(const std::string& label) {
    renderer->Render();
    auto frame = context->ReadPixels();
    if (const char* out = std::getenv("VORTANE_RENDER_OUT")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::create_directories(out);
        frame->SavePng(std::filesystem::path(out) /
                       (std::string(info->test_suite_name()) + "." + info->name() + "-" + label + ".png"));
    }
    return frame;
}

Pixel RenderTest::At(const Texture& frame, int x, int y) {
    const Color c = frame.GetPixel(x, y);
    // Rounds to the nearest step instead of cutting off: 0.85 * 255 = 216.75 becomes 217, the
    // value the tests compare with.
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255))};
}

Vector2 RenderTest::ToPixel(Vector3 world) const {
    const Matrix4x4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const Vector3 ndc = clip.MultiplyPoint(world);
    // Maps -1..1 to pixels, with y turned over because rows count down from the top: (0, 0) lands
    // in the middle of the frame and y = 1 on row 0.
    return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
}

// Takes the test object as well as the frame because the projection needs its camera. The point
// has to be in view, and whatever is nearest the camera at that pixel is what gets read.
Pixel RenderTest::AtWorld(const Texture& frame, const RenderTest& test, Vector3 world) {
    const Vector2 p = test.ToPixel(world);
    return At(frame, static_cast<int>(p.x), static_cast<int>(p.y));
}

// Counts pixels whose red, green and blue each lie within the tolerance of the wanted colour.
// Alpha is ignored, and a single channel too far off rules the pixel out.
int RenderTest::CountNear(const Texture& frame, Color color, int tolerance) {
    int count = 0;
    const int r = static_cast<int>(std::lround(color.r * 255)), g = static_cast<int>(std::lround(color.g * 255)),
              b = static_cast<int>(std::lround(color.b * 255));
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const Pixel p = At(frame, x, y);
            if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance) ++count;
        }
    return count;
}

} // namespace render_tests
