#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Engine/Core/FieldVisitor.h"

namespace engine {

class Component;

/// Copies the authored fields of one component into another of the same type: Capture() records
/// the source's values in visiting order, Apply() writes them into the target. References pass
/// through `remap` (cloning maps references inside the cloned hierarchy to their clones).
class FieldCopier {
public:
    using Remap = std::function<Object*(Object*)>;
    /// Records every field of `source`.
    void Capture(Component& source);
    /// Writes the recorded values into `target`, mapping references through `remap`.
    void Apply(Component& target, const Remap& remap);

    using Value = std::variant<bool, int, float, double, std::string, Vector2, Vector3, Vector4, Quaternion, Color,
                               Object*, std::shared_ptr<Asset>, std::size_t>;

private:
    std::vector<Value> _values;
};

} // namespace engine
