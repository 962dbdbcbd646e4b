#pragma once

namespace engine {

/// Test hooks of AssetDatabase (see Engine/README.md, "Test hooks"). Tests only: product code
/// never includes this header.
struct AssetDatabaseTesting {
    /// Drops every cached asset so the next Load reads its file again. Game thread.
    static void ClearCache();
};

} // namespace engine
