/*
 * Shows, hides and animates one story object, and reports a press on it by marking it done and
 * raising a static signal. SetVisible sets the lasting state in _visible, while ShowPicture
 * switches only what is drawn, so a blink can turn the picture off without the object counting as
 * hidden. DoActionStart shows the object first and then starts its effects; DoActionEnd hides it
 * and stops the blink. The blink is a routine that reads _visible and _pause again every frame it
 * waits, whereas the swing is left to the tween manager.
 */
#include "tasks/stories/Visibility.h"

#include "tasks/toolkit/SpineAnimControl.h"
#include "ui/text/IPelText.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{
namespace
{

// Blinking gives up after this many toggles, leaving the picture shown.
constexpr int maxBlinkToggles = 10000;

// Searches depth first: a child's own components, then everything below that child, then the next
// sibling. The components of `object` itself are not looked at. Null when no text is found.
IPelText* TextAmongChildren(const engine::Object& object)
{
    for (const auto& child : object.Children())
    {
        for (const auto& component : child->Components())
            if (auto* text = dynamic_cast<IPelText*>(component.get())) return text;
        if (IPelText* deeper = TextAmongChildren(*child)) return deeper;
    }
    return nullptr;
}

} // namespace

void Visibility::SetIsDone(bool value)
{
    // The flag is set before the signal goes out, so a listener that asks IsDone() already gets
    // true.
    isDone = value;
    if (value) OnClickVisibility.Raise(storyItemIdx);
}

void Visibility::OnMouseDownS()
{
    SetIsDone(true);
}

void Visibility::ShowPicture(bool value)
{
    engine::Object& obj = GetObject();
    if (auto* own = obj.GetComponent<engine::Drawable>()) own->SetEnabled(value);
    if (auto* first = obj.GetComponentInChildren<engine::Drawable>()) first->SetEnabled(value);
    if (auto* particles = obj.GetComponentInChildren<engine::ParticleEmitter>())
        particles->emissionEnabled = value;
}

void Visibility::SetVisible(bool value)
{
    engine::Object& obj = GetObject();
    ShowPicture(value);
    // A sliced picture also fades out fully, so that it stays hidden when its renderer is
    // switched back on by a blink.
    const engine::Color sliced{1.0f, 1.0f, 1.0f, value ? 1.0f : 0.0f};
    if (auto* sprite = obj.GetComponent<engine::SlicedSprite>()) sprite->SetColor(sliced);
    if (auto* sprite = obj.GetComponent<engine::SpriteRenderer>();
        sprite && sprite->drawMode == engine::SpriteDrawMode::Sliced)
        sprite->SetColor(sliced);
    if (IPelText* text = TextAmongChildren(obj))
    {
        if (auto* drawable = text->Object().GetComponent<engine::Drawable>()) drawable->SetEnabled(value);
        // ShowPicture has just set the emission to `value`; an object with text has it switched
        // off here even when it is being shown.
        if (auto* particles = obj.GetComponentInChildren<engine::ParticleEmitter>())
            particles->emissionEnabled = false;
    }
    if (const engine::Object* parent = obj.Parent())
    {
        const std::string& name = parent->Name();
        // The match is a case-sensitive substring: a parent called "box_3" qualifies, "Button"
        // does not. Under other parents the collider keeps its state, so hiding the object does
        // not disable it there.
        if (name.find("button") != std::string::npos || name.find("area") != std::string::npos ||
            name.find("box_") != std::string::npos)
        {
            engine::Log::Info("========= BOX COLLIDER " + name + " = " + (value ? "True" : "False"));
            if (auto* box = obj.GetComponent<engine::BoxCollider2D>()) box->SetEnabled(value);
        }
    }
    _visible = value;
}

