#pragma once

#include "content/tasks/BackgroundImage.h"
#include "content/tasks/ChooseItem.h"
#include "content/tasks/HintsPanel.h"
#include "content/tasks/TEventHandlerContainer.h"
#include "settings/LessonVersion.h"

#include "engine/core/Math.h"
#include "engine/io/JsonUtil.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class Lesson;
class TEventObject;

// The model of one task of a lesson document: the keys common to every task type, the paid
// hints, the screen areas, voice-over and event objects, and the answer counting. One
// subclass per JSON type string ("crossword" is TaskCrossword) adds the type's own keys.
//
// Models are made by the type factory below and filled once, when the lesson document is
// read (the lesson's task list reader sets the identity fields, then calls UpdateFromJson,
// UpdateAudioFromJson and UpdateEventsFromJson in that order). Afterwards they are read-only
// data for the screens except the run-time fields named in the field comments. Readers are
// lenient: an absent key (or JSON null) leaves the default. A shape that a reader cannot read
// makes it return false; ReadFailure() then tells why and the list reader shows an error task
// in the task's place. Nothing throws. Main thread only.
//
// Content texts are UTF-16 (positions count code units); paths, keys and type names UTF-8.
class Task
{
public:
    enum class AreaType
    {
        Unknown = -1,
        TopBar = 0,
        Title = 1,
        Blank = 2,
        Work = 3,
        NavigationBar = 4,
    };

    enum class Flow
    {
        Normal = 0,
        Preroll = 1,
        Postroll = 2,
    };

    // How several answers are judged.
    enum class AnswType
    {
        Unknown = 0,
        MultiAnyCorrect = 1,
        MultiOnlyCorrect = 2,
        MultyLimitCorrect = 3,
        Single = 4,
    };

    // One screen area. Colours default to transparent black; sizes are percent of the screen.
    struct Area
    {
        AreaType areaType = AreaType::TopBar;
        // Set by the screen (not owned).
        void* oArea = nullptr;
        std::string name;
        // Only the height (percent of the screen height) is read from JSON.
        engine::Rect rect;
        engine::Color fontColor{0, 0, 0, 0};
        engine::Color bgColor{0, 0, 0, 0};
        std::string bgShape;
        engine::Color itemsFontColor{0, 0, 0, 0};
        engine::Color selectedItemsFontColor{0, 0, 0, 0};
        std::string itemsFontEffectType;
        engine::Color itemsFontEffectColor{0, 0, 0, 0};
        engine::Color itemsBgColor{0, 0, 0, 0};
        engine::Color selectedItemsBgColor{0, 0, 0, 0};
        // Anchor number of the task toolkit (0 lower left .. 8 upper right).
        int itemsAlignment = 0;
        engine::Vec2 itemsSpacing{0.0f};
        engine::Vec2 itemsPadding{0.0f};
        engine::Vec2 itemsSize{0.0f};
        std::string itemsFit;
        int itemsGridRows = 0;
        int itemsGridCols = 0;
        engine::Color itemsGridBgColor{0, 0, 0, 0};
        std::string areaImagePath;
        std::string areaImageAnchor;
        std::string areaImageFit;
        std::string itemsBgImagePath;
        bool isScrollable = false;
        float itemsFontSize = 0.0f;
        bool isMain = false;
        int typeNum = 0;
        float areaWidth = 0.0f;
    };

    // What the readers need of the lesson whose folders hold the task's media. The list reader
    // hands it over with `lesson`, before the readers run; it stays empty when that lesson is
    // not held by the catalogue, and media paths are then the bare names.
    struct MediaLesson
    {
        // Folders, each ending with its separator.
        std::string rasterImagesPath;
        std::string vectorImagesPath;
        std::string audiosPath;
        int number = 0;
        bool isSystem = false;
        bool published = false;
        bool hasBibleTexts = false;
    };

    // One word of the voice-over; times in seconds.
    struct VoiceoverData
    {
        std::u16string word;
        float startTime = 0.0f;
        float endTime = 0.0f;
        // Used by the screens.
        int curCharIdx = 0;
    };

