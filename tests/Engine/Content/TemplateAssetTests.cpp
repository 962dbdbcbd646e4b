/*
 * Instantiates object templates from files and from inline JSON, then checks the trees, fields and
 * injected scopes that come out. The fixture registers the component types first, because a
 * template names its components by type string. Two small installers and a consumer exercise the
 * scope: template fields fill the installers, the object's context runs them, and the consumer
 * receives what they bound. Other tests read curves and clips out of fields, or write built trees
 * back to JSON to compare them.
 */
#include "Engine/Animation/AnimationComponents.h"
#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Animation/ClipTransition.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Engine/Timeline/TimelineTransition.h"
#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Core/ComponentRegistry.h"
#include "Engine/Core/FieldVisitor.h"
#include "Engine/Core/SceneTemplate.h"
#include "Engine/Inject/DiContainer.h"
#include "Engine/Inject/Injector.h"
#include "Engine/Inject/Installer.h"
#include "Engine/Inject/ObjectContext.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Engine/Content/ContentFixture.h"

using namespace engine;

namespace {
struct Stride {
    float length = 0.0f;
};

// Binds the enemy's own stride into its object scope.
class StrideInstaller : public Installer {
    ENGINE_COMPONENT(StrideInstaller)
public:
    // The default differs from the 0.8 in the test's JSON, so finding 0.8 in the scope shows that
    // the field was read before the binding was made.
    float length = 0.5f;
    void VisitFields(FieldVisitor& v) override { Field(v, "length", length); }
    // The Stride is built here from the current length, so the fields have to be loaded before
    // this runs; a later change to length does not reach the bound object.
    void InstallBindings() override { container().Bind<Stride>().FromInstance(std::make_shared<Stride>(Stride{length})); }
};

// Takes the stride and the animation player from its object's scope.
class Walker : public Behaviour, public Injectable {
    ENGINE_COMPONENT(Walker)
public:
    std::shared_ptr<Stride> stride;
    Handle<AnimationPlayer> player;
    void InjectFields(Injector& inject) override { inject(stride), inject(player); }
};

// Binds a player that already exists in the hierarchy instead of creating one; the handle has to
// be resolved from the template before InstallBindings reads it.
class PlayerScopeInstaller : public Installer {
    ENGINE_COMPONENT(PlayerScopeInstaller)
public:
    Handle<AnimationPlayer> player;
    void VisitFields(FieldVisitor& v) override { Field(v, "player", player); }
    void InstallBindings() override { container().Bind<AnimationPlayer>().FromInstance(player.get()); }
};

class Templates : public content_tests::ContentTest {
protected:
    Templates() {
        AnimationComponents::Register();
        TimelineAsset::RegisterLoader();
        // The unary plus turns each captureless lambda into a plain function pointer, which gives
        // the braced list one element type; the bare lambdas have different types and the loop
        // would not compile.
        for (auto registerType : {+[] { ComponentRegistry::Register<BoxCollider>(); }, +[] { ComponentRegistry::Register<CapsuleCollider>(); },
                                  +[] { ComponentRegistry::Register<MeshCollider>(); }, +[] { ComponentRegistry::Register<Rigidbody>(); },
                                  +[] { ComponentRegistry::Register<CharacterController>(); },
                                  +[] { ComponentRegistry::Register<ObjectContext>(); }, +[] { ComponentRegistry::Register<StrideInstaller>(); },
                                  +[] { ComponentRegistry::Register<PlayerScopeInstaller>(); }, +[] { ComponentRegistry::Register<Walker>(); }})
            registerType();
    }
};
} // namespace

TEST_F(Templates, ThePlayerBodyCarriesItsModelAnimationPlayerAndBladeCollider) {
    SceneObject* player = SceneTemplate::Load("Templates/Player")->Instantiate();
    EXPECT_TRUE(player->CompareTag("Player"));
    EXPECT_NE(player->GetComponent<CharacterController>(), nullptr);
    // The template root and the model below it are separate objects: the tag and the controller
    // sit on the root, the animation player on the model.
    SceneObject* model = player->Find("Player");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->GetComponent<AnimationPlayer>(), nullptr);
    // The path is relative to the model and names each bone in turn, so renaming or reparenting
    // one of these bones breaks the lookup.
    SceneObject* blade = model->Find("Hips/Spine/Chest/UpperArmR/LowerArmR/HandR/Sword/Blade");
    ASSERT_NE(blade, nullptr);
    auto* collider = blade->GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_EQ(blade->layer(), 16) << "the hit-trigger layer";
}

