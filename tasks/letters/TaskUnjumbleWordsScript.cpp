#include "tasks/letters/TaskUnjumbleWordsScript.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/LessonResult.h"
#include "content/TaskUnjumbleResult.h"
#include "content/tasks/TaskUnjumble.h"
#include "settings/Features.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/letters/WordScript.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/drawing/CalcScaleIcon.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SlicedSprite.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

constexpr float wordRowZ = -100.0f;
constexpr float scaleMax = 1.6f;
// The largest share of the area's width the rows reach across.
constexpr float rowsShare = 0.92f;
// The space between pills, in their own heights.
constexpr float pillSpacing = 0.3f;
constexpr engine::Color faceColor{1.0f, 0.96f, 0.88f, 1.0f};
constexpr engine::Color faceText{0.43f, 0.19f, 0.0f, 1.0f};
constexpr engine::Color topColor{1.0f, 0.8f, 0.3f, 1.0f};
constexpr engine::Color topText{0.16f, 0.12f, 0.22f, 1.0f};
// A caramel rim round the cream and yellow faces, so the tiles read on a pale sky; it is thin
// beside the padding unit between the tiles, which the layout does not scale with them.
constexpr engine::Color rimColor{0.86f, 0.64f, 0.38f, 1.0f};

bool IsFixed(const std::u16string& word)
{
    return !word.empty() && word.front() == u'^';
}

std::u16string WithoutMark(const std::u16string& word)
{
    return IsFixed(word) ? word.substr(1) : word;
}

// What a tile shows: the Bible reference without the angle brackets that mark it.
std::u16string ShownText(std::u16string word)
{
    if (word.size() >= 2 && word.front() == u'<' && word.back() == u'>')
        return word.substr(1, word.size() - 2);
    return word;
}

} // namespace

// ---- text ----

std::u16string TaskUnjumbleWordsScript::PreProcessVerse(std::u16string_view verse)
{
    std::u16string text(verse);
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == u'{' && text[i - 1] != u' ') text[i] = u' ';
    std::erase_if(text, [](char16_t c) { return c == u'{' || c == u'}'; });
    return TextUtils::Trim(text);
}

std::vector<std::u16string> TaskUnjumbleWordsScript::PreProcessWords(std::u16string_view verse, bool random)
{
    std::u16string text = TextUtils::Trim(verse);
    const std::size_t lt = text.find(u'<');
    if (lt != std::u16string::npos && lt > 0 && text[lt - 1] != u'{')
    {
        TextUtils::ReplaceAll(text, u"<", u"{<");
        TextUtils::ReplaceAll(text, u">", u">}");
    }
    if (text.find(u'}') != std::u16string::npos)
    {
        TextUtils::ReplaceAll(text, u"{", u"|^");
        TextUtils::ReplaceAll(text, u"}", u"|");
    }
    std::vector<std::u16string> result;
    for (const std::u16string& raw : TextUtils::Split(text, u"|", false))
    {
        const std::u16string piece = TextUtils::Trim(raw);
        if (piece.empty()) continue;
        if (piece.front() == u'^')
        {
            if (piece.size() > 1 && piece[1] == u'<')
            {
                result.push_back(piece);
                continue;
            }
            for (const std::u16string& word : TextUtils::Split(piece.substr(1), u" ", false))
                result.push_back(u"^" + word);
            continue;
        }
        std::vector<std::u16string> stretch = TextUtils::Split(piece, u" ", false);
        if (random && stretch.size() > 1)
        {
            std::vector<std::string> utf8;
            for (const std::u16string& word : stretch)
                utf8.push_back(engine::Utf::ToUtf8(word));
            stretch.clear();
            for (const std::string& word : TaskUtils::RandomString(utf8))
                stretch.push_back(engine::Utf::ToUtf16(word));
        }
        for (std::u16string& word : stretch)
            if (!word.empty()) result.push_back(std::move(word));
    }
    return result;
}

