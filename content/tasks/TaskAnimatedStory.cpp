/*
 * Turns the JSON of a story task into the fields of the model and works out which screen view it
 * needs. The reading runs in one pass: the base class first, then the view, the extra scene data,
 * the canvas, the timed lists, the images and the frames. The view may be set twice, first from
 * "data" and then from "additional_data", and the final value decides whether the map rules are
 * applied at the end. Those rules work on the command lists split from each image just before, so
 * they have to stay last.
 */
#include "content/tasks/TaskAnimatedStory.h"

#include "app/Dbg.h"
#include "content/tasks/TaskJson.h"

#include <algorithm>
#include <array>
#include <string>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

namespace
{

// Indexed by the numeric value of View, so the order here must follow the enum: TaskMap is 9 and
// has to stay the tenth name. A new view needs an entry at its own position.
constexpr std::array<std::string_view, 11> viewNames = {
    "AnimStory",  "ShareScene",        "RateScene", "WelcomeScene", "NotifyScene",   "EncourageScene",
    "PaperScene", "AchievementsScene", "LabScene",  "TaskMap",      "TvkDonateScene"};

// Scene types of "additional_data"."type" and the view each gives.
constexpr std::array<std::pair<std::string_view, TaskAnimatedStory::View>, 9> sceneTypes = {{
    {"share_scene", TaskAnimatedStory::View::ShareScene},
    {"rate_scene", TaskAnimatedStory::View::RateScene},
    {"welcome_scene", TaskAnimatedStory::View::WelcomeScene},
    {"notify_scene", TaskAnimatedStory::View::NotifyScene},
    {"encourage_scene", TaskAnimatedStory::View::EncourageScene},
    {"paper_scene", TaskAnimatedStory::View::PaperScene},
    {"achievements_scene", TaskAnimatedStory::View::AchievementsScene},
    {"lab_scene", TaskAnimatedStory::View::LabScene},
    {"tvk_donate_scene", TaskAnimatedStory::View::TvkDonateScene},
}};

} // namespace

std::string_view TaskAnimatedStory::ViewName(View value)
{
    // There is no range check; the argument has to be one of the declared enumerators.
    return viewNames[static_cast<std::size_t>(value)];
}

std::string TaskAnimatedStory::ThumbnailAlias() const
{
    return view == View::TaskMap ? "tn_map" : "tn_anim_story";
}

