#include "tasks/choice/TaskChooseAnswersDefaultScript.h"

#include "app/PelluviaController.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/ServerHosts.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tests/support/TestServer.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/dialogs/DialogM.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace pelluvia::test
{
namespace
{

// The frame's road from the task model to a set task, on lesson 12's task 1 ("Who made the
// world?": God with the picture a1.png, Noah without one) and the default plates.
class TaskChooseAnswersScriptTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        choose = dynamic_cast<TaskChooseAnswers*>(task);
        ASSERT_NE(choose, nullptr);
        ASSERT_EQ(choose->answers.size(), 2u);
        ASSERT_EQ(choose->answers[0].imagePaths.size(), 1u);
    }

    // The screen as the behaviour builds it: on a new root object that is put under the task's
    // object only after the screen component was added.
    TaskChooseAnswersDefaultScript& AddAsTheBehaviourDoes()
    {
        engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers");
        auto& screen = obj.AddComponent<TaskChooseAnswersDefaultScript>();
        obj.SetParent(taskObject, false);
        return screen;
    }

    void WritePicture(const std::string& path)
    {
        engine::Texture picture(8, 8, engine::TextureFormat::ARGB32);
        picture.Fill(engine::Color{0.2f, 0.6f, 1.0f, 1.0f});
        const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
        WriteData(path, std::string(png.begin(), png.end()));
    }

    // A loopback server for the lesson's pictures, which it does not have.
    void ServePictures()
    {
        server = std::make_unique<::test::TestServer>();
        server->Start();
        ServerHosts::staging = server->Host();
        Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Staging));
    }

    // Steps frames, giving the server real time, until done; false after 5 s of real time.
    bool Until(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, frame, std::chrono::microseconds(500), std::chrono::seconds(5));
    }

    // A few frames more with nothing left to answer.
    bool Settled()
    {
        for (int i = 0; i < 10; ++i)
            driver.Step(frame);
        return true;
    }

    TaskChooseAnswers* choose = nullptr;
    std::unique_ptr<::test::TestServer> server;
};

TEST_F(TaskChooseAnswersScriptTest, AScreenPutUnderTheTaskAfterItWasAddedBindsOnItsFirstFrame)
{
    WritePicture(choose->answers[0].imagePaths[0]);
    TaskChooseAnswersDefaultScript& screen = AddAsTheBehaviourDoes();
    EXPECT_EQ(screen.task, nullptr) << "nothing to bind before the object is under the task";
    Run(1.0);
    EXPECT_EQ(screen.task, choose);
    EXPECT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No current task found."), 0);
}

// A picture that is neither on disk nor on the server (404) leaves its plate without a
// picture; the task is still built.
TEST_F(TaskChooseAnswersScriptTest, AMissingAnswerPictureLeavesThePlateWithoutIt)
{
    ServePictures();
    engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
    auto& screen = obj.AddComponent<TaskChooseAnswersDefaultScript>();
    ASSERT_TRUE(Until([&] { return screen.IsTaskSet(); })) << "the failed picture still called back";
    EXPECT_EQ(server->Count(choose->answers[0].imagePaths[0]), 1);
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen.answerObjects[i]->GetComponent<ItemAnim>()->idMark, choose->answers[i].id);
    }
}

// The screen leaves while its picture is on its way: the late answer builds nothing.
TEST_F(TaskChooseAnswersScriptTest, APictureArrivingAfterTheScreenLeftIsDropped)
{
    ServePictures();
    const std::string path = choose->answers[0].imagePaths[0];
    server->Script(path, ::test::TestServer::Fault::Stall);
    engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
    obj.AddComponent<TaskChooseAnswersDefaultScript>();
    ASSERT_TRUE(Until([&] { return server->Count(path) == 1; }));
    driver.world.Destroy(obj);
    driver.Step(frame);
    server->Release();
    ASSERT_TRUE(Until([&] { return DownloadScript::ConcurentDownloads(0) == 0 && Settled(); }));
    EXPECT_TRUE(taskObject->Children().empty()) << "no answer items were built for a gone screen";
}

