#include "tasks/choice/TaskMatchStickersScript.h"

#include "tasks/choice/ChoiceSupport.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/CurrentTask.h"
#include "content/LessonResult.h"
#include "storage/SpriteCollectionUtils.h"
#include "storage/Storage.h"
#include "tasks/choice/JigsawPieces.h"
#include "tasks/toolkit/CustomMaskShape.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelluvia
{

namespace
{

void SetCollider(engine::Object& object, bool on)
{
    if (auto* box = object.GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
}

// The images view's picture box is at most twice as wide as tall or as tall as wide.
constexpr float pictureBoxAspectMost = 2.0f;

float PictureBoxAspect(float aspect)
{
    return std::clamp(aspect, 1.0f / pictureBoxAspectMost, pictureBoxAspectMost);
}

float Aspect(const std::shared_ptr<engine::Texture>& texture)
{
    return texture && texture->Height() > 0
               ? static_cast<float>(texture->Width()) / static_cast<float>(texture->Height())
               : 1.0f;
}

// Every socket of a piece a little longer along its edge, so that the tab of its neighbour
// slips in without a seam.
void StretchSockets(engine::Object& piece)
{
    for (CustomMaskShape* mask : piece.GetComponentsInChildren<CustomMaskShape>(true))
    {
        engine::Object& socket = mask->GetObject();
        engine::Vec3 scale = socket.LocalScale();
        (mask->isVertical ? scale.y : scale.x) *= 1.08f;
        socket.SetLocalScale(scale);
    }
}

// Every text of the list at the smallest size that any of them fitted with.
void SetSmallestFontSize(const std::vector<IPelText*>& texts)
{
    int smallest = 1000;
    for (const IPelText* text : texts)
        smallest = std::min(smallest, static_cast<int>(text->GetFontSize()));
    for (IPelText* text : texts)
        text->FontSize(static_cast<float>(smallest));
}

// A puzzle piece's word stands on a small plate under the piece, below its lower tabs, so that
// the word hides none of the picture. Piece units: the plate is this share of the piece's
// height, a little below the tabs, and the word this share of the plate.
constexpr float wordPlateShare = 0.4f;
constexpr float wordPlateGap = 0.05f;
constexpr float wordShare = 0.78f;

// The band under a piece that its word plate takes, piece units; none where no piece has a word.
float WordBand(engine::Vec2 pieceSize, const std::vector<MatchItem>& items)
{
    const bool worded = std::any_of(items.begin(), items.end(),
                                    [](const MatchItem& item) { return !item.part2Text.empty(); });
    return worded ? (wordPlateShare + wordPlateGap) * pieceSize.y : 0.0f;
}

// A light rounded plate behind a puzzle piece's word, both under the piece's lower edge and its
// tabs, as wide as the word and a little more. Sizes in the piece's units.
void AddTextPlate(IPelText& text, engine::Vec2 pieceSize)
{
    engine::Object& label = text.Object();
    engine::Object* piece = label.Parent();
    if (!piece) return;
    const float size = text.GetFontSize();
    float drawn = text.RenderedWidth();
    if (drawn <= 0.0f) drawn = text.PreferredWidth();
    const float height = wordPlateShare * pieceSize.y;
    const float width = std::clamp(drawn + 0.9f * size, 1.8f * size, pieceSize.x + 0.2f * pieceSize.x);
    engine::Object& plate = piece->GetWorld().CreateObject("TextPlate", piece);
    const engine::Vec3 at = label.LocalPosition();
    const float y = -0.5f * pieceSize.y - JigsawPieces::tabReach * pieceSize.x - wordPlateGap * pieceSize.y -
                    0.5f * height;
    plate.SetLocalPosition({at.x, y, -1.0f});
    label.SetLocalPosition({at.x, y, -1.2f});
    ToolkitSprites::AddFace(plate, "ButtonIconCollection", "circleR40", {width, height},
                            {1.0f, 0.98f, 0.93f, 0.95f});
}

// How far a loose piece's card reaches beyond the piece's tabs, padding units: room for the
// piece's rim and the shadow it casts, so nothing of the piece meets the card's edge.
constexpr float pieceCardMargin = 0.7f;

// The faint picture an empty frame piece shows of the piece that goes there.
constexpr float ghostAlpha = 0.38f;

// The part of a picture that shows: its pixels of any alpha, so that a drawing on a larger
// transparent canvas is sized by the drawing. The picture itself when it has no clear margin or
// no alpha to read.
std::shared_ptr<engine::Texture> VisiblePart(const std::shared_ptr<engine::Texture>& picture)
{
    if (!picture || picture->Width() < 1 || picture->Height() < 1 ||
        picture->IsOpaque({0, 0, picture->Width(), picture->Height()}))
        return picture;
    const int W = picture->Width();
    const int H = picture->Height();
    const std::vector<engine::Color32> pixels = picture->GetPixels32();
    if (pixels.size() != static_cast<std::size_t>(W) * static_cast<std::size_t>(H)) return picture;
    int left = W, right = -1, bottom = H, top = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) +
                       static_cast<std::size_t>(x)]
                    .a > 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    if (right < left || (left == 0 && bottom == 0 && right == W - 1 && top == H - 1)) return picture;
    std::shared_ptr<engine::Texture> part =
        picture->Cropped({left, bottom, right - left + 1, top - bottom + 1});
    return part ? part : picture;
}

// The text that tells a pair's sticker: its second-part text, or, for a pair without one, its id
// (so that pictures alone can be matched and the task finished).
std::u16string MatchName(const MatchItem& item)
{
    return !item.part2Text.empty() ? item.part2Text : u"#" + engine::Utf::ToUtf16(std::to_string(item.id));
}

// The placeholders' area and the sticker area below it share the room from the first's top down
// to floor (world y), the first taking workShare of it.
void SpreadAreasDownTo(engine::Object& work, engine::Object& work2, float floor, float workShare)
{
    auto* box = work.GetComponent<engine::BoxCollider>();
    auto* box2 = work2.GetComponent<engine::BoxCollider>();
    if (!box || !box2) return;
    const float top = work.Position().y + box->center.y + box->size.y / 2.0f;
    if (top <= floor) return;
    const float room = top - floor;
    const float height = workShare * room;
    const float height2 = room - height;
    const engine::Vec3 at = work.LocalPosition();
    work.SetLocalPosition({at.x, at.y + (top - height / 2.0f) - (work.Position().y + box->center.y), at.z});
    box->size.y = height;
    const engine::Vec3 at2 = work2.LocalPosition();
    work2.SetLocalPosition(
        {at2.x, at2.y + (floor + height2 / 2.0f) - (work2.Position().y + box2->center.y), at2.z});
    box2->size.y = height2;
}

// The share of the flat views' room that rows of placeholders take: the stickers below them
// need about one row's height, as large as a frame.
float PlaceholderShare(int rows)
{
    const float r = static_cast<float>(std::max(rows, 1));
    return std::clamp(r / (r + 1.0f), 0.5f, 0.8f);
}

// The least height of a prompt's plate, scene units: a finger's width on a 720-unit screen.
constexpr float promptPlateLeast = 54.0f;

} // namespace

// ---- creation ----

void TaskMatchStickersScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    stickShiftY = -3.0f * PelluviaController::padding;
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void TaskMatchStickersScript::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

