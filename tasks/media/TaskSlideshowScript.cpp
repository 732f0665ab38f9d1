/*
 * Shows a task's slides one at a time on three holders that take turns being left, middle and
 * right, with pictures fitted over captions. Start leads through the area layout and the first one
 * or two pictures to SetTask, while a routine fetches the remaining pictures and builds the
 * progress bar. From then on swipes, the navigation's next and previous calls, seeks on the bar
 * and the voice-over's time all end in ScrollToIdx, whose tween finishes in OnScrollEnd, where the
 * holders change roles. The running tween is the shared lock: a new turn is refused until it has
 * ended.
 */
#include "tasks/media/TaskSlideshowScript.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/LessonResult.h"
#include "content/TaskSlideshowResult.h"
#include "content/tasks/TaskSlideshow.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/media/PictureDrawingCrop.h"
#include "tasks/toolkit/AnimStoryProgress.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Color32.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// The order matters: holder i is laid out at (i - 1) screen widths, so index 0 starts on the left,
// 1 in the middle and 2 on the right.
constexpr std::array<const char*, 3> holderNames{"Previous", "Current", "Next"};
// A drag shorter than this share of the screen width brings the slide back.
constexpr float flickShare = 0.2f;
// Frames to wait at most. InitAnimProgress spends one such budget on all pictures together and
// then counts a second one for the voice-over's length.
constexpr int waitFrameBudget = 500;

} // namespace

// The names given here are the ones SetAreas, AdjustBackgrounds and FillHolder look up. The 1 by 1
// backgrounds are placeholders that get their real size once the work area is known.
engine::Object& TaskSlideshowScript::BuildTemplate(engine::World& world, engine::Object* parent)
{
    engine::Object& screen = world.CreateObject("TaskSlideshow", parent);
    engine::Object& slides = world.CreateObject("Slides", &screen);
    for (const char* name : holderNames)
    {
        engine::Object& holder = world.CreateObject(name, &slides);
        holder.AddComponent<engine::BoxCollider>();
        PelSprite::CreateSpriteFromTexture("Background", &holder, {1.0f, 1.0f}, nullptr, false, false, 0.04f);
    }
    screen.AddComponent<TaskSlideshowScript>();
    return screen;
}

// Gives the holder now standing at a side: 0 left, 1 middle, 2 right. slidesTrfs keeps its order
// for good and only slIdxs rotates, so after one turn forward slIdxs is {1, 2, 0} and side 2 is
// the object named "Previous". The side must be 0 to 2; it is not checked.
engine::Object* TaskSlideshowScript::Holder(int side) const
{
    return slidesTrfs[static_cast<std::size_t>(slIdxs[static_cast<std::size_t>(side)])].Get();
}

// The slide last written into the holder at this side. FillHolder records it by the holder's fixed
// index, so it has to be read through slIdxs as well.
int TaskSlideshowScript::SlideIn(int side) const
{
    return holderSlide[static_cast<std::size_t>(slIdxs[static_cast<std::size_t>(side)])];
}

AnimStoryProgress* TaskSlideshowScript::Progress() const
{
    return animStoryProgress.Get();
}

// Null while there is no player or its source is not valid. Callers ask again each time instead of
// keeping the pointer, since the voice-over may become ready only after the task is shown.
StreamingAudioSourceInterop* TaskSlideshowScript::Voice() const
{
    AudioControlBase* player = PelluviaController::voiceOverAudio.Get();
    if (!player || !player->audioSource() || !player->audioSource()->IsValid()) return nullptr;
    return player->audioSource().get();
}

// A slide's timestamp is the voice-over time at which it ends, not at which it begins. An index
// outside the slides gives -1, and AutoPlayNextSlide takes any value of 0 or below as "does not
// turn by itself".
float TaskSlideshowScript::SlideEnd(int slide) const
{
    if (!task || slide < 0 || slide >= static_cast<int>(task->slides.size())) return -1.0f;
    return task->slides[static_cast<std::size_t>(slide)].timestamp;
}

// ---- start and layout ----

