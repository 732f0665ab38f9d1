/*
 * Turns each picture's vector drawing into paths of dots that are joined by dragging, and swaps
 * the dots for the coloured picture once all of them are joined. Start binds the task, SetTaskArea
 * lays out one work area per picture, and LoadSvgToArea fetches the drawings, has BuildPicture
 * make the dots and then restores the saved state. From then on Update feeds the pointer to
 * PressAt, DragOver and Release, which share dp_start, the dot that the line is being pulled from.
 * A new join leads to CheckPathComletion and then CheckAllCorrect, which counts the finished
 * pictures and reports them. Slide changes, the restoring of a result and the automatic test's
 * drawing run through the same dot state, with selectedSlide naming the picture they work on.
 */
#include "tasks/drawing/TaskDrawByDotsScript.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "content/LessonResult.h"
#include "content/TaskColorizeImageResult.h"
#include "content/tasks/TaskColorizeImage.h"
#include "storage/Storage.h"
#include "tasks/drawing/DotNumberLayout.h"
#include "tasks/drawing/DrawingDot.h"
#include "tasks/drawing/DrawingSlides.h"
#include "tasks/drawing/DrawingTemplates.h"
#include "tasks/drawing/PinchZoom.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/HintsPanelView.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{

namespace
{

constexpr std::string_view dotTemplate = "Prefabs/Tasks/ColorizeImage/DrawingDot";

// Empty pieces are dropped, so a closing separator adds no entry: "110;01;" split at ';' gives
// "110" and "01". ResultText ends each path and each picture with its separator and relies on
// this.
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test is <= because a text that ends with the separator leaves start equal to the size;
    // the search then finds nothing and the loop ends by its break.
    while (start <= text.size())
    {
        const std::size_t at = text.find(separator, start);
        const std::string_view part =
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!part.empty()) parts.emplace_back(part);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

} // namespace

// ---- start and building ----

void TaskDrawByDotsScript::Start()
{
    task = DrawingSlides::BindPictures(*this);
    if (!task) return;
    // The drawings are checked before anything is built: one picture without a vector path stops
    // the start of the whole task.
    for (const ColorableImage& image : task->images)
        if (image.vectorImagePath.empty())
        {
            Dbg::LogWarning("No vector image found!");
            if (!PreviewMode()) HideLoadingIndicator(false);
            return;
        }
    // The list gets its full length here because SetTaskArea, BuildPicture and LoadResult write
    // into it by picture index.
    svgImages.assign(task->images.size(), {});
    // In a drawing-only task the dots appear one after another as the drawing goes on; otherwise
    // they are all visible from the start. BuildPicture reads this flag for the dots' scale,
    // highlight and guides, so it has to be set before the areas load.
    dotByDot = task->drawingOnly;
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetTaskArea(areas); });
}

void TaskDrawByDotsScript::SetTaskArea(std::vector<Task::Area>& areas)
{
    // Titles are taken over only when the layout has a title area. Without one they stay empty,
    // and UpdateTitleText then leaves the bubble alone.
    for (const Task::Area& area : areas)
        if (area.areaType == Task::AreaType::Title)
            for (std::size_t i = 0; i < task->images.size(); ++i)
            {
                svgImages[i].id = task->images[i].imageId;
                svgImages[i].title = task->images[i].title;
                svgImages[i].description = task->images[i].text;
            }
    engine::Object* work = WorkArea();
    if (!work || !HeaderArea())
    {
        Dbg::LogWarning("Error while create Area from backend!");
        Quit();
        return;
    }
    // The default areas split the screen under the title into two work areas; a picture has
    // no use for the second, so it takes both.
    TaskAreasLayout::MergeDefaultWorkAreas(task->areas, areas);
    // Measured after the merge, so that the size includes what the merge gave to the work area.
    // The touch quad, the picture's scale and the room for the numbers are all derived from it.
    workAreaSize = DrawingSlides::BoxSize(*work);
    // One area per picture, in the task's order; bgDragArea is the strip that MoveStripTo moves to
    // bring a picture on screen.
    bgWorkAreas = DrawingSlides::Build(GetObject(), *work, task->images.size(), bgDragArea);
    selectedSlide = 0;
    LoadSvgToArea();
}

void TaskDrawByDotsScript::LoadSvgToArea()
{
    std::vector<std::string> paths;
    for (const ColorableImage& image : task->images)
        paths.push_back(image.vectorImagePath);
    // The texts may arrive after the screen has gone, so the callback holds a handle and gives up
    // when it no longer leads to a screen.
    const engine::Handle<TaskDrawByDotsScript> self(this);
    Storage::GetStrings(std::move(paths),
                        [self](std::vector<std::string> texts)
                        {
                            TaskDrawByDotsScript* screen = self.Get();
                            if (!screen) return;
                            // A picture the server could not give (its download failed) is left
                            // without dots, so it counts as drawn and the child finishes with the
                            // pictures there are; only a task of which none came stops here.
                            const bool anyCame = std::any_of(texts.begin(), texts.end(),
                                                             [](const std::string& t) { return !t.empty(); });
                            // Texts are matched to pictures by position. With the texts "A", ""
                            // and "C", pictures 0 and 2 are built and picture 1 keeps no paths and
                            // no baseObj, which is how ShownSlideBeside later knows to pass it.
                            for (std::size_t i = 0; i < screen->svgImages.size(); ++i)
                            {
                                if (i < texts.size() && texts[i].empty() && anyCame)
                                {
                                    Dbg::LogWarning("Dot-to-dot picture #" + std::to_string(i + 1) +
                                                    " could not be had; it is left out");
                                    continue;
                                }
                                // Too few texts, or a drawing that can't be built, ends the
                                // loading here: picturesReady stays false and SetTask is not
                                // reached.
                                if (i >= texts.size() || !screen->BuildPicture(static_cast<int>(i), texts[i]))
                                    return;
                            }
                            screen->picturesReady = true;
                            // The first picture shown is the first that came.
                            const int first = std::max(0, screen->ShownSlideBeside(-1, 1));
                            screen->selectedSlide = first;
                            // The saved state can be applied only now, since LoadResult compares
                            // it with the paths and dots of all the pictures.
                            const bool restored = screen->LoadResult();
                            // MoveStripTo draws the lines and offers the start dot itself on
                            // arrival. Picture 0 needs no move, so both are done directly, the
                            // lines only when a result was restored.
                            if (first > 0)
                                screen->MoveStripTo(first);
                            else
                            {
                                if (restored) screen->DrawImageLines(0);
                                screen->GetNextStartDot();
                            }
                            screen->SetZoomEnable(first);
                            screen->SetTask();
                            screen->UpdateTitleText(first);
                        });
}