// ---- creation ----

void TaskUnjumbleWordsScript::CreateScreen()
{
    task = dynamic_cast<TaskUnjumble*>(InitCurrentTask());
    if (!task) return;
    sText = task->text;
    if (sText.empty() && !task->words.empty())
    {
        for (const std::string& word : task->words)
            sText += (sText.empty() ? u"" : u" ") + engine::Utf::ToUtf16(word);
    }
    TextUtils::ReplaceAll(sText, u"\n", u" ");
    while (sText.find(u"  ") != std::u16string::npos)
        TextUtils::ReplaceAll(sText, u"  ", u" ");
    TextUtils::ReplaceAll(sText, u"\u200A", u" ");
    if (TextUtils::Trim(sText).empty())
    {
        Refuse("No text!");
        return;
    }
    improvingUX_moveYellow = !Features::HasFlag("disableUnjumbleWordImprovingUX_moveYellow");
    improvingUX_moveUpSel = !Features::HasFlag("disableUnjumbleWordImprovingUX_upSelected");
    LoadTaskAreas(
        [this](std::vector<Task::Area>& areas, engine::BoxCollider*)
        {
            // A task that names no areas gets the defaults, two work areas under the title with
            // no alignment of their own: the tiles take both and stand in their middle.
            const bool defaults = TaskAreasLayout::MergeDefaultWorkAreas(task->areas, areas);
            for (Task::Area& area : areas)
            {
                if (area.name != "work" || !area.oArea) continue;
                itemsAlignment =
                    defaults ? static_cast<int>(CalcScaleIcon::Anchor::MiddleCenter) : area.itemsAlignment;
                workAreaType = area.typeNum;
                CreateUnjamble(*static_cast<engine::Object*>(area.oArea));
                return;
            }
            Dbg::LogWarning("TaskUnjumbleWords: no work area");
        });
}

void TaskUnjumbleWordsScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskUnjumbleResult*>(LessonResult::GetTaskResult(task));
    if (stored && stored->verse && !stored->verse->empty())
    {
        std::vector<std::u16string> restored = PreProcessWords(*stored->verse, false);
        std::vector<std::u16string> a = restored;
        std::vector<std::u16string> b = wordsDef;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a == b)
        {
            words = std::move(restored);
            return;
        }
        Dbg::LogWarning("TaskUnjumbleWords: the stored verse no longer matches the task; it is discarded");
    }
    words = PreProcessWords(sText, true);
}

void TaskUnjumbleWordsScript::CreateUnjamble(engine::Object& area)
{
    workArea = &area;
    rectWorkArea = engine::BoxCollider::SizeXY(&area);
    dragObj = nullptr;
    inxColisL_prev = -1;
    inxColisR_prev = -1;
    idxsLeftRightLast = {{-1, -1}, {-1, -1}};
    verseText = PreProcessVerse(sText);
    wordsDef = PreProcessWords(sText, false);
    LoadResult();
    const float p = PelluviaController::padding;
    const float height = 6.0f * p;
    LetterTiles::Look look;
    look.collection = "ButtonIconCollection";
    look.sprite = "circleR40";
    look.face = faceColor;
    look.text = workAreaType != 0 ? topText : faceText;
    int stretch = 0;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const bool fixed = IsFixed(words[i]);
        engine::Object& tile =
            LetterTiles::CreateWord(area, fixed ? std::string("lt_") : "word_" + std::to_string(i),
                                    ShownText(WithoutMark(words[i])), height, 40.0f, p, look);
        // The tile keeps the word as written, brackets and all: the answer check and the stored
        // verse read it.
        tile.GetComponent<ItemAnim>()->text = WithoutMark(words[i]);
        tile.SetTag("item");
        LetterTiles::AddRim(tile, rimColor, 0.12f * p);
        auto& script = tile.AddComponent<WordScript>();
        script.inxWord = static_cast<int>(i);
        if (fixed)
        {
            ++stretch;
            script.isMarkDef = true;
            LetterTiles::Paint(tile, topColor, topText);
        }
        else
        {
            script.iMarkGroup = stretch;
        }
        engine::BoxCollider* slotBox = nullptr;
        if (!fixed)
        {
            const float faceHeight = LetterTiles::FaceSize(tile).y;
            slotBox = &tile.AddComponent<engine::BoxCollider>();
            slotBox->size = {2.0f, 1.5f * faceHeight, faceHeight};
            slotBox->center = {0.0f, 0.25f * faceHeight, 1.0f};
        }
        slotColliders.push_back(slotBox);
        iListWord.push_back(static_cast<int>(i));
        wordObjs.push_back(&tile);
    }
    // The grey placeholder under the held tile.
    tmpUObj = &LetterTiles::CreateWord(area, "tmpUObj", u"", height, 40.0f, p, look);
    LetterTiles::Paint(*tmpUObj, {0.7f, 0.7f, 0.7f, 0.35f}, {0.0f, 0.0f, 0.0f, 0.0f});
    if (auto* box = tmpUObj->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    tmpUObj->SetActive(false);
    Layout(true);
    if (LessonResult::GetTaskResult(task) && CheckAllCorrect(true))
    {
        rotateCo.Stop();
        rotateCo = StartRoutine(EffectWordRotate());
    }
    SetTask();
}

