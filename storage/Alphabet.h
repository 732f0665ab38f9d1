#pragma once

#include "storage/Letter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The pictures of one language's letters, read from its alphabet document
// (Storage::GetAlphabetJsonPath). One per back-end language name, kept for the whole run in a
// static list. Picture paths come from the server and are only ever used through Storage,
// which keeps them inside the data folder. Main thread only.
class Alphabet final
{
public:
    // Creates it with the pictures folder of the image resolution of the moment.
    explicit Alphabet(std::string backendLanguageName);
    Alphabet(const Alphabet&) = delete;
    Alphabet& operator=(const Alphabet&) = delete;

    // The alphabet of the language's back-end name, created and appended when missing.
    static Alphabet& GetByLanguage(std::string_view shortCode);
    static void ResetAllAlphabets();
    // Archive timestamp of the last document read, else the catalogue's alphabet timestamp.
    static std::uint64_t getRemoteZipTs();

    // Reads a document. False (with a warning, nothing changed) when the text is larger than
    // engine::DocumentLimit::maxBytes (not parsed) or not JSON.
    bool UpdateFromJson(std::string_view json);

    bool ImagesDownloaded();
    void SetImagesDownloaded(bool value) { imagesDownloaded = value; }
    bool NeedAssetsUpdate();
    void SetNeedAssetsUpdate(bool value) { needAssetsUpdate = value; }
    // Every picture file of every letter is in the local store; false without letters.
    bool CheckAllLocalImages();
    // The last letter with exactly this text, or nullptr.
    alphabets::Letter* GetLetter(std::string_view letterText) const;
    // A random picture path of the letter, or nullopt.
    std::optional<std::string> GetRandomTexturePathForLetter(std::string_view letterText) const;

    const std::string& Language() const { return language; }
    bool UpdatedFromJson() const { return updatedFromJson; }

    // Empty until a document with letters was read.
    std::vector<std::unique_ptr<alphabets::Letter>> letters;
    std::string imagesZipPath;
    std::int64_t imagesZipSize = 0;
    std::string imagesPath;
    std::string language;
    bool updatedFromJson = false;
    bool imagesDownloaded = false;
    bool needAssetsUpdate = false;

    static std::vector<std::unique_ptr<Alphabet>>& alphabets;
    // Timestamp of the alphabet documents, set by the catalogue reader ("image_alphabet_ts").
    static std::uint64_t& remoteTs;
    // Timestamp of the pictures archive of the last document read.
    static std::uint64_t& remoteZipTs;

    // Forgets every alphabet and timestamp (tests).
    static void ResetForTests();
};

} // namespace pelluvia
