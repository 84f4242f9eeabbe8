#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Shader.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class Texture;

/// A shader plus named properties (colours, floats, vectors, textures) set and read by name:
/// "_Color", "_BaseColor", "_AdditionalColor", "_Gradient_Texture". Materials are shared by every
/// renderer that uses them, and renderers with the same mesh and material are drawn together, so
/// change a shared material to change them all.
///
/// Authored form (a JSON resource or inline in a template):
///     {"shader": "Ground", "transparent": false, "renderQueue": 2000,
///      "properties": {"_BaseColor": "#7FC25BFF", "_TileSize": 2, "_MainTex": "Textures/Grass"}}
/// A property value is a colour text or a 4-array (colour), a number (float), a 2- or 3-array
/// (vector), or a text that does not start with '#' (a texture resource path).
class Material
{
public:
    /// A material using the shader (the "Lit" shader when null) with no properties set.
    explicit Material(std::shared_ptr<Shader> shader = nullptr, std::string name = {});

    /// Loads a material resource by path without extension; cached, so every user shares one material.
    /// Null and one log line when missing or malformed.
    static std::shared_ptr<Material> Load(const std::string& resourcePath);
    /// Builds a material from its authored description; problems go to the reader.
    static std::shared_ptr<Material> FromFields(base::FieldReader& fields);
    /// A copy with its own properties (the same shader), for per-object changes.
    std::shared_ptr<Material> Clone() const;
    /// Forgets the materials cached by Load.
    static void ClearCache();

    const std::string& GetName() const { return name; }
    void SetName(std::string materialName) { name = std::move(materialName); }
    const std::shared_ptr<Shader>& GetShader() const { return shader; }
    void SetShader(std::shared_ptr<Shader> newShader);

    void SetColor(const std::string& property, const glm::vec4& color);
    /// The colour, or the fallback when the property was never set as a colour.
    glm::vec4 GetColor(const std::string& property, const glm::vec4& fallback = glm::vec4(1.0f)) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    void SetVector(const std::string& property, const glm::vec4& value);
    glm::vec4 GetVector(const std::string& property, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    /// The texture, or null when none was set.
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    /// "_Color", the main colour.
    glm::vec4 GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const glm::vec4& color) { SetColor("_Color", color); }

    /// Transparent materials blend and are drawn after the opaque ones (the shader's choice by default).
    bool IsTransparent() const;
    void SetTransparent(bool transparent) { transparentOverride = transparent; }
    /// Lower queues draw first; 2000 opaque, 3000 transparent by default.
    int GetRenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue = queue; }

    /// One stored property value.
    struct Property
    {
        enum class Kind
        {
            Float,
            Vector,
            Color,
            Texture,
        };
        Kind kind = Kind::Float;
        glm::vec4 value{0.0f}; ///< float in x; vector; colour
        std::shared_ptr<Texture> texture;
    };
    /// Every property in name order (the renderer binds them to uniforms of the same name).
    const std::map<std::string, Property>& GetProperties() const { return properties; }
    /// Grows with every change, so uniform uploads can be skipped for unchanged materials.
    std::uint64_t GetVersion() const { return version; }
    /// A small number unique to this material, for sorting draws.
    std::uint32_t GetId() const { return id; }

private:
    void Set(const std::string& property, Property::Kind kind, const glm::vec4& value, std::shared_ptr<Texture> texture);
    glm::vec4 Get(const std::string& property, Property::Kind kind, const glm::vec4& fallback) const;

    std::string name;
    std::shared_ptr<Shader> shader;
    std::map<std::string, Property> properties;
    std::optional<bool> transparentOverride;
    std::optional<int> renderQueue;
    std::uint64_t version = 1;
    std::uint32_t id;
};

} // namespace engine
