#pragma once

#include <string>
#include <string_view>

namespace pelluvia
{

// Arabic display shaping over ICU: letters become their contextual presentation forms (with
// the lam-alef ligatures, so the text may get shorter), vowel marks stay, and European digits
// become Arabic-Indic digits (U+0660..U+0669). Logical order is kept; the text back end lays
// out the direction. A text ICU cannot shape is returned unchanged with a warning.
class ArabicShaper final
{
public:
    ArabicShaper() = delete;

    static std::u16string Shape(std::u16string_view text);
};

} // namespace pelluvia
