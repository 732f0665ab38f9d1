/*
 * Turns the JSON of a choose-answers task into a model whose view, answers and choice limits agree
 * with each other. The read goes from "additional_data", which may fix a system scene or the snake
 * view, to "data", where the view name sets rules of its own. The answers are built after that,
 * because their number is needed to trim the limits, and the choice type is derived last from the
 * trimmed values. The remaining methods query the finished answers or append more of them for
 * grouped scenes.
 */
#include "content/tasks/TaskChooseAnswers.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/tasks/TaskBounds.h"
#include "content/tasks/TaskJson.h"
#include "settings/Settings.h"

#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

namespace
{

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

std::string TaskChooseAnswers::ThumbnailAlias() const
{
    switch (view)
    {
    case View::Default:
        return "tn_chooseanswers_basic";
    case View::Chat:
        return "tn_chat";
    case View::Carousel:
        return "tn_carousel";
    case View::ImagePairs:
        return "tn_chooseanswers_pairs";
    case View::Opposites:
        return "tn_opposites";
    case View::PositionedButtons:
        return "tn_positioned";
    case View::Snake:
        return "tn_snake";
    case View::Sort:
        return "tn_sort";
    // Views without a picture of their own, such as Drop, Images or Toggle, share this alias. It
    // differs from the one for View::Default, which ends in "_basic".
    default:
        return "tn_chooseanswers";
    }
}

// Returns false only when the base reader does. A missing "data" or "answers" section gives true
// with whatever was read so far, and then the limits are not trimmed and SetAnswType does not run.
// Answers are appended, never cleared first, so the method expects a fresh model.
bool TaskChooseAnswers::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    itemType = ItemType::Circle;

    if (TaskJson::Present(node, "additional_data"))
    {
        const Json& additional = TaskJson::At(node, "additional_data");
        imageMode = JsonUtil::GetInt(additional, "image_mode");
        checkMarkDisable = JsonUtil::GetBool(additional, "check_mark_disable");
        isCustomized = JsonUtil::GetBool(additional, "is_customized");
        if (TaskJson::Present(additional, "carousel3d"))
        {
            isCarousel3d = true;
            const Json& carousel = TaskJson::At(additional, "carousel3d");
            c3dHeight = JsonUtil::GetFloat(carousel, "height");
            c3dposYPc = JsonUtil::GetInt(carousel, "position_y");
            c3dRadiuseH = JsonUtil::GetInt(carousel, "radius_h");
            c3dRadiuseV = JsonUtil::GetInt(carousel, "radius_v");
        }
    }
    const Json& additional = TaskJson::At(node, "additional_data");
    if (TaskJson::IsString(additional, "type"))
    {
        const std::string scene = JsonUtil::GetString(additional, "type");
        std::optional<View> sceneView;
        // The first match wins. Story, music and video scenes match on a part of the name, so
        // "my_story_scene_2" is an audio story, while the shop and the user info need the exact
        // name.
        if (Contains(scene, "story_scene"))
            sceneView = View::AudioStory;
        else if (Contains(scene, "music_scene") || Contains(scene, "music_default"))
            sceneView = View::Music;
        else if (Contains(scene, "video_scene"))
            sceneView = View::Video;
        else if (scene == "shop_scene")
            sceneView = View::Shop;
        else if (scene == "user_info")
            sceneView = View::UserInfo;
        if (sceneView)
        {
            view = *sceneView;
            // Tells ReadViewName to keep this view when "data" names no view, an unknown one,
            // "images" or "bubble". Any other view name it knows still replaces it.
            isAdditionalView = true;
        }
    }
    // Comes after the scene type, so "snake" wins when both are given.
    if (TaskJson::IsString(additional, "view") && JsonUtil::GetString(additional, "view") == "snake")
    {
        view = View::Snake;
        isAdditionalView = true;
        if (TaskJson::Present(additional, "geometry"))
        {
            const Json& geometry = TaskJson::At(additional, "geometry");
            rowNum = JsonUtil::GetInt(geometry, "height");
            colNum = JsonUtil::GetInt(geometry, "width");
        }
        if (TaskJson::IsString(additional, "alphabet")) alphabet = TaskJson::Text(additional, "alphabet");
    }

