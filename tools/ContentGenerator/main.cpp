// The content generator: writes the game's models (glTF), their texture and the engine-level
// templates under <repository>/assets. Deterministic: two runs write the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/ContentGenerator/Content.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    try {
        content::OutputFolder out{std::filesystem::path(argv[1])};
        content::WriteAll(out);
        std::printf("content: %zu files under %s\n", out.written().size(), argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content generator: %s\n", e.what());
        return 1;
    }
}
