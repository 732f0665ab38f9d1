#include "tasks/media/reading/TaskTextReaderScript.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "audio/AudioControlBase.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/LessonResult.h"
#include "content/TaskFillBlanksResult.h"
#include "content/tasks/TaskFillBlanks.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/reading/TextViewer.h"
#include "tasks/toolkit/SpineTask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Canvas.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Texture.h"
#include "engine/text/Culture.h"
#include "engine/text/Regex.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace pelluvia
{

namespace
{

constexpr char16_t nbsp = u'\u00A0';

engine::Color Opaque(engine::Color c)
{
    c.a = 1.0f;
    return c;
}

// The integer a piece of a stored entry reads as; false when it is not one.
bool ParseInt(std::u16string_view text, int& value)
{
    const std::string digits = engine::Utf::ToUtf8(TextUtils::Trim(text));
    if (digits.empty()) return false;
    std::size_t used = 0;
    try
    {
        value = std::stoi(digits, &used);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return used == digits.size();
}

} // namespace

float TaskTextReaderScript::ContentWidth()
{
    return PelluviaController::ScreenWidth -
           16.0f * PelluviaController::padding * std::pow(PelluviaController::safeAspect, 2.2f);
}

engine::Vec2 TaskTextReaderScript::PictureSize(float w, float h)
{
    if (w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f};
    const float scale =
        std::min({1.0f, ContentWidth() / w, PelluviaController::ScreenHeight * pictureHeightShare / h});
    return {w * scale, h * scale};
}

std::u16string TaskTextReaderScript::WordPattern(std::u16string_view word)
{
    std::u16string plain = TextUtils::Trim(word);
    std::replace(plain.begin(), plain.end(), u' ', nbsp);
    plain = engine::Culture::ToLower(plain);
    // Content words may hold characters with a meaning in patterns ("(", "?", "."): they are
    // matched as themselves.
    static constexpr std::u16string_view special = u"\\^$.|?*+()[]{}-/#";
    std::u16string pattern = u"(\\W|^)";
    for (char16_t c : plain)
    {
        if (special.find(c) != std::u16string_view::npos) pattern += u'\\';
        pattern += c;
    }
    pattern += u"(\\W|$)";
    return pattern;
}

// ---- start ----

void TaskTextReaderScript::Start()
{
    task = dynamic_cast<TaskFillBlanks*>(InitCurrentTask());
    if (!task) return;
    for (const Task::VoiceoverData& stamp : task->voiceoverTsDatas)
        timeStamps.push_back({TextViewer::TypographTextProc(stamp.word), stamp.startTime, stamp.endTime});
    task->hintsProp.clear();
    task->isDoneButtonStarsAlwaysCorrect = true;
    task->isShowCheckMarkButton = false;
    task->SetAnswerStarsCount(0);
    task->autoHandHintOffForLevel = 0;
    hasVoiceover = !task->voiceoverAudioPath.empty();
    LoadTaskAreas(
        [this](std::vector<Task::Area>& areas, engine::BoxCollider*)
        {
            SetAreas(areas);
            SetTask();
        });
}

void TaskTextReaderScript::SetAreas(std::vector<Task::Area>& areas)
{
    // The page takes the whole room below the title, so its work area does too, as the other
    // screens' merged default areas do.
    TaskAreasLayout::MergeDefaultWorkAreasDownTo(task->areas, areas, TaskAreasLayout::StretchFloorY());
    for (const Task::Area& area : areas)
    {
        if (area.name != "work") continue;
        if (!ColorUtils::IsClear(area.fontColor)) fontColor = Opaque(area.fontColor);
        bgColor = area.bgColor;
        if (!ColorUtils::IsClear(area.itemsBgColor)) markerColor = Opaque(area.itemsBgColor);
        if (!ColorUtils::IsClear(area.selectedItemsBgColor))
            timestampsHighlightColor = Opaque(area.selectedItemsBgColor);
    }
    // Where the lesson leaves the text's colour unset, the theme's text colour, a light brown on
    // the cream page, is deepened to read as body text does in a book.
    if (ColorUtils::IsClear(fontColor))
        fontColor = ColorUtils::DeepenedOn(ColorUtils::pelluviaColors[PelluviaColors::TextDefault],
                                           TextViewer::PageColor(bgColor), bodyTextContrast, deepestText);
    std::vector<std::string> paths;
    for (const FbImage& image : task->fbImages)
        paths.push_back(image.imagePath);
    const engine::Handle<TaskTextReaderScript> self(this);
    Storage::GetTextures(std::move(paths),
                         [self](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             if (TaskTextReaderScript* screen = self.Get())
                                 screen->OnPicturesLoaded(std::move(textures));
                         });
}

void TaskTextReaderScript::OnPicturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    for (std::size_t i = 0; i < textures.size() && i < task->fbImages.size(); ++i)
    {
        const std::shared_ptr<engine::Texture>& texture = textures[i];
        if (!texture || texture->Width() <= 0 || texture->Height() <= 0) continue;
        PelSprite* sprite = PelSprite::CreateSpriteFromTexture(
            engine::Utf::ToUtf8(task->fbImages[i].key), &GetObject(),
            PictureSize(static_cast<float>(texture->Width()), static_cast<float>(texture->Height())), texture,
            false, true);
        if (sprite) textViewerItems.push_back(&sprite->GetObject());
    }
    if (task->prSpines.empty())
    {
        CreateTextViewer();
        return;
    }
    additionalData = "spine";
    for (const prSpine& skeleton : task->prSpines)
        additionalData += "\n" + engine::Utf::ToUtf8(skeleton.key) + ";" + skeleton.animationOnIdle + ";" +
                          skeleton.animationOnTap;
    SpineTask& loader = GetObject().AddComponent<SpineTask>();
    const engine::Handle<TaskTextReaderScript> self(this);
    loader.LoadSpineSkeletons(
        task->prSpines, {}, {}, {1.0f, 1.0f},
        [self](std::vector<engine::Object*> objects, std::vector<SpineLoader::cSkeleton>)
        {
            TaskTextReaderScript* screen = self.Get();
            if (!screen) return;
            for (std::size_t i = 0; i < objects.size(); ++i)
            {
                if (!objects[i]) continue;
                // The viewer places a figure by its key.
                if (i < screen->task->prSpines.size())
                    objects[i]->SetName(engine::Utf::ToUtf8(screen->task->prSpines[i].key));
                screen->textViewerItems.push_back(objects[i]);
            }
            screen->CreateTextViewer();
        });
}

void TaskTextReaderScript::CreateTextViewer()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float naviBar = PelluviaController::GetNaviBarHeight();
    contentBottomExtend = hasVoiceover ? 5.0f * p + naviBar + 25.0f : 4.0f * p + naviBar;
    std::uint32_t flags = TextViewer::ConvertToSuperscript | TextViewer::SelectVerses;
    if (Settings::Language() != "zh") flags |= TextViewer::WithSpaces;
    // The page hangs below the task's title, when the task shows one.
    float top = 0.0f;
    if (const engine::Object* header = HeaderArea())
        top =
            std::clamp(H / 2.0f - (header->LocalPosition().y - engine::BoxCollider::SizeXY(header).y / 2.0f),
                       0.0f, H / 2.0f);
    // A lesson may write its line breaks escaped, as a backslash and "n"; the viewer starts a
    // paragraph at each real line feed.
    std::u16string markup = task->text;
    TextUtils::ReplaceAll(markup, u"\\n", u"\n");
    const auto build = [&](float multiplier, float above)
    {
        return TextViewer::Create(&GetObject(), {0.0f, -top / 2.0f, 0.0f}, {W, H - top},
                                  engine::Utf::ToUtf8(markup), ContentWidth(), &textViewerItems,
                                  {above, contentBottomExtend}, flags, multiplier, bgColor, fontColor, true,
                                  additionalData);
    };
    textViewer = build(task->fontSizeMultiplyer, 0.0f);
    if (!textViewer) return;
    float chosen = task->fontSizeMultiplyer;
    // A short text would stand as a line or two at the top of an empty page: it is set larger,
    // up to the viewer's largest size, while it keeps to three quarters of the room above the
    // bottom band, so it still never scrolls. Pictures and figures are laid into the first
    // viewer, so a page that has them keeps the lesson's size.
    if (textViewerItems.empty())
    {
        const float room = H - top - contentBottomExtend;
        const auto textHeight = [this](const TextViewer& viewer)
        { return viewer.ContenSize().y - contentBottomExtend; };
        const float asked = std::clamp(task->fontSizeMultiplyer, 0.5f, 2.0f);
        if (textHeight(*textViewer) < 0.5f * room)
            for (const float grown : {2.0f, 1.75f, 1.5f, 1.25f})
            {
                if (grown <= asked) break;
                TextViewer* larger = build(grown, 0.0f);
                if (!larger) break;
                if (textHeight(*larger) <= 0.75f * room)
                {
                    GetWorld().DestroyImmediate(textViewer->GetObject());
                    textViewer = larger;
                    chosen = grown;
                    break;
                }
                GetWorld().DestroyImmediate(larger->GetObject());
            }
        // A text that fits stands a little above the middle of its room (about a third of the spare
        // height above it), as on a printed page, instead of at the top over an empty half page.
        const float spare = room - textHeight(*textViewer);
        if (spare > 0.0f)
            if (TextViewer* centred = build(chosen, 0.35f * spare))
            {
                GetWorld().DestroyImmediate(textViewer->GetObject());
                textViewer = centred;
            }
    }
    const float viewHeight = textViewer->ViewSize().y;
    textViewer->SetSliderConstraints({naviBar - viewHeight + p, -p});
    textViewer->SetMarkColor(markerColor);
    // The text stops at the bottom band's top: the navigation bar, and the voice-over button's
    // strip above it. The bar is drawn below the viewer's sorting group, so lines scrolled
    // behind it would show through it and between its buttons.
    const float stripHeight = contentBottomExtend - 25.0f + p / 2.0f - naviBar;
    ClipTextAbove(hasVoiceover ? naviBar + std::max(0.0f, stripHeight) : naviBar);
    const engine::Object* page = textViewer->GetObject().FindDeep("tr_background");
    const PelSprite* pageSprite = page ? page->GetComponent<PelSprite>() : nullptr;
    if (pageSprite) AddCutLineCover(Opaque(pageSprite->Color()));
    // The clip ends the page at the bar's top, and the bar is narrower than a landscape window:
    // the page runs on behind the bar, so that its rounded ends stand on the page rather than
    // on strips of the lesson's picture.
    if (pageSprite)
        if (engine::Object* under = TaskUtils::CreateSpriteQuad(
                TaskUtils::CreateTexture2x2(Opaque(pageSprite->Color())), {W, naviBar + p}))
        {
            under->SetName("pageUnderNaviBar");
            // Its shown size; nothing is tapped here.
            auto& box = under->AddComponent<engine::BoxCollider>();
            box.size = {W, naviBar + p, 0.0f};
            box.SetEnabled(false);
            under->SetParent(&GetObject(), false);
            // Before the lesson's picture, behind the bar (both drawn below the viewer's group).
            under->SetLocalPosition({0.0f, (naviBar + p) / 2.0f - H / 2.0f, -50.0f});
        }
    CollectWords();

    const TaskResult* stored = LessonResult::GetTaskResult(task);
    const bool voiceAhead = hasVoiceover && (!stored || stored->status() != TaskResult::Status::Done);
    if (voiceAhead)
    {
        SetSelectionEnabled(false);
        SubscribeVoiceEnd();
    }
    else
    {
        ApplyStoredResult();
    }
    if (hasVoiceover)
    {
        // The button stands on a strip of the page's own colour across the screen, from the
        // navigation bar's top (the bar, drawn below the strip's sorting group, stays in sight):
        // the text scrolls under the strip instead of running behind the button, and its end
        // still scrolls clear of it (the content's extra height below).
        if (pageSprite && stripHeight > 0.0f)
            if (engine::Object* strip = TaskUtils::CreateSpriteQuad(
                    TaskUtils::CreateTexture2x2(Opaque(pageSprite->Color())), {W, stripHeight}))
            {
                strip->SetName("voButtonStrip");
                // Its shown size; nothing is tapped here.
                auto& box = strip->AddComponent<engine::BoxCollider>();
                box.size = {W, stripHeight, 0.0f};
                box.SetEnabled(false);
                strip->SetParent(&GetObject(), false);
                strip->SetLocalPosition({0.0f, naviBar + stripHeight / 2.0f - H / 2.0f, -99.0f});
                auto& canvas = strip->AddComponent<engine::Canvas>();
                canvas.overrideSorting = true;
                canvas.sortingOrder = 1;
                AddMoreTextCue(naviBar + stripHeight / 2.0f - H / 2.0f, stripHeight);
            }
        ButtonS_UI* button =
            ButtonS_UI::CreateButtonS(&GetObject(), {0.0f, contentBottomExtend - H / 2.0f - 50.0f, -100.0f},
                                      voiceAhead ? ButtonTypes::Pause : ButtonTypes::Play, {50.0f, 50.0f},
                                      ButtonColors::Red, "", 0.0f, 45);
        if (button)
        {
            // The viewer draws as a sorting group of its own: the button stands above it and
            // above its strip.
            auto& canvas = button->GetObject().AddComponent<engine::Canvas>();
            canvas.overrideSorting = true;
            canvas.sortingOrder = 2;
            voBtn = *button;
            button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int) { OnVOBtnClick(); }));
        }
    }
}

