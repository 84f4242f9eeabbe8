#pragma once

namespace KorvelFramework
{

/// Registers the framework's screen components with the ComponentRegistry so templates can name them:
/// "Dialog", "DialogShowHideScaleAnim", "DialogFix", "UIMask", "Alert", "AlertOK", "AlertLoading",
/// "CanvasFix", "LanguageText", "LanguageMeshText", "LanguageImage", "LanguageAdaptation",
/// "RotationFloat", "PoolHost", "TableView", "TableViewCell". Call once at start-up, after the engine's own.
/// The framework's developer panels are registered by the developer tools (devtools/), for
/// --dev-panels only.
void RegisterFrameworkUiComponents();

} // namespace KorvelFramework