// Builds the objects of picture i from its SVG text and returns false, with a warning for an
// unreadable text or a lacking template, when that fails. Three measures meet here: the drawing's
// own coordinates, positions local to `base`, and screen units, which are the local ones times s.
bool TaskDrawByDotsScript::BuildPicture(int i, const std::string& svgText)
{
    std::string error;
    const std::optional<SvgDotReader::Picture> read = SvgDotReader::Read(svgText, error);
    if (!read)
    {
        Dbg::LogWarning("Create SVG object ERROR: " + error + ", something wrong with SVG file #" +
                        std::to_string(i + 1));
        return false;
    }
    engine::Object* area = bgWorkAreas[static_cast<std::size_t>(i)].Get();
    const auto* templates = GetWorld().GetSystem<engine::Templates>();
    if (!area || !templates || !templates->Has(dotTemplate))
    {
        Dbg::LogWarning("Create SVG object ERROR: no dot template");
        return false;
    }
    engine::World& world = GetWorld();
    const engine::Vec2 quadSize = workAreaSize * 0.9f;
    // The transparent quad catches presses beside the dots, so that PressAt gets an object there
    // too and can offer the next dot. ZoomOf finds it again by this name, so the two must change
    // together.
    engine::Object& quad = world.CreateObject("goPic_" + std::to_string(i), area);
    TaskUtils::CreateSpriteQuad(TaskUtils::CreateTexture2x2({0.0f, 0.0f, 0.0f, 0.0f}), quadSize, &quad);
    quad.AddComponent<engine::MeshCollider>().SetMesh(engine::TriangleMesh::Quad(quadSize));
    quad.SetLocalPosition({0.0f, -workAreaSize.y / 2.0f, -100.0f});
    quad.AddComponent<PinchZoom>();
    // The dots hang under an object of their own, so CheckAllCorrect can hide them in one step
    // while the coloured picture, a child of the quad, stays.
    engine::Object& base = world.CreateObject("SVGImageBase", &quad);

    SVGImage& image = svgImages[static_cast<std::size_t>(i)];
    image.baseObj = engine::Handle(&base);
    // The bounds start inverted, lowest above highest, so maxX >= minX holds later only if at
    // least one dot has widened them.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = std::numeric_limits<float>::lowest(),
          maxY = maxX;
    // Counts through all paths of the picture: with paths of 4 and 3 dots, imageIdx runs 0 to 3
    // and 4 to 6, and the numbers beside the dots read 1 to 7.
    std::int16_t running = 0;
    for (const SvgDotReader::Path& source : read->paths)
    {
        Path path;
        path.id = source.id;
        path.closed = source.closed;
        path.color = source.color;
        for (std::size_t k = 0; k < source.points.size(); ++k)
        {
            engine::Object* object = templates->Instantiate(dotTemplate, &base);
            DrawingDot* dot = object ? object->GetComponent<DrawingDot>() : nullptr;
            if (!dot) return false;
            // PressAt and DragOver recognise a dot by "Point" in its object's name.
            object->SetName("Point_" + std::to_string(k) + "_" + std::to_string(running));
            dot->highlightMode = dotByDot ? DrawingDot::Mode::Scale : DrawingDot::Mode::PingPong;
            dot->pos = source.points[k];
            if (k < source.bends.size()) dot->guideBend = source.bends[k];
            dot->pathId = source.id;
            dot->pathIdx = static_cast<std::int16_t>(k);
            dot->imageIdx = running++;
            // A path of one dot is both first and last. lastClosed marks an end whose line still
            // goes on to the first dot; the last dot of an open path has no line going out of it.
            dot->first = k == 0;
            dot->last = k + 1 == source.points.size();
            dot->lastClosed = dot->last && source.closed;
            object->SetLayer(dot->last && !source.closed ? DrawingDot::ignoreRaysLayer : 0);
            dot->SetColor(source.color);
            minX = std::min(minX, dot->pos.x);
            minY = std::min(minY, dot->pos.y);
            maxX = std::max(maxX, dot->pos.x);
            maxY = std::max(maxY, dot->pos.y);
            path.points.emplace_back(dot);
        }
        image.paths.push_back(std::move(path));
    }
    const bool anyDot = maxX >= minX;
    const engine::Vec4 box = anyDot ? engine::Vec4{minX, minY, maxX - minX, maxY - minY} : engine::Vec4{0.0f};
    // The viewport counts only with a positive width and height; otherwise the dots' own box
    // stands in for it. This rectangle serves to place the coloured picture, while the scale
    // follows the dots.
    image.rect = read->viewport.z > 0.0f && read->viewport.w > 0.0f ? read->viewport : box;
    const float pad = 6.0f * PelluviaController::padding;
    // The figure (its dots) is fitted to the work area itself, not to the smaller quad that takes
    // the touches, nor with the empty margins of its viewport: fitted small, neighbouring dots of
    // two paths ran into each other.
    const engine::Vec4 figure = anyDot ? box : image.rect;
    // Fits the width first and then, if the height would not fit, the height. With a work area of
    // 600 by 400, a figure of 290 by 290 and a pad of 10, the width gives 600 / 300 = 2; the
    // height would take 580, so s becomes 400 / 300, about 1.33. The lower bound of 1 keeps the
    // divisor from being zero or tiny.
    float s = workAreaSize.x / std::max(figure.z + pad, 1.0f);
    if (s * figure.w > workAreaSize.y) s = workAreaSize.y / std::max(figure.w + pad, 1.0f);
    base.SetLocalPosition({0.0f, 0.0f, -10.0f});
    base.SetLocalScale({s, s, 1.0f});
    // This needs a second pass: the middle of the box and s are known only after all dots have
    // been read, and a link needs the following dot to exist. The last dot of an open path is left
    // without a nextPoint, while that of a closed path leads back to the first.
    for (Path& path : image.paths)
        for (std::size_t k = 0; k < path.points.size(); ++k)
        {
            DrawingDot* dot = path.points[k].Get();
            if (k + 1 < path.points.size())
                dot->nextPoint = path.points[k + 1];
            else if (path.closed)
                dot->nextPoint = path.points.front();
            // Moves the middle of the dots' box to the origin of `base` and turns y round, as SVG
            // counts it downwards. With a box from x 10, 100 wide, and y 20, 40 high, the point
            // (60, 20) lands at (0, 20): centred, at the upper edge.
            const auto placed = [&box](engine::Vec2 at) {
                return engine::Vec2{at.x - box.z / 2.0f - box.x, -(at.y - box.w / 2.0f - box.y)};
            };
            const engine::Vec2 at = placed(dot->pos);
            dot->GetObject().SetLocalPosition({at.x, at.y, -1.0f});
            // The bends were read in the drawing's coordinates like the dots, so they go through
            // the same conversion to stay in one frame with them.
            for (engine::Vec2& bend : dot->guideBend)
                bend = placed(bend);
            // Dot and line keep their size on screen whatever the picture's scale.
            dot->dotScale = 0.14f / s;
            if (engine::Object* sprite = dot->GetObject().FindChild("dot"))
                sprite->SetLocalScale({dot->dotScale, dot->dotScale, 1.0f});
            if (engine::Object* line = dot->GetObject().FindChild("line"))
                line->SetLocalScale({0.06f / s, 0.06f / s, 1.0f});
            if (engine::Object* guide = dot->GetObject().FindChild("guide"))
            {
                // Dot by dot the dots wait hidden: their faint path stays on the picture beside
                // them, so the child sees the shape to draw from the start, not two dots on an
                // empty screen.
                if (dotByDot)
                {
                    guide->SetParent(&base, false);
                    // The guide's position was relative to its dot, so the dot's place is added
                    // once `base` is the parent. This has to happen before the dot is shrunk
                    // below, or the guide would shrink with it.
                    guide->SetLocalPosition(dot->GetObject().LocalPosition() + guide->LocalPosition());
                }
                guide->SetLocalScale({0.04f / s, 0.04f / s, 1.0f});
            }
            // The touch sphere reaches 3.4 times half the drawn dot's side, so a finger need not
            // meet the dot exactly. Through dotScale the reach is also the same on screen for each
            // picture scale.
            if (auto* sphere = dot->GetObject().GetComponent<engine::SphereCollider>())
                sphere->radius = 3.4f * DrawingTemplates::dotSpriteSide / 2.0f * dot->dotScale;
            AddDotNumber(*dot, s);
            // A dot is hidden by its scale, not by switching it off; ShowPoint and the growing in
            // DrawImageLines bring it out later.
            if (dotByDot) dot->GetObject().SetLocalScale(PelluviaController::nearZeroVector);
        }
    // Runs after the loop because a number's place depends on the other dots and on the lines
    // between them.
    PlaceDotNumbers(image, s);
    // A loop of its own, so that the guides are shown only when all dots of the picture have their
    // place and their nextPoint.
    for (Path& path : image.paths)
        for (auto& dot : path.points)
            if (DrawingDot* placed = dot.Get()) placed->ShowGuide();
    // The coloured picture, laid over the dots where the viewport puts it.
    if (auto texture = SvgDotReader::RenderPicture(svgText, 512))
    {
        // The picture waits switched off until CheckAllCorrect finds all dots joined. When no
        // texture could be rendered there is no sprite, and finishing the picture just hides its
        // dots.
        engine::Object& sprite = world.CreateObject("Sprite", &quad);
        TaskUtils::CreateSpriteQuad(texture, {image.rect.z, image.rect.w}, &sprite);
        // The dots are centred on their box, not on the picture's rectangle, so the picture is
        // shifted by the distance of the two middles. A rectangle from 0 to 200 has its middle at
        // 100, dots from 50 to 130 have theirs at 90: the shift is 10, or 20 on screen at s = 2.
        const float cx = image.rect.x + image.rect.z / 2.0f - (box.x + box.z / 2.0f);
        const float cy = image.rect.y + image.rect.w / 2.0f - (box.y + box.w / 2.0f);
        sprite.SetLocalPosition({cx * s, -cy * s, -10.0f});
        sprite.SetLocalScale({s, s, 1.0f});
        sprite.SetActive(false);
        image.sprite = engine::Handle(&sprite);
    }
    return true;
}

