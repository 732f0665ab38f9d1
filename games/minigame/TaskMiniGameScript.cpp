/*
 * Runs a lesson task whose content is a downloadable mini-game: it shows a description, a picture
 * and a start button, loads the game, and hides the lesson while the game is up. Start requests
 * the areas, SetAreas lays them out, and RunTask restores a stored result. The button or the
 * automatic test's hand calls LoadGame, which hands over to the LaodGameIe routine. Loader events
 * record refusals and failed downloads, which MayFetchBundle consults before the next attempt. A
 * failed load and a finished game both return through ExitFromMiniGame, whose EndGame also serves
 * OnDestroy.
 */
#include "games/minigame/TaskMiniGameScript.h"

#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "content/LessonResult.h"
#include "content/TaskMiniGameResult.h"
#include "content/tasks/TaskMiniGame.h"
#include "games/GameShapes.h"
#include "games/minigame/LoadGameController.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"
#include "scores/StarScorePanel.h"
#include "settings/Localization.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/GenericScene.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Input.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

constexpr std::string_view textColorHex = "0000A2";

// The collider's size wins over the area's rectangle, which is used when there is no object or no
// box. The result is in the area's own units, so world measurements still need the object's scale.
engine::Vec2 AreaSize(const Task::Area& area)
{
    const auto* object = static_cast<engine::Object*>(area.oArea);
    const auto* box = object ? object->GetComponent<engine::BoxCollider>() : nullptr;
    return box ? engine::Vec2{box->size.x, box->size.y} : engine::Vec2{area.rect.width, area.rect.height};
}

// The automatic test's key stream: right held, jump pressed at a steady beat, for as long as
// the routine's owner (the game controller) lives. The keys go up when it ends.
engine::Routine AutoTestKeyStream(engine::World& world)
{
    engine::Input& input = world.GetInput();
    input.InjectKey(engine::Key::RightArrow, true);
    for (;;)
    {
        // The two waits add up to autoTestJumpPeriod, so presses start one full period apart
        // however long the key is held.
        co_await engine::WaitSeconds(TaskMiniGameScript::autoTestJumpPeriod -
                                     TaskMiniGameScript::autoTestJumpHold);
        input.InjectKey(engine::Key::Space, true);
        co_await engine::WaitSeconds(TaskMiniGameScript::autoTestJumpHold);
        input.InjectKey(engine::Key::Space, false);
    }
}

} // namespace

// The platform's own prefix is tried before the fallback, and the first one with a file wins. The
// hash is looked up under that same prefix, so it belongs to the returned path; a bundle without a
// recorded hash is still returned, with an empty hash.
TaskMiniGameScript::BundleEntry TaskMiniGameScript::FindBundle(const TaskMiniGame& model)
{
    for (const std::string& prefix :
         {Korvel2d::LoadGameController::PlatformOSPrefix(), Korvel2d::LoadGameController::FallbackOSPrefix()})
    {
        std::string path = model.GetFileByKey(TaskDummy::FileTypes::bynary, prefix);
        if (path.empty()) continue;
        const auto hash = model.bundleHashes.find(prefix);
        return {prefix, std::move(path), hash == model.bundleHashes.end() ? std::string() : hash->second};
    }
    return {};
}

bool TaskMiniGameScript::HasGameForPlatform(const TaskMiniGame& model)
{
    return !model.miniGameNameStr.empty() && !FindBundle(model).path.empty();
}