void TaskTextReaderScript::AddMoreTextCue(float y, float stripHeight)
{
    // An arrow pointing down at the right end of the strip, level with the text's right edge: the
    // lines below the strip are out of sight, and the arrow says the page goes on. It is read,
    // not pressed; the page scrolls by dragging.
    const float side = std::min(0.8f * stripHeight, 2.0f * moreTextCueHalf);
    PelSprite* cue = PelSprite::CreateSpriteFromCollection("moreTextCue", &GetObject(), {side, side},
                                                           "ButtonIconCollection", "arrowIcon");
    if (!cue) return;
    engine::Object& object = cue->GetObject();
    object.SetLocalPosition({ContentWidth() / 2.0f - side / 2.0f, y, -100.0f});
    object.SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    cue->SetColor(fontColor);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = 2;
    object.SetActive(false);
    moreTextCue = object;
}

void TaskTextReaderScript::ClipTextAbove(float band)
{
    ScrollingHelper* helper = textViewer ? textViewer->Scroller() : nullptr;
    engine::DepthMask* mask = helper ? helper->BottomMask() : nullptr;
    if (!mask || band <= 0.0f) return;
    // The view reaches the screen's bottom; its lower mask hangs from the view's bottom edge.
    engine::Object& object = mask->GetObject();
    engine::Vec3 at = object.LocalPosition();
    at.y += band;
    object.SetLocalPosition(at);
    mask->size.y += band;
    clipHeight = mask->size.y;
}

