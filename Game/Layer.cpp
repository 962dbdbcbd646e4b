/*
 * Holds the layer table and the lookup by number, in which the public constructor gets its name
 * from NameOf's search of all().
 */
#include "Game/Layer.h"

#include "Engine/Errors/Exceptions.h"

namespace Vortane {

const std::array<Layer, 11>& Layer::all() {
    // Copies the ready-made constants, so building the table never calls the lookup that reads it.
    static const std::array<Layer, 11> table{Default,     TransparentFX, IgnoreRaycast, Water, UI, PostProcessing,
                                             LivingEnemy, HitTrigger,    Stage,         DropProofFloor, Victim};
    return table;
}

namespace {
std::string_view NameOf(std::int32_t index) {
    if (index < 0 || index > 31) throw engine::ArgumentOutOfRangeException("index", "Layer numbers run from 0 to 31.");
    for (const Layer& layer : Layer::all())
        if (layer.index == index) return layer.name;
    // Reached by numbers in range without an entry, such as 3.
    throw engine::InvalidOperationException("Sequence contains no matching element");
}
} // namespace

Layer::Layer(std::int32_t index_) : name(NameOf(index_)), index(index_) {}

} // namespace Vortane
