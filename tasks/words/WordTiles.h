#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

// The letter and word tiles of the word screens: a rounded sliced sprite of the frame collection
// with a box collider and a fitted text "letterT". Sizes are scene units; the tiles belong to
// their parent. Main thread only.
class WordTiles final
{
public:
    WordTiles() = delete;

    // A tile `name` under parent at local (0, 0, -1); null without a world. The text is fitted
    // between 8 and fontSize, or with fontSize 0 set once to the size of a letter that fills the
    // tile (letter grids: no fitting passes). An Arabic text stands centred on its ink.
    static engine::Object* Tile(engine::Object& parent, std::string name, engine::Vec2 size,
                                std::u16string_view text, const engine::Color& bg, const engine::Color& fg,
                                float fontSize = 55.0f);
    // The tile's text stands on the font's line as a Latin one does, Arabic too: the tiles of one
    // line of text (its words, or the letters of a word drawn a tile each) share one baseline, so
    // the line runs straight and a word's joins meet.
    static void KeepBaseline(engine::Object& tile);
    static void SetText(engine::Object& tile, std::u16string_view text);
    static std::u16string Text(const engine::Object& tile);
    static void SetTextColor(engine::Object& tile, const engine::Color& color);
    // The tile's text in the bold face; where it reads on the tile by itself it keeps no rim.
    static void SetBold(engine::Object& tile);
    // The text's colour; clear without a text.
    static engine::Color TextColor(const engine::Object& tile);
    // The text takes `from` and tweens to `to` in `seconds`; a running tween of it stops first.
    static void FadeText(engine::Object& tile, const engine::Color& from, const engine::Color& to,
                         float seconds);
    static void SetColor(engine::Object& tile, const engine::Color& color);
    static engine::Color Color(const engine::Object& tile);
    // A colour of the area, or fallback when the area leaves it fully transparent.
    static engine::Color Or(const engine::Color& color, const engine::Color& fallback);
};

} // namespace pelluvia
