#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Core/Asset.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"

namespace engine {

class SceneObject;
class Transform;

/// A loaded glTF model in engine axes (GltfAxes): its meshes (one engine mesh per glTF mesh, one
/// sub-mesh per primitive), materials, node hierarchy, skins and clips. Immutable once loaded and
/// shared; the meshes, materials and clips are shared by every instance. Game thread.
class Model final : public Asset {
public:
    /// One node of the hierarchy.
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        Vector3 localPosition = Vector3::zero();
        Quaternion localRotation = Quaternion::identity();
        Vector3 localScale = Vector3::one();
        int mesh = -1; ///< index into meshes, -1 for none
        int skin = -1; ///< index into skins, -1 for none
    };
    /// A skeleton: its joints (node indices, in bone-weight order) and each joint's bind pose
    /// (mesh space to joint space).
    struct Skin {
        std::string name;
        std::vector<int> joints;
        std::vector<Matrix4x4> bindposes;
        int skeleton = -1; ///< the top node of the skeleton, -1 when the file names none
    };

    std::vector<Node> nodes;
    /// The nodes the model's scene starts from, in order.
    std::vector<int> roots;
    std::vector<std::shared_ptr<Mesh>> meshes;
    /// Per mesh, the material of each sub-mesh (null where the file gives none).
    std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<Skin> skins;
    /// The clips, their bone paths relative to the model's root object (see Instantiate).
    std::vector<std::shared_ptr<AnimationClip>> clips;

    /// The mesh, material or clip named `name`, or null.
    std::shared_ptr<Mesh> FindMesh(const std::string& name) const;
    std::shared_ptr<Material> FindMaterial(const std::string& name) const;
    std::shared_ptr<AnimationClip> FindClip(const std::string& name) const;
    /// The index of the first node named `name`, or -1.
    int FindNode(const std::string& name) const;
    /// The path of child names from the root object to node `node` ("" for the root object).
    std::string PathOf(int node) const;

    /// Builds the node hierarchy below `parent` (null: a root of the active scene) and returns its
    /// root object: the one root node of the scene, or an object named after the model holding
    /// several. Mesh nodes get a MeshFilter and MeshRenderer, skinned ones a SkinnedMeshRenderer
    /// whose bones are the joints' transforms.
    SceneObject* Instantiate(Transform* parent = nullptr) const;

    /// Whether the scene has a single root node (it is then the root object itself).
    bool singleRoot() const noexcept { return roots.size() == 1; }
};

} // namespace engine
