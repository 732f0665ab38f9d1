/*
 * Plays the app's lessons unattended, language by language, and ends with a text report and a
 * failure table. Update drives a phase machine: wait for home, switch language, wait for the
 * catalogue, open, play and leave the queued lessons, then visit the settings screen and the
 * privacy page. What happens is kept in records, to which the phases refer by index because adding
 * a record can move the others. Beside the phases, RequestCheck starts routines that read the
 * finished frame and file failures into a record. Start has to run before Update, since the phases
 * depend on its subscriptions.
 */
#include "devtools/AutoTestRun.h"

#include "app/PelluviaController.h"
#include "content/CurrentTask.h"
#include "content/Lesson.h"
#include "content/TaskBehaviour.h"
#include "content/TaskResult.h"
#include "content/TaskWebViewBehaviour.h"
#include "content/tasks/Answer.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/TaskError.h"
#include "devtools/AutoTest.h"
#include "devtools/DevPanel.h"
#include "devtools/screencheck/FindingShot.h"
#include "devtools/screencheck/ScreenCheck.h"
#include "devtools/screencheck/ScreenCheckExceptions.h"
#include "app/ComponentS.h"
#include "player/DoneBar.h"
#include "player/INaviBar.h"
#include "tasks/framework/HandHelper.h"
#include "home/DifficultySelector.h"
#include "home/HomeHand.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "home/LessonsGroup.h"
#include "platform/WebView.h"
#include "player/DisplayLessonScreen.h"
#include "player/LessonNavigation.h"
#include "player/LessonScene.h"
#include "scores/AchievementsHandler.h"
#include "scores/ScorePanel.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/TextureUtils.h"
#include "tasks/framework/TaskErrorScript.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/choice/TaskChooseAnswersScript.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/stories/TaskAnimatedStoryScript.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/TextByLetters.h"
#include "ui/scrolling/ScrollArea.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "tasks/toolkit/PrivacyScene.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/FrameTimeLog.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <set>

namespace pelluvia
{

namespace
{

// Marks an index that points at no record; as the largest size_t it cannot meet a real position in
// records.
constexpr std::size_t none = static_cast<std::size_t>(-1);

// Splits at commas and keeps empty items, so that the parsers can refuse them: "1,,2" gives "1",
// "" and "2", and an empty text gives one empty item. The pieces are views and live only as long
// as the text does.
std::vector<std::string_view> SplitList(std::string_view text)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    // With <= a trailing comma still yields its empty item: for "5," the size is 2, the first
    // round sets start to 2, and the second adds "" before start becomes 3.
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find(',', start), text.size());
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

const char* OutcomeText(AutoTestRun::Outcome outcome)
{
    switch (outcome)
    {
    case AutoTestRun::Outcome::failed:
        return "FAILED";
    case AutoTestRun::Outcome::noScreen:
        return "no screen yet";
    case AutoTestRun::Outcome::passed:
        break;
    }
    return "passed";
}

// A lesson a child of the current level can open: published, shown at this level and in this app
// version, not a system or synthetic lesson. Lessons of a group count too: the group's icon opens
// them through the grouped-lessons panel.
bool IsReachable(const Lesson& lesson)
{
    return lesson.published && !lesson.isSystem && !lesson.isSynthetic && lesson.IsVisible() &&
           lesson.AppVersionSuitable();
}

// The group lesson whose panel shows this lesson (the lesson itself when it is a group's own
// lesson), or nullptr for a lesson of its own.
std::shared_ptr<Lesson> GroupOf(const Lesson& lesson)
{
    // The first match in catalogue order wins, so a lesson listed by two groups is opened through
    // the earlier one.
    for (const auto& candidate : Lesson::catalogue.lessons)
        if (candidate && candidate->groupedLessons &&
            (candidate->number == lesson.number ||
             std::find(candidate->groupedLessons->begin(), candidate->groupedLessons->end(), lesson.number) !=
                 candidate->groupedLessons->end()))
            return candidate;
    return nullptr;
}

// A failure of the picture check for a picture the record has seen drawn.
bool PictureSeenDrawn(const AutoTestRun::TaskRecord& record, std::string_view kind,
                      const std::string& picture)
{
    // The kind is compared by its name because a stored CheckFailure keeps it as text; this way
    // fresh findings and stored failures can both be tested here.
    return kind == ScreenFinding::KindName(ScreenFinding::Kind::picture) &&
           std::find(record.picturesDrawn.begin(), record.picturesDrawn.end(), picture) !=
               record.picturesDrawn.end();
}

} // namespace

// Reads a comma-separated list of numbers from 1 up. The result is moved out only at the end, so a
// refused text leaves the caller's list untouched. "3,12" gives 3 and 12; "3,", "0" and an empty
// text are refused.
bool AutoTestRun::ParseLessons(std::string_view text, std::vector<int>& lessons)
{
    std::vector<int> parsed;
    for (const std::string_view item : SplitList(text))
    {
        int number = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
        // from_chars stops at the first character it cannot use, so end has to be the item's end,
        // or "12a" would pass as 12. It skips no blanks either, which refuses "3, 4", and reports
        // an overflowing number as an error.
        if (item.empty() || error != std::errc() || end != item.data() + item.size() || number < 1)
            return false;
        parsed.push_back(number);
    }
    lessons = std::move(parsed);
    return true;
}

