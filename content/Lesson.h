#pragma once

#include "app/PelluviaController.h"
#include "content/BibleVerse.h"
#include "content/LessonSizes.h"
#include "settings/LessonVersion.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/io/JsonUtil.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class Regex;
}

namespace pelluvia
{

class Task;
class TaskScreen;

// One lesson: an entry of the catalogue and, once its lesson JSON has been read, that lesson's
// document (header, media folders and asset metadata, task property records and, at full
// depth, the task models, Bible verses and the task cursor).
//
// The catalogue itself is static state of this class: the ordered list (published lessons,
// then unpublished and system lessons, then the developer's synthetic lessons), the index by
// number, the sections, the system-lesson tables, the per-language downloaded and
// previously-published lists and the table of lesson sizes on disk. A lesson's `index` is its
// position in the list and changes with every build; its `number` is its identity.
//
// Lessons are shared (always made with std::make_shared): the catalogue holds them, and a lesson in play (its
// result, its task models' media) stays valid after a rebuild replaced the catalogue. Everything runs on the
// main thread. Readers are lenient: a missing key gives an empty text, 0 or false, and no
// operation throws; failures are logged through Dbg and reported as false, null or -1.
// Paths that come from content are relative to the data folder and are confined to it by
// Storage.
class Lesson final : public std::enable_shared_from_this<Lesson>
{
public:
    // ---- vocabulary ----
    enum class DownloadMethod
    {
        zips = 0,
        files = 1,
        filesStreamAudio = 2,
        filesStreamImages = 3,
        filesStreamAll = 4,
    };

    // Style of texts and stars on the lesson information screen.
    enum class InfoStyle
    {
        Default = 0,
        Dark = 1,
        Light = 2,
    };

    // Depth of reading a lesson document.
    enum class TaskParsing
    {
        NoTaskParsing = 0,      // the header only
        PartialTaskParsing = 1, // also the task property records
        FullTaskParsing = 2,    // also the Bible verses and the task models
    };

    enum class AssetType
    {
        jsonFile = 0,
        imagesZip = 1,
        imagesLocalizedZip = 2,
        audiosZip = 3,
        audiosLocalizedZip = 4,
        spineAudiosZip = 5,
        alphabetImagesZip = 6,
        iconFile = 7,
        assetsAmount = 8,
        allAssets = 8,
    };
    static constexpr int assetTypeCount = 8;

    // One section of the catalogue. A value record: copies share the two id arrays with the
    // catalogue's own record (the next-lesson walk reads the indexes written through a copy).
    struct TagProp
    {
        std::string name;
        std::string titleKey;
        std::string subtitleKey;
        std::u16string title;
        std::u16string subtitle;
        std::string bgColorHex;
        std::string bgTexUrl;
        float bgTexTiling = 0.0f;
        std::shared_ptr<std::vector<int>> lessonIds;  // null: none
        std::shared_ptr<std::vector<int>> lessonIdxs; // catalogue index per id, -1 for none
        bool isSynthetic = false;
        std::string maxApiVersion;
        std::string bgMusicPath;
    };
    using TagsToIgnore = std::map<std::string, std::string, std::less<>>;

    // Archive and timestamp metadata of one asset kind.
    struct AssetsMeta
    {
        std::uint64_t remoteTs = 0;  // server timestamp of the current archive or file
        std::uint64_t cachedTs = 0;  // timestamp of the copy on the device (preferences)
        std::uint64_t lastModTs = 0; // Last-Modified that the download job compares
        bool needsUpdate = false;
        std::string path; // local folder the archive is extracted into
        std::string name; // archive file name
        std::int32_t size = 0;

        // The document names an archive of this kind (a name and a size of at least one byte).
        bool HasArchive() const { return size >= 1 && !name.empty(); }
    };

    // What the scores, the results and deep links need of one task.
    struct SomeTaskProperties
    {
        std::int32_t taskId = 0;
        bool isVisible = false;
        bool hiddenByCantRead = false;
        std::int32_t points = 0;
        bool isMarendoCam = false;
        std::int32_t belongsToGroupId = -1;
        bool isResultHidden = false;
        std::string taskLevels; // levels the task counts for, each followed by ";"
        bool taskIsOptional = false;
        int flow = 0; // Task::Flow
        std::string type;
        std::u16string subtitle; // developer mode only
        std::u16string title;    // developer mode only
    };