void TaskTextReaderScript::AddCutLineCover(const engine::Color& page)
{
    // One scene unit tall; HideCutLine stretches it.
    engine::Object* cover = TaskUtils::CreateSpriteQuad(TaskUtils::CreateTexture2x2(page),
                                                        {PelluviaController::ScreenWidth, 1.0f});
    if (!cover) return;
    cover->SetName("cutLineCover");
    cover->SetParent(&GetObject(), false);
    cover->SetLocalPosition({0.0f, 0.0f, -99.0f});
    // Drawn above the viewer's sorting group, like the button's strip.
    auto& canvas = cover->AddComponent<engine::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = 1;
    cover->SetActive(false);
    cutLineCover = *cover;
}

void TaskTextReaderScript::HideCutLine()
{
    ScrollingHelper* helper = textViewer ? textViewer->Scroller() : nullptr;
    const engine::DepthMask* mask = helper ? helper->BottomMask() : nullptr;
    engine::Object* cover = cutLineCover.Get();
    if (!mask || !cover || clipHeight <= 0.0f) return;
    // The clip hangs from its top edge.
    const float base = mask->GetObject().Position().y;
    // The lines move only with the scroll (or a new layout): a still page keeps its cover.
    const engine::Object* content = helper->ContentObject();
    const engine::Vec3 placed{content ? content->Position().y : 0.0f, base, helper->ContentHeight()};
    if (cutLineCheckedAt == placed) return;
    cutLineCheckedAt = placed;
    // Boxes of adjacent lines may touch.
    constexpr float slack = 0.5f;
    float edge = base;
    // Covering a cut line up to its top may reach into the line above when lines overlap.
    for (int pass = 0; pass < 4; ++pass)
    {
        float raised = edge;
        for (const TextViewer::Paragraph& paragraph : textViewer->ParagraphsList())
        {
            const engine::Object* text =
                paragraph.type == TextViewer::ParagraphType::Text ? paragraph.obj.Get() : nullptr;
            const engine::Object* parent = text ? text->Parent() : nullptr;
            if (!parent) continue;
            for (const TextViewer::ParagraphWord& word : paragraph.words)
                for (const engine::Bounds& box : word.boundsList)
                {
                    const float top = parent->TransformPoint({0.0f, box.Max().y, 0.0f}).y;
                    const float bottom = parent->TransformPoint({0.0f, box.Min().y, 0.0f}).y;
                    if (bottom < edge - slack && top > edge + slack) raised = std::max(raised, top);
                }
        }
        if (raised == edge) break;
        edge = raised;
    }
    cover->SetActive(edge > base);
    if (edge <= base) return;
    engine::Vec3 at = cover->Position();
    at.y = (base + edge) / 2.0f;
    cover->SetPosition(at);
    cover->SetLocalScale({1.0f, edge - base, 1.0f});
}