void Visibility::DoActionStart(const objVisibility& visibility)
{
    SetVisible(true);
    // Effects start in list order without waiting for one another. An unknown type is skipped, and
    // of several blinks the last one wins, because each stops the one before.
    for (const objVisibility::stEffect& effect : visibility.sActionOnStart.effects)
    {
        if (effect.type == "rotate")
            EffectRotation(effect.delay, effect.speed);
        else if (effect.type == "blink")
            EffectBlink(effect.delay, effect.speed);
        else if (effect.type == "anim_spine")
        {
            // The control is expected exactly two levels up; without it the effect is skipped
            // silently.
            const engine::Object* parent = GetObject().Parent();
            const engine::Object* grandparent = parent ? parent->Parent() : nullptr;
            if (auto* control = grandparent ? grandparent->GetComponent<SpineAnimControl>() : nullptr)
                EffectAnimSpine(effect.animNames, *control, effect.trackIdx);
        }
    }
}

void Visibility::DoActionEnd(const objVisibility&)
{
    SetVisible(false);
    // Hiding alone would not end a blink still in its lead-in, which ignores visibility and could
    // start if the object were shown again.
    lastRoutine.Stop();
}

void Visibility::EffectRotation(float, float)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // The second tween is started from a callback, by which time this component may be gone, hence
    // the handle and its null check.
    const engine::Handle<Visibility> self(this);
    tweens.LocalRotate(GetObject(), {0, 0, -45.0f}, 0.3f)
        .OnComplete(
            [self]
            {
                Visibility* me = self.Get();
                if (!me) return;
                me->GetWorld()
                    .GetOrAddSystem<engine::TweenManager>()
                    .LocalRotate(me->GetObject(), {0, 0, 45.0f}, 0.6f)
                    .SetEase(engine::Ease::InOutQuad)
                    .SetLoops(-1, engine::LoopType::Yoyo);
            });
}

void Visibility::EffectBlink(float delay, float frequency)
{
    // Two blink routines at once would both switch the same picture.
    lastRoutine.Stop();
    lastRoutine = StartRoutine(BlinkIe(delay, frequency));
}

engine::Routine Visibility::WaitUnpaused(float seconds, bool endWhenHidden)
{
    float passed = 0.0f;
    // Frames are counted whole: 0.5 s at 0.2 s a frame ends on the third, at 0.6. Zero or less
    // returns without waiting a frame.
    while (passed < seconds)
    {
        co_await engine::NextFrame();
        // Tested before the pause, so hiding the object ends the wait even while paused.
        if (endWhenHidden && !_visible)
        {
            ShowPicture(false);
            co_return;
        }
        if (!_pause) passed += GetWorld().GetTime().deltaTime;
    }
}

engine::Routine Visibility::BlinkIe(float delay, float frequency)
{
    co_await engine::WaitSeconds(delay);
    // The lead-in only counts: an object hidden and shown again meanwhile still blinks.
    co_await WaitUnpaused(delay, false);
    if (!_visible || isDone) co_return;
    bool shown = false;
    ShowPicture(shown);
    // Counting starts at 1 because the switch-off above was the first toggle. With a `frequency`
    // of 0 the waits take no frame, and this limit is what ends the loop.
    for (int toggles = 1; toggles < maxBlinkToggles; ++toggles)
    {
        co_await WaitUnpaused(frequency, true);
        // The co_return inside WaitUnpaused ends only that wait, so the blink has to test for
        // itself.
        if (!_visible) co_return;
        shown = !shown;
        ShowPicture(shown);
    }
    ShowPicture(true);
}

void Visibility::EffectAnimSpine(const std::vector<std::string>& animNames, SpineAnimControl& animControl,
                                 int trackIdx)
{
    // idxLast starts at 1, so the first call plays entry 0 and sets isSelect, the second plays
    // entry 1 and clears it. The state flips even when the list has no such entry.
    const std::size_t which = idxLast == 1 ? 0 : 1;
    if (which < animNames.size()) animControl.PlayAnim(trackIdx, animNames[which], false, 0.0f, 0.0f);
    idxLast = which == 0 ? 0 : 1;
    isSelect = which == 0;
}

void Visibility::SetPause(bool value)
{
    _pause = value;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (value)
        tweens.Pause(GetObject());
    else
        tweens.Play(GetObject());
}

} // namespace pelluvia