void TaskMiniGameScript::Start()
{
    // A current task of another type leaves the pointer null, and the screen then requests no
    // areas. Later methods test the pointer again for that reason.
    task = dynamic_cast<TaskMiniGame*>(InitCurrentTask());
    if (!task) return;
    if (StarScorePanel* stars = StarScorePanel::Instance())
    {
        stars->SetFullHiddenMode(true);
        stars->HidePanel();
    }
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskMiniGameScript::OnEnable()
{
    TaskScript::OnEnable();
    Korvel2d::LoadGameController::ProgressEvent.Subscribe(*this,
                                                          [](float progress) { OnSetProgress(progress); });
    // These events are shared by all downloads, so the handlers compare the address with
    // loadingUrl. A failure of some other bundle leaves this screen's state alone.
    Korvel2d::LoadGameController::bundleRefused.Subscribe(*this,
                                                          [this](std::string_view uri)
                                                          {
                                                              if (uri == loadingUrl) bundleRefused = true;
                                                          });
    Korvel2d::LoadGameController::downloadFailed.Subscribe(*this,
                                                           [this](std::string_view uri, int httpStatus)
                                                           {
                                                               if (uri == loadingUrl)
                                                                   OnDownloadFailed(httpStatus);
                                                           });
}

void TaskMiniGameScript::OnDisable()
{
    // Mirrors the subscriptions of OnEnable, so disabling and enabling the screen again does not
    // leave it handling an event twice.
    Korvel2d::LoadGameController::ProgressEvent.UnsubscribeAll(*this);
    Korvel2d::LoadGameController::bundleRefused.UnsubscribeAll(*this);
    Korvel2d::LoadGameController::downloadFailed.UnsubscribeAll(*this);
    TaskScript::OnDisable();
}

void TaskMiniGameScript::Update()
{
    if (IsLoaded() && !gameRunning) UpdateHelper();
}

void TaskMiniGameScript::SetAreas(std::vector<Task::Area>& areas)
{
    for (Task::Area& area : areas)
    {
        auto* object = static_cast<engine::Object*>(area.oArea);
        if (object && area.name.find("bubble") != std::string::npos)
            if (IPelText* text = object->GetComponentInChildren<IPelText>())
                text->SetShadow(ColorUtils::HexToColor(textColorHex), {2.0f, 2.0f});
        if (area.name == "work")
        {
            // The areas are copied because the button layout and the later picture callback read
            // them after this loop. If a name occurs twice, the last area with it is kept.
            work = area;
            hasWork = true;
        }
        else if (area.name == "work2")
        {
            work2 = area;
            hasWork2 = true;
        }
    }
    // The last area before the navigation bar takes the free band under it: the picture of
    // the game's scene grows into it instead of leaving the screen's lower part empty.
    if (hasWork2)
        if (const auto* area2 = static_cast<engine::Object*>(work2.oArea))
        {
            // Position and scale give the bottom edge in world units: a centre at -2, a size of 4
            // and a scale of 0.5 put it at -3.
            const float bottom = area2->Position().y - AreaSize(work2).y * area2->LossyScale().y / 2.0f;
            bool lowest = true;
            for (const Task::Area& area : areas)
                if (const auto* object = static_cast<engine::Object*>(area.oArea);
                    object && object != area2 && object->Position().y < area2->Position().y)
                    lowest = false;
            const float barTop = PelluviaController::NaviBarTopYPos() + PelluviaController::padding;
            // Dividing by the scale brings the gap back to the area's own units: a bottom at -3, a
            // bar top at -4 and a scale of 0.5 give a reach of 2. Without a gap, or with another
            // area lower down, the reach is left as it was.
            if (lowest && barTop < bottom) work2Reach = (bottom - barTop) / area2->LossyScale().y;
        }
    // Must follow the computation of work2Reach, which the layout reads to place the button and
    // the picture.
    SetGameScreenObjs();
    SetTask();
}

float TaskMiniGameScript::ShorterSide()
{
    return std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight);
}

void TaskMiniGameScript::CreateDescriptionPlate(engine::Object& area, IPelText& text)
{
    if (text.Text().empty()) return;
    // The preferred sizes read below depend on the text's current layout, so the mesh is brought
    // up to date first.
    text.ForceMeshUpdate();
    const engine::Vec2 box = text.TextContainerSize();
    // Limits the plate to the text's box: preferred sizes of 12 by 3 in a box of 8 by 6 give 8 by
    // 3, before the margin is added on each side.
    const engine::Vec2 drawn{std::min(text.PreferredWidth(), box.x), std::min(text.PreferredHeight(), box.y)};
    // A light plate under dark letters and a dark one under light letters: the description
    // reads on its plate whatever the lesson's picture shows behind it.
    const bool darkLetters = ColorUtils::RelativeLuminance(text.Color()) < 0.18f;
    engine::Color plate =
        darkLetters ? ColorUtils::Theme(PelluviaColors::ShadeWhite) : ColorUtils::DarkOutlineOf(text.Color());
    plate.a = plateAlpha;
    // The plate's z of -0.5 lies between the area at 0 and the text at -1; the picture and its
    // frame below use the same two depths.
    GameShapes::Panel(area, "descripPlate", {0.0f, 0.0f, -0.5f},
                      {drawn.x + 2.0f * descriptionMargin, drawn.y + 2.0f * descriptionMargin}, plate, 0.5f);
}