void TaskSlideshowScript::Start()
{
    task = dynamic_cast<TaskSlideshow*>(InitCurrentTask());
    if (!task) return;
    if (task->slides.empty())
    {
        // This path never reaches SetTask, so it has to bring the navigation bar back and take the
        // loading indicator away itself; the child could not leave the screen otherwise.
        Dbg::LogWarning("Task contains no slides, quitting.");
        TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Task);
        HideLoadingIndicator(false);
        return;
    }
    if (!task->voiceoverAudioPath.empty()) task->isAllowBgMusic = false;
    currentIdx = 0;
    currentSlideTimestamp = SlideEnd(0);
    // Has to be set before the areas are loaded, because SetAreas subtracts it from the slides'
    // height.
    animProgressAreaHeight = PelluviaController::padding * 4.3f;
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskSlideshowScript::SetAreas(std::vector<Task::Area>& areas)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The bar's strip stands higher than the room the slides keep for it: their lower edge keeps
    // a padding above the strip, not inside it.
    const float barRoom = std::max(animProgressAreaHeight, AnimStoryProgress::VisibleHeight());
    // The lowest y a slide may reach. The scene's origin is the screen's middle with y upwards, so
    // the sum starts at the lower edge, -H / 2, and adds what stands on it.
    const float bottom = -H / 2.0f + PelluviaController::GetNaviBarHeight() + barRoom + p;
    for (Task::Area& area : areas)
    {
        auto* object = static_cast<engine::Object*>(area.oArea);
        if (area.name == "work")
        {
            if (task->title.empty() && Features::HasFlag("extendSlideShowIfTitleEmpty"))
            {
                // Without a title the slide takes the height from the answer area's line down to
                // the room of the bar. The centre is then lowered by one padding, which takes the
                // lower edge past `bottom`; the check further down cuts that off again.
                backgroundUpperPosY = H / 2.0f - AnswerAreaHeight();
                backgroundSizeY = backgroundUpperPosY + H / 2.0f - PelluviaController::GetNaviBarHeight() -
                                  animProgressAreaHeight;
                backgroundPosY = backgroundUpperPosY - backgroundSizeY / 2.0f - p;
            }
            else
            {
                // The bar's room comes off the lower end only: the height loses it and the centre
                // rises by half of it. With an area 1000 high round 0 and a room of 100, the slide
                // is 900 high round 50 and its top stays at 500.
                backgroundSizeY = area.rect.height - animProgressAreaHeight;
                backgroundPosY = (object ? object->LocalPosition().y : 0.0f) + animProgressAreaHeight / 2.0f;
                backgroundUpperPosY = backgroundPosY + backgroundSizeY / 2.0f;
                // A slide does not touch the screen's top edge: it keeps a padding below it.
                if (backgroundUpperPosY > H / 2.0f - p)
                {
                    // The lower edge is noted first and held, so that only the top moves down and
                    // the height shrinks by the same amount.
                    const float lower = backgroundPosY - backgroundSizeY / 2.0f;
                    backgroundUpperPosY = H / 2.0f - p;
                    backgroundSizeY = backgroundUpperPosY - lower;
                    backgroundPosY = backgroundUpperPosY - backgroundSizeY / 2.0f;
                }
            }
            // The slides end above the progress bar and the navigation: a work area that reaches
            // under them (one as high as the screen) would put a picture's foot or a text's last
            // line under the bar.
            if (backgroundPosY - backgroundSizeY / 2.0f < bottom)
            {
                // The mirror of the cut above: the top edge is held and the lower one moves up to
                // `bottom`.
                const float top = backgroundPosY + backgroundSizeY / 2.0f;
                backgroundSizeY = top - bottom;
                backgroundPosY = top - backgroundSizeY / 2.0f;
            }
            // These may be clear when the area sets no colours; AdjustBackgrounds puts defaults in
            // their place before anything is drawn with them.
            backgrdColor = area.itemsBgColor;
            fontColor = area.itemsFontColor;
            textAlignment = area.itemsAlignment;
            bibleLinkColorStr =
                ColorUtils::IsClear(area.itemsFontEffectColor)
                    ? std::string()
                    : ColorUtils::ColorToHex(engine::Color32::From(area.itemsFontEffectColor));
        }
        // A task without a title has nothing to put in the bubble area, so the area goes. The work
        // areas stay as objects but lose their own sprite, as each slide brings its own
        // background.
        if (area.name == "bubble" && task->title.empty() && object) GetWorld().Destroy(*object);
        if ((area.name == "work" || area.name == "work2") && object)
            if (auto* sprite = object->GetComponent<PelSprite>()) GetWorld().Destroy(*sprite);
    }
    // A work area too low for a picture with its text (the default areas of a task without
    // its own) gives the slides the screen under the title, above the bar and the navigation.
    if (backgroundSizeY < 0.5f * H)
    {
        // Here the area's own place is dropped altogether. For a screen 2000 high and a task with
        // a title the top stands at 1000 - 320 = 680 and the height is whatever lies between that
        // and `bottom`.
        backgroundUpperPosY = H / 2.0f - (task->title.empty() ? AnswerAreaHeight() + p : 0.16f * H);
        backgroundSizeY = backgroundUpperPosY - bottom;
        backgroundPosY = backgroundUpperPosY - backgroundSizeY / 2.0f;
    }

    // Taken from the template when there, created when not, so the layout works for a screen that
    // was not made by BuildTemplate too. The holders below are handled the same way.
    engine::Object* slides = GetObject().Find("Slides");
    if (!slides) slides = &GetWorld().CreateObject("Slides", &GetObject());
    slides->SetLocalPosition({0.0f, 0.0f, 0.0f});
    for (std::size_t i = 0; i < holderNames.size(); ++i)
    {
        engine::Object* holder = slides->Find(holderNames[i]);
        if (!holder)
        {
            holder = &GetWorld().CreateObject(holderNames[i], slides);
            holder->AddComponent<engine::BoxCollider>();
        }
        slidesTrfs[i] = holder;
        auto* box = holder->GetComponent<engine::BoxCollider>();
        // The box is the area a drag may start in; UpdateSwipe tests the press against it. The
        // holder itself stays at height 0, so the slide's vertical place has to go into the box's
        // centre.
        box->size = {W - 2.0f * p, backgroundSizeY, 0.0f};
        box->center = {0.0f, backgroundPosY, -1.0f};
        // Neighbours stand exactly one screen width apart, so just the middle holder is in view.
        // The swipe code and the tweens count on these resting places: -W, 0 and W.
        holder->SetLocalPosition({(static_cast<float>(i) - 1.0f) * W, 0.0f, -2.0f * p});
    }
    slIdxs = {0, 1, 2};
    // Null stands for "no picture yet". The list must have its full length before the first
    // request, because the callbacks write into it by slide index.
    slideTextures.assign(task->slides.size(), nullptr);
    // Creates the backgrounds and text bubbles that FillHolder merely looks up, so it must come
    // before the first picture can arrive.
    AdjustBackgrounds();
    // The slide is W - 2p wide, so this leaves one padding on each side of a picture. The
    // caption's box starts from the same width.
    slideImageMaxWidth = W - 4.0f * p;
    RequestPicture(0, [this](std::shared_ptr<engine::Texture> texture)
                   { FirstTextureLoaded(std::move(texture)); });
}

void TaskSlideshowScript::AdjustBackgrounds()
{
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    // A clear colour means the area did not choose one: text falls back to black and the slide to
    // white. Left clear, both would be invisible.
    if (ColorUtils::IsClear(fontColor)) fontColor = ColorUtils::pelluviaColors[PelluviaColors::Black];
    if (ColorUtils::IsClear(backgrdColor)) backgrdColor = {1.0f, 1.0f, 1.0f, 1.0f};
    for (engine::Handle<engine::Object>& handle : slidesTrfs)
    {
        engine::Object* holder = handle.Get();
        if (!holder) continue;
        engine::Object* existing = holder->Find("Background");
        PelSprite* background = existing ? existing->GetComponent<PelSprite>() : nullptr;
        if (!background)
            background = PelSprite::CreateSpriteFromTexture("Background", holder, {1.0f, 1.0f}, nullptr,
                                                            false, false, 0.04f);
        // The size is set in the background's own units, so its scale is divided out to end at W -
        // 2p by backgroundSizeY. A scale of 2 would need half the size.
        const engine::Vec3 scale = background->GetObject().LocalScale();
        background->SetSize({(W - 2.0f * p) / scale.x, backgroundSizeY / scale.y});
        background->SetColor(backgrdColor);
        background->GetObject().SetLocalPosition({0.0f, backgroundPosY, 1.0f});
        const engine::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
        // The bubble starts empty and with a throwaway size; FillHolder finds it by this name and
        // fits each slide's text into it.
        engine::Object* bubble = TaskUtils::CreateBubble(
            "", {100.0f, 100.0f}, "BubbleTextUI", &background->GetObject(), slideTextDefPosZ, false, 0.0f,
            0.0f, {p, p, p, p}, "", clear, fontColor, clear, false, textAlignment);
        if (auto* script = bubble ? bubble->GetComponent<BubbleUI_Script>() : nullptr)
            script->SetIsCanvas(true);
    }
}

