#pragma once

#include "app/PelluviaBehaviour.h"
#include "devtools/screencheck/MissingPieceWatch.h"
#include "devtools/screencheck/ScreenFinding.h"

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class Texture;
}

namespace pelluvia
{

class Answer;
class DisplayLessonScreen;
class Lesson;
class Task;

// One unattended pass of the automatic test over chosen lessons and languages, as the CI run
// and `pelluvia --autotest` start it: once the start-up has reached the home screen it
// switches the automatic test on (accelerated, not looped) and, language after language, has
// the pointing hand tap each lesson's icon on the home screen (again while the lesson
// downloads), lets the test play the lesson task by task through the hand, and goes home from
// the result screen. While it runs, the hand's own turns may point only at the lesson played
// now, and the end of a language is the run's to decide. It records each task as passed (Done when left),
// failed (with the reason and a screenshot of the moment) or "no screen yet" (the task type has no screen:
// its task showed the error screen). At the end of each language it opens the settings screen and
// checks it, then shows the privacy page in the app and saves a name through it. Then it prints the report,
// writes it to a file and asks the world to quit. Failed() says whether a task of a type that has a screen
// failed or a reachable lesson went unplayed.
//
// Times are seconds of the world's frame time. One component, added by the shell's start for
// the run; main thread only.
class AutoTestRun final : public PelluviaBehaviour
{
public:
    enum class Outcome
    {
        passed,
        failed,
        noScreen,
    };

    struct Options
    {
        // Lesson numbers to play, in this order; empty: every published lesson of each
        // language's catalogue, in catalogue order.
        std::vector<int> lessons;
        // Language short codes, in this order; empty: every available language.
        std::vector<std::string> languages;
        // Screenshots of failures go here (created when needed).
        std::filesystem::path screenshotFolder;
        // Also save each task's and screen's first checked frame, unmarked, as "..._seen.png" in
        // screenshotFolder, so that a person can look the screens over.
        bool shotEveryScreen = false;
        // The report's text file; none when empty.
        std::filesystem::path reportFile;
        // Error tasks (lesson number, task id) the run expects: they pass. Any other error task
        // (a task refused when its lesson was read) fails.
        std::vector<std::pair<int, int>> expectedErrorTasks;
    };

    // A screen check's failure of a task or screen: the kind (ScreenFinding::KindName, or
    // "missing" for a logged missing piece), the object's path (for a missing piece, the
    // warning), what was seen and the outlined screenshot (empty when none was saved). A
    // failure of what the screen shares with others (the top bar, the reward star, a popup, a
    // logged warning, whose moment varies from run to run) is `shared`: the failure table names
    // it once for all screens.
    struct CheckFailure
    {
        std::string kind;
        std::string object;
        std::string seen;
        std::string screenshot;
        bool shared = false;
    };

    struct TaskRecord
    {
        std::string language;
        int lesson = 0;
        // 0 for a record of the whole lesson (it never opened or got stuck before a task).
        int taskId = 0;
        std::string type;
        Outcome outcome = Outcome::passed;
        std::string reason;
        std::string screenshot;
        // The task's type has no behaviour at all (the final screen): the error screen is its own
        // screen and the player passes through it, so it passes without ending Done.
        bool errorScreenIsItsOwn = false;
        // A media scene: it has played to its end once viewed.
        bool endsWhenViewed = false;
        // A mini-game with no game for this platform: ending at once as not finished is its
        // expected end.
        bool endsNotFinished = false;
        // A web page that loaded and, not finishing itself, was left by the bar's forward button.
        bool pageLeftByForward = false;
        // The run names it as an error task (--autotest-error-tasks): a screen that its own
        // rules let quit with the error dialog (a dummy task, a bubble without a picture)
        // passes when it does.
        bool quitExpected = false;
        // A wizard story: its end goes home instead of on through the lesson.
        bool wizard = false;
        // The task's own save said Done as it was left. A task left without a reward sequence
        // (a preroll) is saved and stopped in one frame, so its screen is never seen Done.
        bool savedDone = false;
        std::vector<CheckFailure> checks;
        // The pictures the lesson names for it that some look at it, or a watch between the
        // looks, saw drawn (a dragged picture goes once dropped, a slide's comes later, a
        // story's viewport passes over it): those are not missing.
        std::vector<std::string> picturesDrawn;
        // The pictures the lesson names for it, read from the lesson once (`picturesRead`), and
        // when they were last watched for between the looks (the run's clock).
        std::vector<std::string> pictures;
        bool picturesRead = false;
        double lastPictureWatch = -1000.0;
        // Screen checks taken of it, and the frame time of the last.
        int checksTaken = 0;
        double lastCheck = -1000.0;
        // When it was first shown, and whether its unmarked look-over shot was saved.
        double shownAt = 0.0;
        bool seenShotSaved = false;
        // The shot saved so far caught the top bar passing over the screen after a new score:
        // a later look with the bar away replaces it.
        bool seenShotProvisional = false;
    };

