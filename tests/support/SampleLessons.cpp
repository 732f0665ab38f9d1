/*
 * Reads the sample catalogue and the lesson documents with regular expressions rather than a JSON
 * parser, so both functions rest on how those files are written. PreloadedSampleLessonNumbers
 * gathers the lessons marked as not preloaded, then filters the catalogue's list by them.
 */
#include "tests/support/SampleLessons.h"

#include "tests/support/SourceDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace test
{
namespace
{

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::vector<int> SampleLessonNumbers()
{
    std::vector<int> numbers;
    // A named string, because the match below only points into it.
    const std::string config = ReadAll(SourceDir() / "sample-content" / "content.json");
    std::smatch list;
    // The capture ends at the first closing bracket, so the list must hold plain numbers:
    // "lessons": [3, 1, 12] gives 3, 1, 12. An unreadable file reads as "" and gives no lessons.
    if (!std::regex_search(config, list, std::regex(R"re("lessons"\s*:\s*\[([^\]]*)\])re"))) return numbers;
    const std::string entries = list[1];
    const std::regex number(R"(\d+)");
    for (auto it = std::sregex_iterator(entries.begin(), entries.end(), number); it != std::sregex_iterator();
         ++it)
        numbers.push_back(std::stoi(it->str()));
    return numbers;
}

std::vector<int> PreloadedSampleLessonNumbers()
{
    std::vector<int> preloaded;
    const std::regex number(R"re("number"\s*:\s*(\d+))re");
    const std::regex notPreloaded(R"re("preloaded"\s*:\s*false)re");
    std::vector<int> fromServerOnly;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "sample-content" / "lessons"))
    {
        if (entry.path().extension() != ".json") continue;
        const std::string document = ReadAll(entry.path());
        // The lesson's own number is the document's first.
        if (std::smatch found;
            std::regex_search(document, found, number) && std::regex_search(document, notPreloaded))
            fromServerOnly.push_back(std::stoi(found[1]));
    }
    // Directory order is unspecified, so the result follows the catalogue instead.
    for (const int lesson : SampleLessonNumbers())
        if (std::find(fromServerOnly.begin(), fromServerOnly.end(), lesson) == fromServerOnly.end())
            preloaded.push_back(lesson);
    return preloaded;
}

} // namespace test
