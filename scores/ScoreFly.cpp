/*
 * Builds a short-lived object with a diamond and a text, starts tweens that fade and lift it, and
 * returns while they run. The fades of diamond and text are separate sequences of equal length,
 * and the text's sequence also destroys the whole object at its end. If no label could be made, a
 * timed destroy takes over.
 */
#include "scores/ScoreFly.h"

#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

engine::Object* ScoreFly::Show(engine::Object* parentTrf, std::string_view text, engine::Vec3 pos,
                               float height, engine::Color color, bool isCanvas, float rise)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    const float p = PelluviaController::padding;
    if (height == -1.0f) height = 5.0f * p;
    const engine::Color zero{0.0f, 0.0f, 0.0f, 0.0f};
    // All four components must be zero; a zero alpha with any other colour is taken as given.
    if (color.r == zero.r && color.g == zero.g && color.b == zero.b && color.a == zero.a)
        color = {1.0f, 1.0f, 0.2f, 1.0f};

    engine::Object& fly = world->CreateObject("oScoreFly");
    if (parentTrf) fly.SetParent(parentTrf, false);
    fly.SetActive(true);
    auto& tweens = world->GetOrAddSystem<engine::TweenManager>();

    if (PelSprite* diamond = PelSprite::CreateSpriteFromCollection(
            "dim", &fly, {height / 2.0f, height / 2.0f}, "Icon1Collection", "score-diamond", false, false,
            0.0f, 1.0f, engine::Anchor::MiddleCenter))
    {
        diamond->GetObject().SetLocalPosition({0.75f * height, 0.0f, -1.0f});
        const auto alpha = [diamond](float a)
        {
            engine::Color c = diamond->Color();
            c.a = a;
            diamond->SetColor(c);
        };
        // 0.5 s to alpha 0.95 and 2 s to 0 make 2.5 s, the same as the text's 0.5 s wait and 2 s
        // fade.
        tweens.Sequence(*diamond)
            .Append(tweens.To<float>(
                *diamond, [diamond] { return diamond->Color().a; }, alpha, 0.95f, 0.5f))
            .Append(tweens.To<float>(
                *diamond, [diamond] { return diamond->Color().a; }, alpha, 0.0f, 2.0f));
    }

    if (IPelText* label = UTextCreate::CreateUiTextGO(&fly, "Text", isCanvas))
    {
        label->SetTextContainerSize({PelluviaController::ScreenWidth - 2.0f * p, height});
        label->FontSize(50.0f, 15.0f);
        label->SetColor(color);
        label->SetText(text);
        label->SetAlignment(4);
        if (isCanvas) label->SetCanvasOverrideSorting(true);
        label->SetOutline(PelluviaController::defaultBlackColor);
        // The target is a transparent yellow, so a text of another colour also shifts towards
        // yellow while it fades.
        tweens.Sequence(fly)
            .AppendInterval(0.5f)
            .Append(tweens.To<engine::Color>(
                fly, [label] { return label->Color(); }, [label](engine::Color c) { label->SetColor(c); },
                engine::Color{1.0f, 1.0f, 0.2f, 0.0f}, 2.0f))
            .AppendCallback([&fly] { fly.GetWorld().Destroy(fly); });
    }
    else
    {
        world->Destroy(fly, 2.5f);
    }

    // Set after parenting, as this is a world position. The caller's z is replaced by the fixed
    // depth.
    fly.SetPosition({pos.x, pos.y, PelluviaController::scoreFlyPosZ});
    // A rise of 0 is valid and keeps the text at its height.
    if (rise < 0.0f) rise = PelluviaController::ScreenHeight * 0.6f;
    tweens.MoveY(fly, pos.y + rise, 1.9f).SetEase(engine::Ease::Linear);
    // The pointer is good only until the destroy after 2.5 s, so callers must not hold it longer.
    return &fly;
}

} // namespace pelluvia
