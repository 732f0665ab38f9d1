/*
 * Gives the app its files by store path, from the data folder, the built-in resources or the
 * server. Resolve turns a path such as "/lessons/a.json" into a file inside the data folder, and
 * GetUrlFromPath turns the same path into an address on the host and scheme that ApiHost and
 * ApiProto choose at that moment. The getters try the local copy first unless the settings demand
 * the web, and answer through a callback that may run before the getter returns. The unpacking
 * methods fill the same folder from downloaded or built-in archives, so later lookups find those
 * files locally. The choices that last between calls sit in one state object, which ResetForTests
 * replaces by assignment.
 */
#include "storage/Storage.h"

#include "app/AppConfig.h"
#include "app/Dbg.h"
#include "app/ExtensionMethods.h"
#include "app/ProductSite.h"
#include "storage/Backend.h"
#include "storage/DebugY7.h"
#include "platform/TimeUtils.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "engine/net/HttpSystem.h"
#include "storage/NrbfCodec.h"
#include "storage/PvrContainer.h"
#include "storage/ServerHosts.h"
#include "storage/TextureResampler.h"
#include "storage/Unzipper.h"

#include "engine/core/World.h"
#include "engine/io/FileSyncer.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Preferences.h"
#include "engine/io/SyncBatch.h"
#include "engine/net/Url.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageDecoder.h"
#include "engine/resources/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <random>