bool TaskAnimatedStory::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    const Json& data = TaskJson::At(node, "data");
    // Any value other than "map", a missing one included, gives AnimStory. This is a first choice
    // that a known scene type below replaces: "map" together with "lab_scene" ends as LabScene,
    // and ReadMap is then not run.
    view = JsonUtil::GetString(data, "view") == "map" ? View::TaskMap : View::AnimStory;

    if (const Json& additional = TaskJson::At(node, "additional_data"); additional.is_object())
    {
        if (TaskJson::Present(additional, "bubble_tail"))
        {
            const Json& tail = TaskJson::At(additional, "bubble_tail");
            tailTop = JsonUtil::GetFloat(tail, "top");
            tailLeft = JsonUtil::GetFloat(tail, "left");
            if (TaskJson::IsString(tail, "orientation"))
                tailOrient = JsonUtil::GetString(tail, "orientation");
        }
        if (TaskJson::Present(additional, "type"))
        {
            const std::string sceneType = JsonUtil::GetString(additional, "type");
            const auto scene =
                std::find_if(sceneTypes.begin(), sceneTypes.end(),
                             [&sceneType](const auto& entry) { return entry.first == sceneType; });
            if (scene != sceneTypes.end())
            {
                view = scene->second;
            }
            else if (sceneType == "spine" || sceneType == "wizard")
            {
                // These two types are not views of their own, so the view chosen from "data"
                // stays. Both load the same animation frames, and "wizard" only raises a flag on
                // top.
                if (sceneType == "wizard") isWizard = true;
                if (TaskJson::Present(additional, "spine"))
                    ReadSpineAnimations(TaskJson::At(additional, "spine"), "frames");
            }
            else
            {
                Dbg::LogDevWarning("Unknown scene type. typeObj.Value = " + sceneType, "unknownSysScene",
                                   sceneType, false);
            }
        }
        // Taken after the scene type is resolved, so the text matches the final view. It is
        // written only when "additional_data" is an object.
        viewStr = std::string(ViewName(view));
        // Has to come before ReadMap, which sets the count to 1 for a map; in the reverse order a
        // map with additional data would end with no stars.
        SetAnswerStarsCount(0);
    }

    // A task without "data" is valid and ends here, with the view and scene data already set. Once
    // "data" is present, "images" becomes mandatory.
    if (!TaskJson::Present(node, "data")) return true;
    const Json& canvas = TaskJson::At(data, "background_canvas");
    if (TaskJson::Present(canvas, "size"))
    {
        const Json& size = TaskJson::At(canvas, "size");
        bg_size = {JsonUtil::GetFloat(size, "width"), JsonUtil::GetFloat(size, "height")};
    }
    // Only the depth is taken from the JSON; x and y are fixed at zero.
    if (TaskJson::Present(canvas, "position"))
        bg_position = {0.0f, 0.0f, JsonUtil::GetFloat(TaskJson::At(canvas, "position"), "z")};
    if (const Json* events = JsonUtil::GetArray(data, "event_handlers"))
        for (const Json& entry : *events)
            storyEvents.emplace_back(this, entry);
    if (const Json* pauses = JsonUtil::GetArray(data, "pauses"))
        for (const Json& entry : *pauses)
            storyPauses.push_back({JsonUtil::GetString(entry, "id"), JsonUtil::GetFloat(entry, "ts"),
                                   JsonUtil::GetFloat(entry, "timeout")});

    const Json* images = JsonUtil::GetArray(data, "images");
    if (!images) return Fail("animated story \"data\" has no \"images\" array");
    // Counts skeletons, not images: with a spine on the first and third of three images, their ids
    // map to 0 and 1. A repeated id keeps its first index, logs a warning and does not advance the
    // counter.
    int skeletonIndex = 0;
    for (const Json& entry : *images)
    {
        storyImages.emplace_back(this, entry);
        const storyImage& image = storyImages.back();
        if (!image.storySpine) continue;
        if (!animationsIdMap.try_emplace(image.id, skeletonIndex).second)
            Dbg::LogWarning("Key " + image.id + " already exists in animations IDs map.");
        else
            ++skeletonIndex;
    }
    if (const Json* frames = JsonUtil::GetArray(data, "frames"))
        for (const Json& entry : *frames)
        {
            const storyFrame& frame = FramesData.emplace_back(entry);
            // Both the start and the end viewport need a positive width and height, otherwise the
            // whole task is refused. The frame is already in the list at this point, so size minus
            // one is its zero-based index for the message.
            if (frame.start_size.x <= 0.0f || frame.start_size.y <= 0.0f || frame.end_size.x <= 0.0f ||
                frame.end_size.y <= 0.0f)
                return Fail("animated story frame " + std::to_string(FramesData.size() - 1) +
                            " has a viewport without area");
        }
    // The presence check lets a missing key leave the member as it was, for this flag and the
    // next.
    if (TaskJson::Present(data, "autoplay")) autoplay = JsonUtil::GetBool(data, "autoplay");
    if (TaskJson::Present(data, "allow_bg_music")) allowBgMusic = JsonUtil::GetBool(data, "allow_bg_music");
    isAllowBgMusic = allowBgMusic;
    pauseAtFrameEnds = JsonUtil::GetBool(data, "pause_at_frame_ends");
    isSilenceAudio = JsonUtil::GetBool(data, "vo_silence");
    silenceDuration = JsonUtil::GetFloat(data, "vo_duration");

    // ReadMap walks these lists, so the split has to precede it. The data "insert_2;answ_3_1"
    // becomes two commands.
    for (storyImage& image : storyImages)
        image.dataArr = TaskJson::Split(image.data, ';');
    if (view == View::TaskMap) ReadMap();
    return true;
}

// Derives the answer settings of a map from the commands of its images. The totals are known only
// after the full loop, so the flags that depend on them are set below it.
void TaskAnimatedStory::ReadMap()
{
    isProgressArea = false;
    isShowNaviPanelAlways = true;
    int answers = 0;
    for (storyImage& image : storyImages)
    {
        for (const std::string& command : image.dataArr)
        {
            // The insert test wins: a command containing both words hides the image and is not
            // counted as an answer. One such command is enough to hide the image, whatever its
            // other commands are.
            if (command.find("insert_") != std::string::npos)
                image.isVisible = false;
            else if (command.find("answ") != std::string::npos)
                ++answers;
        }
    }
    // Commands are counted, not images, so one image holding two answer commands already makes
    // this false. Zero answers leave it true.
    isSingleAnswer = answers < 2;
    if (answers > 0)
    {
        isDoneButtonStarsAlwaysCorrect = false;
        minAnswerCount = 1;
        isShowCheckMarkButton = true;
    }
    else
    {
        isDoneButtonStarsAlwaysCorrect = true;
    }
    SetAnswerStarsCount(1);
}

void TaskAnimatedStory::GetSubTaskData(std::string_view data, std::string& subTaskType, std::string& stId,
                                       std::string& stGroupId)
{
    subTaskType.clear();
    stId.clear();
    stGroupId.assign(1, '0');
    std::string* outputs[] = {&subTaskType, &stId, &stGroupId};
    const std::vector<std::string> parts = TaskJson::Split(data, '_');
    // Missing parts keep the values set above and parts past the third are dropped: "answ_3" gives
    // "answ", "3" and "0", while "answ_3_1_9" gives "answ", "3" and "1".
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i)
        *outputs[i] = parts[i];
}

} // namespace pelluvia