// Loads one slide's picture and hands it to `done`, but only while this component still exists.
// That check is what allows the callbacks passed in to capture a bare `this`. The slide must be a
// valid index, and `done` has to cope with a null texture.
void TaskSlideshowScript::RequestPicture(int slide,
                                         std::function<void(std::shared_ptr<engine::Texture>)> done)
{
    engine::Handle<engine::Component> self(this);
    Storage::GetTexture(task->slides[static_cast<std::size_t>(slide)].imagePath,
                        [self, done = std::move(done)](std::shared_ptr<engine::Texture> texture)
                        {
                            if (!self.Get())
                            {
                                Dbg::LogWarning(
                                    "Current object seems to be destroyed already, doing nothing.");
                                return;
                            }
                            done(std::move(texture));
                        });
}

// Writes a slide's picture and caption into a holder, reusing the objects a former slide left
// there. It works for holders off screen as well, which is how neighbours are prepared before a
// turn. Without a texture the picture is hidden and the caption gets its room.
void TaskSlideshowScript::FillHolder(engine::Object* holder, int slide,
                                     const std::shared_ptr<engine::Texture>& texture)
{
    // Set before the early returns on purpose or not, it has one effect to keep in mind:
    // auto-play, which waits for this flag, goes on even if the holder is gone.
    textureToBeShownReady = true;
    if (!holder || slide < 0 || slide >= static_cast<int>(task->slides.size())) return;
    // Recorded by the holder's fixed index, not by its side, so the entry stays right when the
    // sides rotate.
    for (std::size_t i = 0; i < slidesTrfs.size(); ++i)
        if (slidesTrfs[i].Get() == holder) holderSlide[i] = slide;
    engine::Object* background = holder->Find("Background");
    if (!background) return;
    const float p = PelluviaController::padding;
    const Slide& shown = task->slides[static_cast<std::size_t>(slide)];
    // A slide without a text keeps no room for one: its picture may take the whole slide, less
    // a margin all round, so that its rim does not meet the slide's edge.
    const bool captioned = !shown.text.empty();
    // A framed picture shows the part of its sheet that keeps its drawing in the frame's middle.
    const bool framed =
        texture && texture->Width() > 0 && texture->Height() > 0 && texture->IsOpaque(texture->Bounds());
    // Just an opaque picture is cropped; one with see-through pixels is shown with its whole
    // bounds, as it has no sheet edge that would show on the slide.
    const engine::RectInt part = framed    ? PictureDrawingCrop::CentredOnDrawing(*texture)
                                 : texture ? texture->Bounds()
                                           : engine::RectInt{};
    // The picture is first fitted to the width, then to the height if it is too tall. A part of
    // 400 by 600 in a width of 800 would be 1200 high; with a limit of 900 it becomes 800 * 900 /
    // 1200 = 600 by 900, the same proportions.
    float w = slideImageMaxWidth;
    float h = 0.0f;
    if (part.width > 0) h = w / static_cast<float>(part.width) * static_cast<float>(part.height);
    // With a caption the limit holds back textAreaMinHeight for the words; without one it only
    // keeps the margin above and below.
    const float limit = captioned ? backgroundSizeY - p / 2.0f - textAreaMinHeight
                                  : backgroundSizeY - 2.0f * uncaptionedMargin * p;
    if (h > limit && h > 0.0f)
    {
        w = w * limit / h;
        h = limit;
    }
    // Local to the background, which stands at backgroundPosY in its holder.
    engine::Object* imageObject = background->Find("Image");
    // Searched at any depth, because PlaceText may have moved the bubble into a scrolling view for
    // an earlier slide's long text.
    engine::Object* bubbleObject = background->FindDeep("BubbleTextUI");
    PelSprite* image = imageObject ? imageObject->GetComponent<PelSprite>() : nullptr;
    auto* bubble = bubbleObject ? bubbleObject->GetComponent<BubbleUI_Script>() : nullptr;
    if (!image)
        image = PelSprite::CreateSpriteFromTexture("Image", background, {w, h}, texture, false, false, 0.0f);
    else
    {
        image->SetTexture(texture);
        image->SetSize({w, h});
    }
    // The object is switched off rather than destroyed, so the next slide shown in this holder can
    // use it again.
    image->GetObject().SetActive(h > 0.0f);
    // The crop is done by texture coordinates, not by a new texture. For a sheet 200 wide whose
    // part starts at 20 and is 160 wide, the scale is 0.8 and the offset 0.1. A whole picture
    // writes 1 and 0, which also clears the crop of the slide shown here before.
    if (engine::MeshRenderer* quad = image->QuadRenderer(); quad && quad->material && part.width > 0)
    {
        const engine::Vec2 sheet{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        quad->material->mainTextureScale = {static_cast<float>(part.width) / sheet.x,
                                            static_cast<float>(part.height) / sheet.y};
        quad->material->mainTextureOffset = {static_cast<float>(part.x) / sheet.x,
                                             static_cast<float>(part.y) / sheet.y};
    }
    // Above a caption the picture hangs one padding under the slide's top edge; alone it stands in
    // the middle. The small negative z puts it in front of the background and of the rim.
    const float imageY = captioned ? backgroundSizeY / 2.0f - p - h / 2.0f : 0.0f;
    image->GetObject().SetLocalPosition({0.0f, imageY, -0.1f * p});
    FrameOpaquePicture(*background, framed, {w, h}, imageY);
    if (bubble)
    {
        // The text spans the slide, not only a narrow picture above it, so that it can be set
        // large in a few long lines instead of small in a column; its box keeps clear of the
        // hand that rests on the forward button.
        const float centreY = background->Position().y;
        // ClearOfTheHand compares with the screen's corner, so it gets world heights. Only the
        // difference t is used afterwards, which is the same in the background's own coordinates.
        const float textTop = centreY + backgroundSizeY / 2.0f - p - h;
        const CaptionBox box = ClearOfTheHand(slideImageMaxWidth, textTop,
                                              centreY - backgroundSizeY / 2.0f + captionFootPaddings * p);
        const float t = textTop - box.bottom;
        bubble->SetIsCanvas(true);
        bubble->linkColorStr = bibleLinkColorStr;
        bubble->NotBoxColliderForAllTextOnTextLink = true;
        bubble->fitMode = shown.fitMode;
        // A caption is read by a child from across the slide: it is set bold, since the thin
        // regular face reads pale on the slide; the fit then measures the bold face.
        if (IPelText* words = bubble->TitleTextMesh()) words->SetFontStyle(engine::FontStyle::Bold);
        bubble->BubbleUpdateFitText(shown.text, {box.width, t});
        // A single word stood small in the wide, high slot under the picture.
        if (IPelText* words = bubble->TitleTextMesh()) GrowOneLineCaption(*words);
        // A text that fits its slot only below the least readable size is set at that size
        // instead, in a box as high as it needs, and scrolls in the slot when that is higher.
        float textHeight = t;
        // For a slot 200 high, a padding of 20 and a text that needs 300, textHeight becomes 340
        // and PlaceText makes it scroll. A text that needs 150 gives 190, so textHeight stays 200
        // and the text simply stands in the slot.
        if (IPelText* fitted = bubble->TitleTextMesh(); fitted && fitted->GetFontSize() < leastTextSize)
        {
            fitted->FontSize(leastTextSize);
            const float needed = fitted->PreferredHeight();
            textHeight = std::max(t, needed + 2.0f * p);
            fitted->SetTextContainerSize({fitted->TextContainerSize().x, std::max(t - 2.0f * p, needed)});
        }
        // Centred in the space under the picture. A text narrower than its box keeps its
        // alignment line to line, but the block stands in the middle, under the picture,
        // rather than in a corner of the slide.
        float shift = 0.0f;
        // The mesh is brought up to date first, since the font size may just have changed and
        // RenderedWidth would otherwise measure the earlier one.
        if (IPelText* words = bubble->TitleTextMesh())
        {
            words->ForceMeshUpdate();
            const float spare = std::max(0.0f, words->TextContainerSize().x - words->RenderedWidth());
            // A right-to-left text set to its start (left) runs from the right edge.
            int column = words->Alignment() % 3;
            if (column == 0 && words->IsRightToLeftAt(0)) column = 2;
            shift = column == 0 ? spare / 2.0f : column == 2 ? -spare / 2.0f : 0.0f;
        }
        // The point passed is the middle of the slot's top edge in the background's coordinates,
        // directly under the picture's place.
        PlaceText(*background, *bubble, {shift, backgroundSizeY / 2.0f - p - h, slideTextDefPosZ},
                  {box.width, t}, textHeight);
    }
}

void TaskSlideshowScript::GrowOneLineCaption(IPelText& words)
{
    // A line is some 1.25 of the font size high; two lines more than twice that.
    constexpr float oneLineShare = 1.8f;
    // Runs after the text was fitted, as it judges by that result. At a fitted size of 40 the
    // limit is 72: one line of about 50 passes and may grow, two lines of about 100 do not. The
    // size is read back after growing, because the limit follows the size really reached.
    const float fitted = words.GetFontSize();
    if (!(fitted < largestTextSize) || words.PreferredHeight() > oneLineShare * fitted) return;
    words.FontSize(largestTextSize, fitted);
    // Grown onto a second line it would stand narrower than its box, off its own middle.
    if (words.PreferredHeight() > oneLineShare * words.GetFontSize()) words.FontSize(fitted);
}

void TaskSlideshowScript::PlaceText(engine::Object& background, BubbleUI_Script& bubble, engine::Vec3 top,
                                    engine::Vec2 slotSize, float textHeight)
{
    // Puts the text straight into the slot when it fits and into a scrolling view when it is
    // higher. `top` is the middle of the slot's upper edge, while the text is placed by its own
    // middle, hence the half heights below.
    engine::Object& text = bubble.GetObject();
    // A holder shows one slide after another: the view of an earlier long text goes.
    if (engine::Object* old = background.FindChild("TextView"))
    {
        // The text has to leave the old view before that is destroyed, or it would go with it. The
        // view is destroyed at once, not at the end of the frame, so that a lookup of "TextView"
        // cannot meet the old one beside a new one.
        text.SetParent(&background, false);
        GetWorld().DestroyImmediate(*old);
    }
    if (textHeight <= slotSize.y)
    {
        text.SetLocalPosition({top.x, top.y - slotSize.y / 2.0f, top.z});
        return;
    }
    engine::Object& view = GetWorld().CreateObject("TextView", &background);
    view.SetLocalPosition({top.x, top.y, top.z});
    engine::Object& content = GetWorld().CreateObject("TextContent", &view);
    text.SetParent(&content, false);
    // The content's origin lies on the slot's top edge and the text hangs down from it: a text 340
    // high has its middle at -170, so its first line is in view before any scrolling.
    text.SetLocalPosition({0.0f, -textHeight / 2.0f, 0.0f});
    auto& helper = view.AddComponent<ScrollingHelper>();
    helper.SetScrollController(&content, {slotSize.x, textHeight}, DirectionMode::Vertical, slotSize, true,
                               true);
}

// Null for a slide whose text fits, since PlaceText creates the view for overflowing text only.
// Update uses that to tell whether a drag could be meant for the text.
ScrollingHelper* TaskSlideshowScript::TextScroll(int side) const
{
    engine::Object* holder = Holder(side);
    engine::Object* view = holder ? holder->Find("Background/TextView") : nullptr;
    return view ? view->GetComponent<ScrollingHelper>() : nullptr;
}

void TaskSlideshowScript::FrameOpaquePicture(engine::Object& background, bool opaque, engine::Vec2 size,
                                             float y)
{
    // A picture that brings its own background (no see-through pixel) stands as a square of
    // another colour on the slide; a rounded rim of the slide's deeper shade frames it as a
    // picture on a card instead of leaving bands of two near colours beside it.
    const bool framed = opaque && size.x > 0.0f && size.y > 0.0f;
    // Holders are reused, so a rim from an earlier slide may be there already: it is hidden for a
    // picture that needs none and resized for one that does.
    engine::Object* existing = background.Find("ImageRim");
    PelSprite* rim = existing ? existing->GetComponent<PelSprite>() : nullptr;
    if (!framed)
    {
        if (rim) rim->GetObject().SetActive(false);
        return;
    }
    // The rim's width on each side. With a padding of 20 it is 12, so a picture of 456 by 600 gets
    // an outer size of 480 by 624 and, when the rim is created, a rounding of 48 / 480 = 0.1.
    const float r = 0.6f * PelluviaController::padding;
    const engine::Vec2 outer{size.x + 2.0f * r, size.y + 2.0f * r};
    if (!rim)
    {
        const float round = std::min(1.0f, 4.0f * r / std::min(outer.x, outer.y));
        rim =
            PelSprite::CreateSpriteFromTexture("ImageRim", &background, outer, nullptr, false, false, round);
        if (!rim) return;
    }
    rim->SetSize(outer);
    rim->SetColor(ColorUtils::DarkOutlineOf(backgrdColor, 0.85f));
    rim->GetObject().SetActive(true);
    // Lies between the background at 0 and the picture at -0.1 paddings, so that the picture
    // covers all of the rim but its border.
    rim->GetObject().SetLocalPosition({0.0f, y, -0.05f * PelluviaController::padding});
}

TaskSlideshowScript::CaptionBox TaskSlideshowScript::ClearOfTheHand(float width, float top, float bottom)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // Without a hand the size is zero, and the caption keeps its full width and depth through the
    // early return below.
    const engine::Vec2 hand = HandHelper::Instance() ? HandHelper::Size() : engine::Vec2{0.0f};
    // The hand presses the forward button at the bar's outer corner and reaches a hand's size
    // up and in from it, then rests a little further in.
    const float cornerTop = -H / 2.0f + PelluviaController::NaviBarHeight() / 2.0f + hand.y;
    // The inner edge of the hand's room, measured from the right side of the screen: a tenth of
    // the width at least, more for a large hand.
    const float cornerInner = W / 2.0f - std::max(0.1f * W, 1.3f * hand.x + p);
    if (hand.y <= 0.0f || bottom >= cornerTop) return {width, bottom};
    // Either the box ends above the hand, or it narrows on both sides (so that it stays centred)
    // to end beside it, whichever leaves the text more room.
    const float narrow = std::min(width, 2.0f * (cornerInner - p));
    // The two areas are compared. With width 920, narrow 660 and cornerTop -600, a box from -300
    // to -800 gives 300 * 920 = 276000 against 660 * 500 = 330000, so it narrows. Starting at 0 it
    // gives 552000 against 528000, so it ends above the hand. A top below cornerTop makes `lifted`
    // zero.
    const float lifted = std::max(0.0f, top - cornerTop);
    if (lifted * width >= narrow * (top - bottom)) return {width, cornerTop};
    return {std::max(0.0f, narrow), bottom};
}