void TaskMiniGameScript::SetGameScreenObjs()
{
    const float p = PelluviaController::padding;
    if (hasWork)
        if (auto* area = static_cast<engine::Object*>(work.oArea))
            if (IPelText* text = UTextCreate::CreateUiTextGO(area, "descripText", false))
            {
                engine::Color color = work.itemsFontColor;
                if (ColorUtils::IsClear(color)) color = ColorUtils::HexToColor(textColorHex);
                const engine::Vec2 size = AreaSize(work);
                // The plate reaches descriptionMargin round the text and keeps two paddings from
                // the area's edges, clear of the window's sides where the area spans the width.
                const float inset = descriptionMargin + 2.0f * p;
                // The lower bound of 0 keeps small areas from producing a negative box: an inset
                // of 1 in an area of 10 by 1.5 gives 8 by 0.
                text->Init({std::max(size.x - 2.0f * inset, 0.0f), std::max(size.y - 2.0f * inset, 0.0f)}, p,
                           std::max(3.0f * p, 0.0625f * ShorterSide()), color,
                           engine::Utf::ToUtf16(task->GetFileByKey(TaskDummy::FileTypes::text, "game_text")));
                text->SetAlignment(4);
                text->SetPivot({0.5f, 0.5f});
                if (auto* component = dynamic_cast<engine::Component*>(text))
                    component->GetObject().SetLocalPosition({0.0f, 0.0f, -1.0f});
                if (!work.itemsFontEffectType.empty() && work.itemsFontEffectType != "normal")
                    text->SetShadow(work.itemsFontEffectColor, {2.0f, 2.0f});
                // Comes last because the plate is measured from the finished text and takes its
                // shade from the text's colour.
                CreateDescriptionPlate(*area, *text);
            }
    if (!hasWork2) return;
    auto* area2 = static_cast<engine::Object*>(work2.oArea);
    if (!area2) return;
    const float H = PelluviaController::ScreenHeight;
    const engine::Vec2 size2 = AreaSize(work2);
    // The area's edges in its own units, its bottom reaching down over the free band.
    const float top2 = size2.y / 2.0f;
    // With the origin at the area's centre, a height of 6 and a reach of 2 put the top at 3 and
    // the bottom at -5. The button is then placed upward from this lower edge.
    const float bottom2 = -size2.y / 2.0f - work2Reach;
    const float buttonHeight = std::max(0.07f * H, 0.1f * ShorterSide());
    const float buttonBottom = bottom2 + 2.0f * p;
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(
        area2, {0.0f, buttonBottom + buttonHeight / 2.0f, -1.0f}, ButtonTypes::NoIcon,
        {0.4f * H, buttonHeight}, ButtonColors::Blue, Localization::Translate("Старт"), 4.0f, 45);
    if (button)
    {
        startBtn = &button->GetObject();
        button->GetObject().SetName("startBtn");
        button->DoPingPong(startPulse, 10);
        button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int) { LoadGame(); }));
    }
    const std::string image = task->GetFileByKey(TaskDummy::FileTypes::image, "game_image");
    if (image.empty()) return;
    // The button's top at the height of its pulse: the picture's card keeps two paddings above it.
    const float buttonTop = buttonBottom + buttonHeight * (1.0f + ButtonS::PingPongPeak(startPulse)) / 2.0f;
    // The texture may arrive after the screen is gone, so the callback holds a handle, and takes
    // the area afresh from the live screen.
    const engine::Handle<TaskMiniGameScript> self(this);
    Storage::GetTexture(
        task->RasterPath(image),
        [self, size2, top2, buttonTop, p](std::shared_ptr<engine::Texture> texture)
        {
            TaskMiniGameScript* screen = self.Get();
            auto* area = screen ? static_cast<engine::Object*>(screen->work2.oArea) : nullptr;
            if (!area || !texture || texture->Height() <= 0) return;
            const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
            // The card stands two paddings from the area's sides and above the button,
            // and the picture fits it whole in proportion inside its margin: with s the
            // picture's shorter side per unit of its height, the margin is
            // pictureMargin * (s * height + 2 * margin).
            const float s = std::min(aspect, 1.0f);
            // Solves the margin formula above for margin per unit of height. If pictureMargin were
            // 0.1, a square picture would get a share of 0.125: a height of 8 has a margin of 1, a
            // tenth of the card's 10. The formula needs pictureMargin below one half.
            const float share = pictureMargin * s / (1.0f - 2.0f * pictureMargin);
            // The smaller of two limits wins. The vertical one takes off one padding above the
            // card and two above the button; the horizontal one takes off two paddings on each
            // side. Both divide by the card's size per unit of picture height.
            const float height = std::min((top2 - 3.0f * p - buttonTop) / (1.0f + 2.0f * share),
                                          (size2.x - 4.0f * p) / (aspect + 2.0f * share));
            if (height <= 0.0f) return;
            const float width = height * aspect;
            const float margin = share * height;
            const float y = top2 - p - margin - height / 2.0f;
            if (PelSprite* sprite =
                    PelSprite::CreateSpriteFromTexture("gameSpr", area, {width, height}, texture))
                sprite->GetObject().SetLocalPosition({0.0f, y, -1.0f});
            // A white card with rounded corners frames the picture, so that it reads as the
            // game's own picture rather than a cut-out of the lesson's backdrop.
            GameShapes::Panel(*area, "gameSprFrame", {0.0f, y, -0.5f},
                              {width + 2.0f * margin, height + 2.0f * margin},
                              ColorUtils::Theme(PelluviaColors::White), 0.25f);
        });
}

