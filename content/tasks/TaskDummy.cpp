/*
 * Sorts the entries of "files" into four tables by their "type", and answers lookups by kind and
 * key. The task asks for no answers, so its star count is set to zero.
 */
#include "content/tasks/TaskDummy.h"

#include "content/tasks/TaskJson.h"

#include "engine/text/Utf.h"

namespace pelluvia
{

using engine::JsonUtil;

bool TaskDummy::UpdateFromJson(const engine::Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    // Without "data" the reading still succeeds, with nothing added to the tables.
    if (!TaskJson::Present(node, "data")) return true;
    const engine::Json& data = TaskJson::At(node, "data");
    if (const engine::Json* files = JsonUtil::GetArray(data, "files"))
    {
        for (const engine::Json& entry : *files)
        {
            // Entries without a type are skipped, and so are those of a type not listed below.
            if (!TaskJson::Present(entry, "type")) continue;
            const std::string kind = JsonUtil::GetString(entry, "type");
            const std::string key = JsonUtil::GetString(entry, "key");
            if (kind == "text")
                dummyTexts.try_emplace(key, engine::Utf::ToUtf8(TaskJson::Preprocessed(entry, "text")));
            else if (kind == "audio")
                dummyAudios.try_emplace(key, JsonUtil::GetString(entry, "audio"));
            else if (kind == "image")
                dummyImages.try_emplace(key, JsonUtil::GetString(entry, "image"));
            else if (kind == "binary")
                dummyBynaries.try_emplace(key, JsonUtil::GetString(entry, "binary_file_url"));
        }
    }
    isDoneButtonStarsAlwaysCorrect = true;
    SetAnswerStarsCount(0);
    return true;
}

std::string TaskDummy::GetFileByKey(FileTypes kind, std::string_view key) const
{
    const FileTable* table = GetFilesByType(kind);
    if (!table) return {};
    // The table's std::less<> comparator lets find take the string_view without building a string.
    const auto entry = table->find(key);
    return entry == table->end() ? std::string() : entry->second;
}

const TaskDummy::FileTable* TaskDummy::GetFilesByType(FileTypes kind) const
{
    switch (kind)
    {
    case FileTypes::text:
        return &dummyTexts;
    case FileTypes::audio:
        return &dummyAudios;
    case FileTypes::image:
        return &dummyImages;
    case FileTypes::bynary:
        return &dummyBynaries;
    }
    // Reached only by a value outside the enum; GetFileByKey turns this null into an empty string.
    return nullptr;
}

} // namespace pelluvia
