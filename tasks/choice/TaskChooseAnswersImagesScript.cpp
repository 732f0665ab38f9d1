/*
 * Builds the answer items of a picture choice task and animates them as they are tapped. The item
 * type decides the path: Circle items are copied from a template object and captioned by
 * SetImageTexts, while Rect and Square items take their size from a box object and are built by
 * one toolkit call. A tap has two steps: ClickDownItemEffect scales and highlights the item and
 * brings up its text panel, then ClickUpItemEffect starts the timed fade or hides the panel. Both
 * steps share ShowTextWithDelayCo, so a new tap can cancel the fade that an earlier one left
 * pending.
 */
#include "tasks/choice/TaskChooseAnswersImagesScript.h"

#include "app/AppConstants.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "tasks/toolkit/AreaHelper.h"
#include "tasks/toolkit/CircleSprite.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/TextPanel.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

using ItemType = TaskChooseAnswers::ItemType;

// Both components must be exactly zero: a padding of {0, 5} counts as set and is used as it
// stands, zero side included.
bool IsZero(engine::Vec2 v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

} // namespace

void TaskChooseAnswersImagesScript::SetOnStart()
{
    isSelectOnUpButton = true;
}

void TaskChooseAnswersImagesScript::SetAreas(std::vector<Task::Area>& areasData,
                                             engine::BoxCollider* bkgCollider)
{
    // The merge has to come before the base call, which is handed the same areasData.
    if (task && IsView(View::Images))
        TaskAreasLayout::MergeDefaultWorkAreasDownTo(task->areas, areasData,
                                                     TaskAreasLayout::StretchFloorY());
    TaskChooseAnswersScript::SetAreas(areasData, bkgCollider);
}

// Returns the object that gives the items their size. For Circle it is a complete template; for
// the other two it is a bare object whose box collider carries the size as a share of the work
// area. An area of 1000 by 600 gives Rect items of 900 by 60 and Square items of 48 by 60. Without
// a work area the box has zero size.
engine::Object* TaskChooseAnswersImagesScript::GetAreaPrefabs()
{
    const engine::Vec2 area = workArea ? BoxSize(*workArea) : engine::Vec2(0.0f);
    engine::World& world = GetWorld();
    switch (task->itemType)
    {
    case ItemType::Circle:
        return &ChoiceTemplates::Circle(world, &GetObject());
    case ItemType::Rect:
    {
        engine::Object& size = world.CreateObject("ItemSize", &GetObject());
        size.AddComponent<engine::BoxCollider>().size = {0.9f * area.x, 0.1f * area.y, 0.0f};
        return &size;
    }
    case ItemType::Square:
    {
        engine::Object& size = world.CreateObject("ItemSize", &GetObject());
        // Both sides derive from the area's height, so the tile keeps its proportions however wide
        // the area is.
        size.AddComponent<engine::BoxCollider>().size = {0.08f * area.y, 0.1f * area.y, 0.0f};
        return &size;
    }
    }
    return nullptr;
}

void TaskChooseAnswersImagesScript::SetAreasGridProperty(engine::Vec2& areaPadding, engine::Vec2& areaSpacing,
                                                         engine::Color& areasColor)
{
    const float p = PelluviaController::padding;
    areaSpacing = itemsSpacing;
    switch (task->itemType)
    {
    case ItemType::Square:
        // Zero padding stands for "use the default" here and for Rect; Circle below passes a zero
        // padding on unchanged.
        areaPadding = IsZero(itemsPadding) ? engine::Vec2(1.5f * p) : itemsPadding;
        areasColor = {1.0f, 1.0f, 1.0f, 0.5f};
        return;
    case ItemType::Rect:
        areaPadding = IsZero(itemsPadding) ? engine::Vec2(3.0f * p, 1.5f * p) : itemsPadding;
        areasColor = {1.0f, 1.0f, 1.0f, 0.5f};
        return;
    case ItemType::Circle:
        areaPadding = itemsPadding;
        areasColor = {1.0f, 1.0f, 1.0f, 0.0f};
        return;
    }
    areaPadding = engine::Vec2(0.0f);
    areasColor = {0.0f, 0.0f, 0.0f, 0.0f};
}

