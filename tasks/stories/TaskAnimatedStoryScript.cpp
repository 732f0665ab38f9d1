/*
 * Plays a story or a map on one canvas that is scaled and moved, frame by frame, in step with a
 * timeline. Start leads through areas, textures and figures, each step starting the next when its
 * load arrives, to PreSetTask, which groups the frames and decides where the story waits. RunTask
 * then starts Start_MovieCamera, the routine that drives framing, captions, pauses and finally
 * EndOfStory. Seeking and stepping go through RestartCamera, which stops that routine and starts
 * it again from another mega frame. The routines share curFrameIdx and curMegaFrameIdx as the
 * place reached and _PauseMoving as the flag that holds them.
 */
#include "tasks/stories/TaskAnimatedStoryScript.h"

#include "app/AppConfig.h"
#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/NeverSleep.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/TaskAnimatedStoryResult.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "scores/DiamondScorePanel.h"
#include "storage/Storage.h"
#include "storage/TextureUtils.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/stories/CountdownControl.h"
#include "tasks/toolkit/AnimStoryProgress.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tasks/toolkit/SpineTask.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/stories/Visibility.h"
#include "tasks/stories/VoiceOverDummy.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Drawable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/CharInfo.h"
#include "engine/text/Culture.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelluvia
{

namespace
{

// Null stands both for a frame without tags and for one whose first tag is empty; callers treat
// the two alike, as a frame that belongs to no group. The pointer leads into the frame, so it
// holds only while the frames stay where they are.
const std::string* FirstTag(const storyFrame& frame)
{
    return frame.frTags.empty() || frame.frTags.front().empty() ? nullptr : &frame.frTags.front();
}

bool Listed(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Voice-over start of the narration frame idx belongs to: walks back over frames whose second
// (or third) tag names frame idx's first tag.
float GetStartAudioTime(const std::vector<storyFrame>& frames, int idx)
{
    const std::string* tag = FirstTag(frames[static_cast<std::size_t>(idx)]);
    if (!tag) return -1.0f;
    float start = -1.0f;
    // Say frames 4 and 5 carry "b" as their second tag and frame 6 has it as its first. Asked for
    // frame 6, the walk takes the start of frame 5, then that of frame 4, stops at frame 3 and
    // returns frame 4's start. Without such a frame directly before idx the result is -1, which
    // callers read as "no narration of its own".
    for (int j = idx - 1; j >= 0; --j)
    {
        const auto& tags = frames[static_cast<std::size_t>(j)].frTags;
        const bool carries = (tags.size() >= 2 && tags[1] == *tag) || (tags.size() >= 3 && tags[2] == *tag);
        if (!carries) break;
        start = frames[static_cast<std::size_t>(j)].start_timestamp;
    }
    return start;
}

// The counterpart of GetStartAudioTime, walking forwards; here the second tag alone counts. If
// frame 2 is tagged "a" and frames 3 and 4, ending at 9 and 12.5, carry "a" second, the result is
// 12.5. It is -1 when the very next frame does not carry the tag.
float GetEndAudioTime(const std::vector<storyFrame>& frames, int idx)
{
    const std::string* tag = FirstTag(frames[static_cast<std::size_t>(idx)]);
    if (!tag) return -1.0f;
    float end = -1.0f;
    for (std::size_t j = static_cast<std::size_t>(idx) + 1; j < frames.size(); ++j)
    {
        const auto& tags = frames[j].frTags;
        if (tags.size() < 2 || tags[1] != *tag) break;
        end = frames[j].end_timestamp;
    }
    return end;
}

// A subtitle is cut at the text engine's punctuation marks (the space among them) and at line feeds.
bool IsCutMark(char16_t c)
{
    return TextUtils::IsPunctuationMark(c) || c == TextUtils::spaceNewLine;
}

bool IsWordChar(char16_t c)
{
    return c == u'_' || engine::CharInfo::IsLetterOrDigit(c);
}

// w occurs in word as a whole word.
bool HoldsWord(const std::u16string& word, const std::u16string& w)
{
    if (w.empty()) return false;
    // The search moves on by one character after a rejected place. For "he" in "the-he" the hit at
    // 1 fails because a letter stands before it; the one at 4, after the hyphen, is accepted.
    for (std::size_t at = word.find(w); at != std::u16string::npos; at = word.find(w, at + 1))
    {
        const bool left = at == 0 || !IsWordChar(word[at - 1]);
        const bool right = at + w.size() >= word.size() || !IsWordChar(word[at + w.size()]);
        if (left && right) return true;
    }
    return false;
}

} // namespace

// Joins neighbouring frames with the same first tag into one mega frame; an untagged frame stands
// alone. Tags a, a, none, b give mega frames over frames 0-1, 2 and 3. The source frames are
// changed as well: their pauseAtEnd is set or cleared here, because the camera routine reads it
// from them and not from the mega frames.
std::vector<storyFrame> TaskAnimatedStoryScript::CreateMegaFrames(std::vector<storyFrame>& frames,
                                                                  const std::vector<int>& framesWithClickAnim)
{
    std::vector<storyFrame> mega;
    const int count = static_cast<int>(frames.size());
    const std::string* groupTag = nullptr;
    for (int i = 0; i < count; ++i)
    {
        storyFrame& frame = frames[static_cast<std::size_t>(i)];
        const bool last = i == count - 1;
        const std::string* tag = FirstTag(frame);
        if (!tag)
        {
            // A listed frame gains a pause only if another follows: after the last one the story
            // ends by itself and has nothing to wait for.
            if (!last && Listed(framesWithClickAnim, i)) frame.pauseAtEnd = true;
            mega.push_back(frame);
            mega.back().startFrIdx = mega.back().endFrIdx = i;
            // Forgetting the tag here keeps groups contiguous: a, none, a makes three mega frames,
            // not two.
            groupTag = nullptr;
            continue;
        }
        const storyFrame* next = last ? nullptr : &frames[static_cast<std::size_t>(i + 1)];
        // Looks one frame ahead, so that the end values, the narration's end and the pause are
        // taken from the group's last member.
        const bool groupEnds = last || !FirstTag(*next) || *FirstTag(*next) != *tag;
        if (!groupTag || *groupTag != *tag)
        {
            groupTag = tag;
            mega.push_back(frame);
            mega.back().startFrIdx = i;
            mega.back().endFrIdx = i;
            mega.back().macroStartAudioTime = GetStartAudioTime(frames, i);
        }
        else
        {
            storyFrame& m = mega.back();
            // The mega frame began as a copy of the group's first member, so start size, position
            // and time are right already; only the end has to be replaced.
            if (groupEnds)
            {
                m.end_size = frame.end_size;
                m.end_position = frame.end_position;
                m.end_timestamp = frame.end_timestamp;
            }
            m.phraseText += u" ";
            m.phraseText += frame.phraseText;
        }
        storyFrame& m = mega.back();
        if (groupEnds)
        {
            m.endFrIdx = i;
            if (!last && Listed(framesWithClickAnim, i)) frame.pauseAtEnd = true;
        }
        else
            frame.pauseAtEnd = false;
        // Overwritten on each member, so the last one decides. The members before it had their
        // flag cleared above, which keeps the story from stopping in the middle of a group.
        m.pauseAtEnd = frame.pauseAtEnd;
        if (groupEnds) m.macroEndAudioTime = GetEndAudioTime(frames, i);
    }
    return mega;
}

// Cuts a long caption into pieces of about 2a characters, where a is 35, 30, 25 and 20 in up to
// four passes. Each pass starts again from the whole text. A pass that leaves too short a
// remainder asks for the next, narrower one; the outcome of the fourth stands as it is. A text of
// 70 characters or fewer comes back as one piece, an empty one as no piece.
std::vector<std::u16string> TaskAnimatedStoryScript::SplitSubtitle(const std::u16string& text)
{
    std::vector<std::u16string> pieces;
    for (int pass = 0, a = 35; pass < 4; ++pass, a -= 5)
    {
        pieces.clear();
        std::u16string rest = text;
        const int target = 2 * a;
        // For a = 35 the target is 70 and the cut is looked for between 63 and 87, further out
        // than in, so that a piece may run a little over rather than end early.
        const int ws = 2 * a - static_cast<int>(0.2 * a);
        const int we = 2 * a + static_cast<int>(0.5 * a);
        bool retry = false;
        while (static_cast<int>(rest.size()) > target)
        {
            // Kept within the text: with 80 characters left the window ends at index 79 instead of
            // 87. The search below does not take position e itself.
            const int e = std::min(we, static_cast<int>(rest.size()) - 1);
            const int mid = ws + (e - ws) / 2;
            int split = -1;
            // Searches outwards from the window's middle, the earlier side first at equal
            // distance. With the middle at 75, marks at 73 and 77 give 73, while marks at 72 and
            // 77 give 77.
            for (int d = 0; ws + d <= e || mid - d >= ws; ++d)
            {
                if (mid - d >= ws && mid - d < e && IsCutMark(rest[static_cast<std::size_t>(mid - d)]))
                {
                    split = mid - d;
                    break;
                }
                if (d > 0 && mid + d < e && IsCutMark(rest[static_cast<std::size_t>(mid + d)]))
                {
                    split = mid + d;
                    break;
                }
                if (mid - d < ws && mid + d >= e) break;
            }
            if (split < 0)
            {
                // No mark in the window: the cut goes to the first space from the target on,
                // however far that is. When there is none either, the loop ends and the rest
                // becomes the last piece uncut.
                const std::size_t space = rest.find(u' ', static_cast<std::size_t>(target));
                split = space == std::u16string::npos ? -1 : static_cast<int>(space);
            }
            if (split < 0) break;
            std::u16string piece =
                split < 1 ? std::u16string() : rest.substr(0, static_cast<std::size_t>(split));
            if (split == static_cast<int>(rest.size()) - 1)
                rest.clear();
            else
            {
                // The character at the cut goes into neither piece. When fewer than 12 characters
                // would remain after it, the whole rest is kept together instead: 80 characters
                // cut at 70 would leave 9, so they stay one piece of 80.
                std::u16string after = rest.substr(static_cast<std::size_t>(split) + 1);
                if (after.size() < 12 || piece.empty())
                {
                    piece = rest;
                    rest.clear();
                }
                else
                {
                    rest = std::move(after);
                    // With a = 35 the limit is 33.25, so a remainder of 33 characters or fewer
                    // asks for another pass with shorter pieces, which spreads the text more
                    // evenly.
                    if (static_cast<float>(rest.size()) < 0.95f * static_cast<float>(a)) retry = true;
                }
            }
            if (!piece.empty()) pieces.push_back(std::move(piece));
        }
        if (!rest.empty()) pieces.push_back(rest);
        if (!retry) break;
    }
    return pieces;
}

// Tells which piece to show when `word` is spoken, searching from piece `from` onwards and never
// back, so a word that occurred earlier cannot return the caption to an old piece. An unknown word
// leaves the index as it was.
int TaskAnimatedStoryScript::FindSpokenPiece(const std::vector<std::u16string>& pieces, int from,
                                             std::u16string_view word)
{
    std::u16string w = TextUtils::Trim(word);
    std::replace(w.begin(), w.end(), TextUtils::spaceChar, TextUtils::spaceNoBreake);
    w = engine::Culture::ToLower(w);
    for (std::size_t p = static_cast<std::size_t>(std::max(from, 0)); p < pieces.size(); ++p)
    {
        const std::vector<std::u16string> words =
            TextUtils::Split(engine::Culture::ToLower(pieces[p]), TextUtils::spaceChars, false);
        const auto hit = std::find_if(words.begin(), words.end(),
                                      [&](const std::u16string& each) { return HoldsWord(each, w); });
        if (hit == words.end()) continue;
        // The last word of a piece already calls for the next one. With "The fox ran" and "over
        // the hill", "fox" gives 0 and "ran" gives 1. For the last word of the last piece the
        // result is one past the end, which the caller has to clamp.
        return static_cast<int>(hit + 1 == words.end() ? p + 1 : p);
    }
    return from;
}

CrystalScrt* TaskAnimatedStoryScript::PauseCrystal() const
{
    return pauseCrystalScrt.Get();
}

AnimStoryProgress* TaskAnimatedStoryScript::Progress() const
{
    return animStoryProgress.Get();
}

VoiceOverDummy* TaskAnimatedStoryScript::Timeline() const
{
    return voiceOverDummy.Get();
}

// The timeline is added at awake, so that it is there before the camera routine runs: without one,
// that routine's timed waits end at once and the story would rush through its frames.
void TaskAnimatedStoryScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    voiceOverDummy = &GetObject().AddComponent<VoiceOverDummy>();
}

void TaskAnimatedStoryScript::Start()
{
    if (!InitCurrentTask()) return;
    ListenToClicks();
    // A box as large as the window lets a press beside the pictures meet something too; Update
    // takes such a hit for a tap on the story.
    if (AppConfig::isClickableBgInAnimStory)
    {
        engine::Object& bg = GetWorld().CreateObject("img_bg", &GetObject());
        bg.AddComponent<engine::BoxCollider2D>().size = {PelluviaController::ScreenWidth,
                                                         PelluviaController::ScreenHeight};
    }
    // A task of another type gives null here, and OnStart then builds nothing.
    OnStart(dynamic_cast<TaskAnimatedStory*>(CurrentTask()));
}

void TaskAnimatedStoryScript::ListenToClicks()
{
    Visibility::OnClickVisibility.Subscribe(*this,
                                            [this](int idx)
                                            {
                                                // The tapped object shows its own reaction first;
                                                // only then may the same tap end the pause the story
                                                // is waiting in.
                                                OnClickVisibility(idx);
                                                EndPauseOnFigureTap(idx);
                                            });
}

void TaskAnimatedStoryScript::OnStart(TaskAnimatedStory* model)
{
    task = model;
    if (!task) return;
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

// Keeps the header and removes the work areas, since the story draws on a canvas of its own.
// Header height, both header positions and the caption colour are settled here, before InitObjs:
// the framing computed later reads the header's lower edge, and captions are drawn in this colour.
void TaskAnimatedStoryScript::SetAreas(std::vector<Task::Area>& areas)
{
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    engine::Object* header = nullptr;
    bool takeBubbleColour = false;
    engine::Color bandColor{0.0f, 0.0f, 0.0f, 0.0f};
    for (Task::Area& area : areas)
    {
        auto* obj = static_cast<engine::Object*>(area.oArea);
        if (!obj) continue;
        if (area.name == "bubble")
        {
            header = obj;
            const auto* box = obj->GetComponent<engine::BoxCollider>();
            // Without a box the height comes from the area's rectangle, in percent of the window's
            // height: 20 in a window 1000 high gives 200.
            headerAreaHeight = box ? box->size.y : area.rect.height / 100.0f * h;
            // Positions are those of the header's middle. In a window 1000 high, with a header of
            // 200 and a padding of 10, it hides at 610, its lower edge 10 above the window; shown
            // at the top edge it stands at 400.
            hiddenHeaderAreaYpos = p + h / 2.0f + headerAreaHeight / 2.0f;
            // A map's header, like the other task screens' titles, stands below the answer-stars
            // row, clear of the counters over the top edge; a story's caption band keeps to the top edge.
            const float belowStars =
                !task->isAnimatedStory && PelluviaController::IsNewNavi ? 1.3f * AnswerAreaHeight() : 0.0f;
            shownHeaderAreaYpos = h / 2.0f - headerAreaHeight / 2.0f - belowStars;
            const engine::Color c = area.fontColor;
            bandColor = area.bgColor;
            // All four components at zero mean that the map gave no font colour; the bubble's own
            // is then taken further down, once the bubble is known.
            if (!task->isAnimatedStory) takeBubbleColour = c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0;
            if (!task->isAnimatedStory && !takeBubbleColour) defaultTitleTextColor = c;
        }
        else if (area.name == "work" || area.name == "work2")
        {
            TaskUtils::DestroyTrf(obj);
            // Cleared together with the object, so that the area does not keep a pointer to
            // something destroyed.
            area.oArea = nullptr;
        }
    }
    // Only a header kept here fills bgHeaderArea. Otherwise that handle stays empty, captions are
    // not drawn, and the framing may use the window up to its top edge.
    if (header && task->isHeaderArea)
    {
        bgHeaderArea = header;
        phrTextObjBubble = TitleBubble();
        if (BubbleUI_Script* bubble = phrTextObjBubble.Get())
        {
            // Without a font colour of its own a map keeps its bubble's, which is legible on the
            // light bubble, where white would not be.
            if (takeBubbleColour) defaultTitleTextColor = bubble->TextColor();
            // Stories write white captions; on a light band they take a deep warm brown.
            if (task->isAnimatedStory)
            {
                // The band's own colour, as the kit painted it, when the area gives none.
                auto* band = bubble->GetObject().GetComponentInChildren<engine::SpriteRenderer>();
                // Three steps that depend on their order: the colour really painted is read first,
                // a faint one is then replaced, and the caption colour is chosen last, against the
                // band as it will be seen.
                if (ColorUtils::IsClear(bandColor) && band) bandColor = band->color;
                // A faint band shows whatever scene lies behind it, light or dark: it is made
                // the stories' warm dark band, on which the white caption always reads.
                const engine::Color shown = BandFor(bandColor);
                if (band && !(shown == bandColor)) band->color = shown;
                bandColor = shown;
                defaultTitleTextColor = CaptionColorOn(bandColor);
            }
            bubble->SetTextColor(defaultTitleTextColor);
            bubble->SetTextToCenter();
            // The band shows with the first caption.
            ShowCaptionBand(!bubble->GetTitleText().empty());
        }
    }
    else if (header)
        TaskUtils::DestroyTrf(header);
    InitObjs();
}

// Leaves a clear colour alone, as it means "none given", and also one with an alpha of 0.6 or
// more. Anything fainter, such as 0.3, becomes storyBandColor. CaptionColorOn uses the same limit,
// so the two have to be changed together.
engine::Color TaskAnimatedStoryScript::BandFor(engine::Color bandColor)
{
    if (ColorUtils::IsClear(bandColor) || bandColor.a >= 0.6f) return bandColor;
    return storyBandColor;
}

// Mixes the band with the page behind it and takes white or the dark caption colour, whichever
// contrasts more with the mixture. A black band with alpha 0.7 shows as a grey of about 0.3 over
// the light page, which gives white; equal contrast gives white as well.
engine::Color TaskAnimatedStoryScript::CaptionColorOn(engine::Color bandColor)
{
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // Without a colour of its own the band is the kit's light one.
    const engine::Color c =
        ColorUtils::IsClear(bandColor) ? engine::Color{1.0f, 1.0f, 1.0f, 0.7f} : bandColor;
    // The band as it shows over the light page of a story.
    const engine::Color page = ColorUtils::HexToColor("FCF9F2");
    const engine::Color band{c.r * c.a + page.r * (1.0f - c.a), c.g * c.a + page.g * (1.0f - c.a),
                             c.b * c.a + page.b * (1.0f - c.a), 1.0f};
    // A faint band shows the scene more than its own colour: the story's white stays.
    if (c.a < 0.6f) return white;
    return ColorUtils::ContrastRatio(white, band) >= ColorUtils::ContrastRatio(darkCaptionColor, band)
               ? white
               : darkCaptionColor;
}

// Makes the progress bar, if the task wants one, and requests the pictures. Without a progress
// area animStoryProgress stays empty, which is why each use of it is checked. Nothing after the
// request may rely on the pictures; the work goes on in TexturesLoaded.
void TaskAnimatedStoryScript::InitObjs()
{
    endPlay = false;
    hideTimelineByTimeout = Settings::HasFlag("hideTimelineByTimeout");
    if (task->isProgressArea)
    {
        AnimStoryProgress* bar = AnimStoryProgress::CreateInstance(GetObject(), !AppConfig::isSubtitleBtn);
        animStoryProgress = bar;
        bar->isDimondsShow = true;
        bar->isStarShow = true;
        bar->SubscribeOnProgress(*this, [this](float pct, int idx, bool isDrag)
                                 { SeekByProgressPct(pct, idx, isDrag); });
        // The bar tells its state at once; only the child's taps count as caption clicks.
        subscribingCaption = true;
        bar->SubscribeOnOnCCBtnUnderline(*this,
                                         [this](bool value)
                                         {
                                             EnableSubTitles(value);
                                             if (!subscribingCaption) OnCaptionToggled();
                                         });
        subscribingCaption = false;
    }
    std::vector<std::string> paths;
    // A figure's picture gets an empty path rather than none, so that the textures come back with
    // the same indexes as storyImages.
    for (const storyImage& image : task->storyImages)
        paths.push_back(image.storySpine ? std::string() : image.imagePath);
    // The callback holds a handle, not `this`: the child may leave the screen before the files
    // arrive.
    const engine::Handle<TaskAnimatedStoryScript> self(this);
    Storage::GetTextures(std::move(paths),
                         [self](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             if (TaskAnimatedStoryScript* screen = self.Get())
                                 screen->TexturesLoaded(std::move(textures));
                         });
}

// Lays a tap surface behind the whole story, so that a press where no clickable object stands
// still counts as a tap on the story.
void TaskAnimatedStoryScript::AddStoryTapBox(engine::Object& canvas, const TaskAnimatedStory& story)
{
    // Pictures lie at half their depth in front of the canvas: the box lies behind the farthest.
    float farthest = 0.0f;
    for (const storyImage& image : story.storyImages)
        farthest = std::max(farthest, -image.position.z / 2);
    engine::Object& tapBox = GetWorld().CreateObject("img_story", &canvas);
    // A picture with z -8 lies at depth 4, so the box goes to 5. When no picture lies behind the
    // canvas the box stands at 1.
    tapBox.SetLocalPosition({0.0f, 0.0f, farthest + 1.0f});
    // Three times the canvas each way, so that presses on the free bands beside the scene are
    // caught as well.
    tapBox.AddComponent<engine::BoxCollider2D>().size = story.bg_size * 3.0f;
}

// Builds a quad for each story image, in document order, and then goes on to the figures, or to
// PreSetTask when there are none. images[i] has to stay the object of storyImages[i], for taps,
// growth and skeletons are all matched by that index.
void TaskAnimatedStoryScript::TexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    if (!task) return;
    engine::World& world = GetWorld();
    engine::Object& canvas = world.CreateObject("BackGrdObj", &GetObject());
    task->bg_position.z = 30.0f;
    canvas.SetLocalPosition({task->bg_position.x, task->bg_position.y, 30.0f});
    taskBgImageObj = &canvas;
    images.clear();
    lstSpines.clear();
    AddStoryTapBox(canvas, *task);
    for (std::size_t i = 0; i < task->storyImages.size(); ++i)
    {
        storyImage& image = task->storyImages[i];
        // A missing texture is replaced by the one-pixel one, so that the object, its tap box and
        // its place in the list exist all the same.
        const std::shared_ptr<engine::Texture> texture =
            i < textures.size() && textures[i] ? textures[i] : Storage::OnePixel(true);
        engine::Object* quad = TaskUtils::CreateSpriteQuad(texture, {image.size.x, image.size.y});
        if (!quad)
        {
            // An empty handle holds the place; leaving it out would shift the index of each later
            // picture.
            images.emplace_back();
            continue;
        }
        quad->SetName("img_" + std::to_string(i));
        quad->SetParent(&canvas, false);
        // Only a clickable picture or text takes taps (below), so that a picture in front never
        // takes the taps of what lies behind it.
        auto& box = quad->AddComponent<engine::BoxCollider2D>();
        box.size = {image.size.x, image.size.y};
        box.SetEnabled(false);
        images.emplace_back(quad);
        if (image.storySpine)
        {
            // Set before the copy is taken: SetSpineGO uses the copy's idImage to find the picture
            // a skeleton belongs to.
            image.storySpine->idImage = static_cast<int>(i);
            lstSpines.push_back(*image.storySpine);
        }
        if (!image.textContent.empty())
        {
            // A text without a picture hides only the quad's drawing. The quad itself remains, as
            // parent of the text and holder of the tap box.
            if (texture->Width() <= 1)
                if (auto* drawable = quad->GetComponent<engine::Drawable>()) drawable->SetEnabled(false);
            // Drawn here is a text that is no input field and whose data is empty or holds a '*'.
            // Others keep their quad and their disabled box.
            if (!image.textInput && (image.data.empty() || image.data.find('*') != std::string::npos))
            {
                box.SetEnabled(image.isClickable);
                if (image.isVisible)
                    if (IPelText* text = UTextCreate::CreateUiTextGO(quad, "TextField", false))
                    {
                        // The text grows by its box and font sizes: its object's scale is the
                        // fitted font size's, which a scale set here would replace.
                        const float grow = TextGrowth(image);
                        const engine::Vec2 grownBox{image.size.x * grow, image.size.y * grow};
                        AddTextPlate(*quad, image, grownBox);
                        text->SetColor(ColorUtils::HexToColor(image.textColorHex, "story text"));
                        text->SetAlignment(static_cast<int>(engine::TextAlignment::MiddleCenter));
                        text->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
                        text->FontSize(45 * grow, 5 * grow);
                        text->SetTextContainerSize(grownBox);
                        text->SetText(std::u16string_view(image.textContent));
                    }
            }
        }
        if (!image.objVisibilites.empty())
            quad->AddComponent<Visibility>().storyItemIdx = static_cast<int>(i);
        // Clickable by itself, not through a box of a figure: it gets its own tap box and makes
        // the whole story tappable, which later keeps the bars shown and lets a figure's tap end a
        // pause.
        if (image.bboxSpineId == -1 && image.isClickable)
        {
            if (!quad->GetComponent<Visibility>())
                quad->AddComponent<Visibility>().storyItemIdx = static_cast<int>(i);
            box.SetEnabled(true);
            isCamClickable = true;
        }
    }
    // Needs the complete list, since a figure's growth depends on its neighbours, and has to come
    // before PreSetTask, whose framing reads the growths.
    GrowFigures();
    AddBackdropEdges(canvas, *task, textures);
    // PreSetTask and the camera read the first and the last frame without asking, so a story
    // without frames is left here.
    if (task->FramesData.empty())
    {
        Dbg::LogWarning("No taskFramesData!, quiting");
        Quit();
        return;
    }
    if (lstSpines.empty())
    {
        PreSetTask();
        return;
    }
    SpineTask& loader = GetObject().AddComponent<SpineTask>();
    spineTask = &loader;
    loader.taskStoryImages = task->storyImages;
    // The figures stand in the canvas, which the camera fits to the window: sized by a tall
    // window's height as well, they would be drawn larger than their boxes and cut at the
    // canvas's edge. The window's shorter side is the height a wide window lays them out by.
    loader.referenceSpan = std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight);
    const std::shared_ptr<engine::Texture>& lastTexture = textures.empty() ? nullptr : textures.back();
    // The loader is given the size of the last texture in the list, or 1 x 1 when that one is
    // missing or only a pixel wide.
    const engine::Vec2 lastSize = lastTexture && lastTexture->Width() > 1
                                      ? engine::Vec2{static_cast<float>(lastTexture->Width()),
                                                     static_cast<float>(lastTexture->Height())}
                                      : engine::Vec2{1.0f, 1.0f};
    const engine::Handle<TaskAnimatedStoryScript> self(this);
    loader.LoadSpineSkeletons(
        lstSpines, task->animGroups, task->animBindings, lastSize,
        [self](std::vector<engine::Object*> objects, std::vector<SpineLoader::cSkeleton>)
        {
            if (TaskAnimatedStoryScript* screen = self.Get()) screen->SetSpineGO(std::move(objects));
        });
}

