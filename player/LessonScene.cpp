/*
 * Runs one lesson from creation to departure: it finds the lesson and its stored result, loads the
 * JSON, and then swaps lesson information, tasks and result screen in and out under one scene
 * object. Other parts reach it through events connected once per scene, some of them questions
 * answered by filling the struct passed in. Screens and tasks change in routines whose handles are
 * kept so that leaving can stop them. Every change goes through CleanupTask, which saves before it
 * destroys, so the lesson's current task index must stay untouched until that has run.
 */
#include "player/LessonScene.h"

#include "app/AppRoot.h"
#include "app/AppStateController.h"
#include "app/BackController.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/BackgrdMusicController.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/CurrentTask.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "content/TaskBehaviour.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "player/INaviBar.h"
#include "player/LessonNavigation.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScoreStars.h"
#include "player/LessonScreenEvents.h"
#include "player/NaviBar.h"
#include "player/PauseMenuScript.h"
#include "player/RewardSequenceEvents.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScorePanel.h"
#include "scores/Scores.h"
#include "scores/StarScorePanel.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"
#include "storage/TextureUtils.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HintsPanelView.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/MessageBox.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <charconv>

namespace pelluvia
{

namespace
{

using Status = TaskResult::Status;

const engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color yellow{1.0f, 0.92f, 0.016f, 1.0f};

// The loading bar in its hidden variant: it blocks input while the screen stays visible.
void ShowLoadingIndicator(bool hidden = true)
{
    PelluviaController::ShowLoadingIndicator(hidden);
}

void HideLoadingIndicator()
{
    PelluviaController::HideLoadingIndicator();
}

LessonNavigation* Navigation()
{
    return PelluviaController::_LessonNavigation.Get();
}

Scores* LanguageScores()
{
    return Scores::currLangScores;
}

// Does nothing while no score object exists for the current language, so callers need no check of
// their own.
void AddToStarTotal(int points)
{
    if (Scores* scores = LanguageScores())
        scores->SetCurrentLangTotalScore(scores->CurrentLangTotalScore() + points);
}

bool PauseMenuExists()
{
    return engine::Instance::Resolve(PelluviaController::pauseMenuScript.RawSlot()) != nullptr;
}

// Keeps log lines short when they quote received JSON. The cut is made in bytes, so a multi-byte
// character at the edge can be split; use it for log text, not for display.
std::string Head(const std::string& text)
{
    return text.substr(0, std::min<std::size_t>(text.size(), 200));
}

} // namespace

// ---- creation and destruction ----

LessonScene* LessonScene::Get()
{
    return PelluviaController::_LessonScene.Get();
}

// The global handle is set before the creation steps run, because code they reach finds the scene
// through Get().
LessonScene* LessonScene::CreateInstance(engine::Object& parentTrf, bool isSystemLesson)
{
    engine::Object& object = parentTrf.GetWorld().CreateObject("LessonScene", &parentTrf);
    object.SetLocalPosition({0.0f, 0.0f, 0.0f});
    LessonScene& scene = object.AddComponent<LessonScene>();
    PelluviaController::_LessonScene = &scene;
    scene.RunCreationSteps(isSystemLesson);
    return &scene;
}

// The order matters: CleanupTask saves the running task through the current lesson result, the
// scores and the navigation, so these may be dropped only after it. Resetting the result first
// would leave the last task unsaved. With no scene the call does nothing, so it can be repeated.
void LessonScene::DestroyInstance(bool cleanFlags)
{
    LessonScene* scene = Get();
    if (!scene) return;
    if (cleanFlags && scene->lesson) scene->lesson->showCantReadHiddenTasks = false;
    scene->CleanupTask(false);
    Scores::SaveScoreJsonToLocal(std::nullopt, false);
    LessonResult::currentLessonResult.reset();
    TaskUtils::DestroyTrf(&scene->GetObject());
    PelluviaController::_LessonScene.Reset();
    PelluviaController::pauseMenuScript.Reset();
    LessonNavigation::DestroyInstance();
    PelluviaController::_LessonNavigation.Reset();
    PelluviaController::_NavigationBar.Reset();
    LessonInPlay::Set(nullptr);
}

// The callback holds a handle and not the bare pointer, so a state change that arrives after the
// scene has gone finds null and is ignored.
void LessonScene::OnEnable()
{
    const engine::Handle<LessonScene> self(this);
    appStateSubscription = AppStateController::SubscribeOnAppStateChange(
        [self](bool isBackground)
        {
            if (LessonScene* scene = self.Get()) scene->OnApplicationStateChange(isBackground);
        });
}

// A value of -1 means not subscribed. Setting it again here keeps a second disable from
// unsubscribing an id that is no longer this scene's.
void LessonScene::OnDisable()
{
    if (appStateSubscription >= 0) AppStateController::UnsubscribeOnAppStateChange(appStateSubscription);
    appStateSubscription = -1;
}

// The check protects a successor: when the lesson is rebuilt, the global handle may already point
// to the new scene by the time the old one is destroyed.
void LessonScene::OnDestroy()
{
    if (PelluviaController::_LessonScene.Get() == this) PelluviaController::_LessonScene.Reset();
}

// Requests are connected before anything is loaded, so questions raised during creation get an
// answer. CheckLessonResult reports true just for a result read from its file; one already in
// memory or newly created must not be counted into the star total further down.
void LessonScene::RunCreationSteps(bool isSystem)
{
    isSystemLesson = isSystem;
    lesson = Lesson::GetCurrent();
    LessonInPlay::Set(lesson);
    ConnectRequests();
    const bool resultRead = CheckLessonResult();
    if (!isSystemLesson)
    {
        isRegularLessonCreated = true;
        ScorePanel::ShowLessonProgressInd(true);
    }
    // A bar left from an earlier lesson is removed here because InitSceneObjects builds or fetches
    // one for this lesson later, once the JSON has arrived.
    if (INaviBar* bar = INaviBar::Get())
    {
        GetWorld().Destroy(bar->GetObject());
        PelluviaController::_NavigationBar.Reset();
    }
    LessonNavigation::DestroyInstance();
    InitializeScene();
    // The result is fetched after InitializeScene, not before, because the jump path can replace
    // the lesson and check its result anew.
    LessonResult* result = LessonResult::currentLessonResult.get();
    // Example: the file holds a result with 12 stars and the score entry for this lesson is 0, so
    // 12 is added to the total. With an entry above 0 the stars count as known and nothing is
    // added.
    if (resultRead && result && lesson && LanguageScores() &&
        LanguageScores()->GetLessonScoresAndIsDoneForCurrLevel(lesson->number).score == 0)
    {
        // A result file the score file does not know yet: its stars join the total once.
        result->SaveToLocal();
        AddToStarTotal(result->score);
        if (StarScorePanel::IsInstance())
            StarScorePanel::Instance()->SetScoreText(Scores::TotalScores(), false);
    }
    if (lesson) LessonResult::CheckTasksVers(lesson.get());
}

// The flag keeps the handlers single. Connected twice, one diamond event would add its score to
// the task twice.
void LessonScene::ConnectRequests()
{
    if (requestsConnected) return;
    requestsConnected = true;
    // The asker's struct is filled in place while the event is raised, so the answer is ready when
    // Raise returns. Fields whose source does not exist at the moment, such as those of the bar,
    // keep the values the asker gave them.
    TaskScreenEvents::sceneAsked.Subscribe(*this,
                                           [this](TaskScreenEvents::Scene& scene)
                                           {
                                               scene.exists = true;
                                               scene.taskIdxPrev = taskIdxPrev;
                                               scene.isPrevResultScene = isPrevResultScene;
                                               if (const LessonNavigation* navigation = Navigation())
                                                   scene.isCheckDone = navigation->isCheckDone;
                                               if (const INaviBar* bar = INaviBar::Get())
                                               {
                                                   scene.naviBarExists = true;
                                                   scene.naviBarVisible = bar->IsVisible();
                                                   scene.hintButtonPos = bar->HintButtonPos();
                                               }
                                               LessonPlayerEvents::NaviPanelState panel;
                                               LessonPlayerEvents::naviPanelAsked.Raise(panel);
                                               scene.naviPanelShown = panel.exists && panel.shown;
                                           });
    // DoneTasksCount writes the number of counted tasks into starred.count through its reference
    // parameter and returns the done ones, so this single call fills both fields.
    TaskScreenEvents::starredTasksAsked.Subscribe(*this, [this](TaskScreenEvents::StarredTasks& starred)
                                                  { starred.done = DoneTasksCount(starred.count); });
    TaskScreenEvents::checkDoneClearRequested.Subscribe(*this,
                                                        []
                                                        {
                                                            if (LessonNavigation* navigation = Navigation())
                                                                navigation->isCheckDone = false;
                                                        });
    TaskScreenEvents::diamondsEarned.Subscribe(*this,
                                               [this](int score)
                                               {
                                                   if (TaskScript* running = CurrentScript())
                                                       running->AddTaskAdditionalScore(score);
                                               });
    // An id is kept once however often its content fails to open; the list is handed to whoever
    // raises playerAsked.
    TaskScreenEvents::contentNotOpened.Subscribe(
        *this,
        [this](int taskId)
        {
            if (std::find(unopenedTaskIds.begin(), unopenedTaskIds.end(), taskId) == unopenedTaskIds.end())
                unopenedTaskIds.push_back(taskId);
        });
    // The automatic test has left a task that quit: the result screen's hand, which taps the
    // first undone task's star in the test, leaves it alone rather than building it again.
    TaskScreenEvents::taskQuit.Subscribe(*this,
                                         [this](const Task& quit)
                                         {
                                             if (Settings::AutoTest())
                                                 notDoneTasksAutoTestList->try_emplace(quit.taskId,
                                                                                       quit.type);
                                         });
    TaskScreenEvents::showLessonInfoRequested.Subscribe(*this,
                                                        [this] { ShowLessonInfo(TransitionMode::Norm); });
    TaskScreenEvents::showResultRequested.Subscribe(*this, [this] { ShowResult(TransitionMode::Norm); });
    TaskScreenEvents::saveTaskScoreToTotalRequested.Subscribe(*this,
                                                              [](Task& task) { SaveTaskScoreToTotal(task); });

    LessonScreenEvents::playerAsked.Subscribe(*this,
                                              [this](LessonScreenEvents::Player& player)
                                              {
                                                  player.showingLessonInfo = ShowingLessonInfo();
                                                  player.showingResult = ShowingResult();
                                                  LessonPlayerEvents::NaviPanelState panel;
                                                  LessonPlayerEvents::naviPanelAsked.Raise(panel);
                                                  player.naviPanelShown = panel.exists && panel.shown;
                                                  player.lessonSceneActive =
                                                      AppRoot::LastActiveScene() == "LessonScene";
                                                  player.loadingIndicatorActive =
                                                      PelluviaController::IsLoadingIndicatorActive();
                                                  if (const INaviBar* bar = INaviBar::Get())
                                                  {
                                                      player.naviBarExists = true;
                                                      player.fwdButtonEnabled = bar->IsFwdButtonEnabled();
                                                      player.homeButtonDefPos = bar->HomeButtonDefPos();
                                                  }
                                                  if (const LessonNavigation* navigation = Navigation())
                                                  {
                                                      player.isReplay = navigation->isReplay;
                                                      player.hasRelevantTask = navigation->HasRelevantTask();
                                                  }
                                                  player.lastAllAdditionalScore = lastAllAdditionalScore;
                                                  player.lessonStartTime = lessonStartTime;
                                                  player.unopenedTasks = unopenedTaskIds;
                                                  // Cleared first because the ids are appended, and a
                                                  // struct used for a second question would otherwise
                                                  // list them twice.
                                                  player.notDoneTasksAutoTest.clear();
                                                  for (const auto& [taskId, type] : *notDoneTasksAutoTestList)
                                                      player.notDoneTasksAutoTest.push_back(taskId);
                                              });
    LessonScreenEvents::lessonRebuildRequested.Subscribe(*this,
                                                         [this]
                                                         {
                                                             // The parent and the system flag are read before
                                                             // DestroyInstance, which takes down the scene this
                                                             // handler belongs to. After that call no member may
                                                             // be used, hence the local copies.
                                                             engine::Object* parent = GetObject().Parent();
                                                             const bool isSystem = isSystemLesson;
                                                             DestroyInstance(false);
                                                             if (parent) CreateInstance(*parent, isSystem);
                                                         });
    RewardSequenceEvents::updateScoreAndPanelsRequested.Subscribe(
        *this, [this](TaskScript& screen, bool isAnimate, bool forceNotShow)
        { UpdateScoreAndPanels(&screen, isAnimate, forceNotShow); });
    // Second half of the start that DoStartTask leaves pending. The index is taken and set to -1
    // before loading begins, so a further signal does not load the task again. A scene that is
    // being left ignores the signal. When a reward is shown, loading waits one second.
    LessonPlayerEvents::transitionPartEnded.Subscribe(
        *this,
        [this](bool isShowReward)
        {
            if (pendingTaskIdx < 0 || isLeaving) return;
            const int taskIdx = pendingTaskIdx;
            pendingTaskIdx = -1;
            LessonPlayerEvents::transitionOverlayActivateRequested.Raise();
            doLoadingTaskCo = StartRoutine(DoLoadingTask(taskIdx, false, isShowReward ? 1.0f : 0.0f, true));
        });
}

// Decides where the lesson's result comes from. A stored file gives true. Without one, a known
// score below 1 leads to a new empty result, while a score of, say, 7 means that progress exists
// without its details, so the child is asked. Until the answer comes there is no current result,
// and code that runs meanwhile must allow for null.
bool LessonScene::CheckLessonResult()
{
    if (!lesson || LessonResult::currentLessonResult) return false;
    if (LessonResult::ReadFromLocalByLesson(lesson->number)) return true;
    // Kept in a member because ResultDialogClick needs it later to take these stars off the total.
    lastCurrLessonScore =
        LanguageScores() ? LanguageScores()->GetUniversalScoreByLessonNum(lesson->number) : 0;
    Dbg::Log("Lesson CreateObj  currLessonScore = " + std::to_string(lastCurrLessonScore), green, false);
    if (lastCurrLessonScore < 1 || Settings::LoadAllFromWeb())
    {
        isCreateNewResult = true;
        LessonResult::CreateNewLessonResult(lesson->number, nullptr, nullptr, u"");
        return false;
    }
    DialogM::Show("info", Localization::Translate("NoLessonResult"),
                  Localization::Translate("NoLessonResultDescription"),
                  {Localization::Translate("ReplayLesson"), Localization::Translate("Cancel")}, true);
    const engine::Handle<LessonScene> self(this);
    DialogM::SubscribeToButtonClick(
        [self](int buttonId)
        {
            if (LessonScene* scene = self.Get()) scene->ResultDialogClick(buttonId);
        });
    return false;
}

// Button numbers follow the order of the labels given to DialogM::Show: 0 replays, 1 cancels and
// goes home. Other numbers just close the dialog.
void LessonScene::ResultDialogClick(int btnId)
{
    if (btnId == 0 && lesson)
    {
        const int total = LanguageScores() ? LanguageScores()->CurrentLangTotalScore() : 0;
        // Example: with a total of 50, of which this lesson gave 7, the replay starts from 43, so
        // that earning the stars again does not count them twice.
        const int difference = total - lastCurrLessonScore;
        Dbg::Log("ResultDialogClick  CurrentLangTotalScore = " + std::to_string(total) + " - " +
                     std::to_string(lastCurrLessonScore) + " = " + std::to_string(difference),
                 green, false);
        // The lesson starts from nothing: the stars it had leave the total, as logged.
        if (Scores* scores = LanguageScores()) scores->SetCurrentLangTotalScore(difference);
        if (StarScorePanel::IsInstance())
            StarScorePanel::Instance()->SetScoreText(Scores::TotalScores(), true);
        LessonResult::CreateNewLessonResult(lesson->number, nullptr, nullptr, u"");
        isCreateNewResult = true;
    }
    else if (btnId == 1)
    {
        if (LessonNavigation* navigation = Navigation())
            navigation->GoHome();
        else
            PelluviaController::LoadHome(false);
    }
    DialogM::Destroy();
}

// Takes one of two ways. A pending link, with a lesson number set and a task id of 0 or more, goes
// through JumpToTask; otherwise the lesson opens normally through OnLessonJson. Both clear the
// link target for the other listeners, so that the same link is not followed again.
void LessonScene::InitializeScene()
{
    ShowLoadingIndicator();
    LessonPlayerEvents::JumpTarget target;
    LessonPlayerEvents::jumpTargetAsked.Raise(target);
    if (target.jumpToLessonNo != 0 && target.jumpToTaskId >= 0)
    {
        // Only the lesson number is cleared at this point. The task id stays in the copy kept in
        // jumpTarget, because JumpToTask needs it after the download and clears it at its end.
        target.jumpToLessonNo = 0;
        LessonPlayerEvents::jumpTargetChanged.Raise(target);
        jumpTarget = target;
        // With a filled catalogue and a lesson the lesson JSON can be read at once. Otherwise the
        // lesson list is fetched first, and LessonsJsonDownloaded continues from there.
        if (Lesson::Count() > 0 && lesson)
            ReadLessonJsonForJump();
        else
            GetLessonsJson(Storage::GetLessonsJsonPath(Settings::Language(), Settings::Level()),
                           Lesson::catalogue.currentNumber);
        // The lesson can still be null here while the list is being fetched, hence the check.
        if (lesson) LessonPlayerEvents::lessonNumberLastChanged.Raise(lesson->number);
        return;
    }
    // The id is handed to the score stars before the target is emptied in the lines that follow;
    // afterwards it would be lost.
    LessonScoreStars::jumpToTaskId = target.jumpToTaskId;
    target.jumpToLessonNo = 0;
    target.jumpToTaskId = 0;
    LessonPlayerEvents::jumpTargetChanged.Raise(target);
    if (!lesson)
    {
        Dbg::LogWarning("No current lesson found, loading lesson list.");
        PelluviaController::LoadHome(false);
        return;
    }
    lesson->isPart = false;
    const engine::Handle<LessonScene> self(this);
    lesson->GetLessonJson(
        [self](std::optional<std::string> json)
        {
            if (LessonScene* scene = self.Get()) scene->OnLessonJson(json);
        });
    if (lesson) LessonPlayerEvents::lessonNumberLastChanged.Raise(lesson->number);
}

// Reached on the normal way, where InitializeScene has made sure there is a lesson. Scene objects
// are built after the parse has succeeded, so neither failure leaves a half-built bar or task
// holder behind. Both failures hide the loading indicator before going home.
void LessonScene::OnLessonJson(const std::optional<std::string>& json)
{
    if (!json || json->empty())
    {
        GoHomeWithMessage("empty json");
        return;
    }
    if (lesson->UpdateFromJson(*json, Lesson::TaskParsing::FullTaskParsing))
    {
        InitSceneObjects();
        StartLesson(false);
        return;
    }
    Dbg::LogWarning("Damaged lesson JSON!!");
    HideLoadingIndicator();
    PelluviaController::LoadHome(false);
}

void LessonScene::GoHomeWithMessage(const std::string& subhint)
{
    // Nothing would leave the loading state here: the child goes home and is told why.
    HideLoadingIndicator();
    PelluviaController::LoadHome(false);
    DownloadScript::DownloadFailedCheckNetworkMessage(subhint, false);
}

// Builds what the screens rely on, and needs a parsed lesson. The task holder must exist before
// StartLesson or a jump, because DoLoadingTask uses it without a null check.
void LessonScene::InitSceneObjects()
{
    // The new navigation has one shared bar. The old one is built by whoever answers the event,
    // and with no answer the handle stays empty, so the setup below runs just for a bar that
    // exists.
    engine::Handle<INaviBar> bar;
    if (PelluviaController::IsNewNavi)
        bar = NaviBar::Instance();
    else
        LessonPlayerEvents::naviBarBuildAsked.Raise(*lesson, GetObject(), bar);
    PelluviaController::_NavigationBar = bar;
    if (INaviBar* built = bar.Get())
    {
        built->SetLesson(lesson);
        if (!PelluviaController::IsNewNavi)
        {
            built->CreateObj(lesson, &GetObject(),
                             {0.0f, -PelluviaController::ScreenHeight, PelluviaController::naviBarPosZ});
            InitPauseMenu();
        }
    }
    LessonNavigation::Instance().Init(lesson, GetObject());
    engine::Object& task = GetWorld().CreateObject("Task", &GetObject());
    task.SetLocalPosition({0.0f, 0.0f, 0.0f});
    task.AddComponent<CurrentTask>();
    // The holder starts inactive because its active state is what ShowingTask reads.
    // CleanupResultInfo or CleanupTask switches it on when a task is about to load.
    task.SetActive(false);
    taskObj = &task;
    Task::LoadTasksViews();
}

// The argument is not used. In the new unloading mode the lesson starts directly; otherwise
// StartLessonIe starts it and purges unused resources around it.
void LessonScene::StartLesson(bool)
{
    if (PelluviaController::unloadUnusedAssetsNewMode())
        DoStartLesson();
    else
        StartRoutine(StartLessonIe());
}

engine::Routine LessonScene::StartLessonIe()
{
    DoStartLesson();
    // What the screen before used is freed before the lesson fills memory, twice: the first
    // purge releases what still held the rest.
    ReleaseUnusedResources();
    co_await engine::WaitSeconds(0.01f);
    co_await engine::NextFrame();
    ReleaseUnusedResources();
}

void LessonScene::ReleaseUnusedResources()
{
    if (engine::Resources* resources = GetWorld().GetSystem<engine::Resources>())
        resources->UnloadUnusedAssets();
}

// Needs a parsed lesson. Score, extra score and done state are read up front, so the start event
// reports them as they were stored, before UpdateScoreAndIsDone recounts them further down.
void LessonScene::DoStartLesson()
{
    lesson->SetIsNew(false);
    lesson->SetIsNewlyPublished(false);
    Lesson::SavePreviouslyPublishedList();
    lessonStartTime = GetWorld().GetTime().time;
    LessonResult* result = LessonResult::currentLessonResult.get();
    const bool isDone = LessonResult::IsDoneOrEmpty(lesson->number);
    const int score = result ? result->score : 0;
    const int additional = result ? result->additionalScore : 0;
    if (!isSystemLesson)
    {
        // A system lesson skips this whole block: it is not remembered as the last lesson and
        // sends no start event. The task id is reset to 0 because no task is open yet.
        Settings::SetLastTaskId(0);
        Settings::SetLastLessonId(lesson->number);
        AppRoot::session.lastActiveTask = 0;
        AppRoot::session.lastActiveTaskType.clear();
        AppRoot::session.lastActiveLesson = lesson->number;
        AppRoot::LessonStarted(lesson->number, lesson->language);
        AnalyticsClient::Properties properties{{"lessonID", std::to_string(lesson->number)},
                                               {"language", lesson->language},
                                               {"level", Settings::LevelOfDifficulty()},
                                               {"lessonScore", score},
                                               {"lessonIsDone", std::string(isDone ? "true" : "false")},
                                               {"additionalScore", additional},
                                               {"teamTag", Lesson::catalogue.currentTag}};
        if (const std::string mrId = lesson->GetMRIdString(); !mrId.empty())
            properties.emplace_back("mrLessonID", mrId);
        AppRoot::SendEvent("startLesson", std::move(properties));
    }
    if (PauseMenuScript* menu = PelluviaController::pauseMenuScript.Get())
    {
        // The menu's key-verse and Bible-story readings belong to the lesson left before.
        for (AudioControlBase* voice : {PelluviaController::voiceOverAudio4KeyVerse.Get(),
                                        PelluviaController::voiceOverAudio4BibleStory.Get()})
            if (voice) voice->StopAudio();
        menu->SetEnabled(false);
    }
    PlayLessonBackgrdMusic(lesson->backgroundMusicName);
    ShowLessonInfo(TransitionMode::Norm);
    lesson->ResetCurrentTask();
    if (result)
    {
        // The recount comes before the panels are refreshed, so that they read the new numbers.
        // The diamond panel is updated even when there is no result.
        result->UpdateScoreAndIsDone(false, false);
        if (StarScorePanel::IsInstance())
        {
            StarScorePanel::Instance()->SetScoreText(Scores::TotalScores(), false);
            StarScorePanel::Instance()->UpdateScore();
        }
    }
    if (DiamondScorePanel::IsInstance()) DiamondScorePanel::Instance()->UpdateScore();
}

// ---- queries ----

bool LessonScene::ShowingTask() const
{
    // The holder's own active flag decides, not whether a task is assigned: DoShow switches the
    // holder off while an information or result screen is up.
    const engine::Object* task = taskObj.Get();
    return task && task->ActiveSelf();
}

bool LessonScene::ShowingLessonInfo() const
{
    const TaskScript* screen = lessonScreen.Get();
    return screen && screen->GetScreenType() == TaskScript::ScreenType::LessonInfo;
}

bool LessonScene::ShowingResult() const
{
    const TaskScript* screen = lessonScreen.Get();
    return screen && screen->GetScreenType() == TaskScript::ScreenType::ResultInfo;
}

// True between the creation of a script and the end of its loading. Lesson screens count too,
// since they are registered as the current script. This differs from isLoadingTask, which covers
// the start sequence from the request on, including the time before a script exists.
bool LessonScene::LoadingTask() const
{
    const TaskScript* screen = CurrentScript();
    return screen && !screen->IsLoaded();
}

engine::Object* LessonScene::TaskObject() const
{
    return taskObj.Get();
}

TaskScreen* LessonScene::GetCurrentTaskScript() const
{
    return lesson ? lesson->CurrentTaskScript() : nullptr;
}

// Null in three cases: no lesson, no running script, or a running screen that is not a TaskScript.
// Callers therefore test the result before use.
TaskScript* LessonScene::CurrentScript() const
{
    return dynamic_cast<TaskScript*>(GetCurrentTaskScript());
}

// Example: of five counted tasks three are done, one is unfinished and one keeps no result;
// allCount becomes 5 and 3 is returned. The count is written on every path, so the caller gets 0
// and not an old value when there is no lesson.
int LessonScene::DoneTasksCount(int& allCount) const
{
    allCount = 0;
    if (!lesson || !lesson->tasks) return 0;
    const std::vector<int> counted =
        Task::GetTaskHasStarIdxs(&*lesson->tasks, lesson->showCantReadHiddenTasks);
    allCount = static_cast<int>(counted.size());
    // Without a current result (a new child before the first task) no task is done; asking for
    // each task's result would warn for every one of them on every frame that counts.
    if (!LessonResult::currentLessonResult) return 0;
    int done = 0;
    for (int idx : counted)
    {
        const Task* task = lesson->GetTaskByIndex(idx);
        if (!task || !task->HasResult()) continue;
        const TaskResult* result = LessonResult::GetTaskResult(task);
        if (result && result->IsDone()) ++done;
    }
    return done;
}

// ---- screens ----

void LessonScene::ShowLessonInfo(TransitionMode transitionMode)
{
    // The handle is kept so that StopShowingScreen can end the routine when the lesson is left in
    // the middle of it.
    doShowCo = StartRoutine(DoShow(false, transitionMode));
}

void LessonScene::ShowResult(TransitionMode transitionMode)
{
    doShowCo = StartRoutine(DoShow(true, transitionMode));
}

void LessonScene::StopShowingScreen()
{
    if (doShowCo.IsRunning()) StopRoutine(doShowCo);
    doShowCo = {};
}

// Replaces the running task or screen with the information or result screen. The steps are: return
// to portrait, start the effect while the old task is still visible, save and destroy that task,
// build the new screen, then run it. Who runs it depends on the navigation: the old one does it
// here or leaves it to the effect, the new one leaves it to HideTransitionScreen.
engine::Routine LessonScene::DoShow(bool isResult, TransitionMode transitionMode)
{
    if (PelluviaController::IsNewNavi) ShowLoadingIndicator();
    if (LessonNavigation* navigation = Navigation()) co_await navigation->ReturnToPortrait();
    // Checked after the wait and not before, because the turn to portrait can last several frames.
    if (!lesson) co_return;
    LessonPlayerEvents::effectsStopRequested.Raise();
    const int taskIdx = lesson->currentTaskIdx;
    LessonPlayerEvents::transitionStarsDestroyRequested.Raise();

    // Held as a handle because the script is used again near the end, after CleanupTask may have
    // destroyed it; Get() then gives null instead of a dangling pointer.
    const engine::Handle<TaskScript> left(CurrentScript());
    const bool fromTask = left && left->GetScreenType() == TaskScript::ScreenType::task;
    // The effect needs a task to slide away from. It is therefore skipped between two lesson
    // screens, in the new navigation, and for a transition mode other than Norm.
    const bool withEffect = fromTask && !PelluviaController::IsNewNavi && bEffTransition &&
                            transitionMode == TransitionMode::Norm;
    if (withEffect)
    {
        // The effect is requested at the end of a frame and given one more frame before
        // CleanupTask, so that the task is still there when the effect begins.
        co_await engine::EndOfFrame();
        LessonPlayerEvents::transitionEffectRequested.Raise(left.Get(), TransitionMode::Norm);
        co_await engine::NextFrame();
    }
    CleanupTask(false);
    // Must follow CleanupTask. BeforeLeavingTask returns early when the current index is -1, so
    // resetting first would skip saving the task.
    if (taskIdx >= 0) lesson->ResetCurrentTask();
    if (engine::Object* task = taskObj.Get())
    {
        // Child 0 is taken each time because the list shrinks as children go. The loop relies on
        // DestroyTrf removing the child from its parent at once.
        while (task->ChildCount() > 0)
            TaskUtils::DestroyTrf(task->GetChild(0));
        task->SetActive(false);
    }

    engine::Handle<TaskScript> screen;
    LessonPlayerEvents::lessonScreenBuildAsked.Raise(GetObject(), isResult, screen);
    lessonScreen = screen;
    // The screen is the lesson's running script while it shows (the task queries read it).
    if (TaskScript* built = screen.Get()) lesson->SetCurrentTaskScript(built);
    // Lesson screens are recorded with task id -1; DoLoadingTask records the real id for tasks.
    BackController::Push(isResult ? BackController::SceneType::LessonResult
                                  : BackController::SceneType::LessonInfo,
                         lesson->number, -1);

    if (!PelluviaController::IsNewNavi)
    {
        // With the effect running, the screen is not started here: the finish request takes the
        // place of RunTaskSafe, so the screen does not begin under the moving overlay.
        if (withEffect)
            LessonPlayerEvents::transitionFinishRequested.Raise(2.0f);
        else if (TaskScript* built = screen.Get())
            built->RunTaskSafe(true);
        co_return;
    }
    // Just the information screen asks for the navigation panel. The script left behind is passed
    // along and may be null by now.
    if (!isResult) LessonPlayerEvents::naviPanelBuildRequested.Raise(GetObject(), left.Get());
    co_await HideTransitionScreen(0.2f);
    co_await engine::NextFrame();
}

// Without the task holder, that is before InitSceneObjects has run, there is nothing to pause.
void LessonScene::SetPauseTask(bool value)
{
    if (!taskObj) return;
    if (TaskScript* screen = CurrentScript()) screen->SetPause(value);
}

void LessonScene::PlayLessonBackgrdMusic(const std::string& lessonMusicName)
{
    // With the force flag set, the music already playing is left alone. Otherwise a name from the
    // lesson is looked up in its audio folder, and an empty name falls back to the music of the
    // lesson's tag.
    if (Settings::HasFlag(PelluviaController::ForceBgMusicFlag) || !lesson) return;
    std::string path;
    if (!lessonMusicName.empty())
        path = lesson->audiosPath + lessonMusicName;
    else
        path = lesson->GetTagProp().bgMusicPath;
    if (BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get())
        music->PlayBackgrdMusicByPath(path);
}

void LessonScene::InitPauseMenu()
{
    // Acts when the pause menu is disabled by its flag, no menu exists and the lesson is not a
    // system one. The bar's pause and the loading indicator are then released here; in other cases
    // both are left as they are.
    if (PauseMenuExists() || isSystemLesson || !Settings::HasFlag("DisablePauseMenu")) return;
    if (INaviBar* bar = INaviBar::Get()) bar->SetPause(false);
    HideLoadingIndicator();
}

// ---- task loading ----

engine::Routine LessonScene::StartTask(int taskIdx, TransitionMode transMode, bool isShowNaviPanelOnDone)
{
    if (AudioControlBase* sound = PelluviaController::soundControl.Get()) sound->UnPauseAudio();
    // A request that arrives while another task is loading is dropped, not queued. The flag is not
    // cleared here, because with an overlay effect the loading goes on after DoStartTask has
    // ended; DoLoadingTask and StopTaskStarting clear it.
    if (!isLoadingTask)
    {
        isLoadingTask = true;
        doStartTaskCo = StartRoutine(DoStartTask(taskIdx, transMode, isShowNaviPanelOnDone));
        while (doStartTaskCo.IsRunning())
            co_await engine::NextFrame();
    }
    doStartTaskCo = {};
}

// Prepares the switch and hands over to DoLoadingTask in one of three ways. The new navigation
// shows its overlay and waits for the loading. The old one with a transition stores the index and
// lets the effect call back. Without a transition, and for system lessons, loading starts
// directly.
engine::Routine LessonScene::DoStartTask(int taskIdx, TransitionMode transMode, bool isShowNaviPanelOnDone)
{
    if (AudioControlBase* sound = PelluviaController::soundControl.Get()) sound->StopAudio();
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->StopAudio();
    if (PelluviaController::IsMovieMode) transMode = TransitionMode::None;
    ShowLoadingIndicator();
    if (transMode == TransitionMode::None)
    {
        // Without a transition, a picture of the finished frame covers the exchange of tasks. It
        // has to be taken at the end of the frame, when drawing is complete. DoLoadingTask removes
        // the quad once the new task is ready, and StopTaskStarting removes it when the start is
        // given up.
        co_await engine::EndOfFrame();
        if (std::shared_ptr<engine::Texture> shot = TextureUtils::GetScreenshot())
        {
            engine::Object* quad = TaskUtils::CreateSpriteQuad(
                shot, {PelluviaController::ScreenWidth, PelluviaController::ScreenHeightUnSafe});
            quad->SetParent(&GetObject(), false);
            quad->SetPosition({-1.0f, 1.0f, -350.0f});
            scrShotSprite = quad;
        }
    }
    // Taken before loading begins, as a handle, because the script may be gone when the transition
    // uses it.
    const engine::Handle<TaskScript> left(CurrentScript());
    if (PelluviaController::IsNewNavi)
    {
        LessonPlayerEvents::transitionShowRequested.Raise(false);
        co_await engine::NextFrame();
        doLoadingTaskCo = StartRoutine(
            DoLoadingTask(taskIdx, transMode == TransitionMode::None, 0.0f, isShowNaviPanelOnDone));
        // Polling keeps this routine alive for the whole loading, so StartTask ends after the task
        // is ready and not when loading merely began.
        while (doLoadingTaskCo.IsRunning())
            co_await engine::NextFrame();
        LessonPlayerEvents::transitionHideRequested.Raise();
        doStartTaskCo = {};
        co_return;
    }
    if (transMode != TransitionMode::None && !BackgroundImageScript::isGameObject())
    {
        // The overlay slides over the lesson's shared picture while the next task builds.
        sharedBackground = std::make_unique<BackgroundImage>();
        // A lesson without a shared background uses its title picture. The settings live in a
        // member because InitWithTask gets a plain pointer to them, which a local object would not
        // outlast.
        sharedBackground->bgPath =
            lesson->sharedBgImagePath.empty() ? lesson->imagePath : lesson->sharedBgImagePath;
        sharedBackground->fit = "best";
        BackgroundImageScript::Instance().InitWithTask(sharedBackground.get(), {0.0f, 0.0f, 0.0f}, nullptr,
                                                       left.Get() != nullptr);
    }
    if (transMode != TransitionMode::None && !isSystemLesson)
    {
        // The overlay's effect continues the loading when its first part has ended.
        pendingTaskIdx = taskIdx;
        LessonPlayerEvents::transitionEffectRequested.Raise(left.Get(), transMode);
        doStartTaskCo = {};
        co_return;
    }
    // A system lesson comes here even when a transition was asked for. It is loaded as if without
    // one, and possibly with no screenshot quad to remove.
    doLoadingTaskCo = StartRoutine(DoLoadingTask(taskIdx, true, 0.0f, true));
    doStartTaskCo = {};
}

// Exchanges the current task for another and waits until the new one reports that it is built. It
// starts with the clean-up of the old task, so the scene must not be on its way out. Each way out,
// early or normal, clears doLoadingTaskCo, and those after the first also clear isLoadingTask,
// without which StartTask would ignore later requests.
engine::Routine LessonScene::DoLoadingTask(int taskIdx, bool woTransition, float delay,
                                           bool isShowNaviPanelOnDone)
{
    if (isLeaving)
    {
        doLoadingTaskCo = {};
        co_return;
    }
    // Compared before currentTaskIdx is overwritten below. The answer goes to the old behaviour's
    // CleanUp, which is told whether the same task comes back.
    const bool isTaskReplay = lesson->currentTaskIdx == taskIdx;
    CleanupResultInfo();
    CleanupTask(isTaskReplay);
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);

