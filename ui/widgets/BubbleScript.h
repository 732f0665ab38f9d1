#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

#include <string>

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;

// An older speech bubble made from a stored bubble object (no code creates it): a sliced sprite
// with the texts "titleText" and "answerText" below it. Scene units.
class BubbleScript final : public PelluviaBehaviour
{
public:
    // Instantiates prefBubble as "Bubble" under parent at z posZ, its sprite anchored middle
    // centre and its title at scale 0.7; null without a world.
    static BubbleScript* Init(std::u16string_view titleText, engine::Rect fitRect,
                              const engine::Object& prefBubble, engine::Object* parent, float posZ);
    void bubbleUpdate(std::u16string_view titleText, std::u16string_view answerText, engine::Rect fitRect);

    float SpriteHeight() const { return spriteHeight; }

private:
    float spriteHeight = 0.0f;
};

} // namespace pelluvia
