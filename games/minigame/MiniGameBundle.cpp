/*
 * Turns a bundle's bytes into a Contents held in memory, going from cheap checks to costly work:
 * size and hash, then the archive's entry table, then the level document, and the decoding of
 * pictures and sounds last. Content is reached through one local reader, which looks entries up by
 * checked names and writes nothing to disk. Each refusal in Read sets the error text and returns
 * before the Contents is handed over, so a caller gets a complete bundle or none. Later steps lean
 * on earlier ones, for example the media loops on a level already known to be an object within
 * bounds.
 */
#include "games/minigame/MiniGameBundle.h"

#include "content/tasks/TaskBounds.h"
#include "games/minigame/LevelBuilder.h"
#include "storage/Unzipper.h"

#include "engine/io/Hash.h"
#include "engine/io/ZipArchive.h"
#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace pelluvia::Korvel2d
{

// The name is cut at each "/" and judged part by part, so "a..b" passes while "a/../b" fails.
// Colons are refused as well, which rules out drive prefixes such as "C:".
bool MiniGameBundle::IsSafeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    for (;;)
    {
        // "pics/star.png" gives "pics" first (start 0, slash at 4), then "star.png" from 5, where
        // no further slash ends the loop. "pics/" and "a//b" fail because they yield an empty
        // part.
        const std::size_t at = name.find('/', start);
        const std::string_view part =
            name.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (at == std::string_view::npos) return true;
        start = at + 1;
    }
}

namespace
{

// Walks the document once: values and nesting within the task bounds.
bool WithinBounds(const engine::Json& node, int depth, std::size_t& values)
{
    // The count is passed by reference, so it covers the whole document and not one branch. The
    // depth test comes before any recursion, which also limits how deep the call stack can grow.
    if (depth > TaskBounds::depth || ++values > TaskBounds::values) return false;
    if (node.is_object())
    {
        for (const auto& [key, value] : node.items())
            if (!WithinBounds(value, depth + 1, values)) return false;
    }
    else if (node.is_array())
    {
        for (const auto& value : node)
            if (!WithinBounds(value, depth + 1, values)) return false;
    }
    else if (node.is_string() && node.get_ref<const std::string&>().size() > TaskBounds::longText)
        return false;
    return true;
}

// A picture or a sound: a file the level document names, not an asset of the bundle's list.
bool IsMediaFile(std::string_view name)
{
    std::string extension = std::filesystem::path(name).extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 would be in a signed char. ".PNG" and ".png" thus count as the same.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string_view media : {".png", ".jpg", ".jpeg", ".wav", ".ogg", ".mp3"})
        if (extension == media) return true;
    return false;
}

} // namespace