void TaskMatchStickersScript::CreateScreen()
{
    task = dynamic_cast<TaskMatch*>(InitCurrentTask());
    if (!task) return;
    if (task->matchItems.empty())
    {
        Dbg::LogWarning("Match items for this task not found.");
        Quit();
        return;
    }
    matchResult = dynamic_cast<TaskMatchResult*>(LessonResult::GetTaskResult(task));
    isPuzzleView = task->view == "puzzle";
    isImagesView = task->view == "images";
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

engine::Vec2 TaskMatchStickersScript::CalculateGridDim(float areaHeight, float areaWidth) const
{
    const int n = std::max(task->AnswerStarsCount(), 1);
    const int columns = areaWidth / (areaHeight / static_cast<float>(n)) > 5.0f ? 2 : 1;
    return {static_cast<float>((n + columns - 1) / columns), static_cast<float>(columns)};
}

float TaskMatchStickersScript::ImagesSideInset()
{
    // The outer pairs' pictures stood two paddings from the window's side, as if cut off there.
    return 3.0f * PelluviaController::padding;
}

float TaskMatchStickersScript::ImagesPairHeight(engine::Vec2 cell, float aspect)
{
    // A pair is its picture and, a padding to its right, a frame as tall as the picture, with two
    // paddings to spare on either side of the cell.
    const float p = PelluviaController::padding;
    const float half = p * 0.5f;
    const float byWidth = (cell.x - 5.0f * p) / (aspect + 1.0f);
    return std::max(0.0f, std::min({0.9f * cell.y, cell.y - half, byWidth}));
}

engine::Vec2 TaskMatchStickersScript::ImagesGridDim(engine::Vec2 area, float aspect) const
{
    const int n = std::max(task->AnswerStarsCount(), 1);
    const float half = PelluviaController::padding * 0.5f;
    engine::Vec2 best = CalculateGridDim(area.y, area.y);
    float tallest = -1.0f;
    for (int columns = 1; columns <= n; ++columns)
    {
        const int rows = (n + columns - 1) / columns;
        const engine::Vec2 cell{(area.x - 2.0f * ImagesSideInset() - half * static_cast<float>(columns - 1)) /
                                    static_cast<float>(columns),
                                (area.y - half * static_cast<float>(rows + 1)) / static_cast<float>(rows)};
        if (const float h = ImagesPairHeight(cell, aspect); h > tallest + 0.5f)
        {
            tallest = h;
            best = {static_cast<float>(rows), static_cast<float>(columns)};
        }
    }
    return best;
}

void TaskMatchStickersScript::SetAreas(std::vector<Task::Area>& areasData)
{
    for (Task::Area& area : areasData)
    {
        if (!area.oArea) continue;
        if (area.name == "work")
        {
            work = static_cast<engine::Object*>(area.oArea);
            workAreaData = area;
        }
        else if (area.name == "work2")
        {
            work2 = static_cast<engine::Object*>(area.oArea);
        }
    }
    if (!work || !work2)
    {
        Dbg::LogWarning("Placeholders area is NULL or empty.");
        return;
    }
    if (isPuzzleView)
    {
        CreatePuzzlePlaceholders();
        LoadStickers();
        return;
    }
    if (TaskAreasLayout::AreDefaults(task->areas))
        SpreadDefaultAreas();
    else
        KeepStickersAboveTheBar();
    const float half = PelluviaController::padding * 0.5f;
    const auto buildGrid = [this, half](engine::Vec2 grid)
    {
        const engine::Vec3 at = work->LocalPosition();
        work->SetLocalPosition({at.x, at.y, -0.1f});
        const float side = isImagesView ? ImagesSideInset() : half;
        oAreasGrid = TaskUtils::CreateAreasGrid(static_cast<int>(grid.x), static_cast<int>(grid.y), *work,
                                                {side, half}, {half, half}, false,
                                                TaskChooseAnswers::ItemType::Rect, workAreaData.itemsBgColor);
    };
    if (!isImagesView)
    {
        buildGrid(CalculateGridDim(engine::BoxCollider::SizeXY(work).y, engine::BoxCollider::SizeXY(work).y));
        CreateImagesPlaceholders(nullptr);
        LoadStickers();
        return;
    }
    std::vector<std::string> paths;
    for (const MatchItem& item : task->matchItems)
        paths.push_back(item.part1ImagePath);
    const engine::Handle<TaskMatchStickersScript> self(this);
    Storage::GetTextures(std::move(paths),
                         [self, buildGrid](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             TaskMatchStickersScript* screen = self.Get();
                             if (!screen) return;
                             // One column of pairs left a wide area's pictures small in its
                             // middle: the pairs take the grid that shows them largest.
                             float aspect = 1.0f;
                             for (const auto& texture : textures)
                                 aspect = std::max(aspect, PictureBoxAspect(Aspect(texture)));
                             buildGrid(
                                 screen->ImagesGridDim(engine::BoxCollider::SizeXY(screen->work), aspect));
                             screen->CreateImagesPlaceholders(&textures);
                             // The stickers need the placeholders: they are built only now.
                             screen->LoadStickers();
                         });
}

void TaskMatchStickersScript::SpreadDefaultAreas()
{
    const auto* box = work->GetComponent<engine::BoxCollider>();
    const auto* box2 = work2->GetComponent<engine::BoxCollider>();
    if (!box || !box2) return;
    // The default areas give both one height and end a fifth of the screen above the navigation
    // bar: they span the room down to it, or keep their lower edge over the old style's done panel.
    const float floor = std::min(TaskAreasLayout::StretchFloorY(),
                                 work2->Position().y + box2->center.y - box2->size.y / 2.0f);
    const engine::Vec2 room{box->size.x, work->Position().y + box->center.y + box->size.y / 2.0f - floor};
    int rows = static_cast<int>(CalculateGridDim(room.y, room.y).x);
    // The images view picks its grid by the area it gets: one more guess with that share.
    if (isImagesView)
        rows = static_cast<int>(ImagesGridDim({room.x, PlaceholderShare(rows) * room.y}, 1.0f).x);
    SpreadAreasDownTo(*work, *work2, floor, PlaceholderShare(rows));
}

void TaskMatchStickersScript::KeepStickersAboveTheBar()
{
    // A lesson's own areas may reach down to the navigation bar or under it: the stickers and
    // their tray then sat on the bar's edge. The sticker area ends where the stretched default
    // areas end, a padding above the bar.
    TaskAreasLayout::KeepAboveFloor(*work2, TaskAreasLayout::StretchFloorY());
}

void TaskMatchStickersScript::CreateImagesPlaceholders(
    const std::vector<std::shared_ptr<engine::Texture>>* textures)
{
    if (oAreasGrid.empty())
    {
        Dbg::LogWarning("Placeholders area is NULL or empty.");
        return;
    }
    const float p = PelluviaController::padding;
    const float half = p * 0.5f;
    const engine::Vec2 cell = engine::BoxCollider::SizeXY(oAreasGrid.front());
    const auto frame = Storage::GetTextureFromPath("Textures/stickers-placeholder");
    int smallest = 1000;
    std::vector<BubbleUI_Script*> bubbles;
    // The stickers view's frames and prompt bubbles, and each frame's width.
    std::vector<engine::Object*> rowParts;
    std::vector<float> frameWidths;
    int k = 0;
    for (std::size_t i = 0; i < task->matchItems.size(); ++i)
    {
        const MatchItem& item = task->matchItems[i];
        // The images view's placeholder is the pair's first picture, so every pair gets one,
        // as many as the task's stars; only a stickers-view frame needs a prompt.
        if (item.part1Text.empty() && !isImagesView) continue;
        if (static_cast<std::size_t>(k) >= oAreasGrid.size()) break;
        engine::Object& target = *oAreasGrid[k];
        const auto picture = isImagesView && textures && i < textures->size() ? (*textures)[i] : frame;
        const float r = Aspect(picture);
        engine::Vec2 size;
        // The images view's picture is fitted whole into a box of at most twice its height in
        // width or height: a strip-shaped picture ran across the whole row or shrank to a hairline.
        engine::Vec2 drawn;
        if (isImagesView)
        {
            const float boxAspect = PictureBoxAspect(r);
            size.y = ImagesPairHeight(cell, boxAspect);
            size.x = boxAspect * size.y;
            drawn = TaskUtils::FitWhole({r, 1.0f}, size, TaskUtils::leastPictureShare * size.y);
        }
        else
        {
            size.x = 0.4f * cell.x;
            size.y = size.x / r;
            if (size.y > cell.y - half)
            {
                size.y = cell.y - half;
                size.x = r * size.y;
            }
        }
        engine::Object* placeholder = TaskUtils::CreateSpriteQuad(picture, isImagesView ? drawn : size);
        if (!placeholder) continue;
        // A picture narrower than its box lies on a white card of the box's size, so that the
        // pair reads as one place however thin the picture is.
        if (isImagesView && (drawn.x < size.x - 0.5f || drawn.y < size.y - 0.5f))
        {
            engine::Object& card = GetWorld().CreateObject("PictureCard", placeholder);
            card.SetLocalPosition({0.0f, 0.0f, 0.05f});
            ToolkitSprites::AddFace(card, "ButtonIconCollection", "circleR40", size, engine::Color(1.0f));
        }
        placeholder->SetName("Placeholder");
        placeholder->SetParent(&target, false);
        auto* box = placeholder->GetComponent<engine::BoxCollider>();
        if (!box) box = &placeholder->AddComponent<engine::BoxCollider>();
        box->size = {size.x, size.y, 0.1f};
        // The images view's pair (picture and frame) stands in the middle of its cell.
        placeholder->SetLocalPosition(
            {isImagesView ? -(p + size.y) / 2.0f : size.x / 2.0f - cell.x / 2.0f + p / 2.0f, 0.0f, -2.0f});
        placeholderHeight = size.y;
        placeholderWidth = size.x;
        if (isImagesView) AddStickerFrame(*placeholder, size, frame);
        auto& record = placeholder->AddComponent<StickerPhScript>();
        record.stickerId = item.id;
        record.stickerName = MatchName(item);
        record.id = k;
        phScripts.push_back(&record);
        if (!isImagesView)
        {
            engine::Object* bubble = TaskUtils::CreateBubble(
                engine::Utf::ToUtf8(item.part1Text), {0.6f * cell.x, cell.y},
                "BubblePlaceholder_" + std::to_string(k), &target, -5.0f, false, 0.0f, 0.0f, {p, p, p, p},
                "Textures/white_bubble", {1.0f, 1.0f, 1.0f, 0.0f}, workAreaData.itemsFontColor,
                workAreaData.itemsFontEffectColor, true, workAreaData.itemsAlignment);
            if (bubble)
            {
                const float bubbleWidth = engine::BoxCollider::SizeXY(bubble).x > 0.0f
                                              ? engine::BoxCollider::SizeXY(bubble).x
                                              : 0.6f * cell.x;
                bubble->SetLocalPosition(
                    {size.x - cell.x / 2.0f + bubbleWidth / 2.0f + p / 2.0f, 0.0f, 0.0f});
                if (auto* script = bubble->GetComponentInChildren<BubbleUI_Script>())
                {
                    smallest = std::min(smallest, script->GetFontSize());
                    bubbles.push_back(script);
                    rowParts.push_back(placeholder);
                    rowParts.push_back(bubble);
                    frameWidths.push_back(size.x);
                }
            }
        }
        ++k;
    }
    // Each prompt leans towards its frame, in a right-to-left script too: one aligned to the far
    // side of its bubble left the bubble's empty width between them. A row is then its frame and
    // its prompt's drawn words on their plate.
    float widestRow = 0.0f;
    for (std::size_t r = 0; r < bubbles.size(); ++r)
    {
        BubbleUI_Script* bubble = bubbles[r];
        bubble->ForceSetFontSize(smallest);
        float words = engine::BoxCollider::SizeXY(rowParts[2 * r + 1]).x - 2.0f * p;
        if (IPelText* title = bubble->TitleTextMesh())
        {
            title->SetSideAlignment(title->Alignment() / 3 * 3);
            title->ForceMeshUpdate();
            if (const float drawn = title->RenderedWidth(); drawn > 0.0f) words = std::min(words, drawn);
        }
        // Half a padding between the frame and the plate, and a padding round the words on it.
        widestRow = std::max(widestRow, frameWidths[r] + 2.5f * p + words);
        // The bubble takes taps over its words only, from its left edge: its box no longer runs
        // on past them, off a narrow window. Its clear sprite leaves the words on a light plate
        // of their own, a label beside the frame.
        engine::Object& shown = *rowParts[2 * r + 1];
        shown.Translate({half, 0.0f, 0.0f});
        if (auto* box = shown.GetComponent<engine::BoxCollider>())
        {
            const float width = std::min(box->size.x, words + 2.0f * p);
            box->center.x -= (box->size.x - width) / 2.0f;
            box->size.x = width;
            const float height =
                std::clamp(2.0f * static_cast<float>(smallest), std::min(promptPlateLeast, box->size.y),
                           std::max(placeholderHeight, promptPlateLeast));
            engine::Object& plate = GetWorld().CreateObject("PromptPlate", &shown);
            plate.SetLocalPosition({box->center.x, box->center.y, 0.5f});
            ToolkitSprites::AddFace(plate, "ButtonIconCollection", "circleR40", {width, height},
                                    {1.0f, 1.0f, 1.0f, 0.85f});
        }
    }
    // Short prompts left the rows' frames at the cells' left edge with the rest of a wide work
    // area empty: the rows move right together, frames still in one column, so that the widest
    // row stands in the middle of its cell.
    const float shift = std::max(0.0f, (cell.x - widestRow) / 2.0f - p / 2.0f);
    for (engine::Object* part : rowParts)
        part->Translate({shift, 0.0f, 0.0f});
    placeholdersReady = true;
}

void TaskMatchStickersScript::AddStickerFrame(engine::Object& placeholder, engine::Vec2 pictureSize,
                                              const std::shared_ptr<engine::Texture>& texture)
{
    const float side = pictureSize.y;
    const float u = PelluviaController::padding;
    engine::Object* shown = TaskUtils::CreateSpriteQuad(texture, {side, side});
    if (!shown) return;
    shown->SetName("StickerFrame");
    shown->SetParent(&placeholder, false);
    // Right of the picture, one padding away, where a placed sticker stands, and a little behind
    // the picture's plane, so the sticker covers it.
    shown->SetLocalPosition({pictureSize.x / 2.0f + u + side / 2.0f, 0.0f, 0.5f});
    // A drop on the frame counts as a drop on its placeholder.
    shown->AddComponent<engine::BoxCollider>().size = {side, side, 0.1f};
}

void TaskMatchStickersScript::CreatePuzzlePlaceholders()
{
    puzzleCount = static_cast<int>(task->matchItems.size());
    const engine::Vec2 area{workAreaData.rect.width, workAreaData.rect.height};
    const engine::Vec2 grid = TaskUtils::GetOptimalColRowCount(area, puzzleSize, puzzleCount, false, true);
    const int columns = std::max(1, static_cast<int>(grid.x));
    const int rows = std::max(1, static_cast<int>(grid.y));
    frameColumns = columns;
    std::vector<engine::Vec2> positions;
    const float p = PelluviaController::padding;
    float depthStep = 1.0f;
    float scale = TaskUtils::SetGridFitInArea(std::vector<engine::Vec2>(columns * rows, puzzleSize), work,
                                              columns * rows, columns, rows, positions, {0.5f * p, 0.5f * p},
                                              {0.0f, 0.0f}, 4, false, false, nullptr);
    // The grid stops at twice the pieces' size, which left the frame small in the middle of a
    // large work area: it grows to fill the area, its pieces kept edge to edge. A frame that
    // meets the area's sides first rises to the area's top, leaving the loose pieces below it
    // the room it does not need. Its sides keep two paddings from the window's: a frame edge
    // to edge read as cut off by the window.
    const engine::Vec2 box = engine::BoxCollider::SizeXY(work);
    const float sides = std::min(box.x - p, PelluviaController::ScreenWidth - 4.0f * p);
    const float grown = JigsawPieces::FrameScale(columns, rows, puzzleSize, {sides + p, box.y - p}, 0.5f * p);
    if (grown != scale && grown > 0.0f && scale > 0.0f && !positions.empty())
    {
        engine::Vec2 centre{0.0f};
        for (const engine::Vec2& at : positions)
            centre += at / static_cast<float>(positions.size());
        // A padding below the area's top, clear of the title's plate above it.
        const float rise =
            std::max(0.0f, 0.5f * box.y - p - 0.5f * puzzleSize.y * grown * static_cast<float>(rows));
        for (engine::Vec2& at : positions)
            at = centre + (at - centre) * (grown / scale) + engine::Vec2(0.0f, rise);
        // The sockets' depth grows with the pieces: the pieces' depths spread with it, so that a
        // socket never reaches the next piece and cuts a hole through it.
        depthStep = grown / scale;
        scale = grown;
    }
    const auto frame = Storage::GetTextureFromPath("Textures/stickers-placeholder");
    preloadedPoints.clear();
    const std::vector<engine::Object*> pieces =
        JigsawPieces::CreatePuzzles(std::vector<std::shared_ptr<engine::Texture>>(columns * rows, frame),
                                    puzzleSize, columns, rows, puzzleCount, preloadedPoints, nullptr);
    puzzleCount = columns * rows;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        engine::Object* piece = pieces[i];
        if (!piece) continue;
        piece->SetName("Placeholder");
        piece->SetParent(work, false);
        const engine::Vec2 at = i < positions.size() ? positions[i] : engine::Vec2(0.0f);
        piece->SetLocalPosition({at.x, at.y, (-2.0f * static_cast<float>(i) - 2.0f) * depthStep});
        piece->SetLocalScale(engine::Vec3(0.98f * scale));
        StretchSockets(*piece);
        // Extra cells of the grid stay empty frame pieces that take no sticker.
        if (i >= task->matchItems.size()) continue;
        auto& record = piece->AddComponent<StickerPhScript>();
        record.stickerId = task->matchItems[i].id;
        record.stickerName = MatchName(task->matchItems[i]);
        record.id = static_cast<int>(phScripts.size());
        phScripts.push_back(&record);
    }
    if (!pieces.empty() && pieces.front())
    {
        placeholderHeight = puzzleSize.y * pieces.front()->LocalScale().y;
        placeholderWidth = puzzleSize.x * pieces.front()->LocalScale().x;
    }
    placeholdersReady = true;
}

