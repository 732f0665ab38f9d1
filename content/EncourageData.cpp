#include "content/EncourageData.h"

#include "app/AppConfig.h"
#include "app/ExtensionMethods.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "player/LessonNavigation.h"
#include "player/LessonScene.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/TaskScript.h"

#include "engine/text/Utf.h"

#include <algorithm>
#include <memory>

namespace pelluvia
{

namespace
{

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

// The encouragement recording of the lesson scene's running task; "" without one.
std::string OwnRecordingOfCurrentTask()
{
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    const TaskScript* script = scene ? scene->GetCurrentTaskScript() : nullptr;
    const Task* task = script ? script->currentTask : nullptr;
    return task ? task->encourageVoiceOverPath : std::string();
}

// Routes a new recording to the ducking voice group and makes it the player's source; the
// old source is destroyed.
void Install(AudioControlBase& player, std::shared_ptr<StreamingAudioSourceInterop> source)
{
    if (const auto& old = player.audioSource()) old->Destroy();
    if (const AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->voiceGroup2)
        source->SetOutputGroup(*sound->voiceGroup2);
    player.SetAudioSource(std::move(source));
}

} // namespace

// ---- keys in turn ----

int EncourageData::EncourageKeys::FindNext(const std::vector<std::string>& keys, std::string_view prefix)
{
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
    const auto* story = dynamic_cast<const TaskAnimatedStory*>(l.GetTaskById(taskId));
    if (!story || !story->isAnimatedStory || story->FramesData.empty() || story->storyImages.empty()) return;

    encourageAudioFrames = story->FramesData;
    encourageAudioKeys.clear();
    for (const storyFrame& frame : encourageAudioFrames)
        encourageAudioKeys.push_back(engine::Utf::ToUtf8(frame.phraseText));

    std::vector<const storyImage*> sentences;
    for (const storyImage& image : story->storyImages)
        if (!image.storySpine && image.imagePath.empty() && !image.key.empty()) sentences.push_back(&image);
    // Nearest first: from the largest z to the smallest, ties in document order.
    std::stable_sort(sentences.begin(), sentences.end(),
                     [](const storyImage* a, const storyImage* b) { return a->position.z > b->position.z; });
    encourageTextsKeys.clear();
    encourageTexts.clear();
    for (const storyImage* sentence : sentences)
    {
        encourageTextsKeys.push_back(sentence->key);
        encourageTexts.push_back(sentence->textContent);
    }

    if (!story->voiceoverAudioPath.empty())
        Storage::GetAudioSource(story->voiceoverAudioPath,
                                [](std::shared_ptr<StreamingAudioSourceInterop> source)
                                {
                                    AudioControlBase* player =
                                        PelluviaController::voiceoOver4Encouragement.Get();
                                    if (source && player) Install(*player, std::move(source));
                                });
    isLoaded = true;
}

void EncourageData::ResetAudioData()
{
    if (AudioControlBase* player = PelluviaController::voiceoOver4Encouragement.Get())
        player->SetAudioSource(nullptr);
    encourageAudioFrames.clear();
    encourageTextsKeys.clear();
    isLoaded = false;
}

// ---- choosing ----

std::u16string EncourageData::GetNextEncouragement(bool isSad, bool& isGirl, const TaskScript* taskScript,
                                                   std::vector<std::string>& keys)
{
    keys.clear();
    if (!Features::HasFlag("enableSysScenesVoiceover") || encourageAudioKeys.empty() || !taskScript ||
        !taskScript->currentTask)
        return {};
    const Task& task = *taskScript->currentTask;

    int counted = 0;
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    const int done = scene ? scene->DoneTasksCount(counted) : 0;
    const float doneShare =
        counted > 0 ? static_cast<float>(done) / static_cast<float>(counted) * 100.0f : 0.0f;

    const std::string_view base = isSad ? sadTag : successTag;
    std::string_view tag = doneTag;
    const LessonNavigation* navigation = PelluviaController::_LessonNavigation.Get();
    if (doneShare != 100.0f || (navigation && navigation->isNextPostrollLastAndNotViewed()))
    {
        tag = isSad ? sadMovieTag : movieTag;
        if (!task.isAnimatedStory && task.type != "slideshow")
        {
            if (isSad)
            {
                tag = sadTag;
                const auto* choose = dynamic_cast<const TaskChooseAnswers*>(&task);
                if (choose && !choose->allAnswersCorrect &&
                    choose->choice == TaskChooseAnswers::Choice::Multiple &&
                    taskScript->selectedAnswCount >= 1 &&
                    taskScript->selectedAnswCount < choose->minCorrectAnswers)
                    tag = answersNotEnoughTag;
            }
            else
            {
                tag = doneShare >= 75.0f ? endTag : successTag;
                if (task.type == "colorize_image" && taskScript->completionInPercent >= 80) tag = colouredTag;
                if (task.type == "choose_answers") tag = answersTag;
            }
        }
    }

    std::string_view inUse = tag;
    int index = EncourageKeys::FindNext(encourageTextsKeys, tag);
    if (index < 0)
    {
        index = EncourageKeys::FindNext(encourageTextsKeys, base);
        inUse = base;
    }
    if (index < 0) return {};
    const auto at = static_cast<std::size_t>(index);
    const std::u16string text = at < encourageTexts.size() ? encourageTexts[at] : std::u16string();
    std::string rest = encourageTextsKeys[at];
    ExtensionMethods::ReplaceAll(rest, inUse, "");
    if (rest.empty()) return text;

    const bool product = AppConfig::flavor == AppConfig::Flavor::Pelluvia;
    const std::string prefix = isGirl && product ? std::string(girlTag) : std::string();
    keys.push_back(prefix + std::string(inUse) + rest);
    if (inUse == sadTag && rest.find(movieMark) == std::string::npos)
        keys.push_back(prefix + std::string(sadMovieTag) + rest);

    const bool voiced = std::any_of(encourageAudioKeys.begin(), encourageAudioKeys.end(),
                                    [&keys](const std::string& phrase)
                                    { return std::find(keys.begin(), keys.end(), phrase) != keys.end(); });
    if (voiced || !product) return text;
    // The other voice says it: the caller then shows the matching reward character.
    for (std::string& key : keys)
    {
        if (isGirl)
            ExtensionMethods::ReplaceAll(key, girlTag, "");
        else
            key = std::string(girlTag) + key;
    }
    isGirl = !isGirl;
    return text;
}

std::u16string EncourageData::PlayNextEncouragement(bool isSad, bool& isGirl, const TaskScript* taskScript,
                                                    float playDelay)
{
    std::vector<std::string> keys;
    std::u16string text = GetNextEncouragement(isSad, isGirl, taskScript, keys);
    PlayNextEncouragement(keys, playDelay, false);
    const Task* task = taskScript ? taskScript->currentTask : nullptr;
    if (task && !task->encourageVoiceOverPath.empty())
    {
        if (!task->encourageCustomTextKey.empty())
            text = engine::Utf::ToUtf16(Localization::Translate(task->encourageCustomTextKey));
        if (!task->encourageCustomText.empty()) text = task->encourageCustomText;
    }
    return text;
}

void EncourageData::PlayNextEncouragement(const std::vector<std::string>& keys, float playDelay,
                                          bool forceRemovePlayDelay)
{
    if (keys.empty()) return;
    if (LessonScene* scene = PelluviaController::_LessonScene.Get())
        scene->StartRoutine(PlayNextEncouragementIe(keys, playDelay, forceRemovePlayDelay));
}

// ---- playing ----

engine::Routine EncourageData::PlayNextEncouragementIe(std::vector<std::string> keys, float delay,
                                                       bool testMode)
{
    if (delay > -1.0f) co_await engine::WaitSeconds(delay);
    AudioControlBase* voice = PelluviaController::voiceoOver4Encouragement.Get();
    if (!voice || !voice->audioSource() || !Settings::SoundOn()) co_return;

    float duration = 0.0f;
    const std::string own = OwnRecordingOfCurrentTask();
    if (own.empty())
    {
        duration = voice->PlayKeyAudio(encourageAudioFrames, keys, testMode);
    }
    else
    {
        // Shared with the load's callback, which comes too late to play once the routine is gone.
        struct Arrival
        {
            bool arrived = false;
            float duration = 0.0f;
        };
        const auto arrival = std::make_shared<Arrival>();
        const LessonScene* scene = PelluviaController::_LessonScene.Get();
        const std::string file = (scene && scene->lesson ? scene->lesson->audiosPath : std::string()) + own;
        Storage::GetAudioSource(
            file,
            [weak = std::weak_ptr<Arrival>(arrival)](std::shared_ptr<StreamingAudioSourceInterop> source)
            {
                const auto waiting = weak.lock();
                if (!waiting) return;
                waiting->arrived = true;
                AudioControlBase* answers = PelluviaController::voiceOver4Answers.Get();
                if (!source || !answers) return;
                Install(*answers, std::move(source));
                answers->PlayAudio(false);
                waiting->duration = static_cast<float>(answers->audioSource()->duration());
            });
        for (int frame = 0; frame < 500 && !arrival->arrived; ++frame)
            co_await engine::NextFrame();
        duration = arrival->duration;
    }

    AudioControlBase* general = PelluviaController::voiceOverAudio.Get();
    if (general && (general->IsPlaying() || general->IsPausing()) && duration > 0.0f) general->StopAudio();
    co_await engine::WaitSeconds(std::max(duration, 0.5f));
}

void EncourageData::ResetForTests()
{
    encourageAudioFrames.clear();
    encourageAudioKeys.clear();
    encourageTextsKeys.clear();
    encourageTexts.clear();
    EncourageKeys::prefLast.clear();
    isLoaded = false;
}

} // namespace pelluvia
