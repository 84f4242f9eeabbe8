/*
 * Plays reward bursts by chaining tweens on pooled icons. ReadFields fills the list of kinds, then
 * Initialise gives them pools and indexes them by name hash, so the list has to be filled first.
 * SpawnCurrency looks a kind up through the active cloud and hands over to Burst, where each icon
 * drifts, waits and flies to the target. The icons' callbacks share one CloudBurst, which lets the
 * first landing run the action and lets TakeBack silence the rest. One label serves all texts, so
 * a new text cuts off the one before.
 */
#include "game/meta/CurrencyCloud.h"

#include <string>
#include <utility>

#include "base/FieldReader.h"
#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "gamekit/audio/AudioController.h"
#include "gamekit/floating/FloatingTextController.h"
#include "gamekit/pool/PoolManager.h"
#include "gamekit/tween/Tween.h"

namespace game
{

/// What the icons of one burst share: the target, the caller's action, whether an icon has landed, the
/// chime's pitch, and whether a later burst of the kind took the icons back.
struct CloudBurst
{
    engine::Ref<engine::Component> target;
    std::function<void()> action;
    // Set by the first landing or by Settle before the action is called, so the action runs at
    // most once.
    bool targetHit = false;
    // Set by TakeBack; a landing that still gets through then does nothing.
    bool cancelled = false;
    float pitch = CurrencyCloud::START_PITCH;
    gamekit::TweenCase targetBounce;
};

namespace
{
// Seconds of the icons' phases.
constexpr float ICON_FADE_IN = 0.2f;
// The drift time is drawn per icon and the later phases are fixed, so landings are spread out: an
// icon arrives about 0.6 + 0.1 + 0.5 = 1.2 to 0.8 + 0.1 + 0.5 = 1.4 seconds after the burst.
constexpr float DRIFT_MIN = 0.6f;
constexpr float DRIFT_MAX = 0.8f;
constexpr float FLY_DELAY = 0.1f;
constexpr float FLY_DURATION = 0.5f;
constexpr float FLY_SCALE = 0.3f;
// The target's bounce per landing.
constexpr float BOUNCE_SCALE = 1.2f;
constexpr float BOUNCE_UP = 0.15f;
constexpr float BOUNCE_DOWN = 0.1f;
// The floating text: its pop, its fade (after a burst and alone), and how far it rises while fading, in
// the target's units (canvas units on an overlay canvas).
constexpr float TEXT_POP = 0.3f;
// With the pop, a text stays up for about 0.3 + 0.5 = 0.8 seconds after a burst and 0.3 + 1.2 =
// 1.5 seconds alone.
constexpr float TEXT_FADE_BURST = 0.5f;
constexpr float TEXT_FADE_ALONE = 1.2f;
constexpr float TEXT_RISE = 60.0f;
constexpr int ICON_POOL_SIZE = 10;

// A null clip is silent, so kinds without sounds need no check at the call.
void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float pitch)
{
    if (clip)
    {
        gamekit::AudioController::PlaySound(clip, 1.0f, pitch);
    }
}
} // namespace

CurrencyCloud* CurrencyCloud::currencyCloud = nullptr;

// An authored clip wins over a name; with neither, the result is null, which PlayClip accepts.
std::shared_ptr<engine::AudioClip> CurrencyCloud::FloatingCloudCase::AppearAudioClip() const
{
    if (appearAudioClip || appearSound.empty())
    {
        return appearAudioClip;
    }
    return gamekit::AudioController::GetSound(appearSound);
}

std::shared_ptr<engine::AudioClip> CurrencyCloud::FloatingCloudCase::CollectAudioClip() const
{
    if (collectAudioClip || collectSound.empty())
    {
        return collectAudioClip;
    }
    return gamekit::AudioController::GetSound(collectSound);
}

// Reading stops at the first bad entry. The kinds read before it stay in the list, and a kind is
// added only once its icon template has loaded.
void CurrencyCloud::ReadFields(CurrencyCloud& cloud, base::FieldReader& fields)
{
    const std::size_t count = fields.ArraySize("cases", false);
    base::FieldReader cases = fields.Child("cases");
    for (std::size_t i = 0; i < count && fields.Ok(); ++i)
    {
        base::FieldReader entry = cases.Element(i);
        FloatingCloudCase kind;
        kind.name = entry.RequiredString("name");
        const std::string icon = entry.RequiredString("icon");
        kind.appearSound = entry.String("appearSound", "");
        kind.collectSound = entry.String("collectSound", "");
        kind.cloudRadius = entry.Float("cloudRadius", kind.cloudRadius);
        // Checked before the template is loaded, so a missing name or icon is reported as itself
        // and not as a failed load.
        if (!entry.Ok())
        {
            break;
        }
        kind.iconObject = engine::Resources::LoadTemplate(icon);
        if (!kind.iconObject)
        {
            entry.Fail("icon", "no template \"" + icon + "\"");
            break;
        }
        cloud.floatingCloudCases.push_back(std::move(kind));
    }
}