// Takes items of 1 to 8 characters from a to z and the hyphen: "pt-br" passes, "pt-BR" does not.
// One bad item refuses the whole list and leaves languages as it was.
bool AutoTestRun::ParseLanguages(std::string_view text, std::vector<std::string>& languages)
{
    std::vector<std::string> parsed;
    for (const std::string_view item : SplitList(text))
    {
        if (item.empty() || item.size() > 8 ||
            !std::all_of(item.begin(), item.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
            return false;
        parsed.emplace_back(item);
    }
    languages = std::move(parsed);
    return true;
}

// Reads "lesson:task" pairs by turning the colon into a comma and using ParseLessons, whose rules
// therefore hold for both halves: "102:5" gives (102, 5), while "102:" and "102:0" are refused.
bool AutoTestRun::ParseTaskList(std::string_view text, std::vector<std::pair<int, int>>& tasks)
{
    std::vector<std::pair<int, int>> parsed;
    for (const std::string_view item : SplitList(text))
    {
        const std::size_t colon = item.find(':');
        std::vector<int> pair;
        if (colon == std::string_view::npos ||
            !ParseLessons(std::string(item.substr(0, colon)) + "," + std::string(item.substr(colon + 1)),
                          pair))
            return false;
        // An item holds no comma after SplitList, so a parse that succeeded has given exactly two
        // numbers and both indices exist.
        parsed.emplace_back(pair[0], pair[1]);
    }
    tasks = std::move(parsed);
    return true;
}

std::string AutoTestRun::WizardLanguage()
{
    // The run plays the language it was started in: a wizard answered in another would switch
    // the app away from it before the first lesson.
    const std::string stored = Settings::Language();
    return stored.empty() ? std::string(wizardLanguage) : stored;
}

// Tells why a task may end without the status Done. CloseCurrentTask lets a task with a non-empty
// note pass, so a new note here is also a new way to pass. Done comes first and needs no note.
std::string AutoTestRun::PassNote(const TaskRecord& record, int lastStatus)
{
    if (lastStatus == static_cast<int>(TaskResult::Status::Done)) return "";
    if (record.endsNotFinished) return "no game for this platform";
    // A page left by the forward button counts as viewed whatever its status; a task that ends
    // when viewed must also have reached FullyViewed.
    const bool viewed =
        record.pageLeftByForward ||
        (record.endsWhenViewed && lastStatus == static_cast<int>(TaskResult::Status::FullyViewed));
    return viewed ? "viewed" : "";
}

// A saved score outranks the polled status: savedDone is set by the save event, while lastStatus
// is sampled once per step and can miss a finish just before the screen changes.
int AutoTestRun::LeftStatus(const TaskRecord& record, int lastStatus)
{
    return record.savedDone ? static_cast<int>(TaskResult::Status::Done) : lastStatus;
}

// Counts appearances of the start screen, not the frames it stays: shown, shown, hidden, shown
// gives 2. The answer is true once count has passed maxLessonEntries, until StepOpenLesson resets
// the struct for the next lesson.
bool AutoTestRun::LessonEntries::Note(bool infoShown)
{
    if (infoShown && !shown) ++count;
    shown = infoShown;
    return count > maxLessonEntries;
}

// The fetch has to be for the wanted language, since one asked for earlier may still arrive. An
// empty language is refused because the cleared fetchedCatalogue is empty too and would match it.
bool AutoTestRun::CatalogueReady(std::string_view language, std::string_view fetched, double settled)
{
    return !language.empty() && fetched == language && settled >= catalogueSettle;
}

// Asked when a task of a type other than "error" shows the error screen. If its type has a
// behaviour class, the screen counts as not made yet; an expected task, or a type without a class,
// is taken to show the error screen as its own.
bool AutoTestRun::ShowsNoScreenYet(const Task& task, bool expected)
{
    return !expected && TaskBehaviour::HasClass(TaskBehaviour::ClassNameForType(task.type));
}

std::string AutoTestRun::ErrorTaskMessage(const Task& task)
{
    // The reader writes the refusal between typographic quotes into the description.
    if (const auto* error = dynamic_cast<const TaskError*>(&task))
    {
        const std::string description = engine::Utf::ToUtf8(error->description);
        const std::string open = "\u201C", close = "\u201D";
        // In UTF-8 each of these quotes takes three bytes, hence the steps of open.size(). In a
        // “bc” the opening quote is at 2, the text starts at 5 and the closing quote is at 7, so
        // the length is 7 - 2 - 3 = 2.
        if (const std::size_t from = description.find(open); from != std::string::npos)
            if (const std::size_t to = description.find(close, from + open.size()); to != std::string::npos)
                return description.substr(from + open.size(), to - from - open.size());
    }
    return engine::Utf::ToUtf8(task.title);
}

// Makes records for the lesson's "error" tasks that were not recorded while it was played, so that
// a refused task the play passed over still reaches the report. An expected one gets a record as
// well, but keeps the default outcome.
std::vector<AutoTestRun::TaskRecord>
AutoTestRun::UnshownErrorTasks(const Lesson& lesson, std::string_view language,
                               const std::vector<TaskRecord>& played,
                               const std::vector<std::pair<int, int>>& expected)
{
    std::vector<TaskRecord> unshown;
    if (!lesson.tasks) return unshown;
    for (const auto& task : *lesson.tasks)
    {
        if (!task || task->type != "error") continue;
        // The language belongs to the key because the same lesson and task can be played once in
        // each language.
        const bool recorded = std::any_of(played.begin(), played.end(),
                                          [&](const TaskRecord& record) {
                                              return record.language == language &&
                                                     record.lesson == lesson.number &&
                                                     record.taskId == task->taskId;
                                          });
        if (recorded) continue;
        TaskRecord record;
        record.language = std::string(language);
        record.lesson = lesson.number;
        record.taskId = task->taskId;
        record.type = task->type;
        if (std::find(expected.begin(), expected.end(), std::pair(lesson.number, task->taskId)) ==
            expected.end())
        {
            record.outcome = Outcome::failed;
            record.reason = "error task: " + ErrorTaskMessage(*task) + "; never shown";
        }
        unshown.push_back(std::move(record));
    }
    return unshown;
}

// The world's clock, which the test may run faster than real time. Waits measured with it shrink
// accordingly; the privacy page uses unscaledTime instead.
double AutoTestRun::Now() const
{
    return GetWorld().GetTime().time;
}

// Sets the phase and restarts its clock together. The steps measure their limits from phaseStart,
// so a phase set without it would inherit the time already spent in the one before.
void AutoTestRun::Enter(Phase next)
{
    // The run's road in the log, so that a run that stands still shows where.
    static constexpr const char* names[] = {"wait home",       "switch language", "wait catalogue",
                                            "open lesson",     "in lesson",       "leave lesson",
                                            "settings screen", "privacy page",    "done"};
    // The phase's number is the index into names: a new phase needs its text at the same position,
    // or the log names the wrong one or reads past the end.
    engine::Log::Info(std::string("autotest: ") + names[static_cast<int>(next)] +
                      (next == Phase::openLesson ? " " + std::to_string(currentLesson) : std::string()));
    phase = next;
    phaseStart = Now();
}

// Makes the subscriptions the steps live on. Without the catalogue event, for one,
// StepWaitCatalogue would run into its time limit for each language.
void AutoTestRun::Start()
{
    // The hand's own turns follow this run's order: it may suggest only the lesson played now,
    // and the run, not the end of a pass, decides when a language is over.
    HomeHand::autoTestLessonMet.Subscribe(
        *this, [this](int lessonNumber, bool, bool& mayTry)
        { mayTry = mayTry && phase == Phase::openLesson && lessonNumber == currentLesson; });
    // A yes given by another subscriber is kept; the run itself asks for retries until Finish has
    // set finished.
    HomeHand::autoTestRetriesAsked.Subscribe(*this,
                                             [this](bool& retries) { retries = retries || !finished; });
    // A page the child finished is a task done, also the lesson's last, after which the result
    // screen comes at once.
    TaskWebViewBehaviour::pageFinished.Subscribe(*this,
                                                 [this](TaskWebViewBehaviour&)
                                                 {
                                                     // Without an open record the status is dropped.
                                                     // Kept, it would be taken for the next task's, since
                                                     // CloseCurrentTask resets lastStatus only when it
                                                     // closes a record.
                                                     if (currentRecord != none)
                                                         lastStatus =
                                                             static_cast<int>(TaskResult::Status::Done);
                                                 });
    TaskScreenEvents::saveTaskScoreToTotalRequested.Subscribe(
        *this,
        [this](Task& task)
        {
            if (currentRecord != none && records[currentRecord].taskId == task.taskId)
                records[currentRecord].savedDone = true;
        });
    AutoTest::taskTimedOut.Subscribe(*this,
                                     [this](int, int, std::string_view, bool)
                                     {
                                         // Only a task's first time-out counts: a repeat would
                                         // move timedOutAt, and with it the moment at which
                                         // StepInLesson leaves the hung task.
                                         if (currentRecord == none || timedOut) return;
                                         timedOut = true;
                                         timedOutAt = Now();
                                         TakeScreenshot(currentRecord);
                                     });
    // The screens are checked as a child sees them before tapping, and every missing piece the
    // log tells of fails what was shown.
    missingPieces = std::make_unique<MissingPieceWatch>();
    HomeRequests::catalogueFetched.Subscribe(*this,
                                             [this](std::string_view language)
                                             {
                                                 fetchedCatalogue = std::string(language);
                                                 fetchedAt = Now();
                                             });
    HandHelper::aboutToPress.Subscribe(*this, [this] { RequestCheck(); });
    Enter(Phase::waitHome);
}

// First clears away what would block a phase, then asks again for a check that was put off, and
// last runs one step of the present phase.
void AutoTestRun::Update()
{
    // A dialog at the home screen (no connection, a new version) would catch every tap.
    if (phase != Phase::inLesson && phase != Phase::done && DialogM::isShown())
    {
        // Dialogs inside a lesson are left to AnswerDialog, which keeps their title as a reason
        // for the task's failure.
        engine::Log::Info("autotest: closing a dialog at the home screen");
        DialogM::Destroy();
    }
    if (checkWhenBarSettles && !NaviBarStillChanging())
    {
        // Cleared first, so that the put-off check is asked for once and not on each frame after
        // the bar has settled.
        checkWhenBarSettles = false;
        RequestCheck();
    }
    switch (phase)
    {
    case Phase::waitHome:
        StepWaitHome();
        break;
    case Phase::switchLanguage:
        StepSwitchLanguage();
        break;
    case Phase::waitCatalogue:
        StepWaitCatalogue();
        break;
    case Phase::openLesson:
        StepOpenLesson();
        break;
    case Phase::inLesson:
        StepInLesson();
        break;
    case Phase::leaveLesson:
        StepLeaveLesson();
        break;
    case Phase::settingsScreen:
        StepSettingsScreen();
        break;
    case Phase::privacyPage:
        StepPrivacyPage();
        break;
    case Phase::done:
        break;
    }
}

// Goes by what is on screen: while home is absent, hidden, empty or loading it offers the wizard
// an answer; then it confirms the level bubble; once neither is in the way it switches the
// automatic test on and moves to the first language.
void AutoTestRun::StepWaitHome()
{
    const HomeScene* home = HomeScene::InstanceOrNull();
    if (!home || HomeScene::IsHidden() || home->IconCtrls().empty() ||
        PelluviaController::IsLoadingIndicatorActive())
    {
        // A fresh start opens the first-run wizard over the home screen.
        // At most once per tapRepeat, so that a turned wheel stands still before the next ask.
        if (Now() - lastTap >= tapRepeat)
        {
            // The screen is checked on the frame before its first answer changes it.
            if (!wizardChecked && home && !PelluviaController::IsLoadingIndicatorActive())
            {
                // Check and answer take turns. Returning here leaves the answer to a later Update,
                // after the end-of-frame routine has read the unchanged screen; the answer then
                // clears the flag for the wizard's next step.
                wizardChecked = true;
                RequestCheck(true);
                return;
            }
            bool answered = false;
            wizardAnswerRequested.Raise(wizardAge, WizardLanguage(), answered);
            lastTap = Now();
            // What was checked was the wizard only when the wizard answered; each of its
            // steps is checked before its answer.
            wizardChecked = false;
            // No wizard took the question, so another screen was looked at. Its failures are
            // dropped and the count goes back to 0, which leaves the real wizard its full number
            // of checks.
            if (!answered)
                for (TaskRecord& record : records)
                    if (record.type == "wizard" && record.taskId == 0)
                    {
                        record.checks.clear();
                        record.checksTaken = 0;
                    }
        }
        return;
    }
    // After the wizard the level bar explains the level the age gave: OK, as a child would.
    if (DifficultySelector::IsInstance())
        if (DifficultySelector* selector = DifficultySelector::Instance(); selector->IsShowBubble())
        {
            if (Now() - lastTap >= tapRepeat)
                if (ButtonS_UI* ok = selector->ConfirmButton())
                {
                    ok->Click();
                    lastTap = Now();
                }
            // Returns even when no tap was due, which holds the run here until the bubble is gone.
            return;
        }
    // An empty list means the available languages. It is filled in here because the later steps
    // index options.languages directly.
    if (options.languages.empty()) options.languages = Localization::GetAvailableLangShortCodes();
    Settings::SetAccelerateTest(true);
    Settings::SetRestartAutotest(false);
    Settings::SetSendFailedTasksScreens(false);
    AutoTest::SwitchAutoTest(true);
    // Switching on need not yield an instance. Without one nothing would play the lessons, so the
    // run records the failure and ends at once.
    if (!AutoTest::IsInstance())
    {
        RecordLesson(Outcome::failed, "the automatic test could not start (not a developer build?)");
        Finish();
        return;
    }
    languageIdx = 0;
    Enter(Phase::switchLanguage);
}

// Needs one Update per language: it asks for that language's catalogue and goes on to wait, or
// finishes the run once the index has passed the last one.
void AutoTestRun::StepSwitchLanguage()
{
    if (languageIdx >= options.languages.size())
    {
        Finish();
        return;
    }
    const std::string& language = options.languages[languageIdx];
    // The catalogue in memory may be the preloaded one: the run waits for the server's.
    fetchedCatalogue.clear();
    if (Settings::Language() != language)
    {
        Settings::switchToLanguage(language, true);
        HomeScene::RecreateInstance();
    }
    // Has to follow the clear above: a fetch reported at once would otherwise be wiped out, and
    // the wait would end in a time-out.
    HomeRequests::catalogueRefreshWanted.Raise(true, true, 0);
    Enter(Phase::waitCatalogue);
}

// Waits until the fetched catalogue, the lessons in memory and the home screen agree, then fills
// the queue. A catalogue that does not come within catalogueWait costs the whole language, its
// settings and privacy visits included, and the run goes on with the next.
void AutoTestRun::StepWaitCatalogue()
{
    const std::string& language = options.languages[languageIdx];
    const auto& lessons = Lesson::catalogue.lessons;
    const HomeScene* home = HomeScene::InstanceOrNull();
    // The order of the tests carries weight: front() may be read only after empty() has said no,
    // and home is used only after its null test.
    const bool ready = CatalogueReady(language, fetchedCatalogue, Now() - fetchedAt) && !lessons.empty() &&
                       lessons.front()->language == language && home && !HomeScene::IsHidden() &&
                       !home->IconCtrls().empty() && !PelluviaController::IsLoadingIndicatorActive();
    if (!ready)
    {
        if (Now() - phaseStart > catalogueWait)
        {
            // Zero keeps the failure from being put down to the lesson played last in the language
            // before.
            currentLesson = 0;
            RecordLesson(Outcome::failed, "the catalogue of " + language + " did not load");
            ++languageIdx;
            Enter(Phase::switchLanguage);
        }
        return;
    }
    lessonQueue = options.lessons;
    // A list from the options is taken as it stands, so a lesson that does not exist in this
    // language shows up later as "not in the catalogue". Only an empty list is replaced by the
    // reachable lessons.
    if (lessonQueue.empty())
        for (const auto& lesson : lessons)
            if (lesson && IsReachable(*lesson)) lessonQueue.push_back(lesson->number);
    lessonIdx = 0;
    if (lessonQueue.empty())
    {
        EndLanguage();
        return;
    }
    currentLesson = lessonQueue.front();
    // Far in the past, so that the first tap on the new lesson does not wait for tapRepeat.
    lastTap = -1000.0;
    Enter(Phase::openLesson);
}

// Moves to the next queued lesson, or ends the language after the last. currentLesson has to be
// set before Enter, which writes it to the log.
void AutoTestRun::NextLesson()
{
    currentRecord = none;
    if (++lessonIdx >= lessonQueue.size())
    {
        EndLanguage();
        return;
    }
    currentLesson = lessonQueue[lessonIdx];
    lastTap = -1000.0;
    Enter(Phase::openLesson);
}

// Lists the reachable lessons without a task record in this language. Records with taskId 0, such
// as an information screen or a failed download, do not count as played, so a lesson that did not
// open is listed here besides its own failure. An empty only sets no limit.
std::vector<int> AutoTestRun::ReachableNotPlayed(const std::vector<std::shared_ptr<Lesson>>& lessons,
                                                 std::string_view language, const std::vector<int>& only,
                                                 const std::vector<TaskRecord>& played)
{
    std::vector<int> missed;
    for (const auto& lesson : lessons)
    {
        if (!lesson || lesson->language != language || !IsReachable(*lesson)) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), lesson->number) == only.end()) continue;
        const bool any = std::any_of(played.begin(), played.end(),
                                     [&](const TaskRecord& record) {
                                         return record.language == language &&
                                                record.lesson == lesson->number && record.taskId != 0;
                                     });
        if (!any) missed.push_back(lesson->number);
    }
    return missed;
}

