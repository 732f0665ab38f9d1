/*
 * Fades a child's sprite and keeps a press flag: Start finds the sprite and pulses it, then the
 * mouse handlers switch the flag and the alpha together. Without the child or its sprite the fades
 * do nothing, but the flag still follows the mouse.
 */
#include "games/minigame/JumpButton.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia::Korvel2d
{

void JumpButton::Fade(float alpha, float seconds, int loops)
{
    engine::SpriteRenderer* sprite = jumpMat.Get();
    if (!sprite) return;
    auto tween = GetWorld().GetOrAddSystem<engine::TweenManager>().Fade(*sprite, alpha, seconds);
    if (loops > 0) tween.SetEase(engine::Ease::InOutQuad).SetLoops(loops, engine::LoopType::Yoyo);
}

void JumpButton::Start()
{
    jumpButton = GetObject().FindChild("JumpButton");
    if (engine::Object* visual = jumpButton.Get()) jumpMat = visual->GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* sprite = jumpMat.Get();
    if (!sprite) return;
    // The attention pulse, then resting faint.
    const engine::Handle<JumpButton> self(this);
    // The resting fade is chained to the pulse's end, so the two do not drive the same alpha at
    // once, and the handle covers a button destroyed meanwhile.
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .Fade(*sprite, 0.2f, 1.0f)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(4, engine::LoopType::Yoyo)
        .OnComplete(
            [self]
            {
                if (JumpButton* button = self.Get()) button->Fade(0.2f, 0.5f);
            });
}

void JumpButton::OnMouseDown()
{
    Fade(1.0f, 0.2f);
    isJump = true;
}

void JumpButton::OnMouseUp()
{
    Fade(0.2f, 0.2f);
    isJump = false;
}

} // namespace pelluvia::Korvel2d
