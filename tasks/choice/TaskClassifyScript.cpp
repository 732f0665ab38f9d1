#include "tasks/choice/TaskClassifyScript.h"

#include "tasks/choice/ChoiceSupport.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/choice/PlateRim.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/CurrentTask.h"
#include "content/LessonResult.h"
#include "storage/Storage.h"
#include "storage/TextureUtils.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitTemplates.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/drawing/CellHelper.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace pelluvia
{

namespace
{

int RandomIndex(int count)
{
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(TaskUtils::rnd());
}

// The lesson's colour as it is where it reads on its place; else, opaque, darkened step by step in
// its own hue; a colour that reads nowhere in its hue (grey, or a place too dark) falls back to
// black or white.
engine::Color ReadableShadeOn(const engine::Color& wanted, const engine::Color& place)
{
    constexpr float minContrast = 4.5f;
    if (ColorUtils::ContrastRatio(ColorUtils::Over(wanted, place), place) >= minContrast) return wanted;
    const engine::Vec3 hsv = ColorUtils::ToHsv(wanted);
    if (hsv.y >= 0.2f)
        for (float value = hsv.z; value > 0.2f; value -= 0.05f)
        {
            const engine::Color shade = ColorUtils::FromHsv(hsv.x, hsv.y, value);
            if (ColorUtils::ContrastRatio(shade, place) >= minContrast) return shade;
        }
    return ColorUtils::ReadableOn(wanted, place, minContrast);
}

} // namespace

// ---- creation ----

void TaskClassifyScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void TaskClassifyScript::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

const itemGroup::Items* TaskClassifyScript::FirstItem() const
{
    if (!task) return nullptr;
    for (const itemGroup& group : task->itemGroups)
        if (!group.items.empty()) return &group.items.front();
    return nullptr;
}

void TaskClassifyScript::CreateScreen()
{
    task = dynamic_cast<TaskClassify*>(InitCurrentTask());
    if (!task) return;
    classifyResult = dynamic_cast<TaskClassifyResult*>(LessonResult::GetTaskResult(task));
    distMin = 2.0f * PelluviaController::padding;
    itemSize = engine::Vec2(22.5f, 18.34f) * PelluviaController::padding;
    for (std::size_t at = sTitle.find(u"<br>"); at != std::u16string::npos; at = sTitle.find(u"<br>"))
        sTitle.erase(at, 4);
    // The forward button shows its ring from the start, without a countdown.
    if (!PreviewMode()) TaskScreenEvents::forwardTimerChanged.Raise(-1.0f, false);
    if (!task->hasItemGroups)
    {
        engine::Log::Error(" task.itemGroups is NULL");
        Quit();
        return;
    }
    if (task->itemGroups.empty())
    {
        Dbg::LogWarning("No Item Groups !");
        Quit();
        return;
    }
    std::size_t longest = 0;
    for (std::size_t g = 0; g < task->itemGroups.size(); ++g)
    {
        const itemGroup& group = task->itemGroups[g];
        CAnswer record;
        record.isEmptyGroup = group.items.empty();
        if (!record.isEmptyGroup) validAnswerGroupIdxs.push_back(static_cast<int>(g));
        record.groupBgImagePath = group.imagePath;
        record.groupName = group.title;
        std::size_t length = 0;
        for (const itemGroup::Items& item : group.items)
        {
            record.texts.push_back(item.text);
            record.imagePaths.push_back(item.imagePath.empty() ? std::string()
                                                               : task->RasterPath(item.imagePath));
            record.imageTextures.push_back(nullptr);
            record.answerDoneIdxs.push_back(-1);
            record.bgColors.push_back(ColorUtils::GetColorFromRGBAstr(item.colorBg));
            length += item.text.size();
        }
        if (length > longest)
        {
            longest = length;
            answLengthMaxIdx = static_cast<int>(g);
        }
        answerGroups.push_back(std::move(record));
    }
    if (validAnswerGroupIdxs.empty())
    {
        Dbg::LogWarning("All groups don't have items !");
        Quit();
        return;
    }
    isImageMode = FirstItem() && FirstItem()->text.empty();
    donePanelShowDelayDef = 1.5f;
    isAdditionalBoxColider = task->itemGroups.size() > 1;
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskClassifyScript::SetAreas(std::vector<Task::Area>& areasData)
{
    MergeDefaultWorkAreas(areasData);
    bool found = false;
    for (auto area = areasData.rbegin(); area != areasData.rend() && !found; ++area)
    {
        if (area->name != "work") continue;
        workAreaData = *area;
        found = area->oArea != nullptr;
    }
    if (found)
    {
        workArea = static_cast<engine::Object*>(workAreaData.oArea);
        answerTextColor = workAreaData.itemsFontColor;
        answerBgColor = workAreaData.itemsBgColor;
        answerPlaceholderColor = workAreaData.itemsFontEffectColor;
        answerBgShadowColor = workAreaData.selectedItemsBgColor;
        cardAlignment = workAreaData.itemsAlignment;
        itemsFontColor = workAreaData.itemsFontColor;
        itemsFontEffectColor = workAreaData.itemsFontEffectColor;
        const engine::Vec2 size = workAreaData.itemsSize;
        if (size.x * size.x + size.y * size.y >= 1e-10f)
            itemSize = size * (PelluviaController::ScreenHeight / 100.0f);
        if (workAreaData.itemsGridRows == 0 && workAreaData.itemsGridCols == 0)
            workAreaData.itemsGridRows = task->rows;
        workAreaData.itemsGridCols = task->cols;
        if (workAreaData.itemsGridRows * workAreaData.itemsGridCols !=
            static_cast<int>(task->itemGroups.size()))
        {
            Dbg::LogWarning(
                "The product of the number of rows by the number of grid columns does not correspond to "
                "the number of groups!");
            Quit();
            return;
        }
    }
    LoadTextures();
}

void TaskClassifyScript::LoadTextures()
{
    std::vector<std::string> groupPaths;
    std::vector<int> groupOwners;
    for (std::size_t g = 0; g < answerGroups.size(); ++g)
        if (!answerGroups[g].groupBgImagePath.empty())
        {
            groupPaths.push_back(answerGroups[g].groupBgImagePath);
            groupOwners.push_back(static_cast<int>(g));
        }
    const engine::Handle<TaskClassifyScript> self(this);
    Storage::GetTextures(
        std::move(groupPaths),
        [self, groupOwners](std::vector<std::shared_ptr<engine::Texture>> groupTextures)
        {
            TaskClassifyScript* screen = self.Get();
            if (!screen) return;
            for (std::size_t i = 0; i < groupOwners.size() && i < groupTextures.size(); ++i)
                screen->answerGroups[groupOwners[i]].groupBgImage = groupTextures[i];
            std::vector<std::string> itemPaths;
            std::vector<std::pair<int, int>> itemOwners;
            for (std::size_t g = 0; g < screen->answerGroups.size(); ++g)
                for (std::size_t k = 0; k < screen->answerGroups[g].imagePaths.size(); ++k)
                    if (!screen->answerGroups[g].imagePaths[k].empty())
                    {
                        itemPaths.push_back(screen->answerGroups[g].imagePaths[k]);
                        itemOwners.emplace_back(static_cast<int>(g), static_cast<int>(k));
                    }
            if (itemPaths.empty())
            {
                screen->Build();
                return;
            }
            Storage::GetTextures(
                std::move(itemPaths),
                [self, itemOwners](std::vector<std::shared_ptr<engine::Texture>> itemTextures)
                {
                    TaskClassifyScript* again = self.Get();
                    if (!again) return;
                    for (std::size_t i = 0; i < itemOwners.size() && i < itemTextures.size(); ++i)
                    {
                        // What a missing file gives is narrower than 5 pixels.
                        const auto& texture = itemTextures[i];
                        if (!texture || texture->Width() < 5) continue;
                        again->answerGroups[itemOwners[i].first].imageTextures[itemOwners[i].second] =
                            texture;
                        again->isImageQuestMode = true;
                    }
                    again->Build();
                });
        });
}

void TaskClassifyScript::Build()
{
    if (!task) return;
    if (workArea)
    {
        CreatePlaceholdersGrid();
        QuestHolderCreate();
    }
    LoadResult();
    SetTask();
}

void TaskClassifyScript::MergeDefaultWorkAreas(std::vector<Task::Area>& areasData) const
{
    // The groups use one work area only: with the default areas the lower half of the screen
    // would stay empty under a strip of boxes, and a fifth above the navigation bar under both.
    if (task)
        TaskAreasLayout::MergeDefaultWorkAreasDownTo(task->areas, areasData,
                                                     TaskAreasLayout::StretchFloorY());
}

float TaskClassifyScript::ReserveQuestionRoom(int cols)
{
    // At rest in the middle of the work area the card lay where the places meet: over the
    // pictures of two columns or across two strips. The places make room for it instead: an
    // even number of columns in a wide work area leaves a lane down the middle when the card is
    // narrow enough, otherwise the places give up a band at the top of the work area and the
    // card rests there.
    // A card asked for above or below the work area rests just outside it; with the default
    // areas the title stands right above the work area and the navigation bar right below, and
    // the card lay hidden under them. It takes a band at that side of the work area instead.
    questionBandY.reset();
    auto* box = workArea ? workArea->GetComponent<engine::BoxCollider>() : nullptr;
    const bool upper = task->questionAlignment == engine::Anchor::UpperCenter;
    const bool lower = task->questionAlignment == engine::Anchor::LowerCenter;
    const bool outside = (upper || lower) && TaskAreasLayout::AreDefaults(task->areas);
    if (!box || (task->questionAlignment != engine::Anchor::MiddleCenter && !outside)) return 0.0f;
    const float SH = PelluviaController::ScreenHeight;
    const float cardWidth =
        isImageQuestMode ? 0.25f * SH : bubbleWidthPercent / 100.0f * PelluviaController::ScreenWidth;
    const float lane = cardWidth + 2.0f * distMin;
    // A tall work area has height to spare for a band; a wide one keeps its places tall.
    if (!outside && cols >= 2 && cols % 2 == 0 && lane <= 0.4f * box->size.x && box->size.x >= box->size.y)
        return lane / 2.0f;
    const float band = (isImageQuestMode ? 0.25f : 0.12f) * SH + 2.0f * distMin;
    // A work area too low for a band and its places keeps the card in its middle.
    if (box->size.y < 2.0f * band) return 0.0f;
    const engine::Vec3 at = workArea->LocalPosition();
    questionBandY = lower ? at.y - box->size.y / 2.0f + band / 2.0f : at.y + box->size.y / 2.0f - band / 2.0f;
    workArea->SetLocalPosition({at.x, lower ? at.y + band / 2.0f : at.y - band / 2.0f, at.z});
    box->size.y -= band;
    workAreaData.rect.height = std::max(workAreaData.rect.height - band, 0.0f);
    if (auto* sprite = workArea->GetComponent<engine::SlicedSprite>(); sprite && sprite->scale.y > 0.0f)
        sprite->dimensions.y = std::max(sprite->dimensions.y - band / sprite->scale.y, 0.0f);
    return 0.0f;
}

void TaskClassifyScript::KeepCellsOutOfTheLane(float halfLane)
{
    // The card rests at x = 0; a cell's side towards it moves out to the lane's edge.
    for (engine::Object* cell : oGridCellAreas)
    {
        auto* box = cell->GetComponent<engine::BoxCollider>();
        auto* sprite = cell->GetComponent<engine::SlicedSprite>();
        if (!box || !sprite || sprite->scale.x <= 0.0f) continue;
        const float x = cell->Position().x;
        const float width = box->size.x;
        const float left = x - width / 2.0f;
        const float right = x + width / 2.0f;
        float shift = 0.0f;
        if (x < 0.0f && right > -halfLane) shift = (-halfLane - right) / 2.0f;
        if (x > 0.0f && left < halfLane) shift = (halfLane - left) / 2.0f;
        if (shift == 0.0f || width - 2.0f * std::abs(shift) < 0.5f * width) continue;
        box->size.x = width - 2.0f * std::abs(shift);
        sprite->dimensions.x = box->size.x / sprite->scale.x;
        cell->Translate({shift, 0.0f, 0.0f});
    }
}

void TaskClassifyScript::CreatePlaceholdersGrid()
{
    engine::World& world = GetWorld();
    engine::Object& source = ChoiceTemplates::AnswerPlate(world);
    engine::Object& cellTemplate = world.Instantiate(source, &GetObject());
    TaskUtils::DestroyTrf(&source);
    // The plate's edges are drawn at a quarter of their sprite size; the cells keep their size.
    if (auto* sprite = cellTemplate.GetComponent<engine::SlicedSprite>())
    {
        sprite->scale = engine::Vec2(0.25f);
        sprite->border = engine::Vec4(0.45f);
    }
    if (engine::Object* highlight = cellTemplate.FindChild("highlightSprite"))
        if (auto* sprite = highlight->GetComponent<engine::SlicedSprite>())
            sprite->scale = engine::Vec2(0.25f);
    int rows = workAreaData.itemsGridRows;
    int cols = workAreaData.itemsGridCols;
    if (rows == 0 || cols == 0) rows = cols = 2;
    const float halfLane = ReserveQuestionRoom(cols);
    const float unit = PelluviaController::ScreenHeight / 100.0f;
    engine::Vec2 spacing = workAreaData.itemsSpacing * unit;
    engine::Vec2 padding = workAreaData.itemsPadding * unit;
    bool fitEvenly = false;
    if (glm::dot(spacing, spacing) < 1e-10f && glm::dot(padding, padding) < 1e-10f)
    {
        spacing = padding = engine::Vec2(PelluviaController::padding);
        fitEvenly = true;
    }
    // The places keep three padding units off the window's sides: a work area as wide as the
    // window put their plates edge to edge with it.
    {
        const float W = engine::BoxCollider::SizeXY(workArea).x;
        const float left = workArea->Position().x - W / 2.0f + PelluviaController::ScreenWidth / 2.0f;
        const float right = PelluviaController::ScreenWidth / 2.0f - workArea->Position().x - W / 2.0f;
        padding.x = std::max(padding.x, 3.0f * PelluviaController::padding - std::min(left, right));
    }
    oGridCellAreas =
        TaskUtils::CreateAreasGrid(rows, cols, *workArea, padding, spacing, fitEvenly,
                                   TaskChooseAnswers::ItemType::Rect, TaskUtils::colorZero, &cellTemplate);
    if (halfLane > 0.0f) KeepCellsOutOfTheLane(halfLane);
    // One column: the cells share the height by their item counts. Strip cards stand side by
    // side, so a strip needs the same height whatever its count, and its cell then matches its
    // drop zone, which is an equal share of the work area.
    const bool strips = task->IsScrollMode() && (cols == 1 || oGridCellAreas.size() == 2);
    if (cols == 1 && rows >= 2 && !strips)
    {
        const float H = engine::BoxCollider::SizeXY(workArea).y;
        int total = 0;
        for (const CAnswer& group : answerGroups)
            total += static_cast<int>(group.texts.size());
        float top = H / 2.0f - padding.y;
        for (std::size_t i = 0; i < oGridCellAreas.size() && i < answerGroups.size() && total > 0; ++i)
        {
            engine::Object& cell = *oGridCellAreas[i];
            auto* sprite = cell.GetComponent<engine::SlicedSprite>();
            auto* box = cell.GetComponent<engine::BoxCollider>();
            if (!sprite) continue;
            sprite->dimensions.y = sprite->dimensions.y * static_cast<float>(answerGroups[i].texts.size()) *
                                   static_cast<float>(rows) / static_cast<float>(total);
            const float height = sprite->dimensions.y * sprite->scale.y;
            if (box) box->size.y = height;
            const engine::Vec3 at = cell.LocalPosition();
            cell.SetLocalPosition({at.x, top - height / 2.0f, at.z});
            top -= height + spacing.y;
        }
    }
    for (std::size_t i = 0; i < oGridCellAreas.size() && i < answerGroups.size(); ++i)
    {
        engine::Object& cell = *oGridCellAreas[i];
        TaskUtils::DestroyTrf(cell.FindChild("highlightSprite"));
        const auto& picture = answerGroups[i].groupBgImage;
        if (!picture || picture->Height() <= 0) continue;
        // The picture keeps a padding unit off the cell's sides and floor: a drawing that reaches
        // its own edges (a whale's tail) read as cut off by the cell's.
        const engine::Vec2 cellSize = engine::BoxCollider::SizeXY(&cell);
        const float inset = PelluviaController::padding;
        const engine::Vec2 size{std::max(cellSize.x - 2.0f * inset, 0.5f * cellSize.x),
                                std::max(cellSize.y - 2.0f * inset, 0.5f * cellSize.y)};
        float width = static_cast<float>(picture->Width()) * size.y / static_cast<float>(picture->Height());
        float height = size.y;
        std::shared_ptr<engine::Texture> shown = picture;
        if (task->cropCellBgImage && cols >= 2 && width > size.x)
        {
            // The middle of a wide picture, so that it is not squeezed into the cell.
            if (auto cropped = TextureUtils::CropTexture(*picture, size)) shown = std::move(cropped);
            width = size.x;
        }
        else if (width > size.x)
        {
            // Uncropped, a picture wider than its cell would spread over the neighbouring
            // groups: it shrinks to the cell's width, keeping its shape, above the cell's floor.
            height *= size.x / width;
            width = size.x;
        }
        if (engine::Object* quad = TaskUtils::CreateSpriteQuad(shown, {width, height}))
        {
            answerGroups[i].groupBgSize = {width, height};
            quad->SetName("backgroundImage");
            quad->SetParent(&cell, false);
            // In front of the cell's plate (its place colour), behind its name and bubble: behind
            // the plate the picture showed through it as through a veil.
            quad->SetLocalPosition({0.0f, height / 2.0f - cellSize.y / 2.0f + inset, -0.05f});
        }
    }
    if (strips)
    {
        FitItemSizeToCells();
        CreateStrips(cols);
    }
    TaskUtils::DestroyTrf(&cellTemplate);
    AddItemsToPlaceholders();
}

void TaskClassifyScript::FitItemSizeToCells()
{
    // A card larger than its cell would cover the strips beside it and the title above: the
    // cards shrink, keeping their shape, to the smallest cell less a padding unit (the room of
    // the card's shadow).
    if (itemSize.x <= 0.0f || itemSize.y <= 0.0f) return;
    const float p = PelluviaController::padding;
    float scale = 1.0f;
    for (const engine::Object* cell : oGridCellAreas)
    {
        const engine::Vec2 size = engine::BoxCollider::SizeXY(cell);
        if (size.x <= p || size.y <= p) continue;
        scale = std::min({scale, (size.x - p) / itemSize.x, (size.y - p) / itemSize.y});
    }
    itemSize *= scale;
}

void TaskClassifyScript::CreateStrips(int cols)
{
    const float p = PelluviaController::padding;
    for (engine::Object* cell : oGridCellAreas)
    {
        const engine::Vec2 size = engine::BoxCollider::SizeXY(cell);
        const int row = cardAlignment / 3;
        float y = row == 0   ? itemSize.y / 2.0f - size.y / 2.0f
                  : row == 2 ? size.y / 2.0f - itemSize.y / 2.0f
                             : 0.0f;
        y += task->answerOffset.y * workAreaData.rect.height / 100.0f;
        engine::Object& strip = GetWorld().CreateObject("ScrollItems", cell);
        strip.SetLocalPosition({0.0f, y, -1.0f});
        auto& helper = strip.AddComponent<ScrollingHelper>();
        // Side by side in two columns the strips run downwards; alone in a row they run across
        // the whole screen.
        if (cols == 2)
            helper.SetScrollController(DirectionMode::Vertical, size, true, false);
        else
            helper.SetScrollController(DirectionMode::Horizontal,
                                       {PelluviaController::ScreenWidth, itemSize.y + 4.0f * p}, false,
                                       false);
        helper.SetDoCheckIsScrollArea(false);
        scrollHelpers.push_back(&helper);
    }
}

engine::Color TaskClassifyScript::PlaceholderColor(int i) const
{
    if (!ColorUtils::IsClear(answerPlaceholderColor)) return answerPlaceholderColor;
    const CAnswer& group = answerGroups[i];
    if (group.isEmptyGroup || group.bgColors.empty()) return TaskUtils::colorZero;
    // A group without a colour of its own still shows its place: a pale blue that stands out
    // from white and light backgrounds, under dark text.
    return ColorUtils::IsClear(group.bgColors.front()) ? engine::Color(0.84f, 0.91f, 0.98f, 0.92f)
                                                       : group.bgColors.front();
}

engine::Object* TaskClassifyScript::CreatePlaceholderBubble(int i)
{
    engine::Object& cell = *oGridCellAreas[i];
    const float p = PelluviaController::padding;
    // The bubble only lists the answers: the cell's plate already shows the place in its
    // colour, and a bubble of that colour on it drew only its faint rim, an empty picture frame.
    engine::Object* bubble = TaskUtils::CreateBubble(
        "", engine::BoxCollider::SizeXY(&cell) * 0.9f, "BubblePlaceholder_" + std::to_string(i), &cell, -5.0f,
        false, 0.0f, 0.0f, {p, p, p, p}, "", TaskUtils::colorZero, itemsFontColor, itemsFontEffectColor,
        false, static_cast<int>(TaskUtils::Anchor::UpperCenter));
    // The answers listed in the bubble stand a unit behind it: the bubble stands in front of the
    // group picture by more than that.
    if (bubble)
    {
        const engine::Vec3 at = bubble->LocalPosition();
        bubble->SetLocalPosition({at.x, at.y, std::min(at.z, -2.0f)});
    }
    return bubble;
}

void TaskClassifyScript::AddItemsToPlaceholders()
{
    int smallestName = 1000;
    const std::size_t count = std::min(oGridCellAreas.size(), answerGroups.size());
    autoShiftQuestPosY = 0.0f;
    for (std::size_t n = 0; n < count; ++n)
    {
        const int i = static_cast<int>(n);
        engine::Object& cell = *oGridCellAreas[n];
        cell.SetTag("ltrspr");
        cell.SetName(std::to_string(i) + "_placeholder");
        if (auto* sprite = cell.GetComponent<engine::SlicedSprite>()) sprite->color = PlaceholderColor(i);
        // A pale group place on the lesson's pale sky read as a faint patch, not a column.
        if (PlaceholderColor(i).a > 0.0f) PlateRim::Add(cell);
        if (isAdditionalBoxColider) AddDropZone(i);
        answerGroups[n].contentSize = engine::Vec2(0.0f);
        answerGroups[n].currentCountItemsInGroup = 0;
        engine::Object* itemsParent = &cell;
        if (task->IsScrollMode() && n < scrollHelpers.size())
        {
            itemsParent = scrollHelpers[n]->ContentObject();
            engine::Color faint = answerBgColor;
            faint.a *= 0.3f;
            // The empty place spans its strip: a card-sized place alone in a strip as wide as the
            // screen read as a stray card, not as where the group's cards go.
            const engine::Vec2 placeSize{std::max(itemSize.x, engine::BoxCollider::SizeXY(&cell).x -
                                                                  2.0f * PelluviaController::padding),
                                         itemSize.y};
            if (itemsParent)
                if (engine::Object* placeholder = CreateTextCard(
                        itemsParent, engine::Vec2(0.0f), placeSize, u"",
                        answerGroups[n].groupBgImage ? u"" : std::u16string_view(answerGroups[n].groupName),
                        ColorUtils::IsClear(answerPlaceholderColor) ? faint : answerPlaceholderColor))
                    placeholder->SetName("cardPlaceholder");
        }
        if (isImageMode || task->IsScrollMode())
        {
            if (itemsParent)
                itemsParent->AddComponent<CellHelper>().SetCellSize(engine::BoxCollider::SizeXY(&cell));
        }
        else
        {
            CreatePlaceholderBubble(i);
        }
        // Text strips name their group on their cards.
        if ((!task->IsScrollMode() || isImageMode) && !answerGroups[n].groupName.empty())
            smallestName = std::min(smallestName, CreateGroupName(i));
        if (ItemAnim* anim = cell.GetComponent<ItemAnim>()) anim->idMark = i;
    }
    KeepNamesClearOfPictures();
    if (smallestName <= 999)
        for (engine::Object* cell : oGridCellAreas)
            if (engine::Object* name = cell->FindChild("GroupName"))
                if (IPelText* text = name->GetComponent<IPelText>())
                    text->FontSize(static_cast<float>(smallestName));
    if (!isImageMode && !task->IsScrollMode()) minFontSizeAnswer = classifyResult ? 50 : GetMinFontSize();
}

void TaskClassifyScript::AddDropZone(int i)
{
    engine::Object& cell = *oGridCellAreas[i];
    if (auto* own = cell.GetComponent<engine::BoxCollider>()) own->SetEnabled(false);
    engine::Object& zone = GetWorld().CreateObject("adCollider", &cell);
    auto& box = zone.AddComponent<engine::BoxCollider>();
    const float W = workAreaData.rect.width;
    const float H = workAreaData.rect.height;
    const float d = distMin;
    const int R = workAreaData.itemsGridRows;
    const int C = workAreaData.itemsGridCols;
    const engine::Vec3 c = cell.LocalPosition();
    const engine::Vec3 w = workArea->LocalPosition();
    const float SW = PelluviaController::ScreenWidth;
    const float SH = PelluviaController::ScreenHeight;
    engine::Vec2 size{W / 2.0f - d, H / 2.0f - d};
    engine::Vec2 centre{0.0f, 0.0f};
    if ((R == 3 || R == 4) && C == 1)
    {
        size = {SW, H / static_cast<float>(R) - 2.0f * d};
        centre = {c.x + w.x,
                  H / 2.0f - d - size.y / 2.0f - (size.y + 2.0f * d) * static_cast<float>(i) - c.y};
        autoShiftQuestPosY = H / 2.0f - size.y - 2.0f * d;
    }
    else if (R == 2 && C == 2)
    {
        centre = {(i == 0 || i == 2) ? -W / 4.0f - c.x - d : W / 4.0f - c.x + d,
                  (i == 0 || i == 1) ? H / 4.0f - c.y + d : -H / 4.0f - c.y - d};
    }
    else if (R == 2 && C == 1)
    {
        size = {SW, H / 2.0f - d};
        centre = {c.x + w.x, i == 0 ? H / 4.0f - c.y + d : -H / 4.0f - c.y - d};
    }
    else if (R == 1 && C == 2)
    {
        size = {W / 2.0f - d, SH};
        centre = {i == 0 ? -W / 4.0f - c.x - d : W / 4.0f - c.x + d, -(c.y + w.y)};
    }
    box.size = {size.x, size.y, 1.0f};
    box.center = {centre.x, centre.y, 0.0f};
}

float TaskClassifyScript::NameWidth(float cellWidth)
{
    return std::max(0.99f * cellWidth - 4.0f * PelluviaController::padding, 0.5f * cellWidth);
}

int TaskClassifyScript::CreateGroupName(int i)
{
    engine::Object& cell = *oGridCellAreas[i];
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell);
    IPelText* text = UTextCreate::CreateUiTextGO(&cell, "GroupName", true);
    if (!text) return 1000;
    const float p = PelluviaController::padding;
    const engine::Vec2 container{NameWidth(size.x), 5.0f * p};
    text->SetTextContainerSize(container);
    // The question card stands in the middle of the screen: a name keeps to its cell's outer
    // side, so the left column's names go to the left.
    int alignment = cell.Position().x < -0.5f ? static_cast<int>(TaskUtils::Anchor::MiddleLeft)
                                              : static_cast<int>(TaskUtils::Anchor::MiddleRight);
    float baseY = 0.0f;
    if (isImageMode || task->IsScrollMode())
    {
        const int anchor = static_cast<int>(task->groupNameAlignment);
        const int column = anchor % 3;
        const int row = anchor / 3;
        alignment = column == 0   ? static_cast<int>(TaskUtils::Anchor::MiddleLeft)
                    : column == 1 ? static_cast<int>(TaskUtils::Anchor::MiddleCenter)
                                  : static_cast<int>(TaskUtils::Anchor::MiddleRight);
        baseY = row == 0   ? -(size.y / 2.0f + container.y / 2.0f)
                : row == 2 ? size.y / 2.0f + container.y / 2.0f
                           : 0.0f;
    }
    text->SetAlignment(alignment);
    // The lesson's size is the largest the name fits at; a name that does not fit even at the
    // smallest readable size takes more lines rather than shrinking further.
    const float largest = std::max(static_cast<float>(task->groupNameFontSize), minGroupNameFontSize);
    if (largest > minGroupNameFontSize)
        text->FontSize(largest, minGroupNameFontSize);
    else
        text->FontSize(largest);
    const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const engine::Color colour =
        ColorUtils::IsClear(task->groupNameFontColor) ? black : task->groupNameFontColor;
    // The name stands on its place beside the group's picture in both modes: a lesson's colour
    // too faint there keeps its hue and deepens until it reads.
    text->SetColor(ReadableShadeOn(colour, PlaceholderColor(i)));
    text->SetText(std::u16string_view(answerGroups[i].groupName));
    float x = 0.0f;
    if (!isImageMode && !task->IsScrollMode()) x = CentreNameBesidePicture(i, *text);
    if (const float needed = text->PreferredHeight(); needed > container.y)
        text->SetTextContainerSize({text->TextContainerSize().x, needed});
    // On a text place the name lies within the place's answer bubble, which is drawn in the
    // place's own colour: behind it the name was veiled to a ghost. It stands in front.
    float z = -0.1f;
    if (const engine::Object* bubble = cell.FindChild("BubblePlaceholder_" + std::to_string(i)))
        z = std::min(z, bubble->LocalPosition().z - 1.0f);
    if (auto* component = dynamic_cast<engine::Component*>(text))
    {
        engine::Object& name = component->GetObject();
        name.SetLocalPosition({x, baseY + task->groupNameOffset * container.y / 100.0f, z});
    }
    return static_cast<int>(text->GetFontSize());
}

float TaskClassifyScript::CentreNameBesidePicture(int i, IPelText& text)
{
    const engine::Vec2 shown = answerGroups[i].groupBgSize;
    if (!oGridCellAreas[i]->FindChild("backgroundImage") || shown.x <= 0.0f) return 0.0f;
    const float p = PelluviaController::padding;
    const float half = engine::BoxCollider::SizeXY(oGridCellAreas[i]).x / 2.0f;
    // The band between the place's outer side and its picture, a padding clear of the picture
    // and three of the side, so the name neither touches the plate's rim nor the picture.
    const float inner = shown.x / 2.0f + p;
    const float outer = half - 3.0f * p;
    const float width = outer - inner;
    if (width < std::min(text.PreferredWidth(), 0.25f * half)) return 0.0f;
    const float sign = text.Alignment() == static_cast<int>(TaskUtils::Anchor::MiddleLeft) ? -1.0f : 1.0f;
    text.SetTextContainerSize({width, text.TextContainerSize().y});
    text.SetAlignment(static_cast<int>(TaskUtils::Anchor::MiddleCenter));
    return sign * (inner + outer) / 2.0f;
}

bool TaskClassifyScript::NameCoversPicture(int i, const engine::Object& name, IPelText& text) const
{
    const engine::Object& cell = *oGridCellAreas[i];
    const engine::Vec2 shown = answerGroups[i].groupBgSize;
    if (!cell.FindChild("backgroundImage") || shown.x <= 0.0f || shown.y <= 0.0f) return false;
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell);
    const engine::Vec2 box = text.TextContainerSize();
    const float width = std::min(text.PreferredWidth(), box.x);
    const int alignment = text.Alignment();
    const float left = name.LocalPosition().x +
                       (alignment == static_cast<int>(TaskUtils::Anchor::MiddleLeft)    ? -box.x / 2.0f
                        : alignment == static_cast<int>(TaskUtils::Anchor::MiddleRight) ? box.x / 2.0f - width
                                                                                        : -width / 2.0f);
    const float y = name.LocalPosition().y;
    const float floor = -size.y / 2.0f + PelluviaController::padding;
    const bool across = left < shown.x / 2.0f && left + width > -shown.x / 2.0f;
    const bool within = y - box.y / 2.0f < floor + shown.y && y + box.y / 2.0f > floor;
    return across && within;
}

