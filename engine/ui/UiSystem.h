#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiPointerEvent.h"

namespace engine
{

class Canvas;
class CanvasGroup;
class GridLayout;
class InputField;
class RectMask;
class Renderer;
class SceneObject;
class UiGraphic;
class UiRect;
class World;

/// The user interface of one world: lays out every canvas, fills their draw lists, and routes
/// pointer and text input to the elements.
///
/// Per frame: at the frame's beginning it takes the input layer's pointer and text events and
/// delivers them (see UiPointerHandler for the rules); at the frame's end, after every component's
/// late update, it lays out the canvases and fills the draw lists that the renderer draws after the
/// 3-D scene. Hit tests always use the layout as it is at the moment of the event.
///
/// Screen positions are pixels with the origin at the top left and y down, like the draw lists.
/// Headless scripts drive it by object path: Tap, Press and Release send the same events a finger
/// would, at the element's centre, and refuse (with a log line) when the element is missing or
/// something else would take the touch.
class UiSystem : public WorldSystem
{
public:
    /// Keys that text fields act on (characters arrive as text).
    enum class Key
    {
        Backspace,
        Delete,
        Enter,
        Left,
        Right,
        Home,
        End,
        Escape,
    };

    /// One filled draw list and where it goes.
    struct Layer
    {
        DrawList2D list;
        Canvas* canvas = nullptr; ///< the canvas whose subtree it holds
        int group = 0;            ///< 0: camera canvases, 1: overlays
        int order = 0;
        std::uint64_t sequence = 0;
    };

    /// Pixels a press must travel before it becomes a drag.
    static constexpr float DRAG_THRESHOLD = 10.0f;

    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// The system of a world, added on first use.
    static UiSystem& Of(World& world);
    /// The current world's system, added on first use; null without a current world.
    static UiSystem* Current();

    /// See WorldSystem::OnFrameBegin: delivers this frame's input events.
    void OnFrameBegin() override;
    /// See WorldSystem::OnFrameEnd: lays out and, while the frames are drawn, fills the draw lists.
    void OnFrameEnd() override;
    /// Whether every frame end fills the draw lists (on at first). A run that draws nothing switches it
    /// off and keeps only the layout; BuildDrawLists still fills them when asked (a screenshot).
    void SetDrawsEachFrame(bool draws) { drawsEachFrame = draws; }
    bool DrawsEachFrame() const { return drawsEachFrame; }

    /// Lays out every canvas for the current screen size now.
    void Layout();
    /// Lays out and fills the draw lists now.
    void BuildDrawLists();
    /// The lists of the last build in drawing order (first drawn first).
    std::vector<const Layer*> GetLayers() const;
    /// Hands the lists of the last build to the renderer for its next frame (call after the world's
    /// frame, before Renderer::RenderFrame). They stay valid until the next build.
    void SubmitTo(Renderer& renderer) const;

    // --- Pointer input. Ids tell fingers apart (the mouse is 0).
    void PointerDown(int pointerId, const glm::vec2& position);
    void PointerMove(int pointerId, const glm::vec2& position);
    void PointerUp(int pointerId, const glm::vec2& position);
    /// Ends a press without a click (a cancelled touch, a lost window).
    void PointerCancel(int pointerId);
    /// A wheel or two-finger scroll over a position; amount in lines, y up.
    void Scroll(const glm::vec2& position, const glm::vec2& amount);
    /// True while the pointer is pressed (from a press on anything, UI or not).
    bool IsPointerDown(int pointerId) const;
    /// What a held pointer went down on (null when it went down on no pointer target, so the 3-D
    /// scene or a joystick may take it; null too when the pointer is not down).
    SceneObject* GetPressTarget(int pointerId) const;

    // --- Scripted input by object path ("Canvas/MainMenu/StoreButton").
    /// Press and release at the element's centre; false (and a log line) when it cannot be tapped.
    bool Tap(std::string_view path);
    /// Press at the element's centre and hold until Release.
    bool Press(std::string_view path);
    /// Releases the scripted press where it went down; false when nothing is pressed.
    bool Release();
    /// Press at the element's centre, move by a pixel offset in steps, release.
    bool Drag(std::string_view path, const glm::vec2& offset, int steps = 8);