engine::Rect TaskMatchStickersScript::FrameBox() const
{
    const auto* box = work ? work->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box) return {};
    engine::Vec2 low{std::numeric_limits<float>::max()};
    engine::Vec2 high{-std::numeric_limits<float>::max()};
    for (const auto& child : work->Children())
        if (child->Name() == "Placeholder")
        {
            const engine::Vec2 half = 0.5f * puzzleSize * std::abs(child->LossyScale().x);
            const engine::Vec2 at{child->Position().x, child->Position().y};
            low = glm::min(low, at - half);
            high = glm::max(high, at + half);
        }
    if (low.x > high.x)
    {
        // No frame yet: it would take the whole work area.
        const engine::Vec2 at =
            engine::Vec2(work->Position().x, work->Position().y) + engine::Vec2(box->center.x, box->center.y);
        low = at - 0.5f * engine::Vec2(box->size.x, box->size.y);
        high = at + 0.5f * engine::Vec2(box->size.x, box->size.y);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

JigsawPieces::Layout TaskMatchStickersScript::LooseLayout(int count)
{
    const float p = PelluviaController::padding;
    const float frameScale = placeholderHeight > 0.0f ? placeholderHeight / puzzleSize.y : 2.0f;
    const auto* box2 = work2->GetComponent<engine::BoxCollider>();
    const auto* box = work->GetComponent<engine::BoxCollider>();
    if (!box2) return {};
    // The sticker area and the work area in world units.
    const engine::Vec2 centre2 =
        engine::Vec2(work2->Position().x, work2->Position().y) + engine::Vec2(box2->center.x, box2->center.y);
    const engine::Vec2 size2{box2->size.x, box2->size.y};
    const float workTop =
        box ? work->Position().y + box->center.y + 0.5f * box->size.y : centre2.y + 0.5f * size2.y;
    const engine::Rect frame = FrameBox();
    const float band = WordBand(puzzleSize, task->matchItems);
    // The cards a padding inside the room's edges (the window's sides, the title, the bar) and
    // a padding apart: cards that met read as one, and as cut off where they met an edge.
    const float gap = (2.0f * pieceCardMargin + 1.0f) * p;
    const float margin = (pieceCardMargin + 1.0f) * p;
    // Below the frame: the sticker area and the band the frame leaves free above it.
    const float free = std::max(0.0f, frame.y - p - (centre2.y + 0.5f * size2.y));
    JigsawPieces::Layout below =
        JigsawPieces::LayLoose(count, puzzleSize, band, {size2.x, size2.y + free}, margin, gap, frameScale);
    for (engine::Vec2& at : below.positions)
        at += centre2 + engine::Vec2(0.0f, 0.5f * free);
    // Beside the frame, half the pieces on either side, from the work area's top down to the
    // sticker area's foot: on a wide screen the frame leaves its sides free.
    const float left = centre2.x - 0.5f * size2.x;
    const float right = centre2.x + 0.5f * size2.x;
    const float bottom = centre2.y - 0.5f * size2.y;
    const float side = std::min(frame.x - p - left, right - (frame.x + frame.width) - p);
    const int first = (count + 1) / 2;
    const engine::Vec2 room{side, workTop - bottom};
    JigsawPieces::Layout beside =
        JigsawPieces::LayLoose(first, puzzleSize, band, room, margin, gap, frameScale);
    if (side <= 0.0f || beside.scale <= below.scale)
    {
        below.positions = ToLocal(below.positions);
        return below;
    }
    const JigsawPieces::Layout rest =
        JigsawPieces::LayLoose(count - first, puzzleSize, band, room, margin, gap, beside.scale);
    // The frame comes down to the middle of that room, so that no band below it is left empty.
    const float middle = 0.5f * (workTop + bottom);
    const float down = frame.y + 0.5f * frame.height - middle;
    for (const auto& child : work->Children())
        if (child->Name() == "Placeholder") child->Translate({0.0f, -down, 0.0f});
    for (engine::Vec2& at : beside.positions)
        at += engine::Vec2(left + 0.5f * side, middle);
    for (const engine::Vec2& at : rest.positions)
        beside.positions.push_back(at + engine::Vec2(right - 0.5f * side, middle));
    beside.columns = count;
    beside.rows = 1;
    beside.positions = ToLocal(beside.positions);
    return beside;
}

std::vector<engine::Vec2> TaskMatchStickersScript::ToLocal(const std::vector<engine::Vec2>& world) const
{
    std::vector<engine::Vec2> local;
    const engine::Vec3 origin = work2->Position();
    const float scale = std::abs(work2->LossyScale().x) > 0.0f ? std::abs(work2->LossyScale().x) : 1.0f;
    for (const engine::Vec2& at : world)
        local.push_back((at - engine::Vec2(origin.x, origin.y)) / scale);
    return local;
}

void TaskMatchStickersScript::LoadStickers()
{
    std::vector<std::string> paths;
    for (const MatchItem& item : task->matchItems)
        paths.push_back(item.part2ImagePath);
    const engine::Handle<TaskMatchStickersScript> self(this);
    Storage::GetTextures(std::move(paths),
                         [self](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             if (TaskMatchStickersScript* screen = self.Get())
                                 screen->CreateStickers(textures);
                         });
}

void TaskMatchStickersScript::CreateStickers(const std::vector<std::shared_ptr<engine::Texture>>& textures)
{
    if (!work2 || !work2->GetComponent<engine::BoxCollider>())
    {
        Dbg::LogWarning("Parent must have BoxCollider!, quitting.");
        Quit();
        return;
    }
    engine::World& world = GetWorld();
    const int n = static_cast<int>(std::min(textures.size(), task->matchItems.size()));
    const std::vector<int> order = TaskUtils::RandomInt(n);
    // The stickers in their shuffled order: sticker g stands for item order[g].
    std::vector<engine::Object*> stickers(n, nullptr);
    if (isPuzzleView)
    {
        // The loose pieces lie apart, each with its tabs and its word clear of the others, as
        // large as the room below or beside the frame lets them stand but never larger than
        // their places in it. The grid of the sticker area alone left them small, their tabs
        // touching and their words over their pictures.
        const JigsawPieces::Layout layout = LooseLayout(n);
        const int columns = std::max(1, layout.columns);
        const int rows = std::max(1, layout.rows);
        // Loose piece j has the shape of frame piece j and the picture of item j.
        std::vector<std::shared_ptr<engine::Texture>> itemTextures(textures.begin(), textures.begin() + n);
        itemTextures.resize(static_cast<std::size_t>(columns * rows));
        std::vector<std::string> codes = preloadedPoints;
        pieceCards.assign(static_cast<std::size_t>(n), nullptr);
        const std::vector<engine::Object*> pieces = JigsawPieces::CreatePuzzles(
            itemTextures, puzzleSize, columns, rows, puzzleCount, codes, nullptr, frameColumns);
        for (int g = 0; g < n && static_cast<std::size_t>(order[g]) < pieces.size(); ++g)
            if (engine::Object* piece = pieces[order[g]])
            {
                piece->SetParent(work2, false);
                const engine::Vec2 at = static_cast<std::size_t>(g) < layout.positions.size()
                                            ? layout.positions[g]
                                            : engine::Vec2(0.0f);
                piece->SetLocalPosition({at.x, at.y, -2.0f * static_cast<float>(g + 1)});
                piece->SetLocalScale(engine::Vec3(layout.scale));
                stickers[g] = piece;
                // A light card under the loose piece and its word, where the sky or sea of its
                // picture would run into the screen's own; it goes once the piece is placed.
                const float reach = JigsawPieces::tabReach * puzzleSize.x;
                const float band = WordBand(puzzleSize, task->matchItems);
                const engine::Vec2 card =
                    (puzzleSize + engine::Vec2(2.0f * reach, 2.0f * reach + band)) * layout.scale +
                    engine::Vec2(2.0f * pieceCardMargin * PelluviaController::padding);
                engine::Object& home = world.CreateObject("PieceHome", work2);
                home.SetLocalPosition({at.x, at.y - 0.5f * band * layout.scale, -0.7f});
                ToolkitSprites::AddFace(home, "ButtonIconCollection", "circleR40", card, pieceCardColor);
                pieceCards[static_cast<std::size_t>(g)] = &home;
            }
        // Each empty frame piece shows faintly the picture of the piece that goes there.
        const bool oneCut = JigsawPieces::CutFromOnePicture(itemTextures, frameColumns, puzzleSize);
        for (StickerPhScript* place : phScripts)
            if (place && place->id >= 0 && place->id < n)
                JigsawPieces::AddGhost(itemTextures, place->id, frameColumns, oneCut, place->GetObject(),
                                       puzzleSize, ghostAlpha);
        for (std::size_t j = static_cast<std::size_t>(n); j < pieces.size(); ++j)
            TaskUtils::DestroyTrf(pieces[j]);
    }
    else
    {
        stickers = CreateFlatStickers(textures, order);
        stickers.resize(n, nullptr);
    }
    std::vector<IPelText*> stickerTexts;
    std::vector<IPelText*> blankTexts;
    for (int g = 0; g < n; ++g)
    {
        engine::Object* sticker = stickers[g];
        if (!sticker) continue;
        const MatchItem& item = task->matchItems[order[g]];
        sticker->SetName("sticker-" + std::to_string(item.id));
        sticker->SetTag("item");
        if (!sticker->GetComponent<engine::BoxCollider>())
            sticker->AddComponent<engine::BoxCollider>().size = {puzzleSize.x, puzzleSize.y, 1.0f};
        ItemAnim* made = sticker->GetComponent<ItemAnim>();
        ItemAnim& anim = made ? *made : sticker->AddComponent<ItemAnim>();
        anim.itemId = g;
        anim.idMark = item.id;
        anim.text = MatchName(item);
        anim.selItem(-1);
        anim.startPosition = sticker->LocalPosition();
        anim.defaultScale = isPuzzleView ? sticker->LocalScale().y : 0.0f;
        if (isPuzzleView)
            if (IPelText* text = UTextCreate::CreateUiTextGO(sticker, "Text", true))
            {
                text->SetColor(PelluviaController::defaultBlackColor);
                text->SetTextContainerSize({1.2f * puzzleSize.x, wordPlateShare * puzzleSize.y});
                text->FontSize(wordShare * wordPlateShare * puzzleSize.y, 4.0f);
                text->SetText(std::u16string_view(item.part2Text));
                stickerTexts.push_back(text);
            }
        if (isPuzzleView)
        {
            StretchSockets(*sticker);
            JigsawPieces::AddOutline(*sticker, puzzleSize, pieceRimWidth, pieceRimColor);
        }
        stickersObj.push_back(sticker);
        // The blank marks the home place while the sticker is away.
        engine::Object& blank = world.CreateObject("MatchBlank", work2);
        blank.SetLocalPosition(anim.startPosition + engine::Vec3(0.0f, 0.0f, 4.0f));
        auto& sprite = blank.AddComponent<engine::SlicedSprite>();
        sprite.dimensions = engine::BoxCollider::SizeXY(sticker) * sticker->LocalScale().x;
        // Only the blank's word shows at the sticker's home.
        sprite.SetEnabled(false);
        if (!isPuzzleView)
            if (IPelText* text = UTextCreate::CreateUiTextGO(&blank, "Text", true))
            {
                text->SetColor(PelluviaController::defaultBlackColor);
                text->SetTextContainerSize(sprite.dimensions * 0.95f);
                text->FontSize(40.0f, 4.0f);
                text->SetText(std::u16string_view(item.part2Text));
                blankTexts.push_back(text);
            }
        blank.SetActive(false);
        stickerBlank.push_back(&blank);
        // A home card with the blank's word on it marks where the sticker goes back; without a
        // word it would stand empty, a white card with no picture.
        if (!item.part2Text.empty() && static_cast<std::size_t>(g) < stickerHomes.size())
            stickerHomes[g] = nullptr;
    }
    SetSmallestFontSize(stickerTexts);
    // A piece without a word gets no empty plate under it.
    for (IPelText* text : stickerTexts)
        if (!text->Text().empty()) AddTextPlate(*text, puzzleSize);
    SetSmallestFontSize(blankTexts);
    LoadResult();
    const engine::Vec3 at = GetObject().LocalPosition();
    GetObject().SetLocalPosition({at.x, at.y, -10.0f});
    SetTask();
}

std::vector<engine::Object*>
TaskMatchStickersScript::CreateFlatStickers(const std::vector<std::shared_ptr<engine::Texture>>& textures,
                                            const std::vector<int>& order)
{
    const int n = static_cast<int>(order.size());
    if (n == 0) return {};
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    std::vector<std::string> names;
    for (const int j : order)
    {
        // A missing picture still gives its sticker a place.
        pictures.push_back(textures[j] ? VisiblePart(textures[j])
                                       : TaskUtils::CreateTexture2x2({1.0f, 1.0f, 1.0f, 0.0f}));
        names.push_back("sticker-" + std::to_string(task->matchItems[j].id));
    }
    // As many rows as the first picture's proportions suggest for the area.
    const engine::Vec2 area = engine::BoxCollider::SizeXY(work2);
    const float tw = static_cast<float>(pictures.front()->Width());
    const float th = static_cast<float>(pictures.front()->Height());
    int rows = 0;
    if (area.x > 0.0f && area.y > 0.0f && tw > 0.0f && th > 0.0f)
        rows = static_cast<int>(
            std::nearbyint(std::sqrt(static_cast<float>(n) / ((area.x / tw) / (area.y / th)))));
    // Sliced, so that the grid sizes each sticker by its sprite and it rests at scale 1.
    engine::Object* collection = SpriteCollectionUtils::CreateCollection(pictures, names, true, true);
    engine::Object* source = collection ? collection->FindChild("sprite") : nullptr;
    auto* sprite = source ? source->GetComponent<engine::SlicedSprite>() : nullptr;
    if (!sprite || !sprite->GetSprite())
    {
        Dbg::LogWarning("The stickers' pictures could not be packed.");
        TaskUtils::DestroyTrf(collection);
        return {};
    }
    // The template at the first picture's own size.
    sprite->dimensions = sprite->GetSprite()->Size() * sprite->GetSprite()->PixelsPerUnit();
    source->AddComponent<ItemAnim>();
    source->SetTag("item");
    SpriteCollectionUtils::SetCreatedCollection(*work2, "");
    // A padding more above and below the stickers leaves their tray its rim inside the area:
    // stickers filling the area's height stood on the tray's edge, over the navigation bar.
    std::vector<engine::Object*> made = TaskUtils::CreatePrefabsInArea(
        *source, &names, *work2, n, 0, rows, {3.0f, 3.0f + PelluviaController::padding}, -5.0f, false,
        engine::Vec3(0.0f), static_cast<int>(TaskUtils::Anchor::MiddleCenter), false, true);
    TaskUtils::DestroyTrf(collection);
    // Every sticker takes one common square, the largest that the grid's rows leave in the area
    // and no larger than the frame it goes into, and the squares stand in even rows in the
    // middle of the area, a third of a square apart: each picture sized into its own place of
    // the area's grid came out of uneven size and scattered over the whole tray.
    const float inset = PelluviaController::padding;
    const float frame =
        placeholderHeight > 0.0f
            ? (isImagesView ? placeholderHeight : std::min(placeholderWidth, placeholderHeight))
            : std::numeric_limits<float>::max();
    const int count = static_cast<int>(made.size());
    if (count == 0) return made;
    const float apart = 1.0f / 3.0f;
    // Room for the tray's rim, a padding round the cards, inside the area.
    const engine::Vec2 room = area - engine::Vec2(4.0f * inset);
    const auto sideIn = [&](int lineCount)
    {
        const int perLine = (count + lineCount - 1) / lineCount;
        return std::max(
            inset,
            std::min({frame, room.x / (static_cast<float>(perLine) + apart * static_cast<float>(perLine - 1)),
                      room.y / (static_cast<float>(lineCount) + apart * static_cast<float>(lineCount - 1))}));
    };
    // The rows the first picture's proportions suggest, unless other rows let the squares stand
    // larger (a tall screen's tray takes three stickers in one row at their frames' size).
    int lines = std::clamp(rows, 1, count);
    for (int tried = 1; tried <= count; ++tried)
        if (sideIn(tried) > sideIn(lines) + 0.5f) lines = tried;
    // Only the rows the stickers fill, so that the block stands in the middle of the area.
    const int perRow = (count + lines - 1) / lines;
    lines = (count + perRow - 1) / perRow;
    const int across = (count + lines - 1) / lines;
    const float side = sideIn(lines);
    const float pitch = side * (1.0f + apart);
    const auto* areaBox = work2->GetComponent<engine::BoxCollider>();
    const engine::Vec2 middle =
        areaBox ? engine::Vec2(areaBox->center.x, areaBox->center.y) : engine::Vec2(0.0f);
    engine::Vec2 low(std::numeric_limits<float>::max());
    engine::Vec2 high(std::numeric_limits<float>::lowest());
    stickerHomes.assign(made.size(), nullptr);
    for (std::size_t g = 0; g < made.size(); ++g)
        if (auto* shown = made[g]->GetComponent<engine::SlicedSprite>(); shown && shown->GetSprite())
        {
            engine::Object* sticker = made[g];
            const int line = static_cast<int>(g) / across;
            const int inLine = std::min(across, count - line * across);
            const float column =
                static_cast<float>(static_cast<int>(g) % across) - 0.5f * static_cast<float>(inLine - 1);
            const float row = 0.5f * static_cast<float>(lines - 1) - static_cast<float>(line);
            const engine::Vec3 at{middle.x + column * pitch, middle.y + row * pitch,
                                  sticker->LocalPosition().z};
            sticker->SetLocalPosition(at);
            // The picture whole inside the square, half a padding in from its card's edge.
            const engine::Vec2 own = shown->GetSprite()->Size() * shown->GetSprite()->PixelsPerUnit();
            if (own.x > 0.0f && own.y > 0.0f)
                shown->dimensions =
                    TaskUtils::FitWhole(own, engine::Vec2(side), TaskUtils::leastPictureShare * side);
            // The whole square takes the finger, whatever the picture's proportions.
            if (auto* box = sticker->GetComponent<engine::BoxCollider>())
                box->size = {side, side, box->size.z};
            // A white card at the sticker's home, in front of the frosted tray: the sticker
            // stands on it clear of whatever the lesson's picture shows there. Its warm rim, the
            // frames' own tan, parts the card from the pale tray, which a pale drawing (a white
            // dove, a pastel rainbow) otherwise melted into.
            engine::Object& home = GetWorld().CreateObject("StickerHome", work2);
            home.SetLocalPosition({at.x, at.y, -0.7f});
            ToolkitSprites::AddFace(home, "ButtonIconCollection", "circleR40",
                                    engine::Vec2(side + 0.5f * inset), engine::Color(1.0f));
            engine::Object& rim = GetWorld().CreateObject("StickerHomeRim", &home);
            rim.SetLocalPosition({0.0f, 0.0f, 0.05f});
            ToolkitSprites::AddFace(rim, "ButtonIconCollection", "circleR40",
                                    engine::Vec2(side + 0.5f * inset + 2.0f * homeRimWidth), homeRimColor);
            stickerHomes[g] = &home;
            low = glm::min(low, engine::Vec2(at.x, at.y) - engine::Vec2(0.5f * side));
            high = glm::max(high, engine::Vec2(at.x, at.y) + engine::Vec2(0.5f * side));
        }
    AddStickerTray(low, high);
    return made;
}

void TaskMatchStickersScript::AddStickerTray(engine::Vec2 low, engine::Vec2 high)
{
    if (low.x > high.x || low.y > high.y) return;
    // A pale rounded tray under the stickers' home places, so that the loose stickers stand
    // apart from the task's picture behind them; it stays inside the sticker area. It runs the
    // area's whole width, a shelf in front of the lesson's picture: a tray only as wide as the
    // stickers lay over part of a picture (a boat's hull, its sail beside the tray). It is
    // frosted, not opaque, so that the picture's subject under it (a boat at sea) still shows.
    const float p = PelluviaController::padding;
    const engine::Vec2 area = engine::BoxCollider::SizeXY(work2);
    low = glm::max(low - engine::Vec2(p), area * -0.5f);
    high = glm::min(high + engine::Vec2(p), area * 0.5f);
    low.x = std::min(low.x, -0.5f * area.x + 0.5f * p);
    high.x = std::max(high.x, 0.5f * area.x - 0.5f * p);
    engine::Object& tray = GetWorld().CreateObject("StickerTray", work2);
    tray.SetLocalPosition({0.5f * (low.x + high.x), 0.5f * (low.y + high.y), -0.5f});
    ToolkitSprites::AddFace(tray, "ButtonIconCollection", "circleR40", high - low,
                            {1.0f, 0.96f, 0.88f, trayAlpha});
}

// ---- play ----

void TaskMatchStickersScript::ShowBlank(int itemId, bool show)
{
    if (isPuzzleView || itemId < 0 || static_cast<std::size_t>(itemId) >= stickerBlank.size()) return;
    if (engine::Object* blank = stickerBlank[itemId]) blank->SetActive(show);
    if (static_cast<std::size_t>(itemId) < stickerHomes.size())
        if (engine::Object* home = stickerHomes[itemId]) home->SetActive(!show);
}

void TaskMatchStickersScript::SetStickerScale(ItemAnim& sticker)
{
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&sticker.GetObject());
    if (size.x <= 0.0f || size.y <= 0.0f || placeholderHeight <= 0.0f) return;
    const float scale = isPuzzleView ? placeholderHeight / size.y : FlatStickerScale(size);
    GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(sticker.GetObject(), scale, 0.2f);
}

