/*
 * Skips all work without subscribers; fields that are not a JSON object are replaced by an empty
 * one.
 */
#include "framework/ui/UIEvents.h"

namespace KorvelFramework
{

void UIEvents::Raise(std::string_view type, Fields fields)
{
    if (onEvent.SubscriberCount() == 0)
        return;
    onEvent.Invoke(std::string(type), fields.is_object() ? fields : Fields::object());
}

} // namespace KorvelFramework