// ---- the dots ----

void TaskDrawByDotsScript::AddDotNumber(DrawingDot& dot, float pictureScale)
{
    // The order to join the dots in, as on a paper dot-to-dot: the dot's running number from 1.
    IPelText* label = UTextCreate::CreateUiTextGO(&dot.GetObject(), "number", false);
    // Without a label the dot still works; PlaceDotNumbers then keeps an empty entry for it.
    if (!label) return;
    const float side = dotNumberFontSize * 2.0f;
    label->SetColor(dotNumberColor);
    label->SetOutline({1.0f, 1.0f, 1.0f, 1.0f}, 0.15f);
    label->SetPivot({0.5f, 0.5f});
    label->SetAlignment(4);
    label->SetTextContainerSize({side, side});
    label->FontSize(dotNumberFontSize);
    // Bold digits: the thin strokes of the regular face read faint beside the bright dots.
    label->SetFontStyle(engine::FontStyle::Bold);
    label->SetText(std::to_string(dot.imageIdx + 1));
    // Up and right of the dot, clear of its ring; the picture's scale is undone so that the
    // number keeps its size on screen.
    const float offset = DrawingTemplates::dotSpriteSide * 0.14f * 0.8f + dotNumberFontSize / 2.0f;
    engine::Object& object = label->Object();
    const engine::Vec3 own = object.LocalScale();
    object.SetLocalScale({own.x / pictureScale, own.y / pictureScale, own.z});
    // Only a first place: PlaceDotNumbers moves the number once all dots of the picture stand.
    object.SetLocalPosition({offset / pictureScale, offset / pictureScale * 0.6f, -0.5f});
}

