#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// Checks and normal forms of UTF-8 text that people type for others to read (names, messages).
// Invalid UTF-8 counts as a refused character. Stateless; any thread.
class UnicodeText final
{
public:
    UnicodeText() = delete;

    // The text in Unicode normalisation form C (composed), so that two spellings of one name
    // compare equal; the text unchanged when it is not valid UTF-8.
    static std::string ToNfc(std::string_view utf8);

    // What a text may hold besides letters, digits, punctuation, symbols and spaces.
    struct Allowed
    {
        // "\n", "\r" and "\t" (other control characters never).
        bool lineBreaks = false;
        // Invisible format characters other than the direction overrides, embeddings and
        // isolates (zero-width joiners of emoji and scripts, soft hyphens); those are never allowed.
        bool formatCharacters = false;
    };
    // The first character the text may not hold, as "U+XXXX" with its kind ("a control
    // character", "a direction override", "an invisible format character", "a line separator",
    // "invalid UTF-8"); none when it holds none.
    static std::optional<std::string> RefusedCharacter(std::string_view utf8, Allowed allowed);

    // The longest run of combining marks (categories Mn, Mc, Me) on one character.
    static std::size_t MostMarksOnOneCharacter(std::string_view utf8);

    // True for a text of nothing but white space, format characters and marks (or nothing).
    static bool IsBlank(std::string_view utf8);
};

} // namespace engine