void TaskMiniGameScript::RunTask(bool)
{
    if (isTaskRun()) return;
    HideLoadingIndicator(false);
    // Whether the level was finished belongs to this task: a level finished in an earlier
    // task does not make this one's exit a success.
    Korvel2d::MainController::shared.isFinished = false;
    TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Task);
    const TaskResult* stored = task ? LessonResult::GetTaskResult(task) : nullptr;
    // In movie mode a finished task is not restored as finished, so it starts without a given
    // answer.
    const bool restoredDone =
        stored && stored->status() == TaskResult::Status::Done && !PelluviaController::IsMovieMode;
    if (stored)
    {
        currStatus = stored->status();
        // A task already viewed or done gets a forward timer of 0, and one without a stored result
        // gets 15 seconds. Any other stored status raises no timer event here.
        if (currStatus == TaskResult::Status::FullyViewed || currStatus == TaskResult::Status::Done)
            TaskScreenEvents::forwardTimerChanged.Raise(0.0f, false);
        if (restoredDone)
        {
            RunAnimOnStart();
            // Has to come after the reset above, which would otherwise wipe the restored success.
            Korvel2d::MainController::shared.isFinished = true;
            isAllCorrect = true;
            SetSelectedAnswCount(1);
            NotifyOnNewAnswerGiven(isAllCorrect, true);
            isShowNaviPanelOnDone = false;
        }
    }
    else
        TaskScreenEvents::forwardTimerChanged.Raise(15.0f, false);
    // Belonging to a group takes precedence: the bar is hidden there even when the task was
    // restored as done.
    if (task && task->belongsToGroupId >= 0)
        TaskScreenEvents::naviBarVisibleRequested.Raise(false);
    else if (restoredDone)
        TaskScreenEvents::naviBarVisibleRequested.Raise(true);
    loaded = true;
    SaveLastTaskId();
    GetWorld().GetOrAddSystem<engine::Resources>().UnloadUnusedAssets();
    BackController::isBackPrevent = false;
}

void TaskMiniGameScript::SaveResult()
{
    // Nothing is stored in preview or before the task is loaded, so an early exit does not
    // overwrite an earlier result with a status not yet restored.
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskMiniGameResult>(task->taskId);
    saved->SetStatus(currStatus);
    SaveCurrentResult(std::move(saved));
}

void TaskMiniGameScript::CheckAllCorrect(bool isLoad)
{
    // The whole game counts as a single answer. Its correctness is whatever the last exit or the
    // restore in RunTask left in isAllCorrect.
    SetSelectedAnswCount(1);
    NotifyOnNewAnswerGiven(isAllCorrect, isLoad);
}

void TaskMiniGameScript::LoadGame()
{
    if (gameRunning) return;
    if (!MayFetchBundle())
    {
        ShowWhyNotLoaded();
        return;
    }
    // Set before the routine starts, so a second press during the load is turned away by the test
    // at the top. EndGame clears it again.
    gameRunning = true;
    StartRoutine(LaodGameIe());
}

bool TaskMiniGameScript::MayFetchBundle() const
{
    // The deadline set in OnDownloadFailed uses the same unscaledTime clock; changing one without
    // the other would shift the wait.
    return !bundleRefused && !fetchBackoff.Stopped() && GetWorld().GetTime().unscaledTime >= nextFetchTime;
}

