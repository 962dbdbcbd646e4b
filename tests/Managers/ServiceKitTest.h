#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "Support/RuntimeFixture.h"

namespace kit_testing {

/// A runtime test that starts and ends with the service kit's process-wide state forgotten:
/// lifecycle host registrations, cached modules, the consent gate, consent module classes and the
/// cached configuration assets.
class ServiceKitTest : public testing_support::RuntimeTest {
protected:
    ServiceKitTest();
    ~ServiceKitTest() override;

    /// Forgets the kit's process-wide state (also run by the constructor and destructor).
    static void ResetKit();
    /// Writes `text` to Resources/<name>.json under `assets`.
    static void WriteResource(const std::filesystem::path& assets, const std::string& name, const std::string& text);
};

} // namespace kit_testing