void TaskTextReaderScript::CollectWords()
{
    pWords.clear();
    const std::vector<TextViewer::Paragraph>& paragraphs = textViewer->ParagraphsList();
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
    {
        const TextViewer::Paragraph& paragraph = paragraphs[i];
        if (paragraph.type != TextViewer::ParagraphType::Text) continue;
        const engine::Object* obj = paragraph.obj.Get();
        const IPelText* text = obj ? obj->GetComponent<IPelText>() : nullptr;
        if (!text) continue;
        const std::u16string shown = text->Text();
        for (std::size_t j = 0; j < paragraph.words.size(); ++j)
        {
            const TextViewer::ParagraphWord& word = paragraph.words[j];
            const auto from = static_cast<std::size_t>(std::max(0, word.startIdx));
            if (from >= shown.size()) continue;
            // The paragraph's last word runs to its end: the viewer's word stops one character
            // short of the text's end.
            const std::size_t to = j + 1 == paragraph.words.size()
                                       ? shown.size()
                                       : std::min(shown.size(), static_cast<std::size_t>(word.endIdx) + 1);
            pWords.push_back({static_cast<int>(i), engine::Culture::ToLower(shown.substr(from, to - from)),
                              static_cast<int>(j)});
        }
    }
}

void TaskTextReaderScript::RunTask(bool isRunPlayVoiceover)
{
    isShowNaviPanelOnDone = false;
    SetShowStarScoreOnExit(false);
    forceHideDonePanelForOldNav = true;
    TaskScript::RunTask(isRunPlayVoiceover);
}

