#include "tasks/choice/TaskClassifyChooseScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "content/LessonResult.h"
#include "storage/SpriteCollectionUtils.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/FigurePlayer.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tasks/toolkit/SpineTask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitTemplates.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Aabb.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace pelluvia
{

namespace
{

// How much of the room under the question (height) and of the cell (width) what the child sees
// of a figure may take.
constexpr float seenShareOfRoom = 0.92f;
constexpr float seenShareOfWidth = 0.9f;
// A caption's size where its label can widen, as a share of the least readable size.
constexpr float childFontShare = 30.0f / 22.0f;
// How far a question's text stands inside each side of its card, in padding units: wrapped or
// shrunk to the card's whole width it ran up to the card's edge.
constexpr float questionSideInset = 2.5f;
// The least share of its size a question shrinks to, to stand on one line rather than two.
constexpr float oneLineShare = 0.85f;

// The size of the object's box collider, else of the first one below it; zero without one.
engine::Vec2 BoxOrChildBox(const engine::Object& object)
{
    const auto* box = object.GetComponent<engine::BoxCollider>();
    if (!box) box = object.GetComponentInChildren<engine::BoxCollider>();
    return box ? engine::Vec2(box->size.x, box->size.y) : engine::Vec2(0.0f);
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// What a missing file gives is narrower than 5 pixels.
std::shared_ptr<engine::Texture> Usable(std::shared_ptr<engine::Texture> texture)
{
    return texture && texture->Width() >= 5 && texture->Height() > 0 ? std::move(texture) : nullptr;
}

} // namespace

// ---- names ----

int TaskClassifyChooseScript::FigureGroup(std::string_view name)
{
    const std::size_t bar = name.find('_');
    if (bar == 0 || bar == std::string_view::npos) return -1;
    int group = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + bar, group);
    return error == std::errc() && end == name.data() + bar ? group : -1;
}

std::string TaskClassifyChooseScript::RestingAnimation(std::string_view answer)
{
    const std::size_t at = answer.find("1_box");
    return at == std::string_view::npos ? std::string() : std::string(answer.substr(0, at)) + "_node";
}

std::string TaskClassifyChooseScript::ShownAnswer(int group) const
{
    if (group < 0 || static_cast<std::size_t>(group) >= cAnswers.size()) return {};
    const auto& answers = cAnswers[static_cast<std::size_t>(group)].textPartAnsw;
    const auto last =
        std::find_if(answers.rbegin(), answers.rend(), [](const std::string& a) { return !a.empty(); });
    return last == answers.rend() ? std::string() : *last;
}

SpineAnimControl* TaskClassifyChooseScript::Figure(int group) const
{
    if (group < 0 || static_cast<std::size_t>(group) >= skeletonObjs.size()) return nullptr;
    engine::Object* figure = skeletonObjs[static_cast<std::size_t>(group)].Get();
    return figure ? figure->GetComponent<SpineAnimControl>() : nullptr;
}

// ---- creation ----

void TaskClassifyChooseScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void TaskClassifyChooseScript::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

void TaskClassifyChooseScript::CreateScreen()
{
    task = dynamic_cast<TaskClassify*>(InitCurrentTask());
    if (!task) return;
    for (std::size_t at = sTitle.find(u"<br>"); at != std::u16string::npos; at = sTitle.find(u"<br>"))
        sTitle.erase(at, 4);
    if (!PreviewMode()) TaskScreenEvents::forwardTimerChanged.Raise(-1.0f, false);
    const std::size_t groups = task->itemGroups.size();
    if (!task->hasItemGroups)
    {
        engine::Log::Error(" task.itemGroups is NULL");
        Quit();
        return;
    }
    if (groups == 0)
    {
        Dbg::LogWarning("No Item Groups !");
        Quit();
        return;
    }
    if (groups != 1 && groups % 2 == 1)
    {
        Dbg::LogWarning("The number of groups is not yet supported if they are odd!");
        Quit();
        return;
    }
    for (const itemGroup& group : task->itemGroups)
    {
        if (group.items.empty())
        {
            Dbg::LogWarning("No Items !");
            Quit();
            return;
        }
        CAnswer record;
        record.textPartAnsw.assign(group.items.size(), std::string());
        for (const itemGroup::Items& item : group.items)
            record.textPartQuest.push_back(item.text);
        cAnswers.push_back(std::move(record));
    }
    idle_flags.assign(groups, true);
    selected_flags.assign(groups, false);
    donePanelShowDelayDef = 2.5f;
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
}

void TaskClassifyChooseScript::SetAreas(std::vector<Task::Area>& areasData)
{
    // The figures stand in one work area: with the default areas they stood small in the upper
    // one over an empty lower half of the screen. It reaches down to the navigation bar; in the
    // older navigation style, whose done panel rises over the lower quarter, it keeps the
    // default lower edge.
    if (task)
        TaskAreasLayout::MergeDefaultWorkAreasDownTo(task->areas, areasData,
                                                     TaskAreasLayout::StretchFloorY());
    for (Task::Area& area : areasData)
    {
        if (area.name != "work" || !area.oArea) continue;
        workAreaObj = static_cast<engine::Object*>(area.oArea);
        const engine::Vec3 at = workAreaObj->LocalPosition();
        workAreaObj->SetLocalPosition({at.x, at.y, -0.1f});
        // A lesson's own areas may reach under the navigation bar: the cells ran under it and
        // their answer cards touched it. The area ends a padding above the bar, as the
        // stretched default areas do.
        if (TaskAreasLayout::KeepAboveFloor(*workAreaObj, TaskAreasLayout::StretchFloorY()))
            area.rect.height = engine::BoxCollider::SizeXY(workAreaObj).y;
        workAreaData = area;
    }
    if (!workAreaObj)
    {
        Dbg::LogWarning("The classify task has no work area!");
        Quit();
        return;
    }
    if (workAreaData.itemsGridRows == 0 && workAreaData.itemsGridCols == 0)
        workAreaData.itemsGridRows = task->rows;
    workAreaData.itemsGridCols = task->cols;
    if (workAreaData.itemsGridRows * workAreaData.itemsGridCols != static_cast<int>(cAnswers.size()))
    {
        Dbg::LogWarning(
            "The product of the number of rows by the number of grid columns does not correspond to "
            "the number of groups!");
        Quit();
        return;
    }
    std::vector<std::string> paths;
    std::vector<std::size_t> owners;
    for (std::size_t g = 0; g < task->itemGroups.size(); ++g)
        if (!task->itemGroups[g].imagePath.empty())
        {
            paths.push_back(task->itemGroups[g].imagePath);
            owners.push_back(g);
        }
    const engine::Handle<TaskClassifyChooseScript> self(this);
    Storage::GetTextures(std::move(paths),
                         [self, owners](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             TaskClassifyChooseScript* screen = self.Get();
                             if (!screen) return;
                             std::vector<std::shared_ptr<engine::Texture>> byGroup(screen->cAnswers.size());
                             for (std::size_t i = 0; i < owners.size() && i < textures.size(); ++i)
                                 byGroup[owners[i]] = Usable(textures[i]);
                             screen->LoadTextures(std::move(byGroup));
                         });
}

void TaskClassifyChooseScript::LoadTextures(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    imageTextures = std::move(textures);
    LoadBackgrounds();
}

void TaskClassifyChooseScript::LoadBackgrounds()
{
    const bool everyGroup = std::all_of(task->itemGroups.begin(), task->itemGroups.end(),
                                        [](const itemGroup& group) { return !group.imageBgPath.empty(); });
    if (!everyGroup)
    {
        CreatePlaseholdersGrid(*workAreaObj);
        return;
    }
    std::vector<std::string> paths;
    for (const itemGroup& group : task->itemGroups)
        paths.push_back(group.imageBgPath);
    const engine::Handle<TaskClassifyChooseScript> self(this);
    Storage::GetTextures(std::move(paths),
                         [self](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             TaskClassifyChooseScript* screen = self.Get();
                             if (!screen || !screen->workAreaObj) return;
                             screen->imageBgTextures = std::move(textures);
                             screen->CreatePlaseholdersGrid(*screen->workAreaObj);
                         });
}

void TaskClassifyChooseScript::CreatePlaseholdersGrid(engine::Object& parentArea)
{
    engine::World& world = GetWorld();
    engine::Object* cellTemplate = nullptr;
    if (!imageBgTextures.empty())
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < imageBgTextures.size(); ++i)
            names.push_back("bgimage_" + std::to_string(i));
        engine::Object* collection =
            SpriteCollectionUtils::CreateCollection(imageBgTextures, names, true, true);
        // The collection's sprite object is the cell template.
        cellTemplate = collection ? collection->FindChild("sprite") : nullptr;
        if (!cellTemplate)
        {
            Dbg::LogWarning("Not create antlas from bgTextures!");
            return;
        }
        SpriteCollectionUtils::SetCreatedCollection(GetObject(), "");
    }
    else
    {
        engine::Object& source = ToolkitTemplates::AnswerCell(world);
        cellTemplate = &world.Instantiate(source, &GetObject());
        TaskUtils::DestroyTrf(&source);
    }
    cellTemplate->SetParent(&GetObject(), false);
    if (auto* sprite = cellTemplate->GetComponent<engine::SlicedSprite>())
        sprite->border = engine::Vec4(0.45f);
    if (engine::Object* highlight = cellTemplate->FindChild("highlightSprite"))
        if (auto* sprite = highlight->GetComponent<engine::SlicedSprite>())
            sprite->border = engine::Vec4(0.45f);
    int rows = workAreaData.itemsGridRows;
    int cols = workAreaData.itemsGridCols;
    if (rows == 0 || cols == 0) rows = cols = 2;
    const engine::Vec2 unit(PelluviaController::padding);
    oGridCellAreas = TaskUtils::CreateAreasGrid(rows, cols, parentArea, unit, unit, false,
                                                TaskChooseAnswers::ItemType::Rect, workAreaData.itemsBgColor,
                                                cellTemplate);
    if (!imageBgTextures.empty())
        for (std::size_t i = 0; i < oGridCellAreas.size(); ++i)
            if (auto* sprite = oGridCellAreas[i]->GetComponent<engine::SlicedSprite>())
                sprite->SetSprite(static_cast<int>(i));
    TaskUtils::DestroyTrf(cellTemplate);
    LoadSpineObjs();
}

