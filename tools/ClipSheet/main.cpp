// The clip contact sheet: every clip of every figure, posed at four moments from its start to
// its end, one row per clip, drawn offscreen into one PNG. `make screenshots` writes it.
// Usage: clip_sheet <assets folder> <sheet.png>
#include <cstdio>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Engine/Content/ClipPose.h"
#include "Engine/Content/ContentAssets.h"
#include "Engine/Content/Model.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/OffscreenContext.h"
#include "Engine/Render/SceneRenderer.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Engine/Render/Texture.h"

namespace fs = std::filesystem;
using namespace engine;

// Loads the four models and flattens their clips into a list of rows before sizing the sheet,
// because the height depends on the clip count. A single cell-sized offscreen context is rendered
// once per pose, and each picture is copied into one CPU pixel buffer that reaches the texture and
// the PNG only after the last row. The exit code is 2 for a wrong argument count, 1 for a caught
// exception and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <assets folder> <sheet.png>\n", argv[0]);
        return 2;
    }
    try {
        constexpr int cell = 160, poses = 4;
        const fs::path data = fs::temp_directory_path() / "vortane-clip-sheet";
        RuntimeOptions options;
        options.assetsPath = argv[1];
        options.persistentDataPath = data;
        options.temporaryCachePath = data / "cache";
        Runtime runtime(options);
        ContentAssets::Register();

        OffscreenContext context(cell, cell);
        SceneRenderer renderer(context);
        SceneObject* eye = SceneObject::Create("Camera");
        eye->AddComponent<Camera>()->SetFieldOfView(40.0f);
        SceneObject* sun = SceneObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform().SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));

        // Shares ownership of the model, so it outlives the loading loop and can be instantiated
        // afresh for each of its clips.
        struct Row {
            std::shared_ptr<Model> model;
            std::shared_ptr<AnimationClip> clip;
        };
        std::vector<Row> rows;
        for (const char* path : {"Models/Player", "Models/Grunt", "Models/Brute", "Models/Runt"}) {
            auto model = AssetDatabase::Load<Model>(path);
            // One missing model ends the run before the legend is opened or the sheet saved.
            if (!model) throw std::runtime_error(std::string("cannot load ") + path);
            for (const auto& clip : model->clips) rows.push_back({model, clip});
        }
        Texture sheet(cell * poses, cell * static_cast<int>(rows.size()));
        std::vector<std::uint8_t> pixels = sheet.pixels();
        // The picture has no labels, so a text file beside it maps row numbers to clips: sheet.png
        // gets sheet.txt.
        std::ofstream legend(fs::path(argv[2]).replace_extension(".txt"));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            legend << "row " << r << ": " << rows[r].clip->assetPath << "\n";
            SceneObject* figure = rows[r].model->Instantiate();
            // Frame the figure from the front, a little to its right and above.
            auto* body = figure->GetComponentInChildren<SkinnedMeshRenderer>(true);
            // The top of the bounds serves as the height, which takes the feet to be at y = 0. At
            // 1.8 the eye sits at 1.53 and looks at 0.9.
            const float height = body ? body->bounds().max().y : 1.8f;
            eye->transform().SetPosition(Vector3(1.8f, height * 0.85f, 3.3f));
            eye->transform().LookAt(Vector3(0.0f, height * 0.5f, 0.0f));
            for (int p = 0; p < poses; ++p) {
                // Dividing by poses - 1 makes the last column the clip's end: the times are 0,
                // 1/3, 2/3 and the full length.
                ClipPose::Apply(*figure, *rows[r].clip, rows[r].clip->length * static_cast<float>(p) / (poses - 1));
                renderer.Render();
                auto shot = context.ReadPixels();
                // Copies line by line, as a sheet line is four cells wide. With four bytes per
                // pixel, r = 1, y = 0, p = 2 starts at (160 * 640 + 320) * 4 = 410880.
                for (int y = 0; y < cell; ++y)
                    std::copy_n(shot->pixels().begin() + static_cast<std::ptrdiff_t>(y * cell * 4), cell * 4,
                                pixels.begin() + static_cast<std::ptrdiff_t>(((r * cell + y) * cell * poses + p * cell) * 4));
            }
            // The old figure must go before the next row is drawn, or both could appear in one
            // cell.
            Object::Destroy(figure);
            runtime.Step(1.0f / 60.0f);
        }
        sheet.SetPixels(std::move(pixels));
        sheet.SavePng(argv[2]);
        std::printf("clip sheet: %zu clips written to %s\n", rows.size(), argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clip sheet: %s\n", e.what());
        return 1;
    }
}
