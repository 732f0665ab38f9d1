/*
 * Checks that task documents are read up to their size limits and refused just past them. One
 * table gives, for each task type, a small valid document with one list and one text; the fixture
 * fills these to the limit or one over it and expects a model, or null with a reason and one
 * logged warning. A second table holds whole documents whose positions, grid sizes, ids or
 * contents are at or beyond what a screen can use. The last tests cover texts that are cut into
 * pieces, and required counts that are lowered instead of refused.
 */
#include "content/tasks/TaskBounds.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "tests/content/tasks/TaskTestSupport.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using engine::Json;

// One task type: a document it reads, the list in it that is filled to its bound and one
// past it, and a text filled likewise. Paths are JSON pointers into the task object.
struct BoundsCase
{
    // The type is written into the document by the fixture and also serves as the name of the
    // test.
    const char* type;
    const char* document;
    // The list may be absent from the document, as "/tags" is in several rows; the fixture then
    // creates it.
    const char* list;
    // JSON text of one list entry. It is copied until the list is full, so the entry has to be
    // acceptable to the model by itself.
    const char* entry;
    // The largest count that is still read; one more is refused.
    std::size_t entries;
    // The text may lie inside the first list entry, as "/data/hints/0" does, and then exists only
    // once the list has been filled.
    const char* text;
    // The greatest length that is still read, in characters.
    std::size_t characters;
};

// The limits are written out as numbers here, so a changed bound in the program shows up as a
// failing row instead of moving along with the test.
constexpr std::size_t answerEntries = 64, itemEntries = 256, wordEntries = 256, frameEntries = 4096,
                      objectEntries = 256, otherEntries = 1024;
constexpr std::size_t shortText = 4096, storyText = 65536;

// "é" is two bytes: the bounds count characters, not bytes.
std::string Characters(std::size_t count)
{
    // Two-byte and one-byte characters alternate: four characters become "éaéa", which is six
    // bytes. At the limit of 4096 the text is 6144 bytes long, so a limit that counted bytes would
    // refuse the document that must be read.
    std::string made;
    for (std::size_t i = 0; i < count; ++i)
        made += i % 2 ? "a" : "\xC3\xA9";
    return made;
}