// Continues the backdrop beyond the canvas by stretching its border pixels, so that a window of
// another shape shows the scene's own colours beside it. Does nothing when no picture covers the
// canvas.
void TaskAnimatedStoryScript::AddBackdropEdges(engine::Object& canvas, const TaskAnimatedStory& story,
                                               const std::vector<std::shared_ptr<engine::Texture>>& textures)
{
    const engine::Vec2 bg = story.bg_size;
    // Within a hundredth of the canvas counts as covering it (pictures placed in whole units).
    const float slackX = 0.01f * bg.x;
    const float slackY = 0.01f * bg.y;
    int backdrop = -1;
    for (std::size_t i = 0; i < story.storyImages.size() && i < textures.size(); ++i)
    {
        const storyImage& image = story.storyImages[i];
        const std::shared_ptr<engine::Texture>& texture = textures[i];
        // Only a real, visible picture can be the backdrop: a figure, a text or a one-pixel
        // texture would be stretched into meaningless strips.
        if (!texture || texture->Width() <= 1 || texture->Height() <= 1 || image.storySpine ||
            !image.textContent.empty() || !image.isVisible)
            continue;
        // On a canvas 1000 wide the slack is 10: a picture from x 8 to 993 still counts as
        // covering the width, one that ends at 985 does not.
        const bool covers = image.position.x <= slackX && image.position.y <= slackY &&
                            image.position.x + image.size.x >= bg.x - slackX &&
                            image.position.y + image.size.y >= bg.y - slackY;
        // Of several covering pictures the one with the smallest z wins. Pictures are placed at -z
        // / 2, so that is the one farthest back; at equal z the first in the document stays.
        if (covers && (backdrop < 0 ||
                       image.position.z < story.storyImages[static_cast<std::size_t>(backdrop)].position.z))
            backdrop = static_cast<int>(i);
    }
    if (backdrop < 0) return;
    const storyImage& image = story.storyImages[static_cast<std::size_t>(backdrop)];
    const std::shared_ptr<engine::Texture>& texture = textures[static_cast<std::size_t>(backdrop)];
    const float tw = static_cast<float>(texture->Width());
    const float th = static_cast<float>(texture->Height());
    // The picture's rectangle on the canvas, from the canvas's centre, y up.
    const float left = image.position.x - bg.x / 2;
    const float right = left + image.size.x;
    // Document positions run downwards from the canvas's top. On a canvas 600 high, a picture at y
    // 0 and 600 high has its top at 300 and its bottom at -300.
    const float top = bg.y / 2 - image.position.y;
    const float bottom = top - image.size.y;
    // Far enough for a window several times as tall (or wide) as the canvas is shown.
    const float reach = 4.0f * std::max(bg.x, bg.y);
    // Nearer than the masks (z 10 of the task object, the canvas at 30), behind the controls.
    const float depth = viewportMaskZ - 1.0f - canvas.LocalPosition().z;
    // `pixels` is cut from the texture, its y counted from the bottom row, so row th - 1 is the
    // top one and is stretched upwards. `centre` and `size` are in canvas units.
    struct Edge
    {
        engine::Rect pixels;
        engine::Vec2 centre;
        engine::Vec2 size;
    };
    // The four sides, then the four corners (a canvas framed smaller than the window both ways,
    // as a map beside its keyboard, leaves them free too), each a corner pixel.
    const Edge edges[8] = {
        {{0.0f, th - 1.0f, tw, 1.0f}, {(left + right) / 2, top + reach / 2}, {image.size.x, reach}},
        {{0.0f, 0.0f, tw, 1.0f}, {(left + right) / 2, bottom - reach / 2}, {image.size.x, reach}},
        {{0.0f, 0.0f, 1.0f, th}, {left - reach / 2, (top + bottom) / 2}, {reach, image.size.y}},
        {{tw - 1.0f, 0.0f, 1.0f, th}, {right + reach / 2, (top + bottom) / 2}, {reach, image.size.y}},
        {{0.0f, th - 1.0f, 1.0f, 1.0f}, {left - reach / 2, top + reach / 2}, {reach, reach}},
        {{tw - 1.0f, th - 1.0f, 1.0f, 1.0f}, {right + reach / 2, top + reach / 2}, {reach, reach}},
        {{0.0f, 0.0f, 1.0f, 1.0f}, {left - reach / 2, bottom - reach / 2}, {reach, reach}},
        {{tw - 1.0f, 0.0f, 1.0f, 1.0f}, {right + reach / 2, bottom - reach / 2}, {reach, reach}},
    };
    engine::World& world = canvas.GetWorld();
    for (const Edge& edge : edges)
    {
        engine::Object& strip = world.CreateObject("BackdropEdge", &canvas);
        auto& renderer = strip.AddComponent<engine::SpriteRenderer>();
        // The strips share the backdrop's texture, each with a sprite of its own that shows one
        // row, column or corner pixel, enlarged to `size`.
        renderer.SetSprite(std::make_shared<engine::Sprite>(texture, edge.pixels));
        renderer.drawMode = engine::SpriteDrawMode::Sliced;
        renderer.size = edge.size;
        strip.SetLocalPosition({edge.centre.x, edge.centre.y, depth});
    }
}

