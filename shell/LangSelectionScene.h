#pragma once

#include "ui/scrolling/ScrollArea.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS;
class ButtonS_UI;
class LangSelectionScene;
class PelSprite;

// The class-wide values of LangSelectionScene, as before the first screen opens.
struct LangSelectionSceneState
{
    engine::Handle<LangSelectionScene> instance;
    // White texts on the full-screen background; stays true in this app.
    bool isOldBgrd = true;
    // Page size (scene units), set when the screen opens.
    engine::Vec2 areaSize{0.0f};
    // One grid cell (flag and name), (8, 9.5) padding units from the first screen on.
    engine::Vec2 flagItemSize{0.0f};
};

// The language screen: a scrolling grid of flags with language names under the title and an OK
// button. A tap selects a cell (the frame moves there and the title shows the word "Language" in
// that language); OK or a double tap confirms: a released language becomes the app language at
// once (the back list restarts at the user-info entry and the home screen is rebuilt), a
// language still under development offers to be told of its release instead. A press over
// 9 s switches to any language at once, in developer mode only. The screen closes itself 0.3 s
// after a confirmed choice and shows the scene that opened it again.
//
// Scene units (PelluviaController: W, H, padding p). One screen at a time (Instance); it
// rebuilds its grid when the flag pictures arrive (LangFlagsEvents). Main thread only.
class LangSelectionScene final : public ScrollArea
{
public:
    // Builds the screen "SelectLangScene" under the Objects root; prevScene is the scene that
    // opened it (shown again on closing), or null. Returns the screen's object, null without a
    // world.
    static engine::Object* CreateSceneInstance(engine::Object* prevScene);
    static LangSelectionScene* Instance() { return classState.instance.Get(); }
    // Rebuilds the grid of the open screen (new flag pictures); nothing when none is open.
    static void TryRefreshScene();
    // The grid's layout for n cells on a screen of this aspect (width / height): columns (0:
    // rows fill from the left), the area height (0: the visible height; else unbounded, the list
    // scrolls), paddings and spacings in cell widths.
    struct GridLayout
    {
        int columns = 0;
        float areaHeight = 0.0f;
        engine::Vec2 padding{0.0f};
        engine::Vec2 spacing{0.0f};
    };
    static GridLayout LayoutFor(int n, float aspect);
    // The code is one of the installed languages under development.
    static bool IsDevFlag(std::string_view shortCode);
    static const LangSelectionSceneState& ClassState() { return classState; }
    // The class-wide values as before the first screen (tests).
    static void ResetForTests() { classState = LangSelectionSceneState(); }

    void OnClickFlag(const std::string& shortCode);
    void OnOkBtnClick(const std::string& buttonName);
    void SetNewLanguage();
    void SetImgForSelect();
    void OnSwitchLanguage(std::function<void()> callback) { onSwitchLanguage = std::move(callback); }
    void ReturnToPreviousScene(float delay);

    // ---- the grid (read by tests) ----
    engine::Handle<PelSprite> imageForSelect;
    std::vector<engine::Handle<engine::Object>> flagObjs;
    std::vector<engine::Handle<ButtonS>> flagBtnScrts;
    std::vector<bool> flagsDevMode;
    std::vector<std::string> langShortCode;
    std::vector<std::string> transLangsNames;
    int currentLanguageIdx = 0;
    std::string languageNameSelected;
    std::string languageNameSelectedCurrent;
    int lastLanguageIdx = 0;
    engine::Vec2 selectorSize{0.0f};
    engine::Handle<engine::Object> prevSceneObj;
    std::function<void()> onSwitchLanguage;
    engine::Handle<ButtonS_UI> okButton;
    // The cell objects' local positions in the grid, in code order.
    std::vector<engine::Vec3> cellPositions;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline LangSelectionSceneState classState;

    void InitScene(engine::Vec2 area, bool isRefresh);
    void BuildCells(float visibleHeight);
    int IndexOf(std::string_view shortCode) const;
    void KeepFrameVisible();
    // Gives each name plate its colour: warm orange under the selected name, brown elsewhere.
    void TintNamePlates();
    void OnDevLanguageAnswer(int buttonId);
    engine::Routine ReturnToPreviousSceneIe(float delay);

    bool devNotifyChosen = false;
};

} // namespace pelluvia