namespace pelluvia
{

namespace
{

namespace fs = std::filesystem;

// Asynchronous reads in flight: the file arrives through the HTTP client's file:// reading in
// a later frame. An entry is dropped only after its callback has returned.
struct AsyncRead
{
    engine::HttpRequest request;
    // Set once the completion handler is through; the next ReadTextureFromFileAsync then drops the
    // entry.
    bool finished = false;
};

// The sample lessons ship with the desktop build, all their media included.
const std::vector<Storage::PreloadedLesson> builtInPreloadedLessons = {
    {101, true}, {102, true}, {103, true}, {104, true}, {110, true}, {120, true},
    {130, true}, {140, true}, {150, true}, {160, true}, {161, true}, {190, true},
    {195, true}, {900, true}, {901, true}, {902, true}, {903, true}};

// Everything Storage keeps between calls but the thread-safe free-space stand-in.
struct StorageState
{
    // Host named by a link; empty when none. It outranks every other choice in ApiHost.
    std::string tempServer;
    // The "--server URL" choice of this run: scheme and host; empty when none.
    std::string runServerProto;
    std::string runServerHost;
    // The user whose results are kept; the one local user unless SetResultsUser names another.
    std::string resultsUser = "default";
    std::vector<Storage::PreloadedLesson> preloadedLessons = builtInPreloadedLessons;
    std::vector<engine::Color32> failColor32;
    engine::Handle<DebugY7> ctrlY7;
    // Held by pointer so that an entry keeps its address while the vector grows: the completion
    // handlers hold references to their entries.
    std::vector<std::unique_ptr<AsyncRead>> asyncReads;
};

StorageState& StateOfStorage()
{
    // Built on first use, so the static references to its fields can bind during start-up.
    static StorageState state;
    return state;
}

std::mt19937& Random()
{
    // Seeded once per run; the numbers serve to make URLs differ, as in GetUrlSuffixForTimestamp.
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// Null when there is no current world; callers treat that like a missing resource.
engine::Resources* BuiltIn()
{
    engine::World* world = engine::World::Current();
    return world ? &world->GetOrAddSystem<engine::Resources>() : nullptr;
}

std::optional<std::vector<std::uint8_t>> BuiltInBytes(std::string_view name)
{
    engine::Resources* resources = BuiltIn();
    // A resource that is not built in is an ordinary case, as editions ship different archives, so
    // it gives nullopt without a log line.
    if (!resources || !resources->Exists(name, {".bytes", ".zip"})) return std::nullopt;
    return resources->LoadBytes(name, {".bytes", ".zip"});
}

// The data folder, created readable by the user only.
fs::path EnsureDataFolder()
{
    const fs::path folder = engine::FileSystem::DataFolder();
    // The mode is set just when the folder was created by this call; a folder that already exists
    // keeps the mode it has.
    if (!engine::FileSystem::IsFolder(folder) && engine::FileSystem::CreateFolders(folder))
        ::chmod(folder.c_str(), 0700);
    return folder;
}

// Stands in for the picture a platform decoder leaves on a failed decode: an 8 x 8 pattern no
// real picture of the app has, so the failed-decode test can recognise it.
void MakeFailurePicture(engine::Texture& texture)
{
    // The size matters as much as the pattern: IsTextureNotValid accepts a texture of another size
    // without comparing pixels.
    texture.Resize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture.SetPixel32(
                x, y, (x + y) % 2 == 0 ? engine::Color32{255, 0, 255, 255} : engine::Color32{0, 0, 0, 255});
    texture.Apply();
}

// Decodes an image file into `texture`, which takes its size and, when it has no name, `path`
// as its name; the failure picture, with a warning naming `path`, when the bytes do not decode.
void DecodeImage(std::span<const std::uint8_t> bytes, engine::Texture& texture, std::string_view path)
{
    if (texture.name.empty()) texture.name = std::string(path);
    if (!engine::ImageCodec::DecodeInto(bytes, texture, path)) MakeFailurePicture(texture);
    texture.Apply();
}

// Replaces `file` whole. Its syncs go to the world's syncer where there is one, so that a
// frame saving a finished task's results does not wait for the disk; else it is durable on
// return.
bool WriteFile(const fs::path& file, std::span<const std::uint8_t> bytes)
{
    engine::World* world = engine::World::Current();
    engine::FileSyncer* syncer = world ? world->GetSystem<engine::FileSyncer>() : nullptr;
    if (!syncer) return engine::FileSystem::WriteBytes(file, bytes);
    engine::SyncBatch batch;
    const bool written = engine::FileSystem::WriteBytes(file, bytes, &batch);
    // The batch is handed over even when the write failed. The result tells of the write, not of
    // the sync that follows later.
    syncer->Sync(std::move(batch));
    return written;
}

} // namespace

// Bound once to the state's fields; ResetForTests assigns into the same object, so the references
// stay valid.
std::vector<Storage::PreloadedLesson>& Storage::preloadedLessons = StateOfStorage().preloadedLessons;
std::vector<engine::Color32>& Storage::failColor32 = StateOfStorage().failColor32;

// ==== server addresses and URLs ====

bool Storage::SetTempServerFromDeepLink(std::string_view host)
{
    // An empty host ends the temporary choice.
    if (host.empty())
    {
        StateOfStorage().tempServer.clear();
        return false;
    }
    // An unknown host is refused and leaves an earlier accepted one in force, since the state is
    // written further down.
    if (!ServerHosts::IsKnownServerHost(host))
    {
        Dbg::LogWarning("Ignoring the temporary server of a link: " + std::string(host) +
                        " is not a known server.");
        return false;
    }
    StateOfStorage().tempServer = host;
    return true;
}

const std::string& Storage::TempServerFromDeepLink()
{
    return StateOfStorage().tempServer;
}

bool Storage::isTempServerFromDeepLink()
{
    return !StateOfStorage().tempServer.empty();
}

std::string Storage::SetServerForThisRun(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return "the server needs a URL such as https://host:port";
    const std::string proto(url.substr(0, scheme));
    const std::string host(url.substr(scheme + 3));
    if (proto != "http" && proto != "https") return "the server URL must start with http:// or https://";
    // Store paths bring their own leading "/", so even a trailing slash is refused here; it would
    // double in every URL built later.
    if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos)
        return "the server URL names a host and port only, nothing after them";
    // Plain http is accepted for the loopback host alone, where the traffic does not leave the
    // machine.
    if (proto == "http" && !Backend::IsLoopbackHost(host))
        return "a server other than this machine (loopback) needs https";
    // Both parts are stored together and after all the checks, so a refused URL leaves the earlier
    // choice whole.
    StateOfStorage().runServerProto = proto;
    StateOfStorage().runServerHost = host;
    return {};
}

bool Storage::IsServerChosenForThisRun()
{
    return !StateOfStorage().runServerHost.empty();
}

// The order of the tests is the order of precedence: the host of a link, the choice of this run,
// offline mode, the way around the CDN front, and last the server setting.
std::string Storage::ApiHost()
{
    if (isTempServerFromDeepLink()) return StateOfStorage().tempServer;
    if (!StateOfStorage().runServerHost.empty()) return StateOfStorage().runServerHost;
    if (Settings::IsOffline()) return ServerHosts::offline;
    const auto server = static_cast<Settings::ApiServerEnum>(Settings::ApiServer());
    // An unreachable CDN front counts whatever server is set, while the two cache settings count
    // for production only.
    if (DownloadScript::IsCFNotReachable || (server == Settings::ApiServerEnum::Production &&
                                             (Settings::DisableCloudFlare() || Settings::DisableCache())))
        return DownloadScript::IsCFNotReachable && DownloadScript::IsRuServerReachable ? ServerHosts::mirror
                                                                                       : ServerHosts::direct;
    switch (server)
    {
    case Settings::ApiServerEnum::Local:
        return ServerHosts::local;
    case Settings::ApiServerEnum::Staging:
        return ServerHosts::staging;
    case Settings::ApiServerEnum::Testing:
        return ServerHosts::testing;
    case Settings::ApiServerEnum::Temp:
        return ServerHosts::temp;
    default:
        return ServerHosts::production;
    }
}

std::string Storage::ApiProto()
{
    // The scheme given with the server of this run wins over what the reachability check found.
    if (!StateOfStorage().runServerProto.empty()) return StateOfStorage().runServerProto;
    return DownloadScript::IsOnlyHTTPSReachable ? "https" : "http";
}

// Both the server and the mode must match; the testing server in another mode uses the versioned
// paths.
bool Storage::IsDevServer()
{
    const auto server = static_cast<Settings::ApiServerEnum>(Settings::ApiServer());
    return (server == Settings::ApiServerEnum::Testing || server == Settings::ApiServerEnum::Local) &&
           static_cast<Settings::ApiModeEnum>(Settings::ApiMode()) == Settings::ApiModeEnum::Development;
}

// This segment goes into the API paths, and GetLivePathFromPath looks for the same text, so both
// must keep using this method.
std::string Storage::ApiVersionUrlString()
{
    return IsDevServer() ? "dev" : "v" + std::to_string(apiVersion);
}

namespace
{

// The developer server's web client folder, empty when the app runs against another server.
std::string DevServerWebclient()
{
    const bool local =
        static_cast<Settings::ApiServerEnum>(Settings::ApiServer()) == Settings::ApiServerEnum::Local;
    // The server chosen for this run counts as a developer server, whatever the server setting
    // says.
    if (!Storage::IsServerChosenForThisRun() && !local) return {};
    return Storage::ApiProto() + "://" + Storage::ApiHost() + "/webclient";
}

} // namespace

std::string Storage::WebclientHost()
{
    if (std::string dev = DevServerWebclient(); !dev.empty()) return dev;
    return "http://" + ServerHosts::webclient;
}

std::string Storage::WebSiteBase()
{
    if (std::string dev = DevServerWebclient(); !dev.empty()) return dev;
    return std::string(ProductSite::baseUrl);
}

// A folder with a trailing "/", to which callers add the file name: for the Tovenka flavor on a
// developer server it is "/api/dev/tvk/".
std::string Storage::GetLanguagesJsonPath()
{
    std::string edition;
    if (AppConfig::flavor == AppConfig::Flavor::Tovenka) edition = "tvk/";
    if (AppConfig::flavor == AppConfig::Flavor::Quillora) edition = "quillora/";
    return "/api/" + ApiVersionUrlString() + "/" + edition;
}

std::string Storage::GetLanguagesFlagsPath()
{
    return "/lessons/flags/" + Settings::BestResolution() + "/";
}

std::string Storage::GetAddDataJsonPath()
{
    return "/api/" + ApiVersionUrlString() + "/additional_data.json";
}

std::string Storage::GetLessonsJsonPath(std::string_view language, std::string_view level)
{
    const std::string full = Localization::ToFullCode(language);
    const std::string version = ApiVersionUrlString();
    // A developer server keeps one file per language, so the level plays no part in the path
    // there.
    if (IsDevServer()) return "/api/" + version + "/lessons/" + full + ".json";
    return "/api/" + version + "/lessons/" + full + "/level" + std::string(level) + ".json";
}

std::string Storage::GetLessonsJsonPath(std::string_view language, int level)
{
    return GetLessonsJsonPath(language, std::to_string(level));
}

std::string Storage::GetAlphabetJsonPath(std::string_view language)
{
    return "/api/" + ApiVersionUrlString() + "/alphabets/alphabet-" +
           Localization::GetBackendLanguageName(language) + ".json";
}

std::string Storage::GetLivePathFromPath(std::string_view path)
{
    std::string live(path);
    // Replaces the version as a whole path segment, slashes included:
    // "/api/dev/additional_data.json" becomes "/api/live/additional_data.json". A path without
    // that segment comes back as it was.
    ExtensionMethods::ReplaceAll(live, "/" + ApiVersionUrlString() + "/", "/live/");
    return live;
}

std::string Storage::GetConditionedPath(std::string_view path)
{
    return Settings::LoadAllFromWeb() ? GetLivePathFromPath(path) : std::string(path);
}

// Plain joining without escaping or added slashes, so the path has to begin with "/".
std::string Storage::GetUrlFromPath(std::string_view path, std::string_view proto, std::string_view host)
{
    return std::string(proto) + "://" + std::string(host) + std::string(path);
}

std::string Storage::GetUrlFromPath(std::string_view path)
{
    return GetUrlFromPath(path, ApiProto(), ApiHost());
}

std::string Storage::GetLessonsJsonUrl(std::string_view language, std::string_view level)
{
    return GetUrlFromPath(GetLessonsJsonPath(language, level));
}

std::string Storage::GetLessonsJsonUrl(std::string_view language, int level)
{
    return GetUrlFromPath(GetLessonsJsonPath(language, level));
}

// The query makes the URL differ when the file's timestamp differs, so a cache keyed by URL keeps
// the versions apart.
std::string Storage::GetUrlSuffixForTimestamp(std::uint64_t ts, bool noCache)
{
    std::string key = std::to_string(ts);
    if (Settings::DisableCache() || noCache)
    {
        // Six random digits after a fixed run make the URL new on each call: timestamp 0 with the
        // digits 123456 gives "?file_ts=003330123456".
        std::uniform_int_distribution<int> digits(100000, 777776);
        key += "03330" + std::to_string(digits(Random()));
    }
    return "?file_ts=" + key;
}

std::string Storage::GetUrlFromPathNoCache(std::string_view path)
{
    // Timestamp 0 is a mere placeholder, as the random digits keep the URL from repeating.
    return GetUrlFromPath(std::string(path) + GetUrlSuffixForTimestamp(0, true));
}

std::string Storage::GetUrlFromPathWithFileTimestamp(std::string_view path, std::uint64_t ts)
{
    return GetUrlFromPath(std::string(path) + GetUrlSuffixForTimestamp(ts, false));
}

std::string Storage::GetUrlFromPathShortCache(std::string_view path)
{
    // A clock before the epoch is raised to 0; cast to unsigned, a negative time would become a
    // huge number.
    const auto now = static_cast<std::uint64_t>(std::max<std::int64_t>(0, TimeUtils::EpochSeconds()));
    // Integer division rounds down to a step of 2000 seconds: 5000 / 2000 * 2000 is 4000, and so
    // is the result for 5999. Requests within one step share a URL and can be served from a cache.
    return GetUrlFromPath(std::string(path) + GetUrlSuffixForTimestamp(now / 2000 * 2000, false));
}

std::string Storage::GetPathFromUrl(std::string_view url)
{
    const std::string prefix = ApiProto() + "://" + ApiHost();
    if (url.substr(0, prefix.size()) != prefix) return std::string(url);
    const std::string_view rest = url.substr(prefix.size());
    // "http://host:1" must not match "http://host:10/...".
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?') return std::string(url);
    return GetPathWoTs(rest);
}

std::string Storage::GetPathWoTs(std::string_view path)
{
    const auto mark = path.find('?');
    // A path that starts with "?" has no part in front of it to keep and is returned whole.
    if (mark == std::string_view::npos || mark == 0) return std::string(path);
    return std::string(path.substr(0, mark));
}

std::string Storage::GetDirectoryFromUrl(std::string_view url)
{
    const std::string path = GetPathFromUrl(url);
    const auto slash = path.find_last_of('/');
    // The folder comes without a trailing slash: "/lessons/a/b.png" gives "/lessons/a". A file at
    // the top, such as "/b.png", gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Storage::GetUrlPathFromPath(std::string_view path)
{
    // Paths come from lesson and server data: one that leaves the data folder ("..") is refused
    // (warned by Resolve) and gives the folder itself, so no file elsewhere is ever opened.
    const auto file = Resolve(path);
    return engine::FileUrlFromPath(file ? *file : fs::path(Directory()));
}

// ==== local file store ====

std::string Storage::Directory()
{
    std::string folder = engine::FileSystem::DataFolder().string();
    // Store paths begin with "/", so the folder must not end with one; GetFileList also relies on
    // this when it cuts the folder off. A lone "/" stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string Storage::TmpDirectory()
{
    return engine::FileSystem::TempFolder().string();
}

// The one way from a store path to a file: the methods that take store paths go through it, and
// nullopt means the path is refused.
std::optional<fs::path> Storage::Resolve(std::string_view path)
{
    std::string_view relative = path;
    // Store paths are written with a leading "/" but are relative to the data folder, so the
    // slashes go before the path is joined.
    while (!relative.empty() && relative.front() == '/')
        relative.remove_prefix(1);
    // An empty path or one of slashes alone names the data folder itself; Clear without an
    // argument depends on this.
    if (relative.empty()) return fs::path(Directory());
    auto resolved = engine::FileSystem::ResolveInside(Directory(), relative);
    if (!resolved) Dbg::LogWarning("Refusing a path outside the data folder: " + std::string(path));
    return resolved;
}

bool Storage::FileExists(std::string_view path)
{
    // Paths ending in ".asset" name built-in pictures, so they are looked up in the resources and
    // not on disk.
    if (IsTexturePath(path)) return IsTextureAvailable(path);
    const auto file = Resolve(path);
    return file && engine::FileSystem::IsFile(*file);
}

std::optional<std::string> Storage::ReadString(std::string_view path)
{
    const auto file = Resolve(path);
    // A missing file is an ordinary answer here and is not logged.
    if (!file || !engine::FileSystem::IsFile(*file)) return std::nullopt;
    return engine::FileSystem::ReadText(*file);
}

std::optional<std::string> Storage::GetStringFromStorage(std::string_view path)
{
    return FileExists(path) ? ReadString(path) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Storage::ReadBytes(std::string_view path)
{
    const auto file = Resolve(path);
    if (!file || !engine::FileSystem::IsFile(*file)) return std::nullopt;
    auto bytes = engine::FileSystem::ReadBytes(*file);
    // Warned about when the file is there but cannot be read; a missing one returned earlier
    // without a message.
    if (!bytes) Dbg::LogWarning("Cannot read file, error message: " + ExtensionMethods::Quoted(path) + ".");
    return bytes;
}

std::optional<std::vector<std::uint8_t>> Storage::ReadBinaryBytes(std::string_view path)
{
    return ReadBytes(path);
}

// Reads a file that SerializeBytes wrote: the bytes are wrapped in the codec's array format, so
// ReadBytes on the same path would return the wrapping too.
std::optional<std::vector<std::uint8_t>> Storage::DeserializeBytes(std::string_view path)
{
    const auto bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    auto values = NrbfCodec::DecodeByteArray(*bytes);
    if (!values)
        Dbg::LogWarning("Cannot read file, error message: " +
                        ExtensionMethods::Quoted(std::string(path) + " is not a byte array") + ".");
    return values;
}

std::optional<std::vector<std::int32_t>> Storage::DeSerealizeObj(std::string_view fileName,
                                                                 std::string_view language)
{
    // Must stay the same path as in SerealizeObj, or saved results are no longer found.
    const std::string path = GetResultsFolder(language) + "/" + std::string(fileName) + ".bytes";
    const auto bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    return NrbfCodec::DecodeInt32List(*bytes);
}

// ZeroDate stands for a missing file, a refused path and an unreadable time alike. Fractions of a
// second are rounded down.
std::chrono::sys_seconds Storage::GetFileLastWriteTime(std::string_view path)
{
    if (!FileExists(path)) return ZeroDate;
    const auto file = Resolve(path);
    const auto time = file ? engine::FileSystem::LastWriteTime(*file) : std::nullopt;
    return time ? std::chrono::floor<std::chrono::seconds>(*time) : ZeroDate;
}

bool Storage::DirectoryExists(std::string_view path)
{
    const auto folder = Resolve(path);
    return folder && engine::FileSystem::IsFolder(*folder);
}

// 0 means an empty folder, but also a missing one or one whose size could not be determined.
std::int64_t Storage::GetDirectorySize(std::string_view path)
{
    const auto folder = Resolve(path);
    if (!folder || !engine::FileSystem::IsFolder(*folder)) return 0;
    return static_cast<std::int64_t>(engine::FileSystem::FolderSize(*folder).value_or(0));
}

std::optional<std::vector<std::string>> Storage::GetFileList(std::string_view path)
{
    const auto folder = Resolve(path);
    if (!folder) return std::nullopt;
    const auto files = engine::FileSystem::ListFiles(*folder);
    if (!files) return std::nullopt;
    const std::string root = Directory();
    std::vector<std::string> list;
    // Cutting off the root leaves a store path with its leading "/": with root "/data", the file
    // "/data/a/b.json" becomes "/a/b.json" and can be given back to the other methods.
    for (const auto& file : *files)
        list.push_back(file.string().substr(root.size()));
    return list;
}

std::optional<std::vector<std::string>> Storage::GetFileNamesList(std::string_view path,
                                                                  std::string_view storageDir)
{
    std::optional<fs::path> folder;
    // Without storageDir the path lies in the data folder; otherwise it is resolved inside
    // storageDir by the same rules, leading slashes stripped and an empty rest meaning the folder
    // itself.
    if (storageDir.empty())
        folder = Resolve(path);
    else
    {
        std::string_view relative = path;
        while (!relative.empty() && relative.front() == '/')
            relative.remove_prefix(1);
        folder = relative.empty() ? std::optional<fs::path>(fs::path(storageDir))
                                  : engine::FileSystem::ResolveInside(storageDir, relative);
    }
    if (!folder) return std::nullopt;
    const auto files = engine::FileSystem::ListFiles(*folder);
    if (!files) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& file : *files)
        names.push_back("/" + file.filename().string());
    return names;
}

// Gives bare names without a slash; a missing or refused folder gives an empty list, so callers
// cannot tell it from a folder without flags.
std::vector<std::string> Storage::GetFlagFileNamesList()
{
    std::vector<std::string> names;
    const auto folder = Resolve(GetLanguagesFlagsPath());
    if (!folder) return names;
    if (const auto files = engine::FileSystem::ListFiles(*folder, "flag-*"))
        for (const auto& file : *files)
            names.push_back(file.filename().string());
    return names;
}

std::string Storage::GetAbsolutePath(std::string_view path)
{
    // Simple joining, so the path must bring its leading "/".
    return Directory() + std::string(path);
}

std::string Storage::GetFileName(std::string_view path)
{
    if (path.empty()) return {};
    // The query goes first, or a "/" inside it would be taken for the last folder separator.
    // "/a/b.png?file_ts=5" gives "b.png".
    const std::string clean = RemoveQueryString(path);
    const auto slash = clean.find_last_of('/');
    return slash == std::string::npos ? clean : clean.substr(slash + 1);
}

std::string Storage::RemoveQueryString(std::string_view path)
{
    if (path.empty()) return {};
    // Cuts at the last "?", where GetPathWoTs cuts at the first: "/a?b?c" becomes "/a?b" here and
    // "/a" there.
    const auto mark = path.find_last_of('?');
    return std::string(mark == std::string_view::npos ? path : path.substr(0, mark));
}

namespace
{
constexpr std::int64_t noStandIn = std::numeric_limits<std::int64_t>::min();
std::atomic<std::int64_t> freeSpaceStandIn{noStandIn};
} // namespace

void Storage::SetFreeSpaceStandIn(std::optional<std::int64_t> bytes)
{
    freeSpaceStandIn = bytes ? std::max(NO_INFORMATION_AVAILABLE, *bytes) : noStandIn;
}

std::optional<std::int64_t> Storage::FreeSpaceStandIn()
{
    // Loaded once, so that the test and the returned value agree even if another thread changes it
    // in between.
    const std::int64_t bytes = freeSpaceStandIn;
    return bytes == noStandIn ? std::nullopt : std::optional<std::int64_t>(bytes);
}

std::int64_t Storage::FreeSpace()
{
    return FreeSpace(Directory());
}

std::int64_t Storage::FreeSpace(const std::string& folder)
{
    if (const auto standIn = FreeSpaceStandIn()) return *standIn;
    const auto free = engine::FileSystem::FreeSpace(folder);
    return free ? static_cast<std::int64_t>(*free) : NO_INFORMATION_AVAILABLE;
}

// With a local copy the callback runs before this returns; otherwise it is handed to a download.
// Callers must be ready for both orders.
void Storage::GetString(std::string_view path, StringCallback cb)
{
    if (FileExists(path) && !Settings::LoadAllFromWebOnly())
    {
        cb(ReadString(path));
        return;
    }
    if (Settings::LoadAllFromWeb())
        Dbg::Log("Downloading file " + ExtensionMethods::Quoted(path));
    else
        Dbg::LogWarning("File " + ExtensionMethods::Quoted(path) +
                        " not found in the storage, starting download");
    // Asks past the caches, as no timestamp is known that would tell an old copy from a new one.
    DownloadScript::InstantiateDownload(0)->StartDownloadString(GetUrlFromPathNoCache(path), std::move(cb));
}

// Like GetString, but the download URL carries the file's timestamp, so a cached copy of that
// version may be served.
void Storage::GetStringWithTs(std::string_view path, std::uint64_t ts, StringCallback cb)
{
    if (FileExists(path) && !Settings::LoadAllFromWebOnly())
    {
        cb(ReadString(path));
        return;
    }
    if (Settings::LoadAllFromWeb())
        Dbg::Log("Downloading file " + ExtensionMethods::Quoted(path));
    else
        Dbg::LogWarning("File " + ExtensionMethods::Quoted(path) +
                        " not found in the storage, starting download");
    GetStringFromWeb(path, ts, std::move(cb));
}

void Storage::GetStringFromWeb(std::string_view path, std::uint64_t ts, StringCallback cb)
{
    DownloadScript::InstantiateDownload(0)->StartDownloadString(GetUrlFromPathWithFileTimestamp(path, ts),
                                                                std::move(cb));
}

// Collects the texts in the order of the paths and calls back once. Empty paths are not fetched:
// for "a", "" and "b" two fetches are awaited, and the middle text stays empty.
void Storage::GetStrings(std::vector<std::string> paths, StringsCallback cb)
{
    struct Pending
    {
        std::vector<std::string> texts;
        std::size_t waiting = 0;
        StringsCallback cb;
    };
    // Shared by the fetch callbacks, so it lives until the last of them is gone, which may be long
    // after this method returned.
    auto pending = std::make_shared<Pending>();
    pending->texts.resize(paths.size());
    pending->cb = std::move(cb);
    // Counted in full before the first fetch starts. GetString may call back at once, and a count
    // raised step by step would reach zero after the first text.
    for (const auto& path : paths)
        if (!path.empty()) ++pending->waiting;
    // With nothing to fetch no callback would ever bring the count to zero, so the answer is given
    // here.
    if (pending->waiting == 0)
    {
        pending->cb(pending->texts);
        return;
    }
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        if (paths[i].empty()) continue;
        GetString(paths[i],
                  [pending, i](std::optional<std::string> text)
                  {
                      // A text that could not be fetched becomes an empty string, so a failure
                      // looks the same as an empty file.
                      pending->texts[i] = text.value_or("");
                      if (--pending->waiting == 0) pending->cb(pending->texts);
                  });
    }
}

void Storage::GetBytes(std::string_view path, BytesCallback cb)
{
    if (!Settings::LoadAllFromWeb() && FileExists(path))
    {
        cb(ReadBytes(path));
        return;
    }
    Dbg::Log("File " + std::string(path) + " not found in the storage, starting download.");
    // The URL has no timestamp, so a cache may answer it.
    DownloadScript::InstantiateDownload(0)->StartDownloadBytes(GetUrlFromPath(path), std::move(cb));
}

bool Storage::WriteString(std::string_view path, std::string_view s, bool isAbsolutePath)
{
    // A path taken from a URL may still carry "?file_ts=..."; without it the file is saved under
    // the name that later lookups use.
    const std::string clean = RemoveQueryString(path);
    // An absolute path is used as it stands and does not pass through Resolve; then the data
    // folder is not created either.
    const auto file = isAbsolutePath ? std::optional<fs::path>(clean) : Resolve(clean);
    if (!isAbsolutePath) EnsureDataFolder();
    if (!file || !WriteFile(*file, std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size())))
    {
        Dbg::LogWarning("Cannot save string, error message: ''" + clean + " cannot be written''.");
        return false;
    }
    return true;
}

// The unnamed last parameter has no effect. Unlike in WriteString, a query in the path is kept as
// part of the file name.
bool Storage::WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes, bool isAbsolutePath,
                         bool)
{
    const auto file = isAbsolutePath ? std::optional<fs::path>(std::string(path)) : Resolve(path);
    if (!isAbsolutePath) EnsureDataFolder();
    if (!file || !WriteFile(*file, bytes))
    {
        Dbg::LogWarning("Cannot save file, error message: " +
                        ExtensionMethods::Quoted(std::string(path) + " cannot be written") + ".");
        return false;
    }
    return true;
}

