#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

class ButtonS;
class ButtonS_UI;
class CheckBoxWithLabel;
class DraggablePanel;
class IPelText;
class PelInputText;
class PelSprite;

// The class-wide values of DevPanel, as at start.
class DevPanel;

struct DevPanelState
{
    engine::Handle<DevPanel> instance;
    // The last link sent with "GoTo".
    std::string deeplinkTextPrev;
};

// The developer panel: a slide-in overlay at the left screen edge of which only a gear icon
// shows until a tap on it or a horizontal drag pulls it out. It offers the automatic-test
// switches, "Download All Lessons", a deep-link field with "GoTo", "Report a bug", "Find
// broken bible ref" and "Test Encouragements". While it is pulled out the screens keep their
// pointing hands and the developer keys quiet and missing voice-over keys are reported.
//
// One at a time, on its own root object "DevPanel" (a second one destroys itself); the slide
// is the DraggablePanel `panel` on the same object. Only in developer builds: elsewhere
// Instance creates nothing. Sizes are scene units (PelluviaController's ScreenWidth,
// ScreenHeight, padding p). Its routines end with it. Main thread only.
class DevPanel final : public PelluviaBehaviour
{
public:
    static constexpr float bibleIconAlfaDef = 0.7f;
    static constexpr float bibleIconAlfaShown = 0.2f;
    static constexpr float slideSeconds = 0.5f;
    static constexpr std::array<float, 3> scrSizes = {4.0f / 3.0f, 16.0f / 9.0f, 13.0f / 6.0f};

    // ---- the single instance ----
    static bool IsInstance() { return static_cast<bool>(state.instance); }
    // A panel exists and is pulled out all the way.
    static bool IsShown();
    // The panel, created on first use on a new root object "DevPanel" (not built: CreatePanel);
    // null without a world or in a release build.
    static DevPanel* Instance();
    static void DestroyInstance();
    static const std::string& DeeplinkTextPrev() { return state.deeplinkTextPrev; }
    static void ResetForTests() { state = DevPanelState(); }

    // The task screens' question about the lesson scene learns whether the panel is pulled
    // out, for as long as `owner` lives.
    static void Connect(const engine::Instance& owner);

    // ---- asked of the layers above (nothing happens without a subscriber) ----
    // "GoTo": the deep-link controller follows this link (DeepLinkCtrl.Goto).
    static inline engine::Signal<std::string_view> deepLinkGotoRequested;

    // Builds the panel once (a built panel changes nothing); destroys it instead while
    // PelluviaController::IsDisableDevPanel is set.
    void CreatePanel();
    // The panel's parts in the order CreatePanel builds them; height 0 means 0.8 ScreenHeight.
    void CreateObj(float panelHeight, const engine::Color& color);
    // Recomputes the shown and hidden positions and the drag limits.
    void InitDragProper();
    // The screen changed shape: the drag is laid out again; a pulled-out panel slides in.
    void OnChangeOrient();
    // The field idx was selected: every other field of the panel is unselected.
    void OnSelectInputText(int idx);
    void OnClickBibleIcon();
    void OnDragBegan();
    // Hidden 0, Showing 1, Shown 2 (DraggingHandler::StateOfShow).
    void OnStatePanel(int state);
    void SetPause(bool value);
    void OnClickGoTo();
    void OnClickReportBug();
    // Starts the encouragement test, or stops it while it runs.
    void OnClickTestEncouragements();
    void StopTestEncour();

    bool IsBuilt() const;
    bool IsPaused() const { return isPause; }
    float BibleIconAlfa() const;
    void SetBibleIconAlfa(float value);
    engine::Vec3 BibleIconPos() const;
    // Destroys every child of the objects root.
    void CleanAllObjects();
    CheckBoxWithLabel* CheckBoxAutoTest() const;
    PelInputText* DeepLinkField() const;
    IPelText* EncouragementLabel() const { return labelTextE; }
    ButtonS_UI* EncouragementButton() const;
    bool EncouragementTestRunning() const { return TestEncouragementsCo.IsRunning(); }

    engine::Handle<DraggablePanel> panel;

    void Awake() override;
    void Update() override;

private:
    PelInputText* AddInputText(std::string_view text, float width, float height, engine::Vec3& lpos,
                               int charsMax, std::string_view labelText, int idx);
    ButtonS_UI* AddButton(std::string_view caption, engine::Vec2 size, engine::Vec3 pos, int fontMax);
    engine::Routine FadeIcon(float delay, float alpha, float duration);
    engine::Routine TestEncouragements();

    engine::Handle<engine::Object> panelSpr;
    engine::Handle<PelSprite> btnSpr;
    engine::Handle<ButtonS> bibleIconBtn;
    engine::RoutineHandle dofadeCo;
    engine::Handle<CheckBoxWithLabel> checkBoxAutoTest;
    std::vector<engine::Handle<PelInputText>> sunInputTexts;
    bool isPause = true;
    float panelPosY = 0.0f;
    IPelText* labelTextE = nullptr;
    engine::Handle<ButtonS_UI> btnEncour;
    engine::Handle<ButtonS_UI> btnDownloadAll;
    engine::Handle<ButtonS_UI> btnGoTo;
    engine::Handle<ButtonS_UI> btnReportBug;
    engine::Handle<ButtonS_UI> btnFindBibleRef;
    engine::RoutineHandle TestEncouragementsCo;

    static inline DevPanelState state;
};

} // namespace pelluvia