// Two answers with the same text: taking one back takes back every line of that text.
TEST_F(TaskChooseAnswersScriptTest, TakingBackAnAnswerRemovesEveryLineOfItsText)
{
    for (Answer& answer : choose->answers)
    {
        answer.imagePaths.clear();
        answer.text = u"Light";
    }
    choose->choice = TaskChooseAnswers::Choice::Multiple;
    choose->answType = Task::AnswType::MultiAnyCorrect;
    choose->minCorrectAnswers = 2;
    choose->maxCorrectAnswers = 2;
    engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
    auto& screen = obj.AddComponent<TaskChooseAnswersDefaultScript>();
    Run(1.0);
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    screen.SelectButton(0, false);
    screen.SelectButton(1, false);
    EXPECT_EQ(screen.answerText, u"\n- Light\n- Light");
    screen.SelectButton(1, false);
    EXPECT_EQ(screen.answerText, u"") << "both lines of the text go";
    EXPECT_EQ(screen.buttonsSelectedCount, 1);
    screen.SelectButton(1, false);
    screen.UnSelectButton(0, false);
    EXPECT_EQ(screen.answerText, u"");
    EXPECT_EQ(screen.buttonsSelectedCount, 1);
}

// A correct single-choice answer that leads to another task of the lesson never completes
// this one; once the link names no task, the same answer does.
TEST_F(TaskChooseAnswersScriptTest, ALinkedSingleAnswerNeverCompletesTheTask)
{
    for (Answer& answer : choose->answers)
        answer.imagePaths.clear();
    ASSERT_EQ(choose->choice, TaskChooseAnswers::Choice::Single);
    choose->answers[0].isCorrect = true;
    engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
    auto& screen = obj.AddComponent<TaskChooseAnswersDefaultScript>();
    Run(1.0);
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    for (const auto& [gotoTaskId, completes] : {std::pair{2, false}, std::pair{99, true}})
    {
        SCOPED_TRACE(gotoTaskId);
        screen.SelectButton(0, false);
        screen.answerGotoTaskId = gotoTaskId;
        EXPECT_EQ(screen.CheckAllCorrect(false), completes);
    }
}

// The default view, keeping the pictures the frame hands to it.
class PictureProbeScript final : public TaskChooseAnswersDefaultScript
{
public:
    void SetItemsToAreas(engine::Object* prefObj,
                         const std::vector<std::shared_ptr<engine::Texture>>& textures,
                         const std::vector<engine::Color>& areasColors, const std::vector<std::string>& texts,
                         bool isBgTextures) override
    {
        seen = textures;
        TaskChooseAnswersDefaultScript::SetItemsToAreas(prefObj, textures, areasColors, texts, isBgTextures);
    }
    std::vector<std::shared_ptr<engine::Texture>> seen;
};

// With text-only answers no picture is loaded, though answer 0's is on disk: every answer gets a
// blank 4 x 4 stand-in, and the work area's items background is not used either.
TEST_F(TaskChooseAnswersScriptTest, TextOnlyAnswersLoadNoPictureAndNoItemsBackground)
{
    WritePicture(choose->answers[0].imagePaths[0]);
    WritePicture("/pictures/plate.png");
    choose->areas = TaskAreasLayout::WithDefaults(*choose, 0.5f);
    for (Task::Area& area : choose->areas)
        if (area.name == "work") area.itemsBgImagePath = "/pictures/plate.png";
    for (const bool textOnly : {false, true})
    {
        SCOPED_TRACE(textOnly);
        choose->onlyTextInAnswers = textOnly;
        engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
        auto& screen = obj.AddComponent<PictureProbeScript>();
        Run(1.0);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.seen.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i)
        {
            const std::shared_ptr<engine::Texture>& seen = screen.seen[i];
            const bool blank = seen && seen->Width() == 4 && seen->Height() == 4;
            EXPECT_EQ(blank, textOnly) << i;
        }
        if (!textOnly)
        {
            EXPECT_EQ(screen.seen[0] ? screen.seen[0]->Width() : 0, 8);
        }
        const auto* cell = screen.answerObjects[0]->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->scale.x, textOnly ? 0.25f : 1.0f) << "a background makes the cells' sprites";
        driver.world.Destroy(obj);
        driver.Step(frame);
    }
}