    if (!TaskJson::Present(node, "data"))
    {
        Dbg::LogWarning("No \"data\" section in JSON, quitting.");
        return true;
    }
    const Json& data = TaskJson::At(node, "data");
    const std::string shape = JsonUtil::GetString(data, "answer_shape");
    if (shape == "rectangle")
        itemType = ItemType::Rect;
    else if (shape == "square")
        itemType = ItemType::Square;
    isFillShape = JsonUtil::GetBool(data, "fill_shape");
    answersToShow = JsonUtil::GetInt(data, "answers_to_show");
    // The Present tests here and below keep the initial value when the key is missing, such as -1
    // for easyModeLevelUpTo or true for isAnswersInTitle.
    if (TaskJson::Present(data, "easy_mode_up_to_level"))
        easyModeLevelUpTo = JsonUtil::GetInt(data, "easy_mode_up_to_level");
    if (TaskJson::Present(data, "answers_have_check_mark"))
        checkMarkDisable = JsonUtil::GetBool(data, "answers_have_check_mark");
    if (TaskJson::Present(data, "answers_in_title"))
        isAnswersInTitle = JsonUtil::GetBool(data, "answers_in_title");
    if (TaskJson::Present(data, "shared_answers_background"))
        sharedAnswersBackground = JsonUtil::GetBool(data, "shared_answers_background");
    if (TaskJson::Present(data, "shuffle_answers"))
        shuffleAnswers = JsonUtil::GetBool(data, "shuffle_answers");

    if (!TaskJson::Present(data, "answers"))
    {
        Dbg::LogWarning("No answers found, quitting.");
        return true;
    }
    // Only the exact word "single" gives single choice. A missing or unknown value means multiple,
    // although the member starts out as Single.
    choice = JsonUtil::GetString(data, "choice") == "single" ? Choice::Single : Choice::Multiple;
    const Json& options = TaskJson::At(data, "choice_options");
    // The limits and the check mark button are set before ReadViewName because some views
    // overwrite them: image_pairs sets both limits, snake sets the maximum, and sort, drop and
    // snake hide the button.
    minCorrectAnswers = JsonUtil::GetInt(options, "min_correct_answers");
    maxCorrectAnswers = JsonUtil::GetInt(options, "max_correct_answers");
    isShowCheckMarkButton = true;

    viewStr = JsonUtil::GetString(data, "view");
    if (viewStr.empty()) viewStr = "default";
    ReadViewName(data);
    // Chat replaces the named view afterwards, but the rules that view has already set remain: a
    // "sort" task shown as chat still has no check mark button.
    if (TaskJson::Present(data, "chat") && JsonUtil::GetBool(data, "chat") &&
        PelluviaController::enableChat())
    {
        viewStr = "chat";
        view = View::Chat;
    }
    // A positive height in "data" replaces all four carousel values from "additional_data".
    // Otherwise the earlier ones stay, including for a carousel switched on by the view name
    // "carousel_3d".
    if (isCarousel3d && JsonUtil::GetFloat(data, "carousel3d_height") > 0.0f)
    {
        c3dHeight = JsonUtil::GetFloat(data, "carousel3d_height");
        c3dposYPc = JsonUtil::GetInt(data, "carousel3d_pos_y");
        c3dRadiuseH = JsonUtil::GetInt(data, "carousel3d_radius_x");
        c3dRadiuseV = JsonUtil::GetInt(data, "carousel3d_radius_y");
    }