void TaskSlideshowScript::FirstTextureLoaded(std::shared_ptr<engine::Texture> texture)
{
    // With more than one slide the task is set only once the second picture's request has
    // answered, so the right holder is already filled when the first swipe can happen.
    slideTextures[0] = texture;
    FillHolder(Holder(1), 0, texture);
    if (task->slides.size() > 1)
    {
        // Holds auto-play back until FillHolder has put the second slide into its holder.
        textureToBeShownReady = false;
        RequestPicture(1,
                       [this](std::shared_ptr<engine::Texture> second)
                       {
                           slideTextures[1] = second;
                           FillHolder(Holder(2), 1, second);
                           progressRoutine = StartRoutine(InitAnimProgress());
                           SetTask();
                       });
        return;
    }
    GetObject().SetLocalPosition({GetObject().LocalPosition().x, GetObject().LocalPosition().y, -10.0f});
    progressRoutine = StartRoutine(InitAnimProgress());
    SetTask();
    // With no end time or no voice-over there is nothing to wait for: the only slide counts as the
    // last one from the start, which SaveResult reads.
    if (SlideEnd(0) == -1.0f || !Voice()) isLastSlide = true;
}

engine::Routine TaskSlideshowScript::InitAnimProgress()
{
    // One budget for all pictures. Once it is used up, the remaining pictures are still requested
    // but no longer waited for, so slow loading delays the bar by a bounded number of frames.
    int budget = waitFrameBudget;
    for (std::size_t i = 0; i < task->slides.size(); ++i)
    {
        if (slideTextures[i]) continue;
        // Shared with the request: a picture may arrive after this routine stopped waiting.
        auto arrived = std::make_shared<bool>(false);
        RequestPicture(static_cast<int>(i),
                       [this, i, arrived](std::shared_ptr<engine::Texture> texture)
                       {
                           slideTextures[i] = std::move(texture);
                           *arrived = true;
                       });
        while (!*arrived && budget > 0)
        {
            --budget;
            co_await engine::NextFrame();
        }
    }
    AnimStoryProgress* bar = AnimStoryProgress::CreateInstance(GetObject(), !AppConfig::isSubtitleBtn);
    bar->SetDiamondCustomTextures(slideTextures);
    bar->isTimeStampPointerIcon = true;
    bar->isDimondsShow = true;
    bar->isStarShow = true;
    bar->Show(AnimStoryProgress::ShowMode::up);
    bar->DisableClickOnIndicator();
    // The bar reports where the child moved it, and the voice-over and the slide follow. The
    // subscription after it tells when the bar is being held, so that Update does not pull it back
    // to the voice-over's time.
    bar->SubscribeOnProgress(*this, [this](float pct, int idx, bool isDrag)
                             { SeekByProgressPct(pct, idx, isDrag); });
    bar->SubscribeOnSeekSet(*this, [this](bool value) { isSeekMode = value; });
    animStoryProgress = bar;
    // The routine waits over several frames from here on, and the bar may be destroyed meanwhile;
    // the handle notices that where a plain pointer would not.
    engine::Handle<AnimStoryProgress> shownBar(bar);
    // The slides' marks are placed as shares of the voice-over's length, so that length must be
    // known. Without a voice-over the wait runs out and the marks are not placed from the stamps.
    for (int frame = 0; frame < waitFrameBudget && !(Voice() && Voice()->duration() > 0.0); ++frame)
        co_await engine::NextFrame();
    if (StreamingAudioSourceInterop* voice = Voice(); voice && voice->duration() > 0.0)
    {
        std::vector<float> stamps;
        for (const Slide& slide : task->slides)
            stamps.push_back(slide.timestamp);
        if (AnimStoryProgress* placed = shownBar.Get())
            placed->InitCrystallCountAndPosition(stamps, static_cast<float>(voice->duration()), {});
    }
}

