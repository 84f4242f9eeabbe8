/*
 * Collects the names of GPU objects given up by their owners and deletes them later in one go. The
 * Release methods only note a kind, a name and a context generation in one shared list, so they
 * make no GL calls and need no current context. Empty then takes the whole list and issues the
 * matching delete call for each entry. The generation is compared both on queueing and on
 * emptying, because GL names are reused: name 5 of an older context may be a different, live
 * object in the present one.
 */
#include "engine/render/GpuTrash.h"

#include <GLES3/gl3.h>

#include "engine/render/GraphicsContext.h"

namespace engine
{
namespace
{
enum class Kind
{
    Texture,
    Program,
    Framebuffer,
    Renderbuffer,
    Buffer,
    VertexArray,
};

struct Entry
{
    Kind kind;
    unsigned id;
    std::uint64_t generation;
};

std::vector<Entry>& Pending()
{
    // Never destroyed: shared textures and shaders are released during static destruction too.
    static auto* pending = new std::vector<Entry>();
    return *pending;
}

// Name 0 is GL's "no object", so owners may release a handle they never filled.
void Queue(Kind kind, unsigned id, std::uint64_t generation)
{
    // Objects of an earlier context died with it.
    if (id != 0 && generation == GraphicsContext::CurrentGeneration())
        Pending().push_back({kind, id, generation});
}
} // namespace

void GpuTrash::ReleaseTexture(unsigned id, std::uint64_t generation) { Queue(Kind::Texture, id, generation); }
void GpuTrash::ReleaseProgram(unsigned id, std::uint64_t generation) { Queue(Kind::Program, id, generation); }
void GpuTrash::ReleaseFramebuffer(unsigned id, std::uint64_t generation) { Queue(Kind::Framebuffer, id, generation); }
void GpuTrash::ReleaseRenderbuffer(unsigned id, std::uint64_t generation) { Queue(Kind::Renderbuffer, id, generation); }
void GpuTrash::ReleaseBuffer(unsigned id, std::uint64_t generation) { Queue(Kind::Buffer, id, generation); }
void GpuTrash::ReleaseVertexArray(unsigned id, std::uint64_t generation) { Queue(Kind::VertexArray, id, generation); }

void GpuTrash::Empty()
{
    std::vector<Entry> pending;
    // Swapping leaves the shared list empty at once, so an entry is handled in one pass only.
    pending.swap(Pending());
    const std::uint64_t current = GraphicsContext::CurrentGeneration();
    for (const Entry& entry : pending)
    {
        // A context created after queueing raises the generation: an entry stored under 1 is
        // dropped once the current value is 2.
        if (entry.generation != current)
            continue;
        const GLuint id = entry.id;
        switch (entry.kind)
        {
        case Kind::Texture:
            glDeleteTextures(1, &id);
            break;
        case Kind::Program:
            glDeleteProgram(id);
            break;
        case Kind::Framebuffer:
            glDeleteFramebuffers(1, &id);
            break;
        case Kind::Renderbuffer:
            glDeleteRenderbuffers(1, &id);
            break;
        case Kind::Buffer:
            glDeleteBuffers(1, &id);
            break;
        case Kind::VertexArray:
            glDeleteVertexArrays(1, &id);
            break;
        }
    }
}

} // namespace engine
