#include "tasks/words/WordTiles.h"

#include "app/ColorUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

namespace pelluvia
{

namespace
{
IPelText* Label(const engine::Object& tile)
{
    engine::Object* text = tile.FindChild("letterT");
    return text ? text->GetComponent<IPelText>() : nullptr;
}

// The letter's rim, taken from the tile's colour away from the letter's. The word colours of the
// grids run from pale yellow to mid blue and coral, so neither a light nor a dark letter reads
// on all of them alone; with its rim every one does. Where the letter reads on the tile by
// itself the template's fine rim is enough; elsewhere (a white letter on the found yellow) the
// rim is made wide enough to read the letter by. A bold letter that reads by itself stands solid,
// without a rim: round its heavier strokes the fine rim read as a halo.
void RimLetter(engine::Object& tile, const engine::Color& letter)
{
    IPelText* label = Label(tile);
    const auto* sprite = tile.GetComponent<PelSprite>();
    if (!label || !sprite) return;
    const bool readsAlone = ColorUtils::ContrastRatio(letter, sprite->Color()) >= 4.5f;
    if (readsAlone && label->FontStyle() == engine::FontStyle::Bold)
    {
        label->SetOutline(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
        return;
    }
    label->SetOutline(ColorUtils::RimOf(letter, sprite->Color()),
                      readsAlone ? 0.0f : IPelText::ReadableRimShare(label->GetFontSize()));
}
} // namespace

engine::Object* WordTiles::Tile(engine::Object& parent, std::string name, engine::Vec2 size,
                                std::u16string_view text, const engine::Color& bg, const engine::Color& fg,
                                float fontSize)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromCollection(
        std::move(name), &parent, size, "FrameCollection", "texture_stroke", true, false, 0.5f);
    if (!sprite) return nullptr;
    sprite->SetColor(bg);
    engine::Object& tile = sprite->GetObject();
    tile.SetLocalPosition({0.0f, 0.0f, -1.0f});
    if (auto* box = tile.GetComponent<engine::BoxCollider>()) box->size = {size.x, size.y, 1.0f};
    if (IPelText* label = UTextCreate::CreateUiTextGO(&tile, "letterT", false))
    {
        label->SetTextContainerSize({size.x * 0.9f, size.y * 0.9f});
        // A single letter is sized to the tile at once; longer texts are fitted.
        if (fontSize <= 0.0f)
            label->FontSize(size.y * 0.62f);
        else
            label->FontSize(fontSize, 8.0f);
        label->SetAlignment(4);
        label->SetAlignByGeometry(true);
        label->SetColor(fg);
        label->SetText(text);
        RimLetter(tile, fg);
    }
    return &tile;
}

void WordTiles::KeepBaseline(engine::Object& tile)
{
    if (IPelText* label = Label(tile)) label->SetAlignByGeometry(false);
}

void WordTiles::SetText(engine::Object& tile, std::u16string_view text)
{
    if (IPelText* label = Label(tile)) label->SetText(text);
}

std::u16string WordTiles::Text(const engine::Object& tile)
{
    const IPelText* label = Label(tile);
    return label ? label->Text() : std::u16string();
}

void WordTiles::SetTextColor(engine::Object& tile, const engine::Color& color)
{
    IPelText* label = Label(tile);
    if (!label) return;
    label->SetColor(color);
    RimLetter(tile, color);
}

void WordTiles::SetBold(engine::Object& tile)
{
    IPelText* label = Label(tile);
    if (!label) return;
    label->SetFontStyle(engine::FontStyle::Bold);
    RimLetter(tile, label->Color());
}

engine::Color WordTiles::TextColor(const engine::Object& tile)
{
    const IPelText* label = Label(tile);
    return label ? label->Color() : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void WordTiles::FadeText(engine::Object& tile, const engine::Color& from, const engine::Color& to,
                         float seconds)
{
    IPelText* label = Label(tile);
    if (!label) return;
    label->DoColorKill();
    label->SetColor(from);
    label->DoColor(to, seconds);
    RimLetter(tile, to);
}

void WordTiles::SetColor(engine::Object& tile, const engine::Color& color)
{
    auto* sprite = tile.GetComponent<PelSprite>();
    if (!sprite) return;
    sprite->SetColor(color);
    if (const IPelText* label = Label(tile)) RimLetter(tile, label->Color());
}

engine::Color WordTiles::Color(const engine::Object& tile)
{
    const auto* sprite = tile.GetComponent<PelSprite>();
    return sprite ? sprite->Color() : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
}

engine::Color WordTiles::Or(const engine::Color& color, const engine::Color& fallback)
{
    return color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f ? fallback : color;
}

} // namespace pelluvia