// The hash is compared as plain text, so the expected one must be written just as Sha256Hex writes
// it. An empty one skips the comparison.
std::optional<MiniGameBundle::Contents> MiniGameBundle::Read(std::span<const std::uint8_t> bytes,
                                                             std::string_view expectedSha256,
                                                             bool requireTexts, std::string& error)
{
    // Tested first, so an oversized bundle is neither hashed nor copied into the archive's own
    // buffer.
    if (bytes.size() > maxBundleBytes)
    {
        error = "the bundle is larger than " + std::to_string(maxBundleBytes) + " bytes";
        return std::nullopt;
    }
    if (!expectedSha256.empty() && engine::Hash::Sha256Hex(bytes) != expectedSha256)
    {
        error = "the bundle's hash does not match";
        return std::nullopt;
    }
    auto archive = engine::ZipArchive::OpenMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!archive)
    {
        error = "the bundle is not a readable archive";
        return std::nullopt;
    }
    const auto& entries = archive->Entries();
    // Sums the sizes the entry table states, before any entry is unpacked, so a small archive that
    // announces a huge content is refused without spending the memory.
    std::uint64_t declared = 0;
    for (const auto& entry : entries)
    {
        // A folder's name loses its last character, the closing slash: "pics/" is checked as
        // "pics". With the slash kept, its empty last part would get every folder refused.
        if (entry.isLink ||
            !IsSafeName(entry.isFolder ? entry.name.substr(0, entry.name.size() - 1) : entry.name))
        {
            error = "the bundle holds an unsafe entry \"" + entry.name + "\"";
            return std::nullopt;
        }
        declared += entry.size;
    }
    // The expansion ratio is taken over the bundle as a whole, not entry by entry.
    if (entries.size() > Unzipper::maxEntries || declared > Unzipper::maxTotalBytes ||
        declared > Unzipper::maxExpansionRatio * std::max<std::uint64_t>(bytes.size(), 1))
    {
        error = "the bundle is past the archive bounds";
        return std::nullopt;
    }
    // An unsafe name, an absent entry, a folder and a failed read all come back as nullopt, and
    // the caller words the error. The entry limit is passed along here, so no call can forget it.
    const auto read = [&](std::string_view name) -> std::optional<std::vector<std::uint8_t>>
    {
        if (!IsSafeName(name)) return std::nullopt;
        const auto* entry = archive->FindEntry(name);
        if (!entry || entry->isFolder) return std::nullopt;
        return archive->ReadEntry(entry->index, maxEntryBytes);
    };
    // The last argument turns exceptions off; damaged JSON then gives a discarded value, which
    // becomes nullopt.
    const auto parse = [](const std::vector<std::uint8_t>& data) -> std::optional<engine::Json>
    {
        engine::Json doc = engine::Json::parse(data.begin(), data.end(), nullptr, false);
        if (doc.is_discarded()) return std::nullopt;
        return doc;
    };

    // The asset names, level first and text table second: the manifest's list, or without a
    // manifest the archive's own list of entries, less the pictures and sounds the level names.
    std::vector<std::string> assets;
    // A manifest that is present but damaged is an error; the entry order is not used as a
    // fallback for it.
    if (archive->FindEntry("manifest.json"))
    {
        const auto manifestBytes = read("manifest.json");
        const auto manifest = manifestBytes ? parse(*manifestBytes) : std::nullopt;
        const engine::Json* listed = manifest ? engine::JsonUtil::GetArray(*manifest, "assets") : nullptr;
        // An item that is not a string is kept as an empty one, so that the places hold:
        // ["level.json", 5] still has the level first and simply has no text table.
        if (listed)
            for (const engine::Json& name : *listed)
                assets.push_back(name.is_string() ? name.get<std::string>() : std::string());
        if (assets.empty() || assets[0].empty())
        {
            error = "the bundle has no usable manifest";
            return std::nullopt;
        }
    }
    else
        for (const auto& entry : entries)
            if (!entry.isFolder && !IsMediaFile(entry.name)) assets.push_back(entry.name);
    if (assets.empty())
    {
        error = "the bundle lists no assets";
        return std::nullopt;
    }
    const std::string levelFile = assets[0];
    // The reader would refuse such a name too; testing it here gives the error its own wording.
    if (!IsSafeName(levelFile))
    {
        error = "the manifest names a path outside the bundle: \"" + levelFile + "\"";
        return std::nullopt;
    }
    const auto levelBytes = read(levelFile);
    auto level = levelBytes ? parse(*levelBytes) : std::nullopt;
    std::size_t values = 0;
    if (!level || !level->is_object() || !WithinBounds(*level, 0, values))
    {
        error = "the level document \"" + levelFile + "\" is missing, damaged or too large";
        return std::nullopt;
    }
    Contents contents;
    // A text table that is not listed, or is listed but cannot be read, just leaves the texts
    // unset. It becomes an error further down, and then only when the caller requires texts.
    if (assets.size() >= 2 && !assets[1].empty())
    {
        const std::string& textsFile = assets[1];
        if (!IsSafeName(textsFile))
        {
            error = "the manifest names a path outside the bundle: \"" + textsFile + "\"";
            return std::nullopt;
        }
        if (const auto texts = read(textsFile)) contents.texts = std::string(texts->begin(), texts->end());
    }
    if (requireTexts && !contents.texts)
    {
        error = "the bundle has no text table";
        return std::nullopt;
    }
    // Done before any media is decoded, so a level that cannot be built costs no decoding.
    if (const std::string unknown = LevelBuilder::FirstUnknownComponent(*level); !unknown.empty())
    {
        error = "the level uses an unknown component \"" + unknown + "\"";
        return std::nullopt;
    }
    contents.levelName = engine::JsonUtil::GetString(*level, "name");
    // A level without a name of its own is named like its asset.
    if (contents.levelName.empty()) contents.levelName = std::filesystem::path(levelFile).stem().string();
    if (contents.levelName.empty())
    {
        error = "the level has no name";
        return std::nullopt;
    }
    // The key is the name the picture is stored under, the value its entry in the archive. A value
    // that is not a string turns into an empty path, which IsSafeName refuses, so it ends in the
    // same error as a missing picture. One bad picture refuses the whole bundle.
    if (const engine::Json* pictures = engine::JsonUtil::GetObject(*level, "textures"))
        for (const auto& [name, file] : pictures->items())
        {
            const std::string path = file.is_string() ? file.get<std::string>() : std::string();
            const auto data = IsSafeName(path) ? read(path) : std::nullopt;
            auto texture = data ? engine::ImageCodec::Decode(*data, path) : nullptr;
            if (!texture)
            {
                error = "the picture \"" + path + "\" is outside the bundle, missing or damaged";
                return std::nullopt;
            }
            contents.textures.emplace(name, std::move(texture));
        }
    if (const engine::Json* sounds = engine::JsonUtil::GetObject(*level, "sounds"))
        for (const auto& [name, file] : sounds->items())
        {
            const std::string path = file.is_string() ? file.get<std::string>() : std::string();
            const auto data = IsSafeName(path) ? read(path) : std::nullopt;
            auto clip = data ? engine::AudioClip::Decode(*data, name) : nullptr;
            // A clip that exists but is not fully loaded is refused as well, so the clips stored
            // here were all in the Loaded state.
            if (!clip || clip->LoadState() != engine::AudioLoadState::Loaded)
            {
                error = "the sound \"" + path + "\" is outside the bundle, missing or damaged";
                return std::nullopt;
            }
            contents.sounds.emplace(name, std::move(clip));
        }
    // Moved last, because the loops above still read the picture and sound lists inside the
    // document.
    contents.level = std::move(*level);
    return contents;
}

} // namespace pelluvia::Korvel2d
