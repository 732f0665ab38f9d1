#pragma once

#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class StreamingAudioSourceInterop;
class TaskFillBlanks;
class TaskFillBlanksResult;
class TextViewer;

// The reading task ("fill_blanks" in the "text_reader" view): the task's text full screen in a
// paragraph viewer with its inline pictures and skeletal figures, where the child marks words
// and verses. With a voice-over, the word being spoken is lit from the task's voice-over
// timestamps (a short trail of the words of the last 0.55 s, on one paragraph) and the text
// scrolls along; a play/pause button at the bottom pauses it (the child's own marks come back)
// and plays it again. Done when the child has scrolled to the end of the text or the voice-over
// has played to its end. The result holds the scroll position and the marks, one entry per
// marked paragraph: "index:(first-last)(first-last)", word indices of the viewer.
//
// Sizes are scene units, times seconds (engine time). The viewer, the pictures, the skeletons and
// the button are children of the screen's object and die with it. Main thread only.
class TaskTextReaderScript final : public TaskScript
{
public:
    // One spoken word.
    struct VOTimeStamp
    {
        std::u16string word;
        float startTime = 0.0f;
        float endTime = 0.0f;
    };
    // One word of a text paragraph of the viewer.
    struct ParagraphWords
    {
        int pIdx = 0;
        // Lower case (culture-neutral).
        std::u16string word;
        int wIdx = 0;
    };
    // A lit word: the engine time it was lit and its word index.
    struct HightLightStamp
    {
        double time = 0.0;
        int idx = 0;
    };

    // How long a lit word stays lit after the next one, seconds.
    static constexpr float timestampsHighlightDelay = 0.55f;
    // The most of the screen height a picture in the text takes.
    static constexpr float pictureHeightShare = 0.375f;
    // The least contrast of the page's text on the page where the lesson leaves its colour unset,
    // and the deep warm brown it is deepened towards.
    static constexpr float bodyTextContrast = 7.0f;
    static constexpr engine::Color deepestText{0.16f, 0.11f, 0.07f, 1.0f};
    // Half the side of the arrow that shows the text goes on below the strip, at most (scene units).
    static constexpr float moreTextCueHalf = 24.0f;
    // "FFFF86".
    static constexpr engine::Color defaultHighlightColor{1.0f, 1.0f, 134.0f / 255.0f, 1.0f};

    void Start() override;
    void Update() override;
    // After the scroll's tweens: keeps the line cut by the bottom clip hidden whole.
    void LateUpdate() override;
    void RunTask(bool isRunPlayVoiceover = true) override;
    void SaveResult() override;
    // The automatic test's hand: it scrolls to the end of the text (as a child reading does),
    // then points at the forward button.
    bool AnimHelper() override;
    // Without a voice-over to read it, the page is the child's at once: marks allowed, no
    // play/pause button, as after the voice's end.
    void OnVoiceoverCannotPlay() override;
    void OnVOBtnClick();

    // Lights the word spoken at `time` (seconds of the voice-over) and drops lit words older than
    // timestampsHighlightDelay.
    void HighlightTimestampWord(float time);

    // The marks of the viewer's paragraphs as result entries ("2:(0-3)(7-7)").
    static std::vector<std::u16string> MarksOf(const TextViewer& viewer);
    // Scrolls to the result's position and marks its entries; entries or pieces that do not parse
    // are skipped.
    void ApplyResult(const TaskFillBlanksResult& stored);
    // "(\W|^)" + the word, trimmed, spaces as no-break spaces, lower case, its pattern characters
    // escaped, + "(\W|$)".
    static std::u16string WordPattern(std::u16string_view word);

    // The text width: the screen width less 16 padding x safeAspect^2.2.
    static float ContentWidth();
    // The shown size, in scene units, of a picture whose texture is `w` x `h` pixels: shrunk, never
    // grown, to the text width and to pictureHeightShare of the screen height, so that whatever
    // asset resolution was loaded, a picture below a heading and a short paragraph stands whole on
    // the first screen, above the voice button's strip.
    static engine::Vec2 PictureSize(float w, float h);

    TaskFillBlanks* task = nullptr;
    TextViewer* textViewer = nullptr;
    float contentBottomExtend = 0.0f;
    engine::Color timestampsHighlightColor = defaultHighlightColor;
    engine::Color bgColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color fontColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color markerColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool hasVoiceover = false;
    bool isBtnTimerSetted = false;
    std::vector<VOTimeStamp> timeStamps;
    std::vector<ParagraphWords> pWords;
    engine::Handle<ButtonS_UI> voBtn;
    std::vector<engine::Object*> textViewerItems;
    std::string additionalData;
    VOTimeStamp ts;
    int wIdx = 0;
    int prevPIdx = 0;
    std::vector<HightLightStamp> highlightStamps;
    ParagraphWords highlightStampPw;
    bool voIsPlaying = false;
    bool voIsPausing = false;
    // The bottom clip's height as ClipTextAbove set it (scene units); 0 while there is no clip.
    float clipHeight = 0.0f;
    engine::Handle<engine::Object> cutLineCover;
    // The arrow on the voice button's strip that shows while the text goes on below it; none
    // without the strip.
    engine::Handle<engine::Object> moreTextCue;
    // The scrolled content's world y, the clip's and the content's height when the cover was
    // last placed.
    std::optional<engine::Vec3> cutLineCheckedAt;

private:
    void SetAreas(std::vector<Task::Area>& areas);
    void OnPicturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures);
    void CreateTextViewer();
    // Hides the scrolled text in the bottom `band` of the screen (scene units).
    void ClipTextAbove(float band);
    // The arrow at the right end of the voice button's strip (its centre `y` and height, scene
    // units), shown by Update while the text goes on below; hidden at first.
    void AddMoreTextCue(float y, float stripHeight);
    // A quad of the page's colour, above the text, that HideCutLine places; hidden at first.
    void AddCutLineCover(const engine::Color& page);
    // Covers, up to its top, a text line that the bottom clip's edge would cut, so that no line
    // shows cut in half: the page follows the voice word by word, so no fixed edge falls
    // between lines.
    void HideCutLine();
    void CollectWords();
    void UpdateVoiceover(StreamingAudioSourceInterop& source);
    void DrawTrail(int pIdx, int toWord);
    void ClearAllSelections(bool tmp);
    void SetSelectionEnabled(bool selectable);
    void ApplyStoredResult();
    void SetButtonPlays(bool playing);
    void SubscribeVoiceEnd();
    StreamingAudioSourceInterop* VoiceSource() const;
};

} // namespace pelluvia