// ---- per frame ----

StreamingAudioSourceInterop* TaskTextReaderScript::VoiceSource() const
{
    const AudioControlBase* player = PelluviaController::voiceOverAudio.Get();
    if (!player || !player->audioSource() || !player->audioSource()->IsValid()) return nullptr;
    return player->audioSource().get();
}

void TaskTextReaderScript::Update()
{
    TaskScript::Update();
    if (IsPaused() || !IsTaskSet() || !textViewer) return;
    if (hasVoiceover)
        if (StreamingAudioSourceInterop* source = VoiceSource()) UpdateVoiceover(*source);
    const float bottom = textViewer->ContenSize().y - PelluviaController::ScreenHeight - contentBottomExtend;
    if (currStatus != TaskResult::Status::Done && textViewer->ScrollPosition() >= bottom)
        currStatus = TaskResult::Status::Done;
    if (engine::Object* cue = moreTextCue.Get())
        if (const bool more = textViewer->ScrollPosition() < bottom - 1.0f; cue->ActiveSelf() != more)
            cue->SetActive(more);
    // The automatic test's hand reads a page without a voice-over (or after it) to its end; a
    // voice-over that plays is heard out instead.
    if (Settings::AutoTest()) UpdateHelper(!hasVoiceover);
    textViewer->UpdateTextViewer();
}

