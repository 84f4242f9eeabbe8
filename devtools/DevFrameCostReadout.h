#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine
{
class SceneObject;
class World;
}

namespace KorvelDevTools
{

class DevFrameCost;

/// The frame-cost line of an open list dialog (object "FrameCost" between its list and its close
/// button): while the dialog lives, a DevFrameCost measures every frame, and the label shows the mean
/// and the maximum of the last frames, rewritten every REFRESH_FRAMES frames. The measuring system
/// is added with the readout and taken out of the world when the readout goes (with its dialog, or
/// by Stop), so nothing of it outlives the dialog.
class DevFrameCostReadout : public engine::Component
{
public:
    static constexpr int REFRESH_FRAMES = 10;
    /// Name of the readout's object under the dialog.
    static constexpr const char* OBJECT = "FrameCost";

    /// Puts a readout on a list dialog, making room for it below the list ("ScrollView"); the one
    /// already there when the dialog has one.
    static DevFrameCostReadout* AddTo(engine::SceneObject& dialog);

    /// Takes the measuring system out of the world now; the label keeps its last text.
    void Stop();
    /// The measuring system, null once stopped.
    const DevFrameCost* Cost() const { return cost; }
    /// The readout's text for the current measurements, in the current language.
    std::string Text() const;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Start(engine::World& world);

    DevFrameCost* cost = nullptr;
    engine::World* world = nullptr;
    int framesSinceText = 0;
};

} // namespace KorvelDevTools
