/*
 * Checks several small framework scripts, each on a world that is stepped frame by frame. The
 * error screen tests make a task current, add the script to a child of the task object and read
 * back the built children, the scene's recorded calls and the dialog that ends the task. The other
 * tests cover the screen registry, the sizing of a white frame, a sprite fade that removes its
 * object, and a restart triggered by a tap. Current task, developer mode, registry and dialog are
 * reached through static calls, so tests that change the first three put them back before they
 * end.
 */
#include "tasks/framework/TaskErrorScript.h"

#include "content/TaskScreens.h"
#include "content/tasks/TaskError.h"
#include "settings/Settings.h"
#include "tasks/framework/FrameworkWiring.h"
#include "tasks/framework/LevelRestart.h"
#include "tasks/framework/TaskDummyScript.h"
#include "tasks/framework/WhiteFrame.h"
#include "tasks/framework/WizardFadeOut.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"

#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class SmallTaskScriptsTest : public FrameworkTest
{
};

TEST_F(SmallTaskScriptsTest, TheErrorScreenShowsItsTitleAndIsEndedByTheWatchdog)
{
    TaskError error;
    error.title = u"Bad task";
    // The current task is set before the script is added, because the screen takes its title from
    // it. The error lives on this test's stack, so the fixture's task is made current again at the
    // end.
    Task::SetCurrentTask(&error);
    engine::Object& obj = driver.world.CreateObject("TaskError", taskObject);
    TaskErrorScript& screen = obj.AddComponent<TaskErrorScript>();
    driver.Step(frame);
    engine::Object* title = obj.FindChild("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(scene->Has("naviMode(error)"));
    EXPECT_FALSE(screen.IsLoaded());
    // The limit is 12 s: at about 11.5 s no dialog may be up yet, and one more second takes the
    // clock to about 12.5 s, past it.
    Run(11.5);
    EXPECT_FALSE(DialogM::isShown());
    Run(1.0);
    ASSERT_TRUE(DialogM::isShown());
    EXPECT_EQ(DialogM::Shown().description, Localization::Translate("SomethingWrong"));
    Task::SetCurrentTask(task);
}

TEST_F(SmallTaskScriptsTest, ForDevelopersTheErrorsDescriptionFollowsTheTitlesLinesOnTheirCard)
{
    // The description's text is checked in developer mode, which has to be on before the screen is
    // built. It is a global setting and is switched off again below.
    Settings::SetDeveloperMode(true);
    TaskError error;
    error.title = u"Bad task";
    error.description = u"The task's data could not be read.";
    Task::SetCurrentTask(&error);
    engine::Object& obj = driver.world.CreateObject("TaskError", taskObject);
    obj.AddComponent<TaskErrorScript>();
    driver.Step(frame);
    // The lookup is guarded so that a missing title fails the assertion below instead of
    // dereferencing null.
    IPelText* title = obj.FindChild("Title") ? obj.FindChild("Title")->GetComponent<IPelText>() : nullptr;
    engine::Object* description = obj.FindChild("Description");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(title->Text(), u"Bad task");
    EXPECT_EQ(description->GetComponent<IPelText>()->Text(), u"The task's data could not be read.");
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float top = h / 2 - PelluviaController::NaviBarHeight();
    // The description hangs below the title by the title's preferred height, so a title that wraps
    // onto more lines pushes it further down. The 4.5 paddings are the fixed part of that
    // distance.
    EXPECT_FLOAT_EQ(description->LocalPosition().y, top - 4.5f * p - title->PreferredHeight());
    EXPECT_GT(description->LocalPosition().y, 0.0f) << "the description stays near the top of the screen";
    // Both texts stand on a card of their own, so that they read over the lesson's pictures.
    engine::Object* card = obj.FindChild("Card");
    ASSERT_NE(card, nullptr);
    const auto* face = card->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(face, nullptr);
    // The card's position is its centre, so its edges lie half its height above and below. A
    // text's y is its upper edge: the card must reach up to the title's y and down to the
    // description's y less the description's height.
    EXPECT_GE(card->LocalPosition().y + face->dimensions.y / 2.0f, title->Object().LocalPosition().y);
    EXPECT_LE(card->LocalPosition().y - face->dimensions.y / 2.0f,
              description->LocalPosition().y - description->GetComponent<IPelText>()->PreferredHeight());
    // World positions are compared, as a greater z lies further back whichever parent each object
    // has.
    EXPECT_GT(card->Position().z, title->Object().Position().z) << "the card lies behind the texts";
    EXPECT_LE(face->dimensions.x, PelluviaController::ScreenWidth);
    Settings::SetDeveloperMode(false);
    Task::SetCurrentTask(task);
}

// A task whose type has no screen opens the error screen as itself (not as a TaskError): the
// screen still shows, hides the loading bar and leaves the task to the watchdog.
TEST_F(SmallTaskScriptsTest, ATaskOfATypeWithoutScreenPassesThroughTheErrorScreen)
{
    // This title must not appear: outside developer mode the screen shows its general error text
    // instead, as checked below.
    task->title = u"Own title";
    engine::Object& obj = driver.world.CreateObject("TaskError", taskObject);
    TaskErrorScript& screen = obj.AddComponent<TaskErrorScript>();
    driver.Step(frame);
    engine::Object* title = obj.FindChild("Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(obj.FindChild("Description"), nullptr);
    const IPelText* text = title->GetComponent<IPelText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), u"Task loaded with error!") << "outside developer mode";
    EXPECT_TRUE(scene->Has("loadingHidden"));
    EXPECT_TRUE(scene->Has("naviMode(error)"));
    EXPECT_FALSE(screen.IsLoaded());
    Run(12.5);
    ASSERT_TRUE(DialogM::isShown());
    EXPECT_EQ(DialogM::Shown().description, Localization::Translate("SomethingWrong"));
}

