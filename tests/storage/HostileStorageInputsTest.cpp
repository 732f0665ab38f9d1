/*
 * Checks how the storage layer meets bad input: oversized alphabet documents, undecodable pictures
 * and a server without a usable ZIP copy. Each test runs a table of cases, clears the log before
 * the call and then compares the result with the messages logged. The first two also list the data
 * folder before and after, since the calls may not change which files it holds. The last starts a
 * download from the test server and waits for its callback.
 */
#include "StorageFixture.h"

#include "tests/support/HostileInputs.h"
#include "tests/support/ScopedTempFolder.h"

#include "storage/Alphabet.h"

#include "engine/io/DocumentLimit.h"
#include "engine/render/ImageCodec.h"

#include <set>
#include <string>

namespace
{

using engine::DocumentLimit;
using engine::LogLevel;
using pelluvia::Alphabet;
using pelluvia::DownloadScript;
using pelluvia::Storage;
using test::ImageFormat;
using Fault = test::TestServer::Fault;

// Hostile inputs are written here, never in the data folder or the server's tree.
class HostileStorageInputsTest : public test::StorageFixture
{
protected:
    std::vector<std::uint8_t> ReadInput(const std::filesystem::path& file)
    {
        // Holds the helpers to the rule above: one that wrote outside `inputs` fails the test
        // here.
        EXPECT_EQ(file.parent_path(), inputs.Path());
        return engine::FileSystem::ReadBytes(file).value_or(std::vector<std::uint8_t>{});
    }

    // The data folder's files, the preference store's own aside.
    std::set<std::string> DataFiles() const
    {
        // A folder that cannot be listed counts as empty, and the set makes two listings
        // comparable whatever order they were read in.
        std::set<std::string> names;
        for (const auto& file : engine::FileSystem::ListFilesRecursive(folder / "data")
                                    .value_or(std::vector<std::filesystem::path>{}))
            names.insert(file.string());
        return names;
    }

    engine::ScopedTempFolder inputs{"pelluvia-hostile-storage"};
};

// Builds a valid alphabet of exactly `bytes` bytes by stretching the `pad` string. The fixed parts
// take 8 and 36 bytes, so a request for 50 gets 6 filler letters. `bytes` must be at least 44,
// because the subtraction is unsigned and would wrap.
std::string AlphabetDocument(std::uint64_t bytes)
{
    const std::string prefix = R"({"pad":")";
    const std::string suffix = R"(","letters":[{"id":1,"letter":"a"}]})";
    return prefix + std::string(static_cast<std::size_t>(bytes) - prefix.size() - suffix.size(), 'a') +
           suffix;
}

