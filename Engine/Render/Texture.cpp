/*
 * Builds RGBA8 images from files, memory or raw bytes, and reads, edits and saves them. Both
 * loaders go through Decode, which turns encoded bytes into four-channel pixels and hands them to
 * FromPixels. Failures travel as DataFileException, which LoadOrPlaceholder turns into a log line
 * and the shared checker. Edits made through SetPixel and SetPixels raise the version, so a holder
 * of an older copy can tell that it is stale.
 */
#include "Engine/Render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Engine/Core/Log.h"
#include "Engine/Errors/Exceptions.h"

namespace engine {
namespace {
std::uint8_t ToByte(float value) {
    // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The
    // clamp keeps the result within a byte.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::shared_ptr<Texture> Decode(const std::uint8_t* bytes, std::size_t size, const std::string& source) {
    // stb takes the length as an int, so a larger size has to be refused before the cast below.
    if (size == 0 || size > static_cast<std::size_t>(INT32_MAX))
        throw DataFileException(source, "", size == 0 ? "the image file is empty" : "the image file is too large");
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; the copy of width * height
    // * 4 bytes relies on it.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        throw DataFileException(source, "", std::string("cannot decode the image (") + (reason ? reason : "unknown") + ")");
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return Texture::FromPixels(width, height, std::move(pixels));
}
} // namespace

Texture::Texture(int width, int height, Color fill) {
    if (width < 0) throw ArgumentOutOfRangeException("width", "A texture cannot have a negative width.");
    if (height < 0) throw ArgumentOutOfRangeException("height", "A texture cannot have a negative height.");
    _width = width;
    _height = height;
    _pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const std::uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < _pixels.size(); ++i) _pixels[i] = rgba[i % 4];
}

std::shared_ptr<Texture> Texture::LoadFromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataFileException(path.string(), "", "the image file is missing or cannot be read");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = Decode(bytes.data(), bytes.size(), path.string());
    texture->name = path.stem().string();
    return texture;
}

std::shared_ptr<Texture> Texture::LoadOrPlaceholder(const std::filesystem::path& path) {
    try {
        return LoadFromFile(path);
    } catch (const DataFileException& e) {
        Debug::LogError(std::string("Texture not loaded, drawing the placeholder: ") + e.what());
        return Placeholder();
    }
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const std::uint8_t* bytes, std::size_t size, const std::string& sourceName) {
    auto texture = Decode(bytes, size, sourceName);
    texture->name = sourceName;
    return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> pixels) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->SetPixels(std::move(pixels));
    // SetPixels has just counted a change; a new texture starts from 0 again.
    texture->_version = 0;
    return texture;
}

std::shared_ptr<Texture> Texture::Placeholder() {
    // Built on the first call, then the same object goes to every caller, so an edit to it would
    // show wherever it is drawn.
    static const std::shared_ptr<Texture> placeholder = [] {
        auto t = FromPixels(2, 2, {255, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 255});
        t->name = "Placeholder";
        return t;
    }();
    return placeholder;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) throw IndexOutOfRangeException("Pixel outside the texture.");
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) throw IndexOutOfRangeException("Pixel outside the texture.");
    // Rows are packed without padding: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    ++_version;
}

void Texture::SetPixels(std::vector<std::uint8_t> pixels) {
    // Checked before the move, so a refused array leaves the pixels and the version as they were.
    if (pixels.size() != static_cast<std::size_t>(_width) * _height * 4)
        throw ArgumentException("pixels", "The pixel array must hold width * height * 4 bytes.");
    _pixels = std::move(pixels);
    ++_version;
}

void Texture::SavePng(const std::filesystem::path& path) const {
    // An empty image is refused before stb is called; the last argument to stb is the row stride
    // in bytes.
    if (_width == 0 || _height == 0 ||
        !stbi_write_png(path.string().c_str(), _width, _height, 4, _pixels.data(), _width * 4))
        throw DataFileException(path.string(), "", "cannot write the PNG file");
}

} // namespace engine
