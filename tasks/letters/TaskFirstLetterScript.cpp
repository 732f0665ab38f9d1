/*
 * Builds a screen where letter tiles are matched to pictures, and runs it from layout to stored
 * result. Setup is a chain of callbacks: the task is checked, the alphabet and the areas are
 * loaded, the pictures are fetched, and then frames, tiles and the earlier result are made in that
 * order. After that Update turns the pointer into Press, drag and Release, while a routine makes
 * idle tiles hop and a hand can show a move. A match is recorded twice, as the letter in the
 * frame's tag1 and as isSelected on the tile, and both have to change together. Counting reads the
 * tiles, saving reads the frames.
 */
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
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/letters/WordPicRowScript.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/drawing/CalcScaleIcon.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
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

// Picture rows and the tiles' start positions use the same depth within their own areas; a tile on
// a picture goes 6 below the picture's z.
constexpr float pictureRowZ = -5.0f;
// Stands in a frame's tag1 while no tile lies on it, and is also the character saved for that
// frame. LoadResult compares with its own "_" literal, so the two have to stay equal.
constexpr const char* emptyMark = "_";
// The letter tiles' share of the screen height in a task without areas of its own: a row of
// tiles at about their full size under the room a tile's hop takes.
constexpr float lettersAreaPercent = 28.0f;

} // namespace

// Dropping the empty words here means that row numbers in `frames` and in the stored result count
// non-empty words only.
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
    // The cast gives null for a task of another kind, and the screen then stays unbuilt.
    task = dynamic_cast<TaskFirstLetter*>(InitCurrentTask());
    if (!task) return;
    if (task->flChars.empty())
    {
        Refuse("No chars found, quitting.");
        return;
    }
    // An early check, before anything is loaded. PrepareWords checks again, because refilling the
    // letters from the alphabet can change the words.
    if (Words(*task).empty())
    {
        Refuse("No words found, quitting.");
        return;
    }
    if (task->areas.empty() || (task->areas.size() == 1 && task->areas.front().name == "bubble"))
    {
        // The letter tiles take two rows from the top of their area: the pictures get the rest
        // of the free height, where the general defaults would give them as little as the
        // tiles and leave a band empty under the tiles.
        const float bubble = task->areas.empty() ? 14.0f : task->areas.front().rect.height;
        // With no areas at all the bubble counts as 14, so the last argument is 88 - 14 - 28 = 46.
        // A task that names only a bubble keeps that bubble's height in the sum.
        task->areas = TaskAreasLayout::WithDefaultSplit(*task, PelluviaController::safeAspect, 88.0f,
                                                        88.0f - bubble - lettersAreaPercent);
        ownSplit = true;
    }
    // Runs once the areas are loaded, which itself waits for the alphabet. The words have to be
    // ready before SetAreas, since the picture grid is sized from them.
    const auto areas = [this](std::vector<Task::Area>& list, engine::BoxCollider*)
    {
        if (PrepareWords()) SetAreas(list);
    };
    // The task does not own its lesson, so the lesson may be gone; the app's language then decides
    // which alphabet to wait for.
    const std::shared_ptr<Lesson> lesson = task->lesson.lock();
    WithAlphabet(lesson ? lesson->language : Settings::Language(), true,
                 [this, areas] { LoadTaskAreas(areas); });
}

bool TaskFirstLetterScript::PrepareWords()
{
    // The model may have been read before the alphabet came to the device: its letters are the
    // alphabet's once the alphabet is there (an upper-case letter for the document's lower-case
    // one, say).
    for (FlChar& place : task->flChars)
        place.FillFromAlphabet();
    words = Words(*task);
    if (words.empty())
    {
        Refuse("No words found, quitting.");
        return false;
    }
    // One tile is made for each occurrence of a letter: the words "ab" and "ba" give four tiles,
    // two of each letter. That keeps the number of tiles equal to the number of frames, which the
    // completion count relies on.
    std::u16string all;
    for (const std::u16string& word : words)
        all += word;
    sLetters = TextUtils::Shuffle(all);
    return true;
}

