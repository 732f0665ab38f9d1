/*
 * Turns a request path into a file on disk, or into an entry of a ZIP archive, and reads its
 * bytes. Load fixes the root folder and the table of build times, so it must run first. Find then
 * rewrites development paths, resolves the result under the root, and looks into the folder's
 * archives when no plain file is there. The File it returns carries only names and a time, with
 * nothing held open, so Read opens the file or archive again.
 */
#include "devserver/ContentTree.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/ZipArchive.h"

#include <chrono>

namespace pelluvia
{

namespace
{

constexpr std::string_view devPrefix = "/api/dev/";
constexpr std::string_view publishedPrefix = "/api/v6/";
constexpr std::string_view devLessonsPrefix = "/api/dev/lessons/";

} // namespace

bool ContentTree::Load(const std::filesystem::path& folder)
{
    root = folder / "server";
    // A second Load must not mix the times of an earlier tree with the new ones.
    lastModified.clear();
    if (!engine::FileSystem::IsFolder(root))
    {
        engine::Log::Error("ContentTree: no server tree at " + root.string() + "; run `make content`.");
        return false;
    }
    const auto text = engine::FileSystem::ReadText(folder / "last-modified.json");
    const auto document = text ? engine::JsonUtil::Parse(*text) : std::nullopt;
    if (!document || !document->is_object())
    {
        engine::Log::Warning("ContentTree: no last-modified.json; sending the files' own times.");
        return true;
    }
    // Values that are not integers are left out, so those files fall back to their own write time.
    for (const auto& [path, seconds] : document->items())
        if (seconds.is_number_integer()) lastModified[path] = seconds.get<std::int64_t>();
    return true;
}

// Paths outside the development prefix come back unchanged. "/api/dev/lessons/abc.json" becomes
// "/api/v6/lessons/abc/level1.json", while "/api/dev/lessons/abc/level2.json" already names its
// level and only changes prefix.
std::string ContentTree::MapDevPath(std::string_view requestPath)
{
    if (!requestPath.starts_with(devPrefix)) return std::string(requestPath);
    // "/api/dev/lessons/<full>.json" holds every level; the sample has level 1 only.
    std::string_view rest = requestPath.substr(devLessonsPrefix.size());
    if (requestPath.starts_with(devLessonsPrefix) && rest.find('/') == std::string_view::npos)
    {
        for (std::string_view suffix : {std::string_view(".json.zip"), std::string_view(".json")})
            if (rest.ends_with(suffix))
            {
                const std::string_view code = rest.substr(0, rest.size() - suffix.size());
                return std::string(publishedPrefix) + "lessons/" + std::string(code) + "/level1" +
                       std::string(suffix);
            }
    }
    return std::string(publishedPrefix) + std::string(requestPath.substr(devPrefix.size()));
}

std::optional<ContentTree::File> ContentTree::Find(std::string_view requestPath) const
{
    // The leading slash is required here because it is cut off below to make the path relative to
    // the root.
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    const std::string path = MapDevPath(requestPath);
    const auto file = engine::FileSystem::ResolveInside(root, std::string_view(path).substr(1));
    if (!file) return std::nullopt;
    // A folder of the web client answers with its page, as a web server does.
    std::error_code error;
    // The error code overload makes a missing path count as no folder instead of throwing. A
    // folder without index.html falls through and ends as not found.
    if (std::filesystem::is_directory(*file, error))
    {
        const std::filesystem::path index = *file / "index.html";
        if (engine::FileSystem::IsFile(index)) return File{index, LastModified(path, index), {}};
    }
    if (!engine::FileSystem::IsFile(*file)) return FindInFolderArchives(*file);
    return File{*file, LastModified(path, *file), {}};
}

std::optional<ContentTree::File> ContentTree::FindInFolderArchives(const std::filesystem::path& file) const
{
    // The resolved path, not the request's text, names the entry: it has no "." segments, and
    // a name that leads out of the tree never got here.
    const std::string name = file.lexically_relative(root).generic_string();
    // A request for an archive itself is never searched for inside other archives.
    if (name.empty() || name.ends_with(".zip") || engine::FileSystem::IsFolder(file)) return std::nullopt;
    const auto archives = engine::FileSystem::ListFiles(file.parent_path(), "*.zip");
    if (!archives) return std::nullopt;
    for (const std::filesystem::path& archivePath : *archives)
    {
        const auto archive = engine::ZipArchive::OpenFile(archivePath);
        if (!archive || !archive->FindEntry(name)) continue;
        // The table's keys begin with "/", so the archive's relative name needs one to be found
        // there.
        const std::string archiveName = "/" + archivePath.lexically_relative(root).generic_string();
        return File{archivePath, LastModified(archiveName, archivePath), name};
    }
    return std::nullopt;
}

std::int64_t ContentTree::LastModified(std::string_view path, const std::filesystem::path& file) const
{
    if (const auto known = lastModified.find(path); known != lastModified.end()) return known->second;
    if (const auto written = engine::FileSystem::LastWriteTime(file))
        return std::chrono::duration_cast<std::chrono::seconds>(written->time_since_epoch()).count();
    return 0;
}

std::optional<std::vector<std::uint8_t>> ContentTree::Read(const File& file)
{
    // An empty entry marks a plain file. Otherwise the archive may have gone or changed since
    // Find, so the entry is looked up afresh.
    if (file.entry.empty()) return engine::FileSystem::ReadBytes(file.path);
    const auto archive = engine::ZipArchive::OpenFile(file.path);
    const engine::ZipArchive::Entry* entry = archive ? archive->FindEntry(file.entry) : nullptr;
    if (!entry) return std::nullopt;
    return archive->ReadEntry(entry->index);
}

} // namespace pelluvia
