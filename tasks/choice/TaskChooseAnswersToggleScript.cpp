#include "tasks/choice/TaskChooseAnswersToggleScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "settings/Localization.h"
#include "tasks/choice/ChoiceScrolling.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/framework/HandHelper.h"
#include "ui/drawing/PictureFit.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/widgets/ToggleS.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/TextDirection.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelluvia
{

namespace
{

// The switch's size and the room its row keeps at the plate's right end: a child's finger
// covers a switch of 88 x 48, knob and all.
constexpr float switchWidth = 128.0f;
constexpr float switchHeight = 64.0f;
constexpr float iconWidth = 128.0f;
// The hint hand stands about 115 units right of its fingertip, which an automatic test drags a
// further 0.275 switch widths to yes: the knob keeps that reach from the screen's right edge so
// that the hand on it stays whole.
constexpr float handReach = 160.0f;
// Statements read at body size, still 18 pixels on a phone's small screen; the default text
// object's size was a caption's.
constexpr float statementFontSize = 36.0f;
// The label over a switch names its state at a child's reading size (a lone "?" is a small
// glyph), smaller only for a long label of the task's own.
constexpr float labelFontSize = 44.0f;
constexpr float labelFontSizeMin = 22.0f;
// The least size a tight row's label shrinks to before its row grows instead.
constexpr float labelFontSizeTight = 32.0f;
// The label's box before its line is measured.
constexpr float labelHeightStart = 54.0f;
// The gap between the label's line and the switch's top.
constexpr float labelGap = 2.0f;
// Unchosen statement text: nearly black, since lighter greys read as faint on the white plates.
constexpr float textGrey = 0.15f;

engine::Color OrGrey(const engine::Color& c, float grey)
{
    return ColorUtils::IsClear(c) ? engine::Color(grey, grey, grey, 1.0f) : c;
}

engine::Object* TextObject(IPelText* text)
{
    auto* component = dynamic_cast<engine::Component*>(text);
    return component ? &component->GetObject() : nullptr;
}

} // namespace

ToggleS* TaskChooseAnswersToggleScript::ToggleAt(int idx) const
{
    const ItemAnim* anim = AnimAt(idx);
    return anim ? anim->GetObject().GetComponentInChildren<ToggleS>(true) : nullptr;
}

// ---- building ----

engine::Object* TaskChooseAnswersToggleScript::GetAreaPrefabs()
{
    IPelText* text = UTextCreate::CreateUiTextGO(&GetObject(), "oTextUI");
    if (!text) return nullptr;
    text->SetTextContainerSize({200.0f, 100.0f});
    return TextObject(text);
}

void TaskChooseAnswersToggleScript::SetAreasGridProperty(engine::Vec2& areaPadding, engine::Vec2& areaSpacing,
                                                         engine::Color& areasColor)
{
    const auto isZero = [](engine::Vec2 v) { return v.x == 0.0f && v.y == 0.0f; };
    areaPadding = isZero(itemsPadding) ? engine::Vec2(5.0f, 5.0f) : itemsPadding;
    areaSpacing = isZero(itemsSpacing) ? engine::Vec2(5.0f, 5.0f) : itemsSpacing;
    areasColor = TaskUtils::colorZero;
}

void TaskChooseAnswersToggleScript::SetItemsToAreas(
    engine::Object*, const std::vector<std::shared_ptr<engine::Texture>>& textures,
    const std::vector<engine::Color>&, const std::vector<std::string>&, bool)
{
    CreateAnswerObjects(textures);
}

void TaskChooseAnswersToggleScript::CreateAnswerObjects(
    const std::vector<std::shared_ptr<engine::Texture>>& textures)
{
    const float p = PelluviaController::padding;
    const float screenWidth = PelluviaController::ScreenWidth;

    const std::vector<std::u16string>& labels = task->toggleControlData.texts;
    if (labels.size() > 1)
    {
        toggleTextOn = engine::Utf::ToUtf16(Localization::Translate("YES"));
        toggleTextOff = engine::Utf::ToUtf16(Localization::Translate("NO"));
        if (!labels.front().empty()) toggleTextOn = labels.front();
        if (!labels.back().empty()) toggleTextUnknown = labels.back();
        if (!labels[1].empty()) toggleTextOff = labels[1];
    }

    // Yes, no, unknown and knob.
    const std::vector<engine::Color>& colors = task->toggleControlData.colors;
    const bool hasPalette = colors.size() > 1;
    std::array<engine::Color, 4> palette{
        ColorUtils::Theme(PelluviaColors::Blue), ColorUtils::Theme(PelluviaColors::Red),
        ColorUtils::Theme(PelluviaColors::ColdGray), ColorUtils::Theme(PelluviaColors::ShadeWhite)};
    for (std::size_t k = 0; hasPalette && k < std::min<std::size_t>(colors.size(), palette.size()); ++k)
        if (!ColorUtils::IsClear(colors[k])) palette[k] = colors[k];

    const engine::Color textColor = OrGrey(itemFontColorDef, textGrey);
    const engine::Handle<TaskChooseAnswersToggleScript> self(this);
    // The rows share the work area's height evenly, down to two padding units over its bottom or
    // the bottom bar, whichever is higher: their least height and their icons follow each row's
    // share (a list cut by the bar, or one touching it, looks broken; a list as tall as its area
    // scrolls and rests on the area's bottom; a long list still scrolls). A row grows to a sixth of
    // a tall window's height at most: a portrait list of a landscape's rows filled only its upper
    // part.
    float rowMin = std::max(120.0f, PelluviaController::ScreenHeight / 6.0f);
    float iconSide = iconWidth;
    const auto* area = workArea ? workArea->GetComponent<engine::BoxCollider>() : nullptr;
    engine::Object* content =
        !answerObjects.empty() && answerObjects.front() ? answerObjects.front()->Parent() : nullptr;
    const float areaBottom = area ? workArea->Position().y - area->size.y / 2.0f : 0.0f;
    const float floor = std::max(areaBottom, PelluviaController::NaviBarTopYPos()) + 2.0f * p;
    if (area && !answerObjects.empty())
    {
        const float areaY = workArea->Position().y;
        // The list starts a padding unit under its content's top.
        const float top = (content ? content->Position().y : areaY + area->size.y / 2.0f) - p;
        const float count = static_cast<float>(answerObjects.size());
        const float share = (top - floor - (count - 1.0f) * p / 2.0f) / count - p;
        rowMin = std::clamp(share, 60.0f, rowMin);
        iconSide = std::clamp(share, 64.0f, iconSide);
    }
    // A statement without a picture takes its row's whole width: a blank column where others
    // have a picture reads as a missing picture.
    const auto pictured = [&](std::size_t i)
    {
        return i < answers.size() && !answers[i].imagePaths.empty() && i < textures.size() && textures[i] &&
               textures[i]->Width() > 0;
    };
    // A list of right-to-left statements (Arabic) reads from the right: each row is mirrored, its
    // picture at the right end and its switch at the left.
    bool rightToLeft = false;
    for (engine::Object* plate : answerObjects)
        if (IPelText* text = plate ? plate->GetComponentInChildren<IPelText>(true) : nullptr)
            rightToLeft = rightToLeft || engine::TextDirection::IsRightToLeft(text->Text());
    const float side = rightToLeft ? -1.0f : 1.0f;
    float y = -p;
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
    {
        engine::Object* plate = answerObjects[i];
        ItemAnim* anim = AnimAt(static_cast<int>(i));
        if (!plate || !anim) continue;

        // Taps go to the switches only.
        auto* plateSprite = plate->GetComponent<engine::SlicedSprite>();
        float w = screenWidth;
        if (auto* box = plate->GetComponent<engine::BoxCollider>())
        {
            if (box->size.x > 0.0f) w = box->size.x;
            GetWorld().DestroyImmediate(*box);
        }
        if (engine::Object* highlight = plate->FindChild("highlightSprite"))
            GetWorld().DestroyImmediate(*highlight);
        // The plate stands two padding units in from the screen's sides: plates running from
        // edge to edge read as cut off.
        w = std::min(w, screenWidth - 4.0f * p);
        if (plateSprite)
        {
            const float drawn = plateSprite->Size().x;
            if (drawn > 0.0f) plateSprite->dimensions.x *= w / drawn;
        }

        IPelText* text = plate->GetComponentInChildren<IPelText>(true);
        // The switch stands two padding units in from the plate's end, and further in where the
        // hand on its knob needs the room; a switch at the left end needs none.
        const float switchX =
            rightToLeft ? w / 2.0f - 2.0f * p - switchWidth / 2.0f
                        : std::min(w / 2.0f - 2.0f * p - switchWidth / 2.0f, screenWidth / 2.0f - handReach);
        // The text ends two padding units before the switch and starts two padding units in from
        // the plate's edge, or a padding unit right of its row's icon.
        const float textRight = switchX - switchWidth / 2.0f - 2.0f * p;
        const float plateLeft = -w / 2.0f;
        const float textLeft = plateLeft + (pictured(i) ? 1.5f * p + iconSide : 2.0f * p);
        const float containerWidth = std::max(textRight - textLeft, 0.0f);
        const float textX = (textLeft + textRight) / 2.0f;
        if (text)
        {
            text->FontSize(statementFontSize);
            text->SetColor(textColor);
            text->SetShadow(TaskUtils::colorZero, {0.0f, 0.0f});
        }

        float iconHeight = 0.0f;
        if (pictured(i))
        {
            const std::shared_ptr<engine::Texture>& picture = textures[i];
            // The picture fits a square of iconSide, keeping its proportions: a tall one (a
            // sailing boat) made its row twice as high as the others.
            const engine::Vec2 size = PictureFit::Whole(
                {static_cast<float>(picture->Width()), static_cast<float>(picture->Height())},
                {iconSide, iconSide});
            if (PelSprite* icon = PelSprite::CreateSpriteFromTexture("icon", plate, size, picture))
                icon->GetObject().SetLocalPosition(
                    {side * (p / 2.0f - w / 2.0f + iconSide / 2.0f), 0.0f, -1.0f});
            iconHeight = iconSide;
        }
        float preferred = 0.0f;
        if (text)
        {
            text->SetTextContainerSize({containerWidth, 0.0f});
            if (engine::Object* textObject = TextObject(text))
                textObject->SetLocalPosition({side * textX, 0.0f, 0.0f});
            preferred = text->PreferredHeight();
        }

        ToggleS* toggle = ToggleS::Create(plate, {side * switchX, 0.0f, -1.0f}, {switchWidth, switchHeight},
                                          ToggleS::States::Unknown);
        if (!toggle) continue;
        toggle->SetId(static_cast<int>(i));
        if (hasPalette) toggle->DefineColors(palette[1], palette[0], palette[2], palette[3]);
        toggle->SubscribeOnToggling(
            [self](int id)
            {
                if (TaskChooseAnswersToggleScript* screen = self.Get()) screen->OnTogglingState(id);
            });
        // The label's line is measured with each of its texts, and the line sits on the switch's
        // top: a fixed line lower than the font's let the switch cover the letters' feet.
        float labelLine = 0.0f;
        IPelText* label = UTextCreate::CreateUiTextGO(&toggle->GetObject(), "ToggleTextUI");
        if (label)
        {
            label->SetColor(textColor);
            label->SetAlignment(static_cast<int>(TaskUtils::Anchor::MiddleCenter));
            label->SetTextContainerSize({2.0f * p + switchWidth, labelHeightStart});
            label->SetHorizontalOverflow(0);
            label->FontSize(labelFontSize, labelFontSizeMin);
            // A lone "?" in the regular weight is a hairline hook, a speck on a phone's screen.
            label->SetFontStyle(engine::FontStyle::Bold);
            const auto tallestLine = [&]
            {
                float line = 0.0f;
                for (const std::u16string& shown : {toggleTextOn, toggleTextOff, toggleTextUnknown})
                {
                    label->SetText(std::u16string_view(shown));
                    line = std::max(line, label->PreferredHeight());
                }
                return line;
            };
            labelLine = tallestLine();
            // A tight row (four statements on a landscape screen) takes a smaller label rather
            // than growing past its share, which pushed the list onto the bottom bar; it leaves the
            // switch and label a padding unit from the row's edges, as the least label allows: a
            // block as high as its row put the label on the border with the row above.
            if (const float room = rowMin - p - switchHeight - labelGap; labelLine > room && labelLine > 0.0f)
            {
                label->FontSize(std::max(label->GetFontSize() * room / labelLine, labelFontSizeTight),
                                labelFontSizeMin);
                labelLine = tallestLine();
            }
            label->SetTextContainerSize({2.0f * p + switchWidth, labelLine});
            label->SetText(std::u16string_view(toggleTextUnknown));
            if (engine::Object* labelObject = TextObject(label))
                labelObject->SetLocalPosition({0.0f, (switchHeight + labelLine) / 2.0f + labelGap, 0.0f});
        }
        // Switch and label stand together in the middle of the row; no row is lower than both.
        const float switchBlock = switchHeight + labelGap + (label ? labelLine : 0.0f);
        {
            const engine::Vec3 at = toggle->GetObject().LocalPosition();
            toggle->GetObject().SetLocalPosition({at.x, switchHeight / 2.0f - switchBlock / 2.0f, at.z});
        }
        const float g = std::max({preferred, rowMin, switchBlock, iconHeight}) + p;
        if (plateSprite)
        {
            const float drawn = plateSprite->Size().y;
            if (drawn > 0.0f) plateSprite->dimensions.y *= g / drawn;
        }
        y -= g / 2.0f;
        const engine::Vec3 at = plate->LocalPosition();
        plate->SetLocalPosition({at.x, y, at.z});
        anim->startPosition = plate->LocalPosition();
        y -= g / 2.0f + p / 2.0f;
        anim->unknownState = true;
    }

    // Rows at their least height that still reach past the bar scroll, whether or not the area was
    // drawn as a scrolling one: rows behind the bar could not be reached. Such a list takes the
    // room from its top down to the bar (a plain area may end far above it).
    const float barTop = PelluviaController::NaviBarTopYPos() + p;
    const float reach = content ? content->Position().y + y : 0.0f;
    if (!scroller && content && workArea && reach < barTop - 0.5f)
    {
        engine::Vec2 padding{0.0f};
        engine::Vec2 spacing{0.0f};
        engine::Color color{};
        SetAreasGridProperty(padding, spacing, color);
        parentSize.y = content->Position().y - barTop;
        MakeListScroll(*content, *workArea, padding.y);
        listBottom = barTop;
    }
    else if (scroller && area)
    {
        listBottom = areaBottom;
    }
    if (scroller)
    {
        // The list's end keeps clear of the part of its view behind the bar, so the last row can be
        // scrolled up to rest over the bar.
        scroller->SetContentSize({0.0f, std::abs(y) + 2.0f * p + std::max(barTop - listBottom, 0.0f)});
        isItemsScrollable = reach < std::max(listBottom, barTop) - 0.5f;
    }
}

// ---- switches ----

void TaskChooseAnswersToggleScript::OnTogglingState(int id)
{
    onToggling.Stop();
    onToggling = StartRoutine(OnTogglingCo(id));
}

engine::Routine TaskChooseAnswersToggleScript::OnTogglingCo(int id)
{
    ShowSwitchState(id);
    co_await engine::WaitSeconds(0.2f);
    CheckAllCorrect(false);
}

void TaskChooseAnswersToggleScript::ShowSwitchState(int id)
{
    ItemAnim* anim = AnimAt(id);
    const ToggleS* toggle = ToggleAt(id);
    if (!anim || !toggle) return;
    const ToggleS::States state = toggle->State();
    const bool on = state == ToggleS::States::On;
    SetColorTextPlate(id, on);
    anim->unknownState = false;
    anim->isSelected = on;
    if (engine::Object* labelObject = toggle->GetObject().FindChild("ToggleTextUI"))
        if (IPelText* label = labelObject->GetComponent<IPelText>())
            label->SetText(std::u16string_view(on                              ? toggleTextOn
                                               : state == ToggleS::States::Off ? toggleTextOff
                                                                               : toggleTextUnknown));
}

void TaskChooseAnswersToggleScript::OnAfterLoadResult()
{
    // The frame sets the stored sides without the switches' events; the rows follow here, so a
    // restored switch looks and counts as one the child moved.
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
        if (const ToggleS* toggle = ToggleAt(static_cast<int>(i));
            toggle && toggle->State() != ToggleS::States::Unknown)
            ShowSwitchState(static_cast<int>(i));
}

void TaskChooseAnswersToggleScript::SetColorTextPlate(int idx, bool isSelect)
{
    const ItemAnim* anim = AnimAt(idx);
    if (!anim) return;
    engine::Color plateColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::string_view spriteName = isSelect ? "texture_ylw_stroke1" : "texture_stroke1";
    if (idx >= 0 && static_cast<std::size_t>(idx) < itemsColors.size() && !itemsColors[idx].colors.empty())
    {
        const std::vector<engine::Color>& c = itemsColors[idx].colors;
        plateColor = isSelect && c.size() >= 2 ? c[1] : c[0];
        spriteName = "texture_stroke1";
    }
    // An answer without colours of its own (the frame's clear "none") keeps the plate it was built
    // with and the plate's text colour: a see-through plate would leave a chosen statement's light
    // text on the screen's background.
    const bool ownColour = plateColor.a > 0.0f;
    const engine::Color textColor =
        isSelect && ownColour ? OrGrey(selectedItemFontColor, 0.2f) : OrGrey(itemFontColorDef, textGrey);
    engine::Object& plate = anim->GetObject();
    if (auto* sprite = plate.GetComponent<engine::SlicedSprite>())
    {
        if (ownColour) sprite->SetColor(plateColor);
        ChoiceTemplates::SetPlateLook(*sprite, spriteName);
    }
    if (IPelText* text = plate.GetComponentInChildren<IPelText>(true)) text->SetColor(textColor);
    if (auto* bubble = plate.GetComponentInChildren<BubbleUI_Script>(true)) bubble->SetTextColor(textColor);
}

void TaskChooseAnswersToggleScript::ClickUpItemEffect(int idx, bool)
{
    const ItemAnim* anim = AnimAt(idx);
    SetColorTextPlate(idx, anim && anim->isSelected);
    TaskChooseAnswersScript::ClickUpItemEffect(idx, false);
    ClickSounds::Play(ClickSound::ButtonClickUp);
}

// ---- the check ----

bool TaskChooseAnswersToggleScript::CheckAllCorrect(bool isLoad)
{
    int count = 0;
    int right = 0;
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
    {
        const ToggleS* toggle = ToggleAt(static_cast<int>(i));
        if (!toggle || toggle->State() == ToggleS::States::Unknown) continue;
        ++count;
        const bool correct = i < answers.size() && answers[i].isCorrect;
        if ((toggle->State() == ToggleS::States::On) == correct) ++right;
    }
    SetSelectedAnswCount(count);
    showDonePanelDelayedForOldNav = true;
    const bool complete = right >= static_cast<int>(answerObjects.size());
    NotifyOnNewAnswerGiven(complete, isLoad);
    return complete;
}

// ---- start and hand ----

void TaskChooseAnswersToggleScript::RunAnimOnStart()
{
    if (scroller && currStatus == TaskResult::Status::Opened)
        ScrollAnimOnStart([this] { TaskChooseAnswersScript::RunAnimOnStart(); });
    else
        TaskChooseAnswersScript::RunAnimOnStart();
}

void TaskChooseAnswersToggleScript::ScrollAnimOnStart(std::function<void()> callback)
{
    if (scroller) ChoiceScrolling::ScrollHint(*scroller, std::move(callback));
}

int TaskChooseAnswersToggleScript::FirstPlateNeedingChild() const
{
    for (std::size_t i = 0; i < answerObjects.size(); ++i)
    {
        const ItemAnim* anim = AnimAt(static_cast<int>(i));
        const ToggleS* toggle = ToggleAt(static_cast<int>(i));
        if (!anim || !toggle) continue;
        const bool on = toggle->State() == ToggleS::States::On;
        const bool correct = i < answers.size() && answers[i].isCorrect;
        if (on ? (!correct || anim->unknownState) : (correct || anim->unknownState))
            return static_cast<int>(i);
    }
    return -1;
}

bool TaskChooseAnswersToggleScript::AnimHelperT(int targetAnswerIdx)
{
    int target = FirstPlateNeedingChild();
    if (target < 0) target = targetAnswerIdx;
    if (target < 0 || static_cast<std::size_t>(target) >= answerObjects.size()) return false;
    engine::Object* plate = answerObjects[static_cast<std::size_t>(target)];
    engine::Object* knob = plate ? plate->Find("ToggleObject/ToggleBG/Knob") : nullptr;
    if (!knob) return false;
    const bool isCorrect = static_cast<std::size_t>(target) < answers.size() && answers[target].isCorrect;
    if (!scroller || !workArea)
    {
        AnimHelperNew(*knob, isCorrect);
        return true;
    }
    const engine::Handle<engine::Object> knobHandle(knob);
    // The whole row comes into view, above the bar where the area reaches behind it.
    const float areaHalf = ChoiceScrolling::BoxHalfHeight(*workArea);
    const float bottom =
        std::max(listBottom, PelluviaController::NaviBarTopYPos()) + PelluviaController::padding;
    const auto* sprite = plate->GetComponent<engine::SlicedSprite>();
    ChoiceScrolling::ScrollSpanIntoView(*scroller, bottom, workArea->Position().y + areaHalf,
                                        plate->Position().y, sprite ? sprite->Size().y / 2.0f : 0.0f,
                                        [this, knobHandle, isCorrect]
                                        {
                                            if (engine::Object* k = knobHandle.Get())
                                                AnimHelperNew(*k, isCorrect);
                                        });
    return true;
}

bool TaskChooseAnswersToggleScript::AnimHelperNew(engine::Object& targetTr, bool isCorrect)
{
    HandHelper* hand = HandHelper::Instance();
    if (!hand) return true;
    const engine::Vec3 p = targetTr.Position();
    float dx = 80.0f;
    if (const ToggleS* toggle = targetTr.GetComponentInParent<ToggleS>())
    {
        float f = isCorrect ? 0.55f : -0.55f;
        if (toggle->State() == ToggleS::States::On)
            f = -1.05f;
        else if (toggle->State() == ToggleS::States::Off)
            f = 1.05f;
        dx = toggle->Size().x * f * 0.5f;
    }
    const engine::Vec3 move2 = HandHelper::IsInAutoTest() ? engine::Vec3(p.x + dx, p.y, p.z) : p;
    hand->AnimHelper(p, move2, move2, "pause(0.2);move1(1.0);doreal(0.0);move2(0.2);upreal(0.5);", false);
    return true;
}

} // namespace pelluvia
