/*
 * Holds the GLSL text of the built-in shaders and the registry that hands them out by name.
 * Shader::Find looks in its cache and, on a miss, has MakeBuiltin join the shared parts and a body
 * into full sources and choose the blend, cull and depth state. Constructing a Shader only stores
 * these and takes an id; it makes no GL call. The uniform names and attribute locations in the
 * text are a contract with the code that draws.
 */
#include "engine/render/Shader.h"

#include <atomic>
#include <unordered_map>

#include "base/Log.h"
#include "engine/render/GpuTrash.h"

namespace engine
{
namespace
{
std::atomic<std::uint32_t> gNextShaderId{1};

// Inputs shared by every mesh shader; a_Model takes locations 4 to 7.
constexpr const char* MESH_VERTEX_HEADER = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_UV;
layout(location = 4) in mat4 a_Model;
layout(location = 8) in vec4 a_Tint;
uniform mat4 u_ViewProjection;
)";

// Shadow-map coordinates of a vertex for the shaders that receive the sun's shadows.
constexpr const char* SHADOW_VERTEX_PART = R"(
uniform mat4 u_ShadowMatrix;
out vec4 v_ShadowCoord;
)";

// Inserted after a receiving fragment shader's precision line. SunLight() is 1 in the sun and 0 in
// full shadow (always 1, with no lookup, while u_ShadowStrength is 0: no map this frame, as with blob
// shadows on a low-end device); four bilinear comparisons spread over 4 × 4 texels soften the edge.
// Outside the map is sunlit.
constexpr const char* SHADOW_FRAGMENT_PART = R"(
uniform highp sampler2DShadow u_ShadowMap;
uniform float u_ShadowStrength;
in highp vec4 v_ShadowCoord;
float SunLight()
{
    if (u_ShadowStrength <= 0.0)
        return 1.0; // no map this frame: the same for every pixel, so no lookup at all
    highp vec3 coord = v_ShadowCoord.xyz / v_ShadowCoord.w;
    highp vec2 texel = 1.0 / vec2(textureSize(u_ShadowMap, 0));
    highp float depth = coord.z - 0.0005;
    float lit = texture(u_ShadowMap, vec3(coord.xy + vec2(-texel.x, -texel.y), depth))
              + texture(u_ShadowMap, vec3(coord.xy + vec2(texel.x, -texel.y), depth))
              + texture(u_ShadowMap, vec3(coord.xy + vec2(-texel.x, texel.y), depth))
              + texture(u_ShadowMap, vec3(coord.xy + vec2(texel.x, texel.y), depth));
    bool inside = all(greaterThanEqual(coord, vec3(0.0))) && all(lessThanEqual(coord, vec3(1.0)));
    return inside ? lit * 0.25 : 1.0;
}
)";

// The normal is divided by the squared scale and then multiplied by the scaled matrix, so an axis
// scaled by 2 contributes 2 / 4 = 1/2. The 1e-8 floor avoids dividing by zero when an axis is
// flattened to nothing. The fragment shader normalizes the result.
constexpr const char* LIT_VERTEX = R"(
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_UV;
void main()
{
    mat3 m = mat3(a_Model);
    // The inverse transpose of rotation × scale is rotation × scale⁻¹: divide by the squared axis lengths.
    vec3 scaleSquared = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_Normal = m * (a_Normal / max(scaleSquared, vec3(1e-8)));
    v_Color = a_Color * a_Tint;
    v_UV = a_UV;
    vec4 world = a_Model * vec4(a_Position, 1.0);
    // A nudge along the normal keeps a surface from shadowing itself where the sun grazes it.
    v_ShadowCoord = u_ShadowMatrix * vec4(world.xyz + normalize(v_Normal + vec3(1e-6)) * 0.03, 1.0);
    gl_Position = u_ViewProjection * world;
}
)";

// SunLight() scales only the directional term, so a fully shadowed pixel keeps its ambient colour.
// The shadow strength is merely an on/off switch here, while the ground shader also darkens in
// proportion to it.
constexpr const char* LIT_FRAGMENT = R"(
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_UV;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 u_LightDirection;
uniform vec4 u_LightColor;
uniform vec4 u_AmbientColor;
out vec4 o_Color;
void main()
{
    vec4 base = v_Color * _Color * texture(_MainTex, v_UV);
    float diffuse = max(dot(normalize(v_Normal), u_LightDirection), 0.0) * SunLight();
    o_Color = vec4(base.rgb * (u_AmbientColor.rgb + u_LightColor.rgb * diffuse), base.a);
}
)";

