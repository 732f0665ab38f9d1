/*
 * Builds a thumbnail card and works out the status of a whole row of them. The three initialisers
 * store the kind of card and hand over to DoInitialize, which lets the style add its objects, puts
 * up or requests a picture and ends with the title and the answer stars. A built-in and a
 * downloaded picture both go through CreateThumbnailIcon into the same object. Later calls meet
 * handles and pointers that may be empty, so they test these first. RefreshAllThumbnailsStatus
 * walks the row in order, since a card's status can depend on the card before it.
 */
#include "player/TaskThumbnailControllerBase.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "audio/MusicIconController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "player/LessonScene.h"
#include "player/NaviRequests.h"
#include "player/ThumbnailPictures.h"
#include "settings/Localization.h"
#include "storage/Storage.h"
#include "storage/TextureUtils.h"
#include "tasks/toolkit/AnswerItems.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace pelluvia
{

namespace
{

constexpr std::string_view grayShader = "Sprites/Greyscale";
constexpr const char* iconResolutions[] = {"512", "256", "128", "64"};
// Depths in front of the new style's card base, whose sprite is drawn filled: the base shows
// as the rim round the background, the picture and the title strip, with the score badge in
// front of them.
constexpr float backgroundZ = -0.05f;
constexpr float pictureZ = -0.07f;
constexpr float titleStripZ = -0.08f;

bool HasWordLongerThan(const std::string& title, std::size_t length)
{
    std::istringstream words(title);
    std::string word;
    while (words >> word)
        if (engine::Utf::ToUtf16(word).size() > length) return true;
    return false;
}

// A picture that could not be loaded arrives as a 1 x 1 stand-in; the card keeps its own
// background instead of showing it stretched.
bool IsStandIn(const engine::Texture* texture)
{
    return !texture || (texture->Width() <= 1 && texture->Height() <= 1);
}

bool FullyViewedOrDone(const TaskResult* result)
{
    return result && (result->status() == TaskResult::Status::FullyViewed ||
                      result->status() == TaskResult::Status::Done);
}

} // namespace

std::shared_ptr<Lesson> TaskThumbnailControllerBase::SceneLesson()
{
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    return scene ? scene->lesson : nullptr;
}

void TaskThumbnailControllerBase::Initialize(engine::Vec2 cardDimensions, Task* cardTask, bool isAnswerItems,
                                             int cardTaskIdx, ThumbnailPictures& pictures)
{
    dimensions = cardDimensions;
    // Size and task have to be in place before DoInitialize: SetExtenObjs and SetTitle already
    // read them, and a null task would leave the card without a picture.
    task = cardTask;
    DoInitialize(isAnswerItems, pictures);
    taskIdx = cardTaskIdx;
}

void TaskThumbnailControllerBase::InitializeAsResult(engine::Vec2 cardDimensions, bool isAnswerItems,
                                                     int cardTaskIdx, ThumbnailPictures& pictures)
{
    dimensions = cardDimensions;
    // Set before DoInitialize, which picks picture and title by this flag. The task stays null, as
    // a task's picture would be taken first.
    isResultThumbnail = true;
    DoInitialize(isAnswerItems, pictures);
    taskIdx = cardTaskIdx;
}

void TaskThumbnailControllerBase::InitializeAsFirstScreen(engine::Vec2 cardDimensions, bool isAnswerItems,
                                                          int cardTaskIdx, ThumbnailPictures& pictures)
{
    dimensions = cardDimensions;
    isFirstScreenThumbnail = true;
    DoInitialize(isAnswerItems, pictures);
    taskIdx = cardTaskIdx;
}

// The order is fixed. SetExtenObjs comes first because building a picture ends in SetGrayScale,
// which in the new style recolours the border held by the style's objects. The title comes after
// the built-in picture because its box is measured from iconDimensions and shiftY.
void TaskThumbnailControllerBase::DoInitialize(bool isAnswerItems, ThumbnailPictures& pictures)
{
    _lesson = SceneLesson();
    // Without a lesson the card stays bare: no picture, title or stars, and the handles stay
    // empty.
    if (!_lesson) return;
    SetExtenObjs();
    const bool newStyle = PelluviaController::IsNewNavi;
    if (newStyle)
    {
        if (PelSprite* back = PelSprite::CreateSpriteFromCollection(
                "ThumbBackGrd", &GetObject(), dimensions * 0.93f, cardCollection, "thumbBackGrd2"))
        {
            back->GetObject().SetLocalPosition({0.0f, -dimensions.y / 2.0f, backgroundZ});
            backGrdSpr = back->GetObject();
        }
    }

    bool withShadeStrip = false;
    if (task)
    {
        // The built-in picture goes up first, so the card has something to show until the
        // document's own picture arrives, or for good if it never does.
        if (auto builtIn =
                pictures.Get(Storage::GetThumbnailResourcePath(task->ThumbnailAlias(), false, false)))
            CreateThumbnailIcon(builtIn, false);
        if (!task->thumbnailPath.empty())
        {
            RequestPicture(task->thumbnailPath, newStyle);
            withShadeStrip = true;
        }
    }
    else if (isResultThumbnail)
    {
        if (auto builtIn = pictures.Get(Storage::GetThumbnailResourcePath("", true, false)))
            CreateThumbnailIcon(builtIn, false);
    }
    else if (isFirstScreenThumbnail && newStyle)
    {
        if (PelSprite* back = backGrdSpr.Get() ? backGrdSpr.Get()->GetComponent<PelSprite>() : nullptr)
            back->SetSprite("thumbBackGrd_b2");
    }
    else if (isFirstScreenThumbnail)
    {
        // The 128 path is the fallback when the loop finds no file at any resolution; it is then
        // requested all the same.
        std::string path = MusicIconController::GetIconPathForLesson(*_lesson, "128");
        for (const char* resolution : iconResolutions)
        {
            const std::string candidate = MusicIconController::GetIconPathForLesson(*_lesson, resolution);
            if (Storage::FileExists(candidate))
            {
                path = candidate;
                break;
            }
        }
        RequestPicture(path, false);
        withShadeStrip = true;
    }
    SetTitle(withShadeStrip);
    if (newStyle && isAnswerItems) CreateThumbnailAnswerItem();
}

std::shared_ptr<engine::Texture>
TaskThumbnailControllerBase::LoadBuiltInPicture(std::string_view thumbnailResourcePath)
{
    return Storage::GetTextureFromPath("Textures/" + Storage::GetResourceFromPath(thumbnailResourcePath));
}

void TaskThumbnailControllerBase::RequestPicture(const std::string& path, bool isRounded)
{
    const std::string_view relative = std::string_view(path).substr(path.starts_with('/') ? 1 : 0);
    if (!engine::FileSystem::ResolveInside(engine::FileSystem::DataFolder(), relative))
    {
        Dbg::LogWarning("A thumbnail picture outside the data folder is not loaded.");
        return;
    }
    // The callback holds a handle and not this, because the card may be destroyed before the
    // texture arrives; the handle then gives null.
    engine::Handle<TaskThumbnailControllerBase> card = *this;
    Storage::GetTexture(path,
                        [card, isRounded](std::shared_ptr<engine::Texture> texture)
                        {
                            TaskThumbnailControllerBase* alive = card.Get();
                            if (!alive || IsStandIn(texture.get()) || alive->IsBeingDestroyed()) return;
                            alive->CreateThumbnailIcon(std::move(texture), isRounded);
                        });
}

// Sizes the picture by style, then builds the quad or refills the one iconTrf holds. A rounded
// picture in the new style covers nearly the whole card; otherwise the texture's aspect ratio is
// kept.
void TaskThumbnailControllerBase::CreateThumbnailIcon(std::shared_ptr<engine::Texture> texture,
                                                      bool isRounded)
{
    if (IsBeingDestroyed() || GetObject().IsBeingDestroyed()) return;
    const bool newStyle = PelluviaController::IsNewNavi;
    if (newStyle)
    {
        if (isRounded)
        {
            iconDimensions = dimensions * 0.92f;
            if (texture && texture->readable && texture->Width() > 0 && texture->Height() > 0)
                if (auto cropped = TextureUtils::CropTexture(*texture, iconDimensions)) texture = cropped;
        }
        else
        {
            // Half the card's height, with the width following the picture: on a card 200 high, a
            // 300 x 150 texture gives 200 x 100. A missing texture counts as square.
            const float h = dimensions.y * 0.5f;
            const float aspect = texture && texture->Height() > 0 ? static_cast<float>(texture->Width()) /
                                                                        static_cast<float>(texture->Height())
                                                                  : 1.0f;
            iconDimensions = {h * aspect, h};
        }
        // Negative is down, as children are placed from the card's top edge: on a card 200 high
        // the centre of a picture that is not rounded moves from -100 to -120, which leaves more
        // room for the title above.
        shiftY = dimensions.y * -0.1f;
    }
    else
    {
        const bool wide = PelluviaController::safeAspect > 0.65f;
        const float side = dimensions.x * (wide ? 0.85f : 0.95f);
        iconDimensions = {side, side};
        shiftY = wide ? -10.0f : -4.0f;
        // The longer side keeps the full length and the shorter one shrinks: with a side of 190, a
        // 400 x 200 texture gives 190 x 95. Without a usable texture the square stays.
        if (texture && texture->Width() > 0 && texture->Height() > 0)
        {
            const float w = static_cast<float>(texture->Width());
            const float h = static_cast<float>(texture->Height());
            if (w > h)
                iconDimensions.y *= h / w;
            else if (h > w)
                iconDimensions.x *= w / h;
        }
    }
    const float roundness = newStyle ? 0.3f : 0.2f;
    const float z = newStyle ? pictureZ : -1.0f;
    engine::Object* existing = iconTrf.Get();
    // The existing object is passed in to be reused, so a downloaded picture replaces the built-in
    // one and no second quad is stacked on it.
    engine::Object* icon =
        isRounded
            ? TaskUtils::CreateSpriteQuadRounded(texture, iconDimensions, existing, grayShader, roundness)
            : TaskUtils::CreateSpriteQuad(texture, iconDimensions, existing, grayShader);
    if (!icon) return;
    // A new quad is named, parented and placed once. A reused one moves only for a rounded
    // picture, which goes to the card's centre and so undoes the shift of the built-in one.
    if (!existing)
    {
        icon->SetName("Icon");
        icon->SetParent(&GetObject(), false);
        icon->SetLocalPosition({0.0f, -dimensions.y / 2.0f + (isRounded ? 0.0f : shiftY), z});
        iconTrf = *icon;
    }
    else if (isRounded)
        icon->SetLocalPosition({0.0f, -dimensions.y / 2.0f, z});
    SetGrayScale(false);
}

void TaskThumbnailControllerBase::SetGrayScale(bool value)
{
    const bool newStyle = PelluviaController::IsNewNavi;
    if (engine::Object* icon = iconTrf.Get())
    {
        if (auto* renderer = icon->GetComponent<engine::MeshRenderer>(); renderer && renderer->material)
        {
            // 0 shows the full colours. The new style stops at 0.95 and also tints the picture, so
            // turning grey off must set the tint back to white.
            renderer->material->SetFloat("_EffectAmount", value ? (newStyle ? 0.95f : 1.0f) : 0.0f);
            if (newStyle) renderer->material->SetColor(ColorUtils::HexToColor(value ? "FFF4E6" : "FFFFFF"));
        }
    }
    SetTitleGray(value);
    if (newStyle) SetBorderGray(value);
}

void TaskThumbnailControllerBase::SetTitleGray(bool value)
{
    // Building the built-in picture already comes through here, before SetTitle has created the
    // text.
    if (!titleTextMesh) return;
    // Only the old style greys the title; in the new style it keeps the colour chosen for its
    // background.
    if (!value || PelluviaController::IsNewNavi)
        titleTextMesh->SetColor(TitleColour());
    else
        titleTextMesh->SetColor(engine::Color(0.75f, 0.75f, 0.75f, 1.0f));
}

engine::Color TaskThumbnailControllerBase::TitleColour() const
{
    return ColorUtils::Theme(isTitleOnLightCard ? PelluviaColors::TextDefault : PelluviaColors::TextInverse);
}

void TaskThumbnailControllerBase::SetTitle(bool withShadeStrip)
{
    const bool newStyle = PelluviaController::IsNewNavi;
    isTitleOnLightCard = newStyle && !withShadeStrip;
    const float p = PelluviaController::padding;
    titleTextMesh = UTextCreate::CreateUiTextGO(&GetObject(), "Text", false);
    std::string key;
    if (isResultThumbnail)
        key = "tn_result";
    else if (isFirstScreenThumbnail)
        key = "tn_first_screen";
    else if (task && !task->thumbnailTitle.empty())
        key = engine::Utf::ToUtf8(task->thumbnailTitle);
    else if (task)
        key = task->ThumbnailAlias();
    text = Localization::Translate(key);
    if (!titleTextMesh) return;
    titleTextMesh->SetAlignByGeometry(false);
    if (HasWordLongerThan(text, 9)) titleTextMesh->SetCharacterSpacing(0.0f);

    // Old style: the gap above the picture, less the padding. With a card 200 high, a picture 150
    // high, shiftY -10 and padding 5 it is 25 - 5 + 10 = 30. The new style uses the strip's height
    // instead.
    float boxHeight = (dimensions.y - iconDimensions.y) / 2.0f - p + std::abs(shiftY);
    if (newStyle)
    {
        const engine::Vec2 stripSize{dimensions.x * 0.9f, dimensions.y * 0.25f};
        if (PelSprite* strip = PelSprite::CreateSpriteFromCollection(
                "TitleSpr", &GetObject(), stripSize, cardCollection, "titleSpr", false, false, 0.5f))
        {
            strip->GetObject().SetLocalPosition(
                {0.0f, -stripSize.y / 2.0f - dimensions.y * 0.005f, titleStripZ});
            // The strip is a white picture: as a translucent shade it keeps the white title
            // readable over the downloaded picture it lies on.
            strip->SetColor({0.0f, 0.0f, 0.0f, 0.35f});
            titleStrip = strip->GetObject();
        }
        boxHeight = stripSize.y;
    }
    const engine::Vec2 box{dimensions.x * (newStyle ? 0.81f : 0.95f), boxHeight};
    // Centred on its position, so the title sits over the middle of its card.
    titleTextMesh->Init(box, 10.0f, 30.0f, TitleColour(), engine::Utf::ToUtf16(text), 4, {0.5f, 0.5f});
    titleTextMesh->Object().SetLocalPosition(
        {newStyle ? -p / 6.0f : 0.0f, -box.y / 2.0f - (newStyle ? p : 0.0f), -1.0f});
    titleTextMesh->SetLineSpacing(PelluviaController::defaultFontLineSpacing() * 0.8f);
    // Without a requested picture the strip is switched off. The title hangs on the card and not
    // on the strip, so it stays visible.
    if (engine::Object* strip = titleStrip.Get(); strip && !withShadeStrip) strip->SetActive(false);
}

void TaskThumbnailControllerBase::ZoomOnSelect(float value)
{
    engine::Object& card = GetObject();
    // The first call must come while the card is at rest, as it records the y that later calls
    // lift from.
    if (defPosY == -77777.0f) defPosY = card.LocalPosition().y;
    value = std::clamp(value, 0.0f, 1.0f);
    card.SetLocalScale(engine::Vec3(1.0f + value));
    const engine::Vec3 at = card.LocalPosition();
    // Worked out from the resting y, not the current one, so repeated calls do not add up: for a
    // card 200 high, 0.5 gives scale 1.5 and a lift of 100, and 0 puts it back.
    card.SetLocalPosition({at.x, defPosY + value * dimensions.y, at.z});
}

void TaskThumbnailControllerBase::CreateThumbnailAnswerItem()
{
    if (answerItems.Get()) return;
    const float p = PelluviaController::padding;
    // The row hangs just under the card: with padding 10 it is 35 high and centred 17.5 below the
    // bottom edge, so the two touch.
    AnswerItems* row = AnswerItems::CreateNewObj(&GetObject(), {dimensions.x * 0.95f, p * 3.5f},
                                                 {0.0f, -dimensions.y - p * 1.75f, -p / 5.0f}, true);
    if (!row) return;
    answerItems = *row;
    if (task) row->SetAnswerCount(task->answerStarsCount, -1, false);
}

void TaskThumbnailControllerBase::RefreshAnwrItemsSelected(bool isDone)
{
    itemSelectedCount = 0;
    if (task)
    {
        const TaskResult* result = LessonResult::GetTaskResult(task);
        if (result && task->answerStarsCount > 0) itemSelectedCount = result->selectedThumbStarsCount;
    }
    // The previous count starts at -1, so the first call passes. Later an unchanged count is
    // skipped unless isDone is set, which is itself passed on to the row.
    if (itemSelectedCount == itemSelectedCountPrev && !isDone) return;
    itemSelectedCountPrev = itemSelectedCount;
    if (AnswerItems* row = answerItems.Get())
        row->SetAnswerSelected(itemSelectedCount, task ? task->minAnswerCount : -1, isDone);
}

void TaskThumbnailControllerBase::SetAnswerCorrect(int correctAnswerCount)
{
    if (AnswerItems* row = answerItems.Get()) row->SetAnswerSelected(correctAnswerCount, -1, true);
}

// Takes the tasks in order and gives task i the card i + 1. The order matters: lockedFallback
// reads the status that the pass before has just set.
void TaskThumbnailControllerBase::RefreshAllThumbnailsStatus(
    const std::vector<TaskThumbnailControllerBase*>& thumbnailsControllers)
{
    const int cards = static_cast<int>(thumbnailsControllers.size());
    if (cards == 0) return;
    const std::shared_ptr<Lesson> lesson = SceneLesson();
    const std::vector<int> tasks = NaviRequests::ThumbnailTasks();
    const LessonResult* lessonResult = LessonResult::currentLessonResult.get();

    const auto lockedFallback = [&](int i)
    {
        // Card i belongs to the task before, as card 0 is the first screen. If it is Done, this
        // task counts as Viewed, else it stays Locked.
        if (i < cards - 1)
            return thumbnailsControllers[static_cast<std::size_t>(i)]->GetStatus() == DoneStatus::Done
                       ? DoneStatus::Viewed
                       : DoneStatus::Locked;
        Dbg::LogWarning("Out of range. Thumbnail area length: " + std::to_string(cards) +
                        ", i: " + std::to_string(i) + ".");
        return DoneStatus::Locked;
    };
    // Needs i of at least 1; both callers deal with the first task before asking.
    const auto previousOpened = [&](int i)
    {
        const Task* previous =
            lesson ? lesson->GetTaskByIndex(tasks[static_cast<std::size_t>(i - 1)]) : nullptr;
        return previous && FullyViewedOrDone(LessonResult::GetTaskResult(previous));
    };

    for (int i = 0; i < static_cast<int>(tasks.size()); ++i)
    {
        Task* t = lesson ? lesson->GetTaskByIndex(tasks[static_cast<std::size_t>(i)]) : nullptr;
        const TaskResult* r = lessonResult && t ? LessonResult::GetTaskResult(t) : nullptr;
        const bool hasResultKind = t && t->HasResult();
        // Example with a lesson result: the first of three tasks is fully viewed and the other two
        // have no result. The second becomes Viewed or Open by its kind; the third falls back to
        // the second's card, which is not Done, and stays Locked.
        DoneStatus s = DoneStatus::Locked;
        if (!lessonResult)
            s = i == 0 ? (hasResultKind ? DoneStatus::Viewed : DoneStatus::Open) : lockedFallback(i);
        else if (r && hasResultKind)
            s = r->IsDone() ? DoneStatus::Done : DoneStatus::Viewed;
        else if (r)
            s = i == 0 ? DoneStatus::Viewed : (previousOpened(i) ? DoneStatus::Open : lockedFallback(i));
        else if (i == 0)
            s = hasResultKind ? DoneStatus::Viewed : DoneStatus::Open;
        else if (previousOpened(i))
            s = hasResultKind ? DoneStatus::Viewed : DoneStatus::Open;
        else
            s = lockedFallback(i);

        const int k = i + 1;
        if (k >= cards) continue;
        TaskThumbnailControllerBase& card = *thumbnailsControllers[static_cast<std::size_t>(k)];
        if (AnswerItems* row = card.GetAnswerItems())
            row->DoFade(s == DoneStatus::Locked ? 1.0f : 0.0f, 0.2f);
        // Open is not stored on the card here: it gets Viewed with the decoration hidden, so
        // GetStatus cannot tell it from a viewed one.
        if (s == DoneStatus::Open)
        {
            card.SetStatus(static_cast<int>(DoneStatus::Viewed));
            card.SetActiveObjs(false);
        }
        else
        {
            card.SetActiveObjs(true);
            card.SetStatus(static_cast<int>(s));
        }
        card.RefreshAnwrItemsSelected(s == DoneStatus::Done || (t && t->isDoneButtonStarsAlwaysCorrect));
    }
    // Set after the loop, so these win over whatever it gave the last card. In a row of one both
    // calls hit the same card and the second stands.
    thumbnailsControllers.front()->SetStatus(static_cast<int>(DoneStatus::Done));
    thumbnailsControllers.back()->SetStatus(
        static_cast<int>(lessonResult && lessonResult->isDone ? DoneStatus::Done : DoneStatus::Viewed));
}

} // namespace pelluvia