// Has to run before the next switch, while the settings and the catalogue still belong to the
// language just played.
void AutoTestRun::EndLanguage()
{
    const std::string language = Settings::Language();
    // An entry is added only when something was missed, because Failed takes a non-empty notPlayed
    // as a failure of the run.
    if (std::vector<int> missed =
            ReachableNotPlayed(Lesson::catalogue.lessons, language, options.lessons, records);
        !missed.empty())
        notPlayed.emplace_back(language, std::move(missed));
    settingsRecord = none;
    settingsLeft = false;
    Enter(Phase::settingsScreen);
}

namespace
{
// The settings screen on show: the page of that name.
ScrollArea* SettingsPage(engine::World& world)
{
    // Looked up anew on each call instead of being kept, since the page comes and goes with each
    // language. Null serves StepSettingsScreen both as "not open yet" and as "already gone".
    engine::Object* object = world.Find("SettingsScene");
    return object ? object->GetComponent<ScrollArea>() : nullptr;
}
} // namespace

// Opens the screen, has it checked and leaves it by its Home button, spread over many calls. No
// record means it has not been opened yet; settingsLeft means the button was pressed. Success and
// failure both go on to the privacy page.
void AutoTestRun::StepSettingsScreen()
{
    ScrollArea* page = SettingsPage(GetWorld());
    if (settingsRecord == none)
    {
        settingsRecord = ScreenRecord("settings", 0);
        // As the home screen's settings button opens it.
        PelluviaController::LoadSettings(false);
        return;
    }
    // Nothing below may add to records while this reference is in use, or it could be left
    // dangling.
    TaskRecord& record = records[settingsRecord];
    // Leaves by force: the run destroys the page and loads home itself, so that a missing or
    // broken Home button does not hold up the phases after it.
    const auto fail = [&](std::string reason)
    {
        record.outcome = Outcome::failed;
        record.reason = std::move(reason);
        TakeScreenshot(settingsRecord);
        if (ScrollArea* open = SettingsPage(GetWorld())) GetWorld().Destroy(open->GetObject());
        PelluviaController::LoadHome(true);
        EnterPrivacyPage();
    };
    if (settingsLeft)
    {
        // Home comes back once the page is gone.
        if (!page && HomeScene::InstanceOrNull() && !HomeScene::IsHidden())
            EnterPrivacyPage();
        else if (Now() - phaseStart > settingsWait)
            fail("its Home button did not go home");
        return;
    }
    if (!page)
    {
        if (Now() - phaseStart > settingsWait) fail("the settings screen did not open");
        return;
    }
    if (Now() - phaseStart < settingsSettle || PelluviaController::IsLoadingIndicatorActive()) return;
    // Waits for one look at the screen to be over before Home is pressed. checksTaken already
    // rises when a check is started, so checkPending is needed to know that its end-of-frame
    // routine has run.
    if (record.checksTaken == 0 || checkPending)
    {
        RequestCheck();
        return;
    }
    engine::Object* home = page->GetObject().FindChild("Home");
    ButtonS_UI* button = home ? home->GetComponent<ButtonS_UI>() : nullptr;
    if (!button)
    {
        fail("the settings screen has no Home button");
        return;
    }
    button->Click();
    settingsLeft = true;
    // Gives the way home a full settingsWait of its own; the phase stays the same, so its clock is
    // restarted by hand.
    phaseStart = Now();
}

void AutoTestRun::EnterPrivacyPage()
{
    privacyRecord = none;
    privacyTries = 0;
    Enter(Phase::privacyPage);
}

// Proves that the page can save a name: the stored one is set aside, the page is made to enter the
// marker, and the step passes when the marker appears in the settings. The first call only sets
// this up; later calls poll.
void AutoTestRun::StepPrivacyPage()
{
    // The name the page is given to save; the run puts the stored one back afterwards.
    static constexpr const char* marker = "Autotest";
    if (privacyRecord == none)
    {
        TaskRecord record;
        record.language = Settings::Language();
        record.type = "privacy";
        records.push_back(std::move(record));
        privacyRecord = records.size() - 1;
        // Ends before realname is touched, which is why EndPrivacyPage restores the name for the
        // other outcomes but not for noScreen.
        if (!WebView::IsAvailable())
        {
            EndPrivacyPage(Outcome::noScreen, WebView::UnavailableReason());
            return;
        }
        privacyShownAt = GetWorld().GetTime().unscaledTime;
        // The old name is read before it is emptied. Emptying it makes sure that a marker found
        // later was written after the page was opened.
        savedRealname = Settings::GetString("realname", "");
        Settings::SetString("realname", "");
        PrivacyScene* scene = PrivacyScene::Instance();
        if (scene) scene->ShowWebView("privacy");
        if (!scene || !scene->GetWebView())
            EndPrivacyPage(Outcome::failed, "the page was not shown in the app");
        return;
    }
    PrivacyScene* scene = PrivacyScene::IsInstance() ? PrivacyScene::Instance() : nullptr;
    WebView* view = scene ? scene->GetWebView() : nullptr;
    // Tested before the time limit, so a save noticed only after the limit has passed still
    // counts.
    if (Settings::GetString("realname", "") == marker)
    {
        EndPrivacyPage(Outcome::passed, "");
        return;
    }
    // The page loads in real time, however fast the test runs the world's clock.
    const double shownFor = GetWorld().GetTime().unscaledTime - privacyShownAt;
    if (shownFor > privacyPageWait)
    {
        EndPrivacyPage(Outcome::failed, "the page did not save the details");
        return;
    }
    // The page's script runs once it has loaded, so the name is given again each second until
    // the page has saved it. As a child would: the name field changes, then the page's button
    // (a close or save button, or the form's submit button) is pressed.
    if (view && shownFor > webPagePlayDelay * (privacyTries + 1))
    {
        ++privacyTries;
        engine::Log::Info("autotest: saving a name on the privacy page");
        // Setting value from a script raises no events, so input and change are sent by hand for a
        // page that listens to them. The script does nothing while the field is missing. The
        // marker stands inside single quotes and must hold neither a quote nor a backslash.
        view->EvaluateJS(
            std::string("(function () { var n = document.getElementById('realname') || "
                        "document.querySelector('[name=realname]'); if (!n) return; n.value = '") +
            marker +
            "'; n.dispatchEvent(new Event('input')); n.dispatchEvent(new Event('change')); "
            "var b = document.getElementById('close') || document.getElementById('save') || "
            "document.querySelector('[type=submit]'); if (b) b.click(); })();");
    }
}

// Files the result, closes the page and goes on to the next language; languageIdx rises here, or
// in StepWaitCatalogue when a catalogue did not load.
void AutoTestRun::EndPrivacyPage(Outcome outcome, std::string reason)
{
    TaskRecord& record = records[privacyRecord];
    record.outcome = outcome;
    record.reason = std::move(reason);
    if (outcome == Outcome::failed) TakeScreenshot(privacyRecord);
    if (PrivacyScene::IsInstance()) GetWorld().Destroy(PrivacyScene::Instance()->GetObject());
    if (outcome != Outcome::noScreen) Settings::SetString("realname", savedRealname);
    ++languageIdx;
    Enter(Phase::switchLanguage);
}