constexpr const char* GROUND_VERTEX = R"(
out vec3 v_World;
out vec4 v_Tint;
void main()
{
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    v_Tint = a_Tint;
    v_ShadowCoord = u_ShadowMatrix * world;
    gl_Position = u_ViewProjection * world;
}
)";

// The parity of the two cell indices picks the colour. With _TileSize 2, x = 3, z = 1 lies in cell
// (1, 0), sum 1, and takes _AdditionalColor; x = 3, z = -1 lies in cell (1, -1), sum 0, and takes
// _BaseColor. A strength of 0.4 at half sunlight leaves 1 - 0.4 * 0.5 = 0.8 of the colour.
constexpr const char* GROUND_FRAGMENT = R"(
in vec3 v_World;
in vec4 v_Tint;
uniform vec4 _BaseColor;
uniform vec4 _AdditionalColor;
uniform float _TileSize;
out vec4 o_Color;
void main()
{
    vec2 cell = floor(v_World.xz / max(_TileSize, 1e-3));
    float odd = mod(cell.x + cell.y, 2.0);
    vec4 color = mix(_BaseColor, _AdditionalColor, odd) * v_Tint;
    o_Color = vec4(color.rgb * (1.0 - u_ShadowStrength * (1.0 - SunLight())), color.a);
}
)";

// The sun's depth pass: position only, no colour written.
constexpr const char* DEPTH_VERTEX = R"(
void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
}
)";

// Depth is written without any shader code, so main stays empty. The literal opens directly with
// #version because GLSL ES accepts that directive only on the first line.
constexpr const char* DEPTH_FRAGMENT = R"(#version 300 es
precision mediump float;
void main()
{
}
)";

constexpr const char* WALL_VERTEX = R"(
out float v_Height;
out vec4 v_Tint;
void main()
{
    v_Height = a_Position.y;
    v_Tint = a_Tint;
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
}
)";

// With _Depth 10, a local height of -2.5 gives v = 1 - 0.25 = 0.75; heights above the rim or below
// the bottom clamp to the ends of the gradient.
constexpr const char* WALL_FRAGMENT = R"(#version 300 es
precision mediump float;
in float v_Height;
in vec4 v_Tint;
uniform sampler2D _Gradient_Texture;
uniform float _Depth;
out vec4 o_Color;
void main()
{
    // The rim (height 0) reads the top of the gradient, the bottom of the wall its first row.
    float v = clamp(1.0 + v_Height / max(_Depth, 1e-3), 0.0, 1.0);
    o_Color = texture(_Gradient_Texture, vec2(0.5, v)) * v_Tint;
}
)";

constexpr const char* UNLIT_VERTEX = R"(
out vec4 v_Color;
out vec2 v_UV;
void main()
{
    v_Color = a_Color * a_Tint;
    v_UV = a_UV;
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
}
)";

constexpr const char* UNLIT_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 v_Color;
in vec2 v_UV;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main()
{
    o_Color = v_Color * _Color * texture(_MainTex, v_UV);
}
)";

// d is 0 at the centre of the quad, 1 at the middle of each edge and about 1.41 in the corners.
// The tint's alpha holds up to d = 0.35 and fades to nothing at 1, so the quad's square outline
// does not show.
constexpr const char* SHADOW_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 v_Color;
in vec2 v_UV;
out vec4 o_Color;
void main()
{
    // The shadow quad has no vertex colours: v_Color is the instance tint.
    float d = length(v_UV - vec2(0.5)) * 2.0;
    o_Color = vec4(v_Color.rgb, v_Color.a * (1.0 - smoothstep(0.35, 1.0, d)));
}
)";

// Positions have their origin at the top left with y pointing down, hence the flipped y. On a 200
// by 100 target, (50, 25) becomes clip position (-0.5, 0.5).
constexpr const char* UI_VERTEX = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_TargetSize;
out vec2 v_UV;
out vec4 v_Color;
void main()
{
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = vec4(a_Position.x / u_TargetSize.x * 2.0 - 1.0, 1.0 - a_Position.y / u_TargetSize.y * 2.0, 0.0, 1.0);
}
)";