// The cells' sprite scale: a quarter on the plain cell template, whole on background pictures.
// The cells keep their size as drawn, and a chosen item grows by 1.3 paddings over that size.
TEST_F(TaskChooseAnswersScriptTest, CellSlicesAreDrawnAtAQuarterOnThePlainTemplate)
{
    WritePicture("/pictures/plate.png");
    for (const bool backgrounds : {false, true})
    {
        SCOPED_TRACE(backgrounds);
        for (Answer& answer : choose->answers)
        {
            answer.imagePaths.clear();
            answer.bgImagePath = backgrounds ? "/pictures/plate.png" : "";
        }
        engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
        auto& screen = obj.AddComponent<TaskChooseAnswersDefaultScript>();
        Run(1.0);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.answerObjects.size(), 2u);
        const float k = backgrounds ? 1.0f : 0.25f;
        const engine::Object& item = *screen.answerObjects[0];
        const auto* sprite = item.GetComponent<engine::SlicedSprite>();
        const auto* box = item.GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(sprite && box);
        EXPECT_EQ(sprite->scale, engine::Vec2(k));
        EXPECT_NEAR(sprite->Size().x, box->size.x, 1e-3f);
        EXPECT_NEAR(sprite->Size().y, box->size.y, 1e-3f);
        const float w = sprite->Size().x;
        EXPECT_NEAR(screen.scaleDef, std::min((w + 1.3f * 5.0f) / w, 1.2f), 1e-4f);
        driver.world.Destroy(obj);
        driver.Step(frame);
    }
}

// A scrolling column whose work area reaches down behind the shown navigation bar ends at the
// bar: its bottom mask's top edge stands on the bar's top, so no item shows round the bar or
// below it; with the bar hidden the mask stays at the foot of the view.
TEST_F(TaskChooseAnswersScriptTest, AColumnReachingBehindTheShownBarEndsAtTheBar)
{
    for (Answer& answer : choose->answers)
        answer.imagePaths.clear();
    choose->areas = TaskAreasLayout::WithDefaults(*choose, 0.5f);
    std::erase_if(choose->areas, [](const Task::Area& area) { return area.name == "work2"; });
    for (Task::Area& area : choose->areas)
        if (area.name == "work")
        {
            area.isScrollable = true;
            area.rect.height = 86.0f;
        }
    for (const bool barShown : {false, true})
    {
        SCOPED_TRACE(barShown);
        scene->scene.naviBarVisible = barShown;
        engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
        auto& screen = obj.AddComponent<TaskChooseAnswersDefaultScript>();
        Run(1.0);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_NE(screen.scroller, nullptr);
        const engine::Object* area = screen.WorkArea();
        ASSERT_NE(area, nullptr);
        const auto* box = area->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        ASSERT_LT(area->Position().y - box->size.y / 2.0f,
                  PelluviaController::NaviBarHeight() * 1.05f - PelluviaController::ScreenHeight / 2.0f);
        const engine::Object* column = screen.answerObjects[0]->Parent();
        ASSERT_NE(column, nullptr);
        // The items sit in the scroll view's content; the view holds the masks.
        const engine::Object* view = column->Name() == "content" ? column->Parent() : column;
        ASSERT_NE(view, nullptr);
        const engine::Object* bottomMask = view->FindChild("oMaskTk2dBot");
        ASSERT_NE(bottomMask, nullptr);
        EXPECT_NEAR(bottomMask->Position().y,
                    barShown ? PelluviaController::NaviBarTopYPos() : area->Position().y - box->size.y / 2.0f,
                    0.5f);
        EXPECT_NE(view->FindChild("oMaskTk2dTop"), nullptr);
        driver.world.Destroy(obj);
        driver.Step(frame);
    }
}