// Receives the skeletons in the order of lstSpines, puts each in place of its picture, prepares
// its crystals and joins tappable story objects to the boxes of the figures. It ends by calling
// PreSetTask, which has to see the crystals.
void TaskAnimatedStoryScript::SetSpineGO(std::vector<engine::Object*> objects)
{
    // An empty list means that the load failed as a whole, and the screen is left. A null entry
    // among others is only skipped.
    if (objects.empty())
    {
        engine::Log::Error("Spine Skeleton is null");
        Quit();
        return;
    }
    engine::Object* canvas = taskBgImageObj.Get();
    skeletonObjs.clear();
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        engine::Object* skeleton = objects[i];
        // Null entries are stored too: animationsIdMap holds indexes into this list, and a gap
        // closed here would give figures each other's animations.
        skeletonObjs.emplace_back(skeleton);
        if (!skeleton || i >= lstSpines.size()) continue;
        const int idImage = lstSpines[i].idImage;
        engine::Object* picture = idImage >= 0 && idImage < static_cast<int>(images.size())
                                      ? images[static_cast<std::size_t>(idImage)].Get()
                                      : nullptr;
        float depth = -10.0f;
        if (picture)
        {
            // The skeleton stands in for the picture.
            depth = 0.0f;
            skeleton->SetParent(picture, false);
            if (auto* drawable = picture->GetComponent<engine::Drawable>()) drawable->SetEnabled(false);
        }
        else if (canvas)
            skeleton->SetParent(canvas, false);
        const SpineAnimControl* control = skeleton->GetComponent<SpineAnimControl>();
        const engine::Vec2 centre = control ? control->canvasCentre : engine::Vec2{0.0f};
        // Moved back by its own centre, so that the figure's middle, not its origin, lies on the
        // middle of the picture or canvas.
        skeleton->SetLocalPosition({-centre.x, -centre.y, depth});
        const float scale = skeleton->LocalScale().x != 0.0f ? skeleton->LocalScale().x : 1.0f;
        for (CrystalScrt* crystal : skeleton->GetComponentsInChildren<CrystalScrt>(true))
        {
            // Cancels the skeleton's scale: in a figure scaled 0.5 the crystal gets 2 and keeps
            // its size. The value is also kept as defaultScale, from which SizeCrystals starts
            // each time.
            crystal->GetObject().SetLocalScale({1.0f / scale, 1.0f / scale, 1.0f / scale});
            crystal->defaultScale = 1.0f / scale;
            crystal->SetCrystalScore(crystalScore);
            crystal->SubscribeOnCristalClick([this](int score, float x, int idx)
                                             { OnClickScCrystal(score, x, idx); });
        }
    }
    isSpines = true;
    // Story objects that name a bounding box of a figure are tapped through that box. The figure
    // is the one whose skeleton id is the object's skeleton number; lessons that count their
    // skeletons instead (the number as an index among them) find theirs next.
    const auto areaOf = [this](std::size_t figureIdx, const std::string& boxName) -> engine::Object*
    {
        engine::Object* picture = figureIdx < images.size() ? images[figureIdx].Get() : nullptr;
        engine::Object* skeleton =
            picture && !picture->Children().empty() ? picture->Children().front().get() : nullptr;
        return skeleton ? skeleton->FindChild(boxName) : nullptr;
    };
    for (std::size_t i = 0; i < task->storyImages.size(); ++i)
    {
        const storyImage& image = task->storyImages[i];
        if (image.bboxName.empty()) continue;
        // Candidates in order of preference: first the figures whose id is the number asked for,
        // then the figure at that index. With ids 7 and 9 and the number 1, no id fits and index 1
        // leads to figure 9.
        std::vector<std::size_t> figures;
        for (std::size_t j = 0; j < task->storyImages.size(); ++j)
            if (task->storyImages[j].storySpine && task->storyImages[j].storySpine->id == image.bboxSpineId)
                figures.push_back(j);
        const bool named = !figures.empty();
        if (image.bboxSpineId >= 0 && image.bboxSpineId < static_cast<int>(lstSpines.size()))
            figures.push_back(
                static_cast<std::size_t>(lstSpines[static_cast<std::size_t>(image.bboxSpineId)].idImage));
        engine::Object* area = nullptr;
        // The first candidate that really has a box of this name is taken, so a matching id
        // without the box still lets the index have its turn.
        for (const std::size_t j : figures)
            if ((area = areaOf(j, image.bboxName))) break;
        if (!area)
        {
            if (named)
                Dbg::LogDevWarning(
                    "No slot name found matching baunding box name, when creating bb they match in Spine!",
                    "slotName != bb name", "SetSpineGO", true);
            continue;
        }
        // An area keeps the first Visibility it gets: when two story objects name the same box, a
        // tap on it belongs to the earlier one.
        if (!area->GetComponent<Visibility>())
            area->AddComponent<Visibility>().storyItemIdx = static_cast<int>(i);
        // The object's own box is switched off, since from here on its tap comes through the
        // figure's box.
        if (engine::Object* own = i < images.size() ? images[i].Get() : nullptr)
            if (auto* box = own->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    }
    PreSetTask();
}

// Lists the frames at whose end a crystal with a click animation is in sight or near it. Apart
// from the list it sets two flags: one such crystal anywhere makes the story tappable and lets the
// timeline, not the voice-over, run it, even if no frame comes near enough.
std::vector<int> TaskAnimatedStoryScript::GetFramesWithClickAnim()
{
    std::vector<int> frames;
    for (int f = 0; f < static_cast<int>(task->FramesData.size()); ++f)
        for (const auto& handle : skeletonObjs)
        {
            const engine::Object* skeleton = handle.Get();
            const CrystalScrt* crystal =
                skeleton ? skeleton->GetComponentInChildren<CrystalScrt>(true) : nullptr;
            if (!crystal || !crystal->isClickAnim) continue;
            // A figure with a click animation makes the story tappable, run by its timeline.
            isTimelineNotAudio = true;
            isCamClickable = true;
            engine::Vec3 lpos;
            const float scale = GetBgImageScaleAndPos(lpos, f, false);
            const engine::Vec3 at = crystal->GetObject().Position();
            // Where the crystal would stand on screen under frame f's end framing. This is right
            // only while the canvas still has scale 1, and PreSetTask asks before it applies the
            // first framing.
            const engine::Vec2 seen{scale * at.x + lpos.x, scale * at.y + lpos.y};
            // Measured from the window's middle: in a window 1000 wide a crystal less than 800
            // away counts, which includes some just outside the picture. One crystal is enough, so
            // the frame is listed once.
            if (std::hypot(seen.x, seen.y) < 0.8f * PelluviaController::ScreenWidth)
            {
                frames.push_back(f);
                break;
            }
        }
    return frames;
}

// Prepares what the camera routine needs. The order matters: the click frames decide the pauses,
// the mega frames carry them, and the lists of pause regions and crystal marks are read from the
// mega frames.
void TaskAnimatedStoryScript::PreSetTask()
{
    isShowTextByTime = !task->voiceoverTsDatas.empty();
    if (framesWithClickAmim.empty()) framesWithClickAmim = GetFramesWithClickAnim();
    megaFramesData = CreateMegaFrames(task->FramesData, framesWithClickAmim);
    megaFramesWithClickAmim.clear();
    // Several click frames within one group give one mark on the progress bar, and a frame outside
    // each mega frame gives none.
    for (const int f : framesWithClickAmim)
        if (const int m = GetMegaFrameIdxByFrIdx(f); m >= 0 && !Listed(megaFramesWithClickAmim, m))
            megaFramesWithClickAmim.push_back(m);
    pauseRegionsLst.clear();
    for (std::size_t m = 0; m < megaFramesData.size(); ++m)
        if (megaFramesData[m].pauseAtEnd) pauseRegionsLst.push_back(static_cast<int>(m));
    // A story that is waiting for taps keeps both bars in sight, so the timer in Update that hides
    // them is switched off through this flag.
    if (isCamClickable)
    {
        isAnimClicableAndFramePaused = true;
        task->isShowNaviPanelAlways = true;
        if (AnimStoryProgress* bar = animStoryProgress.Get()) bar->Show(AnimStoryProgress::ShowMode::up);
    }
    engine::Vec3 lpos;
    // The first viewport is set before the task shows, so that the scene does not appear at the
    // canvas's plain size first.
    const float scale = GetBgImageScaleAndPos(lpos, 0, true);
    ApplyFraming(scale, lpos);
    CreateExObjs();
    SetTask();
}

// Turns a frame's start or end viewport into a canvas scale and an offset from bg_position. With a
// window of 1000 x 600, a canvas of 2000 x 1200 and a viewport of 1000 x 600 at the top left, the
// scale is 1 and the offset (500, -300): the canvas's upper left quarter fills the window.
// ApplyFraming does not use the offset's z.
float TaskAnimatedStoryScript::GetBgImageScaleAndPos(engine::Vec3& lpos, int idx, bool isStart) const
{
    const storyFrame& frame = task->FramesData[static_cast<std::size_t>(idx)];
    const engine::Vec2 size = isStart ? frame.start_size : frame.end_size;
    const engine::Vec2 at = isStart ? frame.start_position : frame.end_position;
    // The smaller ratio shows the whole viewport; the other direction is left with free bands.
    const float scale = std::abs(
        std::min(PelluviaController::ScreenHeight / size.y, PelluviaController::ScreenWidth / size.x));
    // The viewport's position is its top-left corner on the canvas, y downwards.
    lpos = {-scale * (at.x + size.x / 2 - task->bg_size.x / 2),
            -scale * (task->bg_size.y / 2 - (at.y + size.y / 2)), -5.0f};
    float fitted = scale;
    FitFraming(size, at, fitted, lpos);
    return fitted;
}

// On a tall window the fitted viewport leaves much of the height empty; this enlarges the framing
// as far as the figures in the viewport stay within the room between header and bars. Wide
// windows, and viewports without figures, keep the scale and offset they came with.
void TaskAnimatedStoryScript::FitFraming(engine::Vec2 viewSize, engine::Vec2 viewAt, float& scale,
                                         engine::Vec3& lpos) const
{
    const float W = PelluviaController::ScreenWidth;
    // The conditions are written as "not greater than", so a NaN from a degenerate viewport is
    // turned away as well.
    if (!task || PelluviaController::ScreenHeight <= W || !(scale > 0.0f) || !(viewSize.y > 0.0f)) return;
    engine::Vec2 low, high;
    if (!FiguresBox(viewSize, viewAt, true, low, high)) return;
    const float p = PelluviaController::padding;
    const float roomTop = HeaderLowerEdge() - p;
    const float roomBottom = BarsTopY() + p;
    const engine::Vec2 room{W - 2.0f * p, roomTop - roomBottom};
    // A scene with a caption card keeps the viewport's middle in the window's middle: a figure
    // to one side would otherwise pull the scene sideways as it grows, and the card its author
    // set in the middle of the frame would stand off centre. Figures alone come closest.
    const float middle = viewAt.x + viewSize.x / 2.0f;
    // With the viewport's middle at 500 and figures from 300 to 600, a caption card makes the
    // width count as 400, twice the farther side, instead of 300.
    const float across =
        CaptionCardIn(viewSize, viewAt) ? 2.0f * std::max(middle - low.x, high.x - middle) : high.x - low.x;
    // The smallest of three limits: the viewport's height, the figures' width and the figures'
    // height. For a room of 580 x 700, a viewport of 1000 x 600 at scale 0.6 and figures of 400 x
    // 300, they are 1.94, 2.42 and 3.89, so the scale becomes 1.17.
    const float k = std::min(
        {room.y / (scale * viewSize.y), room.x / (scale * across), room.y / (scale * (high.y - low.y))});
    // Figures already reaching the room's sides keep the framing the camera gives.
    if (!(k > 1.0f)) return;
    // The offset is proportional to the scale, so multiplying it by the same factor keeps the
    // viewport's middle where it was. Only then are the figures moved into the room.
    scale *= k;
    lpos.x *= k;
    lpos.y *= k;
    MoveIntoRoom(low, high, roomTop, roomBottom, scale, lpos);
}

// The upper edge of whatever may stand at the bottom. The progress bar counts with its raised
// resting place even while it is lower, so the framing does not jump when the bars come and go.
float TaskAnimatedStoryScript::BarsTopY() const
{
    float top = PelluviaController::NaviBarTopYPos();
    if (const AnimStoryProgress* bar = animStoryProgress.Get())
        top = std::max(top, bar->RestingY(AnimStoryProgress::ShowMode::up));
    return top;
}

// Joins the boxes of the pictures that meet the viewport, in canvas units with y downwards, so
// low.y is the upper edge. With `whole` a picture counts in full as drawn, without it only the
// part inside the viewport. When nothing is met, false is returned and low and high are left
// alone.
bool TaskAnimatedStoryScript::FiguresBox(engine::Vec2 viewSize, engine::Vec2 viewAt, bool whole,
                                         engine::Vec2& low, engine::Vec2& high) const
{
    if (!task) return false;
    // An inverted box, so that the first picture sets all four edges. If it is still inverted at
    // the end, no picture was met.
    engine::Vec2 from{1e9f}, to{-1e9f};
    for (std::size_t i = 0; i < task->storyImages.size(); ++i)
    {
        const storyImage& image = task->storyImages[i];
        if (!DrawnOnCanvas(image)) continue;
        const engine::Vec2 at{image.position.x, image.position.y};
        engine::Vec2 a = glm::max(at, viewAt);
        engine::Vec2 b = glm::min(at + image.size, viewAt + viewSize);
        // A picture that only touches the viewport's edge shares no area with it and does not
        // count.
        if (b.x <= a.x || b.y <= a.y) continue;
        // Counted as drawn now: the growth of the window the pictures were last grown for.
        if (whole) DrawnBox(image, i < figureGrowths.size() ? figureGrowths[i] : 1.0f, a, b);
        from = glm::min(from, a);
        to = glm::max(to, b);
    }
    if (to.x <= from.x || to.y <= from.y) return false;
    low = from;
    high = to;
    return true;
}

// Shifts the framing by as little as brings the box inside the paddings and the room. With the
// window's left side at -300 and a padding of 10, a box beginning at -320 moves right by 30. When
// both sides stick out, the left and the top are the ones put right.
void TaskAnimatedStoryScript::MoveIntoRoom(engine::Vec2 low, engine::Vec2 high, float roomTop,
                                           float roomBottom, float scale, engine::Vec3& lpos) const
{
    if (!task) return;
    const engine::Vec2 canvas = task->bg_size;
    const float halfW = PelluviaController::ScreenWidth / 2.0f;
    const float p = PelluviaController::padding;
    // Where the canvas's top left corner stands on screen under this framing; the box's canvas
    // units are measured from there.
    const engine::Vec2 origin{task->bg_position.x + lpos.x - scale * canvas.x / 2.0f,
                              task->bg_position.y + lpos.y + scale * canvas.y / 2.0f};
    const float left = origin.x + scale * low.x;
    const float right = origin.x + scale * high.x;
    const float top = origin.y - scale * low.y;
    const float bottom = origin.y - scale * high.y;
    if (left < -halfW + p)
        lpos.x += -halfW + p - left;
    else if (right > halfW - p)
        lpos.x -= right - (halfW - p);
    if (top > roomTop)
        lpos.y -= top - roomTop;
    else if (bottom < roomBottom)
        lpos.y += roomBottom - bottom;
}

// Counts with the shown position even while the header is slid out, so that switching subtitles on
// and off leaves the scene where it is.
float TaskAnimatedStoryScript::HeaderLowerEdge() const
{
    if (!bgHeaderArea.Get()) return PelluviaController::ScreenHeight / 2.0f;
    return shownHeaderAreaYpos - headerAreaHeight / 2.0f;
}

// Sets the canvas's scale and place from a framing; the canvas keeps its own depth. The masks are
// computed from the canvas's new place, so they are renewed after it, on each step of a pan too.
void TaskAnimatedStoryScript::ApplyFraming(float scale, engine::Vec3 lpos)
{
    engine::Object* canvas = taskBgImageObj.Get();
    if (!canvas || !task || !(scale > 0.0f)) return;
    canvas->SetLocalScale({scale, scale, 1.0f});
    canvas->SetLocalPosition(
        {task->bg_position.x + lpos.x, task->bg_position.y + lpos.y, canvas->LocalPosition().z});
    UpdateViewportMasks();
}

// Hides what is drawn beyond the canvas in the bands beside the viewport. In a window of 1600 x
// 900 a viewport of 1200 x 900 leaves 200 on the left and right. If the canvas is then 1400 wide
// on screen and centred, the right mask begins at 700 and runs to 3900, with its middle at 2300.
void TaskAnimatedStoryScript::UpdateViewportMasks()
{
    if (!task || task->FramesData.empty()) return;
    const int last = static_cast<int>(task->FramesData.size()) - 1;
    // The start viewport's shape stands for the whole frame. The index is clamped because a
    // framing can be applied before the camera has reached a frame.
    const engine::Vec2 size =
        task->FramesData[static_cast<std::size_t>(std::clamp(curFrameIdx, 0, last))].start_size;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !(W > 0.0f) || !(H > 0.0f)) return;
    // The framing fits the viewport whole on the screen, centred: it fills the width or the height.
    const float aspect = size.x / size.y;
    const engine::Vec2 shown = W / H > aspect ? engine::Vec2{H * aspect, H} : engine::Vec2{W, W / aspect};
    const bool bands = H - shown.y > W - shown.x; // above and below, or else left and right
    const float band = bands ? (H - shown.y) / 2.0f : (W - shown.x) / 2.0f;
    // The free bands show the rest of the canvas, as far as it reaches: only what lies beyond
    // the canvas (characters waiting off the scene) is hidden, never the viewport.
    const engine::Object* canvas = taskBgImageObj.Get();
    const engine::Vec3 at = canvas ? canvas->LocalPosition() : engine::Vec3{0.0f};
    const engine::Vec3 scale = canvas ? canvas->LocalScale() : engine::Vec3{0.0f};
    const float centre = bands ? at.y : at.x;
    const float halfCanvas = (bands ? task->bg_size.y * scale.y : task->bg_size.x * scale.x) / 2.0f;
    const float halfShown = (bands ? shown.y : shown.x) / 2.0f;
    const float reach = bands ? H : W;
    for (int i = 0; i < 2; ++i)
    {
        engine::Object* mask = viewportMasks[i].Get();
        // Less than a pixel free: nothing to hide.
        if (band < 1.0f)
        {
            if (mask) mask->SetActive(false);
            continue;
        }
        // Made when first needed and afterwards only switched on and off, since this runs on each
        // step of a moving framing.
        if (!mask)
        {
            mask = &GetWorld().CreateObject(i == 0 ? "ViewportMaskA" : "ViewportMaskB", &GetObject());
            mask->AddComponent<engine::DepthMask>();
            viewportMasks[i] = mask;
        }
        mask->SetActive(true);
        // Each starts at the canvas's edge (or the viewport's, were the canvas the smaller) and
        // reaches a screen beyond the window's edge, for what is drawn past the window.
        const float side = i == 0 ? -1.0f : 1.0f;
        // `side` turns both cases into one. With the canvas's middle at 50 and a half width of
        // 700, the right edge is 750 and the left one -650.
        const float edge = side * std::max(halfShown, side * centre + halfCanvas);
        const float middle = edge + side * reach;
        auto& depthMask = *mask->GetComponent<engine::DepthMask>();
        if (bands)
        {
            depthMask.size = {W * 3.0f, reach * 2.0f};
            mask->SetLocalPosition({0.0f, middle, viewportMaskZ});
        }
        else
        {
            depthMask.size = {reach * 2.0f, H * 3.0f};
            mask->SetLocalPosition({middle, 0.0f, viewportMaskZ});
        }
    }
}