// Works in screen units, because the numbers keep their size there whatever the picture's scale.
// Dot positions are multiplied by pictureScale on the way in and the offsets divided by it on the
// way out: at scale 2 a dot at 30 is laid out at 60, and an offset of 8 becomes 4 in the dot's own
// units.
void TaskDrawByDotsScript::PlaceDotNumbers(SVGImage& image, float pictureScale) const
{
    // On screen units: the dots' centres and the lines between them.
    std::vector<DotNumberLayout::Number> numbers;
    std::vector<DotNumberLayout::Line> lines;
    std::vector<engine::Object*> labels;
    for (const Path& path : image.paths)
    {
        // `numbers` runs on through all paths, so this index marks where the current path begins;
        // its middle and its lines must not mix with those of other paths.
        const std::size_t first = numbers.size();
        for (const auto& handle : path.points)
            if (const DrawingDot* dot = handle.Get())
            {
                // A number is a box as wide as its digits: a two-digit number beside a one-digit
                // one needs twice the room.
                const auto digits = static_cast<float>(std::to_string(dot->imageIdx + 1).size());
                // At a font size of 20 a one-digit number gets 0.3 * 20 + 2 = 8 by 11, and a
                // two-digit number 14 by 11.
                numbers.push_back(
                    {engine::Vec2(dot->GetObject().LocalPosition()) * pictureScale,
                     {0.3f * dotNumberFontSize * digits + 2.0f, 0.5f * dotNumberFontSize + 1.0f}});
                // Pushed even when the dot has no label, so that index k means the same dot in
                // `labels`, `numbers` and the offsets.
                labels.push_back(dot->GetObject().FindChild("number"));
            }
        // The figure's middle, the mean of its dots: its numbers stand away from it.
        if (numbers.size() > first + 2)
        {
            // Only paths of three or more dots come here, as a single dot or a single line has no
            // inside to keep clear of.
            engine::Vec2 middle{0.0f};
            for (std::size_t k = first; k < numbers.size(); ++k)
                middle += numbers[k].dot;
            middle /= static_cast<float>(numbers.size() - first);
            // A dot almost on the middle has no direction of its own, and normalizing a zero
            // vector would give no usable one; it keeps the default `outward`.
            for (std::size_t k = first; k < numbers.size(); ++k)
                if (const engine::Vec2 away = numbers[k].dot - middle; glm::length(away) > 1.0f)
                    numbers[k].outward = glm::normalize(away);
        }
        for (std::size_t k = first; k + 1 < numbers.size(); ++k)
            lines.emplace_back(numbers[k].dot, numbers[k + 1].dot);
        // The closing line is added from three dots on; with two it would repeat the line already
        // there.
        if (path.closed && numbers.size() > first + 2)
            lines.emplace_back(numbers.back().dot, numbers[first].dot);
    }
    // The picture stands in the middle of the work area: its numbers keep a padding inside it,
    // off the title above and the bar below.
    const DotNumberLayout layout(DrawingTemplates::dotSpriteSide * 0.14f / 2.0f, dotNumberFontSize,
                                 workAreaSize / 2.0f - engine::Vec2(PelluviaController::padding));
    const std::vector<engine::Vec2> offsets = layout.Place(numbers, lines);
    // The offsets are counted from each dot, and since the label is the dot's child they can be
    // set as its local position.
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (labels[k])
            labels[k]->SetLocalPosition({offsets[k].x / pictureScale, offsets[k].y / pictureScale, -0.5f});
}

// Returns null for a slide out of range and for a picture that was left out, which has no quad;
// callers test for that.
PinchZoom* TaskDrawByDotsScript::ZoomOf(int slide) const
{
    if (slide < 0 || static_cast<std::size_t>(slide) >= bgWorkAreas.size()) return nullptr;
    engine::Object* area = bgWorkAreas[static_cast<std::size_t>(slide)].Get();
    engine::Object* quad = area ? area->FindChild("goPic_" + std::to_string(slide)) : nullptr;
    return quad ? quad->GetComponent<PinchZoom>() : nullptr;
}

// Sets up the zoom of each built picture and switches it off before turning on the one of `slide`,
// so that a gesture doesn't reach pictures beside the shown one.
void TaskDrawByDotsScript::SetZoomEnable(int slide)
{
    for (std::size_t i = 0; i < bgWorkAreas.size(); ++i)
        if (PinchZoom* zoom = ZoomOf(static_cast<int>(i)))
        {
            // The upper edge of the navigation bar, counted from the middle of the screen: with a
            // height of 1920 and a bar of 120 this is 120 - 960 = -840.
            zoom->Init(PelluviaController::GetNaviBarHeight() - PelluviaController::ScreenHeight / 2.0f);
            zoom->SetEnabled(false);
        }
    if (PinchZoom* zoom = ZoomOf(slide)) zoom->SetEnabled(true);
}

void TaskDrawByDotsScript::FixedUpdate()
{
    // Turned on again at each fixed step, so if something else switches the shown picture's zoom
    // off, that lasts only until the next one.
    if (PinchZoom* zoom = ZoomOf(selectedSlide)) zoom->SetEnabled(true);
}

// While a line is being drawn the dots of the other paths take no touches, so the drag can't catch
// on them. The path `pathId` is passed over; Release gives -1 to reach all of them. On enabling,
// completed paths stay off.
void TaskDrawByDotsScript::DisableColliders(int pathId, bool enable)
{
    // `disabled` remembers the last change made, so a repeated call with the same wish does
    // nothing; it is updated only after the dots have been switched.
    if (disabled == !enable) return;
    if (static_cast<std::size_t>(selectedSlide) >= svgImages.size()) return;
    for (const Path& path : svgImages[static_cast<std::size_t>(selectedSlide)].paths)
    {
        if (path.id == pathId) continue;
        for (const auto& handle : path.points)
            if (DrawingDot* dot = handle.Get()) dot->SetColliderEnabled(enable && !path.completed);
    }
    disabled = !enable;
}

// `pathId` is used as the path's index in the selected picture. Each dot must be connected,
// including the end of an open path, which DragOver marks although no line leaves it. The result
// is kept in `completed`, which DisableColliders and AutoTestRoute read.
bool TaskDrawByDotsScript::CheckPathComletion(int pathId)
{
    if (static_cast<std::size_t>(selectedSlide) >= svgImages.size()) return false;
    auto& paths = svgImages[static_cast<std::size_t>(selectedSlide)].paths;
    if (pathId < 0 || static_cast<std::size_t>(pathId) >= paths.size()) return false;
    Path& path = paths[static_cast<std::size_t>(pathId)];
    path.completed = std::all_of(path.points.begin(), path.points.end(),
                                 [](const auto& h) { return h.Get() && h.Get()->Connected(); });
    return path.completed;
}