void TaskClassifyScript::MoveNameIntoBand(int i, engine::Object& name, IPelText& text)
{
    engine::Object& cell = *oGridCellAreas[i];
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell);
    const float band = text.TextContainerSize().y + PelluviaController::padding;
    if (size.y <= 2.0f * band) return;
    // A picture reaching into the band shrinks to the height left, still standing where it stood.
    const engine::Vec2 shown = answerGroups[i].groupBgSize;
    if (engine::Object* picture = cell.FindChild("backgroundImage"); picture && shown.y > 0.0f)
    {
        const float floor = -size.y / 2.0f + PelluviaController::padding;
        const float scale = std::min(1.0f, (size.y / 2.0f - band - floor) / shown.y);
        const engine::Vec3 z = picture->LocalPosition();
        picture->SetLocalScale({scale, scale, 1.0f});
        picture->SetLocalPosition({z.x, floor + shown.y * scale / 2.0f, z.z});
        answerGroups[i].groupBgSize = shown * scale;
    }
    text.SetTextContainerSize({NameWidth(size.x), text.TextContainerSize().y});
    text.SetAlignment(static_cast<int>(TaskUtils::Anchor::MiddleCenter));
    name.SetLocalPosition({0.0f, size.y / 2.0f - band / 2.0f, name.LocalPosition().z});
}

