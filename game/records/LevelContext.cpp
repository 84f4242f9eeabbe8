/*
 * Holds the one running level in a file-local slot that every static accessor shares, so a write
 * through Edit() shows in later Get() reads.
 */
#include "game/records/LevelContext.h"

#include "engine/core/ServiceSlot.h"
#include "gamekit/save/SimpleIntSave.h"

namespace game
{

namespace
{
engine::ServiceSlot<LevelContext> runningSlot;
} // namespace

const LevelContext& LevelContext::Get() { return runningSlot.Get(); }

LevelContext& LevelContext::Edit() { return runningSlot.Get(); }

void LevelContext::Shutdown() { runningSlot.Shutdown(); }

int LevelContext::LevelId() const
{
    return levelSave != nullptr ? levelSave->value : 0;
}

} // namespace game
