/*
 * Answers questions about the device, such as country, language, storage folders and memory, from
 * values that platform.json can set. Instance creates the one object on first use and loads the
 * file if it exists. Where a value is not configured, the getters fall back to the host: the POSIX
 * locale variables for country and language, /proc/meminfo for memory, and a folder below the data
 * folder for storage.
 */
#include "platform/PlatformSettings.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <utility>

namespace pelluvia
{
namespace
{

// Holds a pointer and not the object itself, so that ResetForTests can destroy it and the next
// Instance call builds a fresh one.
std::unique_ptr<PlatformSettings>& Slot()
{
    static std::unique_ptr<PlatformSettings> instance;
    return instance;
}

// Read in both directions, by Name and by FromName, so these strings are also the spellings to use
// for "systemLanguage" in platform.json.
constexpr std::pair<SystemLanguage, std::string_view> names[] = {
    {SystemLanguage::Afrikaans, "Afrikaans"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},
    {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},
    {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::Unknown, "Unknown"},
};

// Codes must be in lower case, since FromIsoCode lowers its input before comparing. Several codes
// may share a language: "no", "nb" and "nn" all give Norwegian. "zh" gives plain Chinese here;
// SystemLanguageNow picks the script itself before it would reach this table.
constexpr std::pair<std::string_view, SystemLanguage> isoCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"hi", SystemLanguage::Hindi},         {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"hr", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// The POSIX locale name of the messages, "language_COUNTRY.encoding@modifier"; "" when unset.
std::string PosixLocale()
{
    // The order is the POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A
    // variable set to an empty string counts as unset, and the next one is tried.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

// Returns nullopt where /proc/meminfo does not exist, cannot be read or has no such field, so
// callers must be ready for an unknown amount.
std::optional<std::int64_t> MeminfoBytes(std::string_view field)
{
    const auto text = engine::FileSystem::Exists("/proc/meminfo")
                          ? engine::FileSystem::ReadText("/proc/meminfo")
                          : std::nullopt;
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string name;
    std::int64_t kilobytes = 0;
    std::string unit;
    // Each entry is read as name, number and unit, and reading stops at the first one that does
    // not fit this form. The name still carries its colon, hence size + 1: for "MemTotal: 16384
    // kB" the field "MemTotal" has 8 characters, the name 9, and the result is 16384 * 1024 =
    // 16777216 bytes.
    while (lines >> name >> kilobytes >> unit)
        if (name.size() == field.size() + 1 && name.compare(0, field.size(), field) == 0)
            return kilobytes * 1024;
    return std::nullopt;
}

} // namespace

PlatformSettings& PlatformSettings::Instance()
{
    auto& slot = Slot();
    if (!slot)
    {
        // The object is in place with its defaults before Load runs, so a file that does not parse
        // still leaves a usable instance.
        slot = std::make_unique<PlatformSettings>();
        const auto file = engine::FileSystem::DataFolder() / "platform.json";
        if (engine::FileSystem::Exists(file)) slot->Load(file);
    }
    return *slot;
}

// Destroys the instance, so references obtained from Instance before this call must not be used
// afterwards.
void PlatformSettings::ResetForTests()
{
    Slot().reset();
}

// Returns false, with nothing changed, when the text is missing or is not a JSON object. Otherwise
// each key is optional: the current value is passed as the default, so a file that names only
// "sdkLevel" leaves the rest as it was.
bool PlatformSettings::Load(const std::filesystem::path& file)
{
    const auto text = engine::FileSystem::ReadText(file);
    const auto root = text ? engine::JsonUtil::Parse(*text) : std::nullopt;
    if (!root || !root->is_object())
    {
        engine::Log::Warning("Platform settings " + file.string() + " are not a JSON object; using defaults");
        return false;
    }
    using engine::JsonUtil;
    sdkLevel = JsonUtil::GetInt(*root, "sdkLevel", sdkLevel);
    versionCode = JsonUtil::GetString(*root, "versionCode", versionCode);
    country = JsonUtil::GetString(*root, "country", country);
    // Set only when the key is present, because an empty optional is what lets the locale decide.
    // A name that is not in the table becomes Unknown, and that still overrides the locale.
    if (JsonUtil::Has(*root, "systemLanguage"))
        systemLanguage = FromName(JsonUtil::GetString(*root, "systemLanguage"));
    if (const engine::Json* memory = JsonUtil::GetObject(*root, "memory"))
    {
        availMem = JsonUtil::GetInt64(*memory, "availMem", availMem);
        totalMem = JsonUtil::GetInt64(*memory, "totalMem", totalMem);
    }
    if (const engine::Json* folders = JsonUtil::GetArray(*root, "externalFilesDirs"))
    {
        // The array replaces the whole list and is not appended to it. An empty array leaves the
        // list empty, which makes ExternalFilesDirs return its default folder.
        externalFilesDirs.clear();
        for (const engine::Json& folder : *folders)
            externalFilesDirs.push_back({JsonUtil::GetString(folder, "path"),
                                         JsonUtil::GetBool(folder, "removable"),
                                         JsonUtil::GetBool(folder, "emulated", true)});
    }
    musicVolume = JsonUtil::GetFloat(*root, "musicVolume", musicVolume);
    activity = JsonUtil::GetBool(*root, "activity", activity);
    keyboardPlugin = JsonUtil::GetBool(*root, "keyboardPlugin", keyboardPlugin);
    keyboardHeight = JsonUtil::GetInt(*root, "keyboardHeight", keyboardHeight);
    pushPermission = JsonUtil::GetString(*root, "pushPermission", pushPermission);
    return true;
}

// A configured country is returned exactly as written; only one taken from the locale is put in
// upper case. The result may be empty.
std::string PlatformSettings::Country() const
{
    if (!country.empty()) return country;
    const std::string locale = PosixLocale();
    const auto underscore = locale.find('_');
    std::string code;
    // Takes the letters after the underscore: "de_at.UTF-8" gives "AT", stopping at the dot.
    // Without an underscore, as in "C", the index starts at the end and the code stays empty.
    for (std::size_t i = underscore == std::string::npos ? locale.size() : underscore + 1;
         i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i]))));
    return code;
}

