/*
 * Builds object trees from authored JSON templates, dumps them back, and feeds the loader files it
 * has to refuse. Patrol and Step describe their fields through VisitFields, which connects the
 * "fields" objects in the JSON to C++ members. A test authors a file, loads it by path,
 * instantiates it, and then inspects the tree or the DataFileException. Loaded templates are
 * cached by path, so tests that rewrite a file clear the cache between rounds.
 */
#include <random>

#include <gtest/gtest.h>

#include "Engine/Core/AssetDatabaseTesting.h"
#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Core/Transform.h"
#include "Support/RuntimeFixture.h"

using namespace engine;

namespace {
// Nested in Patrol's steps and visited field by field, so that an unknown key inside a list
// element can be reported with its index, as in steps[0].when.
struct Step {
    float at = 0.0f;
    std::string cue;
    void VisitFields(FieldVisitor& v) {
        Field(v, "at", at);
        Field(v, "cue", cue);
    }
};

class Patrol : public Behaviour {
    ENGINE_COMPONENT(Patrol)
public:
    float speed = 1.0f;
    Color tint = Color::white();
    std::vector<Step> steps;
    Handle<Transform> target;
    // In JSON a handle is the id of an object or component in the same file, or an id with a path
    // into a nested template.
    Handle<Patrol> partner;
    std::shared_ptr<SceneTemplate> spawn;
    // Stays at -1 until Awake copies speed into it. With the guard file it ends at 2.5; a 1.0
    // would mean that Awake ran before the fields were read.
    float speedAtAwake = -1.0f;
    // The names given here are the keys in the file, for reading as well as for dumping.
    // speedAtAwake is left out, so it doesn't appear in a dump and can't be set from a file.
    void VisitFields(FieldVisitor& v) override {
        Field(v, "speed", speed);
        Field(v, "tint", tint);
        Field(v, "steps", steps);
        Field(v, "target", target);
        Field(v, "partner", partner);
        Field(v, "spawn", spawn);
    }

protected:
    void Awake() override { speedAtAwake = speed; }
};

class SceneTemplates : public testing_support::AuthoredAssetsTest {
protected:
    // The cache is emptied before and after the test, since different tests author different text
    // under one path, such as Templates/Bad. Patrol has to be registered before a file can name it
    // as a component type.
    SceneTemplates() {
        AssetDatabaseTesting::ClearCache();
        ComponentRegistry::Register<Patrol>();
    }
    ~SceneTemplates() override { AssetDatabaseTesting::ClearCache(); }
};

// Canonical form: what Dump writes, so that a load and a dump give the file back.
const char* kGuard = R"({"objects": [{
  "id": 1, "name": "Guard", "active": true, "layer": 3, "tag": "Enemy",
  "position": [1.0, 2.0, 3.0], "rotation": [0.0, 0.0, 0.0, 1.0], "scale": [1.0, 2.0, 1.0],
  "components": [{"id": 2, "type": "Patrol", "enabled": false, "fields": {
      "speed": 2.5, "tint": [1.0, 0.5, 0.25, 1.0], "steps": [{"at": 0.5, "cue": "turn"}],
      "target": 3, "partner": 4, "spawn": null}}],
  "children": [{
    "id": 3, "name": "Hand", "active": false, "layer": 0, "tag": "Untagged",
    "position": [0.0, 1.0, 0.0], "rotation": [0.0, 0.0, 0.0, 1.0], "scale": [1.0, 1.0, 1.0],
    "components": [{"id": 4, "type": "Patrol", "enabled": true, "fields": {
        "speed": 1.0, "tint": [1.0, 1.0, 1.0, 1.0], "steps": [], "target": null, "partner": 2, "spawn": null}}],
    "children": []}]
}]})";
} // namespace