// Finds the first unconnected dot in path order and also changes how it looks: its selection is
// taken off, and dot by dot it is shown together with its follower. It does not touch dp_start;
// PressAt sets that when it wants to draw from the returned dot. Null means that nothing is left
// to join.
DrawingDot* TaskDrawByDotsScript::GetNextStartDot()
{
    if (static_cast<std::size_t>(selectedSlide) >= svgImages.size()) return nullptr;
    for (const Path& path : svgImages[static_cast<std::size_t>(selectedSlide)].paths)
        for (const auto& handle : path.points)
            if (DrawingDot* dot = handle.Get(); dot && !dot->Connected())
            {
                dot->SetSelected(false);
                if (dotByDot)
                {
                    dot->ShowPoint(true);
                    // The dot to join it to shows with it, pulsing as the start does: a lone dot
                    // gives no way to go, and a small one under the start's pulse is missed.
                    if (DrawingDot* next = dot->nextPoint.Get(); next && !dot->last)
                    {
                        next->ShowPoint(true);
                        if (!next->Connected()) next->SetPingPong(true);
                    }
                }
                return dot;
            }
    return nullptr;
}

// Brings the look of a picture in line with its connected flags, after a restore or when its slide
// arrives. It changes no connection, so it can be run again for the same picture.
void TaskDrawByDotsScript::DrawImageLines(int image)
{
    if (image < 0 || static_cast<std::size_t>(image) >= svgImages.size()) return;
    SVGImage& picture = svgImages[static_cast<std::size_t>(image)];
    if (picture.paths.empty() || picture.paths.front().points.empty()) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    const auto grow = [&](DrawingDot* dot)
    {
        if (dot) tweens.Scale(dot->GetObject(), 1.0f, 0.3f).SetEase(engine::Ease::OutBounce);
    };
    for (std::size_t p = 0; p < picture.paths.size(); ++p)
    {
        const Path& path = picture.paths[p];
        // The first path's first dot is shown in any case, as the place to begin; the first dot of
        // a later path only once it has been joined.
        if (p == 0 || (path.points.front().Get() && path.points.front()->Connected()))
            grow(path.points.front().Get());
        for (const auto& handle : path.points)
        {
            DrawingDot* dot = handle.Get();
            if (!dot || !dot->Connected()) continue;
            // The end of an open path counts as connected but has no line to show.
            if (!(dot->last && !dot->lastClosed)) dot->ShowLine();
            dot->SetPingPong(false);
            if (dotByDot)
                if (DrawingDot* next = dot->nextPoint.Get())
                {
                    // Dot by dot the next two dots are brought out as well, so the drawing can go
                    // on from there. With dots 0 and 1 connected, dots 0 to 3 grow and dot 4 stays
                    // hidden.
                    grow(next);
                    grow(next->nextPoint.Get());
                }
        }
    }
}

// Asks the dots themselves, not the paths' `completed` flags, so the answer doesn't depend on
// CheckPathComletion having run. The index must be valid; it isn't checked here.
bool TaskDrawByDotsScript::IsPictureComplete(int image) const
{
    const SVGImage& picture = svgImages[static_cast<std::size_t>(image)];
    // A picture without dots has nothing left to draw: it is complete.
    for (const Path& path : picture.paths)
        for (const auto& handle : path.points)
            if (!handle.Get() || !handle->Connected()) return false;
    return true;
}

// Counts the complete pictures and swaps the dots of newly finished ones for the coloured picture.
// It may be called as often as wanted: the swap and its sound depend on the dots still being
// active, so they come once per picture.
void TaskDrawByDotsScript::CheckAllCorrect()
{
    int complete = 0;
    for (std::size_t i = 0; i < svgImages.size(); ++i)
    {
        if (!IsPictureComplete(static_cast<int>(i))) continue;
        ++complete;
        SVGImage& picture = svgImages[i];
        engine::Object* base = picture.baseObj.Get();
        // A picture that was left out has no base: it has been counted above, but there is nothing
        // to swap.
        if (!base || !base->ActiveSelf()) continue;
        if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
            if (sound->magicMallet) sound->PlayNewAudioOnce(sound->magicMallet);
        base->SetActive(false);
        if (engine::Object* sprite = picture.sprite.Get())
        {
            // The scale is read before it is reduced, because the animation must end there: a
            // picture placed at scale 2 starts at 0.6 and springs back to 2.
            const engine::Vec3 scale = sprite->LocalScale();
            sprite->SetActive(true);
            sprite->SetLocalScale(scale * 0.3f);
            GetWorld()
                .GetOrAddSystem<engine::TweenManager>()
                .Scale(*sprite, scale, 0.3f)
                .SetEase(engine::Ease::OutElastic);
        }
    }
    // Before the task is loaded, as may be while a result is being restored, finished pictures are
    // swapped but no answer is reported.
    if (!IsLoaded()) return;
    SetSelectedAnswCount(complete);
    NotifyOnNewAnswerGiven(complete == static_cast<int>(svgImages.size()), false);
}

// ---- touches ----

engine::Object* TaskDrawByDotsScript::RayHit() const
{
    // Without a camera or physics nothing is hit. The dots on ignoreRaysLayer are masked out of
    // the ray below, so it goes through them to whatever lies behind.
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return nullptr;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit =
        physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), engine::Physics::Infinity,
                         engine::LayerMask::All & ~engine::LayerMask::Of(DrawingDot::ignoreRaysLayer));
    return hit ? hit->object : nullptr;
}

void TaskDrawByDotsScript::HideDonePanel()
{
    // The question goes out as an event: a subscriber fills in `scene` while it is raised, so the
    // answer can be read right after.
    TaskScreenEvents::Scene scene;
    TaskScreenEvents::sceneAsked.Raise(scene);
    if (scene.donePanelShown) TaskScreenEvents::donePanelHideRequested.Raise(0.5f, false);
}

// A press on a dot makes it the start of the line. A press elsewhere on the picture takes up the
// next unconnected dot, but only when no start is waiting, so an interrupted line can be resumed
// from anywhere.
void TaskDrawByDotsScript::PressAt(engine::Object* hit)
{
    if (!hit) return;
    if (hit->Name().find("Point") != std::string::npos)
    {
        // Drawing begins: the panels over the picture make way.
        if (IsShownHintsPanel() && HintsPanelView::IsInstance()) HintsPanelView::Instance()->HidePanel(0.5f);
        HideDonePanel();
        // The larger value is kept, so touching a task that is already done doesn't lower its
        // status.
        currStatus = std::max(currStatus, TaskResult::Status::FullyViewed);
        DrawingDot* dot = hit->GetComponent<DrawingDot>();
        if (!dot) return;
        DisableColliders(dot->pathId, false);
        // No line can start from a dot that is already joined or from the end of an open path;
        // with dp_start emptied, the drag that follows draws nothing.
        if (dot->Connected() || (dot->last && !dot->lastClosed))
        {
            dp_start = {};
            return;
        }
        // The former start stops pulsing, so that two dots don't both look like the place to draw
        // from.
        if (DrawingDot* previous = dp_start.Get(); previous && previous != dot) previous->SetPingPong(false);
        dp_start = engine::Handle(dot);
        dot->SetSelected(true);
        return;
    }
    if (!dp_start.Get())
        if (DrawingDot* next = GetNextStartDot())
        {
            dp_start = engine::Handle(next);
            next->SetSelected(true);
        }
}

