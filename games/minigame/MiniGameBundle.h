#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/io/JsonUtil.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia::Korvel2d
{

// A mini-game level bundle: a ZIP whose assets, the level document first and the text table
// second, are listed by "manifest.json" ({"format": 1, "assets": [level, texts]}) or, without
// one, by the archive's own entry order less its pictures and sounds; the level document (JSON:
// objects with components from a fixed list, tile maps, named pictures and sounds; a level
// without a "name" is named like its asset), the text
// table and the PNG pictures and WAV or OGG sounds the level names. Data only: no code.
//
// Read checks, before anything is built: the bytes' SHA-256 against the task's hash (when one
// is given), the lesson archive bounds (entries, declared sizes, expansion ratio), every name
// the manifest or the level uses is a plain relative entry name of the archive (no "..", no
// absolute path, no back slash), the level document's size and nesting, and every component
// type against the list LevelBuilder knows. A failure leaves nothing behind and says why.
class MiniGameBundle final
{
public:
    static constexpr std::uint64_t maxBundleBytes = std::uint64_t{64} << 20;
    static constexpr std::uint64_t maxEntryBytes = std::uint64_t{16} << 20;

    struct Contents
    {
        std::string levelName; // the level document's "name"
        engine::Json level;
        std::optional<std::string> texts;
        std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> textures;
        std::map<std::string, std::unique_ptr<engine::AudioClip>, std::less<>> sounds;
    };

    // Nullopt with `error` set when the bundle is refused.
    static std::optional<Contents> Read(std::span<const std::uint8_t> bytes, std::string_view expectedSha256,
                                        bool requireTexts, std::string& error);
    // A plain relative entry name: not empty, no "..", ".", empty parts, leading "/" or "\".
    static bool IsSafeName(std::string_view name);
};

} // namespace pelluvia::Korvel2d