void TaskClassifyScript::KeepNamesClearOfPictures()
{
    // A name written over its group's picture (a picture cropped to fill a narrow cell) could
    // not be read against it: it moves to a band along its cell's top. The other names of the
    // screen go with it, so that all stand at one height.
    std::vector<std::pair<engine::Object*, IPelText*>> names(oGridCellAreas.size(), {nullptr, nullptr});
    bool covered = false;
    for (std::size_t n = 0; n < oGridCellAreas.size() && n < answerGroups.size(); ++n)
        if (engine::Object* name = oGridCellAreas[n]->FindChild("GroupName"))
            if (IPelText* text = name->GetComponent<IPelText>())
            {
                names[n] = {name, text};
                covered = covered || NameCoversPicture(static_cast<int>(n), *name, *text);
            }
    if (!covered && !TextPlacesTakeHeadings(names)) return;
    for (std::size_t n = 0; n < names.size(); ++n)
        if (names[n].first) MoveNameIntoBand(static_cast<int>(n), *names[n].first, *names[n].second);
}

bool TaskClassifyScript::TextPlacesTakeHeadings(
    const std::vector<std::pair<engine::Object*, IPelText*>>& names) const
{
    // A name across the middle of a tall text place stood against the screen's edge with the
    // place empty around it; there it heads the place. A short place keeps its name at its side,
    // since a band along its top would leave the answers too little room.
    if (isImageMode || task->IsScrollMode()) return false;
    bool any = false;
    for (std::size_t n = 0; n < names.size() && n < oGridCellAreas.size(); ++n)
    {
        if (!names[n].second) continue;
        const float band = names[n].second->TextContainerSize().y + PelluviaController::padding;
        if (engine::BoxCollider::SizeXY(oGridCellAreas[n]).y < headingBandsPerPlace * band) return false;
        any = true;
    }
    return any;
}

