#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Math/Color.h"

namespace engine {

/// A 2D image in memory: width x height pixels of RGBA8, stored row by row from the top row
/// down (the order PNG files hold them). Held by std::shared_ptr and shared between materials;
/// the renderer uploads it to the GPU on first use and again after each change (`version()`).
/// Game thread.
class Texture : public Asset {
public:
    /// An empty texture (0 x 0).
    Texture() = default;
    /// A `width` x `height` texture filled with `fill`; throws ArgumentOutOfRangeException("width"
    /// or "height") when either is negative.
    Texture(int width, int height, Color fill = Color::white());

    /// Reads a PNG (or any image stb reads) from `path`; throws DataFileException naming the file
    /// when it is missing or cannot be decoded. The name is the file's stem.
    static std::shared_ptr<Texture> LoadFromFile(const std::filesystem::path& path);
    /// LoadFromFile, or, when that fails, the error logged (naming the file) and Placeholder()
    /// returned so that the game goes on with a visibly wrong surface.
    static std::shared_ptr<Texture> LoadOrPlaceholder(const std::filesystem::path& path);
    /// Decodes an encoded image held in memory; `sourceName` names it in the error
    /// (DataFileException) when the bytes cannot be decoded.
    static std::shared_ptr<Texture> LoadFromMemory(const std::uint8_t* bytes, std::size_t size,
                                                   const std::string& sourceName);
    /// A texture from raw RGBA8 pixels, top row first; throws ArgumentException("pixels") unless
    /// `pixels` holds exactly width * height * 4 bytes.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> pixels);
    /// The shared stand-in drawn for a texture that could not be loaded: a 2 x 2 magenta and
    /// black checker, impossible to miss on screen.
    static std::shared_ptr<Texture> Placeholder();

    /// Width in pixels.
    int width() const noexcept { return _width; }
    /// Height in pixels.
    int height() const noexcept { return _height; }
    /// The pixels, 4 bytes (r, g, b, a) each, top row first; width() * height() * 4 bytes.
    const std::vector<std::uint8_t>& pixels() const noexcept { return _pixels; }
    /// The pixel at column `x`, row `y` (row 0 at the top); throws IndexOutOfRangeException outside.
    Color GetPixel(int x, int y) const;
    /// Sets one pixel (components clamped to [0, 1]); throws IndexOutOfRangeException outside.
    void SetPixel(int x, int y, Color color);
    /// Replaces every pixel; throws ArgumentException("pixels") unless it holds width*height*4 bytes.
    void SetPixels(std::vector<std::uint8_t> pixels);
    /// Counts changes to the pixels, so that the renderer re-uploads a changed texture.
    std::uint32_t version() const noexcept { return _version; }

    /// Writes the texture as a PNG file at `path`; throws DataFileException naming the file when
    /// it cannot be written.
    void SavePng(const std::filesystem::path& path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::uint32_t _version = 0;
};

} // namespace engine
