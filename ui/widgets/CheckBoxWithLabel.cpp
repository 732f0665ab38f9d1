/*
 * Builds a check box from a dark area, a button at its left and a text label, and keeps its
 * picture in step with its stored state. Update polls the button each frame and passes a tap to
 * ToggleCheck, which goes through Check or Uncheck to Show. Show stores the state, swaps the
 * sprite and then calls the handler. The two SubscribeToToggleCheck overloads keep the handler
 * slots exclusive.
 */
#include "ui/widgets/CheckBoxWithLabel.h"

#include "app/PelluviaController.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/drawing/SlicedSizing.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"

namespace pelluvia
{
namespace
{

constexpr std::string_view collection = "ButtonIconCollection";
// Middle-left, as the engine counts alignments.

void ShowSprite(engine::SlicedSprite& sprite, std::string_view name, engine::Anchor anchor)
{
    // When the collection yields no picture, the sprite keeps the one it had.
    if (auto picture = WidgetParts::CollectionSprite(engine::World::Current() ? *engine::World::Current()
                                                                              : sprite.GetWorld(),
                                                     collection, name, anchor))
        sprite.SetSprite(std::move(picture));
}

} // namespace

CheckBoxWithLabel* CheckBoxWithLabel::CreateObj(std::string name, engine::Object* parent, engine::Vec2 size,
                                                std::string_view labelText)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    const float w = size.x;
    const float h = size.y;
    const float p = PelluviaController::padding;
    engine::Object& area = world->CreateObject(std::move(name), parent);
    auto& box = area.AddComponent<CheckBoxWithLabel>();
    auto& areaSprite = area.AddComponent<engine::SlicedSprite>();
    ShowSprite(areaSprite, "128x128_circle", engine::Anchor::MiddleCenter);
    areaSprite.border = engine::Vec4(0.5f);
    areaSprite.color = {0.0f, 0.0f, 0.0f, 0.3f};
    SlicedSizing::SetSize(areaSprite, size, h);
    box.spriteScale = areaSprite.scale.y;
    box._size = size;

    // The box is a square of 90% of the height. With w = 400, h = 60 and a padding of 10, d is 54:
    // the box spans -190 to -136, the label starts at -131 and is 326 wide, ending at 195.
    const float d = 0.9f * h;
    engine::Object& button = world->CreateObject("itemButton", &area);
    auto& buttonSprite = button.AddComponent<engine::SlicedSprite>();
    ShowSprite(buttonSprite, "checkbox-off", engine::Anchor::MiddleLeft);
    buttonSprite.anchor = engine::Anchor::MiddleLeft;
    SlicedSizing::SetSize(buttonSprite, engine::Vec2(d), d);
    auto& collider = button.AddComponent<engine::BoxCollider>();
    collider.size = {d, d, 0.0f};
    // The sprite is anchored at its left edge, so the collider is shifted by half its width to
    // cover the same square.
    collider.center = {d / 2.0f, 0.0f, 0.0f};
    button.SetLocalPosition({p - w / 2.0f, 0.0f, -1.0f});
    box.checkBoxButtonScrt = &button.AddComponent<ButtonS>();
    box.checkboxTrf = &button;
    box.checkBoxSprite = &buttonSprite;

    if (IPelText* text = UTextCreate::CreateUiTextGO(&area, "Label", true))
    {
        text->SetPivot({0.0f, 0.5f});
        text->SetAlignment(IPelText::alignMiddleLeft);
        text->SetTextContainerSize({w - 2.0f * p - d, 0.9f * h});
        text->Object().SetLocalPosition({d + 1.5f * p - w / 2.0f, 0.0f, -1.0f});
        text->FontSize(30.0f, 15.0f);
        text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        text->SetText(labelText);
        box.label = text;
    }
    // No handler is subscribed yet, so this first pass through Show reports nothing.
    box.Uncheck();
    return &box;
}

void CheckBoxWithLabel::Show(bool checked)
{
    // Set before the handlers run, so a handler that asks IsCkecked sees the new value.
    isChecked = checked;
    if (engine::SlicedSprite* sprite = checkBoxSprite.Get())
        ShowSprite(*sprite, checked ? "checkbox-on" : "checkbox-off", engine::Anchor::MiddleLeft);
    // There is no test for a change: Check on a box already checked reports true again.
    if (action1) action1(checked);
    if (action2) action2(checked, action2Flag);
}

void CheckBoxWithLabel::Check()
{
    Show(true);
}

void CheckBoxWithLabel::Uncheck()
{
    Show(false);
}

void CheckBoxWithLabel::ToggleCheck()
{
    if (isChecked)
        Uncheck();
    else
        Check();
}

void CheckBoxWithLabel::SubscribeToToggleCheck(std::function<void(bool, const std::string&)> handler,
                                               std::string flag)
{
    action2 = std::move(handler);
    action2Flag = std::move(flag);
    // Dropping the other kind keeps one toggle from being reported to two handlers.
    action1 = nullptr;
}

void CheckBoxWithLabel::SubscribeToToggleCheck(std::function<void(bool)> handler)
{
    action1 = std::move(handler);
    action2 = nullptr;
}

void CheckBoxWithLabel::Update()
{
    if (ButtonS* button = checkBoxButtonScrt.Get(); button && button->IsUpCheckOnce()) ToggleCheck();
}

} // namespace pelluvia
