/*
 * Checks what a lesson icon shows and what a tap on it does, using a test world that supplies
 * lessons, scores, a server, a log and records of what was opened. The first half builds icons
 * with MakeIcon and compares status, sprite and text, with tables for the lesson evaluation,
 * SetStatus and the label. The second half taps icons and reads the result from dialogs, download
 * jobs, the log and the recorded calls. Lesson data is mostly prepared before MakeIcon, because a
 * built icon evaluates its lesson once. Adventure mode is a static switch, so tests that turn it
 * on turn it off at their end.
 */
#include "tests/home/IconWorld.h"

#include "app/AppConfig.h"
#include "home/HomeScene.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "ui/widgets/ButtonS.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using pelluvia::LessonIconController;
using Status = LessonIconController::Status;

std::string StatusSprite(const LessonIconController& icon)
{
    const engine::Object* status = icon.StatusObj();
    const auto* sprite = status ? status->GetComponent<engine::SlicedSprite>() : nullptr;
    return sprite ? sprite->SpriteName() : std::string("<none>");
}

// Narrows each UTF-16 unit to one char, which keeps ASCII such as "soon" or "3" intact but no
// other text. A missing text object also gives "", so an expected "" does not tell absent text
// from empty text.
std::string StatusString(const LessonIconController& icon)
{
    pelluvia::IPelText* text = icon.StatusText();
    if (!text) return "";
    const std::u16string shown = text->Text();
    return std::string(shown.begin(), shown.end());
}

// ---- the evaluation of an icon's lesson ----

struct StateCase
{
    // Becomes the suffix of the generated test name, so it must be unique in the table and made of
    // letters, digits or underscores. The rows fill the fields by position, so a new field in the
    // middle shifts the values after it.
    std::string name;
    bool published = true;
    bool done = false;
    int score = 0;
    bool downloaded = false;
    bool grouped = false;
    bool inGroupedPanel = false;
    bool developer = false;
    bool adventure = false;
    // Has no default, unlike the flags above, so each row has to state the status it expects.
    Status status;
    std::string sprite;
    std::string text;
};

class LessonIconStatesTest : public test::IconWorld, public ::testing::WithParamInterface<StateCase>
{
};

// Modes, flags and score are all in place before MakeIcon, since the evaluation reads them once
// and later changes would not show.
TEST_P(LessonIconStatesTest, TheLessonsDataGivesStatusSpriteAndText)
{
    const StateCase& c = GetParam();
    pelluvia::Settings::SetDeveloperMode(c.developer);
    pelluvia::AppConfig::isAdvetureMode = c.adventure;
    auto lesson = Stub(11, c.published);
    // Lessons 12 and 13 are not created here; the filled list alone makes lesson 11 a group.
    if (c.grouped) lesson->groupedLessons = std::vector<std::int32_t>{12, 13};
    if (c.downloaded) lesson->SetWasDownloaded(true);
    Score(11, c.score, c.done);

    LessonIconController& icon = MakeIcon(lesson, false, c.inGroupedPanel);

    EXPECT_EQ(icon.GetStatus(), c.status);
    EXPECT_EQ(StatusSprite(icon), c.sprite);
    EXPECT_EQ(StatusString(icon), c.text);
    // Only EXPECT checks stand above, so a failed row still gets here and adventure mode does not
    // leak into the next test.
    pelluvia::AppConfig::isAdvetureMode = false;
}

