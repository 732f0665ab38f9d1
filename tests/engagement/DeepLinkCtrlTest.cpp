/*
 * Feeds links to the deep-link handler and checks which screens it opens, which dialogs it shows
 * and what it logs. The parts of a link after "#/" are language, level, lesson and task, and empty
 * parts keep the current choice. Goto only starts the work: the handler goes on over the next
 * frames, asks the fixture through events how far the app is and for a catalogue refresh, and ends
 * in a load call on LinkRoot. LinkRoot writes that call down as a short string, which the tests
 * compare.
 */
#include "tests/home/HomeSceneFixture.h"
#include "tests/support/LogCapture.h"

#include "app/AppRoot.h"
#include "content/DownloadLessonAssetsController.h"
#include "settings/Features.h"
#include "storage/Storage.h"
#include "engagement/DeepLinkCtrl.h"
#include "platform/AnalyticsClient.h"
#include "player/LessonPlayerEvents.h"
#include "settings/Localization.h"
#include "ui/dialogs/DialogM.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using pelluvia::DeepLinkCtrl;
using pelluvia::DialogM;
using pelluvia::Localization;
using pelluvia::Settings;

// The root component as the deep links see it: it records the screens the loaders build, with
// the pending jump it keeps, instead of building them.
class LinkRoot final : public pelluvia::AppRoot
{
public:
    void LoadHome(bool) override { screens.push_back("home"); }
    bool LoadLesson(bool isSysLesson) override
    {
        // Without a lesson number there is no target, so the call is refused and leaves no record.
        if (jump.jumpToLessonNo <= 0) return false;
        // Gives strings such as "lesson 2/0" or "system 2/7": the kind, the lesson number and the
        // task id.
        screens.push_back((isSysLesson ? "system " : "lesson ") + std::to_string(jump.jumpToLessonNo) + "/" +
                          std::to_string(jump.jumpToTaskId));
        return true;
    }
    // The latest target announced through jumpTargetChanged; it also answers jumpTargetAsked.
    pelluvia::LessonPlayerEvents::JumpTarget jump;
    std::vector<std::string> screens;
};

// A started app at the home screen's catalogue (lessons 1 and 2 published and downloaded, 3 not
// published) in English at level 0, with the deep-link handler on the root object and the shell
// played by the fixture.
class DeepLinkCtrlTest : public test::HomeSceneFixture
{
protected:
    void SetUp() override
    {
        HomeSceneFixture::SetUp();
        Localization::availableLangShortCodes = {"en", "ru"};
        Localization::availableLangFullCodes = {"en-us", "ru-ru"};
        Settings::SetUserAgeString("6");
        const std::string json =
            Catalogue({{"all", {1, 2, 3}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}, {3, false, {}}});
        WriteCatalogue(json);
        WriteIconPictures(json);
        for (int number : {1, 2})
            pelluvia::Lesson::GetLessonByNumber(number)->SetWasDownloaded(true);
        engine::Object& rootObject = driver->world.CreateObject("LinkRoot");
        linkRoot = &rootObject.AddComponent<LinkRoot>();
        pelluvia::PelluviaController::mainScript = linkRoot;
        // Targets travel both ways: this subscription stores an announced one in LinkRoot, and the
        // next one fills in the stored one for whoever asks.
        pelluvia::LessonPlayerEvents::jumpTargetChanged.Subscribe(
            rootObject,
            [this](const pelluvia::LessonPlayerEvents::JumpTarget& jump) { linkRoot->jump = jump; });
        pelluvia::LessonPlayerEvents::jumpTargetAsked.Subscribe(
            rootObject, [this](pelluvia::LessonPlayerEvents::JumpTarget& jump) { jump = linkRoot->jump; });
        // The flags are read each time the handler asks, so a test can change them between frames
        // and release a waiting link.
        DeepLinkCtrl::appProgressAsked.Subscribe(rootObject,
                                                 [this](DeepLinkCtrl::AppProgress& progress)
                                                 {
                                                     progress.startedWithHome = started;
                                                     progress.ageAwaited = wizardOpen;
                                                 });
        // Stands in for the server: it notes the language and reports success at once, within the
        // same call.
        DeepLinkCtrl::catalogueRefreshAsked.Subscribe(
            rootObject,
            [this](bool, bool, std::string_view language, std::uint64_t, std::function<void(bool)> done)
            {
                refreshedLanguages.emplace_back(language);
                done(true);
            });
        // Added last, so that all the events it may raise already have their listeners.
        links = &rootObject.AddComponent<DeepLinkCtrl>();
    }

