#include "framework/ui/alert/AlertLoading.h"

#include "base/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

namespace KorvelFramework
{

void AlertLoading::OnCreate()
{
    if (engine::SceneObject* child = GetSceneObject().FindChild("LoadingText"))
        _loadingText = child->GetComponent<engine::Label>();
}

void AlertLoading::Show(const std::string& msg)
{
    GetSceneObject().SetActive(true);
    GetTransform().SetAsLastSibling();
    if (!_loadingText)
        return;
    // An empty message switches the label off, so text from an earlier call does not stay visible.
    _loadingText->GetSceneObject().SetActive(!msg.empty());
    if (!msg.empty())
        _loadingText->SetText(msg);
}

void AlertLoading::Hide() { GetSceneObject().SetActive(false); }

bool AlertLoading::IsShown() const { return GetSceneObject().IsActiveSelf(); }

void AlertLoading::ReadFields(AlertLoading& /*loading*/, base::FieldReader& /*fields*/) {}

} // namespace KorvelFramework