// Rows whose document has no suitable list of its own fill "/tags" instead. The frame entry of the
// animated story carries viewports with a real width and height, because a viewport without area
// is refused for a different reason than the one under test.
const BoundsCase boundsCases[] = {
    {"animated_story", R"({"data": {"images": [], "frames": []}})", "/data/frames",
     R"({"start": {"viewport": {"size": {"width": 16, "height": 9}}}, "end": {"viewport": {"size": {"width": 16, "height": 9}}}})",
     frameEntries, "/data/title", shortText},
    {"animation", R"({"data": {"title": "Web"}})", "/tags", R"("x")", otherEntries, "/data/title", shortText},
    {"audio", R"({"data": {"title": "Web"}})", "/data/hints", R"("h")", itemEntries, "/data/hints/0",
     storyText},
    {"bubble", R"({"data": {"bubble": {"text": "Hi"}}})", "/objects", "{}", objectEntries,
     "/data/bubble/text", storyText},
    {"choose_answers",
     R"({"data": {"choice": "multiple", "answers": [{"id": 1, "text": "Yes", "is_correct": true}]}})",
     "/data/answers", R"({"id": 2, "text": "No"})", answerEntries, "/data/answers/0/text", shortText},
    {"classify",
     R"({"data": {"layout": "2we", "groups": [{"position": 0, "title": "A", "items": [{"text": "a"}]}]}})",
     "/data/groups/0/items", R"({"text": "b"})", itemEntries, "/data/groups/0/title", shortText},
    {"colorize_image", R"({"data": {"images": [{"id": 1, "image": {"vector": "pic.svg"}}]}})", "/data/images",
     R"({"id": 2, "image": {"vector": "b.svg"}})", itemEntries, "/data/images/0/image/vector", shortText},
    {"colorize_phrase", R"({"data": {"title": "Web"}})", "/tags", R"("x")", otherEntries, "/data/title",
     shortText},
    {"crossword",
     R"({"data": {"geometry": {"width": 10, "height": 8}, "words": {"vertical": [{"id": 1, "word": "SUN", "position": {"col": 9, "row": 7}}], "horizontal": []}}})",
     "/data/words/horizontal", R"({"id": 2, "word": "SEA"})", wordEntries,
     "/data/words/vertical/0/description", storyText},
    {"dummy", R"({"data": {"files": []}})", "/data/files", R"({"type": "text", "key": "k", "text": "Hi"})",
     itemEntries, "/data/title", shortText},
    {"fill_blanks", R"({"data": {"text": "The [sun] is hot", "images": []}})", "/data/images",
     R"({"key": "sun", "word": "sun"})", itemEntries, "/data/text", storyText},
    {"find_words",
     R"({"data": {"geometry": {"width": 3, "height": 1}, "letters": "SUN", "words": [{"id": 1, "word": "SUN", "position": {"row": 0, "col": 2}}]}})",
     "/data/words", R"({"id": 2, "word": "UN"})", wordEntries, "/data/words_description", shortText},
    {"first_letter", R"({"data": {"chars": [{"id": 1, "letter_id": 5, "letter": "A"}]}})", "/data/chars",
     R"({"id": 2, "letter_id": 6, "letter": "B"})", itemEntries, "/data/chars/0/letter", shortText},
    {"image", R"({"data": {"image": {"raster": "big.png"}, "spines": []}})", "/data/spines", "{}",
     itemEntries, "/data/image/raster", shortText},
    {"input_text", R"({"data": {"title": "Your name?"}})", "/data/questions", R"({"id": 1, "text": "Why?"})",
     itemEntries, "/data/questions/0/text", storyText},
    {"key_phrase", R"({"data": {"title": "Key phrase"}})", "/tags", R"("x")", otherEntries, "/data/title",
     shortText},
    {"map", R"({"data": {"view": "map", "images": []}})", "/data/images", R"({"id": "a", "data": "answ_1"})",
     itemEntries, "/data/title", shortText},
    {"mark_words", R"({"data": {"text": "In the [beginning]"}})", "/data/hints", R"("h")", itemEntries,
     "/data/title", shortText},
    {"match", R"({"data": {"view": "stickers", "items": []}})", "/data/items",
     R"({"id": 1, "part1": {"text": "a"}, "part2": {"text": "b", "position": 1}})", itemEntries,
     "/data/items/0/part1/text", storyText},
    {"memorize_key_verse", R"({"data": {"verse": "Jesus wept."}})", "/tags", R"("x")", otherEntries,
     "/data/title", shortText},
    {"mini_game", R"({"data": {"files": []}, "additional_data": {"game_name": "Runner"}})", "/data/files",
     R"({"type": "text", "key": "k"})", itemEntries, "/additional_data/game_name", shortText},
    {"sea_battle", R"({"data": {"title": "Sea battle"}})", "/tags", R"("x")", otherEntries, "/data/title",
     shortText},
    {"slideshow", R"({"data": {"slides": []}})", "/data/slides", R"({"text": "One", "timestamp": 1.5})",
     itemEntries, "/data/slides/0/text", storyText},
    {"sort", R"({"data": {"items": []}})", "/data/items", R"({"text": "first"})", itemEntries,
     "/data/items/0/text", storyText},
    {"texts_map", R"({"data": {"text": "A page"}})", "/tags", R"("x")", otherEntries, "/data/text",
     storyText},
    {"unjumble", R"({"data": {"unjumble": "words", "words": []}})", "/data/words", R"("a")", wordEntries,
     "/data/title", shortText},
    {"video", R"({"video_url": "https://video.example/clip.mp4", "data": {}})", "/tags", R"("x")",
     otherEntries, "/data/title", shortText},
    {"write_first_letter", R"({"data": {"title": "Write"}})", "/tags", R"("x")", otherEntries, "/data/title",
     shortText},
};

class TaskBoundsTest : public TaskTest, public ::testing::WithParamInterface<BoundsCase>
{
protected:
    Json Document() const
    {
        // The table documents leave out id and type, so both are set here. The id 7 comes back in
        // the warning that ExpectRefused looks for.
        Json document = *engine::JsonUtil::Parse(GetParam().document);
        document["id"] = 7;
        document["type"] = GetParam().type;
        return document;
    }

