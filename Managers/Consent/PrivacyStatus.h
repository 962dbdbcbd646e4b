#pragma once
#include <cstdint>

namespace Torvask {

/// The user's answer to the consent dialog, as stored in the preference
/// "GDPRConsentManager_PrivacyStatus".
enum class PrivacyStatus : std::int32_t {
    None = 0,
    Allowed = 1,
    Rejected = 2,
};

} // namespace Torvask