// After the name come published, done, score, downloaded, grouped, inGroupedPanel, developer and
// adventure. The rows also fix which rule wins: a group on the grid shows the group sign even when
// done with score 3, a score of 2 gives the gray star although nothing is downloaded, and
// developer mode lifts the bell from an unpublished lesson.
INSTANTIATE_TEST_SUITE_P(
    Table, LessonIconStatesTest,
    ::testing::Values(StateCase{"NotDownloadedIsToDownload", true, false, 0, false, false, false, false,
                                false, Status::NeedDownload, "icon-down", ""},
                      // The score is written while the icon still has its first status, Done.
                      StateCase{"DownloadedNeverPlayedShowsTheGrayStarAndZero", true, false, 0, true, false,
                                false, false, false, Status::Available, "icon-star-gray", "0"},
                      StateCase{"DoneShowsTheGoldStarAndTheScore", true, true, 3, true, false, false, false,
                                false, Status::Done, "icon-star-gold", "3"},
                      StateCase{"AScoreWithoutDownloadIsAvailable", true, false, 2, false, false, false,
                                false, false, Status::Available, "icon-star-gray", "2"},
                      StateCase{"UnpublishedIsTheBell", false, false, 0, true, false, false, false, false,
                                Status::Bell, "icon-bell", ""},
                      StateCase{"UnpublishedDownloadedInDeveloperModeIsAvailable", false, false, 0, true,
                                false, false, true, false, Status::Available, "icon-star-gray", "0"},
                      StateCase{"UnpublishedDoneInDeveloperModeIsDone", false, true, 2, true, false, false,
                                true, false, Status::Done, "icon-star-gold", "2"},
                      StateCase{"AGroupOnTheGridIsTheGroupSign", true, true, 3, true, true, false, false,
                                false, Status::Grouped, "icon-grouped", ""},
                      StateCase{"AGroupInItsPanelShowsItsOwnStatus", true, false, 0, true, true, true, false,
                                false, Status::Available, "icon-star-gray", "0"},
                      StateCase{"OnTheAdventurePathAnUnscoredLessonIsLocked", true, false, 0, true, false,
                                false, false, true, Status::Locked, "padlock", ""}),
    [](const auto& c) { return c.param.name; });

// ---- SetStatus: what each status shows ----

struct SetStatusCase
{
    Status status;
    std::string sprite;
    // Expected state after SetStatus of a download object that was active before it.
    bool downloadShown;
    // True for BeingDownloaded alone, the status whose sprite is "icon-close".
    bool colliderOn;
};

class LessonIconSetStatusTest : public test::IconWorld, public ::testing::WithParamInterface<SetStatusCase>
{
};

TEST_P(LessonIconSetStatusTest, EachStatusSetsItsSpriteDownloadObjectAndCollider)
{
    const SetStatusCase& c = GetParam();
    LessonIconController& icon = MakeIcon(Stub(21));
    // Switched on first, so a false in the table proves that SetStatus hid the object. A true
    // shows only that it was not hidden.
    icon.DownloadTrf()->SetActive(true);
    icon.SetStatus(c.status);
    EXPECT_EQ(StatusSprite(icon), c.sprite);
    EXPECT_EQ(icon.DownloadTrf()->ActiveSelf(), c.downloadShown);
    EXPECT_EQ(icon.StatusObj()->GetComponent<engine::BoxCollider>()->Enabled(), c.colliderOn);
}

// The last row casts a bare 9 instead of naming a status. It expects the bell sprite too, but the
// download object stays visible, whereas Bell itself hides it.
INSTANTIATE_TEST_SUITE_P(Table, LessonIconSetStatusTest,
                         ::testing::Values(SetStatusCase{Status::Done, "icon-star-gold", false, false},
                                           SetStatusCase{Status::Available, "icon-star-gray", false, false},
                                           SetStatusCase{Status::Locked, "padlock", false, false},
                                           SetStatusCase{Status::Soon, "icon-soon", false, false},
                                           SetStatusCase{Status::NeedDownload, "icon-down", true, false},
                                           SetStatusCase{Status::BeingDownloaded, "icon-close", true, true},
                                           SetStatusCase{Status::Grouped, "icon-grouped", true, false},
                                           SetStatusCase{Status::Bell, "icon-bell", false, false},
                                           SetStatusCase{static_cast<Status>(9), "icon-bell", true, false}));

using LessonIconTest = test::IconWorld;

TEST_F(LessonIconTest, SoonShowsTheSoonTextStretchedInWhite)
{
    LessonIconController& icon = MakeIcon(Stub(22));
    icon.SetStatus(Status::Soon);
    EXPECT_EQ(StatusString(icon), "soon");
    const engine::Object& text = icon.StatusText()->Object();
    EXPECT_FLOAT_EQ(text.LocalPosition().y, 1.4f);
    // The stretch is checked as a ratio, height scale to width scale, so the test does not depend
    // on the text's base scale.
    EXPECT_FLOAT_EQ(text.LocalScale().y, 1.5f * text.LocalScale().x);
}