// The stretch of the window's width that no mask covers, as left and right x. Masks of 3200 with
// their middles at -2300 and 2300 leave -700 to 700 of a window 1600 wide.
engine::Vec2 TaskAnimatedStoryScript::UnmaskedSpanX() const
{
    engine::Vec2 span{-PelluviaController::ScreenWidth / 2.0f, PelluviaController::ScreenWidth / 2.0f};
    for (int i = 0; i < 2; ++i)
    {
        const engine::Object* mask = viewportMasks[i].Get();
        const auto* depthMask = mask ? mask->GetComponent<engine::DepthMask>() : nullptr;
        // A mask above or below the canvas stands on the screen's middle line across.
        const float x = mask ? mask->LocalPosition().x : 0.0f;
        if (!depthMask || !mask->ActiveSelf() || x == 0.0f) continue;
        if (i == 0)
            span.x = std::max(span.x, x + depthMask->size.x / 2.0f);
        else
            span.y = std::min(span.y, x - depthMask->size.x / 2.0f);
    }
    return span;
}

// The ranges follow each other without gaps, so the first match is the only one; -1 comes for an
// index outside the frames or before the mega frames are made.
int TaskAnimatedStoryScript::GetMegaFrameIdxByFrIdx(int frIdx) const
{
    for (std::size_t m = 0; m < megaFramesData.size(); ++m)
        if (megaFramesData[m].startFrIdx <= frIdx && frIdx <= megaFramesData[m].endFrIdx)
            return static_cast<int>(m);
    return -1;
}

// Starts the story once: a second call while it runs does nothing. The stored result is read
// before the camera starts, because it decides whether the way forward is open at once and whether
// the end counts as a first viewing.
void TaskAnimatedStoryScript::RunTask(bool)
{
    if (isTaskRun()) return;
    // The story runs in place of the base's start: its navigation, stored state and forward
    // countdown follow the story's own rules.
    const bool naviAlways = task->isShowNaviPanelAlways;
    if (!naviAlways) TaskScreenEvents::naviBarVisibleRequested.Raise(false);
    TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Task);
    bool storedDone = false;
    if (result)
    {
        currStatus = result->status();
        if (currStatus > TaskResult::Status::Opened && !AppConfig::DisableFwdBtnUntilDoneSlideShow)
            TaskScreenEvents::forwardTimerChanged.Raise(0.0f, false);
        // A story done earlier opens the forward button without a countdown. In movie mode it is
        // treated as new, so that it plays as it would the first time.
        storedDone = currStatus == TaskResult::Status::Done && !PelluviaController::IsMovieMode;
        if (storedDone)
        {
            RunAnimOnStart();
            TaskScreenEvents::forwardTimerChanged.Raise(0.0f, false);
            if (task->isAnimatedStory)
            {
                isShowNaviPanelOnDone = false;
                NotifyOnNewAnswerGiven(true, true);
            }
            if (isShowNaviPanelOnDone) ShowDonePanel(false, false, false, false);
        }
    }
    if (task->belongsToGroupId >= 0 && !naviAlways)
        TaskScreenEvents::naviBarVisibleRequested.Raise(false);
    else if (storedDone)
        TaskScreenEvents::naviBarVisibleRequested.Raise(true);
    // A story that jumps to another task or runs before a lesson does not bring the navigation bar
    // and the watching diamonds at its end.
    if (task->gotoTaskId >= 0 || task->flow == Task::Flow::Preroll) isNavigationBarShowOnEnd = false;
    OnRunTask();
    // In developer mode a story counts as viewed from the start and the forward button is free, so
    // a tester need not watch it through.
    if (Settings::DeveloperMode() && currStatus <= TaskResult::Status::FullyViewed && task->isAnimatedStory)
    {
        TaskScreenEvents::forwardTimerChanged.Raise(0.0f, false);
        SetShowStarScoreOnExit(true);
        isCorrectAllAnswers = true;
        SetViewed();
    }
    // Only a story opened for the first time holds the child back. If its last frame ends at 50 s,
    // the button waits 12 s, a quarter cut to whole seconds, or the full 50 s when the setting
    // asks for it.
    if (currStatus == TaskResult::Status::Opened && !task->FramesData.empty())
    {
        const float end = task->FramesData.back().end_timestamp;
        const bool preOrPostroll = task->flow == Task::Flow::Preroll || task->flow == Task::Flow::Postroll;
        if (AppConfig::DisableFwdBtnUntilDoneSlideShow)
            StartForwardTimer(std::trunc(end), false);
        else
            StartForwardTimer(std::trunc(end / 4.0f), preOrPostroll);
    }
    // Two camera routines would both place the canvas, so an earlier one is stopped before the new
    // one starts.
    StopMovingCamera();
    MoveieCameraCoroutine = StartRoutine(Start_MovieCamera(false, 0.0f));
    loaded = true;
    timerEnable = true;
    SaveLastTaskId();
    BackController::isBackPrevent = false;
}

// The story's own routines end before the base stops the task, so that none of them goes on moving
// the canvas or starting animations afterwards.
void TaskAnimatedStoryScript::StopTask()
{
    StopMovingCamera();
    StopSpineAnimationCoList();
    TaskScript::StopTask();
}

void TaskAnimatedStoryScript::StopMovingCamera()
{
    MoveieCameraCoroutine.Stop();
}

// Replaces the caption after fadeTime seconds, during which the old one stays and then fades.
// phrText is set even without a bubble: SetTextByTime compares with it to see whether a piece has
// been asked for already.
void TaskAnimatedStoryScript::ShowSubtitle(const std::u16string& text, float fadeTime)
{
    phrText = text;
    if (!phrTextObjBubble.Get()) return;
    // One caption at a time: an earlier one still fading would go on dimming the new text.
    subtitleCo.Stop();
    subtitleCo = StartRoutine(Text_FadeOut(fadeTime, phrText));
}

// Changes the letters only; the band behind them is switched by ShowCaptionBand. The colour is
// built from defaultTitleTextColor each time, so repeated fades cannot wear it down.
void TaskAnimatedStoryScript::SetCaptionAlpha(float alpha)
{
    if (BubbleUI_Script* bubble = phrTextObjBubble.Get())
    {
        engine::Color c = defaultTitleTextColor;
        c.a = std::clamp(alpha, 0.0f, 1.0f);
        bubble->SetTextColor(c);
    }
}

void TaskAnimatedStoryScript::LayCaption(const std::u16string& text)
{
    BubbleUI_Script* bubble = phrTextObjBubble.Get();
    if (!bubble) return;
    // The task's own subtitle stands in brackets: the bubble's second line.
    const std::u16string shown = task && !task->subtitle.empty() ? text + u"[" + task->subtitle + u"]" : text;
    bubble->BubbleAllUpdate(shown);
    bubble->SetTextToCenter();
    ShowCaptionBand(!shown.empty());
}

void TaskAnimatedStoryScript::ShowCaptionBand(bool value)
{
    BubbleUI_Script* bubble = phrTextObjBubble.Get();
    if (!bubble) return;
    // A frame with nothing to say hides the band too: an empty band read as a broken panel.
    for (engine::SpriteRenderer* band :
         bubble->GetObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        band->SetEnabled(value);
}

void TaskAnimatedStoryScript::ShowCaptionWhole()
{
    // No fade under way means that the caption already stands in full.
    if (!subtitleCo.IsRunning()) return;
    // A story that stops to wait for the child shows the caption it asked for in full at once: a
    // frame end soon after a caption change (a short frame, frames rushed through) otherwise
    // began the wait on a faint caption or a blank band.
    subtitleCo.Stop();
    LayCaption(phrText);
    SetCaptionAlpha(1.0f);
}

// Waits out the pause, fades the old caption, lays the new one and fades it in. The text is taken
// by value because the routine outlives the call that started it. A negative time skips the first
// part and changes the text at once.
engine::Routine TaskAnimatedStoryScript::Text_FadeOut(float ftime, std::u16string sText)
{
    if (ftime >= 0.0f)
    {
        // The old caption stays readable through the pause and fades over its last moments
        // only: faded over a whole long pause it stood grey most of the time.
        if (ftime > captionFadeOutTime)
        {
            co_await engine::WaitSeconds(ftime - captionFadeOutTime);
            ftime = captionFadeOutTime;
        }
        // With 0.3 s left there are two steps, to alpha 0.5 and 0. Below 0.2 s there are none: the
        // loop does not run, and neither does the division by `steps`.
        const int steps = static_cast<int>(std::floor(ftime / 0.1f)) - 1;
        for (int i = 1; i <= steps; ++i)
        {
            co_await engine::WaitSeconds(0.1f);
            SetCaptionAlpha(1.0f - static_cast<float>(i) / static_cast<float>(steps));
        }
    }
    // The header may have gone during the waits above, so it is asked for again.
    if (!phrTextObjBubble.Get()) co_return;
    LayCaption(sText);
    // Fading in over 0.3 s, in three steps.
    constexpr int count = 3;
    SetCaptionAlpha(0.0f);
    for (int i = 1; i <= count; ++i)
    {
        co_await engine::WaitSeconds(0.1f);
        SetCaptionAlpha(static_cast<float>(i) / static_cast<float>(count));
    }
    SetCaptionAlpha(1.0f);
}

// Holds the caller until the timeline reaches `until`. It goes on waiting through a pause, but
// returns when the timeline is switched off or stopped. A time of 0 also ends the wait unless this
// is the run's first frame: later on it means that the clock was set back.
engine::Routine TaskAnimatedStoryScript::WaitTimeline(float until, bool first)
{
    VoiceOverDummy* timeline = voiceOverDummy.Get();
    while (timeline && timeline->IsEnable() && (timeline->IsPlaying() || timeline->IsPausing()))
    {
        const float t = timeline->time();
        if (t >= until || (t == 0.0f && !first)) break;
        co_await engine::NextFrame();
    }
}

// The story's main routine. It prepares effective start times, voice-over, timeline, captions,
// figures and bar, then takes frame after frame: into the start viewport, a pan to the end
// viewport, and a pause where one is set. seekMegaFrameIdx chooses the first frame, and
// restartTime is the place on the timeline, counted from the first frame's start.
engine::Routine TaskAnimatedStoryScript::Start_MovieCamera(bool isRestart, float restartTime)
{
    // Negative keeps the watchdog off while the voice-over is still being fetched; it is armed
    // with 0 once everything runs.
    watchDogTime = -1.0f;
    endPlay = false;
    const int count = static_cast<int>(task->FramesData.size());
    const int s =
        seekMegaFrameIdx >= 1 ? megaFramesData[static_cast<std::size_t>(seekMegaFrameIdx)].startFrIdx : 0;
    engine::Vec3 lpos;
    float scale = GetBgImageScaleAndPos(lpos, s, true);
    ApplyFraming(scale, lpos);
    // A pause set before the story has begun holds it here, with the first picture already framed.
    co_await engine::WaitWhile([this] { return _PauseMoving; });
    if (Settings::DeveloperMode() && Settings::CameraCountdown())
        co_await CountdownIe();
    else
        co_await engine::NextFrame();
    if (!isBackGrdImg)
        BackgroundImageScript::DestroyGO();
    else if (engine::Object* kept = BackgroundImageScript::isGameObject())
    {
        // The kept picture lies nearer than the canvas: it draws before the scene instead.
        engine::Canvas& behind = kept->GetComponent<engine::Canvas>() ? *kept->GetComponent<engine::Canvas>()
                                                                      : kept->AddComponent<engine::Canvas>();
        behind.overrideSorting = true;
        behind.sortingOrder = -1;
        // Behind the scene it takes no taps either: they belong to the story's objects.
        for (engine::BoxCollider* box : kept->GetComponentsInChildren<engine::BoxCollider>(true))
            box->SetEnabled(false);
    }

    // The effective starts live in a list of their own, because some are moved below while the
    // task's data has to stay as it was loaded for the next run.
    taskFrames_start_timestamp.assign(static_cast<std::size_t>(count), 0.0f);
    isSpecialTransition.assign(static_cast<std::size_t>(count), false);
    for (int j = 0; j < count; ++j)
        taskFrames_start_timestamp[static_cast<std::size_t>(j)] =
            task->FramesData[static_cast<std::size_t>(j)].start_timestamp;
    // Decides how each frame is entered. With the previous end at 10, a start at 10.1 is moved to
    // 10.3 and entered by a cut; a start at 10.5 is panned to; a start at exactly 10 has no gap
    // and simply follows. Frame 0 has nothing before it and is left out.
    for (int j = 1; j < count; ++j)
    {
        const float prevEnd = task->FramesData[static_cast<std::size_t>(j - 1)].end_timestamp;
        if (task->isSpecialTransitionOnly)
            isSpecialTransition[static_cast<std::size_t>(j)] = true;
        else if (taskFrames_start_timestamp[static_cast<std::size_t>(j)] <= prevEnd + 0.15f &&
                 taskFrames_start_timestamp[static_cast<std::size_t>(j)] > prevEnd)
        {
            // A gap too short to pan across is cut instead.
            taskFrames_start_timestamp[static_cast<std::size_t>(j)] = prevEnd + 0.3f;
            isSpecialTransition[static_cast<std::size_t>(j)] = true;
        }
    }
    const float first = taskFrames_start_timestamp.front();
    // With a first start of 2 and a last end of 30 the story lasts 28.1. The timeline is given
    // 30.1 and set to 2, so its time can be compared directly with the frames' timestamps.
    const float duration = task->FramesData.back().end_timestamp - first + 0.1f;
    // A restart keeps a voice-over that is already under way; the restart positions it.
    const AudioControlBase* voiceNow = PelluviaController::voiceOverAudio.Get();
    if (!(isTimelineNotAudio && isRestart && voiceNow && (voiceNow->IsPlaying() || voiceNow->IsPausing())))
        co_await PlayTaskVoiceoverIe();
    VoiceOverDummy* timeline = voiceOverDummy.Get();
    if (timeline)
    {
        timeline->RunTimeLine(true, duration + first);
        timeline->SetTime(std::max(restartTime, 0.0f) + first);
    }
    // On a first run a voice-over that runs beside the timeline is moved to the first frame's
    // start as well. On a restart RestartCameraIe has already placed it, perhaps at an earlier
    // narration start.
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
        isTimelineNotAudio && !isRestart && voice && voice->audioSource())
        voice->audioSource()->SetTime(first);
    if (isShowTextByTime)
    {
        ShowTextByTimeCo.Stop();
        ShowTextByTimeCo = StartRoutine(ShowTextByVoTimeIe());
    }
    // After a seek the figures are told the time the run begins at, so that animations long over
    // can be told from those to come.
    if (isSpines)
        RunSpineAnimations(seekMegaFrameIdx >= 1 ? taskFrames_start_timestamp[static_cast<std::size_t>(s)]
                                                 : 0.0f);
    watchDogTime = 0.0f;
    // An accelerated test jumps to one second before the end, so the waits below pass quickly and
    // the end of the story is still run.
    if (Settings::AutoTest() && Settings::AccelerateTest() && !PelluviaController::IsMovieMode && timeline)
        timeline->SetTime(timeline->duration() - 1.0f);
    if (AnimStoryProgress* bar = animStoryProgress.Get())
    {
        std::vector<float> starts;
        // The marks are counted from the first frame's start, as the bar's length is.
        for (const storyFrame& mega : megaFramesData)
            starts.push_back(taskFrames_start_timestamp[static_cast<std::size_t>(mega.startFrIdx)] - first);
        bar->InitCrystallCountAndPosition(starts, duration, megaFramesWithClickAmim);
        if (!PelluviaController::IsMovieMode && (task->belongsToGroupId < 0 || !hideTimelineByTimeout))
            bar->Show(isAnimClicableAndFramePaused ? AnimStoryProgress::ShowMode::up
                                                   : AnimStoryProgress::ShowMode::def);
    }

    const int start =
        seekMegaFrameIdx >= 0 ? megaFramesData[static_cast<std::size_t>(seekMegaFrameIdx)].startFrIdx : 0;
    float diff = 0.0f;
    for (int k = start; k < count; ++k)
    {
        const storyFrame& frame = task->FramesData[static_cast<std::size_t>(k)];
        const float effStart = taskFrames_start_timestamp[static_cast<std::size_t>(k)];
        // Updated before anything of the frame happens: pausing, stepping, captions and masks all
        // ask these two where the story stands.
        curFrameIdx = k;
        curMegaFrameIdx = GetMegaFrameIdxByFrIdx(k);
        const float prevEnd = k == 0 ? 0.0f : task->FramesData[static_cast<std::size_t>(k - 1)].end_timestamp;
        // The time left for moving into this frame: the gap before it, less the lateness with
        // which the previous one began. An end at 10, a start at 12 and a lateness of 0.5 leave
        // 1.5; it is 0 when nothing is left.
        const float timeStep = std::max(0.0f, effStart - prevEnd - diff);
        if (!isShowTextByTime)
        {
            if (BubbleUI_Script* bubble = phrTextObjBubble.Get(); bubble && !frame.phraseText.empty())
                bubble->fitMode = frame.fitMode;
            // A map waits for the child's answer: a frame with nothing to say shows the task's
            // title, the instruction, rather than an empty header over the map.
            const bool instruct = frame.phraseText.empty() && task->view == TaskAnimatedStory::View::TaskMap;
            ShowSubtitle(instruct ? task->title : frame.phraseText, timeStep);
        }
        // Used up once the first frame is under way, so that a later start without a seek begins
        // at the beginning.
        seekMegaFrameIdx = -1;

        // Into the frame's start viewport: a cut, or a move over the gap before it.
        engine::Vec3 toPos;
        const float toScale = GetBgImageScaleAndPos(toPos, k, true);
        engine::Object* canvas = taskBgImageObj.Get();
        // ApplyFraming adds bg_position, so it is taken off here to get an offset of the same kind
        // as toPos.
        const engine::Vec3 fromPos = canvas ? canvas->LocalPosition() - task->bg_position : toPos;
        const float fromScale = canvas ? canvas->LocalScale().x : toScale;
        if (isSpecialTransition[static_cast<std::size_t>(k)])
        {
            // A cut behind the screen's last picture fading out.
            co_await DoScreenShot(timeStep, false);
            ApplyFraming(toScale, toPos);
        }
        else if (timeStep <= 0.0f)
            ApplyFraming(toScale, toPos);
        else
            while (timeline && timeline->IsEnable() && (timeline->IsPlaying() || timeline->IsPausing()))
            {
                const float t = timeline->time();
                if (t >= effStart || (t == 0.0f && k != start)) break;
                // The move ends exactly at the frame's start. With a start of 12 and a step of 1.5
                // it begins at 10.5 and is half way at 11.25.
                const float u = std::clamp((t - (effStart - timeStep)) / timeStep, 0.0f, 1.0f);
                ApplyFraming(fromScale + (toScale - fromScale) * u, fromPos + (toPos - fromPos) * u);
                co_await engine::NextFrame();
            }
        // After a cut or without a gap the clock may still be short of the frame's start; the pan
        // below must not begin before it. The exact framing is then set again, because the last
        // step of a move may have stopped a little short.
        co_await WaitTimeline(effStart, k == start);
        ApplyFraming(toScale, toPos);
        // Remembered for the next frame, whose move is shortened by this lateness so that delays
        // do not add up.
        diff = timeline ? timeline->time() - effStart : 0.03f;
        co_await engine::WaitWhile([this] { return _PauseMoving; });

        // Pan and zoom to the end viewport, timed by the timeline.
        engine::Vec3 endPos;
        const float endScale = GetBgImageScaleAndPos(endPos, k, false);
        const float length = frame.end_timestamp - effStart;
        // The pan is read from the timeline and not summed from frame times, so it stands still in
        // a pause and stays in step with the sound at any frame rate.
        while (timeline && timeline->IsEnable() && (timeline->IsPlaying() || timeline->IsPausing()))
        {
            const float t = timeline->time();
            if (t >= frame.end_timestamp || (t == 0.0f && k != start)) break;
            // A frame without length goes straight to its end viewport instead of dividing by
            // zero.
            const float u = length > 0.0f ? std::clamp((t - effStart) / length, 0.0f, 1.0f) : 1.0f;
            ApplyFraming(toScale + (endScale - toScale) * u, toPos + (endPos - toPos) * u);
            co_await engine::NextFrame();
        }
        ApplyFraming(endScale, endPos);

        // Either the frame itself waits, as settled in CreateMegaFrames, or the task stops after
        // each frame. A map pauses without a crystal: there the child's answer is the way on.
        const bool pauses = frame.pauseAtEnd || task->pauseAtFrameEnds;
        if (pauses)
        {
            if (task->isAnimatedStory)
            {
                if (isCamClickable) SetVisibleAllCrystals(true);
                // A tappable story without a diamond or a marked figure to tap would wait
                // for ever: it pauses on the pause crystal instead.
                if (isCamClickable && ShownCrystalToTap())
                {
                    if (Settings::AutoTest())
                    {
                        // The forward button may still count down, frozen by this pause: the
                        // hand taps a diamond or the marked figure, as a child would, and that
                        // goes on.
                        PointHandAtShownCrystal();
                        AnimHelper();
                    }
                }
                else
                    PauseCrystalShow();
                StopAllSpineAudio();
            }
            DoPause(true, false);
        }
        else if (k == count - 1)
            StopAllSpineAudio();
        // Held until a crystal or a marked figure is tapped. Stepping and seeking do not pass
        // here: they stop this routine and start another.
        co_await engine::WaitWhile([this] { return _PauseMoving; });
    }
    co_await EndOfStory();
}

