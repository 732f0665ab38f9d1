#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Signal.h"
#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class DownloadScript;

// The one gate to the app's data folder, which mirrors the content server: a file fetched
// from ApiProto + "://" + ApiHost + path + "?file_ts=..." is stored at the data folder + path.
// Every relative path begins with "/". Paths that come from server documents or archives are
// normalised and must stay inside the data folder: one that escapes (".." segments, drive
// letters, backslashes) is refused with a warning and reads as missing, writes as failed.
//
// All static, main thread only. File operations block; the text, byte, texture and sound
// fallbacks to the download queue call back in a later frame. Nothing throws: failures are
// logged as warnings and reported as nullopt, false, empty or a 1 x 1 texture.
class Storage final
{
public:
    Storage() = delete;

    // ---- callbacks (one call each; nullopt / null / false on failure) ----
    using StringCallback = std::function<void(std::optional<std::string> text)>;
    // One entry per asked path, in order; "" for an empty path or a failed one.
    using StringsCallback = std::function<void(std::vector<std::string> texts)>;
    using BytesCallback = std::function<void(std::optional<std::vector<std::uint8_t>> bytes)>;
    using BoolCallback = std::function<void(bool result)>;
    using VoidCallback = std::function<void()>;
    // Null when only the disk was asked and the file is missing; a 1 x 1 texture after a
    // failed download.
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture> texture)>;
    // One texture per path, in order; failed entries are 1 x 1 transparent textures.
    using TexturesCallback = std::function<void(std::vector<std::shared_ptr<engine::Texture>> textures)>;
    // The loaded clip, owned by the callback; null on failure.
    using AudioCallback = std::function<void(std::unique_ptr<engine::AudioClip> clip)>;

    // ==== server addresses and URLs ====

    // API version number of the server paths ("v6").
    static constexpr std::int32_t apiVersion = 6;

    // The temporary API host a deep link asked for. Accepted only when it is one of the known
    // environment hosts (ServerHosts::IsKnownServerHost); any other is ignored with a warning.
    // An empty host clears it. Returns whether the host is now the temporary host.
    static bool SetTempServerFromDeepLink(std::string_view host);
    static const std::string& TempServerFromDeepLink();
    static bool isTempServerFromDeepLink();

    // The server of this run (the "--server URL" option): "http://" or "https://" + host with
    // an optional ":port", nothing after it. Plain http only for a loopback host. Returns an
    // empty text when accepted, else why not (and keeps the earlier choice). Not stored.
    static std::string SetServerForThisRun(std::string_view url);
    // A server URL was chosen for this run (SetServerForThisRun accepted one).
    static bool IsServerChosenForThisRun();

    // The host of the moment (host rule: deep-link host, the server of this run, offline
    // placeholder, CDN bypass, then the developer server choice). Decided afresh on every call.
    static std::string ApiHost();
    // The scheme of the server of this run when there is one; else "https" once the host probe
    // found only https answering, else "http".
    static std::string ApiProto();
    // Testing or Local server in Development mode.
    static bool IsDevServer();
    // "dev" on a development server, else "v6".
    static std::string ApiVersionUrlString();
    // "http://" + the web client's host; on the developer server (a server chosen for this run,
    // or the local one) its "/webclient" folder, so pages come from the same machine.
    static std::string WebclientHost();
    // The product's web site for pages opened in the app (the privacy page): ProductSite's
    // address, or the developer server's "/webclient" folder as for WebclientHost.
    static std::string WebSiteBase();

    // Server paths (each begins with "/").
    // Folder of the languages document ("/api/v6/", "/api/v6/tvk/", "/api/v6/quillora/").
    static std::string GetLanguagesJsonPath();
    // Folder of the flag images of the best resolution ("/lessons/flags/640/").
    static std::string GetLanguagesFlagsPath();
    static std::string GetAddDataJsonPath();
    // "/api/v6/lessons/en-us/level1.json"; on a development server "/api/dev/lessons/en-us.json".
    static std::string GetLessonsJsonPath(std::string_view language, std::string_view level);
    static std::string GetLessonsJsonPath(std::string_view language, int level);
    static std::string GetAlphabetJsonPath(std::string_view language);
    // Every "/" + version + "/" replaced by "/live/".
    static std::string GetLivePathFromPath(std::string_view path);
    // The live path while everything loads from the web, else the path.
    static std::string GetConditionedPath(std::string_view path);

    // URLs.
    static std::string GetUrlFromPath(std::string_view path, std::string_view proto, std::string_view host);
    static std::string GetUrlFromPath(std::string_view path);
    static std::string GetLessonsJsonUrl(std::string_view language, std::string_view level);
    static std::string GetLessonsJsonUrl(std::string_view language, int level);
    // "?file_ts=" + ts, plus "03330" and six random digits when noCache or the cache is disabled.
    static std::string GetUrlSuffixForTimestamp(std::uint64_t ts, bool noCache);
    static std::string GetUrlFromPathNoCache(std::string_view path);
    static std::string GetUrlFromPathWithFileTimestamp(std::string_view path, std::uint64_t ts);
    // The cache key changes every 2000 s of UTC time.
    static std::string GetUrlFromPathShortCache(std::string_view path);

    // URL back to path: strips only the leading ApiProto + "://" + ApiHost and the query.
    // Any other text (a local path, another scheme or server) comes back unchanged.
    static std::string GetPathFromUrl(std::string_view url);
    // The text before the first "?" when one occurs after the first character.
    static std::string GetPathWoTs(std::string_view path);
    static std::string GetDirectoryFromUrl(std::string_view url);
    // "file://" + data folder + path.
    static std::string GetUrlPathFromPath(std::string_view path);

    // ==== local file store ====

    // Free-space figure meaning "unknown".
    static constexpr std::int64_t NO_INFORMATION_AVAILABLE = -1;
    // The date GetFileLastWriteTime gives for a missing file: year 1, January 1, 00:00 UTC.
    static constexpr std::chrono::sys_seconds ZeroDate{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

    // Absolute data folder, without a trailing separator (created 0700 on first write).
    static std::string Directory();
    // The platform's temporary cache folder.
    static std::string TmpDirectory();

    // Existence and reading. A path ending ".asset" names a built-in texture resource.
    static bool FileExists(std::string_view path);
    // Whole UTF-8 text (a byte-order mark is dropped); nullopt when missing or unreadable.
    static std::optional<std::string> ReadString(std::string_view path);
    static std::optional<std::string> GetStringFromStorage(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> ReadBinaryBytes(std::string_view path);
    // A byte array stored by SerializeBytes (MS-NRBF); nullopt when missing or not such a record.
    static std::optional<std::vector<std::uint8_t>> DeserializeBytes(std::string_view path);
    // "/results/" + the results user + "/" + the language: the folder of a language's results.
    static std::string GetResultsFolder(std::string_view language);
    // The identifier of the user whose results are kept; "default" until one is handed in.
    static void SetResultsUser(std::string identifier);
    // The list of integers stored by SerealizeObj under the results folder of `language`.
    static std::optional<std::vector<std::int32_t>> DeSerealizeObj(std::string_view fileName,
                                                                   std::string_view language);
    static std::chrono::sys_seconds GetFileLastWriteTime(std::string_view path);
    static bool DirectoryExists(std::string_view path);
    // Bytes of every file below the folder; 0 when missing.
    static std::int64_t GetDirectorySize(std::string_view path);
    // Files directly in the folder as paths relative to the data folder ("/a/b.png").
    static std::optional<std::vector<std::string>> GetFileList(std::string_view path);
    // Files directly in storageDir + path (storageDir empty = data folder), each as "/" + name.
    static std::optional<std::vector<std::string>> GetFileNamesList(std::string_view path,
                                                                    std::string_view storageDir = {});
    // Names matching "flag-*" in the flags folder; empty when it is missing.
    static std::vector<std::string> GetFlagFileNamesList();
    static std::string GetAbsolutePath(std::string_view path);
    // The name after the last "/" of the path without its query; "" for "".
    static std::string GetFileName(std::string_view path);
    // The text before the last "?"; "" for "".
    static std::string RemoveQueryString(std::string_view path);
    // Bytes free for the app on the data folder's file system, or NO_INFORMATION_AVAILABLE.
    static std::int64_t FreeSpace();
    // The same for the file system holding `folder` (or its nearest existing ancestor).
    static std::int64_t FreeSpace(const std::string& folder);
    // Stand-in for the platform's free-space query (tests of a nearly full disk): while set,
    // FreeSpace reports it for every folder, the room check of archive extraction included
    // (NO_INFORMATION_AVAILABLE: unknown, so extraction checks nothing). Thread-safe.
    static void SetFreeSpaceStandIn(std::optional<std::int64_t> bytes);
    static std::optional<std::int64_t> FreeSpaceStandIn();

    // Text reads that fall back to a download (priority 0) and store what arrives.
    static void GetString(std::string_view path, StringCallback cb);
    static void GetStringWithTs(std::string_view path, std::uint64_t ts, StringCallback cb);
    static void GetStringFromWeb(std::string_view path, std::uint64_t ts, StringCallback cb);
    static void GetStrings(std::vector<std::string> paths, StringsCallback cb);
    // Downloaded bytes are not stored.
    static void GetBytes(std::string_view path, BytesCallback cb);

    // Writing. Relative paths lose their query part; the folder is created; the file is
    // replaced whole (a temporary renamed over it), so a crash never leaves it half-written.
    // With a FileSyncer in the world the file reaches the disk on its worker: reads see the new
    // content at once, and only a machine crash in the moments after may lose it.
    static bool WriteString(std::string_view path, std::string_view s, bool isAbsolutePath = false);
    // `truncate` is kept for callers: either way the file afterwards holds exactly `bytes`.
    static bool WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes,
                           bool isAbsolutePath = false, bool truncate = false);
    static bool WriteBinaryBytes(std::string_view path, std::span<const std::uint8_t> bytes);
    // Stores a byte array record (MS-NRBF).
    static bool SerializeBytes(std::string_view path, std::span<const std::uint8_t> bytes);
    // Stores a list of integers (MS-NRBF) as "/results/<user>/<language>/<fileName>.bytes".
    static bool SerealizeObj(std::string_view fileName, std::string_view language,
                             std::span<const std::int32_t> obj);
    // Absolute paths. "" when copied, else what is missing.
    static std::string FileCopy(std::string_view source, std::string_view destination);
    static bool CreateDirectory(std::string_view path);

    // Deleting. Folders stay, only files go. Clearing keeps the preferences store, which on this
    // platform lies in the data folder: the child's stored settings are not downloaded content.
    static void DeleteFile(std::string_view path);
    static void Clear();
    static void Clear(std::string_view relativePath);
    // The preferences store's file or one of its journal files (an absolute path).
    static bool IsPreferencesStoreFile(const std::filesystem::path& file);

    // Marker file "/magic.mxt": present while the data folder survives.
    static bool CheckSandboxExist();
    static void SaveMagicFileToSandbox();

    // Built-in resources.
    static bool IsTexturePath(std::string_view path);
    static std::string GetResourceFromPath(std::string_view path);
    static bool IsTextAssetPath(std::string_view path);
    static std::string GetThumbnailResourcePath(std::string_view alias, bool isResult, bool isFirstScreen);

    // Archives (extracted with Unzipper; never outside the data folder).
    static bool UnpackBytes(std::span<const std::uint8_t> bytes);
    static void GetArchive(std::string_view archivePath, BoolCallback cb);
    // First-start unpack of the content packed with the app: the catalogues and icons, then
    // each preloaded lesson's media, then preloadedLessonsUnpacked, then the unpacked mark.
    static void UnpackPreloaded();
    // Raised by UnpackPreloaded with the numbers of the lessons whose media were all unpacked
    // (in the current language), and whether the unpack went to the end (false: an archive
    // failed after those lessons). The lesson lists mark them downloaded.
    static inline engine::Signal<const std::vector<int>&, bool> preloadedLessonsUnpacked;
    // The preloaded lessons' media of the app's language (its pictures and voice-overs), for a
    // language chosen after the first start's unpack; lessons listed in present are left alone.
    // Raises preloadedLessonsUnpacked with the lessons now whole in that language.
    static void UnpackPreloadedLanguage(const std::vector<int>& present);
    // Unpacks the built-in catalogue archive, then the built-in icon archive that
    // preloadedIconArchiveAsked names; false when an archive fails to unpack.
    static bool UnpackPreloadedJsonAndIcons();
    // Asks for the built-in lesson icon archive of the current level (a resource name such as
    // "Preloaded/lesson-icons-level1-256"; left empty: none). The icon layer chooses it by icon
    // size, which only it knows.
    static inline engine::Signal<std::string&> preloadedIconArchiveAsked;
    static bool UnpackPreloadedLanguagesDataAndFlags();
    static bool UnpackPreloadedLanguagesFlags();

    // A lesson packed with the build; `complete` when all its media are packed.
    struct PreloadedLesson
    {
        int number = 0;
        bool complete = false;
    };
    // The build's preloaded lessons, unpacked at the first start.
    static std::vector<PreloadedLesson>& preloadedLessons;

private:
    // One preloaded lesson's archives in the app's language (and, with shared, those without
    // language): whether all its media are now on disk; nullopt when an archive failed.
    static std::optional<bool> UnpackPreloadedLesson(const PreloadedLesson& lesson, bool shared);

public:
    // ==== textures and sounds ====

    // The picture a failed decode leaves (8 x 8), learned by GetFailTexture; empty until then.
    static std::vector<engine::Color32>& failColor32;

    // A picture read from the disk larger than largestSide pixels (0: any) is scaled down to it
    // (engine::ImageDecoder::Fitted).
    static void GetTexture(std::string_view path, TextureCallback cb, bool redownload = false,
                           bool diskOnly = false, std::uint64_t ts = 0, bool diskAsync = false,
                           int largestSide = 0);
    static void GetTextureFromDisk(std::string_view path, TextureCallback cb);
    static void GetTextureFromDiskAsync(std::string_view path, TextureCallback cb, int largestSide = 0);
    static void GetTextureFromNetwork(std::string_view path, std::uint64_t ts, TextureCallback cb);
    static void GetTextures(std::vector<std::string> paths, TexturesCallback cb);
    static void GetTexturesSequentially(std::vector<std::string> paths, TexturesCallback cb);
    // Calls back at once; empty paths give null entries.
    static void GetTexturesFromLocalStorage(std::vector<std::string> paths, TexturesCallback cb);
    // A new 1 x 1 texture standing in for a missing picture: clear, or opaque white.
    static std::shared_ptr<engine::Texture> OnePixel(bool transparent);
    // Decodes a stored image file (PNG, JPEG or a raw PVR container); never null. 52 bytes or
    // fewer give an opaque white 1 x 1 texture without a decode; that, and every file that
    // fails to decode, logs a warning naming pathInfo.
    static std::shared_ptr<engine::Texture> GetTextureFromByte(std::span<const std::uint8_t> bytes,
                                                               std::string_view pathInfo);
    // The built-in texture resource of the path (without ".asset"), or null.
    static std::shared_ptr<engine::Texture> GetTextureFromPath(std::string_view path);
    static bool IsTextureAvailable(std::string_view path);
    // Reads and decodes the stored file off the main thread; calls `cb` in a later frame with
    // the picture, or with a 1 x 1 texture (the unreadable file deleted) when it does not decode.
    static void ReadTextureFromFileAsync(std::string_view path, TextureCallback cb, int largestSide = 0);
    // Decodes `bytes` on the world's ImageDecoder, so that the frames meanwhile are not held up,
    // or at once when the world has none (as in tests); calls `cb` on the main thread with the
    // picture, in the file's own format or in `format` when one is given, or with null when the
    // bytes are not a picture (logged, naming `path`); scaled down to largestSide pixels when
    // larger (0: any).
    static void DecodeImageAsync(std::vector<std::uint8_t> bytes, std::string path,
                                 std::optional<engine::TextureFormat> format, TextureCallback cb,
                                 int largestSide = 0);
    // True (with a developer warning) for no texture or the failure picture.
    static bool IsTextureNotValid(const engine::Texture* texture, std::string_view messageIfNotValid,
                                  std::string_view path, bool isShowOnScreen);
    static bool Equivalent(std::span<const engine::Color32> a, std::span<const engine::Color32> b);
    static void GetFailTexture();
    // Rewrites a stored image as its reduced, colour-corrected variant (PNG). Null when the
    // file is missing; `callback` is called either way.
    static std::shared_ptr<engine::Texture> GetLocalImageFileAndResize(std::string_view path,
                                                                       VoidCallback callback, bool isDebug);

    // Loads a sound from the store or the server as a clip, which the audio layer plays through
    // its own source; the returned job (owned by its object) may be stopped with
    // DownloadScript::StopDownloadingAudio.
    static DownloadScript* GetAudioSource(std::string_view path, AudioCallback cb);

    // Forgets the temporary host and the failure picture (tests).
    static void ResetForTests();

private:
    // The absolute file a relative path names, confined to the data folder; nullopt (logged)
    // when it escapes.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
};

} // namespace pelluvia
