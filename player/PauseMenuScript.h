#pragma once

#include "app/PelluviaController.h"
#include "content/BibleVerse.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class AudioControlBase;
class ButtonS_UI;
class Lesson;
class LessonScene;
class PauseMenuTextWindow;

// The old navigation style's pause menu: a body "BkgArea" of the screen's size that slides up
// from below the screen over a black overlay (alpha 0.8), pauses the task behind it and shows
// the lesson's key verse and Bible story texts in titled scroll windows, each with a play
// button for its voice-over, above a scrolling strip of the lesson's task thumbnails. One menu
// per lesson, under the lesson scene, held in PelluviaController::pauseMenuScript; the lesson
// navigation opens and closes it (MovePauseMenuToShow). Slides take 0.5 s; a request while the
// body slides starts its own slide in place of the running one; a closed menu goes at once and
// its body slides out of sight. The text windows are built on the first opening and kept for
// the lesson. Sizes are scene units of the screen (W x H), p the padding unit; times are real
// seconds since start. Without a navigation bar the menu still slides but its ends do nothing.
// Main thread only; the menu owns everything under its object.
class PauseMenuScript final : public PelluviaController
{
public:
    // The slide of the body, seconds.
    static constexpr float slideDuration = 0.5f;

    // Builds the menu when a task screen of the old style asks for it
    // (TaskScreenEvents::createPauseMenuRequested) and answers the task framework's scene
    // question with the menu's state, for as long as owner lives.
    static void Connect(const engine::Instance& owner);
    // The lesson's menu, or null.
    static PauseMenuScript* Get();
    static bool Exists() { return Get() != nullptr; }
    // LessonScene.CreatePauseMenu: a new "PauseMenu" under the scene at local zero, built
    // closed for the scene's lesson and kept in pauseMenuScript; the bar's play button is
    // enabled. Null when the scene has no lesson.
    static PauseMenuScript* CreatePauseMenu(LessonScene& scene);
    // The lesson navigation's old-style pause-menu step: show false slides the menu away; show
    // true over a task slides it in when it is hidden (unless screenshotThumbMode) and selects
    // the running task in the strip; on a lesson screen it slides in and the information
    // screen's strip selects nothing. No menu: nothing.
    static void NavigationRequest(bool show, bool overTask, bool screenshotThumbMode);
    // The menu exists, its object is active and the last request was to show.
    static bool IsShownForNavigation();

    // ---- fields read by the player ----
    // The menu is closed.
    bool isHidden = false;
    engine::Vec3 posMouse{0.0f};
    // When the menu finished opening (real seconds since start); 0 before.
    float timeLoaded = 0.0f;
    engine::Handle<engine::Object> bgBkgArea;
    // The last request was to show (MovePauseMenuToShow's getter).
    bool isMenuShown = false;
    bool isMoving = false;
    bool biblestoryClicked = false;
    bool goldenverseClicked = false;
    // Play buttons of the key verse and Bible story windows; empty without audio.
    engine::Handle<ButtonS_UI> gv_buttonScript;
    engine::Handle<ButtonS_UI> bv_buttonScript;
    // Input of the menu is paused (SetPause; the old bar sets it with its own pause).
    bool _pause = false;
    std::string bibleTextPath;
    std::string goldenVersePath;
    bool isWasPlayingVoiceover = false;
    int taskIndexOnShowPauseMenu = -1;
    engine::Handle<engine::Object> oScrollContentBV;
    bool isPlayingGv = false;
    bool isPlayingBv = false;
    // Seconds of voice-over heard since the menu opened.
    float listenTimeBv = 0.0f;
    float listenTimeGv = 0.0f;

    // ---- operations ----
    // Builds the body, overlay, click protection and strip, closed and inactive.
    void CreatePrefab();
    // true opens, false closes; refused while the body slides.
    void MovePauseMenuToShow(bool value);
    bool MovePauseMenuToShow() const { return isMenuShown; }
    void SetPause(bool enable) { _pause = enable; }
    bool bLoaded() const { return loaded; }
    void bLoaded(bool value) { loaded = value; }
    void SetLesson(std::shared_ptr<Lesson> value) { lesson = std::move(value); }
    const std::shared_ptr<Lesson>& GetLesson() const { return lesson; }
    // Builds the text windows (once per menu).
    engine::Routine AddBibleTexts();
    // One text window under the body: its top edge at topY, heightFraction of the body's
    // height high and widthFraction of W wide, at depth z; its play button, voice-over path and
    // object come back through the results (empty when the window has no audio or is not
    // made). Returns the y of its lower edge, or topY when no window is made (no verse, or one
    // verse without text).
    float CreateTextScrollWindow(std::string_view scrollName, float widthFraction, float heightFraction,
                                 float topY, const std::vector<BibleVerse>& verses, std::string_view title,
                                 engine::Handle<ButtonS_UI>& button, std::string& audioPath,
                                 engine::Handle<engine::Object>& content, float z);
    void LoadVoiceOverGv(const std::string& path);
    void LoadVoiceOverBv(const std::string& path);
    // Opens the tapped window's text as a page of its own.
    void OnClickScroll(engine::Object& tapped);
    void OnShowMenu();
    void OnHideMenu();
    // A released play button of the key verse (true) or Bible story window: a playing
    // voice-over pauses; otherwise the other one pauses and this one resumes or starts.
    void OnPlayButton(bool isKeyVerse);

    // The text and reference a window shows for its verses (the menu's mark-up).
    struct WindowText
    {
        std::u16string text;
        std::u16string reference;
    };
    static WindowText TextFor(const std::vector<BibleVerse>& verses);
    // The windows built so far, top first.
    std::vector<PauseMenuTextWindow*> Windows() const;

    void Update() override;
    void OnDestroy() override;

private:
    void CloseOthers();
    void LoadVoiceOver(AudioControlBase* player, const std::string& path, engine::Handle<ButtonS_UI> button);
    float BodyHeight() const;
    void SendShownEvent();

    std::shared_ptr<Lesson> lesson;
    bool loaded = false;
    bool windowsBuilt = false;
    std::vector<engine::Handle<PauseMenuTextWindow>> windows;
    engine::RoutineHandle addBibleTextsCo;
};

} // namespace pelluvia