void TaskFirstLetterScript::SetAreas(std::vector<Task::Area>& areas)
{
    // Areas are found by name, and those with other names are ignored. Both "work" for the
    // pictures and "work2" for the tiles must be there, as the later steps use them without a
    // check.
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

// The rows keep a margin from the area's sides, which in a narrow window are the screen's edges.
float TaskFirstLetterScript::SpanInside(float areaWidth, float least)
{
    // Four paddings come off in total: an area 40 paddings wide leaves 36. One of 10 paddings with
    // a least width of 12 gives 12, so a scale worked out from the result cannot reach zero or
    // turn negative.
    return std::max(least, areaWidth - 4.0f * PelluviaController::padding);
}

void TaskFirstLetterScript::CreatePicWords(engine::Object& area)
{
    // The nominal side of a picture before scaling. The grid is sized for the longest word and the
    // number of words, so shorter words get pictures of the same size.
    const float h = 12.0f * PelluviaController::padding;
    std::size_t maxWordLength = 1;
    for (const std::u16string& word : words)
        maxWordLength = std::max(maxWordLength, word.size());
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&area);
    const engine::Vec2 padding = engine::Vec2(0.5f, 2.0f) * (PelluviaController::ScreenHeight / 100.0f);
    const float scale = CalcScaleIcon::GetObjsScaleToFitArea(
        {h, h}, static_cast<int>(maxWordLength), static_cast<int>(words.size()), padding,
        engine::Rect{0.0f, 0.0f, SpanInside(size.x, h), size.y}, 2.0f, false);
    // The real side of a picture from here on. Row spacing, the size of a placed tile, the height
    // of a hop and the reach of a drop are all taken from it, so it must be set before the
    // textures arrive.
    letterPicHeight = h * scale;
    // One picture per letter, each chosen anew where the alphabet has another.
    const Alphabet& alphabet = Alphabet::GetByLanguage(Settings::Language());
    std::set<std::string> chosen;
    for (const std::u16string& word : words)
        for (char16_t letter : word)
        {
            const std::string key = engine::Utf::ToUtf8(engine::Culture::ToUpper(std::u16string(1, letter)));
            std::optional<std::string> path;
            // Up to three draws look for a picture not yet used on this screen. The third is kept
            // even when it repeats, so a letter that has a single picture still gets it for its
            // second occurrence. A letter without a path ends the draws at once.
            for (int draw = 0; draw < 3; ++draw)
            {
                path = alphabet.GetRandomTexturePathForLetter(key);
                if (!path || !chosen.contains(*path)) break;
            }
            if (path) chosen.insert(*path);
            // A letter without a path takes a slot too, so that the paths stay in step with the
            // letters of the words.
            picturePaths.push_back(path.value_or(""));
        }
    // The textures may arrive after the screen is gone; the handle then gives null and the result
    // is dropped.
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
    // Brings the list to one entry per letter. Entries added to a short list are null and count as
    // missing below, and the running index further down stays in range.
    textures.resize(picturePaths.size());
    // A download that failed leaves no texture or a one-pixel stand-in.
    const auto missing = [](const std::shared_ptr<engine::Texture>& t)
    { return !t || t->Width() <= 1 || t->Height() <= 1; };
    if (std::all_of(textures.begin(), textures.end(), missing))
    {
        // No frame is made before the pictures: without any there is nothing to show.
        Dbg::LogWarning("Textures not loaded for some reason.");
        Refuse("No textures to load, quiting");
        return;
    }
    // Every letter is shown by its picture: a letter without one cannot be played.
    if (std::any_of(textures.begin(), textures.end(), missing))
    {
        Refuse("Not all textures letter set -> exit");
        return;
    }
    // A copy is kept because the enlarged pictures are made much later, on a press.
    frameTextures = textures;
    // The same gap as in CreatePicWords, shrunk with the pictures: letterPicHeight over 12
    // paddings is the scale found there. The factor 4 below keeps that method's ratio of 0.5 to
    // 2.0.
    const float padX = 0.5f * PelluviaController::ScreenHeight / 100.0f * letterPicHeight /
                       (12.0f * PelluviaController::padding);
    const float padY = 4.0f * padX;
    // Half the distance between the centres of the first and last rows, which centres the block on
    // the area. One word gives 0, and three words give one full row pitch.
    const float firstY = (letterPicHeight + padY) * (static_cast<float>(words.size()) - 1.0f) / 2.0f;
    std::size_t k = 0;
    // The index runs on across the rows, so pictures match letters as long as the tiles are asked
    // for in word and letter order. The lambda refers to locals of this method and must not
    // outlive it.
    const WordPicRowScript::TileFactory tile =
        [this, &textures, &k](engine::Object& row, std::u16string_view letter) -> engine::Object&
    {
        engine::Object& frame =
            LetterTiles::CreatePicture(row, "pic", letter, textures[k++], {letterPicHeight, letterPicHeight});
        // The tag is how Press tells a picture from a letter tile, which carries "item".
        frame.SetTag("ltrspr");
        frame.GetComponent<ItemAnim>()->tag1 = emptyMark;
        return frame;
    };
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        engine::Object& row = GetWorld().CreateObject("h_word_" + std::to_string(i), workArea);
        auto& script = row.AddComponent<WordPicRowScript>();
        // The tiles are made at their final size, so they keep scale 1.
        script.CreatePicLetters(tile, words[i], firstY, {padX, padY}, letterPicHeight, pictureRowZ,
                                static_cast<int>(i), 1.0f);
        frames.push_back(script.letterObjects);
    }
    // The order matters: the tiles are laid out from the area's final height, and the stored
    // result can only move tiles that exist.
    if (ownSplit) KeepTilesClearOfTheHop();
    CreateDraggableLetters(*workArea2);
    LoadResult();
    SetTask();
}

