/*
 * Models the props, stage pieces and goal as groups of overlapping closed solids. Each function
 * registers its materials, collects solids in a MeshData under sub-mesh 0 or 1, and hangs the
 * resulting mesh on a single root node at the origin. The material list given to AddMesh must
 * follow the sub-mesh numbers used in the Add calls. Templates.cpp refers to these models by asset
 * path and repeats some of their dimensions, so the two have to change together.
 */
#include "tools/ContentGenerator/StaticModels.h"

namespace content {
namespace {
Matrix4x4 At(Vector3 p, Quaternion r = Quaternion::identity()) { return Matrix4x4::TRS(p, r, Vector3::one()); }

StaticModel Crate() {
    StaticModel model{"Models/Props/Crate", {}, true};
    const float wood[4] = {0.72f, 0.48f, 0.24f, 1.0f}, dark[4] = {0.45f, 0.28f, 0.12f, 1.0f};
    const int body = model.writer.AddMaterial("CrateWood", wood), trim = model.writer.AddMaterial("CrateTrim", dark);
    MeshData mesh;
    mesh.Add(Solid::Box({0.9f, 0.9f, 0.9f}).Transformed(At({0, 0.45f, 0})), 0);
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) ? 0.43f : -0.43f, z = (i & 2) ? 0.43f : -0.43f;
        // Posts reach 0.03 past the body at top and bottom. The small width step keeps outer x
        // faces on one side out of a common plane: posts 0 and 2 end at x = -0.485 and -0.486.
        mesh.Add(Solid::Box({0.11f + 0.001f * i, 0.96f, 0.11f}).Transformed(At({x, 0.45f, z})), 1);
    }
    // A diagonal brace across the +z side, from z = 0.39 to 0.49, so it is sunk into the body and
    // stands 0.04 proud of its face at 0.45.
    mesh.Add(Solid::Box({0.96f, 0.1f, 0.1f}).Transformed(At({0, 0.45f, 0.44f}, Quaternion::AngleAxis(45, Vector3::forward()))), 1);
    const int node = model.writer.AddNode("Crate", -1, Vector3::zero());
    // The crate template's collider names its mesh "Models/Props/Crate#Crate", so this name must
    // stay in step with it.
    model.writer.SetMesh(node, model.writer.AddMesh("Crate", mesh, {body, trim}));
    return model;
}

StaticModel Barrel() {
    StaticModel model{"Models/Props/Barrel", {}, true};
    const float wood[4] = {0.55f, 0.32f, 0.16f, 1.0f}, iron[4] = {0.42f, 0.44f, 0.48f, 1.0f};
    const int staves = model.writer.AddMaterial("BarrelWood", wood), hoops = model.writer.AddMaterial("BarrelIron", iron);
    MeshData mesh;
    mesh.Add(Solid::Lathe(12, {{0.33f, 0.0f}, {0.4f, 0.25f}, {0.42f, 0.5f}, {0.4f, 0.75f}, {0.33f, 1.0f}}), 0);
    // Lathe closes its ends, so a hoop is a full disc through the barrel of which only the rim
    // shows. At y = 0.1 the wood's radius is 0.358, leaving the 0.38 hoop 0.022 outside it.
    mesh.Add(Solid::Lathe(12, {{0.38f, 0.1f}, {0.4f, 0.2f}}), 1);
    mesh.Add(Solid::Lathe(12, {{0.401f, 0.8f}, {0.381f, 0.9f}}), 1);
    const int node = model.writer.AddNode("Barrel", -1, Vector3::zero());
    model.writer.SetMesh(node, model.writer.AddMesh("Barrel", mesh, {staves, hoops}));
    return model;
}

