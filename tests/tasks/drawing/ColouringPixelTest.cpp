#include "content/tasks/TaskColorizeImage.h"
#include "tasks/toolkit/ColorPicker.h"
#include "tasks/drawing/DrawMenu.h"
#include "tasks/toolkit/DrawPanel.h"
#include "tasks/drawing/DrawingTemplates.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/drawing/mobilePainter.h"
#include "tasks/drawing/testDrawMenu.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <chrono>

namespace pelluvia::test
{
namespace
{

class ColouringPixelTest : public SampleTaskPixelTest
{
protected:
    // The colouring task of sample lesson 150 on its screen, made from its template as the
    // task behaviour does, run as the lesson player runs it.
    TaskColorizeImageScript* OpenColouring(::test::PixelShot& shot)
    {
        EXPECT_NO_FATAL_FAILURE(OpenSampleLesson(150, root / "data", lesson));
        EXPECT_NO_FATAL_FAILURE(PlayTask(1));
        auto& templates = driver.world.GetOrAddSystem<engine::Templates>();
        DrawingTemplates::Register(templates);
        engine::Object* obj =
            templates.Instantiate("Prefabs/Tasks/ColorizeImage/TaskColorizeImage", taskObject);
        if (!obj) return nullptr;
        auto* screen = obj->GetComponent<TaskColorizeImageScript>();
        shot.Steps(60);
        screen->RunTaskSafe();
        shot.Steps(30);
        return screen;
    }
};

// Noah's ark with the hull filled red, the sky by the magic wand, a brush stroke across the sea,
// and the tool menu open.
TEST_F(ColouringPixelTest, TheArkPaintedWithFillsWandAndBrush)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    TaskColorizeImageScript* screen = OpenColouring(shot);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->PicturesReady());
    mobilePainter* painter = screen->Painter();
    DrawPanel* panel = screen->Panel();
    ASSERT_NE(painter, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(painter->IsInitialized());

    panel->SelectPaint(7);
    panel->SelectTool("tool_bucket");
    shot.Steps(2);
    screen->drawMode = static_cast<int>(panel->drawMode);
    screen->selColorMagic = panel->isMagicColor;
    shot.Steps(2);
    painter->DrawBegan({0.5f, 0.33f});
    painter->DrawEnd();
    screen->selColorMagic = true;
    shot.Steps(2);
    painter->DrawBegan({0.05f, 0.95f});
    painter->DrawEnd();
    panel->SelectPaint(3);
    panel->SelectTool("tool_brush");
    screen->selColorMagic = false;
    screen->drawMode = static_cast<int>(panel->drawMode);
    shot.Steps(2);
    painter->DrawBegan({0.1f, 0.12f});
    for (int k = 1; k <= 20; ++k)
        painter->DrawContinue({0.1f + 0.04f * static_cast<float>(k), 0.12f + 0.005f * static_cast<float>(k)});
    painter->DrawEnd();
    panel->ShowMenu(true);
    shot.Steps(40);
    // The painted check runs on a worker: wait for its answer, not for a number of frames.
    EXPECT_TRUE(shot.Driver().StepUntil([&] { return screen->pngsAlfa.front().isWasPaint; }, 1.0 / 60.0,
                                        std::chrono::microseconds(200), std::chrono::seconds(10)));
    EXPECT_EQ(screen->currStatus, TaskResult::Status::Done);
    EXPECT_FALSE(shot.Save("drawing-colouring").empty());
}

// The colour picker opened from the selected paint of the colouring screen, with a colour of
// its own.
TEST_F(ColouringPixelTest, TheColourPickerOverTheColouringScreen)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    TaskColorizeImageScript* screen = OpenColouring(shot);
    ASSERT_NE(screen, nullptr);
    DrawPanel* panel = screen->Panel();
    ASSERT_NE(panel, nullptr);
    panel->SelectPaint(3);
    engine::Object* paint = panel->paintBtns.at(3).Get();
    ASSERT_NE(paint, nullptr);
    panel->ShowColorChoose(*paint);
    shot.Steps(40);
    ASSERT_TRUE(ColorPicker::IsShown());
    EXPECT_FALSE(shot.Save("drawing-colour-picker").empty());
}

// The older drawing menu at the bottom of the screen, placed by its harness, with the palette in.
TEST_F(ColouringPixelTest, TheOlderDrawingMenuWithItsPalette)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    auto& templates = driver.world.GetOrAddSystem<engine::Templates>();
    DrawingTemplates::Register(templates);
    engine::Object* made = templates.Instantiate("Prefabs/Tasks/Common/DrawMenu");
    ASSERT_NE(made, nullptr);
    auto& harness = driver.world.CreateObject("Harness").AddComponent<testDrawMenu>();
    shot.Steps(2);
    ASSERT_TRUE(harness.InitDrawMenu());
    shot.Steps(2);
    EXPECT_FALSE(shot.Save("drawing-older-menu").empty());
    made->GetComponent<DrawMenu>()->setPanelColors();
    shot.Steps(120);
    EXPECT_FALSE(shot.Save("drawing-older-menu-palette").empty());
}

} // namespace
} // namespace pelluvia::test
