#pragma once
#include <string>
#include <vector>

#include "tools/ContentGenerator/GltfWriter.h"

namespace content {

/// A model of one static object: its asset path under assets/ (without extension) and its writer.
struct StaticModel {
    std::string assetPath;
    GltfWriter writer;
    /// Whether the slicer cuts it (a closed mesh whose cut caps always close).
    bool sliceable = false;
};

/// The sliceable props (crate, barrel, pillar), the stage pieces and the goal.
std::vector<StaticModel> StaticModels();

} // namespace content