int TaskClassifyScript::GetMinFontSize()
{
    if (answLengthMaxIdx < 0 || static_cast<std::size_t>(answLengthMaxIdx) >= oGridCellAreas.size())
        return -1;
    engine::Object& cell = *oGridCellAreas[answLengthMaxIdx];
    engine::Object* bubbleObject = cell.FindChild("BubblePlaceholder_" + std::to_string(answLengthMaxIdx));
    auto* bubble = bubbleObject ? bubbleObject->GetComponentInChildren<BubbleUI_Script>() : nullptr;
    if (!bubble) return -1;
    // Measured with what the group holds now; the bubbles shrink as answers come in.
    bubble->BubbleAnswersUpdate(GetAnswTexts(answLengthMaxIdx),
                                PlaceAnswersBubble(answLengthMaxIdx, *bubbleObject));
    const int size = bubble->GetFontSize();
    GetWorld().DestroyImmediate(*bubbleObject);
    CreatePlaceholderBubble(answLengthMaxIdx);
    return size;
}

void TaskClassifyScript::QuestHolderCreate()
{
    rectQuestArea = {};
    const engine::Color bubbleColor = CardColor();
    const float SH = PelluviaController::ScreenHeight;
    const float SW = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    if (isImageQuestMode)
    {
        engine::Object& source = ToolkitTemplates::AnswerCell(GetWorld());
        engine::Rect rect{};
        trQuestArea =
            TaskUtils::CreateArea(source, "questArea", workArea, SH * 0.06f, 12.0f, bubbleWidthPercent, rect,
                                  engine::Vec3(0.0f), engine::Vec3(0.0f), TaskUtils::colorZero);
        TaskUtils::DestroyTrf(&source);
        if (trQuestArea)
            if (auto* sprite = trQuestArea->GetComponent<engine::SlicedSprite>())
                sprite->anchor = engine::Anchor::MiddleCenter;
    }
    else
    {
        trQuestArea = TaskUtils::CreateAreaUI("questArea", workArea, SH * 0.06f, 12.0f, bubbleWidthPercent,
                                              rectQuestArea, -55.0f, false);
        if (trQuestArea)
            TaskUtils::CreateBubble(
                "", {rectQuestArea.width, rectQuestArea.height}, "BubbleQuest", trQuestArea, -55.0f, false,
                0.0f, 0.0f, {p, p, p, p}, "Textures/white_bubble", bubbleColor, itemsFontColor,
                itemsFontEffectColor, false, static_cast<int>(TaskUtils::Anchor::MiddleCenter));
    }
    if (!trQuestArea) return;
    if (!trQuestArea->GetComponent<ItemAnim>()) trQuestArea->AddComponent<ItemAnim>();
    const float Hw = engine::BoxCollider::SizeXY(workArea).y;
    const float Hq = rectQuestArea.height;
    const float base = questionBandY ? *questionBandY : autoShiftQuestPosY + workArea->LocalPosition().y;
    float y = base + Hw * task->questionOffset.y / 100.0f;
    if (!questionBandY && task->questionAlignment == engine::Anchor::UpperCenter)
        y += distMin + Hw / 2.0f + Hq / 2.0f;
    if (!questionBandY && task->questionAlignment == engine::Anchor::LowerCenter)
        y -= Hw / 2.0f + Hq / 2.0f + distMin;
    QuestionStartPosition = {-SW, y, -55.0f};
    QuestionCentrePosition = {0.0f, y, -55.0f};
    trQuestArea->SetTag("item");
    trQuestArea->SetPosition(QuestionStartPosition);
}