// Circle items leave through the first branch and never use `texts` for their captions, which come
// from texShortNames. Rect and Square items share the call at the end and differ there only in the
// flags derived from `square` and in the item type.
void TaskChooseAnswersImagesScript::SetItemsToAreas(
    engine::Object* prefObj, const std::vector<std::shared_ptr<engine::Texture>>& textures,
    const std::vector<engine::Color>& areasColors, const std::vector<std::string>& texts, bool isBgTextures)
{
    // A clear font colour means none was configured, so the text falls back to opaque white
    // instead of being invisible.
    const engine::Color textColor =
        ColorUtils::IsClear(itemFontColorDef) ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : itemFontColorDef;
    if (task->itemType == ItemType::Circle)
    {
        if (!prefObj) return;
        const std::vector<engine::Object*> circles =
            TaskUtils::CreateCircleSprites(answerObjects, *prefObj, textures, {}, engine::Vec3(0.0f));
        for (engine::Object* circle : circles)
            if (auto* sprite = circle->GetComponent<CircleSprite>())
                if (engine::Object* contour = circle->FindChild(ChoiceTemplates::contourName))
                {
                    // One contour object fills both roles of the sprite. Circles without a contour
                    // child are left as they were created.
                    sprite->conturSel = contour;
                    sprite->conturObj = contour;
                }
        SetImageTexts(circles, texts);
        return;
    }
    const bool square = task->itemType == ItemType::Square;
    TaskUtils::CreateImageTextPlholder(answerObjects, textures, texts, &areasColors, textColor,
                                       PelluviaController::padding, nullptr, isBgTextures,
                                       square && !task->checkMarkDisable, !square, true, task->itemType,
                                       task->sharedAnswersBackground, task->isFillShape);
}

// Item i takes caption i. When texShortNames is shorter than the item list, the remaining items
// get an empty caption, and their picture keeps its size because there is no text to make room
// for. Items without a bubble are skipped entirely, background tint included.
void TaskChooseAnswersImagesScript::SetImageTexts(const std::vector<engine::Object*>& itemsObjs,
                                                  const std::vector<std::string>&)
{
    for (std::size_t i = 0; i < itemsObjs.size(); ++i)
    {
        engine::Object* item = itemsObjs[i];
        engine::Object* bubble = item ? item->FindChild("shortBubble") : nullptr;
        if (!bubble) continue;
        const std::string caption = i < texShortNames.size() ? texShortNames[i] : std::string();
        if (IPelText* text = UTextCreate::CreateUiTextGO(bubble, "TextMesh"))
        {
            text->SetColor(AppConstants::defaultBlackColor);
            text->FontSize(40.0f, 15.0f);
            text->SetTextContainerSize(BoxSize(*bubble));
            text->SetText(std::string_view(caption));
            // The text interface is cast to a component to reach the object that has to be moved;
            // a text that is no component stays where it was created.
            if (auto* component = dynamic_cast<engine::Component*>(text))
                component->GetObject().SetLocalPosition({0.0f, 6.6f, -1.0f});
        }
        if (!caption.empty()) RaisePicture(*item, *bubble);
        if (imageMode == 1)
            if (engine::Object* background = item->FindChild("circlebg"))
                if (auto* sprite = background->GetComponent<engine::SlicedSprite>())
                    sprite->SetColor({0.0f, 0.0f, 0.0f, 125.0f / 255.0f});
    }
}

// Fits the disc between its present top and a line half a padding above the bubble. The disc's
// upper bound serves as its radius, which relies on a mesh centred on its origin. With radius 100
// at y = 0, a bubble 60 high at y = -100 and padding 20, top is 100 and bottom is -100 + 30 + 10 =
// -60. The new radius is 80, the scale factor 0.8 and the new centre y = 20.
void TaskChooseAnswersImagesScript::RaisePicture(engine::Object& item, const engine::Object& bubble)
{
    engine::Object* picture = item.FindChild("circleTex");
    const auto* renderer = picture ? picture->GetComponent<engine::MeshRenderer>() : nullptr;
    const auto* box = bubble.GetComponent<engine::BoxCollider>();
    if (!renderer || !renderer->mesh || !box) return;
    const engine::Aabb& disc = renderer->mesh->GetBounds();
    if (disc.empty) return;
    const engine::Vec3 at = picture->LocalPosition();
    const engine::Vec3 scale = picture->LocalScale();
    const float top = at.y + disc.max.y * scale.y;
    const float bottom = bubble.LocalPosition().y + 0.5f * box->size.y + 0.5f * PelluviaController::padding;
    const float radius = 0.5f * (top - bottom);
    // A radius that is not smaller means the picture already ends above the line, and one of zero
    // or less means there is no room; both leave the picture alone.
    if (radius <= 0.0f || radius >= disc.max.y * scale.y) return;
    const float k = radius / (disc.max.y * scale.y);
    picture->SetLocalScale({scale.x * k, scale.y * k, scale.z});
    picture->SetLocalPosition({at.x, top - radius, at.z});
}