StaticModel Pillar() {
    StaticModel model{"Models/Props/Pillar", {}, true};
    const float stone[4] = {0.82f, 0.8f, 0.74f, 1.0f}, moss[4] = {0.45f, 0.6f, 0.4f, 1.0f};
    const int shaft = model.writer.AddMaterial("PillarStone", stone), base = model.writer.AddMaterial("PillarBase", moss);
    MeshData mesh;
    mesh.Add(Solid::Box({0.7f, 0.2f, 0.7f}).Transformed(At({0, 0.1f, 0})), 1);
    // Neighbouring parts overlap in height so that no gap shows: the base ends at 0.2 while the
    // shaft starts at 0.15, and the shaft ends at 1.85 while the flare starts at 1.8.
    mesh.Add(Solid::Lathe(8, {{0.26f, 0.15f}, {0.245f, 1.0f}, {0.225f, 1.85f}}), 0);
    mesh.Add(Solid::Lathe(8, {{0.215f, 1.8f}, {0.3f, 1.96f}}), 0);
    mesh.Add(Solid::Box({0.66f, 0.16f, 0.66f}).Transformed(At({0, 2.0f, 0})), 1);
    const int node = model.writer.AddNode("Pillar", -1, Vector3::zero());
    model.writer.SetMesh(node, model.writer.AddMesh("Pillar", mesh, {shaft, base}));
    return model;
}

StaticModel StagePiece(const std::string& name, Vector3 size) {
    StaticModel model{"Models/Stage/" + name, {}, false};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f}, edge[4] = {0.2f, 0.3f, 0.38f, 1.0f};
    // The path is relative to Models/Stage, so two steps up lead to the assets folder.
    const int top = model.writer.AddMaterial("StageTiles", white, "../../Textures/StageTiles.png");
    const int side = model.writer.AddMaterial("StageEdge", edge);
    MeshData mesh;
    // The walkable top at y = 0, the block below it.
    mesh.Add(Solid::Box({size.x, 0.05f, size.z}).Transformed(At({0, -0.025f, 0})), 0);
    // Inset by 0.01 on each side and raised 0.01 into the top slab. With size.y = 1 it spans y =
    // -1.04 to -0.04, which matches the bottom of the 1.04 deep collider in the stage template.
    mesh.Add(Solid::Box({size.x - 0.02f, size.y, size.z - 0.02f}).Transformed(At({0, -size.y * 0.5f - 0.04f, 0})), 1);
    const int node = model.writer.AddNode(name, -1, Vector3::zero());
    model.writer.SetMesh(node, model.writer.AddMesh(name, mesh, {top, side}));
    return model;
}

StaticModel Goal() {
    StaticModel model{"Models/Goal", {}, false};
    const float gold[4] = {1.0f, 0.78f, 0.1f, 1.0f}, flag[4] = {0.95f, 0.15f, 0.5f, 1.0f};
    const int frame = model.writer.AddMaterial("GoalFrame", gold), cloth = model.writer.AddMaterial("GoalFlag", flag);
    MeshData mesh;
    mesh.Add(Solid::Prism(8, 0.15f, 0.13f, 3.0f).Transformed(At({-1.8f, 0, 0})), 0);
    mesh.Add(Solid::Prism(8, 0.151f, 0.131f, 3.0f).Transformed(At({1.8f, 0, 0})), 0);
    mesh.Add(Solid::Box({4.0f, 0.35f, 0.3f}).Transformed(At({0, 3.0f, 0})), 0);
    // The banner hangs from y = 2.2 to 2.8, just under the crossbar, whose lower face is at 2.825.
    mesh.Add(Solid::Box({3.2f, 0.6f, 0.05f}).Transformed(At({0, 2.5f, 0})), 1);
    mesh.Add(Solid::Box({3.6f, 0.02f, 0.8f}).Transformed(At({0, 0.01f, 0})), 1);
    const int node = model.writer.AddNode("Goal", -1, Vector3::zero());
    model.writer.SetMesh(node, model.writer.AddMesh("Goal", mesh, {frame, cloth}));
    return model;
}
} // namespace

std::vector<StaticModel> StaticModels() {
    std::vector<StaticModel> models;
    models.push_back(Crate());
    models.push_back(Barrel());
    models.push_back(Pillar());
    // The x and z sizes are repeated as collider sizes in WriteTemplates.
    models.push_back(StagePiece("Tile", {4.0f, 1.0f, 4.0f}));
    models.push_back(StagePiece("Runway", {4.0f, 1.0f, 12.0f}));
    models.push_back(StagePiece("Narrow", {2.0f, 1.0f, 8.0f}));
    models.push_back(Goal());
    return models;
}

} // namespace content
