#include "tasks/letters/TaskFirstLetterScript.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskFirstLetterResult.h"
#include "content/tasks/TaskFirstLetter.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/CalcScaleIcon.h"
#include "ui/ClickSounds.h"
#include "ui/InputS.h"
#include "ui/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace pelluvia
{

namespace
{

constexpr float rowPosZ = -5.0f;
constexpr const char* emptyMark = "_";

engine::TweenManager& Tweens(engine::World& world)
{
    return world.GetOrAddSystem<engine::TweenManager>();
}

engine::Vec2 BoxOf(const engine::Object* area)
{
    const auto* box = area ? area->GetComponent<engine::BoxCollider>() : nullptr;
    return box ? engine::Vec2(box->size.x, box->size.y) : engine::Vec2(0.0f);
}

} // namespace

std::vector<std::u16string> TaskFirstLetterScript::Words(const TaskFirstLetter& model)
{
    std::vector<std::u16string> result;
    for (std::u16string& word : model.CharsToWords())
        if (!word.empty()) result.push_back(std::move(word));
    return result;
}

// ---- creation ----

void TaskFirstLetterScript::CreateScreen()
{
    task = dynamic_cast<TaskFirstLetter*>(InitCurrentTask());
    if (!task) return;
    if (task->flChars.empty())
    {
        Refuse("No chars found, quitting.");
        return;
    }
    words = Words(*task);
    if (words.empty())
    {
        Refuse("No words found, quitting.");
        return;
    }
    std::u16string all;
    for (const std::u16string& word : words)
        all += word;
    sLetters = TextUtils::Shuffle(all);
    const auto areas = [this](std::vector<Task::Area>& list, engine::BoxCollider*) { SetAreas(list); };
    Alphabet& alphabet = Alphabet::GetByLanguage(Settings::Language());
    if (alphabet.UpdatedFromJson())
    {
        LoadTaskAreas(areas);
        return;
    }
    const std::shared_ptr<Lesson> lesson = task->lesson.lock();
    const std::string language = lesson ? lesson->language : Settings::Language();
    const engine::Handle<TaskFirstLetterScript> self(this);
    Storage::GetStringWithTs(Storage::GetAlphabetJsonPath(language), Alphabet::remoteTs,
                             [self, areas](std::optional<std::string> json)
                             {
                                 TaskFirstLetterScript* screen = self.Get();
                                 if (!screen) return;
                                 if (!json || json->empty())
                                     Dbg::LogWarning("TaskFirstLetter: no alphabets json");
                                 else
                                     Alphabet::GetByLanguage(Settings::Language()).UpdateFromJson(*json);
                                 screen->LoadTaskAreas(areas);
                             });
}

void TaskFirstLetterScript::SetAreas(std::vector<Task::Area>& areas)
{
    for (Task::Area& area : areas)
    {
        if (area.name == "work") workArea = static_cast<engine::Object*>(area.oArea);
        if (area.name == "work2") workArea2 = static_cast<engine::Object*>(area.oArea);
    }
    if (!workArea || !workArea2)
    {
        Refuse("TaskFirstLetter: the task needs two work areas");
        return;
    }
    const engine::Vec3 at = workArea2->LocalPosition();
    workArea2->SetLocalPosition({at.x, at.y, PelluviaController::padding * -1.3f});
    CreatePicWords(*workArea);
}

void TaskFirstLetterScript::CreatePicWords(engine::Object& area)
{
    const float h = 12.0f * PelluviaController::padding;
    std::size_t maxWordLength = 1;
    for (const std::u16string& word : words)
        maxWordLength = std::max(maxWordLength, word.size());
    const engine::Vec2 size = BoxOf(&area);
    const engine::Vec2 padding = engine::Vec2(0.5f, 2.0f) * (PelluviaController::ScreenHeight / 100.0f);
    const float scale = CalcScaleIcon::GetObjsScaleToFitArea(
        {h, h}, static_cast<int>(maxWordLength), static_cast<int>(words.size()), padding,
        engine::Rect{0.0f, 0.0f, size.x, size.y}, 2.0f, false);
    letterPicHeight = h * scale;
    // One picture per letter, each chosen anew where the alphabet has another.
    const Alphabet& alphabet = Alphabet::GetByLanguage(Settings::Language());
    std::set<std::string> chosen;
    for (const std::u16string& word : words)
        for (char16_t letter : word)
        {
            const std::string key = engine::Utf::ToUtf8(engine::Culture::ToUpper(std::u16string(1, letter)));
            std::optional<std::string> path;
            for (int draw = 0; draw < 3; ++draw)
            {
                path = alphabet.GetRandomTexturePathForLetter(key);
                if (!path || !chosen.contains(*path)) break;
            }
            if (path) chosen.insert(*path);
            picturePaths.push_back(path.value_or(""));
        }
    const engine::Handle<TaskFirstLetterScript> self(this);
    Storage::GetTextures(picturePaths,
                         [self](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             if (TaskFirstLetterScript* screen = self.Get())
                                 screen->LetterTexturesLoaded(std::move(textures));
                         });
}

void TaskFirstLetterScript::LetterTexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    textures.resize(picturePaths.size());
    const float padX = 0.5f * PelluviaController::ScreenHeight / 100.0f * letterPicHeight /
                       (12.0f * PelluviaController::padding);
    const float padY = 4.0f * padX;
    const float step = letterPicHeight + padX;
    const float firstY = (letterPicHeight + padY) * (static_cast<float>(words.size()) - 1.0f) / 2.0f;
    std::size_t k = 0;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        engine::Object& row = GetWorld().CreateObject("h_word_" + std::to_string(i), workArea);
        const float y = firstY - (letterPicHeight + padY) * static_cast<float>(i);
        const float x0 = -step * (static_cast<float>(words[i].size()) - 1.0f) / 2.0f;
        std::vector<engine::Object*> rowFrames;
        for (std::size_t j = 0; j < words[i].size(); ++j, ++k)
        {
            const std::u16string letter(1, words[i][j]);
            engine::Object& frame = LetterTiles::CreatePicture(
                row, "pic_" + std::to_string(i), letter, textures[k], {letterPicHeight, letterPicHeight});
            frame.SetTag("ltrspr");
            ItemAnim& anim = *frame.GetComponent<ItemAnim>();
            anim.tag1 = emptyMark;
            anim.startPosition = {x0 + step * static_cast<float>(j), y, rowPosZ};
            frame.SetLocalPosition(anim.startPosition);
            anim.targetPosition = frame.Position();
            rowFrames.push_back(&frame);
        }
        frames.push_back(std::move(rowFrames));
    }
    CreateDraggableLetters(*workArea2);
    LoadResult();
    SetTask();
}

