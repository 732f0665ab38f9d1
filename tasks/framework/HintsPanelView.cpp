/*
 * Builds a row of hint buttons in a draggable panel, turns each press into an offer, and on
 * confirmation carries out the hint and charges its price. CreatePanelObj fills _hintsProp and
 * buttons in parallel, so one index addresses the same hint in both. Update polls the buttons and
 * calls OnButtonPressed, which leads to ShowHintDescription; that runs a free hint at once or
 * opens a message whose callbacks return to the OK and close handlers. selectedButtonId carries
 * the chosen hint across these callbacks. Instance must run before CreatePanelObj, because it
 * makes the group object and scroller which the latter fills.
 */
#include "tasks/framework/HintsPanelView.h"

#include "app/AchievementsIds.h"
#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "content/TaskResult.h"
#include "scores/AchievementsHandler.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScorePanel.h"
#include "scores/PlayGamesScript.h"
#include "scores/ScoreFly.h"
#include "scores/Scores.h"
#include "settings/Localization.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/HintButtonHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/CircleTimerScript.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

// Creates the objects on first use and returns null when there is no current world. The new panel
// has no buttons or background until CreatePanelObj is called on it.
HintsPanelView* HintsPanelView::Instance()
{
    if (HintsPanelView* panel = instance.Get()) return panel;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& obj = world->CreateObject("HintsPanelObj", PelluviaController::objectsTrf.Get());
    HintsPanelView& panel = obj.AddComponent<HintsPanelView>();
    engine::Object& group = world->CreateObject("hintsGroupObj", &obj);
    panel.groupObj = &group;
    panel.scroller = &group.AddComponent<ScrollingHandler>();
    instance = &panel;
    return &panel;
}

bool HintsPanelView::IsInstance()
{
    return static_cast<bool>(instance);
}

void HintsPanelView::DestroyInstance()
{
    if (HintsPanelView* panel = instance.Get()) panel->GetWorld().DestroyImmediate(panel->GetObject());
    instance = nullptr;
}

// The message's callbacks capture this panel, so they are removed here; otherwise a later click
// would call into a destroyed object.
void HintsPanelView::OnDestroy()
{
    if (MessageBox* box = messageBox.Get())
    {
        box->SubscribeOnClickOkEvent(nullptr);
        box->SubscribeOnCloseEvent(nullptr);
    }
    // Only the registered panel clears the handle, so destroying some other panel leaves the
    // current one reachable.
    if (instance.Get() == this) instance = nullptr;
}

// A missing score store or screen counts as zero. For example, 12 diamonds in the language total
// and 3 from the task give 15.
int HintsPanelView::SpendableDiamonds(const TaskScript* screen)
{
    const Scores* scores = Scores::currLangScores;
    const int language = scores ? scores->CurrentLangTotalAdditionalScore() : 0;
    return language + (screen ? screen->TaskAdditionalScoreForGlobal() : 0);
}

// Gives a bare texture name; CreatePanelObj puts "Textures/" in front. A value outside the enum
// falls back to the help icon.
std::string HintsPanelView::IconName(HintButtonName name)
{
    switch (name)
    {
    case HintButtonName::HelpText:
        return "hints_help";
    case HintButtonName::HelpHand:
        return "hints_hand_help";
    case HintButtonName::FirstLetter:
        return "hints_first_letter";
    case HintButtonName::BibleHint:
        return "bible_hint";
    case HintButtonName::FriendHelp:
        return "hint_friend_help";
    }
    return "hints_help";
}

std::string HintsPanelView::CaptionKey(HintButtonName name)
{
    switch (name)
    {
    case HintButtonName::HelpText:
        return "ShowHelpText";
    case HintButtonName::HelpHand:
        return "ShowOneAnswer";
    case HintButtonName::FirstLetter:
        return "ShowOneHint";
    case HintButtonName::BibleHint:
    case HintButtonName::FriendHelp:
        return "ShowBibleHint";
    }
    return "ShowHelpText";
}

