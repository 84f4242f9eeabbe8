/*
 * Ties the names used in templates to the component classes, in one explicit list that a new
 * user-interface component has to join before templates can name it.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerTrigger.h"
#include "engine/ui/UiRect.h"

namespace engine
{

void RegisterUiComponents()
{
    ComponentRegistry::Register<UiRect>("UiRect");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask>("RectMask");
    // The template name differs from the class name here; the string is what templates contain, so
    // renaming the class must leave it alone.
    ComponentRegistry::Register<UiImage>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<Label>("Label");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Scrollbar>("Scrollbar");
    ComponentRegistry::Register<ScrollView>("ScrollView");
    ComponentRegistry::Register<GridLayout>("GridLayout");
    ComponentRegistry::Register<InputField>("InputField");
    // Registered with its own factory, which ignores the field reader: fields written for a
    // PointerTrigger are not read by it.
    ComponentRegistry::Register("PointerTrigger",
                                [](base::FieldReader&) -> std::unique_ptr<Component>
                                { return std::make_unique<UiPointerTrigger>(); });
}

} // namespace engine