void CurrencyCloud::OnCreate()
{
    floatingText = engine::SceneLookup::Component<engine::Label>(GetSceneObject(), "FloatingText");
    if (floatingText)
    {
        floatingText->GetSceneObject().SetActive(false);
    }
    // Registers the kinds that are in the list at this moment; kinds added later need another
    // call.
    Initialise();
}

void CurrencyCloud::OnDestroy()
{
    for (FloatingCloudCase& kind : floatingCloudCases)
    {
        if (kind.pool != nullptr)
        {
            gamekit::PoolManager::DestroyPool(kind.pool->GetName());
            kind.pool = nullptr;
        }
    }
    // A newer cloud may have made itself the active one already, and its pointer must survive the
    // end of this one.
    if (currencyCloud == this)
    {
        currencyCloud = nullptr;
    }
}

std::int32_t CurrencyCloud::StringToHash(const std::string& cloudName)
{
    return gamekit::FloatingTextController::StringToHash(cloudName);
}

// May be called again: the index is rebuilt from scratch, while kinds that already have a pool
// keep it.
void CurrencyCloud::Initialise()
{
    currencyCloud = this;
    floatingCloudCasesLink.clear();
    for (FloatingCloudCase& kind : floatingCloudCases)
    {
        const std::int32_t key = StringToHash(kind.name);
        // The test is on the hash, so two different names with the same hash clash as well. The
        // later kind gets neither a pool nor an entry, and Find can't reach it.
        if (floatingCloudCasesLink.count(key) != 0)
        {
            base::Log::Error("Cloud " + kind.name + " already registered!");
            continue;
        }
        const std::string poolName = POOL_PREFIX + kind.name;
        if (kind.pool == nullptr)
        {
            if (gamekit::PoolManager::HasPool(poolName))
            {
                // A cloud made again (a new scene) takes over the pool of the one before.
                gamekit::PoolManager::DestroyPool(poolName);
            }
            gamekit::Pool::Settings settings;
            settings.name = poolName;
            settings.prefab = kind.iconObject;
            settings.size = ICON_POOL_SIZE;
            settings.autoSizeIncrement = true;
            settings.container = &GetSceneObject();
            kind.pool = gamekit::PoolManager::AddPool(std::move(settings));
        }
        // The index points into floatingCloudCases, so adding or removing kinds afterwards can
        // leave these pointers dangling until Initialise runs again.
        floatingCloudCasesLink[key] = &kind;
    }
}

// Null stands both for an unknown key and for no active cloud, so callers need a single check.
CurrencyCloud::FloatingCloudCase* CurrencyCloud::Find(std::int32_t hash)
{
    if (currencyCloud == nullptr)
    {
        return nullptr;
    }
    const auto found = currencyCloud->floatingCloudCasesLink.find(hash);
    return found == currencyCloud->floatingCloudCasesLink.end() ? nullptr : found->second;
}

void CurrencyCloud::SpawnCurrency(const std::string& key, engine::UiRect& rectTransform,
                                  engine::UiRect& targetTransform, int elementsAmount, const std::string& text,
                                  std::function<void()> onCurrencyHittedTarget)
{
    SpawnCurrency(StringToHash(key), rectTransform, targetTransform, elementsAmount, text,
                  std::move(onCurrencyHittedTarget));
}

void CurrencyCloud::SpawnCurrency(std::int32_t hash, engine::UiRect& rectTransform, engine::UiRect& targetTransform,
                                  int elementsAmount, const std::string& text,
                                  std::function<void()> onCurrencyHittedTarget)
{
    FloatingCloudCase* kind = Find(hash);
    // The caller's action is dropped here without being run, so nothing essential may depend on
    // it.
    if (kind == nullptr)
    {
        base::Log::Error("Cloud with hash " + std::to_string(hash) + " isn't registered!");
        return;
    }
    currencyCloud->Burst(*kind, rectTransform, targetTransform, elementsAmount, text,
                         std::move(onCurrencyHittedTarget));
}