engine::Color TaskClassifyScript::CardColor() const
{
    engine::Color colour = answerBgColor;
    if (ColorUtils::IsClear(colour))
        if (const itemGroup::Items* first = FirstItem())
            colour = ColorUtils::GetColorFromRGBAstr(first->colorBg);
    // Without any colour in the task the question still stands on a bubble.
    if (ColorUtils::IsClear(colour)) colour = {1.0f, 1.0f, 1.0f, 1.0f};
    return colour;
}

engine::Object* TaskClassifyScript::CreateSprObj(int group, int item) const
{
    const CAnswer& record = answerGroups[group];
    const auto& texture = record.imageTextures[item];
    const float n = static_cast<float>(std::max<std::size_t>(1, record.texts.size()));
    const float h = itemSize.y / n;
    const float w = texture && texture->Height() > 0
                        ? h * static_cast<float>(texture->Width()) / static_cast<float>(texture->Height())
                        : h;
    return TaskUtils::CreateSpriteQuadRounded(texture, {w, h}, nullptr, {}, 0.1f);
}

void TaskClassifyScript::QuestHolderUpdate(const std::u16string& text, int group, int item)
{
    ItemAnim* anim = trQuestArea ? trQuestArea->GetComponent<ItemAnim>() : nullptr;
    if (!anim) return;
    anim->idMark = group;
    anim->itemId = item;
    anim->text = text;
    if (!isImageQuestMode)
    {
        if (auto* bubble = trQuestArea->GetComponentInChildren<BubbleUI_Script>())
            bubble->BubbleUpdateFitText(text, {rectQuestArea.width, rectQuestArea.height});
        return;
    }
    const float side = 0.25f * PelluviaController::ScreenHeight;
    TaskUtils::DestroyTrf(sprObj);
    sprObj = nullptr;
    if (answerGroups[group].imageTextures[item])
    {
        sprObj = TaskUtils::CreateSpriteQuadRounded(answerGroups[group].imageTextures[item], {side, side},
                                                    nullptr, {}, 0.1f);
        if (sprObj)
        {
            sprObj->SetParent(trQuestArea, false);
            sprObj->SetLocalPosition({0.0f, 0.0f, -1.0f});
        }
    }
    // An item without a picture of its own, among items with pictures, showed an empty card: it
    // shows its text on a plate of the card's size instead.
    const bool pictured = sprObj != nullptr;
    const engine::Color plate = CardColor();
    IPelText* caption = IPelText::Of(trQuestArea->FindChild("questText"));
    if (!pictured && !caption) caption = UTextCreate::CreateUiTextGO(trQuestArea, "questText", true);
    if (caption)
    {
        const float p = PelluviaController::padding;
        // A tenth of the card on each side: a word fitted to the card less a padding unit ran
        // from its edge to its edge.
        const float margin = std::max(p, 0.1f * side);
        caption->SetTextContainerSize({side - 2.0f * margin, side - 2.0f * margin});
        caption->SetAlignment(static_cast<int>(TaskUtils::Anchor::MiddleCenter));
        caption->FontSize(48.0f, 20.0f);
        const engine::Color dark{0.2f, 0.2f, 0.2f, 1.0f};
        caption->SetColor(
            ColorUtils::ReadableOn(ColorUtils::IsClear(itemsFontColor) ? dark : itemsFontColor, plate));
        caption->SetText(pictured ? std::u16string_view() : std::u16string_view(text));
        caption->Object().SetLocalPosition({0.0f, 0.0f, -1.0f});
    }
    if (auto* sprite = trQuestArea->GetComponent<engine::SlicedSprite>())
    {
        sprite->dimensions = {side, side};
        sprite->color = pictured ? engine::Color{1.0f, 1.0f, 1.0f, 0.0f} : plate;
    }
    if (auto* box = trQuestArea->GetComponent<engine::BoxCollider>()) box->size = {side, side, box->size.z};
}

// ---- questions ----

void TaskClassifyScript::RunAnimOnStart()
{
    if (!trQuestArea)
    {
        OnEndAnimOfStart();
        return;
    }
    ShowNewQuestionCo = StartRoutine(ShowNewQuestion(0.8f));
}