// These are the strings OnClickOkTaskMessageBox branches on and OnButtonPressed writes as
// literals, so a change to one has to be made in all three places.
std::string HintsPanelView::ModeString(HintButtonName name)
{
    switch (name)
    {
    case HintButtonName::HelpText:
        return "HintText";
    case HintButtonName::HelpHand:
        return "Hand";
    case HintButtonName::FirstLetter:
        return "Letters";
    case HintButtonName::BibleHint:
        return "BibleHint";
    case HintButtonName::FriendHelp:
        return "FriendHelp";
    }
    return "HintText";
}

// Works in a fixed order: the enabled hints are collected first, because the group width and
// ButtonX depend on their number; then the buttons are built, and last come the drag positions and
// the scroller, which need the finished sizes.
void HintsPanelView::CreatePanelObj(engine::Object* parentTrf, const std::vector<HintProp>& hintPr,
                                    TaskScript* screen, float)
{
    if (panelScrt) return;
    taskScript = screen;
    taskScriptHandle = screen;
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // ShowHintDescription reads panelHeight to rest its message on top of the panel; ownHeight is
    // the value used for this panel's own layout.
    ownHeight = DraggablePanel::panelHeight = 0.24f * h;
    engine::Object& root = GetObject();
    if (parentTrf) root.SetParent(parentTrf, false);
    PelSprite* panel =
        PelSprite::CreateSpriteFromTexture("HintsPanelSpr", &root, {w + p, ownHeight}, "", true, true,
                                           engine::Vec4{0.0f}, false, engine::Anchor::MiddleCenter, false);
    if (panel) panel->SetColor(engine::Color{0, 0, 0, 0.02f});
    panelScrt = panel;

    // Disabled hints are dropped here, so button indexes count enabled hints only: with hints A, B
    // (disabled) and C, button 1 is C.
    _hintsProp.clear();
    for (const HintProp& hint : hintPr)
        if (!hint.isDisable) _hintsProp.push_back(hint);
    const int n = static_cast<int>(_hintsProp.size());
    const float step = p + itemGap + itemIconSize;
    // The gap after the last button is taken off. With p = 10 and three hints, step is 176.5 and
    // content is 529.5 - 86.5 = 443. With no hints the result is negative, and the max below
    // replaces it with 0.8 w.
    const float content = step * static_cast<float>(n) - (p + itemGap);
    groupWidth = std::max(content, 0.8f * w);
    engine::Object* group = groupObj.Get();
    if (group)
    {
        group->SetLocalPosition({0, 0, -1});
        group->AddComponent<engine::BoxCollider>().size = {groupWidth, ownHeight, 1};
        auto& area = group->AddComponent<engine::BoxCollider2D>();
        area.size = {groupWidth, ownHeight};
        groupBoxColl = &area;
    }
    const float b = PelluviaController::IsNewNavi ? PelluviaController::GetNaviBarHeight() : 0.0f;
    engine::World& world = GetWorld();
    buttons.clear();
    for (int j = 0; j < n; ++j)
    {
        const HintProp& hint = _hintsProp[static_cast<std::size_t>(j)];
        engine::Object& item = world.CreateObject("prefHintItem", group);
        // The item sits half a navigation bar lower, while its icon and caption are raised by the
        // same amount. The item's own position is what the hand helper and the flying score start
        // from.
        item.SetLocalPosition({ButtonX(j), -b / 2, -1});
        PelSprite* icon = PelSprite::CreateSpriteFromTexture(
            "buttonIcon", &item, {itemIconSize, itemIconSize}, "Textures/" + IconName(hint.name), true, false,
            engine::Vec4{0.0f}, false, engine::Anchor::MiddleCenter, false);
        Button button;
        button.item = &item;
        if (icon)
        {
            // Cancels the item's offset, so the icon stays at the group's centre height: with b =
            // 40 the item is at -20 and the icon at +20.
            icon->GetObject().SetLocalPosition({0, b / 2, 0});
            HintButtonHelper& helper = icon->GetObject().AddComponent<HintButtonHelper>();
            helper.isScoreSet = hint.score != 0;
            helper.isTimerSet = hint.timer >= 1;
            button.helper = &helper;
            if (IPelText* caption = UTextCreate::CreateUiTextGO(&item, "Description", false))
            {
                caption->SetPivot({0.5f, 0.0f});
                caption->SetTextContainerSize({0.9f * 120.0f, 0.5f * 120.0f});
                caption->FontSize(20);
                // Uses find, so a theme without this colour falls back to the default black and
                // gains no empty entry.
                const auto themed = ColorUtils::pelluviaColors.find(PelluviaColors::TextDefault);
                if (PelluviaController::IsNewNavi && themed != ColorUtils::pelluviaColors.end())
                    caption->SetColor(themed->second);
                else
                    caption->SetColor(PelluviaController::defaultBlackColor);
                caption->SetText(Localization::Translate(CaptionKey(hint.name)));
                caption->Object().SetLocalPosition({0, b / 2 + 13, -2.1f});
            }
            // Behind the icon, drawn only while the hint is in use.
            if (PelSprite* glow = PelSprite::CreateSpriteFromTexture(
                    "hl", &icon->GetObject(), {1.6f * itemIconSize, 1.6f * itemIconSize},
                    "Textures/welcome_glow", false, false, engine::Vec4{0.0f}, false,
                    engine::Anchor::MiddleCenter, false))
            {
                glow->GetObject().SetLocalPosition({0, 0, 0.5f});
                // SetHighlight later switches this renderer and not the object, so the glow's
                // object stays active throughout.
                if (engine::MeshRenderer* renderer = glow->QuadRenderer()) renderer->SetEnabled(false);
                button.hl = glow;
            }
            // The object has to keep the name "Score" and stay under the icon, since ShowPrice
            // finds it by that name from the helper's object. A hint with a zero score gets no
            // price object.
            if (hint.score != 0)
                if (IPelText* price = UTextCreate::CreateUiTextGO(&icon->GetObject(), "Score", false))
                {
                    price->Object().SetLocalPosition({10.4f, 0.9f, -0.1f});
                    price->SetTextContainerSize({36, 26});
                    price->FontSize(18);
                    price->SetText(std::to_string(hint.score));
                }
            // The cool-down's time on a dark pill across the icon's lower edge.
            PelSprite* pill = PelSprite::CreateSpriteFromCollection(
                "Timer", &icon->GetObject(), {timerWidth, timerHeight}, "ButtonIconCollection", "circleR40",
                false, false, 0.0f, timerHeight / 80.0f);
            // Without the pill sprite a plain object carries the timer, so the cool-down still
            // works with no background.
            engine::Object& timerObj =
                pill ? pill->GetObject() : world.CreateObject("Timer", &icon->GetObject());
            if (pill) pill->SetColor(engine::Color{0.3f, 0.2f, 0.13f, 0.85f});
            // The pill straddles the icon's lower edge: its centre is at -45 + 7 = -38, so it
            // reaches from -24 down to -52, with the edge at -45.
            timerObj.SetLocalPosition({0, -itemIconSize / 2 + timerHeight / 4, -0.2f});
            auto& timer = timerObj.AddComponent<CircleTimerScript>();
            timer.SetShowMode(false, true, 1.0f, 16.0f, engine::Color{0, 0, 0, 0}, 35.0f);
            if (IPelText* time = timer.TextMesh()) time->SetTextContainerSize({timerWidth, timerHeight});
            // A hint without a cool-down keeps its timer component on an inactive object, so
            // isTimerRunning, not the handle, tells whether a cool-down is under way.
            if (hint.timer < 1)
                timerObj.SetActive(false);
            else
                timer.SetStartTime(hint.timer, 0.0f, "#ffffff");
            button.timer = &timer;
        }
        // Added even when the icon could not be made, to keep the indexes in step with _hintsProp;
        // the empty handles are checked wherever they are used.
        buttons.push_back(button);
    }
    // Puts the whole panel below the screen. With h = 1000, p = 10 and b = 40 the height is 240
    // and the centre lies at -500 - 120 - 10 - 40 = -670, so the top edge is at -550, 50 under the
    // screen's bottom edge. The shown position instead rests the panel's bottom edge on the
    // navigation bar.
    const engine::Vec3 hidden{0, -h / 2 - ownHeight / 2 - p - b, -400};
    SetDragProperties({0, PelluviaController::GetNaviBarHeight() + ownHeight / 2 - h / 2, -400}, hidden,
                      DirectionMode::Vertical, 0.0f, 0.0f, engine::Vec4{0, 0.4f * ownHeight, 0, p});
    SetAnimProp(slideDuration, engine::Ease::OutQuart);
    // The panel starts hidden, and stays so until ShowPanel or a drag brings it up.
    root.SetLocalPosition(hidden);
    if (ScrollingHandler* scroll = scroller.Get())
    {
        scroll->InitScroll(true, group);
        // The view is 0.8 w wide and groupWidth is never less, so with few buttons the content
        // just fills the view.
        scroll->UpdateScroll({groupWidth, 0}, {0.8f * w, ownHeight}, {0, 0});
    }
}

