/*
 * Feeds JSON to components through their VisitFields and checks what arrives. The reader walks the
 * same field list a component declares, descends into vectors of nested structs, and turns object
 * ids into handles through a callback given by the caller. A value that does not fit raises an
 * exception carrying the file name and the path of the field.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Component.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/JsonFieldReader.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
struct Wave {
    int count = 1;
    float spacing = 2.0f;
    void VisitFields(FieldVisitor& v) {
        Field(v, "count", count);
        Field(v, "spacing", spacing);
    }
};

class Spawner : public Behaviour {
    ENGINE_COMPONENT(Spawner)
public:
    std::string label = "default";
    Vector3 offset{0, 0, 0};
    std::vector<Wave> waves;
    Handle<Transform> anchor;
    void VisitFields(FieldVisitor& v) override {
        Field(v, "label", label);
        Field(v, "offset", offset);
        Field(v, "waves", waves);
        Field(v, "anchor", anchor);
    }
};

using JsonFields = testing_support::RuntimeTest;
} // namespace

TEST_F(JsonFields, LoadsPresentFieldsAndKeepsDefaults) {
    auto* object = SceneObject::Create("spawner");
    auto* spawner = object->AddComponent<Spawner>();
    auto json = nlohmann::json::parse(R"({"offset": [1, 2, 3], "waves": [{"count": 4}, {"spacing": 0.5}], "anchor": 7})");
    // The callback maps an id from the JSON to a live object; returning null means the id is
    // unknown.
    JsonFieldReader reader(json, "level.json", "", [&](int id) -> Object* { return id == 7 ? &object->transform() : nullptr; });
    spawner->VisitFields(reader);
    EXPECT_EQ(spawner->label, "default");
    EXPECT_TRUE(spawner->offset == Vector3(1, 2, 3));
    ASSERT_EQ(spawner->waves.size(), 2u);
    EXPECT_EQ(spawner->waves[0].count, 4);
    // Defaults hold inside list elements too: the first wave gives only count 4, so its spacing
    // stays 2.0.
    EXPECT_FLOAT_EQ(spawner->waves[0].spacing, 2.0f);
    EXPECT_FLOAT_EQ(spawner->waves[1].spacing, 0.5f);
    EXPECT_EQ(spawner->anchor.get(), &object->transform());
}

TEST_F(JsonFields, BadFieldsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The two anchor cases fail differently: 99 resolves to nothing, while 1 resolves to the
    // spawner, which is not a Transform. In the waves case the first element is good, so the
    // reported path must carry the zero-based index 1.
    for (Case c : {Case{R"({"label": 3})", "label"}, Case{R"({"offset": [1, 2]})", "offset"},
                   Case{R"({"waves": [{"count": 1}, {"count": "many"}]})", "waves[1].count"},
                   Case{R"({"anchor": 99})", "anchor"}, Case{R"({"anchor": 1})", "anchor"}}) {
        auto* spawner = SceneObject::Create("s")->AddComponent<Spawner>();
        auto json = nlohmann::json::parse(c.json);
        JsonFieldReader reader(json, "level.json", "", [&](int id) -> Object* { return id == 1 ? spawner : nullptr; });
        try {
            spawner->VisitFields(reader);
            ADD_FAILURE() << c.json;
        } catch (const DataFileException& e) {
            EXPECT_EQ(e.File(), "level.json");
            EXPECT_EQ(e.Field(), c.field) << c.json;
        }
    }
}