// Null means either no item at idx or an item without a text panel, so callers also use it to ask
// whether there is text to show.
TextPanel* TaskChooseAnswersImagesScript::PanelOf(int idx) const
{
    const ItemAnim* anim = AnimAt(idx);
    return anim ? anim->GetObject().GetComponentInChildren<TextPanel>(true) : nullptr;
}

void TaskChooseAnswersImagesScript::PlaceTextPanel(int idx, float alpha)
{
    TextPanel* panel = PanelOf(idx);
    const ItemAnim* anim = AnimAt(idx);
    if (!panel || !anim) return;
    engine::Object& panelObj = panel->GetObject();
    // Half of each height puts the panel's lower edge on the item's upper edge: an item 200 high
    // and a panel 60 high give y = 130.
    const float y = BoxSize(anim->GetObject()).y / 2.0f + BoxSize(panelObj).y / 2.0f;
    panelObj.SetLocalPosition({0.0f, y, -3.0f});
    panel->DoFade(alpha, 0.1f);
}

// Items without a "Checkbox" child are passed over, so callers need not check the item type.
// Filled squares keep one sprite and change its tint, with alpha 0 for off; other items swap the
// sprite.
void TaskChooseAnswersImagesScript::SetCheckBox(int idx, bool isOn)
{
    const ItemAnim* anim = AnimAt(idx);
    engine::Object* box = anim ? anim->GetObject().FindChild("Checkbox") : nullptr;
    auto* sprite = box ? box->GetComponent<engine::SlicedSprite>() : nullptr;
    if (!sprite) return;
    if (task->itemType == ItemType::Square && task->isFillShape)
        sprite->SetColor(!isOn                                 ? engine::Color(1.0f, 1.0f, 1.0f, 0.0f)
                         : ColorUtils::IsClear(checkMarkColor) ? engine::Color(1.0f, 1.0f, 1.0f, 0.65f)
                                                               : checkMarkColor);
    else
    {
        // The box was made from the collection's own sprite: its other look comes from there too.
        if (auto picture = ToolkitSprites::UnitSprite(GetWorld(), "ButtonIconCollection",
                                                      isOn ? "checkbox-on" : "checkbox-off"))
            sprite->SetSprite(std::move(picture));
    }
}

// Shows the new selection state of an item. A restored choice (isLoad) sets the check box at once
// and skips panel, bell and extra scaling. For a tap the check box waits for ClickUpItemEffect.
void TaskChooseAnswersImagesScript::ClickDownItemEffect(int idx, bool isSelect, bool isLoad)
{
    ItemAnim* anim = AnimAt(idx);
    if (!anim) return;
    float s = scaleDef;
    if (isLoad)
        SetCheckBox(idx, isSelect);
    else
    {
        if (PanelOf(idx))
        {
            // The pending routine goes first, since it would later fade and move a panel that this
            // tap has just placed. Clearing the handle also lets ClickUpItemEffect start a new
            // one.
            ShowTextWithDelayCo.Stop();
            ShowTextWithDelayCo = {};
            for (std::size_t i = 0; i < answerObjects.size(); ++i)
                if (TextPanel* other = PanelOf(static_cast<int>(i)))
                {
                    // The float of an earlier tap would carry the panel off again.
                    engine::TweenManager::Of(other->GetObject()).Kill(other->GetObject());
                    other->DoFadeKill();
                    other->DoFade(0.0f, 0.1f);
                }
            // This follows the loop because the loop fades out the tapped item's own panel too;
            // the last fade has to be the wanted one.
            PlaceTextPanel(idx, isSelect ? 1.0f : 0.0f);
        }
        if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
            sounds->PlayRandomAudio(sounds->bells, "bell_");
        s *= 1.1f;
    }
    const float square = task->itemType == ItemType::Square ? 0.94f : 1.0f;
    // A deselected item returns to exactly 1. With scaleDef 1, a tapped square grows to 1.1 * 0.94
    // = 1.034 and a restored one rests at 0.94.
    anim->DoEffScale(isSelect ? s * square : 1.0f, 0.3f);
    engine::Object& item = anim->GetObject();
    if (task->itemType == ItemType::Circle)
    {
        if (auto* circle = item.GetComponentInChildren<CircleSprite>()) circle->SelectEffect(isSelect);
        // The round template draws its contour as a sprite of its own.
        if (engine::Object* round = item.FindChild("Circle"))
            if (engine::Object* contour = round->FindChild(ChoiceTemplates::contourName))
                if (auto* sprite = contour->GetComponent<engine::SlicedSprite>())
                    sprite->SetEnabled(isSelect);
    }
    else if (auto* helper = item.GetComponentInChildren<AreaHelper>())
        helper->SelectEffect(isSelect);
}