// Makes at most one move per call: a tap in the open panel, closing it, a scroll of the grid, or a
// tap on the icon. StepOpenLesson calls again until the lesson is open, so a move need only bring
// the next one closer.
void AutoTestRun::TapLessonIcon(Lesson& lesson)
{
    HomeScene* home = HomeScene::InstanceOrNull();
    HomeHand* hand = home ? home->GetObject().GetComponent<HomeHand>() : nullptr;
    if (!hand) return;
    const std::shared_ptr<Lesson> group = GroupOf(lesson);
    // The home screen's hand taps the icon for real, as it does in the automatic test: a lesson
    // of a group through the group's panel, which its icon on the grid opens.
    if (LessonsGroup* panel = LessonsGroup::InstanceOrNull())
    {
        // The panel takes taps once it has opened.
        if (!panel->IsShown()) return;
        lastTap = Now();
        // A panel that has no icon for this lesson is closed, and a later call goes on from the
        // grid.
        if (const LessonIconController* icon = group ? panel->GetLessonIconController(lesson) : nullptr)
            hand->AnimHelperShowPanelIcon(*icon);
        else
            panel->HideAndDestroy();
        return;
    }
    // The grid is searched for the group's icon when there is a group: for lesson 12 in group 10
    // it taps 10, and the panel this opens is handled by a later call.
    const int onGrid = group ? group->number : lesson.number;
    const int iconIndex = home->GetIconIdxByLess(onGrid);
    if (iconIndex < 0) return;
    // Only a call that makes a move starts the tapRepeat wait. The returns above leave lastTap
    // alone, so the next Update may try again at once.
    lastTap = Now();
    // The animated scroll-to measures the view anew and loads the icons around it; an icon not
    // in view or not built yet takes no tap, so the next try taps it.
    const LessonIconController* icon = home->IconCtrls()[static_cast<std::size_t>(iconIndex)].Get();
    if (!home->AnimHelperIsIconVisible(iconIndex) || !icon || !icon->ButtonScrt())
    {
        home->ScrollToLessonIconByLessId(onGrid, true);
        return;
    }
    hand->AnimHelperShow(iconIndex);
}

// Taps until the scene holds the wanted lesson, then resets the counters StepInLesson uses. A
// lesson that is not in the catalogue, or not open within lessonOpenWait, is recorded as failed
// and passed over.
void AutoTestRun::StepOpenLesson()
{
    // A scene that holds another lesson, or none yet, does not count as opened.
    if (LessonScene* scene = LessonScene::Get();
        scene && scene->lesson && scene->lesson->number == currentLesson)
    {
        lastProgress = Now();
        timedOut = false;
        tasksSkipped = 0;
        stuckTaskId = 0;
        lessonEntries = {};
        Enter(Phase::inLesson);
        return;
    }
    const std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(currentLesson);
    if (!lesson)
    {
        RecordLesson(Outcome::failed, "not in the catalogue");
        NextLesson();
        return;
    }
    if (Now() - phaseStart > lessonOpenWait)
    {
        RecordLesson(Outcome::failed, lesson->IsDownloaded() ? "did not open" : "did not download");
        NextLesson();
        return;
    }
    const bool idle =
        !HomeScene::IsHidden() && !PelluviaController::IsLoadingIndicatorActive() && !LessonScene::Get();
    // A tap during the download would start it again.
    const LessonIconController* icon = HomeScene::GetLessonIconController(*lesson);
    const bool downloading = icon && icon->IsBeingDownloaded();
    if (idle && !downloading && Now() - lastTap > tapRepeat) TapLessonIcon(*lesson);
}

// Follows the lesson while the automatic test plays it. The ends are tested first: the scene gone,
// the result screen, too many returns to the start. Then a change of task is noticed, the open
// record is brought up to date, and last comes the guard against a standstill. A way out of the
// phase closes the open record first, so the next lesson does not inherit it.
void AutoTestRun::StepInLesson()
{
    LessonScene* scene = LessonScene::Get();
    if (!scene)
    {
        // A lesson ends through its result screen: one that closed before it left tasks unplayed,
        // unless a wizard story, whose end is going home, ended it.
        const bool wizardEnded = currentRecord != none && records[currentRecord].wizard &&
                                 lastStatus == static_cast<int>(TaskResult::Status::Done);
        // Has to come after wizardEnded is worked out, since closing resets both currentRecord and
        // lastStatus.
        CloseCurrentTask("the lesson closed");
        if (wizardEnded)
        {
            NextLesson();
            return;
        }
        RecordLesson(Outcome::failed, "went home before its result screen");
        NextLesson();
        return;
    }
    Lesson* lesson = scene->lesson.get();
    if (scene->ShowingResult())
    {
        CloseCurrentTask("the result screen came");
        // UnshownErrorTasks hands back a finished list of its own, so adding to records inside the
        // loop does not disturb it.
        if (lesson)
            for (TaskRecord& record :
                 UnshownErrorTasks(*lesson, Settings::Language(), records, options.expectedErrorTasks))
                records.push_back(std::move(record));
        Enter(Phase::leaveLesson);
        return;
    }
    const bool atStart = scene->ShowingLessonInfo() && !scene->IsShowingScreen();
    // Links that lead back to the lesson's start for ever would keep the run in it.
    if (lessonEntries.Note(atStart))
    {
        CloseCurrentTask("the lesson came back to its start");
        RecordLesson(Outcome::failed, "entered " + std::to_string(lessonEntries.count) +
                                          " times without reaching its result screen");
        if (LessonNavigation::IsInstance()) LessonNavigation::Instance().GoHome();
        Enter(Phase::leaveLesson);
        return;
    }
    // The information screen starts the lesson where its forward button goes, as a child's tap.
    if (atStart && LessonNavigation::IsInstance() && Now() - phaseStart > 1.0 && Now() - lastTap > tapRepeat)
    {
        LessonNavigation::Instance().AnimHelperToFwd(0.0f, false);
        lastTap = Now();
    }
    const Task* task = lesson ? lesson->GetTaskByIndex(lesson->currentTaskIdx) : nullptr;
    // After the run has left a stuck task, the lesson may still name it until the change is
    // through. It is then treated as no task, so that no second record is opened for it; the first
    // other task clears the mark.
    if (task && task->taskId != stuckTaskId)
        stuckTaskId = 0;
    else if (task)
        task = nullptr;
    // A record is opened when the task differs from the open one. Only the open record is
    // compared, so the order 5, 6, 5 gives three records.
    if (task && (currentRecord == none || records[currentRecord].taskId != task->taskId))
    {
        CloseCurrentTask("left not done");
        TaskRecord record;
        record.language = Settings::Language();
        record.lesson = currentLesson;
        record.taskId = task->taskId;
        // With its view: one view of a type may have its screen while another has none yet.
        record.type = task->TaskTypeView();
        record.endsWhenViewed = AutoTest::EndsWhenViewed(*task);
        record.endsNotFinished = AutoTest::EndsNotFinished(*task);
        const auto* story = dynamic_cast<const TaskAnimatedStory*>(task);
        record.wizard = story && story->isWizard;
        record.quitExpected =
            std::find(options.expectedErrorTasks.begin(), options.expectedErrorTasks.end(),
                      std::pair(currentLesson, task->taskId)) != options.expectedErrorTasks.end();
        records.push_back(std::move(record));
        records.back().shownAt = Now();
        currentRecord = records.size() - 1;
        timedOut = false;
        // Progress here means a new task: the standstill limit below counts from this moment, not
        // from anything done within the task.
        lastProgress = Now();
    }
    AnswerDialog();
    if (currentRecord != none)
    {
        TaskRecord& record = records[currentRecord];
        // A type without a screen shows the error screen, whose task ends with the error dialog.
        const engine::Object* taskObject = scene->TaskObject();
        const CurrentTask* shown =
            taskObject ? taskObject->GetComponentInChildren<CurrentTask>(true) : nullptr;
        // For an unexpected task the reason set here also keeps the branch from running again on
        // the next frame. An expected one is marked as showing its own error screen, which lets
        // CloseCurrentTask pass it.
        if (task && task->type == "error" && record.reason.empty())
        {
            // A task refused when the lesson was read fails, unless the run expects it.
            const auto expected = std::pair(record.lesson, record.taskId);
            if (std::find(options.expectedErrorTasks.begin(), options.expectedErrorTasks.end(), expected) !=
                options.expectedErrorTasks.end())
                record.errorScreenIsItsOwn = true;
            else
            {
                record.outcome = Outcome::failed;
                record.reason = "error task: " + ErrorTaskMessage(*task);
            }
        }
        else if (task && shown && shown->task == task && task->type != "error" &&
                 taskObject->GetComponentInChildren<TaskErrorScript>(true))
        {
            // The error screen found belongs to this very task, as shown->task tells; during a
            // change the object could still be the former task's.
            if (ShowsNoScreenYet(*task, record.quitExpected))
                record.outcome = Outcome::noScreen;
            else
                record.errorScreenIsItsOwn = true;
        }
        // The status is read only from a screen that holds this task, or the former task's would
        // be credited to the new one. The last value stays for CloseCurrentTask, which may run
        // when the screen is already gone.
        if (const TaskScript* screen = scene->CurrentScript(); screen && screen->currentTask == task)
            lastStatus = static_cast<int>(screen->currStatus);
        PlayWebPage(taskObject);
        WatchPictures(currentRecord);
        if (options.shotEveryScreen && !options.screenshotFolder.empty()) TapPopupAwayForTheLookOver(record);
        // Takes the look-over shot when no check has yielded a final one: after seenShotDelay, or
        // as soon as a provisional shot can be replaced, and only with the screen at rest.
        if (options.shotEveryScreen && !options.screenshotFolder.empty() && !record.seenShotSaved &&
            !checkPending && (record.seenShotProvisional || Now() - record.shownAt > seenShotDelay) &&
            !ScreenOnItsWay() && SeenShotFinal(record) && !ResultStarCounting())
        {
            // Marked before the routine has run, so that the next frames do not start it again.
            record.seenShotSaved = true;
            record.seenShotProvisional = false;
            StartRoutine(SeenShotIe(currentRecord));
        }
    }
    // There are two ways to be stuck: the task timed out and is still there after leaveWait, or no
    // new task came within the time limit plus stuckMargin. The second also covers a lesson in
    // which no time-out was announced.
    const bool hung = timedOut && Now() - timedOutAt > leaveWait;
    if (hung || Now() - lastProgress > AutoTest::TaskTimeLimit() + stuckMargin)
    {
        // One task that hangs does not hide the others: the next task opens as from its
        // thumbnail, or the result screen after the last.
        if (LessonNavigation::IsInstance() && LessonNavigation::Instance().IsTaskChangeRunning()) return;
        // The number of skips is bounded by the number of tasks: in a lesson of 8 the ninth
        // standstill goes home instead, even if the navigation keeps leading back to tasks that
        // hang.
        if (currentRecord != none && lesson && LessonNavigation::IsInstance() && lesson->tasks &&
            tasksSkipped < static_cast<int>(lesson->tasks->size()))
        {
            // Read before the close, which sets currentRecord to none and so takes away the index.
            stuckTaskId = records[currentRecord].taskId;
            CloseCurrentTask("the lesson got stuck");
            LessonNavigation& navigation = LessonNavigation::Instance();
            navigation.GoToTask(navigation.GetNextRelevantTask(lesson->currentTaskIdx + 1), true, true,
                                TransitionMode::Norm, true);
            ++tasksSkipped;
            lastProgress = Now();
            return;
        }
        // Asked before the close for the same reason: afterwards a task that hung would also be
        // reported as stuck before the first task.
        if (currentRecord == none) RecordLesson(Outcome::failed, "stuck before its first task");
        CloseCurrentTask("the lesson got stuck");
        if (LessonNavigation::IsInstance()) LessonNavigation::Instance().GoHome();
        Enter(Phase::leaveLesson);
    }
}