// Centres the row on the group's origin. With p = 10 and three hints the centres are at -176.5, 0
// and 176.5. The index is not checked, and _hintsProp must already be filled because its size sets
// the left end.
float HintsPanelView::ButtonX(int i) const
{
    const float p = PelluviaController::padding;
    const float step = p + itemGap + itemIconSize;
    const float content = step * static_cast<float>(_hintsProp.size()) - (p + itemGap);
    return step * static_cast<float>(i) - content / 2 + itemIconSize / 2;
}

bool HintsPanelView::IsHighlighted(int i) const
{
    return i >= 0 && i < static_cast<int>(buttons.size()) && buttons[static_cast<std::size_t>(i)].highlight;
}

// Gives -1 for an index out of range and for a lost timer as well, so callers can treat a negative
// value as no cool-down.
float HintsPanelView::CoolDownLeft(int i) const
{
    if (i < 0 || i >= static_cast<int>(buttons.size())) return -1.0f;
    const Button& button = buttons[static_cast<std::size_t>(i)];
    const CircleTimerScript* timer = button.timer.Get();
    return button.isTimerRunning && timer ? timer->GetCurrentTime() : -1.0f;
}

// The flag is set even when the glow sprite is missing, so IsHighlighted reports the intended
// state and not what is drawn.
void HintsPanelView::SetHighlight(int i, bool on)
{
    if (i < 0 || i >= static_cast<int>(buttons.size())) return;
    Button& button = buttons[static_cast<std::size_t>(i)];
    button.highlight = on;
    if (PelSprite* glow = button.hl.Get())
        if (engine::MeshRenderer* renderer = glow->QuadRenderer()) renderer->SetEnabled(on);
}

