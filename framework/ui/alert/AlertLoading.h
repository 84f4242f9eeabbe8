#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Label;
} // namespace engine

namespace KorvelFramework
{

/// The loading overlay (FrameworkConfig::FMLoadingPanelPath): covers the screen and swallows touches
/// while the SDK waits, with an optional message in its "LoadingText" label. One instance, shown and
/// hidden by AlertManager.
class AlertLoading : public engine::Component
{
public:
    /// Shows the overlay on top of the alert canvas; the message when not empty, else no text.
    virtual void Show(const std::string& msg);
    /// Hides the overlay.
    virtual void Hide();
    /// True while shown.
    bool IsShown() const;

    static void ReadFields(AlertLoading& loading, base::FieldReader& fields);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Label> _loadingText;
};

} // namespace KorvelFramework
