#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vortane {

/// A named physics layer of the game. Game code names layers through the fixed table below and
/// passes them where a layer number is wanted (a Layer converts to its index).
class Layer {
public:
    /// The table's entry for the layer number `index`. Throws engine::ArgumentOutOfRangeException
    /// ("index") outside 0..31 and engine::InvalidOperationException for a number with no entry.
    Layer(std::int32_t index);

    /// The layer's name as the physics set-up spells it.
    const std::string_view name;
    /// The physics layer number, 0..31.
    const std::int32_t index;

    /// The layer number.
    constexpr operator std::int32_t() const noexcept { return index; }
    /// The layer name.
    operator std::string() const { return std::string(name); }

    static const Layer Default;
    static const Layer TransparentFX;
    static const Layer IgnoreRaycast;
    static const Layer Water;
    static const Layer UI;
    static const Layer PostProcessing;
    /// Enemy bodies that knock the player back.
    static const Layer LivingEnemy;
    /// The player's blade colliders; enemies and props react only to colliders on this layer.
    static const Layer HitTrigger;
    /// The course's ground.
    static const Layer Stage;
    static const Layer DropProofFloor;
    /// Bodies and pieces of killed enemies and cut props.
    static const Layer Victim;

    /// The eleven entries in table order.
    static const std::array<Layer, 11>& all();

private:
    constexpr Layer(std::string_view name_, std::int32_t index_) : name(name_), index(index_) {}
};

inline constexpr Layer Layer::Default{"Default", 0};
inline constexpr Layer Layer::TransparentFX{"TransparentFX", 1};
inline constexpr Layer Layer::IgnoreRaycast{"Ignore Raycast", 2};
inline constexpr Layer Layer::Water{"Water", 4};
inline constexpr Layer Layer::UI{"UI", 5};
inline constexpr Layer Layer::PostProcessing{"PostProcessing", 8};
inline constexpr Layer Layer::LivingEnemy{"LivingEnemy", 10};
inline constexpr Layer Layer::HitTrigger{"HitTrigger", 16};
inline constexpr Layer Layer::Stage{"Stage", 24};
inline constexpr Layer Layer::DropProofFloor{"DropProofFloor", 25};
inline constexpr Layer Layer::Victim{"Victim", 26};

} // namespace Vortane