TEST_F(SmallTaskScriptsTest, TheFrameworkScreensAreRegistered)
{
    // The screens are looked up by name, so the wiring has to register them before the first
    // query.
    FrameworkWiring::Connect(*scene);
    for (const char* name : {"TaskErrorScript", "TaskDummyScript", "TaskPartScript"})
        EXPECT_TRUE(TaskScreens::Has(name)) << name;
    engine::Object& obj = driver.world.CreateObject("Dummy", taskObject);
    // Add returns a pointer to a more general type. The cast proves that the name creates this
    // very script, and it also gives null if nothing was created.
    EXPECT_NE(dynamic_cast<TaskDummyScript*>(TaskScreens::Add("TaskDummyScript", obj, 0)), nullptr);
    TaskScreens::ResetForTests();
}

TEST_F(SmallTaskScriptsTest, AWhiteFrameMeasuresItsDimensionsAndInsetsItsInner)
{
    engine::Object& frameObj = driver.world.CreateObject("WhiteFrame");
    frameObj.SetLocalScale({2, 2, 1});
    auto& sprite = frameObj.AddComponent<engine::SpriteRenderer>();
    sprite.drawMode = engine::SpriteDrawMode::Sliced;
    frameObj.AddComponent<engine::BoxCollider>().size = {50, 25, 1};
    engine::Object& inner = driver.world.CreateObject("Inner", &frameObj);
    auto& innerSprite = inner.AddComponent<engine::SpriteRenderer>();
    // The inner sprite must already be a child of the frame here, since this one call sizes both
    // sprites.
    frameObj.AddComponent<WhiteFrame>().SetDimensions({200, 100}, 6);
    // The collider (50 x 25 at scale 2: 100 x 50 world units) must measure 200 x 100.
    EXPECT_EQ(sprite.size, engine::Vec2(400, 200));
    // The inset of 6 comes off at both sides: 400 - 2 * 6 = 388 and 200 - 2 * 6 = 188.
    EXPECT_EQ(innerSprite.size, engine::Vec2(388, 188));
}

TEST_F(SmallTaskScriptsTest, AFadeOutFadesItsSpriteAndThenRemovesItsObject)
{
    engine::Object& obj = driver.world.CreateObject("WizardPart");
    auto& sprite = obj.AddComponent<engine::SpriteRenderer>();
    sprite.color = engine::Color{1, 1, 1, 1};
    // The handle gives null once the object is gone, so it can be asked after the removal. The
    // plain references to the object and its sprite may be used only while it lives.
    const engine::Handle<engine::Object> held = &obj;
    obj.AddComponent<WizardFadeOut>().FadeOut(1.0f);
    Run(0.5);
    ASSERT_NE(held.Get(), nullptr);
    EXPECT_GT(sprite.color.a, 0.0f);
    EXPECT_LT(sprite.color.a, 1.0f);
    // 0.5 s and 0.6 s make 1.1 s, just past the fade of 1 s, so the object must be gone by now.
    Run(0.6);
    EXPECT_EQ(held.Get(), nullptr);
}

TEST_F(SmallTaskScriptsTest, OnlyTheRestartObjectRestarts)
{
    int reloads = 0;
    LevelRestart::reloadRequested.Subscribe(*scene, [&] { ++reloads; });
    // The script sits on an object of its own, not on either of the tapped ones. Those two have
    // equal colliders and differ in name and position, so the script has to tell them apart
    // itself.
    driver.world.CreateObject("Restarter").AddComponent<LevelRestart>();
    engine::Object& other = driver.world.CreateObject("Other");
    other.AddComponent<engine::BoxCollider>().size = {100, 100, 1};
    engine::Object& restart = driver.world.CreateObject("Restart");
    restart.SetLocalPosition({300, 0, 0});
    restart.AddComponent<engine::BoxCollider>().size = {100, 100, 1};
    // Press and release each get a frame of their own, so that the world sees the button go down
    // and then up.
    const auto tap = [&](engine::Vec2 pixels)
    {
        driver.world.GetInput().InjectMouseMove(pixels);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
    };
    // The middle of a 1280 x 720 window is the world's origin, where the other object stands. The
    // restart object is 300 units to the right, hence 640 + 300 = 940 for the second tap.
    tap({640, 360});
    EXPECT_EQ(reloads, 0);
    tap({940, 360});
    EXPECT_EQ(reloads, 1);
}

} // namespace
} // namespace pelluvia::test
