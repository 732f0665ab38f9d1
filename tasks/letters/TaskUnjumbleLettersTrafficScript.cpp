#include "tasks/letters/TaskUnjumbleLettersTrafficScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskUnjumbleResult.h"
#include "content/tasks/TEventObjectSpine.h"
#include "content/tasks/TaskUnjumble.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/letters/WordRowScript2.h"
#include "tasks/toolkit/FigurePlayer.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tasks/toolkit/SpineTask.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/drawing/CalcScaleIcon.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"

#include <algorithm>
#include <charconv>

namespace pelluvia
{

namespace
{

constexpr float bandWidthPercent = 70.0f;
constexpr float letterRowZ = -100.0f;
// The background the skeletons' reference heights are measured against.
constexpr float spineBackground = 1024.0f;

} // namespace

void TaskUnjumbleLettersTrafficScript::CreateScreen()
{
    task = dynamic_cast<TaskUnjumble*>(InitCurrentTask());
    if (!task) return;
    if (task->text.empty())
    {
        Refuse("task.text is empty. Exit");
        return;
    }
    if (task->wordGroups.empty())
    {
        Refuse("task.wordsGroup is empty. Exit");
        return;
    }
    for (const wordGroup& source : task->wordGroups)
    {
        Group group;
        group.words = source.words;
        for (std::size_t w = 0; w < source.words.size(); ++w)
        {
            const bool jumbled = w < source.wordsUnjuble.size() && !source.wordsUnjuble[w].empty();
            group.arrangement.push_back(jumbled ? std::optional<std::u16string>(source.wordsUnjuble[w])
                                                : std::nullopt);
        }
        // A group without colours takes the palette's first.
        group.color = source.colors.empty()
                          ? ItemAnim::GetColorPalette8(0)
                          : ColorUtils::HexToColor(source.colors.front(), "TaskUnjumbleTraffic");
        groups.push_back(std::move(group));
    }
    LoadResult();
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskUnjumbleLettersTrafficScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskUnjumbleResult*>(LessonResult::GetTaskResult(task));
    if (!stored || stored->wordGroups.empty()) return;
    if (stored->wordGroups.size() != groups.size())
    {
        Dbg::LogWarning(
            "TaskUnjumbleTraffic: the stored groups no longer match the task; they are discarded");
        return;
    }
    // A stored group that does not fit keeps its jumbled words: it never shows solved.
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        Group& group = groups[g];
        const std::vector<std::u16string>& saved = stored->wordGroups[g].wordsResult;
        if (saved.size() != group.words.size()) continue;
        bool fits = true;
        for (std::size_t w = 0; w < saved.size() && fits; ++w)
            fits = !group.arrangement[w] || IsAnagram(saved[w], group.words[w]);
        if (!fits) continue;
        for (std::size_t w = 0; w < saved.size(); ++w)
            if (group.arrangement[w])
                group.arrangement[w] =
                    saved[w] == group.words[w] ? std::nullopt : std::optional<std::u16string>(saved[w]);
    }
}

void TaskUnjumbleLettersTrafficScript::SetAreas(std::vector<Task::Area>& areas)
{
    engine::Object* work = nullptr;
    for (Task::Area& area : areas)
        if (area.name == "work" && !work) work = static_cast<engine::Object*>(area.oArea);
    if (!work)
    {
        Refuse("TaskUnjumbleTraffic: no work area");
        return;
    }
    // The default areas split the screen under the title in two; the bands and their lights
    // take both, down to the navigation bar, or the lower half stays empty and the lights
    // shrink to half a band.
    TaskAreasLayout::MergeDefaultWorkAreasDownTo(task->areas, areas, TaskAreasLayout::StretchFloorY());
    CreateUnjambleGroups(*work);
    LoadSpine();
}

void TaskUnjumbleLettersTrafficScript::LoadSpine()
{
    lstSpines.clear();
    for (const auto& object : task->taskObjects)
    {
        const auto* spine = dynamic_cast<const TEventObjectSpine*>(object.get());
        if (!spine || spine->type != "spine") continue;
        prSpine reference;
        reference.jsonPath = spine->jsonPath;
        reference.referenceHeight = spine->referenceHeight;
        reference.texturePaths = spine->texturePaths;
        reference.animationNames = spine->animationNames;
        reference.dataPath = spine->dataPath;
        const auto [end, error] =
            std::from_chars(spine->id.data(), spine->id.data() + spine->id.size(), reference.id);
        if (error != std::errc() || end != spine->id.data() + spine->id.size()) reference.id = 0;
        lstSpines.push_back(std::move(reference));
    }
    if (lstSpines.empty())
    {
        Refuse("No taskObjects Spine, quitting");
        return;
    }
    SpineTask& loader = GetObject().AddComponent<SpineTask>();
    spineTask = &loader;
    const engine::Handle<TaskUnjumbleLettersTrafficScript> self(this);
    loader.LoadSpineSkeletons(
        lstSpines, {}, {}, engine::Vec2(spineBackground),
        [self](std::vector<engine::Object*> objects, std::vector<SpineLoader::cSkeleton>)
        {
            if (auto* screen = self.Get()) screen->SetSpineGO(std::move(objects));
        });
}