// Runs for each frame of the drag. The line from dp_start follows the pointer until it meets a dot
// that fits; then it snaps to that dot, which usually becomes the new start, so a whole path can
// be drawn in one stroke.
void TaskDrawByDotsScript::DragOver(engine::Object* hit, engine::Vec3 pointerWorld)
{
    DrawingDot* start = dp_start.Get();
    if (!start) return;
    start->LineTo(pointerWorld.x, pointerWorld.y, start->GetObject().Position().z);
    if (!hit || hit->Name().find("Point") == std::string::npos) return;
    DrawingDot* end = hit->GetComponent<DrawingDot>();
    dp_end = engine::Handle(end);
    // Only the follower in the same path fits: from dot 2 that is dot 3, neither 4 nor 1. The one
    // way back is from the last dot to the first, which closes the path. The comparison of
    // imageIdx keeps the single dot of a one-dot path from joining itself.
    const bool connects = end && end->imageIdx != start->imageIdx && end->pathId == start->pathId &&
                          (end->pathIdx == start->pathIdx + 1 || (end->first && start->last));
    if (connects)
    {
        const engine::Vec3 target = end->GetObject().Position();
        start->targetPos = target;
        start->LineTo(target.x, target.y, target.z);
        start->SetConnected(true);
        start->SetSelected(false);
        // The end is not joined yet, so the drawing goes on from it, unless it ends an open path.
        if (!end->Connected())
        {
            if (!(end->last && !end->lastClosed))
            {
                end->SetSelected(true);
                dp_start = engine::Handle(end);
            }
            else
            {
                // No line will ever leave this dot, so it is marked here; otherwise the path could
                // not become complete. It must come before GetNextStartDot, which would offer this
                // same dot again.
                end->SetConnected(true);
                GetNextStartDot();
                dp_start = {};
            }
        }
        else if (end->first || !dotByDot)
        {
            // The line has met a part that is already drawn, such as the first dot of a closed
            // path. The stroke ends here, and the next unconnected dot is offered for a new press.
            GetNextStartDot();
            dp_start = {};
        }
        // The path comes first, so that its `completed` flag is up to date by the time Release
        // switches the colliders on again.
        CheckPathComletion(end->pathId);
        CheckAllCorrect();
    }
    dp_end = {};
}

void TaskDrawByDotsScript::Release()
{
    // A line that reached no dot is pulled back to zero length. dp_start is kept, which lets the
    // next press beside the dots continue from the same place.
    if (DrawingDot* start = dp_start.Get(); start && !start->Connected())
    {
        const engine::Vec3 at = start->GetObject().Position();
        start->LineTo(at.x, at.y, at.z);
        start->SetSelected(false);
    }
    DisableColliders(-1, true);
}

void TaskDrawByDotsScript::Update()
{
    if (!IsLoaded() || PreviewMode()) return;
    // A picture without dots gets no drag that would lead to CheckAllCorrect, so it is reported
    // once from here. This waits until the task is loaded, as CheckAllCorrect reports nothing
    // before that. Pictures that were left out have no paths and count as dotless too.
    if (!dotlessReported && picturesReady)
    {
        dotlessReported = true;
        const auto dotless = [](const SVGImage& picture)
        {
            return std::all_of(picture.paths.begin(), picture.paths.end(),
                               [](const Path& path) { return path.points.empty(); });
        };
        if (std::any_of(svgImages.begin(), svgImages.end(), dotless)) CheckAllCorrect();
    }
    if (InputS::GetMouseButtonDown(0))
    {
        // Ties the drag and the release to a press that was seen here; one that began before the
        // task was loaded is not followed.
        pressed = true;
        PressAt(RayHit());
    }
    else if (InputS::GetMouseButton(0) && pressed)
    {
        engine::Vec3 world{0.0f};
        if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
            world = camera->ScreenToWorldPoint(InputS::mousePosition());
        DragOver(RayHit(), world);
    }
    // Not part of the chain above, so a press and a release within one frame are both handled.
    if (InputS::GetMouseButtonUp(0) && pressed)
    {
        pressed = false;
        Release();
    }
    if (!IsPaused()) UpdateHelper(true);
}

// ---- slides ----

void TaskDrawByDotsScript::MoveStripTo(int slide)
{
    // The picture's lines and its start dot come once it has arrived on screen.
    const engine::Handle<TaskDrawByDotsScript> self(this);
    const auto arrived = [self, slide]
    {
        TaskDrawByDotsScript* screen = self.Get();
        // If the child has turned to another slide while the strip was moving, this arrival is out
        // of date and must not touch the dots of the slide shown now.
        if (!screen || screen->selectedSlide != slide) return;
        screen->DrawImageLines(slide);
        screen->GetNextStartDot();
    };
    // When there is no movement to wait for, the arrival is carried out at once.
    if (const engine::TweenHandle move = DrawingSlides::MoveTo(bgDragArea.Get(), slide))
        move.OnComplete(arrived);
    else
        arrived();
}

// `step` is 1 or -1 and `slide` itself is not looked at, so -1 with step 1 searches from the first
// picture. With picture 1 left out, the way from 0 leads to 2, and from 2 onwards the answer is
// -1.
int TaskDrawByDotsScript::ShownSlideBeside(int slide, int step) const
{
    // A picture left out (its drawing could not be had) has no slide to show: the way passes it.
    for (int at = slide + step; at >= 0 && at < static_cast<int>(svgImages.size()); at += step)
        if (svgImages[static_cast<std::size_t>(at)].baseObj.Get()) return at;
    return -1;
}