TEST_F(LessonIconTest, ADoneLessonShowsNeitherHighlightNorNewBadge)
{
    // Both lessons are highlighted and new, so the difference between the icons has to come from
    // lesson 31 being downloaded and done.
    pelluvia::Features::highlightedLessons = std::vector<std::int32_t>{31, 32};
    auto done = Stub(31);
    done->SetIsNew(true);
    done->SetWasDownloaded(true);
    Score(31, 3, true);
    auto fresh = Stub(32);
    fresh->SetIsNew(true);
    LessonIconController& doneIcon = MakeIcon(done);
    LessonIconController& freshIcon = MakeIcon(fresh);
    EXPECT_FALSE(doneIcon.NewBadgeObj()->ActiveSelf());
    // Opaque white is the frame colour without a highlight; the fresh icon is only required to
    // differ from it, whatever the highlight colour is.
    EXPECT_EQ(doneIcon.IconFrameColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(freshIcon.NewBadgeObj()->ActiveSelf());
    EXPECT_NE(freshIcon.IconFrameColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(LessonIconTest, ASecondEvaluationChangesNothing)
{
    auto lesson = Stub(23);
    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_EQ(icon.GetStatus(), Status::NeedDownload);
    // A new icon for a downloaded, unplayed lesson would be Available, as the table above shows.
    // This icon was already evaluated inside MakeIcon, so the late change must leave it at
    // NeedDownload.
    lesson->SetWasDownloaded(true);
    icon.SetStatusForThisLesson(false, true, false);
    EXPECT_EQ(icon.GetStatus(), Status::NeedDownload);
}

TEST_F(LessonIconTest, ALazyIconStoresItsStatusAndShowsItsEvaluationWhenTheTemplateComes)
{
    auto lesson = Stub(24);
    lesson->SetWasDownloaded(true);
    // The second argument makes the icon lazy: it exists without its template until SetPrefab is
    // called.
    LessonIconController& icon = MakeIcon(lesson, true);
    EXPECT_FALSE(icon.HasPrefab());
    // Without a template there is no object to draw on, so SetStatus can only store the value.
    icon.SetStatus(Status::BeingDownloaded);
    EXPECT_EQ(icon.GetStatus(), Status::BeingDownloaded);
    EXPECT_EQ(icon.StatusObj(), nullptr);
    // The catalogue asks for an evaluation before the icon came near the visible rows.
    icon.SetStatusForThisLesson(false, true, false);
    // The request does not count as an evaluation yet. If it did, SetPrefab could not evaluate the
    // lesson later, because a second evaluation changes nothing.
    EXPECT_FALSE(icon.IsStatusSetted());
    icon.SetPrefab();
    EXPECT_TRUE(icon.IsStatusSetted());
    // The evaluation replaces the stored BeingDownloaded: the lesson is downloaded and has no
    // score, which gives Available.
    EXPECT_EQ(icon.GetStatus(), Status::Available);
    EXPECT_EQ(StatusSprite(icon), "icon-star-gray");
}

struct LabelCase
{
    std::string name;
    std::string course;
    std::string series;
    bool longLabel;
    // Level 4 is the universal level in the table; at levels 0 and 2 the label lists no levels.
    int level;
    std::vector<std::string> tags;
    std::string label;
};

class LessonIconLabelTest : public test::IconWorld, public ::testing::WithParamInterface<LabelCase>
{
};

TEST_P(LessonIconLabelTest, TheLabelNamesTheSeriesAndAtTheUniversalLevelTheLevels)
{
    const LabelCase& c = GetParam();
    // Developer mode is on for each row, so the table says nothing about labels without it.
    pelluvia::Settings::SetDeveloperMode(true);
    pelluvia::Settings::SetLevelOfDifficulty(c.level);
    auto lesson = Stub(25);
    lesson->mrCourse = c.course;
    lesson->mrLesson = c.series;
    for (const auto& tag : c.tags)
        lesson->levelTags.insert(tag);
    EXPECT_EQ(LessonIconController::LabelText(*lesson, c.longLabel), c.label);
}

// The digits after L are the tag numbers plus one, run together: "level-0" and "level-2" become 1
// and 3, hence "L13" on a second line. The long label joins course and series with U+2010, not the
// ASCII hyphen, and leaves it out when the series is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, LessonIconLabelTest,
    ::testing::Values(
        LabelCase{"Course", "Mark", "3", false, 0, {}, "Mark"},
        LabelCase{"CourseAndLesson", "Mark", "3", true, 0, {}, "Mark\u20103"},
        LabelCase{"NoSeriesLessonNoHyphen", "Mark", "", true, 0, {}, "Mark"},
        LabelCase{"UniversalLevelListsTheLevels", "Mark", "", false, 4, {"level-0", "level-2"}, "Mark\nL13"},
        LabelCase{"OtherLevelsListNothing", "Mark", "", false, 2, {"level-0", "level-2"}, "Mark"}),
    [](const auto& c) { return c.param.name; });

TEST_F(LessonIconTest, TheFrameColourWritesFrameAndLabel)
{
    LessonIconController& icon = MakeIcon(Stub(26));
    const engine::Color yellow{0.97f, 0.97f, 0.13f, 1.0f};
    icon.SetIconFrameColor(yellow);
    EXPECT_EQ(icon.IconFrameColor(), yellow);
    // The label's own sprite has to carry the same colour, so one call keeps frame and label in
    // step.
    EXPECT_EQ(icon.LabelObj()->GetComponent<engine::SlicedSprite>()->color, yellow);
}

// ---- taps ----

class LessonIconTapTest : public test::IconWorld
{
protected:
    // Sends a whole press through the button script, in the order down, up, up-as-button, and then
    // runs the icon's click update by hand. IconClicked skips this path, so tests that depend on
    // the button itself use Tap.
    void Tap(LessonIconController& icon, bool downloadButton)
    {
        pelluvia::ButtonS* button = downloadButton ? icon.DwnlButtonScrt() : icon.ButtonScrt();
        button->OnMouseDownS();
        button->OnMouseUpS();
        button->OnMouseUpAsButtonS();
        icon.UpdateClickIcon();
    }
};

TEST_F(LessonIconTapTest, ALessonToDownloadStartsItsJob)
{
    // Publish is used instead of Stub because this tap has to start a real download job.
    auto lesson = Publish(test::LessonSpec{});
    LessonIconController& icon = MakeIcon(lesson);
    icon.IconClicked(false);
    EXPECT_EQ(icon.GetStatus(), Status::BeingDownloaded);
    EXPECT_TRUE(Controller::IsDownloading(*lesson));
    EXPECT_TRUE(root->opened.empty());
}

TEST_F(LessonIconTapTest, ADownloadedLessonOpensWithTheIconsTag)
{
    auto lesson = Stub(41);
    // The download flag stays unset: a plain stub would be NeedDownload, and isSynthetic is what
    // lets the tap open the lesson.
    lesson->isSynthetic = true;
    LessonIconController& icon = MakeIcon(lesson);
    // Has to be set before the tap, which copies it into the lesson's
    // groupNameWhenLessonFoundAsNext.
    icon.currentTag = "gospels";
    icon.IconClicked(false);
    EXPECT_EQ(root->opened, std::vector<int>{41});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(pelluvia::Lesson::GetCurrent(), lesson);
    EXPECT_EQ(lesson->groupNameWhenLessonFoundAsNext, "gospels");
}

TEST_F(LessonIconTapTest, ATooOldAppAsksForTheUpdateInstead)
{
    auto lesson = Stub(42);
    lesson->isSynthetic = true;
    // Far above the running app's version. The lesson would otherwise open, being synthetic, so
    // the empty list of opened lessons shows that the version check comes first.
    lesson->minAppVersion = "9.9.999999";
    LessonIconController& icon = MakeIcon(lesson);
    icon.IconClicked(false);
    EXPECT_TRUE(root->opened.empty());
    EXPECT_FALSE(Controller::IsDownloading(*lesson));
    EXPECT_FALSE(log.Containing("requires min app version `9.9.999999`").empty());
}

TEST_F(LessonIconTapTest, AGroupOpensItsPanelOnceWithItsOwnLessonFirst)
{
    auto group = Stub(51);
    group->groupedLessons = std::vector<std::int32_t>{52, 53, 54};
    // The three members must exist as lessons for the panel to build icons for them: 51 itself
    // plus 52, 53 and 54 make four.
    Stub(52);
    Stub(53);
    Stub(54);
    LessonIconController& icon = MakeIcon(group);
    icon.IconClicked(false);
    // ASSERT, not EXPECT, because the instance pointer is dereferenced right after; the size check
    // below guards the indexing in the same way.
    ASSERT_TRUE(pelluvia::LessonsGroup::IsInstance());
    const auto& icons = pelluvia::LessonsGroup::InstanceOrNull()->IconCtrls();
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons[0]->lesson->number, 51);
    EXPECT_EQ(icons[3]->lesson->number, 54);
    icon.IconClicked(false);
    // The panel is fetched again instead of reusing the icons reference, which would dangle if the
    // second tap had replaced the panel.
    EXPECT_EQ(pelluvia::LessonsGroup::InstanceOrNull()->IconCtrls().size(), 4u) << "no second panel";
}

TEST_F(LessonIconTapTest, ALockedLessonShakesUnlessTheDeveloperMayEnter)
{
    pelluvia::AppConfig::isAdvetureMode = true;
    auto lesson = Stub(43);
    lesson->isSynthetic = true;
    LessonIconController& icon = MakeIcon(lesson);
    icon.SetStatus(Status::Locked);
    icon.IconClicked(false);
    // The shake plays over several frames, so the angle is read while it is under way; right after
    // the tap it could still be zero.
    driver->Steps(6);
    EXPECT_NE(icon.StatusObj()->LocalEulerAngles(), engine::Vec3(0.0f)) << "the padlock shakes";
    EXPECT_TRUE(root->opened.empty());

    // The icon keeps its Locked status, so the second tap opens the lesson because of these two
    // settings. They are set together, and the test does not show what either does alone.
    pelluvia::Settings::SetDeveloperMode(true);
    pelluvia::Settings::SetFlag("EntranceToLockedLessons", true);
    icon.IconClicked(false);
    EXPECT_EQ(root->opened, std::vector<int>{43});
    pelluvia::AppConfig::isAdvetureMode = false;
}

TEST_F(LessonIconTapTest, TheBellAsksAndYesTurnsIntoTheNoticeWithOneEvent)
{
    LessonIconController& icon = MakeIcon(Stub(44, false));
    ASSERT_EQ(icon.GetStatus(), Status::Bell);
    icon.IconClicked(false);
    ASSERT_TRUE(pelluvia::DialogM::isShown());
    EXPECT_EQ(pelluvia::DialogM::Shown().description, pelluvia::Localization::Translate("NotYetTranslated"));
    // Button 0 accepts. The notice then appears through the same DialogM, which is why the
    // description is read again.
    pelluvia::DialogM::ButtonPressed(0);
    EXPECT_EQ(pelluvia::DialogM::Shown().description, pelluvia::Localization::Translate("WeWillNotify"));
    EXPECT_EQ(engagements, std::vector<std::string>{"futureLesson/accepted/44"});
    // Pressing button 0 on the notice must not record the acceptance a second time.
    pelluvia::DialogM::ButtonPressed(0);
    EXPECT_EQ(engagements.size(), 1u);
    EXPECT_EQ(root->labOpened, 0);
}

TEST_F(LessonIconTapTest, CancellingFromTheIconAsksFirstAndASecondTapCancels)
{
    auto lesson = Publish(test::LessonSpec{});
    // The script has to be in place before the first tap. The images archive stops halfway, which
    // keeps the job running while the dialog is answered; the default LessonSpec matches the
    // published one, so the archive is the one requested.
    server->Script(test::LessonSpec{}.ImagesZip(), Fault::HalfThenStall);
    LessonIconController& icon = MakeIcon(lesson);
    // Used for both rounds. It waits until the job runs and the download object is visible, since
    // the taps that follow go to the download button.
    const auto startDownload = [&]
    {
        icon.IconClicked(false);
        ASSERT_TRUE(
            RunUntil([&] { return icon.DownloadTrf()->ActiveSelf() && Controller::IsDownloading(*lesson); }));
        ASSERT_EQ(icon.GetStatus(), Status::BeingDownloaded);
    };
    startDownload();

    Tap(icon, true);
    EXPECT_TRUE(pelluvia::CancelDownloadDialog::IsShown());
    EXPECT_TRUE(Controller::IsDownloading(*lesson)) << "nothing is cancelled before the answer";
    // Button 1 is YES here and keeps the download, while button 0 is NO and cancels it. In the
    // bell's dialog button 0 is the one that accepts.
    pelluvia::DialogM::ButtonPressed(1);
    EXPECT_TRUE(Controller::IsDownloading(*lesson)) << "YES waits";
    EXPECT_FALSE(pelluvia::CancelDownloadDialog::IsShown());

    Tap(icon, true);
    pelluvia::DialogM::ButtonPressed(0);
    EXPECT_FALSE(Controller::IsDownloading(*lesson)) << "NO cancels";
    EXPECT_EQ(icon.GetStatus(), Status::NeedDownload);

    // The cancel put the icon back to NeedDownload, so the same icon can start a new job for the
    // second way of cancelling.
    startDownload();
    Tap(icon, true);
    EXPECT_TRUE(pelluvia::CancelDownloadDialog::IsShown());
    Tap(icon, true);
    EXPECT_FALSE(Controller::IsDownloading(*lesson)) << "a second tap while the question is open cancels";
    EXPECT_EQ(icon.GetStatus(), Status::NeedDownload);
    // Comes last, because both rounds need the transfer to stay stalled.
    server->Release();
}

TEST_F(LessonIconTapTest, ALongPressForcesAnUpdate)
{
    auto lesson = Stub(45);
    lesson->isSynthetic = true;
    LessonIconController& icon = MakeIcon(lesson);
    // Set directly, so the test needs no timed press; OnClickIcon reads the flag.
    icon.ButtonScrt()->isLongPress = true;
    icon.OnClickIcon(false, false);
    // One refresh was requested, and its value true marks it as forced.
    EXPECT_EQ(refreshes, std::vector<bool>{true});
    const auto saved = pelluvia::Settings::SavedVersionForLesson(45);
    // Guards the dereference of the optional below. The saved version becomes 0.0.0, and no
    // three-part version number is lower, so the lesson counts as outdated.
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->ToString(), "0.0.0");
}