bool Storage::WriteBinaryBytes(std::string_view path, std::span<const std::uint8_t> bytes)
{
    return WriteBytes(path, bytes);
}

bool Storage::SerializeBytes(std::string_view path, std::span<const std::uint8_t> bytes)
{
    // Wraps the bytes in the codec's array format; read them back with DeserializeBytes, not
    // ReadBytes.
    return WriteBytes(path, NrbfCodec::EncodeByteArray(bytes));
}

bool Storage::SerealizeObj(std::string_view fileName, std::string_view language,
                           std::span<const std::int32_t> obj)
{
    // The counterpart of DeSerealizeObj; the folder depends on the results user set at the time of
    // the call.
    return WriteBytes(GetResultsFolder(language) + "/" + std::string(fileName) + ".bytes",
                      NrbfCodec::EncodeInt32List(obj));
}

std::string Storage::GetResultsFolder(std::string_view language)
{
    // For the default user and language "en" this is "/results/default/en".
    return "/results/" + StateOfStorage().resultsUser + "/" + std::string(language);
}

void Storage::SetResultsUser(std::string identifier)
{
    // Takes effect from the next results path on; results already saved under the former user stay
    // where they are.
    StateOfStorage().resultsUser = std::move(identifier);
}

// Returns an empty string on success, else what went wrong. Both paths are plain file system
// paths, not store paths, and the target folder has to exist already.
std::string Storage::FileCopy(std::string_view source, std::string_view destination)
{
    std::string report;
    if (!engine::FileSystem::IsFile(fs::path(source)))
        report += "not exist source file " + std::string(source);
    const fs::path destFolder = fs::path(destination).parent_path();
    if (!engine::FileSystem::IsFolder(destFolder)) report += "  not exist dest dir " + destFolder.string();
    // The copy is tried only when neither check had a complaint; if both had one, the report holds
    // both texts.
    if (report.empty() && !engine::FileSystem::CopyFile(fs::path(source), fs::path(destination)))
        report = "cannot copy " + std::string(source);
    return report;
}