void TaskFirstLetterScript::CreateDraggableLetters(engine::Object& area)
{
    const float side = 8.4f * PelluviaController::padding;
    const engine::Vec2 size = BoxOf(&area);
    const int n = static_cast<int>(sLetters.size());
    const engine::Vec2 grid = TaskUtils::GetSimpleOptColRowCount(size, n);
    const int columns = std::max(1, static_cast<int>(grid.x));
    const int rows = (n + columns - 1) / columns;
    const float gap = 10.0f;
    const float scale = std::min({1.2f, size.x / (static_cast<float>(columns) * (side + gap)),
                                  size.y / (static_cast<float>(rows) * (side + gap))});
    const float step = (side + gap) * scale;
    for (int i = 0; i < n; ++i)
    {
        const int row = i / columns;
        const int inRow = std::min(columns, n - row * columns);
        const int col = i % columns;
        engine::Object& tile = LetterTiles::Create(area, "letter_" + std::to_string(i),
                                                   std::u16string(1, sLetters[static_cast<std::size_t>(i)]),
                                                   {side, side}, LetterTiles::Look{});
        tile.SetTag("item");
        ItemAnim& anim = *tile.GetComponent<ItemAnim>();
        anim.itemId = i;
        anim.defaultScale = scale;
        anim.startPosition = {
            (static_cast<float>(col) - (static_cast<float>(inRow) - 1.0f) / 2.0f) * step,
            (static_cast<float>(rows) - 1.0f) / 2.0f * step - static_cast<float>(row) * step, rowPosZ};
        tile.SetLocalScale(engine::Vec3(scale));
        tile.SetLocalPosition(anim.startPosition);
        lettersDrag.push_back(&tile);
    }
    // A tile on a picture stands 2 % higher than the picture.
    scaleL = letterPicHeight / side * 1.02f;
}

// ---- pointer ----

void TaskFirstLetterScript::Update()
{
    if (!IsPlayable()) return;
    UpdateHelper(dragObj == nullptr);
    if (InputS::GetMouseButtonDown(0) && !dragObj) Press();
    if (InputS::GetMouseButtonUp(0))
        Release();
    else if (dragObj)
    {
        const engine::Vec3 pointer = PointerInScene();
        dragObj->SetPosition({pointer.x, pointer.y, dragPosZ});
    }
}