    using StringCallback = std::function<void(std::string json)>;
    using ProgressCallback = std::function<void(float fraction)>;
    using ClearedCallback = std::function<void(std::int64_t deletedBytes)>;
    using SizesCallback = std::function<void(std::int64_t total, std::int64_t completed)>;
    using SystemLesson = PelluviaController::SystemLesson;

    // ---- catalogue fields ----
    std::int32_t number = 0;
    std::string language;
    std::int32_t level = 0;
    std::int32_t index = -1;
    std::u16string title;
    std::u16string iconTitle;
    bool published = false;
    std::string mrCourse;
    std::string mrLesson;
    std::vector<std::u16string> bibleRefs;
    bool isNewBadge = false;
    std::string iconPath;
    LessonVersion version;
    std::int32_t updatedLessonId = -1;
    std::optional<std::vector<std::int32_t>> groupedLessons;
    std::set<std::string, std::less<>> levelTags;
    bool isSystem = false;
    bool isSynthetic = false;
    std::string minAppVersion;
    std::int32_t biblVersesCount = 0;
    std::int32_t downloadPriority = 0;
    DownloadMethod downloadMethod = DownloadMethod::zips;
    // Section under which the home screen shows the lesson, and in which the next-lesson
    // search found it.
    std::string groupName;
    std::string groupNameWhenLessonFoundAsNext;

    // ---- document fields ----
    std::string jsonPath;
    // The lesson JSON text last accepted; empty while none was.
    std::string jsonString;
    std::u16string subtitle;
    std::string titleColorHex;
    std::string subtitleColorHex;
    std::string overlayStartColorHex;
    std::string overlayEndtColorHex;
    InfoStyle textStyle = InfoStyle::Default;
    InfoStyle starStyle = InfoStyle::Default;
    std::string rasterImagesPath;
    std::string vectorImagesPath;
    std::string audiosPath;
    std::string imagePath;
    std::string voiceoverAudioPath;
    std::string backgroundMusicName;
    std::optional<std::vector<std::string>> imageY7List;
    std::map<std::string, std::uint64_t, std::less<>> musicSceneAudiosTs;
    std::vector<AssetsMeta> assetsMeta;
    bool AreAllFilesPresentReturnedTrue = false;
    std::string sharedBgImagePath;
    bool isPart = false;

    // ---- task list ----
    std::vector<SomeTaskProperties> somePropertiesOfTasks;
    // Null until a document was read at full depth.
    std::optional<std::vector<std::unique_ptr<Task>>> tasks;
    bool isOptionalTasks = false;
    bool showCantReadHiddenTasks = false;

    // ---- Bible verses and the task cursor ----
    std::vector<BibleVerse> bibleTexts;
    std::vector<BibleVerse> keyVerses;
    std::int32_t _forceShowBibleTextId = -1;
    std::int32_t currentTaskIdx = -1;
    engine::Handle<TaskScreen> _currentTaskScript;

    Lesson();
    ~Lesson();
    Lesson(const Lesson&) = delete;
    Lesson& operator=(const Lesson&) = delete;

    // ==== catalogue (building) ====

    // False for an empty text, a text over engine::DocumentLimit (refused unparsed, with a
    // warning naming `name`, the file where it is known), a parse error (logged) or a JSON null
    // root; `parsed` is cleared first.
    static bool ParseJsonString(std::string_view json, std::optional<engine::Json>& parsed,
                                std::string_view name = "lessons catalogue");
    // Parses and checks a downloaded catalogue: "lessons" is an array, the 128 icon prefix a
    // string longer than 10 characters, "additional_data" an object. `parsed` holds the root
    // whenever the text parsed.
    static bool VerifyLessonsJson(std::string_view json, std::optional<engine::Json>& parsed);
    // The public build: true at once while lessons exist and no refresh is forced; else builds
    // from `parsed` or, when null, from the text. False when it does not parse or the build fails.
    static bool InitializeLessonsFromJson(std::string_view json, bool forceLessonRefresh,
                                          const engine::Json* parsed = nullptr);
    // The build. The document is read into temporaries first: a failed build (no "lessons"
    // array) leaves the previous catalogue, sections and tables whole.
    static bool InitializeLessonsFromJson(const engine::Json& root);
    // A newer catalogue of `language` that the refresh downloaded (already verified, `parsed`
    // its root when given): for the app's language the catalogue is rebuilt from it and the
    // first available lesson is downloaded; another language's (the user switched meanwhile)
    // and an empty text change nothing. True when the catalogue was rebuilt.
    static bool ApplyRefreshedCatalogue(std::string_view json, std::string_view language,
                                        const engine::Json* parsed);