SystemLanguage PlatformSettings::SystemLanguageNow() const
{
    if (systemLanguage) return *systemLanguage;
    const std::string locale = PosixLocale();
    // Cuts at whichever separator comes first, so "pt_BR.UTF-8" gives "pt"; a name without one is
    // kept whole. "C" or an unset locale matches no code and ends as Unknown.
    const std::string code = locale.substr(0, locale.find_first_of("_.@"));
    // The country selects the script: TW and HK give Traditional, everything else, including no
    // country, gives Simplified. Country() prefers the configured value, so "TW" in platform.json
    // gives Traditional even under a zh_CN locale.
    if (code == "zh")
        return Country() == "TW" || Country() == "HK" ? SystemLanguage::ChineseTraditional
                                                      : SystemLanguage::ChineseSimplified;
    return FromIsoCode(code);
}

std::vector<PlatformSettings::ExternalFolder> PlatformSettings::ExternalFilesDirs() const
{
    if (!externalFilesDirs.empty()) return externalFilesDirs;
    // The default is a single folder that is not removable and is emulated. The path is only
    // composed here; the folder is not created.
    return {{(engine::FileSystem::DataFolder() / "saved").string(), false, true}};
}

std::optional<std::int64_t> PlatformSettings::AvailableMemory() const
{
    // A negative number means not configured, so 0 is a valid setting that reports no free memory.
    return availMem >= 0 ? std::optional<std::int64_t>(availMem) : MeminfoBytes("MemAvailable");
}

std::optional<std::int64_t> PlatformSettings::TotalMemory() const
{
    return totalMem >= 0 ? std::optional<std::int64_t>(totalMem) : MeminfoBytes("MemTotal");
}

// A value missing from the table gives "Unknown", so a language added to the enum needs a row
// there as well.
std::string_view PlatformSettings::Name(SystemLanguage language)
{
    return engine::EnumNames::NameOf(names, language).value_or("Unknown");
}

SystemLanguage PlatformSettings::FromName(std::string_view name)
{
    return engine::EnumNames::ValueOf(names, name).value_or(SystemLanguage::Unknown);
}

// Accepts a bare code or a full tag: the part from the first '_' or '-' is dropped and the rest
// lowered, so "PT-br" gives "pt" and Portuguese. An empty or unlisted code gives Unknown.
SystemLanguage PlatformSettings::FromIsoCode(std::string_view code)
{
    std::string lower;
    for (char c : code.substr(0, code.find_first_of("_-")))
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const auto& [iso, value] : isoCodes)
        if (iso == lower) return value;
    return SystemLanguage::Unknown;
}

} // namespace pelluvia
