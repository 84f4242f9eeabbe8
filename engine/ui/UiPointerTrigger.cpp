#include "engine/ui/UiPointerTrigger.h"

namespace engine
{

unsigned UiPointerTrigger::PointerKinds() const
{
    unsigned kinds = 0;
    if (onPointerDown.SubscriberCount() > 0)
        kinds |= DOWN;
    if (onPointerUp.SubscriberCount() > 0)
        kinds |= DOWN | UP; // a release only comes to the object that took the press
    if (onPointerClick.SubscriberCount() > 0)
        kinds |= CLICK;
    return kinds;
}

} // namespace engine