void TaskUnjumbleLettersTrafficScript::SetSpineGO(std::vector<engine::Object*> objects)
{
    skeletonObjs = std::move(objects);
    const bool all = !skeletonObjs.empty() && std::none_of(skeletonObjs.begin(), skeletonObjs.end(),
                                                           [](engine::Object* o) { return !o; });
    if (!all)
    {
        Refuse("TaskUnjumbleTraffic: the skeletons of the task could not be built");
        return;
    }
    for (engine::Object* skeleton : skeletonObjs)
    {
        skeleton->SetParent(&GetObject(), false);
        if (task->notScaleSpine) continue;
        // Drawn for a 9:16 screen.
        const float k = PelluviaController::safeAspect / 0.5625f;
        const engine::Vec3 scale = skeleton->LocalScale();
        skeleton->SetLocalScale({scale.x * k, scale.y * k, scale.z});
    }
    SetPositionSpine((100.0f - bandWidthPercent) * PelluviaController::ScreenWidth / 100.0f,
                     spineScaleFactor);
    // Only a group whose words all stand solved starts animated (its second animation).
    for (std::size_t k = 0; k < groups.size(); ++k)
        if (std::all_of(groups[k].arrangement.begin(), groups[k].arrangement.end(),
                        [](const auto& a) { return !a.has_value(); }))
            ShowGroup(static_cast<int>(k), true);
    if (LessonResult::GetTaskResult(task)) CheckAllCorrect(true);
    SetTask();
}

void TaskUnjumbleLettersTrafficScript::SetPositionSpine(float stripWidth, float factor)
{
    const float W = PelluviaController::ScreenWidth;
    for (std::size_t k = 0; k < skeletonObjs.size() && k < groups.size(); ++k)
    {
        engine::Object* skeleton = skeletonObjs[k];
        const engine::Object* band = groups[k].band;
        if (!skeleton || !band) continue;
        const engine::Vec3 scale = skeleton->LocalScale();
        skeleton->SetLocalScale({scale.x * factor, scale.y * factor, scale.z});
        const engine::Vec3 at = band->LocalPosition();
        skeleton->SetLocalPosition({stripWidth / 2.0f - W / 2.0f, at.y, at.z - 100.0f});
        FitToBand(*skeleton, *band, stripWidth);
        groups[k].light = skeleton;
    }
}

void TaskUnjumbleLettersTrafficScript::FitToBand(engine::Object& skeleton, const engine::Object& band,
                                                 float stripWidth)
{
    const auto* figure = skeleton.GetComponent<FigurePlayer>();
    const auto* box = band.GetComponent<engine::BoxCollider>();
    if (!figure || !box) return;
    const engine::Aabb bounds = figure->MeshBounds();
    const engine::Vec3 scale = skeleton.LocalScale();
    const engine::Vec3 size = bounds.Size() * scale;
    if (bounds.empty || size.x <= 0.0f || size.y <= 0.0f) return;
    // The figure is drawn for a tall screen at a fixed size: on a wide one it would stand over
    // its band and out of the window, on a tall one beside two bands' worth of empty room.
    const float fit = bandFill * std::min(box->size.y / size.y, stripWidth / size.x);
    const engine::Vec3 scaled{scale.x * fit, scale.y * fit, scale.z};
    skeleton.SetLocalScale(scaled);
    const engine::Vec3 centre = bounds.Center() * scaled;
    const engine::Vec3 at = skeleton.LocalPosition();
    skeleton.SetLocalPosition({at.x - centre.x, band.LocalPosition().y - centre.y, at.z});
}

float TaskUnjumbleLettersTrafficScript::EdgeMargin()
{
    return std::max(2.0f * PelluviaController::padding, PelluviaController::ScreenWidth / 40.0f);
}