TEST_F(Templates, AnEnemyWalksByItsClipAndTakesItsScopeFromItsObjectContext) {
    // A level-like file nests the engine's enemy body and adds the enemy's own scope.
    testing_support::TempFolder scratch;
    // Installer ids 3 and 4 point at components of this same JSON. The animation player comes from
    // the nested template and has no id here, so it is addressed as object 1, then the child path
    // Grunt, then the component type.
    const auto json = nlohmann::json::parse(R"({"objects": [{"id": 1, "template": "Templates/Enemies/Grunt",
        "components": [{"id": 2, "type": "ObjectContext", "fields": {"installers": [3, 4]}},
                       {"id": 3, "type": "StrideInstaller", "fields": {"length": 0.8}},
                       {"id": 4, "type": "PlayerScopeInstaller", "fields": {"player": {"id": 1, "path": "Grunt", "component": "AnimationPlayer"}}},
                       {"id": 5, "type": "Walker"}]}]})");
    SceneObject* enemy = SceneTemplate::FromJson(json, "enemy.json")->Instantiate();
    // Nothing is bound in this outer container, so the stride and the player that reach the walker
    // have to come from the enemy's own context.
    auto scene = std::make_shared<DiContainer>();
    scene->InjectHierarchy(*enemy);
    auto* walker = enemy->GetComponent<Walker>();
    ASSERT_TRUE(walker->injected());
    EXPECT_FLOAT_EQ(walker->stride->length, 0.8f);
    auto* animation = enemy->Find("Grunt")->GetComponent<AnimationPlayer>();
    EXPECT_EQ(walker->player.get(), animation);

    auto walk = AssetDatabase::Load<AnimationClip>("Models/Grunt#Walk");
    ASSERT_NE(walk, nullptr);
    Transform& thigh = enemy->Find("Grunt/Hips/UpperLegR")->transform();
    // A copy taken before playback; thigh is a reference, so reading it after the frames gives the
    // animated rotation.
    const Quaternion rest = thigh.localRotation();
    animation->Play(walk);
    Frames(15);
    EXPECT_GT(Quaternion::Angle(rest, thigh.localRotation()), 5.0f) << "the walk swings the legs";
}

namespace {
// A component with the authored kinds that come from other libraries: a curve, a clip transition
// naming a clip inside a model, and a timeline transition naming a timeline file.
class Motion : public Behaviour {
    ENGINE_COMPONENT(Motion)
public:
    AnimationCurve forward;
    ClipTransition transition;
    TimelineTransition timeline;
    void VisitFields(FieldVisitor& v) override {
        Field(v, "forward", forward);
        Field(v, "transition", transition);
        Field(v, "timeline", timeline);
    }
};
} // namespace

TEST_F(Templates, FieldsHoldCurvesTransitionsOfClipsInsideModelsAndTimelines) {
    ComponentRegistry::Register<Motion>();
    const auto json = nlohmann::json::parse(R"({"objects": [{"components": [{"type": "Motion", "fields": {
        "forward": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 2}]},
        "transition": {"clip": "Models/Player#Combo1", "fadeDuration": 0.1, "speed": 1.5}}}]}]})");
    SceneObject* object = SceneTemplate::FromJson(json, "motion.json")->Instantiate();
    auto* motion = object->GetComponent<Motion>();
    EXPECT_FLOAT_EQ(motion->forward.Evaluate(0.5f), 2.0f);
    EXPECT_EQ(motion->transition.clip(), AssetDatabase::Load<AnimationClip>("Models/Player#Combo1"));
    EXPECT_FLOAT_EQ(motion->transition.speed(), 1.5f);
    const auto dump = SceneTemplate::Dump(*object)["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(dump["transition"]["clip"], "Models/Player#Combo1") << "a clip inside a model is written back by name";
    EXPECT_EQ(dump["forward"]["keys"].size(), 2u);

    auto bad = json;
    // The double braces make a JSON object with one key; single braces would make an array of two
    // strings.
    bad["objects"][0]["components"][0]["fields"]["timeline"] = {{"asset", "Timelines/Missing"}};
    try {
        SceneTemplate::FromJson(bad, "motion.json")->Instantiate();
        ADD_FAILURE() << "instantiated";
    } catch (const DataFileException& e) {
        EXPECT_EQ(e.Field(), "objects[0].components[0].fields.timeline.asset");
    }
    // Starts again from the good JSON so that the unknown clip name is the single fault.
    bad = json;
    bad["objects"][0]["components"][0]["fields"]["transition"]["clip"] = "Models/Player#Moonwalk";
    EXPECT_THROW(SceneTemplate::FromJson(bad, "motion.json")->Instantiate(), DataFileException);
}

// Every engine-level template survives a dump: loading what the dump wrote builds the same tree,
// bones, meshes, materials and colliders included, and so does a clone of it.
TEST_F(Templates, EveryEngineTemplateDumpsToAFileThatBuildsTheSameTree) {
    for (const char* path : {"Templates/Player", "Templates/Enemies/Grunt", "Templates/Props/Barrel", "Templates/Stage/Tile",
                             "Templates/Goal"}) {
        SCOPED_TRACE(path);
        SceneObject* first = SceneTemplate::Load(path)->Instantiate();
        const auto dump = SceneTemplate::Dump(*first);
        SceneObject* second = SceneTemplate::FromJson(dump, std::string(path) + " dump")->Instantiate();
        EXPECT_EQ(SceneTemplate::Dump(*second), dump);
        auto clone = SceneTemplate::Dump(*SceneObject::Instantiate(*first));
        // A clone's root name gets a suffix, so it is set back before the comparison; the rest has
        // to match the dump as it is.
        clone["objects"][0]["name"] = dump["objects"][0]["name"];
        EXPECT_EQ(clone, dump);
    }
}
