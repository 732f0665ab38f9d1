/*
 * Builds one bubble object with a rim and a text child, and forwards text, colour, position and
 * visibility to it through handles kept in a single static state. The accessors fetch their target
 * from its handle on every call and check it for null, so no raw pointer is held between calls.
 * Creation leaves the bubble hidden; a caller fills and places it, then activates it.
 */
#include "ui/widgets/LetterZoom.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>

namespace pelluvia
{

// Looks the text component up from its object on each call, and gives null when the handle has no
// object or the object no such component.
IPelText* LetterZoom::Text()
{
    engine::Object* object = state.pelTextObject.Get();
    return object ? object->GetComponent<IPelText>() : nullptr;
}

void LetterZoom::CreateGObj(engine::Object* parentTrf)
{
    // With a bubble already there, parentTrf is ignored and the call merely hides the bubble.
    if (!state.oZoomLens)
    {
        const float side = PelluviaController::ScreenHeight / 9.6f;
        state.size = {side, side};
        PelSprite* bubble = PelSprite::CreateSpriteFromTexture(
            "LetterZoom", parentTrf, state.size, "Textures/white_bubble", false, false, engine::Vec4(0.0f),
            false, engine::Anchor::MiddleCenter, false);
        // The handle is still empty here, so a later CreateGObj tries the build again.
        if (!bubble) return;
        engine::Object& lens = bubble->GetObject();
        state.oZoomLens = lens;
        state.image = *bubble;
        lens.SetPosition({PelluviaController::ScreenWidth / 2.0f - side, -50.0f - side, -400.0f});
        lens.SetAsLastSibling();
        // A rim of the theme's red sets the bubble apart from the tiles and keys it stands
        // over: without it a white bubble reads as one more tile come loose.
        const float rim = side * rimShare;
        // A screen height of 960 gives a side of 100, a rim of 6 and so a frame of 112 by 112.
        if (PelSprite* frame = PelSprite::CreateSpriteFromTexture(
                "rim", &lens, state.size + engine::Vec2(2.0f * rim), "Textures/white_bubble", false, false,
                engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false))
        {
            frame->SetColor(ColorUtils::Theme(PelluviaColors::Red));
            frame->GetObject().SetLocalPosition({0.0f, 0.0f, 1.0f});
        }
        if (IPelText* letter = UTextCreate::CreateUiTextGO(&lens, "letterText", true))
        {
            letter->SetColor(PelluviaController::defaultBlackColor);
            letter->SetTextContainerSize(state.size);
            letter->FontSize(50.0f);
            letter->SetColor({0.2f, 0.2f, 0.2f, 1.0f});
            state.pelTextObject = letter->Object();
        }
    }
    if (engine::Object* lens = state.oZoomLens.Get(); lens && lens->ActiveSelf()) lens->SetActive(false);
}

void LetterZoom::DestroyInstance()
{
    // Resetting the whole state empties the handles and the size, so the next CreateGObj builds a
    // new bubble.
    if (engine::Object* lens = state.oZoomLens.Get()) lens->GetWorld().Destroy(*lens);
    state = LetterZoomState();
}

std::u16string LetterZoom::text()
{
    IPelText* letter = Text();
    return letter ? letter->Text() : std::u16string();
}

void LetterZoom::SetText(std::u16string_view value)
{
    if (IPelText* letter = Text()) letter->SetText(value);
}

engine::Vec3 LetterZoom::Position()
{
    const engine::Object* lens = state.oZoomLens.Get();
    return lens ? lens->Position() : engine::Vec3(0.0f);
}

void LetterZoom::SetPosition(engine::Vec3 value)
{
    if (engine::Object* lens = state.oZoomLens.Get()) lens->SetPosition(value);
}

void LetterZoom::SetAsLastSibling()
{
    if (engine::Object* lens = state.oZoomLens.Get()) lens->SetAsLastSibling();
}

void LetterZoom::setBgdColor(const engine::Color& color)
{
    PelSprite* image = state.image.Get();
    if (!image) return;
    // Doubling is capped at 1: (0.3, 0.6, 0.1) becomes (0.6, 1.0, 0.2). The alpha passed in is
    // ignored.
    image->SetColor({std::min(2.0f * color.r, 1.0f), std::min(2.0f * color.g, 1.0f),
                     std::min(2.0f * color.b, 1.0f), 1.0f});
    if (IPelText* letter = Text()) letter->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
}

void LetterZoom::Activate()
{
    if (engine::Object* lens = state.oZoomLens.Get(); lens && !lens->ActiveSelf()) lens->SetActive(true);
}

void LetterZoom::Deactivate()
{
    if (engine::Object* lens = state.oZoomLens.Get(); lens && lens->ActiveSelf()) lens->SetActive(false);
}

bool LetterZoom::IsActive()
{
    const engine::Object* lens = state.oZoomLens.Get();
    return lens && lens->ActiveSelf();
}

} // namespace pelluvia
