/*
 * Draws a frame with OpenGL ES 3: each camera's view of a world, with its shadows, then the 2D
 * lists submitted for that frame. For each camera a draw plan is built, its instances go into one
 * shared buffer and its batches are drawn from there; the shadow pass borrows the same buffer, so
 * it has to finish before the camera's own upload. GPU objects are made on first use, and
 * textures, targets and meshes are uploaded again when their version changes. Shader and texture
 * slots also remember the context generation they were made in and start afresh under a new one.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "base/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GpuTrash.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Texture.h"

namespace engine
{
namespace
{
// Locations are neither bound before linking nor queried after it, so the mesh and depth vertex
// shaders have to declare these same numbers. The overlay's vertex array has a layout of its own,
// with locations 0 to 2.
constexpr GLuint ATTRIBUTE_POSITION = 0;
constexpr GLuint ATTRIBUTE_NORMAL = 1;
constexpr GLuint ATTRIBUTE_COLOR = 2;
constexpr GLuint ATTRIBUTE_UV = 3;
constexpr GLuint ATTRIBUTE_MODEL = 4; // four columns: 4 to 7
constexpr GLuint ATTRIBUTE_TINT = 8;
constexpr int FLOATS_PER_VERTEX = 12; // position 3, normal 3, colour 4, uv 2
constexpr GLint SHADOW_UNIT = 7;       // the shadow map's texture unit, above the materials' samplers

// One uniform of a linked program, as the renderer feeds it.
struct UniformSlot
{
    std::string name;
    GLenum type;
    GLint location;
    int unit; // texture unit of a sampler, −1 otherwise
};

// Uniform locations of a linked program, gathered once by UseProgram. A location of −1 means the
// program has no such uniform; GL ignores writes to −1, so the renderer sets them all without
// asking.
struct ProgramInfo
{
    GLuint program = 0;
    // The uniforms UseProgram does not know by name; BindMaterial fills them from the material.
    std::vector<UniformSlot> materialUniforms;
    GLint viewProjection = -1;
    GLint cameraPosition = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint ambientColor = -1;
    GLint time = -1;
    GLint targetSize = -1;
    GLint shadowMatrix = -1;
    GLint shadowStrength = -1;
    GLint texture = -1;
    GLint alphaTexture = -1;
};

// The GPU copy of one mesh. Entries are keyed by address, and a new mesh may get the address of a
// freed one, so the owner decides whether the entry still belongs to the mesh that asks.
struct MeshEntry
{
    std::weak_ptr<Mesh> owner;
    std::uint64_t version = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    // True only if the stream has exactly one value per vertex; otherwise DrawInstanced supplies a
    // constant in its place.
    bool hasNormals = false;
    bool hasColors = false;
    bool hasUVs = false;
    // False for a mesh that is empty or has indices past its vertices: EnsureMesh then returns
    // null and the callers skip the draw.
    bool valid = false;
    std::uint64_t lastUsedFrame = 0;
};

// GL names mean nothing in another context, so whatever was made under an older generation is
// forgotten, not deleted.
bool IsCurrent(std::uint64_t generation) { return generation == GraphicsContext::CurrentGeneration(); }

// Returns 0 when the stage does not compile, after logging the driver's message (cut at 2047
// characters). On success the caller owns the shader object.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& shaderName)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        base::Log::Error("Renderer: shader \"" + shaderName + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

// What the renderer keeps on the GPU, with the methods that bring it up to date just before it is
// used.
struct Renderer::Gpu
{
    // Keyed by GL program name. Pointers to the values stay valid while others are added, as an
    // unordered_map does not move its elements when it grows.
    std::unordered_map<GLuint, ProgramInfo> programs;
    std::unordered_map<const Mesh*, MeshEntry> meshes;
    // Holds the instances of one pass at a time: each upload replaces the contents, so a pass must
    // draw all its batches before the next one uploads.
    GLuint instanceBuffer = 0;
    GLuint overlayArray = 0;
    GLuint overlayVertices = 0;
    GLuint overlayIndices = 0;
    std::shared_ptr<Shader> overlayShader;
    std::shared_ptr<Shader> depthShader;
    ShadowMap shadowMap;
    // Counts RenderFrame calls, and is the clock by which unused meshes age.
    std::uint64_t frame = 0;
    std::uint64_t generation = 0;
    // Set only while RenderFrame runs. UploadMesh may be called outside a frame, which is why the
    // uploads test it for null; DrawInstanced does not, so it may be called only within a frame.
    FrameStats* stats = nullptr;

    // Makes the shader's program current, compiling and linking it the first time. Returns null if
    // that failed.
    const ProgramInfo* UseProgram(const Shader& shader);
    GLuint EnsureTexture(const Texture& texture);
    GLuint EnsureTarget(const RenderTexture& texture);
    const MeshEntry* EnsureMesh(const std::shared_ptr<Mesh>& mesh);
    // One instanced draw of a run of the bound instance buffer with the mesh.
    void DrawInstanced(const MeshEntry& mesh, std::uint32_t firstInstance, std::uint32_t count);
    void BindMaterial(const ProgramInfo& info, const Material& material, const Shader& shader);
};

// ---------------------------------------------------------------- programs

const ProgramInfo* Renderer::Gpu::UseProgram(const Shader& shader)
{
    // The slot lives in the shader itself, so finding an existing program needs no lookup by name
    // or source.
    Shader::GpuSlot& slot = shader.GetGpuSlot();
    if (!IsCurrent(slot.contextGeneration))
        slot = {0, false, GraphicsContext::CurrentGeneration()};
    // A failure is remembered for the life of the context: a broken shader is logged once, not
    // compiled again for each batch.
    if (slot.failed)
        return nullptr;
    if (slot.program == 0)
    {
        const GLuint vertex = CompileStage(GL_VERTEX_SHADER, shader.GetVertexSource(), shader.GetName());
        const GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, shader.GetFragmentSource(), shader.GetName()) : 0;
        if (!vertex || !fragment)
        {
            if (vertex)
                glDeleteShader(vertex);
            slot.failed = true;
            return nullptr;
        }
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        // Attached shaders are only marked for deletion here; GL frees them together with the
        // program.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            base::Log::Error("Renderer: shader \"" + shader.GetName() + "\" does not link: " + log);
            glDeleteProgram(program);
            slot.failed = true;
            return nullptr;
        }
        slot.program = program;

        ProgramInfo info;
        info.program = program;
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        int nextUnit = 0;
        // glUniform writes to the current program, so this one has to be current before the loop
        // assigns the texture units.
        glUseProgram(program);
        for (GLint i = 0; i < count; ++i)
        {
            char name[256] = {};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
            const GLint location = glGetUniformLocation(program, name);
            const std::string uniform = name;
            if (uniform == "u_ViewProjection")
                info.viewProjection = location;
            else if (uniform == "u_CameraPosition")
                info.cameraPosition = location;
            else if (uniform == "u_LightDirection")
                info.lightDirection = location;
            else if (uniform == "u_LightColor")
                info.lightColor = location;
            else if (uniform == "u_AmbientColor")
                info.ambientColor = location;
            else if (uniform == "u_Time")
                info.time = location;
            else if (uniform == "u_TargetSize")
                info.targetSize = location;
            else if (uniform == "u_AlphaTexture")
                info.alphaTexture = location;
            else if (uniform == "u_ShadowMatrix")
                info.shadowMatrix = location;
            else if (uniform == "u_ShadowStrength")
                info.shadowStrength = location;
            else if (uniform == "u_ShadowMap")
                glUniform1i(location, SHADOW_UNIT);
            else if (uniform == "u_Texture")
            {
                info.texture = location;
                glUniform1i(location, 0);
            }
            else
            {
                // Samplers take units 0, 1, 2 and so on in the order GL reports them. The number
                // is kept in the slot, so BindMaterial only has to bind the texture there; the
                // sampler uniform itself is set once, here.
                const int unit = type == GL_SAMPLER_2D ? nextUnit++ : -1;
                if (unit >= 0)
                    glUniform1i(location, unit);
                info.materialUniforms.push_back({uniform, type, location, unit});
            }
        }
        // Assigned, not inserted: a new context can hand out a program name that an older one
        // used, and the old locations must go.
        programs[program] = std::move(info);
    }
    glUseProgram(slot.program);
    return &programs[slot.program];
}

// Feeds the program's material uniforms. The program must be current. Every uniform gets a value,
// set by the material or not, as otherwise it would keep what the previous material wrote.
void Renderer::Gpu::BindMaterial(const ProgramInfo& info, const Material& material, const Shader& shader)
{
    const auto& properties = material.GetProperties();
    for (const UniformSlot& uniform : info.materialUniforms)
    {
        const auto property = properties.find(uniform.name);
        const bool set = property != properties.end();
        if (uniform.unit >= 0)
        {
            // A sampler without a texture reads white, which leaves a colour multiplied by it
            // unchanged.
            const Texture* texture = set && property->second.texture ? property->second.texture.get() : Texture::White().get();
            // The unit is selected before EnsureTexture, because an upload binds the texture to
            // the active unit and would otherwise displace another sampler's.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.unit));
            glBindTexture(GL_TEXTURE_2D, EnsureTexture(*texture));
            continue;
        }
        // The value comes from the material, else from the shader's defaults, else it is 0 for a
        // single float and 1 in every component for other types.
        glm::vec4 value(1.0f);
        if (set)
            value = property->second.value;
        else if (const auto fallback = shader.GetDefaults().find(uniform.name); fallback != shader.GetDefaults().end())
            value = fallback->second;
        else if (uniform.type == GL_FLOAT)
            value = glm::vec4(0.0f);
        switch (uniform.type)
        {
        case GL_FLOAT:
            glUniform1f(uniform.location, value.x);
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(uniform.location, value.x, value.y);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(uniform.location, value.x, value.y, value.z);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(uniform.location, value.x, value.y, value.z, value.w);
            break;
        case GL_INT:
        case GL_BOOL:
            // Integers and booleans are stored as floats too; the fraction is cut off, so 2.7
            // arrives as 2.
            glUniform1i(uniform.location, static_cast<GLint>(value.x));
            break;
        default:
            break;
        }
    }
    // Unit 0 is left active, as the rest of the renderer expects when it binds textures.
    glActiveTexture(GL_TEXTURE0);
}

// ---------------------------------------------------------------- textures

GLuint Renderer::Gpu::EnsureTexture(const Texture& texture)
{
    // The cast relies on RenderTexture being the only class that answers true here.
    if (texture.IsRenderTarget())
        return EnsureTarget(static_cast<const RenderTexture&>(texture));
    Texture::GpuSlot& slot = texture.GetGpuSlot();
    if (!IsCurrent(slot.contextGeneration))
        slot = {0, 0, GraphicsContext::CurrentGeneration()};
    // Unchanged since the last upload: return the name without binding it. Callers bind the result
    // themselves.
    if (slot.id != 0 && slot.uploadedVersion == texture.GetVersion())
        return slot.id;
    if (slot.id == 0)
        glGenTextures(1, &slot.id);
    glBindTexture(GL_TEXTURE_2D, slot.id);
    const Image& image = texture.GetImage();
    const bool single = texture.GetFormat() == TextureFormat::R8;
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte format 5 pixels wide
    // would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, image.width, image.height, 0, single ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    const GLint filter = texture.GetFilter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.GetWrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete and would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    slot.uploadedVersion = texture.GetVersion();
    if (stats)
        ++stats->textureUploads;
    return slot.id;
}

// Makes or renews the colour texture, framebuffer and depth buffer of a render texture, and
// returns the colour texture. When it does any work it leaves its own framebuffer bound, so
// RenderCamera and DrawOverlays bind theirs after calling it.
GLuint Renderer::Gpu::EnsureTarget(const RenderTexture& texture)
{
    Texture::GpuSlot& slot = texture.GetGpuSlot();
    RenderTexture::TargetSlot& target = texture.GetTargetSlot();
    // Colour and framebuffer sit in separate slots, each with its own generation, so both are
    // checked.
    if (!IsCurrent(slot.contextGeneration))
        slot = {0, 0, GraphicsContext::CurrentGeneration()};
    if (!IsCurrent(target.contextGeneration))
        target = {0, 0, GraphicsContext::CurrentGeneration()};
    if (slot.id != 0 && target.framebuffer != 0 && slot.uploadedVersion == texture.GetVersion())
        return slot.id;
    if (slot.id == 0)
        glGenTextures(1, &slot.id);
    glBindTexture(GL_TEXTURE_2D, slot.id);
    // Null data only reserves storage; the contents are undefined until something clears or draws
    // the target.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.GetWidth(), texture.GetHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = texture.GetFilter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (target.framebuffer == 0)
        glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.id, 0);
    // With 0 bits there is no depth attachment, and depth tests pass in this target. 16 bits get a
    // 16-bit buffer, any other positive number a 24-bit one.
    if (texture.GetDepthBits() > 0)
    {
        if (target.depthBuffer == 0)
            glGenRenderbuffers(1, &target.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, texture.GetDepthBits() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              texture.GetWidth(), texture.GetHeight());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthBuffer);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        base::Log::Error("Renderer: render texture \"" + texture.GetName() + "\" cannot be drawn into");
    // Recorded even if the framebuffer is incomplete, so the error is logged once per version and
    // not at each use.
    slot.uploadedVersion = texture.GetVersion();
    return slot.id;
}

// ---------------------------------------------------------------- meshes

const MeshEntry* Renderer::Gpu::EnsureMesh(const std::shared_ptr<Mesh>& mesh)
{
    MeshEntry& entry = meshes[mesh.get()];
    // Marked before any return, so asking for a mesh is enough to keep its entry from ageing out.
    entry.lastUsedFrame = frame;
    // The lock gives null for a freed mesh, so an entry left behind at a reused address does not
    // match and is filled again, with its GL names kept.
    const bool sameOwner = entry.owner.lock() == mesh;
    if (sameOwner && entry.vertexArray != 0 && entry.version == mesh->GetVersion())
        return entry.valid ? &entry : nullptr;
    entry.owner = mesh;
    entry.version = mesh->GetVersion();

    const std::vector<glm::vec3>& positions = mesh->GetVertices();
    const std::vector<std::uint32_t>& triangles = mesh->GetTriangles();
    const std::size_t count = positions.size();
    // Indices are checked against the vertex count because the GPU would fetch past the buffer:
    // with 4 vertices, 0 to 3 pass and a single 4 rejects the whole mesh.
    entry.valid = !positions.empty() && !triangles.empty() &&
                  std::all_of(triangles.begin(), triangles.end(), [count](std::uint32_t i) { return i < count; });
    if (!entry.valid)
    {
        // An empty mesh is no error, for instance one not filled yet, and is skipped without a
        // message.
        if (!triangles.empty() && !positions.empty())
            base::Log::Error("Renderer: mesh \"" + mesh->GetName() + "\" has triangle indices beyond its vertices; not drawn");
        return nullptr;
    }
    entry.hasNormals = mesh->GetNormals().size() == count;
    entry.hasColors = mesh->GetColors().size() == count;
    entry.hasUVs = mesh->GetUVs().size() == count;

    // Streams are interleaved in one layout for all meshes; the floats of a missing stream stay 0
    // and are not read, since its attribute is disabled below.
    std::vector<float> data(count * FLOATS_PER_VERTEX, 0.0f);
    for (std::size_t i = 0; i < count; ++i)
    {
        float* v = &data[i * FLOATS_PER_VERTEX];
        std::memcpy(v, &positions[i], sizeof(glm::vec3));
        if (entry.hasNormals)
            std::memcpy(v + 3, &mesh->GetNormals()[i], sizeof(glm::vec3));
        if (entry.hasColors)
            std::memcpy(v + 6, &mesh->GetColors()[i], sizeof(glm::vec4));
        if (entry.hasUVs)
            std::memcpy(v + 10, &mesh->GetUVs()[i], sizeof(glm::vec2));
    }

    if (entry.vertexArray == 0)
    {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
    }
    const GLenum usage = mesh->IsFrequentlyUpdated() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Bound first, because the vertex array records the index buffer and the attribute setup that
    // follow.
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)), triangles.data(),
                 usage);
    // A vertex takes 12 × 4 = 48 bytes; its uv starts at float 10, which is byte 40.
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    const auto offset = [](int floats) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(floats) * sizeof(float)); };
    glEnableVertexAttribArray(ATTRIBUTE_POSITION);
    glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
    // Missing streams read the constants set before each draw.
    const std::pair<GLuint, bool> optional[] = {
        {ATTRIBUTE_NORMAL, entry.hasNormals}, {ATTRIBUTE_COLOR, entry.hasColors}, {ATTRIBUTE_UV, entry.hasUVs}};
    const int sizes[] = {3, 4, 2};
    const int offsets[] = {3, 6, 10};
    for (int i = 0; i < 3; ++i)
    {
        // Both cases are written out: the vertex array is reused when the mesh changes, and a
        // stream that has since vanished must be switched off again.
        if (optional[i].second)
        {
            glEnableVertexAttribArray(optional[i].first);
            glVertexAttribPointer(optional[i].first, sizes[i], GL_FLOAT, GL_FALSE, stride, offset(offsets[i]));
        }
        else
            glDisableVertexAttribArray(optional[i].first);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint column = 0; column < 4; ++column)
    {
        glEnableVertexAttribArray(ATTRIBUTE_MODEL + column);
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        // Their pointers are set in DrawInstanced, since they depend on the run being drawn.
        glVertexAttribDivisor(ATTRIBUTE_MODEL + column, 1);
    }
    glEnableVertexAttribArray(ATTRIBUTE_TINT);
    glVertexAttribDivisor(ATTRIBUTE_TINT, 1);
    // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    entry.indexCount = static_cast<GLsizei>(triangles.size());
    if (stats)
        ++stats->meshUploads;
    return &entry;
}

void Renderer::Gpu::DrawInstanced(const MeshEntry& mesh, std::uint32_t firstInstance, std::uint32_t count)
{
    glBindVertexArray(mesh.vertexArray);
    // Constant attributes belong to the context, not to the vertex array, so they are set for each
    // draw: normal up, colour white, uv zero.
    if (!mesh.hasNormals)
        glVertexAttrib4f(ATTRIBUTE_NORMAL, 0.0f, 1.0f, 0.0f, 0.0f);
    if (!mesh.hasColors)
        glVertexAttrib4f(ATTRIBUTE_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!mesh.hasUVs)
        glVertexAttrib4f(ATTRIBUTE_UV, 0.0f, 0.0f, 0.0f, 0.0f);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // ES 3.0 cannot start a draw at a given instance, so the attribute pointers are moved to the
    // run's first instance instead.
    const std::uintptr_t base = firstInstance * sizeof(DrawPlan::Instance);
    const GLsizei stride = sizeof(DrawPlan::Instance);
    // A matrix attribute takes four locations, one per column. Column 2 starts at base + 32 bytes,
    // so the matrix has to be the first member of Instance.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(ATTRIBUTE_MODEL + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
    glVertexAttribPointer(ATTRIBUTE_TINT, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(DrawPlan::Instance, tint)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats->drawCalls;
    // Whole triangles times instances: 36 indices drawn 10 times count as 120. Widened first, so
    // that large scenes do not overflow 32 bits.
    stats->triangles += static_cast<std::int64_t>(mesh.indexCount / 3) * count;
}

// ---------------------------------------------------------------- renderer

Renderer::Renderer(GraphicsContext& graphicsContext) : context(graphicsContext), gpu(std::make_unique<Gpu>())
{
    gpu->generation = GraphicsContext::CurrentGeneration();
    glGenBuffers(1, &gpu->instanceBuffer);
    glGenVertexArrays(1, &gpu->overlayArray);
    glGenBuffers(1, &gpu->overlayVertices);
    glGenBuffers(1, &gpu->overlayIndices);
    glBindVertexArray(gpu->overlayArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->overlayVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->overlayIndices);
    const GLsizei stride = sizeof(DrawList2D::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawList2D::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawList2D::Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawList2D::Vertex, color)));
    glBindVertexArray(0);
    gpu->overlayShader = Shader::Find("UI");
    gpu->depthShader = Shader::Find("ShadowDepth");
}

Renderer::~Renderer()
{
    if (!IsCurrent(gpu->generation))
        return; // the context and everything in it is gone already
    // An entry whose mesh was never valid holds zeros, which the GL delete calls ignore.
    for (auto& [mesh, entry] : gpu->meshes)
    {
        glDeleteVertexArrays(1, &entry.vertexArray);
        glDeleteBuffers(1, &entry.vertexBuffer);
        glDeleteBuffers(1, &entry.indexBuffer);
    }
    glDeleteBuffers(1, &gpu->instanceBuffer);
    glDeleteVertexArrays(1, &gpu->overlayArray);
    glDeleteBuffers(1, &gpu->overlayVertices);
    glDeleteBuffers(1, &gpu->overlayIndices);
}

// Keeps the list's address, not a copy: the list must stay alive and in place until the next
// RenderFrame has returned. A null target means the screen; any other is kept alive by the shared
// pointer.
void Renderer::Submit2D(const DrawList2D& list, int sortingOrder, std::shared_ptr<RenderTexture> target)
{
    overlays.push_back({&list, sortingOrder, std::move(target)});
}

// Uploads ahead of the first draw, so that the cost does not fall into that frame. An upload no
// frame uses is dropped like any other mesh.
void Renderer::UploadMesh(const std::shared_ptr<Mesh>& mesh)
{
    if (mesh)
        gpu->EnsureMesh(mesh);
}

// Draws one frame: cameras in the order Camera lists them, then the overlays on top. A null world
// stands for the current one; if there is none either, only the background and overlays are drawn.
void Renderer::RenderFrame(World* world)
{
    stats = {};
    gpu->stats = &stats;
    ++gpu->frame;
    GpuTrash::Empty();
    // Forget meshes that were freed or have not been drawn for a while.
    if (gpu->frame % 64 == 0)
        for (auto it = gpu->meshes.begin(); it != gpu->meshes.end();)
        {
            // Looked at every 64 frames, so an entry outlives its limit a little: one last used in
            // frame 100 has an age of 540 at frame 640 and goes at frame 704, with an age of 604.
            if (it->second.owner.expired() || gpu->frame - it->second.lastUsedFrame > 600)
            {
                glDeleteVertexArrays(1, &it->second.vertexArray);
                glDeleteBuffers(1, &it->second.vertexBuffer);
                glDeleteBuffers(1, &it->second.indexBuffer);
                // Erase returns the next entry, so the iterator advances only in the other branch.
                // A mesh dropped while still alive is simply uploaded again when next drawn.
                it = gpu->meshes.erase(it);
            }
            else
                ++it;
        }

    if (!world)
        world = World::Current();
    const std::vector<Camera*> cameras = world ? Camera::GetEnabledCameras(*world) : std::vector<Camera*>{};
    bool screenCleared = false;
    for (const Camera* camera : cameras)
    {
        screenCleared |= !camera->GetTargetTexture() && camera->clearMode == ClearMode::Color;
        RenderCamera(*camera, *world);
    }
    if (!screenCleared && (cameras.empty() || cameras.front()->GetTargetTexture()))
    {
        // Nothing drew the screen's background: start from black rather than last frame's leftovers.
        glBindFramebuffer(GL_FRAMEBUFFER, context.GetScreenFramebuffer());
        glViewport(0, 0, context.GetWidth(), context.GetHeight());
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawOverlays();
    // The list pointers are good for this frame only, so anything that should stay visible is
    // submitted again for the next one.
    overlays.clear();
    gpu->stats = nullptr;
}

// Draws the world as one camera sees it, into its render texture or the screen: clear, plan,
// optional shadow pass, instance upload, then the batches.
void Renderer::RenderCamera(const Camera& camera, const World& world)
{
    ++stats.cameras;
    // Made (or refused) before the camera's framebuffer is bound: making it binds its own.
    const bool mapWanted = RenderSettings::shadowMode == ShadowMode::Map;
    // The depth program is tried here as well, since the plan must know before it is built whether
    // to gather casters for the map or fall back to blobs.
    const bool mapReady = mapWanted && gpu->shadowMap.Ensure(RenderSettings::shadowMapSize) && gpu->UseProgram(*gpu->depthShader);
    const std::shared_ptr<RenderTexture>& target = camera.GetTargetTexture();
    int width = context.GetWidth(), height = context.GetHeight();
    if (target)
    {
        gpu->EnsureTarget(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, target->GetTargetSlot().framebuffer);
        width = target->GetWidth();
        height = target->GetHeight();
    }
    else
        glBindFramebuffer(GL_FRAMEBUFFER, context.GetScreenFramebuffer());
    glViewport(0, 0, width, height);
    // glClear obeys the scissor rectangle and the depth mask, so both are reset before it,
    // whatever was drawn earlier.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera.clearMode == ClearMode::Color)
    {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else if (camera.clearMode == ClearMode::DepthOnly)
        glClear(GL_DEPTH_BUFFER_BIT);

    const Light* light = Light::FindMain(world);
    // Shaders get the direction towards the light, the opposite of the way it shines;
    // DrawShadowMap below gets it turned back.
    const glm::vec3 towardsLight = -(light ? light->GetDirection() : RenderSettings::defaultLightDirection);
    const glm::vec4 lightColor = light ? light->color * light->intensity : glm::vec4(1.0f);
    // A map that was asked for but cannot be made is replaced by blob shadows, so objects do not
    // lose their shadows altogether.
    const bool blobs = RenderSettings::shadowMode == ShadowMode::Blob || (mapWanted && !mapReady);
    plan.Build(camera, world, batching,
               mapReady ? DrawPlan::Shadows::Casters : blobs ? DrawPlan::Shadows::Blobs : DrawPlan::Shadows::None);
    stats.objectsCulled += plan.GetCulledCount();
    // The target is cleared by now, so a camera that sees nothing still shows its background.
    if (plan.GetBatches().empty())
        return;
    const bool mapped = mapReady && DrawShadowMap(camera, -towardsLight);
    if (mapped)
    {
        // The depth pass drew into its own framebuffer: back to this camera's.
        glBindFramebuffer(GL_FRAMEBUFFER, target ? target->GetTargetSlot().framebuffer : context.GetScreenFramebuffer());
        glViewport(0, 0, width, height);
    }

    const std::vector<DrawPlan::Instance>& instances = plan.GetInstances();
    // Uploaded only after the shadow pass, which filled this buffer with its own instances; the
    // other way round, the batches below would read the casters' matrices.
    glBindBuffer(GL_ARRAY_BUFFER, gpu->instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(DrawPlan::Instance)), instances.data(),
                 GL_STREAM_DRAW);

    const glm::mat4 viewProjection = camera.GetViewProjectionMatrix();
    const glm::mat4 shadowMatrix = shadowPlan.GetShadowMatrix();
    // Without a map pass the strength goes out as 0, and the matrix is just what the shadow plan
    // last held.
    const float shadowStrength = mapped ? RenderSettings::shadowColor.a : 0.0f;
    const glm::vec3 eye = camera.GetTransform().GetPosition();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Clockwise triangles face front here, contrary to GL's default; back-face culling below
    // depends on it.
    glFrontFace(GL_CW);
    const Shader* boundShader = nullptr;
    const ProgramInfo* program = nullptr;
    const Material* boundMaterial = nullptr;
    // Program, uniforms and material are set only when they differ from the previous batch's, so
    // neighbouring batches that share them cost little more than the draw.
    for (const DrawPlan::Batch& batch : plan.GetBatches())
    {
        const Shader& shader = *batch.material->GetShader();
        if (&shader != boundShader)
        {
            boundShader = &shader;
            // Uniform values belong to a program, so after a switch the material is bound again
            // even if it is the same one.
            boundMaterial = nullptr;
            program = gpu->UseProgram(shader);
            if (program)
            {
                glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
                glUniform3fv(program->cameraPosition, 1, glm::value_ptr(eye));
                glUniform3fv(program->lightDirection, 1, glm::value_ptr(towardsLight));
                glUniform4fv(program->lightColor, 1, glm::value_ptr(lightColor));
                glUniform4fv(program->ambientColor, 1, glm::value_ptr(RenderSettings::ambientColor));
                glUniform1f(program->time, static_cast<float>(Time::GameTime()));
                glUniformMatrix4fv(program->shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
                glUniform1f(program->shadowStrength, shadowStrength);
            }
            if (shader.GetCullMode() == CullMode::Back)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        // The shader did not build: its batches are skipped, and the next shader gets its own try.
        if (!program)
            continue;
        const MeshEntry* mesh = gpu->EnsureMesh(batch.mesh);
        if (!mesh)
            continue;
        if (batch.material != boundMaterial)
        {
            boundMaterial = batch.material;
            gpu->BindMaterial(*program, *batch.material, shader);
        }
        if (batch.transparent)
        {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5
            // over 1 gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
            // 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are tested against depth but do not write it, so they do not hide
            // what is drawn after them.
            glDepthMask(GL_FALSE);
        }
        else
        {
            glDisable(GL_BLEND);
            glDepthMask(shader.GetDepthWrite() ? GL_TRUE : GL_FALSE);
        }

        gpu->DrawInstanced(*mesh, batch.firstInstance, batch.instanceCount);
        (batch.shadows ? stats.blobShadows : stats.objectsDrawn) += static_cast<int>(batch.instanceCount);
    }
    glBindVertexArray(0);
    // A depth mask left off would also keep later clears from touching the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the casters' depth into the shadow map and leaves the map bound for sampling. Returns
// false, with nothing drawn, if there are no casters. Afterwards the framebuffer, viewport and
// instance buffer are the map's, and RenderCamera sets its own again.
bool Renderer::DrawShadowMap(const Camera& camera, const glm::vec3& lightDirection)
{
    const ShadowMap& map = gpu->shadowMap;
    // Takes its casters from the camera's plan, which must therefore be built already.
    shadowPlan.Build(camera, plan, lightDirection, map.GetSize());
    if (shadowPlan.GetBatches().empty())
        return false;
    // Not null: RenderCamera gets here only after the same call has succeeded.
    const ProgramInfo* program = gpu->UseProgram(*gpu->depthShader);
    // The map must not be bound for sampling while it is drawn into.
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, map.GetFramebuffer());
    glViewport(0, 0, map.GetSize(), map.GetSize());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // both faces: open meshes cast too
    // Slope-scaled: surfaces the sun grazes keep clear of their own shadow.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    // The depth shader takes the light's matrix through the same uniform that otherwise holds the
    // camera's.
    glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(shadowPlan.GetLightViewProjection()));

    const std::vector<DrawPlan::Instance>& instances = shadowPlan.GetInstances();
    glBindBuffer(GL_ARRAY_BUFFER, gpu->instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(DrawPlan::Instance)), instances.data(),
                 GL_STREAM_DRAW);
    for (const ShadowPlan::Batch& batch : shadowPlan.GetBatches())
        if (const MeshEntry* mesh = gpu->EnsureMesh(batch.mesh))
        {
            gpu->DrawInstanced(*mesh, batch.firstInstance, batch.instanceCount);
            stats.shadowCasters += static_cast<int>(batch.instanceCount);
            ++stats.shadowDrawCalls;
        }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    // Stays bound on its own unit while RenderCamera draws its batches; UseProgram has pointed
    // each program's shadow sampler there.
    glBindTexture(GL_TEXTURE_2D, map.GetTexture());
    glActiveTexture(GL_TEXTURE0);
    ++stats.shadowPasses;
    return true;
}

// Draws the submitted 2D lists over the finished cameras, lowest order first, without depth test
// or culling, so that order alone decides what covers what.
void Renderer::DrawOverlays()
{
    if (overlays.empty())
        return;
    // Stable, so lists with equal order keep the order in which they were submitted.
    std::stable_sort(overlays.begin(), overlays.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    const ProgramInfo* program = gpu->UseProgram(*gpu->overlayShader);
    if (!program)
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(gpu->overlayArray);
    for (const Overlay& overlay : overlays)
    {
        const DrawList2D& list = *overlay.list;
        if (list.commands.empty() || list.vertices.empty())
            continue;
        // Each list may go to a different target, so framebuffer, viewport and size uniform are
        // set for each.
        int width = context.GetWidth(), height = context.GetHeight();
        if (overlay.target)
        {
            gpu->EnsureTarget(*overlay.target);
            glBindFramebuffer(GL_FRAMEBUFFER, overlay.target->GetTargetSlot().framebuffer);
            width = overlay.target->GetWidth();
            height = overlay.target->GetHeight();
        }
        else
            glBindFramebuffer(GL_FRAMEBUFFER, context.GetScreenFramebuffer());
        glViewport(0, 0, width, height);
        glUniform2f(program->targetSize, static_cast<float>(width), static_cast<float>(height));
        glBindBuffer(GL_ARRAY_BUFFER, gpu->overlayVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(DrawList2D::Vertex)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->overlayIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const DrawList2D::Command& command : list.commands)
        {
            // A command that reaches past the index list is skipped: with 100 indices, 12 starting
            // at 90 would need 102.
            if (command.indexCount == 0 || command.firstIndex + command.indexCount > list.indices.size())
                continue;
            // Clip rectangles are top-left based; GL scissors count from the bottom.
            const float x0 = std::clamp(command.clip.x, 0.0f, static_cast<float>(width));
            const float y0 = std::clamp(command.clip.y, 0.0f, static_cast<float>(height));
            const float x1 = std::clamp(command.clip.x + command.clip.z, 0.0f, static_cast<float>(width));
            const float y1 = std::clamp(command.clip.y + command.clip.w, 0.0f, static_cast<float>(height));
            // Nothing is left to see, and a negative size would be a GL error.
            if (x1 <= x0 || y1 <= y0)
                continue;
            // In a target 600 high, a clip from y 100 to 150 gets its lower edge at 600 − 150 =
            // 450 and keeps its height of 50.
            glScissor(static_cast<GLint>(x0), height - static_cast<GLint>(y1), static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0));
            const Texture* texture = command.texture ? command.texture : Texture::White().get();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, gpu->EnsureTexture(*texture));
            glUniform1i(program->alphaTexture, command.alphaTexture ? 1 : 0);
            // With an index buffer bound, the last argument is a byte offset into it: index 30
            // starts at byte 120.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.firstIndex) * sizeof(std::uint32_t)));
            ++stats.drawCalls;
            stats.triangles += command.indexCount / 3;
        }
    }
    glBindVertexArray(0);
    // The scissor test is switched off again, as it would cut off later clears too.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Blocks the caller until the GPU has finished all commands issued so far.
void Renderer::WaitForGpu() { glFinish(); }

// Copies the screen's framebuffer into a new RGBA image. GL reads from the lower left corner, so
// the first row is the bottom one. Waits for the drawing issued before it.
Image Renderer::ReadScreen()
{
    Image image = Image::Blank(context.GetWidth(), context.GetHeight(), 4);
    glBindFramebuffer(GL_FRAMEBUFFER, context.GetScreenFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

// Copies the target's colour into the texture's own CPU image, bottom row first. Returns false and
// leaves the image alone if the target has no framebuffer in the present context, as before its
// first use.
bool Renderer::ReadBack(RenderTexture& texture)
{
    const RenderTexture::TargetSlot& target = texture.GetTargetSlot();
    if (target.framebuffer == 0 || !IsCurrent(target.contextGeneration))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Image& image = texture.EditImage();
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return true;
}

} // namespace engine