bool Storage::CreateDirectory(std::string_view path)
{
    EnsureDataFolder();
    const auto folder = Resolve(path);
    return folder && engine::FileSystem::CreateFolders(*folder);
}

void Storage::DeleteFile(std::string_view path)
{
    // Adds the leading "/" when it is missing, so the warning below shows the path in the usual
    // form.
    const std::string rooted =
        !path.empty() && path.front() == '/' ? std::string(path) : "/" + std::string(path);
    const auto file = Resolve(rooted);
    // Deleting a file that is not there is no error and leaves no message.
    if (!file || !engine::FileSystem::IsFile(*file)) return;
    if (!engine::FileSystem::DeleteFile(*file))
        Dbg::LogWarning("Cannot delete file, error message: " +
                        ExtensionMethods::Quoted(rooted + " cannot be deleted") + ".");
}

void Storage::Clear()
{
    Dbg::Log("Deleting all cached files.");
    // The empty path resolves to the data folder itself, so this covers the whole store.
    Clear("");
}

void Storage::Clear(std::string_view relativePath)
{
    const auto folder = Resolve(relativePath);
    if (!folder || !engine::FileSystem::IsFolder(*folder))
    {
        // A refused path has no resolved folder, so the message falls back to the joined text.
        const std::string name = folder ? folder->string() : Directory() + std::string(relativePath);
        Dbg::LogDevWarning("Storage.Clear", "Directory <" + name + "> does not exist.", name, false);
        return;
    }
    // Files at every level go; the folders themselves stay.
    for (const auto& file : engine::FileSystem::ListFilesRecursive(*folder).value_or(std::vector<fs::path>{}))
        if (!IsPreferencesStoreFile(file) && !engine::FileSystem::DeleteFile(file))
            Dbg::LogWarning("Cannot delete file " + file.string() + ": the file cannot be deleted");
}

