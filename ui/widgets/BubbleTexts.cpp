/*
 * Fills a question and an answer text, stacks them and sizes the sprite from their heights. Awake
 * records the scales that SetTexts works from, so it has to run first; until then both count as 1.
 */
#include "ui/widgets/BubbleTexts.h"

#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace pelluvia
{
void BubbleTexts::Awake()
{
    if (IPelText* quest = IPelText::FindIn(GetObject(), "questText"))
        questScale = quest->Object().LocalScale();
    if (IPelText* answer = IPelText::FindIn(GetObject(), "answerText"))
        answerScale = answer->Object().LocalScale();
}

float BubbleTexts::SetTexts(std::u16string_view sQuestText, std::u16string_view sAnswerText, bool bScale)
{
    IPelText* quest = IPelText::FindIn(GetObject(), "questText");
    IPelText* answer = IPelText::FindIn(GetObject(), "answerText");
    float a = 0.0f;
    float b = 0.0f;
    if (quest)
    {
        // Starting from the recorded scale keeps repeated calls with bScale from shrinking the
        // text further each time.
        quest->Object().SetLocalScale(bScale ? questScale * 0.8f : questScale);
        quest->SetText(sQuestText);
        if (!sQuestText.empty()) a = quest->RenderedHeight();
    }
    if (answer)
    {
        answer->Object().SetLocalScale(bScale ? answerScale * 0.8f : answerScale);
        answer->SetText(sAnswerText);
        if (!sAnswerText.empty()) b = answer->RenderedHeight();
        const float questY = quest ? quest->Object().LocalPosition().y : 0.0f;
        const engine::Vec3 at = answer->Object().LocalPosition();
        // A question at y 40 and 60 high puts the answer at 40 - 60 - 20 = -40.
        answer->Object().SetLocalPosition({at.x, questY - a - std::fabs(questY) / 2.0f, at.z});
    }
    // Margins follow the screen: 700 high adds 200, and about 47 more with an answer.
    float height = a + b + PelluviaController::ScreenHeight / 3.5f;
    if (!sAnswerText.empty()) height += PelluviaController::ScreenHeight / 15.0f;
    if (auto* renderer = GetObject().GetComponent<engine::SpriteRenderer>())
        renderer->size = {renderer->size.x, height};
    return height;
}

} // namespace pelluvia
