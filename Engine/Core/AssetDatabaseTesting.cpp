/*
 * Lets tests empty the asset cache through the private DropCache.
 */
#include "Engine/Core/AssetDatabaseTesting.h"

#include "Engine/Core/Asset.h"

namespace engine {

void AssetDatabaseTesting::ClearCache() { AssetDatabase::DropCache(); }

} // namespace engine
