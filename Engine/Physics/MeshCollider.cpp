/*
 * Turns a Mesh into collision geometry kept apart from it. Snapshot copies and checks the mesh and
 * derives its bounds, convex hull and hull volume; SetSharedMesh, Awake and VisitFields lead to
 * it, and DescribeShape hands out the result. The data is replaced as a whole, never edited in
 * place. In the setters ShapeChanged comes last, so that a rebuild finds the new values.
 */
#include "Engine/Physics/MeshCollider.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>

#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"

namespace engine {
namespace {

// Throws on bad input before the hull is computed, so Bullet gets at least one point and only
// finite ones.
std::shared_ptr<const detail::MeshShapeData> Snapshot(const Mesh& mesh) {
    auto data = std::make_shared<detail::MeshShapeData>();
    data->points = mesh.vertices();
    data->triangles = mesh.triangles();
    if (data->points.empty()) throw ArgumentException("mesh", "The mesh '" + mesh.name + "' has no vertices.");
    if (data->triangles.size() < 3) throw ArgumentException("mesh", "The mesh '" + mesh.name + "' has no triangles.");
    for (auto& p : data->points)
        if (!detail::IsFinite(p)) throw ArgumentException("mesh", "The mesh '" + mesh.name + "' has a vertex that is not finite.");
    for (int i : data->triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= data->points.size())
            throw ArgumentException("mesh", "The mesh '" + mesh.name + "' has a triangle index outside its vertices.");
    data->bounds.SetMinMax(data->points.front(), data->points.front());
    for (auto& p : data->points) data->bounds.Encapsulate(p);

    btConvexHullComputer hull;
    hull.compute(&data->points[0].x, static_cast<int>(sizeof(Vector3)), static_cast<int>(data->points.size()), 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& v = hull.vertices[i];
        data->hull.emplace_back(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
    }
    if (data->hull.empty()) data->hull.push_back(data->points.front()); // every vertex at one point
    // Cuts a hull face into a fan around its first corner v0 and stops when the edge walk returns
    // there: a face 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3). The guard ends a walk that does not
    // come back to v0.
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* source = &hull.edges[hull.faces[f]];
        int v0 = source->getSourceVertex();
        int v1 = source->getTargetVertex();
        const btConvexHullComputer::Edge* edge = source->getNextEdgeOfFace();
        int v2 = edge->getTargetVertex();
        for (int guard = 0; v2 != v0 && guard < 1024; ++guard) {
            data->hullTriangles.insert(data->hullTriangles.end(), {v0, v1, v2});
            edge = edge->getNextEdgeOfFace();
            v1 = v2;
            v2 = edge->getTargetVertex();
        }
    }
    // Volume of the hull: tetrahedra from its first vertex to every face.
    double volume = 0.0;
    const Vector3 o = data->hull.front();
    // Sums signed volumes a·(b×c)/6; faces that touch the first vertex add nothing. The sign of
    // the sum follows the winding, hence the fabs below, and a flat hull gives 0.
    for (std::size_t i = 0; i + 2 < data->hullTriangles.size(); i += 3) {
        Vector3 a = data->hull[data->hullTriangles[i]] - o, b = data->hull[data->hullTriangles[i + 1]] - o,
                c = data->hull[data->hullTriangles[i + 2]] - o;
        volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    data->hullVolume = static_cast<float>(std::fabs(volume));
    return data;
}

} // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    if (!mesh) {
        _mesh.reset();
        _data.reset();
        ShapeChanged();
        return;
    }
    auto data = Snapshot(*mesh); // throws before anything changes
    _mesh = std::move(mesh);
    _data = std::move(data);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

// A mesh already set wins over the filter's. The snapshot is taken before Collider::Awake so that
// the shape is ready by then; a bad filter mesh is logged instead of thrown, so that
// Collider::Awake still runs.
void MeshCollider::Awake() {
    if (!_mesh) {
        if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
            try {
                SetSharedMesh(filter->sharedMesh());
            } catch (const ArgumentException& e) {
                Debug::LogError(std::string("MeshCollider on '") + name() + "': " + e.what());
            }
        }
    }
    Collider::Awake();
}

void MeshCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    Field(visitor, "convex", _convex);
    auto before = _mesh;
    Field(visitor, "mesh", _mesh);
    // Field can replace _mesh without going through SetSharedMesh, so the snapshot is redone here.
    // When that fails, _mesh keeps the new mesh and _data stays null, whereas SetSharedMesh would
    // keep the old pair.
    if (_mesh != before) {
        _data.reset();
        if (_mesh) {
            try {
                _data = Snapshot(*_mesh);
            } catch (const ArgumentException& e) {
                Debug::LogError(std::string("MeshCollider: ") + e.what());
            }
        }
    }
}

detail::ShapeDescription MeshCollider::DescribeShape() const {
    detail::ShapeDescription desc;
    // Without a snapshot the description keeps its default values.
    if (!_data) return desc;
    desc.kind = detail::ShapeDescription::Kind::Mesh;
    desc.convex = _convex;
    desc.mesh = _data;
    return desc;
}

} // namespace engine