void TaskMiniGameScript::ShowWhyNotLoaded() const
{
    // A refused bundle is reported ahead of a stopped backoff. The network message covers the
    // rest, including a wait that has not yet run out.
    if (bundleRefused)
        DownloadScript::DamagedContentMessage("ContentDamaged", "not loading", true);
    else if (fetchBackoff.Stopped())
        DownloadScript::DamagedContentMessage("GameMissing", "not loading", true);
    else
        DownloadScript::DownloadFailedCheckNetworkMessage("not loading", true);
}

void TaskMiniGameScript::OnDownloadFailed(int httpStatus)
{
    // A status that means there is nothing to fetch stops the backoff for good instead of
    // scheduling another attempt.
    if (engine::Backoff::MeansNoEndpoint(httpStatus))
    {
        fetchBackoff.Stop();
        return;
    }
    const std::chrono::milliseconds wait = fetchBackoff.Failed();
    // The wait is converted from milliseconds to seconds: 1500 ms noted at time 20 allows the next
    // fetch at 21.5.
    nextFetchTime = GetWorld().GetTime().unscaledTime + static_cast<double>(wait.count()) / 1000.0;
}

engine::Routine TaskMiniGameScript::LaodGameIe()
{
    if (AudioControlBase* music = PelluviaController::backgroundAudio.Get()) music->PauseAudio(0.0f, nullptr);
    // The bar stands lower than the lesson's, off the task's start button.
    if (AppRoot* root = AppRoot::GetInstance())
        root->ShowLoadingBar(false, true, -5.0f * PelluviaController::padding);
    SetPause(true);
    if (engine::Object* button = startBtn.Get()) button->SetActive(false);
    // Yields one frame, so the hidden button and the loading bar can take effect before the load
    // begins.
    co_await engine::NextFrame();

    const std::string name = task ? task->miniGameNameStr : std::string();
    const BundleEntry bundle = task ? FindBundle(*task) : BundleEntry{};
    if (!task || !HasGameForPlatform(*task))
    {
        if (!name.empty())
            Dbg::LogWarning("Don't get bundlePath by key = " +
                            Korvel2d::LoadGameController::PlatformOSPrefix());
        // Leaving through the normal exit undoes the pause, the hidden button and gameRunning; a
        // bare return would block every later start.
        ExitFromMiniGame(false);
        co_return;
    }
    const std::string url = Storage::GetUrlFromPath(bundle.path);
    // Must be set before LoadMiniGame, since the loader's event handlers recognise this screen's
    // bundle by it.
    loadingUrl = url;
    const engine::Handle<TaskMiniGameScript> self(this);
    Korvel2d::MainController::LoadMiniGame(
        true, false, name, url, false,
        [self](bool isLoaded)
        {
            TaskMiniGameScript* screen = self.Get();
            if (!screen) return;
            if (isLoaded)
            {
                screen->fetchBackoff.Succeeded();
                // The lesson disappears only once the game is there, so a failed load never leaves
                // an empty screen.
                screen->SetLessonSceneActive(false);
                if (HandHelper::IsInAutoTest())
                    if (Korvel2d::MainController* controller = Korvel2d::MCtrl::state.mainController.Get())
                    {
                        // Marks the keys for release by EndGame. The stream itself runs on the
                        // game's controller and can be cut off between a press and its release.
                        screen->autoTestKeysDown = true;
                        controller->StartRoutine(AutoTestKeyStream(controller->GetWorld()));
                    }
            }
            else
            {
                // Restores the lesson first, then explains the failure from the flags the event
                // handlers have set.
                screen->ExitFromMiniGame(false);
                screen->ShowWhyNotLoaded();
                // Fetching it again would not help: the child goes on, and the lesson's result
                // tells why this task stayed undone.
                if (screen->bundleRefused || screen->fetchBackoff.Stopped())
                {
                    TaskScreenEvents::forwardTimerChanged.Raise(0.0f, false);
                    if (screen->task) TaskScreenEvents::contentNotOpened.Raise(screen->task->taskId);
                }
            }
            screen->HideLoadingIndicator(false);
        },
        bundle.sha256);
    Korvel2d::MainController::SubscribeOnExit(
        [self](bool finished)
        {
            if (TaskMiniGameScript* screen = self.Get()) screen->ExitFromMiniGame(finished);
        });
}

