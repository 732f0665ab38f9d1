/*
 * Chooses the next sentence of praise or comfort after a task and passes its text and voice keys
 * on to whoever shows and plays them. SetAudioData fills the shared static state from a story of a
 * system lesson. GetNextEncouragement turns mood, task type and progress into a tag, takes the
 * next sentence key with that tag and rebuilds the voice keys from it; PlayNextEncouragement adds
 * the play request. The chooser gives empty text until data has been set, and the remembered turns
 * outlive a data reset.
 */
#include "content/EncourageData.h"

#include "app/AppConfig.h"
#include "app/ExtensionMethods.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "content/TaskScreen.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "settings/Features.h"
#include "settings/Localization.h"

#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{

EncourageData::State EncourageData::state;

namespace
{

// Tags are searched as substrings, so "[sad]" also finds a key that starts with "[sad][mc]", while
// the longer tag finds only the latter.
constexpr std::string_view girlTag = "[g]";
constexpr std::string_view doneTag = "[don]";
constexpr std::string_view movieTag = "[mov]";
constexpr std::string_view sadTag = "[sad]";
constexpr std::string_view sadMovieTag = "[sad][mc]";
constexpr std::string_view movieMark = "[mc]";
constexpr std::string_view answersNotEnoughTag = "[ann]";
constexpr std::string_view successTag = "[scs]";
constexpr std::string_view endTag = "[end]";
constexpr std::string_view colouredTag = "[col]";
constexpr std::string_view answersTag = "[ans]";

} // namespace

// ---- keys in turn ----

int EncourageData::EncourageKeys::FindNext(const std::vector<std::string>& keys, std::string_view prefix)
{
    // With the keys "[scs]a", "[sad]b", "[scs]c" and the prefix "[scs]", successive calls give 0,
    // 2 and 0 again, because the position is remembered per prefix.
    auto& prefLast = state.prefLast;
    const auto stored = prefLast.find(prefix);
    const int last = stored != prefLast.end() ? stored->second : -1;
    if (keys.empty()) return -1;
    const int count = static_cast<int>(keys.size());
    const auto holds = [&](int i)
    { return keys[static_cast<std::size_t>(i)].find(prefix) != std::string::npos; };
    int found = -1;
    for (int i = last + 1; i < count && found < 0; ++i)
        if (holds(i)) found = i;
    // Then from the start, up to and including the last one chosen.
    const int wrapEnd = last < 0 ? count - 1 : std::min(last, count - 1);
    // A remembered position may lie past the end of a shorter list loaded later. The first loop
    // then finds nothing, and cutting the bound to the last element makes this one search the
    // whole list.
    for (int i = 0; i <= wrapEnd && found < 0; ++i)
        if (holds(i)) found = i;
    if (found >= 0) prefLast[std::string(prefix)] = found;
    return found;
}

int EncourageData::EncourageKeys::FindByKeyBase(const std::vector<std::string>& keys,
                                                std::string_view keyBase)
{
    const auto found =
        std::find_if(keys.begin(), keys.end(),
                     [keyBase](const std::string& key) { return key.find(keyBase) != std::string::npos; });
    return found != keys.end() ? static_cast<int>(found - keys.begin()) : -1;
}

// ---- loading ----