    // What one catalogue document holds.
    struct CatalogueDocument
    {
        // Nullopt when "lessons" is missing or not an array.
        std::optional<std::vector<std::shared_ptr<Lesson>>> lessons;
        std::optional<std::vector<TagProp>> tagsProp;
        TagsToIgnore tagsToIgnore;
        std::uint64_t alphabetTs = 0;
    };
    // Reads the sections, the ignore table, the alphabet timestamp and the lists of the
    // edition; the sections and the rest are read also when the lessons are not.
    static CatalogueDocument CreateLessonsFromJson(const engine::Json& root);
    // Null when "number" or "url" is missing, and when the number does not fit an int (warned).
    static std::shared_ptr<Lesson> CreateALessonFromJson(std::string_view language, const engine::Json& entry,
                                                         std::string_view iconRasterPath128);
    // The sections plus the synthetic one; nullopt (and an empty table) without a "tags" array.
    static std::optional<std::vector<TagProp>> CreateTagsProperties(const engine::Json& root,
                                                                    TagsToIgnore& tagsToIgnoreOut);
    // One lesson per task type of the given lessons, numbered from 1000 (developer mode only).
    static std::vector<std::shared_ptr<Lesson>>
    GenerateSyntheticLessons(const std::vector<std::shared_ptr<Lesson>>& source);
    // The first entry with that number in any list of the document, or null.
    static std::shared_ptr<Lesson> ParseSpecificLessonFromJson(std::string_view language,
                                                               const engine::Json& root, int lessonNo);
    static std::shared_ptr<Lesson> CreateStubLesson(int number, std::string_view language);
    // Title key of the section listing the lesson, from the stored catalogue of that language
    // at the current level; "" when the language is not a known one, or nothing matches.
    static std::string GetGroupKeyByLessonId(std::string_view language, int lessonId);
    static void AddLesson(std::shared_ptr<Lesson> lesson);
    static void Clear();
    // Empties the system-lesson tables and forgets their language.
    static void ClearSystemLessons();

    bool IsVisibleByLevel(int difficultyLevel) const;
    bool IsVisibleAlways() const;
    bool IsVisible() const;
    bool IsVisibleAtLeastAtSomeLevel() const;
    // Compares only the third numbers (the build numbers) of the app and minAppVersion.
    bool AppVersionSuitable() const;

    // ==== catalogue (queries) ====

    static int Count();
    static int VisibleCount();
    static int PublishedCount();
    static int DownloadedCount();
    static int GetPublishedCountByLevel(int difficultyLevel);
    static int VisibleWithAllTagsCount();
    static int TagCount(std::string_view tag);
    static int RegularCount();
    static int MarendoCount();
    static int GameCount();

    static std::shared_ptr<Lesson> GetLessonByNumber(int lessonNumber);
    static std::shared_ptr<Lesson> GetLessonByIndex(int idx);
    int Index() const { return index; }
    static std::vector<std::shared_ptr<Lesson>> TagLessons(std::string_view tag);
    static std::vector<std::shared_ptr<Lesson>> RegularLessons();
    static std::vector<std::shared_ptr<Lesson>> IntroLessons();
    static std::vector<std::shared_ptr<Lesson>> MarendoLessons();
    static std::vector<std::shared_ptr<Lesson>> ChristmasLessons();
    static std::vector<std::shared_ptr<Lesson>> EasterLessons();
    static std::vector<std::shared_ptr<Lesson>> GameLessons();
    // The server string under key (or key itself when there is none), split at ",".
    static std::vector<std::shared_ptr<Lesson>> LessonsByNumbers(std::string_view key);
    static std::vector<std::shared_ptr<Lesson>> AllBasicLessons();
    // A copy of the first section listing this lesson; an empty record when none.
    TagProp GetTagProp() const;
    // The sections for the home screen: live ones first (nullopt without sections).
    static std::optional<std::vector<TagProp>> GetSortedTagsProp();
    // 0..100.
    float LessonProgress() const;