void TaskClassifyChooseScript::LoadSpineObjs()
{
    lstSpines.clear();
    for (std::size_t g = 0; g < task->itemGroups.size(); ++g)
    {
        if (!task->itemGroups[g].storySpine) continue;
        prSpine spine = *task->itemGroups[g].storySpine;
        spine.idImage = static_cast<int>(g);
        spine.AllInOne = bAllInOne;
        lstSpines.push_back(std::move(spine));
    }
    if (lstSpines.empty())
    {
        Dbg::LogWarning("! No Spine objects !");
        Quit();
        return;
    }
    SpineTask& loader = GetObject().AddComponent<SpineTask>();
    spineTask = &loader;
    const auto& first = imageTextures.empty() ? nullptr : imageTextures.front();
    const engine::Vec2 pictureSize =
        first ? engine::Vec2(static_cast<float>(first->Width()), static_cast<float>(first->Height()))
              : engine::Vec2(0.0f);
    const engine::Handle<TaskClassifyChooseScript> self(this);
    loader.LoadSpineSkeletons(
        lstSpines, task->animGroups, task->animBindings, pictureSize,
        [self](std::vector<engine::Object*> objects, std::vector<SpineLoader::cSkeleton> records)
        {
            if (TaskClassifyChooseScript* screen = self.Get())
                screen->SetSpineGO(std::move(objects), std::move(records));
        });
}

