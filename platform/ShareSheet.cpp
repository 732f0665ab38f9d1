#include "platform/ShareSheet.h"

#include "platform/PlatformMessages.h"
#include "platform/TimeUtils.h"

#include "engine/io/FileSystem.h"

#include <cstdio>
#include <string>

namespace pelluvia
{
namespace
{

// "yyyyMMdd_HHmmss_mmm" of the engine clock's UTC time, so names sort by time.
std::string Stamp()
{
    const std::int64_t ms = TimeUtils::UtcMilliseconds();
    char millis[8];
    std::snprintf(millis, sizeof millis, "_%03d", static_cast<int>(ms % 1000));
    return TimeUtils::FormatUtc(ms, "%Y%m%d_%H%M%S") + millis;
}

} // namespace

std::filesystem::path ShareSheet::Folder()
{
    return engine::FileSystem::DataFolder() / "shared";
}

void ShareSheet::Open(std::string_view filePath, std::string_view text, std::string_view recipient,
                      std::string_view subject)
{
    const std::string stamp = Stamp();
    std::string failure;
    if (!filePath.empty())
    {
        const std::filesystem::path source(filePath);
        if (!engine::FileSystem::IsFile(source))
            failure = "no such file";
        else if (!engine::FileSystem::CopyFile(source, Folder() / (stamp + "_" + source.filename().string())))
            failure = "could not save the file";
    }
    if (failure.empty() && (!text.empty() || !recipient.empty() || !subject.empty()))
    {
        std::string note;
        if (!recipient.empty()) note += "To: " + std::string(recipient) + "\n";
        if (!subject.empty()) note += "Subject: " + std::string(subject) + "\n";
        if (!note.empty()) note += "\n";
        note += text;
        if (!engine::FileSystem::WriteText(Folder() / (stamp + "_share.txt"), note))
            failure = "could not save the text";
    }
    if (failure.empty())
        PlatformMessages::Post("PlatformAPIs", "shareURLCompleted", destination);
    else
        PlatformMessages::Post("PlatformAPIs", "shareURLError", failure);
}

} // namespace pelluvia
