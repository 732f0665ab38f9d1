#include "tasks/framework/BestResult.h"

#include "app/ColorUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelluvia
{

namespace
{

// The near-zero size or scale of hidden parts.
constexpr engine::Vec3 nearZero = PelluviaController::nearZeroVector;

} // namespace

BestResult* BestResult::Init(std::string_view counterText, std::string_view bestResultText, int flags,
                             std::function<void(int)> OnClick)
{
    PelSprite* background =
        PelSprite::CreateSpriteFromCollection("BestResult", PelluviaController::objectsTrf.Get(), {100, 100},
                                              "ButtonIconCollection", "circleR40", true, false, 0.5f, 0.5f);
    if (!background) return nullptr;
    engine::Object& root = background->GetObject();
    engine::World& world = root.GetWorld();
    BestResult& widget = root.AddComponent<BestResult>();
    widget._flags = flags;
    widget.back = background;
    widget.onClick = std::move(OnClick);
    background->SetColor(engine::Color{0, 0, 0, 0});
    // The widget answers a tap as a button does: it shrinks under the finger.
    root.AddComponent<ButtonS>().SubscribeOnButtonClick(widget, ButtonS::NameHandler(
                                                                    [&widget](const std::string&)
                                                                    {
                                                                        if (widget.onClick)
                                                                            widget.onClick(widget._flags);
                                                                    }));

    engine::Object& counterHolder = world.CreateObject("CounterTrfm", &root);
    widget.counterTr = &counterHolder;
    widget.diamond = PelSprite::CreateSpriteFromTexture(
        "Diamond", &counterHolder, diamondSize, "Textures/diamond_100", false, false, engine::Vec4{0.0f},
        false, engine::Anchor::MiddleCenter, false);
    widget._counter = UTextCreate::CreateUiTextGO(&counterHolder, "Counter", false);
    // The texts' preferred sizes are their one-line sizes: they never wrap in their boxes.
    if (widget._counter)
    {
        widget._counter->SetHorizontalOverflow(1);
        widget._counter->FontSize(counterFontSize);
        widget._counter->SetText(counterText);
        widget.counterGiven = widget._counter->Color();
    }
    engine::Object& brHolder = world.CreateObject("BRTrfm", &root);
    widget.brTr = &brHolder;
    widget._bestResult = UTextCreate::CreateUiTextGO(&brHolder, "BestResultString", false);
    if (widget._bestResult)
    {
        widget._bestResult->SetHorizontalOverflow(1);
        widget._bestResult->FontSize(brFontSize);
        widget._bestResult->SetText(bestResultText);
        widget.bestResultGiven = widget._bestResult->Color();
    }
    widget.line = PelSprite::CreateSpriteFromTexture("Line", &root, {widget.LineWidth(), widget.LineWidth()},
                                                     "", false, false, engine::Vec4{0.0f}, false,
                                                     engine::Anchor::MiddleCenter, false);
    if (PelSprite* separator = widget.line.Get()) separator->GetObject().SetLocalPosition({0, 0, -1});
    widget.Layout();
    return &widget;
}

void BestResult::Layout()
{
    const float p = MarginUnit();
    PelSprite* diamondSprite = diamond.Get();
    if (diamondSprite) diamondSprite->SetSize((_flags & ShowDiamond) ? diamondSize : engine::Vec2{nearZero});
    engine::Vec2 counterSize{0.0f};
    engine::Vec2 brSize{0.0f};
    if (_counter)
    {
        // The number's height is read once its container is as wide as the number: read at the
        // width of a shorter number before it, a sentence ("New record! 29") would wrap there
        // and count lines it does not show.
        const float width = _counter->PreferredWidth();
        _counter->SetTextContainerSize({width, _counter->TextContainerSize().y});
        counterSize = {width, _counter->PreferredHeight()};
        _counter->SetTextContainerSize(counterSize);
    }
    if (_bestResult)
    {
        brSize = {_bestResult->PreferredWidth(), _bestResult->PreferredHeight()};
        _bestResult->SetTextContainerSize(brSize);
    }
    const float c = counterSize.x;
    const float ds = diamondSprite ? diamondSprite->Size().x : 0.0f;
    const float counterX = -(ds + p) / 2;
    if (_counter) _counter->Object().SetLocalPosition({counterX, 0, 0});
    if (diamondSprite)
        diamondSprite->GetObject().SetLocalPosition({counterX + c / 2 + (p + ds) / 2, 0, -0.1f});
    if (_bestResult) _bestResult->Object().SetLocalPosition({0, 0, 0});

    engine::Object* counterHolder = counterTr.Get();
    engine::Object* brHolder = brTr.Get();
    if (!counterHolder || !brHolder) return;
    counterHolder->SetLocalScale((_flags & ShowCounter) ? engine::Vec3{1.0f} : nearZero);
    brHolder->SetLocalScale((_flags & ShowBestResult) ? engine::Vec3{1.0f} : nearZero);
    const float o = c + ds + 2 * p;
    const float bw = brSize.x;
    const float bh = brSize.y;
    const float ch = counterSize.y;
    const engine::Vec3 cs = counterHolder->LocalScale();
    const engine::Vec3 bs = brHolder->LocalScale();
    PelSprite* background = back.Get();
    PelSprite* separator = line.Get();
    if (!background) return;
    if (_flags & BestResultAtSide)
    {
        // Beyond the number's group and the caption: a padding each for the separator's two
        // sides and half a padding more before the number, which otherwise stood half a padding
        // off the rim.
        const float total = o * cs.x + bw * bs.x + 2.5f * p;
        counterHolder->SetLocalPosition({o / 2 - total / 2 + p / 2, 0, -1});
        brHolder->SetLocalPosition({total / 2 - bw / 2 - p, 0, -1});
        // A caption of two lines beside the number is taller than the number: the plate takes
        // the taller of the two and a margin, so that neither touches its rim.
        background->SetSize({total, std::max(ch * cs.y, bh * bs.y) + 1.5f * p});
        if (separator)
        {
            const float sy = separator->GetObject().LocalScale().y;
            separator->SetSize(engine::Vec2{LineWidth(), Size().y} * cs.y * bs.y / sy);
            // Midway between the diamond and the caption, a padding from each: half a padding
            // before the caption crowded its first letter.
            separator->GetObject().SetLocalPosition({Size().x / 2 - bw - 2 * p, 0, -1});
        }
    }
    else
    {
        // A margin round the texts, so that neither runs from rim to rim of its plate: the
        // number's group holds a padding at either side, a wider caption gets one too, and a
        // little less stands above the number, where the plate stays close to the height the
        // tasks make room for.
        const float width = std::max(o, bw + 2 * p);
        const float height = std::clamp(ch * cs.y + bh * bs.y + p, 40.0f, 200.0f);
        background->SetSize({width, height});
        counterHolder->SetLocalPosition({0, Size().y / 2 - ch / 2 - 0.375f * p, -1});
        brHolder->SetLocalPosition({0, bh / 2 - Size().y / 2 + p / 2, -1});
        if (separator)
        {
            const float sx = separator->GetObject().LocalScale().x;
            separator->SetSize(engine::Vec2{Size().x - 4 * p, LineWidth()} * cs.x * bs.x / sx);
            // Midway between the two texts' boxes: a quarter padding over the caption's box it
            // ran along the foot of the number's digits like an underscore.
            const float brTop = brHolder->LocalPosition().y + bh / 2;
            const float counterFoot = counterHolder->LocalPosition().y - ch / 2;
            separator->GetObject().SetLocalPosition({0, (brTop + counterFoot) / 2, -1});
        }
    }
    if (separator && _bestResult) separator->SetColor(_bestResult->Color());
}

void BestResult::SetFlags(int value)
{
    if (value == _flags) return;
    _flags = value;
    Layout();
}

void BestResult::SetCounterText(std::string_view text)
{
    if (!_counter) return;
    _counter->SetText(text);
    Layout();
}

void BestResult::SetBestResultText(std::string_view text)
{
    if (!_bestResult) return;
    _bestResult->SetText(text);
    Layout();
}

void BestResult::SetBestResultFontSize(float size)
{
    if (!_bestResult) return;
    _bestResult->FontSize(size);
    Layout();
}

void BestResult::SetMargin(float units)
{
    margin = units;
    Layout();
}

engine::Color BestResult::CounterColor() const
{
    return _counter ? _counter->Color() : engine::Color{};
}

void BestResult::SetCounterColor(const engine::Color& color)
{
    counterGiven = color;
    PaintTexts();
}

engine::Color BestResult::BestResultColor() const
{
    return _bestResult ? _bestResult->Color() : engine::Color{};
}

void BestResult::SetBestResultColor(const engine::Color& color)
{
    bestResultGiven = color;
    PaintTexts();
}

void BestResult::SetBackColor(const engine::Color& color)
{
    if (PelSprite* background = back.Get()) background->SetColor(color);
    PaintTexts();
}

void BestResult::PaintTexts()
{
    // On its own panel a text reads on the panel and is rimmed against it; without one (a clear
    // background) it stands on whatever the task draws behind it, so it keeps its colour and is
    // rimmed against that.
    const PelSprite* background = back.Get();
    const engine::Color plate = background ? background->Color() : engine::Color{0, 0, 0, 0};
    const bool panel = !ColorUtils::IsClear(plate);
    const std::pair<IPelText*, engine::Color> texts[] = {{_counter, counterGiven},
                                                         {_bestResult, bestResultGiven}};
    for (const auto& [text, given] : texts)
    {
        if (!text) continue;
        text->SetColor(panel ? ColorUtils::ReadableOn(given, plate) : given);
        text->SetOutline(ColorUtils::RimOf(text->Color(), panel ? plate : text->Color()));
    }
    if (PelSprite* separator = line.Get(); separator && _bestResult)
        separator->SetColor(_bestResult->Color());
}

engine::Vec2 BestResult::Size() const
{
    const PelSprite* background = back.Get();
    return background ? background->Size() : engine::Vec2{0.0f};
}

void BestResult::IncreaseCounter(int from, int to, float duration)
{
    incCo.Stop();
    incCo = StartRoutine(IncreaseCounterIe(from, to, duration));
}

void BestResult::StopCounting()
{
    incCo.Stop();
}

engine::Routine BestResult::IncreaseCounterIe(int from, int to, float duration)
{
    float timer = 0.0f;
    while (timer <= duration)
    {
        timer += GetWorld().GetTime().deltaTime;
        const float t = std::clamp(duration > 0.0f ? timer / duration : 1.0f, 0.0f, 1.0f);
        const float value =
            static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
        SetCounterText(std::to_string(static_cast<int>(std::ceil(value))));
        co_await engine::NextFrame();
    }
    incCo = {};
}

} // namespace pelluvia
