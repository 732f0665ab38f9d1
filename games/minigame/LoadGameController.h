#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelluvia::Korvel2d
{

// Reads a mini-game level from a bundle (downloaded or local), a template or a scene object,
// reads its texts and hands over to the controller. Files are named by the platform prefix,
// "_" and the game's name in lower case.
class LoadGameController final : public engine::Component
{
public:
    using Callback = std::function<void(bool)>;

    engine::Handle<engine::Object> gameLevelObj;
    // Download progress 0..1.
    static inline engine::Signal<float> ProgressEvent;
    // Raised with the bundle's address, before the load's callback, when a downloaded bundle is
    // refused (its hash, archive or contents): the content is damaged, and fetching it again
    // brings the same bytes. A failed download raises downloadFailed instead.
    static inline engine::Signal<std::string_view> bundleRefused;
    // Raised with the bundle's address and the reply's HTTP status (0 when no reply came), before
    // the load's callback, when its download fails: a 404 is a bundle the server does not have,
    // not a fault of the network.
    static inline engine::Signal<std::string_view, int> downloadFailed;

    // "linux" on this desktop; a task without a "linux" bundle falls back to "win".
    static std::string PlatformOSPrefix() { return "linux"; }
    static std::string FallbackOSPrefix() { return "win"; }
    // The streaming-assets folder of the app's resources.
    static std::string StreamingAssetsPath();

    void LoadFromUrl(const std::string& uri, const std::string& miniGameName, bool useMainMenu,
                     Callback callback, const std::string& bundleSha256 = {});
    bool LoadFromAssetBundleLocaly(const std::string& miniGameName, bool useMainMenu,
                                   const std::string& path);
    // Builds the level from bundle bytes; false (logged) when the bundle is refused.
    bool LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& miniGameName, bool useMainMenu,
                       const std::string& bundleSha256, bool requireTexts);
    bool LoadGameFromPrefab(const std::string& miniGameName, bool useMainMenu);
    bool LoadGameFromHierarchy(const std::string& miniGameName, bool useMainMenu);
    void LoadGame(const std::string& miniGameName, bool useMainMenu,
                  const std::optional<std::string>& textsAsset);

private:
    engine::Routine InstantiateObject(std::string uri, std::string miniGameName, bool useMainMenu,
                                      Callback callback, std::string bundleSha256);
};

} // namespace pelluvia::Korvel2d
