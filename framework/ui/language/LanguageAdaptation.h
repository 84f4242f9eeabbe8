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

/// The game's one-flag scheme for its own screens: at creation, when the persistent IsChinese setting
/// is on, the label of this object shows `chineseText` instead of its authored (English) text.
/// Template fields: "chineseText".
class LanguageAdaptation : public engine::Component
{
public:
    /// The preference that holds the game's IsChinese setting (1 = Chinese).
    static constexpr const char* IS_CHINESE_KEY = "setting_IsChinese";

    engine::Ref<engine::Label> meshLabel;
    std::string chineseText;

    static void ReadFields(LanguageAdaptation& component, base::FieldReader& fields);

protected:
    void OnCreate() override;
};

} // namespace KorvelFramework
