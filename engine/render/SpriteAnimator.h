#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine
{

// Plays one clip of sprites (its default clip) on the SpriteRenderer of its object, looping at
// frameRate frames a second of scaled frame time. Stop holds the current frame.
class SpriteAnimator final : public Cloneable<SpriteAnimator>
{
public:
    std::vector<std::shared_ptr<Sprite>> frames;
    float frameRate = 8.0f;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    int Frame() const { return frame; }

    void Update() override;

private:
    void Show() const;

    bool playing = false;
    int frame = 0;
    float elapsed = 0.0f;
};

} // namespace engine
