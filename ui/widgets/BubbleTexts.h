#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

#include <string>

namespace pelluvia
{

// An older question-and-answer bubble of a stored object (no code creates it): the texts
// "questText" and "answerText" and the object's own sliced sprite. Scene units.
class BubbleTexts final : public PelluviaBehaviour
{
public:
    void Awake() override;

    // Sets both texts (scaled by 0.8 with bScale, else back to their first scale), puts the
    // answer below the question and sizes the sprite; returns the sprite's height.
    float SetTexts(std::u16string_view sQuestText, std::u16string_view sAnswerText, bool bScale);

private:
    engine::Vec3 questScale{1.0f};
    engine::Vec3 answerScale{1.0f};
};

} // namespace pelluvia
