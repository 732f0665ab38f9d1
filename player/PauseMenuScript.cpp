/*
 * Runs the lesson's pause menu, a full-screen body that slides up over the scene with the lesson's
 * verses in scroll windows and voice-over buttons, then slides down again. Connect answers the
 * request to create it, CreatePrefab leaves it inactive below the screen, and NavigationRequest
 * opens and closes it through MovePauseMenuToShow. Each slide ends in OnShowMenu or OnHideMenu,
 * which give the navigation bar its arrangement. isMenuShown changes when a slide starts and
 * isHidden when its end step runs, so they disagree in between. The voice-over channels are shared
 * through PelluviaController; Update brings the menu's own playing flags back in line with them.
 */
#include "player/PauseMenuScript.h"

#include "app/AppRoot.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "player/DisplayLessonScreen.h"
#include "player/DonePanel.h"
#include "player/INaviBar.h"
#include "player/LessonScene.h"
#include "player/LessonScoreStars.h"
#include "player/NaviPanel.h"
#include "player/PauseMenuTextWindow.h"
#include "player/ThumbnailsScrollingWidget.h"
#include "player/ThumbnailsWidgetBase.h"
#include "settings/Localization.h"
#include "storage/Storage.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/HintsPanelView.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/AnimStoryProgress.h"
#include "tasks/stories/TaskAnimatedStoryScript.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/ClickProtection2d.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace pelluvia
{

namespace
{

constexpr std::string_view menuObjectName = "PauseMenu";
// An empty window title keeps the title line's height.
constexpr std::string_view emptyTitle = "         ";
// Stands in for a missing verse reference, so a window gets blanks there and not an empty string.
constexpr std::u16string_view noReference = u"    ";

// Null while a task is showing: only the information and result screens are looked at, and the
// screen must also be of the right class.
DisplayLessonScreen* ShownLessonScreen()
{
    LessonScene* scene = LessonScene::Get();
    if (!scene || (!scene->ShowingLessonInfo() && !scene->ShowingResult())) return nullptr;
    return dynamic_cast<DisplayLessonScreen*>(scene->LessonScreen().Get());
}

// The star row is looked up anew on each call, so a menu opened over a task changes no stars.
void SetPauseStar(bool enable)
{
    if (DisplayLessonScreen* screen = ShownLessonScreen())
        if (LessonScoreStars* row = screen->GetLessonScoreStars()) row->SetPauseStar(enable);
}

// Formats for the analytics report: 12.34 becomes "12.3". snprintf cuts a text that would not fit
// the buffer.
std::string OneDecimal(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// A Bible panel's icon comes back unless the running task hides it.
void ReEnableBibleIcon()
{
    if (!BibleHintPanel::IsInstance()) return;
    LessonScene* scene = LessonScene::Get();
    TaskScreen* screen = scene ? scene->GetCurrentTaskScript() : nullptr;
    if (!screen) return;
    // A task screen without a current task counts as one that does not hide the icon.
    if (!screen->currentTask || !screen->currentTask->hidenBiblePanelIcon)
        BibleHintPanel::Instance()->EnableBibleIcon(true);
}

// The running animated story's progress bar, or null.
AnimStoryProgress* StoryProgressBar()
{
    LessonScene* scene = LessonScene::Get();
    TaskScreen* screen = scene ? scene->GetCurrentTaskScript() : nullptr;
    if (!screen || !screen->currentTask || !screen->currentTask->isAnimatedStory) return nullptr;
    // The flag describes the task and the cast tests the screen's class; both must agree before
    // the progress bar is asked for.
    const auto* story = dynamic_cast<const TaskAnimatedStoryScript*>(screen);
    return story ? story->Progress() : nullptr;
}

// Takes a handle, so a button that was never built or is already gone is skipped.
void ShowPlayIcon(const engine::Handle<ButtonS_UI>& button)
{
    if (ButtonS_UI* shown = button.Get()) shown->ButtonType(ButtonTypes::Play);
}

} // namespace

// ---- single instance and the player's requests ----

void PauseMenuScript::Connect(const engine::Instance& owner)
{
    TaskScreenEvents::createPauseMenuRequested.Subscribe(owner,
                                                         []
                                                         {
                                                             LessonScene* scene = LessonScene::Get();
                                                             // This is where a second menu is prevented;
                                                             // CreatePauseMenu does not test for an existing one
                                                             // itself.
                                                             if (!scene || Exists()) return;
                                                             CreatePauseMenu(*scene);
                                                         });
    TaskScreenEvents::sceneAsked.Subscribe(owner,
                                           [](TaskScreenEvents::Scene& scene)
                                           {
                                               const PauseMenuScript* menu = Get();
                                               // With no menu the asker's fields are left
                                               // untouched, so its own initial values stand.
                                               if (!menu) return;
                                               scene.pauseMenuExists = true;
                                               // Follows the end of a slide, not its start: a menu
                                               // still sliding up is reported as closed, one still
                                               // sliding down as open.
                                               scene.pauseMenuOpen = !menu->isHidden;
                                           });
}

PauseMenuScript* PauseMenuScript::Get()
{
    return PelluviaController::pauseMenuScript.Get();
}

PauseMenuScript* PauseMenuScript::CreatePauseMenu(LessonScene& scene)
{
    if (!scene.lesson) return nullptr;
    engine::Object& object = scene.GetWorld().CreateObject(std::string(menuObjectName), &scene.GetObject());
    object.SetLocalPosition({0.0f, 0.0f, 0.0f});
    PauseMenuScript& menu = object.AddComponent<PauseMenuScript>();
    PelluviaController::pauseMenuScript = &menu;
    // The lesson has to be set before CreatePrefab, which reads it for the strip's starting index
    // and for isHidden.
    menu.SetLesson(scene.lesson);
    menu.CreatePrefab();
    if (INaviBar* bar = INaviBar::Get()) bar->EnablePlayButton();
    return &menu;
}

// Closing ignores the other two arguments. Over a task the strip is set to the running task; over
// the lesson information it is set to -1, and over anything else it keeps its place.
void PauseMenuScript::NavigationRequest(bool show, bool overTask, bool screenshotThumbMode)
{
    PauseMenuScript* menu = Get();
    if (!menu) return;
    if (!show)
    {
        menu->MovePauseMenuToShow(false);
        return;
    }
    ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
    if (overTask)
    {
        // isHidden stays true until OnShowMenu, so a repeated request during the opening slide
        // starts the slide again from where the body is.
        if (menu->isHidden)
        {
            menu->GetObject().SetActive(true);
            // In screenshot mode the object only becomes active: the body stays below the screen,
            // the component stays as it was and no voice is paused.
            if (!screenshotThumbMode) menu->MovePauseMenuToShow(true);
        }
        if (strip && menu->lesson) strip->SetToTaskIdx(menu->lesson->currentTaskIdx);
        return;
    }
    const LessonScene* scene = LessonScene::Get();
    if (strip && scene && scene->ShowingLessonInfo()) strip->SetToTaskIdx(-1);
    menu->MovePauseMenuToShow(true);
}

// True from the start of the opening slide and false from the start of the closing one, unlike the
// pauseMenuOpen answer given in Connect.
bool PauseMenuScript::IsShownForNavigation()
{
    const PauseMenuScript* menu = Get();
    return menu && menu->GetObject().ActiveSelf() && menu->isMenuShown;
}

// ---- building ----

float PauseMenuScript::BodyHeight() const
{
    // The windows are measured against the body's collider; the screen height serves until
    // CreatePrefab has made one.
    const engine::Object* area = bgBkgArea.Get();
    const auto* box = area ? area->GetComponent<engine::BoxCollider>() : nullptr;
    return box ? box->size.y : PelluviaController::ScreenHeight;
}

void PauseMenuScript::CreatePrefab()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float unsafeH = PelluviaController::ScreenHeightUnSafe;

    engine::Object& area = GetWorld().CreateObject("BkgArea", &GetObject());
    area.SetLocalPosition({0.0f, 0.0f, 0.0f});
    area.AddComponent<engine::BoxCollider>().size = {W, H, 1.0f};
    ItemAnim& anim = area.AddComponent<ItemAnim>();
    // One padding below the full unsafe height, so nothing of the body shows: with a height of 20
    // and a padding of 0.5 it waits at -20.5. MovePauseMenuToShow slides back to the same height,
    // so the two expressions must change together.
    anim.startPosition = {0.0f, -unsafeH - p, p + PelluviaController::transScreenPosZ};
    area.SetLocalPosition(anim.startPosition);
    bgBkgArea = area;

    // The overlay uses the unsafe height, not H, so that the dimming also reaches the parts of the
    // screen outside the safe area.
    if (PelSprite* overlay = TaskUtils::CreateOverlay(&area, {W + p, unsafeH + p}, {0.0f, 0.0f, 0.0f, 0.8f},
                                                      "Overlay", true, true))
    {
        engine::Object& overlayObject = overlay->GetObject();
        engine::Vec3 at = overlayObject.LocalPosition();
        at.y = -PelluviaController::objectsPosYoffset;
        overlayObject.SetLocalPosition(at);
    }
    ClickProtection2d::Set2DProtection(area, {W, H});

    LessonScene* scene = LessonScene::Get();
    // A strip that already exists is kept, and this menu then makes none of its own.
    if (lesson && scene && !ThumbnailsWidgetBase::Current())
        if (ThumbnailsWidgetBase* strip = ThumbnailsScrollingWidget::CreateInstance(
                &area, lesson->currentTaskIdx, false, 22.0f, false, ""))
        {
            // Centre of the strip, counted up from the bottom edge at -H/2. With a strip 4 high, a
            // bar of 1.6, a padding of 0.5 and H = 20 it is 2 + 1.6 + 1.5 - 10 = -4.9, which
            // leaves the strip's lower edge three paddings above the bar.
            const float y =
                0.5f * strip->ThumbnailHeight() + PelluviaController::NaviBarHeight() + 3.0f * p - 0.5f * H;
            strip->GetObject().SetLocalPosition({0.0f, y, -45.0f});
        }
    if (lesson) isHidden = true;

    if (INaviBar* bar = INaviBar::Get()) bar->SetPause(false);
    PelluviaController::HideLoadingIndicator();
    // Both the component and the object are switched off; MovePauseMenuToShow(true) switches both
    // on again.
    SetEnabled(false);
    GetObject().SetActive(false);
}

// A single verse keeps its text and reference apart. Several are joined into one text, each
// followed by its own reference in grey italics, and the window's reference line stays blank.
PauseMenuScript::WindowText PauseMenuScript::TextFor(const std::vector<BibleVerse>& verses)
{
    WindowText made;
    if (verses.size() == 1)
    {
        made.text = verses[0].text;
        made.reference = verses[0].reference.empty() ? std::u16string(noReference) : verses[0].reference;
        return made;
    }
    // ColorOpenTag gives the tag only up to its value; the colour and the closing bracket are
    // added here. The closing tags come in reverse order, colour first and then italics.
    const std::u16string open = u"\n<i>" + engine::Utf::ToUtf16(UTextCreate::ColorOpenTag()) + u"#999999ff>";
    const std::u16string close = engine::Utf::ToUtf16(UTextCreate::ColorCloseTag()) + u"</i>\n\n";
    made.text = u" ";
    for (const BibleVerse& verse : verses)
    {
        // A verse without text is dropped together with its reference.
        if (verse.text.empty()) continue;
        made.text += verse.text + open;
        made.text += verse.reference.empty() ? std::u16string(noReference) : verse.reference;
        made.text += close;
    }
    made.reference = noReference;
    return made;
}

// Builds one window hanging from topY and returns its lower edge, from which the caller places the
// next. With a body height of 20 and a fraction of 0.3 the window is 6 high: from topY = 9.5 its
// centre lies at 6.5 and the result is 3.5.
float PauseMenuScript::CreateTextScrollWindow(std::string_view scrollName, float widthFraction,
                                              float heightFraction, float topY,
                                              const std::vector<BibleVerse>& verses, std::string_view title,
                                              engine::Handle<ButtonS_UI>& button, std::string& audioPath,
                                              engine::Handle<engine::Object>& content, float z)
{
    const float height = heightFraction * BodyHeight();
    engine::Object* area = bgBkgArea.Get();
    // With nothing to show, the three outputs are cleared and topY comes back unchanged, so the
    // next window moves up into the free place.
    if (!area || verses.empty() || (verses.size() == 1 && verses[0].text.empty()))
    {
        audioPath.clear();
        button = {};
        content = {};
        return topY;
    }
    const WindowText shown = TextFor(verses);
    engine::Object& object = GetWorld().CreateObject(std::string(scrollName));
    PauseMenuTextWindow& window = object.AddComponent<PauseMenuTextWindow>();
    window.Build(std::string(scrollName), area, {0.0f, topY - 0.5f * height, z},
                 {widthFraction * PelluviaController::ScreenWidth, height},
                 std::string(title.empty() ? emptyTitle : title), shown.text, shown.reference);
    windows.emplace_back(window);
    // Only the first verse's recording is used, even when the window joins several verses. Without
    // a lesson or a recording the path stays empty and no play button is added.
    audioPath =
        lesson && !verses[0].audioPath.empty() ? lesson->audiosPath + verses[0].audioPath : std::string();
    button = {};
    if (!audioPath.empty())
        if (ButtonS_UI* play = window.AddPlayButton()) button = *play;
    content = object;
    return topY - height;
}

engine::Routine PauseMenuScript::AddBibleTexts()
{
    // These calls use the paths as they stand before the windows below write them, and an empty
    // path does nothing. OnShowMenu later loads the voice-over of a channel that still has no
    // source.
    LoadVoiceOverGv(goldenVersePath);
    LoadVoiceOverBv(bibleTextPath);
    if (lesson)
    {
        const float p = PelluviaController::padding;
        const float a = BodyHeight();
        const std::vector<BibleVerse>& texts = lesson->bibleTexts;
        const std::vector<BibleVerse>& keys = lesson->keyVerses;
        // A second Bible text means a third window, so each one takes a fifth of the body height
        // instead of three tenths.
        const float f = texts.size() > 1 && !texts[1].text.empty() ? 0.2f : 0.3f;
        // Starting height for a lesson without a key verse; a key verse window replaces it with
        // its own lower edge. With a body height of 20, a padding of 0.5 and three windows of 4,
        // the windows begin at 9.5, 5.0 and 0.5.
        float top = a / 3.0f - p;
        engine::Handle<ButtonS_UI> unusedButton;
        std::string unusedPath;
        engine::Handle<engine::Object> unusedContent;
        if (!keys.empty() && !keys[0].text.empty())
            top = CreateTextScrollWindow("ScrollViewGK", 0.9f, f, 0.5f * a - p, {keys[0]},
                                         Localization::Translate("KeyVerse"), gv_buttonScript,
                                         goldenVersePath, unusedContent, -0.58f * p);
        if (!texts.empty() && !texts[0].text.empty())
            top = CreateTextScrollWindow("ScrollViewBV", 0.9f, f, top - p, {texts[0]},
                                         Localization::Translate("BibleStory"), bv_buttonScript,
                                         bibleTextPath, oScrollContentBV, -1.83f * p);
        if (texts.size() > 1)
        {
            std::vector<BibleVerse> more;
            for (std::size_t i = 1; i < texts.size(); ++i)
                if (!texts[i].text.empty()) more.push_back(texts[i]);
            // If all the further texts were empty, the list is empty too and no window is made.
            CreateTextScrollWindow("ScrollViewBV2", 0.9f, f, top - p, more,
                                   Localization::Translate("BibleStory2"), unusedButton, unusedPath,
                                   unusedContent, -3.1f * p);
        }
    }
    co_await engine::NextFrame();
    // The routine drops its own handle as its last step, one frame after the windows were made.
    addBibleTextsCo = {};
}

// Handles of destroyed windows stay in the list and are passed over here. The pointers are good
// only while the windows live, so ask again instead of storing them.
std::vector<PauseMenuTextWindow*> PauseMenuScript::Windows() const
{
    std::vector<PauseMenuTextWindow*> alive;
    for (const auto& handle : windows)
        if (PauseMenuTextWindow* window = handle.Get()) alive.push_back(window);
    return alive;
}

// ---- opening and closing ----

void PauseMenuScript::CloseOthers()
{
    // Runs when a slide starts and again in OnShowMenu, which also catches a dialog or panel that
    // came up during the opening slide. OnHideMenu later brings back the Bible icon and, for an
    // unchanged task, the done panel.
    MessageBox::DestroyAll(false);
    HintsPanelView::DestroyInstance();
    DonePanel::DestroyInstance();
    if (BibleHintPanel::IsInstance())
    {
        BibleHintPanel* panel = BibleHintPanel::Instance();
        panel->EnableBibleIcon(false);
        if (panel->IsPanelShown()) panel->HidePanel(0.5f);
    }
}

// Starts the slide either way. isMoving keeps Update from taking input until the end step clears
// it.
void PauseMenuScript::MovePauseMenuToShow(bool value)
{
    CloseOthers();
    isMenuShown = value;
    isMoving = true;
    engine::Object* area = bgBkgArea.Get();
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // A request during a slide starts its own: the running slide stops where it is and its end
    // step does not run.
    if (area) tweens.Kill(*area);
    // The slide may end after the menu is gone, so its end step goes through a handle and not
    // through this.
    const engine::Handle<PauseMenuScript> self(this);
    if (value)
    {
        GetObject().SetActive(true);
        SetEnabled(true);
        LessonResult::SaveTaskResultToLocal();
        // Remembered to tell at closing whether the user has chosen another task in the meantime;
        // -1 stands for no lesson.
        taskIndexOnShowPauseMenu = lesson ? lesson->currentTaskIdx : -1;
        if (AnimStoryProgress* bar = StoryProgressBar()) bar->Show(AnimStoryProgress::ShowMode::hidden);
        if (AudioControlBase* hint = PelluviaController::voiceOverAudio4BibleHint.Get();
            hint && hint->IsPlaying())
            hint->PauseAudio(0.0f, {});
        AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
        // Only a voice that was really playing is noted, so closing does not start one that was
        // already silent. The Bible hint above is paused without such a note and is not resumed
        // here.
        isWasPlayingVoiceover = voice && voice->IsPlaying();
        if (isWasPlayingVoiceover) voice->PauseAudio(0.0f, {});
        SetPauseStar(true);
        if (!windowsBuilt)
        {
            // Set before the routine starts, so another opening request cannot build the windows
            // twice.
            windowsBuilt = true;
            addBibleTextsCo = StartRoutine(AddBibleTexts());
        }
        if (area)
            tweens.LocalMoveY(*area, 0.0f, slideDuration)
                .OnComplete(
                    [self]
                    {
                        if (PauseMenuScript* menu = self.Get()) menu->OnShowMenu();
                    });
        ShowPlayIcon(gv_buttonScript);
        ShowPlayIcon(bv_buttonScript);
        return;
    }

    if (AnimStoryProgress* bar = StoryProgressBar())
    {
        // The story's bar returns only if the same task is still current and movie mode is off;
        // after a change of task it stays hidden.
        const bool sameTask = lesson && lesson->currentTaskIdx == taskIndexOnShowPauseMenu;
        bar->Show(sameTask && !PelluviaController::IsMovieMode ? AnimStoryProgress::ShowMode::up
                                                               : AnimStoryProgress::ShowMode::hidden);
    }
    for (const auto& player :
         {PelluviaController::voiceOverAudio4KeyVerse, PelluviaController::voiceOverAudio4BibleStory})
        if (AudioControlBase* channel = player.Get()) channel->StopAudio();
    // Cleared together with the stopped channels, so the next opening begins with neither verse
    // marked as playing.
    isPlayingGv = isPlayingBv = false;
    const auto hidden = [self]
    {
        if (PauseMenuScript* menu = self.Get()) menu->OnHideMenu();
    };
    if (area)
        tweens
            .LocalMoveY(*area, -PelluviaController::ScreenHeightUnSafe - PelluviaController::padding,
                        slideDuration)
            .OnComplete(hidden);
    else
        hidden();
    // Without a body the end step has already run by now, so what follows must hold both before
    // and after OnHideMenu.
    if (isWasPlayingVoiceover)
        if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->UnPauseAudio();
    isWasPlayingVoiceover = false;
    if (timeLoaded > 0.0f)
    {
        const double now = GetWorld().GetTime().RealtimeSinceStartup();
        // Counted from the end of the opening slide, where timeLoaded is set: shown at 100.0 s and
        // closed at 112.5 s gives 12.5. The listening times are added only if some verse was
        // heard.
        AnalyticsClient::Properties properties{{"menuTimeOpen", now - static_cast<double>(timeLoaded)}};
        if (listenTimeBv + listenTimeGv > 0.0f)
        {
            properties.emplace_back("verseAudioTime", OneDecimal(listenTimeGv));
            properties.emplace_back("bibleAudioTime", OneDecimal(listenTimeBv));
        }
        AppRoot::SendEvent("pauseMenuHidden", std::move(properties));
    }
    // The menu goes at once; its body finishes the slide out of sight.
    SetEnabled(false);
    GetObject().SetActive(false);
}

void PauseMenuScript::OnShowMenu()
{
    CloseOthers();
    INaviBar* bar = INaviBar::Get();
    // Everything below depends on a navigation bar; without one the menu's state stays as it is.
    if (!bar) return;
    bar->SetPause(false);
    bar->EnablePlayButton();
    bar->SetPauseMenuMode();
    isHidden = false;
    const AudioControlBase* keyVerse = PelluviaController::voiceOverAudio4KeyVerse.Get();
    // Loaded only while the channel has no source, so later openings use the one already there.
    if (keyVerse && !keyVerse->audioSource()) LoadVoiceOverGv(goldenVersePath);
    const AudioControlBase* story = PelluviaController::voiceOverAudio4BibleStory.Get();
    if (story && !story->audioSource()) LoadVoiceOverBv(bibleTextPath);
    isMoving = false;
    // Never cleared here: it holds Update back until the menu has been fully opened once.
    loaded = true;
    timeLoaded = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    if (ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current()) strip->RefreshAllStatus();
    // Comes after timeLoaded is set, because the report carries that time. The listening times
    // then start again from zero for this opening.
    SendShownEvent();
    listenTimeBv = listenTimeGv = 0.0f;
}

void PauseMenuScript::SendShownEvent()
{
    // The same report as the new style's task panel, under the menu's own name.
    NaviPanel::SendLessonPanelEvent("pauseMenuShown", lesson.get(), timeLoaded);
}

// Gives the bar back the arrangement of the screen under the menu: lesson information, result or
// task.
void PauseMenuScript::OnHideMenu()
{
    INaviBar* bar = INaviBar::Get();
    if (!bar) return;
    bar->SetPause(false);
    bar->EnablePlayButton();
    // Has to precede SetTaskMode below, since the old-style bar ignores a task arrangement while
    // the pause menu is open.
    isHidden = true;
    isMoving = false;
    SetPauseStar(false);
    LessonScene* scene = LessonScene::Get();
    if (!scene) return;
    if (scene->ShowingLessonInfo())
    {
        bar->SetLessonInfoMode();
        ReEnableBibleIcon();
        return;
    }
    if (scene->ShowingResult())
    {
        bar->SetResultMode();
        return;
    }
    if (!scene->ShowingTask()) return;
    if (scene->LoadingTask())
        bar->DisableAllButtons();
    else
    {
        bar->SetTaskMode();
        // For an unchanged task, what CloseOthers removed is put back: the done panel if the task
        // is done and has a text hint, and the Bible icon.
        if (lesson && lesson->currentTaskIdx == taskIndexOnShowPauseMenu)
        {
            TaskScreen* screen = scene->GetCurrentTaskScript();
            if (screen && screen->currentTask && !screen->currentTask->simpleTextHint.empty() &&
                screen->currStatus == TaskResult::Status::Done)
                if (DonePanel* panel = DonePanel::Instance())
                {
                    panel->InitPanelObj(&scene->GetObject(), dynamic_cast<TaskScript*>(screen), {0.0f, 0.0f},
                                        {0.0f, 0.0f, 0.0f, 0.0f}, false);
                    panel->EnabledInput(true);
                    panel->ShowPanel(0.5f);
                }
            ReEnableBibleIcon();
        }
    }
    // Reached only with a task showing, loaded or still loading, as the other screens have
    // returned above. It comes last, when bar and panels are in place.
    scene->SetPauseTask(false);
}

// ---- voice-overs ----

void PauseMenuScript::LoadVoiceOverGv(const std::string& path)
{
    LoadVoiceOver(PelluviaController::voiceOverAudio4KeyVerse.Get(), path, gv_buttonScript);
}

void PauseMenuScript::LoadVoiceOverBv(const std::string& path)
{
    LoadVoiceOver(PelluviaController::voiceOverAudio4BibleStory.Get(), path, bv_buttonScript);
}

// Fetches a recording and hands it to the channel, keeping the button disabled until then. An
// empty path returns before the button is touched.
void PauseMenuScript::LoadVoiceOver(AudioControlBase* player, const std::string& path,
                                    engine::Handle<ButtonS_UI> button)
{
    if (path.empty()) return;
    if (ButtonS_UI* shown = button.Get()) shown->SetEnabled(false);
    const engine::Handle<AudioControlBase> target = player;
    // The callback may run after this method has returned, so it holds a copy of the path and
    // handles in place of pointers.
    Storage::GetAudioSource(path,
                            [target, button, path](std::unique_ptr<engine::AudioClip> clip)
                            {
                                AudioControlBase* channel = target.Get();
                                // A failed load leaves the button disabled.
                                if (!clip || !channel) return;
                                auto source = std::make_shared<StreamingAudioSourceInterop>(
                                    path, channel->GetObject(), false);
                                source->SetClip(std::move(clip));
                                // The voice group is set before the channel receives the source;
                                // without a sound control the source keeps its own output.
                                if (AudioSoundControl* sound = PelluviaController::soundControl.Get();
                                    sound && sound->voiceGroup2)
                                    source->SetOutputGroup(*sound->voiceGroup2);
                                channel->SetAudioSource(std::move(source));
                                if (ButtonS_UI* shown = button.Get()) shown->SetEnabled(true);
                            });
}

// Play and pause for one verse. The references to the flags let the same steps serve both verses,
// with the roles of "this" and "other" exchanged.
void PauseMenuScript::OnPlayButton(bool isKeyVerse)
{
    AudioControlBase* player = (isKeyVerse ? PelluviaController::voiceOverAudio4KeyVerse
                                           : PelluviaController::voiceOverAudio4BibleStory)
                                   .Get();
    AudioControlBase* other = (isKeyVerse ? PelluviaController::voiceOverAudio4BibleStory
                                          : PelluviaController::voiceOverAudio4KeyVerse)
                                  .Get();
    bool& playing = isKeyVerse ? isPlayingGv : isPlayingBv;
    bool& otherPlaying = isKeyVerse ? isPlayingBv : isPlayingGv;
    ButtonS_UI* button = (isKeyVerse ? gv_buttonScript : bv_buttonScript).Get();
    const engine::Handle<ButtonS_UI>& otherButton = isKeyVerse ? bv_buttonScript : gv_buttonScript;
    if (playing)
    {
        if (button) button->ButtonType(ButtonTypes::Play);
        if (player) player->PauseAudio(0.0f, {});
        playing = false;
        return;
    }
    if (button) button->ButtonType(ButtonTypes::Pause);
    ShowPlayIcon(otherButton);
    // The verses do not play together. The other one is paused, not stopped, so its next press
    // takes the resuming branch below.
    if (other && other->IsPlaying()) other->PauseAudio(0.0f, {});
    otherPlaying = false;
    if (!player) return;
    if (player->IsPausing())
    {
        player->UnPauseAudio();
        playing = true;
    }
    else if (player->IsPlaying())
        player->PauseAudio(0.0f, {});
    else
    {
        player->PlayAudio(false);
        playing = true;
    }
}

// ---- each frame ----

void PauseMenuScript::OnClickScroll(engine::Object& tapped)
{
    // The tapped touch area lies below its window in the object tree, so the window is found by
    // going up through the parents.
    const PauseMenuTextWindow* window = tapped.GetComponentInParent<PauseMenuTextWindow>();
    if (!window) return;
    PelluviaController::LoadTextStory(window->GetObject().Name(), window->Title(),
                                      engine::Utf::ToUtf8(window->VerseText()),
                                      engine::Utf::ToUtf8(window->Reference()));
}

void PauseMenuScript::Update()
{
    if (!loaded) return;
    if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
    posMouse = InputS::mousePosition();
    // Presses and releases count only when the menu is neither paused nor sliding.
    const bool inputOn = !_pause && !isMoving;
    // Finds what lies under the pointer. With no camera, physics or hit the name is empty and
    // matches none of the areas below.
    const auto hitName = [this]() -> std::pair<engine::Object*, std::string>
    {
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        const auto* physics = GetWorld().GetSystem<engine::Physics>();
        if (!camera || !physics) return {nullptr, {}};
        const std::optional<engine::RaycastHit> hit = physics->Raycast(
            camera->ScreenPointToRay({posMouse.x, posMouse.y}), PelluviaController::RayDistance);
        if (!hit || !hit->object) return {nullptr, {}};
        return {hit->object, hit->object->Name()};
    };
    if (InputS::GetMouseButtonDown(0) && inputOn)
    {
        // Each new press forgets the previous one, so a release is matched only with the press
        // just before it.
        biblestoryClicked = goldenverseClicked = false;
        const auto [object, name] = hitName();
        if (object && name == PauseMenuTextWindow::touchAreaName)
            OnClickScroll(*object);
        else if (name == "BibleStoryArea" || name == "previewBibleStory")
            biblestoryClicked = true;
        else if (name == "GoldenVerseArea" || name == "previewGoldenVerse")
            goldenverseClicked = true;
    }
    if (InputS::GetMouseButtonUp(0) && inputOn)
    {
        const std::string name = hitName().second;
        // Part of the name is enough, so a press on "BibleStoryArea" released on
        // "previewBibleStory" still counts as one click. Such a click ends the frame's work here,
        // before the play buttons are asked.
        if ((biblestoryClicked && name.find("BibleStory") != std::string::npos) ||
            (goldenverseClicked && name.find("GoldenVerse") != std::string::npos))
            return;
    }

    const float dt = GetWorld().GetTime().deltaTime;
    const AudioControlBase* keyVerse = PelluviaController::voiceOverAudio4KeyVerse.Get();
    const AudioControlBase* story = PelluviaController::voiceOverAudio4BibleStory.Get();
    // The flag says playing but the channel has fallen silent, for instance because the recording
    // ended: the button goes back to its play icon.
    if (isPlayingGv && !(keyVerse && keyVerse->IsPlaying()))
    {
        ShowPlayIcon(gv_buttonScript);
        isPlayingGv = false;
    }
    if (isPlayingBv && !(story && story->IsPlaying()))
    {
        ShowPlayIcon(bv_buttonScript);
        isPlayingBv = false;
    }
    // Added after the check above, so a frame in which the voice has already ended does not count
    // as listening.
    if (isPlayingGv) listenTimeGv += dt;
    if (isPlayingBv) listenTimeBv += dt;

    // inputOn is tested last on purpose of order: IsUpCheckOnce is asked even in frames where
    // input is off, and its answer is then dropped.
    if (ButtonS_UI* button = gv_buttonScript.Get(); button && button->IsUpCheckOnce() && inputOn)
        OnPlayButton(true);
    if (ButtonS_UI* button = bv_buttonScript.Get(); button && button->IsUpCheckOnce() && inputOn)
        OnPlayButton(false);
}

void PauseMenuScript::OnDestroy()
{
    // The channels belong to the controller and not to this menu, so they have to be stopped
    // explicitly.
    for (const auto& player :
         {PelluviaController::voiceOverAudio4KeyVerse, PelluviaController::voiceOverAudio4BibleStory})
        if (AudioControlBase* channel = player.Get()) channel->StopAudio();
    // Cleared only if it still points to this menu, so that a newer one stays registered.
    if (PelluviaController::pauseMenuScript.Get() == this) PelluviaController::pauseMenuScript.Reset();
}

} // namespace pelluvia
