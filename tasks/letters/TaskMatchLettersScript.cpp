#include "tasks/letters/TaskMatchLettersScript.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskMatchResult.h"
#include "content/tasks/TaskMatch.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/toolkit/StickerPlaceholderScript.h"
#include "tasks/toolkit/StickerScript.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/core/Camera.h"
#include "engine/render/SlicedSprite.h"
#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

constexpr float stickerZ = -3.5f;
// How far a placeholder stands in from the screen's left edge.
constexpr float placeholderInset = 30.0f;
// The rows' words, and a sticker's word where its pair names no picture.
constexpr engine::Color wordInk{0.3f, 0.15f, 0.05f, 1.0f};
// The separators between the rows, and the rim of a row's picture.
constexpr engine::Color lineInk{0.8f, 0.72f, 0.62f, 1.0f};

// A rounded sliced panel of `size` in `color` on the object.
void AddPanel(engine::Object& object, engine::Vec2 size, const engine::Color& color)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    if (auto picture = ToolkitSprites::UnitSprite(object.GetWorld(), "ButtonIconCollection", "circleR40"))
    {
        sprite.border = ToolkitSprites::BorderFraction(*picture);
        sprite.SetSprite(std::move(picture));
    }
    sprite.dimensions = size;
    sprite.SetColor(color);
}

} // namespace

void TaskMatchLettersScript::CreateScreen()
{
    task = dynamic_cast<TaskMatch*>(InitCurrentTask());
    if (!task) return;
    if (task->matchItems.empty())
    {
        // The screen stays empty: the task is never set, so the framework's load watchdog ends
        // it with the error dialog, and the forward button works meanwhile.
        Dbg::LogWarning("Match items for this task not found.");
        return;
    }
    // Every row is one answer star.
    task->SetAnswerStarsCount(static_cast<int>(task->matchItems.size()));
    CreateLayout();
}