// The ids in kGuard run depth first: 1 is the guard, 2 its Patrol, 3 the Hand, 4 the Hand's
// Patrol. Dump has to number the tree the same way for the comparisons to hold, and a key added to
// its output has to be added to kGuard too.
TEST_F(SceneTemplates, RoundTripsWithReferencesAndAClonesDumpsTheSame) {
    Author("Templates/Guard", kGuard);
    auto guardTemplate = SceneTemplate::Load("Templates/Guard");
    SceneObject* guard = guardTemplate->Instantiate();
    Frame();

    auto* patrol = guard->GetComponent<Patrol>();
    SceneObject* hand = guard->Find("Hand");
    ASSERT_TRUE(patrol && hand);
    // Target 3 is the id of an object but fills a Transform handle, so it resolves to that
    // object's transform. Partner 4 points forward to a component that comes later in the file,
    // and partner 2 points back, so references can't depend on file order.
    EXPECT_EQ(patrol->target.get(), &hand->transform());
    EXPECT_EQ(patrol->partner.get(), hand->GetComponent<Patrol>());
    EXPECT_EQ(hand->GetComponent<Patrol>()->partner.get(), patrol);
    EXPECT_FLOAT_EQ(patrol->speedAtAwake, 2.5f) << "Awake runs once the fields are read";
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(guard->transform().localScale() == Vector3(1, 2, 1));

    // Compared as parsed JSON, so whitespace and the order of keys don't count.
    EXPECT_EQ(SceneTemplate::Dump(*guard), nlohmann::json::parse(kGuard));

    SceneObject* clone = SceneObject::Instantiate(*guard);
    auto cloneDump = SceneTemplate::Dump(*clone);
    // The clone's name is set back to the original's before comparing. Everything else, including
    // the ids its handles are dumped as, has to match untouched.
    cloneDump["objects"][0]["name"] = "Guard";
    EXPECT_EQ(cloneDump, nlohmann::json::parse(kGuard)) << "a loaded template and its clone are the same";
}

// The children are counted before and after a frame. A helper object waiting to be destroyed would
// show in the first count, and an instance lost along with it would show in the second.
TEST_F(SceneTemplates, AnInstanceIsItsParentsOnlyNewChildAtOnce) {
    Author("Templates/Guard", kGuard);
    SceneObject* post = SceneObject::Create("Post");
    SceneObject* guard = SceneTemplate::Load("Templates/Guard")->Instantiate(&post->transform());
    ASSERT_EQ(post->transform().childCount(), 1u) << "in the frame of the instantiation, before any destroy runs";
    EXPECT_EQ(&post->transform().GetChild(0), &guard->transform());
    Frame();
    EXPECT_EQ(post->transform().childCount(), 1u);
}

// Ids belong to one file: Post uses 1 to 6 while the nested Guard file has its own 1 to 4, and
// they don't clash. In Post, 3 is the nested Sentry, 4 a Patrol added to it, 5 the Hand inside it,
// and 6 a Patrol added to that Hand.
TEST_F(SceneTemplates, NestedTemplatesTakeOverridesAndAreReachedByPath) {
    Author("Templates/Guard", kGuard);
    Author("Templates/Post", R"({"objects": [{"id": 1, "name": "Post", "components": [
        {"id": 2, "type": "Patrol", "fields": {"target": {"id": 3, "path": "Hand"},
                                               "partner": {"id": 3, "path": "Hand", "component": "Patrol"},
                                               "spawn": "Templates/Guard"}}],
      "children": [{"id": 3, "template": "Templates/Guard", "name": "Sentry", "position": [5, 0, 0],
                    "components": [{"id": 4, "type": "Patrol", "fields": {"speed": 9, "partner": 6}}],
                    "parts": [{"path": "Hand", "id": 5, "layer": 16, "active": true,
                               "components": [{"id": 6, "type": "Patrol", "fields": {"target": 5}}]}]}]}]})");
    SceneObject* post = SceneTemplate::Load("Templates/Post")->Instantiate();
    SceneObject* sentry = post->Find("Sentry");
    ASSERT_NE(sentry, nullptr);
    EXPECT_TRUE(sentry->transform().localPosition() == Vector3(5, 0, 0));
    EXPECT_EQ(sentry->layer(), 3) << "what the nested file authored stays unless overridden";
    // The Patrol from the Guard file stays at index 0 and the one listed in Post is appended at
    // index 1, so speed 9 doesn't override the nested 2.5.
    ASSERT_EQ(sentry->GetComponents<Patrol>().size(), 2u) << "the nesting file adds components";
    EXPECT_FLOAT_EQ(sentry->GetComponents<Patrol>()[1]->speed, 9.0f);
    SceneObject* hand = sentry->Find("Hand");
    EXPECT_EQ(hand->layer(), 16) << "a part of the nested instance takes the nesting file's keys";
    EXPECT_TRUE(hand->activeSelf());
    ASSERT_EQ(hand->GetComponents<Patrol>().size(), 2u);
    // Target 5 works because the entry in "parts" gives the nested Hand an id in the outer file.
    EXPECT_EQ(hand->GetComponents<Patrol>()[1]->target.get(), &hand->transform());
    // Partner 6 names the added component itself, hence index 1 on both sides.
    EXPECT_EQ(sentry->GetComponents<Patrol>()[1]->partner.get(), hand->GetComponents<Patrol>()[1]);
    auto* patrol = post->GetComponent<Patrol>();
    // These two references carry id 3 and the path "Hand": the path is followed from the nested
    // instance, and "component" picks a component on the object found there.
    EXPECT_EQ(patrol->target.get(), &post->Find("Sentry/Hand")->transform());
    EXPECT_EQ(patrol->partner.get(), post->Find("Sentry/Hand")->GetComponent<Patrol>());
    ASSERT_NE(patrol->spawn, nullptr);
    // A plain string in a template field is an asset path. It gives a loaded template that can be
    // instantiated later, not an object in this tree.
    EXPECT_EQ(patrol->spawn->assetPath, "Templates/Guard");
}

