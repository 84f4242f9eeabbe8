#pragma once

#include <string>

#include <glm/glm.hpp>

namespace KorvelFramework
{

/// The framework's settings with their defaults; FrameworkConfig holds the one live set.
struct FrameworkConfigValues
{
    /// Framework version, logged at start-up.
    std::string Version = "1.0.7";
    /// Seconds the HTTP client waits when a caller passes a time-out of 0.
    int HttpTimeout = 5;
    /// Prefix of every path-relative request; an absolute HTTPS base ending in "/". A deployment value
    /// (the deployment settings file): empty means no publisher server, and every path-relative
    /// request then fails at once.
    std::string BaseUrl;
    /// Base of the data server used by the compliance screens; ends in "/".
    std::string DataUrl;
    /// Reference resolution (width, height) of the framework canvases' scaler.
    glm::vec2 ReferenceResolution{1920.0f, 1080.0f};
    /// Sorting order of the dialog canvas.
    int DialogSortingOrder = 99;
    /// Plane distance of the dialog canvas.
    int DialogPlaneDistance = 100;
    /// Sorting order of the alert canvas.
    int AlertSortingOrder = 999;
    /// Plane distance of the alert canvas.
    int AlertPlaneDistance = 100;
    /// Depth of the framework's own UI camera.
    int FMCameraDepth = 10;
    /// Resource path of the loading alert.
    std::string FMLoadingPanelPath = "Widgets/CW_LoadingPanel";
    /// Resource path of the OK alert.
    std::string FMAlertOKPath;
    /// Resource folder of localised images.
    std::string GameLanguageImagePath = "Textures/Language/";
    /// Resource folder of localised texts.
    std::string GameLanguageTextPath = "Language/";
    /// When true, dialogs and alerts render through the framework's own camera.
    bool UseFMCamera = false;
    /// Render mode of the framework canvases (0 = screen-space overlay).
    int RenderMode = 0;
    /// Default key of the config-table scrambling; the table writing tool uses the same byte.
    int ConfigKey = 0x5A;

    /// The fields in their settings-file order.
    template <class Self, class Fields>
    static void Visit(Self& self, Fields& fields)
    {
        fields("Version", self.Version);
        fields("HttpTimeout", self.HttpTimeout);
        fields("BaseUrl", self.BaseUrl);
        fields("DataUrl", self.DataUrl);
        fields("ReferenceResolution", self.ReferenceResolution);
        fields("DialogSortingOrder", self.DialogSortingOrder);
        fields("DialogPlaneDistance", self.DialogPlaneDistance);
        fields("AlertSortingOrder", self.AlertSortingOrder);
        fields("AlertPlaneDistance", self.AlertPlaneDistance);
        fields("FMCameraDepth", self.FMCameraDepth);
        fields("FMLoadingPanelPath", self.FMLoadingPanelPath);
        fields("FMAlertOKPath", self.FMAlertOKPath);
        fields("GameLanguageImagePath", self.GameLanguageImagePath);
        fields("GameLanguageTextPath", self.GameLanguageTextPath);
        fields("UseFMCamera", self.UseFMCamera);
        fields("RenderMode", self.RenderMode);
        fields("ConfigKey", self.ConfigKey);
    }
};

} // namespace KorvelFramework