void TaskTextReaderScript::LateUpdate()
{
    if (textViewer) HideCutLine();
}

void TaskTextReaderScript::UpdateVoiceover(StreamingAudioSourceInterop& source)
{
    if (source.isPlaying())
    {
        if (!voIsPlaying)
        {
            voIsPlaying = true;
            SetSelectionEnabled(false);
        }
        if (voIsPausing)
        {
            voIsPausing = false;
            ClearAllSelections(false);
        }
        const double time = source.time();
        if (std::isfinite(time)) HighlightTimestampWord(static_cast<float>(time) + 0.1f);
        if (AppConfig::DisableFwdBtnUntilDoneSlideShow && !isBtnTimerSetted && source.duration() > 0.0)
        {
            isBtnTimerSetted = true;
            TaskScreenEvents::forwardTimerChanged.Raise(std::floor(static_cast<float>(source.duration())),
                                                        false);
        }
        return;
    }
    // Only the step from playing to paused or ended counts: a voice-over that has not started yet
    // is neither, and a stopped source reads as ended.
    if (!voIsPlaying) return;
    voIsPlaying = false;
    ClearAllSelections(false);
    ApplyStoredResult();
    if (source.isPausing())
    {
        // Reading to the end before the pause keeps the task done.
        if (currStatus != TaskResult::Status::Done) currStatus = TaskResult::Status::FullyViewed;
        voIsPausing = true;
    }
    else
    {
        currStatus = TaskResult::Status::Done;
        hasVoiceover = false;
    }
    SetSelectionEnabled(true);
}

