#include "shell/StartupDocuments.h"

#include "app/Dbg.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "storage/DownloadScript.h"
#include "storage/LocalizationFiles.h"
#include "storage/Storage.h"

#include "engine/core/World.h"
#include "engine/io/DocumentLimit.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pelluvia
{
namespace
{
constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};

// The stored copy of a document; none when it is missing or over the document limit, which is
// checked on the file so that an oversized copy is never read into memory.
std::optional<std::string> ReadStoredDocument(std::string_view path)
{
    if (!engine::DocumentLimit::AllowsFile(Storage::GetAbsolutePath(path))) return std::nullopt;
    return Storage::GetStringFromStorage(path);
}

// Waits frame by frame until `done` holds or `seconds` of frame time have passed; returns at
// once when `done` already holds. Callers keep the routine in a local before awaiting it: g++ 12
// corrupts the heap when the temporaries of this call live in the co_await expression.
engine::Routine WaitUntilDoneOrSeconds(std::function<bool()> done, float seconds)
{
    float waited = 0.0f;
    while (!done() && waited < seconds)
    {
        co_await engine::NextFrame();
        waited += StartupDocuments::FrameSeconds();
    }
}
} // namespace

float StartupDocuments::FrameSeconds()
{
    const engine::World* world = engine::World::Current();
    return world ? world->GetTime().unscaledDeltaTime : 0.0f;
}

engine::Routine StartupDocuments::GetAdditionalDataJsonIe(Main& main)
{
    const std::optional<std::string> current = ReadStoredDocument(Storage::GetAddDataJsonPath());
    // Switches have values whatever happens next.
    if (!current || current->empty()) Features::Init("");
    auto complete = std::make_shared<bool>(false);
    // A server chosen for this run is asked alone: the probe of the production hosts would
    // contact hosts this run does not use.
    if (Settings::ProductionServer() && !Storage::IsServerChosenForThisRun())
    {
        engine::Handle<Main> owner(main);
        DownloadScript::DetectReachableHost(
            [owner, current, complete](std::optional<std::string> text)
            {
                if (Main* m = owner.Get()) m->FeaturesInit(current, text);
                *complete = true;
            });
    }
    else
    {
        main.GetAdditionalDataJson([complete](bool) { *complete = true; });
    }
    engine::Routine wait = WaitUntilDoneOrSeconds([complete] { return *complete; }, featuresWaitSeconds);
    co_await std::move(wait);
}

bool StartupDocuments::FeaturesInit(Main& main, const std::optional<std::string>& current,
                                    const std::optional<std::string>& fetched)
{
    bool applied = false;
    if (!fetched || fetched->empty())
    {
        Features::Init(current.value_or(""));
    }
    else if (current && *current == *fetched)
    {
        // The same document as the stored copy: applied again, not written again, and not new.
        Features::Init(*current);
    }
    else if ((applied = Features::Init(*fetched)))
    {
        Storage::WriteString(Storage::GetAddDataJsonPath(), *fetched);
    }
    else if (current && !current->empty())
    {
        // The fetched document did not read: the stored one stands rather than the built-in one.
        Features::Init(*current);
    }
    main.isHostReachable = fetched && !fetched->empty();
    return applied;
}

void StartupDocuments::GetAdditionalDataJson(Main& main, std::function<void(bool)> callback)
{
    const std::optional<std::string> current = ReadStoredDocument(Storage::GetAddDataJsonPath());
    engine::Handle<Main> owner(main);
    DownloadScript::InstantiateDownload(2)->StartDownloadStringAsZip(
        Storage::GetUrlFromPath(Storage::GetAddDataJsonPath()), Storage::GetUrlSuffixForTimestamp(0, true),
        false,
        [owner, current, callback](std::optional<std::string> text)
        {
            Main* m = owner.Get();
            const bool updated = m && m->FeaturesInit(current, text);
            if (updated) Dbg::Log("!!! Update Features.Init", Dbg::Green, false);
            if (callback) callback(updated);
        });
}

engine::Routine StartupDocuments::GetLanguagesJsonIe(Main& main)
{
    const std::string path = Storage::GetLanguagesJsonPath() + "languages.json";
    std::optional<std::string> current = ReadStoredDocument(path);
    struct Answer
    {
        bool complete = false;
        bool isNewJson = false;
    };
    auto answer = std::make_shared<Answer>();
    if (main.isHostReachable)
        main.GetLanguagesJson(path, current,
                              [answer](bool accepted)
                              {
                                  answer->isNewJson = accepted;
                                  answer->complete = true;
                              });
    // An unreachable host ends the wait as an answer would.
    engine::Routine wait = WaitUntilDoneOrSeconds(
        [answer, &main] { return answer->complete || !main.isHostReachable; }, languagesWaitSeconds);
    co_await std::move(wait);
    if (answer->complete && answer->isNewJson) co_return;
    if (!current || current->empty())
    {
        Storage::UnpackPreloadedLanguagesDataAndFlags();
        current = Storage::GetStringFromStorage(path);
        if (current && !current->empty())
            Dbg::Log("!!! Accept Preloaded/languages_data json !!!", White, false);
    }
    Localization::UpdateLangugesJson(current.value_or(""), false);
}

void StartupDocuments::GetLanguagesJson(std::string jsonPath, std::optional<std::string> curLangsJson,
                                        std::function<void(bool)> callback)
{
    DownloadScript::InstantiateDownload(3)->StartDownloadStringAsZip(
        Storage::GetUrlFromPath(jsonPath), Storage::GetUrlSuffixForTimestamp(0, true), false,
        [jsonPath, curLangsJson, callback](std::optional<std::string> text)
        {
            const bool accepted = text && !text->empty() &&
                                  (!curLangsJson || curLangsJson->empty() || *curLangsJson != *text) &&
                                  Localization::UpdateLangugesJson(*text, true);
            if (accepted)
            {
                Storage::WriteString(jsonPath, *text);
                Dbg::Log("!!! Accept New Languages json !!!", White, false);
            }
            if (callback) callback(accepted);
        });
}

engine::Routine StartupDocuments::GetAppTextsAndInitIe(Main& main)
{
    if (!main.isHostReachable)
    {
        Localization::SafeInit({}, {});
        co_return;
    }
    Localization::currentAppTextsAnyString = Localization::GetSuitableTexts({}, {});
    auto complete = std::make_shared<bool>(false);
    LocalizationFiles::DownloadAppTextsAndInit({}, [complete] { *complete = true; });
    for (int frames = 0; !*complete && frames < appTextsWaitFrames; ++frames)
        co_await engine::NextFrame();
    if (!*complete) Localization::SafeInit({}, {});
}

} // namespace pelluvia