    void SetCurrent(std::string_view currTag);
    static std::shared_ptr<Lesson> GetCurrent();
    void ResetCurrentTask();

    static std::shared_ptr<Lesson> GetNextAvailableLesson(int currIdx, bool notDownloaded);
    static std::shared_ptr<Lesson> GetNextAvailableLessonFromTag(int curIdx, bool notDownloaded);
    static bool isLessonAvailable(const Lesson* l);
    static bool IsNextAvailableAndDownloaded(int currIdx);

    bool IsNew() const;
    void SetIsNew(bool value);
    bool IsNewlyPublished() const;
    void SetIsNewlyPublished(bool value);
    static void InitPreviouslyPublishedList();
    static void SavePreviouslyPublishedList();
    static int PublishedLessonsForLanguageCount();

    // ==== system lessons and pre-downloading (SystemLessons) ====

    static bool LoadSystemLessonsFromJson(bool doDownload);
    static void OnSystemLessonDownloadFinished(int lessonNumber, std::string lessonLanguage, bool isSuccess,
                                               bool isUpdate);
    static void PreloadSystemLessons(const std::shared_ptr<Lesson>& l, bool isUpdate);
    // The held document text, else the stored file, else "".
    static std::string GetLocalLessonJson(const Lesson& l);
    static bool IsSystemSceneExist(SystemLesson scene);
    static bool IsSystemSceneDownloaded(SystemLesson scene);
    static bool IsSystemSceneReady(SystemLesson scene);
    static bool DownloadNextAvailableLesson(int lessonIdx, bool notDownloaded);
    static void DownloadFirstAvailableLesson();
    void PredownloadNextLesson() const;
    static void OnFirstAvailableLessonDownloadFinished(int lessonNumber, std::string lessonLanguage,
                                                       bool isSuccess);
    static engine::Routine PredownloadAllAvailableLessonsIe();

    // ==== local bookkeeping ====

    bool WasDownloaded() const;
    void SetWasDownloaded(bool value);
    bool IsAssetsDownloaded() const;
    // In memory only.
    static void SetAssetsDownloaded(int lessonNumber, bool assetsDownloaded);
    // The current language's list changes and is stored only when it changes; another
    // language's stored list is changed only when one exists. `language` must be a known one.
    static void SetAndSaveAssetsDownloadedForLang(int lessonNumber, std::string_view language,
                                                  bool downloaded);
    static void InitAssetsDownloadedForLessonList();
    static void SaveAssetsDownloadedList();

    // Bytes of the lesson's raster, vector and audio folders.
    static std::int64_t LessonAssetsSize(int lessonNumber);
    // The table's value, measured (not saved) when absent.
    static std::int64_t GetLessonSizeFromDict(int lessonNumber);
    static void SetLessonSizeToDict(int lessonNumber, std::int64_t size);
    static bool RemoveLessonSizeFromDict(int lessonNumber);
    static std::int64_t GetAllLessonsSizeFromDict(bool onlyCompleted);
    // False when the sizes file is missing (the table is then unchanged).
    static bool LoadLessonsSizesDict();
    static void SaveLessonsSizesDict();
    static void ClearLessonsSizesInfo();

