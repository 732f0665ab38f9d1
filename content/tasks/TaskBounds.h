#pragma once

#include "engine/io/JsonUtil.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// What one task document may cost. A task comes from a server: past any bound here it is
// refused at read (the model's reader fails, the lesson shows the error task in its place), so
// a hostile or broken document can neither freeze a screen nor fill the memory. Every bound
// stands far above what a real lesson holds.
//
// Check walks the whole task object once, before any model reads it, so every model (present
// and future) is covered: lists are bounded by the kind their key names, texts by their key.
// The models then bound what they derive themselves (words split from a text, grid sizes and
// positions) with the constants and helpers below. Counts are entries, texts are characters
// (Unicode code points of the UTF-8 text).
class TaskBounds final
{
public:
    TaskBounds() = delete;

    // The kinds of list a task holds, each with its own bound.
    enum class Kind
    {
        Answers,
        Items,
        Words,
        Frames,
        Objects,
        Other,
    };

    static constexpr std::size_t answers = 64;
    // Items, groups, slides, images, letters of a word list, phrases, questions, files...
    static constexpr std::size_t items = 256;
    // Words of a list (a crossword's, a find-words list).
    static constexpr std::size_t words = 256;
    // Words or letters a model cuts one text into, each a piece the child plays.
    static constexpr std::size_t pieces = 1024;
    // Frames, events, animation tracks and voice-over time stamps of a story.
    static constexpr std::size_t frames = 4096;
    static constexpr std::size_t objects = 256;
    // Any other list (tags, languages, animation names...).
    static constexpr std::size_t otherEntries = 1024;
    // A grid is at most gridSide cells along each side.
    static constexpr int gridSide = 64;
    // A text shown on a button, a title, a name: an answer's text, say.
    static constexpr std::size_t text = 4096;
    // A story, verse or passage text (the members named in LongTextKey).
    static constexpr std::size_t longText = 65536;
    // Values of one task object in all (objects, lists, texts, numbers), and its nesting.
    static constexpr std::size_t values = 65536;
    static constexpr int depth = 32;

    static Kind KindOf(std::string_view listKey);
    static std::size_t EntriesOf(Kind kind);
    // Members that may hold a story or verse text.
    static bool LongTextKey(std::string_view key);

    // Nullopt when the task object keeps every bound; otherwise why not, naming the member
    // ("\"answers\" has 5000 entries, at most 64").
    static std::optional<std::string> Check(const engine::Json& task);

    // The reason for refusing `count` entries of `what` above `bound`; nullopt within it.
    static std::optional<std::string> Count(std::string_view what, std::size_t count, std::size_t bound);
    // Nullopt when a grid of cols x rows (0 when unset) lies within gridSide on each side and
    // is not negative.
    static std::optional<std::string> Grid(std::string_view what, double cols, double rows);
    // Nullopt when a position (col, row), counted from 1 and truncated toward zero, lies in a
    // grid of cols x rows, or is 0 (unset: the screen judges a word without a place).
    static std::optional<std::string> Position(std::string_view what, double col, double row, double cols,
                                               double rows);
    // Characters (code points) of a UTF-8 text.
    static std::size_t Characters(std::string_view utf8);
};

} // namespace pelluvia
