/*
 * Builds the text of a local reminder in steps: the progress counters choose a family of keys, a
 * number picks one text of it, and the placeholders in that text are replaced with lesson titles
 * and task names. A result equal to its own key counts as untranslated; a general text and at last
 * the built-in one then take over. The random source sits in one file-level state that tests can
 * override, while the general family's counter is kept in Settings. Composing a text from the
 * general family therefore has a side effect: it advances that counter.
 */
#include "engagement/PersonalizedMessage.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "content/Lesson.h"
#include "content/TaskScreen.h"
#include "content/tasks/Task.h"
#include "scores/Scores.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#include "engine/text/Utf.h"

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

namespace pelluvia
{

namespace
{

// While `pick` is empty, the seeded generator supplies the numbers.
struct MessageState
{
    PersonalizedMessage::RandomPick pick;
    std::mt19937 generator{std::random_device{}()};
};

MessageState messageState;

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The search goes on behind the inserted text, so a replacement that itself contains `from` is not
// expanded again. `from` must not be empty, since an empty pattern matches at each position and
// the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Null when no lesson was active yet (a number below 1), so callers have to test the result.
std::shared_ptr<Lesson> LastActiveLesson()
{
    const int number = AppRoot::session.lastActiveLesson;
    return number >= 1 ? Lesson::GetLessonByNumber(number) : nullptr;
}

} // namespace

PersonalizedMessage::Progress PersonalizedMessage::CurrentProgress()
{
    const AppRoot::Session& s = AppRoot::session;
    Progress progress;
    progress.lessonsStarted = s.totalLessonsStarted;
    progress.lessonsFinished = s.totalLessonsFinished;
    progress.lessonsDone = s.totalLessonsDone;
    progress.tasksStarted = s.totalTasksStarted;
    progress.tasksFinished = s.totalTasksFinished;
    progress.tasksDone = s.totalTasksDone;
    progress.downloadsDone = s.totalDownloadsDone;
    progress.publishedLessons = Lesson::PublishedCount();
    progress.listeningMusic = s.userListeningMusic;
    progress.diamondsWithReward = Scores::TotalAdditionalScores() + Features::welcomeback_reward;
    return progress;
}

std::string PersonalizedMessage::Prefix(const Progress& p, int daysOffset)
{
    const int started = p.lessonsStarted;
    const int finished = p.lessonsFinished;
    const int done = p.lessonsDone;
    // The counters are expected to obey started >= finished >= done. Totals that break this order,
    // like the later reminders, get the general family, because the cases below would misread
    // them.
    if (daysOffset > 0 || started < finished || finished < done) return std::string(universalPrefix);
    // Tested before the lesson cases, so without a single download this family wins even if
    // lessons were started.
    if (p.downloadsDone == 0) return "pn_lsn0_failDownload_";

    // The base tells whether more than one lesson was started, and one ending is added below. One
    // lesson started, none finished and 3 tasks finished gives "pn_lsn0_less3task_"; with 4 tasks
    // it is "pn_lsn0_more3task_".
    std::string prefix = started > 1 ? "pn_lsn2_" : "pn_lsn0_";
    if (started == 0) prefix += "letsBegin_";
    if (started == 1 && finished == 0) prefix += p.tasksFinished <= 3 ? "less3task_" : "more3task_";
    if (started == 1 && finished == 1 && done == 0) prefix += "stuck_";
    if (started == 1 && done == 1) prefix += "goAhead_";
    if (started > 1)
    {
        // With 5 lessons started, 4 finished gives "stuck_" and 3 finished "moreStuck_". If all 5
        // are finished, 3 done gives "goAheadLess70_" (3.5 > 3) and 4 done "goAheadMore70_". When
        // started equals done, the catalogue decides: of 10 published, 6 done gives "goAhead_", 8
        // "moreOthers_" and 10 "allFinished_".
        if (started > done)
        {
            if (started - finished == 1)
                prefix += "stuck_";
            else if (started - finished >= 2)
                prefix += "moreStuck_";
            else
                prefix += started * 0.7 > done ? "goAheadLess70_" : "goAheadMore70_";
        }
        else if (done == p.publishedLessons)
            prefix += "allFinished_";
        else if (p.publishedLessons * 0.7 > done)
            prefix += "goAhead_";
        else
            prefix += "moreOthers_";
        // Replaces the whole prefix instead of extending it, and applies only once a second lesson
        // was started.
        if (!p.listeningMusic && p.diamondsWithReward >= 200) prefix = "pn_music_";
    }
    return prefix;
}

void PersonalizedMessage::SetRandomPick(RandomPick pick)
{
    messageState.pick = std::move(pick);
}

// A count of 0 (no such family) also yields 0, so Compose still gets a well-formed key. The
// injected pick is clamped, so it cannot leave the family.
int PersonalizedMessage::Pick(int count)
{
    if (count <= 1) return 0;
    if (messageState.pick) return std::clamp(messageState.pick(count), 0, count - 1);
    return std::uniform_int_distribution<int>(0, count - 1)(messageState.generator);
}

// The stored number is the one used now; its successor is stored for the next call. In a family of
// 5, number 3 stores 4, and number 4 stores 0 because 5 > 4. A stored number beyond the family
// gives a missing key once and resets the counter to 0.
std::string PersonalizedMessage::NextUniversalKey()
{
    const int number = Settings::UniversalNotifyNum();
    const int next = number + 1 > Localization::GetKeyCount(universalPrefix) - 1 ? 0 : number + 1;
    Settings::SetUniversalNotifyNum(next);
    return std::string(universalPrefix) + std::to_string(number);
}

std::string PersonalizedMessage::Compose(int daysOffset)
{
    return Compose(CurrentProgress(), daysOffset);
}

std::string PersonalizedMessage::Compose(const Progress& p, int daysOffset)
{
    if (daysOffset == 0)
        Dbg::Log("-----TRY GENERATE NOTIFY, availableLessons=" + std::to_string(p.publishedLessons) +
                 ", downloaded=" + std::to_string(p.downloadsDone) + ", totalLessons: Started=" +
                 std::to_string(p.lessonsStarted) + ", Finished=" + std::to_string(p.lessonsFinished) +
                 ", Done=" + std::to_string(p.lessonsDone) +
                 ", totalTasks: Started=" + std::to_string(p.tasksStarted) +
                 ", Finished=" + std::to_string(p.tasksFinished) + ", Done=" + std::to_string(p.tasksDone) +
                 ", lastActiveLesson=#" + std::to_string(AppRoot::session.lastActiveLesson) +
                 ", currenLevel=" + std::to_string(Settings::LevelOfDifficulty()));

    const std::string prefix = Prefix(p, daysOffset);
    std::string key;
    if (Contains(prefix, "universal"))
        key = NextUniversalKey();
    else
        // A missing family yields a missing key, which falls back to the general texts below.
        key = prefix + std::to_string(Pick(Localization::GetKeyCount(prefix)));

    std::string text = Localization::Translate(key);
    const std::string tag = Localization::GetTagForKey(key).value_or("");
    text = FillPlaceholders(std::move(text), tag);

    // The comparison still works after the filling: a key holds no placeholder, and without a tag
    // nothing is appended to it.
    if (text == key)
    {
        // If the first key was already a general one, the counter moves on a second time here.
        key = NextUniversalKey();
        text = Localization::Translate(key);
        if (text == key) text = std::string(builtInText);
    }
    Dbg::Log("-----SET NOTIFY: " + key + "=" + text);
    return text;
}

// A text should carry at most one of the three title placeholders: the checks run in order, and
// only the last one found is replaced.
std::string PersonalizedMessage::FillPlaceholders(std::string text, std::string_view tag)
{
    const std::shared_ptr<Lesson> last = LastActiveLesson();
    std::shared_ptr<Lesson> lesson;
    // The tag picks a lesson for texts without a title placeholder; its title is then appended at
    // the end.
    if (Contains(tag, "titleDescNext") && last) lesson = Lesson::GetNextAvailableLesson(last->index, false);

    ReplaceAll(text, "<welcomeback_reward>", std::to_string(Features::welcomeback_reward));

    std::string_view placeholder;
    if (Contains(text, "<title_description>"))
    {
        lesson = last;
        placeholder = "<title_description>";
    }
    if (Contains(text, "<title_description_next>"))
    {
        lesson = last ? Lesson::GetLessonByIndex(last->index + 1) : nullptr;
        placeholder = "<title_description_next>";
    }
    if (Contains(text, "<title_description_another>"))
    {
        placeholder = "<title_description_another>";
        const int count = Lesson::Count();
        if (Lesson::PublishedCount() >= 2 && count >= 1)
        {
            lesson = nullptr;
            // The picks may hit the last active, a synthetic or a system lesson, so the tries are
            // bounded. If none fits, `lesson` stays null and the placeholder becomes empty text.
            for (int attempt = 0; attempt < maxAnotherLessonPicks; ++attempt)
            {
                std::shared_ptr<Lesson> candidate = Lesson::GetLessonByIndex(Pick(count));
                if (!candidate) break;
                if (candidate->number != AppRoot::session.lastActiveLesson && !candidate->isSynthetic &&
                    !candidate->isSystem)
                {
                    lesson = std::move(candidate);
                    break;
                }
            }
        }
    }

    std::string title = lesson ? engine::Utf::ToUtf8(lesson->title) : std::string();
    // A placeholder is replaced even by an empty title, so that its raw name does not show up in
    // the reminder.
    if (!placeholder.empty())
        ReplaceAll(text, placeholder, title);
    else if (!tag.empty() && !title.empty())
        text += " " + title;

    std::string_view taskPlaceholder;
    const Task* task = nullptr;
    const TaskScreen* screen = last ? last->_currentTaskScript.Get() : nullptr;
    if (Contains(text, "<task_type>"))
    {
        taskPlaceholder = "<task_type>";
        task = screen ? screen->currentTask : nullptr;
    }
    if (Contains(text, "<task_type_next>"))
    {
        taskPlaceholder = "<task_type_next>";
        // `screen` is set only when `last` is, so `last` can be dereferenced here.
        task = screen && screen->currentTask ? last->GetTaskByIndex(last->currentTaskIdx + 1) : nullptr;
    }
    if (task)
    {
        const std::string alias = Task::ThumbnailAliasFromType(task->type);
        const std::string translated = Localization::Translate(alias);
        title = translated == alias ? std::string() : translated;
    }
    if (!taskPlaceholder.empty()) ReplaceAll(text, taskPlaceholder, title);
    return text;
}

void PersonalizedMessage::ResetForTests()
{
    messageState = MessageState{};
}

} // namespace pelluvia