void EncourageData::SetAudioData(const Lesson& l, int taskId)
{
    if (!l.isSystem) return;
    // The cast gives null for an unknown task id as well as for another kind of task. All checks
    // come before the first write, so a refused call leaves the loaded data as it was.
    const auto* story = dynamic_cast<const TaskAnimatedStory*>(l.GetTaskById(taskId));
    if (!story || !story->isAnimatedStory || story->FramesData.empty() || story->storyImages.empty()) return;

    state.encourageAudioFrames = story->FramesData;
    state.encourageAudioKeys.clear();
    for (const storyFrame& frame : state.encourageAudioFrames)
        state.encourageAudioKeys.push_back(engine::Utf::ToUtf8(frame.phraseText));

    std::vector<const storyImage*> sentences;
    // A sentence is an item with a key but neither a spine nor an image. The pointers refer into
    // the story, which stays unchanged here, so no item is copied for the sorting.
    for (const storyImage& image : story->storyImages)
        if (!image.storySpine && image.imagePath.empty() && !image.key.empty()) sentences.push_back(&image);
    // Nearest first: from the largest z to the smallest, ties in document order.
    std::stable_sort(sentences.begin(), sentences.end(),
                     [](const storyImage* a, const storyImage* b) { return a->position.z > b->position.z; });
    // Both lists are refilled in one loop because position i of one must describe position i of
    // the other.
    state.encourageTextsKeys.clear();
    state.encourageTexts.clear();
    for (const storyImage* sentence : sentences)
    {
        state.encourageTextsKeys.push_back(sentence->key);
        state.encourageTexts.push_back(sentence->textContent);
    }

    if (!story->voiceoverAudioPath.empty()) recordingChosen.Raise(story->voiceoverAudioPath);
    state.isLoaded = true;
}

void EncourageData::ResetAudioData()
{
    dataReset.Raise();
    state.encourageAudioFrames.clear();
    // Emptying the sentence keys is enough to silence the chooser: both of its searches then give
    // -1.
    state.encourageTextsKeys.clear();
    state.isLoaded = false;
}

// ---- choosing ----

std::u16string EncourageData::GetNextEncouragement(bool isSad, bool& isGirl, const TaskScreen* taskScript,
                                                   std::vector<std::string>& keys)
{
    // Cleared first, so that each early return leaves the caller without keys.
    keys.clear();
    const std::vector<std::string>& audioKeys = state.encourageAudioKeys;
    if (!Features::HasFlag("enableSysScenesVoiceover") || audioKeys.empty() || !taskScript ||
        !taskScript->currentTask)
        return {};
    const Task& task = *taskScript->currentTask;

    int counted = 0;
    const std::shared_ptr<Lesson>& played = LessonInPlay::Get();
    const int done = played ? LessonResult::DoneTasksCount(*played, counted) : 0;
    // 3 done of 4 counted gives 75, which is enough for "[end]" below. With no lesson in play or
    // nothing counted the share is 0, which also avoids a division by zero.
    const float doneShare =
        counted > 0 ? static_cast<float>(done) / static_cast<float>(counted) * 100.0f : 0.0f;

    const std::string_view base = isSad ? sadTag : successTag;
    std::string_view tag = doneTag;
    bool lastPostrollAhead = false;
    // Asked only at a full share. When the answer stays false, the tag remains "[don]" for either
    // mood.
    if (doneShare == 100.0f) lastPostrollAheadAsked.Raise(lastPostrollAhead);
    if (doneShare != 100.0f || lastPostrollAhead)
    {
        tag = isSad ? sadMovieTag : movieTag;
        if (!task.isAnimatedStory && task.type != "slideshow")
        {
            if (isSad)
            {
                tag = sadTag;
                // With a minimum of 3 correct answers, 2 selected gives "[ann]", while 0 or 3
                // selected keeps "[sad]".
                const auto* choose = dynamic_cast<const TaskChooseAnswers*>(&task);
                if (choose && !choose->allAnswersCorrect &&
                    choose->choice == TaskChooseAnswers::Choice::Multiple &&
                    taskScript->selectedAnswCount >= 1 &&
                    taskScript->selectedAnswCount < choose->minCorrectAnswers)
                    tag = answersNotEnoughTag;
            }
            else
            {
                // Later assignments win: a colouring 85 percent complete in a lesson at 80 gets
                // "[col]", not "[end]".
                tag = doneShare >= 75.0f ? endTag : successTag;
                if (task.type == "colorize_image" && taskScript->completionInPercent >= 80) tag = colouredTag;
                if (task.type == "choose_answers") tag = answersTag;
            }
        }
    }

    const std::vector<std::string>& textsKeys = state.encourageTextsKeys;
    const std::vector<std::u16string>& texts = state.encourageTexts;
    std::string_view inUse = tag;
    int index = EncourageKeys::FindNext(textsKeys, tag);
    if (index < 0)
    {
        // `inUse` must follow the fallback, because it is the tag cut from the key and put back in
        // front of the rest below.
        index = EncourageKeys::FindNext(textsKeys, base);
        inUse = base;
    }
    if (index < 0) return {};
    const auto at = static_cast<std::size_t>(index);
    const std::u16string text = at < texts.size() ? texts[at] : std::u16string();
    // For "[scs]well-done" the rest is "well-done", and the girl's voice in the product edition
    // asks for "[g][scs]well-done". A key that is only its tag returns the text with no voice
    // keys.
    std::string rest = textsKeys[at];
    ExtensionMethods::ReplaceAll(rest, inUse, "");
    if (rest.empty()) return text;

    const bool product = AppConfig::flavor == AppConfig::Flavor::Pelluvia;
    const std::string prefix = isGirl && product ? std::string(girlTag) : std::string();
    keys.push_back(prefix + std::string(inUse) + rest);
    // Either spelling counts as voiced: "[sad]try" also offers "[sad][mc]try". A rest that still
    // holds the mark was found through the shorter tag and needs no second key.
    if (inUse == sadTag && rest.find(movieMark) == std::string::npos)
        keys.push_back(prefix + std::string(sadMovieTag) + rest);

    const bool voiced = std::any_of(audioKeys.begin(), audioKeys.end(),
                                    [&keys](const std::string& phrase)
                                    { return std::find(keys.begin(), keys.end(), phrase) != keys.end(); });
    if (voiced || !product) return text;
    // The other voice says it: the caller then shows the matching reward character.
    for (std::string& key : keys)
    {
        // The keys and isGirl have to change together, or the character shown would not match the
        // voice asked for.
        if (isGirl)
            ExtensionMethods::ReplaceAll(key, girlTag, "");
        else
            key = std::string(girlTag) + key;
    }
    isGirl = !isGirl;
    return text;
}

