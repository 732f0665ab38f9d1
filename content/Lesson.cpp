/*
 * Builds the lesson catalogue from a JSON document, answers queries over it and keeps each
 * lesson's download, version and task bookkeeping. CreateLessonsFromJson turns the document into a
 * CatalogueDocument, which InitializeLessonsFromJson moves into the static `catalogue` that the
 * queries, counters and the next-lesson walk share. A lesson gets its index only when it is added
 * there, and sections hold usable positions only after GetSortedTagsProp has resolved them, so
 * building comes before walking. System lessons, reading of lesson documents, file checks and
 * cleanup are forwarded to helper classes.
 */
#include "content/Lesson.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/CommonUtils.h"
#include "app/Dbg.h"
#include "app/ExtensionMethods.h"
#include "app/TextUtils.h"
#include "content/BibleRefCheck.h"
#include "content/LessonAssetsCleanup.h"
#include "content/LessonDocumentReader.h"
#include "content/LessonFileCheck.h"
#include "content/LessonResult.h"
#include "content/LessonTaskListReader.h"
#include "content/SyntheticLessons.h"
#include "content/SystemLessons.h"
#include "content/TaskResult.h"
#include "content/TaskScreen.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "content/DownloadLessonAssetsController.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"

#include "engine/io/DocumentLimit.h"
#include "engine/io/Preferences.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <unordered_set>