TEST_F(SceneTemplates, BadFilesAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each case carries one mistake and the exact path that must be reported, with list positions
    // counted from 0. Among them are a reference to a missing id, misspelt keys, an id used twice,
    // a layer of 40, a speed of 1e300 that doesn't fit a float, a file nesting itself, and two
    // root objects.
    const Case cases[] = {
        {R"({"objects": [{"components": [{"type": "Patrol", "fields": {"target": 9}}]}]})", "objects[0].components[0].fields.target"},
        {R"({"objects": [{"components": [{"type": "Turret"}]}]})", "objects[0].components[0].type"},
        {R"({"objects": [{"components": [{"type": "Patrol", "fields": {"sped": 1}}]}]})", "objects[0].components[0].fields.sped"},
        {R"({"objects": [{"components": [{"type": "Patrol", "fields": {"steps": [{"at": 1, "when": 2}]}}]}]})",
         "objects[0].components[0].fields.steps[0].when"},
        {R"({"objects": [{"children": [{"nmae": "x"}]}]})", "objects[0].children[0].nmae"},
        {R"({"objects": [{"id": 1, "children": [{"id": 1}]}]})", "objects[0].children[0].id"},
        {R"({"objects": [{"components": [{"type": "Patrol", "fields": {"partner": {"id": 1, "path": "Nope"}}}]}]})",
         "objects[0].components[0].fields.partner"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Patrol", "fields": {"partner": 1}}]}], "extra": 1})", "extra"},
        {R"({"objects": [{"layer": 40}]})", "objects[0].layer"},
        {R"({"objects": [{"components": [{"type": "Patrol", "fields": {"speed": 1e300}}]}]})", "objects[0].components[0].fields.speed"},
        {R"({"objects": [{"children": [{"template": "Templates/Bad"}]}]})", "objects[0].children[0].template"},
        {R"({"objects": [{}, {}]})", "objects"},
        {R"({"objects": [{"children": [{"template": "Templates/Good", "parts": [{"path": "Nope"}]}]}]})",
         "objects[0].children[0].parts[0].path"},
        {R"({"objects": [{"children": [{"template": "Templates/Good", "parts": [{"path": "Arm", "name": "x"}]}]}]})",
         "objects[0].children[0].parts[0].name"},
    };
    // Used by the two "parts" cases. It has a child named Arm, so "Nope" fails on the path, while
    // "Arm" is found and the refusal falls on the "name" key.
    Author("Templates/Good", R"({"objects": [{"children": [{"name": "Arm"}]}]})");
    for (const Case& c : cases) {
        Author("Templates/Bad", c.json);
        // The same path is rewritten every round. A template cached from an earlier round would
        // hide the new text.
        AssetDatabaseTesting::ClearCache();
        // Loading and instantiating happen in one call, so a case passes whichever of the two
        // steps refuses it.
        ExpectRefused("Templates/Bad", [](const std::string& path) { SceneTemplate::Load(path)->Instantiate(); }, c.field);
    }
}

