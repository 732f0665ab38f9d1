#pragma once

#include <string>
#include <string_view>

namespace pelluvia
{

// Letters as the word games compare and show them. Content texts arrive shaped (Arabic letters
// in their contextual presentation forms, lam-alef as one ligature), while a grid cell, a key
// or a tile holds one letter alone.
class LetterForms final
{
public:
    LetterForms() = delete;

    // The text with its compatibility forms folded back (Unicode NFKC): an Arabic presentation
    // form becomes its base letter, a lam-alef ligature the two letters. A text ICU cannot fold
    // is returned unchanged, with a warning.
    static std::u16string Base(std::u16string_view text);
    // One UTF-16 unit folded as Base does; the unit itself when its folding is not one unit.
    static char16_t BaseLetter(char16_t letter);
    // The letter as it is drawn standing alone: an Arabic letter (base or presentation form) in
    // its isolated presentation form, a lam-alef ligature in its isolated ligature, any other
    // letter unchanged.
    static std::u16string Isolated(char16_t letter);
    // Each unit of `text` as Isolated gives it, one unit for one unit: the letters of a board
    // whose every cell, key or tile shows one letter alone. Texts read as words keep the forms
    // they arrived in.
    static std::u16string Apart(std::u16string_view text);
    // Each unit of `word` as it is drawn joined to its neighbours in the word: an Arabic letter
    // (base or presentation form) in its isolated, initial, medial or final presentation form,
    // one unit for one unit (a lam-alef written as two letters stays two, its ligature one), so a
    // word shown a letter to a box still reads joined. Other units come back unchanged.
    static std::u16string Joined(std::u16string_view word);
    // Whether the word holds letters that join their neighbours (Arabic, written or shaped).
    static bool Joins(std::u16string_view word);
    // `letters` in the units of `word`: each unit becomes the first unit of the word not yet
    // taken whose base letter is the same. A jumble written apart, its letters shaped on their
    // own, thus becomes a rearrangement of the shaped word's own units. Letters that are no
    // rearrangement of the word's come back unchanged.
    static std::u16string InFormsOf(std::u16string_view letters, std::u16string_view word);
};

} // namespace pelluvia