    // Starts true and is cleared by the first wrong answer in the loop.
    allAnswersCorrect = true;
    const Json* list = JsonUtil::GetArray(data, "answers");
    const std::size_t count = list ? list->size() : 0;
    const bool scene = view == View::AudioStory || view == View::Music;
    // A toggle needs every answer, so both limits follow the list and ignore "choice_options".
    if (view == View::Toggle) minCorrectAnswers = maxCorrectAnswers = static_cast<int>(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // The reference is valid only until the next emplace_back on answers; the loop body grows
        // just the music dataset while using it.
        const Answer& answer = answers.emplace_back(this, (*list)[i]);
        if (!answer.isCorrect) allAnswersCorrect = false;
        if (!scene) continue;
        // Story and music scenes also keep each answer as a dataset entry, with its text as author
        // and its first image text as title. SetMusicSceneDataset maps these fields back the same
        // way.
        MusicAddonData& entry = musicAddonDataset.emplace_back();
        entry.audioPath = answer.imageSoundPath;
        if (!answer.imagePaths.empty()) entry.imagePath = answer.imagePaths[0];
        entry.author = answer.text;
        if (!answer.imageTexts.empty()) entry.title = answer.imageTexts[0];
    }
    if (TaskJson::Present(data, "text_before")) textBefore = TaskJson::Text(data, "text_before");
    if (TaskJson::Present(data, "text_after")) textAfter = TaskJson::Text(data, "text_after");
    if (TaskJson::Present(data, "text")) text = TaskJson::Text(data, "text");
    const int n = static_cast<int>(answers.size());
    // Trims the limits to the number of answers. With 5 answers, 3 of them correct, a minimum of 4
    // and a maximum of 9, the maximum becomes 5 here and the minimum drops to 3 below. SetAnswType
    // then gives MultyLimitCorrect with 3 answers needed and 5 stars.
    minCorrectAnswers = std::clamp(minCorrectAnswers, 0, n);
    maxCorrectAnswers = std::clamp(maxCorrectAnswers, 0, n);
    // A minimum above the maximum asks for more answers than the child may choose.
    minCorrectAnswers = std::min(minCorrectAnswers, maxCorrectAnswers);
    // A choice with no answer marked correct could never be finished; it is taken as a question
    // of the child's own opinion, where every answer is right.
    if (IsChoosingView() &&
        std::none_of(answers.begin(), answers.end(), [](const Answer& answer) { return answer.isCorrect; }))
    {
        for (Answer& answer : answers)
            answer.isCorrect = true;
        // none_of also holds for an empty list, which therefore gets here with the flag still true
        // and must end up false.
        allAnswersCorrect = !answers.empty();
    }
    // More correct answers asked for than there are would leave the task unfinishable. Views
    // that set their own bounds from the answers, and answers none of which is marked, keep theirs.
    const int correct = static_cast<int>(
        std::count_if(answers.begin(), answers.end(), [](const Answer& answer) { return answer.isCorrect; }));
    // Counted after the opinion rule above, so in a choosing view where nothing was marked all
    // answers count as correct and the minimum stays as it was.
    if (correct > 0 && view != View::Toggle && view != View::ImagePairs)
        minCorrectAnswers = std::min(minCorrectAnswers, correct);
    // Places on the drop view's shelf, which may outnumber the answers.
    answersToShow = std::clamp(answersToShow, 0, static_cast<int>(TaskBounds::answers));
    allowSharingAndSaving = JsonUtil::GetBool(data, "allow_sharing_and_saving");
    // Must follow all the trimming, since it compares the final limits with each other and with
    // the number of answers.
    SetAnswType();
    return true;
}

