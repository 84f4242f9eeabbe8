#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/ui/dialog/BaseComponent.h"
#include "sdk/core/DataStruct.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class Button;
class UiImage;
} // namespace engine

namespace KorvelSDK
{

/// The age-rating badge placed on a game screen: shows the suitable-age picture ("age" + the age) from
/// the language manager's SDK sprites and opens the age notice when tapped. It follows the login data
/// as it arrives and the language as it changes. Parts: a button on its own object and the picture
/// "AgeImage".
class AgeWidget : public KorvelFramework::BaseComponent
{
public:
    engine::Ref<engine::UiImage> _ageImage;
    engine::Ref<engine::Button> _ageBtn;

    /// Shows the picture of the platform's age; age 0 hides it.
    void SetData();
    /// Opens the age notice on top.
    void OnAgeBtnClick();
    void OnlineDataSuc(const DataStruct::LoginData& data);

    static void ReadFields(AgeWidget& widget, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Event<const DataStruct::LoginData&>::Id onlineData = 0;
    engine::Subscription languageChanged;
};

} // namespace KorvelSDK