void TaskUnjumbleWordsScript::Layout(bool firstTime, bool glide)
{
    if (!workArea) return;
    const auto* box = workArea->GetComponent<engine::BoxCollider>();
    const engine::Vec2 area =
        box ? engine::Vec2(box->size.x, box->size.y)
            : engine::Vec2(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight);
    std::vector<engine::Vec2> sizes;
    for (int index : iListWord)
        sizes.push_back(LetterTiles::FaceSize(*wordObjs[static_cast<std::size_t>(index)]));
    if (sizes.empty()) return;
    std::vector<engine::Vec2> centres(sizes.size());
    const engine::Vec2 unit(PelluviaController::padding);
    // The rows keep two more padding units clear of each side, so a row in an area as wide as
    // the window wraps before its tiles reach the window's edges, in whatever order the words
    // were shuffled into rows (the fit may fill a row to its last unit).
    const float width = std::max(area.x - 4.0f * PelluviaController::padding, 0.5f * area.x);
    // A short verse starts larger, its tiles up to a third of the area high (1.4 times the usual
    // start at most), so a few words do not stand small in the middle of an empty area.
    const float startScale = std::clamp(area.y / (3.0f * sizes.front().y), scaleMax, 1.4f * scaleMax);
    // The fit does not scale the spacing with the tiles: taken at the start scale, the largest
    // the tiles can come out, it keeps more than a quarter of a pill's height between the rims
    // of neighbours and of rows, so the pills never read as touching.
    const engine::Vec2 spacing(pillSpacing * sizes.front().y * startScale);
    currentDefScale = CalcScaleIcon::GetObjsScaleToFitArea(
        sizes, spacing, engine::Rect{0.0f, 0.0f, width, area.y}, centres, unit, startScale,
        static_cast<CalcScaleIcon::Anchor>(itemsAlignment));
    // The fit may fill a row to its last unit, which on a phone reads as touching the window's
    // sides: the rows then shrink about the area's middle to rowsShare of its width, wrapped as
    // the fit wrapped them. A held tile's rows keep the shrink they had, as they keep their top.
    if (!dragObj)
    {
        float reach = 0.0f;
        for (std::size_t k = 0; k < sizes.size(); ++k)
            reach = std::max(reach, std::abs(centres[k].x) + currentDefScale * sizes[k].x / 2.0f);
        const float limit = rowsShare * area.x / 2.0f;
        rowsShrink = reach > limit ? limit / reach : 1.0f;
    }
    currentDefScale *= rowsShrink;
    for (engine::Vec2& centre : centres)
        centre *= rowsShrink;
    // A right-to-left verse fills its rows from the right: the first word stands rightmost.
    const float side = LetterTiles::ReadingSide(verseText);
    for (engine::Vec2& centre : centres)
        centre.x *= side;
    wordHeight = currentDefScale * sizes.front().y * 0.5f;
    const float top = centres.front().y + wordHeight;
    if (dragObj && !hitToStaticWord)
    {
        // A row gained below may reach past the area's lower margin until the tile is let go.
        for (engine::Vec2& centre : centres)
            centre.y += heldRowsTop - top;
    }
    else
    {
        heldRowsTop = top;
    }
    for (std::size_t k = 0; k < iListWord.size(); ++k)
    {
        engine::Object& tile = *wordObjs[static_cast<std::size_t>(iListWord[k])];
        const engine::Vec3 place{centres[k].x, centres[k].y, wordRowZ};
        ItemAnim& anim = *tile.GetComponent<ItemAnim>();
        anim.startPosition = place;
        if (&tile == dragObj) continue;
        if (firstTime) anim.defaultScale = currentDefScale;
        if (glide)
        {
            engine::TweenManager::Of(GetWorld()).LocalMove(tile, place, 0.2f);
            continue;
        }
        tile.SetLocalScale(engine::Vec3(currentDefScale));
        tile.SetLocalPosition(place);
    }
}