void TaskMatchLettersScript::CreateLayout()
{
    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    const float N = PelluviaController::NaviBarHeight();
    const float n = static_cast<float>(task->matchItems.size());
    engine::World& world = GetWorld();
    engine::Object& screen = GetObject();

    engine::Rect header;
    engine::Object* headerArea =
        TaskUtils::CreateAreaUI("headerArea", &screen, H / 2.0f, 12.0f, 100.0f, header, -50.0f, false);
    if (headerArea)
        TaskUtils::CreateBubble(engine::Utf::ToUtf8(sTitle), {header.width, header.height}, "BubbleTitle",
                                headerArea, -10.0f, false, 0.0f, 0.0f, {p, p, p, 0.0f}, "",
                                {1.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                                false, static_cast<int>(TaskUtils::Anchor::UpperCenter));
    contentHeight = header.height;
    const float top = H / 2.0f - contentHeight;
    ShowTitlePlate(header);

    // The frame grows a little with every row.
    frameHeight = 0.45f * H * (1.0f + 0.025f * n);
    engine::Object& frame = world.CreateObject("Frame", &screen);
    frame.SetLocalPosition({0.0f, top - frameHeight / 2.0f, -1.0f});
    // Opaque: the lesson's picture showing through the rows looked like a stain on them.
    AddPanel(frame, {W - 2.0f * p, frameHeight}, {1.0f, 1.0f, 1.0f, 1.0f});

    engine::Object& placeholders = world.CreateObject("Placeholders", &screen);
    placeholders.SetLocalPosition({0.0f, 0.0f, -1.0f});
    const float r = (frameHeight - 2.0f * p) / n;
    placeholderSize = 0.9f * r;
    if (placeholderSize > W / 3.0f) placeholderSize = W / 3.0f - 2.0f * p;
    const float m = placeholderSize;
    LetterTiles::Look look;
    look.collection = "FrameCollection";
    look.sprite = "texture_stroke1";
    look.face = {0.85f, 0.78f, 0.7f, 1.0f};
    const float lineHeight = 0.25f * p;
    for (std::size_t i = 0; i < task->matchItems.size(); ++i)
    {
        const MatchItem& item = task->matchItems[i];
        const float y = top - p - r * (static_cast<float>(i) + 0.5f);
        engine::Object& placeholder = LetterTiles::Create(placeholders, "Placeholder", u"", {m, m}, look);
        placeholder.SetLocalPosition({m / 2.0f - W / 2.0f + placeholderInset, y, 0.0f});
        auto& record = placeholder.AddComponent<StickerPlaceholderScript>();
        record.stickerId = item.id;
        record.stickerName = engine::Utf::ToUtf8(item.part2Text);
        engine::Object& label = world.CreateObject("Text", &placeholders);
        label.SetLocalPosition({m / 1.95f, y, -1.0f});
        // The word starts a padding after its placeholder, on the left in every script: centred
        // in the row it stood far from the placeholder it names.
        const float wordLeft = RowContentLeft();
        if (IPelText* text = UTextCreate::CreateUiTextGO(&label, "tMesh", false))
        {
            text->Init({2.0f * (m / 1.95f - wordLeft), 0.8f * r}, 0.3f * r, 0.9f * r, wordInk, item.part1Text,
                       3, {0.5f, 0.5f});
            text->SetSideAlignment(3);
        }
        if (i > 0)
        {
            // The separator above row i.
            engine::Object& line = world.CreateObject("HorizontalLine", &screen);
            line.SetLocalPosition({0.0f, top - p - r * static_cast<float>(i) - lineHeight / 2.0f, -2.0f});
            AddPanel(line, {W - 6.0f * p, lineHeight}, lineInk);
        }
        rows.push_back({item.id, &placeholder});
    }

    // The strip stands on the screen's lower edge; stripY is its top edge.
    stripHeight = H - contentHeight - frameHeight - 3.0f * p;
    stickerMargin = 0.02f * H;
    const float frameBottom = top - frameHeight;
    stickerHeight = frameBottom + H / 2.0f - 2.0f * stickerMargin;
    if (stickerHeight * n + stickerMargin * (n + 1.0f) > W)
        stickerHeight = (W - stickerMargin * (n + 1.0f)) / n;
    // The strip runs on under the navigation bar: a sticker as tall as the room below the frame
    // stood half under it, so it keeps to the strip's part above the bar, a margin each side.
    stickerHeight = std::min(stickerHeight, stripHeight - N - 2.0f * stickerMargin);
    stripHeight = std::min(stripHeight, stickerHeight + 2.5f * stickerMargin + N);
    stripY = stripHeight - H / 2.0f;
    engine::Object& strip = world.CreateObject("StickersArea", &screen);
    strip.SetLocalPosition({0.0f, stripY, -0.5f});
    AddPanel(strip, {W, stripHeight}, {0.93f, 0.88f, 0.8f, 1.0f});
    strip.GetComponent<engine::SlicedSprite>()->anchor = engine::Anchor::UpperCenter;

    // The stickers' pictures, then those of the rows, in data order.
    std::vector<std::string> paths;
    for (const MatchItem& item : task->matchItemsOrderedByPart2)
        paths.push_back(item.part2ImagePath);
    for (const MatchItem& item : task->matchItems)
        paths.push_back(item.part1ImagePath);
    const engine::Handle<TaskMatchLettersScript> self(this);
    Storage::GetTextures(std::move(paths),
                         [self](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             if (TaskMatchLettersScript* alive = self.Get())
                                 alive->TexturesLoaded(std::move(textures));
                         });
}

void TaskMatchLettersScript::TexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    const auto& ordered = task->matchItemsOrderedByPart2;
    textures.resize(ordered.size() + task->matchItems.size());
    ShowRowPictures({textures.begin() + static_cast<std::ptrdiff_t>(ordered.size()), textures.end()});
    const float n = static_cast<float>(ordered.size());
    const float S = stickerHeight;
    const float N = PelluviaController::NaviBarHeight();
    // One centred row in the strip's part above the navigation bar.
    const float y = stripY - (stripHeight - N - S) / 2.0f - S / 2.0f;
    engine::Object& strip = GetWorld().CreateObject("Stickers", &GetObject());
    strip.SetLocalPosition({0.0f, 0.0f, -1.0f});
    stickersObj = &strip;
    LetterTiles::Look blankLook;
    blankLook.face = {1.0f, 1.0f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < ordered.size(); ++i)
    {
        const MatchItem& item = ordered[i];
        const float x = S / 2.0f + (S + stickerMargin) * static_cast<float>(i) -
                        (S * n + stickerMargin * (n - 1.0f)) / 2.0f;
        // The place a sticker leaves shows its word.
        engine::Object& blank = LetterTiles::Create(strip, "Blank", item.part2Text, {S, S}, blankLook);
        blank.SetLocalPosition({x, y, -1.4f});
        LetterTiles::Paint(blank, {1.0f, 1.0f, 1.0f, 0.0f}, {0.45f, 0.35f, 0.25f, 1.0f});
        blank.GetComponent<engine::BoxCollider>()->SetEnabled(false);
        blank.SetActive(false);
        const std::u16string& name = item.part2Text.empty() ? item.part1Text : item.part2Text;
        engine::Object& sticker = LetterTiles::CreatePicture(strip, "Sticker", name, textures[i], {S, S});
        // A pair whose second part is a word and no picture gives a word card: in the rows'
        // ink it reads as a word to match, not as a grey number on a blank card.
        LetterTiles::Paint(sticker, {0.0f, 0.0f, 0.0f, 0.0f}, wordInk);
        sticker.SetTag("item");
        ItemAnim& anim = *sticker.GetComponent<ItemAnim>();
        anim.itemId = item.id;
        anim.startPosition = {x, y, stickerZ};
        anim.defaultScale = 1.0f;
        anim.idMark = -1;
        sticker.SetLocalPosition(anim.startPosition);
        auto& script = sticker.AddComponent<StickerScript>();
        script.origX = x;
        script.origY = y;
        script.origZ = stickerZ;
        script.origW = S;
        script.origH = S;
        script.stickerId = item.id;
        script.stickerName = engine::Utf::ToUtf8(item.part2Text);
        script.blankObj = &blank;
        stickers.push_back(&sticker);
    }
    LoadResult();
    const engine::Vec3 at = GetObject().LocalPosition();
    GetObject().SetLocalPosition({at.x, at.y, -10.0f});
    SetTask();
}

