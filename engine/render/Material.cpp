/*
 * Builds materials from JSON or code and stores their properties by name, each with one kind and
 * one value. Load looks in a cache keyed by resource path and otherwise passes the JSON through
 * FromFields, which uses the same setters as other callers. Those setters all end in Set, which
 * replaces the entry and raises the version. Transparency and render queue stay unset until given,
 * and are otherwise worked out from the shader when asked for.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <unordered_map>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/ServiceSlot.h"
#include "engine/render/Texture.h"

namespace engine
{
namespace
{
// Atomic, so materials created on different threads still get different ids; the first id is 1.
std::atomic<std::uint32_t> gNextMaterialId{1};

ServiceSlot<std::unordered_map<std::string, std::shared_ptr<Material>>> cacheSlot;

std::unordered_map<std::string, std::shared_ptr<Material>>& Cache() { return cacheSlot.Get(); }

// Defaults used by GetRenderQueue. The gap leaves room for explicit queues in between, such as
// 2500.
constexpr int OPAQUE_QUEUE = 2000;
constexpr int TRANSPARENT_QUEUE = 3000;
} // namespace

// The shader can still be null here if the "Lit" lookup finds nothing, which is why IsTransparent
// tests it.
Material::Material(std::shared_ptr<Shader> materialShader, std::string materialName)
    : name(std::move(materialName)), shader(materialShader ? std::move(materialShader) : Shader::Find("Lit")),
      id(gNextMaterialId++)
{
}

// Only a material read without errors enters the cache, so a failed path is read again on the next
// call. The cache holds a shared pointer, which keeps the material alive until ClearCache even
// when nobody else uses it.
std::shared_ptr<Material> Material::Load(const std::string& resourcePath)
{
    if (const auto it = Cache().find(resourcePath); it != Cache().end())
        return it->second;
    const std::optional<nlohmann::ordered_json> json = Resources::LoadJson(resourcePath);
    if (!json)
        return nullptr;
    base::FieldReader fields(*json, resourcePath);
    std::shared_ptr<Material> material = FromFields(fields);
    if (!fields.Ok())
    {
        base::Log::Error("Material.Load: " + fields.Error());
        return nullptr;
    }
    // Replaces any "name" field from the JSON, so a loaded material is named after its path.
    material->SetName(resourcePath);
    Cache()[resourcePath] = material;
    return material;
}

// Always returns a material, even after a problem: an unknown shader is reported to the reader and
// the constructor falls back to "Lit". Callers must therefore check the reader, as Load does,
// rather than test for null.
std::shared_ptr<Material> Material::FromFields(base::FieldReader& fields)
{
    const std::string shaderName = fields.String("shader", "Lit");
    std::shared_ptr<Shader> shader = Shader::Find(shaderName);
    if (!shader)
        fields.Fail("shader", "unknown shader \"" + shaderName + "\"");
    auto material = std::make_shared<Material>(shader, fields.String("name", ""));
    // Read only when present, because setting even the default value would count as an override
    // and hide the shader's own choice.
    if (fields.Has("transparent"))
        material->SetTransparent(fields.Bool("transparent", false));
    if (fields.Has("renderQueue"))
        material->SetRenderQueue(fields.Int("renderQueue", OPAQUE_QUEUE));
    // Applied before "properties", so a "_Color" entry there replaces this one.
    if (fields.Has("color"))
        material->SetMainColor(fields.Color("color", glm::vec4(1.0f)));
    if (!fields.Has("properties"))
        return material;
    base::FieldReader properties = fields.Child("properties");
    if (!properties.IsObject())
    {
        fields.Fail("properties", "expected an object");
        return material;
    }
    // The kind follows from the JSON value, and the order of the tests matters: text starting with
    // '#' has to be caught as a colour before other text is taken for a texture path. A 4-array is
    // a colour, while shorter ones become vectors padded with zeros, so [2, 3] is stored as (2, 3,
    // 0, 0).
    properties.EachMember([&](const std::string& key, const base::FieldReader& value) {
        if (value.IsNumber())
            material->SetFloat(key, properties.Float(key, 0.0f));
        else if (value.IsText() && value.AsText().starts_with('#'))
            material->SetColor(key, properties.Color(key, glm::vec4(1.0f)));
        else if (value.IsText())
        {
            std::shared_ptr<Texture> texture = Texture::Load(value.AsText());
            if (!texture)
                properties.Fail(key, "no texture \"" + value.AsText() + "\"");
            material->SetTexture(key, std::move(texture));
        }
        else if (value.IsArray() && value.Size() == 4)
            material->SetColor(key, properties.Color(key, glm::vec4(1.0f)));
        else if (value.IsArray() && (value.Size() == 2 || value.Size() == 3))
        {
            const glm::vec3 v = value.Size() == 2 ? glm::vec3(properties.Vec2(key, glm::vec2(0.0f)), 0.0f)
                                                  : properties.Vec3(key, glm::vec3(0.0f));
            material->SetVector(key, glm::vec4(v, 0.0f));
        }
        else
            properties.Fail(key, "expected a colour, a number, a vector or a texture path");
        return true;
    });
    return material;
}

// The constructor gives the copy a new id and a version starting at 1. The property map is copied,
// but its texture pointers still refer to the same textures.
std::shared_ptr<Material> Material::Clone() const
{
    auto copy = std::make_shared<Material>(shader, name + " (copy)");
    copy->properties = properties;
    copy->transparentOverride = transparentOverride;
    copy->renderQueue = renderQueue;
    return copy;
}

// Materials held elsewhere stay alive, but they are no longer the ones Load would return for their
// path.
void Material::ClearCache() { cacheSlot.Shutdown(); }

void Material::SetShader(std::shared_ptr<Shader> newShader)
{
    shader = newShader ? std::move(newShader) : Shader::Find("Lit");
    ++version;
}

// Overwrites the whole entry, so a name has one kind at a time: setting "_Color" as a float drops
// the colour stored there. The version rises even when the value is the same.
void Material::Set(const std::string& property, Property::Kind kind, const glm::vec4& value,
                   std::shared_ptr<Texture> texture)
{
    properties[property] = {kind, value, std::move(texture)};
    ++version;
}

// The kind must match exactly and nothing is converted: GetVector on a property set as a colour
// returns the fallback.
glm::vec4 Material::Get(const std::string& property, Property::Kind kind, const glm::vec4& fallback) const
{
    const auto it = properties.find(property);
    return it != properties.end() && it->second.kind == kind ? it->second.value : fallback;
}

void Material::SetColor(const std::string& property, const glm::vec4& color) { Set(property, Property::Kind::Color, color, nullptr); }

glm::vec4 Material::GetColor(const std::string& property, const glm::vec4& fallback) const
{
    return Get(property, Property::Kind::Color, fallback);
}

void Material::SetFloat(const std::string& property, float value)
{
    Set(property, Property::Kind::Float, glm::vec4(value, 0.0f, 0.0f, 0.0f), nullptr);
}

float Material::GetFloat(const std::string& property, float fallback) const
{
    // The fallback is spread over a vector so Get can serve floats too; only x is read, which is
    // where SetFloat puts the number.
    return Get(property, Property::Kind::Float, glm::vec4(fallback)).x;
}

void Material::SetVector(const std::string& property, const glm::vec4& value)
{
    Set(property, Property::Kind::Vector, value, nullptr);
}

glm::vec4 Material::GetVector(const std::string& property, const glm::vec4& fallback) const
{
    return Get(property, Property::Kind::Vector, fallback);
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture)
{
    Set(property, Property::Kind::Texture, glm::vec4(0.0f), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const
{
    const auto it = properties.find(property);
    return it != properties.end() && it->second.kind == Property::Kind::Texture ? it->second.texture : nullptr;
}

// True for a property of any kind, so the getter for another kind can still return its fallback.
bool Material::HasProperty(const std::string& property) const { return properties.contains(property); }

// An explicit SetTransparent wins in both directions: false keeps a material opaque even with an
// alpha-blending shader.
bool Material::IsTransparent() const
{
    if (transparentOverride)
        return *transparentOverride;
    return shader && shader->GetBlendMode() == BlendMode::AlphaBlend;
}

// Without an explicit queue the result follows IsTransparent, so SetTransparent(true) alone moves
// a material from 2000 to 3000. An explicit queue stays as set, whatever the transparency.
int Material::GetRenderQueue() const
{
    if (renderQueue)
        return *renderQueue;
    return IsTransparent() ? TRANSPARENT_QUEUE : OPAQUE_QUEUE;
}

} // namespace engine
