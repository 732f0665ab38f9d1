#include "app/HindiCorrector.h"

#include <utility>

namespace pelluvia
{

namespace
{
constexpr char16_t vowelSignI = u'\u093F';
} // namespace

std::u16string HindiCorrector::Correct(std::u16string_view text)
{
    std::u16string out(text);
    // Words are the runs between spaces; a swap never crosses a space, so one pass over the
    // whole text treats each word on its own and keeps the spacing as it was.
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        if (out[i] != vowelSignI || out[i - 1] == u' ') continue;
        std::swap(out[i - 1], out[i]);
    }
    return out;
}

} // namespace pelluvia
