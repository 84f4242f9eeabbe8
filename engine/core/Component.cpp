/*
 * Passes a component's routine, delayed-call and update requests to the world of its owner,
 * leaving only the flags and the table of named operations to be handled here. Routine and invoke
 * calls go through owner, so they need a component already attached to an object. SetEnabled and
 * StopUpdates also work before that, changing just the flag.
 */
#include "engine/core/Component.h"

#include "base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine
{

Component::~Component() = default;

void Component::SetEnabled(bool value)
{
    if (enabled == value)
        return;
    enabled = value;
    if (owner)
        owner->GetWorld().RefreshComponent(*this);
}

// An enabled component still gives false here until the world has called its OnEnable.
bool Component::IsActiveAndEnabled() const { return running; }

void Component::StopUpdates()
{
    if (owner)
        owner->GetWorld().StopUpdates(*this);
    else
        hasUpdate = false;
}

RoutineId Component::StartRoutine(Routine routine) { return owner->GetWorld().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { owner->GetWorld().StopRoutine(id); }
void Component::StopAllRoutines() { owner->GetWorld().StopRoutinesOf(this); }

void Component::RegisterInvokable(const std::string& name, std::function<void()> operation)
{
    invokables[name] = std::move(operation);
}

void Component::Invoke(const std::string& name, float delaySeconds)
{
    // The name is checked at the call, so a wrong one is logged at once and nothing is queued.
    if (!invokables.contains(name))
    {
        base::Log::Error("Component.Invoke: no operation named \"" + name + "\" on " + owner->GetName());
        return;
    }
    owner->GetWorld().InvokeLater(this, name, delaySeconds);
}

void Component::CancelInvoke(const std::string& name) { owner->GetWorld().CancelInvoke(this, name); }
bool Component::IsInvoking(const std::string& name) const { return owner->GetWorld().IsInvoking(this, name); }

} // namespace engine