void TaskFirstLetterScript::KeepTilesClearOfTheHop()
{
    auto* box = workArea2->GetComponent<engine::BoxCollider>();
    if (!box || frames.empty()) return;
    // Starts above any real position, so the first frame replaces it.
    float picturesLow = 1e9f;
    for (const std::vector<engine::Object*>& row : frames)
        for (const engine::Object* frame : row)
            picturesLow = std::min(picturesLow, frame->Position().y - letterPicHeight / 2.0f);
    const float top = workArea2->Position().y + box->size.y / 2.0f;
    // Half a picture below the lowest picture edge. With that edge at y = 10, pictures 40 high and
    // the area's top at 5, the wanted top is -10 and the area gives up 15.
    const float wanted = picturesLow - letterPicHeight / 2.0f;
    // The area keeps room for a row of tiles at least.
    const float lowered = std::min(top - wanted, box->size.y - 10.0f * PelluviaController::padding);
    // Nothing to give up: the area already starts low enough, or it is no higher than the room
    // kept for one row.
    if (lowered <= 0.0f) return;
    const engine::Vec3 at = workArea2->LocalPosition();
    // Moving the centre down by half of what the height loses keeps the bottom edge where it was:
    // losing 15 moves the centre by 7.5.
    workArea2->SetLocalPosition({at.x, at.y - lowered / 2.0f, at.z});
    box->size.y -= lowered;
}

