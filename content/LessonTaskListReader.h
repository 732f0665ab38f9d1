#pragma once

#include "content/Lesson.h"

#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// Reads the "tasks" array of a lesson document: one property record per task (partial and
// full depth) and, at full depth, the Bible section and one task model per task through the
// type factory. Decides per task, for the child's difficulty level, whether it is visible,
// optional or hidden by the can't-read rule, and which tasks stand for the scenes of system
// lessons. A task whose model cannot be made or read becomes an error task in its place; the
// rest of the lesson is read.
class LessonTaskListReader final
{
public:
    LessonTaskListReader() = delete;

    // The level range of a lesson from the "level-k" tags of its tasks (k below levelCount).
    struct LevelRange
    {
        int lowest = 0;   // 0 when no task carries such a tag
        int highest = 77; // 77 when none does: no upper limit
    };
    static LevelRange FindLevelRange(const engine::Json& tasks, int levelCount);
    // The level the lesson is played at: max(lowest, min(highest, childLevel)).
    static int LevelUsed(const LevelRange& range, int childLevel);
    // The app-version window of a task: app not below "min_app_version" (one that is missing,
    // not a text or unreadable always holds) and, for a non-empty "max_app_version", not above
    // it (an unreadable maximum never holds). Versions have two to four numbers.
    static bool IsInAppVersionWindow(const engine::Json& task, std::string_view appVersion);
    // The difficulty levels a task counts for, each followed by ";".
    static std::string TaskLevels(const engine::Json* tags, int highest, int levelCount,
                                  int levelCountWithUniversal);
    // The system scene a task stands for ("additional_data"."type"), with its scene number.
    struct Scene
    {
        Lesson::SystemLesson scene = Lesson::SystemLesson::None;
        int number = 0;
    };
    static Scene FindSystemScene(std::string_view sceneType);

    static void Read(Lesson& lesson, const engine::Json& root, Lesson::TaskParsing taskParsing);

private:
    static Lesson::SomeTaskProperties ReadProperties(const Lesson& lesson, const engine::Json& task,
                                                     const LevelRange& range, int levelUsed);
    static std::unique_ptr<Task> CreateModel(Lesson& lesson, const engine::Json& task,
                                             const Lesson::SomeTaskProperties& properties,
                                             std::string& failure);
    // The error task in a refused entry's place: it keeps the entry's id, visibility, levels,
    // group and flow, so the lesson shows it where the refused task would have been.
    static std::unique_ptr<Task> CreateErrorTask(Lesson& lesson, const engine::Json& task,
                                                 const Lesson::SomeTaskProperties& properties,
                                                 std::string_view message, int entryIndex);
};

} // namespace pelluvia
