#pragma once

#include <string>

#include <glm/glm.hpp>

namespace KorvelFramework
{

/// The framework's settings: built-in defaults that the game may change before start-up.
class FrameworkConfig
{
public:
    /// Framework version, logged at start-up.
    static inline std::string Version = "1.0.7";
    /// Seconds the HTTP client waits when a caller passes a time-out of 0.
    static inline int HttpTimeout = 5;
    /// Prefix of every path-relative request; an absolute HTTPS base ending in "/". A deployment value
    /// (the deployment settings file): empty means no publisher server, and every path-relative
    /// request then fails at once.
    static inline std::string BaseUrl;
    /// Base of the data server used by the compliance screens; ends in "/".
    static inline std::string DataUrl;
    /// Reference resolution (width, height) of the framework canvases' scaler.
    static inline glm::vec2 ReferenceResolution{1920.0f, 1080.0f};
    /// Sorting order of the dialog canvas.
    static inline int DialogSortingOrder = 99;
    /// Plane distance of the dialog canvas.
    static inline int DialogPlaneDistance = 100;
    /// Sorting order of the alert canvas.
    static inline int AlertSortingOrder = 999;
    /// Plane distance of the alert canvas.
    static inline int AlertPlaneDistance = 100;
    /// Depth of the framework's own UI camera.
    static inline int FMCameraDepth = 10;
    /// Resource path of the loading alert.
    static inline std::string FMLoadingPanelPath = "Widgets/CW_LoadingPanel";
    /// Resource path of the OK alert.
    static inline std::string FMAlertOKPath;
    /// Resource folder of localised images.
    static inline std::string GameLanguageImagePath = "Textures/Language/";
    /// Resource folder of localised texts.
    static inline std::string GameLanguageTextPath = "Language/";
    /// When true, dialogs and alerts render through the framework's own camera.
    static inline bool UseFMCamera = false;
    /// Render mode of the framework canvases (0 = screen-space overlay).
    static inline int RenderMode = 0;
    /// Default key of the config-table scrambling; the table writing tool uses the same byte.
    static inline int ConfigKey = 0x5A;
};

} // namespace KorvelFramework