    // Set after CleanupTask, which records the old index. Going from task 2 to task 3 thus leaves
    // taskIdxPrev at 2; assigned earlier, it would be 3 and the step back would be lost.
    lesson->currentTaskIdx = taskIdx;
    Task* task = lesson->GetTaskByIndex(taskIdx);
    Task::SetCurrentTask(task);
    // An index outside the lesson ends here. The state is cleared before going home, so nothing
    // keeps waiting for a task that will not come.
    if (!task)
    {
        Dbg::LogWarning("!!! no current task  -> LoadHome");
        isLoadingTask = false;
        doLoadingTaskCo = {};
        PelluviaController::LoadHome(false);
        co_return;
    }
    engine::Object& holder = *taskObj.Get();
    holder.GetComponent<CurrentTask>()->task = task;
    TasksStackPush(task->taskId);
    // The indicator is also the signal that loading is unfinished: the loop below runs until
    // something hides it. It must therefore be shown before InitTb, which may finish quickly and
    // hide it.
    ShowLoadingIndicator(bEffTransition);
    BackController::Push(BackController::SceneType::Lesson, lesson->number, task->taskId);
    TaskBehaviour::AddForType(holder, task->type).InitTb();
    if (INaviBar* bar = INaviBar::Get()) bar->ResetButtonsMode();

