#pragma once

namespace KorvelFramework
{

/// Registers the framework's screen components with the ComponentRegistry so templates can name them:
/// "Dialog", "DialogShowHideScaleAnim", "DialogFix", "UIMask", "Alert", "AlertOK", "AlertLoading",
/// "CanvasFix", "LanguageText", "LanguageMeshText", "LanguageImage", "LanguageAdaptation",
/// "RotationFloat", "PoolHost", "TableView", "TableViewCell", and the developer panels
/// "FrameworkTestPanel", "ListTestPanel", "TextTableViewCell". Call once at start-up, after the engine's own.
void RegisterFrameworkUiComponents();

} // namespace KorvelFramework
