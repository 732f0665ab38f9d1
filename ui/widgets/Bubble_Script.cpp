/*
 * Lays out a title and an answer inside a stretched body sprite and shrinks both texts together
 * when they are too tall. bubbleCreate prepares the parts and then hands over to bubbleUpdate,
 * which can be called again for new texts. The tail chosen in bubbleCreate is remembered and moved
 * to the body's edge by each update, so a bubble with a tail needs bubbleCreate first. Parts are
 * looked up by name, and a missing one is skipped.
 */
#include "ui/widgets/Bubble_Script.h"

#include "ui/text/IPelText.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace pelluvia
{
// Because the factor itself shrinks, the steps grow: from total 100 and maxHeight 95, d goes 99,
// 97.03, 94.15, and the result is about 0.94 of startScale. The floor ends the loop after at most
// 21 rounds, so a very large total can still exceed maxHeight afterwards.
float Bubble_Script::ShrinkScale(float startScale, float total, float maxHeight)
{
    float scale = startScale;
    float factor = 1.0f;
    float d = total;
    while (d > maxHeight && scale > startScale * 0.1f)
    {
        factor *= 0.99f;
        scale *= factor;
        d = total * scale / startScale;
    }
    return scale;
}

void Bubble_Script::bubbleCreate(std::u16string_view titleText, engine::Rect fitRect, std::string name,
                                 engine::Object* parent, float posZ, int isTailTop, float tailXpos,
                                 std::string_view sSpriteName, float alfa)
{
    engine::Object& root = GetObject();
    root.SetName(std::move(name));
    if (root.Parent() != parent) root.SetParent(parent, false);
    if (engine::Object* body = root.FindChild("bubbleSprite"))
        if (auto* renderer = body->GetComponent<engine::SpriteRenderer>())
        {
            if (!sSpriteName.empty()) renderer->SetSprite(sSpriteName);
            if (alfa > 0.0f) renderer->color = {1.0f, 1.0f, 1.0f, alfa};
        }
    engine::Object* top = root.FindChild("tailT");
    engine::Object* bottom = root.FindChild("tailB");
    if (top) top->SetActive(isTailTop == 1);
    if (bottom) bottom->SetActive(isTailTop == 2);
    tail = isTailTop == 1 ? top : (isTailTop == 2 ? bottom : nullptr);
    tailTop = isTailTop == 1;
    if (tail)
    {
        if (tailXpos > 0.0f)
        {
            const engine::Vec3 scale = tail->LocalScale();
            tail->SetLocalScale({-scale.x, scale.y, scale.z});
        }
        tail->SetLocalPosition({tailXpos, tail->LocalPosition().y, -1.0f});
    }
    // bubbleUpdate starts from the title's current scale, so this has to be set before it runs.
    if (IPelText* title = IPelText::FindIn(root, "titleText"))
        title->Object().SetLocalScale({0.7f, 0.7f, 1.0f});
    const engine::Vec3 at = root.LocalPosition();
    root.SetLocalPosition({at.x, at.y, posZ});
    bubbleUpdate(titleText, u"", fitRect);
}

void Bubble_Script::bubbleUpdate(std::u16string_view titleText, std::u16string_view answerText,
                                 engine::Rect fitRect)
{
    engine::Object& root = GetObject();
    IPelText* title = IPelText::FindIn(root, "titleText");
    IPelText* answer = IPelText::FindIn(root, "answerText");
    const float textWidth = 0.9f * fitRect.width;
    const float maxHeight = fitRect.height;
    float a = 0.0f;
    float b = 0.0f;
    float scale = title ? title->Object().LocalScale().y : 1.0f;
    if (title)
    {
        // The container size is in unscaled units: at width 300 and scale 0.7 it gets 270 / 0.7 =
        // 385.7, which appears as 270. The max keeps a zero scale from dividing by zero.
        title->SetTextContainerSize({textWidth / std::max(scale, 1e-3f), 0.0f});
        title->SetText(titleText);
        if (!titleText.empty()) a = title->RenderedHeight() * scale + title->LineSpacing();
    }
    if (answer)
    {
        answer->SetTextContainerSize({textWidth, 0.0f});
        answer->SetText(answerText);
        if (!answerText.empty()) b = answer->RenderedHeight() + answer->LineSpacing();
    }
    // The margin above and below the texts. With a = 90 and b = 60 it is 10, so d is 170, the
    // title is placed at 75 and the answer at -15, measured from the body's centre.
    float c = (a + b) / 15.0f;
    float d = a + b + 2.0f * c;
    if (d > maxHeight && scale > 0.0f)
    {
        // Reported heights do not follow the object scale: they are scaled with it here.
        const float shrunk = ShrinkScale(scale, d, maxHeight);
        const float ratio = shrunk / scale;
        a *= ratio;
        b *= ratio;
        c *= ratio;
        d *= ratio;
        for (IPelText* text : {title, answer})
            if (text)
            {
                const engine::Vec3 s = text->Object().LocalScale();
                text->Object().SetLocalScale({s.x * ratio, s.y * ratio, s.z});
            }
    }
    // With short texts the title still sits c below the top edge, so the spare height ends up
    // underneath.
    bodyHeight = std::max(d, 90.0f);
    if (engine::Object* body = root.FindChild("bubbleSprite"))
        if (auto* renderer = body->GetComponent<engine::SpriteRenderer>())
            renderer->size = {fitRect.width, bodyHeight};
    const float titleY = bodyHeight / 2.0f - c;
    if (title)
    {
        const engine::Vec3 at = title->Object().LocalPosition();
        title->Object().SetLocalPosition({at.x, titleY, at.z});
    }
    if (answer)
    {
        const engine::Vec3 at = answer->Object().LocalPosition();
        answer->Object().SetLocalPosition({at.x, titleY - a, at.z});
    }
    const engine::Vec3 at = root.LocalPosition();
    root.SetLocalPosition({0.0f, 0.0f, at.z});
    if (tail)
    {
        const engine::Vec3 t = tail->LocalPosition();
        // The tail sits 5 units inside the top edge or 1 inside the bottom one, and has to follow
        // bodyHeight, which changes with the texts.
        tail->SetLocalPosition({t.x, tailTop ? bodyHeight / 2.0f - 5.0f : -bodyHeight / 2.0f + 1.0f, -1.0f});
    }
}

} // namespace pelluvia
