#include "tools/ContentGenerator/Templates.h"

#include <string>

#include <nlohmann/json.hpp>

namespace content {
namespace {
using nlohmann::json;

// Physics layers of the game's layer table.
constexpr int kLivingEnemy = 10, kHitTrigger = 16, kStage = 24;

json Component(int id, const char* type, json fields = json::object()) {
    return {{"id", id}, {"type", type}, {"fields", std::move(fields)}};
}

json File(json root) { return {{"objects", json::array({std::move(root)})}}; }

void Write(OutputFolder& out, const std::string& path, const json& file) { out.Write(path + ".json", file.dump(2) + "\n"); }

// A stage piece: its model and a box collider on the stage layer under the walkable top at y = 0.
json Stage(const std::string& name, float x, float z) {
    return File({{"id", 1},
                 {"model", "Models/Stage/" + name},
                 {"layer", kStage},
                 {"components", {Component(2, "BoxCollider", {{"center", {0.0, -0.52, 0.0}}, {"size", {x, 1.04, z}}})}}});
}

// A sliceable prop: its model, a convex mesh collider from the same mesh and a body that stands
// still until it is cut.
json Prop(const std::string& name, float mass) {
    return File({{"id", 1},
                 {"model", "Models/Props/" + name},
                 {"components",
                  {Component(2, "MeshCollider", {{"convex", true}, {"mesh", "Models/Props/" + name + "#" + name}}),
                   Component(3, "Rigidbody", {{"mass", mass}, {"isKinematic", true}, {"useGravity", false}})}}});
}

// The engine's constraint flags for a body that may not turn (x, y and z rotation frozen).
constexpr int kFreezeRotation = (1 << 4) | (1 << 5) | (1 << 6);

// An enemy body: a heavy body under gravity that stands upright (the knock-away releases its
// constraints, spins it and throws it), with a capsule on the living-enemy layer, and the skinned
// model with its animation player below it.
json Enemy(const std::string& name, float radius, float height) {
    return File({{"id", 1},
                 {"name", name},
                 {"layer", kLivingEnemy},
                 {"components",
                  {Component(2, "Rigidbody", {{"mass", 60.0}, {"constraints", kFreezeRotation}}),
                   Component(3, "CapsuleCollider", {{"center", {0.0, height * 0.5f, 0.0}}, {"radius", radius}, {"height", height}})}},
                 {"children", {{{"id", 4}, {"model", "Models/" + name}, {"layer", kLivingEnemy},
                                {"components", {{{"id", 5}, {"type", "AnimationPlayer"}}}}}}}});
}

// The player's body: a character controller, the skinned model with its animation player, and
// the blade's hit collider on the blade object (disabled until a motion swings it).
json Player() {
    const std::string blade = "Hips/Spine/Chest/UpperArmR/LowerArmR/HandR/Sword/Blade";
    return File({{"id", 1},
                 {"name", "Player"},
                 {"tag", "Player"},
                 {"components",
                  {Component(2, "CharacterController",
                             {{"center", {0.0, 0.9, 0.0}}, {"radius", 0.3}, {"height", 1.8}, {"stepOffset", 0.3}})}},
                 {"children",
                  {{{"id", 3},
                    {"model", "Models/Player"},
                    {"components", {{{"id", 4}, {"type", "AnimationPlayer"}}}},
                    {"parts",
                     {{{"path", blade},
                       {"id", 5},
                       {"layer", kHitTrigger},
                       {"components",
                        {Component(6, "BoxCollider",
                                   {{"enabled", false}, {"isTrigger", true}, {"center", {0.0, 0.0, 0.0}}, {"size", {0.12, 0.06, 0.86}}})}}}}}}}}});
}

json Goal() {
    return File({{"id", 1},
                 {"model", "Models/Goal"},
                 {"components",
                  {Component(2, "BoxCollider", {{"isTrigger", true}, {"center", {0.0, 1.5, 0.0}}, {"size", {3.6, 3.0, 0.6}}})}}});
}
} // namespace

void WriteTemplates(OutputFolder& out) {
    Write(out, "Templates/Stage/Tile", Stage("Tile", 4.0f, 4.0f));
    Write(out, "Templates/Stage/Runway", Stage("Runway", 4.0f, 12.0f));
    Write(out, "Templates/Stage/Narrow", Stage("Narrow", 2.0f, 8.0f));
    Write(out, "Templates/Props/Crate", Prop("Crate", 2.0f));
    Write(out, "Templates/Props/Barrel", Prop("Barrel", 1.5f));
    Write(out, "Templates/Props/Pillar", Prop("Pillar", 4.0f));
    Write(out, "Templates/Enemies/Grunt", Enemy("Grunt", 0.35f, 1.55f));
    Write(out, "Templates/Enemies/Brute", Enemy("Brute", 0.5f, 2.1f));
    Write(out, "Templates/Enemies/Runt", Enemy("Runt", 0.25f, 1.05f));
    Write(out, "Templates/Player", Player());
    Write(out, "Templates/Goal", Goal());
    // The cut faces of sliced things: a warm, flat inside colour.
    out.Write("Materials/CutFace.json", json{{"color", {1.0, 0.86, 0.72, 1.0}}, {"shader", "Standard"}}.dump(2) + "\n");
    // Killed enemies: a dark, cold slate, so that a knocked-away body or its pieces read as dead
    // against the light stage and the living enemies' colours.
    out.Write("Materials/Dead.json", json{{"color", {0.13, 0.12, 0.15, 1.0}}, {"shader", "Standard"}}.dump(2) + "\n");
}

} // namespace content