// Handles a page in two stages: it asks the page to play itself and, if that has not finished it
// after webPageForwardDelay, presses the forward button, again after each tapRepeat.
// pageLeftByForward then lets PassNote count the task as viewed.
void AutoTestRun::PlayWebPage(const engine::Object* taskObject)
{
    TaskWebViewBehaviour* page = taskObject ? taskObject->GetComponent<TaskWebViewBehaviour>() : nullptr;
    if (!page) return;
    // A loaded page is played by its own play-through.
    if (page->IsPageFinished() || !page->IsPageLoaded() || !page->webView) return;
    // The instance id tells this page from an earlier one; a kept pointer could match a new page
    // built at the same address.
    if (webPagePlayed == page->GetInstanceID())
    {
        if (currentRecord == none || Now() - webPagePlayedAt < webPageForwardDelay ||
            Now() - lastTap < tapRepeat || !LessonNavigation::IsInstance())
            return;
        engine::Log::Info("autotest: the web page did not finish itself; going on by the forward button");
        records[currentRecord].pageLeftByForward = true;
        LessonNavigation::Instance().AnimHelperToFwd(0.0f, false);
        lastTap = Now();
        return;
    }
    // Like a child, the run plays a page once it shows, and once its look-over shot is taken: a
    // page played at once could finish before anything of it was looked at. One that never
    // draws is played all the same.
    if (Now() - lastProgress < webPagePlayDelay) return;
    const bool lookedOver = !options.shotEveryScreen || options.screenshotFolder.empty() ||
                            currentRecord == none || records[currentRecord].seenShotSaved;
    // Both reasons to hold back end at webPageForwardDelay, so a shot that does not come cannot
    // keep the page from being played.
    if ((WebPageStillBlank(taskObject) || !lookedOver) && Now() - lastProgress < webPageForwardDelay) return;
    webPagePlayed = page->GetInstanceID();
    webPagePlayedAt = Now();
    engine::Log::Info("autotest: playing the web page");
    // A page without the function ignores the call and is left by the forward button later.
    page->webView->EvaluateJS("if (window.pelluviaAutoPlay) { window.pelluviaAutoPlay(); }");
}

// Lets a dialog stand for dialogAnswerDelay, then presses its button 0. dialogSince is -1 while no
// dialog is being timed and goes back to it after the press, so the next one gets its own wait.
// The first title met stays in dialogReason until the task is closed.
void AutoTestRun::AnswerDialog()
{
    if (!DialogM::isShown())
    {
        dialogSince = -1.0;
        return;
    }
    if (dialogSince < 0.0) dialogSince = Now();
    if (Now() - dialogSince <= dialogAnswerDelay) return;
    const std::string title = DialogM::Shown().title;
    if (dialogReason.empty()) dialogReason = "the dialog \"" + title + "\" came";
    engine::Log::Info("autotest: answering the dialog \"" + title + "\"");
    DialogM::ButtonPressed(0);
    dialogSince = -1.0;
}

// Presses home until the scene is gone and the home screen is back. If that fails for
// lessonOpenWait the whole run ends, since the next lesson is opened from the home screen.
void AutoTestRun::StepLeaveLesson()
{
    if (!LessonScene::Get() && !HomeScene::IsHidden() && !PelluviaController::IsLoadingIndicatorActive())
    {
        NextLesson();
        return;
    }
    // A child watches the result's star count the lesson's stars before going on: the hand (and
    // the look at its press) waits for the count, for a while at most.
    if (ResultStarCounting() && Now() - phaseStart < resultCountWait)
    {
        resultCountedAt = Now();
        return;
    }
    // The counted star stands whole for a moment before it leaves: the screen is looked at then.
    if (ResultStarStanding()) RequestCheck(false);
    // resultCountedAt moves on while the star counts, so the pause starts when the count ends. It
    // may also date from an earlier lesson, in which case phaseStart is the later of the two and
    // is used.
    const double since = std::max(phaseStart, resultCountedAt);
    // Home through the result screen's home button, or straight home when the hand cannot.
    if (LessonNavigation::IsInstance() && Now() - since > 0.5 && Now() - lastTap > tapRepeat)
    {
        // With a tapRepeat of 3 s, presses in the first 6 s go through the hand and later ones
        // straight home.
        if (Now() - since < 2.0 * tapRepeat)
            LessonNavigation::Instance().AnimHelperToHome(0.0f);
        else
            LessonNavigation::Instance().GoHome();
        lastTap = Now();
    }
    if (Now() - phaseStart > lessonOpenWait)
    {
        RecordLesson(Outcome::failed, "could not go home");
        Finish();
    }
}

// Gives the open record its verdict and clears the state kept per task. A pass stands if the task
// is Done, has a note, was expected to quit and met a dialog, or shows the error screen as its
// own; otherwise it fails. Without an open record nothing happens, so it may be called twice.
void AutoTestRun::CloseCurrentTask(std::string_view reasonIfNotDone)
{
    if (currentRecord == none) return;
    // Pieces reported missing up to now belong to this task; taken later, they would be filed
    // under the next screen.
    TakeMissingPieces(currentRecord);
    TaskRecord& record = records[currentRecord];
    const int left = LeftStatus(record, lastStatus);
    const std::string note = PassNote(record, left);
    const bool ended = left == static_cast<int>(TaskResult::Status::Done) || !note.empty() ||
                       (record.quitExpected && !dialogReason.empty());
    if (record.outcome == Outcome::passed && record.reason.empty()) record.reason = note;
    if (record.outcome == Outcome::passed && !record.errorScreenIsItsOwn && !ended)
    {
        const std::string status = TaskResult::StatusName(static_cast<TaskResult::Status>(left));
        record.outcome = Outcome::failed;
        // A time-out outranks a dialog, and a dialog outranks the caller's reason. The status is
        // added to whichever is used, since it tells how far the task had come.
        if (timedOut)
            record.reason = "timed out after " + std::to_string(static_cast<int>(AutoTest::TaskTimeLimit())) +
                            " s as " + status;
        else
            record.reason =
                (dialogReason.empty() ? std::string(reasonIfNotDone) : dialogReason) + " as " + status;
        // A task that timed out had its screenshot taken when the time-out was announced, with the
        // hung task still on screen.
        if (!timedOut) TakeScreenshot(currentRecord);
    }
    currentRecord = none;
    lastStatus = 0;
    timedOut = false;
    dialogReason.clear();
}

// Records a failure of the lesson, not of a task. Such a record has neither a task id nor a type,
// which is how ReachableNotPlayed and RecordPrefix tell it from a task's.
void AutoTestRun::RecordLesson(Outcome outcome, std::string reason)
{
    TaskRecord record;
    record.language = Settings::Language();
    record.lesson = currentLesson;
    record.outcome = outcome;
    record.reason = std::move(reason);
    records.push_back(std::move(record));
    TakeScreenshot(records.size() - 1);
}

// Enters the file's path at once although the picture is written only at the end of the frame;
// ScreenshotIe clears the path again if that fails. Without a folder nothing happens.
void AutoTestRun::TakeScreenshot(std::size_t recordIndex)
{
    if (options.screenshotFolder.empty()) return;
    const TaskRecord& record = records[recordIndex];
    const std::string name = ShotName(record) + ".png";
    records[recordIndex].screenshot = (options.screenshotFolder / name).string();
    // The routine gets the index and not a reference, because records may grow before it goes on.
    StartRoutine(ScreenshotIe(recordIndex, options.screenshotFolder / name));
}

engine::Routine AutoTestRun::ScreenshotIe(std::size_t recordIndex, std::filesystem::path file)
{
    co_await engine::EndOfFrame();
    LeaveFrameOutOfTheLog();
    const auto shot = TextureUtils::GetScreenshot();
    if (!shot || !engine::FileSystem::CreateFolders(file.parent_path()) ||
        !engine::ImageCodec::SavePng(*shot, file))
        records[recordIndex].screenshot.clear();
}

// A task without a screen does not fail the run by itself; a failed check does, even on a task
// that passed.
bool AutoTestRun::Failed() const
{
    return !notPlayed.empty() ||
           std::any_of(records.begin(), records.end(),
                       [](const TaskRecord& record)
                       { return record.outcome == Outcome::failed || !record.checks.empty(); });
}

// The set names each type once and in alphabetical order. Without a web view "privacy" appears
// here too, since that page is then recorded as noScreen.
std::vector<std::string> AutoTestRun::TypesWithoutScreen() const
{
    std::set<std::string> types;
    for (const TaskRecord& record : records)
        if (record.outcome == Outcome::noScreen) types.insert(record.type);
    return {types.begin(), types.end()};
}

