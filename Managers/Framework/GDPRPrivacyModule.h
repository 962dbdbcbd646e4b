#pragma once

namespace Torvask {

/// A module that is told the consent decision.
class GDPRPrivacyModule {
public:
    virtual ~GDPRPrivacyModule() = default;

    /// The consent result: true when the user consented or consent does not apply. Called by the
    /// module's manager from its consent callback.
    virtual void SetPrivacyStatus(bool status) = 0;
};

} // namespace Torvask