void TaskMiniGameScript::OnDestroy()
{
    // Leaving the task while the game loads or runs (the forward button of a time limit) takes
    // the game with it, so the next screen finds the lesson and no game's HUD.
    if (gameRunning || Korvel2d::MCtrl::state.miniGameObj.Get()) EndGame();
    TaskScript::OnDestroy();
}

// Also works after a failed load, when there is no game object to destroy.
void TaskMiniGameScript::EndGame()
{
    ReleaseAutoTestKeys();
    if (engine::Object* root = Korvel2d::MCtrl::state.miniGameObj.Get()) GetWorld().Destroy(*root);
    // Cleared at once, so later lookups find no game whenever the destruction itself takes effect.
    Korvel2d::MCtrl::state.miniGameObj = {};
    // Music that is not in a pause is left alone.
    if (AudioControlBase* music = PelluviaController::backgroundAudio.Get(); music && music->IsPausing())
        music->UnPauseAudio();
    SetLessonSceneActive(true);
    gameRunning = false;
}

void TaskMiniGameScript::ExitFromMiniGame(bool isSucsess)
{
    EndGame();
    if (engine::Object* button = startBtn.Get())
    {
        button->SetActive(true);
        // Hiding the button can interrupt its pulse halfway, so the scale is put back to normal.
        button->SetLocalScale(engine::Vec3(1.0f));
    }
    SetPause(false);
    isAllCorrect = isSucsess;
    SetSelectedAnswCount(1);
    // A failed load is reported like an unfinished game, as a wrong answer. The false marks it as
    // newly given, in contrast to the restore in RunTask.
    NotifyOnNewAnswerGiven(isAllCorrect, false);
    HideLoadingIndicator(false);
}

void TaskMiniGameScript::OnSetProgress(float progress)
{
    // Clamps before rounding to a whole percentage: 0.376 becomes 38 and 1.7 becomes 100.
    GenericScene::loadingProgressSet.Raise(
        static_cast<int>(std::lround(std::clamp(progress, 0.0f, 1.0f) * 100.0f)));
}

bool TaskMiniGameScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    engine::Object* button = startBtn.Get();
    // A game that ends at once, or that would fetch nothing, is not started again: the hand
    // shows the way on.
    if (!HandHelper::IsInAutoTest() || !hand || !button || gameRunning || !MayFetchBundle() || !task ||
        !HasGameForPlatform(*task))
    {
        TaskScreenEvents::pointAtForwardRequested.Raise(0.0f, false);
        return true;
    }
    const engine::Vec3 at = button->Position();
    const engine::Handle<TaskMiniGameScript> self(this);
    // All three points are the button's position, so the hand acts on the spot. The script's last
    // step comes back as the command "start", and LoadGame repeats its own checks then.
    hand->AnimHelper(at, at, at, "move1(0.5);click(0.3);call(start)", true,
                     [self](const std::string& command)
                     {
                         if (TaskMiniGameScript* screen = self.Get(); screen && command == "start")
                             screen->LoadGame();
                     });
    return true;
}

ButtonS_UI* TaskMiniGameScript::StartButton() const
{
    engine::Object* button = startBtn.Get();
    return button ? button->GetComponent<ButtonS_UI>() : nullptr;
}

// Both objects are looked up anew on every call and skipped when absent, so the lesson may already
// be partly gone when EndGame switches it back on.
void TaskMiniGameScript::SetLessonSceneActive(bool active)
{
    // The lesson scene's class lives above this layer; its object is reached through the
    // instance the handle names.
    if (auto* scene = dynamic_cast<engine::Component*>(
            engine::Instance::Resolve(PelluviaController::_LessonScene.RawSlot())))
        scene->GetObject().SetActive(active);
    // The lesson's background picture stands outside the scene; at the game's scale it would
    // cover the level.
    if (engine::Object* background = BackgroundImageScript::isGameObject()) background->SetActive(active);
}

void TaskMiniGameScript::ReleaseAutoTestKeys()
{
    // Key releases are injected only if the automatic test pressed the keys, so a player's own
    // input is not disturbed. Clearing the flag makes a repeated call do nothing.
    if (!autoTestKeysDown) return;
    autoTestKeysDown = false;
    engine::Input& input = GetWorld().GetInput();
    input.InjectKey(engine::Key::RightArrow, false);
    input.InjectKey(engine::Key::Space, false);
}

} // namespace pelluvia
