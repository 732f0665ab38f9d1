/*
 * Checks which icons follow a lesson's download, judged by the status each one has once the job
 * has ended. A test publishes a lesson, puts icons in the places a job looks through, starts the
 * job and runs it to its end. Those places are static members, so they have to be set before the
 * job starts. An icon that comes later takes part only through JoinDownload, and only when the job
 * shows on icons at all.
 */
#include "tests/content/DownloadLessonFixture.h"

#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "home/LessonsGroup.h"
#include "player/AdditionalLessonPanel.h"
#include "player/LessonScene.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using Status = pelluvia::LessonIconController::Status;

// The icons a download job could show on: one on the home screen, one on the grouped-lessons
// overlay, the lesson panel's, and one the caller names; each shows the job's lesson unless
// told otherwise.
class LessonIconDownloadTest : public test::DownloadLessonFixture
{
protected:
    pelluvia::LessonIconController& Icon(const char* name, engine::Object* parent,
                                         const std::shared_ptr<Lesson>& shown)
    {
        // The bare component is enough, since only its lesson and status matter here;
        // CreateInstance with its templates is not involved. A null parent puts the object at the
        // top level.
        engine::Object& object = driver->world.CreateObject(name, parent);
        auto& icon = object.AddComponent<pelluvia::LessonIconController>();
        icon.lesson = shown;
        return icon;
    }
};

struct LookupCase
{
    std::string name;
    // These flags only choose which places are registered. All four icons exist in every case.
    bool homeIcon = false;
    bool groupIcon = false;
    bool panelIcon = false;
    bool lessonScene = false;
    // 0: none; 1: an icon of the job's lesson; 2: an icon of another lesson.
    int custom = 0;
    // Which icons end the job Available: home, group, panel, custom.
    std::vector<bool> followed;
};

class LessonIconLookupTest : public LessonIconDownloadTest, public ::testing::WithParamInterface<LookupCase>
{
};

// GoogleTest finds this by the argument's type and prints the name in messages instead of the raw
// bytes.
void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string LookupCaseName(const ::testing::TestParamInfo<LookupCase>& c)
{
    return c.param.name;
}

TEST_P(LessonIconLookupTest, TheJobShowsOnTheIconsOfItsLookup)
{
    const LookupCase& c = GetParam();
    const auto lesson = Publish(test::LessonSpec{});
    // Differs from the job's lesson in its number alone, so a match on language is not enough.
    const auto other = Lesson::CreateStubLesson(lesson->number + 1, lesson->language);

    engine::Object& home = driver->world.CreateObject("Home");
    // Being registered makes the object part of the lookup; without this line its icon is there
    // but must not be found.
    if (c.homeIcon) pelluvia::HomeScene::gameObject = &home;
    auto& homeIcon = Icon("HomeIcon", &home, lesson);
    engine::Object& groupObject = driver->world.CreateObject("Group");
    if (c.groupIcon) pelluvia::LessonsGroup::instance = &groupObject.AddComponent<pelluvia::LessonsGroup>();
    auto& groupIcon = Icon("GroupIcon", &groupObject, lesson);
    auto& panelIcon = Icon("PanelIcon", nullptr, lesson);
    if (c.panelIcon) pelluvia::AdditionalLessonPanel::iconCtrl = &panelIcon;
    if (c.lessonScene)
        pelluvia::PelluviaController::_LessonScene =
            &driver->world.CreateObject("LessonScene").AddComponent<pelluvia::LessonScene>();
    // Made even when no custom icon is passed. It shows the job's lesson then, which proves that
    // an icon outside the known places is not picked up by its lesson alone.
    auto& customIcon = Icon("CustomIcon", nullptr, c.custom == 2 ? other : lesson);

    Controller::InitializeDownload(
        lesson, false, true,
        [this](int number, std::string, bool success) { results[number].push_back(success); }, 0,
        c.custom == 0 ? nullptr : &customIcon);
    ASSERT_TRUE(RunToEnd(*lesson));
    EXPECT_EQ(results[lesson->number], std::vector<bool>{true});

    // The order must match LookupCase::followed, which needs four entries because the loop indexes
    // it by position.
    const std::vector<pelluvia::LessonIconController*> icons = {&homeIcon, &groupIcon, &panelIcon,
                                                                &customIcon};
    for (std::size_t i = 0; i < icons.size(); ++i)
    {
        SCOPED_TRACE(icons[i]->GetObject().Name());
        // An icon the job never showed on keeps its first status, Done.
        EXPECT_EQ(icons[i]->GetStatus(), c.followed[i] ? Status::Available : Status::Done);
    }
    // A static handle: the next case may expect no lesson scene.
    pelluvia::PelluviaController::_LessonScene.Reset();
}

// The home screen wins over the group, and the panel counts only on the lesson screen, where it
// wins over the group. A custom icon of the job's lesson shuts out the rest; one of another lesson
// falls back to the group, even though the home icon is registered too.
INSTANTIATE_TEST_SUITE_P(
    Lookups, LessonIconLookupTest,
    ::testing::Values(
        LookupCase{"HomeIconsFirst", true, true, true, false, 0, {true, false, false, false}},
        LookupCase{
            "TheGroupStandsInForTheHomeScreen", false, true, true, false, 0, {false, true, false, false}},
        LookupCase{
            "TheLessonScreenOffersItsPanelIcon", false, true, true, true, 0, {false, false, true, false}},
        LookupCase{"ACustomIconAlone", true, true, false, false, 1, {false, false, false, true}},
        LookupCase{
            "ACustomIconOfAnotherLessonFallsBack", true, true, false, false, 2, {false, true, false, false}},
        LookupCase{"NoIconAnywhere", false, false, false, false, 0, {false, false, false, false}}),
    LookupCaseName);

TEST_F(LessonIconDownloadTest, AnIconJoiningLaterFollowsOnlyAJobThatShowsIcons)
{
    const auto lesson = Publish(test::LessonSpec{});
    engine::Object& home = driver->world.CreateObject("Home");
    pelluvia::HomeScene::gameObject = &home;
    Start(lesson);
    Controller* job = Job(*lesson);
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->ShowsDisplays());
    // Created after the job had started, so the job's own lookup cannot have found it.
    auto& late = Icon("Late", &home, lesson);
    late.JoinDownload(*job);
    ASSERT_TRUE(RunToEnd(*lesson));
    EXPECT_EQ(late.GetStatus(), Status::Available);

    pelluvia::HomeScene::gameObject.Reset();
    results.clear();
    // The first half left the lesson downloaded; clearing the flag lets a second job run.
    lesson->SetWasDownloaded(false);
    auto& custom = Icon("Custom", nullptr, Lesson::CreateStubLesson(lesson->number + 1, lesson->language));
    // No home screen is registered now and the custom icon shows another lesson, which leaves this
    // job without an icon to show on. The callback is null, so nothing lands in `results`.
    Controller::InitializeDownload(lesson, false, true, nullptr, 0, &custom);
    job = Job(*lesson);
    ASSERT_NE(job, nullptr);
    EXPECT_FALSE(job->ShowsDisplays());
    auto& second = Icon("Second", nullptr, lesson);
    second.JoinDownload(*job);
    ASSERT_TRUE(RunToEnd(*lesson));
    EXPECT_EQ(second.GetStatus(), Status::Done) << "never followed: the first status stays";
}

} // namespace
