#include "devtools/AutoTestRun.h"

#include "content/Lesson.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

std::shared_ptr<Lesson> Published(int number, std::string language = "en")
{
    auto lesson = std::make_shared<Lesson>();
    lesson->number = number;
    lesson->language = std::move(language);
    lesson->published = true;
    return lesson;
}

AutoTestRun::TaskRecord Played(int lesson, int taskId, std::string language = "en")
{
    AutoTestRun::TaskRecord record;
    record.language = std::move(language);
    record.lesson = lesson;
    record.taskId = taskId;
    return record;
}

class AutoTestRunTest : public ::testing::Test
{
protected:
    void SetUp() override { ::test::ResetAppState(); }
    void TearDown() override { ::test::ResetAppState(); }
};

// A lesson counts as played in its language once one of its tasks was recorded; a record of the
// whole lesson (it did not open) does not count. Unpublished, system and synthetic lessons are
// out of reach, a group and its members are in reach, and a chosen list narrows the check.
TEST_F(AutoTestRunTest, ListsTheReachableLessonsNoTaskWasPlayedOf)
{
    auto group = Published(105);
    group->groupedLessons = std::vector<std::int32_t>{106};
    auto hidden = Published(110);
    hidden->published = false;
    auto system = Published(111);
    system->isSystem = true;
    auto synthetic = Published(112);
    synthetic->isSynthetic = true;
    const std::vector<std::shared_ptr<Lesson>> lessons = {
        Published(101), group,  Published(106), Published(108),
        hidden,         system, synthetic,      Published(101, "ru")};
    const std::vector<AutoTestRun::TaskRecord> records = {Played(101, 3), Played(105, 1), Played(108, 0),
                                                          Played(106, 2, "ru")};

    EXPECT_EQ(AutoTestRun::ReachableNotPlayed(lessons, "en", {}, records), (std::vector<int>{106, 108}));
    EXPECT_EQ(AutoTestRun::ReachableNotPlayed(lessons, "en", {101, 108}, records), (std::vector<int>{108}));
    EXPECT_EQ(AutoTestRun::ReachableNotPlayed(lessons, "ru", {}, records), (std::vector<int>{101}));
    EXPECT_TRUE(AutoTestRun::ReachableNotPlayed(
                    lessons, "en", {}, {Played(101, 1), Played(105, 1), Played(106, 1), Played(108, 1)})
                    .empty());
}

} // namespace
} // namespace pelluvia