// Clear asks this to spare the preferences, which may lie in the folder being emptied. Besides the
// store itself, files beside it whose names continue with "-" count as part of it.
bool Storage::IsPreferencesStoreFile(const fs::path& file)
{
    const fs::path store = engine::Preferences::DefaultFile();
    // Compared as normalized text, so spellings like "a/./b" and "a/b" match without a look at the
    // disk. Links are not followed.
    if (file.lexically_normal().parent_path() != store.lexically_normal().parent_path()) return false;
    const std::string name = file.filename().string();
    const std::string storeName = store.filename().string();
    return name == storeName || name.starts_with(storeName + "-");
}

bool Storage::CheckSandboxExist()
{
    // SaveMagicFileToSandbox leaves this file as the mark that the data folder has been set up;
    // Clear removes it with the rest.
    return FileExists("/magic.mxt");
}

void Storage::SaveMagicFileToSandbox()
{
    if (!FileExists("/magic.mxt")) WriteString("/magic.mxt", "test\n");
    // Of the two similar names, ".mxt" is the mark that is kept and ".txt" is the one removed.
    if (FileExists("/magic.txt")) DeleteFile("/magic.txt");
}

bool Storage::IsTexturePath(std::string_view path)
{
    return !path.empty() && path.ends_with(".asset");
}

std::string Storage::GetResourceFromPath(std::string_view path)
{
    // 6 is the length of ".asset": "Thumbnails/tn_result.asset" becomes "Thumbnails/tn_result".
    // The resources are looked up without an ending.
    return std::string(path.ends_with(".asset") ? path.substr(0, path.size() - 6) : path);
}

bool Storage::IsTextAssetPath(std::string_view path)
{
    return !path.empty() && (path.ends_with(".txt") || path.ends_with(".json") || path.ends_with(".atlas"));
}

std::string Storage::GetThumbnailResourcePath(std::string_view alias, bool isResult, bool isFirstScreen)
{
    // isResult wins when both flags are set, and the alias counts only when neither is.
    const std::string name =
        isResult ? "tn_result" : (isFirstScreen ? "tn_first_screen" : std::string(alias));
    return "Thumbnails/" + name + ".asset";
}

bool Storage::UnpackBytes(std::span<const std::uint8_t> bytes)
{
    // Unpacks at the top of the data folder, so an archive's entries have to carry their paths
    // from there.
    return Unzipper::Unzip(bytes, EnsureDataFolder().string(), false);
}

void Storage::GetArchive(std::string_view archivePath, BoolCallback cb)
{
    // Copied because the download may finish after the caller's text is gone.
    const std::string path(archivePath);
    DownloadScript::InstantiateDownload(0)->StartDownloadBytes(
        GetUrlFromPath(path),
        [path, cb = std::move(cb)](std::optional<std::vector<std::uint8_t>> bytes)
        {
            // A failed download and an archive that does not unpack end alike, in a warning and
            // false.
            if (bytes && UnpackBytes(*bytes))
            {
                Dbg::Log("Storage.GetArchive: unpacking " + ExtensionMethods::Quoted(path) + ".");
                cb(true);
                return;
            }
            Dbg::LogWarning("Storage.GetArchive: unpacking " + ExtensionMethods::Quoted(path) + " failed.");
            cb(false);
        });
}

bool Storage::UnpackPreloadedJsonAndIcons()
{
    // A build without the JSON archive is not a failure: the result turns false only when an
    // archive is there and does not unpack.
    bool result = true;
    if (const auto json = BuiltInBytes("Preloaded/lessons-json"))
    {
        Dbg::Log("Unzipping JSON files.");
        result = UnpackBytes(*json);
    }
    std::string iconArchive;
    // Listeners name the icon archive by writing into the string passed to them; if it stays
    // empty, no icons are unpacked.
    preloadedIconArchiveAsked.Raise(iconArchive);
    const auto icons = iconArchive.empty() ? std::nullopt : BuiltInBytes(iconArchive);
    // The icons wait for the JSON files: after a failed JSON unpack they are skipped and the
    // result stays false.
    if (icons && result)
    {
        Dbg::Log("Unzipping lesson icons files.");
        if (!UnpackBytes(*icons)) return false;
        Settings::SetIconsDownloaded(true);
        return true;
    }
    return result;
}

