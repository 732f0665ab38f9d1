#pragma once

#include "engine/core/FrameSystem.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

class World;

// The resources packed with the app: a read-only folder ("resources/" of the app) read by
// slash-separated paths without extension, as "Textures/splash" or "Preloaded/en_texts".
// A path may name a file with any of the candidate extensions; the first that exists wins.
// Paths never leave the folder. Decoders (textures, sounds) live with their subsystems and
// read bytes through here; they register purge callbacks for UnloadUnusedAssets.
class Resources final : public FrameSystem
{
public:
    using Path = std::filesystem::path;

    explicit Resources(World& world);
    explicit Resources(Path root);

    // $PELLUVIA_RESOURCES if set, else the folder the build was configured with.
    static Path DefaultRoot();
    const Path& Root() const { return root; }
    void SetRoot(Path folder) { root = std::move(folder); }

    // Full path of the file `path` names, trying `path` as given and then with each extension
    // (each with its leading dot). nullopt when none exists or the path would escape.
    std::optional<Path> Locate(std::string_view path, const std::vector<std::string>& extensions) const;
    bool Exists(std::string_view path, const std::vector<std::string>& extensions = {}) const;

    std::optional<std::vector<std::uint8_t>>
    LoadBytes(std::string_view path, const std::vector<std::string>& extensions = {".bytes"}) const;
    // UTF-8 text (a BOM is dropped) from ".txt", ".json", ".tsv", ".csv" or as given.
    std::optional<std::string> LoadText(std::string_view path) const;

    // Registers a cache purge run by UnloadUnusedAssets; returns an id for RemoveUnloadListener.
    int AddUnloadListener(std::function<void()> purge);
    void RemoveUnloadListener(int id);
    // Lets every registered cache drop what nobody uses any more.
    void UnloadUnusedAssets();

private:
    Path root;
    std::vector<std::pair<int, std::function<void()>>> unloadListeners;
    int nextListenerId = 1;
};

} // namespace engine
