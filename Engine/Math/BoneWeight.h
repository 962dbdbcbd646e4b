#pragma once

namespace engine {

/// Skinning influences of one vertex: up to four bones (indices into the skin's bone list) with their weights.
struct BoneWeight {
    /// Indices into the skin's bone list, slot 0 to 3.
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    /// Weights of the bones in the same slots (usually summing to 1, heaviest first).
    float weight0 = 0.0f, weight1 = 0.0f, weight2 = 0.0f, weight3 = 0.0f;

    /// True when every index and weight is exactly the same.
    friend constexpr bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

} // namespace engine