// Three answers: nullopt when an archive failed to unpack, false when the lesson unpacked but is
// not complete, true when it is complete. With shared false, the archives that do not depend on
// the language are left out.
std::optional<bool> Storage::UnpackPreloadedLesson(const PreloadedLesson& lesson, bool shared)
{
    const std::string res = Settings::BestResolution();
    const std::string full = Settings::LanguageFullCode();
    // Starts from the lesson's own mark and can only be lowered below, so a lesson listed as
    // incomplete never becomes complete.
    bool complete = lesson.complete;
    const std::string n = std::to_string(lesson.number);
    const std::string base = "Preloaded/lesson-" + n;
    // Without shared, the pictures without language came with the first start's unpack; the
    // lesson's files are checked on disk before it opens anyway.
    if (shared)
    {
        if (const auto images = BuiltInBytes(base + "-images-" + res))
        {
            Dbg::Log("Unzipping non-localized images for lesson #" + n + ", resolution: " + res + ".");
            if (!UnpackBytes(*images)) return std::nullopt;
        }
        else
            complete = false;
    }
    // A lesson need not have pictures for each language, so a missing archive here does not make
    // it incomplete; the same holds for the shared audios below.
    if (const auto images = BuiltInBytes(base + "-images-" + res + "-" + full))
    {
        Dbg::Log("Unzipping localized (" + full + ") images for lesson #" + n + ", resolution: " + res + ".");
        if (!UnpackBytes(*images)) return std::nullopt;
    }
    // The lookup is skipped altogether without shared, and the nullopt then passes for a missing
    // archive.
    if (const auto audios = shared ? BuiltInBytes(base + "-audios") : std::nullopt)
    {
        Dbg::Log("Unzipping non-localized audios for lesson #" + n + ".");
        if (!UnpackBytes(*audios)) return std::nullopt;
    }
    if (const auto audios = BuiltInBytes(base + "-audios-" + full))
    {
        Dbg::Log("Unzipping localized (" + full + ") audios for lesson #" + n + ".");
        if (!UnpackBytes(*audios)) return std::nullopt;
    }
    else
        complete = false;
    return complete;
}

void Storage::UnpackPreloaded()
{
    Dbg::Log("UnpackPreloaded: started.");
    const double started = TimeUtils::RealtimeSinceStartup();
    // Nothing has been unpacked as a lesson at this point, so the signal is not raised.
    if (!UnpackPreloadedJsonAndIcons()) return Dbg::LogWarning("UnpackPreloaded: failed.");
    std::vector<int> unpacked;
    for (const PreloadedLesson& lesson : preloadedLessons)
    {
        const std::optional<bool> complete = UnpackPreloadedLesson(lesson, true);
        if (!complete)
        {
            // What was unpacked whole so far still counts as downloaded.
            preloadedLessonsUnpacked.Raise(unpacked, false);
            return Dbg::LogWarning("UnpackPreloaded: failed.");
        }
        // An incomplete lesson stays on disk but is not reported; the loop goes on, as only a
        // failed unpack ends it.
        if (*complete) unpacked.push_back(lesson.number);
    }
    preloadedLessonsUnpacked.Raise(unpacked, true);
    // Set after the last lesson, so a run that broke off does not count as done.
    Settings::SetPreloadedAssetsUnpacked(true);
    const auto ms = static_cast<long long>((TimeUtils::RealtimeSinceStartup() - started) * 1000.0);
    Dbg::Log("UnpackPreloaded: finished, it took " + std::to_string(ms) + "ms.");
}

void Storage::UnpackPreloadedLanguage(const std::vector<int>& present)
{
    std::vector<int> unpacked;
    bool whole = true;
    for (const PreloadedLesson& lesson : preloadedLessons)
    {
        // Lessons the caller already has for this language are passed over and not reported again.
        if (std::find(present.begin(), present.end(), lesson.number) != present.end()) continue;
        const std::optional<bool> complete = UnpackPreloadedLesson(lesson, false);
        if (!complete)
        {
            // The first failure ends the loop, but the lessons completed before it are still
            // reported below, with whole set to false.
            whole = false;
            Dbg::LogWarning("UnpackPreloadedLanguage: failed.");
            break;
        }
        if (*complete) unpacked.push_back(lesson.number);
    }
    // Silent when nothing was completed and nothing failed, for example when every lesson was
    // already present.
    if (!unpacked.empty() || !whole) preloadedLessonsUnpacked.Raise(unpacked, whole);
}

bool Storage::UnpackPreloadedLanguagesDataAndFlags()
{
    engine::Resources* resources = BuiltIn();
    if (resources && resources->Exists("Preloaded/languages_data", {".json", ".txt"}))
    {
        Dbg::Log("Unzipping languages JSON files.");
        const auto text = resources->LoadText("Preloaded/languages_data");
        if (!text || !WriteString(GetLanguagesJsonPath() + "languages.json", *text))
        {
            Dbg::LogWarning("Not loaded Preloaded/languages_data!!!");
            // The flags are unpacked even though the language list failed, as they do not depend
            // on it; the result is false regardless.
            UnpackPreloadedLanguagesFlags();
            return false;
        }
    }
    return UnpackPreloadedLanguagesFlags();
}

bool Storage::UnpackPreloadedLanguagesFlags()
{
    const auto flags = BuiltInBytes("Preloaded/languages_flags");
    // A build without the flag archive is fine and counts as success.
    if (!flags) return true;
    Dbg::Log("Unzipping lesson icons files.");
    const auto folder = Resolve(GetLanguagesFlagsPath());
    EnsureDataFolder();
    // Unlike the other archives, this one is unpacked into the flags folder itself, which is where
    // GetFlagFileNamesList looks.
    if (!folder || !Unzipper::Unzip(*flags, folder->string(), true))
    {
        Dbg::LogWarning("Not loaded Preloaded/languages_flags!!!");
        return false;
    }
    return true;
}

// ==== textures and sounds ====

void Storage::GetTexture(std::string_view path, TextureCallback cb, bool redownload, bool diskOnly,
                         std::uint64_t ts, bool diskAsync, int largestSide)
{
    // A built-in picture is answered at once, and largestSide is not applied to it. With
    // redownload even such a path goes to the download below.
    if (IsTexturePath(path) && !redownload)
    {
        cb(GetTextureFromPath(path));
        return;
    }
    if (Settings::LoadAllFromWeb() || redownload || !FileExists(path))
    {
        // Disk-only callers get null at once instead of a download. This also happens when the
        // settings demand the web, even if the file is there.
        if (diskOnly)
        {
            cb(nullptr);
            return;
        }
        DownloadScript::InstantiateDownload(0)->StartDownloadTextureDeduped(std::string(path), ts,
                                                                            std::move(cb));
        return;
    }
    // The feature flag turns the asynchronous way off, so the callback then runs before this
    // returns.
    if (!diskAsync || Features::HasFlag("disableGetTextureAsync"))
    {
        // A failed read passes an empty span, for which GetTextureFromByte returns a white pixel,
        // so the callback still gets a picture.
        const auto bytes = ReadBytes(path);
        cb(engine::ImageDecoder::Fitted(GetTextureFromByte(bytes ? std::span<const std::uint8_t>(*bytes)
                                                                 : std::span<const std::uint8_t>(),
                                                           path),
                                        largestSide));
        return;
    }
    ReadTextureFromFileAsync(path, std::move(cb), largestSide);
}

void Storage::GetTextureFromDisk(std::string_view path, TextureCallback cb)
{
    // Disk only and synchronous: the callback has run by the time this returns, with null when the
    // file is missing.
    GetTexture(path, std::move(cb), false, true, 0, false);
}

void Storage::GetTextureFromDiskAsync(std::string_view path, TextureCallback cb, int largestSide)
{
    // May still call back at once, with null for a missing file or with a built-in picture; the
    // file read itself is what happens later.
    GetTexture(path, std::move(cb), false, true, 0, true, largestSide);
}