void HintsPanelView::ShowPrice(int i, bool shown)
{
    if (i < 0 || i >= static_cast<int>(buttons.size())) return;
    const HintButtonHelper* helper = buttons[static_cast<std::size_t>(i)].helper.Get();
    if (!helper || !helper->isScoreSet) return;
    if (engine::Object* price = helper->GetObject().FindChild("Score")) price->SetActive(shown);
}

void HintsPanelView::ShowPanel(float duration)
{
    AnimToShowPanel(duration);
}

void HintsPanelView::HidePanel(float duration)
{
    AnimToHidePanel(duration);
}

// Chooses what to offer from the hint's kind and the state of the task. Update calls it for a
// click; without a task screen it only records the selection.
void HintsPanelView::OnButtonPressed(int i)
{
    if (i < 0 || i >= static_cast<int>(_hintsProp.size())) return;
    // The OK and close handlers return at once on a negative index, so one that runs while the new
    // offer is being opened changes nothing.
    selectedButtonId = -1;
    TaskScript* screen = taskScriptHandle.Get();
    if (screen)
    {
        // The glow comes on before the outcome is known; the handlers turn it off later, depending
        // on the mode they receive.
        SetHighlight(i, true);
        const HintProp& hint = _hintsProp[static_cast<std::size_t>(i)];
        const bool done = screen->currStatus == TaskResult::Status::Done || screen->isCorrectAllAnswers;
        switch (hint.name)
        {
        case HintButtonName::HelpText:
            if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
            // No offer is made while the task already has its own message box.
            if (!screen->TaskMessageBox()) ShowHintDescription(i, "HintText", "");
            break;
        case HintButtonName::HelpHand:
            // A finished task has no answer left to show, so the forward button is pointed out and
            // nothing is charged.
            if (done)
                PointAtForwardLater();
            else
                ShowHintDescription(i, "Hand", "");
            break;
        case HintButtonName::FirstLetter:
        {
            // Decides whether the letters can be bought now. With a timer of 60, t = -1 (not
            // running), 0.4 (under a second left) or 60.0 (just started) gives the price question,
            // while t = 42.3 gives the text asking the child to wait.
            const float t = CoolDownLeft(i);
            if (done)
                ShowHintDescription(i, "Letters", Localization::Translate("Done"));
            else if (hint.timer >= 1 && (t < 1.0f || static_cast<int>(t) == hint.timer))
                ShowHintDescription(i, "Letters", "");
            else
                ShowHintDescription(i, "Letters",
                                    Localization::Translate("HoldOn") + "\n" +
                                        Localization::Translate("CoolDownNeed"));
            break;
        }
        case HintButtonName::BibleHint:
        case HintButtonName::FriendHelp:
            if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
            if (!screen->TaskMessageBox())
                ShowHintDescription(i, hint.name == HintButtonName::BibleHint ? "BibleHint" : "FriendHelp",
                                    "");
            break;
        }
    }
    // Set last, once the offer is open, so that the message's callbacks find the hint they belong
    // to.
    selectedButtonId = i;
}

