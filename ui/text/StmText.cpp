#include "ui/text/StmText.h"

#include "engine/core/World.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

void StmText::SetText(std::u16string_view text)
{
    textTmpPre = std::u16string(text);
    ProcessTextLinkTags(*this);
}

void StmText::SetText(std::string_view utf8)
{
    SetText(std::u16string_view(engine::Utf::ToUtf16(utf8)));
}

void StmText::DoColor(const engine::Color& hideColor, float duration, std::function<void()> callback)
{
    // Nothing is drawn, so the tween moves no colour: it only takes its time and calls back.
    doColorTw = GetWorld().GetOrAddSystem<engine::TweenManager>().To<engine::Color>(
        *this, [this] { return Color(); }, [](engine::Color) {}, hideColor, duration);
    if (callback) doColorTw.OnComplete(std::move(callback));
}

void StmText::SetTextContainerSize(engine::Vec2 size)
{
    _textContainerSize = size * 0.9f;
    // A text without fitting whose sizes never left the default is not remembered.
    if (textTmpPre.empty() ||
        (!_enableAutoSizing && _fontSize == _defUiFontSize && _fontSizePrev == _defUiFontSize))
        return;
    _textContainerSizePrev = _textContainerSize;
}

void StmText::FontSize(float max, float min)
{
    _fitMaxSize = max;
    _fitMinSize = min;
    _enableAutoSizing = true;
}

void StmText::Init(engine::Vec2 textContainerSize, float, const engine::Color&, std::u16string_view, int,
                   engine::Vec2)
{
    SetTextContainerSize(textContainerSize);
}

void StmText::Init(engine::Vec2 textContainerSize, float fontSizeMin, float fontSizeMax, const engine::Color&,
                   std::u16string_view text, int, engine::Vec2)
{
    SetTextContainerSize(textContainerSize);
    FontSize(fontSizeMax, fontSizeMin);
    SetText(text);
}

} // namespace pelluvia
