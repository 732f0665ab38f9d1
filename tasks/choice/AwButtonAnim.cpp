/*
 * Checks and unchecks one answer button, paints its knob to match, and runs the peek that hints it
 * can be pulled out. Check and Uncheck set the flag, mirror it to the ItemAnim and repaint through
 * SetKnob, which reads isEnabled to choose the icon's colouring. IsEnabled swaps the icon picture
 * and then repaints through the same two methods. Children are looked up by name on each repaint;
 * when one is absent the look stays as it is, but the flags still change.
 */
#include "tasks/choice/AwButtonAnim.h"

#include "app/ButtonColors.h"
#include "app/ColorUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SlicedSprite.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

std::unique_ptr<engine::Component> AwButtonAnim::Clone() const
{
    // The member copy takes the tween handle along; left in place, killing the copy's peek would
    // act on the peek of the button it was copied from.
    auto copy = std::make_unique<AwButtonAnim>(*this);
    copy->animTw = {};
    return copy;
}

ItemAnim* AwButtonAnim::Anim() const
{
    return GetObject().GetComponent<ItemAnim>();
}

void AwButtonAnim::DoAnimEffect(std::function<void()> onComplete)
{
    ItemAnim* anim = Anim();
    // Without an ItemAnim there is no target position: no tween starts and onComplete is not
    // called.
    if (!anim) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // The callback holds a handle instead of this, because the button may be gone when the tween
    // ends; onComplete runs either way.
    const engine::Handle<AwButtonAnim> self(this);
    animTw = tweens.LocalMove(GetObject(), anim->targetPosition, 0.8f)
                 .SetLoops(2, engine::LoopType::Yoyo)
                 .OnComplete(
                     [self, onComplete]
                     {
                         if (AwButtonAnim* button = self.Get()) button->animTw = {};
                         if (onComplete) onComplete();
                     });
}

void AwButtonAnim::DoKillAnimEffect()
{
    animTw.Kill(false);
    animTw = {};
}

void AwButtonAnim::SetKnob(const engine::Color& knob, float iconAlpha, bool keepIconColour)
{
    engine::Object* radio = GetObject().FindChild("Radio");
    if (!radio) return;
    if (auto* sprite = radio->GetComponent<engine::SlicedSprite>()) sprite->color = knob;
    if (engine::Object* icon = radio->FindChild("icon"))
        if (auto* sprite = icon->GetComponent<engine::SlicedSprite>())
        {
            // Only the alpha is replaced when the colour is kept, so an icon that Check made white
            // stays white at 0.4 after Uncheck.
            engine::Color colour = keepIconColour ? sprite->color : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
            colour.a = iconAlpha;
            // A dimmed check mark says "not chosen"; the question mark of an untouched button
            // is its only label, so it reads on the knob as a text would.
            sprite->color = isEnabled ? colour : ColorUtils::ReadableOn(colour, knob);
        }
}

void AwButtonAnim::Check()
{
    isChecked = true;
    if (ItemAnim* anim = Anim()) anim->isSelected = true;
    SetKnob(ColorUtils::buttonColors[ButtonColors::Red], 1.0f, false);
}

void AwButtonAnim::Uncheck()
{
    isChecked = false;
    if (ItemAnim* anim = Anim()) anim->isSelected = false;
    SetKnob(ColorUtils::buttonColors[ButtonColors::RedDisabled], 0.4f, true);
}

void AwButtonAnim::ToggleCheck()
{
    if (isChecked)
        Uncheck();
    else
        Check();
}

void AwButtonAnim::IsEnabled(bool value)
{
    // Set before the repaint below, since SetKnob reads it.
    isEnabled = value;
    engine::Object* radio = GetObject().FindChild("Radio");
    engine::Object* icon = radio ? radio->FindChild("icon") : nullptr;
    auto* sprite = icon ? icon->GetComponent<engine::SlicedSprite>() : nullptr;
    if (!sprite) return;
    if (auto picture = ToolkitSprites::UnitSprite(GetWorld(), "ButtonIconCollection",
                                                  value ? "checkMarkIcon" : "questionIcon"))
        sprite->SetSprite(std::move(picture));
    // The icon takes the look of the state it now shows.
    if (isChecked)
        Check();
    else
        Uncheck();
}

void AwButtonAnim::GiveWay(engine::Component& other)
{
    const engine::Object& object = other.GetObject();
    if (&object == &GetObject() || object.Name() != "AwButton") return;
    const AwButtonAnim* button = object.GetComponent<AwButtonAnim>();
    // Only a button at rest yields, and only to one that is out, so two buttons that are both out
    // leave each other alone.
    if (!button || !button->isShown || isShown) return;
    if (ItemAnim* anim = Anim()) anim->animToStartLine(true);
}

} // namespace pelluvia
