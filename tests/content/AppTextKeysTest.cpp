// Data test of the sample app texts against the app's sources: every key the code looks up by a
// literal (Localization::Translate or ArrayTranslate, the screens' helpers that translate one of
// their arguments, the literal alone or as a branch of a conditional), every thumbnail alias
// ("tn_..."), and the keys the code builds at run time (listed below) have a text in every
// language of sample-content/app-texts.tsv, so no screen of the sample catalogue shows a raw
// key. The folders scanned are those of layers.txt.
#include "settings/AppTextsFormat.h"
#include "tests/support/SourceDir.h"

#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia::test
{
namespace
{

namespace fs = std::filesystem;

using ::test::SourceDir;

struct LookUp
{
    std::string key;
    bool isArray = false;
};

// The end of the string literal opening at `at` (one past its closing quote).
std::size_t LiteralEnd(std::string_view text, std::size_t at)
{
    for (std::size_t i = at + 1; i < text.size(); ++i)
    {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The text of a plain literal without escapes ("Key"); empty for anything else.
std::string PlainLiteral(std::string_view operand)
{
    operand = Trimmed(operand);
    if (operand.size() < 2 || operand.front() != '"' || LiteralEnd(operand, 0) != operand.size()) return {};
    const std::string_view inner = operand.substr(1, operand.size() - 2);
    return inner.find('\\') == std::string_view::npos ? std::string(inner) : std::string();
}

// The keys a call's first argument names: the literal itself, or the literal branches of a
// conditional. An argument joined with "+" builds its key at run time and names none.
std::vector<std::string> KeysOfArgument(std::string_view argument)
{
    std::vector<std::string_view> operands;
    std::size_t start = 0;
    int depth = 0;
    bool conditional = false;
    for (std::size_t i = 0; i < argument.size(); ++i)
    {
        const char c = argument[i];
        if (c == '"')
        {
            i = LiteralEnd(argument, i) - 1;
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (depth != 0) continue;
        if (c == '+') return {};
        if (c == ':' && i + 1 < argument.size() && argument[i + 1] == ':')
        {
            ++i;
            continue;
        }
        if (c == '?' || c == ':')
        {
            conditional = conditional || c == '?';
            operands.push_back(argument.substr(start, i - start));
            start = i + 1;
        }
    }
    operands.push_back(argument.substr(start));
    // The condition of a conditional names no key.
    if (conditional) operands.erase(operands.begin());
    std::vector<std::string> keys;
    for (const std::string_view operand : operands)
        if (std::string key = PlainLiteral(operand); !key.empty()) keys.push_back(std::move(key));
    return keys;
}

// A call that translates one of its arguments.
struct Translating
{
    std::string_view name;
    std::size_t argument = 0;
    bool isArray = false;
};

constexpr Translating translating[] = {
    {"Translate", 0, false},
    {"ArrayTranslate", 0, true},
    // Local wrappers of Translate.
    {"Translated", 0, false},
    {"Tr", 0, false},
    // The settings screen's label and button helpers.
    {"CreateLabel", 2, false},
    {"CreateButtonWithLabel", 1, false},
};

bool IsNamePart(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The argument `index` of the call whose "(" is at `open`; empty when it has fewer.
std::string_view ArgumentOf(std::string_view source, std::size_t open, std::size_t index)
{
    std::size_t begin = open + 1;
    std::size_t current = 0;
    for (std::size_t end = begin, depth = 0; end < source.size(); ++end)
    {
        const char c = source[end];
        if (c == '"')
        {
            end = LiteralEnd(source, end) - 1;
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        const bool closes = (c == ')' || c == ']' || c == '}') && depth-- == 0;
        if (closes || (c == ',' && depth == 0))
        {
            if (current == index) return source.substr(begin, end - begin);
            if (closes) return {};
            ++current;
            begin = end + 1;
        }
    }
    return {};
}

// Every look-up by a literal key in a source text.
std::vector<LookUp> LookUpsIn(std::string_view source)
{
    std::vector<LookUp> found;
    for (const Translating& call : translating)
        for (std::size_t at = source.find(call.name); at != std::string_view::npos;
             at = source.find(call.name, at + 1))
        {
            const std::size_t open = at + call.name.size();
            if ((at > 0 && IsNamePart(source[at - 1])) || open >= source.size() || source[open] != '(')
                continue;
            // The mini-game looks its words up in its own text table, not in the app's.
            if (source.substr(0, at).ends_with("LocalizationM::")) continue;
            for (std::string& key : KeysOfArgument(ArgumentOf(source, open, call.argument)))
                found.push_back({std::move(key), call.isArray});
        }
    // Thumbnail titles are looked up by their alias.
    for (std::size_t at = source.find("\"tn_"); at != std::string_view::npos;
         at = source.find("\"tn_", at + 1))
        if (std::string key = PlainLiteral(source.substr(at, LiteralEnd(source, at) - at)); !key.empty())
            found.push_back({std::move(key), false});
    return found;
}

// Functions that return the key their caller translates: every literal they return is a key.
constexpr std::pair<std::string_view, std::string_view> keyFunctions[] = {
    {"tasks/framework/HintsPanelView.cpp", "HintsPanelView::CaptionKey("},
};

// The literals returned between the function's name and the next function's closing brace at the
// start of a line.
void AddReturnedKeys(std::string_view file, std::string_view function,
                     std::map<std::string, std::string>& keys)
{
    const auto text = engine::FileSystem::ReadText(SourceDir() / file);
    ASSERT_TRUE(text) << file;
    const std::string_view source = *text;
    const std::size_t begin = source.find(function);
    ASSERT_NE(begin, std::string_view::npos) << function << " in " << file;
    const std::string_view body = source.substr(begin, source.find("\n}", begin) - begin);
    constexpr std::string_view returning = "return \"";
    for (std::size_t at = body.find(returning); at != std::string_view::npos;
         at = body.find(returning, at + 1))
    {
        const std::size_t quote = at + returning.size() - 1;
        if (std::string key = PlainLiteral(body.substr(quote, LiteralEnd(body, quote) - quote)); !key.empty())
            keys.emplace(std::move(key), std::string(file));
    }
}

// Keys the code builds at run time, with where: the difficulty levels' descriptions, the
// achievements' texts ("achevements_" + the key of the achievement's row) and the keys that
// functions return to their callers.
std::map<std::string, std::string> RunTimeKeys()
{
    std::map<std::string, std::string> keys;
    for (const auto& [file, function] : keyFunctions)
        AddReturnedKeys(file, function, keys);
    for (int level = 0; level < 5; ++level)
        keys.emplace("Level" + std::to_string(level) + "Info", "home/DifficultySelector.cpp");
    const std::string rows = "scores/AchievementsHandler.cpp";
    const auto text = engine::FileSystem::ReadText(SourceDir() / rows);
    EXPECT_TRUE(text) << rows;
    const std::string_view source = text ? std::string_view(*text) : std::string_view();
    for (std::size_t at = source.find("{Ids::"); at != std::string_view::npos;
         at = source.find("{Ids::", at + 1))
    {
        const std::size_t quote = source.find('"', at);
        if (quote == std::string_view::npos || source.find(',', at) > quote) continue;
        if (std::string key = PlainLiteral(source.substr(quote, LiteralEnd(source, quote) - quote));
            !key.empty())
            keys.emplace("achevements_" + key, rows);
    }
    EXPECT_GT(keys.size(), 5u) << "no achievement rows found in " << rows;
    return keys;
}

// The app's source folders, as layers.txt lists them.
std::vector<fs::path> SourceFolders()
{
    std::vector<fs::path> folders;
    const auto layers = engine::FileSystem::ReadText(SourceDir() / "layers.txt");
    EXPECT_TRUE(layers) << "missing layers.txt";
    std::istringstream lines(layers.value_or(""));
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty() || line.front() == '#') continue;
        std::replace(line.begin(), line.end(), '+', ' ');
        std::istringstream names(line);
        for (std::string name; names >> name;)
            folders.push_back(SourceDir() / name);
    }
    return folders;
}

TEST(AppTextKeysTest, FindsTheLiteralKeysOfALookUp)
{
    struct Case
    {
        std::string_view source;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {R"(Localization::Translate("Start"))", {"Start"}},
        {R"(Localization::Translate("Language", code))", {"Language"}},
        {R"(Localization::Translate(isDone ? "LessonFinished" : "LessonNotFinished"))",
         {"LessonFinished", "LessonNotFinished"}},
        {R"(Localization::Translate(a ? std::string_view(AppConfig::doneText) : "Oops"))", {"Oops"}},
        {R"(Localization::Translate(Key(a, "x")) + Localization::Translate("Send"))", {"Send"}},
        {R"(Localization::Translate("Level" + std::to_string(level) + "Info"))", {}},
        {R"(Localization::Translate(textKey, "en"))", {}},
        {R"src(Localization::Translate("a, (b)"))src", {"a, (b)"}},
        {R"(Localization::ArrayTranslate("InfoLessonsText"))", {"InfoLessonsText"}},
        {R"(CreateLabel(buttons, "SoundLabel", "Sound", labelBox, {-x, y, -10.0f}))", {"Sound"}},
        {R"(CreateButtonWithLabel(ButtonTypes::Notify, "Notify", lpos, [this](const std::string&) {}))",
         {"Notify"}},
        {R"(Tr(link.isNewLessons ? "NewLessonsRelease" : "FollowTheLink") + GetStr("x"))",
         {"NewLessonsRelease", "FollowTheLink"}},
        {R"(key = isResult ? "tn_result" : "tn_first_screen";)", {"tn_result", "tn_first_screen"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.source));
        std::vector<std::string> keys;
        for (const LookUp& lookUp : LookUpsIn(c.source))
            keys.push_back(lookUp.key);
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(AppTextKeysTest, EveryLiteralKeyOfTheCodeHasATextInEveryLanguage)
{
    const auto source = engine::FileSystem::ReadText(SourceDir() / "sample-content" / "app-texts.tsv");
    ASSERT_TRUE(source);
    AppTextsFormat::Tables tables;
    AppTextsFormat::ArrayTables arrays;
    AppTextsFormat::Tags tags;
    std::string error;
    ASSERT_TRUE(AppTextsFormat::Read(*source, tables, arrays, tags, error)) << error;
    ASSERT_TRUE(tables.contains("en"));
    ASSERT_TRUE(tables.contains("ru"));

    // Key -> the first file that looks it up.
    std::map<std::string, std::string> plainKeys;
    std::map<std::string, std::string> arrayKeys;
    for (const fs::path& folder : SourceFolders())
    {
        // A layer may list a folder that holds no sources yet.
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            const auto text = engine::FileSystem::ReadText(entry.path());
            ASSERT_TRUE(text) << entry.path();
            const std::string file = fs::relative(entry.path(), SourceDir()).string();
            for (const LookUp& lookUp : LookUpsIn(*text))
                (lookUp.isArray ? arrayKeys : plainKeys).emplace(lookUp.key, file);
        }
    }
    EXPECT_FALSE(plainKeys.empty());
    EXPECT_FALSE(arrayKeys.empty());
    plainKeys.merge(RunTimeKeys());

    for (const auto& [language, table] : tables)
    {
        SCOPED_TRACE(language);
        for (const auto& [key, file] : plainKeys)
        {
            const auto text = table.find(key);
            EXPECT_TRUE(text != table.end() && !text->second.empty())
                << key << " (looked up in " << file << ")";
        }
        for (const auto& [key, file] : arrayKeys)
        {
            const auto lines = arrays[language].find(key);
            EXPECT_TRUE(lines != arrays[language].end() && !lines->second.empty())
                << key << " (looked up in " << file << ")";
        }
    }
}

} // namespace
} // namespace pelluvia::test
