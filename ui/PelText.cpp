/*
 * Forwards the text calls to the engine::Text component on the same object, which holds the
 * string, colour, box and font settings; this class keeps no copy. Awake adds that component, and
 * until it exists setters do nothing and getters return empty or default values.
 */
#include "ui/PelText.h"

#include "engine/core/Object.h"
#include "engine/render/Text.h"

#include <cmath>

namespace pelluvia
{

void PelText::Awake()
{
    auto& text = GetObject().AddComponent<engine::Text>();
    text.settings.alignment = engine::TextAlignment::MiddleCenter;
}

engine::Text* PelText::Renderer() const
{
    return GetObject().GetComponent<engine::Text>();
}

std::u16string PelText::Text() const
{
    const engine::Text* text = Renderer();
    return text ? text->GetText() : std::u16string();
}

void PelText::SetText(std::u16string_view value)
{
    if (engine::Text* text = Renderer()) text->SetText(std::u16string(value));
}

void PelText::SetText(std::string_view utf8)
{
    if (engine::Text* text = Renderer()) text->SetText(utf8);
}

engine::Color PelText::Color() const
{
    const engine::Text* text = Renderer();
    return text ? text->GetColor() : engine::Color{};
}

void PelText::SetColor(const engine::Color& color)
{
    if (engine::Text* text = Renderer()) text->SetColor(color);
}

void PelText::SetTextContainerSize(engine::Vec2 size)
{
    if (engine::Text* text = Renderer())
    {
        text->settings.width = size.x;
        text->settings.height = size.y;
    }
}

engine::Vec2 PelText::TextContainerSize() const
{
    const engine::Text* text = Renderer();
    // A caller cannot tell a missing renderer from a box of zero size.
    return text ? engine::Vec2{text->settings.width, text->settings.height} : engine::Vec2{0.0f};
}

void PelText::FontSize(float size)
{
    if (engine::Text* text = Renderer())
    {
        // Without this, a size set after an auto-fit call would leave fitting switched on.
        text->settings.autoFit = false;
        text->settings.fontSize = size;
    }
}

void PelText::FontSize(float max, float min)
{
    if (engine::Text* text = Renderer())
    {
        text->settings.autoFit = true;
        text->settings.fontSize = max;
        // The fit limits are whole numbers, so 30.5 becomes 31 here, while fontSize keeps the
        // fraction.
        text->settings.autoFitMaxSize = static_cast<int>(std::lround(max));
        text->settings.autoFitMinSize = static_cast<int>(std::lround(min));
    }
}

void PelText::SetPivot(engine::Vec2 pivot)
{
    if (engine::Text* text = Renderer()) text->settings.pivot = pivot;
}

} // namespace pelluvia