// Lays out the shuffled letters as a grid. The row count is searched for the largest tile scale,
// then each tile gets its scale and its start position, to which it returns after a failed drop.
void TaskFirstLetterScript::CreateDraggableLetters(engine::Object& area)
{
    const float side = 8.4f * PelluviaController::padding;
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&area);
    const int n = static_cast<int>(sLetters.size());
    const float gap = 10.0f;
    const float width = SpanInside(size.x, side + gap);
    // A few tiles in a roomy area grow to half as large again, a finger's size on a phone.
    const auto scaleFor = [&](int rowCount, int columnCount)
    {
        // The smallest of three limits: the cap of 1.5, the width shared by the columns and the
        // height shared by the rows. A cell is a tile plus its gap, and both scale together.
        return std::min({1.5f, width / (static_cast<float>(columnCount) * (side + gap)),
                         size.y / (static_cast<float>(rowCount) * (side + gap))});
    };
    // As many rows as give the largest tiles, fewer where more would not make them larger: six
    // tiles in a tall window take two rows of three at the size seven take, not one row of six
    // shrunk to the window's width. Each count of rows takes as few columns as hold the tiles,
    // so that the rows come out about even and the grid keeps clear of the window's sides.
    int rows = 1;
    int columns = std::max(1, n);
    float scale = scaleFor(rows, columns);
    for (int tryRows = 2; tryRows <= n; ++tryRows)
    {
        const int tryColumns = (n + tryRows - 1) / tryRows;
        // Skips row counts that the tiles would not fill. Seven tiles in five rows need two
        // columns, but two columns fill only four rows, and that layout has already been tried.
        if ((n + tryColumns - 1) / tryColumns != tryRows) continue;
        const float tryScale = scaleFor(tryRows, tryColumns);
        // More rows must gain over one percent. When two layouts both reach the cap of 1.5, the
        // one with fewer rows stays.
        if (tryScale <= scale * 1.01f) continue;
        rows = tryRows;
        columns = tryColumns;
        scale = tryScale;
    }
    const float step = (side + gap) * scale;
    // Right-to-left letters fill each row from the right.
    const float reading = LetterTiles::ReadingSide(sLetters);
    for (int i = 0; i < n; ++i)
    {
        // From the area's top, row by row from the same first column: the last row is not centred.
        const int row = i / columns;
        const int col = i % columns;
        engine::Object& tile = LetterTiles::Create(area, "letter_" + std::to_string(i),
                                                   std::u16string(1, sLetters[static_cast<std::size_t>(i)]),
                                                   {side, side}, LetterTiles::Look{});
        tile.SetTag("item");
        ItemAnim& anim = *tile.GetComponent<ItemAnim>();
        anim.itemId = i;
        anim.defaultScale = scale;
        // Columns are centred on the area: four of them stand at -1.5, -0.5, 0.5 and 1.5 steps,
        // mirrored when `reading` is negative. The first row's centre lies half a step below the
        // top edge.
        anim.startPosition = {
            reading * (static_cast<float>(col) - (static_cast<float>(columns) - 1.0f) / 2.0f) * step,
            size.y / 2.0f - step / 2.0f - static_cast<float>(row) * step, pictureRowZ};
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
    // A second press is ignored while something is held. The release is looked at after the press,
    // so both can be handled in one step.
    if (InputS::GetMouseButtonDown(0) && !dragObj) Press();
    if (PointerLifted(dragObj != nullptr))
        Release();
    else if (dragObj)
    {
        const engine::Vec3 pointer = PointerInScene();
        // The object follows the pointer in x and y only; its depth was fixed at the press.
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
    // Tells the hopping routine to stop its round at its next look. This happens for a press on a
    // placed tile as well, although that tile is not picked up.
    animInterrupt = true;
    if (dragIsLetter)
    {
        // A placed tile keeps its last move, so that it comes to rest on its picture.
        if (!anim->isSelected)
        {
            engine::TweenManager::Of(GetWorld()).Kill(*hit);
            anim->animToStart(false);
        }
    }
    else if (zoomPictures)
    {
        ZoomPicture(*hit);
    }
    // A tile on a picture never moves again.
    if (anim->isSelected) return;
    dragObj = hit;
    anim->animToStart(false);
    // Taken 15 below the z where the object lay, and kept until the release.
    dragPosZ = hit->Position().z - 15.0f;
    if (dragIsLetter)
    {
        // Tweens still running are finished first, so that they do not work against the growth to
        // the placed size that starts here.
        engine::TweenManager::Of(GetWorld()).Complete(*hit);
        engine::TweenManager::Of(GetWorld()).Scale(*hit, scaleL, 0.3f);
    }
    ClickSounds::Play(ClickSound::ButtonClickDown);
}

void TaskFirstLetterScript::ZoomPicture(const engine::Object& frame)
{
    // An earlier copy that has not begun to fade is removed at once, so no two copies are shown at
    // full strength.
    if (engine::Object* old = zoomObj.Get()) GetWorld().Destroy(*old);
    engine::Object* parent = frame.Parent();
    if (!parent) return;
    std::size_t k = 0;
    for (const auto& row : frames)
        for (const engine::Object* other : row)
        {
            if (other == &frame) break;
            ++k;
        }
    const std::shared_ptr<engine::Texture> texture = k < frameTextures.size() ? frameTextures[k] : nullptr;
    engine::Object& copy = LetterTiles::CreatePicture(
        *parent, "zoomedPic", frame.GetComponent<ItemAnim>()->text, texture, {64.0f, 64.0f});
    // It only shows the picture: touches go to what lies below.
    copy.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    if (engine::Object* face = copy.FindChild("faceSpr"))
        if (auto* sprite = face->GetComponent<engine::SlicedSprite>())
        {
            if (auto picture = ToolkitSprites::UnitSprite(GetWorld(), "FrameCollection", "texture_stroke1"))
            {
                // The border has to be read before the sprite is moved away on the next line.
                sprite->border = ToolkitSprites::BorderFraction(*picture);
                sprite->SetSprite(std::move(picture));
            }
            sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        }
    copy.SetLocalScale(engine::Vec3(2.0f));
    const engine::Vec3 at = frame.LocalPosition();
    copy.SetLocalPosition(at);
    const float width = 64.0f * 2.0f;
    const float half = PelluviaController::ScreenWidth / 2.0f;
    // A copy that would come too near the screen's side is pulled inward, keeping its sign. It is
    // 128 wide: with half the screen at 300 and a picture at x = 250, 250 + 96 exceeds 300, so the
    // copy goes to 300 - 76.8 = 223.2.
    const float x = std::abs(at.x) + 0.75f * width > half ? std::copysign(half - width * 0.6f, at.x) : at.x;
    const float frameWidth = engine::BoxCollider::SizeXY(&frame).x * frame.LocalScale().x;
    engine::TweenManager::Of(GetWorld())
        .LocalMove(copy, {x, at.y + frameWidth + 2.0f * PelluviaController::padding, at.z - 100.0f}, 0.2f);
    zoomObj = engine::Handle<engine::Object>(&copy);
}

void TaskFirstLetterScript::FadeZoom()
{
    engine::Object* copy = zoomObj.Get();
    if (!copy) return;
    // The handle is let go before the fade starts. A second call then does nothing, and a new
    // press makes its own copy without cutting this fade short.
    zoomObj = {};
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    for (const auto& child : copy->Children())
        if (auto* quad = child->GetComponent<engine::MeshRenderer>())
            tweens.Tint(*quad, {1.0f, 1.0f, 1.0f, 0.0f}, 0.45f);
    if (engine::Object* face = copy->FindChild("faceSpr"))
        if (auto* sprite = face->GetComponent<engine::SlicedSprite>()) tweens.Fade(*sprite, 0.0f, 0.5f);
    const engine::Handle<engine::Object> gone(copy);
    // Scaling to the present scale changes nothing visible; the tween serves as a half-second
    // timer that removes the copy once the fades are over.
    tweens.Scale(*copy, copy->LocalScale(), 0.5f)
        .OnComplete(
            [gone]
            {
                if (engine::Object* object = gone.Get()) TaskUtils::DestroyTrf(object);
            });
}

// Called at each release of a tile, so it counts releases, on whichever tile and after a drag too.
// Returning false lets the ordinary drop go on, which is also what happens when no empty picture
// of the letter is left.
bool TaskFirstLetterScript::DoubleTapHint(engine::Object& tile)
{
    const double now = GetWorld().GetTime().RealtimeSinceStartup();
    ++clicked;
    if (clicked == 1)
    {
        clicktime = now;
        return false;
    }
    // Too slow for a pair, so this release becomes the first of a new one. Releases at 10.0 and
    // 10.7 s give no hint, but another at 11.0 s does.
    if (now - clicktime >= 0.5)
    {
        clicked = 1;
        clicktime = now;
        return false;
    }
    ClickSounds::Play(ClickSound::ButtonClickUp);
    StopHintHelper();
    clicked = 0;
    const std::u16string& letter = tile.GetComponent<ItemAnim>()->text;
    for (const auto& row : frames)
        for (engine::Object* frame : row)
        {
            const ItemAnim& anim = *frame->GetComponent<ItemAnim>();
            if (anim.text != letter || anim.tag1 != emptyMark) continue;
            const engine::Vec3 at = frame->Position();
            // A whole picture height plus half a padding, so the tile stops under the picture and
            // leaves it visible. When the move ends the tile goes back to its start.
            const float below = letterPicHeight * frame->LocalScale().y + PelluviaController::padding / 2.0f;
            const engine::Handle<TaskFirstLetterScript> self(this);
            const engine::Handle<engine::Object> moved(&tile);
            engine::TweenManager::Of(GetWorld())
                .Move(tile, {at.x, at.y - below, at.z - 6.0f}, 0.5f)
                .OnComplete(
                    [self, moved]
                    {
                        TaskFirstLetterScript* screen = self.Get();
                        if (screen && moved) screen->ReturnDragObjToStartPos(*moved.Get());
                    });
            animInterrupt = false;
            return true;
        }
    return false;
}

engine::Object* TaskFirstLetterScript::DropTarget() const
{
    if (!dragObj) return nullptr;
    const std::u16string& letter = dragObj->GetComponent<ItemAnim>()->text;
    const engine::Vec3 pointer = PointerInScene();
    const float p = letterPicHeight / 2.0f;
    // The pointer itself, then points half a picture to the left and right and at the four
    // corners, so a drop somewhat beside the target still counts.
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
            if (anim.text != letter || (dragIsLetter && anim.tag1 != emptyMark)) continue;
            if (!LetterTiles::Contains(*candidate, {pointer.x + probe.x, pointer.y + probe.y, pointer.z}))
                continue;
            // Measured from the dragged object's centre, not from the pointer or the probe. The
            // squares are enough, as distances are only compared with each other.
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
    FadeZoom();
    engine::Object& dragged = *dragObj;
    if (dragIsLetter && DoubleTapHint(dragged))
    {
        dragObj = nullptr;
        return;
    }
    // Has to come before dragObj is cleared below, because DropTarget reads the held object from
    // it.
    engine::Object* target = DropTarget();
    dragged.GetComponent<ItemAnim>()->isSelected = false;
    dragObj = nullptr;
    animInterrupt = false;
    if (!target)
    {
        ReturnDragObjToStartPos(dragged);
        return;
    }
    if (dragIsLetter)
    {
        Place(dragged, *target, 0.2f);
    }
    else
    {
        ItemAnim& frameAnim = *dragged.GetComponent<ItemAnim>();
        ItemAnim& tileAnim = *target->GetComponent<ItemAnim>();
        // The tile goes to the picture's own place, not to where the finger left it.
        if (frameAnim.tag1 == emptyMark && !tileAnim.isSelected)
        {
            frameAnim.tag1 = engine::Utf::ToUtf8(tileAnim.text);
            tileAnim.isSelected = true;
            tileAnim.animToStart(false);
            const engine::Vec3 home = frameAnim.targetPosition;
            // A hop may be running on this tile; it is finished first so that it does not pull
            // against the move to the picture.
            engine::TweenManager::Of(GetWorld()).Complete(*target);
            engine::TweenManager::Of(GetWorld()).Scale(*target, scaleL, 0.2f);
            engine::TweenManager::Of(GetWorld()).Move(*target, {home.x, home.y, home.z - 6.0f}, 0.5f);
        }
        ReturnDragObjToStartPos(dragged);
    }
    ClickSounds::Play(ClickSound::ButtonClickUp);
    StopHintHelper();
    CheckAllCorrect(false);
}

// Records the match on both sides before the tile starts to move, so counting and saving are right
// even while it is still on its way.
void TaskFirstLetterScript::Place(engine::Object& tile, engine::Object& frame, float seconds)
{
    ItemAnim& tileAnim = *tile.GetComponent<ItemAnim>();
    ItemAnim& frameAnim = *frame.GetComponent<ItemAnim>();
    frameAnim.tag1 = engine::Utf::ToUtf8(tileAnim.text);
    tileAnim.isSelected = true;
    tileAnim.animToStart(false);
    const engine::Vec3 at = frame.Position();
    engine::TweenManager::Of(GetWorld()).Scale(tile, scaleL, seconds);
    engine::TweenManager::Of(GetWorld()).Move(tile, {at.x, at.y, at.z - 6.0f}, seconds);
}

void TaskFirstLetterScript::ReturnDragObjToStartPos(engine::Object& item)
{
    ItemAnim& anim = *item.GetComponent<ItemAnim>();
    anim.animToStart(true);
    // Must come before the scaling: a scale tween started earlier would be finished at once
    // instead of running for 0.3 s. Pictures skip the scaling, as a press does not enlarge them.
    engine::TweenManager::Of(GetWorld()).Complete(item);
    if (item.CompareTag("item")) engine::TweenManager::Of(GetWorld()).Scale(item, anim.defaultScale, 0.3f);
    ClickSounds::Play(ClickSound::Drag);
}

bool TaskFirstLetterScript::SetLetterPos(std::u16string_view letter, engine::Object& frame, float seconds)
{
    for (engine::Object* tile : lettersDrag)
    {
        const ItemAnim& anim = *tile->GetComponent<ItemAnim>();
        // Passing over placed tiles gives two pictures of the same letter two different tiles.
        // Which one is taken makes no difference, since equal letters are interchangeable.
        if (anim.isSelected || anim.text != letter) continue;
        Place(*tile, frame, seconds);
        return true;
    }
    return false;
}

// Lets go of what is held without looking for a target: nothing is placed or counted, and the
// object returns to its start.
void TaskFirstLetterScript::OnInterruptHelper()
{
    FadeZoom();
    if (!dragObj) return;
    engine::Object& dragged = *dragObj;
    dragObj = nullptr;
    ItemAnim& anim = *dragged.GetComponent<ItemAnim>();
    anim.isSelected = false;
    if (dragged.CompareTag("item"))
        engine::TweenManager::Of(GetWorld()).Scale(dragged, anim.defaultScale, 0.3f);
    anim.animToStart(true);
}

// Counting placed tiles is enough, without comparing letters, because a drop and a restored result
// both pair a tile only with a picture of its own letter.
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
    // The earlier routine is stopped first, so that two rounds of hops do not move the same tiles.
    animCo.Stop();
    animCo = StartRoutine(AnimLetters());
}

