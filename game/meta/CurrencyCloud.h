#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gamekit/tween/TweenCase.h"

namespace base
{
class FieldReader;
} // namespace base

namespace engine
{
class AudioClip;
class Label;
class ObjectTemplate;
class SceneObject;
class UiRect;
} // namespace engine

namespace gamekit
{
class Pool;
}

namespace game
{

struct CloudBurst;

/// The reward effect of the user interface: currency icons burst out of a source element, drift apart,
/// then fly one by one into a target element (the wallet counter), which bounces and chimes a little
/// higher for every icon that lands. The caller's action runs once, when the first icon lands; an
/// optional floating text pops up at the source and fades upward. Everything runs on real time, so the
/// effect plays while the game is paused.
///
/// The effect is decoration: whoever pays a reward pays it when it is earned, not from the action, since
/// a later burst of the same kind takes the icons back (and its action with them).
///
/// One component on the user interface holds the kinds of cloud ("Gems", …) and the shared floating
/// text (its child "FloatingText"); `currencyCloud` is the active one.
class CurrencyCloud : public engine::Component
{
public:
    /// Back to the first-use state at the end of a session (GameServices::Shutdown calls this).
    static void Shutdown();
    /// One kind of cloud: its icon, sounds and spread.
    struct FloatingCloudCase
    {
        /// The kind's key ("Gems").
        std::string name;
        /// Template of one flying icon; it carries an image.
        std::shared_ptr<const engine::ObjectTemplate> iconObject;
        /// Sounds of the burst and of every landing: clips, or names in the sound player's library
        /// (either may be empty).
        std::shared_ptr<engine::AudioClip> appearAudioClip;
        std::shared_ptr<engine::AudioClip> collectAudioClip;
        std::string appearSound;
        std::string collectSound;
        /// How far the icons spread, in canvas units.
        float cloudRadius = 150.0f;

        const std::string& Name() const { return name; }
        float CloudRadius() const { return cloudRadius; }
        /// The clips, looked up in the sound player's library when only a name was authored.
        std::shared_ptr<engine::AudioClip> AppearAudioClip() const;
        std::shared_ptr<engine::AudioClip> CollectAudioClip() const;
        /// The pool of the kind's icons ("FloatingCloud_" + name), made by Initialise.
        gamekit::Pool* Pool() const { return pool; }

    private:
        friend class CurrencyCloud;
        gamekit::Pool* pool = nullptr;
        std::vector<engine::Ref<engine::SceneObject>> icons;
        std::shared_ptr<CloudBurst> burst;
    };

    /// Start pitch of the landing chime, and its rise per icon.
    static constexpr float START_PITCH = 0.9f;
    static constexpr float PITCH_STEP = 0.01f;
    /// Prefix of the kinds' pool names.
    static constexpr const char* POOL_PREFIX = "FloatingCloud_";

    /// The active cloud, set by Initialise.
    static CurrencyCloud* currencyCloud;

    /// The kinds, as authored.
    std::vector<FloatingCloudCase> floatingCloudCases;
    /// The single shared floating text (it moves under the targets it pops at, so it may go with one).
    engine::Ref<engine::Label> floatingText;

    /// Builds the registry of kinds (the first of two kinds with one name wins, the second is logged).
    void Initialise();
    /// The 32-bit key of a kind's name (stable within the run).
    static std::int32_t StringToHash(const std::string& cloudName);
    /// The kind registered under a key, or null.
    static FloatingCloudCase* Find(std::int32_t hash);

    /// Bursts `elementsAmount` icons of kind `key` from `rectTransform` into `targetTransform`; `text`
    /// (empty for none) pops up at the source; `onCurrencyHittedTarget` runs when the first icon lands.
    static void SpawnCurrency(const std::string& key, engine::UiRect& rectTransform, engine::UiRect& targetTransform,
                              int elementsAmount, const std::string& text,
                              std::function<void()> onCurrencyHittedTarget);
    static void SpawnCurrency(std::int32_t hash, engine::UiRect& rectTransform, engine::UiRect& targetTransform,
                              int elementsAmount, const std::string& text,
                              std::function<void()> onCurrencyHittedTarget);
    /// Shows the floating text alone at a world position with a font size.
    /// Ends every burst in flight at once (play starting must not be flown over): the icons go back
    /// to their pools, and an action whose first icon had not landed yet runs now.
    static void Settle();
    static void FloatingText(const std::string& text, engine::UiRect& targetRectTransform, const glm::vec3& position,
                             float fontSize);

    /// Reads "cases": [{"name", "icon" (a template path), "appearSound", "collectSound", "cloudRadius"}].
    static void ReadFields(CurrencyCloud& cloud, base::FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Cancels the kind's burst in flight and returns its icons to the pool.
    static void TakeBack(FloatingCloudCase& kind);
    void Burst(FloatingCloudCase& kind, engine::UiRect& source, engine::UiRect& target, int amount,
               const std::string& text, std::function<void()> action);
    void PopText(const std::string& text, engine::UiRect& target, const glm::vec3& position, float fadeSeconds,
                 float fontSize);

    std::map<std::int32_t, FloatingCloudCase*> floatingCloudCasesLink;
    gamekit::TweenCase textScale;
    gamekit::TweenCase textFade;
    gamekit::TweenCase textRise;
};

} // namespace game