void TaskClassifyChooseScript::SetSpineGO(std::vector<engine::Object*> oSkeletons,
                                          std::vector<SpineLoader::cSkeleton> skeletons)
{
    if (oSkeletons.empty() || !oSkeletons.front())
    {
        engine::Log::Error("Spine Skeleton is null");
        for (engine::Object* built : oSkeletons)
            TaskUtils::DestroyTrf(built);
        Quit();
        return;
    }
    skeletonObjs.clear();
    if (!bAllInOne)
    {
        for (engine::Object* built : oSkeletons)
            skeletonObjs.emplace_back(built);
    }
    else
    {
        // Every cell shows the first skeleton: the others would only stand about unseen.
        for (std::size_t i = 1; i < oSkeletons.size(); ++i)
            TaskUtils::DestroyTrf(oSkeletons[i]);
        auto* builder = GetObject().GetComponent<SpineLoader>();
        const float scale = std::abs(PelluviaController::safeAspect - 0.46f) * 0.67f + 0.9f;
        for (std::size_t i = 0; i < oGridCellAreas.size(); ++i)
        {
            engine::Object* figure = oSkeletons.front();
            if (i > 0)
            {
                SpineLoader::cSkeleton record = skeletons.front();
                figure = builder ? builder->BuildOne(record) : nullptr;
                if (auto* control = figure ? figure->GetComponent<SpineAnimControl>() : nullptr)
                    control->InitAnimations({}, &GetObject());
            }
            skeletonObjs.emplace_back(figure);
            if (!figure) continue;
            figure->SetLocalScale({scale, scale, 1.0f});
            figure->SetName(std::to_string(i) + "_" + figure->Name());
            if (auto* control = figure->GetComponent<SpineAnimControl>()) control->SetFirstAnimToStart(true);
        }
    }
    AddBubblePlaceholders();
    classifyResult = dynamic_cast<TaskClassifyResult*>(LessonResult::GetTaskResult(task));
    LoadResult();
    SetTask();
}