    // Counts game time frame by frame. Beyond taskLoadLimit the task is given up, so a task that
    // does not report back cannot hold the child on the loading screen.
    float waited = 0.0f;
    while (PelluviaController::IsLoadingIndicatorActive())
    {
        co_await engine::NextFrame();
        waited += GetWorld().GetTime().deltaTime;
        if (waited > taskLoadLimit)
        {
            Dbg::LogWarning("!!! Can't load task object! -> LoadHome");
            isLoadingTask = false;
            doLoadingTaskCo = {};
            HideLoadingIndicator();
            PelluviaController::LoadHome(false);
            // The child learns why the task went away.
            MessageBox::Show(Localization::Translate("TaskNotLoaded"), "info", 0, "", false);
            co_return;
        }
    }
    // Capped so that the remainder 2.0 - waited used below is not negative. A load of 0.5 seconds
    // leaves 1.5 for the effect, and one of 5 seconds leaves 0.
    waited = std::min(waited, 2.0f);

    // Read after the wait, because the script belongs to the task that has just been built. It can
    // still be null, so each use below is guarded.
    TaskScript* screen = CurrentScript();
    if (LessonNavigation* navigation = Navigation()) navigation->currentTaskScrpt = screen;
    if (screen) screen->isShowNaviPanelOnDone = isShowNaviPanelOnDone;
    // Four endings: the new navigation reveals the task through HideTransitionScreen, with or
    // without a transition. The old one runs the script here when there was no transition, and
    // otherwise asks the effect to finish.
    if (woTransition)
    {
        if (engine::Object* quad = scrShotSprite.Get()) TaskUtils::DestroyTrf(quad);
        scrShotSprite = {};
        if (PelluviaController::IsNewNavi)
            co_await HideTransitionScreen(0.1f);
        else if (screen)
            screen->RunTaskSafe(true);
    }
    else if (PelluviaController::IsNewNavi)
    {
        co_await HideTransitionScreen(0.3f);
    }
    else
    {
        LessonPlayerEvents::transitionFinishRequested.Raise(2.0f - waited);
    }