float TaskMatchStickersScript::FlatStickerScale(engine::Vec2 own) const
{
    // A sticker as large as its frame covered the frame's rim and seemed to spill over it: it
    // stands inside the frame's dashed line.
    const float inside = frameFill * placeholderHeight;
    return std::min(inside / own.y, inside / own.x);
}

void TaskMatchStickersScript::SetSticker(StickerPhScript& placeholder, ItemAnim& sticker)
{
    engine::Object& target = placeholder.GetObject();
    const engine::Vec3 at = target.Position();
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    float x = at.x;
    if (isImagesView)
    {
        const float b = engine::BoxCollider::SizeXY(&target).x * target.LossyScale().x;
        // The frame beside the picture is as wide as the picture is tall.
        const float c = placeholderHeight;
        const float u = PelluviaController::padding;
        // Picture and frame side by side round the placeholder's place, one padding apart, the
        // sticker in the frame's middle.
        const float centre = target.Parent() ? target.Parent()->Position().x : 0.0f;
        tweens.LocalMoveX(target, -(c + u) / 2.0f, 0.1f);
        x = centre + (b + u) / 2.0f;
    }
    tweens.Move(sticker.GetObject(), {x, at.y, at.z + stickShiftY}, 0.1f);
    SetStickerScale(sticker);
    sticker.isSelected = true;
    sticker.selItem(placeholder.id);
    placeholder.stickerSticked = {sticker.idMark, sticker.text};
    placeholder.itemId = sticker.itemId;
    if (isPuzzleView)
    {
        SetCollider(sticker.GetObject(), false);
        // A piece in the frame is part of the picture now: its word goes, so that it covers
        // nothing of the piece below.
        for (const char* part : {"Text", "TextPlate"})
            if (engine::Object* shown = sticker.GetObject().FindChild(part)) shown->SetActive(false);
        if (sticker.itemId >= 0 && static_cast<std::size_t>(sticker.itemId) < pieceCards.size())
            if (engine::Object* card = pieceCards[sticker.itemId]) card->SetActive(false);
    }
}

