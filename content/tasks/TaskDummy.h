#pragma once

#include "content/tasks/TaskWithResult.h"

#include <map>
#include <string>
#include <string_view>

namespace pelluvia
{

// The model of "dummy" tasks: tables of named files (texts, audio, pictures, binaries) for
// screens built elsewhere. The first entry of a key wins.
class TaskDummy : public TaskWithResult
{
public:
    enum class FileTypes
    {
        text = 0,
        audio = 1,
        image = 2,
        bynary = 3,
    };
    using FileTable = std::map<std::string, std::string, std::less<>>;

    bool UpdateFromJson(const engine::Json& node) override;

    // The value of that key in the table of that kind; empty when absent.
    std::string GetFileByKey(FileTypes kind, std::string_view key) const;
    // The whole table of that kind; nullptr for a kind without a table.
    const FileTable* GetFilesByType(FileTypes kind) const;

    // Texts are preprocessed and kept as UTF-8.
    FileTable dummyTexts;
    FileTable dummyAudios;
    FileTable dummyImages;
    FileTable dummyBynaries;
};

} // namespace pelluvia