    if (!task->voiceoverAudioPath.empty())
    {
        const std::string path = task->voiceoverAudioPath;
        // The clip arrives later, possibly after the task or the scene has gone. The callback
        // therefore copies the path, captures no scene pointer and looks up the voice control when
        // it runs.
        downloadScript = Storage::GetAudioSource(
            path,
            [path](std::unique_ptr<engine::AudioClip> clip)
            {
                if (!clip)
                {
                    Dbg::LogWarning("Storage.GetAudioSource return NULL!");
                    return;
                }
                AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
                if (!voice) return;
                // The old source is destroyed before the new one is made, since both belong to the
                // same voice object.
                if (const auto& old = voice->audioSource()) old->Destroy();
                auto source = std::make_shared<StreamingAudioSourceInterop>(path, voice->GetObject(), true);
                source->SetClip(std::move(clip));
                if (const AudioSoundControl* sound = PelluviaController::soundControl.Get();
                    sound && sound->voiceGroup)
                    source->SetOutputGroup(*sound->voiceGroup);
                voice->SetAudioSource(std::move(source));
            });
    }
    ReleaseUnusedResources();
    // From here on StartTask accepts requests again. The voice-over may still be downloading; it
    // does not hold up the task.
    isLoadingTask = false;
    PelluviaController::HideLoadingIndicatorSimple();
    doLoadingTaskCo = {};
}