namespace
{

// "autotest en lesson 102 task 5 choose_answers", "autotest en lesson 102 info", "autotest en home".
std::string RecordPrefix(const AutoTestRun::TaskRecord& record)
{
    std::string text = "autotest " + record.language;
    // Lesson 0 is written only when the type is empty as well: a catalogue failure reads "lesson
    // 0", while the home screen's line has no lesson part.
    if (record.lesson != 0 || record.type.empty()) text += " lesson " + std::to_string(record.lesson);
    if (record.taskId != 0)
        text += " task " + std::to_string(record.taskId) + " " + record.type;
    else if (!record.type.empty())
        text += " " + record.type;
    return text;
}

// A tab or line break would shift the columns of the table, so "a\tb" becomes "a b"; an empty cell
// becomes "-".
std::string TableCell(std::string_view text)
{
    std::string cell(text);
    std::replace_if(
        cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return cell.empty() ? "-" : cell;
}

} // namespace

// Writes the outcomes and check failures record by record, then the lessons not played, the types
// without a screen and the totals. Check failures are counted apart: a task that passed with two
// of them adds 1 to passed and 2 to check failures.
std::string AutoTestRun::ReportText() const
{
    std::string text;
    int counts[3] = {};
    std::size_t checkFailures = 0;
    for (const TaskRecord& record : records)
    {
        // The outcome's number is the index, and the totals line reads 0 as passed, 1 as failed
        // and 2 as no screen; the enumeration has to keep that order.
        ++counts[static_cast<int>(record.outcome)];
        const std::string prefix = RecordPrefix(record);
        // A record that passed but failed a check is told by its check failures alone.
        if (record.outcome != Outcome::passed || record.checks.empty())
        {
            text += prefix + ": " + std::string(OutcomeText(record.outcome));
            if (!record.reason.empty()) text += " (" + record.reason + ")";
            if (!record.screenshot.empty()) text += " screenshot " + record.screenshot;
            text += "\n";
        }
        for (const CheckFailure& failure : record.checks)
        {
            ++checkFailures;
            text += prefix + ": FAILED (seen: " + failure.seen + ")";
            if (!failure.screenshot.empty()) text += " screenshot " + failure.screenshot;
            text += "\n";
        }
    }
    for (const auto& [language, lessons] : notPlayed)
    {
        text += "autotest " + language + " reachable lessons not played:";
        for (const int number : lessons)
            text += " " + std::to_string(number);
        text += "\n";
    }
    text += "autotest types without a screen:";
    for (const std::string& type : TypesWithoutScreen())
        text += " " + type;
    text += "\nautotest " + std::to_string(counts[0]) + " passed, " + std::to_string(counts[1]) +
            " failed, " + std::to_string(counts[2]) + " no screen yet, " + std::to_string(checkFailures) +
            " check failures\n";
    return text;
}

// Gives one row per failure, without a heading: language, lesson, task, type, kind, object and
// what was seen. A shared failure gets lesson 0 and "shared" as task and type, so the same one met
// in several lessons gives rows that can be matched.
std::string AutoTestRun::FailureTable() const
{
    std::string table;
    const auto row = [&table](const TaskRecord& record, std::string_view kind, std::string_view object,
                              std::string_view seen, bool shared = false)
    {
        const std::string task = shared               ? "shared"
                                 : record.taskId != 0 ? std::to_string(record.taskId)
                                                      : TableCell(record.type);
        table += TableCell(record.language) + "\t" + std::to_string(shared ? 0 : record.lesson) + "\t" +
                 task + "\t" + (shared ? "shared" : TableCell(record.type)) + "\t" + std::string(kind) +
                 "\t" + TableCell(object) + "\t" + TableCell(seen) + "\n";
    };
    for (const TaskRecord& record : records)
    {
        if (record.outcome == Outcome::failed) row(record, "play", "-", record.reason);
        if (record.outcome == Outcome::noScreen) row(record, "no-screen", "-", record.type);
        for (const CheckFailure& failure : record.checks)
            row(record, failure.kind, failure.object, failure.seen, failure.shared);
    }
    for (const auto& [language, lessons] : notPlayed)
        for (const int number : lessons)
        {
            // A bare record lets the same row writer serve a lesson that was not played; its empty
            // type turns the task and type cells into "-".
            TaskRecord lesson;
            lesson.language = language;
            lesson.lesson = number;
            row(lesson, "not-played", "-", "reachable, not played");
        }
    return table;
}

// Finds or makes the record of a screen that is not a task, keyed by language, lesson and type, so
// that repeated looks at the home screen share one. It may add to records, after which a reference
// taken earlier is no longer valid.
std::size_t AutoTestRun::ScreenRecord(std::string_view type, int lesson)
{
    const std::string language = Settings::Language();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].taskId == 0 && records[i].type == type && records[i].lesson == lesson &&
            records[i].language == language)
            return i;
    TaskRecord record;
    record.language = language;
    record.lesson = lesson;
    record.type = std::string(type);
    records.push_back(std::move(record));
    return records.size() - 1;
}

// Decides from the phase and what is on show to which record a look made now belongs; none means
// that there is nothing to check.
std::size_t AutoTestRun::CheckedRecord()
{
    const LessonScene* scene = LessonScene::Get();
    switch (phase)
    {
    case Phase::waitHome:
        // A visible home screen gives none here, which keeps its failures from being filed under
        // the wizard.
        return !HomeScene::InstanceOrNull() || HomeScene::IsHidden() ? ScreenRecord("wizard", 0) : none;
    case Phase::openLesson:
    case Phase::waitCatalogue:
        if (scene && scene->ShowingLessonInfo()) return ScreenRecord("info", currentLesson);
        if (!scene && HomeScene::InstanceOrNull() && !HomeScene::IsHidden()) return ScreenRecord("home", 0);
        return none;
    case Phase::inLesson:
        if (!scene || scene->IsShowingScreen()) return none;
        if (scene->ShowingLessonInfo()) return ScreenRecord("info", currentLesson);
        if (scene->ShowingResult()) return ScreenRecord("result", currentLesson);
        return currentRecord;
    case Phase::leaveLesson:
        return scene && scene->ShowingResult() && !scene->IsShowingScreen()
                   ? ScreenRecord("result", currentLesson)
                   : none;
    case Phase::settingsScreen:
        return settingsRecord != none && !settingsLeft && SettingsPage(GetWorld()) ? settingsRecord : none;
    default:
        return none;
    }
}

bool AutoTestRun::ScreenOnItsWay()
{
    // A screen on its way in or out (a task change, the loading indicator, the navigation bar's
    // buttons still changing to the new task's) is not looked at yet, nor a web page that has
    // told it loaded but not yet drawn over its blank sheet, nor a verse board whose letters
    // are still flying out of their cells.
    const engine::Object* taskObject = LessonScene::Get() ? LessonScene::Get()->TaskObject() : nullptr;
    return PelluviaController::IsLoadingIndicatorActive() ||
           (LessonNavigation::IsInstance() && LessonNavigation::Instance().IsTaskChangeRunning()) ||
           NaviBarStillChanging() || WebPageStillBlank(taskObject) || LettersStillFlying(taskObject);
}

// Null when there is no lesson screen or it is of another kind; the two star questions below then
// answer no.
const DisplayLessonScreen* AutoTestRun::LessonScreenShown()
{
    const LessonScene* scene = LessonScene::Get();
    return scene ? dynamic_cast<const DisplayLessonScreen*>(scene->LessonScreen().Get()) : nullptr;
}

bool AutoTestRun::ResultStarCounting()
{
    const DisplayLessonScreen* screen = LessonScreenShown();
    return screen && screen->IsResultStarCounting();
}

bool AutoTestRun::ResultStarStanding()
{
    const DisplayLessonScreen* screen = LessonScreenShown();
    return screen && screen->IsResultStarStanding();
}

bool AutoTestRun::LettersStillFlying(const engine::Object* taskObject)
{
    if (!taskObject) return false;
    for (const TextByLetters* board : taskObject->GetComponentsInChildren<TextByLetters>())
        if (board->LettersFlying()) return true;
    return false;
}

// Without a lesson scene the bar does not count as changing, so checks of the home screen do not
// wait for it.
bool AutoTestRun::NaviBarStillChanging()
{
    const INaviBar* bar = PelluviaController::_NavigationBar.Get();
    return bar && LessonScene::Get() && bar->ButtonsChanging();
}

// A page that is still loading answers false, so a caller that needs a loaded page has to ask for
// that itself, as PlayWebPage does.
bool AutoTestRun::WebPageStillBlank(const engine::Object* taskObject)
{
    const TaskWebViewBehaviour* page =
        taskObject ? taskObject->GetComponent<TaskWebViewBehaviour>() : nullptr;
    return page && page->webView && page->IsPageLoaded() && !page->webView->HasDrawnPage();
}

// Starts a look at the end of this frame if one is due. It declines while another is pending,
// while the screen is changing, after checksPerScreen looks and within checkGap of the last, so
// callers may ask on each frame.
void AutoTestRun::RequestCheck(bool wizard)
{
    if (checkPending || finished) return;
    if (ScreenOnItsWay())
    {
        // The bar settles within a fraction of a second: the check asked for then (often the
        // screen's only one, at the hand's first press) is taken once it has.
        checkWhenBarSettles = checkWhenBarSettles || NaviBarStillChanging();
        return;
    }
    // The flag is needed when the home screen is visible behind the wizard, a case in which
    // CheckedRecord would give none.
    const std::size_t index = wizard ? ScreenRecord("wizard", 0) : CheckedRecord();
    if (index == none) return;
    // Taken only now, because finding the index may have added to records.
    TaskRecord& record = records[index];
    if (record.checksTaken >= checksPerScreen || Now() - record.lastCheck < checkGap) return;
    ++record.checksTaken;
    record.lastCheck = Now();
    checkPending = true;
    StartRoutine(CheckIe(index));
}