// Finishes the tap according to the item's selection state. A release outside leaves the check box
// of an unselected item untouched but still hides its panel.
void TaskChooseAnswersImagesScript::ClickUpItemEffect(int idx, bool isClickOutsideButton)
{
    ItemAnim* anim = AnimAt(idx);
    if (!anim) return;
    Dbg::LogDebug("ClickUpItemEffect idx = " + std::to_string(idx) +
                      " itemAnimSel.isSelected= " + (anim->isSelected ? "True" : "False"),
                  Dbg::Magenta);
    if (anim->isSelected)
    {
        if (TextPanel* panel = PanelOf(idx); panel && !ShowTextWithDelayCo.IsRunning())
            ShowTextWithDelayCo =
                StartRoutine(ShowTextWithDelayIe(panel->GetObject(), BoxSize(anim->GetObject()).y));
        SetCheckBox(idx, true);
    }
    else
    {
        if (!isClickOutsideButton) SetCheckBox(idx, false);
        PlaceTextPanel(idx, 0.0f);
    }
    TaskChooseAnswersScript::ClickUpItemEffect(idx, isClickOutsideButton);
}

engine::Routine TaskChooseAnswersImagesScript::ShowTextWithDelayIe(engine::Object& textPanel, float posY)
{
    Dbg::Log("StartCOroutine ShowTextWithDelayIe ", Dbg::Yellow, false);
    // The panel may be destroyed during the wait, so it is looked up again through this handle
    // afterwards. A text of size 5 waits 0.5 s because 0.4 s is below the minimum; size 20 waits
    // 1.6 s.
    const engine::Handle<engine::Object> panelObj(textPanel);
    TextPanel* panel = textPanel.GetComponent<TextPanel>();
    std::size_t characters = 0;
    if (panel && panel->PelText()) characters = panel->PelText()->Text().size();
    co_await engine::WaitSeconds(std::max(0.08f * static_cast<float>(characters), 0.5f));
    if (engine::Object* shown = panelObj.Get())
    {
        if (auto* fading = shown->GetComponent<TextPanel>()) fading->DoFade(0.0f, 0.9f);
        GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMoveY(*shown, posY, 1.0f);
    }
    co_await engine::WaitSeconds(1.0f);
    ShowTextWithDelayCo = {};
}

// Guides the hand to the item's centre and then down by half the first item's height. It returns
// true even when there is no item or no hand to move.
bool TaskChooseAnswersImagesScript::AnimHelperT(int targetAnswerIdx)
{
    const ItemAnim* anim = AnimAt(targetAnswerIdx);
    HandHelper* hand = HandHelper::Instance();
    if (!anim || !hand) return true;
    const engine::Vec3 move1 = anim->GetObject().Position();
    const float drop = answerObjects.front() ? BoxSize(*answerObjects.front()).y / 2.0f : 0.0f;
    const engine::Vec3 move2{move1.x, move1.y - drop, move1.z};
    hand->AnimHelper(move1, move2, move2, "pause(0.2);move1(1.0);clreal(0.5);move2(0.5)", true);
    return true;
}

} // namespace pelluvia