void TaskMatchStickersScript::ShowPlacement(const StickerPhScript& placeholder, bool wrong)
{
    if (isPuzzleView) return;
    engine::Object& picture = placeholder.GetObject();
    engine::Object* frame = isImagesView ? picture.FindChild("StickerFrame") : &picture;
    if (auto* shown = frame ? frame->GetComponent<engine::MeshRenderer>() : nullptr)
        shown->SetColor(wrong ? wrongFrameTint : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void TaskMatchStickersScript::SendHome(ItemAnim& sticker, bool toDefaultScale)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    SetCollider(sticker.GetObject(), true);
    const int id = sticker.itemId;
    const engine::Handle<TaskMatchStickersScript> self(this);
    tweens.LocalMove(sticker.GetObject(), sticker.startPosition, 0.2f)
        .OnComplete(
            [self, id]
            {
                if (TaskMatchStickersScript* screen = self.Get()) screen->ShowBlank(id, false);
            });
    tweens.Scale(sticker.GetObject(),
                 toDefaultScale && sticker.defaultScale > 0.0f ? sticker.defaultScale : 1.0f, 0.2f);
    sticker.isSelected = false;
    sticker.isMarked = false;
    sticker.selItem(-1);
}

StickerPhScript* TaskMatchStickersScript::TargetUnder(engine::Vec3 at, const ItemAnim& dragged) const
{
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!physics) return nullptr;
    for (const engine::RaycastHit& hit :
         physics->RaycastAll({{at.x, at.y, at.z + 1.0f}, {0.0f, 0.0f, 1.0f}}, 200.0f))
    {
        engine::Object* object = hit.object;
        // A tab or a picture of a piece stands for its piece.
        while (object && object->Name() != "Placeholder" && !object->CompareTag("item"))
            object = object->Parent();
        if (!object || object == &dragged.GetObject()) continue;
        if (object->Name() == "Placeholder")
        {
            if (!object->CompareTag("item")) return object->GetComponent<StickerPhScript>();
            return dragged.selItem() >= 0 && static_cast<std::size_t>(dragged.selItem()) < phScripts.size()
                       ? phScripts[dragged.selItem()]
                       : nullptr;
        }
        if (isPuzzleView) return nullptr;
        const ItemAnim* other = object->GetComponent<ItemAnim>();
        if (other && other->selItem() >= 0 && static_cast<std::size_t>(other->selItem()) < phScripts.size())
            return phScripts[other->selItem()];
        return nullptr;
    }
    return nullptr;
}