// The delayed call captures nothing, so it does not touch the panel when it runs.
void HintsPanelView::PointAtForwardLater()
{
    Invoke([] { TaskScreenEvents::pointAtForwardRequested.Raise(0.0f, false); }, 0.2f);
}

// Has three outcomes: a hint with a score below 1 runs at once and its description is ignored; one
// that costs too much gets a refusal; any other gets the price question or the given description.
// The caller must pass a valid index, since it is not checked here.
void HintsPanelView::ShowHintDescription(int i, std::string_view modeStr, std::string_view description)
{
    const HintProp& hint = _hintsProp[static_cast<std::size_t>(i)];
    needScore = hint.score;
    Offer offer;
    offer.buttonIndex = i;
    if (needScore < 1)
    {
        offer.free = offer.affordable = true;
        offer.modeStr = std::string(modeStr);
        lastOffer = offer;
        // OnButtonPressed has reset the index to -1, and the confirmation would return without
        // doing anything if it were not set before the call.
        selectedButtonId = i;
        OnClickOkTaskMessageBox(modeStr);
        return;
    }
    // Having exactly the price is enough: with 5 diamonds a hint for 5 is affordable.
    offer.affordable = SpendableDiamonds(taskScriptHandle.Get()) >= needScore;
    if (!offer.affordable)
    {
        offer.text = Localization::Translate("NotEnoughPoints");
        offer.modeStr = Localization::Translate("Cancel");
    }
    else
    {
        offer.modeStr = std::string(modeStr);
        // A given description replaces the price question and leaves the caption empty, as for a
        // finished task or a running cool-down.
        if (!description.empty())
            offer.text = std::string(description);
        else
        {
            offer.text = Localization::Translate("OpenHintFor") + "\n" + std::to_string(needScore) + "#d#";
            offer.buttonCaption = Localization::Translate("Open");
        }
    }
    lastOffer = offer;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The message slides from below the screen to the panel's top edge: with h = 1000, a
    // navigation bar of 40 and a panel of 240 it rests at -500 + 40 + 240 = -220.
    MessageBox* box = MessageBox::ShowAsPanel(
        offer.text, {0, -h / 2 - p},
        {0, -h / 2 + PelluviaController::GetNaviBarHeight() + DraggablePanel::panelHeight}, "", offer.modeStr,
        offer.buttonCaption, 0);
    messageBox = box;
    if (box)
    {
        box->SubscribeOnClickOkEvent([this](const std::string& mode) { OnClickOkTaskMessageBox(mode); });
        box->SubscribeOnCloseEvent([this](const std::string& mode) { OnCloseTaskMessageBox(mode); });
    }
    // The counter shows the diamonds the child has while the price is asked.
    if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance())
    {
        diamonds->SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
        // Adding 0 leaves the total as it is and serves only to bring the counter up in the mode
        // just set.
        diamonds->AddAdditionalScore(0);
    }
}

