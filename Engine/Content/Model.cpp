/*
 * Looks up parts of a loaded model by name and turns its node table into live scene objects.
 * Instantiate works in two passes: the first creates an object for each node reachable from the
 * roots, and the second attaches renderers, because a skin may name joints created later than its
 * mesh node. PathOf and Instantiate share one rule, that a single root node is itself the root
 * object, so the paths fit the built tree.
 */
#include "Engine/Content/Model.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"

namespace engine {
namespace {
// Scans in list order and skips null entries; when names repeat, the first one wins.
template <class T>
std::shared_ptr<T> ByName(const std::vector<std::shared_ptr<T>>& list, const std::string& name) {
    for (const auto& item : list)
        if (item && item->name == name) return item;
    return nullptr;
}
} // namespace

std::shared_ptr<Mesh> Model::FindMesh(const std::string& name) const { return ByName(meshes, name); }
std::shared_ptr<Material> Model::FindMaterial(const std::string& name) const { return ByName(materials, name); }
std::shared_ptr<AnimationClip> Model::FindClip(const std::string& name) const { return ByName(clips, name); }

int Model::FindNode(const std::string& name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Climbs the parent links, putting each name in front of the path so far. For "Wheel" under "Body"
// under a lone root "Car" it gives "Body/Wheel"; if the scene has a second root, it gives
// "Car/Body/Wheel". A negative index gives "".
std::string Model::PathOf(int node) const {
    std::string path;
    for (int n = node; n >= 0; n = nodes[n].parent) {
        if (singleRoot() && nodes[n].parent < 0) break; // the root node is the root object
        path = path.empty() ? nodes[n].name : nodes[n].name + "/" + path;
    }
    return path;
}

SceneObject* Model::Instantiate(Transform* parent) const {
    std::vector<SceneObject*> made(nodes.size(), nullptr);
    // Built inactive, so that renderers wake with their meshes and bones in place.
    SceneObject* top = singleRoot() ? nullptr : SceneObject::Create(name, parent);
    if (top) top->SetActive(false);
    std::vector<int> order = roots;
    // The list doubles as a breadth-first queue: children are appended while it is read, so
    // made[node.parent] is filled before a child needs it.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int n = order[i];
        const Node& node = nodes[n];
        Transform* under = node.parent >= 0 ? &made[node.parent]->transform() : top ? &top->transform() : parent;
        SceneObject* object = SceneObject::Create(node.name, under);
        if (!top) {
            top = object;
            top->SetActive(false);
        }
        object->transform().SetLocalPosition(node.localPosition);
        object->transform().SetLocalRotation(node.localRotation);
        object->transform().SetLocalScale(node.localScale);
        made[n] = object;
        for (int child : node.children) order.push_back(child);
    }
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const Node& node = nodes[n];
        // Nodes that the walk from the roots did not reach have no object.
        if (node.mesh < 0 || !made[n]) continue;
        const auto& mesh = meshes[node.mesh];
        const auto& mats = meshMaterials[node.mesh];
        if (node.skin >= 0) {
            auto* renderer = made[n]->AddComponent<SkinnedMeshRenderer>();
            renderer->SetSharedMesh(mesh);
            renderer->SetSharedMaterials(mats);
            std::vector<Handle<Transform>> bones;
            // A joint without an object still takes up a place, as a null handle, so that bone i
            // stays joint i for the weights.
            for (int joint : skins[node.skin].joints) bones.emplace_back(made[joint] ? &made[joint]->transform() : nullptr);
            renderer->SetBones(std::move(bones));
            const int skeleton = skins[node.skin].skeleton;
            if (skeleton >= 0 && made[skeleton]) renderer->SetRootBone(&made[skeleton]->transform());
        } else {
            made[n]->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            made[n]->AddComponent<MeshRenderer>()->SetSharedMaterials(mats);
        }
    }
    top->SetActive(true);
    return top;
}

} // namespace engine
