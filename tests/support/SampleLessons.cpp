#include "tests/support/SampleLessons.h"

#include "tests/support/SourceDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace test
{

std::vector<int> SampleLessonNumbers()
{
    std::vector<int> numbers;
    const std::regex number(R"re("number"\s*:\s*(\d+))re");
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "sample-content" / "lessons"))
    {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string document = text.str();
        // The lesson's own number is the document's first.
        if (std::smatch found; std::regex_search(document, found, number))
            numbers.push_back(std::stoi(found[1]));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace test
