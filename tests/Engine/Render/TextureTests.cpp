/*
 * Saves, loads and edits small textures, and checks that bad files, sizes and coordinates are
 * refused with the fitting exception. A last test asks the component registry for the render
 * component types after registering them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Errors/Exceptions.h"
#include "Engine/Render/RenderComponents.h"
#include "Engine/Render/Texture.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {

TEST(Textures, APngRoundTripsThroughAFile) {
    testing_support::TempFolder folder;
    // Unequal sides and marks in opposite corners make swapped axes or flipped rows show up.
    Texture texture(3, 2, Color::black());
    texture.SetPixel(0, 0, Color(1, 0, 0));
    texture.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    texture.SavePng(folder.path() / "swatch.png");
    auto loaded = Texture::LoadFromFile(folder.path() / "swatch.png");
    EXPECT_EQ(loaded->name, "swatch");
    ASSERT_EQ(loaded->width(), 3);
    ASSERT_EQ(loaded->height(), 2);
    EXPECT_EQ(loaded->pixels(), texture.pixels()) << "rows top first, RGBA8";
    // Half alpha has no exact 8-bit value, hence a tolerance of one step.
    EXPECT_NEAR(loaded->GetPixel(2, 1).a, 0.5f, 1.0f / 255);
}

TEST(Textures, AMissingOrMalformedFileIsRefusedNamingIt) {
    testing_support::TempFolder folder;
    const auto missing = folder.path() / "missing.png";
    const auto broken = folder.path() / "broken.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(broken) << "not an image";
    for (const auto& path : {missing, broken}) {
        try {
            Texture::LoadFromFile(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const DataFileException& e) {
            EXPECT_EQ(e.File(), path.string());
        }
    }
    // The capture has to exist before the load whose error it is to catch.
    LogCapture log;
    EXPECT_EQ(Texture::LoadOrPlaceholder(broken), Texture::Placeholder()) << "the game goes on with the placeholder";
    EXPECT_TRUE(log.Contains(LogLevel::Error, broken.string()));
    const Color magenta = Texture::Placeholder()->GetPixel(0, 0);
    EXPECT_TRUE(magenta.r == 1.0f && magenta.g == 0.0f && magenta.b == 1.0f);
}

TEST(Textures, PixelArraysMustFitTheSizeAndChangesAreCounted) {
    // 2 x 2 pixels at four bytes each need 16 bytes; 15 is one short.
    EXPECT_THROW(Texture::FromPixels(2, 2, std::vector<std::uint8_t>(15)), ArgumentException);
    EXPECT_THROW(Texture(-1, 2), ArgumentOutOfRangeException);
    Texture texture(2, 2);
    const auto before = texture.version();
    texture.SetPixel(1, 1, Color::red());
    EXPECT_NE(texture.version(), before);
    // Valid x runs from 0 to 1 here.
    EXPECT_THROW(texture.SetPixel(2, 0, Color::red()), IndexOutOfRangeException);
}

TEST(RenderComponentRegistry, RenderComponentsLoadByTypeName) {
    RenderComponents::Register();
    for (const char* type : {"Camera", "MeshFilter", "MeshRenderer", "SkinnedMeshRenderer", "Light", "ParticleSystem", "VirtualCamera"})
        EXPECT_TRUE(ComponentRegistry::Contains(type)) << type;
}

} // namespace