    Task();
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // ---- identity and flow (set by the list reader) ----
    // The lesson whose folders hold the task's media (the owning lesson, or the one named by
    // "original_lesson_id"), and the lesson document that lists the task. Weak: lessons own
    // their tasks.
    std::weak_ptr<Lesson> lesson;
    std::weak_ptr<Lesson> syLesson;
    MediaLesson mediaLesson;
    // Set by UpdateFromJson when "additional_data"."lesson_part" is true and the media lesson is
    // not a system lesson; the list reader then marks that lesson as a part.
    bool isLessonPart = false;
    int taskId = 0;
    // The resolved type string (after legacy renaming).
    std::string type;
    // The view name, set by the per-type readers; empty for types without views.
    std::string viewStr;
    std::optional<LessonVersion> version;
    // 32 upper-case hex digits of the MD5 of the task's compact JSON; empty in system lessons.
    std::string jsonHash;
    int points = 0;
    int additionalPoints = 0;
    bool isHasThumbnail = false;
    std::vector<std::string> tags;
    std::string taskLvls;
    bool isOptional = false;
    bool isVisible = false;
    bool isHiddenByCantRead = false;
    int belongsToGroupId = -1;
    int gotoTaskId = -1;
    Flow flow = Flow::Normal;
    bool AutoForwardWhenDone = false;
    bool shareBackground = false;
    std::unique_ptr<BackgroundImage> backgroundImage;
    bool isShowHandHelper = true;
    bool noCongrats = false;
    bool notShowRewardPanel = false;
    bool isAnimatedStory = false;
    bool hidenBiblePanelIcon = false;
    bool notShowDonePanelIfDone = false;
    bool forceDisableBiblePanel = false;
    // Run time: "allButThisLg" reverses the answers' language tags.
    std::string shop_tag;

    // ---- texts, hints and panels ----
    std::u16string title;
    std::u16string subtitle;
    std::u16string thumbnailTitle;
    std::string thumbnailPath;
    // One slot per entry of "hints"; null or empty entries stay empty.
    std::vector<std::u16string> textHints;
    std::u16string simpleTextHint;
    bool isForceShowHintOnStart = false;
    std::vector<HintsPanel::HintProp> hintsProp;
    bool isBibleHintPanel = false;
    // Run time (screen).
    std::u16string bibleHintText;
    bool recordCounter = true;
    bool isBouns = false;
    // Seconds.
    float donePanelShowDelay = 0.0f;
    float autoForwardDelay = 0.0f;
    // The hand is shown at start only when difficulty level + 1 is below it, or it is -1.
    int autoHandHintOffForLevel = -1;
    int fontSizeFromHeight = 3;
    std::vector<Area> areas;
    bool pauseOnHintsPanel = false;
    bool isShowCheckMarkButton = false;
    bool isDoneButtonStarsAlwaysCorrect = false;
    bool isTextReader = false;
    bool isAllowBgMusic = true;
    std::string imagePath;
    float tailTop = 0.0f;
    float tailLeft = 0.0f;
    std::string tailOrient;

    // ---- audio and events ----
    std::string voiceoverAudioPath;
    std::string backgroundAudioPath;
    std::vector<VoiceoverData> voiceoverTsDatas;
    std::string resultVoiceOverPath;
    std::string encourageVoiceOverPath;
    std::u16string encourageCustomText;
    std::string encourageCustomTextKey;
    // One slot per entry of "objects"; entries of unknown type leave a null slot.
    std::vector<std::unique_ptr<TEventObject>> taskObjects;
    std::map<std::string, TEventHandlerContainer, std::less<>> eventHandlers;

    // ---- answer counting and run-time state ----
    // Written only through SetAnswerStarsCount.
    int answerStarsCount = 1;
    int answCountMax = 20;
    float answCountCoef = 1.0f;
    int minAnswerCount = -1;
    AnswType answType = AnswType::Unknown;
    bool isAnswerItemsHidden = false;
    bool isAllCorrect = false;
    bool isScoreAdded = false;
    // Seconds.
    float timeOnInit = 0.0f;
    float initBeginTime = 0.0f;
    std::string historyStr;
    std::vector<ChooseItem> chooseItems;

    // ---- virtual operations ----
    // type, or type + "_" + viewStr ("choose_answers_toggle").
    virtual std::string TaskTypeView() const;
    // Name of the thumbnail picture of the task kind ("Thumbnails/" + alias + ".asset").
    virtual std::string ThumbnailAlias() const;
    // Reads the task object. Subclasses call the base first. False when the object has a
    // shape the model cannot read (ReadFailure() says why).
    virtual bool UpdateFromJson(const engine::Json& node);
    virtual bool HasResult() const { return false; }

    bool UpdateAudioFromJson(const engine::Json& node);
    bool UpdateEventsFromJson(const engine::Json& node);
    // The three readers in their order; false as soon as one fails.
    bool ReadAllFromJson(const engine::Json& node);
    const std::string& ReadFailure() const { return readFailure; }

    int AnswerStarsCount() const { return answerStarsCount; }
    // At most answCountMax stars; above it answCountCoef answers count per star.
    void SetAnswerStarsCount(int value);
    float AnswCountCoef() const { return answCountCoef; }
    void SetVisibilityAnswerItems();

    bool isNeedCheckResult() const;
    bool isInvisibleInCantReadMode() const;
    bool HasStar() const;
    bool HasStarWithCantReadInvisible() const;

