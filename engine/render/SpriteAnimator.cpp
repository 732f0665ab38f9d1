/*
 * Steps through the frames by accumulated time and hands the current one to the object's
 * SpriteRenderer.
 */
#include "engine/render/SpriteAnimator.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace engine
{

void SpriteAnimator::Play()
{
    playing = true;
    Show();
}

void SpriteAnimator::Stop()
{
    playing = false;
}

void SpriteAnimator::Update()
{
    if (!playing || frames.empty() || frameRate <= 0.0f) return;
    elapsed += GetWorld().GetTime().deltaTime;
    const float step = 1.0f / frameRate;
    bool changed = false;
    // A long frame may skip pictures: at 8 a second, 0.3 s advances two frames and carries 0.05 s
    // over.
    while (elapsed >= step)
    {
        elapsed -= step;
        frame = (frame + 1) % static_cast<int>(frames.size());
        changed = true;
    }
    if (changed) Show();
}

void SpriteAnimator::Show() const
{
    if (frames.empty()) return;
    // The modulo keeps the index valid if frames has been shortened since the last step.
    if (auto* renderer = GetObject().GetComponent<SpriteRenderer>())
        renderer->SetSprite(frames[static_cast<std::size_t>(frame) % frames.size()]);
}

} // namespace engine