    static void ClearLessonAssets(int lessonNumber);
    static void ClearTagsMusicAssets();
    static std::int64_t TagsMusicSize();
    // Routines run by the caller on one of its components; they spread the work over frames.
    static engine::Routine ClearAllLessonsAssetsIE(ProgressCallback onIteration, ClearedCallback onEnd,
                                                   bool onlyCompleted, bool exceptCurrent);
    static engine::Routine GetLessonsAssetsSizesIE(ProgressCallback onIteration, SizesCallback onEnd);
    // How long ago the lesson's result file was written; zero without a file.
    static std::chrono::system_clock::duration GetLessonAge(int lessonNumber);
    static std::vector<std::int32_t> GetOldLessons(float hoursTreshold, int exceptLessonNumber, bool sort);

    // ==== lesson document ====

    // Accepts a lesson JSON text; false when it does not parse (the document is then kept).
    bool UpdateFromJson(std::string_view lessonJson, TaskParsing taskParsing);
    // The held text, else the local file, read with PartialTaskParsing; false when neither.
    bool UpdateFromLocalStorage();
    // The text at once when held, else after Storage::GetString (not kept in jsonString).
    void GetLessonJson(StringCallback callback) const;

    bool IsLocalJsonPresent() const;
    bool AreAllFilesForAssetTypePresent(AssetType type, std::vector<std::string>* missing, bool verbose);
    bool AreAllFilesPresent();
    // Every name the pattern finds in jsonString must be a file of one of the folders (letter
    // case ignored); missing paths (first folder + name) go to `missing` when given.
    bool DoAllFilesMatchAtPath(const engine::Regex& pattern, const std::vector<std::string>& folders,
                               std::vector<std::string>* missing, bool verbose) const;

    bool IsDownloaded();
    void SetIsDownloaded(bool value) { SetWasDownloaded(value); }
    bool IsDownloadingNow() const;
    bool NeedJsonUpdate() const;
    bool NeedLocalizedAssetsUpdate() const;
    bool NeedAssetsUpdate() const;
    // The icon's server path at a side of `resolution` pixels (64, 128, 256 or 512); a synthetic
    // lesson's own iconPath whatever the side.
    std::string IconPath(int resolution) const;
    std::uint64_t RemoteIconVersion() const;
    std::uint64_t LocalIconVersion() const;
    bool NeedIconUpdate() const;
    void SetNeedIconUpdate(bool value);
    bool IsNeedDownloadForY7() const;
    // Some task of the read document is a first-letter task.
    bool NeedsAlphabet() const;
    std::string SpineAudioZipName() const;
    std::string GetMRIdString() const;
    bool DownloadAllFromWeb() const { return false; }

    void InitAssetsMetaIfNeeded();
    void UpdateAssetMetaFromJson(const engine::Json& zip, AssetType type, std::string_view resolution,
                                 std::string_view path);
    // "lesson_" + number + ("all" or the language) + "_ts_" + the kind's name.
    std::string HashForAssetType(AssetType type) const;
    void StoreCachedTimestamp(AssetType type, std::uint64_t ts) const;
    std::uint64_t ReadCachedTimestamp(AssetType type) const;
    void StoreCachedTimestampAsRemote(AssetType type);
    void AssetTypeFullyDownloaded(AssetType type);
    void AssetTypeSetNeedsUpdate(AssetType type, bool value, bool shouldSetSibling);
    static bool AssetTypeIsPrimary(AssetType type);
    static bool isAssetLocalized(AssetType type);
    static std::string_view AssetTypeName(AssetType type);
    static void ClearAllCachedTimestamps();
    // Builds the file-name patterns (also built on first use).
    static void Init();

    // ==== task list ====

    // Called by UpdateFromJson at partial or full depth.
    void UpdateTasksFromJson(const engine::Json& lessonNode, TaskParsing taskParsing);
    int TaskCount() const;
    const std::vector<SomeTaskProperties>& SomePropertiesOfTasks() const { return somePropertiesOfTasks; }

    // ==== Bible, task cursor and task navigation ====