    // The document with its list holding `count` entries and its text `characters` long.
    Json Filled(std::size_t count, std::size_t characters) const
    {
        const BoundsCase& row = GetParam();
        Json document = Document();
        // Indexing with a JSON pointer creates what is missing on the way, as a null value. That
        // null is not an array, so the next line turns it into an empty one before anything is
        // added.
        Json& list = document[Json::json_pointer(row.list)];
        if (!list.is_array()) list = Json::array();
        Json entry = *engine::JsonUtil::Parse(row.entry);
        // Each copy of an entry with an id gets its own, as a real list's entries have.
        const bool numbered = entry.is_object() && entry.contains("id") && entry["id"].is_number_integer();
        while (list.size() < count)
        {
            // The new id is the position counted from 1. The document for choose_answers already
            // holds an answer with id 1, so the first copy gets 2. Without this, a type such as
            // match would refuse the document for repeated ids before its size mattered.
            if (numbered) entry["id"] = static_cast<int>(list.size()) + 1;
            list.push_back(entry);
        }
        // Keeps the count exact for a document that starts with more entries than are asked for.
        while (list.size() > count)
            list.erase(list.size() - 1);
        // The text comes last because its pointer may go through entry 0 of the list just filled.
        // Rows of that kind therefore need a count of at least 1.
        document[Json::json_pointer(row.text)] = Characters(characters);
        return document;
    }

    void ExpectRefused(const Json& document, std::string_view reason)
    {
        // A refusal shows in three ways, and all are checked: no model, a reason that contains the
        // expected words, and exactly one warning that names the task by id and type.
        EXPECT_EQ(Read(document), nullptr) << GetParam().type << " was read";
        EXPECT_NE(failure.find(reason), std::string::npos) << failure;
        EXPECT_EQ(
            log.Count(engine::LogLevel::Warning, "Task 7 (" + std::string(GetParam().type) + ") is refused"),
            1);
    }
};

// List and text stand at their limits in the same document, so the limits are inclusive and do not
// add up to a smaller shared one.
TEST_P(TaskBoundsTest, ADocumentJustInsideEveryBoundIsRead)
{
    const BoundsCase& row = GetParam();
    std::unique_ptr<Task> model = Read(Filled(row.entries, row.characters));
    EXPECT_NE(model, nullptr) << failure;
}

TEST_P(TaskBoundsTest, OneEntryTooManyIsRefusedWithAWarning)
{
    const BoundsCase& row = GetParam();
    // The message names the list by the last part of its pointer: "/data/groups/0/items" gives
    // "items", and the reason then reads "items" has 257 entries, at most 256. The text is only
    // one character long, so nothing but the list is over its limit.
    const std::string key = std::string(row.list).substr(std::string(row.list).rfind('/') + 1);
    ExpectRefused(Filled(row.entries + 1, 1), "\"" + key + "\" has " + std::to_string(row.entries + 1) +
                                                  " entries, at most " + std::to_string(row.entries));
}

TEST_P(TaskBoundsTest, OneCharacterTooManyIsRefusedWithAWarning)
{
    const BoundsCase& row = GetParam();
    // The list holds a single entry, which leaves the text as the only thing over its limit and
    // still gives pointers such as "/data/slides/0/text" an entry to stand in. For a short text
    // the reason reads 4097 characters, at most 4096.
    ExpectRefused(Filled(1, row.characters + 1), std::to_string(row.characters + 1) +
                                                     " characters, at most " +
                                                     std::to_string(row.characters));
}

// The type strings become test names, so each type may have only one row: GoogleTest does not
// accept the same name twice.
INSTANTIATE_TEST_SUITE_P(EveryTaskType, TaskBoundsTest, ::testing::ValuesIn(boundsCases),
                         [](const ::testing::TestParamInfo<BoundsCase>& row)
                         { return std::string(row.param.type); });

// Positions, grid sizes and texts cut into pieces, per type: refused when `refused`, read otherwise.
struct ShapeCase
{
    // Also the name of the test, hence written without spaces or punctuation.
    const char* name;
    // A whole document apart from its id, which the test adds.
    const char* document;
    bool refused;
    // A part of the expected refusal text; it is not looked at for a document that is read.
    const char* reason;
};

