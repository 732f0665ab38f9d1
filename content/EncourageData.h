#pragma once

#include "content/tasks/storyFrame.h"

#include "engine/core/Routine.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class Lesson;
class TaskScript;

// The praise or comfort after a task: the sentences and their voice of the current language,
// taken from the encouragement system lesson (one animated-story task whose text items carry
// tagged keys such as "[scs]well-done" and whose voice-over is one recording cut into frames
// by voice keys: an optional "[g]" for the girl's voice, the tag, the same rest). Chooses the
// next sentence for the situation, hands back the text and voice keys, and plays the piece of
// the recording (or a task's own encouragement recording).
//
// Texts are UTF-16, keys UTF-8. Without the server flag "enableSysScenesVoiceover", loaded
// data or a task the chooser gives the empty text and no keys; a key list that matches no
// frame plays nothing. All static; main thread only.
class EncourageData final
{
public:
    EncourageData() = delete;

    // The next key of each tag, in turn.
    class EncourageKeys final
    {
    public:
        EncourageKeys() = delete;
        // Tag -> position of the key last chosen for it; never cleared.
        static inline std::map<std::string, int, std::less<>> prefLast;
        // The next key containing `prefix` after the one chosen last for it, wrapping to the
        // first; -1 (and no change) when none contains it or the array is empty.
        static int FindNext(const std::vector<std::string>& keys, std::string_view prefix);
        // The first key containing keyBase; -1 for none or an empty array.
        static int FindByKeyBase(const std::vector<std::string>& keys, std::string_view keyBase);
    };

    // The voice-over frames of the encouragement task, and each frame's phrase (its voice key).
    static inline std::vector<storyFrame> encourageAudioFrames;
    static inline std::vector<std::string> encourageAudioKeys;
    // The tagged key of each sentence, and the sentence (same positions).
    static inline std::vector<std::string> encourageTextsKeys;
    static inline std::vector<std::u16string> encourageTexts;

    static bool IsLoaded() { return isLoaded; }
    // Takes texts, keys and frames from task `taskId` of the system lesson `l` (an animated
    // story with frames and images) and loads its recording onto the encouragement voice
    // player. Loaded at once; the recording arrives later.
    static void SetAudioData(const Lesson& l, int taskId);
    // The language changed: the voice player's source is dropped (and destroyed with its last
    // holder), frames and sentence keys are forgotten, and the data counts as not loaded.
    static void ResetAudioData();

    // The next sentence for the situation and its voice keys (into `keys`); isGirl may be
    // switched so that the voice exists (product edition only). Done and reward panels.
    static std::u16string GetNextEncouragement(bool isSad, bool& isGirl, const TaskScript* taskScript,
                                               std::vector<std::string>& keys);
    // Chooses, plays after playDelay seconds and returns the text to show (transition screen);
    // a task with its own encouragement text shows that.
    static std::u16string PlayNextEncouragement(bool isSad, bool& isGirl, const TaskScript* taskScript,
                                                float playDelay);
    // Plays the keys on the lesson scene (nothing without keys or a lesson scene).
    static void PlayNextEncouragement(const std::vector<std::string>& keys, float playDelay,
                                      bool forceRemovePlayDelay);
    // Waits `delay` seconds (none when -1 or less), plays the task's own recording or the key
    // phrase, stops the general voice-over meanwhile, and ends after what was played (at
    // least 0.5 s). Test mode trims the phrase and logs it on screen.
    static engine::Routine PlayNextEncouragementIe(std::vector<std::string> keys, float delay, bool testMode);

    // Forgets everything, the turns included (tests).
    static void ResetForTests();

private:
    static inline bool isLoaded = false;
};

} // namespace pelluvia
