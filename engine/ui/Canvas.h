#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{

class Camera;
class CanvasScaler;
class UiRect;

/// The root of a user-interface hierarchy: everything below it is laid out in its space and drawn
/// into one 2-D draw list, in sibling order, after the 3-D scene.
///
/// A root canvas (one with no canvas above it) fills the screen: its rectangle is the screen size
/// divided by the scale that a CanvasScaler on the same object chooses. An overlay canvas sits
/// in pixel space (world position = pixels from the bottom left, y up); a camera canvas is placed
/// plane-distance units in front of its camera and scaled to fill that camera's view, so world
/// positions of its elements are scene units. Both draw at the same pixels; root canvases are
/// ordered camera canvases first, then overlays, each by sortingOrder (then by creation).
///
/// A canvas below another one draws with its parent unless overrideSorting gives it its own
/// place in the order; disabling any canvas hides its whole subtree and its pointer targets.
class Canvas : public Component
{
public:
    enum class RenderMode
    {
        Overlay,
        Camera,
    };

    RenderMode renderMode = RenderMode::Overlay;
    int sortingOrder = 0;
    /// For a canvas below another: draw in its own sortingOrder instead of the parent's list.
    bool overrideSorting = false;
    /// Distance in front of the camera of a camera canvas, in scene units.
    float planeDistance = 100.0f;
    /// Pixels per canvas unit when the object has no CanvasScaler.
    float scaleFactor = 1.0f;
    /// Pixels at the bottom of the screen that a root canvas keeps clear (something of the host's is
    /// drawn there, such as an advertising banner): the canvas is sized, scaled and placed for the
    /// screen above them. Taken in at the next layout.
    float bottomInset = 0.0f;

    /// The camera a camera canvas is bound to (by reference: a destroyed camera reads as none).
    void SetCamera(Camera* camera);
    Camera* GetCamera() const;

    /// True when no canvas is above this one.
    bool IsRoot() const;
    /// The root canvas this one draws under (itself for a root).
    Canvas* GetRootCanvas();
    /// Pixels per canvas unit, as chosen at the last layout (the root's for a nested canvas).
    float GetScaleFactor() const;
    /// Creation order, for a stable order between canvases of equal sorting order.
    std::uint64_t GetSequence() const { return sequence; }

    /// Sizes and places a root canvas for the screen; called by the layout pass.
    void UpdateRoot(const glm::vec2& screenSize);
    /// Maps the root canvas's local coordinates (canvas units, y up, origin at the centre) to
    /// pixels (origin top left, y down): a 2-D affine transform as a 4×4 matrix.
    const glm::mat4& GetLocalToPixels() const { return localToPixels; }

    /// Reads "renderMode" ("Overlay", "Camera"), "sortingOrder", "overrideSorting", "planeDistance",
    /// "scaleFactor" and "camera" (path of the camera's object, found when first needed).
    static void ReadFields(Canvas& canvas, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Finds the camera named by the template's path the first time it is needed.
    Camera* ResolveCamera();
    void PlaceInFrontOfCamera(Camera& view, const glm::vec2& screenSize, float scale);
    // The scaler and rect on the canvas's object, looked up again only when its components change
    // (UpdateRoot runs for every pixel mapping of the frame, not only the layout).
    void FindParts();

    Ref<Camera> camera;
    std::string cameraPath;
    float appliedScale = 1.0f;
    glm::mat4 localToPixels{1.0f};
    std::vector<Ref<Component>> seenParts;
    Ref<CanvasScaler> scalerPart;
    Ref<UiRect> rectPart;
    std::uint64_t sequence = 0;
};

} // namespace engine