// ---- scrolling ----

void TaskSlideshowScript::ScrollToIdx(int newIdx, float duration)
{
    const int count = static_cast<int>(task ? task->slides.size() : 0);
    // A turn already running refuses a new one instead of queueing it. Callers that need the turn
    // to happen have to ask again, as AutoPlayNextSlide does on a later step.
    if (newIdx == currentIdx || newIdx < 0 || newIdx >= count || currSlideTw.IsPlaying()) return;
    const bool forward = newIdx > currentIdx;
    const float W = PelluviaController::ScreenWidth;
    // Going forward the new end time is set at once; going back it is set in OnScrollEnd.
    if (forward) currentSlideTimestamp = SlideEnd(newIdx);
    // Ends a slide's way back to the middle, which UpdateSwipe would otherwise go on with against
    // the tween.
    returning = false;
    engine::Object* incoming = Holder(forward ? 2 : 0);
    engine::Object* middle = Holder(1);
    // The outer holder opposite the motion comes round to the incoming side.
    if (engine::Object* outer = Holder(forward ? 0 : 2))
    {
        const engine::Vec3 at = outer->LocalPosition();
        outer->SetLocalPosition({forward ? W : -W, at.y, at.z});
    }
    // The incoming holder was prepared for the direct neighbour. A seek that skips slides, say
    // from 0 to 3, finds slide 1 in it and must fill it anew.
    const bool jumped = std::abs(newIdx - currentIdx) > 1;
    if (jumped)
    {
        textureToBeShownReady = false;
        FillHolder(incoming, newIdx, slideTextures[static_cast<std::size_t>(newIdx)]);
    }
    // currentIdx names the new slide from the start of the turn, while Holder(1) is still the old
    // one until OnScrollEnd rotates the sides. Code that uses both has to check first that no turn
    // is running.
    currentIdx = newIdx;
    if (forward && Settings::AutoTest()) TaskScreenEvents::autoTestTaskProgressed.Raise();
    // A duration of 0 asks for the usual animation, not for an instant turn. A swipe passes 0.01
    // because its slides have already travelled nearly the whole way.
    const float seconds = duration == 0.0f ? SLIDE_ANIMATION_DURATION : duration;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // Both holders get the same time and easing, so they move as one strip.
    if (incoming) tweens.LocalMoveX(*incoming, 0.0f, seconds).SetEase(engine::Ease::InOutCubic);
    if (!middle) return;
    // The completion hangs on the old middle holder's tween, and this same tween is the one tested
    // before another turn may start.
    currSlideTw = tweens.LocalMoveX(*middle, forward ? -W : W, seconds)
                      .SetEase(engine::Ease::InOutCubic)
                      .OnComplete([this, forward, jumped] { OnScrollEnd(forward, jumped); });
}

