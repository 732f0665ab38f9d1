#pragma once

#include "app/PelluviaController.h"
#include "tests/player/PlayerNaviFixture.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string_view>

namespace pelluvia::test
{

// The navigation fixture seen through a pixel shot: the shot's camera in place of the app's,
// and a task screen of the fixture lesson as it stands under a bar.
class NaviPixelShotTest : public PlayerNaviTest
{
protected:
    // Opens the shot with its camera as the app's main camera; false when no display can be had.
    bool OpenShot(::test::PixelShot& shot)
    {
        if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
        if (!shot.Open()) return false;
        EXPECT_TRUE(::test::LoadSampleAppTexts()) << "the screen shows words, not keys";
        PelluviaController::mainCamera = &shot.Camera();
        return true;
    }

    // A white work area with its title, as a task screen stands.
    void BuildWorkArea(std::u16string_view titleText)
    {
        engine::Object* objects = PelluviaController::oObjects.Get();
        PelSprite* area =
            PelSprite::CreateSpriteFromTexture("WorkArea", objects, {1180, 460}, "", false, false,
                                               engine::Vec4{0.0f}, 0.0f, engine::Anchor::MiddleCenter, false);
        ASSERT_NE(area, nullptr);
        area->GetObject().SetLocalPosition({0, 60, 20});
        if (IPelText* title = UTextCreate::CreateUiTextGO(objects, "Title", false))
        {
            title->Init({1000, 80}, 20.0f, 44.0f, engine::Color(0.3f, 0.15f, 0.05f, 1.0f), titleText, 4,
                        {0.5f, 0.5f});
            title->Object().SetLocalPosition({0, 230, 10});
        }
    }
};

} // namespace pelluvia::test