// The duration argument is not used. If a reward sequence offers a routine for hiding itself, that
// is awaited; otherwise one frame passes. The script is kept as a handle across this wait. It is
// started before the overlay goes, so the child does not see a screen that is not running yet.
engine::Routine LessonScene::HideTransitionScreen(float)
{
    const engine::Handle<TaskScript> screen(CurrentScript());
    engine::Routine hide;
    LessonPlayerEvents::rewardSequenceHideAsked.Raise(hide);
    if (hide.Valid())
        co_await std::move(hide);
    else
        co_await engine::NextFrame();
    if (TaskScript* shown = screen.Get()) shown->RunTaskSafe(true);
    LessonPlayerEvents::transitionHideRequested.Raise();
    // The overlay is gone, and with it the reward sequence it showed.
    if (LessonNavigation* navigation = Navigation()) navigation->StopRewardAndDonePanelCo();
    HideLoadingIndicator();
}

// isLeaving is set first: from then on a late transition signal and a newly started DoLoadingTask
// return without building anything. Then the running routines are stopped.
void LessonScene::StopTasksForLeaving()
{
    isLeaving = true;
    StopShowingScreen();
    StopTaskStarting();
    // A task screen not started yet would build on the way out, and one that fails would leave
    // its error dialog over the home screen: it goes before it starts.
    const engine::Object* task = taskObj.Get();
    const TaskScript* screen = CurrentScript();
    // A task that has finished loading is left alone here; DestroyInstance cleans it up and saves
    // it. This line is for one whose behaviour exists but whose script is absent or not loaded.
    if (task && task->GetComponent<TaskBehaviour>() && !(screen && screen->IsLoaded())) CleanupTask(false);
}

