/*
 * Changes an upgrade's stage index and announces it. The index lives in the attached saved record,
 * or in the object itself while none is attached.
 */
#include "gamekit/upgrades/BaseUpgrade.h"

namespace gamekit
{

void BaseUpgrade::SetUpgradeLevel(int level)
{
    if (save)
        save->upgradeLevel = level;
    else
        unsavedLevel = level;
}

void BaseUpgrade::UpgradeStage()
{
    const int next = GetUpgradeLevel() + 1;
    // With 3 stages, level 2 gives 3 here and nothing changes.
    if (next < 0 || next >= GetStageCount())
        return;
    SetUpgradeLevel(next);
    OnUpgraded.Invoke();
}

void BaseUpgrade::ResetUpgrade()
{
    SetUpgradeLevel(0);
    OnUpgraded.Invoke();
}

} // namespace gamekit