void TaskMatchStickersScript::Update()
{
    if (IsPaused() || !IsLoaded() || isStatusDone) return;
    UpdateHelper(dragObj == nullptr);
    if (CurrStatusFromResult() == TaskResult::Status::Done)
    {
        isStatusDone = true;
        return;
    }
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (InputS::GetMouseButtonDown(0) && !dragObj)
    {
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        const auto* physics = GetWorld().GetSystem<engine::Physics>();
        engine::Object* object = nullptr;
        if (camera && physics)
            // The nearest sticker under the pointer (or a part of one), whatever area lies nearer.
            for (const engine::RaycastHit& hit : physics->RaycastAll(
                     camera->ScreenPointToRay({posMouse.x, posMouse.y}), PelluviaController::RayDistance))
            {
                object = hit.object;
                while (object && !object->CompareTag("item"))
                    object = object->Parent();
                if (object) break;
            }
        if (object)
        {
            tweens.Kill(*object);
            // Upright again, should a wrong drop's shake have been cut short.
            if (!isPuzzleView) object->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            dragObj = object;
            itemScrt = object->GetComponent<ItemAnim>();
            if (itemScrt) SetStickerScale(*itemScrt);
            const engine::Vec3 at = object->Position();
            dragPosZ = at.z - 100.0f;
            object->SetPosition({at.x, at.y, dragPosZ});
            ChoiceSupport::PlayOnce(&AudioSoundControl::buttonClickDown);
            if (itemScrt)
            {
                ShowBlank(itemScrt->itemId, true);
                if (itemScrt->selItem() >= 0 &&
                    static_cast<std::size_t>(itemScrt->selItem()) < phScripts.size())
                {
                    StickerPhScript* from = phScripts[itemScrt->selItem()];
                    from->itemId = -1;
                    ShowPlacement(*from, false);
                    if (isImagesView) tweens.LocalMoveX(from->GetObject(), 0.0f, 0.1f);
                }
            }
        }
    }
    else if (InputS::GetMouseButtonUp(0) && dragObj && itemScrt)
    {
        ItemAnim& sticker = *itemScrt;
        StickerPhScript* target = TargetUnder({posDrag.x, posDrag.y, dragObj->Position().z}, sticker);
        ItemAnim* occupant = nullptr;
        if (target && target->itemId >= 0 && static_cast<std::size_t>(target->itemId) < stickersObj.size())
            occupant = stickersObj[target->itemId]->GetComponent<ItemAnim>();
        if (occupant && isImagesView) occupant->isSelected = true;
        const bool accepted =
            target && ((!occupant && (!isPuzzleView || sticker.text == target->stickerName)) ||
                       (occupant && occupant != &sticker && occupant->isSelected && !isPuzzleView) ||
                       occupant == &sticker);
        dragObj = nullptr;
        itemScrt = nullptr;
        if (accepted)
        {
            SetSticker(*target, sticker);
            ChoiceSupport::PlayOnce(&AudioSoundControl::buttonClickUp);
            const bool right = sticker.text == target->stickerName;
            if (right)
            {
                sticker.isMarked = true;
                StopHintHelper();
                if (isPuzzleView) StartRoutine(StarsEffect(target->GetObject().Position()));
            }
            else if (!isPuzzleView)
            {
                // A sticker of another pair stays where it was dropped, as placements do, but
                // shakes its head and its frame turns red, so the child sees it does not belong.
                tweens.PunchRotation(sticker.GetObject(), {0.0f, 0.0f, 14.0f}, 0.5f, 8);
            }
            ShowPlacement(*target, !right);
            if (occupant && occupant != &sticker) SendHome(*occupant, false);
            const bool full = std::all_of(phScripts.begin(), phScripts.end(),
                                          [](const StickerPhScript* record) { return record->itemId != -1; });
            if (full) CheckAllCorrect(false);
            Dbg::Log("SetStiker...", {1.0f, 0.0f, 1.0f, 1.0f}, false);
        }
        else
        {
            Dbg::Log("Returning...", {0.0f, 1.0f, 1.0f, 1.0f}, false);
            SendHome(sticker, true);
            ChoiceSupport::PlayOnce(&AudioSoundControl::dragSound);
        }
    }
    if (dragObj) dragObj->SetPosition({posDrag.x, posDrag.y, dragPosZ});
}