    // --- Queries.
    /// The topmost pointer target at a position, or null.
    UiGraphic* Raycast(const glm::vec2& position);
    /// True when a pointer target lies at the position (the 3-D scene should not take the touch).
    bool IsOverUi(const glm::vec2& position);
    /// The control the last press selected (a button, a field), or null.
    SceneObject* GetSelected() const { return selected.Get(); }
    void SetSelected(SceneObject* object) { selected = object; }
    glm::vec2 GetScreenSize() const;

    /// Maps an element's local coordinates (y up, origin at its pivot) to pixels.
    glm::mat4 GetLocalToPixels(const UiRect& rect);
    /// A pixel position in an element's local coordinates.
    glm::vec2 ScreenToLocal(const UiRect& rect, const glm::vec2& position);
    /// The centre of an element's rectangle in pixels.
    glm::vec2 GetScreenCenter(const UiRect& rect);

    // --- Text input.
    /// Gives typing to a field (null: nobody); starts or stops the platform's text input.
    void SetFocus(InputField* field);
    InputField* GetFocus() const;
    /// Characters typed or committed by an input method, in UTF-8.
    void TextInput(std::string_view text);
    /// The input method's uncommitted composition (shown in the field, not yet part of its text).
    void TextComposition(std::string_view text);
    void KeyDown(Key key);

    // --- Canvases announce themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    std::uint64_t NextCanvasSequence() { return ++lastCanvasSequence; }

private:
    // The user-interface parts of one object, sorted out once and reused while its component
    // list stays the same (checked through references, which notice freed components).
    struct Node
    {
        static constexpr int MAX_GRAPHICS = 4;
        Ref<SceneObject> object;
        std::vector<Ref<Component>> seen;
        UiRect* rect = nullptr;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        GridLayout* grid = nullptr;
        RectMask* mask = nullptr;
        int graphicCount = 0;
        UiGraphic* graphics[MAX_GRAPHICS] = {};
    };
    struct Hit
    {
        UiGraphic* graphic;
        glm::vec2 axisX;
        glm::vec2 axisY;
        glm::vec2 origin;
        glm::vec4 clip;
        int layer;
        int sequence;
    };
    struct VisitState
    {
        int layer;
        glm::vec4 clip;
        float alpha;
        bool blocks;
    };
    struct PointerState
    {
        Ref<SceneObject> pressHandler;
        Ref<SceneObject> dragHandler;
        Ref<SceneObject> target;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    const Node& NodeOf(SceneObject& object);
    std::vector<Canvas*> RootCanvases();
    void LayoutObject(SceneObject& object, const glm::vec2& parentSize, const glm::vec2& parentPivot);
    void Visit(SceneObject& object, const glm::mat4& rootToPixels, VisitState state, bool draw, bool hits);
    int AddLayer(Canvas& canvas, int group);
    void Collect(bool draw, bool hits);
    UiPointerEvent MakeEvent(int pointerId, const PointerState& state, const glm::vec2& position) const;
    // The input layer's side: events of the frame in, text input switched on and off.
    void ReadInput();
    void SetPlatformTextInput(bool on);
    bool TapOrPress(std::string_view path, const char* operation, glm::vec2& position);

    World& world;
    std::vector<Canvas*> canvases;
    std::unordered_map<const SceneObject*, Node> nodes;
    std::size_t nodesAtLastPrune = 0;
    std::vector<std::unique_ptr<Layer>> layers;
    std::size_t layerCount = 0;
    std::vector<int> layerOrder;
    std::vector<Hit> hits;
    std::unordered_map<int, PointerState> pointers;
    Ref<SceneObject> selected;
    Ref<InputField> focus;
    bool scriptedPress = false;
    bool drawsEachFrame = true;
    glm::vec2 scriptedPosition{0.0f};
    std::uint64_t lastCanvasSequence = 0;
};

} // namespace engine