void TaskSlideshowScript::OnScrollEnd(bool forward, bool jumped)
{
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayRandomAudio(sounds->pageFlip, "pageFlip_");
    // Only the roles rotate, no object moves: forward turns {0, 1, 2} into {1, 2, 0}, backward
    // into {2, 0, 1}. Everything below already uses the new sides.
    if (forward)
        std::rotate(slIdxs.begin(), slIdxs.begin() + 1, slIdxs.end());
    else
        std::rotate(slIdxs.begin(), slIdxs.end() - 1, slIdxs.end());
    const int count = static_cast<int>(task->slides.size());
    // The slide after the new one in the same direction; it goes into the holder that has just
    // come round. On the first or last slide it falls outside the range and nothing is filled.
    const int beyond = currentIdx + (forward ? 1 : -1);
    if (beyond >= 0 && beyond < count)
    {
        // Auto-play may not turn to this slide before FillHolder has run for it, which can take a
        // while if its picture still has to be loaded.
        textureToBeShownReady = false;
        engine::Object* outer = Holder(forward ? 2 : 0);
        if (const auto& known = slideTextures[static_cast<std::size_t>(beyond)])
            FillHolder(outer, beyond, known);
        else
        {
            ShowLoadingIndicator();
            // Kept as a handle to the object rather than as a side, since the sides may have
            // rotated again by the time the picture arrives.
            engine::Handle<engine::Object> target(outer);
            RequestPicture(beyond,
                           [this, target, beyond](std::shared_ptr<engine::Texture> texture)
                           {
                               FillHolder(target.Get(), beyond, texture);
                               HideLoadingIndicator(false);
                           });
        }
    }
    // Reaching the last slide by going forward is enough to finish the task, unless the setting
    // demands that the voice-over be heard to its end first.
    if (forward && beyond >= count && !(AppConfig::DisableFwdBtnUntilDoneSlideShow && !isVoiceOverFinished))
        SetTaskDone();
    if (jumped)
    {
        // After a jump the holder left behind still shows the slide the jump started from. Going
        // from 0 to 3, it holds slide 0 and is refilled with slide 2, so that a swipe back shows
        // the right one.
        const int behind = currentIdx + (forward ? -1 : 1);
        if (behind >= 0 && behind < count)
            FillHolder(Holder(forward ? 0 : 2), behind, slideTextures[static_cast<std::size_t>(behind)]);
    }
    if (!forward) currentSlideTimestamp = SlideEnd(currentIdx);
}

void TaskSlideshowScript::ScrollForward(float duration)
{
    // ScrollToIdx has changed currentIdx by the time it returns, so the bar gets the new slide, or
    // the unchanged one if the turn was refused.
    ScrollToIdx(currentIdx + 1, duration);
    if (AnimStoryProgress* bar = animStoryProgress.Get()) bar->SetProgressByCrystal(currentIdx);
}

void TaskSlideshowScript::ScrollBackward(float duration)
{
    ScrollToIdx(currentIdx - 1, duration);
    if (AnimStoryProgress* bar = animStoryProgress.Get()) bar->SetProgressByCrystal(currentIdx);
}

// ---- per frame: swipes, flicks and the bar ----

void TaskSlideshowScript::Update()
{
    if (IsPaused() || !IsLoaded() || !task) return;
    UpdateHelper();
    // A drag that scrolls the middle slide's long text does not turn the slide as well.
    if (ScrollingHelper* text = TextScroll(1); text && text->UpdateScrolling() && slideDraggedTrf.Get())
    {
        // Letting go of the slide is not enough: it may have moved sideways already, so it is also
        // sent back to the middle.
        slideDraggedTrf = nullptr;
        returning = true;
    }
    if (task->slides.size() > 1) UpdateSwipe();
    StreamingAudioSourceInterop* voice = Voice();
    // The bar follows the voice-over in percent, 30 of 120 seconds giving 25, but not while a seek
    // or the child's hold on the bar decides its place.
    if (!isSeeking && !isSeekMode && voice && voice->duration() > 0.0 && voice->time() > 0.0)
        if (AnimStoryProgress* bar = animStoryProgress.Get())
            bar->SetProgress(static_cast<float>(voice->time() / (voice->duration() / 100.0)));
    // Raised from here at most once, as the flag is set before the conditions are looked at. The
    // forward button waits for the whole voice-over in whole seconds if the setting asks for it,
    // and for 5 seconds otherwise.
    if (!isBtnTimerSetted)
    {
        isBtnTimerSetted = true;
        if (currStatus == TaskResult::Status::Opened && voice && voice->duration() > 0.0)
            TaskScreenEvents::forwardTimerChanged.Raise(
                AppConfig::DisableFwdBtnUntilDoneSlideShow ? std::floor(static_cast<float>(voice->duration()))
                                                           : 5.0f,
                false);
    }
}