    void TearDown() override
    {
        // The dialog is shared through static functions, so one left open would still count as
        // shown in the next test.
        DialogM::DestroyInstance();
        HomeSceneFixture::TearDown();
    }

    // The default of 30 frames gives the handler time to finish its steps, and equally gives a
    // wrongly opened screen time to show up where a test expects none.
    void Frames(int count = 30)
    {
        for (int k = 0; k < count; ++k)
            driver->Step();
    }

    LinkRoot* linkRoot = nullptr;
    DeepLinkCtrl* links = nullptr;
    // By default the start-up is over and no wizard is open, so a link is held up by neither.
    bool started = true;
    bool wizardOpen = false;
    std::vector<std::string> refreshedLanguages;
    engine::LogCapture log;
};

// Two conditions hold the link back in turn: first the start-up that has not reached home, then
// the age "0", which counts as unknown while the wizard is open. IsBusy stays true until the link
// has been followed.
TEST_F(DeepLinkCtrlTest, ALinkWaitsForTheStartUpAndAnAgeThenGoesHomeForTheCurrentPlace)
{
    started = false;
    wizardOpen = true;
    Settings::SetUserAgeString("0");
    links->Goto("#/en-us");
    Frames();
    EXPECT_TRUE(linkRoot->screens.empty()) << "nothing before the start-up reached home";
    EXPECT_TRUE(links->IsBusy());
    started = true;
    Frames();
    EXPECT_TRUE(linkRoot->screens.empty()) << "nor before an age is known";
    Settings::SetUserAgeString("6");
    Frames();
    EXPECT_EQ(linkRoot->screens, (std::vector<std::string>{"home"}));
    EXPECT_FALSE(DialogM::isShown()) << "the current language and level ask nothing";
    EXPECT_FALSE(links->IsBusy());
    EXPECT_TRUE(links->isGotoComplete == false) << "home sets it, not the handler";
}

// Without a wizard screen that could ask for it no age is coming: the link is followed at home.
TEST_F(DeepLinkCtrlTest, WithoutAWizardScreenALinkDoesNotWaitForAnAge)
{
    // The same unknown age as in the test before, but wizardOpen stays false.
    Settings::SetUserAgeString("0");
    links->Goto("#/en-us");
    Frames();
    EXPECT_EQ(linkRoot->screens, (std::vector<std::string>{"home"}));
    EXPECT_FALSE(links->IsBusy());
}

// The link leaves language and level empty, so only the lesson is asked about. The order checked
// is catalogue refresh, dialog, download, lesson.
TEST_F(DeepLinkCtrlTest, ALessonLinkAsksWithTheLessonsIconAndGoToOpensTheLessonAtTheTask)
{
    // Its files are on the server only: they come before the lesson opens.
    test::LessonSpec spec;
    spec.number = 2;
    Publish(spec);
    links->Goto("#///2/0");
    Frames();
    ASSERT_TRUE(DialogM::isShown());
    EXPECT_EQ(DialogM::Shown().title, Localization::Translate("FollowTheLink"));
    EXPECT_NE(DialogM::Shown().description.find("Lesson 2"), std::string::npos)
        << DialogM::Shown().description;
    EXPECT_EQ(refreshedLanguages, (std::vector<std::string>{"en"})) << "the catalogue is refreshed first";
    EXPECT_TRUE(linkRoot->screens.empty()) << "nothing opens before the answer";
    // Button 1 is the one that goes on; button 0 cancels.
    DialogM::ButtonPressed(1);
    // How many frames the download takes is not fixed, so this waits for the condition and not for
    // a frame count.
    EXPECT_TRUE(RunUntil([this] { return !linkRoot->screens.empty(); })) << "the download ends";
    EXPECT_EQ(linkRoot->screens, (std::vector<std::string>{"lesson 2/0"}));
}

