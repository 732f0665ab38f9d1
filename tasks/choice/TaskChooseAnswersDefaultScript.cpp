#include "tasks/choice/TaskChooseAnswersDefaultScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tasks/choice/ChoiceScrolling.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/choice/PlateRim.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/HandHelper.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <utility>

namespace pelluvia
{

namespace
{

engine::Color Brightened(const engine::Color& c)
{
    engine::Vec3 hsv = ColorUtils::ToHsv(c);
    hsv.z = std::min(hsv.z + 0.32f, 1.0f);
    hsv.x += 0.05f;
    if (hsv.x > 1.0f) hsv.x -= 1.0f;
    if (hsv.z > 0.98f) hsv.y = std::min(hsv.y + 0.01f, 1.0f);
    engine::Color out = ColorUtils::FromHsv(hsv.x, hsv.y, hsv.z);
    out.a = 1.0f;
    return out;
}

} // namespace

void TaskChooseAnswersDefaultScript::SetAreas(std::vector<Task::Area>& areasData,
                                              engine::BoxCollider* bkgCollider)
{
    // This view has nothing for a second work area: with the default areas it would leave the
    // lower half of the screen empty under a row of plates. The default areas also end well
    // above the navigation bar, a fifth of the screen empty under the plates: the merged area
    // reaches down to a margin above the bar, wide enough that the lowest plates do not sit on it.
    const float p = PelluviaController::padding;
    if (task)
        TaskAreasLayout::MergeDefaultWorkAreasDownTo(task->areas, areasData,
                                                     TaskAreasLayout::StretchFloorY() + 2.0f * p);
    // Across the whole window the plates ran from edge to edge: they stand clear of its sides,
    // at most nine tenths of its width, as wide as a landscape window's navigation bar.
    const float widest = 0.9f * PelluviaController::ScreenWidth;
    for (Task::Area& area : areasData)
        if (area.name == "work" && area.oArea)
            if (auto* box = static_cast<engine::Object*>(area.oArea)->GetComponent<engine::BoxCollider>();
                box && box->size.x > widest)
            {
                box->size.x = widest;
                area.rect.width = widest;
            }
    TaskChooseAnswersScript::SetAreas(areasData, bkgCollider);
}

engine::Object* TaskChooseAnswersDefaultScript::GetAreaPrefabs()
{
    IPelText* text = UTextCreate::CreateUiTextGO(&GetObject(), "oTextUI");
    if (!text) return nullptr;
    text->SetTextContainerSize({200.0f, 100.0f});
    text->FontSize(42.0f, 15.0f);
    text->SetShadow({1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f});
    auto* component = dynamic_cast<engine::Component*>(text);
    return component ? &component->GetObject() : nullptr;
}

void TaskChooseAnswersDefaultScript::SetAreasGridProperty(engine::Vec2& areaPadding,
                                                          engine::Vec2& areaSpacing,
                                                          engine::Color& areasColor)
{
    const auto isZero = [](engine::Vec2 v) { return v.x == 0.0f && v.y == 0.0f; };
    areaPadding = isZero(itemsPadding) ? engine::Vec2(5.0f, 5.0f) : itemsPadding;
    areaSpacing = isZero(itemsSpacing) ? engine::Vec2(5.0f, 5.0f) : itemsSpacing;
    areasColor = {1.0f, 1.0f, 1.0f, 0.8f};
}

void TaskChooseAnswersDefaultScript::SetItemsToAreas(
    engine::Object* prefObj, const std::vector<std::shared_ptr<engine::Texture>>& textures,
    const std::vector<engine::Color>& areasColors, const std::vector<std::string>& texts, bool isBgTextures)
{
    isSelectOnUpButton = true;
    cellColors = areasColors;
    if (isItemsScrollable) return;
    TaskUtils::CreateImageTextPlholder(answerObjects, textures, texts, &areasColors, {1.0f, 1.0f, 1.0f, 1.0f},
                                       PelluviaController::padding, nullptr, isBgTextures, false, true, false,
                                       TaskChooseAnswers::ItemType::Rect, false, false);
    // On a lesson's pale background the white plates had no edge to read by.
    for (engine::Object* item : answerObjects)
        if (item) PlateRim::Add(*item);
}

void TaskChooseAnswersDefaultScript::ClickDownItemEffect(int idx, bool isSelect, bool isLoad)
{
    if (ItemAnim* anim = AnimAt(idx))
    {
        const float square = task->itemType == TaskChooseAnswers::ItemType::Square ? 0.94f : 1.0f;
        anim->DoEffScale(isSelect ? scaleDef * square : 1.0f, 0.3f);
    }
    ClickSounds::Play(ClickSound::ButtonClickDown);
    if (isLoad) SetColorTextPlate(idx, isSelect);
}

void TaskChooseAnswersDefaultScript::ClickUpItemEffect(int idx, bool isClickOutsideButton)
{
    const ItemAnim* anim = AnimAt(idx);
    SetColorTextPlate(idx, anim && anim->isSelected);
    TaskChooseAnswersScript::ClickUpItemEffect(idx, isClickOutsideButton);
    ClickSounds::Play(ClickSound::ButtonClickUp);
}

void TaskChooseAnswersDefaultScript::SetColorTextPlate(int idx, bool isSelect)
{
    const ItemAnim* anim = AnimAt(idx);
    if (!anim || static_cast<std::size_t>(idx) >= itemsColors.size()) return;
    const std::vector<engine::Color>& c = itemsColors[idx].colors;
    if (c.empty()) return;
    // A plate without colours of its own is the theme's white one: chosen, the clear colour
    // brightened would fill it as a dark grey slab, so it turns the rimmed plate in a pale sun
    // colour instead and keeps its text.
    const bool rimmed = isSelect && c.size() < 2 && ColorUtils::IsClear(c[0]);
    engine::Color plate = c[0];
    if (isSelect) plate = c.size() >= 2 ? c[1] : Brightened(c[0]);
    engine::Color text = itemFontColorDef;
    if (isSelect && !rimmed)
        text = ColorUtils::IsClear(selectedItemFontColor) ? engine::Color(0.9f, 0.9f, 0.9f, 1.0f)
                                                          : selectedItemFontColor;
    else if (ColorUtils::IsClear(text))
        text = {0.3f, 0.3f, 0.3f, 1.0f};
    engine::Object& item = anim->GetObject();
    if (auto* sprite = item.GetComponent<engine::SlicedSprite>())
    {
        // A clear stroke leaves the filled plate showing: the cell colour the grid gave it.
        if (ColorUtils::IsClear(plate) && static_cast<std::size_t>(idx) < cellColors.size())
            plate = cellColors[idx];
        if (rimmed) plate = {1.0f, 0.92f, 0.62f, 1.0f};
        sprite->SetColor(plate);
        if (!rimmed || !ChoiceTemplates::SetPlateLook(*sprite, "texture_ylw_stroke1"))
            ChoiceTemplates::SetPlateLook(*sprite, "texture_stroke1");
        // A lesson's own plate colour can be as light or as dark as the text meant for the
        // theme's plates: the text then turns black or white, whichever reads on it.
        text = ColorUtils::ReadableOn(text, plate);
    }
    if (IPelText* label = item.GetComponentInChildren<IPelText>()) label->SetColor(text);
    if (auto* bubble = item.GetComponentInChildren<BubbleUI_Script>()) bubble->SetTextColor(text);
}

void TaskChooseAnswersDefaultScript::RunAnimOnStart()
{
    if (scroller && CurrStatusFromResult() == TaskResult::Status::Opened)
        ScrollAnimOnStart([this] { TaskChooseAnswersScript::RunAnimOnStart(); });
    else
        TaskChooseAnswersScript::RunAnimOnStart();
}

void TaskChooseAnswersDefaultScript::ScrollAnimOnStart(std::function<void()> callback)
{
    if (scroller) ChoiceScrolling::ScrollHint(*scroller, std::move(callback));
}

bool TaskChooseAnswersDefaultScript::AnimHelperT(int targetAnswerIdx)
{
    const ItemAnim* anim = AnimAt(targetAnswerIdx);
    if (!scroller || !anim || !workArea)
    {
        AnimHelperNew(targetAnswerIdx);
        return true;
    }
    ChoiceScrolling::ScrollIntoView(*scroller, *workArea, anim->GetObject(),
                                    [this, targetAnswerIdx] { AnimHelperNew(targetAnswerIdx); });
    return true;
}

bool TaskChooseAnswersDefaultScript::AnimHelperNew(int answIdx)
{
    const ItemAnim* anim = AnimAt(answIdx);
    HandHelper* hand = HandHelper::Instance();
    if (!anim || !hand) return true;
    const engine::Vec3 move1 = anim->GetObject().Position();
    const float drop = answerObjects.front() ? ChoiceScrolling::BoxHalfHeight(*answerObjects.front()) : 0.0f;
    const engine::Vec3 move2{move1.x, move1.y - drop, move1.z};
    hand->AnimHelper(move1, move2, move2, "pause(0.2);move1(1.0);clreal(0.9);move2(0.5)", true);
    return true;
}

std::vector<engine::Object*>
TaskChooseAnswersDefaultScript::CreateTextObjs(const engine::Object& prefTextObj, engine::Object& areasParent,
                                               const std::vector<std::string>& texts)
{
    const float p = PelluviaController::padding;
    std::vector<engine::Object*> copies;
    std::size_t k = 0;
    for (const auto& child : areasParent.Children())
    {
        engine::Object* cell = child.get();
        const auto* box = cell->GetComponent<engine::BoxCollider>();
        engine::Object& copy = GetWorld().Instantiate(prefTextObj, cell);
        if (IPelText* text = copy.GetComponent<IPelText>())
        {
            if (box) text->SetTextContainerSize({box->size.x - p, box->size.y - p});
            text->FontSize(42.0f, 15.0f);
            if (k < texts.size()) text->SetText(std::string_view(texts[k]));
        }
        copy.SetLocalPosition({0.0f, 0.0f, -1.0f});
        copies.push_back(&copy);
        ++k;
    }
    return copies;
}

} // namespace pelluvia
