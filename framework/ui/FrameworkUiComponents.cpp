#include "framework/ui/FrameworkUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/ui/alert/Alert.h"
#include "framework/ui/alert/AlertLoading.h"
#include "framework/ui/alert/AlertOK.h"
#include "framework/ui/dialog/Dialog.h"
#include "framework/ui/dialog/DialogFix.h"
#include "framework/ui/dialog/DialogShowHideScaleAnim.h"
#include "framework/ui/dialog/UIMask.h"
#include "framework/ui/language/LanguageAdaptation.h"
#include "framework/ui/language/LanguageImage.h"
#include "framework/ui/language/LanguageMeshText.h"
#include "framework/ui/language/LanguageText.h"
#include "framework/ui/list/TableView.h"
#include "framework/ui/list/TableViewCell.h"
#include "framework/ui/screen/CanvasFix.h"
#include "framework/ui/screen/PoolHost.h"
#include "framework/ui/screen/RotationFloat.h"

namespace KorvelFramework
{

void RegisterFrameworkUiComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Dialog>("Dialog");
    ComponentRegistry::Register<DialogShowHideScaleAnim>("DialogShowHideScaleAnim");
    ComponentRegistry::Register<DialogFix>("DialogFix");
    ComponentRegistry::Register<UIMask>("UIMask");
    ComponentRegistry::Register<Alert>("Alert");
    ComponentRegistry::Register<AlertOK>("AlertOK");
    ComponentRegistry::Register<AlertLoading>("AlertLoading");
    ComponentRegistry::Register<CanvasFix>("CanvasFix");
    ComponentRegistry::Register<LanguageText>("LanguageText");
    ComponentRegistry::Register<LanguageMeshText>("LanguageMeshText");
    ComponentRegistry::Register<LanguageImage>("LanguageImage");
    ComponentRegistry::Register<LanguageAdaptation>("LanguageAdaptation");
    ComponentRegistry::Register<TableView>("TableView");
    ComponentRegistry::Register<TableViewCell>("TableViewCell");
    ComponentRegistry::Register<RotationFloat>("RotationFloat");
    ComponentRegistry::Register<PoolHost>("PoolHost");
}

} // namespace KorvelFramework