// Returns false and stays on the picture when no further one can be shown.
bool TaskDrawByDotsScript::NextSlide()
{
    CheckAllCorrect();
    const int next = ShownSlideBeside(selectedSlide, 1);
    if (next < 0) return false;
    selectedSlide = next;
    // A done task's panel makes way for the next picture.
    if (currStatus == TaskResult::Status::Done) HideDonePanel();
    MoveStripTo(selectedSlide);
    if (ShownSlideBeside(selectedSlide, 1) < 0)
    {
        // Coming to the last slide again doesn't start a second countdown while the first still
        // runs.
        if (DrawingSlides::OnLastSlide(currStatus) && !viewedCountdown.IsRunning())
            viewedCountdown = StartRoutine(DrawingSlides::ViewedCountdown(engine::Handle<TaskScript>(this)));
    }
    OnSlideShown();
    return true;
}

bool TaskDrawByDotsScript::PrevSlide()
{
    CheckAllCorrect();
    const int previous = ShownSlideBeside(selectedSlide, -1);
    if (previous < 0) return false;
    // Reached only when there is a slide to go back to, so a refused step leaves the status as it
    // was.
    DrawingSlides::OnPrevSlide(currStatus);
    selectedSlide = previous;
    MoveStripTo(selectedSlide);
    OnSlideShown();
    return true;
}

void TaskDrawByDotsScript::OnSlideShown()
{
    UpdateTitleText(selectedSlide);
    SetZoomEnable(selectedSlide);
    // A child who cannot read hears what each picture is, once the task's own voice-over is over.
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    // While the task's own voice-over is playing nothing is started here; WhileMainVoiceOverPlay
    // then plays the voice-over of whichever picture is shown when the wait is over.
    if (task && i < task->images.size() && !task->images[i].voiceoverAudioPath.empty() &&
        !isMainVoiceOverPlaying)
    {
        if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->StopAudio();
        PlayNewVoiceOver(true);
    }
}

void TaskDrawByDotsScript::UpdateTitleText(int slide)
{
    if (slide < 0 || static_cast<std::size_t>(slide) >= svgImages.size()) return;
    const SVGImage& image = svgImages[static_cast<std::size_t>(slide)];
    BubbleUI_Script* bubble = TitleBubble();
    // Without a title the bubble keeps what it shows. With the title "Cat" and the description "a
    // pet" the text becomes "Cat[a pet]".
    if (image.title.empty() || !bubble) return;
    bubble->BubbleAllUpdate(image.description.empty() ? image.title
                                                      : image.title + u"[" + image.description + u"]",
                            u"", BubleAreaSize());
}

void TaskDrawByDotsScript::PlayNewVoiceOver(bool isPlay)
{
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    if (task && i < task->images.size()) pictureVoice.Play(task->images[i].voiceoverAudioPath, isPlay);
}

// ---- hooks ----

void TaskDrawByDotsScript::OnLowMemory()
{
    TaskScript::OnLowMemory();
}

void TaskDrawByDotsScript::RunTask(bool /*isNavigationEnable*/)
{
    // The argument is not used: the base class is run with true in each case.
    TaskScript::RunTask(true);
    voiceWatcher = StartRoutine(WhileMainVoiceOverPlay());
}

engine::Routine TaskDrawByDotsScript::WhileMainVoiceOverPlay()
{
    co_await DrawingVoiceOver::WaitForPictureVoiceOver(isMainVoiceOverPlaying, *this, true);
    // The slide is read only after the wait, so a child who has moved on meanwhile hears the
    // picture now on screen.
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    if (task && i < task->images.size() && !task->images[i].voiceoverAudioPath.empty())
        PlayNewVoiceOver(currStatus < TaskResult::Status::Done);
}

// A yes marks the task as done whatever the state of the dots; a no changes nothing.
void TaskDrawByDotsScript::OnDoneButtonClick(bool isDone)
{
    if (!isDone) return;
    isCorrectAllAnswers = true;
    currStatus = TaskResult::Status::Done;
}

void TaskDrawByDotsScript::SetPause(bool value)
{
    TaskScript::SetPause(value);
    // The done bar belongs to the old navigation, so only there is it hidden on a pause.
    if (value && !PelluviaController::IsNewNavi) TaskScreenEvents::doneBarHideRequested.Raise();
}

void TaskDrawByDotsScript::OnEnable()
{
    // Both subscriptions serve the old navigation's done bar. OnDisable takes them back, so they
    // don't pile up when the screen is switched off and on.
    if (PelluviaController::IsNewNavi) return;
    TaskScreenEvents::doneBarAnswered.Subscribe(*this,
                                                [this](bool isDone)
                                                {
                                                    // A yes on the done bar is reported as all answers
                                                    // given, even when dots are still unconnected; a no
                                                    // is ignored.
                                                    if (!isDone) return;
                                                    currStatus = TaskResult::Status::FullyViewed;
                                                    showDonePanelDelayedForOldNav = false;
                                                    NotifyOnNewAnswerGiven(true, false);
                                                });
    TaskScreenEvents::doneBarShown.Subscribe(*this, [this] { HideDonePanel(); });
}

void TaskDrawByDotsScript::OnDisable()
{
    TaskScreenEvents::doneBarAnswered.UnsubscribeAll(*this);
    TaskScreenEvents::doneBarShown.UnsubscribeAll(*this);
}

void TaskDrawByDotsScript::OnDestroy()
{
    // The drawing tasks share one sharing dialog; none stays over a screen that has gone.
    TaskColorizeImageScript::sharingDialogHideRequested.Raise(false);
    OnDestroyTask();
    if (!PelluviaController::IsNewNavi) TaskScreenEvents::doneBarDestroyRequested.Raise();
}

// In the automatic test this draws the next open stretch of the picture instead of giving the
// usual hint. When the picture has nothing left to join, it points at the forward button.
bool TaskDrawByDotsScript::AnimHelper()
{
    if (!HandHelper::IsInAutoTest()) return TaskScript::AnimHelper();
    // A stroke under way must end first, as a second routine would change the same dp_start.
    if (autoTestDraw.IsRunning()) return false;
    HandHelper* hand = HandHelper::Instance();
    if (static_cast<std::size_t>(selectedSlide) >= svgImages.size()) return false;
    std::vector<engine::Vec3> moves;
    const std::vector<engine::Handle<DrawingDot>> route = AutoTestRoute(moves);
    if (route.empty())
    {
        TaskScreenEvents::pointAtForwardRequested.Raise(0.1f, false);
        return true;
    }
    if (hand) hand->AnimHelperPath(moves, false, 0.35f);
    // The routine is given as long as the hand needs at 0.35 s per place: five places make 1.75 s.
    autoTestDraw = StartRoutine(AutoTestDraw(std::move(route), 0.35f * static_cast<float>(moves.size())));
    return true;
}

