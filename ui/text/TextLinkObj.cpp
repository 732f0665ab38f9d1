/*
 * Builds a tappable link over a stretch of text: a child object with a box collider for the finger
 * and an underline sprite at the lower edge. CreateInstance makes and fills the object, LateUpdate
 * keeps the tap area large enough, and a mouse press raises the clicked event with the stored
 * text. Nothing is created without a current world.
 */
#include "ui/text/TextLinkObj.h"

#include "app/PelluviaController.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

TextLinkObj* TextLinkObj::CreateInstance(engine::Object* parentTrf, engine::Vec2 size, engine::Vec3 lpos,
                                         const engine::Color& color, std::u16string_view bibleText)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("TextLink", parentTrf);
    object.SetLocalPosition(lpos);
    auto& link = object.AddComponent<TextLinkObj>();
    link._size = size;
    // Reads _size for both the tap area and the underline, so the size has to be stored first.
    link.CreateObj(color);
    link.searchText = std::u16string(bibleText);
    return &link;
}

void TextLinkObj::CreateObj(const engine::Color& color)
{
    auto& box = GetObject().AddComponent<engine::BoxCollider>();
    bc = &box;
    FitTapArea();
    PelSprite* underline = PelSprite::CreateSpriteFromTexture(
        "underline", &GetObject(), {_size.x, _size.y / 12.0f}, "Textures/primitiv_9s", false, false,
        engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false);
    if (!underline) return;
    underline->GetObject().SetLocalPosition({0.0f, -_size.y / 2.0f, 0.0f});
    underline->SetColor(color);
}

void TextLinkObj::LateUpdate()
{
    // Repeated because the scale of the object or a parent can change after creation.
    FitTapArea();
}

void TextLinkObj::FitTapArea()
{
    engine::BoxCollider* box = bc.Get();
    if (!box) return;
    // A finger taps the link: however small the text is drawn (its own size or a scaled-down
    // parent), the tap area is at least 40 px of a 720 px high screen each way on screen,
    // centred on the characters.
    const float finger = std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight) / 18.0f;
    const engine::Vec3 scale = GetObject().LossyScale();
    const auto atLeast = [finger](float local, float worldScale)
    {
        const float s = std::abs(worldScale);
        // With finger 40, a side of 30 at scale 0.5 becomes 80; at scale 2 it stays 30, since 20
        // would do. Scale 0 keeps the local size, which avoids dividing by zero.
        return s > 0.0f ? std::max(local, finger / s) : local;
    };
    box->size = {atLeast(_size.x, scale.x), atLeast(_size.y, scale.y), 1.0f};
}

void TextLinkObj::SubscrOnClick(
    const engine::Instance& subscriber,
    std::function<void(const std::u16string&, const std::u16string&)> textCallback)
{
    // Drops earlier subscribers, so a second call replaces the callback instead of adding one.
    clicked.Clear();
    clicked.Subscribe(subscriber, std::move(textCallback));
}

void TextLinkObj::OnMouseDownS()
{
    clicked.Raise(searchText, searchRef);
}

} // namespace pelluvia