// A stopped routine does not reach its own ending, so what it would have undone is undone here:
// the pending index, the overlay, the screenshot quad, the voice-over download, the loading flag
// and the indicator. With the flag left set, StartTask would drop every later request.
void LessonScene::StopTaskStarting()
{
    if (doStartTaskCo.IsRunning()) StopRoutine(doStartTaskCo);
    if (doLoadingTaskCo.IsRunning()) StopRoutine(doLoadingTaskCo);
    doStartTaskCo = {};
    doLoadingTaskCo = {};
    pendingTaskIdx = -1;
    if (!PelluviaController::IsNewNavi) LessonPlayerEvents::transitionStopRequested.Raise();
    if (engine::Object* quad = scrShotSprite.Get()) TaskUtils::DestroyTrf(quad);
    scrShotSprite = {};
    if (DownloadScript* download = downloadScript.Get()) download->StopDownloadingAudio();
    downloadScript = {};
    isLoadingTask = false;
    PelluviaController::HideLoadingIndicatorSimple();
}

// Reverses what DoShow did: the lesson screen goes and the task holder, switched off there,
// becomes active again so that a task can be built in it.
void LessonScene::CleanupResultInfo()
{
    if (TaskScript* screen = lessonScreen.Get()) TaskUtils::DestroyTrf(&screen->GetObject());
    lessonScreen = {};
    if (engine::Object* task = taskObj.Get(); task && !task->ActiveSelf()) task->SetActive(true);
}

// ---- leaving a task and saving ----

void LessonScene::CleanupTask(bool isTaskReplay)
{
    // Saving comes first because it reads the script's status and score. StopTask,
    // BeforeDestroyTaskObj and the destruction below follow in that order, each needing the script
    // still in place.
    BeforeLeavingTask(true);
    TaskScript* screen = CurrentScript();
    if (screen) screen->StopTask();
    BibleHintPanel::DestroyInstance();
    MessageBox::DestroyAll(false);
    HintsPanelView::DestroyInstance();
    LessonPlayerEvents::donePanelDestroyRequested.Raise();
    if (screen) screen->BeforeDestroyTaskObj();
    if (TaskScript* shown = lessonScreen.Get()) TaskUtils::DestroyTrf(&shown->GetObject());
    // Cleared right after the destruction, so that ShowingLessonInfo and ShowingResult stop
    // reporting the old screen.
    lessonScreen = {};
    if (engine::Object* task = taskObj.Get())
    {
        // DoShow may have switched the holder off. It is made active again before the behaviour
        // cleans up.
        if (!task->ActiveSelf()) task->SetActive(true);
        if (TaskBehaviour* behaviour = task->GetComponent<TaskBehaviour>())
        {
            behaviour->CleanUp(isTaskReplay);
            GetWorld().Destroy(*behaviour);
            if (engine::Object* message = task->FindDeep("WebViewDisabledMessage"))
                TaskUtils::DestroyTrf(message);
        }
    }
    // The script is unregistered last, since the steps above reach it through CurrentScript.
    if (lesson) lesson->SetCurrentTaskScript(nullptr);
    Task::SetCurrentTask(nullptr);
}