void TaskFirstLetterScript::Press()
{
    engine::Object* hit = HitUnderPointer();
    if (!hit || !(hit->CompareTag("item") || hit->CompareTag("ltrspr"))) return;
    ItemAnim* anim = hit->GetComponent<ItemAnim>();
    if (!anim) return;
    dragIsLetter = hit->CompareTag("item");
    animInterrupt = true;
    // A tile on a picture never moves again; a filled picture has nothing left to give.
    if (anim->isSelected || (!dragIsLetter && anim->tag1 != emptyMark)) return;
    dragObj = hit;
    anim->animToStart(false);
    dragPosZ = hit->Position().z - 15.0f;
    if (dragIsLetter) Tweens(GetWorld()).Scale(*hit, scaleL, 0.3f);
    ClickSounds::Play(ClickSound::ButtonClickDown);
}

engine::Object* TaskFirstLetterScript::DropTarget() const
{
    if (!dragObj) return nullptr;
    const std::u16string& letter = dragObj->GetComponent<ItemAnim>()->text;
    const engine::Vec3 pointer = PointerInScene();
    const float p = letterPicHeight / 2.0f;
    const engine::Vec2 probes[] = {{0, 0}, {-p, 0}, {p, 0}, {p, p}, {-p, p}, {-p, -p}, {p, -p}};
    std::vector<engine::Object*> candidates;
    if (dragIsLetter)
        for (const auto& row : frames)
            candidates.insert(candidates.end(), row.begin(), row.end());
    else
        candidates = lettersDrag;
    engine::Object* best = nullptr;
    float bestDistance = 0.0f;
    for (const engine::Vec2& probe : probes)
        for (engine::Object* candidate : candidates)
        {
            const ItemAnim& anim = *candidate->GetComponent<ItemAnim>();
            if (anim.text != letter || (dragIsLetter && anim.tag1 != emptyMark) ||
                (!dragIsLetter && anim.isSelected))
                continue;
            if (!LetterTiles::Contains(*candidate, {pointer.x + probe.x, pointer.y + probe.y, pointer.z}))
                continue;
            const engine::Vec3 d = candidate->Position() - dragObj->Position();
            const float distance = d.x * d.x + d.y * d.y;
            if (!best || distance < bestDistance)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
    return best;
}

void TaskFirstLetterScript::Release()
{
    if (!dragObj) return;
    engine::Object& dragged = *dragObj;
    engine::Object* target = DropTarget();
    dragObj = nullptr;
    animInterrupt = false;
    if (!target)
    {
        ReturnDragObjToStartPos(dragged);
        return;
    }
    if (dragIsLetter)
        Place(dragged, *target, 0.2f);
    else
    {
        Place(*target, dragged, 0.5f);
        ReturnDragObjToStartPos(dragged);
    }
    ClickSounds::Play(ClickSound::ButtonClickUp);
    StopHintHelper();
    CheckAllCorrect(false);
}

void TaskFirstLetterScript::Place(engine::Object& tile, engine::Object& frame, float seconds)
{
    ItemAnim& tileAnim = *tile.GetComponent<ItemAnim>();
    ItemAnim& frameAnim = *frame.GetComponent<ItemAnim>();
    frameAnim.tag1 = engine::Utf::ToUtf8(tileAnim.text);
    tileAnim.isSelected = true;
    tileAnim.animToStart(false);
    const engine::Vec3 at = frame.Position();
    Tweens(GetWorld()).Scale(tile, scaleL, seconds);
    Tweens(GetWorld()).Move(tile, {at.x, at.y, at.z - 6.0f}, seconds);
}

void TaskFirstLetterScript::ReturnDragObjToStartPos(engine::Object& item)
{
    ItemAnim& anim = *item.GetComponent<ItemAnim>();
    anim.animToStart(true);
    if (item.CompareTag("item")) Tweens(GetWorld()).Scale(item, anim.defaultScale, 0.3f);
    ClickSounds::Play(ClickSound::Drag);
}

bool TaskFirstLetterScript::SetLetterPos(std::u16string_view letter, engine::Object& frame, float seconds)
{
    for (engine::Object* tile : lettersDrag)
    {
        const ItemAnim& anim = *tile->GetComponent<ItemAnim>();
        if (anim.isSelected || anim.text != letter) continue;
        Place(*tile, frame, seconds);
        return true;
    }
    return false;
}

void TaskFirstLetterScript::OnInterruptHelper()
{
    if (!dragObj) return;
    engine::Object& dragged = *dragObj;
    dragObj = nullptr;
    dragged.GetComponent<ItemAnim>()->isSelected = false;
    ReturnDragObjToStartPos(dragged);
}

bool TaskFirstLetterScript::CheckAllCorrect(bool isLoad)
{
    int placed = 0;
    for (const engine::Object* tile : lettersDrag)
        placed += tile->GetComponent<ItemAnim>()->isSelected ? 1 : 0;
    const bool all = placed == static_cast<int>(lettersDrag.size());
    SetSelectedAnswCount(placed);
    NotifyOnNewAnswerGiven(all, isLoad);
    return all;
}

// ---- hopping and the hand ----

void TaskFirstLetterScript::RunAnimOnStart()
{
    TaskScript::RunAnimOnStart();
    animCo.Stop();
    animCo = StartRoutine(AnimLetters());
}

engine::Routine TaskFirstLetterScript::AnimLetters()
{
    float letterAnimDelay = 5.0f;
    while (true)
    {
        for (engine::Object* tile : lettersDrag)
        {
            if (isCorrectAllAnswers) break;
            ItemAnim& anim = *tile->GetComponent<ItemAnim>();
            if (anim.isSelected || tile == dragObj) continue;
            const engine::Handle<engine::Object> held(tile);
            const float y = tile->LocalPosition().y;
            Tweens(GetWorld()).LocalMoveY(*tile, y + letterPicHeight / 2.0f, 0.2f);
            co_await engine::WaitSeconds(0.3f);
            if (held && !animInterrupt && !anim.isSelected)
                Tweens(GetWorld()).LocalMoveY(*tile, y + letterPicHeight, 0.2f);
            co_await engine::WaitSeconds(0.3f);
            if (held && !anim.isSelected && tile != dragObj) Tweens(GetWorld()).LocalMoveY(*tile, y, 0.4f);
            co_await engine::WaitSeconds(1.0f);
            if (animInterrupt)
            {
                animInterrupt = false;
                letterAnimDelay = 20.0f;
                break;
            }
            letterAnimDelay = 5.0f;
        }
        co_await engine::WaitSeconds(letterAnimDelay);
    }
}

bool TaskFirstLetterScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    for (const auto& row : frames)
        for (engine::Object* frame : row)
        {
            const ItemAnim& frameAnim = *frame->GetComponent<ItemAnim>();
            if (!frameAnim.tag1.empty() && frameAnim.tag1 != emptyMark) continue;
            for (engine::Object* tile : lettersDrag)
            {
                const ItemAnim& anim = *tile->GetComponent<ItemAnim>();
                if (anim.isSelected || anim.text != frameAnim.text) continue;
                animInterrupt = true;
                if (!hand) return true;
                const engine::Vec3 move1 = tile->Position();
                const engine::Vec3 move3{move1.x, move1.y - HandHelper::Size().y / 2.0f, move1.z};
                hand->AnimHelper(
                    move1, frame->Position(), move3,
                    "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move1(1.0);upfake(0.5);move3(0.2)", true);
                return true;
            }
        }
    if (hand) hand->AnimHelperStop(false);
    return false;
}

