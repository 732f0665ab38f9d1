#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The built server tree (content-build/server) and the Last-Modified times of its files
// (content-build/last-modified.json, epoch seconds by server path). Read-only after Load.
class ContentTree final
{
public:
    struct File
    {
        std::filesystem::path path;
        // Epoch seconds: the build's timestamp, else the file's own write time.
        std::int64_t lastModified = 0;
    };

    // `folder` holds "server/" and "last-modified.json"; false when "server/" is missing.
    // A missing or broken timestamp list only loses the build's times.
    bool Load(const std::filesystem::path& folder);

    // The file a request path names, as a real server would: the path exactly (a ".zip"
    // variant only when it was built), never outside the tree, never a folder. A development
    // server ("/api/dev/...") is answered from the published tree, its catalogue without a
    // level from level 1.
    std::optional<File> Find(std::string_view requestPath) const;

    static std::string MapDevPath(std::string_view requestPath);

private:
    std::filesystem::path root;
    std::map<std::string, std::int64_t, std::less<>> lastModified;
};

} // namespace pelluvia