TEST_F(HostileStorageInputsTest, AlphabetDocumentsOverTheLimitAreRefusedUnparsed)
{
    const auto lesson = ReadInput(test::WriteHugeTitleJson(inputs.Path(), test::HugeTitleDocument::Lesson));
    const struct
    {
        const char* name;
        std::string text;
        bool tolerated;
    } cases[] = {
        {"a 64 MiB lesson", std::string(lesson.begin(), lesson.end()), false},
        {"one byte over", AlphabetDocument(DocumentLimit::maxBytes + 1), false},
        {"at the limit", AlphabetDocument(DocumentLimit::maxBytes), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new alphabet for each case, so the letter count below comes from this document alone.
        Alphabet alphabet("en");
        const std::set<std::string> before = DataFiles();
        log.Clear();
        EXPECT_EQ(alphabet.UpdateFromJson(c.text), c.tolerated);
        EXPECT_EQ(alphabet.UpdatedFromJson(), c.tolerated);
        EXPECT_EQ(alphabet.letters.size(), c.tolerated ? 1u : 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Refused the document"), c.tolerated ? 0 : 1);
        if (!c.tolerated)
        {
            // With a single problem in the log, this match and the one above are the same line:
            // the refusal itself names the path.
            EXPECT_EQ(log.Count(LogLevel::Warning, Storage::GetAlphabetJsonPath("en")), 1);
            // Refused before the parser: its "not JSON" warning never comes.
            EXPECT_EQ(log.Problems().size(), 1u);
        }
        // Even an accepted document adds no file: the update shows in the alphabet object.
        EXPECT_EQ(DataFiles(), before);
    }
}

TEST_F(HostileStorageInputsTest, PicturesThatFailToDecodeAreToleratedWithAWarningNamingThem)
{
    // 52 and 53 bytes sit on either side of the size from which a decode is tried, in both
    // formats.
    const struct
    {
        ImageFormat format;
        std::size_t bytes;
        int side; // of the texture that stands in: 1 without a decode, 8 for the failure picture
    } cases[] = {
        {ImageFormat::Png, 10, 1},   {ImageFormat::Png, 52, 1},    {ImageFormat::Png, 53, 8},
        {ImageFormat::Png, 4096, 8}, {ImageFormat::Jpeg, 10, 1},   {ImageFormat::Jpeg, 52, 1},
        {ImageFormat::Jpeg, 53, 8},  {ImageFormat::Jpeg, 4096, 8},
    };
    for (const auto& c : cases)
    {
        const auto file = test::WriteUndecodableImage(inputs.Path(), c.format, c.bytes);
        SCOPED_TRACE(file.filename().string());
        const auto bytes = ReadInput(file);
        ASSERT_EQ(bytes.size(), c.bytes);
        // The picture's bytes are passed in directly. The path serves to name it in the warning,
        // and the test writes nothing there.
        const std::string path = "/lessons/images/" + file.filename().string();
        const std::set<std::string> before = DataFiles();
        log.Clear();
        const auto texture = Storage::GetTextureFromByte(bytes, path);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.side);
        EXPECT_EQ(texture->Height(), c.side);
        EXPECT_EQ(log.Count(LogLevel::Warning, path), 1);
        EXPECT_EQ(DataFiles(), before);
    }
}

// A document without a ZIP copy is the common case: the 404 of the ZIP form is information,
// while any other failure of it is still reported.
TEST_F(HostileStorageInputsTest, AMissingZipCopyIsInformationOnly)
{
    server->SetFile("/api/v6/plain.json", "{\"plain\":1}");
    server->SetFile("/api/v6/broken.json", "{\"broken\":1}");
    // Just the ZIP form fails, with a server error; the plain document is still there to fall back
    // on.
    server->Script("/api/v6/broken.json.zip", Fault::ServerError);
    const struct
    {
        const char* path;
        bool expected; // a miss, not a failure
    } cases[] = {
        {"/api/v6/plain.json", true},
        {"/api/v6/broken.json", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        log.Clear();
        std::optional<std::string> text;
        // Kept apart from `text`, since a callback without a value is also an answer.
        bool called = false;
        DownloadScript::InstantiateDownload(2)->StartDownloadStringAsZip(
            Storage::GetUrlFromPath(c.path, "http", server->Host()), "", false,
            [&](auto value)
            {
                called = true;
                text = std::move(value);
            });
        ASSERT_TRUE(RunUntil([&] { return called; }));
        // Either way the plain document arrives in the end, whatever became of the ZIP form.
        EXPECT_TRUE(text.has_value());
        EXPECT_EQ(log.Count(LogLevel::Log, "No ZIP copy at"), c.expected ? 1 : 0);
        EXPECT_EQ(log.Containing("Failed to download").size(), c.expected ? 0u : 1u);
        // The storage layer adds no problem of its own, and the HTTP client logs the expected
        // 404 at info: only the server error is a problem.
        const auto problems = log.Problems();
        if (c.expected)
        {
            // The streamed message is evaluated only when the check fails, which is when the list
            // has a front element.
            EXPECT_TRUE(problems.empty()) << problems.front();
            EXPECT_EQ(log.Count(LogLevel::Log, "HTTP GET "), 1);
        }
        else
        {
            // Ends the test on an empty list, where front() below would be undefined.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_TRUE(problems.front().starts_with("HTTP GET ")) << problems.front();
        }
    }
}

} // namespace
