/*
 * Measures a task document against fixed limits and explains the first one it exceeds. A recursive
 * walk goes through the document depth first, carrying down the name of the member it is in,
 * because that name selects the limit for a list's entries or a text's characters. Each check
 * answers with nullopt to accept or a sentence to refuse, and the walk passes the first sentence
 * straight up. The name lookups search sorted tables, so a new key must go in at its sorted place
 * or it may not be found.
 */
#include "content/tasks/TaskBounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace pelluvia
{

using engine::Json;

namespace
{

struct ListKind
{
    std::string_view key;
    TaskBounds::Kind kind;
};

// Sorted by key for the binary search in KindOf.
constexpr std::array<ListKind, 34> listKinds = {{
    {"actions", TaskBounds::Kind::Frames},
    {"anim_names", TaskBounds::Kind::Frames},
    {"animation_binding", TaskBounds::Kind::Frames},
    {"animation_onclick", TaskBounds::Kind::Frames},
    {"answers", TaskBounds::Kind::Answers},
    {"areas", TaskBounds::Kind::Items},
    {"chars", TaskBounds::Kind::Items},
    {"effects", TaskBounds::Kind::Frames},
    {"event_handlers", TaskBounds::Kind::Frames},
    {"files", TaskBounds::Kind::Items},
    {"fills", TaskBounds::Kind::Items},
    {"frames", TaskBounds::Kind::Frames},
    {"groups", TaskBounds::Kind::Items},
    {"highlight_timestamps", TaskBounds::Kind::Frames},
    {"hint_properties", TaskBounds::Kind::Items},
    {"hints", TaskBounds::Kind::Items},
    {"horizontal", TaskBounds::Kind::Words},
    {"images", TaskBounds::Kind::Items},
    {"items", TaskBounds::Kind::Items},
    {"key_verses", TaskBounds::Kind::Items},
    {"letters", TaskBounds::Kind::Items},
    {"objects", TaskBounds::Kind::Objects},
    {"pauses", TaskBounds::Kind::Frames},
    {"phrases", TaskBounds::Kind::Items},
    {"questions", TaskBounds::Kind::Items},
    {"skeletons", TaskBounds::Kind::Items},
    {"slides", TaskBounds::Kind::Items},
    {"spines", TaskBounds::Kind::Items},
    {"vertical", TaskBounds::Kind::Words},
    {"visibilities", TaskBounds::Kind::Frames},
    {"vo_timestamps", TaskBounds::Kind::Frames},
    {"word_groups", TaskBounds::Kind::Items},
    {"words", TaskBounds::Kind::Words},
    {"words_color", TaskBounds::Kind::Words},
}};

// Sorted: members that may hold a story, verse or passage.
constexpr std::array<std::string_view, 9> longTextKeys = {
    "description", "hints",       "jumbled_text", "letters",    "text",
    "text_after",  "text_before", "verse",        "verse_text",
};

// A whole number without decimals ("64"), any other as %g.
std::string Number(double value)
{
    // The range test comes before the cast because converting a double that long long cannot hold
    // is undefined. NaN, infinity and anything from 1e15 up go to %g instead, which prints 2.5 as
    // "2.5" and 1e15 as "1e+15".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Quoted(std::string_view key)
{
    return "\"" + std::string(key) + "\"";
}

// One walk over a task object; stops at the first bound passed.
class Walk final
{
public:
    std::optional<std::string> Visit(const Json& node, std::string_view key, bool inAnswer, int level)
    {
        // Counts the root and every container as well as the leaves, before looking inside. The
        // value numbered 65536 still passes and the next one ends the walk.
        if (++seen > TaskBounds::values)
            return "the task holds more than " + std::to_string(TaskBounds::values) + " values";
        // Tested before descending, so it also limits the recursion of this method: the root is
        // level 0, level 32 is still read and level 33 is refused.
        if (level > TaskBounds::depth)
            return Quoted(key) + " lies deeper than " + std::to_string(TaskBounds::depth) + " levels";
        if (node.is_string())
        {
            // The same key gets a different limit by place: "text" may hold 65536 characters in
            // the task's data but only 4096 anywhere below an "answers" list.
            const std::size_t bound =
                !inAnswer && TaskBounds::LongTextKey(key) ? TaskBounds::longText : TaskBounds::text;
            const std::size_t length = TaskBounds::Characters(node.get_ref<const std::string&>());
            if (length > bound)
                return "the text of " + Quoted(key) + " has " + std::to_string(length) +
                       " characters, at most " + std::to_string(bound);
            return std::nullopt;
        }
        if (node.is_array())
        {
            const TaskBounds::Kind kind = TaskBounds::KindOf(key);
            // The size is checked before any entry is visited, so a list of 5000 answers is
            // refused without walking it.
            if (auto refused = TaskBounds::Count(Quoted(key), node.size(), TaskBounds::EntriesOf(kind)))
                return refused;
            // Once set, the flag is handed to everything below the list, however deeply nested.
            const bool answers = inAnswer || kind == TaskBounds::Kind::Answers;
            // Entries have no name of their own and take the list's. A list inside "vertical" is
            // therefore bounded as words too, and each string in "hints" gets the long text limit.
            for (const Json& entry : node)
                if (auto refused = Visit(entry, key, answers, level + 1)) return refused;
            return std::nullopt;
        }
        if (node.is_object())
        {
            // An object has no limit on its own member count; its members count only towards the
            // total number of values and the depth.
            for (const auto& [name, value] : node.items())
                if (auto refused = Visit(value, name, inAnswer, level + 1)) return refused;
        }
        // Numbers, booleans and null end here, having cost one value each.
        return std::nullopt;
    }

private:
    std::size_t seen = 0;
};

} // namespace

TaskBounds::Kind TaskBounds::KindOf(std::string_view listKey)
{
    const auto found =
        std::lower_bound(listKinds.begin(), listKinds.end(), listKey,
                         [](const ListKind& entry, std::string_view key) { return entry.key < key; });
    // The search yields the first key not less than the one asked for, which may be a neighbour:
    // "word" lands on "word_groups". Only an exact match gives a kind.
    return found != listKinds.end() && found->key == listKey ? found->kind : Kind::Other;
}

std::size_t TaskBounds::EntriesOf(Kind kind)
{
    switch (kind)
    {
    case Kind::Answers:
        return answers;
    case Kind::Items:
        return items;
    case Kind::Words:
        return words;
    case Kind::Frames:
        return frames;
    case Kind::Objects:
        return objects;
    case Kind::Other:
        // With no default label, a kind added to the enum without a case here also ends up with
        // the limit for other lists.
        break;
    }
    return otherEntries;
}

bool TaskBounds::LongTextKey(std::string_view key)
{
    return std::binary_search(longTextKeys.begin(), longTextKeys.end(), key);
}

std::optional<std::string> TaskBounds::Check(const Json& task)
{
    return Walk().Visit(task, "", false, 0);
}

std::optional<std::string> TaskBounds::Count(std::string_view what, std::size_t count, std::size_t bound)
{
    if (count <= bound) return std::nullopt;
    return std::string(what) + " has " + std::to_string(count) + " entries, at most " + std::to_string(bound);
}

std::optional<std::string> TaskBounds::Grid(std::string_view what, double cols, double rows)
{
    // NaN and infinity are refused, and the side is compared untruncated: 64 passes, 64.5 does
    // not. Both sides are judged alone, so a grid of 0 x 64 is accepted.
    const auto inside = [](double side) { return std::isfinite(side) && side >= 0.0 && side <= gridSide; };
    if (inside(cols) && inside(rows)) return std::nullopt;
    return std::string(what) + " is a grid of " + Number(cols) + " x " + Number(rows) + " cells, at most " +
           std::to_string(gridSide) + " along each side";
}

std::optional<std::string> TaskBounds::Position(std::string_view what, double col, double row, double cols,
                                                double rows)
{
    // Truncation comes first, so column 5.9 fits a grid of 5 columns and -0.5 counts as 0, while 6
    // is refused. A side that is NaN fails the last comparison and so refuses every position.
    const auto inside = [](double at, double side)
    { return std::isfinite(at) && std::trunc(at) >= 0.0 && std::trunc(at) <= side; };
    if (inside(col, cols) && inside(row, rows)) return std::nullopt;
    return std::string(what) + " stands at column " + Number(col) + ", row " + Number(row) +
           ", outside a grid of " + Number(cols) + " x " + Number(rows);
}

// Counts without decoding or validating. A precomposed accented letter of two bytes counts as 1,
// but a letter followed by a separate combining accent counts as 2.
std::size_t TaskBounds::Characters(std::string_view utf8)
{
    // Every byte but a continuation byte (10xxxxxx) starts a code point.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(),
                      [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

} // namespace pelluvia