    // The longest wait for a catalogue, a lesson to open, or the lesson scene to move on
    // without a new task (beyond the task limit); a task that timed out and still shows after
    // `leaveWait` is left for the next one; the catalogue stands `catalogueSettle` before the
    // run reads it.
    static constexpr float catalogueWait = 90.0f;
    static constexpr float leaveWait = 10.0f;
    static constexpr float catalogueSettle = 1.0f;
    static constexpr float lessonOpenWait = 120.0f;
    static constexpr float stuckMargin = 60.0f;
    static constexpr float tapRepeat = 3.0f;
    // Seconds the result screen is given to count its star before the hand goes home anyway.
    static constexpr float resultCountWait = 15.0f;
    // A dialog open this long during a lesson is answered with its first button.
    static constexpr float dialogAnswerDelay = 1.0f;
    // The screen checks look at a task or screen when the hand is about to press, at most this
    // many times and this many seconds apart.
    static constexpr int checksPerScreen = 3;
    static constexpr float checkGap = 1.5f;
    // A task the hand never waits on (a story playing by itself) is shot for the look-over this
    // long after it was shown.
    static constexpr float seenShotDelay = 3.0f;
    // Between the looks, the pictures not yet seen drawn are watched for this many seconds apart.
    static constexpr float pictureWatchGap = 0.25f;

    // The lessons of the language, of `only` when it is not empty, that a child of the current
    // level can reach (published, shown at this level and app version, not system or synthetic;
    // a group's lessons included) and that no task record of `played` belongs to.
    static std::vector<int> ReachableNotPlayed(const std::vector<std::shared_ptr<Lesson>>& lessons,
                                               std::string_view language, const std::vector<int>& only,
                                               const std::vector<TaskRecord>& played);