void TaskUnjumbleLettersTrafficScript::CreateUnjambleGroups(engine::Object& work)
{
    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    const auto* box = work.GetComponent<engine::BoxCollider>();
    const float A = box ? box->size.y : 0.6f * H;
    const float n = static_cast<float>(groups.size());
    const float gap = 0.01f * H;
    const float bandHeight = A / n - gap;
    // The bands fill the right strip less a margin on each side, so the last tile of a line, or
    // the first of a line read from the right, stays clear of the window's edge: two paddings, and
    // on a wide window a fortieth of its width, where two paddings would leave a sliver.
    const float bandWidth = bandWidthPercent * W / 100.0f - 2.0f * EdgeMargin();
    const float base = 8.4f * PelluviaController::padding;
    const engine::Vec2 spacing{0.6f * base, 0.1f * base};
    const engine::Vec2 margin{base / 20.0f, base / 8.0f};
    // The tiles are fitted a padding inside the band's face, so a row that starts at a side does not
    // touch the face's rim.
    const float inset = 2.0f * PelluviaController::padding;
    const engine::Rect room{0.0f, 0.0f, bandWidth - inset, bandHeight - inset};
    const float sx = H / 100.0f * 0.5f;
    const auto sizesOf = [&](const Group& group, float s)
    {
        std::vector<engine::Vec2> sizes;
        for (const std::u16string& word : group.words)
            sizes.push_back(engine::Vec2{sx + (base + sx) * static_cast<float>(word.size()), base} * s);
        return sizes;
    };
    // One letter size for every group: the smallest that fits each band.
    float scale = 2.0f;
    for (const Group& group : groups)
    {
        std::vector<engine::Vec2> centres(group.words.size());
        if (centres.empty()) continue;
        scale = std::min(scale, CalcScaleIcon::GetObjsScaleToFitArea(sizesOf(group, 1.0f), spacing, room,
                                                                     centres, margin, 2.0f));
    }
    letterHeight = base * scale;
    const float top = work.LocalPosition().y + A / 2.0f;
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        Group& group = groups[g];
        const float y = top - bandHeight / 2.0f - (gap + bandHeight) * static_cast<float>(g);
        group.band = &GetWorld().CreateObject("WordGrAreas_" + std::to_string(g), &GetObject());
        group.band->SetLocalPosition({0.15f * W, y, -20.0f});
        group.band->AddComponent<engine::BoxCollider>().size = {bandWidth, bandHeight, 0.0f};
        // Nearly opaque: the backdrop's pictures would show through a fainter face behind the tiles.
        ToolkitSprites::AddFace(*group.band, "ButtonIconCollection", "circleR40", {bandWidth, bandHeight},
                                {1.0f, 1.0f, 1.0f, 0.85f});
        if (group.words.empty()) continue;
        std::vector<engine::Vec2> centres(group.words.size());
        // Placed with the spacing the scale was fitted with: spacing times the scale would wrap
        // rows that the fit kept on one line. Each row stands in the middle of its band: a short
        // row after a long one would otherwise start mid-card or hug one side of it.
        CalcScaleIcon::GetObjsScaleToFitArea(sizesOf(group, scale), spacing, room, centres, margin, 1.0f,
                                             CalcScaleIcon::Anchor::MiddleCenter, nullptr, true);
        // A line of a right-to-left script runs its words from the right.
        std::u16string line;
        for (const std::u16string& word : group.words)
            line += word + u' ';
        const float side = LetterTiles::ReadingSide(line);
        for (engine::Vec2& centre : centres)
            centre.x *= side;
        for (std::size_t w = 0; w < group.words.size(); ++w)
        {
            engine::Object& rowObj = GetWorld().CreateObject("h_word_" + std::to_string(w), group.band);
            rowObj.SetTag("item");
            rowObj.SetLocalPosition({centres[w].x, centres[w].y, letterRowZ / 10.0f});
            auto& row = rowObj.AddComponent<WordRowScript2>();
            // The scale is the tiles' size: the rows themselves stay unscaled.
            row.CreateLetters(group.words[w], group.arrangement[w].value_or(u""), static_cast<int>(w),
                              static_cast<int>(g), letterHeight, sx * scale, group.color);
            group.rows.push_back(&row);
        }
    }
}

void TaskUnjumbleLettersTrafficScript::ShowGroup(int k, bool green)
{
    if (k < 0 || static_cast<std::size_t>(k) >= groups.size()) return;
    groups[static_cast<std::size_t>(k)].green = green;
    PlayAnimSpine(k, green ? 1 : 0);
}

void TaskUnjumbleLettersTrafficScript::PlayAnimSpine(int k, int animation)
{
    if (task->animFrames.empty() || skeletonObjs.empty() || k < 0 ||
        static_cast<std::size_t>(k) >= task->animFrames.size())
        return;
    const animFrame& frame = task->animFrames[static_cast<std::size_t>(k)];
    if (frame.skeleton_inx < 0 || static_cast<std::size_t>(frame.skeleton_inx) >= skeletonObjs.size() ||
        frame.anim_names.empty())
        return;
    engine::Object* skeleton = skeletonObjs[static_cast<std::size_t>(frame.skeleton_inx)];
    auto* control = skeleton ? skeleton->GetComponent<SpineAnimControl>() : nullptr;
    if (!control) return;
    const std::string name = control->GetAnimsFromSkeleton(animation);
    if (!name.empty()) control->PlayAnim(0, name, false, 0.0f, 0.0f);
}

