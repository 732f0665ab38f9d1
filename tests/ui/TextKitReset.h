#pragma once

#include "app/PelluviaController.h"
#include "ui/text/UTextCreate.h"

#include <gtest/gtest.h>

namespace test
{

// A test of the app's real fonts and text templates: the screen's sizes and the text kit's
// templates start from their defaults and are put back after.
class TextKitReset : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pelluvia::PelluviaController::ResetForTests();
        pelluvia::UTextCreate::Reset();
    }
    void TearDown() override
    {
        pelluvia::UTextCreate::Reset();
        pelluvia::PelluviaController::ResetForTests();
    }
};

} // namespace test
