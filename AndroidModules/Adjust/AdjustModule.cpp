/*
 * Forwards each tracking call to the one plugin the module owns, the Android one by default; that
 * pointer is dereferenced without a check, so an injected plugin must not be null.
 */
#include "AndroidModules/Adjust/AdjustModule.h"

#include "AndroidModules/Adjust/AdjustPlugin_Android.h"

namespace Torvask {

AdjustModule::AdjustModule() : plugin(std::make_unique<AdjustPlugin_Android>()) {}

AdjustModule::AdjustModule(std::unique_ptr<AdjustPlugin> p) : plugin(std::move(p)) {}

void AdjustModule::SetOnConversion(ConversionCallback onConversion) { plugin->SetOnConversion(std::move(onConversion)); }

void AdjustModule::OnInitialize() { plugin->OnInitialize(); }

void AdjustModule::SetPrivacyStatus(bool status) { plugin->SetPrivacyStatus(status); }

} // namespace Torvask
