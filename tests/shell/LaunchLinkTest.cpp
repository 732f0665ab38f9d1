#include "tests/shell/ShellFixture.h"
#include "tests/support/LogCapture.h"

#include "app/BackController.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "devtools/AutoTestRun.h"
#include "engagement/DeepLinkCtrl.h"
#include "home/HomeScene.h"
#include "platform/DeepLinkEvents.h"
#include "player/LessonScene.h"
#include "settings/Localization.h"
#include "shell/AppTemplates.h"
#include "shell/Main.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/MessageBox.h"

#include "engine/resources/Templates.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The whole app started from a link on the fake clock, as `--link` starts it: the link goes from
// the platform bridge through the root component's start-up and the deep-link handler to the
// lesson scene. The catalogue is the preloaded one (lessons 101 to 104 in English at level 1);
// the content host refuses connections.
class LaunchLinkTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
        ServerHosts::staging = server->AddRefusingHost();
    }

    void StartFromLink(const std::string& url)
    {
        DeepLinkEvents::launchUrl = url;
        ASSERT_TRUE(StartApp());
    }

    // Steps frames of 1/60 s until done; the lesson documents are read between frames.
    bool Play(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, 1.0 / 60.0, std::chrono::microseconds(200), std::chrono::seconds(60));
    }

    // Waits for the handler's dialog titled with `titleKey` and answers it with `button`.
    void Answer(const char* titleKey, int button)
    {
        ASSERT_TRUE(Play(
            [&]
            { return DialogM::isShown() && DialogM::Shown().title == Localization::Translate(titleKey); }))
            << "shown: "
            << (DialogM::isShown() ? DialogM::Shown().title + " / " + DialogM::Shown().description : "none")
            << LogTail();
        EXPECT_EQ(LessonScene::Get(), nullptr) << "nothing opens before the answer";
        DialogM::ButtonPressed(button);
    }

    static LessonScene* OpenedLesson(int number)
    {
        LessonScene* scene = LessonScene::Get();
        return scene && scene->lesson && scene->lesson->number == number ? scene : nullptr;
    }

    static bool Completed()
    {
        const DeepLinkCtrl* links = Main::deepLinkCtrl.Get();
        return links && links->isGotoComplete && !links->IsBusy();
    }

    // The last lines logged, for a failure's message.
    std::string LogTail() const
    {
        const std::vector<std::string> lines = log.Containing("");
        std::string tail;
        for (std::size_t k = lines.size() > 30 ? lines.size() - 30 : 0; k < lines.size(); ++k)
            tail += "\n  " + lines[k];
        return tail;
    }

    engine::LogCapture log;
};

// One link that opened the app, and where "GoTo" in its dialog leads.
struct LinkCase
{
    const char* name;
    const char* url;
    int taskId; // 0: the lesson's information screen; taskIdForResultScreen: its result screen
};

void PrintTo(const LinkCase& link, std::ostream* out)
{
    *out << link.url;
}

class LaunchLinkTargetTest : public LaunchLinkTest, public ::testing::WithParamInterface<LinkCase>
{
};