// Waits until the frame is drawn, so that the look sees what is on screen. The index still holds
// then, since the run adds records but removes none.
engine::Routine AutoTestRun::CheckIe(std::size_t recordIndex)
{
    co_await engine::EndOfFrame();
    // Cleared before the look, so that an early return in CheckScreen cannot leave it set and
    // block later checks.
    checkPending = false;
    CheckScreen(recordIndex);
}

// Tells ScreenCheck what to ignore, what lies behind or under a bar, what scrolls and which
// objects are the screen's own, then files the findings that are neither excused nor refuted by an
// earlier look. Missing pieces are taken first, so they are recorded even when no frame can be
// read.
void AutoTestRun::CheckScreen(std::size_t recordIndex)
{
    TakeMissingPieces(recordIndex);
    const std::shared_ptr<engine::Texture> frame = CaptureFrame();
    if (!frame) return;
    SaveSeenShot(recordIndex, *frame);
    ScreenCheck::Options checks;
    if (const HandHelper* hand = HandHelper::isGameObject()) checks.ignored.push_back(&hand->GetObject());
    if (DevPanel::IsInstance()) checks.ignored.push_back(&DevPanel::Instance()->GetObject());
    // The home screen stays behind a lesson and the first-run wizard.
    if (const HomeScene* home = HomeScene::InstanceOrNull();
        home && (LessonScene::Get() || HomeScene::IsHidden() || records[recordIndex].type == "wizard"))
        checks.behind.push_back(&home->GetObject());
    if (const INaviBar* bar = PelluviaController::_NavigationBar.Get(); bar && LessonScene::Get())
    {
        checks.coveredOwners.push_back(&bar->barObject());
        // The old navigation's done bar slides up over the navigation bar and stands in its
        // place while it asks: the bar lies behind it then, and it is the bottom bar itself.
        if (DoneBar::isShowing())
        {
            DoneBar* doneBar = DoneBar::Instance();
            checks.coveredOwners.push_back(&doneBar->GetObject());
            if (doneBar->isShown()) checks.behind.push_back(&bar->barObject());
        }
    }
    // The catalogue scrolls under the home screen's top and bottom bars as under a lesson's bar.
    if (const HomeScene* home = HomeScene::InstanceOrNull();
        home && !LessonScene::Get() && !HomeScene::IsHidden() && records[recordIndex].type == "home")
        for (const engine::Object* bar : {home->TopBar(), home->BottomBar()})
            if (bar) checks.coveredOwners.push_back(bar);
    // Takes ComponentS and at least one enabled collider, 3D or 2D, to make an object tappable; a
    // button with its colliders off does not count.
    checks.isTappable = [](const engine::Object& object)
    {
        if (!object.GetComponent<ComponentS>()) return false;
        for (const engine::Collider* collider : object.GetComponents<engine::Collider>())
            if (collider->Enabled()) return true;
        for (const engine::Collider2D* collider : object.GetComponents<engine::Collider2D>())
            if (collider->Enabled()) return true;
        return false;
    };
    // Scrolled lists may pass the window's edges, as may a story's canvas: its camera frames one
    // viewport of it after another, panning and zooming, and what lies outside the viewport is
    // meant to be out of sight.
    const std::function<void(const engine::Object&)> findScrolling = [&](const engine::Object& object)
    {
        if (!object.ActiveInHierarchy()) return;
        // The walk stops at a scrolling object, whose entry stands for what is inside it. A
        // story's canvas is noted too, but there the walk goes on into the children.
        if (object.GetComponent<ScrollingHandler>() || object.GetComponent<ScrollArea>())
        {
            checks.scrolling.push_back(&object);
            return;
        }
        if (const auto* story = object.GetComponent<TaskAnimatedStoryScript>(); story && story->Canvas())
            checks.scrolling.push_back(story->Canvas());
        for (const auto& child : object.Children())
            findScrolling(*child);
    };
    for (const auto& root : GetWorld().Roots())
        findScrolling(*root);
    // The screen's own objects: what the blank and layout checks look at, and what lies outside
    // them is shared with other screens.
    TaskRecord& record = records[recordIndex];
    // Stays null when none of the cases below fits, as for the wizard. ownRoot is then empty and
    // the findings count as the screen's own.
    const engine::Object* own = nullptr;
    if (const LessonScene* scene = LessonScene::Get(); scene && record.lesson != 0)
    {
        if (record.taskId != 0)
        {
            own = scene->TaskObject();
            if (const TaskScript* script = scene->CurrentScript();
                script && own && script->WorkArea() && script->WorkArea()->ActiveInHierarchy())
                checks.workArea = script->WorkArea();
            checks.pictures = PicturesToLookFor(record);
        }
        else if (const TaskScript* screen = scene->LessonScreen().Get())
            own = &screen->GetObject();
    }
    else if (const HomeScene* home = HomeScene::InstanceOrNull(); home && record.type == "home")
        own = &home->GetObject();
    else if (const ScrollArea* page = SettingsPage(GetWorld()); page && record.type == "settings")
        own = &page->GetObject();
    checks.content = own;
    if (!checks.content) checks.workArea = nullptr;
    std::vector<ScreenFinding> findings;
    for (ScreenFinding& finding : ScreenCheck::Run(GetWorld(), *frame, checks))
        if (!ScreenCheckExceptions::Excuse(finding, record.type)) findings.push_back(std::move(finding));
    // A picture is missing only while no look at the task has seen it drawn.
    std::vector<std::string> drawn;
    for (const std::string& picture : checks.pictures)
        if (std::none_of(findings.begin(), findings.end(),
                         [&](const ScreenFinding& finding) {
                             return finding.kind == ScreenFinding::Kind::picture && finding.object == picture;
                         }))
            drawn.push_back(picture);
    // Has to come before the erase, which reads the pictures noted here. It also takes back
    // failures of earlier looks: a picture missing in the first look and drawn in the second
    // leaves no failure.
    NotePicturesDrawn(record, drawn);
    std::erase_if(findings,
                  [&](const ScreenFinding& finding) {
                      return PictureSeenDrawn(record, ScreenFinding::KindName(finding.kind), finding.object);
                  });
    const std::string ownRoot = own ? ScreenCheck::PathOf(*own) : std::string();
    std::vector<CheckFailure> failures;
    for (const ScreenFinding& finding : findings)
    {
        // The added slash keeps out neighbours with a longer name: with the root "Task/A",
        // "Task/A/Button" is the screen's own and "Task/AB" is not.
        const bool ours =
            ownRoot.empty() || finding.object == ownRoot || finding.object.starts_with(ownRoot + "/");
        // The last value marks a failure as shared with other screens. A picture finding is left
        // out of that, since its object is a picture's name and not a path.
        failures.push_back({std::string(ScreenFinding::KindName(finding.kind)),
                            finding.object,
                            finding.seen,
                            {},
                            !ours && finding.kind != ScreenFinding::Kind::picture});
    }
    // failures[i] was made from findings[i]; AddCheckFailures relies on this pairing to choose
    // what to mark on the shot.
    AddCheckFailures(recordIndex, std::move(failures), frame.get(), findings);
}

// Collects the names found under "raster" in the task's data, each once. A text that does not
// parse, or has no array of tasks, gives an empty list.
std::vector<std::string> AutoTestRun::TaskPictures(std::string_view lessonJson, int taskId)
{
    std::vector<std::string> pictures;
    const std::optional<engine::Json> lesson = engine::JsonUtil::Parse(lessonJson);
    if (!lesson || !lesson->is_object() || !lesson->contains("tasks") || !(*lesson)["tasks"].is_array())
        return pictures;
    // Searches arrays and objects at any depth. A "raster" that is not a string is searched
    // further, so one nested inside another is still found.
    const std::function<void(const engine::Json&)> collect = [&](const engine::Json& node)
    {
        if (node.is_array())
            for (const engine::Json& item : node)
                collect(item);
        if (!node.is_object()) return;
        for (const auto& [key, value] : node.items())
        {
            // The catalogue's small picture of the task is not shown by the task.
            if (key == "thumbnail") continue;
            if (key == "raster" && value.is_string())
            {
                const std::string name = value.get<std::string>();
                if (!name.empty() && std::find(pictures.begin(), pictures.end(), name) == pictures.end())
                    pictures.push_back(name);
            }
            else
                collect(value);
        }
    };
    for (const engine::Json& task : (*lesson)["tasks"])
    {
        if (!task.is_object() || task.value("id", 0) != taskId || !task.contains("data")) continue;
        const engine::Json& data = task["data"];
        // The code lock turns rows of words: an unjumble task shown as one draws none of its
        // pictures.
        const auto text = [](const engine::Json& node, const char* key)
        {
            // A missing key or a value that is not a string reads as empty, so the comparisons
            // below need no tests of their own.
            return node.is_object() && node.contains(key) && node[key].is_string()
                       ? node[key].get<std::string>()
                       : std::string();
        };
        const bool codeLock =
            (task.contains("additional_data") && text(task["additional_data"], "type") == "codelock") ||
            text(data, "unjumble") == "codelock";
        if (text(task, "type") == "unjumble" && codeLock) continue;
        // The positioned answer buttons show the task's picture and the answers' texts only: a
        // picture an answer names there is not the screen's to draw.
        const std::string view = text(data, "view");
        if (text(task, "type") == "choose_answers" && (view == "positioned_buttons" || view == "advanced"))
        {
            // Each value is wrapped with its key again because collect judges by keys: given the
            // value alone, it would lose a "raster" directly under data and would not skip a
            // "thumbnail".
            for (const auto& [key, value] : data.items())
                if (key != "answers") collect(engine::Json::object({{key, value}}));
        }
        else
            collect(data);
    }
    return pictures;
}

// Adds the pictures without doubles and drops failures already filed for them. WatchPictures calls
// it as well, so a picture seen between two full checks clears its failure too.
void AutoTestRun::NotePicturesDrawn(TaskRecord& record, const std::vector<std::string>& drawn)
{
    for (const std::string& picture : drawn)
        if (std::find(record.picturesDrawn.begin(), record.picturesDrawn.end(), picture) ==
            record.picturesDrawn.end())
            record.picturesDrawn.push_back(picture);
    std::erase_if(record.checks, [&](const CheckFailure& failure)
                  { return PictureSeenDrawn(record, failure.kind, failure.object); });
}

