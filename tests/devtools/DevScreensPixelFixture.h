/*
 * Adds a real window and pixel reading to the developer tools fixture. The base fixture comes up
 * first and goes down last, because the pixel shot works on its driver.
 */
#pragma once

#include "tests/devtools/DevtoolsFixture.h"
#include "tests/support/app/PixelShot.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"

#include <memory>

namespace test
{

// The developer screens on a 1280 x 720 window of the app's metrics; skips without a display.
class DevScreensPixelFixture : public DevtoolsFixture
{
protected:
    void SetUp() override
    {
        using pelluvia::PelluviaController;
        DevtoolsFixture::SetUp();
        shot = std::make_unique<PixelShot>(*driver);
        if (!shot->Open()) GTEST_SKIP() << shot->SkipReason();
        // Replaces the base fixture's padding of 10 and its camera, and comes after the skip, so
        // it runs only with an open window. The colour theme is brought up to date last, before a
        // test builds a screen.
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;
        PelluviaController::safeAspect = 1280.0f / 720.0f;
        PelluviaController::mainCamera = shot->Camera();
        pelluvia::ColorUtils::UpdateColorTheme();
    }
    void TearDown() override
    {
        // The shot was made from the driver, so it has to go before the base fixture takes that
        // down.
        shot.reset();
        DevtoolsFixture::TearDown();
    }

    std::unique_ptr<PixelShot> shot;
};

} // namespace test
