/*
 * Turns lifecycle callbacks into text that a test can compare as a whole. Most overrides only pass
 * a step name to Note, which appends it to the caller's journal, so several components sharing one
 * journal show their relative order. Update and destroy also run an optional hook, letting a test
 * act from inside the frame.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::test
{

/// Writes every lifecycle call into a shared journal as "<tag>:<step>".
class RecordingComponent : public Component
{
public:
    RecordingComponent(std::vector<std::string>& journal, std::string tag) : journal(&journal), tag(std::move(tag)) {}

    std::function<void(RecordingComponent&)> onUpdate;
    std::function<void(RecordingComponent&)> onDestroy;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override
    {
        Note("update");
        // The hook runs after the note, so whatever it triggers appears in the journal behind
        // "update".
        if (onUpdate)
            onUpdate(*this);
    }
    void OnLateUpdate() override { Note("late"); }
    void OnDestroy() override
    {
        Note("destroy");
        if (onDestroy)
            onDestroy(*this);
    }
    void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Note("quit"); }

private:
    void Note(const char* step) { journal->push_back(tag + ":" + step); }
    // Not owned: the vector must outlive the component, whose last note comes from OnDestroy.
    std::vector<std::string>* journal;
    std::string tag;
};

} // namespace engine::test