bool TaskMatchStickersScript::CheckAllCorrect(bool isLoad)
{
    int count = 0;
    bool complete = !phScripts.empty();
    for (const StickerPhScript* record : phScripts)
    {
        if (!record->stickerSticked.stickerName.empty()) ++count;
        complete = complete && !record->stickerSticked.stickerName.empty() &&
                   record->stickerSticked.stickerName == record->stickerName;
    }
    SetSelectedAnswCount(count);
    NotifyOnNewAnswerGiven(complete, isLoad);
    if (complete && (!PelluviaController::IsNewNavi || isLoad)) MarkAsCorrect();
    return complete;
}

void TaskMatchStickersScript::MarkAsCorrect()
{
    for (const StickerPhScript* record : phScripts)
    {
        if (record->stickerSticked.stickerName.empty()) continue;
        for (engine::Object* sticker : stickersObj)
            if (ItemAnim* anim = sticker->GetComponent<ItemAnim>(); anim && anim->idMark == record->stickerId)
            {
                SetCollider(*sticker, false);
                anim->isSelected = false;
            }
    }
}

engine::Routine TaskMatchStickersScript::StarsEffect(engine::Vec3 pos)
{
    CustomParticles* emitter = CustomParticles::CreateInstance(&GetObject(), "Textures/star");
    if (emitter)
    {
        emitter->PresetFlyingStars();
        emitter->GetObject().SetPosition({pos.x, pos.y, pos.z - 50.0f});
        emitter->Play();
    }
    const engine::Handle<CustomParticles> handle(emitter);
    co_await engine::WaitSeconds(0.15f);
    if (CustomParticles* particles = handle.Get()) particles->Stop();
    ChoiceSupport::PlayOnce(&AudioSoundControl::successClip);
}

