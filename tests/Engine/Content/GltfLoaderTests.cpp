/*
 * Feeds the glTF loader models built in memory and checks that a valid one loads while damaged
 * ones are refused with a DataFileException that names the file. Buffer holds the raw vertex, skin
 * and animation data, ModelJson describes those bytes in a complete glTF text with the data
 * embedded as base64, and the GltfFiles fixture loads such text under a fixed file name. Many of
 * the refused files are this same valid model with one value changed, cut short or altered at
 * random. The offsets in ModelJson must therefore keep matching the order in which Buffer writes
 * its parts.
 */
#include <cmath>
#include <cstring>
#include <fstream>
#include <cctype>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "Engine/Content/GltfLoader.h"
#include "Engine/Errors/Exceptions.h"
#include "tests/Engine/Content/ContentFixture.h"

using namespace engine;
using content_tests::ContentTest;

namespace {
// The buffer of a small valid skinned, animated model: its parts and where they start.
struct Buffer {
    float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The triangle uses three indices; the fourth pads the part to 8 bytes, so that the joints
    // start at 44 and the weights at 56, both multiples of four.
    std::uint16_t indices[4] = {0, 1, 2, 0};
    std::uint8_t joints[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Each vertex puts its full weight in the first of its four slots. With the zeros in joints,
    // this ties the whole triangle to joint 0, the only joint of the skin.
    float weights[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    float inverseBind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float times[2] = {0, 1};
    // Two quaternions in x, y, z, w order, one for each key time: no turn at 0 s and 90 degrees
    // about y at 1 s.
    float rotations[8] = {0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f};

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        auto put = [&out](const void* p, std::size_t n) {
            out.insert(out.end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
        };
        // The parts start at 0, 36, 44, 56, 104, 168 and 176, and the buffer ends at 208. The
        // buffer views in ModelJson repeat these numbers, so a change of size or order here must
        // be made there too.
        put(positions, 36), put(indices, 8), put(joints, 12), put(weights, 48), put(inverseBind, 64), put(times, 8), put(rotations, 32);
        return out;
    }
};

// Node 0 is the root, node 1 the bone that the skin and the animation refer to, and node 2 carries
// the skinned mesh. Accessor n reads view n, and the tests address both by these positions in
// their JSON pointers.
nlohmann::json ModelJson(const Buffer& buffer) {
    const auto bytes = buffer.Bytes();
    auto view = [](int offset, int length) { return nlohmann::json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}}; };
    // The component types are glTF's codes: 5126 for float, 5123 for unsigned short and 5121 for
    // unsigned byte.
    auto accessor = [](int view, int type, int count, const char* kind) {
        return nlohmann::json{{"bufferView", view}, {"componentType", type}, {"count", count}, {"type", kind}};
    };
    // glTF requires the bounds on a position accessor, so this one is built apart from the others.
    nlohmann::json position = accessor(0, 5126, 3, "VEC3");
    position["min"] = {0, 0, 0};
    position["max"] = {1, 1, 0};
    return {{"asset", {{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", {{{"nodes", {0}}}}},
            {"nodes", {{{"name", "Root"}, {"children", {1, 2}}}, {{"name", "Bone"}}, {{"name", "Skin"}, {"mesh", 0}, {"skin", 0}}}},
            {"meshes", {{{"name", "Tri"}, {"primitives", {{{"attributes", {{"POSITION", 0}, {"JOINTS_0", 2}, {"WEIGHTS_0", 3}}}, {"indices", 1}}}}}}},
            {"skins", {{{"joints", {1}}, {"inverseBindMatrices", 4}}}},
            {"animations", {{{"name", "Turn"},
                             {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}},
                             {"samplers", {{{"input", 5}, {"output", 6}}}}}}},
            {"accessors", {position, accessor(1, 5123, 3, "SCALAR"), accessor(2, 5121, 3, "VEC4"), accessor(3, 5126, 3, "VEC4"),
                           accessor(4, 5126, 1, "MAT4"), accessor(5, 5126, 2, "SCALAR"), accessor(6, 5126, 2, "VEC4")}},
            {"bufferViews", {view(0, 36), view(36, 6), view(44, 12), view(56, 48), view(104, 64), view(168, 8), view(176, 32)}},
            {"buffers", {{{"byteLength", bytes.size()}, {"uri", "data:application/octet-stream;base64," + content_tests::Base64(bytes)}}}}};
}

class GltfFiles : public ContentTest {
protected:
    // Goes through the loader's in-memory entry point, so no model file is written; the name given
    // here is the one that refusals must report.
    std::shared_ptr<Model> LoadText(const std::string& text) {
        return GltfLoader::LoadFromMemory(std::vector<std::uint8_t>(text.begin(), text.end()), "hostile.gltf", data.path(),
                                          data.path());
    }
    // Passes only if loading throws DataFileException. A file that loads is reported as a failure,
    // and an exception of another type is not caught here, so it fails the running test as well.
    void ExpectRefused(const std::string& text, const std::string& what) {
        try {
            LoadText(text);
            ADD_FAILURE() << what << ": loaded";
        } catch (const DataFileException& e) {
            EXPECT_EQ(e.File(), "hostile.gltf") << what;
            EXPECT_NE(std::string(e.what()).find("hostile.gltf"), std::string::npos) << what;
        }
    }
};
} // namespace

// The baseline for the refusal tests: because the unchanged model loads, a refusal of an edited
// copy comes from the edit. The clip's path leaves out the root's own name, and its length is the
// last key time, 1 s.
TEST_F(GltfFiles, ASmallSkinnedAnimatedModelLoads) {
    auto model = LoadText(ModelJson(Buffer()).dump());
    ASSERT_EQ(model->meshes.size(), 1u);
    EXPECT_EQ(model->meshes[0]->boneWeights().size(), 3u);
    EXPECT_EQ(model->meshes[0]->bindposes().size(), 1u);
    ASSERT_EQ(model->clips.size(), 1u);
    EXPECT_EQ(model->clips[0]->bones[0].path, "Bone");
    EXPECT_FLOAT_EQ(model->clips[0]->length, 1.0f);
}

TEST_F(GltfFiles, MalformedTruncatedAndHostileFilesAreRefusedNamingTheFile) {
    // One change to the JSON: the pointer names the place and the value replaces what is there. A
    // member that does not exist yet, such as byteStride or sparse, is created by the assignment.
    struct Edit {
        const char* what;
        const char* pointer;
        nlohmann::json value;
    };
    // The values are chosen against the valid model. For example, 1000 positions of 12 bytes need
    // 12000 bytes where the view has 36, a stride of 4 is less than those 12 bytes, and joints 1
    // and 0 ask for two bind poses where accessor 4 holds one.
    const std::vector<Edit> edits = {
        {"an accessor longer than its view", "/accessors/0/count", 1000},
        {"an accessor of four billion elements", "/accessors/0/count", 4294967295u},
        {"a view beyond its buffer", "/bufferViews/0/byteOffset", 100000},
        {"a view longer than its buffer", "/bufferViews/6/byteLength", 4096},
        {"a stride shorter than an element", "/bufferViews/0/byteStride", 4},
        {"a misaligned accessor", "/accessors/0/byteOffset", 1},
        {"a missing view", "/accessors/1/bufferView", 99},
        {"a missing accessor", "/meshes/0/primitives/0/indices", 42},
        {"a missing material", "/meshes/0/primitives/0/material", 3},
        {"positions that are not floats", "/accessors/0/componentType", 5121},
        {"lines instead of triangles", "/meshes/0/primitives/0/mode", 1},
        {"a sparse accessor", "/accessors/0/sparse", {{"count", 1}, {"indices", {{"bufferView", 1}, {"componentType", 5123}}}, {"values", {{"bufferView", 0}}}}},
        {"a node listed twice as a child", "/nodes/0/children", {1, 1}},
        {"a cycle of nodes", "/nodes/1/children", {0}},
        {"a child that does not exist", "/nodes/0/children", {1, 7}},
        {"a mesh that does not exist", "/nodes/2/mesh", 5},
        {"a joint that does not exist", "/skins/0/joints", {9}},
        {"fewer bind poses than joints", "/skins/0/joints", {1, 0}},
        {"a sampler that does not exist", "/animations/0/channels/0/sampler", 3},
        {"an animated node that does not exist", "/animations/0/channels/0/target/node", 30},
        {"rotations read from a vector track", "/animations/0/samplers/0/output", 0},
        {"a buffer outside the assets folder", "/buffers/0/uri", "../../../../../../etc/passwd"},
        {"a missing buffer file", "/buffers/0/uri", "missing.bin"},
        {"a node scale of the wrong size", "/nodes/1/scale", {1, 2}},
    };
    for (const auto& edit : edits) {
        // Built anew for each edit, so that the faults do not pile up and each refusal belongs to
        // one change.
        nlohmann::json file = ModelJson(Buffer());
        file[nlohmann::json::json_pointer(edit.pointer)] = edit.value;
        ExpectRefused(file.dump(), edit.what);
    }

    struct Bytes {
        const char* what;
        void (*change)(Buffer&);
    };
    // These faults lie in the binary data while the JSON stays valid, so the loader has to look at
    // the values themselves: index 7 points past three vertices, and joint 3 is named where the
    // skin has only joint 0.
    const Bytes bytes[] = {
        {"an index outside the vertices", [](Buffer& b) { b.indices[2] = 7; }},
        {"a joint the skin does not have", [](Buffer& b) { b.joints[4] = 3; }},
        {"a position that is no number", [](Buffer& b) { b.positions[4] = std::numeric_limits<float>::quiet_NaN(); }},
        {"a negative weight", [](Buffer& b) { b.weights[0] = -1.0f; }},
        {"key times that go back", [](Buffer& b) { b.times[1] = -1.0f; }},
    };
    for (const auto& change : bytes) {
        Buffer buffer;
        change.change(buffer);
        ExpectRefused(ModelJson(buffer).dump(), change.what);
    }

    const std::string valid = ModelJson(Buffer()).dump();
    // Well-formed JSON whose brackets all close; what makes it hostile is the 500 nested arrays.
    std::string deep = R"({"asset": {"version": "2.0"}, "extras": )";
    for (int i = 0; i < 500; ++i) deep += "[";
    for (int i = 0; i < 500; ++i) deep += "]";
    deep += "}";
    ExpectRefused(valid.substr(0, valid.size() / 2), "a truncated file");
    ExpectRefused(deep, "deep nesting");
    ExpectRefused("glTF\x02\x00\x00\x00\xff\xff\xff\x7f", "a truncated binary file");
    // The explicit length keeps the three zero bytes, at which a plain C string would end.
    ExpectRefused(std::string("\0\0\0", 3), "no JSON at all");
}

// A malformed model is refused by the position of its fault: the glTF reader's own message quotes
// the text it stopped at, which may be a key.
TEST_F(GltfFiles, AMalformedModelIsRefusedWithoutItsText) {
    // The text stops inside a string value, so the parser fails just after reading the part that
    // must not appear in the message.
    const std::string json = R"({"asset": {"version": "2.0"}, "extras": {"key": "sk-live-0123 )";
    std::string binary = "glTF";
    const auto put32 = [&binary](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) binary += static_cast<char>(v >> (8 * i) & 0xff);
    };
    // The binary header in little-endian order: version 2, the total length and the length of the
    // JSON chunk. The 20 counts 12 bytes of file header and 8 of chunk header.
    put32(2), put32(static_cast<std::uint32_t>(20 + json.size())), put32(static_cast<std::uint32_t>(json.size()));
    binary += "JSON" + json;
    for (const auto& [what, text] : {std::pair{"text", json}, std::pair{"binary", binary}}) {
        try {
            LoadText(text);
            ADD_FAILURE() << what << ": loaded";
        } catch (const DataFileException& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.File(), "hostile.gltf") << what;
            EXPECT_NE(message.find("line 1, column"), std::string::npos) << what << ": " << message;
            EXPECT_EQ(message.find("sk-live"), std::string::npos) << what << ": " << message;
        }
    }
}