void TaskMatchLettersScript::ShowRowPictures(const std::vector<std::shared_ptr<engine::Texture>>& pictures)
{
    // A row whose pair names a picture and no word shows the picture where the word would
    // stand, so that no row is left with an empty placeholder and nothing to match it with. It
    // takes nearly the row's height: at four fifths of it, beside the rows' large words, it read
    // as a small icon. Its rim keeps clear of the separators.
    const float p = PelluviaController::padding;
    const float n = static_cast<float>(task->matchItems.size());
    const float r = (frameHeight - 2.0f * p) / n;
    const float rim = 0.25f * p;
    const float side = std::max(0.9f * r, 0.95f * r - 2.0f * rim);
    for (std::size_t i = 0; i < rows.size() && i < pictures.size(); ++i)
    {
        const MatchItem& item = task->matchItems[i];
        if (!item.part1Text.empty() || !pictures[i]) continue;
        engine::Object& placeholders = *rows[i].placeholder->Parent();
        engine::Object& picture =
            LetterTiles::CreatePicture(placeholders, "RowPicture", u"", pictures[i], engine::Vec2(side));
        if (auto* box = picture.GetComponent<engine::BoxCollider>()) GetWorld().DestroyImmediate(*box);
        // Its white card vanished on the white frame, leaving the picture a small icon: a rim in
        // the separators' colour makes the card a picture to match, as large as its row.
        LetterTiles::AddRim(picture, lineInk, rim);
        picture.SetLocalPosition(
            {RowContentLeft() + rim + side / 2.0f, rows[i].placeholder->LocalPosition().y, -1.0f});
        rows[i].picture = &picture;
    }
}