// Saves the task being left and refreshes the scores. An index of -1 means a lesson screen is
// showing, and there is nothing to save. That early return also makes repeated clean-ups harmless
// once the index has been reset, though taskIdxPrev is then -1 as well.
void LessonScene::BeforeLeavingTask(bool isShowScore)
{
    if (!lesson) return;
    taskIdxPrev = lesson->currentTaskIdx;
    if (taskIdxPrev == -1) return;
    LessonNavigation* navigation = Navigation();
    if (navigation) navigation->AnimHelperToFwdStop();
    TaskScript* screen = CurrentScript();
    if (screen)
    {
        screen->BeforeLeavingTask();
        isPrevResultScene = BackController::isLastResultScene();
        // isSaveResult works for one departure: it is set back to true at the end, so a replay
        // that keeps no result does not affect the next task.
        if (isSaveResult)
        {
            screen->SaveResult();
        }
        else
        {
            // A replay keeps no result, but the diamonds found on the way are the child's.
            if (Scores* scores = LanguageScores())
                scores->SetCurrentLangTotalAdditionalScore(scores->CurrentLangTotalAdditionalScore() +
                                                           screen->TaskAdditionalScoreForGlobal());
            // Emptied after being added to the total, so that the same diamonds are not added
            // again if the script is asked once more.
            screen->SetTaskAdditionalScoreForGlobal(0);
        }
    }
    LessonPlayerEvents::naviPanelHiddenHandlerClearRequested.Raise();
    if (navigation) navigation->currentTaskScrpt = {};
    // Comes before the files are written below, so that they contain the recounted score.
    if (!PelluviaController::IsNewNavi && isShowScore) UpdateScoreAndPanels(screen, false, false);
    // Information and result screens have no current task, so leaving them writes no files.
    if (LessonResult::currentLessonResult && screen && screen->currentTask)
    {
        LessonResult::currentLessonResult->SaveToLocal();
        Scores::SaveScoreJsonToLocal(std::nullopt, false);
    }
    isSaveResult = true;
    if (Settings::AutoTest() && screen && screen->currentTask)
        LessonPlayerEvents::autoTestTaskLeft.Raise(lesson->number, screen->currentTask->taskId);
}

// The second argument is not used. Group result and lesson score are brought up to date in each
// case where they exist; the conditions after that decide just whether the panels show it.
// forceNotShow thus hides the change without losing it.
void LessonScene::UpdateScoreAndPanels(TaskScript* taskScript, bool, bool forceNotShow)
{
    // For a task in a group, the group's result is settled when its gotoTaskId is -1. Members that
    // lead on to another task leave the group untouched.
    Task* task = taskScript ? taskScript->currentTask : nullptr;
    if (task && task->belongsToGroupId >= 0 && task->gotoTaskId == -1)
        SaveTaskGroupResult(*task, *taskScript);
    LessonResult* result = LessonResult::currentLessonResult.get();
    if (result) result->UpdateScoreAndIsDone(false, false);
    if (!result || forceNotShow) return;
    // Stars are shown on leaving only when the task asks for it and leads on to no other task;
    // crystals need just the request. The new navigation goes on without either.
    const bool asked = taskScript && ((taskScript->ShowStarScoreOnExit() && task && task->gotoTaskId == -1) ||
                                      taskScript->ShowCrystallScoreOnExit());
    if (!asked && !PelluviaController::IsNewNavi) return;
    if (PelluviaController::IsNewNavi)
    {
        if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->ShowPanel(false);
        // The answer stars fly into the counter themselves.
        if (const AnswerItems* row = taskScript ? taskScript->AnswerItemsRow() : nullptr;
            row && !row->StarObjects().empty())
            return;
    }
    if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->UpdateScore();
    if (DiamondScorePanel::IsInstance()) DiamondScorePanel::Instance()->UpdateScore();
}

// Copies the last member's status to the head task of its group and returns the head's points. It
// returns 0 when the lesson has gone or has no such head. A head without a stored result still
// returns its points, but nothing is saved.
int LessonScene::SaveTaskGroupResult(Task& task, TaskScript& taskScript)
{
    const std::shared_ptr<Lesson> taskLesson = task.lesson.lock();
    Task* group = taskLesson ? taskLesson->GetTaskById(task.belongsToGroupId) : nullptr;
    if (!group)
    {
        Dbg::Log("SaveTaskGroupResult()   groupTask = null!  task.belongsToGroupId = " +
                     std::to_string(task.belongsToGroupId),
                 yellow, false);
        return 0;
    }
    TaskResult* stored = LessonResult::GetTaskResult(group->taskId, taskLesson.get());
    if (!stored) return group->points;
    // A member that is merely Opened counts as FullyViewed for the head; other statuses are taken
    // over unchanged. Just Done adds the head's points to the total.
    const Status status =
        taskScript.currStatus == Status::Opened ? Status::FullyViewed : taskScript.currStatus;
    stored->SetStatus(status);
    if (status == Status::Done) SaveTaskScoreToTotal(*group);
    // The head's stored result changed in place: the lesson result counts it again.
    if (LessonResult* result = LessonResult::currentLessonResult.get())
    {
        result->UpdateScoreAndIsDone(false, false);
        result->published = true;
    }
    return group->points;
}

// isScoreAdded makes the addition happen once per task object: a task worth 3 points adds 3 on the
// first call and nothing on later ones. Without points the flag stays unset.
void LessonScene::SaveTaskScoreToTotal(Task& task)
{
    if (task.points <= 0 || task.isScoreAdded) return;
    task.isScoreAdded = true;
    AddToStarTotal(task.points);
}

// Forgets the place to resume, then stores the lesson score if it has changed. The score part runs
// from a lesson screen, where the task index is -1; with a task still open it is left out.
void LessonScene::BeforeLeavingLesson()
{
    if (isSystemLesson || !lesson) return;
    // Neither the next start nor a pending link comes back into this lesson.
    Settings::SetLastLessonId(0);
    Settings::SetLastTaskId(0);
    LessonPlayerEvents::jumpTargetChanged.Raise(LessonPlayerEvents::JumpTarget{});
    LessonResult* result = LessonResult::currentLessonResult.get();
    Scores* scores = LanguageScores();
    if (lesson->currentTaskIdx != -1 || !result || !scores) return;
    // Read before the recount, to compare old with new: a stored 7 against a recounted 9 is
    // written, while 9 against 9 ends here without a write.
    const int stored = scores->GetUniversalScoreByLessonNum(lesson->number);
    result->UpdateScoreAndIsDone(false, true);
    if (stored == result->score) return;
    if (const std::string levels = Scores::GetLevelsScoresString(*result); !levels.empty())
        scores->SaveCurrentLangScoreByLessonNum(lesson->number, levels);
}

void LessonScene::OnApplicationStateChange(bool isBackground)
{
    // Progress is saved on the way to the background because a mobile system may end the app there
    // without further notice. On return, and while no task shows, nothing needs doing.
    if (!isBackground || !ShowingTask()) return;
    LessonResult::SaveTaskResultToLocal();
    Scores::SaveScoreJsonToLocal(std::nullopt, false);
    TaskScreenEvents::autoTestInterrupted.Raise();
}

// ---- visited tasks ----

void LessonScene::TasksStackPush(int taskId)
{
    // Neighbouring repeats are left out: opening tasks 4, 5 and 5 again stores 4, 5, so going back
    // from a replay leads to 4 and not to 5 once more.
    if (tasksStack.empty() || tasksStack.top() != taskId) tasksStack.push(taskId);
}

// Removes both the current task and the one before it, and returns the latter. With 4, 5 stored it
// returns 4 and leaves the stack empty; DoLoadingTask pushes 4 again when it opens. With fewer
// than two entries the answer is -1.
int LessonScene::TasksStackPop()
{
    if (!tasksStack.empty()) tasksStack.pop();
    if (tasksStack.empty()) return -1;
    const int previous = tasksStack.top();
    tasksStack.pop();
    return previous;
}

// ---- deep links ----

void LessonScene::ReadLessonJsonForJump()
{
    const engine::Handle<LessonScene> self(this);
    auto next = [self](std::optional<std::string> json)
    {
        if (LessonScene* scene = self.Get())
            scene->JumpToTask(json);
        else
            Dbg::LogWarning("For some reason the scene was prematurely destroyed!");
    };
    // A timestamp from the link selects the download that takes it into account; 0 means the link
    // gave none. Both ways end in JumpToTask, and the handle covers a scene closed during the
    // download.
    if (jumpTarget.jumpTimestamp != 0)
        Storage::GetStringWithTs(lesson->jsonPath, jumpTarget.jumpTimestamp, next);
    else
        Storage::GetString(lesson->jsonPath, next);
}