void TaskClassifyChooseScript::AddBubblePlaceholders()
{
    if (oGridCellAreas.empty()) return;
    const engine::Vec2 size = BoxOrChildBox(*oGridCellAreas.front());
    const float W = size.x;
    const float H = size.y;
    const float p = PelluviaController::padding;
    const float cellHeight = H;
    std::vector<BubbleUI_Script*> bubbles;
    // A question picture fits into the cell's width and half its height, keeping its shape. Half
    // the cell under a question bubble a quarter of it high left the figure a quarter, its answer
    // cards a fingertip too small to tap: the picture and the figure share the room under the
    // bubble evenly instead. In a wide cell, where a figure could grow taller than that half
    // before it fills the cell's width, the picture gives it up to a fifth of its share.
    const float space = H - 0.25f * H;
    float figureWants = 0.0f;
    for (const engine::Handle<engine::Object>& handle : skeletonObjs)
        if (engine::Object* figure = handle.Get())
        {
            if (auto* animation = figure->GetComponent<engine::SkeletonAnimation>()) animation->Advance(0.0f);
            const engine::Aabb seen = FigureExtent(*figure, FigureParts::Seen);
            if (const engine::Vec3 drawn = seen.Size(); !seen.empty && drawn.x > 0.0f && drawn.y > 0.0f)
                figureWants =
                    std::max(figureWants, drawn.y * seenShareOfWidth * W / drawn.x / seenShareOfRoom);
        }
    const float tall = std::min(H / 2.0f, std::clamp(space - figureWants, 0.4f * space, 0.5f * space));
    const auto pictureSize = [W, tall](const engine::Texture& texture)
    {
        const float pw = static_cast<float>(texture.Width());
        const float ph = static_cast<float>(texture.Height());
        const float v = tall * pw / ph;
        return W < v ? engine::Vec2(W, W * ph / pw) : engine::Vec2(v, tall);
    };
    // The figures grow alike: by the room the tallest picture leaves.
    float tallestPicture = 0.0f;
    std::vector<Stacked> stacks;
    for (std::size_t n = 0; n < oGridCellAreas.size() && n < imageTextures.size(); ++n)
        if (imageTextures[n]) tallestPicture = std::max(tallestPicture, pictureSize(*imageTextures[n]).y);
    for (std::size_t n = 0; n < oGridCellAreas.size(); ++n)
    {
        engine::Object& cell = *oGridCellAreas[n];
        if (n >= cAnswers.size())
        {
            if (n < skeletonObjs.size()) TaskUtils::DestroyTrf(skeletonObjs[n].Get());
            continue;
        }
        const int i = static_cast<int>(n);
        cell.SetTag("ltrspr");
        const CAnswer& record = cAnswers[n];
        engine::Object* bubble = TaskUtils::CreateBubble(
            engine::Utf::ToUtf8(record.textPartQuest.front()), {W, 0.25f * H},
            "BubblePlaceholder_" + std::to_string(i), &cell, -5.0f, false, 0.0f, 0.0f,
            {questionSideInset * p, 0.0f, questionSideInset * p, p / 4.0f}, "Textures/white_bubble",
            {1.0f, 1.0f, 1.0f, 0.0f}, workAreaData.itemsFontColor, {0.0f, 0.0f, 0.0f, 0.0f}, true,
            static_cast<int>(TaskUtils::Anchor::UpperCenter));
        float bubbleHeight = 0.0f;
        if (bubble)
        {
            bubbleHeight = BoxOrChildBox(*bubble).y;
            const engine::Vec3 at = bubble->LocalPosition();
            bubble->SetLocalPosition({at.x, cellHeight / 2.0f - bubbleHeight / 2.0f, at.z});
            if (auto* script = bubble->GetComponentInChildren<BubbleUI_Script>()) bubbles.push_back(script);
        }
        if (auto* anim = cell.GetComponent<ItemAnim>())
        {
            anim->text.clear();
            for (const std::u16string& text : record.textPartQuest)
                anim->text += text + u"|";
        }
        const std::shared_ptr<engine::Texture> texture =
            n < imageTextures.size() ? imageTextures[n] : nullptr;
        engine::Object* picture = nullptr;
        if (texture)
        {
            const engine::Vec2 shown = pictureSize(*texture);
            picture = TaskUtils::CreateSpriteQuadRounded(texture, shown, nullptr, {}, 0.15f);
            if (picture) picture->AddComponent<engine::BoxCollider>().size = {shown.x, shown.y, 0.0f};
            imageTextures[n] = nullptr;
        }
        if (!picture) picture = &GetWorld().CreateObject("img_" + std::to_string(i));
        picture->SetName("img_" + std::to_string(i));
        picture->SetParent(&cell, false);
        // In the middle of the band the tallest picture takes, over the figures' row: a short
        // picture under its question left an empty gap above its figure.
        picture->SetLocalPosition({0.0f, cellHeight / 2.0f - bubbleHeight - tallestPicture / 2.0f, -30.0f});
        images.push_back(picture);
        engine::Object* figure = n < skeletonObjs.size() ? skeletonObjs[n].Get() : nullptr;
        if (!figure || skeletonObjs.size() != oGridCellAreas.size()) continue;
        figure->SetParent(&cell, false);
        engine::Vec3 scale = figure->LocalScale() * 0.4f;
        // A skeleton drawn small in its own units left its answer cards a few pixels wide in
        // an empty cell: the figure grows (never shrinks) until what the child sees of it, its
        // drawing and its answer cards, fills the room under the tallest picture. Its invisible
        // tap areas (the question's over the head) may reach up beside the question, inside the
        // cell. The figures of one screen stand in that room alike, their cards in one row.
        const engine::Aabb extent = FigureExtent(*figure);
        const engine::Aabb visible = FigureExtent(*figure, FigureParts::Seen);
        const engine::Aabb& seen = visible.empty ? extent : visible;
        const float room = cellHeight - bubbleHeight - tallestPicture;
        const float middle = cellHeight / 2.0f - bubbleHeight - tallestPicture - room / 2.0f;
        if (const engine::Vec3 drawn = seen.Size(); !seen.empty && drawn.x > 0.0f && drawn.y > 0.0f)
        {
            float fit = std::min(seenShareOfRoom * room / drawn.y, seenShareOfWidth * W / drawn.x);
            const float above = extent.max.y - seen.Center().y;
            const float below = seen.Center().y - extent.min.y;
            if (above > 0.0f) fit = std::min(fit, (cellHeight / 2.0f - middle) / above);
            if (below > 0.0f) fit = std::min(fit, (cellHeight / 2.0f + middle) / below);
            // A padding unit off each side of the cell: figures side by side ran their cards to the
            // screen's edges.
            if (const float across = extent.Size().x; across > 0.0f)
                fit = std::min(fit, std::max(W - 2.0f * p, 0.5f * W) / across);
            if (fit > std::abs(scale.y) && std::abs(scale.y) > 0.0f) scale *= fit / std::abs(scale.y);
        }
        const auto place = [&]
        {
            figure->SetLocalScale({scale.x, scale.y, 1.0f});
            // What is seen of the figure, not its root (at its feet), sits in the middle of the room.
            engine::Vec2 centre(0.0f);
            if (!seen.empty)
                centre = engine::Vec2(seen.Center().x * scale.x, seen.Center().y * scale.y);
            else if (const auto* player = figure->GetComponent<FigurePlayer>())
                if (const engine::Aabb bounds = player->MeshBounds(); !bounds.empty)
                    centre = engine::Vec2(bounds.Center().x * scale.x, bounds.Center().y * scale.y);
            figure->SetLocalPosition({-centre.x, middle - centre.y, -50.0f});
            LabelBareAnswerBoxes(*figure);
        };
        place();
        // Long words at their least size ran their cards past the cell's sides, over the next
        // figure's cards and off the screen: the figure is drawn smaller, its words keeping their
        // size, until its cards stand inside its cell.
        for (int round = 0; round < 10 && CardsPassTheCell(*figure, W); ++round)
        {
            RemoveAnswerLabels(*figure);
            scale *= 0.9f;
            place();
        }
        stacks.push_back({bubble, picture, figure, cellHeight / 2.0f - bubbleHeight - tallestPicture});
    }
    // The questions take their one size before the figures stand under their lines.
    int smallest = std::numeric_limits<int>::max();
    for (const BubbleUI_Script* bubble : bubbles)
    {
        int fontSize = bubble->GetFontSize();
        // A question a little too long for one line reads on one line a few sizes smaller:
        // wrapped, it left its last word alone on a second line.
        if (IPelText* title = bubble->TitleTextMesh())
            if (const float whole = title->PreferredWidth(); whole > title->TextContainerSize().x)
                if (const int oneLine = static_cast<int>(fontSize * title->TextContainerSize().x / whole);
                    oneLine >= oneLineShare * fontSize)
                    fontSize = oneLine;
        smallest = std::min(smallest, fontSize);
    }
    for (BubbleUI_Script* bubble : bubbles)
    {
        bubble->ForceSetFontSize(smallest);
        bubble->SetTextToCenter();
    }
    StackUnderTheQuestions(stacks, cellHeight);
    EqualiseCaptions(stacks);
    imageTextures.clear();
}

void TaskClassifyChooseScript::StackUnderTheQuestions(const std::vector<Stacked>& stacks, float cellHeight)
{
    // A figure held back by its cell's width (figures side by side on a tall screen) stood in the
    // middle of a tall room, far under its question: the figures rise and sink together until
    // their tap areas span the cell's middle, and each question and picture come down to stand a
    // padding unit over what is seen of its figure. All cells alike.
    const float p = PelluviaController::padding;
    const float top = cellHeight / 2.0f;
    float rise = std::numeric_limits<float>::max();
    for (const Stacked& stack : stacks)
    {
        const engine::Aabb seen = FigureExtent(*stack.figure, FigureParts::Seen);
        if (seen.empty) return;
        const float y = stack.figure->LocalPosition().y;
        const float scale = std::abs(stack.figure->LocalScale().y);
        rise = std::min({rise, stack.bandBottom - p - (y + seen.max.y * scale),
                         top - (y + FigureExtent(*stack.figure).max.y * scale)});
    }
    if (stacks.empty() || rise <= 0.0f) return;
    float below = std::numeric_limits<float>::max();
    for (const Stacked& stack : stacks)
        below = std::min(
            below, stack.figure->LocalPosition().y + rise +
                       FigureExtent(*stack.figure).min.y * std::abs(stack.figure->LocalScale().y) + top);
    const float lift = rise - std::max(0.0f, below / 2.0f);
    float drop = std::numeric_limits<float>::max();
    for (const Stacked& stack : stacks)
    {
        const float seenTop =
            stack.figure->LocalPosition().y + lift +
            FigureExtent(*stack.figure, FigureParts::Seen).max.y * std::abs(stack.figure->LocalScale().y);
        // Without pictures the question's own lines, in the middle of its bubble, are its floor:
        // the bubble's box is a quarter of the cell high and shows nothing round them.
        float floor = stack.bandBottom;
        if (stack.bubble && top - BoxOrChildBox(*stack.bubble).y - stack.bandBottom < 1.0f)
            if (IPelText* text = stack.bubble->GetComponentInChildren<IPelText>(true))
                floor = stack.bubble->LocalPosition().y - 0.5f * text->PreferredHeight();
        drop = std::min(drop, floor - p - seenTop);
    }
    drop = std::max(0.0f, drop);
    const auto shift = [](engine::Object* object, float dy)
    {
        if (!object) return;
        const engine::Vec3 at = object->LocalPosition();
        object->SetLocalPosition({at.x, at.y + dy, at.z});
    };
    for (const Stacked& stack : stacks)
    {
        shift(stack.bubble, -drop);
        shift(stack.picture, -drop);
        shift(stack.figure, lift);
    }
}