TEST_F(LessonIconTapTest, ALongPressClearsTheBundleCacheAndWarnsWhenThatFails)
{
    auto lesson = Stub(45);
    lesson->isSynthetic = true;
    LessonIconController& icon = MakeIcon(lesson);
    int clearings = 0;
    // The handler answers through its bool reference. Writing false reports a failed clearing,
    // which has to lead to the warning without stopping the refresh.
    pelluvia::HomeRequests::bundleCacheClearRequested.Subscribe(icon,
                                                                [&clearings](bool& cleared)
                                                                {
                                                                    ++clearings;
                                                                    cleared = false;
                                                                });
    icon.ButtonScrt()->isLongPress = true;
    icon.OnClickIcon(false, false);
    EXPECT_EQ(clearings, 1);
    EXPECT_TRUE(log.Mentions("Was unable to clean cache."));
    EXPECT_EQ(refreshes, std::vector<bool>{true}) << "the update goes on";

    // The same icon and subscription are used again, so a count still at 1 shows that the long
    // press alone asks for the clearing.
    icon.ButtonScrt()->isLongPress = false;
    icon.OnClickIcon(false, false);
    EXPECT_EQ(clearings, 1) << "a plain tap leaves the cache alone";
}

TEST_F(LessonIconTapTest, WithoutALessonATapOnlyWarns)
{
    // An icon may be built without a lesson: the tap has to log a warning instead of dereferencing
    // null, and the icon ends up disabled.
    LessonIconController& icon = MakeIcon(nullptr);
    icon.IconClicked(false);
    EXPECT_TRUE(log.Mentions("lesson is null."));
    EXPECT_FALSE(icon.IsEnabled());
}

} // namespace
