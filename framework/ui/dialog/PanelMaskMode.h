#pragma once

namespace KorvelFramework
{

/// What lies behind a dialog: nothing, a mask that swallows touches, or a mask whose tap closes it.
enum class PanelMaskMode : int
{
    None = 0,
    Block = 1,
    ClickDisappear = 2,
};

} // namespace KorvelFramework