// Sets the view for viewStr along with the fields and rules that belong to it. It has to run after
// the general limits are read, which it may overwrite, and before UpdateFromJson trims them to the
// number of answers.
void TaskChooseAnswers::ReadViewName(const Json& data)
{
    const Json& bubble = TaskJson::At(data, "bubble");
    if (viewStr == "sort")
    {
        view = View::Sort;
        isShowCheckMarkButton = false;
        isDoneButtonStarsAlwaysCorrect = true;
    }
    else if (viewStr == "opposites")
    {
        view = View::Opposites;
        if (TaskJson::Present(bubble, "text")) bubbleText = TaskJson::Text(bubble, "text");
    }
    else if (viewStr == "carousel" || viewStr == "clouds")
    {
        view = View::Carousel;
        if (TaskJson::Present(bubble, "text")) bubbleText = TaskJson::Text(bubble, "text");
        if (const Json& tail = TaskJson::At(bubble, "tail"); TaskJson::Present(tail, "top"))
            tailTop = JsonUtil::GetFloat(tail, "top");
    }
    else if (viewStr == "carousel_3d")
    {
        view = View::Carousel;
        isCarousel3d = true;
    }
    else if (viewStr == "toggle")
    {
        view = View::Toggle;
        // Empty pieces are kept: a toggle may have no text or colour of its own.
        if (TaskJson::IsString(data, "toggle_texts"))
            toggleControlData.texts = TextUtils::Split(TaskJson::Text(data, "toggle_texts"), u";", true);
        // Each piece adds one colour, even an empty one, so a colour's index matches the position
        // of its piece in the string.
        if (TaskJson::IsString(data, "toggle_colors"))
            for (const std::u16string& piece :
                 TextUtils::Split(TaskJson::Text(data, "toggle_colors"), u";", true))
                toggleControlData.colors.push_back(
                    ColorUtils::HexToColor(engine::Utf::ToUtf8(piece), std::to_string(taskId)));
    }
    else if (viewStr == "image_pairs")
    {
        view = View::ImagePairs;
        itemType = ItemType::Square;
        isFillShape = true;
        // More than a task's answer list may hold under TaskBounds, so the later clamp brings both
        // limits down to the number of answers: 6 answers give 6 and 6.
        minCorrectAnswers = maxCorrectAnswers = 100;
        isDoneButtonStarsAlwaysCorrect = true;
        pauseOnHintsPanel = true;
    }
    else if (viewStr == "drop")
    {
        view = View::Drop;
        isDoneButtonStarsAlwaysCorrect = true;
        isShowCheckMarkButton = false;
        if (const std::string raster = JsonUtil::GetString(TaskJson::At(data, "image"), "raster");
            !raster.empty())
            imagePath = RasterPath(raster);
        itemOverlaps = JsonUtil::GetFloat(data, "overlap_scale");
        if (TaskJson::Present(data, "keep_answers_on_done"))
            keepAnswersOnDone = JsonUtil::GetBool(data, "keep_answers_on_done");
    }
    else if (viewStr == "snake")
    {
        view = View::Snake;
        // Sizes out of range are moved to the nearest end: a height of 3 becomes 6 and a width of
        // 40 becomes 15.
        rowNum = std::clamp(JsonUtil::GetInt(data, "geometry_height"), 6, 15);
        colNum = std::clamp(JsonUtil::GetInt(data, "geometry_width"), 6, 15);
        if (TaskJson::IsString(data, "alphabet")) alphabet = TaskJson::Text(data, "alphabet");
        // Stays 0 through the later clamp and pulls the minimum down to 0 with it.
        maxCorrectAnswers = 0;
        isShowCheckMarkButton = false;
        minAnswerCount = 100;
        isDoneButtonStarsAlwaysCorrect = true;
        pauseOnHintsPanel = true;
    }
    else if (viewStr == "advanced" || viewStr == "positioned_buttons")
    {
        view = View::PositionedButtons;
        if (const std::string raster = JsonUtil::GetString(TaskJson::At(data, "image"), "raster");
            !raster.empty())
            imagePath = RasterPath(raster);
    }
    else if (viewStr == "images" || viewStr == "bubble")
    {
        // A system scene keeps its own view here but still takes the bubble's text, position and
        // tail.
        if (!isAdditionalView) view = View::Images;
        bubbleText = TaskJson::Text(bubble, "text");
        itemOverlaps = JsonUtil::GetFloat(bubble, "overlaps_by");
        bubblePosition = JsonUtil::GetString(bubble, "position");
        if (TaskJson::Present(bubble, "tail"))
        {
            const Json& tail = TaskJson::At(bubble, "tail");
            tailTop = JsonUtil::GetFloat(tail, "top");
            tailLeft = JsonUtil::GetFloat(tail, "left");
            if (TaskJson::IsString(tail, "orientation"))
                tailOrient = JsonUtil::GetString(tail, "orientation");
        }
    }
    else if (!isAdditionalView)
    {
        // Reached by "default" and by any name not handled above.
        view = View::Default;
    }
}

