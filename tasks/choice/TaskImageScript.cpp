#include "tasks/choice/TaskImageScript.h"

#include "tasks/choice/ChoiceSupport.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "content/CurrentTask.h"
#include "content/LessonResult.h"
#include "content/TaskImageResult.h"
#include "storage/Storage.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tasks/toolkit/SpineTask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "tasks/toolkit/ToolkitTemplates.h"
#include "ui/drawing/SlicedSizing.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

namespace pelluvia
{

void TaskImageScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void TaskImageScript::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

void TaskImageScript::CreateScreen()
{
    task = dynamic_cast<TaskImage*>(InitCurrentTask());
    if (!task) return;
    const float SH = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float percent =
        PelluviaController::safeAspect > 0.0f && 1.0f / PelluviaController::safeAspect > 1.5f ? 16.0f : 8.0f;
    engine::Object& source = ToolkitTemplates::AnswerCell(GetWorld());
    // Below the strip the screen keeps at its top for the answer stars, as every task's areas are.
    const float top = SH / 2.0f - AnswerAreaHeight();
    bgHeaderArea =
        TaskUtils::CreateArea(source, "headerArea ", &GetObject(), top, percent, 100.0f, rectHeaderArea,
                              {0.0f, top, -100.0f}, {0.0f, top, -100.0f}, {0.2f, 0.2f, 0.2f, 0.3f});
    TaskUtils::DestroyTrf(&source);
    if (bgHeaderArea)
    {
        if (auto* sprite = bgHeaderArea->GetComponent<engine::SlicedSprite>())
            sprite->anchor = engine::Anchor::UpperCenter;
        engine::Object* bubble = TaskUtils::CreateBubble(
            engine::Utf::ToUtf8(ShownTitle(sTitle, task->Spines.empty())),
            {rectHeaderArea.width, rectHeaderArea.height}, "titleObjUI", bgHeaderArea, -10.0f, false, 0.0f,
            0.0f, {p, p, p, 0.0f}, "", {1.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
            {0.0f, 0.0f, 0.0f, 0.0f}, false, static_cast<int>(TaskUtils::Anchor::UpperCenter));
        // The strip hangs from its top edge, where its origin is; the bubble, centred on its own
        // origin, goes down by half the strip so that it covers the strip and not the space above.
        if (bubble)
        {
            const engine::Vec3 at = bubble->LocalPosition();
            bubble->SetLocalPosition({at.x, at.y - rectHeaderArea.height / 2.0f, at.z});
            // The title stands on a white plate that covers the strip, with the small round
            // corners of every task's title plate: on the strip's translucent grey, or on a
            // band inside it with the strip's rim showing round its round ends, it read as a
            // thin outlined pill beside the other tasks' titles. The plate is the bubble's,
            // just behind its words.
            engine::Object& band = GetWorld().CreateObject("titleBand", bubble);
            const engine::Vec2 size{rectHeaderArea.width, rectHeaderArea.height};
            engine::SlicedSprite& face = ToolkitSprites::AddFace(band, "ButtonIconCollection", "circleR40",
                                                                 size, {1.0f, 1.0f, 1.0f, 0.92f});
            SlicedSizing::SetSizeWithCorner(face, size, titleCorner);
            band.SetLocalPosition({0.0f, 0.0f, 0.5f});
        }
    }
    if (task->imagePath.empty())
    {
        TaskFonImageLoaded(nullptr);
        return;
    }
    const engine::Handle<TaskImageScript> self(this);
    Storage::GetTexture(task->imagePath,
                        [self](std::shared_ptr<engine::Texture> texture)
                        {
                            if (TaskImageScript* screen = self.Get())
                                screen->TaskFonImageLoaded(std::move(texture));
                        });
}

engine::Rect TaskImageScript::ShownPicture(engine::Vec2 pixels, float roomWidth, float roomTop,
                                           float roomBottom)
{
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return {};
    engine::Vec2 size{roomWidth, roomWidth / pixels.x * pixels.y};
    const float room = roomTop - roomBottom;
    // A picture taller than the room would run under the title and the bar.
    if (room > 0.0f && size.y > room) size = {room / pixels.y * pixels.x, room};
    const float centreY = room > 0.0f ? (roomTop + roomBottom) / 2.0f : 0.0f;
    return {-size.x / 2.0f, centreY - size.y / 2.0f, size.x, size.y};
}

float TaskImageScript::SkeletonScale(const engine::Rect& shown, bool packedScene)
{
    const float side = packedScene ? std::min(shown.width, shown.height) : shown.height;
    return side / 2048.0f;
}

TaskImageScript::PictureRoom TaskImageScript::Room() const
{
    // The card keeps a margin of sky from the screen's sides, the title strip and the bar: drawn
    // edge to edge, a picture was cut by the window's side and pressed on the bar.
    const float p = PelluviaController::padding;
    const float margin = 2.0f * p;
    return {PelluviaController::ScreenWidth - 2.0f * (margin + p),
            PelluviaController::ScreenHeight / 2.0f - AnswerAreaHeight() - rectHeaderArea.height - margin - p,
            PelluviaController::NaviBarTopYPos() + margin + p};
}

void TaskImageScript::ShowPicture(std::shared_ptr<engine::Texture> texture, const engine::Rect& shown)
{
    // The picture lies on a card a padding larger all round. The card is a pale sky blue, so
    // that the gaps a picture leaves between its shapes still read as sky, and opaque: a lesson
    // background often holds the same picture, whose outlines showed through as a faint second
    // figure.
    const float p = PelluviaController::padding;
    if (pictureCard) GetWorld().DestroyImmediate(*pictureCard);
    if (bgImageArea) GetWorld().DestroyImmediate(*bgImageArea);
    const float centreY = shown.Center().y;
    pictureCard = &GetWorld().CreateObject("pictureCard", &GetObject());
    ToolkitSprites::AddFace(*pictureCard, "ButtonIconCollection", "circleR40",
                            {shown.width + 2.0f * p, shown.height + 2.0f * p}, {0.84f, 0.92f, 0.98f, 1.0f});
    pictureCard->SetLocalPosition({0.0f, centreY, -0.5f});
    bgImageArea = TaskUtils::CreateSpriteQuad(std::move(texture), {shown.width, shown.height});
    if (bgImageArea)
    {
        bgImageArea->SetParent(&GetObject(), false);
        // In front of the lesson's background picture, behind the figures.
        bgImageArea->SetLocalPosition({0.0f, centreY, -1.0f});
    }
}

void TaskImageScript::TaskFonImageLoaded(std::shared_ptr<engine::Texture> texture)
{
    if (texture && texture->Width() > 0)
    {
        const PictureRoom room = Room();
        shownPicture =
            ShownPicture({static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                         room.width, room.top, room.bottom);
        pictureCentreY = shownPicture.Center().y;
        picture = texture;
        ShowPicture(std::move(texture), shownPicture);
        mScaleForAnimation = SkeletonScale(shownPicture, task && task->Spines.empty());
    }
    LoadSpineSkeletons();
    SetTask();
    if (PreviewMode()) return;
    if (const TaskResult* stored = LessonResult::GetTaskResult(task))
    {
        currStatus = stored->status();
        if (currStatus == TaskResult::Status::FullyViewed)
        {
            TaskScreenEvents::forwardTimerChanged.Raise(-1.0f, false);
            return;
        }
    }
    TaskScreenEvents::forwardTimerChanged.Raise(viewSeconds, false);
    countdown.Stop();
    countdown = StartRoutine(ViewCountdown());
}

engine::Routine TaskImageScript::ViewCountdown()
{
    float left = viewSeconds;
    while (left > 0.0f)
    {
        co_await engine::NextFrame();
        if (!IsPaused()) left -= GetWorld().GetTime().deltaTime;
    }
    SetViewed();
    // Looking at the picture is the whole task. Viewed alone, it could never be Done, so no
    // lesson holding it could ever be finished.
    NotifyOnNewAnswerGiven(true, false);
}

std::vector<TaskImageScript::LocalSkeleton> TaskImageScript::LocalScene(std::u16string_view title)
{
    if (title.empty()) return {};
    char16_t first = title.front();
    // An Arabic title begins with its own digit for the same scene.
    if (first >= u'\u0660' && first <= u'\u0669') first = static_cast<char16_t>(u'0' + (first - u'\u0660'));
    switch (first)
    {
    case u'1':
        return {{"SpineScenes/Boat/boat", {"anim boat", "anim boat2"}},
                {"SpineScenes/Boat/sea", {"animation"}},
                {"SpineScenes/Boat/sower", {"anim sower"}}};
    case u'2':
        return {{"SpineScenes/Sower/sower", {"anim sower"}},
                {"SpineScenes/Sower/stoun", {"anim stoun"}},
                {"SpineScenes/Sower/thorns", {"anim thorns"}},
                {"SpineScenes/Sower/bird", {"anim bird"}},
                {"SpineScenes/Sower/wheat", {"anim wheat"}}};
    case u'3':
        return {{"SpineScenes/Children/child1", {"1 anim ch 1", "2 anim ch 1", "3 anim ch 1", "4 anim ch 1"}},
                {"SpineScenes/Children/child2", {"1 anim ch 2", "2 anim ch 2", "3 anim ch 2"}},
                {"SpineScenes/Children/child3", {"1 anim ch 3", "2 anim ch 3", "3 anim ch 3", "4 anim ch 3"}},
                {"SpineScenes/Children/child4", {"anim1 ch 4", "anim2 ch 4"}}};
    default:
        return {};
    }
}

std::u16string TaskImageScript::ShownTitle(std::u16string_view title, bool packedScene)
{
    // The digit is for the app, not the child: "1 The morning sun" read as a numbered title.
    if (!packedScene || title.size() < 2 || title[1] != u' ' || LocalScene(title).empty())
        return std::u16string(title);
    const std::size_t words = title.find_first_not_of(u' ', 1);
    return words == std::u16string_view::npos ? std::u16string(title) : std::u16string(title.substr(words));
}

void TaskImageScript::LoadSpineSkeletons()
{
    if (!task)
    {
        HideLoadingIndicator(false);
        return;
    }
    // The task's own skeletons win over the packed scenes whenever it has some.
    bLocal = task->Spines.empty();
    if (bLocal)
    {
        std::vector<SpineLoader::cSkeleton> records;
        const std::vector<LocalSkeleton> scene = LocalScene(sTitle);
        if (scene.empty())
        {
            Dbg::LogWarning("skeletons == null   return");
            FitToDrawnPart();
            HideLoadingIndicator(false);
            return;
        }
        for (const LocalSkeleton& skeleton : scene)
        {
            SpineLoader::cSkeleton record;
            record.anims_name = skeleton.animations;
            if (SpineLoader::RecordFromResources(GetObject(), skeleton.path, mScaleForAnimation, record))
                records.push_back(std::move(record));
        }
        BuildSkeletons(std::move(records));
        return;
    }
    for (std::size_t i = 0; i < task->Spines.size(); ++i)
        if (task->Spines[i].atlasPaths.empty())
        {
            Dbg::LogWarning("task.Spines[" + std::to_string(i) + "].atlasPaths = null   -> exit");
            HideLoadingIndicator(false);
            return;
        }
    auto records = std::make_shared<std::vector<SpineLoader::cSkeleton>>(task->Spines.size());
    auto waiting = std::make_shared<std::size_t>(task->Spines.size());
    const engine::Handle<TaskImageScript> self(this);
    for (std::size_t i = 0; i < task->Spines.size(); ++i)
    {
        const SpineM& spine = task->Spines[i];
        Storage::GetTextures(
            spine.atlasPaths,
            [self, records, waiting, i](std::vector<std::shared_ptr<engine::Texture>> textures)
            {
                TaskImageScript* screen = self.Get();
                if (!screen || !screen->task || i >= screen->task->Spines.size()) return;
                const SpineM& source = screen->task->Spines[i];
                SpineLoader::cSkeleton& record = (*records)[i];
                record.atlasTextures = std::move(textures);
                for (const std::string& page : source.atlasPaths)
                    record.names.push_back(std::filesystem::path(page).stem().string());
                record.anims_name = source.animation_names;
                record.AtlasMap = source.data;
                record.jsonSpine = source.sjson;
                record.scale = screen->mScaleForAnimation;
                if (--*waiting == 0) screen->BuildSkeletons(std::move(*records));
            });
    }
}

void TaskImageScript::BuildSkeletons(std::vector<SpineLoader::cSkeleton> records)
{
    goAnims.assign(records.size(), {});
    if (auto* loader = GetObject().GetComponent<SpineLoader>())
    {
        // Each figure's animations, in turn, answer a tap anywhere on it.
        auto* groups = GetObject().GetComponent<SpineTask>();
        if (!groups) groups = &GetObject().AddComponent<SpineTask>();
        groups->animGroups.clear();
        for (const SpineLoader::cSkeleton& record : records)
        {
            animGroup group;
            group.skeleton_name = record.names.empty() ? std::string("skeleton") : record.names.front();
            group.anim_names = record.anims_name;
            groups->animGroups.push_back(std::move(group));
        }
        const std::vector<engine::Object*> built = loader->Build(records);
        for (std::size_t i = 0; i < built.size() && i < goAnims.size(); ++i)
        {
            goAnims[i] = built[i];
            // Over the picture, which lies at depth 0.
            if (built[i]) built[i]->SetLocalPosition({0.0f, pictureCentreY, -10.0f});
        }
        FitToDrawnPart();
    }
    else
        Dbg::LogWarning("GetComponent<SpineLoader>() ==  NULL");
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->PlayAudio(false);
    if (!PreviewMode()) HideLoadingIndicator(false);
}

engine::Vec2 TaskImageScript::InkRows(const engine::Texture& texture)
{
    const int w = texture.Width();
    const int h = texture.Height();
    if (w < 1 || h < 1 || !texture.readable) return {0.0f, 1.0f};
    const engine::Color32 ground = texture.GetPixel32(0, h - 1);
    const auto plain = [&ground](engine::Color32 c) { return ChoiceSupport::IsGround(c, ground); };
    const int step = std::max(1, w / 64);
    int first = h;
    int last = -1;
    // Texture rows run bottom-up; row h - 1 is the picture's top.
    for (int row = 0; row < h; ++row)
    {
        const int y = h - 1 - row;
        bool drawn = false;
        for (int x = 0; x < w && !drawn; x += step)
            drawn = !plain(texture.GetPixel32(x, y));
        if (!drawn) drawn = !plain(texture.GetPixel32(w - 1, y));
        if (!drawn) continue;
        first = std::min(first, row);
        last = row;
    }
    if (last < 0) return {1.0f, 0.0f};
    return {static_cast<float>(first) / static_cast<float>(h),
            static_cast<float>(last + 1) / static_cast<float>(h)};
}

void TaskImageScript::FitToDrawnPart()
{
    // A picture drawn in its upper part over a plain ground, its figures standing there too,
    // left its card's lower half empty. The plain bands beyond the drawing and the figures are
    // cut off (a margin kept) and the rest stands as large as its room allows, in its middle,
    // the figures going along.
    const std::shared_ptr<engine::Texture> whole = std::move(picture);
    engine::Texture* full = whole.get();
    if (!full || !bgImageArea || shownPicture.height <= 0.0f) return;
    const engine::Vec2 ink = InkRows(*full);
    float top = ink.x;
    float bottom = ink.y;
    const float pictureTop = shownPicture.YMax();
    for (const auto& go : goAnims)
    {
        const engine::Object* figure = go.Get();
        const auto* skeleton = figure ? figure->GetComponent<engine::SkeletonAnimation>() : nullptr;
        if (!skeleton) continue;
        engine::DrawList list;
        engine::DrawBuilder builder(list);
        builder.SetLocalToWorld(figure->LocalToWorldMatrix());
        skeleton->Build(builder);
        const engine::Vec3 origin = GetObject().Position();
        for (const engine::DrawVertex& vertex : list.vertices)
        {
            const float fromTop = (pictureTop - (vertex.position.y - origin.y)) / shownPicture.height;
            top = std::min(top, fromTop);
            bottom = std::max(bottom, fromTop);
        }
    }
    constexpr float margin = 0.04f;
    top = std::clamp(top - margin, 0.0f, 1.0f);
    bottom = std::clamp(bottom + margin, 0.0f, 1.0f);
    // Little to cut, or nothing drawn at all (a picture of plain ground): it stays whole.
    if (bottom <= top || bottom - top > 0.9f) return;
    const int w = full->Width();
    const int h = full->Height();
    const int firstRow = static_cast<int>(std::floor(top * static_cast<float>(h)));
    const int rows = std::max(1, static_cast<int>(std::ceil(bottom * static_cast<float>(h))) - firstRow);
    auto cut = std::make_shared<engine::Texture>(w, rows);
    cut->name = full->name;
    cut->filterMode = full->filterMode;
    if (!cut->SetPixels32(full->GetPixels32({0, h - firstRow - rows, w, rows}))) return;
    cut->Apply();
    const PictureRoom room = Room();
    const engine::Rect shown =
        ShownPicture({static_cast<float>(w), static_cast<float>(rows)}, room.width, room.top, room.bottom);
    if (shown.width <= 0.0f) return;
    const float grow = shown.width / shownPicture.width;
    ShowPicture(std::move(cut), shown);
    // The whole picture's centre, where the figures stand, as it lies behind the cut.
    const float wholeHeight = grow * shownPicture.height;
    pictureCentreY = shown.YMax() + top * wholeHeight - wholeHeight / 2.0f;
    for (const auto& go : goAnims)
        if (engine::Object* figure = go.Get())
        {
            figure->SetLocalPosition({0.0f, pictureCentreY, figure->LocalPosition().z});
            figure->SetLocalScale(figure->LocalScale() * grow);
        }
}

void TaskImageScript::PlayNext(engine::Object& figure)
{
    // Never forced: the control leaves a figure whose track is busy as it is.
    if (auto* control = figure.GetComponent<SpineAnimControl>())
        control->PlayNext("", false, false, false, -1, 1.0f);
}

engine::Routine TaskImageScript::StartAnim(std::vector<engine::Handle<engine::Object>> gos)
{
    co_await engine::WaitSeconds(0.5f);
    for (const auto& go : gos)
        if (engine::Object* figure = go.Get()) PlayNext(*figure);
    engine::Log::Info("END  StartAnim(goAnims)");
}

void TaskImageScript::Update()
{
    if (IsPaused() || !InputS::GetMouseButtonDown(0)) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics2d = GetWorld().GetSystem<engine::Physics2D>();
    if (!camera || !physics2d) return;
    const engine::Vec3 point = camera->ScreenToWorldPoint(InputS::mousePosition());
    const auto hit = physics2d->Raycast({point.x, point.y}, engine::Vec2(0.0f));
    engine::Object* area = hit && hit->object ? hit->object->Parent() : nullptr;
    if (!area) return;
    // A tap area is a child of its figure; the hidden crystals that the loader puts inside
    // crystal areas take the hit for the figure as well.
    for (engine::Object* up = area;
         up && std::none_of(goAnims.begin(), goAnims.end(), [up](const auto& go) { return go.Get() == up; });
         up = up->Parent())
        if (up->GetComponent<engine::BoundingBoxFollower>() && up->Parent()) area = up->Parent();
    for (const auto& go : goAnims)
    {
        engine::Object* figure = go.Get();
        if (!figure || area->Name().find(figure->Name()) == std::string::npos) continue;
        PlayNext(*figure);
        if (engine::Object* crystal = area->FindChild("almaz")) StartRoutine(OnClickCrystal(crystal));
    }
}

engine::Routine TaskImageScript::OnClickCrystal(engine::Handle<engine::Object> trCollider)
{
    if (!trCollider.Get()) co_return;
    co_await engine::WaitSeconds(0.05f);
    engine::Object* holder = trCollider.Get();
    if (!holder) co_return;
    engine::Handle<engine::ParticleEmitter> sparks(holder->GetComponentInChildren<engine::ParticleEmitter>());
    if (engine::ParticleEmitter* emitter = sparks.Get()) emitter->rateOverTime = 50.0f;
    engine::Object* crystalObject = holder->FindChild("Crystal");
    if (!crystalObject) co_return;
    if (auto* crystal = crystalObject->GetComponent<CrystalScrt>()) crystal->SetVisible(true);
    const float SW = PelluviaController::ScreenWidth;
    const float SH = PelluviaController::ScreenHeight;
    const float side = std::uniform_int_distribution<int>(0, 9)(TaskUtils::rnd()) <= 4 ? 1.0f : -1.0f;
    const float y =
        std::uniform_real_distribution<float>(-(SH / 2.0f + 100.0f), SH / 2.0f + 100.0f)(TaskUtils::rnd());
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.Move(*crystalObject, {side * (SW / 2.0f + 50.0f), y, -400.0f}, 1.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete(
            [sparks]
            {
                if (engine::ParticleEmitter* emitter = sparks.Get()) emitter->rateOverTime = 5.0f;
            });
    tweens.LocalRotate(*crystalObject, {0.0f, 0.0f, side * 179.0f}, 2.0f, engine::RotateMode::Full)
        .SetRelative();
    ChoiceSupport::PlayOnce(&AudioSoundControl::successClip);
    const engine::Handle<engine::Object> flown(crystalObject);
    co_await engine::WaitSeconds(5.0f);
    if (engine::Object* back = flown.Get())
    {
        back->SetLocalPosition({0.0f, 0.0f, -400.0f});
        back->SetLocalEulerAngles(engine::Vec3(0.0f));
    }
}

void TaskImageScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    SaveCurrentResult(std::make_unique<TaskImageResult>(task->taskId));
}

void TaskImageScript::OnDestroy()
{
    OnDestroyTask();
}

} // namespace pelluvia