// Grid cases come in pairs around the limit of 64. SEA going down from row 63 covers rows 63, 64
// and 65 and is refused, while SEA going right from column 62 ends at column 64 and is read. An
// area may be 100 percent high but no more. The offset of a positioned button has no such limit:
// even the smallest and largest integers are read. In the depth case the nested arrays lie below
// data and items, so those levels count too.
const ShapeCase shapeCases[] = {
    // Columns and rows count from 1, and the stored geometry does not bound the words: the
    // screen sizes its grid from them.
    {"CrosswordWordInTheLastColumnOfItsGeometry",
     R"({"type": "crossword", "data": {"geometry": {"width": 5, "height": 5}, "words": {"vertical": [{"id": 12, "word": "SEA", "position": {"col": 5, "row": 1}}], "horizontal": [{"id": 1, "word": "NOAHS", "position": {"col": 1, "row": 1}}]}}})",
     false, ""},
    {"CrosswordWordPastItsGeometry",
     R"({"type": "crossword", "data": {"geometry": {"width": 10, "height": 8}, "words": {"vertical": [], "horizontal": [{"id": 4, "word": "ARK", "position": {"col": 10, "row": 9}}]}}})",
     false, ""},
    {"CrosswordWordPastTheLargestGrid",
     R"({"type": "crossword", "data": {"words": {"vertical": [], "horizontal": [{"id": 4, "word": "A", "position": {"col": 65, "row": 1}}]}}})",
     true, "crossword word 4 stands at column 65, row 1, outside a grid of 64 x 64"},
    {"CrosswordWordOnItsLastCell",
     R"({"type": "crossword", "data": {"geometry": {"width": 10, "height": 8}, "words": {"vertical": [{"id": 1, "word": "SUN", "position": {"col": 9, "row": 7}}], "horizontal": []}}})",
     false, ""},
    {"CrosswordWordAtANegativeRow",
     R"({"type": "crossword", "data": {"words": {"vertical": [{"id": 2, "word": "SEA", "position": {"col": 0, "row": -1}}], "horizontal": []}}})",
     true, "crossword word 2 stands at column 0, row -1"},
    {"CrosswordWordRunningPastTheLargestGrid",
     R"({"type": "crossword", "data": {"words": {"vertical": [{"id": 3, "word": "SEA", "position": {"col": 1, "row": 63}}], "horizontal": []}}})",
     true, "crossword word 3's last letter stands at column 1, row 65, outside a grid of 64 x 64"},
    {"CrosswordWordEndingOnTheLargestGridsLastCell",
     R"({"type": "crossword", "data": {"words": {"vertical": [], "horizontal": [{"id": 3, "word": "SEA", "position": {"col": 62, "row": 64}}]}}})",
     false, ""},
    {"CrosswordGridOfTheLargestSide",
     R"({"type": "crossword", "data": {"geometry": {"width": 64, "height": 64}, "words": {"vertical": [{"id": 1, "word": "SUN"}], "horizontal": []}}})",
     false, ""},
    {"CrosswordGridTooWide",
     R"({"type": "crossword", "data": {"geometry": {"width": 65, "height": 8}, "words": {"vertical": [], "horizontal": []}}})",
     true, "the crossword is a grid of 65 x 8 cells, at most 64 along each side"},
    {"FindWordsGridTooHigh",
     R"({"type": "find_words", "data": {"geometry": {"width": 3, "height": 100000}, "letters": "SUN", "words": []}})",
     true, "the letter grid is a grid of 3 x 100000 cells"},
    // Word positions count from 1: a word in the last column is inside its grid.
    {"FindWordsWordInTheLastColumn",
     R"({"type": "find_words", "data": {"geometry": {"width": 3, "height": 1}, "letters": "SUN", "words": [{"id": 5, "word": "N", "position": {"row": 1, "col": 3}}]}})",
     false, ""},
    // Damaged data that would leave a screen with nothing to do: the error screen shows instead.
    {"CrosswordWithAnEmptyWord",
     R"({"type": "crossword", "data": {"geometry": {"width": 8, "height": 8}, "words": {"vertical": [{"id": 1, "word": "SUN"}], "horizontal": [{"id": 3, "word": "  "}]}}})",
     true, "crossword word 3 is empty"},
    {"UnjumbleImagesOfTwoPictures",
     R"({"type": "unjumble", "data": {"unjumble": "images", "images": [{"word": "a", "image": {"raster": "a.png"}}, {"word": "b", "image": {"raster": "b.png"}}]}})",
     false, ""},
    {"UnjumbleImagesWithoutImages", R"({"type": "unjumble", "data": {"unjumble": "images"}})", true,
     "unjumble images need a non-empty \"images\" array"},
    {"UnjumbleImagesOfAnEmptyList", R"({"type": "unjumble", "data": {"unjumble": "images", "images": []}})",
     true, "unjumble images need a non-empty \"images\" array"},
    {"UnjumbleImagesOfAWrongType",
     R"({"type": "unjumble", "data": {"unjumble": "images", "images": [{"word": "a", "image": {"raster": "a.png"}}, 7]}})",
     true, "is not an object"},
    {"UnjumbleImagesWithoutAPicture",
     R"({"type": "unjumble", "data": {"unjumble": "images", "images": [{"word": "a"}]}})", true,
     "has no picture"},
    {"UnjumbleLettersOfAText", R"({"type": "unjumble", "data": {"unjumble": "letters", "text": "SUN SEA"}})",
     false, ""},
    {"UnjumbleLettersOfNone", R"({"type": "unjumble", "data": {"unjumble": "letters", "text": ""}})", true,
     "no letters or words to put in order"},
    {"UnjumbleLettersInlineOfNone",
     R"({"type": "unjumble", "data": {"unjumble": "letters", "view": "inline"}})", true,
     "no letters or words to put in order"},
    {"TextReaderWithoutText", R"({"type": "fill_blanks", "data": {"view": "text_reader", "images": []}})",
     true, "the text reader has no \"text\""},
    {"AreaOfTheWholeScreen",
     R"({"type": "choose_answers", "data": {"view": "sea_battle", "areas": [{"name": "work", "height": 100}], "answers": [{"id": 1, "text": "A", "is_correct": true}]}})",
     false, ""},
    {"AreaOfTheLargestInt",
     R"({"type": "choose_answers", "data": {"view": "sea_battle", "areas": [{"name": "work", "height": 2147483647}], "answers": [{"id": 1, "text": "A", "is_correct": true}]}})",
     true, "the area \"work\" is 2147483647 percent high, at most 100"},
    {"AreaOfANegativeHeight",
     R"({"type": "choose_answers", "data": {"areas": [{"name": "work2", "height": -2147483648}], "answers": [{"id": 1, "text": "A", "is_correct": true}]}})",
     true, "percent high"},
    // Ids at the ends of the integers are ids; two items of one id cannot be paired.
    {"MatchItemsOfTheLargestAndSmallestIds",
     R"({"type": "match", "data": {"items": [{"id": 2147483647, "part1": {"text": "S"}, "part2": {"text": "sun", "position": 2147483647}}, {"id": -2147483648, "part1": {"text": "F"}, "part2": {"text": "fish", "position": -2147483648}}]}})",
     false, ""},
    {"MatchItemsOfOneId",
     R"({"type": "match", "data": {"items": [{"id": 2147483647, "part1": {"text": "S"}, "part2": {"text": "sun"}}, {"id": 2147483647, "part1": {"text": "F"}, "part2": {"text": "fish"}}]}})",
     true, "two match items have the id 2147483647"},
    {"PositionedButtonAtTheBottom",
     R"({"type": "choose_answers", "data": {"view": "positioned_buttons", "answers": [{"id": 1, "text": "A", "is_correct": true, "button": {"position": "left", "offset": 100}}]}})",
     false, ""},
    {"PositionedButtonPastTheBottom",
     R"({"type": "choose_answers", "data": {"view": "positioned_buttons", "answers": [{"id": 1, "text": "A", "is_correct": true, "button": {"position": "left", "offset": 2147483647}}]}})",
     false, ""},
    {"PositionedButtonAboveTheTop",
     R"({"type": "choose_answers", "data": {"view": "positioned_buttons", "answers": [{"id": 1, "text": "A", "is_correct": true, "button": {"position": "right", "offset": -2147483648}}]}})",
     false, ""},
    {"TheWholeDocumentTooDeep",
     R"({"type": "sort", "data": {"items": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}})",
     true, "lies deeper than 32 levels"},
};