void TaskClassifyChooseScript::EqualiseCaptions(const std::vector<Stacked>& stacks)
{
    // The answer cards of a screen read at one size, the smallest any of them fits: a short
    // word at a larger size filled its card to the rims beside a longer one's smaller letters.
    std::vector<IPelText*> captions;
    float smallest = std::numeric_limits<float>::max();
    for (const Stacked& stack : stacks)
        for (IPelText* caption : stack.figure->GetComponentsInChildren<IPelText>(true))
            if (caption->Object().Name() == "CaptionText")
            {
                captions.push_back(caption);
                smallest = std::min(smallest, caption->GetFontSize());
            }
    for (IPelText* caption : captions)
        caption->FontSize(smallest);
}

engine::Aabb TaskClassifyChooseScript::FigureExtent(const engine::Object& figure, FigureParts parts)
{
    engine::Aabb extent;
    const auto* animation = figure.GetComponent<engine::SkeletonAnimation>();
    if (!animation || !animation->GetSkeleton()) return extent;
    const engine::Skeleton& skeleton = *animation->GetSkeleton();
    const auto* control = figure.GetComponent<SpineAnimControl>();
    const auto counts = [&](std::size_t s, const engine::Attachment& attachment)
    {
        if (parts == FigureParts::All || attachment.kind != engine::AttachmentKind::BoundingBox) return true;
        // An answer box shows as its card, drawn or labelled.
        return parts == FigureParts::Seen && control &&
               !control->BoundBoxText(skeleton.Data().slots[s].name).empty();
    };
    std::vector<engine::Vec2> points;
    for (std::size_t s = 0; s < skeleton.slots.size(); ++s)
        if (const engine::Attachment* attachment = skeleton.slots[s].attachment;
            attachment && counts(s, *attachment))
        {
            skeleton.ComputeWorldVertices(static_cast<int>(s), *attachment, points);
            for (const engine::Vec2 p : points)
                extent.Encapsulate({p, 0.0f});
        }
    return extent;
}

float TaskClassifyChooseScript::ReadableFontSize(const engine::Object& figure)
{
    const float shorter = std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight);
    const float scale = std::abs(figure.LossyScale().y);
    const float least = 22.0f * shorter / 720.0f;
    return scale > 0.0f ? least / scale : least;
}

float TaskClassifyChooseScript::RoomOutwards(const engine::Object& figure, const engine::Aabb& area,
                                             float outwards)
{
    // From the box's inner edge to the side of the figure's cell, in the figure's units.
    const engine::Object* cell = figure.Parent();
    const float scale = std::abs(figure.LocalScale().x);
    if (!cell || scale <= 0.0f) return 0.0f;
    const float half = BoxOrChildBox(*cell).x / 2.0f;
    const float x = figure.LocalPosition().x;
    return outwards > 0.0f ? (half - x) / scale - area.min.x : area.max.x - (-half - x) / scale;
}

float TaskClassifyChooseScript::GapInwards(const std::vector<engine::Aabb>& drawn, const engine::Aabb& area,
                                           float outwards)
{
    // From the box's inner edge to the nearest drawn part beside it at its height.
    float gap = std::numeric_limits<float>::max();
    for (const engine::Aabb& picture : drawn)
    {
        if (picture.max.y <= area.min.y || picture.min.y >= area.max.y) continue;
        const float g = outwards < 0.0f ? picture.min.x - area.max.x : area.min.x - picture.max.x;
        gap = std::min(gap, std::max(0.0f, g));
    }
    return gap;
}

bool TaskClassifyChooseScript::CardsPassTheCell(const engine::Object& figure, float cellWidth)
{
    const float scale = std::abs(figure.LocalScale().x);
    const float x = figure.LocalPosition().x;
    for (const auto& child : figure.Children())
        if (child->Name().starts_with(labelPrefix))
            if (const auto* box = child->GetComponent<engine::BoxCollider2D>())
                if (std::abs(x + child->LocalPosition().x * scale) + 0.5f * box->size.x * scale >
                    0.5f * cellWidth + 0.5f)
                    return true;
    return false;
}

void TaskClassifyChooseScript::RemoveAnswerLabels(engine::Object& figure)
{
    std::vector<engine::Object*> labels;
    for (const auto& child : figure.Children())
        if (child->Name().starts_with(labelPrefix)) labels.push_back(child.get());
    for (engine::Object* label : labels)
        GetWorld().DestroyImmediate(*label);
}