engine::Routine TaskAnimatedStoryScript::CountdownIe()
{
    CountdownControl* countdown = CountdownControl::CreateObj("Countdown", &GetObject(), 5);
    if (!countdown) co_return;
    countdown->GetObject().SetLocalPosition({0.0f, 0.0f, -400.0f});
    // The object could be destroyed during a wait, so each use asks the handle again; without it
    // the countdown just runs out its time.
    const engine::Handle<CountdownControl> held(countdown);
    for (float t = 0.0f; t < countdownLength; t += countdownStep)
    {
        co_await engine::WaitSeconds(countdownStep);
        if (CountdownControl* c = held.Get()) c->CoundownUpdate(countdownStep);
    }
    if (CountdownControl* c = held.Get()) TaskUtils::DestroyTrf(&c->GetObject());
}

// Requests a jump to a mega frame and ignores an index outside the list. The index and the time
// are noted because GetMegaFrameIndexByTime uses them to turn away repeated requests for the same
// place. A jump still under way is replaced.
void TaskAnimatedStoryScript::RestartCamera(int megaFrameIdx)
{
    if (megaFrameIdx < 0 || megaFrameIdx >= static_cast<int>(megaFramesData.size())) return;
    lastMegaFrameIdx = megaFrameIdx;
    startRestartTime = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    RestartCameraCo.Stop();
    RestartCameraCo = StartRoutine(RestartCameraIe(megaFrameIdx));
}

// Ends everything that belongs to the old run before starting the new one. Whatever is left
// running, such as captions, figure animations or the timeline, would go on beside the new run.
engine::Routine TaskAnimatedStoryScript::RestartCameraIe(int megaFrameIdx)
{
    // The jump happens behind the screen's last picture fading out.
    co_await DoScreenShot(0.7f, false);
    watchDogTime = -1.0f;
    audioPausefrEndTime = -1.0f;
    SetVisibleAllCrystals(false);
    StopForwardNextTask();
    // Clears _PauseMoving: otherwise the new camera routine would be held at its first wait by the
    // old run's pause.
    StopAllPauses();
    ShowTextByTimeCo.Stop();
    StopSpineAnimationCoList();
    if (VoiceOverDummy* timeline = voiceOverDummy.Get()) timeline->Stop();
    // Stopped before the index is set, since the old routine resets seekMegaFrameIdx to -1 in its
    // loop.
    StopMovingCamera();
    seekMegaFrameIdx = megaFrameIdx;
    const float first = taskFrames_start_timestamp.empty() ? 0.0f : taskFrames_start_timestamp.front();
    // An index of 0 goes to the adjusted first start, any other to the mega frame's own start.
    const float a =
        megaFrameIdx < 1 ? first : megaFramesData[static_cast<std::size_t>(megaFrameIdx)].start_timestamp;
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get(); voice && voice->audioSource())
    {
        // A frame whose narration began in an earlier one takes the voice-over back to that
        // beginning, so that a sentence is not joined in the middle; a value of -1 means that
        // there is none, and the frame's start is used.
        const float macro = megaFramesData[static_cast<std::size_t>(megaFrameIdx)].macroStartAudioTime;
        voice->audioSource()->SetTime(megaFrameIdx > 0 && macro > -1.0f ? macro : a);
    }
    // Start_MovieCamera adds the first start again: for a jump to 14 with a first start of 2 it is
    // given 12, and the timeline stands at 14.
    MoveieCameraCoroutine = StartRoutine(Start_MovieCamera(true, a - first));
    co_await engine::NextFrame();
}

// Turns a place on the progress bar into a jump. Percentages outside 0 to 100 are ignored. Before
// the timeline runs there is nothing to jump in; a press with an index then only notes that the
// story is to play by itself.
void TaskAnimatedStoryScript::SeekByProgressPct(float pct, int idx, bool isDrag)
{
    if (pct < 0.0f || pct > 100.0f) return;
    VoiceOverDummy* timeline = voiceOverDummy.Get();
    if (!timeline || !timeline->IsEnable() || std::isnan(timeline->duration()))
    {
        if (idx >= 0) isAutoPlayEnabled = true;
        return;
    }
    const float first = taskFrames_start_timestamp.empty() ? 0.0f : taskFrames_start_timestamp.front();
    // Has to be the same length as the duration given to the bar. With a first start of 2 and a
    // last end of 30, 50 percent is 14.05 after the first start, at 16.05 on the timeline.
    const float length = task->FramesData.back().end_timestamp - first + 0.1f;
    const int m = GetMegaFrameIndexByTime(std::clamp(pct / 100.0f, 0.0f, 1.0f) * length, isDrag);
    if (m >= 0) RestartCamera(m);
}

// Gives the mega frame to jump to, or -1 for a request to be ignored: while a jump is running,
// within 0.2 s of the last accepted request, or in a gap between mega frames. A start belongs to
// its frame and an end does not, so a shared boundary leads to the later one.
int TaskAnimatedStoryScript::GetMegaFrameIndexByTime(float time, bool isDrag)
{
    if (RestartCameraCo.IsRunning()) return -1;
    const float now = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    if (now - startTapTime < 0.2f) return -1;
    startTapTime = now;
    const float first = taskFrames_start_timestamp.empty() ? 0.0f : taskFrames_start_timestamp.front();
    const float at = first + time;
    for (std::size_t m = 0; m < megaFramesData.size(); ++m)
    {
        if (!(megaFramesData[m].start_timestamp <= at && at < megaFramesData[m].end_timestamp)) continue;
        // Another mega frame than the last one is taken at once. The same one is repeated only for
        // a tap, and only 0.8 s after the last jump: a drag within one frame would otherwise
        // restart it again and again.
        if (static_cast<int>(m) != lastMegaFrameIdx) return static_cast<int>(m);
        if (!isDrag && now - startRestartTime > 0.8f) return static_cast<int>(m);
        return -1;
    }
    return -1;
}

engine::Routine TaskAnimatedStoryScript::ShowTextByVoTimeIe()
{
    // Emptied so that the first update splits the text anew and begins with its first piece, even
    // if a restart lands in the text that was shown before.
    regionTextLast.clear();
    while (true)
    {
        const AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
        const StreamingAudioSourceInterop* source = voice ? voice->audioSource().get() : nullptr;
        if (!source || !source->isPlaying()) co_return;
        const float t = static_cast<float>(source->time());
        if (t > 0.0f && t < static_cast<float>(source->duration())) SetTextByTime(t);
        co_await engine::NextFrame();
    }
}

// Chooses the caption in three steps: the mega frame at time t gives the text, SplitSubtitle its
// pieces, and the word being spoken the piece. In a gap between mega frames the previous text
// stays.
void TaskAnimatedStoryScript::SetTextByTime(float t)
{
    for (std::size_t m = 0; m < megaFramesData.size(); ++m)
        if (megaFramesData[m].start_timestamp <= t && t <= megaFramesData[m].end_timestamp)
        {
            if (static_cast<int>(m) != megaRegionIdxLast) megaRegionText = megaFramesData[m].phraseText;
            megaRegionIdxLast = static_cast<int>(m);
            break;
        }
    const std::u16string& text = megaRegionText;
    if (text.empty()) return;
    if (text != regionTextLast)
    {
        regionTextLast = text;
        findParagIdx = 0;
        rtexts = SplitSubtitle(text);
    }
    for (const Task::VoiceoverData& entry : task->voiceoverTsDatas)
    {
        // Each word is used once, though this runs many times while it is spoken. Used again, a
        // piece's last word would be searched for from the next piece on and could carry the
        // caption too far ahead.
        if (!(entry.startTime <= t && t <= entry.endTime) || entry.endTime == lastWordEnd) continue;
        lastWordEnd = entry.endTime;
        findParagIdx = FindSpokenPiece(rtexts, findParagIdx, entry.word);
        break;
    }
    if (rtexts.empty()) return;
    // FindSpokenPiece answers one past the end after the very last word; the last piece then
    // stays.
    findParagIdx = std::min(findParagIdx, static_cast<int>(rtexts.size()) - 1);
    const std::u16string& piece = rtexts[static_cast<std::size_t>(findParagIdx)];
    // Asked for only when it changes: a repeated request would start the fade over on each update
    // and the caption would never be readable.
    if (!piece.empty() && piece != phrText) ShowSubtitle(piece, 0.3f);
}

// Runs once the last frame is over: it settles status and score, waits a moment, brings back the
// bars with the diamonds, and then moves on, goes home or leaves the choice to the child. Leaving
// earlier, from the last frame, is settled by CountLeavingAsEnd instead, which does nothing once
// endPlay is set.
engine::Routine TaskAnimatedStoryScript::EndOfStory()
{
    endPlay = true;
    if (task->isWizard)
        if (CustomParticles* snow = CustomParticles::CreateInstance(&GetObject(), "Textures/star"))
        {
            snow->SetProperties(2.5f, 30, 50.0f, -70.0f, 15);
            snow->GetObject().SetLocalPosition({0.0f, 2.813f * PelluviaController::ScreenHeight, 1.0f});
            snow->Play();
            pLightSnow = &snow->GetObject();
        }
    // Both this and setsDone are read before SetViewed can change the status: a story opened for
    // the first time would otherwise look like one viewed before.
    const bool wasNotDone = currStatus < TaskResult::Status::Done;
    if (currStatus <= TaskResult::Status::FullyViewed && task->points > 0) SetShowStarScoreOnExit(true);
    const bool setsDone = SetsDoneAtEnd();
    if (!setsDone) SetViewed();
    if (taskAdditionalScoreStock > 0 && !task->noCongrats)
        if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->UpdateScore();
    DoPauseVoiceOverIfNeed(true);
    co_await engine::WaitSeconds(endDelay);
    co_await engine::WaitWhile([this] { return _PauseMoving; });
    if (isNavigationBarShowOnEnd)
    {
        AnimStoryProgress* bar = animStoryProgress.Get();
        // The way forward comes back for a child who simply watched.
        if (!PelluviaController::IsMovieMode)
        {
            TaskScreenEvents::naviBarVisibleRequested.Raise(true);
            if (bar) bar->Show(AnimStoryProgress::ShowMode::up);
        }
        if (bar)
        {
            // The diamonds for watching are given only if the story was not done before this run;
            // watching it again moves the bar to its end but gives nothing.
            if (wasNotDone) AddAdditionalPointsScore(WatchingDiamonds(megaFramesData.size()), true);
            bar->SetProgress(100.0f);
        }
    }
    OnEndMovingCamera();
    TaskScreenEvents::forwardTimerChanged.Raise(0.0f, true);
    if (task->flow == Task::Flow::Preroll || task->flow == Task::Flow::Postroll)
    {
        co_await engine::WaitWhile([this] { return _PauseMoving; });
        // A preroll without a delay of its own gets a tiny one, so that it counts as having one
        // and moves on practically at once.
        if (task->flow == Task::Flow::Preroll && !(task->autoForwardDelay > 0.0f))
            task->autoForwardDelay = 0.01f;
    }
    RunAnimOnStart();
    if (setsDone && task->isAnimatedStory)
    {
        forceHideDonePanelForOldNav = true;
        NotifyOnNewAnswerGiven(true, false);
    }
    if (!IsAutoTestingByHelper())
        AnimHelper();
    else if (PelluviaController::IsMovieMode)
    {
        // In movie mode under the automatic test the story asks for the next task itself and ends
        // here, so nothing below runs.
        if (AnimStoryProgress* bar = animStoryProgress.Get()) TaskUtils::DestroyTrf(&bar->GetObject());
        TaskScreenEvents::goForwardRequested.Raise(false);
        co_return;
    }
    if (task->isWizard)
    {
        // A map is answered after its camera's end: going home before then would leave it
        // unanswered, so a wizard map goes home once it is done.
        if (task->view == TaskAnimatedStory::View::TaskMap)
            co_await engine::WaitWhile([this] { return currStatus < TaskResult::Status::Done; });
        co_await engine::WaitSeconds(0.8f);
        co_await DoScreenShot(0.7f, false);
        TaskScreenEvents::goHomeRequested.Raise();
    }
    else if (task->AutoForwardWhenDone)
        TryForwardNextTask();
    // Whatever its flow (a jump, a preroll, a story only viewed, a timeline hidden), an ended
    // story that has not moved on by itself leaves the child the bar to go on with.
    if (!task->isWizard && !PelluviaController::IsMovieMode && !NaviBarVisible())
        TaskScreenEvents::naviBarVisibleRequested.Raise(true);
}

