#pragma once

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tests/player/RewardFixture.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"

namespace pelluvia::test
{

// The reward fixture seen through a pixel shot: the shot's camera in place of the app's and a
// stand-in task screen behind the panels.
class RewardPixelShotTest : public RewardTest
{
protected:
    // The shot brings the app's own main camera; the theme of the chosen style. False when no
    // display can be had.
    bool OpenShot(::test::PixelShot& shot, bool isNew)
    {
        if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
        if (!shot.Open()) return false;
        EXPECT_TRUE(::test::LoadSampleAppTexts()) << "the screen shows words, not keys";
        PelluviaController::mainCamera = &shot.Camera();
        Style(isNew);
        ColorUtils::UpdateColorTheme();
        return true;
    }

    // A light full-screen picture on the probe's screen, behind its blocks.
    void Backdrop(ProbeTaskScript& probe)
    {
        PelSprite* back = PelSprite::CreateSpriteFromTexture("Backdrop", &probe.GetObject(), {1280, 720},
                                                             "Textures/fon", false, false, engine::Vec4{0.0f},
                                                             0.0f, engine::Anchor::MiddleCenter, false);
        if (back) back->GetObject().SetLocalPosition({0, 0, 10});
    }
};

} // namespace pelluvia::test
