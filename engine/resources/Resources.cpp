/*
 * Finds and reads files under a root folder and keeps a list of purge callbacks. Exists and both
 * loaders go through Locate, which alone decides whether a path resolves and which extension wins.
 * UnloadUnusedAssets runs the callbacks in the order they were registered.
 */
#include "engine/resources/Resources.h"

#include "engine/io/FileSystem.h"

#include <cstdlib>

namespace engine
{

Resources::Resources(World&) : root(DefaultRoot())
{
}

Resources::Resources(Path folder) : root(std::move(folder))
{
}

Resources::Path Resources::DefaultRoot()
{
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("PELLUVIA_RESOURCES"); env && *env) return env;
    return PELLUVIA_RESOURCE_DIR;
}

std::optional<Resources::Path> Resources::Locate(std::string_view path,
                                                 const std::vector<std::string>& extensions) const
{
    const auto resolved = FileSystem::ResolveInside(root, path);
    if (!resolved) return std::nullopt;
    if (FileSystem::IsFile(*resolved)) return resolved;
    for (const std::string& extension : extensions)
    {
        Path candidate = *resolved;
        // Appends to the whole name, where replace_extension would cut at the last dot: "ui.v2"
        // with ".png" becomes "ui.v2.png".
        candidate += extension;
        if (FileSystem::IsFile(candidate)) return candidate;
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path, const std::vector<std::string>& extensions) const
{
    return Locate(path, extensions).has_value();
}

std::optional<std::vector<std::uint8_t>>
Resources::LoadBytes(std::string_view path, const std::vector<std::string>& extensions) const
{
    const auto file = Locate(path, extensions);
    if (!file) return std::nullopt;
    return FileSystem::ReadBytes(*file);
}

std::optional<std::string> Resources::LoadText(std::string_view path) const
{
    const auto file = Locate(path, {".txt", ".json", ".tsv", ".csv"});
    if (!file) return std::nullopt;
    return FileSystem::ReadText(*file);
}

int Resources::AddUnloadListener(std::function<void()> purge)
{
    // The counter moves on only in the return, so the id stored and the id returned are the same.
    unloadListeners.emplace_back(nextListenerId, std::move(purge));
    return nextListenerId++;
}

void Resources::RemoveUnloadListener(int id)
{
    std::erase_if(unloadListeners, [id](const auto& entry) { return entry.first == id; });
}

void Resources::UnloadUnusedAssets()
{
    // Copy: a purge may unregister itself.
    const auto listeners = unloadListeners;
    // A listener added by a purge is not in the copy and first runs on the next call.
    for (const auto& [id, purge] : listeners)
        purge();
}

} // namespace engine
