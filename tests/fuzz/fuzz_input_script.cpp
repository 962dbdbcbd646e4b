// The desktop program's scripted input file (--input FILE) through InputScript::Load, then fed to
// an input state frame by frame up to its last frame. A script loads and plays, or the file is
// refused with a DataFileException naming it; the file's text never shows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "App/InputScript.h"
#include "Engine/Core/InputState.h"
#include "Engine/Errors/Exceptions.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::World::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = fuzzing::World::Get();
    world.ResetLog();
    const auto file = world.data() / "input.json";
    fuzzing::WriteInput(file, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);

    // A member's name may show in the path of the error about it.
    const bool secretShown = fuzzing::SecretInKey(input);
    try {
        const auto script = app::InputScript::Load(file);
        FUZZ_CHECK(script.lastFrame() >= -1, "the last frame is a frame");
        FUZZ_CHECK(script.size() == 0 || script.lastFrame() >= 0, "a script with events has a last frame");
        // Played as the program plays it, capped so that a far frame does not make a long run.
        engine::InputState state;
        for (int frame = 0; frame <= std::min(script.lastFrame() + 1, 2000); ++frame) script.Apply(frame, state);
        if (!secretShown) world.ExpectSecretKept(input);
    } catch (const engine::DataFileException& e) {
        FUZZ_CHECK(e.File() == file.string(), "the error names the file, not '" + e.File() + "'");
        if (!secretShown) world.ExpectSecretKept(input, e.what());
    }
    return 0;
}
