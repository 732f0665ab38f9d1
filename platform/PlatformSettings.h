#pragma once

#include "platform/SystemLanguage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The device facts that a phone's platform would report, answered on this desktop from a small
// settings file, "platform.json" in the data folder, read on first use. Every member is
// optional; what the file leaves out comes from the system where Linux knows it (locale, memory)
// and from fixed defaults otherwise:
//
//   {"sdkLevel": 30, "versionCode": "51", "country": "US", "systemLanguage": "English",
//    "memory": {"availMem": 1073741824, "totalMem": 4294967296},
//    "externalFilesDirs": [{"path": "/media/card", "removable": true, "emulated": false}],
//    "musicVolume": 0.8, "activity": true, "keyboardPlugin": true, "keyboardHeight": 320,
//    "pushPermission": "authorized"}
//
// A file that is not valid JSON is ignored with a warning (all defaults). Tests set the fields
// directly after ResetForTests. Main thread only.
class PlatformSettings final
{
public:
    struct ExternalFolder
    {
        std::string path;
        bool removable = false;
        bool emulated = true;
    };

    // The facts, read from the file at the first call.
    static PlatformSettings& Instance();
    // Forgets the facts; the next Instance() reads the file again.
    static void ResetForTests();

    // Reads `file` over the defaults; false (defaults kept) when it is missing or not JSON.
    bool Load(const std::filesystem::path& file);

    // The platform's API level.
    int sdkLevel = 30;
    // The app's version code; empty means the build's (PELLUVIA_VERSION_CODE), and without one
    // the package manager's failure answer.
    std::string versionCode;
    // Country code of the device locale ("US"); empty means the POSIX locale's.
    std::string country;
    // The device's system language; none means the POSIX locale's.
    std::optional<SystemLanguage> systemLanguage;
    // Bytes; negative means /proc/meminfo's MemAvailable and MemTotal.
    std::int64_t availMem = -1;
    std::int64_t totalMem = -1;
    // The external-files folders in the platform's order; empty means one emulated folder,
    // the data folder's "saved".
    std::vector<ExternalFolder> externalFilesDirs;
    // Music stream volume 0..1.
    float musicVolume = 1.0f;
    // Whether the app's activity and its soft-keyboard plug-in exist (false to exercise the
    // failure paths).
    bool activity = true;
    bool keyboardPlugin = true;
    // Screen pixels of the soft keyboard while it is open.
    int keyboardHeight = 320;
    // The user's answer to the push permission prompt: "authorized", "denied",
    // "not_determined", or "fail" for a prompt that fails.
    std::string pushPermission = "authorized";

    // ---- answers derived from the facts ----
    std::string Country() const;
    SystemLanguage SystemLanguageNow() const;
    std::vector<ExternalFolder> ExternalFilesDirs() const;
    // Available and total bytes; nullopt when neither the file nor the system gives them.
    std::optional<std::int64_t> AvailableMemory() const;
    std::optional<std::int64_t> TotalMemory() const;

    // The platform's name of a system language ("English", "SerboCroatian").
    static std::string_view Name(SystemLanguage language);
    // The language of a name as Name gives it; Unknown for anything else.
    static SystemLanguage FromName(std::string_view name);
    // The language of an ISO 639 code ("ru", "zh_TW"); Unknown for anything else.
    static SystemLanguage FromIsoCode(std::string_view code);
};

} // namespace pelluvia
