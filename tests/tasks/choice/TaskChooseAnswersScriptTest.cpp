#include "tasks/choice/TaskChooseAnswersDefaultScript.h"

#include "content/tasks/TaskChooseAnswers.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/ServerHosts.h"
#include "tests/support/TestServer.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace pelluvia::test