// Carries out the selected hint, hides the panel, charges the price and then tells the screen.
// Besides the message's OK, a free hint and ShowBibleHintForce call it directly, so a valid
// selectedButtonId is the one thing it insists on; a missing screen only skips the steps that need
// it.
void HintsPanelView::OnClickOkTaskMessageBox(std::string_view modeStr)
{
    TaskScript* screen = taskScriptHandle.Get();
    if (selectedButtonId < 0 || selectedButtonId >= static_cast<int>(_hintsProp.size())) return;
    const HintProp& hint = _hintsProp[static_cast<std::size_t>(selectedButtonId)];
    Button& button = buttons[static_cast<std::size_t>(selectedButtonId)];
    const std::string text = engine::Utf::ToUtf8(hint.text);
    if (modeStr == "FriendHelp" || modeStr == "HintText")
    {
        const float h = PelluviaController::ScreenHeight;
        const float p = PelluviaController::padding;
        // Rests lower than the offer did, just above the navigation bar, because the hint panel is
        // about to slide away. From here messageBox refers to this second message, whose closing
        // goes to OnMessageBoxShowEnd.
        MessageBox* box = MessageBox::ShowAsPanel(
            text, {0, -h / 2 - p}, {0, -h / 2 + PelluviaController::GetNaviBarHeight() + p}, "",
            modeStr == "HintText" ? "FirstHelp" : "FriendHelp", "", 0);
        messageBox = box;
        if (box) box->SubscribeOnCloseEvent([this](const std::string& mode) { OnMessageBoxShowEnd(mode); });
    }
    else if (modeStr == "BibleHint")
    {
        if (BibleHintPanel::IsInstance() && screen && screen->CurrentTask())
        {
            BibleHintPanel* bible = BibleHintPanel::Instance();
            bible->openReasonTag = "hint";
            bible->ShowPanel(BibleHintPanel::slideDuration);
            // The verse to open at is the first reference found in the hint's text. The lesson is
            // held weakly, so its texts are set only while it still exists.
            const std::u16string reference = BibleHintPanel::FirstReference(hint.text);
            if (auto lesson = screen->CurrentTask()->lesson.lock())
                bible->SetBibleTexts(lesson->bibleTexts, lesson->keyVerses, u"", reference);
        }
    }
    else if (modeStr == "Hand")
    {
        if (screen)
        {
            // The screen gets the button's position before ShowHelper is called.
            if (engine::Object* item = button.item.Get()) screen->SetHandHelperDefPos(item->Position());
            screen->ShowHelper(true);
        }
    }
    else if (modeStr == "Letters")
    {
        // Starts the cool-down and gives the screen's effect the same length. From now on Update
        // watches the time and, when it runs out, brings back the price hidden here and ends the
        // glow.
        if (CircleTimerScript* timer = button.timer.Get()) timer->timStart();
        button.isTimerRunning = true;
        if (screen) screen->StartTaskHintsEffect(static_cast<float>(hint.timer));
        ShowPrice(selectedButtonId, false);
    }

    // Lights the button again in case a close handler has already turned the glow off.
    SetHighlight(selectedButtonId, true);
    const int cost = hint.score;
    // A help text leaves the panel in ChildShown, which tells OnMessageBoxShowEnd to finish the
    // hiding once the text is closed.
    AnimToHidePanel(slideDuration, modeStr == "HintText" ? StateOfShow::ChildShown : StateOfShow::Hidden);
    // A free hand hint opened no offer message, so no close callback would come to end its glow.
    if (cost == 0 && modeStr == "Hand") SetHighlight(selectedButtonId, false);
    if (cost > 0)
    {
        if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->HidePanel();
        const engine::Object* item = button.item.Get();
        ScoreFly::Show(GetObject().Parent(), "-" + std::to_string(cost),
                       item ? item->Position() : GetObject().Position(), -1.0f, engine::Color{0, 1, 1, 1},
                       true);
    }
    // The price is taken by adding a negative amount: a price of 5 adds -5 to the task's score and
    // to the counter.
    if (screen) screen->AddTaskAdditionalScore(-cost);
    if (cost != 0)
        if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->AddAdditionalScore(-cost);
    // The games service is called only while the player is signed in; the app's own handler is
    // told either way and receives the sign-in flag.
    if (PlayGamesScript::state.signedIn)
        PlayGamesScript::UnlockAchievement(PlayGamesScript::GamesId(AchievementsIds::FirstHintUsed));
    if (AchievementsHandler* handler = PelluviaController::achievementHandler.Get())
        handler->UnlockAchievement(AchievementsIds::FirstHintUsed, PlayGamesScript::state.signedIn);
    if (screen) screen->HintRequested(modeStr);
}

