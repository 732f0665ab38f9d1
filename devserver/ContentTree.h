#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The built server tree (content-build/server) and the Last-Modified times of its files
// (content-build/last-modified.json, epoch seconds by server path). Read-only after Load.
class ContentTree final
{
public:
    struct File
    {
        // The file; for a file served out of an archive, that archive.
        std::filesystem::path path;
        // Epoch seconds: the build's timestamp, else the file's own write time (the
        // archive's for an archived file).
        std::int64_t lastModified = 0;
        // The entry's name inside `path` when the file lies only in an archive of its folder;
        // empty for a file of its own.
        std::string entry;
    };

    // `folder` holds "server/" and "last-modified.json"; false when "server/" is missing.
    // A missing or broken timestamp list only loses the build's times.
    bool Load(const std::filesystem::path& folder);

    // The file a request path names, as a real server would: the path exactly (a ".zip"
    // variant only when it was built), never outside the tree, never a folder. The build packs
    // a lesson's single media files (an audio file, a picture) only into the archives of their
    // folder, so a path that is no file is looked up there: the entry of that exact name in an
    // archive of the path's own folder. A development server ("/api/dev/...") is answered from
    // the published tree, its catalogue without a level from level 1.
    std::optional<File> Find(std::string_view requestPath) const;
    // The bytes of a found file (its entry for an archived one); nullopt, logged, when
    // unreadable. Safe from several threads.
    static std::optional<std::vector<std::uint8_t>> Read(const File& file);

    static std::string MapDevPath(std::string_view requestPath);

private:
    std::optional<File> FindInFolderArchives(const std::filesystem::path& file) const;
    std::int64_t LastModified(std::string_view path, const std::filesystem::path& file) const;

    std::filesystem::path root;
    std::map<std::string, std::int64_t, std::less<>> lastModified;
};

} // namespace pelluvia