    // The first-run wizard's answer of the run: a child of this age, in the stored language
    // (WizardLanguage), or in wizardLanguage when none is stored.
    static constexpr std::string_view wizardAge = "6";
    static constexpr std::string_view wizardLanguage = "en";
    static std::string WizardLanguage();
    // Raised while the start-up waits behind a screen other than home (at most once per
    // tapRepeat): the shell answers the first-run wizard's open step with the age and the
    // language and sets `answered`.
    static inline engine::Signal<std::string_view /*age*/, std::string_view /*language*/, bool& /*answered*/>
        wizardAnswerRequested;
    // Parses "101,102" (empty or malformed items refused: false).
    static bool ParseLessons(std::string_view text, std::vector<int>& lessons);
    // Parses "120:5,121:3" (lesson:task; malformed items refused: false).
    static bool ParseTaskList(std::string_view text, std::vector<std::pair<int, int>>& tasks);
    // After a language switch the run plays the server's catalogue of the new language, not the
    // one in memory before it (the preloaded one): ready once that catalogue was fetched
    // (`fetched`, the language of the last fetch) and has stood `settled` seconds.
    static bool CatalogueReady(std::string_view language, std::string_view fetched, double settled);
    // Whether a task that shows the error screen in place of its own has no screen yet: true for
    // a type with a behaviour of its own, unless the run expects that task's error screen (a
    // type whose screen template the app does not have, named in the expected tasks); a type
    // without a behaviour has the error screen as its own.
    static bool ShowsNoScreenYet(const Task& task, bool expected);
    // What an error task's screen says was refused (its message), or its title.
    static std::string ErrorTaskMessage(const Task& task);
    // Records for the error tasks of the lesson that no record of `played` holds (a refused
    // task the lesson's navigation never showed): failed unless expected.
    static std::vector<TaskRecord> UnshownErrorTasks(const Lesson& lesson, std::string_view language,
                                                     const std::vector<TaskRecord>& played,
                                                     const std::vector<std::pair<int, int>>& expected);
    // The pictures the lesson document names for its task `taskId`: the file names of every
    // "raster" under the task's "data" but its thumbnail (and, for the positioned answer
    // buttons, the answers'), each once, in document order; none for an unjumble task shown as
    // a code lock, and none when the document does not parse or holds no such task.
    static std::vector<std::string> TaskPictures(std::string_view lessonJson, int taskId);
    // `named` without the pictures that only answers left out of play name: those of `all` (the
    // task's answers) that no answer of `kept` names, by file name. The pairs game keeps 4 to
    // 10 of its answers by the child's level, picked at random.
    static std::vector<std::string> PicturesOfAnswersInPlay(std::vector<std::string> named,
                                                            const std::vector<Answer>& all,
                                                            const std::vector<Answer>& kept);
    // Notes `drawn` among the pictures seen drawn of the record and drops its failures for those
    // pictures: one drawn at any moment of the task is not missing.
    static void NotePicturesDrawn(TaskRecord& record, const std::vector<std::string>& drawn);
    // A screenshot's name for the task or screen, without its ending: "en_L102_T4_find_words".
    static std::string ShotName(const TaskRecord& record);
    // A task change, the loading indicator or the navigation bar's change to a new arrangement
    // is running: what shows is not a screen to look at.
    static bool ScreenOnItsWay();
    // The information or result screen now shown (none: another screen).
    static const DisplayLessonScreen* LessonScreenShown();
    // The result screen's star still counts the lesson's stars into its score.
    static bool ResultStarCounting();
    // The result screen's counted star stands whole in the middle for its short hold before it
    // leaves: the screen is checked and shot then, not only at the hand's press.
    static bool ResultStarStanding();
    // The lesson's navigation bar is still changing its buttons to a new arrangement.
    static bool NaviBarStillChanging();
    // The web page of the task object (none: no page) has loaded but drawn nothing yet.
    static bool WebPageStillBlank(const engine::Object* taskObject);
    // A verse board under the task object (none: no board) is still flying its letters out of
    // their cells.
    static bool LettersStillFlying(const engine::Object* taskObject);
    // Parses "en,ru".
    static bool ParseLanguages(std::string_view text, std::vector<std::string>& languages);
    // What the report adds to a task that passed short of Done: "viewed" for one that only
    // plays (a media scene or a menu viewed to its end, a web page left by the forward
    // button), empty otherwise.
    static std::string PassNote(const TaskRecord& record, int lastStatus);
    // The status a task is judged by as it is left: Done when its save said so, else the
    // status its screen last showed (`TaskResult::Status` as int).
    static int LeftStatus(const TaskRecord& record, int lastStatus);

    // The visits of a lesson's start (its information screen) during one play of it: a lesson
    // whose forward keeps coming back to its start is given up after maxLessonEntries.
    struct LessonEntries
    {
        int count = 0;
        bool shown = false;
        // Notes whether the information screen shows now: true once the lesson was entered
        // more than maxLessonEntries times.
        bool Note(bool infoShown);
    };
    static constexpr int maxLessonEntries = 3;