// Leaves kind.burst in place: Burst replaces it and Settle clears it. Does nothing harmful for a
// kind that has no burst or no pool.
void CurrencyCloud::TakeBack(FloatingCloudCase& kind)
{
    if (kind.burst)
    {
        kind.burst->cancelled = true;
    }
    for (const engine::Ref<engine::SceneObject>& icon : kind.icons)
    {
        // An icon sits under its target during the flight and may have been destroyed with it;
        // such an icon is skipped.
        if (engine::SceneObject* object = icon.Get())
        {
            // The icon is taken again at once: nothing of the old flight may move it any more.
            gamekit::Tween::KillTweensOf(object);
            // The delayed call is tied to the object, but the drift is tied to the icon's rect
            // component, so killing by object alone would leave the drift running.
            for (const auto& component : object->GetAllComponents())
            {
                gamekit::Tween::KillTweensOf(component.get());
            }
        }
    }
    kind.icons.clear();
    if (kind.pool != nullptr)
    {
        kind.pool->ReturnToPoolEverything();
    }
}

void CurrencyCloud::Settle()
{
    if (currencyCloud == nullptr)
    {
        return;
    }
    for (FloatingCloudCase& kind : currencyCloud->floatingCloudCases)
    {
        // The reward is shown as landed: an action that has not run yet runs now.
        std::shared_ptr<CloudBurst> burst = kind.burst;
        // Has to be read before TakeBack, which empties the list. Landed icons stay in the list
        // too, so targetHit is still needed to tell whether the action has run.
        const bool flying = !kind.icons.empty();
        TakeBack(kind);
        if (burst && flying && !burst->targetHit && burst->action)
        {
            // Marked before the call, so that the action counts as done even if it leads back
            // here.
            burst->targetHit = true;
            burst->action();
        }
        kind.burst.reset();
    }
}

// With an amount of 0 the sound and the text still play, but no icon lands and the action is not
// run, neither here nor by Settle.
void CurrencyCloud::Burst(FloatingCloudCase& kind, engine::UiRect& source, engine::UiRect& target, int amount,
                          const std::string& text, std::function<void()> action)
{
    // A burst still in flight for this kind vanishes, and its action with it.
    TakeBack(kind);
    PlayClip(kind.AppearAudioClip(), 1.0f);

    // Taken once, in world space, because the icons and the text are placed under the target and
    // not under the source.
    const glm::vec3 origin = source.GetWorldPosition();
    auto burst = std::make_shared<CloudBurst>();
    burst->target = engine::Ref<engine::Component>(&target);
    burst->action = std::move(action);
    kind.burst = burst;
    engine::Random& random = engine::Random::Global();
    const std::shared_ptr<engine::AudioClip> chime = kind.CollectAudioClip();

    for (int i = 0; i < amount && kind.pool != nullptr; ++i)
    {
        // When the pool has nothing to give, the burst goes on with the icons it has so far.
        engine::SceneObject* icon = kind.pool->GetPooledObject();
        if (icon == nullptr)
        {
            break;
        }
        kind.icons.emplace_back(icon);
        engine::Transform& transform = icon->GetTransform();
        // As a child of the target, the icon can fly to local zero and still arrive if the target
        // moves meanwhile. The world position is set after this, since changing the parent without
        // keeping the world position would shift the icon.
        transform.SetParent(&target.GetTransform(), false);
        auto* rect = icon->GetComponent<engine::UiRect>();
        if (rect == nullptr)
        {
            rect = icon->AddComponent<engine::UiRect>();
        }
        rect->SetWorldPosition(origin);
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // A reused icon comes back at the 0.3 scale its last flight ended with.
        transform.SetLocalScale(glm::vec3(1.0f));
        if (auto* image = icon->GetComponentInChildren<engine::UiImage>(true))
        {
            image->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
            gamekit::Tween::DoAlpha(*image, 1.0f, ICON_FADE_IN).SetUnscaledTime();
        }

        const float drift = random.Range(DRIFT_MIN, DRIFT_MAX);
        // A random point in the unit circle times the radius: with a radius of 150, an icon drifts
        // at most 150 units from the source.
        const glm::vec2 spread = kind.cloudRadius * random.InsideUnitCircle();
        // The callbacks hold the burst by shared pointer, so its state outlives a replaced
        // kind.burst for as long as a tween still refers to it.
        gamekit::Tween::DoAnchoredPositionBy(*rect, spread, drift)
            .SetEasing(gamekit::Ease::CubicOut)
            .SetUnscaledTime()
            .OnComplete([icon, burst, chime] {
                gamekit::Tween::DelayedCall(
                    FLY_DELAY,
                    [icon, burst, chime] {
                        engine::Transform& flying = icon->GetTransform();
                        gamekit::Tween::DoScale(flying, FLY_SCALE, FLY_DURATION)
                            .SetEasing(gamekit::Ease::ExpoIn)
                            .SetUnscaledTime();
                        gamekit::Tween::DoLocalMove(flying, glm::vec3(0.0f), FLY_DURATION)
                            .SetEasing(gamekit::Ease::SineIn)
                            .SetUnscaledTime()
                            .OnComplete([icon, burst, chime] {
                                // Leaves before the icon is hidden, because the icon may already
                                // be flying for a later burst.
                                if (burst->cancelled)
                                {
                                    return;
                                }
                                if (!burst->targetHit)
                                {
                                    burst->targetHit = true;
                                    if (burst->action)
                                    {
                                        burst->action();
                                    }
                                }
                                // Played before the step, so the first icon sounds at 0.9, the
                                // second at 0.91 and the tenth at about 0.99.
                                PlayClip(chime, burst->pitch);
                                burst->pitch += PITCH_STEP;
                                // The target may be gone by now; the action and the chime don't
                                // depend on it.
                                if (auto* goal = burst->target.Get())
                                {
                                    engine::Transform& bouncing = goal->GetTransform();
                                    // Landings can come closer together than the 0.25 seconds a
                                    // bounce takes. The old bounce is stopped so that two don't
                                    // fight over the scale, and since the new one ends at exactly
                                    // 1, interrupted bounces don't add up. A target therefore ends
                                    // at scale 1 whatever it had before.
                                    burst->targetBounce.Kill();
                                    burst->targetBounce =
                                        gamekit::Tween::Sequence()
                                            .Append(gamekit::Tween::DoScale(bouncing, BOUNCE_SCALE, BOUNCE_UP)
                                                        .SetUnscaledTime())
                                            .Append(
                                                gamekit::Tween::DoScale(bouncing, 1.0f, BOUNCE_DOWN).SetUnscaledTime())
                                            .SetUnscaledTime();
                                }
                                icon->SetActive(false);
                            });
                    },
                    true)
                    .SetTarget(icon);
            });
    }
    // Font size 0 keeps the size the label has at the time.
    if (!text.empty())
    {
        PopText(text, target, origin, TEXT_FADE_BURST, 0.0f);
    }
}