// Background pictures that cannot be packed (one is missing): no item is built and the task is
// never set, so the load watchdog ends it. The screen waits for its stalled picture meanwhile.
TEST_F(TaskChooseAnswersScriptTest, BackgroundsThatCannotBePackedLeaveTheTaskUnset)
{
    ServePictures();
    const std::string path = choose->answers[0].imagePaths[0];
    server->Script(path, ::test::TestServer::Fault::Stall);
    engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
    auto& screen = obj.AddComponent<TaskChooseAnswersDefaultScript>();
    ASSERT_TRUE(Until([&] { return server->Count(path) == 1; }));
    ASSERT_NE(screen.WorkArea(), nullptr);
    const std::vector<std::shared_ptr<engine::Texture>> pictures(2);
    const std::vector<std::shared_ptr<engine::Texture>> backgrounds{
        nullptr, std::make_shared<engine::Texture>(8, 8, engine::TextureFormat::ARGB32)};
    screen.CreateItemsInAreas(*screen.WorkArea(), pictures, &backgrounds);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Not create antlas from bgTextures!"), 1);
    EXPECT_FALSE(screen.IsTaskSet());
    EXPECT_TRUE(screen.answerObjects.empty());
    driver.world.Destroy(obj);
    driver.Step(frame);
    server->Release();
    ASSERT_TRUE(Until([&] { return DownloadScript::ConcurentDownloads(0) == 0 && Settled(); }));
}

// An answer tagged for other languages only is left out; the item ids count the answers shown.
TEST_F(TaskChooseAnswersScriptTest, AnAnswerOfAnotherLanguageIsLeftOutAndTheIdsCountTheShownOnes)
{
    Answer ours = choose->answers[1];
    ours.id = 99;
    ours.lgTags = std::vector<std::string>{"xx", Settings::Language()};
    choose->answers.push_back(ours);
    choose->answers[0].lgTags = std::vector<std::string>{"xx"};
    TaskChooseAnswersDefaultScript& screen = AddAsTheBehaviourDoes();
    Run(1.0);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answers.size(), 2u);
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    const int ids[] = {choose->answers[1].id, 99};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const ItemAnim* anim = screen.answerObjects[i]->GetComponent<ItemAnim>();
        EXPECT_EQ(anim->itemId, i);
        EXPECT_EQ(anim->idMark, ids[i]);
    }
}

// Answers all tagged for other languages leave nothing to choose: the task ends with the error
// dialog, over which the lesson goes on, instead of standing empty.
TEST_F(TaskChooseAnswersScriptTest, ATaskWithNoAnswerForTheLanguageEndsWithTheErrorDialog)
{
    for (Answer& answer : choose->answers)
        answer.lgTags = std::vector<std::string>{"xx"};
    TaskChooseAnswersDefaultScript& screen = AddAsTheBehaviourDoes();
    Run(1.0);
    EXPECT_FALSE(screen.IsTaskSet());
    EXPECT_TRUE(screen.answerObjects.empty());
    EXPECT_TRUE(DialogM::isShown() && DialogM::Shown().title == Localization::Translate("Oops"));
}

// An answer's item colours: ";"-separated, empty parts dropped, each four integers or a hex
// colour; none keeps one clear colour.
TEST_F(TaskChooseAnswersScriptTest, ItemColoursAreReadFromTheAnswersColourList)
{
    using C = engine::Color;
    struct Case
    {
        const char* name;
        std::string spec;
        std::vector<C> colors;
    };
    WritePicture(choose->answers[0].imagePaths[0]);
    const Case cases[] = {
        {"none", "", {C(0.0f, 0.0f, 0.0f, 0.0f)}},
        {"one of integers", "255,0,0,255", {C(1.0f, 0.0f, 0.0f, 1.0f)}},
        {"hex and integers, empty parts dropped",
         ";#00FF00;;0,0,255,255;",
         {C(0.0f, 1.0f, 0.0f, 1.0f), C(0.0f, 0.0f, 1.0f, 1.0f)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        choose->answers[1].itemBgColor = c.spec;
        TaskChooseAnswersDefaultScript& screen = AddAsTheBehaviourDoes();
        Run(1.0);
        ASSERT_EQ(screen.itemsColors.size(), 2u);
        const std::vector<C>& got = screen.itemsColors[1].colors;
        ASSERT_EQ(got.size(), c.colors.size());
        for (std::size_t k = 0; k < got.size(); ++k)
        {
            EXPECT_NEAR(got[k].r, c.colors[k].r, 0.01f) << k;
            EXPECT_NEAR(got[k].g, c.colors[k].g, 0.01f) << k;
            EXPECT_NEAR(got[k].b, c.colors[k].b, 0.01f) << k;
            EXPECT_NEAR(got[k].a, c.colors[k].a, 0.01f) << k;
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

} // namespace
} // namespace pelluvia::test
