/*
 * Builds a captioned panel that stands on the top edge of a placeholder, and fades it in or out.
 * CreatePanel assembles the sprite, the component and the caption, and the component keeps hold of
 * both parts so that the fade methods can drive them together. The sprite's fade is held in
 * fadeTw, while the caption runs and stops its own, which is why DoFade and DoFadeKill treat the
 * two parts separately.
 */
#include "ui/widgets/TextPanel.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

TextPanel* TextPanel::CreatePanel(engine::Object* parentTrf, engine::Vec2 plholderSize,
                                  std::u16string_view text, const engine::Color& textColor)
{
    const float p = PelluviaController::padding;
    const float h = text.size() <= 15 ? 4.0f * p : 8.0f * p;
    PelSprite* panel = PelSprite::CreateSpriteFromCollection("TextPanel", parentTrf, {plholderSize.x, h},
                                                             "ButtonIconCollection", "circleR40", true, false,
                                                             0.3f, 1.0f, engine::Anchor::MiddleCenter, false);
    if (!panel) return nullptr;
    const auto found = ColorUtils::pelluviaColors.find(PelluviaColors::ShadeWhite);
    panel->SetColor(found != ColorUtils::pelluviaColors.end() ? found->second
                                                              : engine::Color{0.95f, 0.95f, 0.95f, 1.0f});
    engine::Object& object = panel->GetObject();
    // Half the placeholder plus half the panel puts the panel's bottom edge on the placeholder's
    // top edge: a placeholder 100 high and a panel 20 high give y = 60, so the panel spans 50 to
    // 70.
    object.SetLocalPosition({0.0f, plholderSize.y / 2.0f + h / 2.0f, -3.0f});
    auto& textPanel = object.AddComponent<TextPanel>();
    textPanel.slicedSprite = panel;
    textPanel.size = {plholderSize.x, h};
    // The requested size stands when the sprite has no box; otherwise the box's own size is read
    // before the box is switched off.
    if (auto* box = panel->Collider3d())
    {
        textPanel.size = {box->size.x, box->size.y};
        box->SetEnabled(false);
    }
    if (IPelText* caption = UTextCreate::CreateUiTextGO(&object, "Text", true))
    {
        caption->FontSize(40.0f, 15.0f);
        caption->SetColor(textColor);
        caption->SetTextContainerSize({0.97f * plholderSize.x, 0.97f * h});
        caption->SetText(text);
        caption->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
        textPanel.pelText = caption;
    }
    return &textPanel;
}

void TextPanel::DoFade(float endValue, float duration)
{
    PelSprite* sprite = slicedSprite.Get();
    if (duration <= 0.0f)
    {
        if (sprite)
        {
            engine::Color c = sprite->Color();
            c.a = endValue;
            sprite->SetColor(c);
        }
        if (pelText)
        {
            engine::Color c = pelText->Color();
            c.a = endValue;
            pelText->SetColor(c);
        }
        return;
    }
    if (sprite)
        if (auto* renderer = sprite->SprRenderer())
            fadeTw = GetWorld().GetOrAddSystem<engine::TweenManager>().Fade(*sprite, *renderer, endValue,
                                                                            duration);
    if (pelText)
    {
        // The target is the caption's present colour with only its alpha replaced, so the fade
        // leaves the hue alone.
        engine::Color c = pelText->Color();
        c.a = endValue;
        pelText->DoColor(c, duration);
    }
}

void TextPanel::DoFadeKill()
{
    fadeTw.Kill();
    if (pelText) pelText->DoColorKill();
}

} // namespace pelluvia