void TaskTextReaderScript::HighlightTimestampWord(float time)
{
    if (!textViewer) return;
    std::vector<TextViewer::Paragraph>& paragraphs = textViewer->ParagraphsList();
    const auto stamp =
        std::find_if(timeStamps.begin(), timeStamps.end(),
                     [&](const VOTimeStamp& s)
                     { return s.startTime <= time && time <= s.endTime && s.endTime != ts.endTime; });
    if (stamp != timeStamps.end())
    {
        if (stamp->word == ts.word) wIdx += 1;
        ts = *stamp;
        const engine::Regex pattern(WordPattern(ts.word));
        const auto start = pWords.begin() + std::clamp(wIdx, 0, static_cast<int>(pWords.size()));
        const auto found = std::find_if(start, pWords.end(),
                                        [&](const ParagraphWords& w) { return pattern.IsMatch(w.word); });
        if (found != pWords.end())
        {
            highlightStampPw = *found;
            if (found->pIdx != prevPIdx)
            {
                highlightStamps.clear();
                if (prevPIdx >= 0 && prevPIdx < static_cast<int>(paragraphs.size()))
                    textViewer->ClearParapgraphSelection(paragraphs[static_cast<std::size_t>(prevPIdx)],
                                                         true);
                prevPIdx = found->pIdx;
            }
            wIdx = static_cast<int>(found - pWords.begin());
            DrawTrail(found->pIdx, found->wIdx);
            highlightStamps.push_back({GetWorld().GetTime().time, found->wIdx});
            const TextViewer::Paragraph& paragraph = paragraphs[static_cast<std::size_t>(found->pIdx)];
            const float viewHeight = textViewer->ViewSize().y;
            const float contentHeight = textViewer->ContenSize().y;
            if (contentHeight > 0.9f * viewHeight && found->wIdx < static_cast<int>(paragraph.words.size()))
            {
                const auto& boxes = paragraph.words[static_cast<std::size_t>(found->wIdx)].boundsList;
                if (!boxes.empty())
                {
                    const float y = boxes.front().center.y;
                    const float upper =
                        std::max(0.0f, contentHeight - PelluviaController::ScreenHeight + viewHeight / 2.0f);
                    textViewer->SetScrollPosition(std::clamp(-y, 0.0f, upper) - viewHeight / 2.0f);
                }
            }
        }
    }
    const double now = GetWorld().GetTime().time;
    const auto old =
        std::remove_if(highlightStamps.begin(), highlightStamps.end(),
                       [&](const HightLightStamp& s) { return now - s.time > timestampsHighlightDelay; });
    if (old == highlightStamps.end()) return;
    highlightStamps.erase(old, highlightStamps.end());
    DrawTrail(highlightStampPw.pIdx, highlightStampPw.wIdx);
}

void TaskTextReaderScript::DrawTrail(int pIdx, int toWord)
{
    std::vector<TextViewer::Paragraph>& paragraphs = textViewer->ParagraphsList();
    if (pIdx < 0 || pIdx >= static_cast<int>(paragraphs.size())) return;
    const int from = highlightStamps.empty() ? toWord : highlightStamps.front().idx;
    textViewer->SelectWords(paragraphs[static_cast<std::size_t>(pIdx)], from, toWord, true,
                            timestampsHighlightColor);
}

void TaskTextReaderScript::ClearAllSelections(bool tmp)
{
    for (TextViewer::Paragraph& paragraph : textViewer->ParagraphsList())
        textViewer->ClearParapgraphSelection(paragraph, tmp);
}

void TaskTextReaderScript::SetSelectionEnabled(bool selectable)
{
    const std::uint32_t flags = textViewer->Flags();
    textViewer->SetFlags(selectable ? flags & ~TextViewer::DisableSelection
                                    : flags | TextViewer::DisableSelection);
}

// ---- the play/pause button ----

void TaskTextReaderScript::SetButtonPlays(bool playing)
{
    if (ButtonS_UI* button = voBtn.Get())
        button->ButtonType(playing ? ButtonTypes::Pause : ButtonTypes::Play);
}

void TaskTextReaderScript::SubscribeVoiceEnd()
{
    const engine::Handle<TaskTextReaderScript> self(this);
    if (AudioControlBase* player = PelluviaController::voiceOverAudio.Get())
        player->SubscribeOnEndPlay(
            [self](const std::string&)
            {
                if (TaskTextReaderScript* screen = self.Get()) screen->SetButtonPlays(false);
            });
}

void TaskTextReaderScript::OnVoiceoverCannotPlay()
{
    // The viewer may still be on its way (its pictures load first): it then builds without the
    // button and with marking allowed.
    hasVoiceover = false;
    voIsPlaying = false;
    if (!textViewer) return;
    ClearAllSelections(false);
    ApplyStoredResult();
    SetSelectionEnabled(true);
    if (ButtonS_UI* button = voBtn.Get()) GetWorld().Destroy(button->GetObject());
    if (engine::Object* strip = GetObject().FindChild("voButtonStrip")) GetWorld().Destroy(*strip);
}

