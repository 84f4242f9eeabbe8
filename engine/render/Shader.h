#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine
{

/// How a shader's output is combined with what is already on screen.
enum class BlendMode
{
    Opaque,
    AlphaBlend, ///< straight alpha, drawn after the opaque objects, back to front
};

/// Which faces are skipped.
enum class CullMode
{
    Back, ///< the default: front faces are clockwise as seen by the viewer
    None,
};

/// A GPU program (GLSL ES 3.00 vertex and fragment source) with its fixed render state.
///
/// Vertex inputs every shader may use: a_Position (location 0), a_Normal (1), a_Color (2), a_UV (3),
/// the instance's a_Model matrix (4..7) and a_Tint colour (8). Meshes without normals, colours or UVs
/// feed the constants (0, 1, 0), white and (0, 0). Frame uniforms: u_ViewProjection, u_CameraPosition,
/// u_LightDirection (towards the light), u_LightColor, u_AmbientColor, u_Time, and for shaders that
/// receive the sun's shadows u_ShadowMatrix (world to map coordinates), u_ShadowMap (a depth-compare
/// sampler) and u_ShadowStrength (0 when the frame has no map). Every other uniform is a
/// material property of the same name ("_Color", "_MainTex", "_Gradient_Texture"); samplers without a
/// texture read white.
///
/// Built-in shaders, by name:
/// - "Lit": props and customers; vertex colour × "_Color" × "_MainTex", a directional light (kept off
///   by the sun's shadow map) and ambient; casts shadows.
/// - "Ground": the ground plane, checkered from "_BaseColor" and "_AdditionalColor" by world position
///   ("_TileSize", 2 by default), darkened where the shadow map shades it; needs no normals or UVs.
/// - "HoleWall": the hole's inner wall, coloured from "_Gradient_Texture" by local height (0 at the rim,
///   "_Depth" = 10 below it at the bottom of the texture); needs no normals or UVs.
/// - "Unlit": vertex colour × "_Color" × "_MainTex", no light.
/// - "Sprite": as "Unlit", alpha blended, both faces.
/// - "UI": the 2-D overlay shader used for DrawList2D (not for meshes).
/// - "BlobShadow": the soft dark disc under lit objects (see RenderSettings::shadowMode).
/// - "ShadowDepth": the depth-only pass of the casters into the sun's shadow map.
class Shader
{
public:
    /// A shader from its sources; compiled on first use by the renderer.
    Shader(std::string name, std::string vertexSource, std::string fragmentSource, BlendMode blend = BlendMode::Opaque,
           CullMode cull = CullMode::Back, bool depthWrite = true);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// A built-in shader by name; null (and one log line) when unknown.
    static std::shared_ptr<Shader> Find(const std::string& name);
    /// The names Find knows.
    static std::vector<std::string> BuiltinNames();

    const std::string& GetName() const { return name; }
    const std::string& GetVertexSource() const { return vertexSource; }
    const std::string& GetFragmentSource() const { return fragmentSource; }
    BlendMode GetBlendMode() const { return blend; }
    CullMode GetCullMode() const { return cull; }
    bool GetDepthWrite() const { return depthWrite; }
    /// The value a uniform takes when the material does not set it (floats in x); colours and
    /// vectors not listed here default to white (1, 1, 1, 1), floats to 0.
    void SetDefault(const std::string& uniform, const glm::vec4& value) { defaults[uniform] = value; }
    const std::map<std::string, glm::vec4>& GetDefaults() const { return defaults; }

    /// Objects drawn with this shader cast shadows: into the sun's shadow map, or as a blob on the
    /// ground ("Lit" does).
    bool CastsShadow() const { return castsShadow; }
    void SetCastsShadow(bool casts) { castsShadow = casts; }

    /// A small number unique to this shader, for sorting draws.
    std::uint32_t GetId() const { return id; }

    /// The compiled program, owned by the renderer; opaque outside engine/render.
    struct GpuSlot
    {
        unsigned program = 0;
        bool failed = false;
        std::uint64_t contextGeneration = 0;
    };
    GpuSlot& GetGpuSlot() const { return gpu; }

private:
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    BlendMode blend;
    CullMode cull;
    bool depthWrite;
    std::map<std::string, glm::vec4> defaults;
    bool castsShadow = false;
    std::uint32_t id;
    mutable GpuSlot gpu;
};

} // namespace engine
