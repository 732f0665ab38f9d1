#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{

class ButtonS;
class ButtonS_UI;
class IPelText;
class PelSprite;

// The difficulty-level bar of the home screen's top bar: a header (the translation of "Level",
// or the server and API modes on a red panel off production) over the level numbers 1..n. A tap
// on a number opens the info bubble below the bar: the level's description and completion line,
// arrows to page through the levels, and the confirm button that stores the level and has the
// home screen rebuild its catalogue. A tap beside the bubble or on its close button closes it
// once it has finished opening (0.15 s). In introduction mode (after the first-run wizard) the
// bubble explains levels, hides the arrows and confirms with "OK". Levels are 0-based inside and
// shown from 1. One instance (object "DifficultySelector"); sizes in scene units. Main thread.
class DifficultySelector final : public PelluviaController
{
public:
    static constexpr float minWidth = 50.0f;
    // The panel behind the numbers is at least the selector's height less this many paddings.
    static constexpr float panelInset = 0.76f;
    // Each number's tap column: as wide as a child's fingertip needs (80 units).
    static constexpr float widthPerLevel = 80.0f;
    // The level numbers' font size range, the least size a number stands at (its fit may give
    // less in a landscape bar), and the share of the bar's height their ink takes.
    static constexpr float numberMinSize = 20.0f;
    static constexpr float numberMaxSize = 38.0f;
    static constexpr float numberReadableSize = 28.0f;
    static constexpr float numberInkShare = 0.5f;
    // The header's least size: a small label still read on a 640x360 phone (11 px there).
    static constexpr float headerMinSize = 22.0f;
    // A line's height as a share of its font size, which the header's box keeps room for.
    static constexpr float headerLineShare = 1.4f;
    // Units between the header's ink and the numbers', and kept above and below both rows where
    // the bar has room (the old navigation's bar reaches the window's top edge), or that share
    // of a taller bar's height.
    static constexpr float rowGap = 2.0f;
    static constexpr float rowMargin = 2.0f;
    static constexpr float rowMarginShare = 0.06f;
    // The units the bar's room gives first to the gap between the header's ink and the bar's
    // top, the window's top edge: nearer, a tailed header's rim looks cut by the edge.
    static constexpr float edgeMargin = 6.0f;
    // The least bar height (units) that holds both rows at those least sizes, rims included,
    // with that gap; it still fits a landscape window's top bar (0.9 of 8 % of 720 units).
    static constexpr float readableHeight = 50.0f;
    static constexpr float openDuration = 0.15f;
    static constexpr float overlayFadeDuration = 0.3f;

    static inline engine::Handle<DifficultySelector> instance;

    // The selector, made when there is none.
    static DifficultySelector* Instance();
    static bool IsInstance() { return instance.IsAlive(); }
    static void DestroyInstance();

    // Parents the bar at lPos and sizes it; builds it the first time.
    void Init(engine::Object& parentTrf, engine::Vec3 lPos, engine::Vec2 size);
    // Clamped to 50 .. levels x widthPerLevel, then laid out again.
    void SetWidth(float value);
    float Width() const { return selectorWidth; }
    // The bar's local x; an open bubble and its overlay stay centred on the objects root.
    void SetPanelXPos(float value);
    // How far (world units) its tap areas, its own and its numbers', reach above its origin;
    // 0 before Init built it.
    float TapAreaReach() const;
    // The bar's height as Init was given it.
    float SelectorHeight() const { return selectorHeight; }
    // New header text; the numbers are made again when the number of levels changed.
    void Refresh();
    void HilightLevel(int level);
    void ShowInfoBubble(int level, bool introMode);
    void DestroyBubble();
    void SelectLevel(int level);

    void OnLevelButton(int id);
    void OnPrevNextBtn(int id);
    void OnConfirmBtn(int id);

    int SelectedLevel() const { return selectedLevel; }
    bool IsShowBubble() const { return isShowBubble; }
    bool AllowDestroy() const { return allowDestroy; }
    int LevelCount() const { return levelCount; }
    bool ShowIntro() const { return showIntro; }
    engine::Color GetTextColor(int level, int idx) const;
    // The opaque outline under the header and the level numbers.
    static engine::Color LabelOutline();
    std::string HeaderText();
    static std::string HeaderTextFor(int apiServer, int apiMode, const std::string& tempServer);

    // ---- parts (tests and the hand read them) ----
    IPelText* HeaderTxt() const;
    IPelText* LevelLabel(int idx) const;
    engine::Object* InfoBubble() const { return infoBubble.Get(); }
    engine::Object* Tail() const { return infoBubbleTail.Get(); }
    PelSprite* Overlay() const;
    IPelText* InfoBubbleTxt() const;
    IPelText* ProgressStatsTxt() const;
    ButtonS_UI* ConfirmButton() const;
    ButtonS_UI* CloseButton() const;
    ButtonS* PrevButton() const;
    ButtonS* NextButton() const;
    engine::Object* ButtonsPanel() const { return buttonsPanel.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateLevelButtons(int cnt);
    void SetupLevelButton(IPelText& txtObj, float btnWidth, int idx);
    void RefreshWidth(float newWidth);
    // The header's text fitted to its row, no smaller than headerMinSize, with its rim.
    void FitHeader();
    // Lays header and numbers one above the other, their ink rowGap apart and centred on the
    // panel; where both do not fit the bar's height, the numbers shrink to numberReadableSize,
    // then the header to headerMinSize. Where the bar then holds less than both margins, the
    // top margin comes first, and rows taller than the bar keep rowMargin below its top and
    // hang below it. The panel grows to hold them within the bar's height, and below it as far
    // as rows hanging below need.
    void StackRows();
    // The lowest and highest ink over all numbers (selector units); none without ink.
    std::optional<std::pair<float, float>> NumbersInk() const;
    // Sets a fitted number's size, from numberReadableSize up to its range's top, so that its
    // ink takes numberInkShare of the bar's height.
    void GrowNumberToItsRow(IPelText& number) const;
    // A number's tap area: btnWidth across and the bar's height, over its column.
    void FitNumberTapArea(IPelText& number, float btnWidth) const;
    void ColorPanel(bool production);
    void KillTweens();

    std::vector<engine::Handle<engine::Object>> levelButtons;
    engine::Handle<engine::Object> buttonsPanel;
    engine::Handle<engine::Object> infoBubble;
    engine::Handle<PelSprite> overlaySprite;
    engine::Handle<engine::Object> infoBubbleTail;
    engine::Handle<engine::Object> infoBubbleTxt;
    engine::Handle<engine::Object> progressStatsTxt;
    engine::Handle<ButtonS_UI> infoBubbleConfirmBtn;
    engine::Handle<ButtonS_UI> closeBtn;
    engine::Handle<ButtonS> prevBtn;
    engine::Handle<ButtonS> nextBtn;
    float selectorWidth = 130.0f;
    float selectorHeight = 0.0f;
    float yShift = 3.0f;
    int levelCount = 0;
    int selectedLevel = 0;
    bool showIntro = false;
    engine::Handle<engine::Object> headerTxt;
    bool isRefresh = false;
    bool isShowBubble = false;
    bool allowDestroy = false;
    std::vector<engine::TweenHandle> tweens;
};

} // namespace pelluvia