// A path that leaves the assets folder and a model that is missing both throw from the loader,
// while asking the asset database for an unknown part of an existing model gives null.
TEST_F(GltfFiles, ModelPathsStayInsideTheAssetsFolder) {
    EXPECT_THROW(GltfLoader::Load("../Outside"), DataFileException);
    EXPECT_THROW(GltfLoader::Load("/etc/passwd"), DataFileException);
    EXPECT_THROW(GltfLoader::Load("Models/Missing"), DataFileException);
    EXPECT_EQ(AssetDatabase::Load<Mesh>("Models/Player#NoSuchMesh"), nullptr);
}

// Files changed at random, digits of the JSON (indices, counts, offsets) and bytes of the buffer,
// either load or are refused naming the file; under the sanitizers nothing reads outside a buffer.
TEST_F(GltfFiles, RandomlyChangedFilesLoadOrAreRefused) {
    // The fixed seed gives the same 400 files on every run, so a failure can be repeated.
    std::mt19937 random(14);
    const std::string valid = ModelJson(Buffer()).dump();
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        std::string text;
        if (i % 2 == 0) {
            text = valid;
            for (int k = 0; k < 3; ++k) {
                // Picks a random place and moves on to the next digit; if none follows, this
                // change is dropped. The digit may also belong to a name or the base64 text, and a
                // new leading zero, such as 36 turned into 06, makes the JSON itself invalid.
                std::size_t at = random() % text.size();
                while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
                if (at < text.size()) text[at] = static_cast<char>('0' + random() % 10);
            }
        } else {
            Buffer buffer;
            // Changes the bytes before they are encoded, so the base64 and the JSON around them
            // stay well formed and only the data is damaged.
            auto* bytes = reinterpret_cast<std::uint8_t*>(&buffer);
            for (int k = 0; k < 4; ++k) bytes[random() % sizeof(Buffer)] = static_cast<std::uint8_t>(random());
            text = ModelJson(buffer).dump();
        }
        // Instantiating is part of the trial, since a file that loads must also be usable. Only
        // DataFileException counts as a refusal; any other exception fails the test.
        try {
            LoadText(text)->Instantiate();
        } catch (const DataFileException& e) {
            EXPECT_EQ(e.File(), "hostile.gltf");
            ++refused;
        }
        Frame();
    }
    // Guards the test itself: if almost every changed file loaded, the changes would not be
    // reaching the loader's checks.
    EXPECT_GT(refused, 50);
}