TEST_F(SceneTemplates, MalformedTruncatedAndHostileFilesAreRefusedNamingTheFile) {
    // The brackets opened here are closed again below, so the text is well-formed JSON and only
    // its depth of over 200 nested objects is out of the ordinary.
    std::string deep = R"({"objects": [{"children": [)";
    for (int i = 0; i < 200; ++i) deep += R"({"children": [)";
    for (int i = 0; i < 200; ++i) deep += "]}";
    deep += "]}]}";
    std::string huge = R"({"objects": [{"components": [{"type": "Patrol", "fields": {"steps": [)";
    // Room for 20 MiB is taken up front so that the loop doesn't keep reallocating. One step is 12
    // characters, so passing 17 MiB takes nearly 1.5 million of them.
    huge.reserve(20u << 20);
    while (huge.size() < (17u << 20)) huge += R"({"at": 1.0},)";
    // The empty step follows the last comma, and the brackets then close the list, the component
    // and the object. The text is valid JSON, which leaves its size as the reason to refuse it.
    huge += "{}]}}]}]}";
    // The shorter texts are a file cut after 120 characters, a mismatched bracket, a list where an
    // object belongs, and bytes that are not UTF-8. That last one is given its length of 3,
    // because it holds a zero byte at which a plain C string would end.
    for (const std::string& text : {std::string(kGuard).substr(0, 120), std::string("{\"objects\": [}"), std::string("[]"),
                                    std::string("\xff\xfe\x00", 3), deep, huge}) {
        Author("Templates/Bad", text);
        ExpectRefused("Templates/Bad", [](const std::string& path) { SceneTemplate::Load(path); }, "");
    }
    EXPECT_THROW(SceneTemplate::Load("../Outside"), DataFileException);
}

// A nests B and B nests A, so neither file is wrong by itself and the loop shows only when nesting
// is followed across files.
TEST_F(SceneTemplates, ATemplateThatContainsItselfIsRefused) {
    Author("Templates/A", R"({"objects": [{"children": [{"template": "Templates/B"}]}]})");
    Author("Templates/B", R"({"objects": [{"children": [{"template": "Templates/A"}]}]})");
    try {
        SceneTemplate::Load("Templates/A")->Instantiate();
        ADD_FAILURE() << "instantiated";
    } catch (const DataFileException& e) {
        EXPECT_NE(std::string(e.what()).find("contains itself"), std::string::npos) << e.what();
    }
    // Destroyed objects go when a frame runs, so the roots are checked after one.
    Frame();
    EXPECT_TRUE(runtime->activeScene().roots().empty()) << "the partly built tree is destroyed";
}

// Files changed at random (a character replaced, a piece cut out) instantiate or are refused
// naming the file; nothing else is thrown and the sanitizers see no bad read.
TEST_F(SceneTemplates, RandomlyChangedFilesInstantiateOrAreRefused) {
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(14);
    const std::string valid = kGuard;
    const std::string alphabet = "0123456789{}[]\",:-. aeiontz";
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        std::string text = valid;
        // One round in three cuts 1 to 20 characters, and erase stops at the end of the text if
        // fewer are left. The other rounds replace one character, which may change nothing that
        // matters, so a round may also succeed.
        if (i % 3 == 0) text.erase(random() % text.size(), 1 + random() % 20);
        else text[random() % text.size()] = alphabet[random() % alphabet.size()];
        Author("Templates/Changed", text);
        AssetDatabaseTesting::ClearCache();
        try {
            SceneTemplate::Load("Templates/Changed")->Instantiate();
        } catch (const DataFileException& e) {
            EXPECT_NE(std::string(e.what()).find("Changed.json"), std::string::npos);
            ++refused;
        }
        // Runs after refusals as well, so accepted trees get a frame and destroyed parts are
        // cleared before the next round.
        Frame();
    }
    // Guards against a loop that passes because its changes hardly ever damage the file: more than
    // 100 of the 300 rounds must be refused.
    EXPECT_GT(refused, 100);
}
