#pragma once

#include <filesystem>
#include <string_view>

namespace pelluvia
{

// The desktop stand-in of the platform's share sheet: what would be shared is saved into the
// data folder's "shared" folder instead (the file copied under a time-stamped name, and the
// text, with recipient and subject when given, as a ".txt" note beside it). The outcome is
// answered as the platform answers it, one frame later, by a message to "PlatformAPIs":
// "shareURLCompleted" with the destination "shared_folder", or "shareURLError" with the reason.
// Main thread only; nothing here runs another program.
class ShareSheet final
{
public:
    ShareSheet() = delete;

    static constexpr std::string_view destination = "shared_folder";

    // filePath (absolute, "" for none), text, recipient ("" for none), subject ("" for none).
    static void Open(std::string_view filePath, std::string_view text, std::string_view recipient,
                     std::string_view subject);
    // The data folder's "shared" folder.
    static std::filesystem::path Folder();
};

} // namespace pelluvia
