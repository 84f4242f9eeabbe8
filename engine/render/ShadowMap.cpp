/*
 * Owns the depth texture and framebuffer that the sun's shadows are drawn into and sampled from.
 * Ensure is the entry point: it returns at once when the map already has the wanted size, and
 * otherwise rebuilds it or remembers the refusal. The stored context generation decides whether
 * the GL names still mean anything, both there and in the destructor.
 */
#include "engine/render/ShadowMap.h"

#include <string>

#include <GLES3/gl3.h>

#include "base/Log.h"
#include "engine/render/GraphicsContext.h"

namespace engine
{

// After a context change the same names may belong to other objects, so they are dropped without
// deletion.
ShadowMap::~ShadowMap()
{
    if (generation == GraphicsContext::CurrentGeneration())
        Release();
}

void ShadowMap::Release()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (texture != 0)
        glDeleteTextures(1, &texture);
    framebuffer = texture = 0;
    size = 0;
}

bool ShadowMap::Ensure(int wanted)
{
    if (generation != GraphicsContext::CurrentGeneration())
    {
        // A new context: the old names mean nothing in it.
        framebuffer = texture = 0;
        size = refusedSize = 0;
        generation = GraphicsContext::CurrentGeneration();
    }
    if (wanted == size && texture != 0)
        return true;
    // Without this memory a refused size would be retried, and logged, on each call.
    if (wanted == refusedSize)
        return false;
    // The old map goes before the checks, so a refused resize leaves no map at all.
    Release();
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    const auto refuse = [&](const std::string& why) {
        base::Log::Warning("Renderer: no shadow map of " + std::to_string(wanted) + " texels here (" + why +
                     "); blob shadows instead");
        Release();
        refusedSize = wanted;
        return false;
    };
    if (wanted < 16 || wanted > limit)
        return refuse("the largest texture is " + std::to_string(limit));

    // Errors left by earlier GL calls would otherwise be blamed on the texture.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, wanted, wanted, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparing texture blends four comparisons: the first step of the soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A comparison gives 1 where the tested depth is not behind the stored one, meaning lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR)
        return refuse("no depth texture");

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        return refuse("the depth framebuffer is incomplete");
    size = wanted;
    return true;
}

} // namespace engine
