#pragma once

#include "content/tasks/storyFrame.h"

#include "engine/core/Signal.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class Lesson;
class TaskScreen;

// The praise or comfort after a task: the sentences and their voice of the current language,
// taken from the encouragement system lesson (one animated-story task whose text items carry
// tagged keys such as "[scs]well-done" and whose voice-over is one recording cut into frames
// by voice keys: an optional "[g]" for the girl's voice, the tag, the same rest). Chooses the
// next sentence for the situation and hands back the text and voice keys; the encouragement
// voice above plays them, and the recording, through the signals below.
//
// Texts are UTF-16, keys UTF-8. Without the server flag "enableSysScenesVoiceover", loaded
// data or a task the chooser gives the empty text and no keys. All static; main thread only.
class EncourageData final
{
public:
    EncourageData() = delete;

    // The next key of each tag, in turn.
    class EncourageKeys final
    {
    public:
        EncourageKeys() = delete;
        // The next key containing `prefix` after the one chosen last for it, wrapping to the
        // first; -1 (and no change) when none contains it or the array is empty.
        static int FindNext(const std::vector<std::string>& keys, std::string_view prefix);
        // The first key containing keyBase; -1 for none or an empty array.
        static int FindByKeyBase(const std::vector<std::string>& keys, std::string_view keyBase);
    };

    struct State
    {
        // The voice-over frames of the encouragement task, and each frame's phrase (its voice key).
        std::vector<storyFrame> encourageAudioFrames;
        std::vector<std::string> encourageAudioKeys;
        // The tagged key of each sentence, and the sentence (same positions).
        std::vector<std::string> encourageTextsKeys;
        std::vector<std::u16string> encourageTexts;
        // Tag -> position of the key last chosen for it (EncourageKeys); kept when the data is
        // reset.
        std::map<std::string, int, std::less<>> prefLast;
        bool isLoaded = false;
    };
    static State state;

    // ---- events (main thread) ----
    // The encouragement recording to load onto the encouragement voice player (a path relative
    // to the data folder); raised when the data is set.
    static inline engine::Signal<const std::string&> recordingChosen;
    // The language changed: the voice player drops its recording (raised before the data is
    // forgotten).
    static inline engine::Signal<> dataReset;
    // Play these voice keys after playDelay seconds on the lesson scene (never raised without
    // keys); forceRemovePlayDelay is handed on as the routine's test mode.
    static inline engine::Signal<const std::vector<std::string>&, float, bool> playRequested;
    // Asks whether the next postroll is the lesson's last and not yet viewed; the lesson
    // navigation answers. False when nobody answers.
    static inline engine::Signal<bool&> lastPostrollAheadAsked;

    static bool IsLoaded() { return state.isLoaded; }
    // Takes texts, keys and frames from task `taskId` of the system lesson `l` (an animated
    // story with frames and images) and raises recordingChosen for its recording. Loaded at
    // once; the recording arrives later.
    static void SetAudioData(const Lesson& l, int taskId);
    // The language changed: raises dataReset, then frames and sentence keys are forgotten and
    // the data counts as not loaded.
    static void ResetAudioData();

    // The next sentence for the situation and its voice keys (into `keys`); isGirl may be
    // switched so that the voice exists (product edition only). Reads the progress of the
    // lesson in play. Done and reward panels.
    static std::u16string GetNextEncouragement(bool isSad, bool& isGirl, const TaskScreen* taskScript,
                                               std::vector<std::string>& keys);
    // Chooses, plays after playDelay seconds and returns the text to show (transition screen);
    // a task with its own encouragement text shows that.
    static std::u16string PlayNextEncouragement(bool isSad, bool& isGirl, const TaskScreen* taskScript,
                                                float playDelay);
    // Raises playRequested for the keys (nothing without keys).
    static void PlayNextEncouragement(const std::vector<std::string>& keys, float playDelay,
                                      bool forceRemovePlayDelay);
    // The encouragement recording of the running task of the lesson in play (relative to the
    // lesson's audio folder); "" without one.
    static std::string OwnRecordingOfCurrentTask();

    // Forgets everything, the turns included (tests).
    static void ResetForTests();
};

} // namespace pelluvia