void CurrencyCloud::FloatingText(const std::string& text, engine::UiRect& targetRectTransform,
                                 const glm::vec3& position, float fontSize)
{
    if (currencyCloud != nullptr)
    {
        currencyCloud->PopText(text, targetRectTransform, position, TEXT_FADE_ALONE, fontSize);
    }
}

// Pops the label from scale 0 to 1, then fades and raises it together, and hides it when the rise
// ends.
void CurrencyCloud::PopText(const std::string& text, engine::UiRect& target, const glm::vec3& position,
                            float fadeSeconds, float fontSize)
{
    engine::Label* label = floatingText.Get();
    if (label == nullptr)
    {
        return;
    }
    // All three are stopped before the label is reused; otherwise the end of an earlier rise would
    // hide the new text halfway through.
    textScale.Kill();
    textFade.Kill();
    textRise.Kill();
    engine::SceneObject& object = label->GetSceneObject();
    object.SetActive(true);
    label->SetText(text);
    // The size stays on the label, so a later text given 0 appears in the size set here.
    if (fontSize > 0.0f)
    {
        label->fontSize = fontSize;
    }
    engine::Transform& transform = object.GetTransform();
    transform.SetLocalScale(glm::vec3(0.0f));
    transform.SetParent(&target.GetTransform(), false);
    // Burst has already put its icons under the same target, so this places the text after them.
    transform.SetAsLastSibling();
    label->GetRect().SetWorldPosition(position);
    // The previous fade may have left the label fully transparent.
    label->color.a = 1.0f;
    textScale = gamekit::Tween::DoScale(transform, 1.0f, TEXT_POP)
                    .SetEasing(gamekit::Ease::CubicOut)
                    .SetUnscaledTime()
                    .OnComplete([this, self = engine::Ref<engine::Component>(this), label, fadeSeconds] {
                        // The cloud can be destroyed before the pop ends, and the lines below
                        // write to its members.
                        if (!self)
                        {
                            return;
                        }
                        engine::Transform& rising = label->GetTransform();
                        textFade = gamekit::Tween::DoAlpha(*label, 0.0f, fadeSeconds)
                                       .SetEasing(gamekit::Ease::ExpoIn)
                                       .SetUnscaledTime();
                        // Starts from where the label stands when the pop ends and takes as long
                        // as the fade, so the label is switched off just as it turns transparent.
                        textRise = gamekit::Tween::DoLocalMove(rising,
                                                               rising.GetLocalPosition() + glm::vec3(0.0f, TEXT_RISE, 0.0f),
                                                               fadeSeconds)
                                       .SetEasing(gamekit::Ease::QuadIn)
                                       .SetUnscaledTime()
                                       .OnComplete([label] { label->GetSceneObject().SetActive(false); });
                    });
}

// Drops only the pointer; pools are released in OnDestroy. Until another Initialise, Find returns
// null and FloatingText does nothing.
void CurrencyCloud::Shutdown() { currencyCloud = nullptr; }

} // namespace game
