#pragma once

#include <string_view>

namespace engine
{
class Font;
class Templates;
class World;
} // namespace engine

namespace pelluvia
{

// The app's font templates, the stored text objects every text is made from:
// "Prefabs/Common/TextUI" (the default: the rounded Quicksand face), "TextUINew" (the same face
// for the new font flag) and "TextUiHindi" (Noto Sans Devanagari). Each is an object set up by
// AddUiText at the template's own size 60 (size units = engine units), white, middle centre,
// wrapping in a rectangle of 160 x 30 until a box is given, vertical overflow, shadow and outline off.
// Scripts the face lacks fall back to the engine's Noto chain (Cyrillic, Arabic, Hebrew, Devanagari, CJK).
class TextTemplates final
{
public:
    TextTemplates() = delete;

    static constexpr std::string_view folder = "Prefabs/Common/";
    static constexpr std::string_view defaultTemplate = "TextUI";

    // Registers each of the three templates that `templates` does not have yet.
    static void Register(engine::Templates& templates);

    // The face of an app font name ("NotoSans", "Siddhanta Orlev"; anything else, the empty
    // name included, is the rounded default), loaded into the world's font library on first
    // use. Null when its files are not installed: the engine's default font is then used.
    static const engine::Font* AppFont(engine::World& world, std::string_view fontName);
};

} // namespace pelluvia