    void Configure(Options value) { options = std::move(value); }
    bool Finished() const { return finished; }
    // A task of a type that has a screen failed, or a reachable lesson was not played.
    bool Failed() const;
    const std::vector<TaskRecord>& Records() const { return records; }
    // The task types met only as "no screen yet", sorted.
    std::vector<std::string> TypesWithoutScreen() const;
    // The report: one line per record (one per check failure of a record that passed
    // otherwise), the reachable lessons not played in each language, then the types without a
    // screen and the totals.
    std::string ReportText() const;
    // One line per failure, tab-separated: language, lesson, task (its id, or the screen's
    // type), type, kind ("play", "no-screen", "not-played" or a check's kind), object, what was
    // seen. The first six name the failure the same way from run to run; a shared check failure
    // stands as lesson 0, task and type "shared".
    std::string FailureTable() const;
    // The record the screen checks would look at now (the task shown, or the home, lesson
    // information, result, settings or first-run screen), created for a screen when missing; npos when
    // nothing is checked now.
    std::size_t CheckedRecord();
    // Checks the frame just drawn for the record: after the end of the frame.
    void CheckScreen(std::size_t recordIndex);
    // Saves the record's unmarked look-over shot once, when the run asks for them. What a child
    // sees most of the time is the screen at rest: a shot that caught the top bar or an
    // achievement popup passing over it is kept only until a look finds them away (the popup
    // leaves within its few seconds; a task left before keeps the shot it has).
    void SaveSeenShot(std::size_t recordIndex, const engine::Texture& frame);
    // The look-over shot taken now would be the record's last.
    static bool SeenShotFinal(const TaskRecord& record);
    // An achievement popup is on screen or waits for its turn to slide in.
    static bool AchievementPopupPassing();
    // Taps a popup passing over a screen whose look-over shot is still due away, as a child may,
    // so that the shot can show the screen before the hand has played it: true when it did.
    static bool TapPopupAwayForTheLookOver(const TaskRecord& record);
    std::filesystem::path SeenShotFile(const TaskRecord& record) const;
    // The frame as drawn, or null without pixels to read (no OpenGL context). The frame it is
    // read in is left out of the frame-time log.
    std::shared_ptr<engine::Texture> CaptureFrame();
    // The world's frame under way does not count among the drawn frames' times (FrameTimeLog).
    void LeaveFrameOutOfTheLog();
    // The pictures the lesson names for the record's task while that task is the one shown (on
    // the way to the next task the frame may show that one's); none for a screen.
    std::vector<std::string> PicturesToLookFor(TaskRecord& record) const;
    // Every pictureWatchGap seconds, notes which of the record's pictures not yet seen drawn the
    // frame drew: a picture shown only for a while between two looks counts as drawn.
    void WatchPictures(std::size_t recordIndex);

    void Start() override;
    void Update() override;

private:
    enum class Phase
    {
        waitHome,
        switchLanguage,
        waitCatalogue,
        openLesson,
        inLesson,
        leaveLesson,
        settingsScreen,
        privacyPage,
        done,
    };

