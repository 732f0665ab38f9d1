#pragma once

#include "engine/font/FontFace.h"

#include <array>
#include <string>

namespace engine
{

// A font family: a regular face and, when the family has them, bold, italic and bold italic
// faces. A style without its own face is drawn from the nearest face with the rest synthesised
// (bold by thickening, italic by slanting). The faces are owned by FontLibrary.
class Font final
{
public:
    struct Choice
    {
        const FontFace* face = nullptr;
        bool syntheticBold = false;
        bool syntheticItalic = false;
    };

    // regular must not be null; the others may be.
    Font(std::string name, const FontFace* regular, const FontFace* bold, const FontFace* italic,
         const FontFace* boldItalic);

    const std::string& Name() const { return name; }
    const FontFace& Regular() const { return *faces[0]; }
    Choice Face(bool bold, bool italic) const;

private:
    std::string name;
    // Indexed by style bits: 1 bold, 2 italic.
    std::array<const FontFace*, 4> faces{};
};

} // namespace engine
