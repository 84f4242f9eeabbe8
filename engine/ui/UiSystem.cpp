/*
 * Lays out the canvases, builds their draw lists and routes pointer, key and text input to
 * components. Input is read at the start of a frame; layout, with or without drawing, runs at its
 * end. Collect is the walk shared by drawing and hit tests: it lays out, then Visit descends from
 * each root canvas with the current layer, clip, alpha and blocking, so both see the same
 * transforms and order. A press stores its handlers per pointer, and later moves and the release
 * go to those handlers, wherever the pointer is by then. Scripted input takes the same route with
 * its own pointer id.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "base/Log.h"
#include "engine/core/Device.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"

namespace engine
{
namespace
{
// Clips are x, y, width and height in pixels; this is the starting clip of each root canvas, which
// masks then narrow.
constexpr glm::vec4 NO_CLIP{0.0f, 0.0f, 1e9f, 1e9f};
// Scripted taps use a finger of their own, apart from the mouse (-1) and real touches (0, 1, …).
constexpr int SCRIPT_POINTER = 1000;

// (0, 0, 100, 100) and (80, 50, 100, 100) give (80, 50, 20, 50). Boxes that lie apart get a size
// of zero rather than a negative one.
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z);
    const float y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool InClip(const glm::vec4& clip, const glm::vec2& p)
{
    return p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w;
}

// The first object from here upwards with an enabled component that takes this kind of event.
SceneObject* FindHandler(SceneObject* from, unsigned kind)
{
    // A null start returns null, so callers can pass on a raycast that found nothing. The kinds
    // are asked for anew at each search because a handler's answer may change, as with a trigger
    // that gains subscribers.
    for (SceneObject* object = from; object; object = object->GetParent())
        for (const auto& component : object->GetAllComponents())
            if (const auto* handler = dynamic_cast<const UiPointerHandler*>(component.get());
                handler && component->IsActiveAndEnabled() && !component->IsDestroyRequested() &&
                (handler->PointerKinds() & kind))
                return object;
    return nullptr;
}

// Hands an event to every enabled component of the object that takes its kind. Handlers may
// destroy or deactivate things, so receivers are gathered first and checked again before each call.
template <class Call> void Send(SceneObject* target, unsigned kind, const char* what, Call call)
{
    if (!target)
        return;
    // Held as references rather than plain pointers, since one handler may destroy a component
    // that is still waiting for its turn.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : target->GetAllComponents())
        if (const auto* handler = dynamic_cast<const UiPointerHandler*>(component.get());
            handler && (handler->PointerKinds() & kind))
            receivers.emplace_back(component.get());
    for (const Ref<Component>& receiver : receivers)
    {
        Component* component = receiver.Get();
        if (!component || component->IsDestroyRequested() || !component->IsActiveAndEnabled())
            continue;
        // A handler that throws is logged, and the remaining receivers still get the event.
        try
        {
            call(*dynamic_cast<UiPointerHandler*>(component));
        }
        catch (const std::exception& error)
        {
            base::Log::Error(std::string("UiSystem: ") + what + " handler on " + target->GetPath() +
                       " threw: " + error.what());
        }
        catch (...)
        {
            base::Log::Error(std::string("UiSystem: ") + what + " handler on " + target->GetPath() + " threw");
        }
    }
}

// A pixel position back in local coordinates through the inverse of a 2-D transform given by
// its axes and origin; false when the transform is degenerate (scaled to nothing).
bool PixelsToLocal(const glm::vec2& axisX, const glm::vec2& axisY, const glm::vec2& origin,
                   const glm::vec2& position, glm::vec2& local)
{
    // Solves position = origin + x * axisX + y * axisY for x and y. With axes (2, 0) and (0, -2),
    // origin (100, 100) and position (110, 80), the determinant is -4 and the result (5, 10).
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    // Leaves local untouched, which ScreenToLocal relies on for its fallback.
    if (std::abs(det) < 1e-12f)
        return false;
    const glm::vec2 d = position - origin;
    local = {(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
    return true;
}

SceneObject* ObjectOf(UiGraphic* graphic)
{
    return graphic ? &graphic->GetSceneObject() : nullptr;
}
} // namespace

UiSystem::UiSystem(World& owner) : world(owner) {}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(World& world)
{
    // The system is created on the first request, and later requests for the same world find that
    // one.
    if (UiSystem* system = world.GetSystem<UiSystem>())
        return *system;
    return *world.AddSystem(std::make_unique<UiSystem>(world));
}

UiSystem* UiSystem::Current()
{
    World* world = World::Current();
    return world ? &Of(*world) : nullptr;
}

void UiSystem::OnFrameBegin()
{
    // Runs ahead of the layout in OnFrameEnd, so what the handlers change is laid out in the same
    // frame.
    ReadInput();
}

void UiSystem::ReadInput()
{
    // Copied: a handler may start a new frame of input (a scene change in a test).
    const std::vector<PointerEvent> events = Input::GetPointerEvents();
    // Events are replayed in order, so a press and release that arrive within one frame still make
    // a tap.
    for (const PointerEvent& event : events)
    {
        switch (event.type)
        {
        case PointerEvent::Type::Down:
            PointerDown(event.pointerId, event.position);
            break;
        case PointerEvent::Type::Drag:
            PointerMove(event.pointerId, event.position);
            break;
        case PointerEvent::Type::Up:
            PointerUp(event.pointerId, event.position);
            break;
        }
    }
    // Asked after the pointer events because a press may just have moved or ended the focus; text
    // typed in this frame goes to the field focused now.
    if (!GetFocus())
        return;
    if (const std::string& typed = Input::GetTextInput(); !typed.empty())
        TextInput(typed);
    // Escape and the platform's Back key both reach the field as Escape.
    static constexpr std::pair<engine::Key, Key> KEYS[] = {
        {engine::Key::Backspace, Key::Backspace},
        {engine::Key::Delete, Key::Delete},
        {engine::Key::Enter, Key::Enter},
        {engine::Key::Left, Key::Left},
        {engine::Key::Right, Key::Right},
        {engine::Key::Home, Key::Home},
        {engine::Key::End, Key::End},
        {engine::Key::Escape, Key::Escape},
        {engine::Key::Back, Key::Escape},
    };
    // The focus is checked again for each key, since the field may give it up while handling the
    // one before.
    for (const auto& [platformKey, key] : KEYS)
        if (GetFocus() && Input::GetKeyDown(platformKey))
            KeyDown(key);
}

void UiSystem::SetPlatformTextInput(bool on)
{
    if (Input::IsTextInputActive() != on)
        Input::SetTextInputActive(on);
}

void UiSystem::OnFrameEnd()
{
    // Without drawing, the layout still runs so that positions and sizes stay current.
    if (drawsEachFrame)
        BuildDrawLists();
    else
        Layout();
}

glm::vec2 UiSystem::GetScreenSize() const
{
    return {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
}

// ---------------------------------------------------------------- canvases and layout

void UiSystem::AddCanvas(Canvas& canvas)
{
    // A canvas registered twice would be laid out and drawn twice.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end())
        canvases.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas)
{
    std::erase(canvases, &canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases()
{
    // Nested canvases are left out because the walk reaches them from their root. The separate
    // list also lets canvases register or leave while a caller loops over it.
    std::vector<Canvas*> roots;
    for (Canvas* canvas : canvases)
        if (canvas->IsActiveAndEnabled() && !canvas->IsDestroyRequested() && canvas->IsRoot())
            roots.push_back(canvas);
    return roots;
}

void UiSystem::Layout()
{
    const glm::vec2 screen = GetScreenSize();
    for (Canvas* canvas : RootCanvases())
    {
        // The root gets the screen size before its tree is laid out, as the sizes of the children
        // build on it.
        canvas->UpdateRoot(screen);
        LayoutObject(canvas->GetSceneObject(), glm::vec2(0.0f), glm::vec2(0.5f));
    }
}

void UiSystem::LayoutObject(SceneObject& object, const glm::vec2& parentSize, const glm::vec2& parentPivot)
{
    // Inactive subtrees are skipped and keep the positions of their last layout.
    if (!object.IsActiveInHierarchy())
        return;
    const Node& node = NodeOf(object);
    // An object without a usable rectangle hands its parent's size and pivot on to its children.
    glm::vec2 size = parentSize;
    glm::vec2 pivot = parentPivot;
    if (node.rect && !node.rect->IsDestroyRequested())
    {
        size = node.rect->ApplyLayout(parentSize, parentPivot);
        pivot = node.rect->GetPivot();
    }
    // The grid must place the children before the loop below, which is what applies their new
    // places.
    if (node.grid && node.grid->IsEnabled() && !node.grid->IsDestroyRequested())
        node.grid->Arrange(size);
    for (Transform* child : object.GetTransform().GetChildren())
        LayoutObject(child->GetSceneObject(), size, pivot);
}

// Finds the components the walks need without casting through the whole component list each time.
// The casts are repeated just when the list differs from the one seen before.
const UiSystem::Node& UiSystem::NodeOf(SceneObject& object)
{
    Node& node = nodes[&object];
    const auto& components = object.GetAllComponents();
    // The address alone does not prove a match, since a new object may take the place of a
    // destroyed one; the reference must still lead to this object. Comparing the components one by
    // one also catches a replacement that leaves the count the same.
    bool same = node.object.Get() == &object && node.seen.size() == components.size();
    for (std::size_t i = 0; same && i < components.size(); ++i)
        same = node.seen[i].Get() == components[i].get();
    if (same)
        return node;
    node = Node{};
    node.object = &object;
    for (const auto& owned : components)
    {
        Component* component = owned.get();
        node.seen.emplace_back(component);
        // A component fills one slot at most, and a later one of the same kind replaces the
        // earlier. Graphics are the exception: they are gathered in component order up to
        // MAX_GRAPHICS, and further ones are not recorded.
        if (auto* r = dynamic_cast<UiRect*>(component))
            node.rect = r;
        else if (auto* g = dynamic_cast<UiGraphic*>(component))
        {
            if (node.graphicCount < Node::MAX_GRAPHICS)
                node.graphics[node.graphicCount++] = g;
        }
        else if (auto* c = dynamic_cast<Canvas*>(component))
            node.canvas = c;
        else if (auto* cg = dynamic_cast<CanvasGroup*>(component))
            node.group = cg;
        else if (auto* grid = dynamic_cast<GridLayout*>(component))
            node.grid = grid;
        else if (auto* mask = dynamic_cast<RectMask*>(component))
            node.mask = mask;
    }
    return node;
}

// ---------------------------------------------------------------- drawing and hit lists

int UiSystem::AddLayer(Canvas& canvas, int group)
{
    // Layers are kept for reuse and layerCount says how many are in use. They are held by pointer,
    // so a layer's list stays in place while the vector grows.
    if (layerCount == layers.size())
        layers.push_back(std::make_unique<Layer>());
    Layer& layer = *layers[layerCount];
    layer.list.Clear();
    layer.canvas = &canvas;
    layer.group = group;
    // The sort keys are copied from the canvas here, so a change to sortingOrder shows at the next
    // Collect.
    layer.order = canvas.sortingOrder;
    layer.sequence = canvas.GetSequence();
    return static_cast<int>(layerCount++);
}

void UiSystem::Collect(bool draw, bool collectHits)
{
    // Forget objects that are gone, now and then: the map would otherwise keep every object ever drawn.
    if (nodes.size() > 2 * nodesAtLastPrune + 256)
    {
        std::erase_if(nodes, [](const auto& entry) { return !entry.second.object.Get(); });
        // Sets the next threshold: if 100 entries survive, the map is pruned again once it holds
        // more than 456.
        nodesAtLastPrune = nodes.size();
    }
    // Must precede the walk, which reads world matrices and sizes.
    Layout();
    layerCount = 0;
    hits.clear();
    for (Canvas* root : RootCanvases())
    {
        // Canvases shown through a camera go to group 0, beneath the rest. One set to camera mode
        // but without a camera is treated like a screen canvas.
        const int group = root->renderMode == Canvas::RenderMode::Camera && root->GetCamera() ? 0 : 1;
        const int layer = AddLayer(*root, group);
        // The part of the mapping shared by the whole tree: from world space into the root's local
        // space, then to pixels. Visit adds the object's own world matrix.
        const glm::mat4 rootToPixels =
            root->GetLocalToPixels() * root->GetTransform().GetWorldToLocalMatrix();
        Visit(root->GetSceneObject(), rootToPixels, {layer, NO_CLIP, 1.0f, true}, draw, collectHits);
    }
    // Indices are sorted instead of the layers themselves, because the hits refer to layers by
    // index.
    layerOrder.resize(layerCount);
    for (std::size_t i = 0; i < layerCount; ++i)
        layerOrder[i] = static_cast<int>(i);
    // The group decides first, then the sorting order, then the canvas sequence; layers equal in
    // all three keep the order in which they were collected.
    std::stable_sort(layerOrder.begin(), layerOrder.end(),
                     [this](int a, int b)
                     {
                         const Layer& la = *layers[static_cast<std::size_t>(a)];
                         const Layer& lb = *layers[static_cast<std::size_t>(b)];
                         if (la.group != lb.group)
                             return la.group < lb.group;
                         if (la.order != lb.order)
                             return la.order < lb.order;
                         return la.sequence < lb.sequence;
                     });
    if (collectHits)
    {
        // The inverse of layerOrder: where that is {2, 0, 1}, layer 2 gets rank 0, layer 0 rank 1
        // and layer 1 rank 2.
        std::vector<int> rank(layerCount);
        for (std::size_t i = 0; i < layerCount; ++i)
            rank[static_cast<std::size_t>(layerOrder[i])] = static_cast<int>(i);
        // Topmost first: later layers, then later in the layer.
        std::sort(hits.begin(), hits.end(),
                  [&rank](const Hit& a, const Hit& b)
                  {
                      const int ra = rank[static_cast<std::size_t>(a.layer)];
                      const int rb = rank[static_cast<std::size_t>(b.layer)];
                      return ra != rb ? ra > rb : a.sequence > b.sequence;
                  });
    }
}

// The state comes by value, so what an object changes in it reaches its own subtree but not its
// siblings.
void UiSystem::Visit(SceneObject& object, const glm::mat4& rootToPixels, VisitState state, bool draw,
                     bool collectHits)
{
    if (!object.IsActiveInHierarchy())
        return;
    const Node& node = NodeOf(object);
    if (Canvas* canvas = node.canvas; canvas && !canvas->IsDestroyRequested())
    {
        if (!canvas->IsEnabled())
            return; // a switched-off canvas hides its whole subtree
        // A root already owns the current layer and gets no second one. A nested canvas keeps the
        // group of the layer around it, so its sorting order moves it within that group and not
        // across groups.
        if (canvas->overrideSorting && layers[static_cast<std::size_t>(state.layer)]->canvas != canvas)
            state.layer = AddLayer(*canvas, layers[static_cast<std::size_t>(state.layer)]->group);
    }
    // A component that is switched off counts as absent here, while the object's children are
    // still visited.
    const auto usable = [](const Component* component)
    { return component && component->IsEnabled() && !component->IsDestroyRequested(); };
    UiRect* rect = usable(node.rect) ? node.rect : nullptr;
    CanvasGroup* group = usable(node.group) ? node.group : nullptr;
    const bool masks = usable(node.mask);
    UiGraphic* graphics[Node::MAX_GRAPHICS];
    int graphicCount = 0;
    for (int i = 0; i < node.graphicCount; ++i)
        if (usable(node.graphics[i]))
            graphics[graphicCount++] = node.graphics[i];
    if (group)
    {
        // Alpha multiplies down the tree: 0.5 inside 0.5 shows at 0.25. A group that ignores its
        // parents starts again from its own values.
        state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
        state.blocks =
            group->ignoreParentGroups ? group->blocksRaycasts : state.blocks && group->blocksRaycasts;
    }
    const glm::mat4 toPixels = rootToPixels * object.GetTransform().GetLocalToWorldMatrix();
    // Fully transparent objects are not painted, but they can still be hit below; blocksRaycasts
    // is what takes them out of the hit list.
    if (draw && state.alpha > 0.0f && graphicCount > 0)
    {
        UiPainter painter;
        painter.Begin(layers[static_cast<std::size_t>(state.layer)]->list, toPixels, state.alpha, state.clip);
        for (int i = 0; i < graphicCount; ++i)
            graphics[i]->Paint(painter);
    }
    if (collectHits && state.blocks)
    {
        // The first two columns and the translation are the 2-D part of the matrix. Each hit keeps
        // a copy, so Raycast can go back from pixels to local units by itself.
        const glm::vec2 axisX(toPixels[0][0], toPixels[0][1]);
        const glm::vec2 axisY(toPixels[1][0], toPixels[1][1]);
        const glm::vec2 origin(toPixels[3][0], toPixels[3][1]);
        // The size of the list before the insertion serves as the sequence, so graphics visited
        // later, which paint over earlier ones in the same layer, get higher numbers.
        for (int i = 0; i < graphicCount; ++i)
            if (graphics[i]->raycastTarget)
                hits.push_back({graphics[i], axisX, axisY, origin, state.clip, state.layer,
                                static_cast<int>(hits.size())});
    }
    // Comes after the object's own graphics, so a mask clips its descendants and not the object it
    // sits on.
    if (masks && rect)
    {
        // Masks clip on screen to the box around their corners (exact while they are not turned).
        const UiRect::Area area = rect->GetLocalArea();
        glm::vec2 low(std::numeric_limits<float>::max());
        glm::vec2 high(std::numeric_limits<float>::lowest());
        for (const glm::vec2& corner :
             {area.min, area.max, glm::vec2(area.min.x, area.max.y), glm::vec2(area.max.x, area.min.y)})
        {
            const glm::vec2 p(toPixels * glm::vec4(corner, 0.0f, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // Intersecting with the inherited clip means a nested mask can narrow the visible area but
        // not widen it.
        state.clip = Intersect(state.clip, {low.x, low.y, high.x - low.x, high.y - low.y});
    }
    // Children follow their parent and are therefore drawn over it.
    for (Transform* child : object.GetTransform().GetChildren())
        Visit(child->GetSceneObject(), rootToPixels, state, draw, collectHits);
}

void UiSystem::BuildDrawLists()
{
    // The lists hold until the next Collect. A raycast is one as well and clears them, so they
    // have to be submitted before any hit test.
    Collect(true, false);
}

std::vector<const UiSystem::Layer*> UiSystem::GetLayers() const
{
    // Goes from back to front. The layers still belong to this system and are reused by the next
    // Collect, so the pointers should not be kept.
    std::vector<const Layer*> ordered;
    ordered.reserve(layerOrder.size());
    for (int index : layerOrder)
        ordered.push_back(layers[static_cast<std::size_t>(index)].get());
    return ordered;
}

void UiSystem::SubmitTo(Renderer& renderer) const
{
    // Empty layers take no rank, so the submitted lists are numbered without gaps.
    int rank = 0;
    for (const Layer* layer : GetLayers())
        if (!layer->list.commands.empty())
            renderer.Submit2D(layer->list, rank++);
}

// ---------------------------------------------------------------- queries

UiGraphic* UiSystem::Raycast(const glm::vec2& position)
{
    // Collects afresh on each call, so the answer includes whatever earlier handlers changed; the
    // price is a full layout and walk per query.
    Collect(false, true);
    for (const Hit& hit : hits)
    {
        // The hits are sorted topmost first, so the first one to pass both tests wins. The clip is
        // tested in pixels, the graphic itself in its local units.
        if (!InClip(hit.clip, position))
            continue;
        glm::vec2 local;
        if (PixelsToLocal(hit.axisX, hit.axisY, hit.origin, position, local) && hit.graphic->IsHit(local))
            return hit.graphic;
    }
    return nullptr;
}

bool UiSystem::IsOverUi(const glm::vec2& position)
{
    return Raycast(position) != nullptr;
}

glm::mat4 UiSystem::GetLocalToPixels(const UiRect& rect)
{
    // This may be asked in the middle of a frame, when the last layout is out of date.
    const_cast<UiRect&>(rect).Refresh();
    Canvas* root = nullptr;
    // The loop does not stop at the first canvas, so it ends with the outermost one.
    for (const Transform* t = &rect.GetTransform(); t; t = t->GetParent())
        if (Canvas* canvas = NodeOf(t->GetSceneObject()).canvas; canvas && !canvas->IsDestroyRequested())
            root = canvas;
    if (!root)
    {
        // Outside any canvas world space is taken as pixels with y up.
        glm::mat4 flip(1.0f);
        // Turns y into height minus y: on a screen 1080 pixels high, a world y of 100 becomes 980.
        flip[1][1] = -1.0f;
        flip[3][1] = GetScreenSize().y;
        return flip * rect.GetTransform().GetLocalToWorldMatrix();
    }
    // The root gets the current screen size before its matrices are read.
    root->UpdateRoot(GetScreenSize());
    return root->GetLocalToPixels() * root->GetTransform().GetWorldToLocalMatrix() *
           rect.GetTransform().GetLocalToWorldMatrix();
}

glm::vec2 UiSystem::ScreenToLocal(const UiRect& rect, const glm::vec2& position)
{
    const glm::mat4 toPixels = GetLocalToPixels(rect);
    // This zero is the answer when the element is scaled to nothing and cannot be mapped back.
    glm::vec2 local(0.0f);
    PixelsToLocal({toPixels[0][0], toPixels[0][1]}, {toPixels[1][0], toPixels[1][1]},
                  {toPixels[3][0], toPixels[3][1]}, position, local);
    return local;
}

glm::vec2 UiSystem::GetScreenCenter(const UiRect& rect)
{
    const glm::mat4 toPixels = GetLocalToPixels(rect);
    // The centre of the rectangle, which differs from its pivot unless the pivot is (0.5, 0.5).
    const glm::vec2 center = rect.GetLocalArea().Center();
    return glm::vec2(toPixels * glm::vec4(center, 0.0f, 1.0f));
}

// ---------------------------------------------------------------- pointer routing

UiPointerEvent UiSystem::MakeEvent(int pointerId, const PointerState& state, const glm::vec2& position) const
{
    UiPointerEvent event;
    event.pointerId = pointerId;
    event.position = position;
    // Measured from the pointer's last position, so events must be made before lastPosition is
    // updated.
    event.delta = position - state.lastPosition;
    event.pressPosition = state.pressPosition;
    event.pressTarget = state.target.Get();
    event.dragging = state.dragging;
    return event;
}

void UiSystem::PointerDown(int pointerId, const glm::vec2& position)
{
    if (pointers.contains(pointerId))
        PointerCancel(pointerId); // a lost release: close the old press first
    SceneObject* target = ObjectOf(Raycast(position));
    PointerState& state = pointers[pointerId];
    state.down = true;
    // Both positions start out equal, which gives the press event a delta of zero.
    state.pressPosition = state.lastPosition = position;
    state.target = target;

    // A press elsewhere ends typing in the focused field.
    if (InputField* field = GetFocus();
        field && (!target || (target != &field->GetSceneObject() &&
                              !target->GetTransform().IsChildOf(field->GetTransform()))))
        SetFocus(nullptr);
    // Looks from the pressed object upwards, so a press on a button's label selects the button.
    // Pressing anything else, or a control that is switched off, clears the selection.
    UiSelectable* selectable = target ? target->GetComponentInParent<UiSelectable>() : nullptr;
    selected = selectable && selectable->IsInteractable() ? &selectable->GetSceneObject() : nullptr;

    const UiPointerEvent event = MakeEvent(pointerId, state, position);
    // An object that takes clicks but not presses is still remembered as the press handler,
    // because PointerUp compares it with the object under the release. Send passes it no press
    // event, as it does not take that kind.
    SceneObject* press = FindHandler(target, UiPointerHandler::DOWN);
    if (!press)
        press = FindHandler(target, UiPointerHandler::CLICK);
    // Searched for separately, so a button can hold the press while the scroll view around it
    // holds the drag.
    SceneObject* drag = FindHandler(target, UiPointerHandler::DRAG);
    // The state is filled in before any handler runs, so a handler that asks about this pointer
    // finds it complete.
    state.pressHandler = press;
    state.dragHandler = drag;
    state.eligibleForClick = true;
    Send(press, UiPointerHandler::DOWN, "press", [&](UiPointerHandler& h) { h.OnPointerDown(event); });
    Send(drag, UiPointerHandler::DRAG, "press", [&](UiPointerHandler& h) { h.OnPressForDrag(event); });
}

void UiSystem::PointerMove(int pointerId, const glm::vec2& position)
{
    const auto it = pointers.find(pointerId);
    // Moves of a pointer that is not down are ignored.
    if (it == pointers.end() || !it->second.down)
        return;
    PointerState& state = it->second;
    // The distance is taken from the press and not from the last move, so slow movement adds up: 6
    // pixels across and 8 down count as 10.
    if (!state.dragging && state.dragHandler.IsAlive() &&
        glm::length(position - state.pressPosition) >= DRAG_THRESHOLD)
    {
        // Set before the event is made, so that OnBeginDrag already sees dragging as true.
        state.dragging = true;
        const UiPointerEvent event = MakeEvent(pointerId, state, position);
        SceneObject* drag = state.dragHandler.Get();
        Send(drag, UiPointerHandler::DRAG, "drag", [&](UiPointerHandler& h) { h.OnBeginDrag(event); });
        if (state.pressHandler.Get() != drag)
        {
            // The drag belongs to something else (a scroll view around a button): the press ends, no click.
            Send(state.pressHandler.Get(), UiPointerHandler::UP, "release",
                 [&](UiPointerHandler& h) { h.OnPointerUp(event); });
            // Forgetting the handler keeps PointerUp from sending it a second release or a click.
            state.pressHandler.Reset();
        }
        // Rules out the click even when one object takes both the press and the drag.
        state.eligibleForClick = false;
    }
    // The move that starts a drag also passes through here, so OnDrag follows OnBeginDrag at once
    // with the same delta.
    if (state.dragging)
    {
        const UiPointerEvent event = MakeEvent(pointerId, state, position);
        Send(state.dragHandler.Get(), UiPointerHandler::DRAG, "drag",
             [&](UiPointerHandler& h) { h.OnDrag(event); });
    }
    state.lastPosition = position;
}

void UiSystem::PointerUp(int pointerId, const glm::vec2& position)
{
    const auto it = pointers.find(pointerId);
    if (it == pointers.end())
        return;
    // The state is copied and its entry removed before any handler runs, so handlers find the
    // pointer already up and may start a new press with the same id.
    PointerState state = it->second;
    pointers.erase(it);
    SceneObject* over = ObjectOf(Raycast(position));
    const UiPointerEvent event = MakeEvent(pointerId, state, position);
    SceneObject* press = state.pressHandler.Get();
    if (press)
    {
        Send(press, UiPointerHandler::UP, "release", [&](UiPointerHandler& h) { h.OnPointerUp(event); });
        // The click needs the press handler to be the nearest click taker at the release point
        // too. Pressing a button's label and releasing over its icon counts, since both searches
        // end at the button.
        if (state.eligibleForClick && press == FindHandler(over, UiPointerHandler::CLICK))
            Send(press, UiPointerHandler::CLICK, "click",
                 [&](UiPointerHandler& h) { h.OnPointerClick(event); });
    }
    // The end of a drag comes last, after the release.
    if (state.dragging)
        Send(state.dragHandler.Get(), UiPointerHandler::DRAG, "drag",
             [&](UiPointerHandler& h) { h.OnEndDrag(event); });
}

void UiSystem::PointerCancel(int pointerId)
{
    const auto it = pointers.find(pointerId);
    if (it == pointers.end())
        return;
    // Works like PointerUp, but without a raycast or a click. The last known position stands in
    // for the release point, which makes the delta zero.
    PointerState state = it->second;
    pointers.erase(it);
    const UiPointerEvent event = MakeEvent(pointerId, state, state.lastPosition);
    Send(state.pressHandler.Get(), UiPointerHandler::UP, "release",
         [&](UiPointerHandler& h) { h.OnPointerUp(event); });
    if (state.dragging)
        Send(state.dragHandler.Get(), UiPointerHandler::DRAG, "drag",
             [&](UiPointerHandler& h) { h.OnEndDrag(event); });
}

void UiSystem::Scroll(const glm::vec2& position, const glm::vec2& amount)
{
    // Scrolling needs no press: the receiver is found from what lies under the position at that
    // moment, and the event keeps the default pointer id.
    SceneObject* target = FindHandler(ObjectOf(Raycast(position)), UiPointerHandler::SCROLL);
    UiPointerEvent event;
    event.position = position;
    event.scrollDelta = amount;
    Send(target, UiPointerHandler::SCROLL, "scroll", [&](UiPointerHandler& h) { h.OnScroll(event); });
}

bool UiSystem::IsPointerDown(int pointerId) const
{
    // PointerUp and PointerCancel remove the entry, so an unknown id simply counts as not down.
    const auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.down;
}

SceneObject* UiSystem::GetPressTarget(int pointerId) const
{
    const auto it = pointers.find(pointerId);
    return it != pointers.end() ? it->second.target.Get() : nullptr;
}

// ---------------------------------------------------------------- scripted input

bool UiSystem::TapOrPress(std::string_view path, const char* operation, glm::vec2& position)
{
    // Built up front because each of the failure messages below starts with it.
    const std::string where = "UiSystem." + std::string(operation) + ": \"" + std::string(path) + "\"";
    SceneObject* object = world.FindObject(path);
    if (!object)
    {
        base::Log::Error(where + " not found");
        return false;
    }
    if (!object->IsActiveInHierarchy())
    {
        base::Log::Error(where + " is not active");
        return false;
    }
    const UiRect* rect = object->GetComponent<UiRect>();
    if (!rect)
    {
        base::Log::Error(where + " is not a user-interface element");
        return false;
    }
    position = GetScreenCenter(*rect);
    SceneObject* hit = ObjectOf(Raycast(position));
    // Checks that a real touch at the centre would arrive: the topmost hit must be the object
    // itself or something below it, such as a button's label. Anything else covering the centre
    // makes the operation fail.
    if (!hit || (hit != object && !hit->GetTransform().IsChildOf(object->GetTransform())))
    {
        base::Log::Error(where + " is not hittable at (" + std::to_string(static_cast<int>(position.x)) + ", " +
                   std::to_string(static_cast<int>(position.y)) + ")" +
                   (hit ? ": \"" + hit->GetPath() + "\" is on top" : ": nothing takes pointer events there"));
        return false;
    }
    return true;
}

bool UiSystem::Tap(std::string_view path)
{
    glm::vec2 position;
    if (!TapOrPress(path, "Tap", position))
        return false;
    // Both events use the same position, so no drag can start between them. The result tells that
    // the element was reached, not that a handler reacted.
    PointerDown(SCRIPT_POINTER, position);
    PointerUp(SCRIPT_POINTER, position);
    return true;
}

bool UiSystem::Press(std::string_view path)
{
    glm::vec2 position;
    if (!TapOrPress(path, "Press", position))
        return false;
    PointerDown(SCRIPT_POINTER, position);
    // The position is kept so that Release can lift the pointer where it went down.
    scriptedPress = true;
    scriptedPosition = position;
    return true;
}

bool UiSystem::Release()
{
    if (!scriptedPress)
    {
        base::Log::Error("UiSystem.Release: nothing is pressed");
        return false;
    }
    // Cleared before the release is sent, so a handler that starts another scripted press does not
    // have it wiped out afterwards.
    scriptedPress = false;
    PointerUp(SCRIPT_POINTER, scriptedPosition);
    return true;
}

bool UiSystem::Drag(std::string_view path, const glm::vec2& offset, int steps)
{
    glm::vec2 position;
    if (!TapOrPress(path, "Drag", position))
        return false;
    // At least one step, which also keeps the division below from being by zero.
    steps = std::max(1, steps);
    PointerDown(SCRIPT_POINTER, position);
    // Counting from 1 makes the last move land on the full offset: an offset of 100 in 4 steps
    // moves to 25, 50, 75 and 100. Handlers see a drag once a step reaches DRAG_THRESHOLD.
    for (int i = 1; i <= steps; ++i)
        PointerMove(SCRIPT_POINTER, position + offset * (static_cast<float>(i) / static_cast<float>(steps)));
    PointerUp(SCRIPT_POINTER, position + offset);
    return true;
}

// ---------------------------------------------------------------- text input

InputField* UiSystem::GetFocus() const
{
    return focus.Get();
}

void UiSystem::SetFocus(InputField* field)
{
    InputField* previous = GetFocus();
    if (previous == field)
        return;
    // Stored before the callbacks, so both fields already see the new focus when they ask. The old
    // field is told first, unless it is about to be destroyed.
    focus = field;
    if (previous && !previous->IsDestroyRequested())
        previous->OnFocusChanged(false);
    if (field)
        field->OnFocusChanged(true);
    // The platform's text input is on just while a field has the focus.
    SetPlatformTextInput(field != nullptr);
}

void UiSystem::TextInput(std::string_view text)
{
    // Without a focused field the text is dropped, not kept for the next one.
    if (InputField* field = GetFocus())
        field->InsertText(text);
}

void UiSystem::TextComposition(std::string_view text)
{
    if (InputField* field = GetFocus())
        field->SetComposition(text);
}

void UiSystem::KeyDown(Key key)
{
    if (InputField* field = GetFocus())
        field->OnKey(key);
}

} // namespace engine