// Up to 5 mega frames give 10 diamonds, more give two each: 5 give 10, 6 give 12, so a longer
// story never earns less than a shorter one.
int TaskAnimatedStoryScript::WatchingDiamonds(std::size_t megaFrames)
{
    return megaFrames < 6 ? 10 : 2 * static_cast<int>(megaFrames);
}

// Lays a picture of the current screen over everything and starts fading it out. It returns when
// the fade has begun, not when it is over, so the caller changes the scene behind the picture.
// While an earlier fade runs, or when no picture can be had, it returns without one and the change
// is simply a cut.
engine::Routine TaskAnimatedStoryScript::DoScreenShot(float time, bool force)
{
    if (transitionScrSh.IsActive()) co_return;
    if (engine::Object* previous = scrShotSprite.Get()) TaskUtils::DestroyTrf(previous);
    if (Settings::isSlowGPU4ReadPixels() && !force) co_return;
    // The picture can be read only after the current frame has been drawn completely.
    co_await engine::EndOfFrame();
    std::shared_ptr<engine::Texture> shot = TextureUtils::GetScreenshot();
    if (!shot) co_return;
    engine::Object* quad = TaskUtils::CreateSpriteQuad(
        shot, {PelluviaController::ScreenWidth, PelluviaController::ScreenHeightUnSafe});
    if (!quad) co_return;
    quad->SetName("ScreenShot");
    quad->SetParent(&GetObject(), false);
    quad->SetPosition({-1.0f, 1.0f, -350.0f});
    scrShotSprite = quad;
    co_await engine::NextFrame();
    // Asked for again after the wait, since another call may have removed the quad in the
    // meantime.
    engine::Object* still = scrShotSprite.Get();
    auto* renderer = still ? still->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) co_return;
    const engine::Handle<engine::Object> held(still);
    transitionScrSh = GetWorld()
                          .GetOrAddSystem<engine::TweenManager>()
                          .Fade(*renderer, 0.0f, time)
                          .OnComplete(
                              [held]
                              {
                                  // The texture goes with its quad.
                                  if (engine::Object* done = held.Get()) TaskUtils::DestroyTrf(done);
                              });
}

void TaskAnimatedStoryScript::SaveResult()
{
    if (!task)
    {
        Dbg::LogWarning("no task init, can't save result!");
        return;
    }
    // A preview, or a story that has not been started yet, leaves the stored result untouched.
    if (PreviewMode() || !IsLoaded()) return;
    if (TaskAdditionalScore() > 0 && !(task->flow == Task::Flow::Preroll && task->points == 0) &&
        task->gotoTaskId == -1)
        SetShowCrystallScoreOnExit(true);
    SaveCurrentResult(std::make_unique<TaskAnimatedStoryResult>(task->taskId));
}

// Shows the helping hand in a story; maps leave it to the base. It points at a crystal if one was
// noted, at the forward button when the story is done or tested automatically, and is otherwise
// put away.
bool TaskAnimatedStoryScript::AnimHelper()
{
    if (!task || !task->isAnimatedStory) return TaskScript::AnimHelper();
    HandHelper* hand = HandHelper::Instance();
    if (isHelperAnimForCrystal && hand)
    {
        // The request counts once: PointHandAtShownCrystal or PauseCrystalShow sets it again for
        // the next pause.
        isHelperAnimForCrystal = false;
        const engine::Vec3 below{crystalPosition.x, crystalPosition.y - HandHelper::Size().y / 2.0f,
                                 crystalPosition.z};
        hand->AnimHelper(crystalPosition, below, below, "move1(0.5);clreal(0.5);move2(0.5);call(end);", false,
                         [](std::string_view call)
                         {
                             if (call == "end")
                                 if (HandHelper* h = HandHelper::Instance()) h->AnimHelperStop(false);
                         });
        return true;
    }
    const AnimStoryProgress* bar = animStoryProgress.Get();
    const bool barHidden = !bar || bar->State() == AnimStoryProgress::ShowMode::hidden;
    // A child watching a story needs no hand before it is done; the automatic test is shown the
    // forward button, which also steps on from a frame that waits.
    if ((currStatus != TaskResult::Status::Done && !Settings::AutoTest()) || barHidden)
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    TaskScreenEvents::pointAtForwardRequested.Raise(0.0f, false);
    return true;
}

// ---- pausing and stepping ----

void TaskAnimatedStoryScript::SetPause(bool value)
{
    if (!value)
    {
        // The pull-down task panel keeps the story paused while it is out.
        TaskScreenEvents::Scene scene;
        TaskScreenEvents::sceneAsked.Raise(scene);
        if (scene.naviPanelShown) return;
    }
    TaskScript::SetPause(value);
    if (isTimelineNotAudio)
    {
        // The voice-over has a clock of its own in this mode, so it is paused here: DoPause leaves
        // it alone for calls from outside.
        DoPauseVoiceOverIfNeed(value);
        if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get())
            voice->PauseAllAudioSrsOncePlay(value);
    }
    // The story's own pause stays; only the forward button's countdown follows the call.
    if (!isInternalPause)
        DoPause(value, true);
    else
        SetForwardTimerPaused(value);
    for (const auto& skeleton : skeletonObjs)
        if (engine::Object* s = skeleton.Get())
            for (CrystalScrt* crystal : s->GetComponentsInChildren<CrystalScrt>(true))
                crystal->SetPause(value);
}

// Holds or releases figures, camera, timeline and forward countdown together. isExternalCall tells
// a pause from outside, such as a dialog, from one the story makes at a frame's end. Only the
// latter is noted in isInternalPause, and SetPause reads that, so closing a dialog does not end a
// pause that waits for the child.
void TaskAnimatedStoryScript::DoPause(bool value, bool isExternalCall)
{
    for (const auto& skeleton : skeletonObjs)
        if (engine::Object* s = skeleton.Get())
            if (auto* control = s->GetComponent<SpineAnimControl>()) control->SetPause(value);
    if (!isExternalCall) isInternalPause = value;
    if (value && !isExternalCall) ShowCaptionWhole();
    _PauseMoving = value;
    SetForwardTimerPaused(value);
    if (VoiceOverDummy* timeline = voiceOverDummy.Get())
    {
        // Only a paused timeline is resumed, so that releasing a pause cannot set one going that
        // was stopped.
        if (value)
            timeline->PauseAudio();
        else if (timeline->IsPausing())
            timeline->UnPauseAudio();
    }
    if (isExternalCall || !isTimelineNotAudio) return;
    if (!value)
    {
        DoPauseVoiceOverIfNeed(false);
        return;
    }
    // A narration may run on past the frame's end. If the mega frame ends at 20 and its narration
    // at 26, the voice goes on through the pause until Update stops it at 26. Without such a
    // remainder it pauses at once.
    const int m = curMegaFrameIdx;
    if (m >= 0 && curFrameIdx == megaFramesData[static_cast<std::size_t>(m)].endFrIdx &&
        megaFramesData[static_cast<std::size_t>(m)].macroEndAudioTime >
            megaFramesData[static_cast<std::size_t>(m)].end_timestamp)
        audioPausefrEndTime = megaFramesData[static_cast<std::size_t>(m)].macroEndAudioTime;
    else
        DoPauseVoiceOverIfNeed(true);
}

void TaskAnimatedStoryScript::DoPauseVoiceOverIfNeed(bool value)
{
    // In the other mode the voice-over is left alone here. The two checks of its state below make
    // a repeated call harmless.
    if (!isTimelineNotAudio) return;
    AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
    if (!voice) return;
    if (value && voice->IsPlaying())
        voice->PauseAudio(0.0f, nullptr);
    else if (!value && voice->IsPausing())
        voice->UnPauseAudio();
}

// Releases the story's own pause and takes away its crystal, which would otherwise stand over the
// new run and offer a tap with nothing to end.
void TaskAnimatedStoryScript::StopAllPauses()
{
    DoPause(false, false);
    if (CrystalScrt* crystal = pauseCrystalScrt.Get()) TaskUtils::DestroyTrf(&crystal->GetObject());
    pauseCrystalScrt = {};
}

// Steps to the next mega frame in a story that pauses or can be tapped. False tells the caller
// that the story has no step of its own to make; on the last mega frame this also counts as
// watching it to the end.
bool TaskAnimatedStoryScript::NextSlide()
{
    const bool allowed =
        task && (task->pauseAtFrameEnds || !pauseRegionsLst.empty() || isAnimClicableAndFramePaused);
    if (!allowed || curMegaFrameIdx + 1 >= static_cast<int>(megaFramesData.size()))
    {
        CountLeavingAsEnd();
        return false;
    }
    RestartCamera(curMegaFrameIdx + 1);
    return true;
}

bool TaskAnimatedStoryScript::SetsDoneAtEnd() const
{
    // A story that does not finish at its end is only viewed, unless it was viewed before.
    return task->isSetDoneOnEndCamera || currStatus != TaskResult::Status::Opened;
}

// Does nothing if EndOfStory has already settled the matter, or while mega frames remain: of five,
// only the one with index 4 counts. It settles the star score and the status as EndOfStory does,
// so that the child loses nothing by not waiting for the camera.
void TaskAnimatedStoryScript::CountLeavingAsEnd()
{
    if (!task || endPlay || curMegaFrameIdx < 0 ||
        curMegaFrameIdx + 1 < static_cast<int>(megaFramesData.size()))
        return;
    // Moving on from the last frame is the end of the story, whether or not its camera got there.
    if (currStatus <= TaskResult::Status::FullyViewed && task->points > 0) SetShowStarScoreOnExit(true);
    if (!SetsDoneAtEnd())
        SetViewed();
    else if (task->isAnimatedStory)
    {
        forceHideDonePanelForOldNav = true;
        NotifyOnNewAnswerGiven(true, false);
    }
}

// As NextSlide, but backwards: on the first mega frame it only answers false, and the status is
// left alone.
bool TaskAnimatedStoryScript::PrevSlide()
{
    const bool allowed =
        task && (task->pauseAtFrameEnds || !pauseRegionsLst.empty() || isAnimClicableAndFramePaused);
    if (!allowed || curMegaFrameIdx < 1) return false;
    RestartCamera(curMegaFrameIdx - 1);
    return true;
}

void TaskAnimatedStoryScript::SetProgress()
{
    AnimStoryProgress* bar = animStoryProgress.Get();
    const VoiceOverDummy* timeline = voiceOverDummy.Get();
    if (!bar || !timeline || !timeline->IsEnable() || timeline->time() <= 0.0f ||
        std::isnan(timeline->duration()))
        return;
    // The same scale as SeekByProgressPct: with a first start of 2 and a timeline of 30.1, a time
    // of 16.05 shows as 50 percent.
    const float first = taskFrames_start_timestamp.empty() ? 0.0f : taskFrames_start_timestamp.front();
    const float length = timeline->duration() - first;
    if (length > 0.0f) bar->SetProgress((timeline->time() - first) / (length / 100.0f));
}

// Does on each frame what the routines cannot: it follows a change of the window's shape, watches
// the voice-over, keeps the bars apart, recognises taps on the story and lets the bars go after a
// while. Nothing of it happens while the task is paused from outside or not loaded.
void TaskAnimatedStoryScript::Update()
{
    if (IsPaused() || !IsLoaded() || !task) return;
    // A turn of the window grows the pictures again for its new shape (back to 1 on a wide one).
    if (taskBgImageObj.Get() &&
        grownFor != engine::Vec2{PelluviaController::ScreenWidth, PelluviaController::ScreenHeight})
    {
        GrowFigures();
        // The crystals' size depends on the growth of their figures, so they follow after it.
        SizeCrystals();
    }
    UpdateHelper(true);
    // Watched only while the story plays: in a pause or after the end a voice-over that stands
    // still is as it should be.
    if (!_PauseMoving && !endPlay && watchDogTime > -1.0f) CheckWatchDog(GetWorld().GetTime().deltaTime);
    if (isTimelineNotAudio && _PauseMoving && audioPausefrEndTime > -1.0f)
        if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get(); voice && voice->IsPlaying())
            if (voice->audioSource() && voice->audioSource()->time() >= audioPausefrEndTime)
            {
                voice->PauseAudio(0.0f, nullptr);
                // Cleared after the late pause, so that it happens once for each frame end that
                // asked for it.
                audioPausefrEndTime = -1.0f;
            }
    SetProgress();
    // Whoever shows or hides the navigation bar, the timeline keeps clear of it: its caption
    // button would stand under the bar's buttons.
    const bool naviBarVisible = NaviBarVisible();
    if (AnimStoryProgress* bar = animStoryProgress.Get();
        bar && !PelluviaController::IsMovieMode && bar->State() != AnimStoryProgress::ShowMode::hidden)
    {
        const AnimStoryProgress::ShowMode clear =
            naviBarVisible ? AnimStoryProgress::ShowMode::up : AnimStoryProgress::ShowMode::def;
        // Compared first, so that a bar that already stands right is not shown again on each
        // frame.
        if (bar->State() != clear) bar->Show(clear);
    }
    UpdateBarTab(naviBarVisible);
    // The screen is kept awake only while something plays; a story waiting for the child lets it
    // dim as usual.
    if (!endPlay && !_PauseMoving) NeverSleep::SetNeverSleep();

    if (InputS::GetMouseButtonDown(0))
    {
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        bool storyTap = false;
        bool skeletonArea = false;
        engine::Object* hitObject = nullptr;
        if (camera)
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            if (const auto* physics2d = GetWorld().GetSystem<engine::Physics2D>())
            {
                const engine::Vec3 world = camera->ScreenToWorldPoint(pointer);
                // A ray without a direction tests the single point under the finger.
                if (const auto hit = physics2d->Raycast({world.x, world.y}, engine::Vec2(0.0f));
                    hit && hit->object)
                {
                    hitObject = hit->object;
                    const std::string& name = hitObject->Name();
                    // The progress bar and the diamonds (named with "almaz") answer their own
                    // taps, so a hit on them does not count as a tap on the story.
                    storyTap = name.find("AnimStoryProgress") == std::string::npos &&
                               name.find("almaz") == std::string::npos;
                    const engine::Object* parent = hitObject->Parent();
                    // The exception: a box or a diamond directly under a figure's SpineAnimControl
                    // counts as a tap on the story and also as one on the figure. The parent is
                    // checked here, and OnStoryTap relies on that.
                    if ((name.find("area") != std::string::npos ||
                         (name.find("almaz") != std::string::npos && parent)) &&
                        parent && parent->GetComponent<SpineAnimControl>())
                        storyTap = skeletonArea = true;
                }
            }
            if (const auto* physics = GetWorld().GetSystem<engine::Physics>())
                if (const auto hit = physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}),
                                                      PelluviaController::RayDistance);
                    hit && hit->object && hit->object->Name().find("img") != std::string::npos)
                    storyTap = true;
        }
        if (storyTap) OnStoryTap(skeletonArea, hitObject);
    }

    // Counts down after the start and after each tap. At naviBarHideTime the navigation bar goes
    // and the timeline sinks to its lower place; at 0 the timeline goes too if the setting says
    // so, and the countdown stops. A story that waits for taps keeps its bars.
    if (timerEnable && !endPlay && !isAnimClicableAndFramePaused)
    {
        targetTime -= GetWorld().GetTime().deltaTime;
        AnimStoryProgress* bar = animStoryProgress.Get();
        if (targetTime <= 0.0f)
        {
            if (hideTimelineByTimeout && bar) bar->Show(AnimStoryProgress::ShowMode::hidden);
            timerEnable = false;
        }
        else if (targetTime <= naviBarHideTime)
        {
            if (!task->isShowNaviPanelAlways && NaviBarVisible())
                TaskScreenEvents::naviBarVisibleRequested.Raise(false);
            if (bar && !PelluviaController::IsMovieMode && bar->State() == AnimStoryProgress::ShowMode::up)
                bar->Show(AnimStoryProgress::ShowMode::def);
        }
    }
}