engine::Routine TaskClassifyScript::ShowNewQuestion(float delay)
{
    if (validAnswerGroupIdxs.empty()) co_return;
    std::vector<bool> examined(answerGroups.size(), false);
    answGroupIdx = answItemIdx = -1;
    std::u16string q;
    const bool ordered = task->inOrderMode;
    const auto advance = [this]
    {
        const auto at = std::find(validAnswerGroupIdxs.begin(), validAnswerGroupIdxs.end(), groupIdx);
        groupIdx = at == validAnswerGroupIdxs.end() || at + 1 == validAnswerGroupIdxs.end()
                       ? validAnswerGroupIdxs.front()
                       : *(at + 1);
    };
    if (ordered && groupIdx == -1)
        groupIdx = validAnswerGroupIdxs[RandomIndex(static_cast<int>(validAnswerGroupIdxs.size()))];
    for (;;)
    {
        const int g = ordered
                          ? groupIdx
                          : validAnswerGroupIdxs[RandomIndex(static_cast<int>(validAnswerGroupIdxs.size()))];
        if (g >= 0 && static_cast<std::size_t>(g) < examined.size() && !examined[g])
        {
            std::vector<int> order(answerGroups[g].texts.size());
            std::iota(order.begin(), order.end(), 0);
            if (!ordered && task->IsScrollMode()) TaskUtils::ShuffleArray(order);
            for (const int k : order)
                if (answerGroups[g].answerDoneIdxs[k] == -1)
                {
                    q = answerGroups[g].texts[k];
                    answGroupIdx = g;
                    answItemIdx = k;
                    advance();
                    break;
                }
            if (!q.empty()) break;
            examined[g] = true;
        }
        bool all = true;
        for (const int valid : validAnswerGroupIdxs)
            all = all && examined[valid];
        advance();
        if (all) break;
    }
    if (answItemIdx == -1)
    {
        TaskUtils::DestroyTrf(trQuestArea);
        trQuestArea = nullptr;
        co_return;
    }
    QuestHolderUpdate(q, answGroupIdx, answItemIdx);
    co_await engine::WaitSeconds(delay);
    if (!trQuestArea) co_return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    const int tilt = std::uniform_int_distribution<int>(-9, 9)(TaskUtils::rnd());
    trQuestArea->SetLocalEulerAngles({0.0f, 0.0f, 10.0f * static_cast<float>(tilt)});
    tweens.LocalRotate(*trQuestArea, engine::Vec3(0.0f), 0.4f);
    tweens.Move(*trQuestArea, QuestionCentrePosition, 0.4f);
    ChoiceSupport::PlayOnce(&AudioSoundControl::dragSound);
    co_await engine::WaitSeconds(0.4f);
    OnEndAnimOfStart();
}

// ---- per frame ----

void TaskClassifyScript::Update()
{
    if (IsPaused() || !IsLoaded()) return;
    // A touch anywhere scrolls the strips, so they rest while the card is held.
    if (task->IsScrollMode() && !dragObj)
        for (ScrollingHelper* strip : scrollHelpers)
            strip->UpdateScrolling();
    if (CurrStatusFromResult() == TaskResult::Status::Done) return;
    UpdateHelper(dragObj == nullptr);
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (InputS::GetMouseButtonDown(0) && !dragObj && camera && physics && !ShowNewQuestionCo.IsRunning())
    {
        const auto hit = physics->Raycast(camera->ScreenPointToRay({posMouse.x, posMouse.y}),
                                          PelluviaController::RayDistance);
        engine::Object* object = hit ? hit->object : nullptr;
        // A press on the card's bubble or picture is a press on the card.
        while (object && object != trQuestArea && !object->CompareTag("item"))
            object = object->Parent();
        // An accepted card flies to its place before the next question: taken again on the way
        // it would be placed twice.
        if (object && object->CompareTag("item") && !IsPlaced(object->GetComponent<ItemAnim>()))
        {
            GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*object);
            dragObj = object;
            dragObjScrt = object->GetComponent<ItemAnim>();
            const engine::Vec3 at = object->Position();
            dragPosZ = at.z - 10.0f;
            object->SetPosition({at.x, at.y, dragPosZ});
            if (dragObjScrt)
            {
                dragObjScrt->ScaleObjDefaultTo(1.3f, 3);
                dragObjScrt->isSelected = false;
            }
            ChoiceSupport::PlayOnce(&AudioSoundControl::buttonClickDown);
            dragShift = posDrag - engine::Vec3(at.x, at.y, dragPosZ);
        }
    }
    else if (InputS::GetMouseButtonUp(0) && dragObj)
    {
        Drop();
    }
    if (!dragObj) return;
    dragObj->SetPosition({posDrag.x - dragShift.x, posDrag.y - dragShift.y, dragPosZ});
    if (!physics || !dragObjScrt) return;
    const engine::Vec3 at = dragObj->Position();
    const auto over =
        physics->Raycast({{at.x, at.y, at.z + 2.0f}, {0.0f, 0.0f, 1.0f}}, PelluviaController::RayDistance);
    const bool onPlaceholder = over && over->object && over->object->CompareTag("ltrspr");
    if (onPlaceholder && !dragObjScrt->isSelected)
    {
        dragObjScrt->ScaleObjToDefault(3);
        dragObjScrt->isSelected = true;
    }
    else if (!onPlaceholder && dragObjScrt->isSelected)
    {
        dragObjScrt->ScaleObjDefaultTo(1.3f, 3);
        dragObjScrt->isSelected = false;
    }
}

bool TaskClassifyScript::IsPlaced(const ItemAnim* card) const
{
    if (!card || card->idMark < 0 || static_cast<std::size_t>(card->idMark) >= answerGroups.size())
        return false;
    const std::vector<int>& done = answerGroups[card->idMark].answerDoneIdxs;
    return card->itemId >= 0 && static_cast<std::size_t>(card->itemId) < done.size() &&
           done[card->itemId] >= 0;
}

engine::Object* TaskClassifyScript::DropTarget() const
{
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!physics || !dragObj) return nullptr;
    const engine::Vec3 at = dragObj->Position();
    for (const engine::RaycastHit& hit : physics->RaycastAll({{at.x, at.y, at.z + 2.0f}, {0.0f, 0.0f, 1.0f}},
                                                             PelluviaController::RayDistance))
    {
        if (!hit.object) continue;
        if (hit.object->CompareTag("ltrspr")) return hit.object;
        if (hit.object->Name() == "adCollider") return hit.object->Parent();
    }
    return nullptr;
}

void TaskClassifyScript::Drop()
{
    engine::Object* card = dragObj;
    ItemAnim* cardAnim = dragObjScrt;
    dragObj = nullptr;
    dragObjScrt = nullptr;
    dragObj = card;
    engine::Object* target = DropTarget();
    dragObj = nullptr;
    const ItemAnim* placeholder = target ? target->GetComponent<ItemAnim>() : nullptr;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    const int g = cardAnim ? cardAnim->idMark : -1;
    const int k = cardAnim ? cardAnim->itemId : -1;
    const bool valid = g >= 0 && static_cast<std::size_t>(g) < answerGroups.size() && k >= 0 &&
                       static_cast<std::size_t>(k) < answerGroups[g].answerDoneIdxs.size();
    if (!placeholder || !cardAnim || placeholder->idMark != cardAnim->idMark || !valid)
    {
        tweens.Move(*card, QuestionCentrePosition, 0.3f);
        if (cardAnim) cardAnim->ScaleObjToDefault(3);
        ChoiceSupport::PlayOnce(&AudioSoundControl::failureClip);
        return;
    }
    answerGroups[g].answerDoneIdxs[k] = k;
    PlaceInGroup(g, k);
    if (sprObj && (!isImageMode || !scrollHelpers.empty()))
    {
        engine::Object* picture = sprObj;
        sprObj = nullptr;
        picture->SetParent(oGridCellAreas[g], true);
        picture->SetLocalPosition({0.0f, 0.0f, -1.0f});
        tweens.Scale(*picture, 0.1f, 0.2f)
            .OnComplete([handle = engine::Handle<engine::Object>(picture)]
                        { TaskUtils::DestroyTrf(handle.Get()); });
    }
    const engine::Handle<TaskClassifyScript> self(this);
    tweens.Move(*card, target->Position(), 0.2f)
        .OnComplete(
            [self]
            {
                TaskClassifyScript* screen = self.Get();
                if (!screen || !screen->trQuestArea) return;
                screen->trQuestArea->SetPosition(screen->QuestionStartPosition);
                screen->ShowNewQuestionCo = screen->StartRoutine(screen->ShowNewQuestion(0.5f));
            });
    cardAnim->ScaleObjToDefault(3);
    ChoiceSupport::PlayOnce(&AudioSoundControl::successClip);
    StopHintHelper();
    const bool all = SetEqualFontSizeOnFinished();
    showDonePanelDelayedForOldNav = true;
    NotifyOnNewAnswerGiven(all, false);
}

void TaskClassifyScript::PlaceInGroup(int g, int k)
{
    if (static_cast<std::size_t>(g) >= oGridCellAreas.size()) return;
    engine::Object& cell = *oGridCellAreas[g];
    if (isImageMode && !scrollHelpers.empty())
    {
        AddSpriteToScroller(g, k, true);
        return;
    }
    if (!isImageMode && task->IsScrollMode())
    {
        AddCardToScroller(g, k);
        return;
    }
    if (isImageMode)
    {
        engine::Object* picture = sprObj && answGroupIdx == g && answItemIdx == k ? sprObj : nullptr;
        if (picture)
            sprObj = nullptr;
        else
            picture = CreateSprObj(g, k);
        if (!picture) return;
        const float n = static_cast<float>(std::max<std::size_t>(1, answerGroups[g].texts.size()));
        const auto& texture = answerGroups[g].imageTextures[k];
        const float h = itemSize.y / n;
        const float w = texture && texture->Height() > 0
                            ? h * static_cast<float>(texture->Width()) / static_cast<float>(texture->Height())
                            : h;
        picture->SetLocalScale({1.0f, 1.0f, 1.0f});
        TaskUtils::CreateSpriteQuadRounded(texture, {w, h}, picture, {}, 0.1f);
        if (CellHelper* helper = cell.GetComponent<CellHelper>()) helper->AddNewSpr(*picture);
        return;
    }
    RelayAnswers(g);
}