void TaskClassifyChooseScript::LabelBareAnswerBoxes(engine::Object& figure)
{
    const auto* control = figure.GetComponent<SpineAnimControl>();
    const auto* animation = figure.GetComponent<engine::SkeletonAnimation>();
    if (!control || !animation || !animation->GetSkeleton()) return;
    const engine::Skeleton& skeleton = *animation->GetSkeleton();
    std::vector<engine::Vec2> points;
    const auto boundsOf = [&](int slotIndex, const engine::Attachment& attachment)
    {
        skeleton.ComputeWorldVertices(slotIndex, attachment, points);
        engine::Aabb bounds;
        for (const engine::Vec2 p : points)
            bounds.Encapsulate({p, 0.0f});
        return bounds;
    };
    std::vector<engine::Aabb> drawn;
    for (const int s : skeleton.DrawOrder())
        if (const engine::Attachment* a = skeleton.slots[static_cast<std::size_t>(s)].attachment;
            a && a->kind != engine::AttachmentKind::BoundingBox)
            drawn.push_back(boundsOf(s, *a));
    // The middle of what the figure draws: a label wider than its box grows away from it.
    float middle = 0.0f;
    if (!drawn.empty())
    {
        engine::Aabb all = drawn.front();
        for (const engine::Aabb& picture : drawn)
        {
            all.Encapsulate(picture.min);
            all.Encapsulate(picture.max);
        }
        middle = all.Center().x;
    }
    const engine::Color ink = ColorUtils::IsClear(workAreaData.itemsFontColor)
                                  ? engine::Color(0.0f, 0.0f, 0.0f, 1.0f)
                                  : workAreaData.itemsFontColor;
    for (std::size_t s = 0; s < skeleton.slots.size(); ++s)
    {
        const engine::Attachment* box = skeleton.slots[s].attachment;
        if (!box || box->kind != engine::AttachmentKind::BoundingBox) continue;
        // Tap areas are named after their slots.
        const std::string& name = skeleton.Data().slots[s].name;
        const std::u16string text = control->BoundBoxText(name);
        if (text.empty()) continue;
        const engine::Aabb area = boundsOf(static_cast<int>(s), *box);
        const engine::Vec3 size = area.Size();
        if (area.empty || size.x <= 0.0f || size.y <= 0.0f) continue;
        // A box the figure draws a picture over (half of it or more) already shows itself.
        const bool covered = std::any_of(drawn.begin(), drawn.end(),
                                         [&](const engine::Aabb& picture)
                                         {
                                             const engine::Vec3 lo = glm::max(picture.min, area.min);
                                             const engine::Vec3 hi = glm::min(picture.max, area.max);
                                             return hi.x > lo.x && hi.y > lo.y &&
                                                    (hi.x - lo.x) * (hi.y - lo.y) >= 0.5f * size.x * size.y;
                                         });
        if (covered) continue;
        IPelText* caption = UTextCreate::CreateUiTextGO(&figure, "CaptionText", true);
        if (!caption) continue;
        // However small the figure is drawn, its caption reads at 22 px of a 720 px high screen at
        // the least, in words that are not broken: a box narrower than its caption at that size
        // gets a label as wide as the caption.
        float least = ReadableFontSize(figure);
        caption->SetHorizontalOverflow(1);
        caption->FontSize(least);
        caption->SetText(TextUtils::GetLongestWordFromString(text));
        float word = caption->PreferredWidth();
        caption->SetText(text);
        // Where the cell leaves room beside the figure, the label widens outwards so that its
        // caption reads at a child's size (30 px of a 720 px high screen) rather than the least.
        const engine::Vec3 centre = area.Center();
        const float outwards = centre.x < middle ? -1.0f : 1.0f;
        // Up to a padding unit short of the cell's side: cards on the cell's edge ran the row of
        // figures side by side to the screen's edges.
        const float figureScale = std::abs(figure.LocalScale().x);
        const float unit = figureScale > 0.0f ? PelluviaController::padding / figureScale : 0.0f;
        const float toSide = RoomOutwards(figure, area, outwards);
        const float roomOut = std::max(0.0f, toSide - unit);
        // Where the cell is narrow (figures side by side on a tall screen) the label may also take
        // most of the gap between its box and the figure's body; it keeps a padding unit of it
        // where its word fits so: pressed against the body, the card read as part of the figure
        // and its idle sway ran over it.
        const float gap = GapInwards(drawn, area, outwards);
        const bool beside = gap < std::numeric_limits<float>::max();
        const float gapIn = beside ? 0.75f * gap : 0.0f;
        const float clearIn = beside ? std::clamp(gap - unit, 0.0f, gapIn) : 0.0f;
        const float room = std::max(roomOut, size.x) + clearIn;
        if (const float wanted = least * childFontShare; word > 0.0f && room > size.x)
        {
            const float fits = least * 0.85f * 0.95f * room / std::max(word, caption->PreferredWidth());
            const float line = caption->PreferredHeight();
            const float fitsHeight = line > 0.0f ? least * 0.8f * size.y / line : least;
            if (const float larger = std::min({wanted, fits, fitsHeight}); larger > least)
            {
                word *= larger / least;
                least = larger;
                caption->FontSize(least);
            }
        }
        // A little wider than the caption, so that its line does not break at the container's
        // exact width, and where the room allows a padding unit wider on each side, so that the
        // caption does not fill its card to the rims.
        const float snug = caption->PreferredWidth() / 0.85f;
        const engine::Vec2 labelSize{std::max(size.x, std::max(snug, std::min(snug + 2.0f * unit, room))),
                                     size.y};
        // Up to a padding unit and a half inside each side of the card, as far as the caption at
        // its least size leaves room: a caption fitted to the card's whole width ran into its rims.
        const float rim = std::min(1.5f * unit, std::max(0.05f * labelSize.x, 0.5f * (labelSize.x - snug)));
        const float inner = labelSize.x - 2.0f * rim;
        caption->SetHorizontalOverflow(0);
        caption->SetTextContainerSize({inner, 0.9f * labelSize.y});
        caption->SetAlignment(static_cast<int>(TaskUtils::Anchor::MiddleCenter));
        // Up to 40, but never so large that its longest word would break over two lines.
        const float most = std::min(40.0f, word > 0.0f ? least * inner / word : 40.0f);
        if (most > least)
            caption->FontSize(most, least);
        else
            caption->FontSize(least);
        caption->SetColor(ink);
        caption->SetText(text);
        // The label is where a tap answers: its own tap area answers as the box does. Wider than
        // its box, it keeps the box's inner edge and grows outwards, off the figure's body, and
        // only past the cell's room into the gap before the body.
        const float extra = labelSize.x - size.x;
        const float grownOut = std::min(extra, std::max(0.0f, roomOut - size.x));
        float grownIn = std::min(extra - grownOut, clearIn);
        // A word too long for its cell's side at its least size takes more of the gap instead.
        grownIn += std::clamp(labelSize.x - grownIn - toSide, 0.0f, std::max(0.0f, gapIn - grownIn));
        const float shift = extra - grownIn;
        // With room to spare outwards, a label that did not grow towards the body stands up to a
        // padding unit off it, still inside the room: against the body the card read as squeezed
        // onto the figure.
        const float spare = std::max(0.0f, roomOut - size.x - grownOut);
        float away = grownIn > 0.0f ? 0.0f : std::min(spare, unit);
        // A box drawn close to the body moves its label off it, up to the cell's side, until a
        // padding unit stands between them.
        if (beside)
            away += std::clamp(unit - (gap - grownIn + away), 0.0f,
                               std::max(0.0f, toSide - (labelSize.x - grownIn + away)));
        const engine::Vec3 at{centre.x + outwards * (0.5f * (shift - grownIn) + away), centre.y, centre.z};
        engine::Object* label = TaskUtils::CreatePanel(&figure, {at.x, at.y, -1.0f}, labelSize, 0.3f,
                                                       PelluviaColors::White, 2, PelluviaColors::WarmGray);
        if (!label)
        {
            GetWorld().DestroyImmediate(caption->Object());
            continue;
        }
        label->SetName(std::string(labelPrefix) + name);
        if (auto* hit = label->GetComponent<engine::BoxCollider>()) GetWorld().DestroyImmediate(*hit);
        label->AddComponent<engine::BoxCollider2D>().size = labelSize;
        caption->Object().SetParent(label, false);
        caption->Object().SetLocalPosition({0.0f, 0.0f, -0.1f});
    }
}

