#include "app/LetterForms.h"

#include "engine/core/Log.h"

#include <unicode/unorm2.h>
#include <unicode/ushape.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <vector>

namespace pelluvia
{

namespace
{

// NFKC over ICU; the text unchanged, with a warning, when ICU cannot fold it.
std::u16string Nfkc(std::u16string_view text)
{
    if (text.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
    if (U_FAILURE(status))
    {
        engine::Log::Warning(std::string("no NFKC folding: ") + u_errorName(status));
        return std::u16string(text);
    }
    const auto* source = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    const int32_t needed = unorm2_normalize(nfkc, source, length, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
    {
        engine::Log::Warning(std::string("NFKC folding failed: ") + u_errorName(status));
        return std::u16string(text);
    }
    std::u16string folded(static_cast<std::size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    const int32_t written =
        unorm2_normalize(nfkc, source, length, reinterpret_cast<UChar*>(folded.data()), needed, &status);
    if (U_FAILURE(status))
    {
        engine::Log::Warning(std::string("NFKC folding failed: ") + u_errorName(status));
        return std::u16string(text);
    }
    folded.resize(static_cast<std::size_t>(written));
    return folded;
}

} // namespace

std::u16string LetterForms::Base(std::u16string_view text)
{
    // A vowel mark's presentation form folds to a space and the mark: the mark alone stays, on
    // the letter it was written over.
    std::u16string marks(text);
    for (char16_t& unit : marks)
        if (unit >= u'\uFE70' && unit <= u'\uFE7F')
            if (const std::u16string mark = Nfkc(std::u16string_view(&unit, 1)); !mark.empty())
                unit = mark.back();
    return Nfkc(marks);
}

char16_t LetterForms::BaseLetter(char16_t letter)
{
    const std::u16string folded = Base(std::u16string_view(&letter, 1));
    return folded.size() == 1 ? folded.front() : letter;
}

std::u16string LetterForms::Isolated(char16_t letter)
{
    const char16_t base = BaseLetter(letter);
    // Only the Arabic letters have forms to choose from; digits keep the form the text gave.
    if (base < u'\u0621' || base > u'\u06D3') return std::u16string(1, letter);
    constexpr std::uint32_t options = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL;
    UChar shaped = 0;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        u_shapeArabic(reinterpret_cast<const UChar*>(&base), 1, &shaped, 1, options, &status);
    if (U_FAILURE(status) || written != 1) return std::u16string(1, base);
    return std::u16string(1, static_cast<char16_t>(shaped));
}

std::u16string LetterForms::InFormsOf(std::u16string_view letters, std::u16string_view word)
{
    if (letters.size() != word.size()) return std::u16string(letters);
    std::vector<bool> taken(word.size(), false);
    std::u16string bases(word.size(), u'\0');
    for (std::size_t i = 0; i < word.size(); ++i)
        bases[i] = BaseLetter(word[i]);
    std::u16string out;
    for (char16_t letter : letters)
    {
        const char16_t base = BaseLetter(letter);
        std::size_t k = 0;
        while (k < word.size() && (taken[k] || bases[k] != base))
            ++k;
        if (k == word.size()) return std::u16string(letters);
        taken[k] = true;
        out += word[k];
    }
    return out;
}

} // namespace pelluvia
