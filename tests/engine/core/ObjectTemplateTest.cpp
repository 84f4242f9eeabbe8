/*
 * Builds object templates from JSON and checks the scene objects copied from them. A small
 * component registered by name stands in for a real one and records what it saw on creation.
 * Faults are caught at two stages: a description of the wrong shape yields no template, while a
 * component that cannot be created is logged and left out when a copy is made.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"

namespace engine::test
{
namespace
{
// A component whose creation callback looks for its sibling, to show that a copy is whole first.
struct Spinner : Component
{
    float speed = 0.0f;
    std::string label;
    bool sawChild = false;
    // A missing speed is an error on the reader, which keeps the component from being created; a
    // missing label just becomes "none".
    static void ReadFields(Spinner& self, base::FieldReader& fields)
    {
        self.speed = fields.RequiredFloat("speed");
        self.label = fields.String("label", "none");
    }
    void OnCreate() override { sawChild = GetSceneObject().FindChild("Blade") != nullptr; }
};

// Returns null and fills the error when the template is refused. The text itself must be valid
// JSON, since the parser throws on a syntax error before the template code sees it.
std::shared_ptr<ObjectTemplate> Make(const char* text, std::string& error)
{
    base::Result<std::shared_ptr<ObjectTemplate>> made =
        ObjectTemplate::FromJson(nlohmann::ordered_json::parse(text), "Test/Fan");
    error = made.error;
    return made ? *made.value : nullptr;
}

TEST(ObjectTemplate, CopiesCarryTheirFieldsChildrenAndPlacement)
{
    // Copies look the type up by name, so it must be registered first. Each test does this itself
    // and can therefore run alone.
    ComponentRegistry::Register<Spinner>("Spinner");
    World world;
    std::string error;
    const auto fan = Make(R"({"name": "Fan", "layer": 6, "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "Spinner", "speed": 2.5}],
        "children": [{"name": "Blade", "scale": [2, 1, 1], "active": false}]})",
                          error);
    ASSERT_TRUE(fan) << error;
    SceneObject* a = fan->Instantiate(nullptr);
    SceneObject* b = fan->Instantiate(a);
    for (SceneObject* copy : {a, b})
    {
        auto* spinner = copy->GetComponent<Spinner>();
        ASSERT_NE(spinner, nullptr);
        EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
        EXPECT_EQ(spinner->label, "none");
        EXPECT_TRUE(spinner->sawChild);
        EXPECT_EQ(copy->GetLayer(), 6);
        SceneObject* blade = copy->FindChild("Blade");
        ASSERT_NE(blade, nullptr);
        EXPECT_FALSE(blade->IsActiveSelf());
        EXPECT_FLOAT_EQ(blade->GetTransform().GetLocalScale().x, 2.0f);
    }
    // The parent's 90 degree turn takes the local offset (1, 2, 3) to (3, 2, -1), and its own x of
    // 1 makes 4.
    EXPECT_NEAR(b->GetTransform().GetPosition().x, 1.0f + 3.0f, 1e-4f); // (1,2,3) turned +90 about y from a
    EXPECT_EQ(b->GetParent(), a);
}

TEST(ObjectTemplate, MalformedDescriptionsAreRefusedAndBadComponentsLeftOut)
{
    ComponentRegistry::Register<Spinner>("Spinner");
    std::string error;
    EXPECT_FALSE(Make(R"({"components": {}})", error));
    EXPECT_NE(error.find("components"), std::string::npos);
    EXPECT_FALSE(Make(R"({"children": [{"components": [{"speed": 1}]}]})", error));
    // The nested component has no type, and the error gives the path to it, counted from zero.
    EXPECT_NE(error.find("children[0].components[0]"), std::string::npos);

    World world;
    const auto partial = Make(R"({"components": [{"type": "Nope"}, {"type": "Spinner"}, {"type": "Spinner", "speed": 1}]})", error);
    ASSERT_TRUE(partial);
    // Capturing starts after the template is made, so the messages checked below come from the
    // copying. Of the three components only the last has both a known type and its required speed.
    base::LogCapture log;
    SceneObject* copy = partial->Instantiate(nullptr);
    EXPECT_EQ(copy->GetComponents<Spinner>().size(), 1u);
    EXPECT_TRUE(log.Contains("unknown component type \"Nope\""));
    EXPECT_TRUE(log.Contains("components[1].speed: missing"));
}

} // namespace
} // namespace engine::test
