#include "engine/font/Font.h"

#include <utility>

namespace engine
{

Font::Font(std::string fontName, const FontFace* regular, const FontFace* bold, const FontFace* italic,
           const FontFace* boldItalic)
    : name(std::move(fontName)), faces{regular, bold, italic, boldItalic}
{
}

Font::Choice Font::Face(bool bold, bool italic) const
{
    const int wanted = (bold ? 1 : 0) | (italic ? 2 : 0);
    if (faces[wanted] != nullptr) return {faces[wanted], false, false};
    // Bold italic without its face: keep whichever of bold or italic exists, synthesise the other.
    if (wanted == 3 && faces[1] != nullptr) return {faces[1], false, true};
    if (wanted == 3 && faces[2] != nullptr) return {faces[2], true, false};
    return {faces[0], bold, italic};
}

} // namespace engine