// Adds nothing to the shared fixture, but a parameterized test needs a class bound to its row
// type, and these rows differ from those of TaskBoundsTest.
class TaskShapeBoundsTest : public TaskTest, public ::testing::WithParamInterface<ShapeCase>
{
};

TEST_P(TaskShapeBoundsTest, PositionsAndGridsOutsideTheirBoundsAreRefused)
{
    const ShapeCase& row = GetParam();
    Json document = *engine::JsonUtil::Parse(row.document);
    // The rows already carry their type, so only the id is lacking.
    document["id"] = 7;
    std::unique_ptr<Task> model = Read(document);
    // A document that is read has no reason to compare, so the test ends here. If the read fails
    // after all, the failure text is printed to tell why.
    if (!row.refused)
    {
        EXPECT_NE(model, nullptr) << failure;
        return;
    }
    EXPECT_EQ(model, nullptr);
    // Checking the reason as well as the null makes sure that the document was refused for the
    // fault in its row and not for some other mistake in the JSON.
    EXPECT_NE(failure.find(row.reason), std::string::npos) << failure;
}

// The case names must differ from each other, since each becomes the name of a test.
INSTANTIATE_TEST_SUITE_P(Shapes, TaskShapeBoundsTest, ::testing::ValuesIn(shapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& row)
                         { return std::string(row.param.name); });