namespace pelluvia
{

// Shared by all lessons. `lessons_` holds what the document listed, while `lessons` and
// `lessonsIdx` hold what was admitted, by position and by number.
Lesson::Catalogue Lesson::catalogue;
namespace
{
using engine::Json;
using engine::JsonUtil;

// Both lists are stored per language under these names, so changing a name loses what has been
// saved under it.
constexpr std::string_view downloadedListName = "AssetsDownloadedList";
constexpr std::string_view previouslyPublishedListName = "NewlyPublishedList";

// A missing key and a value of another type both read as "".
std::string StringOf(const Json& object, std::string_view key)
{
    const Json* value = JsonUtil::Find(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// The integers of an array; other elements are skipped.
std::vector<std::int32_t> IntArray(const Json& array)
{
    std::vector<std::int32_t> values;
    for (const Json& item : array)
        if (item.is_number()) values.push_back(JsonUtil::AsInt(item));
    return values;
}

// The third of the dotted numbers (the build number), or nullopt when missing, unreadable or
// negative.
std::optional<int> BuildNumber(std::string_view version)
{
    std::size_t start = 0;
    for (int part = 0; part < 2; ++part)
    {
        // For "6.3.120" the two rounds move `start` to 2 and then 4, where the third number
        // begins. "6.3" has no second dot and gives nullopt.
        const std::size_t dot = version.find('.', start);
        if (dot == std::string_view::npos) return std::nullopt;
        start = dot + 1;
    }
    // Without a fourth part `end` is npos, and the oversized length is clamped by substr to the
    // end of the text.
    const std::size_t end = version.find('.', start);
    const auto value = engine::Culture::ParseInt(version.substr(start, end - start));
    if (!value || *value < 0) return std::nullopt;
    return value;
}

bool Contains(const std::vector<std::int32_t>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A language code from outside (deep links) must name a known language before it builds paths.
bool IsKnownLanguage(std::string_view language)
{
    // The language in use is accepted even if the localization does not list it; an empty code is
    // refused.
    return !language.empty() &&
           (language == Settings::Language() || Localization::IsLanguageAcceptable(language));
}

} // namespace

Lesson::Lesson() = default;
Lesson::~Lesson() = default;

// ==== catalogue (building) ====

bool Lesson::ParseJsonString(std::string_view json, std::optional<Json>& parsed, std::string_view name)
{
    // Reset first, so that a refused text cannot leave an earlier document in `parsed`. Only a
    // syntax error is logged here. The JSON value null parses but still returns false, because
    // there is nothing to read in it.
    parsed.reset();
    if (json.empty() || !engine::DocumentLimit::Allows(json, name)) return false;
    std::string error;
    parsed = JsonUtil::Parse(json, &error);
    if (!parsed)
    {
        Dbg::LogWarning("Error while parsing lessons JSON: “" + error + "”.");
        return false;
    }
    return !parsed->is_null();
}

// Checks the shape only and builds nothing. `parsed` keeps the document, so the caller can hand it
// to InitializeLessonsFromJson and spare a second parse. It may be filled even when the result is
// false, so the return value decides.
bool Lesson::VerifyLessonsJson(std::string_view json, std::optional<Json>& parsed)
{
    if (!ParseJsonString(json, parsed)) return false;
    const Json& root = *parsed;
    if (!JsonUtil::GetArray(root, "lessons")) return false;
    const Json* icons = JsonUtil::GetObject(root, "icons");
    const Json* paths = icons ? JsonUtil::GetObject(*icons, "paths") : nullptr;
    const Json* raster = paths ? JsonUtil::GetObject(*paths, "raster") : nullptr;
    const Json* icon128 = raster ? JsonUtil::Find(*raster, "128") : nullptr;
    // The icon path prefix must be longer than 10 characters; a text of exactly 10 is refused.
    if (!icon128 || !icon128->is_string() || icon128->get<std::string>().size() <= 10) return false;
    return JsonUtil::GetObject(root, "additional_data") != nullptr;
}

bool Lesson::InitializeLessonsFromJson(std::string_view json, bool forceLessonRefresh, const Json* parsed)
{
    // An existing catalogue counts as success without a look at the new text. Replacing it takes
    // forceLessonRefresh.
    if (!catalogue.lessons.empty() && !forceLessonRefresh) return true;
    if (parsed) return InitializeLessonsFromJson(*parsed);
    std::optional<Json> root;
    if (!ParseJsonString(json, root)) return false;
    return InitializeLessonsFromJson(*root);
}

bool Lesson::ApplyRefreshedCatalogue(std::string_view json, std::string_view language, const Json* parsed)
{
    // A download can arrive after the user has switched languages. Such a document is dropped,
    // because its lessons would be built under the current language.
    if (json.empty() || language != Settings::Language()) return false;
    const bool built = InitializeLessonsFromJson(json, true, parsed);
    // Runs whatever the build returned, since the previous lessons may still stand after a
    // failure.
    DownloadFirstAvailableLesson();
    return built;
}

bool Lesson::InitializeLessonsFromJson(const Json& root)
{
    CatalogueDocument document = CreateLessonsFromJson(root);
    // The sections, the ignore table and the alphabet timestamp are the document's as soon as
    // it is read, also when no catalogue can be built from it.
    catalogue.tagsProp = std::move(document.tagsProp);
    catalogue.tagsToIgnore = std::move(document.tagsToIgnore);
    Alphabet::remoteTs = document.alphabetTs;
    catalogue.lessons_ =
        document.lessons ? std::move(*document.lessons) : std::vector<std::shared_ptr<Lesson>>{};
    // Without a "lessons" array the admitted lessons of the same language stay usable. Those of
    // another language are cleared, and the network message appears only when there were none at
    // all. An empty array is not a failure and gives an empty catalogue.
    if (!document.lessons)
    {
        Dbg::LogWarning("CreateLessonsFromJson failed! JSON = " + JsonUtil::Dump(root));
        AppRoot::HideLoadingIndicator();
        if (catalogue.lessons.empty())
            DownloadScript::DownloadFailedCheckNetworkMessage("Failed creating lessons", false);
        else if (catalogue.lessons.front()->language != Settings::Language())
            Clear();
        return false;
    }

    // Has to come before the first addIndexed, which takes a lesson's index from the size of the
    // list. `lessons_` is not touched by Clear, so the list just moved in survives.
    Clear();
    catalogue.firstLessonIndex = 0;
    const int suggestedFirst = Features::outOfOrderLessons && !Features::outOfOrderLessons->empty()
                                   ? Features::outOfOrderLessons->front()
                                   : 0;

    // The sizes come from a file when there is one. Otherwise the pass below measures each
    // downloaded lesson and the result is saved once after it, so that the next build can skip the
    // measuring.
    const bool sizesFileFound = LoadLessonsSizesDict();
    if (!sizesFileFound) Dbg::Log("!!! Lesson sizes file doesn't exist! Need to calculate lesson sizes");

    const auto addIndexed = [suggestedFirst](const std::shared_ptr<Lesson>& lesson)
    {
        // Read before the lesson is added, so it equals the position it is about to take: with
        // three lessons present the next one gets 3. GetLessonByIndex and the section positions
        // depend on this.
        lesson->index = static_cast<std::int32_t>(catalogue.lessons.size());
        AddLesson(lesson);
        if (lesson->number == suggestedFirst) catalogue.firstLessonIndex = lesson->index;
    };

    const bool loadAllFromWeb = Settings::LoadAllFromWeb();
    int downloadedCount = 0;
    // Three passes fix the order of the indices: published lessons first, then unpublished and
    // system ones, then the generated ones.
    for (const auto& lesson : catalogue.lessons_)
    {
        if (!lesson->published || !lesson->IsVisibleAtLeastAtSomeLevel()) continue;
        addIndexed(lesson);
        if (!lesson->WasDownloaded(loadAllFromWeb)) continue;
        ++downloadedCount;
        if (!sizesFileFound) GetLessonSizeFromDict(lesson->number);
    }
    Dbg::Log(
        "Downloaded lessons count: " + std::to_string(downloadedCount) + " total size=" +
        engine::Culture::FormatFixed(static_cast<double>(catalogue.lessonsSizes.Total()) / 1048576.0, 2) +
        " MB");
    if (!sizesFileFound) SaveLessonsSizesDict();

    // A system lesson that is not synthetic fails the visibility test of the first pass, so it is
    // added here and not twice.
    for (const auto& lesson : catalogue.lessons_)
        if ((!lesson->published && lesson->IsVisibleAtLeastAtSomeLevel()) || lesson->isSystem)
            addIndexed(lesson);

    // Generated from everything the document listed, not just from the lessons admitted above.
    const std::vector<std::shared_ptr<Lesson>> synthetic = GenerateSyntheticLessons(catalogue.lessons_);
    std::vector<std::int32_t> syntheticNumbers;
    for (const auto& lesson : synthetic)
    {
        addIndexed(lesson);
        syntheticNumbers.push_back(lesson->number);
    }
    // CreateTagsProperties ends its list with a synthetic section that has no ids. They are known
    // only now; if nothing was generated the section keeps none, and the walks skip it.
    if (catalogue.tagsProp && !synthetic.empty())
        for (TagProp& tag : *catalogue.tagsProp)
            if (tag.isSynthetic)
            {
                tag.lessonIds = std::make_shared<std::vector<int>>(syntheticNumbers);
                break;
            }

    // Both lists belong to the current language and are read again with each build.
    InitPreviouslyPublishedList();
    InitAssetsDownloadedForLessonList();

    catalogue.systemLessonsMap.clear();
    for (const auto& lesson : catalogue.lessons_)
    {
        // Unpublished system lessons are in the catalogue list but not in this one.
        if (!lesson->isSystem || !lesson->published) continue;
        const bool known = std::any_of(catalogue.systemLessonsMap.begin(), catalogue.systemLessonsMap.end(),
                                       [&lesson](const auto& l) { return l->number == lesson->number; });
        if (!known) catalogue.systemLessonsMap.push_back(lesson);
    }

    // Filled here as well as by GetSortedTagsProp, so that the next-lesson walk works before
    // the home screen has asked for the sections (deep links, start-up resume).
    GetSortedTagsProp();
    LoadSystemLessonsFromJson(false);
    return true;
}

// Writes nothing to the catalogue, so the caller can still decide what to keep. `lessons` stays
// without a value when the main array is missing, which the caller takes as failure, in contrast
// to an array that is present but empty.
Lesson::CatalogueDocument Lesson::CreateLessonsFromJson(const Json& root)
{
    CatalogueDocument document;
    document.alphabetTs = JsonUtil::GetUInt64(root, "image_alphabet_ts");
    std::string iconPrefix;
    if (const Json* icons = JsonUtil::GetObject(root, "icons"))
        if (const Json* paths = JsonUtil::GetObject(*icons, "paths"))
            if (const Json* raster = JsonUtil::GetObject(*paths, "raster"))
                iconPrefix = StringOf(*raster, "128");
    // Must run before the entries are collected, because it fills the table of tags by which
    // lessons are ignored.
    document.tagsProp = CreateTagsProperties(root, document.tagsToIgnore);

    const Json* mainList = JsonUtil::GetArray(root, "lessons");
    if (!mainList) return document;
    document.lessons.emplace();

    // The pointers refer into `root`, which the caller keeps alive for the whole call, so no entry
    // is copied.
    std::vector<const Json*> entries;
    const auto takeAll = [&entries](const Json* list)
    {
        // An absent list comes as null and adds nothing.
        if (!list) return;
        for (const Json& entry : *list)
            entries.push_back(&entry);
    };

    std::string_view editionKey;
    std::string_view systemKey = "lessons_v6.3";
    if (AppConfig::flavor == AppConfig::Flavor::Tovenka)
    {
        editionKey = "lessons_vtvk";
        systemKey = "lessons_vsys_tvk";
    }
    else if (AppConfig::flavor == AppConfig::Flavor::Quillora)
    {
        editionKey = "lessons_vqlr";
        systemKey = "lessons_vsys_qlr";
    }
    const Json* editionList = editionKey.empty() ? nullptr : JsonUtil::GetArray(root, editionKey);
    // An edition's own list replaces the main list and both of its additions. If the document has
    // no such list, the edition falls back to the main ones but still uses its own system list.
    if (editionList)
        takeAll(editionList);
    else
    {
        for (const Json& entry : *mainList)
        {
            const Json* tags = JsonUtil::GetArray(entry, "tags");
            // Only entries of the main list are tested against the ignored tags; the lists added
            // below are taken whole.
            const bool ignored =
                tags && std::any_of(tags->begin(), tags->end(),
                                    [&document](const Json& tag) {
                                        return tag.is_string() &&
                                               document.tagsToIgnore.count(tag.get<std::string>()) > 0;
                                    });
            if (ignored)
                Dbg::LogDebug("ignoring lesson #" + JsonUtil::GetString(entry, "number"), Dbg::Red);
            else
                entries.push_back(&entry);
        }
        takeAll(JsonUtil::GetArray(root, "lessons_v6.1"));
        if (Settings::DeveloperMode()) takeAll(JsonUtil::GetArray(root, "lessons_v6.2"));
    }
    takeAll(JsonUtil::GetArray(root, systemKey));

    // Read once before the loop, so that all lessons are built under the same language, level and
    // source.
    const std::string language = Settings::Language();
    const int catalogueLevel = Settings::Level();
    const bool loadAllFromWeb = Settings::LoadAllFromWeb();
    // A number listed again would be one more lesson in every list, table and walk; the first
    // entry of a number stands and the rest are logged together.
    std::unordered_set<int> numbers;
    int repeats = 0;
    int firstRepeated = 0;
    for (const Json* entry : entries)
    {
        std::shared_ptr<Lesson> lesson =
            CreateALessonFromJson(language, *entry, iconPrefix, catalogueLevel, loadAllFromWeb);
        if (!lesson) continue;
        // Dropped before its number is recorded, so a later entry with the same number can still
        // be taken. Other lessons are kept whatever version they ask for, and isLessonAvailable
        // sorts them out later.
        if (lesson->isSystem && !lesson->minAppVersion.empty() && !lesson->AppVersionSuitable()) continue;
        // The numbers 5, 7, 5 keep two lessons and count one repeat, with 5 named in the log.
        // Entries of the main list come before the system list, so they win a clash.
        if (!numbers.insert(lesson->number).second)
        {
            if (repeats++ == 0) firstRepeated = lesson->number;
            continue;
        }
        document.lessons->push_back(std::move(lesson));
    }
    if (repeats > 0)
        Dbg::LogWarning("Refused " + std::to_string(repeats) +
                        " catalogue entries that repeat a lesson number (the first: lesson #" +
                        std::to_string(firstRepeated) + "); the first entry of each number is kept.");
    return document;
}

std::shared_ptr<Lesson> Lesson::CreateALessonFromJson(std::string_view language, const Json& entry,
                                                      std::string_view iconRasterPath128)
{
    // For single lessons. The catalogue build calls the longer overload with settings it has
    // already read.
    return CreateALessonFromJson(language, entry, iconRasterPath128, Settings::Level(),
                                 Settings::LoadAllFromWeb());
}

std::shared_ptr<Lesson> Lesson::CreateALessonFromJson(std::string_view language, const Json& entry,
                                                      std::string_view iconRasterPath128, int catalogueLevel,
                                                      bool loadAllFromWeb)
{
    const Json* number = JsonUtil::Find(entry, "number");
    const Json* url = JsonUtil::Find(entry, "url");
    // An entry without a numeric "number" and a text "url" is skipped without a log line; null
    // tells the caller to go on.
    if (!number || !number->is_number() || !url || !url->is_string()) return nullptr;

    const std::optional<int> lessonNumber = JsonUtil::ReadInt(*number);
    if (!lessonNumber)
    {
        // Read as 0 it would stand for another lesson.
        Dbg::LogWarning("Refused the catalogue entry of lesson #" + JsonUtil::Dump(*number) +
                        ": the number does not fit an int.");
        return nullptr;
    }

    auto lesson = std::make_shared<Lesson>();
    lesson->number = *lessonNumber;
    lesson->language = std::string(language);
    lesson->level = catalogueLevel;
    // Number and language must be set by now, because the stored timestamps are looked up under
    // keys made from both. It must also precede the writes to assetsMeta below, which index into
    // the table it creates.
    lesson->InitAssetsMetaIfNeeded();
    // The conditioned path differs from the server path only while everything loads from the web.
    const std::string& path = url->get_ref<const std::string&>();
    lesson->jsonPath = loadAllFromWeb ? Storage::GetConditionedPath(path) : path;
    lesson->title = engine::Utf::ToUtf16(StringOf(entry, "title"));
    lesson->iconTitle = lesson->title;
    const std::uint64_t ts = JsonUtil::GetUInt64(entry, "ts");
    lesson->assetsMeta[static_cast<int>(AssetType::jsonFile)].remoteTs = ts;
    // Anything but a JSON true, a missing key included, leaves the lesson unpublished.
    lesson->published = TaskJson::At(entry, "published") == true;
    lesson->mrCourse = StringOf(entry, "mr_course");
    lesson->mrLesson = StringOf(entry, "mr_lesson");
    if (const Json* refs = JsonUtil::GetArray(entry, "bible_refs"))
        for (const Json& ref : *refs)
            if (ref.is_string()) lesson->bibleRefs.push_back(engine::Utf::ToUtf16(ref.get<std::string>()));
    lesson->isNewBadge = TaskJson::At(entry, "new_badge") == true;
    // The icon shares the entry's timestamp unless it brings its own, so a changed entry without
    // an icon timestamp also makes the icon count as outdated.
    std::uint64_t iconTs = ts;
    lesson->iconPath = std::string(iconRasterPath128);
    if (const Json* icon = JsonUtil::GetObject(entry, "icon"))
    {
        if (TaskJson::IsNumber(*icon, "ts")) iconTs = JsonUtil::GetUInt64(*icon, "ts");
        lesson->iconPath += StringOf(*icon, "raster");
    }
    lesson->assetsMeta[static_cast<int>(AssetType::iconFile)].remoteTs = iconTs;
    if (const std::string version = StringOf(entry, "version"); !version.empty())
        lesson->version.UpdateFromVersionString(version, " lesson #" + std::to_string(lesson->number));
    if (TaskJson::IsNumber(entry, "updated_lesson_id"))
        lesson->updatedLessonId = JsonUtil::GetInt(entry, "updated_lesson_id");
    if (const Json* grouped = JsonUtil::GetArray(entry, "grouped_lessons"))
        lesson->groupedLessons = IntArray(*grouped);
    if (const Json* tags = JsonUtil::GetArray(entry, "tags"))
        for (const Json& tag : *tags)
        {
            if (!tag.is_string()) continue;
            const std::string& value = tag.get_ref<const std::string&>();
            // Just the "level-" tags and "system" are evaluated here; the remaining tags leave no
            // trace in the lesson.
            if (value.starts_with("level-")) lesson->levelTags.insert(value);
            if (value == "system") lesson->isSystem = true;
        }
    lesson->minAppVersion = StringOf(entry, "min_app_version");
    lesson->biblVersesCount = JsonUtil::GetInt(entry, "bible_verses_count");
    lesson->downloadPriority = JsonUtil::GetInt(entry, "download_priority");
    static constexpr std::pair<std::string_view, DownloadMethod> methods[] = {
        {"zips", DownloadMethod::zips},
        {"files", DownloadMethod::files},
        {"filesStreamAudio", DownloadMethod::filesStreamAudio},
        {"filesStreamImages", DownloadMethod::filesStreamImages},
        {"filesStreamAll", DownloadMethod::filesStreamAll},
    };
    const std::string method = StringOf(entry, "download_method");
    // The name must match exactly; an unknown or missing method leaves the lesson's default in
    // place.
    for (const auto& [name, value] : methods)
        if (method == name) lesson->downloadMethod = value;
    // not used
    return lesson;
}

// Gives nullopt without a "tags" array, which the queries treat differently from an empty list.
// Otherwise the last element is the synthetic section, even when the document names no other.
std::optional<std::vector<Lesson::TagProp>> Lesson::CreateTagsProperties(const Json& root,
                                                                         TagsToIgnore& tagsToIgnoreOut)
{
    tagsToIgnoreOut.clear();
    const Json* tags = JsonUtil::GetArray(root, "tags");
    if (!tags) return std::nullopt;

    std::vector<TagProp> result;
    // One record is reused from entry to entry: tiling and ids carry over when a key is absent.
    TagProp record;
    for (const Json& entry : *tags)
    {
        record.name = JsonUtil::GetString(entry, "name");
        record.titleKey = JsonUtil::GetString(entry, "title_key");
        record.subtitleKey = JsonUtil::GetString(entry, "subtitle_key");
        record.title = engine::Utf::ToUtf16(JsonUtil::GetString(entry, "title"));
        record.subtitle = engine::Utf::ToUtf16(JsonUtil::GetString(entry, "subtitle"));
        record.bgColorHex = JsonUtil::GetString(entry, "bg_color");
        record.bgMusicPath = JsonUtil::GetString(entry, "bg_audio_url");
        ExtensionMethods::ReplaceAll(record.bgMusicPath, ".:ext",
                                     "." + CommonUtils::GetAudioFormatExtension());
        record.bgTexUrl = JsonUtil::GetString(entry, "bg_tex_url");
        ExtensionMethods::ReplaceAll(record.bgTexUrl, ":res", "original");
        record.maxApiVersion = JsonUtil::GetString(entry, "max_api_version");
        if (TaskJson::IsNumber(entry, "bg_tiling"))
            record.bgTexTiling = JsonUtil::GetFloat(entry, "bg_tiling");
        // Each list of ids is a new shared vector, so giving the reused record another one does
        // not change the sections already copied out of it.
        if (const Json* ids = JsonUtil::GetArray(entry, "lesson_ids"))
            record.lessonIds = std::make_shared<std::vector<int>>(IntArray(*ids));
        // A tiling of 0 becomes 5, and entries that follow without a tiling of their own then
        // carry that 5 on.
        if (record.bgTexTiling == 0.0f) record.bgTexTiling = 5.0f;
        // A section limited to exactly "6.0" is left out and its name goes into the ignore table,
        // by which CreateLessonsFromJson skips the main-list lessons that carry the tag.
        if (record.maxApiVersion != "6.0")
        {
            result.push_back(record);
            continue;
        }
        Dbg::LogDebug("Ignoring tag " + record.name, Dbg::Green);
        tagsToIgnoreOut.try_emplace(record.name, "6.0");
    }
    record.name = "synthetic";
    record.isSynthetic = true;
    record.titleKey = "synthetic_tag_title";
    record.subtitleKey = "synthetic_tag_subtitle";
    record.bgColorHex = "#44001133";
    // The reused record still points to the ids of an earlier section, which the synthetic one
    // must not take over.
    record.lessonIds.reset();
    result.push_back(record);
    return result;
}

std::vector<std::shared_ptr<Lesson>>
Lesson::GenerateSyntheticLessons(const std::vector<std::shared_ptr<Lesson>>& source)
{
    return SyntheticLessons::Generate(source);
}

// Looks through each top-level array whose key contains "lessons", such as "lessons_v6.1", and
// builds the first entry with that number. The catalogue is neither consulted nor changed, and the
// ignored tags and the app version are not applied.
std::shared_ptr<Lesson> Lesson::ParseSpecificLessonFromJson(std::string_view language, const Json& root,
                                                            int lessonNo)
{
    if (!root.is_object()) return nullptr;
    for (const auto& [key, list] : root.items())
    {
        if (key.find("lessons") == std::string::npos || !list.is_array()) continue;
        for (const Json& entry : list)
        {
            const Json* number = JsonUtil::Find(entry, "number");
            // A number too large for an int reads as no value and so equals no lesson.
            if (number && number->is_number() && JsonUtil::ReadInt(*number) == lessonNo)
                return CreateALessonFromJson(language, entry, "/lessons/icons/level1/raster/128/");
        }
    }
    return nullptr;
}

// Gives a lesson that knows its number, language and stored timestamps but is not part of the
// catalogue, so GetLessonByNumber will not find it through this call.
std::shared_ptr<Lesson> Lesson::CreateStubLesson(int number, std::string_view language)
{
    auto lesson = std::make_shared<Lesson>();
    lesson->number = number;
    lesson->language = std::string(language);
    lesson->InitAssetsMetaIfNeeded();
    return lesson;
}

// Works on the stored lessons file of any known language and leaves the loaded catalogue alone. An
// unknown language, a missing file, unreadable text or a lesson outside all sections gives "".
std::string Lesson::GetGroupKeyByLessonId(std::string_view language, int lessonId)
{
    if (!IsKnownLanguage(language))
    {
        Dbg::LogWarning("GetGroupKeyByLessonId: unknown language “" + std::string(language) + "”.");
        return {};
    }
    const std::string path = Storage::GetLessonsJsonPath(language, Settings::Level());
    const auto text = Storage::GetStringFromStorage(path);
    if (!text || text->empty()) return {};
    std::optional<Json> root;
    if (!ParseJsonString(*text, root, path)) return {};
    // Required by CreateTagsProperties, but its content is not needed here.
    TagsToIgnore ignore;
    const auto sections = CreateTagsProperties(*root, ignore);
    if (!sections) return {};
    for (const TagProp& tag : *sections)
        if (!tag.isSynthetic && tag.lessonIds && Contains(*tag.lessonIds, lessonId)) return tag.titleKey;
    return {};
}

void Lesson::AddLesson(std::shared_ptr<Lesson> lesson)
{
    // Taken before the pointer is moved away. A repeated number would replace the entry in the map
    // yet stand twice in the list, which is why CreateLessonsFromJson refuses repeats.
    const int key = lesson->number;
    catalogue.lessonsIdx[key] = lesson;
    catalogue.lessons.push_back(std::move(lesson));
}

// Sections, sizes, download lists and `lessons_` stay; InitializeLessonsFromJson counts on that,
// as it clears after storing the new document.
void Lesson::Clear()
{
    catalogue.lessonsIdx.clear();
    catalogue.lessons.clear();
    ClearSystemLessons();
}

void Lesson::ClearSystemLessons()
{
    catalogue.sysLessonsLanguage.clear();
    catalogue.systemLessonsMap.clear();
    catalogue.systemTaskDic.clear();
    catalogue.systemScene2LessonsMap.clear();
}

// A snapshot of the settings, so that a pass over all lessons reads them once and judges each
// lesson by the same values.
Lesson::VisibilityRules Lesson::VisibilityRules::Current()
{
    return {Settings::LevelOfDifficulty(), Settings::ShowUniversalLevel(),
            Features::difficultyLevelsWithUniversal(), Settings::ShowSyntheticLessons()};
}

// A lesson without level tags shows at every level. With the universal level switched on and 4
// levels including it, difficulty 3 is the last one (3 + 1 == 4) and shows lessons of all levels.
bool Lesson::IsVisibleByLevel(int difficultyLevel, const VisibilityRules& rules) const
{
    if (levelTags.empty()) return true;
    if (levelTags.count("level-" + std::to_string(difficultyLevel)) > 0) return true;
    return rules.showUniversalLevel && difficultyLevel + 1 == rules.levelsWithUniversal;
}

bool Lesson::IsVisible(const VisibilityRules& rules) const
{
    // A positive updatedLessonId hides a lesson. A synthetic lesson can pass by its own setting
    // even where this test fails.
    const bool always = !isSystem && updatedLessonId <= 0 && IsVisibleByLevel(rules.difficultyLevel, rules);
    return always || (isSynthetic && rules.showSyntheticLessons);
}

bool Lesson::IsVisibleByLevel(int difficultyLevel) const
{
    return IsVisibleByLevel(difficultyLevel, VisibilityRules::Current());
}

// Leaves out the synthetic exception that IsVisible makes.
bool Lesson::IsVisibleAlways() const
{
    if (isSystem || updatedLessonId > 0) return false;
    return IsVisibleByLevel(Settings::LevelOfDifficulty());
}

bool Lesson::IsVisible() const
{
    return IsVisible(VisibilityRules::Current());
}

bool Lesson::IsVisibleAtLeastAtSomeLevel() const
{
    // Levels play no part here: a lesson that is not a system lesson passes even if its tags hide
    // it at the current difficulty. That keeps the catalogue complete when the difficulty changes.
    if (!isSystem) return true;
    return isSynthetic && Settings::ShowSyntheticLessons();
}

bool Lesson::AppVersionSuitable() const
{
    const std::string& app = Settings::APP_VERSION();
    if (minAppVersion.empty() || app.empty()) return true;
    const auto appBuild = BuildNumber(app);
    const auto lessonBuild = BuildNumber(minAppVersion);
    if (!appBuild || !lessonBuild) return true;
    // Only the third number counts: app "6.3.120" suits a lesson that asks for "6.4.110". A
    // version that is missing or cannot be read does not block the lesson.
    return *appBuild >= *lessonBuild;
}

// ==== catalogue (queries) ====

int Lesson::Count()
{
    return static_cast<int>(catalogue.lessons.size());
}

int Lesson::VisibleCount()
{
    const VisibilityRules rules = VisibilityRules::Current();
    return static_cast<int>(std::count_if(catalogue.lessons.begin(), catalogue.lessons.end(),
                                          [&rules](const auto& l) { return l->IsVisible(rules); }));
}

int Lesson::PublishedCount()
{
    const VisibilityRules rules = VisibilityRules::Current();
    return static_cast<int>(std::count_if(catalogue.lessons.begin(), catalogue.lessons.end(),
                                          [&rules](const auto& l)
                                          { return l->IsVisible(rules) && l->published; }));
}

int Lesson::DownloadedCount()
{
    // When everything loads from the web, each regular lesson counts as downloaded.
    const bool loadAllFromWeb = Settings::LoadAllFromWeb();
    return static_cast<int>(std::count_if(catalogue.lessons.begin(), catalogue.lessons.end(),
                                          [loadAllFromWeb](const auto& l) {
                                              return l->WasDownloaded(loadAllFromWeb) && !l->isSystem &&
                                                     !l->isSynthetic;
                                          }));
}

// Takes the level from the caller instead of the settings, though the universal-level rule still
// comes from them. Synthetic lessons get no exception here.
int Lesson::GetPublishedCountByLevel(int difficultyLevel)
{
    const VisibilityRules rules = VisibilityRules::Current();
    return static_cast<int>(std::count_if(catalogue.lessons.begin(), catalogue.lessons.end(),
                                          [&](const auto& l)
                                          {
                                              return l->published && !l->isSystem && l->updatedLessonId < 1 &&
                                                     l->IsVisibleByLevel(difficultyLevel, rules);
                                          }));
}

int Lesson::VisibleWithAllTagsCount()
{
    if (!catalogue.tagsProp) return VisibleCount();
    const VisibilityRules rules = VisibilityRules::Current();
    int count = 0;
    for (const TagProp& tag : *catalogue.tagsProp)
    {
        if (!tag.lessonIds) continue;
        // A lesson listed in two sections counts twice, and ids without a lesson in the catalogue
        // count for nothing.
        for (const int id : *tag.lessonIds)
            if (const auto lesson = GetLessonByNumber(id); lesson && lesson->IsVisible(rules)) ++count;
    }
    return count;
}

int Lesson::TagCount(std::string_view tag)
{
    return static_cast<int>(TagLessons(tag).size());
}

int Lesson::RegularCount()
{
    return TagCount("regular");
}

int Lesson::MarendoCount()
{
    return TagCount("marendo");
}

int Lesson::GameCount()
{
    return TagCount("game");
}

std::shared_ptr<Lesson> Lesson::GetLessonByNumber(int lessonNumber)
{
    const auto it = catalogue.lessonsIdx.find(lessonNumber);
    return it == catalogue.lessonsIdx.end() ? nullptr : it->second;
}

std::shared_ptr<Lesson> Lesson::GetLessonByIndex(int idx)
{
    // Positions outside the list, such as the -1 of an unresolved id, give null.
    if (idx < 0 || idx >= Count()) return nullptr;
    return catalogue.lessons[static_cast<std::size_t>(idx)];
}

std::vector<std::shared_ptr<Lesson>> Lesson::TagLessons(std::string_view tag)
{
    std::vector<std::shared_ptr<Lesson>> result;
    if (!catalogue.tagsProp) return result;
    const VisibilityRules rules = VisibilityRules::Current();
    for (const TagProp& section : *catalogue.tagsProp)
    {
        if (!section.lessonIds) continue;
        // The tag may stand anywhere in the title or subtitle key; the section's own name is not
        // compared. Several sections can match, and their lessons follow in section order, repeats
        // included.
        const bool matches = section.titleKey.find(tag) != std::string::npos ||
                             section.subtitleKey.find(tag) != std::string::npos;
        if (!matches) continue;
        for (const int id : *section.lessonIds)
            if (auto lesson = GetLessonByNumber(id); lesson && lesson->IsVisible(rules) && lesson->published)
                result.push_back(std::move(lesson));
    }
    return result;
}

std::vector<std::shared_ptr<Lesson>> Lesson::RegularLessons()
{
    return TagLessons("regular");
}

std::vector<std::shared_ptr<Lesson>> Lesson::IntroLessons()
{
    return TagLessons("intro");
}

std::vector<std::shared_ptr<Lesson>> Lesson::MarendoLessons()
{
    return TagLessons("marendo");
}

std::vector<std::shared_ptr<Lesson>> Lesson::ChristmasLessons()
{
    return TagLessons("christmas");
}

std::vector<std::shared_ptr<Lesson>> Lesson::EasterLessons()
{
    return TagLessons("easter");
}

std::vector<std::shared_ptr<Lesson>> Lesson::GameLessons()
{
    return TagLessons("game");
}

std::vector<std::shared_ptr<Lesson>> Lesson::LessonsByNumbers(std::string_view key)
{
    // The key names a server feature that holds the list. Without one the key itself is read as
    // the list, so "3,8,x" gives lessons 3 and 8, as far as the catalogue has them.
    std::string list = Features::GetString(key, "");
    if (list.empty()) list = std::string(key);
    std::vector<std::shared_ptr<Lesson>> result;
    for (const std::string& piece : TextUtils::Split(list, ',', false))
        if (const auto number = engine::Culture::ParseInt(piece))
            if (auto lesson = GetLessonByNumber(*number)) result.push_back(std::move(lesson));
    return result;
}

std::vector<std::shared_ptr<Lesson>> Lesson::AllBasicLessons()
{
    std::vector<std::shared_ptr<Lesson>> result;
    const VisibilityRules rules = VisibilityRules::Current();
    const std::size_t end = std::min(catalogue.lessonsIdx.size(), catalogue.lessons.size());
    for (std::size_t i = 0; i < end; ++i)
    {
        const auto& lesson = catalogue.lessons[i];
        if (!lesson->isSystem && lesson->IsVisible(rules) && lesson->published) result.push_back(lesson);
    }
    // The pointers can be compared directly, because the list and the number map share the same
    // objects. A game that appears in two sections is no longer found the second time, hence the
    // check against the end.
    for (const auto& game : GameLessons())
        if (const auto it = std::find(result.begin(), result.end(), game); it != result.end())
            result.erase(it);
    return result;
}

// Returns a copy of the first section that lists the lesson, or a default one when none does. The
// id list inside is still shared with the catalogue.
Lesson::TagProp Lesson::GetTagProp() const
{
    if (catalogue.tagsProp)
        for (const TagProp& tag : *catalogue.tagsProp)
            if (tag.lessonIds && Contains(*tag.lessonIds, number)) return tag;
    return {};
}

// Besides returning the sorted copy it writes lessonIdxs into the catalogue's own sections, and
// the next-lesson walk needs those. Sections with at least one visible, published lesson come
// first and the others after them, both groups in document order; sections without ids are left
// out of the result.
std::optional<std::vector<Lesson::TagProp>> Lesson::GetSortedTagsProp()
{
    if (!catalogue.tagsProp) return std::nullopt;
    const VisibilityRules rules = VisibilityRules::Current();
    std::vector<TagProp> live;
    std::vector<TagProp> aside;
    for (TagProp& tag : *catalogue.tagsProp)
    {
        if (!tag.lessonIds) continue;
        // One position per id, with -1 where the catalogue has no such lesson: ids 10, 99, 12 may
        // become 0, -1, 1. The equal length keeps position j tied to id j.
        tag.lessonIdxs = std::make_shared<std::vector<int>>(tag.lessonIds->size(), -1);
        bool isLive = false;
        for (std::size_t j = 0; j < tag.lessonIds->size(); ++j)
        {
            const auto lesson = GetLessonByNumber((*tag.lessonIds)[j]);
            if (!lesson) continue;
            (*tag.lessonIdxs)[j] = lesson->index;
            if (lesson->IsVisible(rules) && lesson->published) isLive = true;
        }
        (isLive ? live : aside).push_back(tag);
    }
    live.insert(live.end(), aside.begin(), aside.end());
    return live;
}

float Lesson::LessonProgress() const
{
    return LessonResult::GetProgress(number);
}

void Lesson::SetCurrent(std::string_view currTag)
{
    catalogue.currentTag = std::string(currTag);
    // The number is kept rather than a pointer, so after a rebuild GetCurrent finds the new object
    // of the same lesson.
    catalogue.currentNumber = number;
    // -1 stands before the first task, so that stepping on by one reaches task 0.
    currentTaskIdx = -1;
}

std::shared_ptr<Lesson> Lesson::GetCurrent()
{
    // Numbers below 1 mean that no lesson is current. A number that has left the catalogue gives
    // null as well.
    return catalogue.currentNumber < 1 ? nullptr : GetLessonByNumber(catalogue.currentNumber);
}

void Lesson::ResetCurrentTask()
{
    currentTaskIdx = -1;
}

std::shared_ptr<Lesson> Lesson::GetNextAvailableLesson(int currIdx, bool notDownloaded)
{
    return GetNextAvailableLessonFromTag(currIdx, notDownloaded);
}

// Walks from the lesson with catalogue index curIdx to the next available one, first in the
// current section and then in those after it, without wrapping to the start. With positions 4, 7,
// 9 and curIdx 7, the first two are passed over and 9 is tried. A curIdx of -1 starts at the first
// section. If a real index comes with a current tag that no section bears, the result is null.
std::shared_ptr<Lesson> Lesson::GetNextAvailableLessonFromTag(int curIdx, bool notDownloaded)
{
    if (!catalogue.tagsProp) return nullptr;
    const std::vector<TagProp>& sections = *catalogue.tagsProp;
    std::string tag = catalogue.currentTag;
    for (std::size_t s = 0; s < sections.size(); ++s)
    {
        const TagProp& section = sections[s];
        if (!section.lessonIdxs) continue;
        if (curIdx != -1 && section.name != tag) continue;
        // A lesson found in a section is found under that section's name, also when the walk
        // started from the first section (curIdx -1) rather than from the current one.
        tag = section.name;
        const std::vector<int>& idxs = *section.lessonIdxs;
        for (std::size_t j = 0; j < idxs.size(); ++j)
        {
            if (curIdx != -1)
            {
                // Positions up to the marker (the lesson just played) are passed over.
                if (idxs[j] == curIdx) curIdx = -1;
                continue;
            }
            // The id at this place has no lesson in the catalogue.
            if (idxs[j] < 0) continue;
            auto candidate = GetLessonByIndex(idxs[j]);
            // The availability test also refuses null, so it has to stand before the candidate is
            // used.
            if (isLessonAvailable(candidate.get()) && (!notDownloaded || !candidate->WasDownloaded()))
            {
                // Kept on the lesson because the walk may have left the section it started in.
                candidate->groupNameWhenLessonFoundAsNext = tag;
                return candidate;
            }
        }
        // From here on lessons of any section qualify, also when the marker was not found in the
        // current one.
        curIdx = -1;
    }
    return nullptr;
}

bool Lesson::isLessonAvailable(const Lesson* l)
{
    // A lesson whose entry has a "grouped_lessons" array is not offered, even if that array is
    // empty.
    return l && l->published && l->AppVersionSuitable() && l->IsVisible() && !l->groupedLessons;
}

bool Lesson::IsNextAvailableAndDownloaded(int currIdx)
{
    // Downloaded lessons are not skipped in this search, so the answer concerns the very next
    // lesson and not a later one.
    const auto next = GetNextAvailableLesson(currIdx, false);
    return next && next->WasDownloaded();
}

bool Lesson::IsNew() const
{
    // The badge comes from the server and the viewed mark from this device; both have to agree.
    return isNewBadge && !Settings::IsLessonPreviouslyViewed(number);
}

void Lesson::SetIsNew(bool value)
{
    // Only false has an effect: a lesson marked as viewed cannot be made new again here.
    if (!value) Settings::SetLessonAsPreviouslyViewed(number);
}

bool Lesson::IsNewlyPublished() const
{
    return !Contains(catalogue.previouslyPublishedList, number);
}

// Passing false notes the number in memory; it lasts beyond this run only after
// SavePreviouslyPublishedList. Passing true changes nothing, and unpublished lessons are passed
// over.
void Lesson::SetIsNewlyPublished(bool value)
{
    if (!published) return;
    if (value)
    {
        Dbg::LogWarning("Cannot set published lesson as new.");
        return;
    }
    if (!Contains(catalogue.previouslyPublishedList, number))
        catalogue.previouslyPublishedList.push_back(number);
}

void Lesson::InitPreviouslyPublishedList()
{
    // Emptied first, because with nothing stored for the new language the numbers of the previous
    // one would remain.
    catalogue.previouslyPublishedList.clear();
    if (auto stored = Storage::DeSerealizeObj(previouslyPublishedListName, Settings::Language()))
        catalogue.previouslyPublishedList = std::move(*stored);
}

void Lesson::SavePreviouslyPublishedList()
{
    Storage::SerealizeObj(previouslyPublishedListName, Settings::Language(),
                          catalogue.previouslyPublishedList);
}

int Lesson::PublishedLessonsForLanguageCount()
{
    return static_cast<int>(catalogue.previouslyPublishedList.size());
}

// ==== system lessons and pre-downloading ====

bool Lesson::LoadSystemLessonsFromJson(bool doDownload)
{
    return SystemLessons::LoadSystemLessonsFromJson(doDownload);
}

void Lesson::OnSystemLessonDownloadFinished(int lessonNumber, std::string lessonLanguage, bool isSuccess,
                                            bool isUpdate)
{
    SystemLessons::OnSystemLessonDownloadFinished(lessonNumber, std::move(lessonLanguage), isSuccess,
                                                  isUpdate);
}

void Lesson::PreloadSystemLessons(const std::shared_ptr<Lesson>& l, bool isUpdate)
{
    SystemLessons::PreloadSystemLessons(l, isUpdate);
}

std::string Lesson::GetLocalLessonJson(const Lesson& l)
{
    return SystemLessons::GetLocalLessonJson(l);
}

bool Lesson::IsSystemSceneExist(SystemLesson scene)
{
    return SystemLessons::IsSystemSceneExist(scene);
}

bool Lesson::IsSystemSceneDownloaded(SystemLesson scene)
{
    return SystemLessons::IsSystemSceneDownloaded(scene);
}

bool Lesson::IsSystemSceneReady(SystemLesson scene)
{
    return SystemLessons::IsSystemSceneReady(scene);
}

bool Lesson::DownloadNextAvailableLesson(int lessonIdx, bool notDownloaded)
{
    return SystemLessons::DownloadNextAvailableLesson(lessonIdx, notDownloaded);
}

void Lesson::DownloadFirstAvailableLesson()
{
    SystemLessons::DownloadFirstAvailableLesson();
}

void Lesson::PredownloadNextLesson() const
{
    SystemLessons::PredownloadNextLesson(*this);
}

void Lesson::OnFirstAvailableLessonDownloadFinished(int lessonNumber, std::string lessonLanguage,
                                                    bool isSuccess)
{
    SystemLessons::OnFirstAvailableLessonDownloadFinished(lessonNumber, std::move(lessonLanguage), isSuccess);
}

engine::Routine Lesson::PredownloadAllAvailableLessonsIe()
{
    return SystemLessons::PredownloadAllAvailableLessonsIe();
}

// ==== local bookkeeping ====

bool Lesson::WasDownloaded() const
{
    return WasDownloaded(Settings::LoadAllFromWeb());
}

// A quick answer from flags and lists, with no look at the files. IsDownloaded is the stricter
// test.
bool Lesson::WasDownloaded(bool loadAllFromWeb) const
{
    return loadAllFromWeb || isSynthetic || IsAssetsDownloaded() || AreAllFilesPresentReturnedTrue;
}

void Lesson::SetWasDownloaded(bool value)
{
    // Recorded under the language of the settings, not under the lesson's own.
    SetAndSaveAssetsDownloadedForLang(number, Settings::Language(), value);
}

bool Lesson::IsAssetsDownloaded() const
{
    return Contains(catalogue.assetsDownloadedForLessonList, number);
}

// Changes the list in memory only. Setting the same state twice has no further effect, so the list
// gets no duplicates from here.
void Lesson::SetAssetsDownloaded(int lessonNumber, bool assetsDownloaded)
{
    auto& list = catalogue.assetsDownloadedForLessonList;
    const auto it = std::find(list.begin(), list.end(), lessonNumber);
    if (assetsDownloaded && it == list.end()) list.push_back(lessonNumber);
    if (!assetsDownloaded && it != list.end()) list.erase(it);
}

// For the language in use the loaded list is changed and saved. For another one the stored list is
// read, changed and written back, so the loaded list never mixes languages.
void Lesson::SetAndSaveAssetsDownloadedForLang(int lessonNumber, std::string_view language, bool downloaded)
{
    if (language == Settings::Language())
    {
        const bool present = Contains(catalogue.assetsDownloadedForLessonList, lessonNumber);
        // Spares a write when nothing would change.
        if (present == downloaded) return;
        SetAssetsDownloaded(lessonNumber, downloaded);
        SaveAssetsDownloadedList();
        return;
    }
    if (!IsKnownLanguage(language))
    {
        Dbg::LogWarning("SetAndSaveAssetsDownloadedForLang: unknown language “" + std::string(language) +
                        "”.");
        return;
    }
    auto stored = Storage::DeSerealizeObj(downloadedListName, language);
    // With no stored list for that language, nothing is written.
    if (!stored) return;
    if (downloaded)
        stored->push_back(lessonNumber);
    else if (const auto it = std::find(stored->begin(), stored->end(), lessonNumber); it != stored->end())
        stored->erase(it);
    Storage::SerealizeObj(downloadedListName, language, *stored);
}

void Lesson::InitAssetsDownloadedForLessonList()
{
    catalogue.assetsDownloadedForLessonList.clear();
    if (auto stored = Storage::DeSerealizeObj(downloadedListName, Settings::Language()))
        catalogue.assetsDownloadedForLessonList = std::move(*stored);
}

void Lesson::SaveAssetsDownloadedList()
{
    Storage::SerealizeObj(downloadedListName, Settings::Language(), catalogue.assetsDownloadedForLessonList);
}

std::int64_t Lesson::LessonAssetsSize(int lessonNumber)
{
    return LessonAssetsCleanup::LessonAssetsSize(lessonNumber);
}

std::int64_t Lesson::GetLessonSizeFromDict(int lessonNumber)
{
    // A size is measured once and then answered from the table. The table reaches the disk only
    // through SaveLessonsSizesDict, so a caller that measures many lessons can save them together.
    if (const auto size = catalogue.lessonsSizes.Get(lessonNumber)) return *size;
    const std::int64_t measured = LessonAssetsSize(lessonNumber);
    SetLessonSizeToDict(lessonNumber, measured);
    return measured;
}

void Lesson::SetLessonSizeToDict(int lessonNumber, std::int64_t size)
{
    catalogue.lessonsSizes.Set(lessonNumber, size);
}

bool Lesson::RemoveLessonSizeFromDict(int lessonNumber)
{
    return catalogue.lessonsSizes.Remove(lessonNumber);
}

std::int64_t Lesson::GetAllLessonsSizeFromDict(bool onlyCompleted)
{
    std::int64_t total = 0;
    // Covers just the lessons with a recorded size; "completed" means a progress of 100 or more.
    for (const auto& [lessonNumber, size] : catalogue.lessonsSizes.Entries())
        if (!onlyCompleted || LessonResult::GetProgress(lessonNumber) >= 100.0f) total += size;
    return total;
}

// False for a missing or unreadable file alike, which tells the catalogue build to measure the
// sizes itself.
bool Lesson::LoadLessonsSizesDict()
{
    if (!Storage::FileExists(lessonsSizesFileName)) return false;
    const auto bytes = Storage::ReadBytes(lessonsSizesFileName);
    if (!bytes) return false;
    catalogue.lessonsSizes.Decode(*bytes);
    return true;
}

void Lesson::SaveLessonsSizesDict()
{
    Storage::WriteBytes(lessonsSizesFileName, catalogue.lessonsSizes.Encode(), false, true);
}

void Lesson::ClearLessonsSizesInfo()
{
    // File and table go together, otherwise a later save would bring the old sizes back.
    Storage::DeleteFile(lessonsSizesFileName);
    catalogue.lessonsSizes.Clear();
}

void Lesson::ClearLessonAssets(int lessonNumber)
{
    LessonAssetsCleanup::ClearLessonAssets(lessonNumber);
}

void Lesson::ClearTagsMusicAssets()
{
    LessonAssetsCleanup::ClearTagsMusicAssets();
}

std::int64_t Lesson::TagsMusicSize()
{
    return LessonAssetsCleanup::TagsMusicSize();
}

engine::Routine Lesson::ClearAllLessonsAssetsIE(ProgressCallback onIteration, ClearedCallback onEnd,
                                                bool onlyCompleted, bool exceptCurrent)
{
    return LessonAssetsCleanup::ClearAllLessonsAssetsIE(std::move(onIteration), std::move(onEnd),
                                                        onlyCompleted, exceptCurrent);
}

engine::Routine Lesson::GetLessonsAssetsSizesIE(ProgressCallback onIteration, SizesCallback onEnd)
{
    return LessonAssetsCleanup::GetLessonsAssetsSizesIE(std::move(onIteration), std::move(onEnd));
}

std::chrono::system_clock::duration Lesson::GetLessonAge(int lessonNumber)
{
    return LessonAssetsCleanup::GetLessonAge(lessonNumber);
}

std::vector<std::int32_t> Lesson::GetOldLessons(float hoursTreshold, int exceptLessonNumber, bool sort)
{
    return LessonAssetsCleanup::GetOldLessons(hoursTreshold, exceptLessonNumber, sort);
}

// ==== lesson document ====

bool Lesson::UpdateFromJson(std::string_view lessonJson, TaskParsing taskParsing)
{
    return LessonDocumentReader::Read(*this, lessonJson, taskParsing);
}

// Skips parsing when the same text was read before. The scenes it declared still have to be
// registered again, because ClearSystemLessons may have emptied the shared tables in the meantime.
bool Lesson::ReadSystemLessonText(const std::string& text, bool forceRead)
{
    const std::size_t digest = std::hash<std::string>{}(text);
    if (!forceRead && readSystemTextDigest == digest)
    {
        // RegisterSystemScene finds each pair already recorded and adds none, so the list does not
        // grow while it is being walked.
        for (const auto& [scene, entry] : declaredSystemScenes)
            RegisterSystemScene(scene, entry);
        return true;
    }
    declaredSystemScenes.clear();
    // Dropped before reading, so that a failed read is not taken for a finished one next time.
    readSystemTextDigest.reset();
    if (!UpdateFromJson(text, TaskParsing::FullTaskParsing)) return false;
    readSystemTextDigest = digest;
    return true;
}

bool Lesson::UpdateFromLocalStorage()
{
    const std::string text = GetLocalLessonJson(*this);
    // Parses the tasks only in part, unlike the reading of system lessons.
    return !text.empty() && UpdateFromJson(text, TaskParsing::PartialTaskParsing);
}

void Lesson::GetLessonJson(StringCallback callback) const
{
    if (!jsonString.empty())
    {
        // With the text in memory the callback runs before this method returns, so callers must be
        // ready for that.
        callback(jsonString);
        return;
    }
    // The callback is moved into the lambda and the lesson itself is not captured. A missing file
    // arrives as "".
    Storage::GetString(jsonPath, [callback = std::move(callback)](std::optional<std::string> text)
                       { callback(text.value_or(std::string())); });
}

bool Lesson::IsLocalJsonPresent() const
{
    return LessonFileCheck::IsLocalJsonPresent(*this);
}

bool Lesson::AreAllFilesForAssetTypePresent(AssetType type, std::vector<std::string>* missing, bool verbose)
{
    return LessonFileCheck::AreAllFilesForAssetTypePresent(*this, type, missing, verbose);
}

bool Lesson::AreAllFilesPresent()
{
    return LessonFileCheck::AreAllFilesPresent(*this);
}

bool Lesson::DoAllFilesMatchAtPath(const engine::Regex& pattern, const std::vector<std::string>& folders,
                                   std::vector<std::string>* missing, bool verbose) const
{
    return LessonFileCheck::DoAllFilesMatchAtPath(*this, pattern, folders, missing, verbose);
}

bool Lesson::IsDownloaded()
{
    if (Settings::LoadAllFromWeb() || isSynthetic) return true;
    // Ordered by cost: the list lookup and version check can end the test before all files are
    // looked up.
    return IsAssetsDownloaded() && !jsonPath.empty() && !NeedJsonUpdate() && AreAllFilesPresent();
}

bool Lesson::IsDownloadingNow() const
{
    if (Settings::LoadAllFromWeb() || isSynthetic) return false;
    return DownloadLessonAssetsController::IsDownloading(*this);
}

bool Lesson::NeedJsonUpdate() const
{
    const std::optional<LessonVersion> saved = Settings::SavedVersionForLesson(number);
    // An equal version still needs the document if its local file is gone.
    if (saved && saved->Equals(version)) return !IsLocalJsonPresent();
    Dbg::Log("Lesson #" + std::to_string(number) + "_" + language + " (v" + version.ToString() +
             ") needs JSON update.");
    return true;
}

bool Lesson::NeedLocalizedAssetsUpdate() const
{
    const std::optional<LessonVersion> saved = Settings::SavedVersionForLesson(number);
    // Major or minor must differ: saved 2.1 against 2.3 renews the localized assets, while
    // NeedAssetsUpdate, which compares major alone, stays false.
    if (saved && saved->major == version.major && saved->minor == version.minor) return false;
    Dbg::Log("Lesson #" + std::to_string(number) + "_" + language + " (v" + version.ToString() +
             ") needs localized assets update: True.");
    return true;
}

bool Lesson::NeedAssetsUpdate() const
{
    const std::optional<LessonVersion> saved = Settings::SavedVersionForLesson(number);
    if (saved && saved->major == version.major) return false;
    Dbg::Log("Lesson #" + std::to_string(number) + "_" + language + " (v" + version.ToString() +
             "!=" + (saved ? saved->ToString() : std::string("NULL")) + ") needs assets update: True");
    return true;
}

// Built from level and number without using iconPath: lesson 12 of level 1 at 128 gives
// "/lessons/icons/level1/raster/128/12.png". A synthetic lesson has the same icon at each
// resolution.
std::string Lesson::IconPath(int resolution) const
{
    if (isSynthetic) return iconPath;
    return "/lessons/icons/level" + std::to_string(level) + "/raster/" + std::to_string(resolution) + "/" +
           std::to_string(number) + ".png";
}

std::uint64_t Lesson::RemoteIconVersion() const
{
    // Synthetic lessons and those without a metadata table report 0 on both sides, so
    // NeedIconUpdate is false for them.
    if (isSynthetic || assetsMeta.size() < assetTypeCount) return 0;
    return assetsMeta[static_cast<int>(AssetType::iconFile)].remoteTs;
}

std::uint64_t Lesson::LocalIconVersion() const
{
    if (isSynthetic || assetsMeta.size() < assetTypeCount) return 0;
    return assetsMeta[static_cast<int>(AssetType::iconFile)].cachedTs;
}

bool Lesson::NeedIconUpdate() const
{
    // Strictly less: with nothing cached (0), any remote timestamp above 0 asks for the icon, and
    // equal ones do not.
    return LocalIconVersion() < RemoteIconVersion();
}

void Lesson::SetNeedIconUpdate(bool value)
{
    // Only false does something, namely record the remote timestamp as the cached one. An update
    // cannot be forced through this call.
    if (value || isSynthetic) return;
    StoreCachedTimestampAsRemote(AssetType::iconFile);
}

bool Lesson::IsNeedDownloadForY7() const
{
    // The stored value falls back to -1, so a lesson without an entry counts as needing the
    // download until a value of 1 or more is stored.
    return Features::HasFlag("enableY7") && imageY7List &&
           Settings::IntValueForKey("y7", "l" + std::to_string(number), -1) < 1;
}

bool Lesson::NeedsAlphabet() const
{
    return std::find(taskTypes.begin(), taskTypes.end(), "first_letter") != taskTypes.end();
}

std::string Lesson::SpineAudioZipName() const
{
    if (assetsMeta.size() < assetTypeCount) return {};
    return assetsMeta[static_cast<int>(AssetType::spineAudiosZip)].name;
}

std::string Lesson::GetMRIdString() const
{
    // Course "a" and lesson "7" give "a-7"; without a lesson the course stands alone, with no
    // dash.
    return mrLesson.empty() ? mrCourse : mrCourse + "-" + mrLesson;
}

void Lesson::InitAssetsMetaIfNeeded()
{
    // A second call changes nothing, so timestamps and flags already set are kept. The first call
    // needs number and language in place, since the stored timestamps are read under keys built
    // from them.
    if (assetsMeta.size() >= assetTypeCount) return;
    assetsMeta.assign(assetTypeCount, AssetsMeta{});
    for (int type = 0; type < assetTypeCount; ++type)
        assetsMeta[static_cast<std::size_t>(type)].cachedTs =
            ReadCachedTimestamp(static_cast<AssetType>(type));
}

// Fills in what the server offers for one kind of archive. cachedTs and needsUpdate are left
// alone, so the comparison between remote and local stays meaningful.
void Lesson::UpdateAssetMetaFromJson(const Json& zip, AssetType type, std::string_view resolution,
                                     std::string_view path)
{
    if (assetsMeta.size() < assetTypeCount) InitAssetsMetaIfNeeded();
    // One JSON object describes the common and the localized archive, told apart by this ending on
    // the keys.
    const std::string suffix =
        type == AssetType::imagesLocalizedZip || type == AssetType::audiosLocalizedZip ? "_localized" : "";
    AssetsMeta& meta = assetsMeta[static_cast<int>(type)];
    meta.name = JsonUtil::GetString(zip, "name" + suffix);
    if (resolution.empty())
    {
        meta.size = JsonUtil::GetInt(zip, "size" + suffix);
        meta.remoteTs = JsonUtil::GetUInt64(zip, "created_ts" + suffix);
    }
    else
    {
        // With a resolution, sizes and timestamps are tables: "1024" for localized images reads
        // "1024" from "sizes_localized" and from "created_ts_localized". A missing table gives 0.
        const Json* sizes = JsonUtil::GetObject(zip, "sizes" + suffix);
        const Json* created = JsonUtil::GetObject(zip, "created_ts" + suffix);
        meta.size = sizes ? JsonUtil::GetInt(*sizes, resolution) : 0;
        meta.remoteTs = created ? JsonUtil::GetUInt64(*created, resolution) : 0;
    }
    meta.path = std::string(path);
}

std::string_view Lesson::AssetTypeName(AssetType type)
{
    // Indexed by the enum value, so the order must follow the enum. The names are also part of the
    // preference keys, and changing one would orphan the timestamps stored under it.
    static constexpr std::string_view names[] = {
        "jsonFile",       "imagesZip",         "imagesLocalizedZip", "audiosZip",   "audiosLocalizedZip",
        "spineAudiosZip", "alphabetImagesZip", "iconFile",           "assetsAmount"};
    const int at = static_cast<int>(type);
    return at >= 0 && at <= assetTypeCount ? names[at] : std::string_view();
}

// For lesson 12 in "en" the document's key is "lesson_12en_ts_jsonFile", while the common images
// use "lesson_12all_ts_imagesZip" and so share one timestamp among all languages.
std::string Lesson::HashForAssetType(AssetType type) const
{
    const std::string part = isAssetLocalized(type) ? language : "all";
    return "lesson_" + std::to_string(number) + part + "_ts_" + std::string(AssetTypeName(type));
}

void Lesson::StoreCachedTimestamp(AssetType type, std::uint64_t ts) const
{
    if (engine::Preferences* store = Settings::Store())
        store->SetString(HashForAssetType(type), std::to_string(ts));
}

std::uint64_t Lesson::ReadCachedTimestamp(AssetType type) const
{
    engine::Preferences* store = Settings::Store();
    if (!store) return 0;
    const std::string text = store->GetString(HashForAssetType(type), "");
    std::uint64_t value = 0;
    for (const char c : text)
    {
        // The bound guarantees that multiplying by 10 and adding a digit of up to 9 still fits. An
        // overflow or a character that is no digit gives 0, the same as never cached.
        if (c < '0' || c > '9' || value > (UINT64_MAX - 9) / 10) return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

void Lesson::StoreCachedTimestampAsRemote(AssetType type)
{
    if (assetsMeta.size() < assetTypeCount) return;
    AssetsMeta& meta = assetsMeta[static_cast<int>(type)];
    // Declares the local copy as new as the server's, in memory and in the preferences, so that
    // both agree after a restart.
    meta.cachedTs = meta.remoteTs;
    StoreCachedTimestamp(type, meta.cachedTs);
}

void Lesson::AssetTypeFullyDownloaded(AssetType type)
{
    StoreCachedTimestampAsRemote(type);
}

// Marks one kind, or its whole family when shouldSetSibling is set: spineAudiosZip then marks all
// three audio archives. assetsAmount is no kind of its own and stands for all of them.
void Lesson::AssetTypeSetNeedsUpdate(AssetType type, bool value, bool shouldSetSibling)
{
    if (assetsMeta.size() < assetTypeCount) return;
    const auto set = [this, value](AssetType kind)
    { assetsMeta[static_cast<int>(kind)].needsUpdate = value; };
    if (type == AssetType::assetsAmount)
    {
        for (int kind = 0; kind < assetTypeCount; ++kind)
            set(static_cast<AssetType>(kind));
        return;
    }
    if (!shouldSetSibling)
    {
        set(type);
        return;
    }
    switch (type)
    {
    case AssetType::imagesZip:
    case AssetType::imagesLocalizedZip:
        set(AssetType::imagesZip);
        set(AssetType::imagesLocalizedZip);
        break;
    case AssetType::audiosZip:
    case AssetType::audiosLocalizedZip:
    case AssetType::spineAudiosZip:
        set(AssetType::audiosZip);
        set(AssetType::audiosLocalizedZip);
        set(AssetType::spineAudiosZip);
        break;
    default:
        set(type);
        break;
    }
}

bool Lesson::AssetTypeIsPrimary(AssetType type)
{
    return type == AssetType::imagesZip || type == AssetType::audiosLocalizedZip;
}

// Decides whether a kind's timestamp key carries the language, so moving a kind to the other side
// changes where its timestamp is looked up.
bool Lesson::isAssetLocalized(AssetType type)
{
    return type != AssetType::imagesZip && type != AssetType::audiosZip &&
           type != AssetType::spineAudiosZip && type != AssetType::iconFile;
}

void Lesson::ClearAllCachedTimestamps()
{
    engine::Preferences* store = Settings::Store();
    if (!store) return;
    const std::vector<std::string> languages = Localization::GetAvailableLangShortCodes();
    for (const auto& lesson : catalogue.lessons)
    {
        // HashForAssetType reads the lesson's own language, so that field is set to each code in
        // turn and then put back.
        const std::string held = lesson->language;
        for (int kind = 0; kind < assetTypeCount; ++kind)
        {
            const auto type = static_cast<AssetType>(kind);
            if (!isAssetLocalized(type))
            {
                // Common kinds have a single key for all languages.
                store->DeleteKey(lesson->HashForAssetType(type));
                continue;
            }
            for (const std::string& code : languages)
            {
                lesson->language = code;
                store->DeleteKey(lesson->HashForAssetType(type));
            }
            lesson->language = held;
        }
    }
}

void Lesson::Init()
{
    LessonFileCheck::Patterns();
}

// ==== task list ====

void Lesson::UpdateTasksFromJson(const Json& lessonNode, TaskParsing taskParsing)
{
    LessonTaskListReader::Read(*this, lessonNode, taskParsing);
}

int Lesson::TaskCount() const
{
    // A task list that has not been read counts as 0, the same as an empty one.
    return tasks ? static_cast<int>(tasks->size()) : 0;
}

void Lesson::RegisterSystemScene(SystemLesson scene, std::string entry)
{
    const auto declared = std::make_pair(scene, entry);
    // Recorded on the lesson before the shared table is checked, so a scene now held by another
    // lesson can still be registered when ReadSystemLessonText replays the list.
    if (std::find(declaredSystemScenes.begin(), declaredSystemScenes.end(), declared) ==
        declaredSystemScenes.end())
        declaredSystemScenes.push_back(declared);
    // The first lesson to declare a scene keeps it until the tables are cleared.
    if (catalogue.systemTaskDic.count(scene) > 0) return;
    catalogue.systemTaskDic[scene] = std::move(entry);
    // A lesson that no shared pointer owns cannot be entered here; its scene then has a task entry
    // but no lesson.
    if (auto self = weak_from_this().lock()) catalogue.systemScene2LessonsMap[scene] = std::move(self);
}

// ==== Bible, task cursor and task navigation ====

void Lesson::ReadBibleFromJson(const Json& lessonNode)
{
    if (const Json* bible = JsonUtil::GetObject(lessonNode, "bible"))
    {
        const std::string lang = Settings::Language();
        std::string translation = Settings::BibleTranslation();
        // In "en" and "ru" the translation from the settings stands; elsewhere the lesson's own
        // default replaces it if there is one.
        if (lang != "en" && lang != "ru" && JsonUtil::Has(*bible, "default_version"))
            translation = JsonUtil::GetString(*bible, "default_version");
        const auto readVerses = [&translation](const Json& array)
        {
            // Sized in advance, so verse i always belongs to element i of the array.
            std::vector<BibleVerse> verses(array.size());
            for (std::size_t i = 0; i < array.size(); ++i)
                verses[i].UpdateFromJson(array[i], translation);
            return verses;
        };
        if (const Json* keys = JsonUtil::GetArray(*bible, "key_verses")) keyVerses = readVerses(*keys);
        if (const Json* texts = JsonUtil::Find(*bible, "bible_texts"))
        {
            // "bible_texts" takes precedence by being present: if it is not an array, the texts
            // stay as they were and "verses_to_read" is not tried.
            if (texts->is_array()) bibleTexts = readVerses(*texts);
        }
        else if (const Json* toRead = JsonUtil::GetArray(*bible, "verses_to_read"))
            bibleTexts = readVerses(*toRead);
    }
    // Read from the lesson node itself, so it also applies to a lesson without a "bible" object.
    if (TaskJson::IsNumber(lessonNode, "show_bible_verse_id"))
        _forceShowBibleTextId = JsonUtil::GetInt(lessonNode, "show_bible_verse_id");
}

Task* Lesson::GetTaskByIndex(int idx) const
{
    if (!tasks)
    {
        Dbg::LogWarning("tasks == null  lessons.number = " + std::to_string(number));
        return nullptr;
    }
    if (idx < 0 || idx >= TaskCount()) return nullptr;
    // The lesson keeps ownership; the pointer holds only as long as the task list does.
    return (*tasks)[static_cast<std::size_t>(idx)].get();
}

int Lesson::GetTaskIdxByTaskId(int taskId) const
{
    if (!tasks)
    {
        Dbg::LogWarning("tasks == null  lessons.number = " + std::to_string(number));
        return -1;
    }
    return GetIndexByTaskNum(taskId);
}

Task* Lesson::GetTaskById(int id) const
{
    const int at = GetIndexByTaskNum(id);
    // An index of 0 or more proves that the list exists, so no further check is needed.
    return at < 0 ? nullptr : (*tasks)[static_cast<std::size_t>(at)].get();
}

int Lesson::GetIndexByTaskNum(int taskNum) const
{
    if (!tasks) return -1;
    // Empty slots are passed over, and of two tasks with the same id the first one wins.
    for (std::size_t i = 0; i < tasks->size(); ++i)
        if ((*tasks)[i] && (*tasks)[i]->taskId == taskNum) return static_cast<int>(i);
    return -1;
}

// Compares ids and not pointers, so another object with the same taskId finds its place too. A
// miss gives -100, which cannot be confused with the cursor's -1 before the first task.
int Lesson::GetIndexByTask(const Task* t) const
{
    if (!t) return -100;
    const int at = GetIndexByTaskNum(t->taskId);
    return at < 0 ? -100 : at;
}

bool Lesson::IsCurrentTaskLast() const
{
    // With 5 tasks this is true at cursor 4. An empty list is true at cursor -1, while a list that
    // has not been read is false.
    return tasks && currentTaskIdx + 1 == TaskCount();
}

bool Lesson::isThereViewedTask() const
{
    if (!tasks) return false;
    for (const auto& task : *tasks)
    {
        // Tasks that keep no result cannot show whether they were seen and are left out.
        if (!task || !task->HasResult()) continue;
        const TaskResult* result = LessonResult::GetTaskResult(task.get());
        // Having been opened is not enough; the status must lie beyond that.
        if (result && result->status() > TaskResult::Status::Opened) return true;
    }
    return false;
}

void Lesson::StopCurrentTask()
{
    // There may be no task screen, in which case nothing has to be stopped.
    if (TaskScreen* script = _currentTaskScript.Get()) script->StopTask();
}

TaskScreen* Lesson::CurrentTaskScript() const
{
    return _currentTaskScript.Get();
}

void Lesson::SetCurrentTaskScript(TaskScreen* script)
{
    _currentTaskScript = script;
}

bool Lesson::IsBrokenBibleRef(std::u16string_view text)
{
    return BibleRefCheck::IsBrokenBibleRef(text);
}

engine::Routine Lesson::FindBrokenBiblRefIe()
{
    return BibleRefCheck::FindBrokenBiblRefIe();
}

void Lesson::ResetForTests()
{
    // Replaces the whole shared state, sections, lists and current lesson included; lessons held
    // elsewhere live on through their shared pointers.
    catalogue = Catalogue{};
}

} // namespace pelluvia
