/*
 * Turns a dialog result into the text used in the event log.
 */
#include "framework/ui/dialog/UIResult.h"

namespace KorvelFramework
{

std::string UIResultName(UIResult result)
{
    switch (result)
    {
        case UIResult::None:
            return "None";
        case UIResult::OK:
            return "OK";
        case UIResult::Cancel:
            return "Cancel";
        case UIResult::Yes:
            return "Yes";
        case UIResult::No:
            return "No";
        case UIResult::Replay:
            return "Replay";
        case UIResult::Next:
            return "Next";
    }
    // Values outside the enumerators match no case and end up here: a result stored as 12 yields
    // "12".
    return std::to_string(static_cast<int>(result));
}

} // namespace KorvelFramework
