#include "app/LetterForms.h"

#include "engine/core/Log.h"

#include <unicode/uchar.h>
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

// Joining types of the units of a word, marks (transparent) left out of the joining.
bool JoinsOnItsRight(int type)
{
    return type == U_JT_DUAL_JOINING || type == U_JT_RIGHT_JOINING || type == U_JT_JOIN_CAUSING;
}

bool JoinsOnItsLeft(int type)
{
    return type == U_JT_DUAL_JOINING || type == U_JT_LEFT_JOINING || type == U_JT_JOIN_CAUSING;
}

// The lam-alef ligatures, isolated (even offsets from the first) and final forms: a ligature
// joins on its right, by its lam, as a right-joining letter does.
constexpr char16_t firstLamAlef = u'\uFEF5';
constexpr char16_t lastLamAlef = u'\uFEFC';

bool IsLamAlef(char16_t unit)
{
    return unit >= firstLamAlef && unit <= lastLamAlef;
}

// The standalone form of a lam-alef ligature, isolated or final.
char16_t IsolatedLamAlef(char16_t unit)
{
    return static_cast<char16_t>(unit - (unit - firstLamAlef) % 2);
}

// The neighbour's joining type past any marks, from `at` in steps of `step`; non-joining past the
// word's ends.
int NeighbourType(const std::vector<int>& types, std::ptrdiff_t at, std::ptrdiff_t step)
{
    for (std::ptrdiff_t k = at + step; k >= 0 && k < static_cast<std::ptrdiff_t>(types.size()); k += step)
        if (types[static_cast<std::size_t>(k)] != U_JT_TRANSPARENT) return types[static_cast<std::size_t>(k)];
    return U_JT_NON_JOINING;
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
    // A lam-alef ligature stays one unit: its final form joins a letter that is not there.
    if (IsLamAlef(base)) return std::u16string(1, IsolatedLamAlef(base));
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

std::u16string LetterForms::Apart(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t unit : text)
        out += Isolated(unit);
    return out;
}

std::u16string LetterForms::Joined(std::u16string_view word)
{
    std::u16string bases(word.size(), u'\0');
    std::vector<int> types(word.size(), U_JT_NON_JOINING);
    for (std::size_t i = 0; i < word.size(); ++i)
    {
        bases[i] = BaseLetter(word[i]);
        types[i] =
            IsLamAlef(bases[i]) ? U_JT_RIGHT_JOINING : u_getIntPropertyValue(bases[i], UCHAR_JOINING_TYPE);
    }
    std::u16string out(word);
    constexpr char16_t tatweel = u'\u0640';
    constexpr std::uint32_t options = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL;
    for (std::size_t i = 0; i < word.size(); ++i)
    {
        const auto at = static_cast<std::ptrdiff_t>(i);
        const bool before = JoinsOnItsRight(types[i]) && JoinsOnItsLeft(NeighbourType(types, at, -1));
        const bool after = JoinsOnItsLeft(types[i]) && JoinsOnItsRight(NeighbourType(types, at, 1));
        if (IsLamAlef(bases[i]))
        {
            const char16_t isolated = IsolatedLamAlef(bases[i]);
            out[i] = before ? static_cast<char16_t>(isolated + 1) : isolated;
            continue;
        }
        if (bases[i] < u'\u0621' || bases[i] > u'\u06D3' || types[i] == U_JT_TRANSPARENT) continue;
        // The letter between tatweels takes the form its neighbours give it; a tatweel never
        // ligates, so the letter keeps its place.
        std::u16string context;
        if (before) context.push_back(tatweel);
        context.push_back(bases[i]);
        if (after) context.push_back(tatweel);
        std::u16string shaped(context.size(), u'\0');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t written = u_shapeArabic(
            reinterpret_cast<const UChar*>(context.data()), static_cast<int32_t>(context.size()),
            reinterpret_cast<UChar*>(shaped.data()), static_cast<int32_t>(shaped.size()), options, &status);
        if (U_SUCCESS(status) && written == static_cast<int32_t>(context.size()))
            out[i] = shaped[before ? 1 : 0];
    }
    return out;
}

bool LetterForms::Joins(std::u16string_view word)
{
    return Joined(word) != Base(word);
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
