/*
 * Feeds documents over the size limit, numbers outside the range of an int and a leftover
 * temporary file to the lesson code, and checks that they are refused while the nearest acceptable
 * input gets through. Large inputs come from helpers that write them to a temporary folder, and
 * ReadInput turns them back into text; the others are literals. The looped cases clear the shared
 * log first, so a warning count belongs to one case alone.
 */
#include "content/Lesson.h"
#include "content/LessonResult.h"

#include "tests/content/ContentTest.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/io/DocumentLimit.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

using engine::DocumentLimit;
using engine::JsonUtil;
using engine::LogLevel;
using Depth = Lesson::TaskParsing;

// Hostile inputs are written here, never in the data folder.
class HostileContentInputsTest : public ContentTest
{
protected:
    // A file that cannot be read gives an empty string, not a failure, so a caller has to make
    // sure that it really got the input it meant to test.
    std::string ReadInput(const std::filesystem::path& file)
    {
        const auto bytes = engine::FileSystem::ReadBytes(file).value_or(std::vector<std::uint8_t>{});
        return std::string(bytes.begin(), bytes.end());
    }

    // The jsonPath set here doubles as the text that the tests search for in the warnings.
    std::shared_ptr<Lesson> NewLesson()
    {
        auto lesson = std::make_shared<Lesson>();
        lesson->number = 12;
        lesson->language = "en";
        lesson->jsonPath = "/lessons/json/12.json";
        lesson->InitAssetsMetaIfNeeded();
        return lesson;
    }

    engine::ScopedTempFolder inputs{"pelluvia-hostile-content"};
};

// A valid lesson document padded with spaces to exactly `bytes`.
std::string PaddedLessonDocument(std::size_t bytes)
{
    // JSON allows whitespace after the root value, so the padding changes the size and not the
    // meaning. `bytes` must not be smaller than this literal, or resize would cut the document.
    std::string text = R"({"number": 12, "title": "Padded", "tasks": []})";
    text.resize(bytes, ' ');
    return text;
}

TEST_F(HostileContentInputsTest, DocumentsOverTheLimitAreRefusedWithAWarning)
{
    const std::string catalogue =
        ReadInput(::test::WriteHugeTitleJson(inputs.Path(), ::test::HugeTitleDocument::Catalogue));
    const std::string document =
        ReadInput(::test::WriteHugeTitleJson(inputs.Path(), ::test::HugeTitleDocument::Lesson));
    // Stops the test if an input came back empty or too small, since the refusals below would then
    // prove nothing about the limit.
    ASSERT_GT(catalogue.size(), DocumentLimit::maxBytes);
    ASSERT_GT(document.size(), DocumentLimit::maxBytes);

    {
        SCOPED_TRACE("64 MiB catalogue");
        log.Clear();
        std::optional<engine::Json> parsed;
        EXPECT_FALSE(Lesson::ParseJsonString(catalogue, parsed, "hostile catalogue"));
        EXPECT_FALSE(parsed.has_value());
        EXPECT_EQ(log.Count(LogLevel::Warning, "hostile catalogue"), 1);
    }
    // The limit is inclusive: maxBytes is accepted, maxBytes + 1 is not.
    const struct
    {
        const char* name;
        std::string text;
        bool tolerated;
    } cases[] = {
        {"64 MiB lesson document", document, false},
        {"one byte over", PaddedLessonDocument(DocumentLimit::maxBytes + 1), false},
        {"at the limit", PaddedLessonDocument(DocumentLimit::maxBytes), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        const auto lesson = NewLesson();
        EXPECT_EQ(lesson->UpdateFromJson(c.text, Depth::NoTaskParsing), c.tolerated);
        // The title tells whether the document was applied, as NewLesson leaves it unset.
        EXPECT_EQ(lesson->title == u"Padded", c.tolerated);
        EXPECT_EQ(log.Count(LogLevel::Warning, lesson->jsonPath), c.tolerated ? 0 : 1);
    }
}

TEST_F(HostileContentInputsTest, NumbersBeyondAnIntAreReadErrorsNotZero)
{
    const std::string oversized = ReadInput(::test::WriteOversizedNumbersLesson(inputs.Path()));
    // With a 32-bit int, 2147483648 is one above the largest value and -2147483649 one below the
    // smallest. When both numbers are out of range, the lesson number is the one expected in the
    // log.
    const struct
    {
        const char* name;
        std::string text;
        const char* warning; // "" when tolerated
    } cases[] = {
        {"both beyond", oversized, "the lesson number 2147483648"},
        {"lesson number beyond",
         R"({"number": 2147483648, "title": "N", "tasks": [{"id": 5, "type": "dummy"}]})",
         "the lesson number 2147483648"},
        {"task id beyond", R"({"number": 12, "title": "N", "tasks": [{"id": 2147483648, "type": "dummy"}]})",
         "the task id 2147483648"},
        {"below the int range", R"({"number": -2147483649, "title": "N", "tasks": []})",
         "the lesson number -2147483649"},
        {"the largest int",
         R"({"number": 2147483647, "title": "N", "tasks": [{"id": 2147483647, "type": "dummy"}]})", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        const auto lesson = NewLesson();
        const bool tolerated = std::string(c.warning).empty();
        // The task id case is refused at this depth too, so ids are range-checked even without
        // task parsing.
        EXPECT_EQ(lesson->UpdateFromJson(c.text, Depth::NoTaskParsing), tolerated);
        if (!tolerated)
        {
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
            EXPECT_EQ(log.Count(LogLevel::Warning, lesson->jsonPath), 1);
            // The refused texts carry a title, so an empty one shows that nothing was half
            // applied.
            EXPECT_TRUE(lesson->title.empty());
        }
    }
}

TEST_F(HostileContentInputsTest, CatalogueEntriesWithANumberBeyondAnIntAreLeftOut)
{
    const struct
    {
        // Spliced in without quotes, so the parser sees a number; 1e12 covers the exponent form.
        const char* number;
        bool tolerated;
    } cases[] = {
        {"2147483648", false},
        {"-2147483649", false},
        {"1e12", false},
        {"2147483647", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        log.Clear();
        const auto entry =
            JsonUtil::Parse(std::string(R"({"number": )") + c.number + R"(, "url": "/lessons/json/x.json"})");
        ASSERT_TRUE(entry.has_value());
        const auto lesson = Lesson::CreateALessonFromJson("en", *entry, "/lessons/icons/128/");
        EXPECT_EQ(lesson != nullptr, c.tolerated);
        if (lesson)
        {
            EXPECT_EQ(lesson->number, 2147483647);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, "does not fit an int"), c.tolerated ? 0 : 1);
    }
}

// An interrupted save leaves only its temporary: that is no result of the child's.
TEST_F(HostileContentInputsTest, ALeftoverTemporaryIsNoResultFile)
{
    const std::string folder = LessonResult::GetStoragePathByLanguage("en");
    // The folder now exists and holds a file, so a check for mere presence would be fooled.
    WriteData(folder + "/.lesson-7.json.tmp-0123456789abcdef", R"({"number": 7)");
    EXPECT_FALSE(LessonResult::IsAtLeastOneResultFileExists("en"));
    WriteData(folder + "/lesson-7.json", R"({"number": 7, "score": 2})");
    EXPECT_TRUE(LessonResult::IsAtLeastOneResultFileExists("en"));
}

} // namespace
} // namespace pelluvia::test