void Storage::GetTextureFromNetwork(std::string_view path, std::uint64_t ts, TextureCallback cb)
{
    // redownload skips the local copy even if there is one; ts goes into the download.
    GetTexture(path, std::move(cb), true, false, ts, false);
}

void Storage::GetTextures(std::vector<std::string> paths, TexturesCallback cb)
{
    // Unless everything is to come from the web, the disk is read first and one job fetches the
    // rest; otherwise each picture gets a request of its own.
    if (!Settings::LoadAllFromWeb())
    {
        GetTexturesSequentially(std::move(paths), std::move(cb));
        return;
    }
    struct Pending
    {
        std::vector<std::shared_ptr<engine::Texture>> textures;
        std::size_t arrived = 0;
        TexturesCallback cb;
    };
    auto pending = std::make_shared<Pending>();
    pending->textures.resize(paths.size());
    pending->cb = std::move(cb);
    const std::size_t n = paths.size();
    Dbg::LogDebug("have to get " + std::to_string(n) + " texs", Dbg::Green);
    // The counter is compared after each arrival, so with no paths the callback would never run.
    if (n == 0)
    {
        pending->cb(pending->textures);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        if (paths[i].empty())
        {
            // An empty path keeps its place with a transparent pixel and counts as arrived, so
            // positions still match the paths.
            pending->textures[i] = OnePixel(true);
            if (++pending->arrived == n) pending->cb(pending->textures);
            continue;
        }
        GetTexture(paths[i],
                   [pending, i, n](std::shared_ptr<engine::Texture> texture)
                   {
                       Dbg::LogDebug("got " + std::to_string(pending->arrived) + " texs so far", Dbg::Green);
                       pending->textures[i] = std::move(texture);
                       // The target is the full number of paths, so callbacks that run inside the
                       // loop cannot end it early: with three paths the call comes on the third
                       // arrival, in whatever order they come.
                       if (++pending->arrived == n) pending->cb(pending->textures);
                   });
    }
}

void Storage::GetTexturesSequentially(std::vector<std::string> paths, TexturesCallback cb)
{
    // Both lists have one slot per path. An empty URL marks an empty path, and a null texture
    // marks one not read from disk.
    std::vector<std::string> urlList(paths.size());
    std::vector<std::shared_ptr<engine::Texture>> textures(paths.size());
    std::size_t read = 0;
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        if (paths[i].empty()) continue;
        urlList[i] = GetUrlFromPath(paths[i]);
        if (Settings::LoadAllFromWeb() || !FileExists(paths[i])) continue;
        if (const auto bytes = ReadBytes(paths[i]))
        {
            textures[i] = GetTextureFromByte(*bytes, paths[i]);
            ++read;
        }
    }
    // One slot without a texture is enough for the download job, and an empty path is such a slot.
    // The textures already read go along, so the job gets the full list.
    if (read < paths.size())
    {
        DownloadScript::InstantiateDownload(0)->StartDownloadTextures(std::move(urlList), std::move(textures),
                                                                      std::move(cb));
        return;
    }
    cb(std::move(textures));
}

// Never downloads. An empty path leaves a null entry, while a missing or unreadable file leaves a
// blank 4 x 4 texture.
void Storage::GetTexturesFromLocalStorage(std::vector<std::string> paths, TexturesCallback cb)
{
    std::vector<std::shared_ptr<engine::Texture>> textures(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        if (paths[i].empty()) continue;
        textures[i] = std::make_shared<engine::Texture>(4, 4, engine::TextureFormat::ARGB32);
        if (const auto bytes = FileExists(paths[i]) ? ReadBytes(paths[i]) : std::nullopt)
            DecodeImage(*bytes, *textures[i], paths[i]);
    }
    cb(std::move(textures));
}

