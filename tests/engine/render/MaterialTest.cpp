/*
 * Checks materials as a set of named, typed properties on top of a shader, and the lookup of the
 * shaders themselves. Properties set in code and properties read from JSON are checked through the
 * same getters. A getter asked for a missing name or the wrong kind gives a fallback, while a bad
 * description leaves an error in the FieldReader. Shaders are shared by name, whereas a cloned
 * material goes its own way.
 */
#include <gtest/gtest.h>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::test
{
namespace
{
TEST(Material, PropertiesAreSetAndReadByNameAndKind)
{
    Material ground(Shader::Find("Ground"));
    ground.SetColor("_BaseColor", {0.1f, 0.2f, 0.3f, 1.0f});
    ground.SetFloat("_TileSize", 4.0f);
    ground.SetVector("_Offset", {1, 2, 3, 0});
    auto gradient = std::make_shared<Texture>(1, 100);
    ground.SetTexture("_Gradient_Texture", gradient);

    EXPECT_EQ(ground.GetColor("_BaseColor"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(ground.GetFloat("_TileSize"), 4.0f);
    EXPECT_EQ(ground.GetVector("_Offset"), glm::vec4(1, 2, 3, 0));
    EXPECT_EQ(ground.GetTexture("_Gradient_Texture"), gradient);
    // Unset names and names of another kind give the fallback.
    EXPECT_EQ(ground.GetColor("_AdditionalColor", glm::vec4(0.5f)), glm::vec4(0.5f));
    // The name exists but holds a colour, so the caller's fallback of -1 comes back and no
    // component of the colour does.
    EXPECT_EQ(ground.GetFloat("_BaseColor", -1.0f), -1.0f);
    EXPECT_EQ(ground.GetTexture("_TileSize"), nullptr);
    EXPECT_TRUE(ground.HasProperty("_Offset"));

    // A property set again as another kind takes the new kind.
    ground.SetFloat("_BaseColor", 2.0f);
    EXPECT_EQ(ground.GetFloat("_BaseColor"), 2.0f);
    // A name holds one value at a time: setting the float dropped the colour, which now reads as
    // the fallback.
    EXPECT_EQ(ground.GetColor("_BaseColor", glm::vec4(0)), glm::vec4(0));
}

TEST(Material, ChangesGrowTheVersionAndClonesAreIndependent)
{
    // Made without a shader, a material gets "Lit".
    auto shared = std::make_shared<Material>();
    EXPECT_EQ(shared->GetShader()->GetName(), "Lit");
    shared->SetMainColor({1, 0, 0, 1});
    // Taken after the first colour is set, so the comparison at the end measures only later
    // changes. It asks for a greater version, not for a step of one.
    const std::uint64_t version = shared->GetVersion();
    const std::shared_ptr<Material> copy = shared->Clone();
    copy->SetMainColor({0, 1, 0, 1});
    EXPECT_EQ(shared->GetMainColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(copy->GetMainColor(), glm::vec4(0, 1, 0, 1));
    // A clone is a material of its own, with its own id, however alike the contents are.
    EXPECT_NE(copy->GetId(), shared->GetId());
    shared->SetFloat("_Glow", 1.0f);
    EXPECT_GT(shared->GetVersion(), version);
}

TEST(Material, TransparencyAndQueueFollowTheShaderUnlessSet)
{
    Material lit;
    Material sprite(Shader::Find("Sprite"));
    EXPECT_FALSE(lit.IsTransparent());
    EXPECT_EQ(lit.GetRenderQueue(), 2000);
    EXPECT_TRUE(sprite.IsTransparent());
    EXPECT_EQ(sprite.GetRenderQueue(), 3000);
    lit.SetTransparent(true);
    EXPECT_TRUE(lit.IsTransparent());
    // 2500 lies between the two defaults of 2000 and 3000, so it can only come from this call.
    lit.SetRenderQueue(2500);
    EXPECT_EQ(lit.GetRenderQueue(), 2500);
}

TEST(Material, ReadsItsAuthoredDescription)
{
    const auto json = nlohmann::ordered_json::parse(R"({"shader": "Ground", "transparent": false,
        "properties": {"_BaseColor": "#FF000080", "_AdditionalColor": [0, 0, 1, 1], "_TileSize": 3,
                       "_Offset": [1, 2]}})");
    base::FieldReader fields(json, "Materials/Ground");
    const std::shared_ptr<Material> material = Material::FromFields(fields);
    ASSERT_TRUE(fields.Ok()) << fields.Error();
    EXPECT_EQ(material->GetShader()->GetName(), "Ground");
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(material->GetColor("_BaseColor").a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(material->GetColor("_AdditionalColor"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(material->GetFloat("_TileSize"), 3.0f);
    // Two numbers are enough for a vector; the missing z and w become 0.
    EXPECT_EQ(material->GetVector("_Offset"), glm::vec4(1, 2, 0, 0));
}

TEST(Material, BadDescriptionsNameTheField)
{
    struct Case
    {
        const char* json;
        const char* fragment;
    };
    // In order: an unknown shader, a texture that cannot be found, a boolean, which is no kind of
    // property, and a list where named properties belong. Each error must name the field, so that
    // an author can find it.
    const Case cases[] = {
        {R"({"shader": "Chrome"})", "shader"},
        {R"({"properties": {"_MainTex": "Textures/Nowhere"}})", "_MainTex"},
        {R"({"properties": {"_Flag": true}})", "_Flag"},
        {R"({"properties": [1, 2]})", "properties"},
    };
    base::LogCapture log;
    for (const Case& c : cases)
    {
        const auto json = nlohmann::ordered_json::parse(c.json);
        base::FieldReader fields(json, "Materials/Bad");
        // The returned material is ignored on purpose: the reader's error state is what counts.
        Material::FromFields(fields);
        EXPECT_FALSE(fields.Ok()) << c.json;
        EXPECT_NE(fields.Error().find(c.fragment), std::string::npos) << fields.Error();
    }
}

TEST(Shader, BuiltinsAreSharedAndUnknownNamesAreRefused)
{
    for (const std::string& name : Shader::BuiltinNames())
    {
        const std::shared_ptr<Shader> shader = Shader::Find(name);
        ASSERT_TRUE(shader) << name;
        // Compares pointers: a second lookup must give the same shader object, not an equal one.
        EXPECT_EQ(Shader::Find(name), shader);
        EXPECT_NE(shader->GetVertexSource().find("#version 300 es"), std::string::npos);
    }
    // Defaults are stored as vectors, so a single number such as the tile size sits in x.
    EXPECT_EQ(Shader::Find("Ground")->GetDefaults().at("_TileSize").x, 2.0f);
    // Must exist before the failing lookup, or its message would not be captured.
    base::LogCapture log;
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Nope"));
}

} // namespace
} // namespace engine::test
