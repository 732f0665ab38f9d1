#include "ui/text/TextLinkBase.h"

#include "app/ColorUtils.h"
#include "app/PelluviaColors.h"
#include "ui/text/TextLinkObjsController.h"

#include "engine/core/Object.h"
#include "engine/render/Color32.h"

namespace pelluvia
{

TextLinkBase::TextLinkBase()
{
    const auto found = ColorUtils::pelluviaColors.find(PelluviaColors::Yellow);
    const engine::Color yellow =
        found != ColorUtils::pelluviaColors.end() ? found->second : engine::Color{1, 0.8f, 0, 1};
    defaultTextLinkColorStr = ColorUtils::ColorToHex(engine::Color32::From(yellow), true);
}

TextLinkBase* TextLinkBase::On(const engine::Object* object)
{
    return object ? object->GetComponent<TextLinkBase>() : nullptr;
}

void TextLinkBase::SetTextLinkColor(std::string_view hex)
{
    if (!hex.empty()) defaultTextLinkColorStr = std::string(hex);
}

void TextLinkBase::ProcessTextLinkTags(const IPelText& pelText)
{
    const bool asked = !forceNotCreateTextLink && pelText.Text().find(u'{') != std::u16string::npos;
    // The controller sets the rewritten text, which comes back here without braces; the flag
    // keeps what the caller's text asked for.
    TextLinkObjsController::ProcessTextLinkTags(*this);
    hasTextLinks = asked;
}

} // namespace pelluvia