// Catches a voice-over that does not really play, which would leave the story without its clock or
// captions. After watchDogDelay seconds of play it looks at the source once; if that is missing or
// its time cannot be right, silence takes its place and the story starts over.
void TaskAnimatedStoryScript::CheckWatchDog(float deltaTime)
{
    watchDogTime += deltaTime;
    if (watchDogTime < watchDogDelay) return;
    const AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
    if (!voice)
    {
        // Without a voice-over player there is nothing to watch or to replace.
        watchDogTime = -1.0f;
        return;
    }
    const StreamingAudioSourceInterop* source = voice->audioSource().get();
    // A stream still buffering is waited for: its download fails at the HTTP client's stall
    // limit, and then it is replaced.
    if (source && source->IsStream() && source->clip() &&
        source->clip()->LoadState() == engine::AudioLoadState::Loading)
        return;
    // Off again before the check, so that it is made once a run; the restart arms it anew. A
    // stream still loading returned above with the counter kept, and is looked at again on the
    // next frame.
    watchDogTime = -1.0f;
    if (!source)
        Dbg::Log("voiceOverAudio audioSource null");
    else
    {
        const double t = source->time();
        // Wrong is a source that plays but still stands at 0, or a time more than 0.1 s past the
        // end, such as 30.2 in a sound of 30.
        const bool wrong = (source->isPlaying() && t <= 0.0) || t > source->duration() + 0.1;
        if (!wrong) return;
        Dbg::LogWarning("voiceOverAudio wrong time = " + std::to_string(t));
    }
    StopMovingCamera();
    const VoiceOverDummy* timeline = voiceOverDummy.Get();
    CreateSilence(timeline ? timeline->duration() : 0.0f);
    RestartCamera(0);
    Dbg::Log("WatchDog RestartCamera!", engine::Color{1.0f, 0.0f, 1.0f, 1.0f}, false);
}

// Gives the player a silent sound as long as the story, so that whatever reads the voice-over's
// time has a running clock. The old source is destroyed first.
void TaskAnimatedStoryScript::CreateSilence(float duration)
{
    AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
    if (!voice) return;
    if (const auto& old = voice->audioSource()) old->Destroy();
    // The task's own length is used if it covers the story, otherwise 3 s are added. For a story
    // of 28 s, a silenceDuration of 40 gives 40 and one of 20 gives 31.
    const float length = task && task->silenceDuration > 0.0f && task->silenceDuration >= duration
                             ? task->silenceDuration
                             : duration + 3.0f;
    constexpr int frequency = 44100;
    const std::vector<float> samples(static_cast<std::size_t>(std::max(0.0f, length) * frequency), 0.0f);
    auto source = std::make_shared<StreamingAudioSourceInterop>(std::string(), voice->GetObject(), false);
    source->SetClip(engine::AudioClip::FromSamples("PelSilence", samples, 1, frequency));
    voice->SetAudioSource(source);
    Dbg::Log("CreateSilence voiceover duration = " + std::to_string(source->duration()));
}

void TaskAnimatedStoryScript::SettingsDialog()
{
    if (DialogM::isShown()) return;
    // The story stands still behind the dialog; the dialog's second callback releases it again.
    // Both callbacks hold a handle, as the dialog may outlast this screen.
    SetPause(true);
    const std::vector<DialogM::CbDialogItem> items{
        {"Subtitles", Localization::Translate("Subtitles"), !hideHeaderText},
        {"Timeline", Localization::Translate("Timeline"), !hideTimelineByTimeout}};
    const engine::Handle<TaskAnimatedStoryScript> self(this);
    DialogM::CreateCheckBoxDialog(
        &GetObject(), items,
        [self](bool isCheck, const std::string& flag)
        {
            if (TaskAnimatedStoryScript* screen = self.Get())
                screen->OnToggleAnimStoryCheckBox(isCheck, flag);
        },
        [self](const std::string&)
        {
            if (TaskAnimatedStoryScript* screen = self.Get()) screen->SetPause(false);
        });
}

void TaskAnimatedStoryScript::OnToggleAnimStoryCheckBox(bool isCheck, const std::string& flag)
{
    if (flag == "Subtitles")
    {
        if (AnimStoryProgress* bar = animStoryProgress.Get()) bar->SetCCBtnBright(isCheck);
    }
    else if (flag == "Timeline")
    {
        // The box says "show" while the flag says "hide", so the value is turned round both here
        // and in the stored setting.
        hideTimelineByTimeout = !isCheck;
        Settings::SetFlag("hideTimelineByTimeout", !isCheck);
    }
}

// Brings the bars back and starts their countdown again. With the timeline hidden the first tap
// brings back the timeline alone; the navigation bar comes with the next one. After the story's
// end a tap on a figure also plays that figure's next animation.
void TaskAnimatedStoryScript::OnStoryTap(bool onSkeletonArea, engine::Object* hitObject)
{
    if (AnimStoryProgress* bar = animStoryProgress.Get())
    {
        if (PelluviaController::IsMovieMode)
            TaskScreenEvents::naviBarVisibleRequested.Raise(true);
        else
        {
            if (bar->State() != AnimStoryProgress::ShowMode::hidden)
                TaskScreenEvents::naviBarVisibleRequested.Raise(true);
            if (!isAnimClicableAndFramePaused)
                bar->Show(NaviBarVisible() ? AnimStoryProgress::ShowMode::up
                                           : AnimStoryProgress::ShowMode::def);
        }
    }
    targetTime = afterTapTargetTime;
    timerEnable = true;
    if (onSkeletonArea && endPlay && hitObject)
        if (auto* control = hitObject->Parent()->GetComponent<SpineAnimControl>())
            control->PlayNext(hitObject->Name(), false, true, true, -1, 1.0f);
}

// Keeps a small button in sight while the timeline is shown without the navigation bar, so that
// the child can call the bar back. It is made when first needed, then only shown, hidden and
// placed.
void TaskAnimatedStoryScript::UpdateBarTab(bool naviBarVisible)
{
    const AnimStoryProgress* bar = animStoryProgress.Get();
    const bool wanted = !naviBarVisible && bar && bar->State() != AnimStoryProgress::ShowMode::hidden &&
                        !PelluviaController::IsMovieMode;
    engine::Object* tab = barTab.Get();
    if (!wanted)
    {
        if (tab) tab->SetActive(false);
        return;
    }
    if (!tab)
    {
        ButtonS_UI* button = ButtonS_UI::CreateButtonS(&GetObject(), engine::Vec3{0.0f}, ButtonTypes::Up,
                                                       engine::Vec2{barTabSide}, ButtonColors::Red);
        if (!button) return;
        button->GetObject().SetName("BarTab");
        const engine::Handle<TaskAnimatedStoryScript> self(this);
        // The button does what a tap on the picture does, so both ways of calling the bars behave
        // alike.
        button->SubscribeOnButtonClick(*this,
                                       [self](const std::string&)
                                       {
                                           if (TaskAnimatedStoryScript* screen = self.Get())
                                               screen->OnStoryTap(false, nullptr);
                                       });
        tab = &button->GetObject();
        // A white plate with the bar's cream rim behind the button, a padding round it, so that it
        // stands on the timeline in the window's corner as a piece of the hidden bar, not as a
        // loose button over the picture.
        const float side = barTabSide + 2.0f * PelluviaController::padding;
        if (engine::Object* plate =
                TaskUtils::CreatePanel(tab, {0.0f, 0.0f, 1.0f}, engine::Vec2{side}, 0.5f,
                                       PelluviaColors::White, 3, PelluviaColors::ShadeWhite))
            plate->SetName("BarTabPlate");
        barTab = tab;
    }
    tab->SetActive(true);
    // A padding above the timeline as it rests without the bar, in front of the story, in the
    // window's lower left corner where the bar's first button comes: in the middle it stood
    // over the scene (its path, its figures) as a loose button of its own.
    const float p = PelluviaController::padding;
    const float bottom = bar->RestingY(AnimStoryProgress::ShowMode::def) + p;
    const float left = -PelluviaController::ScreenWidth / 2.0f + p;
    // Placed on each call, since both the window's size and the timeline's resting place can
    // change while the story runs.
    tab->SetLocalPosition({left + barTabSide / 2.0f, bottom + barTabSide / 2.0f, -2.0f});
}

// The question is raised as an event, and the listener fills in `scene` before Raise returns;
// without a listener the default value is the answer.
bool TaskAnimatedStoryScript::NaviBarVisible()
{
    TaskScreenEvents::Scene scene;
    TaskScreenEvents::sceneAsked.Raise(scene);
    return scene.naviBarVisible;
}

// How much a text is enlarged on a tall window, never below 1. In a window of 600 x 1200 with a
// narrowest viewport of 1000, a text 300 wide grows by 2, the window's ratio; one 600 wide only by
// 1.5, which makes it 900.
float TaskAnimatedStoryScript::TextGrowth(const storyImage& image) const
{
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    if (!task || !(w > 0.0f) || h <= w || !(image.size.x > 0.0f)) return 1.0f;
    // The narrowest viewport the camera shows fills the window's width; the text stays within
    // nine tenths of it.
    float narrowest = 0.0f;
    for (const storyFrame& frame : task->FramesData)
        for (const float width : {frame.start_size.x, frame.end_size.x})
            if (width > 0.0f && (narrowest == 0.0f || width < narrowest)) narrowest = width;
    if (!(narrowest > 0.0f)) return 1.0f;
    return std::max(1.0f, std::min(h / w, 0.9f * narrowest / image.size.x));
}

// How much a figure may be enlarged on a tall window without leaving the canvas, being cut by a
// viewport or running into a neighbour. The limits are gathered as a running minimum, and the
// result is never below 1, so a figure that already stands tight keeps its size.
float TaskAnimatedStoryScript::FigureGrowth(std::size_t idx) const
{
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    if (!task || !task->isAnimatedStory || !(w > 0.0f) || h <= w || idx >= task->storyImages.size())
        return 1.0f;
    const auto isFigure = [this](const storyImage& image)
    {
        return DrawnOnCanvas(image) && (!image.imagePath.empty() || image.storySpine) &&
               image.textContent.empty();
    };
    const storyImage& own = task->storyImages[idx];
    if (!isFigure(own)) return 1.0f;
    const engine::Vec2 canvas = task->bg_size;
    // Canvas units, y downwards: the middle of the lower edge, and the half width.
    const float cx = own.position.x + own.size.x / 2.0f;
    const float foot = own.position.y + own.size.y;
    const float half = own.size.x / 2.0f;
    float grow = std::min(h / w, figureGrowthMost);
    // The figure grows sideways from its middle and upwards from its feet. From x 100 to 300 on a
    // canvas 1000 wide it may grow by 2 before it meets the left edge; with its feet at 500 and a
    // height of 400 it meets the top at 1.25, and that decides.
    grow = std::min({grow, cx / half, (canvas.x - cx) / half, foot / own.size.y});
    // A viewport that shows the figure whole across shows it whole grown too: the camera fits
    // that viewport to the window's width, so what grows past its sides is cut at the window's.
    for (const storyFrame& frame : task->FramesData)
        for (const auto& [size, at] : {std::pair{frame.start_size, frame.start_position},
                                       std::pair{frame.end_size, frame.end_position}})
        {
            const bool across = at.x <= own.position.x && own.position.x + own.size.x <= at.x + size.x;
            const bool meets = at.y < foot && own.position.y < at.y + size.y;
            // With the figure's middle at 200, a half width of 100 and a viewport from 50 to 650,
            // the sides allow 1.5 and 4.5, so 1.5 is the limit.
            if (across && meets) grow = std::min({grow, (cx - at.x) / half, (at.x + size.x - cx) / half});
        }
    for (std::size_t j = 0; j < task->storyImages.size(); ++j)
    {
        const storyImage& other = task->storyImages[j];
        if (j == idx || !DrawnOnCanvas(other)) continue;
        engine::Vec2 a, b;
        DrawnBox(other, 1.0f, a, b);
        const bool overlapX = own.position.x < b.x && a.x < own.position.x + own.size.x;
        const bool overlapY = own.position.y < b.y && a.y < foot;
        // Two that overlap already, such as a figure and what it holds, were placed that way and
        // do not limit each other.
        if (overlapX && overlapY) continue;
        // They stay apart across: another figure grown by the same share at most, a text or
        // anything else as drawn. One standing over the other counts too: what a figure carries
        // over its head (a crystal) needs the gap between them.
        const float apart = std::abs(cx - (a.x + b.x) / 2.0f);
        // With middles 300 apart and half widths of 100 and 140, two figures may both grow by 1.25
        // until they touch; beside a text of the same width the figure alone may grow by 1.6.
        const float otherHalf = (b.x - a.x) / 2.0f;
        grow = std::min(grow, isFigure(other) ? apart / (half + otherHalf) : (apart - otherHalf) / half);
    }
    return std::max(1.0f, grow);
}

// Whether a visible text shares some area with the viewport. FitFraming then keeps the viewport's
// middle, so that the card stays centred.
bool TaskAnimatedStoryScript::CaptionCardIn(engine::Vec2 viewSize, engine::Vec2 viewAt) const
{
    if (!task) return false;
    for (const storyImage& image : task->storyImages)
    {
        const engine::Vec2 at{image.position.x, image.position.y};
        const engine::Vec2 from = glm::max(at, viewAt);
        const engine::Vec2 to = glm::min(at + image.size, viewAt + viewSize);
        if (!image.textContent.empty() && image.isVisible && DrawnOnCanvas(image) && from.x < to.x &&
            from.y < to.y)
            return true;
    }
    return false;
}

// Sorts out what counts as an object in the scene: it has a picture, a text or a link to a figure,
// is larger than a unit, and is no backdrop. On a canvas of 1000 x 600 a picture of 950 x 580 is a
// backdrop, one of 950 x 300 is not.
bool TaskAnimatedStoryScript::DrawnOnCanvas(const storyImage& image) const
{
    if (!task) return false;
    const engine::Vec2 canvas = task->bg_size;
    const bool drawn = !image.imagePath.empty() || !image.textContent.empty() || image.storySpine ||
                       image.animSpineId >= 0 || image.bboxSpineId >= 0;
    const bool backdrop = image.size.x >= 0.9f * canvas.x && image.size.y >= 0.9f * canvas.y;
    return drawn && !backdrop && image.size.x > 1.0f && image.size.y > 1.0f;
}

// The box an image takes up once grown, in canvas units with y downwards. A text grows about its
// middle, a figure from its feet: 200 x 400 at (100, 100) grown by 1.25 reaches from (75, 0) to
// (325, 500), the feet still at 500.
void TaskAnimatedStoryScript::DrawnBox(const storyImage& image, float figureGrow, engine::Vec2& a,
                                       engine::Vec2& b) const
{
    const engine::Vec2 at{image.position.x, image.position.y};
    if (!image.textContent.empty())
    {
        const engine::Vec2 grown = image.size * TextGrowth(image);
        a = at + (image.size - grown) / 2.0f;
        b = a + grown;
        return;
    }
    const engine::Vec2 grown = image.size * figureGrow;
    a = {at.x + (image.size.x - grown.x) / 2.0f, at.y + image.size.y - grown.y};
    b = a + grown;
}

// Applies the growth for the window's present shape and notes that shape, so that Update can see
// when it is out of date. Scale and place are computed from the task's data each time, so repeated
// calls do not add up.
void TaskAnimatedStoryScript::GrowFigures()
{
    if (!task) return;
    grownFor = {PelluviaController::ScreenWidth, PelluviaController::ScreenHeight};
    figureGrowths.assign(images.size(), 1.0f);
    const engine::Vec2 bg = task->bg_size;
    auto* tweens = GetWorld().GetSystem<engine::TweenManager>();
    for (std::size_t i = 0; i < images.size() && i < task->storyImages.size(); ++i)
    {
        engine::Object* quad = images[i].Get();
        if (!quad) continue;
        // A tap's pulse still running is finished first; otherwise it would go on writing a scale
        // based on the old growth.
        if (tweens) tweens->Complete(*quad);
        const storyImage& image = task->storyImages[i];
        const float grow = FigureGrowth(i);
        figureGrowths[i] = grow;
        quad->SetLocalScale({grow, grow, 1.0f});
        // A grown figure keeps its feet where they stand.
        quad->SetLocalPosition(
            {image.position.x + image.size.x / 2 - bg.x / 2,
             bg.y / 2 - (image.position.y + image.size.y / 2) + (grow - 1.0f) * image.size.y / 2,
             -image.position.z / 2});
    }
}