void TaskMatchLettersScript::ShowTitlePlate(const engine::Rect& header)
{
    // The plate of the other task screens' title band, in the lesson's title colour, behind the
    // title: without it the title stood on the lesson's picture.
    const std::vector<Task::Area> areas =
        TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
    const auto title =
        std::find_if(areas.begin(), areas.end(),
                     [](const Task::Area& area) { return area.areaType == Task::AreaType::Title; });
    if (title == areas.end()) return;
    Task::Area plate = *title;
    plate.rect.width = header.width;
    plate.rect.height = header.height - PelluviaController::padding / 2.0f;
    CreatePelSpriteArea("TitlePlate", plate, PelluviaController::ScreenHeight / 2.0f, plate.bgColor);
}

float TaskMatchLettersScript::RowContentLeft() const
{
    const float W = PelluviaController::ScreenWidth;
    return placeholderSize - W / 2.0f + placeholderInset + PelluviaController::padding;
}

engine::Object* TaskMatchLettersScript::Sticker(int id) const
{
    engine::Object* found = nullptr;
    for (engine::Object* sticker : stickers)
        if (sticker->GetComponent<ItemAnim>()->itemId == id) found = sticker;
    return found;
}

// ---- placing ----

engine::Object* TaskMatchLettersScript::Held(const Row& row)
{
    const auto* record = row.placeholder->GetComponent<StickerPlaceholderScript>();
    StickerScript* held = record ? record->stickerSticked.Get() : nullptr;
    return held ? &held->GetObject() : nullptr;
}

void TaskMatchLettersScript::LetGo(const StickerScript& sticker)
{
    for (const Row& row : rows)
        if (auto* record = row.placeholder->GetComponent<StickerPlaceholderScript>();
            record && record->stickerSticked.Get() == &sticker)
            record->stickerSticked = nullptr;
}

void TaskMatchLettersScript::PlaceTo(Row& row, StickerScript& sticker)
{
    if (engine::Object* other = Held(row); other && other != &sticker.GetObject())
        SendHome(*other->GetComponent<StickerScript>());
    LetGo(sticker);
    sticker.returning = false;
    sticker.PlaceTo(*row.placeholder);
    if (engine::Object* blank = sticker.blankObj.Get()) blank->SetActive(true);
}

void TaskMatchLettersScript::SendHome(StickerScript& sticker)
{
    LetGo(sticker);
    sticker.returning = false;
    sticker.ResetPosition();
    sticker.ResetSize();
    if (engine::Object* blank = sticker.blankObj.Get()) blank->SetActive(false);
}

// ---- pointer ----

void TaskMatchLettersScript::Update()
{
    if (!IsPlayable()) return;
    UpdateHelper(dragObj == nullptr);
    if (InputS::GetMouseButtonDown(0) && !dragObj) Press();
    if (PointerLifted(dragObj != nullptr))
        Release();
    else if (dragObj && dragScript)
    {
        const engine::Vec3 pointer = PointerInScene();
        const float stripZ = dragObj->Parent() ? dragObj->Parent()->Position().z : 0.0f;
        dragObj->SetPosition({pointer.x, pointer.y, stripZ + dragScript->origZ - 3.0f});
    }
}

std::vector<engine::Object*> TaskMatchLettersScript::HitsUnderPointer() const
{
    std::vector<engine::Object*> objects;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return objects;
    const engine::Vec3 pointer = InputS::mousePosition();
    for (const engine::RaycastHit& hit :
         physics->RaycastAll(camera->ScreenPointToRay({pointer.x, pointer.y}), 1000.0f))
        if (hit.object) objects.push_back(hit.object);
    return objects;
}

