/*
 * Turns authored pairs of layer names into Layer values and carries the result over to the
 * physics. FromJson resolves both names of a pair through ReadLayer while it fills the table, so
 * an unknown name stops the load, and Apply later asks PassesThrough about each pair of layers.
 */
#include "Game/LayerCollisionTable.h"

#include "Engine/Physics/Physics.h"
#include "Game/AuthoredJson.h"

namespace Vortane {
namespace {

Layer ReadLayer(const AuthoredJson& pair, const char* field) {
    std::string name;
    pair.Read(field, name);
    // The whole name has to match, letter case included; a name that matches no layer ends in
    // Fail, as there is no Layer to return.
    for (const Layer& layer : Layer::all())
        if (layer.name == name) return layer;
    pair.Fail(field, "expected the name of one of the game's layers, such as \"Stage\" or \"Victim\"");
}

} // namespace

std::shared_ptr<LayerCollisionTable> LayerCollisionTable::Load(const std::string& assetPath) {
    const auto file = AuthoredJson::FileOf(assetPath);
    return FromJson(AuthoredJson::Parse(file), file.string());
}

std::shared_ptr<LayerCollisionTable> LayerCollisionTable::FromJson(const nlohmann::json& json, const std::string& file) {
    auto table = std::make_shared<LayerCollisionTable>();
    for (const AuthoredJson& pair : AuthoredJson(json, file).List("passThrough"))
        table->_passThrough.emplace_back(ReadLayer(pair, "layer1"), ReadLayer(pair, "layer2"));
    return table;
}

bool LayerCollisionTable::PassesThrough(std::int32_t a, std::int32_t b) const {
    for (const auto& [first, second] : _passThrough)
        if ((first.index == a && second.index == b) || (first.index == b && second.index == a)) return true;
    return false;
}

void LayerCollisionTable::Apply() const {
    // Starting b at a visits each unordered pair once, a layer with itself included: 32 * 33 / 2 =
    // 528 pairs.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) {
            // An unlisted pair gives false, which also clears an ignore flag set earlier.
            const bool passes = PassesThrough(a, b);
            // Only what differs: each change makes the physics ask the table again for every collider.
            if (engine::Physics::GetIgnoreLayerCollision(a, b) != passes) engine::Physics::IgnoreLayerCollision(a, b, passes);
        }
}

} // namespace Vortane