// A task link's confirmation names the task by its kind, or by its number where the kind has
// no name of its own: never "Task: Task".
TEST_F(DeepLinkCtrlTest, ALinkedTaskIsNamedByItsKindOrItsNumber)
{
    struct Row
    {
        const char* type;
        int taskId;
        std::string shown;
    };
    const Row rows[] = {{"video", 3, Localization::Translate("tn_video", "en")},
                        {"write_first_letter", 8, "8"},
                        {"key_phrase", 5, "5"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(DeepLinkCtrl::TaskName(row.type, row.taskId, "en"), row.shown);
    }
    // Guards the first row: if the name for "video" were the same as the general word for a task,
    // the row would pass without showing anything.
    EXPECT_NE(Localization::Translate("tn_video", "en"), Localization::Translate("tn_task", "en"));
}

// A cancelled link must also free the handler, otherwise the next link would be dropped as a
// second one.
TEST_F(DeepLinkCtrlTest, CancelInTheLessonDialogOpensNothing)
{
    links->Goto("#///1");
    Frames();
    ASSERT_TRUE(DialogM::isShown());
    DialogM::ButtonPressed(0);
    Frames();
    EXPECT_TRUE(linkRoot->screens.empty());
    EXPECT_FALSE(links->IsBusy());
}

// A lesson that cannot be shown is named with the reason in an alert; nothing opens.
TEST_F(DeepLinkCtrlTest, AnUnknownOrUnpublishedLessonGetsTheAlertWithItsReasonAndOpensNothing)
{
    const struct
    {
        const char* hash;
        const char* reasonKey;
    } cases[] = {{"#///99", "LessonNotFound"}, {"#///3", "LessonNotPublish"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hash);
        // Removes the alert of the previous pass, so that isShown speaks about this link; the log
        // is cleared for the same reason.
        DialogM::DestroyInstance();
        log.Clear();
        links->Goto(c.hash);
        Frames();
        ASSERT_TRUE(DialogM::isShown());
        EXPECT_EQ(DialogM::Shown().type, "alert");
        // rfind with position 0 can match only at the start, so the alert has to begin with the
        // reason.
        EXPECT_EQ(DialogM::Shown().description.rfind(Localization::Translate(c.reasonKey), 0), 0u)
            << DialogM::Shown().description;
        EXPECT_FALSE(log.Containing("Deep link: nothing to open").empty()) << "a clear log line";
        DialogM::ButtonPressed(0);
        Frames();
        EXPECT_TRUE(linkRoot->screens.empty());
    }
}

// The second argument of Goto marks a system scene and the last one turns the dialogs off. The
// second link keeps dialogs on and still opens at once, because a system scene does not ask.
TEST_F(DeepLinkCtrlTest, WithoutDialogsAndForASystemSceneTheTargetOpensAtOnce)
{
    links->Goto("#///1/5", false, false, true);
    Frames();
    EXPECT_FALSE(DialogM::isShown());
    EXPECT_EQ(linkRoot->screens, (std::vector<std::string>{"lesson 1/5"}));
    linkRoot->screens.clear();
    links->Goto("#/en/level/2/7", true, false, false);
    Frames();
    EXPECT_FALSE(DialogM::isShown());
    EXPECT_EQ(linkRoot->screens, (std::vector<std::string>{"system 2/7"}));
}

TEST_F(DeepLinkCtrlTest, ASecondLinkWhileOneIsHandledIsDropped)
{
    // Keeps the first link waiting, so that the second surely arrives while the handler is busy.
    started = false;
    links->Goto("#///1", false, false, true);
    links->Goto("#///2", false, false, true);
    started = true;
    Frames();
    EXPECT_EQ(linkRoot->screens, (std::vector<std::string>{"lesson 1/0"}));
    // The counter includes the dropped link, so it counts calls and not links followed.
    EXPECT_EQ(links->gotoCount, 2);
}

// An empty link ends without a screen. In "#/zz/levelq//x" the language is not an accepted one and
// the task is no number; each problem is logged, the current language stays, and with no lesson to
// open the handler goes home.
TEST_F(DeepLinkCtrlTest, AnEmptyLinkEndsWithItsLogLineAndAMalformedOneFallsBackToHome)
{
    links->Goto("");
    Frames();
    EXPECT_FALSE(log.Containing("Hash is empty, nowhere to go, quitting.").empty());
    EXPECT_TRUE(linkRoot->screens.empty());
    links->Goto("#/zz/levelq//x");
    Frames();
    EXPECT_FALSE(log.Containing("Language `zz` is not acceptable").empty());
    EXPECT_FALSE(log.Containing("Exception while parsing task ID").empty());
    EXPECT_EQ(Settings::Language(), "en");
    EXPECT_EQ(linkRoot->screens, (std::vector<std::string>{"home"})) << "nothing but home opens";
}

// The language line of a language switch starts in lower case in every script, not only ASCII.
TEST_F(DeepLinkCtrlTest, TheLanguageLineOfASwitchIsInLowerCaseInTheCurrentLanguage)
{
    Settings::SetLanguage("ru");
    // The app's own texts, as start-up loads its built-in copies.
    Localization::SafeInit("ru-ru", "");
    const std::string word = Localization::Translate("Language");
    ASSERT_EQ(word, "Язык") << "the app texts carry the Russian word";
    // The current language is Russian, so this link asks for a switch, and its dialog is still
    // worded in Russian.
    links->Goto("#/en-us");
    Frames();
    ASSERT_TRUE(DialogM::isShown());
    // The first letter takes two bytes in UTF-8, so lowering single ASCII bytes would leave the
    // capital in place.
    EXPECT_EQ(DialogM::Shown().description.rfind("язык: ", 0), 0u) << DialogM::Shown().description;
    EXPECT_TRUE(linkRoot->screens.empty()) << "the switch waits for the answer";
}

// A downloaded lesson that still lacks its alternative pictures fetches them before it opens.
TEST_F(DeepLinkCtrlTest, ADownloadedLessonStillNeedingItsAlternativePicturesDownloadsBeforeOpening)
{
    pelluvia::Features::flags["enableY7"] = "";
    const auto lesson = pelluvia::Lesson::GetLessonByNumber(1);
    // The lesson file names an alternative picture that has not been fetched, so being marked as
    // downloaded is not enough to open the lesson.
    ASSERT_TRUE(pelluvia::Storage::WriteString(lesson->jsonPath,
                                               R"({"number": 1, "title": "Lesson 1", "y7": ["a.png"],
                              "tasks": [{"taskId": 5, "type": "video"}]})"));
    // The catalogue's entry has read the same document.
    lesson->imageY7List = std::vector<std::string>{"a.png"};
    links->Goto("#///1/5");
    Frames();
    ASSERT_TRUE(DialogM::isShown());
    DialogM::ButtonPressed(1);
    // A single frame, so that the download is caught while it is still running and before any
    // screen could follow it.
    driver->Step();
    for (auto& l : log.Containing(""))
        std::cerr << "LOG " << l << "\n";
    EXPECT_TRUE(linkRoot->screens.empty()) << "the pictures come first";
    EXPECT_TRUE(pelluvia::DownloadLessonAssetsController::IsDownloading(*lesson));
}

// An N in the lesson part, followed by lesson numbers, announces new lessons. Accepting leads to
// the home screen and not into one of the lessons listed.
TEST_F(DeepLinkCtrlTest, ANewLessonsLinkShowsTheReleaseTitleAndGoToGoesHome)
{
    links->Goto("#///N,1,2");
    Frames();
    ASSERT_TRUE(DialogM::isShown());
    EXPECT_EQ(DialogM::Shown().title, Localization::Translate("NewLessonsRelease"));
    EXPECT_NE(DialogM::Shown().description.find(Localization::Translate("Theme")), std::string::npos);
    DialogM::ButtonPressed(1);
    Frames();
    EXPECT_EQ(linkRoot->screens, (std::vector<std::string>{"home"}));
}

TEST_F(DeepLinkCtrlTest, ALinkFromOutsideIsReportedToAnalytics)
{
    pelluvia::AppRoot::session.didStart = true;
    // The third argument marks a link from outside. The part from the question mark on is cut from
    // the reported link, and its number ends up in jumpTimestamp.
    links->Goto("#///1/4?file_ts=12", false, true, true);
    Frames();
    const auto& events = pelluvia::AnalyticsClient::Instance().Events();
    const auto event =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "DeepLink"; });
    // Has to stop the test when the event is missing, because the lambda below dereferences the
    // iterator.
    ASSERT_NE(event, events.end());
    // Gives a property as text, whether it holds an int or a string. A missing name gives "?",
    // which then fails the comparison with a readable message.
    const auto value = [&](std::string_view key) -> std::string
    {
        for (const auto& [name, v] : event->properties)
            if (name == key)
                return std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v))
                                                      : std::get<std::string>(v);
        return "?";
    };
    EXPECT_EQ(value("deepLinkStr"), "#///1/4");
    EXPECT_EQ(value("deepLinkLessN"), "1");
    EXPECT_EQ(value("deepLinkTaskId"), "4");
    EXPECT_EQ(links->jumpTimestamp, 12u);
}

} // namespace