// ---- pointer ----

void TaskUnjumbleLettersTrafficScript::Update()
{
    if (!IsPlayable()) return;
    UpdateHelper(drag.dragObj == nullptr);
    if (InputS::GetMouseButtonDown(0) && !drag.dragObj) drag.Press(HitUnderPointer(), letterHeight);
    if (PointerLifted(drag.dragObj != nullptr))
    {
        if (WordRowScript2* row = drag.Release()) Check(*row);
    }
    else if (drag.dragObj)
        drag.Hold(PointerInScene());
}

void TaskUnjumbleLettersTrafficScript::OnInterruptHelper()
{
    if (WordRowScript2* row = drag.Release()) Check(*row);
}

void TaskUnjumbleLettersTrafficScript::Check(WordRowScript2& row)
{
    if (row.inxWordGroup < 0 || static_cast<std::size_t>(row.inxWordGroup) >= groups.size()) return;
    Group& group = groups[static_cast<std::size_t>(row.inxWordGroup)];
    if (row.CheckCorrect(false))
    {
        SetViewed();
        SaveResult();
        StopHintHelper();
        const bool complete = std::all_of(group.rows.begin(), group.rows.end(),
                                          [](const WordRowScript2* r) { return r->isCorrect; });
        // The row that completes its group sweeps its stars.
        if (complete) row.EffectShow();
        ShowGroup(row.inxWordGroup, complete);
        if (complete) PlaySuccess();
    }
    else
    {
        ShowGroup(row.inxWordGroup, false);
    }
    CheckAllCorrect(false);
}

bool TaskUnjumbleLettersTrafficScript::CheckAllCorrect(bool isLoad)
{
    // Only the words built jumbled can be wrong.
    int wrong = 0;
    for (const Group& group : groups)
        for (std::size_t w = 0; w < group.rows.size(); ++w)
        {
            const WordRowScript2& row = *group.rows[w];
            if (group.arrangement[w] && !row.isCorrect && row.Arrangement() != group.words[w]) ++wrong;
        }
    SetSelectedAnswCount(task->AnswerStarsCount() - wrong);
    NotifyOnNewAnswerGiven(wrong == 0, isLoad);
    return wrong == 0;
}

void TaskUnjumbleLettersTrafficScript::DoEffectsOnDoneTask(bool isResultLoading)
{
    TaskScript::DoEffectsOnDoneTask(isResultLoading);
    effectCo.Stop();
    effectCo = StartRoutine(EffectWordCorrect());
}

engine::Routine TaskUnjumbleLettersTrafficScript::EffectWordCorrect()
{
    co_await engine::WaitSeconds(0.5f);
    effectCo = {};
    EffectStarsFly(&GetObject());
}

// ---- the hand ----

bool TaskUnjumbleLettersTrafficScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    // The first wrong word of the first group that has one; a later group whose first word is
    // wrong takes the hint over.
    const WordRowScript2* chosen = nullptr;
    for (const Group& group : groups)
    {
        const auto wrong = [&group](std::size_t w)
        { return w < group.rows.size() && group.arrangement[w] && !group.rows[w]->isCorrect; };
        if (!chosen)
        {
            for (std::size_t w = 0; w < group.rows.size() && !chosen; ++w)
                if (wrong(w)) chosen = group.rows[w];
        }
        else if (wrong(0))
        {
            chosen = group.rows[0];
        }
    }
    if (!chosen)
    {
        if (hand) hand->AnimHelperStop(false);
        return false;
    }
    if (!chosen->ShowHint(hand) && hand) hand->AnimHelperStop(false);
    return true;
}

// ---- result ----

void TaskUnjumbleLettersTrafficScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskUnjumbleResult>(task->taskId, static_cast<int>(task->unjumble));
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        const Group& group = groups[g];
        if (group.rows.empty() && !group.words.empty())
        {
            Dbg::LogWarning("wordObjs is null, thus no result saved.");
            return;
        }
        wordGroup stored;
        for (const WordRowScript2* row : group.rows)
            stored.wordsResult.push_back(row->Arrangement());
        if (g < task->wordGroups.size()) task->wordGroups[g].wordsResult = stored.wordsResult;
        saved->wordGroups.push_back(std::move(stored));
    }
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