// Reads the lesson's JSON once per record and keeps the list there. It gives nothing when the
// lesson has moved to another task, so a late look does not search for one task's pictures on
// another's screen.
std::vector<std::string> AutoTestRun::PicturesToLookFor(TaskRecord& record) const
{
    const LessonScene* scene = LessonScene::Get();
    if (!scene || !scene->lesson || record.lesson == 0 || record.taskId == 0) return {};
    const Task* shown = scene->lesson->GetTaskByIndex(scene->lesson->currentTaskIdx);
    if (!shown || shown->taskId != record.taskId) return {};
    if (!record.picturesRead)
    {
        record.pictures = TaskPictures(scene->lesson->jsonString, record.taskId);
        record.picturesRead = true;
    }
    // The screen may keep only some of the answers. The filter is applied on each call and not
    // stored, because the answers in play are known only from the live screen.
    if (const auto* choice = dynamic_cast<const TaskChooseAnswersScript*>(scene->CurrentScript());
        choice && choice->task && choice->task->view == TaskChooseAnswers::View::ImagePairs)
        return PicturesOfAnswersInPlay(record.pictures, choice->task->answers, choice->answers);
    return record.pictures;
}

// Drops a picture only if an answer names it and no kept answer does. With answers a.png and
// b.png, of which a.png is kept, and the task's own c.png, the list a, b, c becomes a, c.
std::vector<std::string> AutoTestRun::PicturesOfAnswersInPlay(std::vector<std::string> named,
                                                              const std::vector<Answer>& all,
                                                              const std::vector<Answer>& kept)
{
    const auto names = [](const Answer& answer, const std::string& picture)
    {
        // A path matches as a whole or after a slash: "img/a.png" matches "a.png", "img/aa.png"
        // does not. Equality is tested first, so the index is computed only for a longer path and
        // cannot wrap around.
        return std::any_of(answer.imagePaths.begin(), answer.imagePaths.end(),
                           [&](const std::string& path) {
                               return path == picture || (path.ends_with(picture) &&
                                                          path[path.size() - picture.size() - 1] == '/');
                           });
    };
    std::erase_if(named,
                  [&](const std::string& picture)
                  {
                      const auto namedBy = [&](const Answer& answer) { return names(answer, picture); };
                      return std::any_of(all.begin(), all.end(), namedBy) &&
                             std::none_of(kept.begin(), kept.end(), namedBy);
                  });
    return named;
}

// Looks between the full checks for pictures not seen yet, at most once per pictureWatchGap, so
// that one shown only briefly is not called missing.
void AutoTestRun::WatchPictures(std::size_t recordIndex)
{
    TaskRecord& record = records[recordIndex];
    if (Now() - record.lastPictureWatch < pictureWatchGap) return;
    record.lastPictureWatch = Now();
    ScreenCheck::Options watch;
    // The list is a copy, so moving names out of it leaves record.pictures whole.
    for (std::string& picture : PicturesToLookFor(record))
        if (std::find(record.picturesDrawn.begin(), record.picturesDrawn.end(), picture) ==
            record.picturesDrawn.end())
            watch.pictures.push_back(std::move(picture));
    // Returns before the frame is left out of the log, so frames without a look still count in the
    // frame times.
    if (watch.pictures.empty()) return;
    LeaveFrameOutOfTheLog();
    const engine::Screen& screen = GetWorld().GetScreen();
    NotePicturesDrawn(record, ScreenCheck::PicturesDrawn(GetWorld(), screen.width, screen.height, watch));
}

// Files what the watch hands over under the given record. It is called at each look and when a
// task closes, to tie a message to what was on show. The failures are marked as shared, and there
// is no watch before Start has run.
void AutoTestRun::TakeMissingPieces(std::size_t recordIndex)
{
    if (!missingPieces) return;
    std::vector<CheckFailure> failures;
    for (std::string& message : missingPieces->Take())
        failures.push_back({std::string(ScreenFinding::KindName(ScreenFinding::Kind::missing)),
                            message,
                            "missing piece: " + message,
                            {},
                            true});
    AddCheckFailures(recordIndex, std::move(failures), nullptr, {});
}

// Files the new failures and links them to one marked shot. findings is empty or runs parallel to
// failures. Without a frame, a mark or a folder the failures are still filed, only without a
// picture.
void AutoTestRun::AddCheckFailures(std::size_t recordIndex, std::vector<CheckFailure> failures,
                                   const engine::Texture* frame, std::span<const ScreenFinding> findings)
{
    TaskRecord& record = records[recordIndex];
    std::vector<ScreenFinding> shown;
    std::vector<std::size_t> added;
    for (std::size_t i = 0; i < failures.size(); ++i)
    {
        // A failure is told once per task or screen, however often it is seen.
        const bool known =
            std::any_of(record.checks.begin(), record.checks.end(),
                        [&](const CheckFailure& old)
                        { return old.kind == failures[i].kind && old.object == failures[i].object; });
        if (known) continue;
        if (i < findings.size()) shown.push_back(findings[i]);
        // Added inside the loop, so that the test above also catches a double within the same
        // batch. The finding is copied and the comparison made before the failure is moved away.
        record.checks.push_back(std::move(failures[i]));
        added.push_back(record.checks.size() - 1);
    }
    if (!frame || shown.empty() || options.screenshotFolder.empty()) return;
    // The running number keeps a second shot of the same record from overwriting the first.
    const std::filesystem::path file =
        options.screenshotFolder / (ShotName(record) + "_check" + std::to_string(++checkShots) + ".png");
    if (!FindingShot::Save(*frame, shown, file)) return;
    for (const std::size_t index : added)
        record.checks[index].screenshot = file.string();
}

// Keeps one look-over shot per record. A provisional one is written at most once and stays until a
// final one replaces it in the same file; after a final one nothing more is written.
void AutoTestRun::SaveSeenShot(std::size_t recordIndex, const engine::Texture& frame)
{
    TaskRecord& record = records[recordIndex];
    if (!options.shotEveryScreen || options.screenshotFolder.empty() || record.seenShotSaved) return;
    // The result screen is looked at as the child sees it once its star has counted the lesson's
    // stars: a shot before, of a score of 0 under "You finished the lesson!", is kept only until
    // a later look replaces it.
    const bool final = SeenShotFinal(record) && !ResultStarCounting();
    if (!final && record.seenShotProvisional) return;
    record.seenShotSaved = final;
    record.seenShotProvisional = !final;
    FindingShot::Save(frame, {}, SeenShotFile(record));
}

// Says whether nothing is passing over the screen. Without a kept shot a top bar that stands still
// is good enough, even when it is down.
bool AutoTestRun::SeenShotFinal(const TaskRecord& record)
{
    if (AchievementPopupPassing()) return false;
    // Once a shot is kept, only the bar away replaces it: not the bar held down at the reward.
    return record.seenShotProvisional ? !ScorePanel::TopBarDown() : !ScorePanel::TopBarPassing();
}

// The order is the point: DismissPopup acts on the popup and is reached only while the record
// still lacks its final shot.
bool AutoTestRun::TapPopupAwayForTheLookOver(const TaskRecord& record)
{
    AchievementsHandler* handler = PelluviaController::achievementHandler.Get();
    return !record.seenShotSaved && handler && handler->DismissPopup();
}

bool AutoTestRun::AchievementPopupPassing()
{
    const AchievementsHandler* handler = PelluviaController::achievementHandler.Get();
    // The movie mode holds the queue: nothing passes then.
    return handler &&
           (handler->PopupIsShown() || (handler->QueuedPopups() > 0 && !PelluviaController::IsMovieMode));
}

// Writes to the same file as SaveSeenShot and so replaces a provisional shot.
engine::Routine AutoTestRun::SeenShotIe(std::size_t recordIndex)
{
    co_await engine::EndOfFrame();
    if (const std::shared_ptr<engine::Texture> frame = CaptureFrame())
        FindingShot::Save(*frame, {}, SeenShotFile(records[recordIndex]));
}

// Gives null when there is nothing to read, and the callers then skip their look. A frame that is
// read is also left out of the frame times.
std::shared_ptr<engine::Texture> AutoTestRun::CaptureFrame()
{
    auto* renderer = GetWorld().GetSystem<engine::Renderer>();
    // Without pixels (no OpenGL context) the frame holds only the background: nothing to read.
    if (!renderer || !renderer->Backend().DrawsPixels()) return nullptr;
    LeaveFrameOutOfTheLog();
    return renderer->CaptureScreen();
}

void AutoTestRun::LeaveFrameOutOfTheLog()
{
    // Reading the screen back and checking it is the run's own work, not drawing a child waits for.
    if (auto* log = GetWorld().GetSystem<engine::FrameTimeLog>()) log->LeaveOutFrame();
}

std::filesystem::path AutoTestRun::SeenShotFile(const TaskRecord& record) const
{
    return options.screenshotFolder / (ShotName(record) + "_seen.png");
}

// Gives "en_L102_T5_choose_answers" for a task and "en_L102_T0" for a failure of the lesson
// itself; the callers add the ending.
std::string AutoTestRun::ShotName(const TaskRecord& record)
{
    return record.language + "_L" + std::to_string(record.lesson) + "_T" + std::to_string(record.taskId) +
           (record.type.empty() ? "" : "_" + record.type);
}

// Runs its body once. Besides guarding that, finished stops new checks and the hand's retries, and
// the phase done leaves Update nothing to step.
void AutoTestRun::Finish()
{
    if (finished) return;
    finished = true;
    Enter(Phase::done);
    AutoTest::SwitchAutoTest(false);
    const std::string report = ReportText() + engine::FrameTimeLog::TextOf(GetWorld());
    engine::Log::Info(report);
    if (!options.reportFile.empty())
    {
        engine::FileSystem::CreateFolders(options.reportFile.parent_path());
        engine::FileSystem::WriteText(options.reportFile, report);
        engine::FileSystem::WriteText(options.reportFile.parent_path() / "failures.tsv", FailureTable());
    }
    // Comes last, after the report and the table beside it have been written.
    GetWorld().Quit();
}

} // namespace pelluvia