// ---- per frame ----

void TaskClassifyChooseScript::Update()
{
    if (IsPaused() || !IsLoaded() || CurrStatusFromResult() == TaskResult::Status::Done) return;
    UpdateHelper(true);
    Idle();
    if (!InputS::GetMouseButtonDown(0) || skeletonObjs.empty()) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (const auto* physics = GetWorld().GetSystem<engine::Physics>(); physics && camera)
    {
        const auto hit = physics->Raycast(camera->ScreenPointToRay({posMouse.x, posMouse.y}));
        if (hit && hit->object && hit->object->Name().starts_with("img")) OnPictureTap(*hit->object);
    }
    if (const auto* physics2d = GetWorld().GetSystem<engine::Physics2D>())
        if (const auto hit = physics2d->Raycast({posDrag.x, posDrag.y}, engine::Vec2(0.0f));
            hit && hit->object)
            OnBoxTap(*hit->object);
}

void TaskClassifyChooseScript::Idle()
{
    idle_time += GetWorld().GetTime().deltaTime;
    if (idle_time <= idleInterval || cAnswers.empty()) return;
    const int count = static_cast<int>(cAnswers.size());
    const int r = std::uniform_int_distribution<int>(0, count - 1)(TaskUtils::rnd());
    // A single group has no other to take turns with.
    if (r == prev_idx && count > 1) return;
    if (SpineAnimControl* control = Figure(r))
    {
        if (idle_flags[static_cast<std::size_t>(r)])
        {
            const float seconds = std::uniform_real_distribution<float>(1.1f, 1.5f)(TaskUtils::rnd());
            control->PlayAnim(0, "idle", false, seconds, 0.0f);
        }
        else if (const std::string rest = RestingAnimation(ShownAnswer(r)); !rest.empty())
        {
            const auto* animation = control->GetObject().GetComponent<engine::SkeletonAnimation>();
            const auto current =
                animation && animation->IsValid() ? animation->GetState()->GetCurrent(0) : nullptr;
            if (!current || current->IsComplete())
            {
                control->StopAllAnim();
                control->PlayAnim(0, rest, false, restingSeconds, 0.0f);
            }
        }
    }
    idle_time = 0.0f;
    prev_idx = r;
}

void TaskClassifyChooseScript::HoldIdleOthers(int group)
{
    for (std::size_t g = 0; g < cAnswers.size(); ++g)
    {
        if (static_cast<int>(g) == group || selected_flags[g]) continue;
        idle_flags[g] = true;
        if (SpineAnimControl* control = Figure(static_cast<int>(g)))
            control->PlayAnim(0, "idle", false, heldIdleSeconds, 0.0f);
    }
}

void TaskClassifyChooseScript::SetAnswer(int group, const std::string& box)
{
    auto& answers = cAnswers[static_cast<std::size_t>(group)].textPartAnsw;
    // A group of several items takes its answers in turn; a full one changes its last.
    const auto empty = std::find(answers.begin(), answers.end(), std::string());
    *(empty != answers.end() ? empty : answers.end() - 1) = box;
}

void TaskClassifyChooseScript::ClearAnswer(int group)
{
    auto& answers = cAnswers[static_cast<std::size_t>(group)].textPartAnsw;
    std::fill(answers.begin(), answers.end(), std::string());
}

void TaskClassifyChooseScript::OnPictureTap(engine::Object& picture)
{
    engine::Object* cell = picture.Parent();
    if (!cell) return;
    std::vector<SpineAnimControl*> figures;
    for (const auto& child : cell->Children())
    {
        if (!IsFigure(*child)) continue;
        const int i = FigureGroup(child->Name());
        if (i < 0 || static_cast<std::size_t>(i) >= cAnswers.size()) continue;
        ClearAnswer(i);
        CheckAllCorrect(false);
        idle_flags[static_cast<std::size_t>(i)] = false;
        selected_flags[static_cast<std::size_t>(i)] = false;
        HoldIdleOthers(i);
        if (auto* control = child->GetComponent<SpineAnimControl>()) figures.push_back(control);
    }
    for (SpineAnimControl* control : figures)
        control->PlayNext("question1_box", false, true, true, 0, 1.5f);
}

