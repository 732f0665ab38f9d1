/*
 * Fills a task model from its JSON, makes models by type name and keeps the counters that limit
 * how often help is shown. ReadAllFromJson checks bounds, then reads the common keys with hints
 * and areas, then audio, then objects and event handlers; a false result stops the chain and
 * leaves the reason in readFailure. Type, id and media lesson must be set beforehand, since hints,
 * paths and messages depend on them. The current task and both counter texts live in one
 * process-wide record, not in a model.
 */
#include "content/tasks/Task.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/CommonUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/tasks/TEventObjectAudio.h"
#include "content/tasks/TEventObjectSpine.h"
#include "content/tasks/TaskBounds.h"
#include "content/tasks/TaskJson.h"
#include "content/tasks/TaskRegistry.h"
#include "content/tasks/TaskType.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/text/Culture.h"

#include <algorithm>
#include <array>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

namespace
{

// State shared by the whole process. The two texts are the working copies of the stored counter
// files.
struct TaskStatics
{
    Task* currentTask = nullptr;
    std::string tasksViewsForHand;
    std::string tasksViewsForHint;
};

// The function-local static is built on first use, so it does not depend on the initialisation
// order of other globals.
TaskStatics& Statics()
{
    static TaskStatics statics;
    return statics;
}

// The entry at the difficulty level, clamped to the table; nullopt for a missing or empty table.
std::optional<int> CostAtLevel(const std::optional<std::vector<int>>& table)
{
    // An empty table must leave here: last would be -1, and std::clamp is undefined when its upper
    // bound is below its lower one.
    if (!table || table->empty()) return std::nullopt;
    // With three entries and level 5 the index is clamped to 2, so higher levels share the last
    // entry.
    const int last = static_cast<int>(table->size()) - 1;
    return (*table)[static_cast<std::size_t>(std::clamp(Settings::LevelOfDifficulty(), 0, last))];
}

// Doubles each channel up to 1 and keeps alpha: 0.3 becomes 0.6, 0.7 becomes 1. Black stays black.
engine::Color DoubledRgb(const engine::Color& c)
{
    return {std::min(c.r * 2.0f, 1.0f), std::min(c.g * 2.0f, 1.0f), std::min(c.b * 2.0f, 1.0f), c.a};
}

// One "view:count;" entry of a counter text, with the span of its count.
struct CounterEntry
{
    // Offsets into the searched text rather than pointers, so the caller can apply them to its own
    // string. They hold only until that string changes.
    std::size_t countStart = 0;
    std::size_t countLength = 0;
    int count = 0;
};

// Walks the text entry by entry and compares the whole part before the colon, so a view name that
// is a prefix of another does not match it. In "a:3;bc:12;" a search for "bc" starts its entry at
// 4, finds the colon at 2 within it, and returns countStart 7, countLength 2 and count 12.
std::optional<CounterEntry> FindCounterEntry(const std::string& text, std::string_view view)
{
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(';', start);
        // The last entry may lack its semicolon.
        if (end == std::string::npos) end = text.size();
        const std::string_view entry(text.data() + start, end - start);
        const std::size_t colon = entry.find(':');
        if (colon != std::string_view::npos && entry.substr(0, colon) == view)
        {
            CounterEntry found;
            found.countStart = start + colon + 1;
            found.countLength = entry.size() - colon - 1;
            // A count that does not parse reads as 0, so the next saved showing writes 1 over it.
            found.count = engine::Culture::ParseInt(entry.substr(colon + 1)).value_or(0);
            return found;
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

Task::Task() = default;
// Defined here because the header only forward-declares TEventObject, and destroying the
// unique_ptr slots of taskObjects needs the full type.
Task::~Task() = default;

// ---- virtual operations ----

std::string Task::TaskTypeView() const
{
    return viewStr.empty() ? type : type + "_" + viewStr;
}

std::string Task::ThumbnailAlias() const
{
    return "tn_task";
}

// The order of steps matters: textHints must be filled before ReadHints indexes it, and ReadHints
// must run before ReadBuiltInHints, which looks at isBibleHintPanel. The lists for hints and areas
// are appended to, so a model is meant to be read once.
bool Task::UpdateFromJson(const Json& node)
{
    // Only a string is accepted; a JSON number leaves the default -1.
    if (const Json* autoHand = JsonUtil::Find(node, "auto_hand_off_for_level");
        autoHand && autoHand->is_string())
    {
        // Authors write "2+" for "level 2 and up"; the plus signs read as trailing NULs.
        std::string text = autoHand->get<std::string>();
        std::replace(text.begin(), text.end(), '+', '\0');
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        // "2+" has become "2" and gives 2. Text that does not parse gives 0, which differs from
        // the default -1.
        autoHandHintOffForLevel = engine::Culture::ParseInt(text).value_or(0);
    }
    // Zero and negative delays count as not given and keep the value already in the field.
    if (const float delay = JsonUtil::GetFloat(node, "show_panel_delay"); delay > 0.0f)
        donePanelShowDelay = delay;
    if (const float delay = JsonUtil::GetFloat(node, "auto_forward_delay"); delay > 0.0f)
        autoForwardDelay = delay;

    // A task without "data" is still valid, but tags, hints, areas and "additional_data" are then
    // not looked at either.
    if (!JsonUtil::Has(node, "data")) return true;
    const Json& data = TaskJson::At(node, "data");

    thumbnailTitle = TaskJson::Preprocessed(data, "thumbnail_title");
    title = TaskJson::Preprocessed(data, "title");
    if (const std::string sub = JsonUtil::GetString(data, "subtitle"); !sub.empty())
    {
        subtitle = TaskJson::Preprocess(sub);
        // The subtitle is kept on its own and also joined to the title: "Kings" with the subtitle
        // "Part 1" becomes "Kings [Part 1]".
        title += u" [" + subtitle + u"]";
    }
    // Presence is tested first so that an absent key keeps the default true.
    if (JsonUtil::Has(data, "record_counter")) recordCounter = JsonUtil::GetBool(data, "record_counter");
    if (JsonUtil::GetArray(data, "hints")) textHints = TaskJson::PreprocessedStrings(data, "hints");

    if (JsonUtil::GetArray(node, "tags"))
    {
        tags = TaskJson::Strings(node, "tags");
        // A substring test: "bonus_round" marks the task as well as "bonus" does.
        for (const std::string& tag : tags)
            if (tag.find("bonus") != std::string::npos) isBouns = true;
    }

    if (!ReadHints(data)) return false;
    ReadBuiltInHints();

    if (const std::string thumb = JsonUtil::GetString(TaskJson::At(data, "thumbnail"), "raster");
        !thumb.empty())
        thumbnailPath = RasterPath(thumb);

    const Json& additionalData = TaskJson::At(node, "additional_data");
    // A width for the title area alone; ReadAreas applies it unless that area gives its own.
    const float titleAreaWidth = JsonUtil::GetFloat(additionalData, "title_area_width");
    fontSizeFromHeight = JsonUtil::GetInt(additionalData, "font_size_from_height");

    if (const Json* areaList = JsonUtil::GetArray(data, "areas"))
        if (!ReadAreas(*areaList, titleAreaWidth)) return false;

    // The flag is only raised here, never lowered, and a system lesson does not get it.
    if (JsonUtil::Has(additionalData, "lesson_part") && JsonUtil::GetBool(additionalData, "lesson_part") &&
        !mediaLesson.isSystem)
        isLessonPart = true;
    return true;
}

// ---- hints ----

bool Task::ReadHints(const Json& data)
{
    // Builds one hint record per properties entry and picks simpleTextHint along the way. A
    // properties entry and a hint belong together by position.
    const Json* properties = JsonUtil::GetArray(data, "hint_properties");
    if (!properties)
    {
        // Without properties only the first hint gets a record; later ones stay in textHints
        // alone.
        if (!textHints.empty() && !textHints[0].empty())
        {
            simpleTextHint = textHints[0];
            HintsPanel::HintProp record;
            record.text = textHints[0];
            hintsProp.push_back(std::move(record));
        }
        return true;
    }
    // The loop below indexes textHints with the position in properties, so a longer properties
    // list would read past its end. A shorter one is fine: the surplus hints get no record.
    if (properties->size() > textHints.size())
        return Fail("hint_properties has " + std::to_string(properties->size()) + " entries for " +
                    std::to_string(textHints.size()) + " hints");

    const bool bibleHintsOn = PelluviaController::enableBibleHints();
    // Tells whether the latest non-null entry was marked "default". While true, following hints do
    // not displace the default one.
    bool previousWasDefault = false;
    // Later hints replace earlier ones, unless a non-empty hint has already been forced by
    // "show_on_start".
    const auto chooseUnlessForced = [this](const std::u16string& text)
    {
        if (!(!simpleTextHint.empty() && isForceShowHintOnStart)) simpleTextHint = text;
    };
    for (std::size_t i = 0; i < properties->size(); ++i)
    {
        const Json& entry = (*properties)[i];
        const std::u16string& hint = textHints[i];
        HintsPanel::HintProp record;
        if (!hint.empty()) record.text = hint;
        if (entry.is_null())
        {
            // A null entry does not reset previousWasDefault. For hints A, B, C with entries null,
            // {"default": true}, null, A is chosen first, B replaces it, and C is passed over, so
            // B remains.
            if (!hint.empty() && !previousWasDefault) chooseUnlessForced(hint);
        }
        else
        {
            // With Bible hints switched off, a "bible_text" entry is treated as an ordinary text
            // hint.
            const bool bible = bibleHintsOn && JsonUtil::GetBool(entry, "bible_text");
            if (JsonUtil::GetBool(entry, "show_on_start"))
            {
                // The first "show_on_start" hint wins over later ones, except when its text was
                // empty or the latest non-null entry was marked "default".
                if (previousWasDefault || simpleTextHint.empty() || !isForceShowHintOnStart)
                {
                    simpleTextHint = hint;
                    isForceShowHintOnStart = true;
                }
            }
            else if (!bible && !previousWasDefault)
            {
                chooseUnlessForced(hint);
            }
            // Must come after the tests above, which still need the value of the entry before.
            // From here on it describes this entry.
            previousWasDefault = JsonUtil::GetBool(entry, "default");
            // This also lets a Bible entry marked "default" become the simple hint, which the
            // branch above would not choose.
            if (previousWasDefault && !isForceShowHintOnStart) simpleTextHint = hint;
            if (bible)
            {
                // Keeps ReadBuiltInHints from adding a second Bible button.
                isBibleHintPanel = true;
                record.name = HintsPanel::HintButtonName::BibleHint;
                if (JsonUtil::Has(entry, "bible_reference"))
                {
                    record.bibleReference = TaskJson::Text(entry, "bible_reference");
                    // The reference goes on its own line in braces after the hint text, and it is
                    // also kept apart in bibleReference.
                    if (!record.bibleReference.empty()) record.text += u"\n{" + record.bibleReference + u"}";
                }
            }
            // Times and price are copied only when present, so otherwise the record keeps its own
            // defaults.
            if (JsonUtil::Has(entry, "vo_start")) record.voStart = JsonUtil::GetFloat(entry, "vo_start");
            if (JsonUtil::Has(entry, "vo_end")) record.voEnd = JsonUtil::GetFloat(entry, "vo_end");
        }
        if (JsonUtil::Has(entry, "price")) record.score = JsonUtil::GetInt(entry, "price");
        hintsProp.push_back(std::move(record));
    }
    return true;
}

// Appends the hints that no author wrote, after the authored ones and in a fixed order: Bible,
// first letter, helping hand.
void Task::ReadBuiltInHints()
{
    // The button is added for lessons with Bible texts unless an authored Bible hint exists, the
    // task forbids the panel or the lesson is a system one. forceDisableBiblePanel therefore has
    // an effect only if set before this call.
    if (mediaLesson.hasBibleTexts && !isBibleHintPanel && !forceDisableBiblePanel && !mediaLesson.isSystem)
    {
        HintsPanel::HintProp bibleHint;
        bibleHint.name = HintsPanel::HintButtonName::BibleHint;
        hintsProp.push_back(bibleHint);
        isBibleHintPanel = true;
    }
    if (TaskType::Has(type, TaskType::FirstLetterHint))
    {
        HintsPanel::HintProp letter;
        letter.name = HintsPanel::HintButtonName::FirstLetter;
        // Cost and time are clamped separately, so the tables may differ in length. At level 2,
        // costs {10, 15, 25} and times {5, 8} give a score of 25 and a timer of 8.
        const std::optional<int> cost = CostAtLevel(Features::firstLetterHintCost);
        const std::optional<int> time = CostAtLevel(Features::firstLetterHintTime);
        letter.score = cost.value_or(10);
        // A time table counts only together with a cost table; without costs the timer is 5
        // whatever the times say.
        letter.timer = cost ? time.value_or(5) : 5;
        hintsProp.push_back(letter);
    }
    // isAnimatedStory is read at this moment, so setting it after the base reader has run does not
    // remove the hand.
    if (!TaskType::Has(type, TaskType::NoHelpHand) && !isAnimatedStory)
    {
        HintsPanel::HintProp hand;
        hand.name = HintsPanel::HintButtonName::HelpHand;
        hand.score = CostAtLevel(Features::handHintCost).value_or(20);
        hintsProp.push_back(hand);
    }
}

// ---- areas ----

bool Task::ReadAreas(const Json& areasNode, float titleAreaWidth)
{
    const std::string tag = std::to_string(taskId);
    // Leaves the target alone when the key has no text, so the area keeps its transparent default.
    const auto color = [&tag](const Json& entry, std::string_view key, engine::Color& target)
    {
        const std::string text = JsonUtil::GetString(entry, key);
        if (!text.empty()) target = ColorUtils::GetColorFromRGBAstr(text, tag);
    };
    // Areas are added one at a time, so a failure leaves the earlier ones in the list. A caller
    // must not use a model whose reader returned false.
    for (const Json& entry : areasNode)
    {
        Area area;
        // An area without a name keeps the type TopBar, while a name outside the known ones gives
        // Unknown.
        if (const std::string name = JsonUtil::GetString(entry, "name"); !name.empty())
        {
            area.name = name;
            area.areaType = name == "bubble"                    ? AreaType::Title
                            : name == "blank"                   ? AreaType::Blank
                            : name == "work" || name == "work2" ? AreaType::Work
                                                                : AreaType::Unknown;
        }
        area.rect.height = JsonUtil::GetFloat(entry, "height");
        // Heights are percent of the screen: one past it lays the screen out off its edges.
        if (!(area.rect.height >= 0.0f && area.rect.height <= 100.0f))
            return Fail("the area \"" + area.name + "\" is " + JsonUtil::Dump(TaskJson::At(entry, "height")) +
                        " percent high, at most 100");
        if (titleAreaWidth > 0.0f && area.areaType == AreaType::Title) area.areaWidth = titleAreaWidth;
        // Comes after the title width so that the area's own width wins: with "title_area_width"
        // 40, a "bubble" area of width 25 gets 25, and one without a width gets 40.
        if (const float width = JsonUtil::GetFloat(entry, "width"); width > 0.0f) area.areaWidth = width;
        area.bgShape = "round";
        if (const std::string shape = JsonUtil::GetString(entry, "bg_shape"); !shape.empty())
            area.bgShape = shape;
        if (const std::string image = JsonUtil::GetString(entry, "bg_image"); !image.empty())
            area.areaImagePath = RasterPath(image);
        if (JsonUtil::Has(entry, "bg_anchor")) area.areaImageAnchor = JsonUtil::GetString(entry, "bg_anchor");
        if (JsonUtil::Has(entry, "bg_fit")) area.areaImageFit = JsonUtil::GetString(entry, "bg_fit");
        color(entry, "bg_color", area.bgColor);
        color(entry, "font_color", area.fontColor);
        color(entry, "items_bg_color", area.itemsBgColor);
        color(entry, "highlighted_items_bg_color", area.selectedItemsBgColor);
        color(entry, "items_font_color", area.itemsFontColor);
        color(entry, "highlighted_items_font_color", area.selectedItemsFontColor);
        color(entry, "items_font_effect_color", area.itemsFontEffectColor);
        color(entry, "items_grid_bg_color", area.itemsGridBgColor);
        // Without its own highlight colour a text lights up as a brighter form of itself.
        if (JsonUtil::GetString(entry, "highlighted_items_font_color").empty() &&
            area.itemsFontColor != engine::Color{0.0f, 0.0f, 0.0f, 0.0f})
            area.selectedItemsFontColor = DoubledRgb(area.itemsFontColor);
        if (const std::string image = JsonUtil::GetString(entry, "items_bg_image"); !image.empty())
            area.itemsBgImagePath = RasterPath(image);
        area.itemsFontEffectType = "normal";
        if (const std::string effect = JsonUtil::GetString(entry, "items_font_effect"); !effect.empty())
            area.itemsFontEffectType = effect;
        area.itemsSpacing = GetSizeFromStr(JsonUtil::GetString(entry, "items_spacing"));
        area.itemsPadding = GetSizeFromStr(JsonUtil::GetString(entry, "items_padding"));
        if (const std::string size = JsonUtil::GetString(entry, "items_size"); !size.empty())
            area.itemsSize = GetSizeFromStr(size);
        // An absent alignment keeps 0, the lower left, whereas an unrecognised one becomes 6, the
        // upper left.
        if (const std::string alignment = JsonUtil::GetString(entry, "items_alignment"); !alignment.empty())
            area.itemsAlignment = GetAlignmentFromStr(alignment);
        if (const std::string fit = JsonUtil::GetString(entry, "items_fit"); !fit.empty())
            area.itemsFit = fit;
        area.itemsGridRows = JsonUtil::GetInt(entry, "items_grid_rows");
        area.itemsGridCols = JsonUtil::GetInt(entry, "items_grid_cols");
        if (JsonUtil::Has(entry, "main")) area.isMain = JsonUtil::GetBool(entry, "main");
        area.typeNum = JsonUtil::GetInt(entry, "type_num");
        area.isScrollable = JsonUtil::GetBool(entry, "items_scrollable");
        area.itemsFontSize = JsonUtil::GetFloat(entry, "items_font_size");
        areas.push_back(std::move(area));
    }
    return true;
}

engine::Vec2 Task::GetSizeFromStr(std::string_view text)
{
    // "10" gives {10, 10}, "10,250" gives {10, 100}, and three or more parts give {0, 0}. A part
    // that is not a number counts as 0.
    const std::vector<std::string> parts = TaskJson::Split(text, ',');
    const auto read = [](std::string_view part)
    {
        const double value = engine::Culture::ParseFloatInvariant(part).value_or(0.0);
        return std::clamp(static_cast<float>(value), 0.0f, 100.0f);
    };
    if (parts.size() == 1) return {read(parts[0]), read(parts[0])};
    if (parts.size() == 2) return {read(parts[0]), read(parts[1])};
    return {0.0f, 0.0f};
}

int Task::GetAlignmentFromStr(std::string_view text)
{
    // The position in this table is the anchor number, so the order must not change:
    // "center,middle" is 4, "left,top" is 6. The match is exact, so a space after the comma falls
    // back to 6.
    static constexpr std::array<std::string_view, 9> names = {"left,bottom", "center,bottom", "right,bottom",
                                                              "left,middle", "center,middle", "right,middle",
                                                              "left,top",    "center,top",    "right,top"};
    const auto found = std::find(names.begin(), names.end(), text);
    return found == names.end() ? 6 : static_cast<int>(found - names.begin());
}

// ---- audio and events ----

bool Task::UpdateAudioFromJson(const Json& node)
{
    // This reader has no failing path: missing sections leave the defaults and it returns true, so
    // the chain in ReadAllFromJson goes on to the events.
    if (!node.is_object()) return true;
    if (!JsonUtil::Has(node, "data"))
    {
        Dbg::LogWarning("No \"data\" section in JSON, quitting.");
        return true;
    }
    const Json& data = TaskJson::At(node, "data");
    // The platform's format name serves as a JSON key, both inside "voiceover" and "background"
    // and as the ending of the two keys further down. Where it is "ogg", the result voice-over is
    // read from "res_vo_ogg".
    const std::string extension = CommonUtils::GetAudioFormatExtension();
    if (const Json* audio = JsonUtil::GetObject(data, "audio"))
    {
        if (const Json* voiceover = JsonUtil::GetObject(*audio, "voiceover"))
            if (const std::string name = JsonUtil::GetString(*voiceover, extension); !name.empty())
                voiceoverAudioPath = AudioPath(name);
        if (const Json* background = JsonUtil::GetObject(*audio, "background");
            background && JsonUtil::Has(*background, extension))
            backgroundAudioPath = AudioPath(JsonUtil::GetString(*background, extension));
    }
    if (const Json* stamps = JsonUtil::GetArray(data, "vo_timestamps"))
    {
        // Words are appended in document order without clearing the list first; a second run would
        // double them.
        for (const Json& stamp : *stamps)
        {
            VoiceoverData word;
            word.word = TaskJson::Text(stamp, "word");
            word.startTime = JsonUtil::GetFloat(stamp, "start_time");
            word.endTime = JsonUtil::GetFloat(stamp, "end_time");
            voiceoverTsDatas.push_back(std::move(word));
        }
    }
    // Both paths are stored as written; unlike the voice-over above they do not get the lesson's
    // audio folder.
    resultVoiceOverPath = JsonUtil::GetString(data, "res_vo_" + extension);
    encourageVoiceOverPath = JsonUtil::GetString(data, "encrg_vo_" + extension);
    encourageCustomText = TaskJson::Text(data, "encrg_text");
    encourageCustomTextKey = JsonUtil::GetString(data, "encrg_text_key");
    return true;
}

bool Task::UpdateEventsFromJson(const Json& node)
{
    // Handlers hold raw pointers into taskObjects, so they are dropped before the objects are.
    eventHandlers.clear();
    if (node.is_null())
    {
        Dbg::LogWarning("Task JSON object is null, quitting.");
        return true;
    }
    const Json* objects = JsonUtil::GetArray(node, "objects");
    // Handlers are not read without an "objects" array, even if "event_handlers" is present.
    if (!objects) return true;
    taskObjects.clear();
    // Makes null slots up front, so slot i belongs to entry i even when an entry is skipped. Code
    // that walks the list must expect nulls.
    taskObjects.resize(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i)
    {
        const Json& entry = (*objects)[i];
        const Json* kind = JsonUtil::Find(entry, "type");
        if (!kind || !kind->is_string())
        {
            Dbg::LogWarning("Object type not found.");
            continue;
        }
        const std::string kindName = kind->get<std::string>();
        if (kindName == "audio")
            taskObjects[i] = std::make_unique<TEventObjectAudio>();
        else if (kindName == "spine")
            taskObjects[i] = std::make_unique<TEventObjectSpine>();
        else
        {
            Dbg::LogWarning("Object not found.");
            continue;
        }
        // Sets the object's id, which the handler lookup below compares with; the objects must
        // therefore be read first.
        taskObjects[i]->UpdateFromJson(*this, entry);
    }

    const Json* handlers = JsonUtil::GetObject(node, "event_handlers");
    if (!handlers || handlers->empty()) return true;
    for (const auto& [eventName, list] : handlers->items())
    {
        // A value that is not an array is skipped without failing the task.
        if (!list.is_array()) continue;
        TEventHandlerContainer container;
        for (const Json& entry : list)
        {
            TEventHandler handler;
            const std::string objectId = JsonUtil::GetString(entry, "object_id");
            // The search does not stop at a match, so of two objects with the same id the later
            // one is used.
            for (const auto& object : taskObjects)
                if (object && object->id == objectId) handler.tObject = object.get();
            // The handler is kept even so, with a null tObject, and whoever runs it has to test
            // for that.
            if (!handler.tObject) Dbg::Log("Object #" + objectId + " for event handler not found.");
            handler.actions = TaskJson::Strings(entry, "actions");
            handler.parameters = JsonUtil::GetString(entry, "parameters");
            container.handlers.push_back(std::move(handler));
        }
        eventHandlers[eventName] = std::move(container);
    }
    return true;
}

// UpdateFromJson is virtual, so the subclass's keys are read as part of the first step.
bool Task::ReadAllFromJson(const Json& node)
{
    // Runs before the model is touched, so a refused task has only its failure text set.
    if (std::optional<std::string> refused = TaskBounds::Check(node))
    {
        Dbg::LogWarning("Task " + std::to_string(taskId) + " (" + type + ") is refused: " + *refused);
        // The text is moved away here, which is why the warning is written first.
        return Fail(std::move(*refused));
    }
    return UpdateFromJson(node) && UpdateAudioFromJson(node) && UpdateEventsFromJson(node);
}

// ---- answer counting ----

void Task::SetAnswerStarsCount(int value)
{
    // With answCountMax at 20, a value of 45 gives 20 stars and a coefficient of 2.25; a value of
    // 12 gives 12 stars and 1. Small or negative values pass unchanged. A later change of
    // answCountMax needs a new call.
    answerStarsCount = std::min(value, answCountMax);
    answCountCoef =
        value > answCountMax ? static_cast<float>(value) / static_cast<float>(answCountMax) : 1.0f;
}

// Works from answerStarsCount, answType, type and viewStr as they stand, so call it once these are
// final.
void Task::SetVisibilityAnswerItems()
{
    const TaskType* row = TaskType::Find(type);
    // A type without a table row is judged by its star count and answer type alone.
    // HidesAnswerItemsInView applies only while the task shows the view named in its row.
    isAnswerItemsHidden = answerStarsCount <= 1 || answType == AnswType::MultiAnyCorrect ||
                          (row && row->Has(TaskType::HidesAnswerItems)) ||
                          (row && row->Has(TaskType::HidesAnswerItemsInView) && viewStr == row->view);
}

bool Task::isNeedCheckResult() const
{
    // A group is represented by the task whose id is the group id. If tasks 7, 8 and 9 belong to
    // group 7, only 7 is checked; -1 means no group.
    return !isOptional && isVisible && HasResult() && (belongsToGroupId == -1 || belongsToGroupId == taskId);
}

bool Task::isInvisibleInCantReadMode() const
{
    // The same test as isNeedCheckResult, but a task hidden by the can't-read mode also counts.
    return !isOptional && (isVisible || isHiddenByCantRead) && HasResult() &&
           (belongsToGroupId == -1 || belongsToGroupId == taskId);
}

bool Task::HasStar() const
{
    return isNeedCheckResult() && isHasThumbnail;
}

bool Task::HasStarWithCantReadInvisible() const
{
    // Here points decide, not the thumbnail as in HasStar, so the two can differ even for a
    // visible task.
    return isInvisibleInCantReadMode() && points > 0;
}

// ---- the type factory ----

std::string Task::LegacyTaskRenaming(std::string_view type)
{
    if (type == "unjumble_letters") return "unjumble";
    if (type == "fill_blanks_with_images") return "fill_blanks";
    return std::string(type);
}

std::optional<std::string> Task::GetTypeFromString(std::string_view type, bool woCamelCase)
{
    // "crossword" becomes "Pelluvia.Models.Tasks.TaskCrossword", and it is returned only if a
    // model is registered under exactly that name.
    std::string className(classNamePrefix);
    className += woCamelCase ? std::string(type) : TextUtils::ToCamelCase(type);
    if (!TaskRegistry::Models().Has(className)) return std::nullopt;
    return className;
}

std::unique_ptr<Task> Task::CreateByClassName(std::string_view className)
{
    return TaskRegistry::Models().Create(className);
}

// Only the override is checked against the registry; an unknown plain "type" is returned as it is
// and fails later in CreateForType.
std::string Task::ResolveType(const Json& taskNode)
{
    std::string resolved = JsonUtil::GetString(taskNode, "type");
    if (const Json* additional = JsonUtil::GetObject(taskNode, "additional_data"))
    {
        if (const std::string override = JsonUtil::GetString(*additional, "task_type"); !override.empty())
        {
            // The lookup uses the override as written, since renaming happens only on return.
            if (GetTypeFromString(override))
                resolved = override;
            else
                Dbg::LogWarning("Not exist Task with additional 'task_type' : " + override);
        }
    }
    return LegacyTaskRenaming(resolved);
}

std::unique_ptr<Task> Task::CreateForType(std::string_view type, std::string* failure)
{
    // Renaming again does no harm for a type from ResolveType, because neither new name is itself
    // renamed.
    const std::string renamed = LegacyTaskRenaming(type);
    const std::optional<std::string> className = GetTypeFromString(renamed);
    if (!className)
    {
        // failure is written only on this path, so a caller should judge by the returned pointer.
        if (failure) *failure = "taskType = null , typeStr = " + TextUtils::ToCamelCase(renamed);
        return nullptr;
    }
    return CreateByClassName(*className);
}

std::string Task::ThumbnailAliasFromType(std::string_view type)
{
    // Builds a whole model just to ask its virtual alias and frees it on return.
    const std::unique_ptr<Task> model = CreateForType(type);
    return model ? model->ThumbnailAlias() : "error";
}

bool Task::CantReadType(std::string_view type)
{
    // A type qualifies through either source: the controller's list or the flag in the type table.
    // The name is compared as given, without legacy renaming.
    const std::vector<std::string>& serverTypes = PelluviaController::CantReadTaskTypes();
    return std::find(serverTypes.begin(), serverTypes.end(), type) != serverTypes.end() ||
           TaskType::Has(type, TaskType::CantRead);
}

std::vector<std::string> Task::ClassNames()
{
    return TaskRegistry::Models().Names();
}

Task* Task::CurrentTask()
{
    return Statics().currentTask;
}

void Task::SetCurrentTask(Task* task)
{
    Statics().currentTask = task;
}

void Task::LogNoTaskList(bool lessonIsNull, int lessonNumber)
{
    if (lessonIsNull)
        Dbg::LogWarning("Task GetById   lesson is null !!!");
    else
        Dbg::LogWarning("Task GetById   lesson id = " + std::to_string(lessonNumber) + " TaskCount == 0 !!!");
}

std::vector<int> Task::GetTaskHasStarIdxs(const std::vector<std::unique_ptr<Task>>* list,
                                          bool withCantReadHidden)
{
    std::vector<int> indexes;
    if (!list) return indexes;
    const auto& tasks = *list;
    // Null slots are skipped but still counted, so results are list positions and not task ids:
    // stars in slots 0 and 2 around a null slot give {0, 2}.
    for (std::size_t i = 0; i < tasks.size(); ++i)
    {
        if (!tasks[i]) continue;
        if (withCantReadHidden ? tasks[i]->HasStarWithCantReadInvisible() : tasks[i]->HasStar())
            indexes.push_back(static_cast<int>(i));
    }
    return indexes;
}

// ---- view counters ----

const std::string& Task::TasksViewsForHand()
{
    // A reference to the live text: later counting, loading or clearing changes what the caller
    // sees.
    return Statics().tasksViewsForHand;
}

const std::string& Task::TasksViewsForHint()
{
    return Statics().tasksViewsForHint;
}

void Task::LoadTasksViews()
{
    // Replaces the text in memory, so counts that were not written are lost. A file that cannot be
    // read counts as empty.
    Statics().tasksViewsForHand = Storage::ReadString(tasksViewsForHandPath).value_or("");
    Statics().tasksViewsForHint = Storage::ReadString(tasksViewsForHintPath).value_or("");
}

void Task::SaveTasksViews(const std::string& text, bool forHint)
{
    if (text.empty()) return;
    Storage::WriteString(forHint ? tasksViewsForHintPath : tasksViewsForHandPath, text);
}

// Tells whether help may be shown once more for the view, and counts that showing when isSave is
// true. With a limit of 2, saved calls return true, true, false while the entry goes to 1, 2, 3.
// With isSave false nothing is counted, and the same question gets the same answer again.
bool Task::isShowHandOrHintByTaskView(std::string_view taskView, bool forHint, bool isSave)
{
    const auto& table = forHint ? Features::taskTypesForHint : Features::taskTypesForHand;
    int limit = 0;
    if (const auto entry = table.find("default"); entry != table.end()) limit = entry->second;
    // Looked up after "default" so that the view's own limit replaces the general one.
    if (const auto entry = table.find(taskView); entry != table.end()) limit = entry->second;
    if (!forHint && AppConfig::flavor == AppConfig::Flavor::Tovenka) limit = 0;

    std::string text = forHint ? Statics().tasksViewsForHint : Statics().tasksViewsForHand;
    bool result;
    const std::optional<CounterEntry> entry = FindCounterEntry(text, taskView);
    if (!entry)
    {
        // Leaves before an entry is made, so a view that is switched off adds nothing to the text.
        if (limit == 0) return false;
        if (isSave)
        {
            text += std::string(taskView) + ":1;";
            SaveTasksViews(text, forHint);
        }
        result = true;
    }
    else
    {
        // The count goes on growing past the limit, so raising the limit later does not restart
        // the showings.
        const int newCount = entry->count + 1;
        if (isSave)
        {
            // Replaces only the digits: in "a:9;b:1;" the entry for "a" becomes "a:10;" and the
            // rest moves along. The offsets in entry are stale afterwards.
            text.replace(entry->countStart, entry->countLength, std::to_string(newCount));
            SaveTasksViews(text, forHint);
        }
        result = newCount <= limit;
    }
    (forHint ? Statics().tasksViewsForHint : Statics().tasksViewsForHand) = std::move(text);
    return result;
}

void Task::ClearTasksViews()
{
    Statics().tasksViewsForHand.clear();
    Statics().tasksViewsForHint.clear();
    // Written directly, because SaveTasksViews ignores an empty text and the old counts would come
    // back with the next load.
    Storage::WriteString(tasksViewsForHandPath, "");
    Storage::WriteString(tasksViewsForHintPath, "");
}

void Task::ResetForTests()
{
    // Only memory is reset; the stored counter files stay as they are.
    Statics() = TaskStatics{};
}

// ---- helpers for the readers ----

bool Task::Fail(std::string message)
{
    // Keeps just the latest message, so a caller should return at once after a failure.
    readFailure = std::move(message);
    return false;
}

std::string Task::RasterPath(std::string_view name) const
{
    return mediaLesson.rasterImagesPath + std::string(name);
}

std::string Task::VectorPath(std::string_view name) const
{
    return mediaLesson.vectorImagesPath + std::string(name);
}

std::string Task::AudioPath(std::string_view name) const
{
    return mediaLesson.audiosPath + std::string(name);
}

} // namespace pelluvia