// The lambda copies its arguments because the download can finish after the caller's strings have
// gone. The callback receives null when the lesson cannot be had, and by then the user has been
// told why.
void LessonScene::GetSpecificLesson(const std::string& language, const std::string& lessonsJsonPath,
                                    int lessonNum, std::function<void(std::shared_ptr<Lesson>)> callback)
{
    Storage::GetString(lessonsJsonPath,
                       [language, lessonsJsonPath, lessonNum, callback](std::optional<std::string> json)
                       { callback(GetLessonsJsonDownloaded(language, json, lessonsJsonPath, lessonNum)); });
}

// Checks the text of a link before a path is built from it. When false is returned, the callback
// is not called, so the caller has to handle that case itself.
bool LessonScene::GetSpecificLessonFromLink(const std::string& language, const std::string& levelText,
                                            int lessonNum,
                                            std::function<void(std::shared_ptr<Lesson>)> callback)
{
    const std::vector<std::string> known = Localization::GetAvailableLangShortCodes();
    if (std::find(known.begin(), known.end(), language) == known.end())
    {
        Dbg::LogWarning("A link names an unknown language; refused.");
        return false;
    }
    int level = 0;
    const char* end = levelText.data() + levelText.size();
    // The parse must use up the whole text: "2" is accepted, while "2a", " 2", "-1" and an empty
    // text are refused, as is a number too large for int.
    const auto [stop, error] = std::from_chars(levelText.data(), end, level);
    if (levelText.empty() || error != std::errc() || stop != end || level < 0)
    {
        Dbg::LogWarning("A link names a level that is not a whole number; refused.");
        return false;
    }
    GetSpecificLesson(language, Storage::GetLessonsJsonPath(language, level), lessonNum, std::move(callback));
    return true;
}

// Gives the lesson, or null after telling the user. Empty text is treated as a network problem.
// Text that does not parse and a list without the lesson share the second ending, with a log entry
// and a message that it was not found.
std::shared_ptr<Lesson> LessonScene::GetLessonsJsonDownloaded(const std::string& language,
                                                              const std::optional<std::string>& json,
                                                              const std::string& lessonsJsonPath,
                                                              int lessonNum)
{
    if (!json || json->empty())
    {
        HideLoadingIndicator();
        DownloadScript::DownloadFailedCheckNetworkMessage("empty json downloaded", false);
        return nullptr;
    }
    std::optional<engine::Json> parsed;
    if (!Lesson::ParseJsonString(*json, parsed) || !parsed)
        Dbg::LogWarning("No usable JSON after parsing. Received <<" + Head(*json) + ">>");
    else if (std::shared_ptr<Lesson> found =
                 Lesson::ParseSpecificLessonFromJson(language, *parsed, lessonNum))
        return found;
    Dbg::LogDevWarning("No lesson in level1 JSON. Received <<" + Head(*json) + ">> (" + lessonsJsonPath + ")",
                       "lessonNotFound", std::to_string(lessonNum), false);
    // The path stays in the log: the child is not shown where the app keeps its files.
    MessageBox::Show("Lesson " + std::to_string(lessonNum) +
                         " was not found on the server. Make sure it's published.",
                     "info", 0, "", false);
    return nullptr;
}

void LessonScene::GetLessonsJson(const std::string& lessonsJsonPath, int lessonNum)
{
    const engine::Handle<LessonScene> self(this);
    GetSpecificLesson(Settings::Language(), lessonsJsonPath, lessonNum,
                      [self](std::shared_ptr<Lesson> found)
                      {
                          if (LessonScene* scene = self.Get()) scene->LessonsJsonDownloaded(std::move(found));
                      });
}

void LessonScene::LessonsJsonDownloaded(std::shared_ptr<Lesson> found)
{
    // Replaces the scene's lesson even when nothing was found, so the null check must come
    // straight after, before the lesson is announced or read.
    lesson = std::move(found);
    if (!lesson)
    {
        HideLoadingIndicator();
        PelluviaController::LoadHome(false);
        return;
    }
    LessonInPlay::Set(lesson);
    // Repeated here because the check made at creation returned at once if there was no lesson
    // yet. If a result is already loaded, it changes nothing.
    CheckLessonResult();
    ReadLessonJsonForJump();
}

// Last step of a link, for good and bad JSON alike. It builds the scene objects, then opens the
// results, the task or the information screen depending on the id. The task id is cleared and
// completion is reported on both paths, so listeners are not left waiting after a failure.
void LessonScene::JumpToTask(const std::optional<std::string>& json)
{
    HideLoadingIndicator();
    DialogM::Destroy();
    // The id is copied because jumpTarget is emptied at the end, while the choice of screen and
    // the messages still use it.
    const int id = jumpTarget.jumpToTaskId;
    if (!json || json->empty() || !lesson->UpdateFromJson(*json, Lesson::TaskParsing::FullTaskParsing))
    {
        MessageBox::Show("Lesson " + std::to_string(Lesson::catalogue.currentNumber) +
                             " JSON was not found on the server. Make sure it's published.",
                         "info", 0, "", false);
        Dbg::LogWarning("Lesson JSON missing or damaged: " + lesson->jsonPath);
        PelluviaController::LoadHome(false);
    }
    else
    {
        InitSceneObjects();
        lesson->SetIsNew(false);
        lesson->SetIsNewlyPublished(false);
        Lesson::SavePreviouslyPublishedList();
        const int inxTask = lesson->GetTaskIdxByTaskId(id);
        if (isSystemLesson)
        {
            PelluviaController::UnloadHomeBackground();
            if (auto texture = SpriteWithMask::LoadTexture("Textures/fon"))
                systemSceneBackGrdObj = TaskUtils::CreateSpriteInScreen(
                    &GetObject(), texture, static_cast<int>(TaskUtils::Anchor::MiddleCenter), true);
        }
        else if (INaviBar* bar = INaviBar::Get())
        {
            if (PauseMenuExists() || Settings::HasFlag("DisablePauseMenu"))
                bar->ShowPanel(0.5f);
            else
                bar->HidePanel(0.5f);
        }
        PlayLessonBackgrdMusic(lesson->backgroundMusicName);
        LessonNavigation& navigation = LessonNavigation::Instance();
        // Ids from taskIdForResultScreen upwards stand for the result screen and are tested first,
        // since no task index needs to exist for them. An id of 0 opens the information screen
        // silently; an unknown id such as 999 below that limit does the same after a message.
        if (id >= BackController::taskIdForResultScreen)
        {
            navigation.GoToResults();
        }
        else if (inxTask < 0 || id < 1)
        {
            if (id != 0)
            {
                Dbg::LogDevWarning("Task " + std::to_string(id) + " not found in lesson " +
                                       std::to_string(lesson->number) + ". JSON <<" + Head(*json) + ">>",
                                   "taskNotFound", std::to_string(id), false);
                MessageBox::Show("Task " + std::to_string(id) + " was not found in lesson " +
                                     std::to_string(lesson->number) + ". Make sure it's published.",
                                 "info", 0, "", false);
            }
            ShowLessonInfo(TransitionMode::Norm);
        }
        else
        {
            // The jump uses no transition, so DoStartTask covers the switch with a screenshot
            // instead of an effect.
            navigation.GoToTask(inxTask, true, true, TransitionMode::None, true);
        }
    }
    jumpTarget.jumpToTaskId = 0;
    LessonPlayerEvents::jumpTargetChanged.Raise(jumpTarget);
    LessonPlayerEvents::deepLinkCompleted.Raise();
}

// Fetches the lesson anew from its live path on the web and then follows the same route as another
// jump. JumpToTask parses into the current lesson, so without one there is nothing to do.
void LessonScene::GetLessonJsonAndJumpToTask()
{
    if (!lesson) return;
    const engine::Handle<LessonScene> self(this);
    Storage::GetStringFromWeb(Storage::GetLivePathFromPath(lesson->jsonPath), jumpTarget.jumpTimestamp,
                              [self](std::optional<std::string> json)
                              {
                                  if (LessonScene* scene = self.Get()) scene->JumpToTask(json);
                              });
}

} // namespace pelluvia