// Acts on the mode string the message hands back, not on the hint's kind. The letters hint keeps
// its glow while its cool-down runs, and loses it here only when the message was closed without a
// purchase.
void HintsPanelView::OnCloseTaskMessageBox(std::string_view modeStr)
{
    if (selectedButtonId < 0 || selectedButtonId >= static_cast<int>(buttons.size())) return;
    const Button& button = buttons[static_cast<std::size_t>(selectedButtonId)];
    if (modeStr == "HintText" || modeStr == "BibleHint" || modeStr == "Hand")
        SetHighlight(selectedButtonId, false);
    else if (modeStr == "FirstHelp")
    {
        if (TaskScript* screen = taskScriptHandle.Get()) screen->ShowFirstHelpEffect(0.0f);
        SetHighlight(selectedButtonId, false);
    }
    else if (modeStr == "Letters" && !button.isTimerRunning)
        SetHighlight(selectedButtonId, false);
}

// Goes by the kind of the selected hint and ignores the mode. The letters and Bible hints keep
// their glow here.
void HintsPanelView::OnMessageBoxShowEnd(std::string_view)
{
    if (selectedButtonId >= 0 && selectedButtonId < static_cast<int>(_hintsProp.size()))
    {
        const HintButtonName kind = _hintsProp[static_cast<std::size_t>(selectedButtonId)].name;
        if (kind == HintButtonName::HelpText || kind == HintButtonName::HelpHand ||
            kind == HintButtonName::FriendHelp)
            SetHighlight(selectedButtonId, false);
    }
    // The panel was waiting in ChildShown under the help text; now that the text is gone, it is
    // marked as not shown and put away with no animation time.
    if (state == StateOfShow::ChildShown)
    {
        SetPanelShown(false);
        AnimToHidePanel(0.0f);
    }
}

void HintsPanelView::Update()
{
    if (ScrollingHandler* scroll = scroller.Get()) scroll->ScrollController();
    if (const engine::Object* group = groupObj.Get())
    {
        engine::Vec3 pointer = InputS::mousePosition();
        // Dragging is judged in world coordinates; without a camera the raw screen position is
        // passed on.
        if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
            pointer = camera->ScreenToWorldPoint(pointer);
        DragController(pointer, group->Name());
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        Button& button = buttons[i];
        if (HintButtonHelper* helper = button.helper.Get())
            if (helper->IsUpCheckOnce()) OnButtonPressed(static_cast<int>(i));
        // The cast drops the fraction, so the cool-down ends as soon as less than one second is
        // left: 0.9 becomes 0. The value -1 stays -1 and does not match.
        if (button.isTimerRunning && static_cast<int>(CoolDownLeft(static_cast<int>(i))) == 0)
        {
            ShowPrice(static_cast<int>(i), true);
            button.isTimerRunning = false;
            SetHighlight(static_cast<int>(i), false);
        }
    }
}

} // namespace pelluvia