// ---- result ----

void TaskFirstLetterScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskFirstLetterResult*>(LessonResult::GetTaskResult(task));
    if (!stored || stored->words.empty()) return;
    for (std::size_t i = 0; i < frames.size() && i < stored->words.size(); ++i)
    {
        const std::u16string& row = stored->words[i];
        if (row.size() != frames[i].size()) continue;
        for (std::size_t j = 0; j < row.size(); ++j)
        {
            const std::u16string letter(1, row[j]);
            // Only the picture's own letter can lie on it.
            if (letter == u"_" || letter != frames[i][j]->GetComponent<ItemAnim>()->text) continue;
            SetLetterPos(letter, *frames[i][j], 0.1f);
        }
    }
    CheckAllCorrect(true);
}

void TaskFirstLetterScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskFirstLetterResult>(task->taskId);
    for (const auto& row : frames)
    {
        std::vector<engine::Object*> sorted = row;
        std::sort(sorted.begin(), sorted.end(),
                  [](const engine::Object* a, const engine::Object* b)
                  { return a->LocalPosition().x < b->LocalPosition().x; });
        std::u16string text;
        for (const engine::Object* frame : sorted)
        {
            const std::string& tag = frame->GetComponent<ItemAnim>()->tag1;
            text += engine::Utf::ToUtf16(tag.empty() ? std::string(emptyMark) : tag);
            if (!tag.empty() && tag != emptyMark) SetViewed();
        }
        saved->words.push_back(std::move(text));
    }
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