// ---- pointer ----

void TaskUnjumbleWordsScript::Update()
{
    if (!IsPlayable()) return;
    UpdateHelper(dragObj == nullptr);
    if (InputS::GetMouseButtonDown(0) && !dragObj) Press();
    if (PointerLifted(dragObj != nullptr))
        Release();
    else if (dragObj)
        Hold();
}

void TaskUnjumbleWordsScript::Press()
{
    engine::Object* hit = HitUnderPointer();
    WordScript* script = hit ? hit->GetComponent<WordScript>() : nullptr;
    if (!script || hit == tmpUObj) return;
    if (script->isMarkDef && !improvingUX_moveYellow) return;
    fixReinit = false;
    dragObj = hit;
    const engine::Vec3 at = hit->Position();
    const engine::Vec3 pointer = PointerInScene();
    shiftDrag = {at.x - pointer.x, at.y - pointer.y};
    hitToStaticWord = script->isMarkDef;
    if (!hitToStaticWord)
    {
        ClickSounds::Play(ClickSound::ButtonClickDown);
        const engine::Vec3 local = hit->LocalPosition();
        hit->SetLocalPosition({local.x, local.y, wordRowZ - wordHeight * 0.5f});
        inxColisL_prev = -1;
        inxColisR_prev = -1;
        script->Dragged = true;
        dragPosLast = hit->LocalPosition();
        // The placeholder marks the slotBox.
        const engine::Vec2 size = LetterTiles::FaceSize(*hit);
        if (engine::Object* face = tmpUObj->FindChild("faceSpr"))
            if (auto* sprite = face->GetComponent<engine::SlicedSprite>()) sprite->dimensions = size;
        tmpUObj->SetLocalScale(engine::Vec3(currentDefScale));
        tmpUObj->SetLocalPosition({local.x, local.y, wordRowZ + 10.0f});
        tmpUObj->SetActive(true);
        // The held tile's own colliders let the rays pass.
        if (auto* box = hit->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        if (engine::BoxCollider* slotBox = slotColliders[static_cast<std::size_t>(script->inxWord)])
            slotBox->SetEnabled(false);
    }
    engine::TweenManager::Of(GetWorld()).Scale(*hit, currentDefScale * 1.2f, 0.2f);
    MoveWordSprite(*hit, true);
}

void TaskUnjumbleWordsScript::MoveWordSprite(engine::Object& tile, bool up)
{
    if (!improvingUX_moveUpSel) return;
    vShift = up ? 0.6f * LetterTiles::FaceSize(tile).y : 0.0f;
    if (engine::Object* face = tile.FindChild("faceSpr"))
        engine::TweenManager::Of(GetWorld()).LocalMove(*face, {0.0f, vShift, 0.0f}, 0.15f);
    const WordScript* script = tile.GetComponent<WordScript>();
    if (Features::HasFlag("UnjumbleWordsShiftColliderWithSprite") && script && !script->isMarkDef)
        if (engine::BoxCollider* slotBox = slotColliders[static_cast<std::size_t>(script->inxWord)])
            slotBox->center = {0.0f, vShift, 1.0f};
}

void TaskUnjumbleWordsScript::Hold()
{
    engine::Object& tile = *dragObj;
    const engine::Vec3 pointer = PointerInScene();
    const engine::Vec3 at = tile.Position();
    tile.SetPosition({pointer.x + shiftDrag.x, pointer.y + shiftDrag.y, hitToStaticWord ? -220.0f : at.z});
    if (hitToStaticWord) return;
    // The neighbours are looked for only once the tile has moved enough.
    const engine::Vec3 local = tile.LocalPosition();
    const auto lengthSq = [](engine::Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; };
    if (std::abs(lengthSq(local) - lengthSq(dragPosLast)) <= 200.0f) return;
    const int direction = local.x > dragPosLast.x ? 1 : local.x < dragPosLast.x ? -1 : 0;
    if (WordScript* script = tile.GetComponent<WordScript>()) ProcessCollision(*script, direction);
    dragPosLast = local;
}

std::pair<int, int> TaskUnjumbleWordsScript::Neighbours(engine::Vec3 from, int stretch) const
{
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    std::pair<int, int> found{-1, -1};
    if (!physics) return found;
    // The rays look along the row nearest to the held tile only. A slot reaches higher than its
    // tile, into the row above, and a tile held between two rows would otherwise find its
    // neighbours in one row and then, once the rows re-flow, in the other, back and forth.
    float rowY = 0.0f;
    float rowDistance = -1.0f;
    for (int index : iListWord)
    {
        const engine::Object& tile = *wordObjs[static_cast<std::size_t>(index)];
        if (&tile == dragObj) continue;
        const float distance = std::abs(tile.Position().y - from.y);
        if (rowDistance < 0.0f || distance < rowDistance)
        {
            rowDistance = distance;
            rowY = tile.Position().y;
        }
    }
    const auto inOtherRow = [&](const engine::Object& object)
    {
        if (rowDistance < 0.0f || !object.GetComponent<WordScript>()) return false;
        const float half = 0.5f * LetterTiles::FaceSize(object).y * object.LossyScale().y;
        return std::abs(object.Position().y - rowY) > half;
    };
    const auto cast = [&](float towards, int& index)
    {
        const engine::Object* object = nullptr;
        for (const engine::RaycastHit& hit :
             physics->RaycastAll(engine::Ray{from, {towards, 0.0f, 0.0f}}, PelluviaController::ScreenWidth))
        {
            if (hit.object && inOtherRow(*hit.object)) continue;
            object = hit.object;
            break;
        }
        if (!object || object->Name().find("word_") == std::string::npos) return;
        const WordScript* script = object->GetComponent<WordScript>();
        if (!script || script->iMarkGroup != stretch) return;
        index = script->inxWord;
    };
    // first is the word before in reading order, second the word after.
    const float side = LetterTiles::ReadingSide(verseText);
    cast(side, found.second);
    cast(-side, found.first);
    return found;
}

void TaskUnjumbleWordsScript::ProcessCollision(WordScript& held, int direction)
{
    engine::Object& tile = held.GetObject();
    engine::Vec3 centre = tile.Position();
    if (Features::HasFlag("UnjumbleWordsShiftColliderWithSprite")) centre.y += vShift * tile.LossyScale().y;
    engine::Vec3 ahead = centre;
    ahead.x += 0.45f * LetterTiles::FaceSize(tile).x * tile.LossyScale().x * static_cast<float>(direction);
    const std::pair<int, int> probe0 = Neighbours(centre, held.iMarkGroup);
    const std::pair<int, int> probe1 = Neighbours(ahead, held.iMarkGroup);
    // While the tile rests between the same neighbours, the point ahead of it decides.
    const std::pair<int, int> pair = probe0 == idxsLeftRightLast.first ? probe1 : probe0;
    idxsLeftRightLast = {probe0, probe1};
    if (pair.first != pair.second && !fixReinit) ReinitWords(held.inxWord, pair.first, pair.second);
}

void TaskUnjumbleWordsScript::ReinitWords(int heldWord, int leftWord, int rightWord)
{
    const auto positionOf = [this](int word) -> int
    {
        if (word < 0) return -1;
        const auto it = std::find(iListWord.begin(), iListWord.end(), word);
        return it == iListWord.end() ? -1 : static_cast<int>(it - iListWord.begin());
    };
    const int left = positionOf(leftWord);
    const int right = positionOf(rightWord);
    if (left == inxColisL_prev && right == inxColisR_prev) return;
    inxColisL_prev = left;
    inxColisR_prev = right;
    const int old = positionOf(heldWord);
    if (old < 0) return;
    int to = 0;
    if (left >= 0)
        to = left < old ? left + 1 : left;
    else if (right >= 0)
        to = right < old ? right : right - 1;
    else
        return;
    iListWord.erase(iListWord.begin() + old);
    iListWord.insert(iListWord.begin() + to, heldWord);
    Layout(false);
    engine::Object& tile = *wordObjs[static_cast<std::size_t>(heldWord)];
    const engine::Vec3 place = tile.GetComponent<ItemAnim>()->startPosition;
    tmpUObj->SetLocalScale(engine::Vec3(currentDefScale));
    tmpUObj->SetLocalPosition({place.x, place.y, wordRowZ + 10.0f});
    tile.SetLocalScale(engine::Vec3(currentDefScale * 1.2f));
}

void TaskUnjumbleWordsScript::Release()
{
    if (!dragObj) return;
    engine::Object& tile = *dragObj;
    dragObj = nullptr;
    if (WordScript* script = tile.GetComponent<WordScript>())
    {
        script->Dragged = false;
        if (engine::BoxCollider* slotBox = slotColliders[static_cast<std::size_t>(script->inxWord)])
            slotBox->SetEnabled(true);
    }
    if (auto* box = tile.GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    tmpUObj->SetActive(false);
    if (hitToStaticWord)
        PlayFailure();
    else
        ClickSounds::Play(ClickSound::ButtonClickUp);
    // The rows settle back to the middle of the area as the released tile glides to its slot.
    Layout(false, true);
    engine::TweenManager::Of(GetWorld()).Scale(tile, currentDefScale, 0.2f);
    MoveWordSprite(tile, false);
    CheckCorrectWords();
    CheckAllCorrect(false);
}

void TaskUnjumbleWordsScript::OnInterruptHelper()
{
    fixReinit = false;
    if (!dragObj) return;
    engine::Object& tile = *dragObj;
    dragObj = nullptr;
    if (auto* box = tile.GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    if (WordScript* script = tile.GetComponent<WordScript>())
    {
        script->Dragged = false;
        if (engine::BoxCollider* slotBox = slotColliders[static_cast<std::size_t>(script->inxWord)])
            slotBox->SetEnabled(true);
    }
    tmpUObj->SetActive(false);
    // The tile is put back in its slot at once but eases down from its held size.
    auto& tweens = engine::TweenManager::Of(GetWorld());
    tweens.Kill(tile);
    const float held = tile.LocalScale().x;
    Layout(false);
    ItemAnim& anim = *tile.GetComponent<ItemAnim>();
    anim.defaultScale = currentDefScale;
    anim.scaleTarget = held;
    tile.SetLocalScale(engine::Vec3(held));
    anim.ScaleObjToDefault(3);
    if (engine::Object* face = tile.FindChild("faceSpr")) face->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

// ---- checks ----

std::vector<std::u16string> TaskUnjumbleWordsScript::Shown() const
{
    std::vector<std::u16string> texts;
    for (int index : iListWord)
        texts.push_back(wordObjs[static_cast<std::size_t>(index)]->GetComponent<ItemAnim>()->text);
    return texts;
}

engine::Object* TaskUnjumbleWordsScript::TileAt(std::size_t i) const
{
    return i < iListWord.size() ? wordObjs[static_cast<std::size_t>(iListWord[i])] : nullptr;
}

void TaskUnjumbleWordsScript::CheckCorrectWords()
{
    const std::u16string answer = verseText.substr(0, verseText.find(u'<'));
    const std::vector<std::u16string> answerWords = TextUtils::Split(answer, u" ", false);
    const std::vector<std::u16string> shown = Shown();
    wordCorrectCount = 0;
    for (std::size_t i = 0; i < shown.size() && i < answerWords.size(); ++i)
        if (shown[i].find(u'<') == std::u16string::npos && shown[i] == answerWords[i]) ++wordCorrectCount;
    if (wordCorrectCount > wordCorrectCountLast) StopHintHelper();
    wordCorrectCountLast = wordCorrectCount;
}

bool TaskUnjumbleWordsScript::CheckAllCorrect(bool isLoad)
{
    std::u16string joined;
    for (const std::u16string& text : Shown())
        joined += text + u" ";
    const bool right = TextUtils::Trim(joined) == verseText;
    SetSelectedAnswCount(right ? 1 : 0);
    NotifyOnNewAnswerGiven(right, isLoad);
    return right;
}

void TaskUnjumbleWordsScript::DoEffectsOnDoneTask(bool isResultLoading)
{
    TaskScript::DoEffectsOnDoneTask(isResultLoading);
    if (rotated || rotateCo.IsRunning()) return;
    rotateCo = StartRoutine(EffectWordRotate());
}

engine::Routine TaskUnjumbleWordsScript::EffectWordRotate()
{
    co_await engine::WaitSeconds(0.2f);
    rotated = true;
    for (engine::Object* tile : wordObjs)
        if (!tile->GetComponent<WordScript>()->isMarkDef)
            LetterTiles::Flip(*tile, topColor, topText, 2.0f / 3.0f);
    rotateCo = {};
}

// ---- the hand ----

bool TaskUnjumbleWordsScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    const std::vector<std::u16string> shown = Shown();
    std::size_t i = 0;
    while (i < shown.size() && i < wordsDef.size() &&
           (TileAt(i)->GetComponent<WordScript>()->isMarkDef || shown[i] == wordsDef[i]))
        ++i;
    HandHelper* hand = HandHelper::Instance();
    if (i >= shown.size() || i >= wordsDef.size())
    {
        // Every word already stands in its place (a stretch of one word): the first release
        // finishes the task, so the hand lifts a movable tile and lets it go where it is.
        const auto movable = std::find_if(
            iListWord.begin(), iListWord.end(),
            [this](int index)
            { return !wordObjs[static_cast<std::size_t>(index)]->GetComponent<WordScript>()->isMarkDef; });
        if (movable == iListWord.end() || !hand) return false;
        const engine::Vec3 at = wordObjs[static_cast<std::size_t>(*movable)]->Position();
        ShowHandMove(*hand, at, at, {at.x, at.y - HandHelper::Size().y / 2.0f, at.z});
        return true;
    }
    if (static_cast<int>(i) == firstIncorrectIdxLast)
    {
        ++indexRepetitionsCount;
        if (indexRepetitionsCount >= 3 && attemptsCount <= 1) RebuildInReshapedArea();
    }
    else
    {
        indexRepetitionsCount = 0;
        firstIncorrectIdxLast = static_cast<int>(i);
    }
    std::size_t j = i + 1;
    while (j < shown.size() && shown[j] != wordsDef[i])
        ++j;
    if (j >= shown.size())
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    if (!hand) return true;
    engine::Object& wrong = *TileAt(i);
    engine::Object& right = *TileAt(j);
    const float wrongWidth = LetterTiles::FaceSize(wrong).x * wrong.LossyScale().x;
    const float rightWidth = LetterTiles::FaceSize(right).x * right.LossyScale().x;
    // The tile is dropped on the wrong tile's reading start, its left side or, right to left,
    // its right side.
    const float side = LetterTiles::ReadingSide(verseText);
    const engine::Vec3 move1 = right.Position();
    engine::Vec3 move2 = wrong.Position();
    move2.x -=
        side * (wrongWidth > rightWidth ? 0.45f * wrongWidth
                                        : LetterTiles::FaceSize(right).y * right.LossyScale().y / 3.0f);
    const engine::Vec3 move3 = IsAutoTestingByHelper()
                                   ? engine::Vec3{move2.x + side * 20.0f, move2.y, move2.z}
                                   : engine::Vec3{move1.x, move1.y - HandHelper::Size().y / 2.0f, move1.z};
    ShowHandMove(*hand, move1, move2, move3);
    return true;
}

void TaskUnjumbleWordsScript::ShowHandMove(HandHelper& hand, engine::Vec3 from, engine::Vec3 to,
                                           engine::Vec3 after)
{
    const engine::Handle<TaskUnjumbleWordsScript> self(this);
    hand.AnimHelper(from, to, after,
                    "move1(1.0);down(0.5);cafake(fix);move2(1.0);upreal(0.5);mofake(1.0);upfake(0.5);"
                    "cafake(unfix);mofake3(0.2)",
                    true,
                    [self](const std::string& command)
                    {
                        if (TaskUnjumbleWordsScript* screen = self.Get())
                        {
                            if (command == "fix") screen->fixReinit = true;
                            if (command == "unfix") screen->fixReinit = false;
                        }
                    });
}

void TaskUnjumbleWordsScript::RebuildInReshapedArea()
{
    if (!workArea) return;
    SaveResult();
    // Nothing keeps a tile that is gone: the order and the slot colliders go with the tiles.
    for (engine::Object* tile : wordObjs)
        GetWorld().DestroyImmediate(*tile);
    wordObjs.clear();
    iListWord.clear();
    slotColliders.clear();
    if (tmpUObj) GetWorld().DestroyImmediate(*tmpUObj);
    tmpUObj = nullptr;
    const float p = PelluviaController::padding;
    if (auto* box = workArea->GetComponent<engine::BoxCollider>())
        box->size = attemptsCount == 0
                        ? engine::Vec3{rectWorkArea.x + 2.0f * p, rectWorkArea.y - 2.0f * p, 0.0f}
                        : engine::Vec3{rectWorkArea.x - 4.0f * p, rectWorkArea.y + 4.0f * p, 0.0f};
    CreateUnjamble(*workArea);
    ++attemptsCount;
}

// ---- result ----

void TaskUnjumbleWordsScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    if (!workArea)
    {
        Dbg::LogWarning("No working area found, thus no result saved.");
        return;
    }
    auto saved = std::make_unique<TaskUnjumbleResult>(task->taskId, static_cast<int>(task->unjumble));
    std::u16string verse;
    for (int index : iListWord)
    {
        const engine::Object& tile = *wordObjs[static_cast<std::size_t>(index)];
        const std::u16string& text = tile.GetComponent<ItemAnim>()->text;
        if (text.empty()) continue;
        verse += tile.GetComponent<WordScript>()->isMarkDef ? u"{" + text + u"} " : text + u" ";
    }
    saved->verse = TextUtils::Trim(verse);
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
