#pragma once

#include "engagement/DeepLinkFragment.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class LessonIconController;
class Lesson;

// The deep-link handler on the root object: turns a link fragment ("stage/ru-ru/level1/96/1546",
// see DeepLinkFragment) into navigation. It waits until the start-up has reached the home screen
// and an age is known (or no wizard screen is open to ask for one), switches the server at once
// when the link names another one, asks the user with a dialog that shows the lesson's icon (or
// lists the lessons, or names the language and level), then switches language and level,
// downloads a missing lesson and opens the lesson (and its task) through PelluviaController's
// loaders, or goes home and scrolls to the lesson. A lesson that cannot be shown gets an alert
// naming the reason; nothing opens then. While a link is handled or its target opened, further
// links are dropped.
//
// What only the app shell can do it asks through the signals below (no subscriber: the start-up
// never counts as reached, no refresh runs, nothing is cleaned or wiped); the pending jump goes
// to the root component through LessonPlayerEvents::jumpTargetChanged. Everything runs in
// routines of this component over the following frames; main thread only.
class DeepLinkCtrl final : public engine::Component
{
public:
    // What the handler needs to know of the root component.
    struct AppProgress
    {
        // The start-up has opened its first screen (Main.didMainStartCompletedWithHome).
        bool startedWithHome = false;
        // The root component's catalogue refresh runs (Main.TryToUpdateLessonsJsonCo).
        bool catalogueRefreshRunning = false;
        // A screen of the first-run wizard is open and the child's age is still to come from it.
        // Without such a screen no age is awaited: the link is followed over the home screen.
        bool ageAwaited = false;
    };

    // ---- asked of the app shell ----
    static inline engine::Signal<AppProgress&> appProgressAsked;
    // Start the root component's catalogue refresh of `language` (missingOldJson, force,
    // jumpTs) as its running refresh (Main.DoTryToUpdateLessonsJsonIe); `done` comes exactly
    // once with whether the catalogue was refreshed.
    static inline engine::Signal<bool, bool, std::string_view, std::uint64_t, std::function<void(bool)>>
        catalogueRefreshAsked;
    // Clear the screen before a language switch (Main.CleanScene).
    static inline engine::Signal<> sceneCleanRequested;
    // Wipe all downloaded content before a server switch (ClearContent::ClearAllAssets(false)).
    static inline engine::Signal<> allAssetsClearRequested;

    static constexpr int refreshWaitFrames = 500;
    static constexpr int refreshWaitFramesFromWeb = 7777;
    static constexpr int lookupWaitFrames = 200;
    // Seconds the server-switch notice shows before the switch.
    static constexpr float serverSwitchDelay = 0.4f;

    // Takes the link fragment (the part after "#", with or without it). isSystemScene: a system
    // lesson opened without dialogs; isExDeepLink: the link came from outside (analytics event
    // "DeepLink"); withoutDialogs: the target opens without asking. Dropped without a message
    // while a link is handled or opened. Returns at once.
    void Goto(std::string_view hash, bool isSystemScene, bool isExDeepLink, bool withoutDialogs);
    void Goto(std::string_view hash) { Goto(hash, false, false, false); }
    // Stops both stages, hides the small loading indicator and shows home again.
    void StopCoroutineGoto();
    // A link is being handled or its target opened.
    bool IsBusy() const { return gotoCo.IsRunning() || goto2Co.IsRunning(); }

    void Awake() override;

    // What the confirmation names a linked task by, in `language`: its kind's name (the
    // translation of its thumbnail alias), or, for a kind with no name of its own (the generic
    // alias, which reads "Task" and would give "Task: Task"), its number `taskId` in the lesson.
    static std::string TaskName(std::string_view taskType, std::int32_t taskId, std::string_view language);

    // Set false when the opening starts; the home loader and the lesson scene set it true when
    // they have arrived.
    bool isGotoComplete = false;
    bool withoutDialogs = false;
    // The "file_ts" of the last parsed link, 0 without one; handed to the catalogue refresh.
    std::uint64_t jumpTimestamp = 0;
    // The lesson numbers of the last parsed link.
    std::vector<std::int32_t> lessonsList;

    // The last call received (handled or dropped) and the number of calls.
    std::string lastHash;
    bool lastIsSystemScene = false;
    bool lastIsExDeepLink = false;
    bool lastWithoutDialogs = false;
    int gotoCount = 0;

private:
    // One handling's state, shared with its callbacks.
    struct Handling
    {
        DeepLinkFragment link;
        bool isUpdateServer = false;
        bool updateLanguage = false;
        bool updateLevel = false;
        bool isSystemScene = false;
        std::vector<engine::Handle<LessonIconController>> iconsCtrls;
        engine::Handle<LessonIconController> iconController;
        std::string taskType;
        bool found = false;
        bool published = false;
        bool visible = false;
        std::string dialogTitle;
        std::string dialogDescription;
        std::vector<std::string> btnNames;
    };
    // The lookup's answer: success, task type, icon; with the findings.
    struct Lookup
    {
        bool success = false;
        std::string taskType;
        engine::Handle<LessonIconController> icon;
        bool found = false;
        bool published = false;
        bool visible = false;
    };

    engine::Routine GotoIe(std::string hash, bool isSystemScene, bool isExDeepLink);
    engine::Routine LessonDialogIe(std::shared_ptr<Handling> h);
    void GetLessonAndIconCtrl(const std::string& language, int levelOfDiff, int lessonNum, bool isGetTaskType,
                              std::function<void(Lookup)> callback);
    void ShowErrorDialog(const Handling& h);
    void ShowConfirmation(std::shared_ptr<Handling> h);
    void ShowLanguageLevelDialog(std::shared_ptr<Handling> h);
    // The lesson dialog's "GoTo" for one lesson: the dialog tells of the opening.
    void Goto1(const Handling& h);
    void StartOpening(std::shared_ptr<Handling> h, engine::Handle<LessonIconController> icon,
                      bool isNewLessons);
    engine::Routine Goto2Ie(std::shared_ptr<Handling> h, engine::Handle<LessonIconController> icon,
                            bool isNewLessons);
    engine::Routine WaitCatalogueRefreshIe(int frames);
    std::string SwitchLines(const Handling& h) const;

    engine::RoutineHandle gotoCo;
    // Also marks the wait for a download the opening started.
    engine::RoutineHandle goto2Co;
};

} // namespace pelluvia
