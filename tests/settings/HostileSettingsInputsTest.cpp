#include "tests/app/ServicesFixture.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/ScopedTempFolder.h"

#include "settings/AppTextsFormat.h"
#include "settings/Features.h"
#include "settings/Localization.h"

#include "engine/io/DocumentLimit.h"
#include "engine/io/FileSystem.h"

#include <functional>
#include <set>
#include <string>

namespace pelluvia::test
{
namespace
{

using engine::DocumentLimit;
using engine::LogLevel;

// The warning of a document refused for its size.
constexpr std::string_view sizeWarning = "Refused the document";

// `prefix` + a run of "a" + `suffix`, exactly `bytes` long.
std::string Padded(std::string_view prefix, std::string_view suffix, std::uint64_t bytes)
{
    std::string text(prefix);
    text.append(static_cast<std::size_t>(bytes) - prefix.size() - suffix.size(), 'a');
    text.append(suffix);
    return text;
}

std::string FeatureDocument(std::uint64_t bytes)
{
    return Padded(R"({"data":{"strings":{"pad":")", R"("}}})", bytes);
}

std::string LanguagesDocument(std::uint64_t bytes)
{
    return Padded(R"({"pad":")",
                  R"(","languages":[{"name":"en","locales":[{"name":"en-us","client_name":"en-us",)"
                  R"("client_short_name":"en"}]}]})",
                  bytes);
}

// Hostile inputs are written here, never in the data folder.
class HostileSettingsInputsTest : public ServicesTest
{
protected:
    std::string ReadInput(const std::filesystem::path& file)
    {
        EXPECT_EQ(file.parent_path(), inputs.Path());
        return engine::FileSystem::ReadText(file).value_or("");
    }

    // The data folder's files, the preference store's own aside.
    static std::set<std::string> DataFiles()
    {
        std::set<std::string> names;
        for (const auto& file : engine::FileSystem::ListFilesRecursive(engine::FileSystem::DataFolder())
                                    .value_or(std::vector<std::filesystem::path>{}))
            if (!file.filename().string().starts_with("prefs")) names.insert(file.string());
        return names;
    }

    engine::ScopedTempFolder inputs{"pelluvia-hostile-settings"};
};

TEST_F(HostileSettingsInputsTest, DocumentsOverTheLimitAreRefusedUnparsed)
{
    const std::string catalogue =
        ReadInput(::test::WriteHugeTitleJson(inputs.Path(), ::test::HugeTitleDocument::Catalogue));
    const std::string lesson =
        ReadInput(::test::WriteHugeTitleJson(inputs.Path(), ::test::HugeTitleDocument::Lesson));
    const auto readFeatures = [](std::string_view text) { return Features::UpdateFromJson(text); };
    const auto readLanguages = [](std::string_view text)
    { return Localization::UpdateLangugesJson(text, false); };
    const struct
    {
        const char* name;
        std::function<bool(std::string_view)> read;
        std::string text;
        bool tolerated;
        const char* warningNames; // the document the size warning names; none when tolerated
    } cases[] = {
        {"feature document: a 64 MiB catalogue", readFeatures, catalogue, false, "additional_data.json"},
        {"feature document one byte over", readFeatures, FeatureDocument(DocumentLimit::maxBytes + 1), false,
         "additional_data.json"},
        {"feature document at the limit", readFeatures, FeatureDocument(DocumentLimit::maxBytes), true,
         nullptr},
        {"languages: a 64 MiB lesson", readLanguages, lesson, false, "languages.json"},
        {"languages one byte over", readLanguages, LanguagesDocument(DocumentLimit::maxBytes + 1), false,
         "languages.json"},
        {"languages at the limit", readLanguages, LanguagesDocument(DocumentLimit::maxBytes), true, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Features::ResetForTests();
        Localization::ResetForTests();
        const std::set<std::string> before = DataFiles();
        log.Clear();
        EXPECT_EQ(c.read(c.text), c.tolerated);
        if (c.tolerated)
        {
            EXPECT_EQ(log.Count(LogLevel::Warning, sizeWarning), 0);
            continue;
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, sizeWarning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warningNames), 1);
        // Refused before the parser: no parse error is logged and nothing was applied or stored.
        EXPECT_EQ(log.Problems().size(), 1u);
        EXPECT_TRUE(Features::strings.empty());
        EXPECT_FALSE(Localization::IsLanguagesInit());
        EXPECT_EQ(DataFiles(), before);
    }
}

// A table of `columns` header cells: the key column and languages "l1", "l2", ...
std::string TableOfColumns(int columns)
{
    std::string header(AppTextsFormat::headerKey), row = "OK";
    for (int i = 1; i < columns; ++i)
    {
        header += "\tl" + std::to_string(i);
        row += "\tok";
    }
    return header + "\n" + row + "\n";
}

TEST_F(HostileSettingsInputsTest, TextTablesWiderThanTheLimitAreRefusedAtTheHeader)
{
    const std::string wide = ReadInput(::test::WriteWideAppTexts(inputs.Path()));
    const struct
    {
        const char* name;
        std::string text;
        bool tolerated;
    } cases[] = {
        {"200,000 columns", wide, false},
        {"65 columns", TableOfColumns(65), false},
        {"64 columns", TableOfColumns(64), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AppTextsFormat::Tables tables;
        AppTextsFormat::ArrayTables arrays;
        AppTextsFormat::Tags tags;
        std::string error;
        EXPECT_EQ(AppTextsFormat::Read(c.text, tables, arrays, tags, error), c.tolerated);
        if (c.tolerated)
        {
            EXPECT_EQ(tables.size(), AppTextsFormat::maxColumns - 1);
            EXPECT_EQ(tables["l63"]["OK"], "ok");
            EXPECT_TRUE(error.empty());
        }
        else
        {
            // No language table is made for a refused header.
            EXPECT_TRUE(tables.empty());
            EXPECT_TRUE(arrays.empty());
            EXPECT_NE(error.find("more than 64"), std::string::npos) << error;
        }

        // Through the loader: a refusal is a warning and leaves no table.
        const std::set<std::string> before = DataFiles();
        log.Clear();
        EXPECT_EQ(Localization::InitByLg("", c.text), c.tolerated);
        EXPECT_EQ(log.Count(LogLevel::Warning, "more than 64"), c.tolerated ? 0 : 1);
        EXPECT_EQ(Localization::translations->size(), c.tolerated ? AppTextsFormat::maxColumns - 1 : 0u);
        EXPECT_EQ(DataFiles(), before);
    }
}

// Rows are read one at a time and cut into the header's cells: cells past the header are left
// unread and change nothing, and a wide or endless body costs no list of its own.
TEST_F(HostileSettingsInputsTest, RowsWiderThanTheHeaderKeepTheirHeadersCells)
{
    std::string wideRow = "OK\tok\tок";
    for (int i = 0; i < 200000; ++i)
        wideRow += "\tx";
    const std::string text = std::string(AppTextsFormat::headerKey) + "\ten\tru\r\n" + wideRow + "\r\n" +
                             std::string(100000, '\n') + "Yes\tyes\tда";
    AppTextsFormat::Tables tables;
    AppTextsFormat::ArrayTables arrays;
    AppTextsFormat::Tags tags;
    std::string error;
    ASSERT_TRUE(AppTextsFormat::Read(text, tables, arrays, tags, error)) << error;
    EXPECT_EQ(tables["en"]["OK"], "ok");
    EXPECT_EQ(tables["ru"]["OK"], "ок");
    EXPECT_EQ(tables["ru"]["Yes"], "да");
    EXPECT_EQ(tables.size(), 2u);
}

} // namespace
} // namespace pelluvia::test
