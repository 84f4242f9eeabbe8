/*
 * Binds each compliance screen's class to the string under which the engine's component registry
 * knows it.
 */
#include "sdk/compliance/ComplianceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "sdk/compliance/AgePanel.h"
#include "sdk/compliance/AgeWidget.h"
#include "sdk/compliance/PrivacyConfirmPPanel.h"
#include "sdk/compliance/PrivacyDetailPPanel.h"
#include "sdk/compliance/PrivacyPanel.h"
#include "sdk/compliance/RealNamePanel.h"
#include "sdk/compliance/TermsDetailPanel.h"

namespace KorvelSDK
{

void RegisterComplianceComponents()
{
    using engine::ComponentRegistry;
    // The strings are what templates refer to, so renaming a class must leave its string
    // unchanged, or templates that use the old name no longer find it.
    ComponentRegistry::Register<PrivacyPanel>("PrivacyPanel");
    ComponentRegistry::Register<PrivacyConfirmPPanel>("PrivacyConfirmPPanel");
    ComponentRegistry::Register<PrivacyDetailPPanel>("PrivacyDetailPPanel");
    ComponentRegistry::Register<TermsDetailPanel>("TermsDetailPanel");
    ComponentRegistry::Register<RealNamePanel>("RealNamePanel");
    ComponentRegistry::Register<AgePanel>("AgePanel");
    ComponentRegistry::Register<AgeWidget>("AgeWidget");
}

} // namespace KorvelSDK