void TaskSlideshowScript::UpdateSwipe()
{
    // Works in stages on each frame: a press picks up the middle slide, a release decides between
    // `returning` and `paginate`, and the blocks below then move the holders until they rest. All
    // movement is along x.
    const float W = PelluviaController::ScreenWidth;
    const float dt = GetWorld().GetTime().deltaTime;
    const int last = static_cast<int>(task->slides.size()) - 1;
    engine::Object* left = Holder(0);
    engine::Object* middle = Holder(1);
    engine::Object* right = Holder(2);
    if (!left || !middle || !right) return;
    const float x = posDrag.x;
    const bool pressed = InputS::GetMouseButton(0);
    if (pressed && !wasPressed)
    {
        const engine::Vec3 local = posDrag - middle->Position();
        const auto* box = middle->GetComponent<engine::BoxCollider>();
        const bool onMiddle = box && std::abs(local.x - box->center.x) <= box->size.x / 2.0f &&
                              std::abs(local.y - box->center.y) <= box->size.y / 2.0f;
        if (onMiddle && !currSlideTw.IsPlaying())
        {
            slideDraggedTrf = middle;
            returning = false;
            mouseDragStartedPosX = x;
            // A press while the slides are still running off catches them. The start is set back
            // by the distance already covered, so nothing jumps: a slide at 300 caught at x 500
            // gets the start 200, and 500 - 200 is 300 again.
            if (paginate != 0)
            {
                paginate = 0;
                mouseDragStartedPosX = x - middle->LocalPosition().x;
            }
        }
        else
            slideDraggedTrf = nullptr;
    }
    if (!pressed && wasPressed)
    {
        // On a screen 1000 wide, a drag of 150 goes back and one of 250 turns the slide. Dragging
        // right leads to the previous slide and left to the next; past the first or last slide it
        // goes back however long it was.
        const float d = x - mouseDragStartedPosX;
        if (d != 0.0f && slideDraggedTrf.Get())
        {
            if (std::abs(d) < flickShare * W || (d > 0.0f && currentIdx == 0) ||
                (d < 0.0f && currentIdx == last))
                returning = true;
            else
                paginate = d > 0.0f ? 1 : -1;
        }
        slideDraggedTrf = nullptr;
    }
    wasPressed = pressed;

    const auto moveX = [](engine::Object& object, float value)
    {
        const engine::Vec3 at = object.LocalPosition();
        object.SetLocalPosition({value, at.y, at.z});
    };
    if (returning)
    {
        const float mx = middle->LocalPosition().x;
        const float step = slideMovingSpeed * dt;
        // The last step would overshoot, so all three holders are set exactly to their resting
        // places. This also repairs the outer ones, which are not moved along when there is no
        // slide on their side.
        if (std::abs(mx) <= step)
        {
            moveX(*middle, 0.0f);
            moveX(*left, -W);
            moveX(*right, W);
            returning = false;
        }
        else
        {
            const float s = mx > 0.0f ? -step : step;
            moveX(*middle, mx + s);
            if (currentIdx > 0) moveX(*left, left->LocalPosition().x + s);
            if (currentIdx < last) moveX(*right, right->LocalPosition().x + s);
        }
    }
    if (paginate != 0)
    {
        // In this block p is the direction, 1 to the right and -1 to the left, not the padding as
        // elsewhere.
        const float p = static_cast<float>(paginate);
        const float s = slideMovingSpeed * dt * p;
        // The way still to go for the middle slide. With W 1000, direction -1 and a step of 50, a
        // slide at -900 has 100 left and moves on; at -960 it has 40 left and the turn is
        // completed.
        if (W - middle->LocalPosition().x * p > slideMovingSpeed * dt)
        {
            for (engine::Object* holder : {left, middle, right})
                moveX(*holder, holder->LocalPosition().x + s);
            isFwdButShow = false;
        }
        else
        {
            // A slide turned by hand stops auto-play, so that the voice-over does not carry the
            // child on; a seek switches it on again.
            isAutoPlayEnabled = false;
            if (paginate == -1 && currentIdx < last)
                ScrollForward(0.01f);
            else if (currentIdx > 0)
                ScrollBackward(0.01f);
            paginate = 0;
        }
    }
    if (engine::Object* dragged = slideDraggedTrf.Get())
    {
        // The neighbours follow the dragged slide at one screen width's distance, but only where a
        // slide exists; at either end the empty side stays put.
        const float at = x - mouseDragStartedPosX;
        moveX(*dragged, at);
        if (currentIdx > 0) moveX(*left, at - W);
        if (currentIdx < last) moveX(*right, at + W);
        // Trying to drag the last slide shows that the child has reached the end, so the forward
        // button is freed. The flag keeps the event from being raised on each frame of the drag.
        if (currentIdx == last && !isFwdButShow && !AppConfig::DisableFwdBtnUntilDoneSlideShow)
        {
            ReleaseForwardButton();
            isFwdButShow = true;
        }
    }
}

// ---- auto-play, seeking ----

void TaskSlideshowScript::FixedUpdate()
{
    if (!IsPaused() && IsLoaded()) AutoPlayNextSlide();
}

void TaskSlideshowScript::AutoPlayNextSlide()
{
    StreamingAudioSourceInterop* voice = Voice();
    // Once the voice-over is finished nothing turns by itself until a seek clears that flag.
    if (!voice || isVoiceOverFinished || currSlideTw.IsPlaying()) return;
    // The first half second after the voice-over starts, its time may still read as before.
    const double now = GetWorld().GetTime().RealtimeSinceStartup();
    if (!voice->isPlaying())
        voiceSeenPlayingAt = -1.0;
    else if (voiceSeenPlayingAt < 0.0)
        voiceSeenPlayingAt = now;
    if (voiceSeenPlayingAt >= 0.0 && now - voiceSeenPlayingAt < 0.5) return;
    const int last = static_cast<int>(task->slides.size()) - 1;
    const double length = voice->duration();
    // The last slide lasts until the voice-over ends, whatever its own stamp says. This is done
    // once, as soon as the length is known.
    if (currentIdx == last && !isSetLastTimeStamp && length > 0.0)
    {
        currentSlideTimestamp = static_cast<float>(length);
        isSetLastTimeStamp = true;
    }
    const double t = voice->time();
    // Remembered because a time of 0 has two meanings: not started yet, or set back to the start
    // after the end. Only the second counts as ended below.
    if (t > 0.0) isVoiceOverStarted = true;
    if (currentSlideTimestamp <= 0.0f || std::isnan(t)) return;
    // A single slide counts once most of it was heard; its end still moves on as any last slide's.
    if (last == 0 && length > 0.0 && t >= 0.7 * length)
    {
        // For a voice-over of 10 seconds this is reached at 7.
        SetTaskDone();
        if (Settings::AutoTest()) TaskScreenEvents::autoTestTaskProgressed.Raise();
    }
    // A small tolerance catches an end that the time never quite reaches between two steps: a
    // stamp of 12 counts from 11.95.
    const bool ended = t >= currentSlideTimestamp - 0.05 || (t == 0.0 && isVoiceOverStarted);
    if (!ended) return;
    if (currentIdx == last)
    {
        isFwdButShow = true;
        isVoiceOverFinished = true;
        // Has to be read before SetTaskDone, which sets the status to Done and would make each
        // delay the short one.
        const bool wasDone = currStatus == TaskResult::Status::Done;
        SetTaskDone();
        if (isAutoPlayEnabled && textureToBeShownReady && !Features::HasFlag("disableJumpSlideShow"))
        {
            forwardEffectDelay =
                wasDone ? 1.0f : (task->autoForwardDelay > 0.0f ? task->autoForwardDelay : 2.0f);
            OnTaskFinishEffect(true);
        }
        isAutoPlayEnabled = false;
    }
    else if (isAutoPlayEnabled && textureToBeShownReady)
        ScrollForward(0.0f);
}

