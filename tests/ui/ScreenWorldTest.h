#pragma once

#include "app/PelluviaController.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/FrameDriver.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{

// A world on the fake clock with a 1280 x 720 screen (padding 9) and the app's statics fresh
// before and after each test.
class ScreenWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;
    }
    void TearDown() override { ::test::ResetAppState(); }

    engine::World& World() { return driver.world; }

    ::test::FrameDriver driver;
};

} // namespace pelluvia::test