// A non-zero u_AlphaTexture treats the red channel as coverage and takes the colour from the
// vertex alone; otherwise all four channels multiply.
constexpr const char* UI_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_Texture;
uniform int u_AlphaTexture;
out vec4 o_Color;
void main()
{
    vec4 texel = texture(u_Texture, v_UV);
    o_Color = u_AlphaTexture != 0 ? vec4(v_Color.rgb, v_Color.a * texel.r) : v_Color * texel;
}
)";

// A fragment shader that samples the sun's shadow map: version, precision, SunLight(), then the body.
std::string Receiving(const char* precision, const char* body)
{
    // The shadow part must precede the body, because GLSL requires SunLight() to be declared
    // before it is called.
    return std::string("#version 300 es\nprecision ") + precision + " float;\n" + SHADOW_FRAGMENT_PART + body;
}

// Returns null for a name no branch matches, which Find turns into its error. A name added here
// must also be added to BuiltinNames, a separate hand-written list.
std::shared_ptr<Shader> MakeBuiltin(const std::string& name)
{
    const std::string header = MESH_VERTEX_HEADER;
    std::shared_ptr<Shader> shader;
    if (name == "Lit")
    {
        shader = std::make_shared<Shader>(name, header + SHADOW_VERTEX_PART + LIT_VERTEX, Receiving("mediump", LIT_FRAGMENT));
        shader->SetCastsShadow(true);
    }
    else if (name == "Ground")
    {
        shader = std::make_shared<Shader>(name, header + SHADOW_VERTEX_PART + GROUND_VERTEX, Receiving("highp", GROUND_FRAGMENT));
        shader->SetDefault("_TileSize", glm::vec4(2.0f));
    }
    else if (name == "HoleWall")
    {
        shader = std::make_shared<Shader>(name, header + WALL_VERTEX, WALL_FRAGMENT);
        shader->SetDefault("_Depth", glm::vec4(10.0f));
    }
    else if (name == "Unlit")
        shader = std::make_shared<Shader>(name, header + UNLIT_VERTEX, UNLIT_FRAGMENT);
    else if (name == "Sprite")
        shader = std::make_shared<Shader>(name, header + UNLIT_VERTEX, UNLIT_FRAGMENT, BlendMode::AlphaBlend, CullMode::None,
                                          false);
    else if (name == "BlobShadow")
        shader = std::make_shared<Shader>(name, header + UNLIT_VERTEX, SHADOW_FRAGMENT, BlendMode::AlphaBlend, CullMode::Back,
                                          false);
    else if (name == "ShadowDepth")
        shader = std::make_shared<Shader>(name, header + DEPTH_VERTEX, DEPTH_FRAGMENT, BlendMode::Opaque, CullMode::None, true);
    else if (name == "UI")
        shader = std::make_shared<Shader>(name, UI_VERTEX, UI_FRAGMENT, BlendMode::AlphaBlend, CullMode::None, false);
    return shader;
}
} // namespace

Shader::Shader(std::string shaderName, std::string vertex, std::string fragment, BlendMode blendMode, CullMode cullMode,
               bool writesDepth)
    : name(std::move(shaderName)), vertexSource(std::move(vertex)), fragmentSource(std::move(fragment)), blend(blendMode),
      cull(cullMode), depthWrite(writesDepth), id(gNextShaderId++)
{
}

// Hands over the program with its context generation, since a program name means something only in
// the context that created it.
Shader::~Shader() { GpuTrash::ReleaseProgram(gpu.program, gpu.contextGeneration); }

std::shared_ptr<Shader> Shader::Find(const std::string& name)
{
    // Callers asking for the same name share one object, so a SetDefault or SetCastsShadow on it
    // affects them all. The map's reference keeps each built-in alive until static destruction.
    static std::unordered_map<std::string, std::shared_ptr<Shader>> builtins;
    if (const auto it = builtins.find(name); it != builtins.end())
        return it->second;
    std::shared_ptr<Shader> shader = MakeBuiltin(name);
    if (!shader)
    {
        base::Log::Error("Shader.Find: no shader \"" + name + "\"");
        return nullptr;
    }
    builtins[name] = shader;
    return shader;
}

std::vector<std::string> Shader::BuiltinNames() { return {"Lit", "Ground", "HoleWall", "Unlit", "Sprite", "UI", "BlobShadow", "ShadowDepth"}; }

} // namespace engine
