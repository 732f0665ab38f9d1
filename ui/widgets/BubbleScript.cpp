/*
 * Makes a bubble from a stored object and fits its width and height to two texts. Init copies the
 * object, recentres its sprite, sets the title's scale and then hands over to bubbleUpdate, which
 * does the layout. There the order matters: container width, then text, then rendered height,
 * because the height depends on the other two. The summed heights give the sprite height, and a
 * sum too tall for fitRect shrinks both text scales.
 */
#include "ui/widgets/BubbleScript.h"

#include "ui/widgets/Bubble_Script.h"
#include "ui/text/IPelText.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace pelluvia
{
BubbleScript* BubbleScript::Init(std::u16string_view titleText, engine::Rect fitRect,
                                 const engine::Object& prefBubble, engine::Object* parent, float posZ)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& bubble = world->Instantiate(prefBubble, parent);
    bubble.SetName("Bubble");
    auto* script = bubble.GetComponent<BubbleScript>();
    if (!script) script = &bubble.AddComponent<BubbleScript>();
    // A new Sprite with the same texture, pixel rect and border replaces the old one, so only the
    // pivot changes. A renderer without a sprite is left alone.
    if (auto* renderer = bubble.GetComponentInChildren<engine::SpriteRenderer>())
        if (const auto& sprite = renderer->GetSprite())
            renderer->SetSprite(std::make_shared<engine::Sprite>(sprite->GetTexture(), sprite->PixelRect(),
                                                                 engine::Vec2(0.5f), sprite->PixelsPerUnit(),
                                                                 sprite->Border()));
    // Must come before bubbleUpdate, which reads this scale to turn text heights into scene units.
    if (IPelText* title = IPelText::FindIn(bubble, "titleText"))
        title->Object().SetLocalScale({0.7f, 0.7f, 1.0f});
    const engine::Vec3 at = bubble.LocalPosition();
    bubble.SetLocalPosition({at.x, at.y, posZ});
    script->bubbleUpdate(titleText, u"", fitRect);
    return script;
}

void BubbleScript::bubbleUpdate(std::u16string_view titleText, std::u16string_view answerText,
                                engine::Rect fitRect)
{
    engine::Object& root = GetObject();
    auto* renderer = root.GetComponentInChildren<engine::SpriteRenderer>();
    IPelText* title = IPelText::FindIn(root, "titleText");
    IPelText* answer = IPelText::FindIn(root, "answerText");
    // The sprite's x scale makes it fitRect wide.
    float width = fitRect.width;
    if (renderer && renderer->GetSprite())
    {
        // A sprite 200 wide and a fitRect 300 wide give an x scale of 1.5. A sprite of no width
        // would mean dividing by zero.
        const float own = renderer->GetSprite()->Size().x;
        if (own > 0.0f)
        {
            const engine::Vec3 s = renderer->GetObject().LocalScale();
            renderer->GetObject().SetLocalScale({fitRect.width / own, s.y, s.z});
        }
    }
    const float textWidth = 0.9f * width;
    const float scale = title ? title->Object().LocalScale().y : 1.0f;
    float a = 0.0f;
    float b = 0.0f;
    if (title)
    {
        // The container is measured before the object's scale applies: at scale 0.7 a wanted width
        // of 270 needs about 386. The lower bound keeps a zero scale out of the division.
        title->SetTextContainerSize({textWidth / std::max(scale, 1e-3f), 0.0f});
        title->SetText(titleText);
        if (!titleText.empty()) a = title->RenderedHeight() * scale + title->LineSpacing();
    }
    if (answer)
    {
        answer->SetTextContainerSize({textWidth, 0.0f});
        answer->SetText(answerText);
        if (!answerText.empty()) b = answer->RenderedHeight() * 1.18f + answer->LineSpacing();
    }
    float d = 1.3f * (a + b);
    if (d > fitRect.height && scale > 0.0f)
    {
        // One ratio for heights and scales keeps the proportions.
        const float ratio = Bubble_Script::ShrinkScale(scale, d, fitRect.height) / scale;
        a *= ratio;
        b *= ratio;
        d *= ratio;
        for (IPelText* text : {title, answer})
            if (text)
            {
                const engine::Vec3 s = text->Object().LocalScale();
                text->Object().SetLocalScale({s.x * ratio, s.y * ratio, s.z});
            }
    }
    spriteHeight = d;
    if (renderer) renderer->size = {renderer->size.x, d};
    if (title)
    {
        // Title heights of 100 and 50 make d 195, so y is 97.5 - 10 = 87.5.
        const engine::Vec3 at = title->Object().LocalPosition();
        title->Object().SetLocalPosition({at.x, d / 2.0f - (a + b) / 15.0f, at.z});
    }
}

} // namespace pelluvia
