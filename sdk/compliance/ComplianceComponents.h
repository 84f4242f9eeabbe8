#pragma once

namespace KorvelSDK
{

/// Registers the compliance screens by the names their templates use ("PrivacyPanel",
/// "PrivacyConfirmPPanel", "PrivacyDetailPPanel", "TermsDetailPanel", "RealNamePanel", "AgePanel",
/// "AgeWidget"). Call once at start-up, before the first scene is built.
void RegisterComplianceComponents();

} // namespace KorvelSDK
