/*
 * Fills a verse from lesson JSON, going from the verse entry to the entry of one translation, and
 * runs reference and text through the display preprocessing for the current language. The order
 * matters when a translation is absent: id and reference are already updated by then, while text
 * and audioPath keep their values.
 */
#include "content/BibleVerse.h"

#include "app/CommonUtils.h"
#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "settings/Settings.h"

#include "engine/text/Utf.h"

namespace pelluvia
{
namespace
{
std::u16string Preprocessed(const std::string& utf8)
{
    if (utf8.empty()) return {};
    return TextUtils::PreprocessText(engine::Utf::ToUtf16(utf8), Settings::Language());
}
} // namespace

void BibleVerse::UpdateFromJson(const engine::Json& obj, std::string_view bibleTranslation)
{
    using engine::JsonUtil;
    if (JsonUtil::Has(obj, "id")) id = JsonUtil::GetInt(obj, "id");
    if (const engine::Json* ref = JsonUtil::Find(obj, "reference");
        ref && !ref->is_null() && JsonUtil::Has(*ref, "text"))
        reference = Preprocessed(JsonUtil::GetString(*ref, "text"));
    const engine::Json* versions = JsonUtil::GetObject(obj, "versions");
    const engine::Json* entry = versions ? JsonUtil::Find(*versions, bibleTranslation) : nullptr;
    if (!entry || entry->is_null())
    {
        Dbg::Log("BibleVerse: versionObj = null  for version " + std::string(bibleTranslation));
        return;
    }
    GetBibleTextAndAudioFiles(*entry);
}

void BibleVerse::GetBibleTextAndAudioFiles(const engine::Json& versionObj)
{
    using engine::JsonUtil;
    // An entry may be an object with a "text" key or the bare text itself.
    text = Preprocessed(JsonUtil::Has(versionObj, "text") ? JsonUtil::GetString(versionObj, "text")
                                                          : JsonUtil::AsString(versionObj));
    // Cleared first, so a verse without a voice-over in this audio format does not keep the
    // previous verse's file.
    audioPath.clear();
    if (const engine::Json* audio = JsonUtil::GetObject(versionObj, "audio"))
        if (const engine::Json* voiceover = JsonUtil::GetObject(*audio, "voiceover"))
            audioPath = JsonUtil::GetString(*voiceover, CommonUtils::GetAudioFormatExtension());
}

} // namespace pelluvia