bool TaskFirstLetterScript::HopInterrupted(engine::Object* tile, float y)
{
    if (!animInterrupt) return false;
    // A tile that is held or placed has a move of its own and is left alone. The others return to
    // the height they hopped from, wherever the hop was cut.
    if (tile && tile != dragObj && !tile->GetComponent<ItemAnim>()->isSelected)
        engine::TweenManager::Of(GetWorld()).LocalMoveY(*tile, y, 0.1f);
    letterAnimDelay = 20.0f;
    // The flag is used up here, so one press ends one round.
    animInterrupt = false;
    return true;
}

engine::Routine TaskFirstLetterScript::AnimLetters()
{
    // The loop does not end by itself. Once all answers are given it makes no hops, but still
    // wakes after every pause.
    while (true)
    {
        for (engine::Object* tile : lettersDrag)
        {
            if (isCorrectAllAnswers) break;
            ItemAnim& anim = *tile->GetComponent<ItemAnim>();
            if (anim.isSelected) continue;
            // The tile could be destroyed during a wait. The handle is tested before the tile's
            // ItemAnim is read again.
            const engine::Handle<engine::Object> held(tile);
            // A tile that is held or placed meanwhile hops no further.
            const auto free = [&] { return held && !anim.isSelected && tile != dragObj; };
            if (tile != dragObj) engine::TweenManager::Of(GetWorld()).Complete(*tile);
            // Read after running tweens are finished, so that it is the resting height. Taken in
            // mid-hop it would make the tile settle higher each round.
            const float y = tile->LocalPosition().y;
            if (free())
                engine::TweenManager::Of(GetWorld()).LocalMoveY(*tile, y + letterPicHeight / 2.0f, 0.2f);
            // One hop takes 0.3 + 0.3 + 1.0 = 1.6 s, with a look for an interruption after each
            // part. A press is therefore noticed up to a second late.
            co_await engine::WaitSeconds(0.3f);
            if (HopInterrupted(held.Get(), y)) break;
            if (free()) engine::TweenManager::Of(GetWorld()).LocalMoveY(*tile, y + letterPicHeight, 0.2f);
            co_await engine::WaitSeconds(0.3f);
            if (HopInterrupted(held.Get(), y)) break;
            if (free()) engine::TweenManager::Of(GetWorld()).LocalMoveY(*tile, y, 0.4f);
            co_await engine::WaitSeconds(1.0f);
            if (HopInterrupted(held.Get(), y)) break;
            // A hop that ran to its end brings the pause back to 5 s after an earlier interruption
            // had made it 20.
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
            // Passes over pictures that have their tile. The first empty one with a free tile of
            // its letter is shown.
            if (!frameAnim.tag1.empty() && frameAnim.tag1 != emptyMark) continue;
            for (engine::Object* tile : lettersDrag)
            {
                const ItemAnim& anim = *tile->GetComponent<ItemAnim>();
                if (anim.isSelected || anim.text != frameAnim.text) continue;
                // The hopping has to rest, since the hand aims at the tile's position as read
                // below.
                animInterrupt = true;
                // A move was found, so the answer is true even when there is no hand to show it.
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
    // Null both when nothing is stored and when the stored result is of another kind; the screen
    // then starts empty.
    const auto* stored = dynamic_cast<const TaskFirstLetterResult*>(LessonResult::GetTaskResult(task));
    if (!stored || stored->words.empty()) return;
    for (std::size_t i = 0; i < frames.size() && i < stored->words.size(); ++i)
    {
        const std::u16string& row = stored->words[i];
        // A row whose length differs from the word's cannot be matched letter by letter, so the
        // whole row is left out and the others are still restored.
        if (row.size() != frames[i].size()) continue;
        for (std::size_t j = 0; j < row.size(); ++j)
        {
            const std::u16string letter(1, row[j]);
            // Only the picture's own letter can lie on it.
            if (letter == u"_" || letter != frames[i][j]->GetComponent<ItemAnim>()->text) continue;
            // For pictures A, C and T the stored row "A_T" puts tiles on the first and the last
            // and leaves C empty.
            SetLetterPos(letter, *frames[i][j], 0.1f);
        }
    }
    // Counts once after all rows are restored, and marks the change as a load rather than the
    // child's answer.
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
        // Sorting a copy leaves `frames` in the order in which its rows were built, which
        // LoadResult and the searches go by.
        std::vector<engine::Object*> sorted = row;
        std::sort(sorted.begin(), sorted.end(),
                  [](const engine::Object* a, const engine::Object* b)
                  { return a->LocalPosition().x < b->LocalPosition().x; });
        std::u16string text;
        for (const engine::Object* frame : sorted)
        {
            const std::string& tag = frame->GetComponent<ItemAnim>()->tag1;
            // Each frame adds its letter or the mark: tags "A", "_" and "T" become "A_T". The mark
            // keeps the later letters in their places when the row is read back.
            text += engine::Utf::ToUtf16(tag.empty() ? std::string(emptyMark) : tag);
            // One placed tile in any row is enough for the task to count as viewed.
            if (!tag.empty() && tag != emptyMark) SetViewed();
        }
        saved->words.push_back(std::move(text));
    }
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
