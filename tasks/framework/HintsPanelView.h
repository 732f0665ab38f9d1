#pragma once

#include "content/tasks/HintsPanel.h"
#include "tasks/toolkit/DraggablePanel.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class BoxCollider2D;
class Object;
} // namespace engine

namespace pelluvia
{

class CircleTimerScript;
class HintButtonHelper;
class MessageBox;
class PelSprite;
class ScrollingHandler;
class TaskScript;

// The panel of paid hints that slides up from the bottom of the screen during a task: one
// button per enabled hint of the task with its price in diamonds and, for timed hints, a
// cool-down counted in the button's "Timer" text; a button in use glows ("hl"). A press offers the hint in a
// message (or runs a free one at once); the confirmation takes the price from the task screen's diamonds and
// carries the hint out through the task screen. Hints are paid from the diamonds of the current language only
// (Scores.currLangScores plus the task's diamonds not yet in that total), and offered only when
// that language can afford them.
//
// One panel at a time (Instance), under the task screen; it serves that screen and goes with
// it. Sizes in scene units: the panel is (W + p) x 0.24 H; buttons 166.5 + p apart. The
// message panel is the ui's; the offer it would show is kept in LastOffer. Main thread only.
class HintsPanelView final : public DraggablePanel
{
public:
    using HintButtonName = HintsPanel::HintButtonName;
    using HintProp = HintsPanel::HintProp;

    static constexpr float slideDuration = 0.5f;
    static constexpr float itemIconSize = 90.0f;
    static constexpr float itemGap = 76.5f;
    // The cool-down time's pill on a timed hint's icon.
    static constexpr float timerWidth = 72.0f;
    static constexpr float timerHeight = 28.0f;

    // What a press offers the child.
    struct Offer
    {
        int buttonIndex = -1;
        // The message text ("#d#" marks the price line); empty for a free hint run at once.
        std::string text;
        // Handed back by the message to the confirmation and close handlers.
        std::string modeStr;
        // Caption of the message's button; empty: the message only informs.
        std::string buttonCaption;
        bool free = false;
        bool affordable = false;
    };

    static HintsPanelView* Instance();
    static bool IsInstance();
    static void DestroyInstance();
    // Diamonds the child can spend now: the current language's total plus the task's share not
    // yet added to it.
    static int SpendableDiamonds(const TaskScript* taskScript);
    static std::string IconName(HintButtonName name);
    static std::string CaptionKey(HintButtonName name);
    static std::string ModeString(HintButtonName name);

    // Builds the panel once (nothing when built already); panelHeightPc is not used: the height
    // is 0.24 H.
    void CreatePanelObj(engine::Object* parentTrf, const std::vector<HintProp>& hintPr,
                        TaskScript* taskScript, float panelHeightPc);
    void ShowPanel(float duration) override;
    void HidePanel(float duration) override;
    // A press of button i (what the frame step does for a click).
    void OnButtonPressed(int i);
    // Offers hint i with the mode and description (empty: the standard price question).
    void ShowHintDescription(int i, std::string_view modeStr, std::string_view description);
    void OnClickOkTaskMessageBox(std::string_view modeStr);
    void OnCloseTaskMessageBox(std::string_view modeStr);
    void OnMessageBoxShowEnd(std::string_view mode);
    void ShowBibleHintForce() { OnClickOkTaskMessageBox("BibleHint"); }

    int SelectedButtonId() const { return selectedButtonId; }
    const Offer& LastOffer() const { return lastOffer; }
    const std::vector<HintProp>& Hints() const { return _hintsProp; }
    // The group width (the scrolled content): max(content, 0.8 W).
    float GroupWidth() const { return groupWidth; }
    // The panel's own height in scene units (0 before CreatePanelObj).
    float OwnHeight() const { return ownHeight; }
    // Local x of button i's centre in the group.
    float ButtonX(int i) const;
    bool IsHighlighted(int i) const;
    // Seconds left of button i's cool-down; -1 without one running.
    float CoolDownLeft(int i) const;

    void Update() override;
    void OnDestroy() override;

private:
    struct Button
    {
        engine::Handle<engine::Object> item;
        engine::Handle<HintButtonHelper> helper;
        // The glow behind the icon, drawn while highlighted.
        engine::Handle<PelSprite> hl;
        // The cool-down of a timed hint; null without one.
        engine::Handle<CircleTimerScript> timer;
        bool highlight = false;
        // The cool-down counts down after a letters purchase.
        bool isTimerRunning = false;
    };

    void SetHighlight(int i, bool on);
    // Shows or hides button i's price ("Score"), when it has one.
    void ShowPrice(int i, bool shown);
    void PointAtForwardLater();

    static inline engine::Handle<HintsPanelView> instance;

    TaskScript* taskScript = nullptr;
    engine::Handle<TaskScript> taskScriptHandle;
    std::vector<HintProp> _hintsProp;
    std::vector<Button> buttons;
    engine::Handle<PelSprite> panelScrt;
    engine::Handle<engine::Object> groupObj;
    // The group's drag and scroll area, and its horizontal scroller.
    engine::Handle<engine::BoxCollider2D> groupBoxColl;
    engine::Handle<ScrollingHandler> scroller;
    float groupWidth = 0.0f;
    float ownHeight = 0.0f;
    int selectedButtonId = -1;
    int needScore = 0;
    Offer lastOffer;
    engine::Handle<MessageBox> messageBox;
};

} // namespace pelluvia
