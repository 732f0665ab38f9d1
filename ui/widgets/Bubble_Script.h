#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;

// An older speech bubble built from sliced sprites, kept for stored objects (no code creates
// it): children "bubbleSprite" (the body, an engine sprite renderer), "tailT" and "tailB", and
// the texts "titleText" and "answerText". Scene units.
class Bubble_Script final : public PelluviaController
{
public:
    // isTailTop: 0 no tail, 1 "tailT", 2 "tailB"; a shown tail is mirrored when tailXpos > 0.
    // alfa > 0 tints the body white at that alpha.
    void bubbleCreate(std::u16string_view titleText, engine::Rect fitRect, std::string name,
                      engine::Object* parent, float posZ, int isTailTop, float tailXpos,
                      std::string_view sSpriteName = "", float alfa = -1.0f);
    void bubbleUpdate(std::u16string_view titleText, std::u16string_view answerText, engine::Rect fitRect);

    // The scale shrinking loop of the older bubbles: while the total d (which follows the scale)
    // is above maxHeight, each round multiplies the scale by 0.99 times the factor of the round
    // before; it stops at a tenth of the start. Returns the final scale.
    static float ShrinkScale(float startScale, float total, float maxHeight);

    float BodyHeight() const { return bodyHeight; }

private:
    engine::Object* tail = nullptr;
    bool tailTop = false;
    float bodyHeight = 0.0f;
};

} // namespace pelluvia