void TaskMatchLettersScript::Press()
{
    engine::Object* hit = nullptr;
    for (engine::Object* object : HitsUnderPointer())
        if (object->Name() == "Sticker")
        {
            hit = object;
            break;
        }
    auto* script = hit ? hit->GetComponent<StickerScript>() : nullptr;
    if (!script) return;
    ClickSounds::Play(ClickSound::ButtonClickDown);
    dragObj = hit;
    dragScript = script;
    script->returning = false;
    script->ResetSize();
    const engine::Vec3 at = hit->LocalPosition();
    hit->SetLocalPosition({at.x, at.y, script->origZ - 2.0f});
    if (engine::Object* blank = script->blankObj.Get()) blank->SetActive(true);
    pickedFromRow = false;
    for (const Row& row : rows)
        if (Held(row) == hit) pickedFromRow = true;
    LetGo(*script);
}

void TaskMatchLettersScript::Release()
{
    if (!dragObj || !dragScript) return;
    StickerScript& sticker = *dragScript;
    dragObj = nullptr;
    dragScript = nullptr;
    for (engine::Object* object : HitsUnderPointer())
    {
        if (object->Name() == "Sticker") ClickSounds::Play(ClickSound::ButtonClickUp);
        if (object->Name() != "Placeholder") continue;
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [object](const Row& row) { return row.placeholder == object; });
        if (found == rows.end()) continue;
        ClickSounds::Play(ClickSound::ButtonClickUp);
        PlaceTo(*found, sticker);
        ClickSounds::Play(ClickSound::Drag);
        CheckAllCorrect(false);
        return;
    }
    // Back in flight; its blank hides once it is home.
    sticker.returning = true;
    ClickSounds::Play(ClickSound::Drag);
    // A sticker taken off its placeholder counts no more.
    if (pickedFromRow) CheckAllCorrect(false);
}

void TaskMatchLettersScript::OnInterruptHelper()
{
    if (!dragObj || !dragScript) return;
    StickerScript& sticker = *dragScript;
    dragObj = nullptr;
    dragScript = nullptr;
    SendHome(sticker);
}

bool TaskMatchLettersScript::CheckAllCorrect(bool isLoad)
{
    int right = 0;
    for (const Row& row : rows)
        if (const engine::Object* held = Held(row);
            held && held->GetComponent<ItemAnim>()->itemId == row.stickerId)
            ++right;
    const bool all = right == static_cast<int>(rows.size());
    SetSelectedAnswCount(right);
    NotifyOnNewAnswerGiven(all, isLoad);
    return all;
}

// ---- the hand ----

bool TaskMatchLettersScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    for (const Row& row : rows)
    {
        if (const engine::Object* held = Held(row);
            held && held->GetComponent<ItemAnim>()->itemId == row.stickerId)
            continue;
        engine::Object* sticker = Sticker(row.stickerId);
        if (!sticker) continue;
        if (!hand) return true;
        const engine::Vec3 move1 = sticker->Position();
        const engine::Vec3 move3{move1.x, move1.y - HandHelper::Size().y / 2.0f, move1.z};
        hand->AnimHelper(move1, row.placeholder->Position(), move3,
                         "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move1(1.0);upfake(0.5);move3(0.2)",
                         true);
        return true;
    }
    if (hand) hand->AnimHelperStop(false);
    return false;
}

// ---- result ----

void TaskMatchLettersScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskMatchResult*>(LessonResult::GetTaskResult(task));
    if (!stored) return;
    for (const MatchResultPart& pair : stored->matches)
    {
        engine::Object* sticker = Sticker(pair.part2Id);
        if (!sticker) continue;
        for (Row& row : rows)
            if (row.stickerId == pair.part1Id) PlaceTo(row, *sticker->GetComponent<StickerScript>());
    }
    CheckAllCorrect(true);
}

void TaskMatchLettersScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskMatchResult>(task->taskId);
    for (const Row& row : rows)
        if (const engine::Object* held = Held(row))
            saved->AddMatch(row.stickerId, u"", held->GetComponent<ItemAnim>()->itemId, u"");
    SaveCurrentResult(std::move(saved));
}

} // namespace pelluvia
