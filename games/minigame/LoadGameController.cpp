/*
 * Brings a mini-game level into the world from a download, a local bundle file, a template or an
 * object already in the scene, then starts it. Downloaded and local bytes meet in LoadFromBytes,
 * which reads the bundle, builds the level and checks it. Each successful route records the level
 * in gameLevelObj and ends in LoadGame, which attaches it to the shared root in MCtrl::state,
 * reads its texts and calls the controller. The download runs as a routine and reports through the
 * static signals and the callback; the other routes return a bool.
 */
#include "games/minigame/LoadGameController.h"

#include "app/Dbg.h"
#include "games/minigame/LevelBuilder.h"
#include "games/minigame/LocalizationM.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"
#include "storage/DownloadScript.h"

#include "engine/core/Ascii.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace pelluvia::Korvel2d
{

namespace
{

// A game name becomes a file name: it must be one plain name.
bool IsPlainName(const std::string& name)
{
    // A slash is refused on top of the bundle's own name rule, so a game name cannot lead into a
    // subfolder.
    return MiniGameBundle::IsSafeName(name) && name.find('/') == std::string::npos;
}

} // namespace

std::string LoadGameController::StreamingAssetsPath()
{
    return (engine::Resources::DefaultRoot() / "StreamingAssets").string();
}

void LoadGameController::LoadFromUrl(const std::string& uri, const std::string& miniGameName,
                                     bool useMainMenu, Callback callback, const std::string& bundleSha256)
{
    StartRoutine(InstantiateObject(uri, miniGameName, useMainMenu, std::move(callback), bundleSha256));
}

// The parameters are taken by value because the routine's frame outlives the call: references to
// the caller's strings could dangle once it suspends.
engine::Routine LoadGameController::InstantiateObject(std::string uri, std::string miniGameName,
                                                      bool useMainMenu, Callback callback,
                                                      std::string bundleSha256)
{
    // Without an address nothing is downloaded: this branch raises no progress or failure signal
    // itself, and the callback alone carries the outcome.
    if (uri.empty())
    {
        // A local bundle of the streaming-assets folder.
        const bool loaded = LoadFromAssetBundleLocaly(miniGameName, useMainMenu, {});
        if (callback) callback(loaded);
        co_return;
    }
    // The download's outcome: filled by the download job, read here once it is done.
    struct Download
    {
        bool done = false;
        // 0..1 of the body; stays 0 when the server sends no length.
        float progress = 0.0f;
        std::optional<std::vector<std::uint8_t>> bytes;
        int httpStatus = 0;
    };
    // Shared between this frame and the three callbacks, so a late callback still writes to a live
    // record even if the routine's frame is gone.
    const auto download = std::make_shared<Download>();
    DownloadScript::InstantiateDownload(0)->StartDownloadBytes(
        uri,
        [download](std::optional<std::vector<std::uint8_t>> bytes)
        {
            download->bytes = std::move(bytes);
            // Set after the bytes are stored, because the wait below ends on this flag and the
            // bytes are read right after it.
            download->done = true;
        },
        [download](std::int64_t received, std::optional<std::int64_t> total)
        {
            // 300 of 1200 bytes gives 0.25. A missing or zero total skips the division, and the
            // clamp holds the value at 1 if more arrives than announced.
            if (total && *total > 0)
                download->progress =
                    std::clamp(static_cast<float>(received) / static_cast<float>(*total), 0.0f, 1.0f);
        },
        [download](int httpStatus) { download->httpStatus = httpStatus; });
    ProgressEvent.Raise(0.0f);
    // The wait's condition captures a plain pointer: a capture with a destructor inside a
    // co_await expression is destroyed twice by this compiler (GCC 12), which freed the
    // outcome early. The frame's `download` keeps it alive.
    const Download* outcome = download.get();
    // The condition doubles as the progress report: each evaluation before the end raises the
    // event and logs. The finished case is tested first, so the closing 1.0 comes from the line
    // after the wait, for a failed download too.
    co_await engine::WaitUntil(
        [outcome]
        {
            if (outcome->done) return true;
            ProgressEvent.Raise(outcome->progress);
            Dbg::Log(MCtrl::yGreen("LoadAssetBundle: " + std::to_string(outcome->progress)));
            return false;
        });
    ProgressEvent.Raise(1.0f);
    Dbg::Log(MCtrl::yGreen("LoadAssetBundle: 1"));
    if (!download->bytes)
    {
        Dbg::LogWarning("Korvel2d bundle download failed: " + uri);
        downloadFailed.Raise(uri, download->httpStatus);
        if (callback) callback(false);
        co_return;
    }
    // Moved out of the shared record into the frame, since LoadFromBytes receives only a view and
    // the storage must live through that call.
    const std::vector<std::uint8_t> bytes = std::move(*download->bytes);
    const bool loaded = LoadFromBytes(bytes, miniGameName, useMainMenu, bundleSha256, true);
    // Also raised for a bundle that was read and built but turned out unplayable, as LoadFromBytes
    // returns false for both.
    if (!loaded) bundleRefused.Raise(uri);
    if (callback) callback(loaded);
}

bool LoadGameController::LoadFromBytes(std::span<const std::uint8_t> bytes, const std::string& miniGameName,
                                       bool useMainMenu, const std::string& bundleSha256, bool requireTexts)
{
    std::string error;
    auto contents = MiniGameBundle::Read(bytes, bundleSha256, requireTexts, error);
    if (!contents)
    {
        Dbg::LogWarning("Error processing downloaded bundle, exception follows... Korvel2d " + error);
        return false;
    }
    // Copied before the contents are moved into Build, since a moved-from text could no longer be
    // relied on.
    std::optional<std::string> texts = contents->texts;
    if (!texts) Dbg::Log("Not get Translate texts from AssetBundle! name = ");
    engine::Object& level = LevelBuilder::Build(GetWorld(), std::move(*contents), nullptr);
    // Playability is judged on the finished object tree, so the level has to be built before it
    // can be turned down.
    if (const std::string why = LevelBuilder::Unplayable(level, miniGameName); !why.empty())
    {
        Dbg::LogWarning("Korvel2d the level cannot be played: " + why);
        // The rejected level already stands in the world and must be removed here. gameLevelObj
        // has not been touched yet and still refers to whatever it held before.
        GetWorld().DestroyImmediate(level);
        return false;
    }
    gameLevelObj = &level;
    LoadGame(miniGameName, useMainMenu, texts);
    return true;
}

bool LoadGameController::LoadFromAssetBundleLocaly(const std::string& miniGameName, bool useMainMenu,
                                                   const std::string& path)
{
    MCtrl::state.useMainMenu = useMainMenu;
    const std::string folder = path.empty() ? StreamingAssetsPath() : path;
    // A game called "Maze" is looked up as "linux_maze".
    const std::string fileName = PlatformOSPrefix() + "_" + engine::Ascii::Lower(miniGameName);
    if (!IsPlainName(engine::Ascii::Lower(miniGameName)))
    {
        Dbg::LogWarning("Wrong AssetBundle path:" + fileName);
        return false;
    }
    const auto file = engine::FileSystem::ResolveInside(folder, fileName);
    // A path that does not resolve inside the folder and a file that cannot be read both end as an
    // empty result and share one warning.
    const auto bytes = file ? engine::FileSystem::ReadBytes(*file) : std::nullopt;
    if (!bytes)
    {
        Dbg::LogWarning("AssetBundle not exist by path:" + folder + "/" + fileName);
        return false;
    }
    // Texts are optional for a local bundle: without them LoadGame passes on an empty value and
    // LocalizationM turns to the packed resource.
    if (!LoadFromBytes(*bytes, miniGameName, useMainMenu, {}, false))
    {
        Dbg::LogWarning("Wrong AssetBundle path:" + folder + "/" + fileName);
        return false;
    }
    return true;
}

bool LoadGameController::LoadGameFromPrefab(const std::string& miniGameName, bool useMainMenu)
{
    engine::Object* level = GetWorld().GetOrAddSystem<engine::Templates>().Instantiate(miniGameName, nullptr);
    if (!level)
    {
        // Reported as a failure, not as a loaded game.
        Dbg::LogWarning("Theris no prefab in Resources :" + miniGameName);
        return false;
    }
    gameLevelObj = level;
    LoadGame(miniGameName, useMainMenu, std::nullopt);
    return true;
}

bool LoadGameController::LoadGameFromHierarchy(const std::string& miniGameName, bool useMainMenu)
{
    engine::Object* level = GetWorld().Find(miniGameName);
    if (!level)
    {
        Dbg::LogWarning("Theris no  LevelObjExistInHierarchy!");
        return false;
    }
    gameLevelObj = level;
    LoadGame(miniGameName, useMainMenu, std::nullopt);
    return true;
}

void LoadGameController::LoadGame(const std::string& miniGameName, bool useMainMenu,
                                  const std::optional<std::string>& textsAsset)
{
    MCtrl::state.useMainMenu = useMainMenu;
    engine::Object* root = MCtrl::state.miniGameObj.Get();
    // A level taken from the scene may be the root itself, which cannot become its own parent.
    // Without a root the level stays where it is.
    if (engine::Object* level = gameLevelObj.Get(); level && root && level != root)
        level->SetParent(root, false);
    // The texts are read before InitControl, so a controller that translates during its start
    // finds this game's table.
    LocalizationM::Init(miniGameName, textsAsset);
    if (MainController* controller = GetObject().GetComponent<MainController>()) controller->InitControl();
}

} // namespace pelluvia::Korvel2d
