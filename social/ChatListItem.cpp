/*
 * Builds one tappable row of a room list from a background, a title and a picture or lettered
 * disc. The constructor makes everything, each part placed by the row width it is given; the other
 * methods only look up what was made. The parts are held through handles and looked up again on
 * each call, so they may be destroyed while the item lives on.
 */
#include "social/ChatListItem.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "social/ChatMessage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"

namespace pelluvia
{

// Title and icon are both children of the background, so destroying or moving that one object
// takes the whole row along.
ChatListItem::ChatListItem(std::string id, std::u16string name, float width,
                           std::shared_ptr<engine::Texture> iconTexture, std::int64_t lastUpdate,
                           std::function<void(const std::string&)> onClick)
    : _id(std::move(id)), _name(std::move(name)), _lastUpdate(lastUpdate),
      textColor(ColorUtils::Theme(PelluviaColors::TextDefault)), padding(PelluviaController::padding)
{
    PelSprite* background = PelSprite::CreateSpriteFromCollection(
        "MessageHightlight", PelluviaController::objectsTrf.Get(), {width, itemHeight},
        "ButtonIconCollection", "square16x16", true, false, 0.0f, 1.0f, engine::Anchor::MiddleCenter);
    // Without a background nothing else is built: Obj and Title stay null and Size gives zero.
    if (!background) return;
    _obj = background;
    engine::Object& row = background->GetObject();
    row.SetName(_id);
    ButtonS& button = row.AddComponent<ButtonS>();
    button.isScaleOnClick = true;
    button.SubscribeOnButtonClick(ButtonS::NameHandler(
        [onClick = std::move(onClick)](const std::string& roomId)
        {
            if (onClick) onClick(roomId);
        }));
    if (IPelText* text = UTextCreate::CreateUiTextGO(&row, "Text", false))
    {
        t = text->Object();
        text->SetAlignment(IPelText::alignMiddleLeft);
        // The title takes what the icon and two paddings leave, and the shift below starts it one
        // padding after the icon and ends it at the row's right edge.
        text->SetTextContainerSize({width - iconSize.x - 2.0f * padding, itemHeight});
        text->Object().SetLocalPosition({iconSize.x / 2.0f + padding, 0.0f, 0.0f});
        text->FontSize(static_cast<float>(itemFontSize));
        text->SetNotBoxColliderForAllTextOnTextLink(true);
        text->SetText(_name);
        text->SetColor(textColor);
    }
    const bool withPicture = iconTexture != nullptr;
    // A white texture shows the tint set below unchanged. withPicture is taken beforehand because
    // the move leaves iconTexture null.
    std::shared_ptr<engine::Texture> picture =
        withPicture ? std::move(iconTexture) : TaskUtils::CreateTexture2x2({1.0f, 1.0f, 1.0f, 1.0f});
    PelSprite* icon = PelSprite::CreateSpriteFromTexture("Icon", &row, iconSize, picture, false, false, 1.0f);
    if (!icon) return;
    _icon = icon;
    // Puts the icon's left edge one padding inside the row: width 400 and padding 10 give a centre
    // of -164.5 and an edge of -190.
    icon->GetObject().SetLocalPosition({padding + (iconSize.x - width) / 2.0f, 0.0f, -1.0f});
    if (withPicture) return;
    icon->SetColor(ColorUtils::HexToColor("DFA053"));
    if (_name.empty()) return;
    if (IPelText* letters = UTextCreate::CreateUiTextGO(&icon->GetObject(), "Text", false))
    {
        letters->SetTextContainerSize(iconSize);
        letters->SetAlignment(IPelText::alignMiddleCenter);
        letters->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        letters->FontSize(25.0f);
        letters->SetText(Initials(_name));
        letters->Object().SetLocalPosition({0.0f, 0.0f, -0.1f});
    }
}

engine::Object* ChatListItem::Obj() const
{
    PelSprite* background = _obj.Get();
    return background ? &background->GetObject() : nullptr;
}

IPelText* ChatListItem::Title() const
{
    engine::Object* object = t.Get();
    return object ? object->GetComponent<IPelText>() : nullptr;
}

engine::Vec2 ChatListItem::Size() const
{
    const PelSprite* background = _obj.Get();
    return background ? background->Size() : engine::Vec2(0.0f);
}

std::u16string ChatListItem::Initials(std::u16string_view name)
{
    return ChatMessage::Initials(name, u" ");
}

} // namespace pelluvia