void TaskClassifyScript::RelayAnswers(int g)
{
    engine::Object& cell = *oGridCellAreas[g];
    engine::Object* bubbleObject = cell.FindChild("BubblePlaceholder_" + std::to_string(g));
    auto* bubble = bubbleObject ? bubbleObject->GetComponentInChildren<BubbleUI_Script>() : nullptr;
    if (!bubble) return;
    if (minFontSizeAnswer != -1) bubble->ForceSetFontSize(minFontSizeAnswer);
    bubble->BubbleAnswersUpdate(GetAnswTexts(g), PlaceAnswersBubble(g, *bubbleObject));
}

engine::Vec2 TaskClassifyScript::PlaceAnswersBubble(int g, engine::Object& bubble)
{
    // The answers are listed from the top of the place down: listed there they were written over
    // a group name standing in a band along the cell's top. They take the part of the place the
    // name leaves free when that is most of it; a name across the middle leaves two halves too
    // low for the answers, which keep the whole place.
    engine::Object& cell = *oGridCellAreas[g];
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&cell) * 0.9f;
    float top = size.y / 2.0f;
    float bottom = -size.y / 2.0f;
    if (const engine::Object* name = cell.FindChild("GroupName"))
        if (const IPelText* text = name->GetComponent<IPelText>())
        {
            const float y = name->LocalPosition().y;
            const float half = text->TextContainerSize().y / 2.0f;
            const float above = top - (y + half);
            const float below = (y - half) - bottom;
            if (above < size.y && below < size.y && std::max(above, below) >= 0.5f * size.y)
            {
                if (below >= above)
                    top = std::min(top, y - half);
                else
                    bottom = std::max(bottom, y + half);
            }
        }
    const engine::Vec3 at = bubble.LocalPosition();
    bubble.SetLocalPosition({at.x, (top + bottom) / 2.0f, at.z});
    return {size.x, std::max(top - bottom, 0.0f)};
}

// ---- strips and cards ----

void TaskClassifyScript::AddCardToScroller(int answersGroupIdx, int answerIdx)
{
    if (answersGroupIdx < 0 || static_cast<std::size_t>(answersGroupIdx) >= scrollHelpers.size()) return;
    ScrollingHelper& strip = *scrollHelpers[answersGroupIdx];
    engine::Object* content = strip.ContentObject();
    if (!content) return;
    TaskUtils::DestroyTrf(content->FindChild("cardPlaceholder"));
    CAnswer& group = answerGroups[answersGroupIdx];
    const float step = itemSize.x + PelluviaController::padding;
    const int c = group.currentCountItemsInGroup;
    CreateTextCard(content, {step * static_cast<float>(c), 0.0f}, itemSize, group.texts[answerIdx],
                   group.groupName, group.bgColors[answerIdx]);
    ++group.currentCountItemsInGroup;
    strip.UpdateContentSize({PelluviaController::ScreenWidth + step * static_cast<float>(c), itemSize.y});
    const float target = -step * static_cast<float>(c);
    // A quarter second for each card's width the strip moves.
    strip.AnimToPos({target, 0.0f}, 0.25f * std::abs(target - strip.Position().x) / step, true);
}

void TaskClassifyScript::AddSpriteToScroller(int answersGroupIdx, int answerIdx, bool createShadow)
{
    if (answersGroupIdx < 0 || static_cast<std::size_t>(answersGroupIdx) >= scrollHelpers.size()) return;
    ScrollingHelper& strip = *scrollHelpers[answersGroupIdx];
    engine::Object* content = strip.ContentObject();
    if (!content) return;
    TaskUtils::DestroyTrf(content->FindChild("cardPlaceholder"));
    CAnswer& group = answerGroups[answersGroupIdx];
    const auto& texture = group.imageTextures[answerIdx];
    const float p = PelluviaController::padding;
    const float h = itemSize.y;
    const float w = texture && texture->Height() > 0
                        ? h * static_cast<float>(texture->Width()) / static_cast<float>(texture->Height())
                        : h;
    const bool first = group.currentCountItemsInGroup == 0;
    const float x = first ? 0.0f : group.contentSize.x + w / 2.0f;
    const float advance = first ? w / 2.0f + p : w + p;
    if (engine::Object* quad = TaskUtils::CreateSpriteQuad(texture, {w, h}))
    {
        quad->SetParent(content, false);
        quad->SetLocalPosition({x, 0.0f, -1.0f});
    }
    if (createShadow)
        if (engine::Object* shadow = TaskUtils::CreateSpriteQuad(texture, {w, h}))
        {
            shadow->SetName("shadow");
            shadow->SetParent(content, false);
            shadow->SetLocalPosition({x + 5.0f, -8.0f, -0.5f});
            for (engine::MeshRenderer* renderer : shadow->GetComponentsInChildren<engine::MeshRenderer>(true))
                if (renderer->material) renderer->material->color = {0.0f, 0.0f, 0.0f, 0.3f};
        }
    group.contentSize = {group.contentSize.x + advance, std::max(group.contentSize.y, h)};
    ++group.currentCountItemsInGroup;
    strip.UpdateContentSize(
        {group.contentSize.x + PelluviaController::ScreenWidth / 2.0f, group.contentSize.y});
    strip.AnimToPos({-x, 0.0f}, 0.3f, true);
}

engine::Color TaskClassifyScript::CardTextColor() const
{
    return ColorUtils::IsClear(answerTextColor) ? engine::Color(0.0f, 0.0f, 0.0f, 1.0f) : answerTextColor;
}

engine::Object* TaskClassifyScript::CreateTextCard(engine::Object* pTrfm, engine::Vec2 lPos,
                                                   engine::Vec2 size, std::u16string_view caption,
                                                   std::u16string_view title, engine::Color cardColor) const
{
    engine::Object* card = TaskUtils::CreatePanel(pTrfm, {lPos.x, lPos.y, 0.0f}, size, 0.25f);
    if (!card) return nullptr;
    card->SetName("card");
    engine::World& world = GetWorld();
    if (auto* box = card->GetComponent<engine::BoxCollider>()) world.DestroyImmediate(*box);
    if (ColorUtils::IsClear(cardColor)) cardColor = answerBgColor;
    if (ColorUtils::IsClear(cardColor)) cardColor = {1.0f, 1.0f, 1.0f, 1.0f};
    if (cardColor.a > 0.95f)
        if (engine::Object* shadow = TaskUtils::CreatePanel(card, {5.0f, -8.0f, 0.1f}, size, 0.25f))
        {
            shadow->SetName("shadow");
            if (auto* box = shadow->GetComponent<engine::BoxCollider>()) world.DestroyImmediate(*box);
            if (auto* sprite = shadow->GetComponent<PelSprite>())
                sprite->SetColor(ColorUtils::IsClear(answerBgShadowColor)
                                     ? engine::Color(0.0f, 0.0f, 0.0f, 0.25f)
                                     : answerBgShadowColor);
        }
    if (auto* sprite = card->GetComponent<PelSprite>()) sprite->SetColor(cardColor);
    const engine::Color textColor = CardTextColor();
    // An empty place names its group over a smaller plus: on the strips' short cards the name
    // above a full-size plus was too small to read. Under a name the plus is half the ink's
    // strength: fainter, it read as a speck.
    const bool namedPlace = caption.empty() && !title.empty();
    // A place spanning its strip has width to spare: its name takes more of its height.
    const bool widePlace = namedPlace && size.x > 3.0f * size.y;
    const float iconSide = (namedPlace ? 0.42f : 0.55f) * size.y;
    const float iconY = widePlace ? -0.27f * size.y : namedPlace ? -0.14f * size.y : 0.0f;
    if (caption.empty())
        if (engine::Object* icon = TaskUtils::CreateCustomPanel(card, {0.0f, iconY, -0.1f},
                                                                engine::Vec2(iconSide), "plusIcon", 1.0f))
        {
            icon->SetName("icon");
            if (auto* box = icon->GetComponent<engine::BoxCollider>()) world.DestroyImmediate(*box);
            if (auto* sprite = icon->GetComponent<PelSprite>())
                sprite->SetColor({textColor.r, textColor.g, textColor.b, textColor.a * plusAlpha});
        }
    if (IPelText* text = UTextCreate::CreateUiTextGO(card, "CaptionText", true))
    {
        text->SetTextContainerSize({0.95f * size.x, size.y * (title.empty() ? 0.95f : 0.7f)});
        text->SetAlignment(static_cast<int>(TaskUtils::Anchor::MiddleCenter));
        text->FontSize(50.0f, 20.0f);
        text->SetColor(textColor);
        text->SetText(caption);
        if (auto* component = dynamic_cast<engine::Component*>(text))
            component->GetObject().SetLocalPosition({0.0f, 0.0f, -0.1f});
    }
    if (!title.empty())
        if (IPelText* text = UTextCreate::CreateUiTextGO(card, "TitleText", true))
        {
            // Never below the readable size of a group name: a long name takes more lines. A
            // padding unit in from each side, so that its first letter clears the rounded corner;
            // alone on an empty place the name is the card's heading and stands in its middle.
            const float p = PelluviaController::padding;
            const engine::Vec2 box{std::max(0.95f * size.x - 2.0f * p, 0.5f * size.x),
                                   (widePlace    ? 0.52f
                                    : namedPlace ? 0.3f
                                                 : 0.18f) *
                                       size.y};
            text->SetTextContainerSize(box);
            text->SetAlignment(static_cast<int>(namedPlace ? TaskUtils::Anchor::MiddleCenter
                                                           : TaskUtils::Anchor::MiddleLeft));
            text->FontSize(widePlace ? 40.0f : namedPlace ? 36.0f : 28.0f, minGroupNameFontSize);
            text->SetColor(textColor);
            text->SetText(title);
            const float height = std::max(box.y, text->PreferredHeight());
            if (height > box.y) text->SetTextContainerSize({box.x, height});
            if (auto* component = dynamic_cast<engine::Component*>(text))
                component->GetObject().SetLocalPosition({0.0f, 0.47f * size.y - height / 2.0f, -0.1f});
            // A placed card's words stand in the band its heading leaves below it: at the
            // readable heading size the words' middle box would lie under the heading.
            if (!namedPlace)
                if (engine::Object* words = card->FindChild("CaptionText"))
                    if (IPelText* wordsText = words->GetComponent<IPelText>())
                    {
                        const float top = 0.47f * size.y - height;
                        const float bottom = -0.47f * size.y;
                        wordsText->SetTextContainerSize({0.95f * size.x, top - bottom});
                        wordsText->FontSize(50.0f, 20.0f);
                        words->SetLocalPosition({0.0f, 0.5f * (top + bottom), -0.1f});
                    }
        }
    return card;
}