    void Enter(Phase next);
    void StepWaitHome();
    void StepSwitchLanguage();
    void StepWaitCatalogue();
    void StepOpenLesson();
    void StepInLesson();
    void StepLeaveLesson();
    void NextLesson();
    // Notes the reachable lessons of the language that no task was played of, and moves on to
    // the next language.
    void EndLanguage();
    // Opens the settings screen from home, has it checked once it stands still and leaves it by
    // its Home button; a screen that does not open or does not close fails its record.
    void StepSettingsScreen();
    void EnterPrivacyPage();
    // Shows the privacy page in the app, fills in a name and saves it through the page's own
    // button: passed when the name came back through the page's bridge.
    void StepPrivacyPage();
    void EndPrivacyPage(Outcome outcome, std::string reason);
    void Finish();
    void TapLessonIcon(Lesson& lesson);
    // Closes the record of the task being watched with what its screen showed last.
    void CloseCurrentTask(std::string_view reasonIfNotDone);
    void AnswerDialog();
    // Plays a loaded web-page task through its page.
    void PlayWebPage(const engine::Object* taskObject);
    void RecordLesson(Outcome outcome, std::string reason);
    void TakeScreenshot(std::size_t recordIndex);
    engine::Routine ScreenshotIe(std::size_t recordIndex, std::filesystem::path file);
    double Now() const;
    void RequestCheck(bool wizard = false);
    engine::Routine CheckIe(std::size_t recordIndex);
    engine::Routine SeenShotIe(std::size_t recordIndex);
    std::size_t ScreenRecord(std::string_view type, int lesson);
    // Adds the missing pieces logged since the last look to the record.
    void TakeMissingPieces(std::size_t recordIndex);
    void AddCheckFailures(std::size_t recordIndex, std::vector<CheckFailure> failures,
                          const engine::Texture* frame, std::span<const ScreenFinding> findings);

    Options options;
    Phase phase = Phase::waitHome;
    double phaseStart = 0.0;
    // When the result screen last counted its star, seconds on the run's clock.
    double resultCountedAt = 0.0;
    double lastTap = -1000.0;
    double lastProgress = 0.0;
    std::size_t languageIdx = 0;
    std::vector<int> lessonQueue;
    std::size_t lessonIdx = 0;
    int currentLesson = 0;
    // The task being watched: its record index, or npos.
    std::size_t currentRecord = static_cast<std::size_t>(-1);
    double dialogSince = -1.0;
    std::string dialogReason;
    int lastStatus = 0;
    // The web-page task behaviour whose page was asked to play itself (its instance id).
    int webPagePlayed = 0;
    // Frame-time seconds a loaded page is shown before it is played.
    static constexpr double webPagePlayDelay = 1.0;
    // The settings screen's record of this language (npos before it is opened), and whether its
    // Home button was pressed.
    std::size_t settingsRecord = static_cast<std::size_t>(-1);
    bool settingsLeft = false;
    // How long the settings screen stands before it is looked at, and the longest wait for it
    // to open or to close.
    static constexpr float settingsSettle = 1.0f;
    static constexpr float settingsWait = 20.0f;
    // A page that has not said "done" this long after its play-through was asked for is left by
    // the bar's forward button, as a child leaves a page that needs nothing more.
    static constexpr double webPageForwardDelay = 6.0;
    double webPagePlayedAt = 0.0;
    // The privacy page's record of this language (npos before it is shown), how often the run
    // gave it a name, and the stored name it replaces for the run.
    std::size_t privacyRecord = static_cast<std::size_t>(-1);
    int privacyTries = 0;
    std::string savedRealname;
    // Real seconds since start-up when the privacy page was shown, and the longest wait for it.
    double privacyShownAt = 0.0;
    static constexpr float privacyPageWait = 20.0f;
    bool timedOut = false;
    bool finished = false;
    std::vector<TaskRecord> records;
    // Per language, the reachable lessons that were not played.
    std::vector<std::pair<std::string, std::vector<int>>> notPlayed;
    std::unique_ptr<MissingPieceWatch> missingPieces;
    // The language whose server catalogue was fetched last, and when.
    std::string fetchedCatalogue;
    double fetchedAt = 0.0;
    double timedOutAt = 0.0;
    // Tasks of this visit of the lesson left for the next one because they hung.
    int tasksSkipped = 0;
    // The task last left because it hung (its id, 0 none): while it still shows, on its way
    // out, it gets no second record.
    int stuckTaskId = 0;
    LessonEntries lessonEntries;
    bool checkPending = false;
    // A check was asked for while the navigation bar was still changing.
    bool checkWhenBarSettles = false;
    // The first-run wizard is checked on the frame before it is answered.
    bool wizardChecked = false;
    int checkShots = 0;
};

} // namespace pelluvia