using TaskPiecesTest = TaskTest;

// A text the model cuts into pieces (letters of a verse, words to unjumble or mark) holds at
// most TaskBounds::pieces of them.
TEST_F(TaskPiecesTest, ATextCutIntoTooManyPiecesIsRefused)
{
    // Every word is one piece: a count of 3 gives "w w w ". The space after the last word must not
    // count as a piece, or the text at the limit would be refused.
    const auto spaced = [](std::size_t count)
    {
        std::string made;
        for (std::size_t i = 0; i < count; ++i)
            made += "w ";
        return made;
    };
    // Every bracketed word is one piece for the marking task: a count of 2 gives "[w] [w] ".
    const auto marked = [](std::size_t count)
    {
        std::string made;
        for (std::size_t i = 0; i < count; ++i)
            made += "[w] ";
        return made;
    };
    // A verse is cut into letters, so it needs no separators and its length is the number of
    // pieces.
    const auto letters = [](std::size_t count) { return std::string(count, 'a'); };
    struct Row
    {
        const char* type;
        const char* key;
        std::string (*make)(std::size_t);
    };
    // The unary plus turns each lambda into a plain function pointer, the type of make. This works
    // only while the lambdas capture nothing.
    const Row rows[] = {
        {"memorize_key_verse", "verse", +letters},
        {"mark_words", "text", +marked},
        {"unjumble_letters", "text", +spaced},
    };
    for (const Row& row : rows)
    {
        // The exact limit must be read and one piece more must be refused, so each type is tried
        // on both sides of the edge.
        for (const std::size_t count : {TaskBounds::pieces, TaskBounds::pieces + 1})
        {
            // The inner braces hold one pair of key and value, which makes data an object with
            // that single key.
            Json document = {{"id", 3}, {"type", row.type}, {"data", {{row.key, row.make(count)}}}};
            // The model is dropped at once; only whether there was one matters, and the reason
            // stays in the fixture's failure text.
            const bool read = Read(document) != nullptr;
            EXPECT_EQ(read, count <= TaskBounds::pieces) << row.type << " with " << count << ": " << failure;
            if (!read)
            {
                // The number is part of the searched text, so it has to agree with
                // TaskBounds::pieces.
                EXPECT_NE(failure.find("entries, at most 1024"), std::string::npos) << failure;
            }
        }
    }
}

// Required counts above what a task holds are brought down to it, so the task can be finished.
TEST_F(TaskPiecesTest, RequiredCountsAboveTheEntriesAreBroughtDownToThem)
{
    // Two answers stand against a required minimum of a million and a maximum of two million.
    // Unchanged, such a minimum could never be reached and the task would have no end.
    const Json choose = *engine::JsonUtil::Parse(R"({"id": 1, "type": "choose_answers", "data": {
        "choice": "multiple", "answers_to_show": 900,
        "choice_options": {"min_correct_answers": 1000000, "max_correct_answers": 2000000},
        "answers": [{"id": 1, "text": "a", "is_correct": true}, {"id": 2, "text": "b", "is_correct": true}]}})");
    std::unique_ptr<Task> read = Read(choose);
    // The pointer looks into the model that read owns. It is valid only until read takes the next
    // model further down.
    auto* chosen = dynamic_cast<TaskChooseAnswers*>(read.get());
    ASSERT_NE(chosen, nullptr) << failure;
    // Both counts drop to the two correct answers the task holds.
    EXPECT_EQ(chosen->minCorrectAnswers, 2);
    EXPECT_EQ(chosen->maxCorrectAnswers, 2);
    // This count is held to the limit for answer lists and not to the two answers present, so 900
    // becomes TaskBounds::answers.
    EXPECT_EQ(chosen->answersToShow, static_cast<int>(TaskBounds::answers));
    // The count that decides when the task can be finished must be within reach of the two answers
    // as well.
    EXPECT_LE(chosen->minAnswerCount, 2);

    const Json unjumble = *engine::JsonUtil::Parse(
        R"({"id": 2, "type": "unjumble", "data": {"unjumble": "words", "min_correct_answers": 500, "words": ["a", "b", "c"]}})");
    // Taking the new model destroys the first one, so chosen must not be used from here on.
    read = Read(unjumble);
    ASSERT_NE(read, nullptr) << failure;
    // Of the 500 demanded only three remain, one for each word.
    EXPECT_EQ(read->minAnswerCount, 3);
}

} // namespace
} // namespace pelluvia::test
