#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "gamekit/currency/CurrenciesController.h"
#include "gamekit/ui/UIController.h"
#include "game/records/LevelContext.h"
#include "game/records/FinishTemplate.h"
#include "game/records/GameEvents.h"
#include "game/hole/CustomerBehavior.h"
#include "game/hole/FinishBehavior.h"
#include "game/hole/UIFinish.h"
#include "game/meta/UILevelCompleteBase.h"
#include "tests/game/hole/HoleFixture.h"

namespace game::testing
{

/// A finish scene without the level around it: the wallet, the finish page and the level-complete page
/// under a page controller, props standing by to be handed over, and a record of the level_complete
/// announcements.
class FinishFixture : public HoleFixture
{
protected:
    void SetUp() override
    {
        HoleFixture::SetUp();
        engine::SceneObject* holder = engine::SceneObject::Create("Script Holder");
        holder->AddComponent<gamekit::CurrenciesController>()->Init();

        engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::UiRect>();
        auto* ui = canvas->AddComponent<gamekit::UIController>();
        engine::SceneObject* finishObject = engine::SceneObject::Create("Finish", canvas);
        finishObject->AddComponent<engine::UiRect>();
        engine::SceneObject* progress = engine::SceneObject::Create("Progress", finishObject);
        progress->AddComponent<engine::UiRect>();
        engine::SceneObject* fill = engine::SceneObject::Create("Fill", progress);
        fill->AddComponent<engine::UiImage>()->type = engine::UiImage::Type::Filled;
        engine::SceneObject::Create("Bars", finishObject)->AddComponent<engine::UiRect>();
        finishPage = finishObject->AddComponent<UIFinish>();
        engine::SceneObject* completeObject = engine::SceneObject::Create("LevelComplete", canvas);
        completeObject->AddComponent<engine::UiRect>();
        completePage = completeObject->AddComponent<UILevelCompleteBase>();
        ui->Init();
        ui->InitPages();

        announcements = engine::Subscription(GameEvents::OnEvent(),
                                             [this](const std::string& type, const GameEvents::Fields& fields) {
                                                 if (type == "level_complete")
                                                 {
                                                     rewards.push_back(fields);
                                                 }
                                             });
    }

    /// A scene of `customers` customers, each a figure of one capsule with a cart, turned to face the hole.
    static FinishTemplate Scene(int customers = 3)
    {
        FinishTemplate scene;
        scene.name = "test";
        for (int i = 0; i < customers; ++i)
        {
            FinishCustomer customer;
            customer.position = glm::vec3(-4.0f + 4.0f * static_cast<float>(i), 0.0f, 7.0f);
            customer.rotation = glm::vec3(0.0f, 165.0f, 0.0f);
            PrimitivePart body;
            body.shape = PrimitiveShape::Capsule;
            body.position = glm::vec3(0.0f, 1.0f, 0.0f);
            body.scale = glm::vec3(0.5f);
            PrimitivePart floor;
            floor.position = glm::vec3(0.0f, 0.5f, 1.6f);
            floor.scale = glm::vec3(2.0f, 0.08f, 2.2f);
            PrimitivePart wheel;
            wheel.shape = PrimitiveShape::Cylinder;
            wheel.position = glm::vec3(0.85f, 0.15f, 0.8f);
            wheel.scale = glm::vec3(0.3f, 0.1f, 0.3f);
            customer.parts = {body, floor, wheel};
            customer.cartCenter = glm::vec3(0.0f, 1.4f, 1.6f);
            customer.cartSize = glm::vec3(3.0f, 1.8f, 2.6f);
            scene.customers.push_back(customer);
        }
        FinishExtra stall;
        stall.position = glm::vec3(0.0f, 0.0f, 12.0f);
        stall.scale = glm::vec3(2.0f);
        stall.parts = {PrimitivePart()};
        scene.extras.push_back(stall);
        return scene;
    }

    /// `count` props to hand to the finish as the swallowed ones.
    std::vector<PropBehavior*> Props(int count)
    {
        static const Prop crate = Crate();
        std::vector<PropBehavior*> props;
        for (int i = 0; i < count; ++i)
        {
            props.push_back(Spawn(crate, glm::vec3(static_cast<float>(i), 0.0f, 0.0f)));
        }
        return props;
    }

    /// The finish of a level of `levelProps` props of which `collected` were swallowed, spawned at the
    /// spawn point as the level runtime does.
    FinishBehavior* StartFinish(int collected, int levelProps, int customers = 3)
    {
        scene = Scene(customers);
        FinishBehavior* finish = FinishBehavior::Create(scene, LevelContext::Get().SpawnPosition());
        finish->Spawn(Props(collected), levelProps);
        gamekit::UIController::ShowPage(finishPage);
        return finish;
    }

    /// Holds the finish page down for some seconds of play.
    void Hold(double seconds)
    {
        finishPage->OnPointerDown();
        RunSeconds(seconds);
        finishPage->OnPointerUp();
    }

    FinishTemplate scene;
    UIFinish* finishPage = nullptr;
    UILevelCompleteBase* completePage = nullptr;
    std::vector<GameEvents::Fields> rewards;
    engine::Subscription announcements;
};

} // namespace game::testing