void TaskSlideshowScript::SeekByProgressPct(float pct, int idx, bool)
{
    // The voice-over may have ended before the child moved back; with the flag still set,
    // auto-play would stay off.
    isVoiceOverFinished = false;
    if (pct >= 0.0f && pct <= 100.0f) Seek(pct / 100.0f, idx);
}

void TaskSlideshowScript::Seek(float fraction, int idx)
{
    isSeeking = true;
    int index = idx;
    if (StreamingAudioSourceInterop* voice = Voice(); voice && voice->duration() > 0.0)
    {
        // A voice-over that has stopped is started first so that it plays on from the new place. A
        // paused one stays paused.
        if (!voice->isPlaying() && !voice->isPausing())
            if (AudioControlBase* player = PelluviaController::voiceOverAudio.Get()) player->PlayAudio(false);
        const double t = std::clamp(static_cast<double>(fraction), 0.0, 1.0) * voice->duration();
        voice->SetTime(t);
        // Counts past the slides whose end lies behind t. With stamps 5, 12 and 20, t = 13 gives
        // 2, the third slide; t = 11.95 gives 2 as well, since an end less than 0.1 ahead counts
        // as passed. Past the last stamp the result equals the count, and the range check below
        // leaves the slide as it is.
        index = 0;
        const int count = static_cast<int>(task->slides.size());
        for (int i = 1; i <= count; ++i)
        {
            const float stamp = SlideEnd(i - 1);
            if (stamp > 0.0f && stamp < t + 0.1) index = i;
        }
    }
    if (index >= 0 && index < static_cast<int>(task->slides.size()))
    {
        isAutoPlayEnabled = true;
        ScrollToIdx(index, 0.0f);
    }
    isSeeking = false;
}

// ---- the task ----

void TaskSlideshowScript::RunTask(bool)
{
    // The argument is not used: the common part is always run with true.
    isShowNaviPanelOnDone = false;
    TaskScript::RunTask(true);
    if (!task) return;
    isAutoPlayEnabled = task->isAutoPlayEnabled;
    const TaskResult* stored = LessonResult::GetTaskResult(task);
    if (stored && stored->status() == TaskResult::Status::Done)
    {
        // A task finished earlier opens as already viewed: its answer counts as given, no stars
        // are shown again on leaving and the forward button is free at once.
        currStatus = TaskResult::Status::FullyViewed;
        SetSelectedAnswCount(1);
        NotifyOnNewAnswerGiven(true, true);
        SetShowStarScoreOnExit(false);
        ReleaseForwardButton();
    }
    else
        TaskScreenEvents::forwardTimerChanged.Raise(5.0f, false);
}

// A waiting time of zero frees the button, whatever time was raised before.
void TaskSlideshowScript::ReleaseForwardButton()
{
    TaskScreenEvents::forwardTimerChanged.Raise(0.0f, false);
}

bool TaskSlideshowScript::NextSlide()
{
    // True means the request was dealt with here, false that there is no further slide. During a
    // turn it is true although nothing happens, so a quick second press does not leave the task.
    if (!task || currSlideTw.IsPlaying()) return true;
    const int last = static_cast<int>(task->slides.size()) - 1;
    if (currentIdx < last)
    {
        ScrollForward(0.0f);
        isAutoPlayEnabled = false;
        return true;
    }
    // An end time of 0 never lets auto-play finish the slide, so moving on from the last one is
    // what marks it as seen.
    if (Settings::AutoTest() || currentSlideTimestamp == 0.0f)
    {
        isLastSlide = true;
        SetSelectedAnswCount(1);
        if (task->points > 0) SetShowStarScoreOnExit(true);
    }
    return false;
}

bool TaskSlideshowScript::PrevSlide()
{
    // The same answers as in NextSlide: false only on the first slide, where there is nothing to
    // go back to.
    if (!task || currSlideTw.IsPlaying()) return true;
    if (currentIdx == 0)
    {
        if (!AppConfig::DisableFwdBtnUntilDoneSlideShow) ReleaseForwardButton();
        return false;
    }
    ScrollBackward(0.0f);
    isAutoPlayEnabled = false;
    return true;
}

void TaskSlideshowScript::SetTaskDone()
{
    isLastSlide = true;
    isCorrectAllAnswers = true;
    if (task) task->isAllCorrect = true;
    // Looks at the status before it becomes Done further down, so that repeated calls do not ask
    // for the stars again.
    if (task && task->points > 0 && currStatus != TaskResult::Status::Done) SetShowStarScoreOnExit(true);
    SetSelectedAnswCount(1);
    forceHideDonePanelForOldNav = true;
    currStatus = TaskResult::Status::Done;
    ReleaseForwardButton();
}

void TaskSlideshowScript::SaveResult()
{
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    if (PreviewMode()) return;
    auto saved = std::make_unique<TaskSlideshowResult>(task->taskId);
    if (currStatus != TaskResult::Status::Done)
    {
        // A single slide with an end time and a voice-over is not done by merely leaving it; it
        // needs SetTaskDone, which comes at 70 percent of the voice-over. Other tasks are saved
        // Done once isLastSlide is set and Opened before that.
        const bool singleTimed = task->slides.size() == 1 && currentSlideTimestamp > 0.0f &&
                                 !task->voiceoverAudioPath.empty() && !Settings::AutoTest();
        currStatus = isLastSlide && !singleTimed ? TaskResult::Status::Done : TaskResult::Status::Opened;
    }
    // The common save gives the result its lesson and then the status: set before, the result
    // would look its task up in no lesson.
    SaveCurrentResult(std::move(saved));
}

bool TaskSlideshowScript::AnimHelper()
{
    // The hand points at the forward button when the child is the one to act: the task is done,
    // auto-play is off or there is no voice-over. While the voice-over leads through the slides,
    // the hand is stopped instead.
    const bool accelerated = HandHelper::IsInAutoTest() && Settings::AccelerateTest();
    if (!PelluviaController::IsMovieMode && (currStatus == TaskResult::Status::Done || !isAutoPlayEnabled ||
                                             task->voiceoverAudioPath.empty() || accelerated))
        TaskScreenEvents::pointAtForwardRequested.Raise(
            Settings::AutoTest() && Settings::AccelerateTest() ? 0.2f : 2.0f, false);
    else if (HandHelper* hand = HandHelper::Instance())
        hand->AnimHelperStop(false);
    return true;
}

void TaskSlideshowScript::SetPause(bool value)
{
    TaskScript::SetPause(value);
    SetEnabled(!value);
}

} // namespace pelluvia
