#pragma once

#include <string>

namespace KorvelFramework
{

/// How a dialog was closed, handed to the opener's callback. Dialogs of the SDK may store values of
/// their own beyond Next; those are written by number in the event log.
enum class UIResult : int
{
    None = 0,
    OK = 1,
    Cancel = 2,
    Yes = 3,
    No = 4,
    Replay = 5,
    Next = 6,
};

/// The result by name ("OK"), as the event log writes it; a value of a dialog's own by its number.
std::string UIResultName(UIResult result);

} // namespace KorvelFramework