std::shared_ptr<engine::Texture> Storage::OnePixel(bool transparent)
{
    auto texture = std::make_shared<engine::Texture>(1, 1, engine::TextureFormat::ARGB32);
    // The transparent variant leaves the pixels as the new texture has them.
    if (!transparent) texture->Fill(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    texture->Apply();
    return texture;
}

std::shared_ptr<engine::Texture> Storage::GetTextureFromByte(std::span<const std::uint8_t> bytes,
                                                             std::string_view pathInfo)
{
    // Data of exactly the header's size is refused as well. This also meets the condition of
    // HasTag, which expects more than a header.
    if (bytes.size() <= PvrContainer::HeaderSize)
    {
        // Too short for any picture, so no decode is tried; it still says which file it was,
        // or a broken picture would only show as a blank square.
        Dbg::LogWarning("Not a picture (" + std::to_string(bytes.size()) +
                        " bytes): " + std::string(pathInfo));
        return OnePixel(false);
    }
    // Tested ahead of the ordinary decoder, because a PVR container is recognised by its tag and
    // read by its header.
    if (PvrContainer::HasTag(bytes))
    {
        const auto pvr = PvrContainer::Parse(bytes);
        if (!pvr)
        {
            Dbg::LogDevWarning("The data is not a valid image, texture=null", "Damaged PVR header",
                               std::string(pathInfo), false);
            return OnePixel(false);
        }
        auto texture =
            std::make_shared<engine::Texture>(pvr->width, pvr->height, engine::TextureFormat::ARGB32);
        texture->name = std::string(PvrContainer::FormatName(pvr->format));
        // The renderer has no compressed formats: only uncompressed data is loaded; compressed
        // data keeps its size and format name, its pixels stay transparent.
        if (pvr->format == PvrContainer::Format::ARGB32) texture->LoadRawData(pvr->data);
        texture->Apply();
        Dbg::Log("!!! TEXTURE FORMAT = " + texture->name);
        return texture;
    }
    auto texture = std::make_shared<engine::Texture>(1, 1, engine::TextureFormat::ARGB32);
    DecodeImage(bytes, *texture, pathInfo);
    // Called for its warning alone; the texture is returned either way, so the caller may get the
    // failure picture.
    IsTextureNotValid(texture.get(), "Failed get texture", pathInfo, true);
    return texture;
}

std::shared_ptr<engine::Texture> Storage::GetTextureFromPath(std::string_view path)
{
    engine::Resources* resources = BuiltIn();
    const std::string name = GetResourceFromPath(path);
    if (!resources) return nullptr;
    // The name comes without its ending, so the possible ones are tried; IsTextureAvailable must
    // use the same list, or it would promise pictures that cannot be loaded.
    const auto bytes = resources->LoadBytes(name, {".png", ".jpg", ".jpeg"});
    if (!bytes) return nullptr;
    auto texture = engine::ImageCodec::Decode(*bytes, name);
    if (texture) texture->name = name;
    return texture;
}

bool Storage::IsTextureAvailable(std::string_view path)
{
    engine::Resources* resources = BuiltIn();
    return resources && resources->Exists(GetResourceFromPath(path), {".png", ".jpg", ".jpeg"});
}

void Storage::ReadTextureFromFileAsync(std::string_view path, TextureCallback cb, int largestSide)
{
    // Finished reads are cleared here and not in their own handler, which would destroy the
    // request while its handler is still running.
    std::erase_if(StateOfStorage().asyncReads, [](const auto& read) { return read->finished; });
    const std::string relative(path);
    const std::string url = GetUrlPathFromPath(path);
    // The reference stays valid while further reads are added, because the vector holds pointers
    // and the entry itself does not move.
    auto& read = *StateOfStorage().asyncReads.emplace_back(std::make_unique<AsyncRead>());
    read.request = engine::HttpSystem::CurrentClient().Get(url);
    read.request.OnComplete(
        [&read, relative, url, largestSide, cb = std::move(cb)](engine::HttpRequest& request) mutable
        {
            // Finished only once the callback is handed on: a read it starts clears finished ones.
            if (!request.Succeeded())
            {
                Dbg::LogWarning("Failed reading texture from path = " + url + ", err=" + request.Error());
                cb(OnePixel(false));
                read.finished = true;
                return;
            }
            const auto bytes = request.Bytes();
            // The bytes are copied out, as decoding may outlast the request, whose entry can be
            // dropped once it is marked finished.
            DecodeImageAsync(
                std::vector<std::uint8_t>(bytes.begin(), bytes.end()), relative,
                engine::TextureFormat::ARGB32,
                [relative, cb = std::move(cb)](std::shared_ptr<engine::Texture> texture)
                {
                    // A decode without a result is given the failure picture, so it goes through
                    // the same validity test as the other failures.
                    if (!texture)
                    {
                        texture = std::make_shared<engine::Texture>(1, 1, engine::TextureFormat::ARGB32);
                        MakeFailurePicture(*texture);
                    }
                    if (IsTextureNotValid(texture.get(), "Failed get texture", relative, false))
                    {
                        texture.reset();
                        // Removes the broken file, so that the next request finds none and
                        // downloads it again.
                        DeleteFile(relative);
                    }
                    // The caller gets a white pixel in place of a broken picture and never null.
                    cb(texture ? texture : OnePixel(false));
                },
                largestSide);
            read.finished = true;
        });
}

void Storage::DecodeImageAsync(std::vector<std::uint8_t> bytes, std::string path,
                               std::optional<engine::TextureFormat> format, TextureCallback cb,
                               int largestSide)
{
    engine::World* world = engine::World::Current();
    // With a decoder in the world the work and the callback are left to it; without one the
    // picture is decoded here and the callback runs before this returns.
    if (engine::ImageDecoder* decoder = world ? world->GetSystem<engine::ImageDecoder>() : nullptr)
    {
        decoder->Decode(std::move(bytes), std::move(path), format, std::move(cb), largestSide);
        return;
    }
    cb(engine::ImageDecoder::DecodeNow(bytes, path, format, largestSide));
}

// True for a null texture, or for one of 8 x 8 pixels that equals the recorded failure picture.
// The size is tested first, so ordinary pictures cost no pixel comparison.
bool Storage::IsTextureNotValid(const engine::Texture* texture, std::string_view messageIfNotValid,
                                std::string_view path, bool isShowOnScreen)
{
    if (texture && (texture->Width() != 8 || texture->Height() != 8)) return false;
    // Until GetFailTexture has recorded a pattern, failColor32 is empty and no existing texture is
    // called invalid.
    if (texture && (failColor32.empty() || !Equivalent(texture->GetPixels32(), failColor32))) return false;
    const std::string size = texture
                                 ? std::to_string(texture->Width()) + "x" + std::to_string(texture->Height())
                                 : std::string("null");
    Dbg::LogDevWarning("The data is not a valid image, texture=" + size, messageIfNotValid, path,
                       isShowOnScreen);
    return true;
}

bool Storage::Equivalent(std::span<const engine::Color32> a, std::span<const engine::Color32> b)
{
    // The sizes are compared first because std::equal with three iterators would read past a
    // shorter second span.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Records what a failed decode looks like by decoding a resource that is meant to be unreadable.
// IsTextureNotValid needs this before it can recognise a failure.
void Storage::GetFailTexture()
{
    engine::Resources* resources = BuiltIn();
    const auto bytes =
        resources ? resources->LoadBytes("unreadableJpgForTest", {".bytes", ".jpg"}) : std::nullopt;
    if (!bytes) return;
    engine::Texture texture(1, 1, engine::TextureFormat::ARGB32);
    DecodeImage(*bytes, texture, "unreadableJpgForTest");
    // Stored only when the result has the size of the failure picture; otherwise an earlier
    // recording stays.
    if (texture.Width() == 8 && texture.Height() == 8) failColor32 = texture.GetPixels32();
}

std::shared_ptr<engine::Texture> Storage::GetLocalImageFileAndResize(std::string_view path,
                                                                     VoidCallback callback, bool isDebug)
{
    // 0 lies outside the accepted factors 1 to 16 and so selects the fixed height of 512 below.
    int sizeFactor = 0;
    int blurMode = 2;
    bool bilinear = true;
    bool redFix = true;
    bool colorCorrect = true;
    engine::Color color{0.45f, 0.75f, 1.0f, 0.7f};
    if (isDebug)
    {
        // The handle is tested on each call, so the debug object is created when first needed and
        // made anew if the handle has become empty.
        if (!StateOfStorage().ctrlY7)
            if (engine::World* world = engine::World::Current())
                StateOfStorage().ctrlY7 = &world->CreateObject("DebugY7").AddComponent<DebugY7>();
        // Without a debug object, for example when there is no world, the defaults above stay in
        // force.
        if (DebugY7* debug = StateOfStorage().ctrlY7.Get())
        {
            sizeFactor = debug->SizeFactor;
            blurMode = debug->BlurMode;
            bilinear = debug->isBilinear;
            redFix = debug->RedCorrect;
            colorCorrect = debug->ColorCorrect;
            color = debug->MultiColor;
        }
    }
    std::shared_ptr<engine::Texture> texture;
    if (const auto bytes = FileExists(path) ? ReadBytes(path) : std::nullopt)
    {
        texture = std::make_shared<engine::Texture>(4, 4, engine::TextureFormat::ARGB32);
        DecodeImage(*bytes, *texture, path);
        const int w = texture->Width();
        const int h = texture->Height();
        int newWidth = 0;
        int newHeight = 0;
        // A factor divides both sides, rounding down: 1000 x 800 with factor 4 gives 250 x 200.
        if (sizeFactor >= 1 && sizeFactor <= 16)
        {
            newWidth = w / sizeFactor;
            newHeight = h / sizeFactor;
        }
        else
        {
            newHeight = 512;
            // Keeps the proportions at height 512: 1024 x 768 becomes 1024 * 512 / 768 = 682 wide.
            // The product is formed in 64 bits so that a wide picture cannot overflow.
            newWidth = static_cast<int>(static_cast<std::int64_t>(w) * 512 / h);
        }
        // With colour correction off the resampler is given an all-zero multiplier instead of the
        // colour.
        const engine::Color multiplier = colorCorrect ? color : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
        if (bilinear)
            TextureResampler::Bilinear(*texture, newWidth, newHeight, multiplier, blurMode, redFix);
        else
            TextureResampler::Point(*texture, newWidth, newHeight, multiplier, blurMode, redFix);
        // The result replaces the source file and is PNG whatever the file's ending says. A second
        // call on the same path therefore starts from the treated picture.
        WriteBinaryBytes(path, engine::ImageCodec::EncodePng(*texture));
    }
    // Runs even when the file was missing, in which case the returned texture is null.
    if (callback) callback();
    return texture;
}

DownloadScript* Storage::GetAudioSource(std::string_view path, AudioCallback cb)
{
    // A local file and a server file go through the same download job and differ only in the URL,
    // so callers handle both alike.
    const auto file = FileExists(path) ? Resolve(path) : std::nullopt;
    const std::string url = file ? engine::FileUrlFromPath(*file) : GetUrlFromPath(path);
    DownloadScript* job = DownloadScript::InstantiateDownload(0);
    job->StartDownloadAudio(url, std::move(cb));
    // Returned after the start, so the caller holds the running job while the sound is still on
    // its way.
    return job;
}

void Storage::ResetForTests()
{
    // Assigned in place, so the public references keep pointing at live data. Reads still in
    // flight are dropped together with their entries.
    StateOfStorage() = StorageState{};
    SetFreeSpaceStandIn(std::nullopt);
}

} // namespace pelluvia