    void ReadBibleFromJson(const engine::Json& lessonNode);
    Task* GetTaskByIndex(int idx) const;
    int GetTaskIdxByTaskId(int taskId) const;
    Task* GetTaskById(int id) const;
    int GetIndexByTaskNum(int taskNum) const;
    // -100 when the task is not in the list.
    int GetIndexByTask(const Task* t) const;
    int GetCurrentTaskIndex() const { return currentTaskIdx; }
    void SetNextTaskAsCurrent() { ++currentTaskIdx; }
    void SetPrevTaskAsCurrent() { --currentTaskIdx; }
    void SetTaskByInxAsCurrent(int inxTask) { currentTaskIdx = inxTask; }
    bool IsCurrentTaskFirst() const { return currentTaskIdx == 0; }
    bool IsCurrentTaskLast() const;
    bool isThereViewedTask() const;
    void StopCurrentTask();
    // The running task screen of this lesson, or null.
    TaskScreen* CurrentTaskScript() const;
    void SetCurrentTaskScript(TaskScreen* script);
    int ForceShowBibleTextId() const { return _forceShowBibleTextId; }
    // A text that looks like a Bible reference ("John 3:16") but is not written as a link.
    static bool IsBrokenBibleRef(std::u16string_view text);
    // Developer check of every visible lesson's task titles; reports in a dialog.
    static engine::Routine FindBrokenBiblRefIe();

    // ==== static catalogue state ====

    struct Catalogue
    {
        // Every lesson of the last document read (none when it had no "lessons" array);
        // `lessons` is the list in use.
        std::vector<std::shared_ptr<Lesson>> lessons_;
        std::vector<std::shared_ptr<Lesson>> lessons;
        std::map<int, std::shared_ptr<Lesson>> lessonsIdx;
        std::int32_t firstLessonIndex = 0;
        std::optional<std::vector<TagProp>> tagsProp;
        TagsToIgnore tagsToIgnore;
        // The published system lessons, in the order added, one per number.
        std::vector<std::shared_ptr<Lesson>> systemLessonsMap;
        std::map<SystemLesson, std::string> systemTaskDic;
        std::map<SystemLesson, std::shared_ptr<Lesson>> systemScene2LessonsMap;
        std::string sysLessonsLanguage;
        // Seconds since start-up of the last background download of system lessons; -1: none.
        float lastTimeSysLessonsDownloaded = -1.0f;

        std::int32_t currentNumber = 0;
        std::string currentTag;
        std::vector<std::int32_t> previouslyPublishedList;

        std::vector<std::int32_t> assetsDownloadedForLessonList;
        LessonSizes lessonsSizes;
    };
    static Catalogue catalogue;
    static constexpr std::string_view lessonsSizesFileName = "/lessonsSizes.byte";

    // Reads a system lesson's document text with its tasks, which registers its scenes. The text
    // last read, given again without forceRead, only registers the scenes it declared: the
    // background refresh asks for every downloaded system lesson many times, and parsing each
    // document again would cost a full read every time. False when the text cannot be read.
    bool ReadSystemLessonText(const std::string& text, bool forceRead);

    // Restores the catalogue state to its start (tests).
    static void ResetForTests();

private:
    friend class LessonDocumentReader;
    friend class LessonTaskListReader;

    // The settings the visibility rules read, taken once for a walk over many lessons.
    struct VisibilityRules
    {
        int difficultyLevel = 0;
        bool showUniversalLevel = false;
        int levelsWithUniversal = 0;
        bool showSyntheticLessons = false;
        static VisibilityRules Current();
    };
    bool IsVisibleByLevel(int difficultyLevel, const VisibilityRules& rules) const;
    bool IsVisible(const VisibilityRules& rules) const;
    bool WasDownloaded(bool loadAllFromWeb) const;
    static std::shared_ptr<Lesson> CreateALessonFromJson(std::string_view language, const engine::Json& entry,
                                                         std::string_view iconRasterPath128,
                                                         int catalogueLevel, bool loadAllFromWeb);

    // Registers the scene for this lesson unless one is registered, and keeps it among the
    // scenes the document declares.
    void RegisterSystemScene(SystemLesson scene, std::string entry);

    // The scenes the document last read in full declared, in reading order, and a digest of
    // that text (none until a read succeeds).
    std::vector<std::pair<SystemLesson, std::string>> declaredSystemScenes;
    std::optional<std::size_t> readSystemTextDigest;

    // The "type" of every task of the accepted text, read at every depth.
    std::vector<std::string> taskTypes;
};

} // namespace pelluvia