// Nothing opens before the child answers the dialog with the lesson's icon; then the lesson opens
// at the target of the link and the handling is complete. The child's age chose another level
// than the link's: "GoTo" switches it, which empties the catalogue the lesson is opened from.
TEST_P(LaunchLinkTargetTest, GoToInTheLinksDialogOpensTheLessonAtItsTarget)
{
    const LinkCase& link = GetParam();
    KnownUser();
    StartFromLink(link.url);
    ASSERT_NE(Settings::LevelOfDifficulty(), 0);

    Answer("FollowTheLink", 1);
    ASSERT_TRUE(Play([] { return OpenedLesson(101) && Completed(); }))
        << "no lesson 101 opened:" << LogTail();
    LessonScene& scene = *OpenedLesson(101);
    if (link.taskId == 0)
    {
        ASSERT_TRUE(Play([&] { return scene.ShowingLessonInfo(); }));
    }
    else if (link.taskId == BackController::taskIdForResultScreen)
    {
        ASSERT_TRUE(Play([&] { return scene.ShowingResult(); }));
    }
    else
    {
        ASSERT_TRUE(Play([&] { return scene.ShowingTask(); }));
        EXPECT_EQ(scene.lesson->GetCurrentTaskIndex(), scene.lesson->GetTaskIdxByTaskId(link.taskId));
    }
    EXPECT_EQ(Settings::LevelOfDifficulty(), 0) << "level1 of the link";
    EXPECT_EQ(main->jumpToLessonNo, 0);
    EXPECT_EQ(main->jumpToTaskId, 0) << "the jump is used up";
    EXPECT_TRUE(log.Containing("was not found").empty()) << "no message for a known target";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, LaunchLinkTargetTest,
    ::testing::Values(LinkCase{"Lesson", "https://web.pelluvia.org/#/en-us/level1/101", 0},
                      LinkCase{"Task", "https://web.pelluvia.org/#/en-us/level1/101/3", 3},
                      LinkCase{"Result", "https://web.pelluvia.org/#/en-us/level1/101/7777777",
                               BackController::taskIdForResultScreen}),
    [](const ::testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

// Leaving the lesson a level-switching link opened: home shows the catalogue of the new level.
TEST_F(LaunchLinkTest, HomeAfterTheLinkedLessonShowsTheCatalogueAgain)
{
    KnownUser();
    StartFromLink("https://web.pelluvia.org/#/en-us/level1/101");
    Answer("FollowTheLink", 1);
    ASSERT_TRUE(Play([] { return OpenedLesson(101) && OpenedLesson(101)->ShowingLessonInfo(); }));

    PelluviaController::LoadHome(false);
    ASSERT_TRUE(Play([] { return HomeScene::InstanceOrNull() && Lesson::Count() > 0; })) << LogTail();
    EXPECT_EQ(LessonScene::Get(), nullptr);
    EXPECT_NE(Lesson::GetLessonByNumber(101), nullptr);
}

// The first start of a fresh installation: no age is stored, so the link waits while the wizard
// asks for one, and is followed once the age is given.
TEST_F(LaunchLinkTest, OnAFirstStartTheLinkWaitsForTheWizardsAge)
{
    StartFromLink("https://web.pelluvia.org/#/en-us/level1/101");
    ASSERT_TRUE(main->isShowingWizard);
    ASSERT_LT(Settings::UserAge(), 1);
    driver.Steps(120);
    EXPECT_FALSE(DialogM::isShown() && DialogM::Shown().title == Localization::Translate("FollowTheLink"))
        << "no link before the age";

    ASSERT_TRUE(Play(
        []
        {
            bool answered = false;
            AutoTestRun::wizardAnswerRequested.Raise("6", "en", answered);
            return Settings::UserAge() == 6;
        }));
    Answer("FollowTheLink", 1);
    ASSERT_TRUE(Play([] { return OpenedLesson(101) && OpenedLesson(101)->ShowingLessonInfo(); }));
}

// A task id the lesson does not have opens the information screen after a message naming it.
TEST_F(LaunchLinkTest, AnUnknownTaskOpensTheInformationScreenWithAMessage)
{
    KnownUser();
    StartFromLink("https://web.pelluvia.org/#/en-us/level1/101/999");
    Answer("FollowTheLink", 1);
    ASSERT_TRUE(Play([] { return OpenedLesson(101) && OpenedLesson(101)->ShowingLessonInfo(); }));
    EXPECT_EQ(MessageBox::LastShown().hint.rfind("Task 999 was not found in lesson 101", 0), 0u)
        << MessageBox::LastShown().hint;
}

// A lesson the catalogue does not have is named in an alert; home stays and nothing opens.
TEST_F(LaunchLinkTest, AnUnknownLessonGetsTheAlertAndHomeStays)
{
    KnownUser();
    StartFromLink("https://web.pelluvia.org/#/en-us/level1/555");
    // The start's no-internet dialog is still up: the alert takes over its content.
    ASSERT_TRUE(Play(
        []
        {
            return DialogM::isShown() && DialogM::Shown().title == Localization::Translate("FollowTheLink") &&
                   DialogM::Shown().description.rfind(Localization::Translate("LessonNotFound"), 0) == 0;
        }))
        << LogTail();
    EXPECT_NE(DialogM::Shown().description.find("555"), std::string::npos) << DialogM::Shown().description;
    DialogM::ButtonPressed(0);
    driver.Steps(30);
    EXPECT_FALSE(DialogM::isShown());
    EXPECT_EQ(LessonScene::Get(), nullptr);
    EXPECT_NE(HomeScene::InstanceOrNull(), nullptr);
}

} // namespace
} // namespace pelluvia::test
