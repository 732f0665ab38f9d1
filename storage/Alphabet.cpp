/*
 * Keeps one process-wide list of alphabets and fills each from its JSON document: archive path,
 * size and timestamp, then the letters with their pictures. GetByLanguage finds or creates the
 * entry, and UpdateFromJson replaces its content and ends with CheckAllLocalImages. A check that
 * finds every file sets imagesDownloaded, which ImagesDownloaded and NeedAssetsUpdate consult
 * before they touch the disk. The two timestamps are shared by all languages, so the last document
 * read decides remoteZipTs.
 */
#include "storage/Alphabet.h"

#include "app/Dbg.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/io/DocumentLimit.h"

#include <charconv>

namespace pelluvia
{

namespace
{

// Everything Alphabet keeps between calls, with its values at start.
struct AlphabetState
{
    // Held through pointers, so a reference from GetByLanguage stays valid when the vector grows.
    std::vector<std::unique_ptr<Alphabet>> alphabets;
    std::uint64_t remoteTs = 0;
    std::uint64_t remoteZipTs = 0;
};

AlphabetState& StateOfAlphabet()
{
    static AlphabetState state;
    return state;
}

} // namespace

// These references are bound once to members of the function's static object, so that object may
// be assigned to but must never be replaced by another one.
std::vector<std::unique_ptr<Alphabet>>& Alphabet::alphabets = StateOfAlphabet().alphabets;
std::uint64_t& Alphabet::remoteTs = StateOfAlphabet().remoteTs;
std::uint64_t& Alphabet::remoteZipTs = StateOfAlphabet().remoteZipTs;

namespace
{

// Unsigned decimal text; anything else reads 0.
std::uint64_t ReadTimestamp(const engine::Json* folder, const std::string& key)
{
    if (!folder) return 0;
    const std::string text = engine::JsonUtil::GetString(*folder, key);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "123abc" converts to 123 but stops early and so
    // reads 0. Empty text and values too large for 64 bits set error and read 0 as well.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

Alphabet::Alphabet(std::string backendLanguageName)
    : imagesPath("/lessons/alphabets/images/raster/" + Settings::BestResolution() + "/"),
      language(std::move(backendLanguageName))
{
}

// The search uses the back-end name, so short codes that map to the same name share one alphabet.
Alphabet& Alphabet::GetByLanguage(std::string_view shortCode)
{
    const std::string name = Localization::GetBackendLanguageName(shortCode);
    for (const auto& alphabet : alphabets)
        if (alphabet->language == name) return *alphabet;
    return *alphabets.emplace_back(std::make_unique<Alphabet>(name));
}

// Clears only the remembered flag; letters and files stay, and the next ImagesDownloaded looks at
// the disk again.
void Alphabet::ResetAllAlphabets()
{
    for (const auto& alphabet : alphabets)
        alphabet->imagesDownloaded = false;
}

std::uint64_t Alphabet::getRemoteZipTs()
{
    return remoteZipTs != 0 ? remoteZipTs : remoteTs;
}

bool Alphabet::UpdateFromJson(std::string_view json)
{
    if (!engine::DocumentLimit::Allows(json, Storage::GetAlphabetJsonPath(language))) return false;
    // A damaged document must not end the download job that reads it.
    const auto document = engine::JsonUtil::Parse(json);
    if (!document)
    {
        Dbg::LogWarning("Alphabet " + language + ": the document is not JSON.");
        return false;
    }
    const std::string resolution = Settings::BestResolution();
    const engine::Json* multimedia = engine::JsonUtil::GetObject(*document, "multimedia");
    const engine::Json* images = multimedia ? engine::JsonUtil::GetObject(*multimedia, "images") : nullptr;
    // Without a "zip_name" this is just the folder path.
    imagesZipPath = imagesPath + (images ? engine::JsonUtil::GetString(*images, "zip_name") : std::string());

    const engine::Json* sizes = images ? engine::JsonUtil::GetObject(*images, "zip_sizes") : nullptr;
    const engine::Json* size = sizes ? engine::JsonUtil::Find(*sizes, resolution) : nullptr;
    const std::int64_t zipSize = size && size->is_number() ? engine::JsonUtil::AsInt64(*size) : 0;
    // A missing or non-numeric size counts as 0, and anything below 2 becomes 1 MiB: 0 and 1 give
    // 1048576, 2 stays 2.
    imagesZipSize = zipSize < 2 ? 1048576 : zipSize;

    const engine::Json* zip = images ? engine::JsonUtil::GetObject(*images, "zip") : nullptr;
    const std::uint64_t localized =
        ReadTimestamp(zip ? engine::JsonUtil::GetObject(*zip, "created_ts_localized") : nullptr, resolution);
    // When both folders lack a timestamp for this resolution this becomes 0, and getRemoteZipTs
    // then falls back to remoteTs.
    remoteZipTs =
        localized != 0
            ? localized
            : ReadTimestamp(zip ? engine::JsonUtil::GetObject(*zip, "created_ts") : nullptr, resolution);

    if (const engine::Json* list = engine::JsonUtil::GetArray(*document, "letters"))
    {
        // Frees the old letters, so pointers obtained from GetLetter end here. A document without
        // a "letters" array keeps the letters already read.
        letters.clear();
        for (const auto& element : *list)
            letters.push_back(std::make_unique<alphabets::Letter>(*this, element));
    }
    updatedFromJson = true;
    CheckAllLocalImages();
    return true;
}

bool Alphabet::ImagesDownloaded()
{
    return imagesDownloaded || CheckAllLocalImages();
}

// An explicit request wins over the remembered flag, and the disk is checked only when neither
// decides.
bool Alphabet::NeedAssetsUpdate()
{
    if (needAssetsUpdate) return true;
    if (imagesDownloaded) return false;
    return !CheckAllLocalImages();
}

bool Alphabet::CheckAllLocalImages()
{
    // Once one file is missing, the test of all keeps the remaining loops from querying the disk.
    // A letter without pictures does not count as missing.
    bool all = !letters.empty();
    for (const auto& letter : letters)
        for (const auto& image : letter->images)
            if (all && !Storage::FileExists(image->imagePath)) all = false;
    // Only a check that found everything changes the remembered flag.
    if (all) imagesDownloaded = true;
    return all;
}

// The result belongs to this alphabet and must not be kept across an update.
alphabets::Letter* Alphabet::GetLetter(std::string_view letterText) const
{
    if (letters.empty())
    {
        Dbg::LogWarning("Letters are NULL.");
        return nullptr;
    }
    alphabets::Letter* found = nullptr;
    for (const auto& letter : letters)
        if (letter->letter == letterText) found = letter.get();
    return found;
}

std::optional<std::string> Alphabet::GetRandomTexturePathForLetter(std::string_view letterText) const
{
    const alphabets::Letter* letter = GetLetter(letterText);
    const alphabets::Image* image = letter ? letter->RandomImage() : nullptr;
    if (!image) return std::nullopt;
    return image->imagePath;
}

void Alphabet::ResetForTests()
{
    // Assigns into the same static object, which keeps the references above bound; the alphabets
    // themselves are destroyed.
    StateOfAlphabet() = AlphabetState{};
}

} // namespace pelluvia