void TaskClassifyScript::SetCardCaption(engine::Object& card, std::u16string_view caption) const
{
    const engine::Color textColor = CardTextColor();
    if (engine::Object* icon = card.FindChild("icon"))
        if (auto* sprite = icon->GetComponent<PelSprite>())
            sprite->SetColor(caption.empty()
                                 ? engine::Color(textColor.r, textColor.g, textColor.b, textColor.a * 0.3f)
                                 : engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    if (engine::Object* text = card.FindChild("CaptionText"))
        if (auto* label = text->GetComponent<IPelText>()) label->SetText(caption);
    if (engine::Object* text = card.FindChild("TitleText"))
        if (auto* label = text->GetComponent<IPelText>())
            label->SetColor(caption.empty() ? engine::Color(0.0f, 0.0f, 0.0f, 0.0f) : textColor);
}

std::vector<std::u16string> TaskClassifyScript::GetAnswTexts(int g) const
{
    std::vector<std::u16string> texts;
    if (g < 0 || static_cast<std::size_t>(g) >= answerGroups.size() || answerGroups[g].isEmptyGroup)
        return texts;
    const CAnswer& group = answerGroups[g];
    for (std::size_t k = 0; k < group.texts.size(); ++k)
        if (group.answerDoneIdxs[k] >= 0) texts.push_back(group.texts[k]);
    texts.resize(group.texts.size());
    return texts;
}

bool TaskClassifyScript::SetEqualFontSizeOnFinished()
{
    int placed = 0;
    bool all = true;
    for (const CAnswer& group : answerGroups)
    {
        if (group.isEmptyGroup) continue;
        for (const int done : group.answerDoneIdxs)
        {
            placed += done >= 0 ? 1 : 0;
            all = all && done >= 0;
        }
    }
    SetSelectedAnswCount(placed);
    if (isImageMode || task->IsScrollMode()) return all;
    if (minFontSizeAnswer < 1) minFontSizeAnswer = 45;
    int smallest = minFontSizeAnswer;
    for (std::size_t i = 0; i < oGridCellAreas.size() && i < answerGroups.size(); ++i)
        if (engine::Object* bubbleObject =
                oGridCellAreas[i]->FindChild("BubblePlaceholder_" + std::to_string(i)))
            if (auto* bubble = bubbleObject->GetComponentInChildren<BubbleUI_Script>())
                smallest = std::min(smallest, bubble->GetFontSize());
    if (smallest < minFontSizeAnswer)
    {
        minFontSizeAnswer = smallest;
        for (std::size_t i = 0; i < oGridCellAreas.size() && i < answerGroups.size(); ++i)
            if (!answerGroups[i].isEmptyGroup) RelayAnswers(static_cast<int>(i));
    }
    return all;
}

bool TaskClassifyScript::CheckAllCorrect(bool isLoad)
{
    const bool all = SetEqualFontSizeOnFinished();
    showDonePanelDelayedForOldNav = true;
    NotifyOnNewAnswerGiven(all, isLoad);
    return all;
}

// ---- results ----

void TaskClassifyScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskClassifyResult>(task->taskId);
    if (classifyResult) saved->SetStatus(classifyResult->status());
    saved->answers.assign(answerGroups.size(), std::u16string());
    for (std::size_t g = 0; g < answerGroups.size(); ++g)
    {
        if (answerGroups[g].isEmptyGroup) continue;
        std::u16string entry;
        for (const int done : answerGroups[g].answerDoneIdxs)
            entry += (done >= 0 ? engine::Utf::ToUtf16(std::to_string(done)) : u"") + u"|";
        saved->answers[g] = std::move(entry);
    }
    if (isCorrectAllAnswers) currStatus = TaskResult::Status::Done;
    SaveCurrentResult(std::move(saved));
}

void TaskClassifyScript::LoadResult()
{
    if (!workArea || !classifyResult || classifyResult->answers.size() != answerGroups.size()) return;
    currStatus = classifyResult->status();
    for (std::size_t g = 0; g < answerGroups.size(); ++g)
    {
        CAnswer& group = answerGroups[g];
        if (group.isEmptyGroup) continue;
        const std::string entry = engine::Utf::ToUtf8(classifyResult->answers[g]);
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= entry.size())
        {
            const std::size_t end = std::min(entry.find('|', start), entry.size());
            parts.push_back(entry.substr(start, end - start));
            start = end + 1;
        }
        if (!entry.empty() && entry.back() == '|') parts.pop_back();
        if (!task->IsScrollMode())
            parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
        for (std::size_t j = 0; j < parts.size() && j < group.answerDoneIdxs.size(); ++j)
        {
            int value = -1;
            const auto [ptr, ec] = std::from_chars(parts[j].data(), parts[j].data() + parts[j].size(), value);
            // Only the item's own index can be stored for it; anything else stays unplaced.
            if (ec == std::errc() && ptr == parts[j].data() + parts[j].size() && value >= 0 &&
                static_cast<std::size_t>(value) < group.answerDoneIdxs.size())
                group.answerDoneIdxs[j] = value;
        }
    }
    SetItemToAllPlaceholders();
    const bool all = SetEqualFontSizeOnFinished();
    showDonePanelDelayedForOldNav = true;
    NotifyOnNewAnswerGiven(all, true);
}

void TaskClassifyScript::SetItemToAllPlaceholders()
{
    for (const int g : validAnswerGroupIdxs)
    {
        if (!isImageMode && !task->IsScrollMode())
        {
            if (static_cast<std::size_t>(g) < oGridCellAreas.size()) RelayAnswers(g);
            continue;
        }
        for (std::size_t k = 0; k < answerGroups[g].answerDoneIdxs.size(); ++k)
            if (answerGroups[g].answerDoneIdxs[k] >= 0) PlaceInGroup(g, static_cast<int>(k));
    }
}

// ---- hand ----

bool TaskClassifyScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    animHelperCo.Stop();
    animHelperCo = StartRoutine(AnimHelperIe());
    return true;
}

engine::Routine TaskClassifyScript::AnimHelperIe()
{
    if (!trQuestArea) co_return;
    for (int frames = 0; frames < 300; ++frames)
    {
        if (!trQuestArea) co_return;
        const engine::Vec3 d = trQuestArea->Position() - QuestionCentrePosition;
        if (glm::dot(d, d) <= 1.0f) break;
        co_await engine::NextFrame();
    }
    HandHelper* hand = HandHelper::Instance();
    if (!hand || !trQuestArea || answGroupIdx < 0 ||
        static_cast<std::size_t>(answGroupIdx) >= oGridCellAreas.size())
        co_return;
    const engine::Vec3 move1 = trQuestArea->Position();
    const engine::Vec3 move2 = oGridCellAreas[answGroupIdx]->Position();
    const float h = engine::BoxCollider::SizeXY(trQuestArea).y;
    hand->AnimHelper(move1, move2, {move1.x, move1.y - h / 2.0f, move1.z},
                     "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move1(1.0);upfake(0.5);move3(0.2)", true);
}

void TaskClassifyScript::OnDestroy()
{
    OnDestroyTask();
}

} // namespace pelluvia