bool TaskMatchStickersScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    if (!hand) return false;
    for (engine::Object* sticker : stickersObj)
    {
        const ItemAnim* anim = sticker->GetComponent<ItemAnim>();
        if (!anim || anim->isMarked) continue;
        for (const StickerPhScript* record : phScripts)
        {
            if (record->stickerName != anim->text ||
                record->stickerSticked.stickerName == record->stickerName)
                continue;
            const engine::Vec3 from = sticker->Position();
            hand->AnimHelper(
                from, record->GetObject().Position(), {from.x, from.y - HandHelper::Size().y / 2.0f, from.z},
                "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move1(1.0);upfake(0.5);move3(0.2)", true);
            return true;
        }
    }
    hand->AnimHelperStop(false);
    return true;
}

void TaskMatchStickersScript::OnInterruptHelper()
{
    if (!dragObj) return;
    itemScrt = dragObj->GetComponent<ItemAnim>();
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    bool onSelf = false;
    if (camera && physics)
    {
        const engine::Vec3 mouse = InputS::mousePosition();
        if (const auto hit = physics->Raycast(camera->ScreenPointToRay({mouse.x, mouse.y}),
                                              PelluviaController::RayDistance))
            onSelf = hit->object == dragObj;
    }
    if (itemScrt)
    {
        if (onSelf)
            itemScrt->animToStart(false);
        else
            SetCollider(*dragObj, true);
        itemScrt->isSelected = false;
    }
}

// ---- results ----

void TaskMatchStickersScript::LoadResult()
{
    if (!matchResult || matchResult->matches.empty()) return;
    currStatus = matchResult->status();
    for (const MatchResultPart& match : matchResult->matches)
    {
        ItemAnim* sticker = nullptr;
        for (engine::Object* object : stickersObj)
            if (ItemAnim* anim = object->GetComponent<ItemAnim>(); anim && anim->idMark == match.part2Id)
                sticker = anim;
        if (!sticker) continue;
        for (StickerPhScript* record : phScripts)
            if (record->stickerId == match.part1Id)
            {
                SetSticker(*record, *sticker);
                if (sticker->text == record->stickerName) sticker->isMarked = true;
                ShowPlacement(*record, !sticker->isMarked);
            }
        ShowBlank(sticker->itemId, true);
    }
    CheckAllCorrect(true);
}

void TaskMatchStickersScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    if (phScripts.empty()) return;
    auto saved = std::make_unique<TaskMatchResult>(task->taskId);
    saved->Clear();
    for (const StickerPhScript* record : phScripts)
        if (!record->stickerSticked.stickerName.empty())
            saved->AddMatch(record->stickerId, record->stickerName, record->stickerSticked.stickerId,
                            record->stickerSticked.stickerName);
    SaveCurrentResult(std::move(saved));
}

void TaskMatchStickersScript::OnDestroy()
{
    OnDestroyTask();
}

} // namespace pelluvia