std::u16string EncourageData::PlayNextEncouragement(bool isSad, bool& isGirl, const TaskScreen* taskScript,
                                                    float playDelay)
{
    std::vector<std::string> keys;
    // The choice runs even when the task brings its own text, so the turn moves on and the chosen
    // keys are still requested.
    std::u16string text = GetNextEncouragement(isSad, isGirl, taskScript, keys);
    PlayNextEncouragement(keys, playDelay, false);
    const Task* task = taskScript ? taskScript->currentTask : nullptr;
    if (task && !task->encourageVoiceOverPath.empty())
    {
        // The literal custom text is assigned last and wins over the translated key; with neither,
        // the chosen sentence stays.
        if (!task->encourageCustomTextKey.empty())
            text = engine::Utf::ToUtf16(Localization::Translate(task->encourageCustomTextKey));
        if (!task->encourageCustomText.empty()) text = task->encourageCustomText;
    }
    return text;
}

void EncourageData::PlayNextEncouragement(const std::vector<std::string>& keys, float playDelay,
                                          bool forceRemovePlayDelay)
{
    if (!keys.empty()) playRequested.Raise(keys, playDelay, forceRemovePlayDelay);
}

std::string EncourageData::OwnRecordingOfCurrentTask()
{
    const std::shared_ptr<Lesson>& played = LessonInPlay::Get();
    const TaskScreen* script = played ? played->CurrentTaskScript() : nullptr;
    const Task* task = script ? script->currentTask : nullptr;
    return task ? task->encourageVoiceOverPath : std::string();
}

void EncourageData::ResetForTests()
{
    // The signals are not part of State, so their listeners stay connected.
    state = State{};
}

} // namespace pelluvia
