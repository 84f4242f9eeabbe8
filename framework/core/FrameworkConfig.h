#pragma once

#include "framework/core/FrameworkConfigValues.h"
#include "framework/core/SettingsSet.h"

namespace KorvelFramework
{

/// The framework's settings: built-in defaults that the game or the deployment settings file may change
/// before start-up; GI::Shutdown returns them to the defaults. Each field is a view onto the one live
/// set `values` (see FrameworkConfigValues for the meanings).
class FrameworkConfig : public SettingsSet<FrameworkConfigValues>
{
public:
    static inline std::string& Version = values.Version;
    static inline int& HttpTimeout = values.HttpTimeout;
    static inline std::string& BaseUrl = values.BaseUrl;
    static inline std::string& DataUrl = values.DataUrl;
    static inline glm::vec2& ReferenceResolution = values.ReferenceResolution;
    static inline int& DialogSortingOrder = values.DialogSortingOrder;
    static inline int& DialogPlaneDistance = values.DialogPlaneDistance;
    static inline int& AlertSortingOrder = values.AlertSortingOrder;
    static inline int& AlertPlaneDistance = values.AlertPlaneDistance;
    static inline int& FMCameraDepth = values.FMCameraDepth;
    static inline std::string& FMLoadingPanelPath = values.FMLoadingPanelPath;
    static inline std::string& FMAlertOKPath = values.FMAlertOKPath;
    static inline std::string& GameLanguageImagePath = values.GameLanguageImagePath;
    static inline std::string& GameLanguageTextPath = values.GameLanguageTextPath;
    static inline bool& UseFMCamera = values.UseFMCamera;
    static inline int& RenderMode = values.RenderMode;
    static inline int& ConfigKey = values.ConfigKey;
};

} // namespace KorvelFramework
