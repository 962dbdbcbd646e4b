#pragma once

namespace engine {

/// Skinning influences of one vertex: up to four bones (indices into the skin's bone list) with their weights.
struct BoneWeight {
    int boneIndex0 = 0;
    int boneIndex1 = 0;
    int boneIndex2 = 0;
    int boneIndex3 = 0;
    float weight0 = 0.0f;
    float weight1 = 0.0f;
    float weight2 = 0.0f;
    float weight3 = 0.0f;

    /// True when every index and weight is exactly the same.
    friend constexpr bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

} // namespace engine