bool TaskClassifyChooseScript::IsFigure(const engine::Object& object) const
{
    // The screen's own figures, whatever their skeleton files are called: a skeleton named
    // without "spine" is a figure too.
    return std::any_of(skeletonObjs.begin(), skeletonObjs.end(),
                       [&](const engine::Handle<engine::Object>& figure) { return figure.Get() == &object; });
}

void TaskClassifyChooseScript::OnBoxTap(engine::Object& box)
{
    engine::Object* figure = box.Parent();
    if (!figure || !IsFigure(*figure)) return;
    const int i = FigureGroup(figure->Name());
    auto* control = figure->GetComponent<SpineAnimControl>();
    if (i < 0 || static_cast<std::size_t>(i) >= cAnswers.size() || !control) return;
    // A tap on a box's label answers as the box.
    const std::string b =
        box.Name().starts_with(labelPrefix) ? box.Name().substr(labelPrefix.size()) : box.Name();
    if (b == "canvas") return;
    control->PlayNext(b, false, true, true, 0, 1.5f);
    if (control->isBoundBoxTextExist(b))
        SetAnswer(i, b);
    else if (Contains(b, "question"))
        ClearAnswer(i);
    idle_flags[static_cast<std::size_t>(i)] = false;
    if (Contains(b, "hard") || Contains(b, "easy") || Contains(b, "cant"))
        selected_flags[static_cast<std::size_t>(i)] = true;
    else if (Contains(b, "question"))
        selected_flags[static_cast<std::size_t>(i)] = false;
    HoldIdleOthers(i);
    StopHintHelper();
    CheckAllCorrect(false);
}

// ---- completion ----

bool TaskClassifyChooseScript::CheckAllCorrect(bool isLoad)
{
    int answered = 0;
    bool all = true;
    for (const CAnswer& record : cAnswers)
        for (const std::string& answer : record.textPartAnsw)
        {
            if (answer.empty())
                all = false;
            else
                ++answered;
        }
    if (!task || cAnswers.empty())
    {
        all = true;
        answered = 0;
    }
    if (all) DoneEffect();
    SetSelectedAnswCount(answered);
    showDonePanelDelayedForOldNav = true;
    NotifyOnNewAnswerGiven(all, isLoad);
    return all;
}

void TaskClassifyChooseScript::DoneEffect()
{
    for (engine::Object* cell : oGridCellAreas)
        if (auto* sprite = cell ? cell->GetComponent<engine::SlicedSprite>() : nullptr)
            TaskUtils::DoFade(*sprite, 0.0f, 1.0f);
}

// ---- results ----

void TaskClassifyChooseScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    if (cAnswers.empty()) return;
    auto saved = std::make_unique<TaskClassifyResult>(task->taskId);
    for (const CAnswer& record : cAnswers)
    {
        std::u16string entry;
        for (const std::string& answer : record.textPartAnsw)
            if (!answer.empty()) entry += engine::Utf::ToUtf16(answer) + u"|";
        saved->answers.push_back(std::move(entry));
    }
    currStatus = isCorrectAllAnswers ? TaskResult::Status::Done : TaskResult::Status::FullyViewed;
    SaveCurrentResult(std::move(saved));
}

void TaskClassifyChooseScript::LoadResult()
{
    if (!classifyResult || classifyResult->answers.size() != cAnswers.size()) return;
    for (std::size_t g = 0; g < cAnswers.size(); ++g)
    {
        const std::string entry = engine::Utf::ToUtf8(classifyResult->answers[g]);
        SpineAnimControl* control = Figure(static_cast<int>(g));
        auto& answers = cAnswers[g].textPartAnsw;
        std::size_t j = 0;
        for (std::size_t start = 0; start <= entry.size() && j < answers.size();)
        {
            const std::size_t end = std::min(entry.find('|', start), entry.size());
            const std::string part = entry.substr(start, end - start);
            start = end + 1;
            if (part.empty()) continue;
            // Only a box the figure answers with can be an answer; anything else stays open.
            if (!control || !control->isBoundBoxTextExist(part))
            {
                Dbg::LogWarning("A stored answer \"" + part + "\" is not an answer box of the figure");
                continue;
            }
            answers[j++] = part;
        }
        if (const std::string shown = ShownAnswer(static_cast<int>(g)); !shown.empty() && control)
            control->SetAnimationToEnd(shown);
    }
    currStatus = classifyResult->status();
    CheckAllCorrect(true);
}

// ---- hand ----

engine::Object* TaskClassifyChooseScript::HintBox(int group) const
{
    const SpineAnimControl* control = Figure(group);
    if (!control) return nullptr;
    for (const auto& child : control->GetObject().Children())
        if (child->GetComponent<engine::BoundingBoxFollower>() && control->isBoundBoxTextExist(child->Name()))
            return child.get();
    return control->GetObject().FindChild("question1_box");
}

bool TaskClassifyChooseScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    int group = -1;
    for (std::size_t g = 0; g < cAnswers.size() && group < 0; ++g)
        for (const std::string& answer : cAnswers[g].textPartAnsw)
            if (answer.empty())
            {
                group = static_cast<int>(g);
                break;
            }
    HandHelper* hand = HandHelper::Instance();
    if (group < 0)
    {
        if (hand) hand->AnimHelperStop(false);
        return false;
    }
    engine::Object* box = HintBox(group);
    if (!box || !hand) return false;
    // The box's area, once its follower placed it; else the box object itself.
    engine::Vec3 p = box->Position();
    if (const auto* follower = box->GetComponent<engine::BoundingBoxFollower>())
        if (const engine::PolygonCollider2D* area = follower->CurrentCollider())
        {
            const engine::Vec3 centre = area->Bounds().center;
            p = {centre.x, centre.y, p.z};
        }
    const float h = BoxOrChildBox(*oGridCellAreas[static_cast<std::size_t>(group)]).y;
    hand->AnimHelper(p, {p.x, p.y - h / 2.0f, p.z}, engine::Vec3(0.0f),
                     "move1(1.0);down(0.5);up(0.5);move2(1.0);", true);
    return true;
}

void TaskClassifyChooseScript::OnDestroy()
{
    OnDestroyTask();
}

} // namespace pelluvia
