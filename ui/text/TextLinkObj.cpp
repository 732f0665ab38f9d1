#include "ui/text/TextLinkObj.h"

#include "app/PelluviaController.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>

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
    link.CreateObj(color);
    link.searchText = std::u16string(bibleText);
    return &link;
}

void TextLinkObj::CreateObj(const engine::Color& color)
{
    // A finger taps the link: on a line of small print its tap area is still 40 px of a 720 px
    // high screen, centred on the line.
    auto& box = GetObject().AddComponent<engine::BoxCollider>();
    box.size = {_size.x, std::max(_size.y, PelluviaController::ScreenHeight / 18.0f), 1.0f};
    bc = &box;
    PelSprite* underline = PelSprite::CreateSpriteFromTexture(
        "underline", &GetObject(), {_size.x, _size.y / 12.0f}, "Textures/primitiv_9s", false, false,
        engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false);
    if (!underline) return;
    underline->GetObject().SetLocalPosition({0.0f, -_size.y / 2.0f, 0.0f});
    underline->SetColor(color);
}

void TextLinkObj::SubscrOnClick(
    const engine::Instance& subscriber,
    std::function<void(const std::u16string&, const std::u16string&)> textCallback)
{
    clicked.Clear();
    clicked.Subscribe(subscriber, std::move(textCallback));
}

void TextLinkObj::OnMouseDownS()
{
    clicked.Raise(searchText, searchRef);
}

} // namespace pelluvia