// UpdateFromJson relies on this to decide whether a list with no correct answer may be marked as
// all correct. A view added to the enum counts as not choosing until it is listed here, and its
// marks then stay as written.
bool TaskChooseAnswers::IsChoosingView() const
{
    switch (view)
    {
    case View::Default:
    case View::Bubble:
    case View::Images:
    case View::Carousel:
    case View::Opposites:
    case View::PositionedButtons:
        return true;
    default:
        return false;
    }
}

// Derives the choice type from the trimmed limits. With 4 answers, limits 1 to 4 give
// MultiAnyCorrect, 4 to 4 give MultiOnlyCorrect, and 0 to 2 give MultyLimitCorrect with the
// minimum raised to 1.
void TaskChooseAnswers::SetAnswType()
{
    const int n = static_cast<int>(answers.size());
    if (choice == Choice::Single)
    {
        // Single choice earns one star whatever the limits say, and leaves minAnswerCount as it
        // was.
        answType = AnswType::Single;
        SetAnswerStarsCount(1);
        return;
    }
    // Tested before the equality below because a lone answer with limits 1 and 1 meets both
    // conditions; it counts as any correct.
    if (maxCorrectAnswers == n && minCorrectAnswers < 2)
    {
        answType = AnswType::MultiAnyCorrect;
        isDoneButtonStarsAlwaysCorrect = true;
        minAnswerCount = minCorrectAnswers;
    }
    else if (maxCorrectAnswers == minCorrectAnswers)
    {
        answType = AnswType::MultiOnlyCorrect;
        minAnswerCount = maxCorrectAnswers;
    }
    else
    {
        answType = AnswType::MultyLimitCorrect;
        minCorrectAnswers = std::max(minCorrectAnswers, 1);
        minAnswerCount = minCorrectAnswers;
    }
    SetAnswerStarsCount(maxCorrectAnswers);
}

// The result holds ids, not positions, so it cannot be used to index answers. A returned list is
// never empty.
std::optional<std::vector<int>> TaskChooseAnswers::GetCorrectAnswerIds() const
{
    std::vector<int> ids;
    for (const Answer& answer : answers)
        if (answer.isCorrect) ids.push_back(answer.id);
    if (ids.empty()) return std::nullopt;
    return ids;
}

int TaskChooseAnswers::GetPreferredAnswerId() const
{
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i].isPreferred) return static_cast<int>(i);
    return -1;
}

bool TaskChooseAnswers::IsAnswRelevantByLang(int answIdx) const
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (answIdx < 0 || static_cast<std::size_t>(answIdx) >= answers.size()) return false;
    std::string language = Settings::Language();
    if (language == "gb") language = "en";
    const bool reversed = shop_tag == "allButThisLg";
    const auto& languages = answers[static_cast<std::size_t>(answIdx)].lgTags;
    // An answer without tags fits every language, and under the reversed shop tag fits none. An
    // empty tag list is different: it lists no language, so it gives false normally and true when
    // reversed.
    if (!languages) return !reversed;
    const bool listed = std::find(languages->begin(), languages->end(), language) != languages->end();
    return reversed ? !listed : listed;
}

// The new answers follow those already read. The choice limits, answer type and stars are not
// recomputed here, and musicAddonDataset is left unchanged.
void TaskChooseAnswers::SetMusicSceneDataset(const std::vector<MusicAddonData>& dataset)
{
    for (const MusicAddonData& entry : dataset)
    {
        Answer& answer = answers.emplace_back();
        // Points back to this model, so the answers must not be used after it is gone.
        answer.task = this;
        answer.imageSoundPath = entry.audioPath;
        answer.isDefaultAudio = entry.audioPath.empty();
        answer.imageVideoUrl = entry.videoPath;
        // Always one element, even for an empty path, so the first image path can be read without
        // a size check.
        answer.imagePaths = {entry.imagePath};
        answer.text = entry.author;
        answer.imageTexts = {entry.title};
    }
}

} // namespace pelluvia
