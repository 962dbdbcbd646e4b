#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

namespace engine {

/// Base of shared, immutable-by-convention assets (meshes, materials, clips, configuration records).
/// Assets are held by std::shared_ptr; `assetPath` is the path they were loaded from ("" if made in code).
class Asset {
public:
    virtual ~Asset() = default;
    /// Path under assets/ this asset was loaded from, without extension; empty for assets made in code.
    std::string assetPath;
    /// Display name.
    std::string name;
};

/// Loads assets by path and type through loaders that each asset kind registers once.
/// Loaded assets are cached per (type, path) for the process. Game thread.
class AssetDatabase {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& path)>;
    /// Registers the loader for asset type T (replacing an earlier one).
    template <class T>
    static void RegisterLoader(Loader loader) { RegisterLoader(typeid(T), std::move(loader)); }
    /// Loads (or returns the cached) asset of type T at `path`; null with an error logged when the
    /// path is unknown, malformed, or no loader exists.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(typeid(T), path));
    }
    static std::shared_ptr<Asset> Load(std::type_index type, const std::string& path);
    static void RegisterLoader(std::type_index type, Loader loader);

private:
    // Test hooks: AssetDatabaseTesting.h.
    friend struct AssetDatabaseTesting;
    static void DropCache();
};

} // namespace engine