// A story text of a bubble colour stands on a rounded plate of that colour over its whole box,
// so that it reads as a caption card rather than letters loose on the scene. A clear bubble
// colour (the default) leaves the text bare.
void TaskAnimatedStoryScript::AddTextPlate(engine::Object& quad, const storyImage& image, engine::Vec2 size)
{
    const engine::Color colour = ColorUtils::HexToColor(image.textBubbleColorHex, "story text plate");
    if (colour.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
    const float round = 0.3f;
    PelSprite* plate =
        PelSprite::CreateSpriteFromTexture("TextPlate", &quad, size, nullptr, false, false, round);
    if (!plate) return;
    plate->SetColor(colour);
    // Between the picture at 0 and the text at -1, so that the plate covers the picture but not
    // the letters.
    plate->GetObject().SetLocalPosition({0.0f, 0.0f, -0.5f});
}

// ---- subtitles ----

void TaskAnimatedStoryScript::EnableSubTitles(bool value)
{
    if (!task) return;
    hideHeaderText = !value;
    if (engine::Object* header = bgHeaderArea.Get())
    {
        // The header slides into the top of the screen or out above it.
        auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
        // A slide still under way is ended first, so that quick presses do not leave two movements
        // pulling the header apart.
        tweens.Kill(*header);
        tweens.LocalMoveY(*header, value ? shownHeaderAreaYpos : hiddenHeaderAreaYpos, 0.2f);
    }
}

void TaskAnimatedStoryScript::OnCaptionToggled()
{
    // Without a header the button has nothing to show or hide: no click counts.
    if (!task || !bgHeaderArea.Get()) return;
    // Counts the child's presses; the bars' countdown starts again, so that they do not vanish
    // right after the button was used.
    ++task->ccBtnPushCount;
    targetTime = afterTapTargetTime;
    timerEnable = true;
}

// ---- figures, taps and crystals ----

void TaskAnimatedStoryScript::RunSpineAnimations(float time)
{
    // Starts a routine for each entry in the figures' timetables. The handles are kept so that
    // StopSpineAnimationCoList can end them all before another run.
    SpineAnimationCoList.clear();
    for (std::size_t i = 0; i < task->storyImages.size(); ++i)
    {
        storyImage& image = task->storyImages[i];
        if (!image.storySpine || image.storySpine->animTS.empty()) continue;
        const auto found = task->animationsIdMap.find(image.id);
        if (image.id.empty() || found == task->animationsIdMap.end())
        {
            Dbg::LogWarning("Story image ID or animation ID is NULL.");
            continue;
        }
        // The map leads from the image's id to an index in skeletonObjs. It is checked against the
        // list, and a figure that could not be built is passed over.
        const int skeletonIdx = found->second;
        engine::Object* skeleton = skeletonIdx >= 0 && skeletonIdx < static_cast<int>(skeletonObjs.size())
                                       ? skeletonObjs[static_cast<std::size_t>(skeletonIdx)].Get()
                                       : nullptr;
        SpineAnimControl* control = skeleton ? skeleton->GetComponent<SpineAnimControl>() : nullptr;
        if (!control) continue;
        for (std::size_t e = 0; e < image.storySpine->animTS.size(); ++e)
        {
            control->muteSpineAudio = image.storySpine->animTS[e].endTS < time;
            SpineAnimationCoList.push_back(StartRoutine(IeRunSpineAnimation(
                engine::Handle<SpineAnimControl>(control), static_cast<int>(i), static_cast<int>(e))));
        }
    }
}

// Plays one timetable entry: it waits for the start on the timeline, starts the animation, and
// stays until the entry's end. An entry named "speak" with enableSpeakAnim plays mouth shapes
// instead, chosen by the voice-over's words.
engine::Routine TaskAnimatedStoryScript::IeRunSpineAnimation(engine::Handle<SpineAnimControl> animControl,
                                                             int imageIdx, int entryIdx)
{
    const auto entry = [this, imageIdx, entryIdx]() -> AnimTS&
    {
        // Looked up by index at each use, so that no reference into the task's lists is held
        // across a wait.
        return task->storyImages[static_cast<std::size_t>(imageIdx)]
            .storySpine->animTS[static_cast<std::size_t>(entryIdx)];
    };
    const std::string type = entry().type;
    // "fit" spreads the animation over the entry's span: from 4 to 7 it is played in 3 s. Other
    // types pass 0.
    const float playTime = type == "fit" ? entry().endTS - entry().startTS : 0.0f;
    const bool loop = type == "loop";
    VoiceOverDummy* timeline = voiceOverDummy.Get();
    while (timeline && timeline->IsEnable() && timeline->time() < entry().startTS && !timeline->IsStop())
        co_await engine::NextFrame();
    const bool speak = entry().animName == "speak" && enableSpeakAnim;
    if (SpineAnimControl* control = animControl.Get(); control && !entry().isNoTs && !speak)
    {
        control->PlayAnim(entry().trackIdx, entry().animName, loop, playTime, 0.0f);
        entry().isPlayed = 1;
    }
    float shapeStart = -1.0f;
    float shapeLength = 0.0f;
    while (timeline && timeline->IsEnable() && !timeline->IsStop())
    {
        const float t = timeline->time();
        if (t >= entry().endTS) break;
        // The next shape is asked for when the last one has run its length. The start values make
        // this true at once, so the first shape does not wait.
        if (speak && t > shapeStart + shapeLength)
            if (SpineAnimControl* control = animControl.Get())
                if (const std::string shape = GetVoiceOverWordsAnim(t); !shape.empty())
                {
                    shapeLength = control->PlayAnim(entry().trackIdx, shape, false, 0.0f, 0.0f);
                    shapeStart = t;
                }
        co_await engine::NextFrame();
    }
    // isPlayed goes from 0, not yet, through 1, started, to 2, over. A loop has no end of its own
    // and has to be stopped here.
    entry().isPlayed = 2;
    if (loop)
        if (SpineAnimControl* control = animControl.Get()) control->StopAnim(entry().animName);
}

void TaskAnimatedStoryScript::StopAllSpineAudio()
{
    for (const storyImage& image : task->storyImages)
    {
        if (!image.storySpine) continue;
        const auto found = task->animationsIdMap.find(image.id);
        if (found == task->animationsIdMap.end() || found->second < 0 ||
            found->second >= static_cast<int>(skeletonObjs.size()))
            continue;
        engine::Object* skeleton = skeletonObjs[static_cast<std::size_t>(found->second)].Get();
        if (auto* control = skeleton ? skeleton->GetComponent<SpineAnimControl>() : nullptr)
            for (const AnimTS& entry : image.storySpine->animTS)
                control->StopSpineAudio(entry.animName);
    }
}

// Ends the timetable routines first, so that none starts an animation again, and then returns each
// figure to its beginning: entries marked as not played, animations stopped, start state and
// events set up anew.
void TaskAnimatedStoryScript::StopSpineAnimationCoList()
{
    for (engine::RoutineHandle& routine : SpineAnimationCoList)
        routine.Stop();
    SpineAnimationCoList.clear();
    if (!task) return;
    for (storyImage& image : task->storyImages)
    {
        if (!image.storySpine || image.storySpine->animTS.empty()) continue;
        const auto found = task->animationsIdMap.find(image.id);
        if (found == task->animationsIdMap.end() || found->second < 0 ||
            found->second >= static_cast<int>(skeletonObjs.size()))
            continue;
        engine::Object* skeleton = skeletonObjs[static_cast<std::size_t>(found->second)].Get();
        auto* control = skeleton ? skeleton->GetComponent<SpineAnimControl>() : nullptr;
        if (!control) continue;
        // A sequence or tap animation the figure began itself must not go on into the new run.
        control->StopAllRoutines();
        for (AnimTS& entry : image.storySpine->animTS)
        {
            entry.isPlayed = 0;
            control->StopAnimIm(entry.animName);
        }
        control->InitAnimation();
        control->InitEvents();
    }
}

// Answers a tap on a story object: its picture pulses, its linked figure plays the selection
// animation, and a sound follows if the object's data asks for one. False means that the index
// names no object.
bool TaskAnimatedStoryScript::OnClickVisibility(int itemIdx)
{
    if (!task || itemIdx < 0 || itemIdx >= static_cast<int>(task->storyImages.size())) return false;
    if (engine::Object* picture = itemIdx < static_cast<int>(images.size())
                                      ? images[static_cast<std::size_t>(itemIdx)].Get()
                                      : nullptr)
    {
        auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
        // Finishes a pulse still running before the scale is read. Otherwise a second tap would
        // take the half-swollen size for the resting one, and the picture would grow from tap to
        // tap.
        tweens.Complete(*picture);
        const engine::Vec3 scale = picture->LocalScale();
        // Two loops there and back: up by a quarter in 0.15 s and down again to the size it had.
        tweens.Scale(*picture, scale * 1.25f, 0.15f).SetLoops(2, engine::LoopType::Yoyo);
    }
    const storyImage& image = task->storyImages[static_cast<std::size_t>(itemIdx)];
    PlaySelectAnim(image, true);
    for (const std::string& entry : image.dataArr)
        if (entry.find("soundeffect") != std::string::npos)
        {
            if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
                sound->PlayRandomAudio(sound->notes, "xylophone_");
            break;
        }
    return true;
}

// An animation called "wave" is played for selecting and "wave_" for letting go; a figure without
// the one asked for does nothing. It is stopped before it is played, so that a second tap begins
// it again.
void TaskAnimatedStoryScript::PlaySelectAnim(const storyImage& storyItem, bool selected)
{
    if (storyItem.animSpineId < 0 || storyItem.animName.empty()) return;
    const std::string name = selected ? storyItem.animName : storyItem.animName + "_";
    int track = 0;
    SpineAnimControl* control = GetAnimControlObjBySpineId(storyItem.animSpineId, storyItem.animName, track);
    if (!control || !control->CheckAnimExist(name)) return;
    control->StopAnimIm(name);
    control->PlayAnim(-1, name, false, 0.0f, 0.0f);
}

// Finds a figure's control by its id, not by its index. trIdx gets the track the figure's
// timetable gives this animation, or 0 when the timetable does not hold it.
SpineAnimControl* TaskAnimatedStoryScript::GetAnimControlObjBySpineId(int spineId,
                                                                      const std::string& animName, int& trIdx)
{
    trIdx = 0;
    for (const storyImage& image : task->storyImages)
    {
        if (!image.storySpine || image.storySpine->id != spineId) continue;
        const auto found = task->animationsIdMap.find(image.id);
        if (found == task->animationsIdMap.end()) continue;
        for (const AnimTS& entry : image.storySpine->animTS)
            if (entry.animName == animName)
            {
                trIdx = entry.trackIdx;
                break;
            }
        if (found->second < 0 || found->second >= static_cast<int>(skeletonObjs.size())) return nullptr;
        engine::Object* skeleton = skeletonObjs[static_cast<std::size_t>(found->second)].Get();
        return skeleton ? skeleton->GetComponent<SpineAnimControl>() : nullptr;
    }
    return nullptr;
}

void TaskAnimatedStoryScript::SetVisibleAllCrystals(bool value)
{
    for (const auto& skeleton : skeletonObjs)
        if (engine::Object* s = skeleton.Get())
            for (CrystalScrt* crystal : s->GetComponentsInChildren<CrystalScrt>(true))
                crystal->SetVisible(value);
    // After showing them, because their size follows the zoom of the frame just reached.
    SizeCrystals();
}

// Keeps crystals at a steady size on screen by dividing out the canvas's zoom and the figure's
// growth. In a skeleton scaled 0.5 the defaultScale is 2; with zoom 2, growth 1.25 and no
// enlargement the crystal gets 0.8, and 0.8 x 0.5 x 2 x 1.25 is 1 again.
void TaskAnimatedStoryScript::SizeCrystals()
{
    const engine::Object* canvas = taskBgImageObj.Get();
    const float zoom = canvas && canvas->LocalScale().x != 0.0f ? canvas->LocalScale().x : 1.0f;
    // The least size is a share of the window's shorter side, expressed as a multiple of three
    // paddings; the maximum with 1 means that it can enlarge a crystal but never shrink it.
    const float finger =
        std::max(1.0f, shownCrystalMinShare *
                           std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight) /
                           (3.0f * PelluviaController::padding));
    for (const auto& skeleton : skeletonObjs)
        if (engine::Object* s = skeleton.Get())
        {
            // A figure grown on a tall window (FigureGrowth) does not grow its crystals.
            const engine::Object* holder = s->Parent();
            const float grown =
                holder && holder != canvas && holder->LocalScale().x > 0.0f ? holder->LocalScale().x : 1.0f;
            for (CrystalScrt* crystal : s->GetComponentsInChildren<CrystalScrt>(true))
            {
                // The same size on screen at any zoom, and never smaller than a finger's
                // target: the template alone is too small on a wide window.
                const float k = finger * crystal->defaultScale / (zoom * grown);
                engine::Object& gem = crystal->GetObject();
                // It grows upward from its slot, its lower edge kept, so that it stands on the
                // figure's body rather than covering it.
                engine::Vec3 at = gem.LocalPosition();
                // Raised by half the height it gains. The shift is measured from the present
                // scale, so it has to be read before the new one is set, and a repeated call with
                // the same size moves nothing.
                if (const auto* picture = gem.GetComponent<PelSprite>())
                    at.y += (k - gem.LocalScale().y) * picture->Size().y / 2.0f;
                gem.SetLocalPosition(at);
                gem.SetLocalScale({k, k, k});
            }
        }
}

// The crystal a child can tap now, or null. The first diamond shown is preferred; a marker on a
// figure is the answer only when there is no diamond, and not at all with diamondsOnly. Hidden and
// finished ones do not count.
CrystalScrt* TaskAnimatedStoryScript::ShownCrystalToTap(bool diamondsOnly) const
{
    CrystalScrt* marker = nullptr;
    for (const auto& skeleton : skeletonObjs)
        if (engine::Object* s = skeleton.Get())
            for (CrystalScrt* crystal : s->GetComponentsInChildren<CrystalScrt>(true))
            {
                if (!crystal->isVisible() || crystal->isDone()) continue;
                // A diamond's own object takes the tap (its name holds "almaz"); a marker
                // stands on a figure's box, which takes it.
                if (crystal->GetObject().Name().find("almaz") != std::string::npos) return crystal;
                if (crystal->isClickAnim && !marker) marker = crystal;
            }
    return diamondsOnly ? nullptr : marker;
}

void TaskAnimatedStoryScript::PointHandAtShownCrystal()
{
    if (const CrystalScrt* crystal = ShownCrystalToTap())
    {
        // Only notes the target; the hand moves when AnimHelper is called next.
        crystalPosition = crystal->GetObject().Position();
        isHelperAnimForCrystal = true;
    }
}

void TaskAnimatedStoryScript::EndPauseOnFigureTap(int itemIdx)
{
    // Where no diamond is there to take, the marked figure's tap ends the story's own pause; a
    // pause crystal on show is that pause's own way on.
    if (itemIdx < 0 || !_PauseMoving || !isInternalPause || !isCamClickable || pauseCrystalScrt.Get() ||
        ShownCrystalToTap(true))
        return;
    DoPause(false, false);
}

// Stops the story on a crystal of its own in the middle of the window, for frames that offer
// nothing else to tap. An earlier pause crystal is replaced, so there is at most one.
void TaskAnimatedStoryScript::PauseCrystalShow()
{
    if (CrystalScrt* previous = pauseCrystalScrt.Get()) TaskUtils::DestroyTrf(&previous->GetObject());
    CrystalScrt* crystal = TaskUtils::CreateCrystalObj(&GetObject(), true);
    if (!crystal) return;
    pauseCrystalScrt = crystal;
    engine::Object& obj = crystal->GetObject();
    // The name holds "almaz", so that Update does not take a tap on this crystal for one on the
    // story.
    obj.SetName("pausealmaz");
    obj.SetLocalPosition({0.0f, 0.0f, -30.0f});
    obj.SetLocalScale({2.0f, 2.0f, 2.0f});
    crystal->blinking_delay = 10.0f;
    crystal->blinking_time = 120.0f;
    crystal->SetVisible(true);
    crystal->isShowScoreOnClick = !task->pauseAtFrameEnds;
    crystal->SetCrystalScore(crystalScore);
    crystal->SubscribeOnCristalClick([this](int score, float x, int idx)
                                     { OnClickScCrystal(score, x, idx); });
    crystal->EffectBlink(crystal->blinking_delay, crystal->blinking_time, 0.0f);
    DoPause(true, false);
    if (Settings::AutoTest())
    {
        crystalPosition = obj.Position();
        isHelperAnimForCrystal = true;
        AnimHelper();
    }
}

// Shared by the figures' diamonds and the pause crystal: a tap first lets the story go on, then
// counts the score. In a story with pauses the score is also added to the stock that EndOfStory
// looks at when it refreshes the diamond panel.
void TaskAnimatedStoryScript::OnClickScCrystal(int score, float, int)
{
    if (_PauseMoving) DoPause(false, false);
    if (task->pauseAtFrameEnds || !pauseRegionsLst.empty()) taskAdditionalScoreStock += score;
    AddTaskAdditionalScore(score);
}

void TaskAnimatedStoryScript::OnEndMovingCamera()
{
    if (!task->animFrames.empty() && task->crystal_show_onend)
        if (SpineTask* loader = spineTask.Get())
        {
            bool shown = false;
            for (const animFrame& frame : task->animFrames)
                if (frame.skeleton_inx >= 0)
                    shown = loader->ShowCrystal(frame.skeleton_inx, frame.oCrystal.name, -1.0f,
                                                frame.oCrystal.blinking_time) != nullptr ||
                            shown;
            if (shown)
                if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
                    sound->PlayNewAudioOnce(sound->successClip);
            if (task->crystal_blinking_delay > 0.0f) loader->CrystalsBlink(task->crystal_blinking_delay);
        }
    // Sounds started to play once are removed with the end of the camera's way, whether or not
    // crystals were shown.
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get())
        voice->DestroyAllAudioSrsOncePlay();
}

} // namespace pelluvia