void TaskTextReaderScript::OnVOBtnClick()
{
    AudioControlBase* player = PelluviaController::voiceOverAudio.Get();
    if (!player || !textViewer) return;
    if (player->IsPlaying())
    {
        player->PauseAudio(0.0f, nullptr);
        player->UnsubscribeOnEndPlay();
        SetButtonPlays(false);
        return;
    }
    SaveResult();
    hasVoiceover = true;
    wIdx = 0;
    prevPIdx = 0;
    ts = {};
    highlightStamps.clear();
    ClearAllSelections(false);
    SetSelectionEnabled(false);
    player->PlayAudio(false);
    SubscribeVoiceEnd();
    SetButtonPlays(true);
}

// ---- the result ----

std::vector<std::u16string> TaskTextReaderScript::MarksOf(const TextViewer& viewer)
{
    std::vector<std::u16string> fills;
    const std::vector<TextViewer::Paragraph>& paragraphs = viewer.ParagraphsList();
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
    {
        if (paragraphs[i].markSelections.empty()) continue;
        std::string entry = std::to_string(i) + ":";
        for (const TextViewer::Mark& mark : paragraphs[i].markSelections)
            entry += "(" + std::to_string(mark.startIdx) + "-" + std::to_string(mark.endIdx) + ")";
        fills.push_back(engine::Utf::ToUtf16(entry));
    }
    return fills;
}

void TaskTextReaderScript::SaveResult()
{
    if (PreviewMode() || !IsTaskSet() || !textViewer) return;
    if (const AudioControlBase* player = PelluviaController::voiceOverAudio.Get();
        player && player->IsPlaying())
        return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskFillBlanksResult>(task->taskId);
    saved->scrollPos = textViewer->ScrollPosition();
    saved->fills = MarksOf(*textViewer);
    SaveCurrentResult(std::move(saved));
}

void TaskTextReaderScript::ApplyStoredResult()
{
    if (const auto* stored = dynamic_cast<const TaskFillBlanksResult*>(LessonResult::GetTaskResult(task)))
        ApplyResult(*stored);
}

void TaskTextReaderScript::ApplyResult(const TaskFillBlanksResult& stored)
{
    if (!textViewer) return;
    textViewer->SetScrollPosition(stored.scrollPos);
    std::vector<TextViewer::Paragraph>& paragraphs = textViewer->ParagraphsList();
    for (const std::u16string& entry : stored.fills)
    {
        const std::size_t colon = entry.find(u':');
        int paragraph = -1;
        if (colon == std::u16string::npos ||
            !ParseInt(std::u16string_view(entry).substr(0, colon), paragraph) || paragraph < 0 ||
            paragraph >= static_cast<int>(paragraphs.size()))
            continue;
        std::size_t open = entry.find(u'(', colon);
        while (open != std::u16string::npos)
        {
            const std::size_t close = entry.find(u')', open);
            if (close == std::u16string::npos) break;
            const std::u16string_view piece = std::u16string_view(entry).substr(open + 1, close - open - 1);
            const std::size_t dash = piece.find(u'-');
            if (dash != std::u16string_view::npos && piece.find(u'-', dash + 1) == std::u16string_view::npos)
            {
                int first = 0;
                int last = 0;
                if (!ParseInt(piece.substr(0, dash), first)) first = 0;
                if (!ParseInt(piece.substr(dash + 1), last)) last = 0;
                textViewer->SelectWords(paragraphs[static_cast<std::size_t>(paragraph)], first, last, false,
                                        markerColor);
            }
            open = entry.find(u'(', close);
        }
    }
}

// ---- the automatic test ----

bool TaskTextReaderScript::AnimHelper()
{
    if (!textViewer) return false;
    if (currStatus == TaskResult::Status::Done)
    {
        TaskScreenEvents::pointAtForwardRequested.Raise(
            Settings::AutoTest() && Settings::AccelerateTest() ? 0.2f : 2.0f, false);
        return true;
    }
    textViewer->SetScrollPosition(
        std::max(0.0f, textViewer->ContenSize().y - PelluviaController::ScreenHeight - contentBottomExtend));
    return true;
}

} // namespace pelluvia