    // "a,b" percent sizes clamped to 0..100; one number gives both.
    static engine::Vec2 GetSizeFromStr(std::string_view text);
    // "left,top" and the like to anchor numbers 0..8; anything else 6.
    static int GetAlignmentFromStr(std::string_view text);

    // ---- the type factory ----
    // Prefix of every model class name.
    static constexpr std::string_view classNamePrefix = "Pelluvia.Models.Tasks.Task";

    // "unjumble_letters" -> "unjumble", "fill_blanks_with_images" -> "fill_blanks".
    static std::string LegacyTaskRenaming(std::string_view type);
    // The full class name for the type (camel-cased unless woCamelCase), when a model class
    // has it; nullopt otherwise. The empty type names the base class "...Task" itself.
    static std::optional<std::string> GetTypeFromString(std::string_view type, bool woCamelCase = false);
    // A fresh model of a class found by GetTypeFromString; nullptr for an unknown name.
    static std::unique_ptr<Task> CreateByClassName(std::string_view className);
    // The type of a task object: "type", replaced by "additional_data"."task_type" when a model
    // class exists for it (a warning otherwise), then renamed by LegacyTaskRenaming.
    static std::string ResolveType(const engine::Json& taskNode);
    // A fresh model for a resolved type; nullptr with `failure` = "taskType = null , typeStr = "
    // + the camel-case name when no class has it.
    static std::unique_ptr<Task> CreateForType(std::string_view type, std::string* failure = nullptr);
    // The thumbnail alias of a type's model; "error" for a type without a model class.
    static std::string ThumbnailAliasFromType(std::string_view type);
    // Types offered to children who cannot read.
    static bool CantReadType(std::string_view type);
    // The registered class names, sorted.
    static std::vector<std::string> ClassNames();

    // The task the lesson player shows; set when a task is loaded, cleared (nullptr) when it is
    // cleaned up. Not owned: the lesson owns it and the player clears it before the lesson goes.
    static Task* CurrentTask();
    static void SetCurrentTask(Task* task);
    // First task of the lesson with that id; nullptr (with a log line) when none. LessonT is the
    // lesson class (its `number` and optional `tasks` list are read), named by the caller so
    // that the models need not know it.
    template <class LessonT>
    static Task* GetById(int id, const LessonT* inLesson);
    static Task* GetById(int, std::nullptr_t)
    {
        LogNoTaskList(true, 0);
        return nullptr;
    }
    // Indexes of the tasks of a lesson's task list (the open lesson scene's, say) that show a
    // star; empty for no list.
    static std::vector<int> GetTaskHasStarIdxs(const std::vector<std::unique_ptr<Task>>* tasks,
                                               bool withCantReadHidden);

    // ---- view counters ("view:count;" runs, stored under the data folder) ----
    static constexpr std::string_view tasksViewsForHandPath = "/TaskTypesForHand/taskTypes.csv";
    static constexpr std::string_view tasksViewsForHintPath = "/TaskTypesForHint/taskTypes.csv";
    static const std::string& TasksViewsForHand();
    static const std::string& TasksViewsForHint();
    static void LoadTasksViews();
    // An empty text is not written.
    static void SaveTasksViews(const std::string& text, bool forHint);
    static bool isShowHandOrHintByTaskView(std::string_view taskView, bool forHint, bool isSave);
    static void ClearTasksViews();

    // The media lesson's raster, vector or audio folder followed directly by name (name alone
    // when no media lesson was handed over).
    std::string RasterPath(std::string_view name) const;
    std::string VectorPath(std::string_view name) const;
    std::string AudioPath(std::string_view name) const;

    // Forgets the current task and the counter texts (tests).
    static void ResetForTests();

protected:
    // Records why reading failed and returns false, for `return Fail("...")`.
    bool Fail(std::string message);

private:
    bool ReadHints(const engine::Json& data);
    void ReadBuiltInHints();
    // False (with the failure recorded) for an area higher than the screen or of no real height.
    bool ReadAreas(const engine::Json& areasNode, float titleAreaWidth);
    // The warning of GetById; lessonNumber is left out for a null lesson.
    static void LogNoTaskList(bool lessonIsNull, int lessonNumber);

    std::string readFailure;
};

template <class LessonT>
Task* Task::GetById(int id, const LessonT* inLesson)
{
    if (!inLesson || !inLesson->tasks || inLesson->tasks->empty())
    {
        LogNoTaskList(!inLesson, inLesson ? inLesson->number : 0);
        return nullptr;
    }
    for (const auto& task : *inLesson->tasks)
        if (task && task->taskId == id) return task.get();
    return nullptr;
}

} // namespace pelluvia
