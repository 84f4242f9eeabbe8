#pragma once

namespace engine
{

/// Registers the user-interface components with the ComponentRegistry so templates can name them:
/// "UiRect", "Canvas", "CanvasScaler", "CanvasGroup", "RectMask", "Image", "RawImage", "Label",
/// "Button", "Scrollbar", "ScrollView", "GridLayout", "InputField", "PointerTrigger". Call once at
/// start-up (static libraries drop self-registering globals).
void RegisterUiComponents();

} // namespace engine