// Gives the next unbroken run of unconnected dots in the first path that has one, and in `moves`
// the places for the hand. For an open path with the state 11000 the route is dots 2, 3 and 4; in
// a closed path `moves` also ends at dot 0.
std::vector<engine::Handle<DrawingDot>>
TaskDrawByDotsScript::AutoTestRoute(std::vector<engine::Vec3>& moves) const
{
    std::vector<engine::Handle<DrawingDot>> route;
    moves.clear();
    if (static_cast<std::size_t>(selectedSlide) >= svgImages.size()) return route;
    // Each dot leads to the next: the hand passes every place once, without stopping on it.
    const auto pass = [&moves](const DrawingDot& dot)
    {
        const engine::Vec3 at = dot.GetObject().Position();
        // A dot comes up twice, as the follower of one and then in its own right; the repeated
        // place is dropped.
        if (moves.empty() || moves.back() != at) moves.push_back(at);
    };
    for (const Path& path : svgImages[static_cast<std::size_t>(selectedSlide)].paths)
    {
        if (path.completed) continue;
        for (const auto& handle : path.points)
        {
            DrawingDot* dot = handle.Get();
            // A connected dot ends the run once it has begun; before that, connected dots are
            // merely passed over.
            if (!dot || (dot->Connected() && !route.empty())) break;
            if (dot->Connected()) continue;
            route.push_back(handle);
            pass(*dot);
            if (const DrawingDot* next = dot->nextPoint.Get()) pass(*next);
        }
        if (!route.empty()) break;
    }
    return route;
}

// The hand's drag, as the dots see it: each dot of the route connects to the next in turn.
engine::Routine TaskDrawByDotsScript::AutoTestDraw(std::vector<engine::Handle<DrawingDot>> route,
                                                   float seconds)
{
    co_await engine::WaitSeconds(HandHelper::LessIfTest(seconds));
    for (const auto& handle : route)
    {
        DrawingDot* dot = handle.Get();
        // Looked at again at its turn, because the dot may have gone during the wait or been
        // connected by the step before: DragOver marks the end of an open path itself.
        if (!dot || dot->Connected()) continue;
        // DragOver draws from dp_start, so it is set anew for each dot. The next dot's object is
        // handed over as the hit, so neither a ray nor a collider takes part.
        dp_start = handle;
        if (DrawingDot* next = dot->nextPoint.Get())
            DragOver(&next->GetObject(), next->GetObject().Position());
        else
            dot->SetConnected(true);
    }
    dp_start = {};
    // Dots connected directly above did not pass through DragOver, so the paths' flags are brought
    // up to date before the pictures are counted.
    for (std::size_t p = 0; p < svgImages[static_cast<std::size_t>(selectedSlide)].paths.size(); ++p)
        CheckPathComletion(static_cast<int>(p));
    CheckAllCorrect();
}

// ---- results ----

std::string TaskDrawByDotsScript::ResultText() const
{
    // One digit per dot, 1 for connected, with ';' after each path and a line break after each
    // picture. Two paths of 3 and 2 dots with the first one finished give "111;00;" and a line
    // break. LoadResult reads this by position alone, so the order of pictures, paths and dots is
    // part of the format.
    std::string text;
    for (const SVGImage& image : svgImages)
    {
        for (const Path& path : image.paths)
        {
            for (const auto& handle : path.points)
                text += handle.Get() && handle->Connected() ? '1' : '0';
            text += ';';
        }
        text += '\n';
    }
    return text;
}

void TaskDrawByDotsScript::SaveResult()
{
    // Before loading is over the dots may not carry their saved state yet, and saving them then
    // could replace a good result with zeros.
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    // The stored result goes on as it was, but for the connected dots.
    auto saved = std::make_unique<TaskColorizeImageResult>(task->taskId);
    if (TaskResult* stored = LessonResult::GetTaskResult(task))
    {
        saved->UpdateFromJson(stored->ToJson());
        // What the text does not carry: the version the result was made for.
        saved->taskVersion = stored->taskVersion;
    }
    // The connected dots are kept in the result's paintColors field, which is where LoadResult
    // looks for them.
    saved->paintColors = ResultText();
    SaveCurrentResult(std::move(saved));
}

// Puts the saved connections back onto the dots and returns true when the whole text fitted the
// pictures. It sets flags and targets only; DrawImageLines shows the lines when the picture is on
// screen.
bool TaskDrawByDotsScript::LoadResult()
{
    // The cast gives null both for no result and for a result of another kind; either way there is
    // nothing to restore.
    const auto* stored = dynamic_cast<const TaskColorizeImageResult*>(LessonResult::GetTaskResult(task));
    if (!stored || !stored->paintColors) return false;
    const std::vector<std::string> lines = Split(*stored->paintColors, '\n');
    if (lines.size() != svgImages.size()) return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        SVGImage& image = svgImages[i];
        const std::vector<std::string> entries = Split(lines[i], ';');
        if (entries.size() != image.paths.size())
        {
            Dbg::LogWarning("Load resut: result corrupted");
            return false;
        }
        const float baseX = image.baseObj.Get() ? image.baseObj->Position().x : 0.0f;
        for (std::size_t p = 0; p < entries.size(); ++p)
        {
            Path& path = image.paths[p];
            if (entries[p].size() != path.points.size())
            {
                Dbg::LogWarning("Load resut: result corrupted");
                return false;
            }
            for (std::size_t k = 0; k < path.points.size(); ++k)
            {
                DrawingDot* dot = path.points[k].Get();
                if (!dot) continue;
                const bool on = entries[p][k] == '1';
                dot->SetConnected(on);
                if (!on) continue;
                // The last dot aims at the first one. In an open path that has no visible effect,
                // as DrawImageLines shows no line for its end.
                DrawingDot* target =
                    (k + 1 == path.points.size() ? path.points.front() : path.points[k + 1]).Get();
                if (target)
                {
                    engine::Vec3 at = target->GetObject().Position();
                    // Pictures further along the strip stand off to the side while this runs.
                    // Taking off the base's x gives the place the target has when the base stands
                    // at x = 0: a dot at 2150 under a base at 2000 is aimed at as 150.
                    at.x -= baseX;
                    dot->targetPos = at;
                }
            }
            path.completed = entries[p].find('0') == std::string::npos;
        }
    }
    // Pictures that were finished when saved go straight to their coloured form.
    CheckAllCorrect();
    return true;
}

} // namespace pelluvia
