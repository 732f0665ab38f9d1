/*
 * Runs a colouring task: it builds the picture slides, loads or restores each canvas, lets the
 * painter work on the selected one, and saves and shares the result. Loading goes from the task
 * areas through the saved result or the raster files into a routine that prepares one picture per
 * frame; only then is the painter given its buffers. State per picture lies in parallel vectors
 * indexed by the picture's number, so they have to be resized together. Choices made on the draw
 * panel are copied to the painter while the screen runs. Callbacks that can outlive the screen
 * hold a handle and check it first.
 */
#include "tasks/drawing/TaskColorizeImageScript.h"

#include "app/AchievementsIds.h"
#include "app/AppRoot.h"
#include "app/CoreSettings.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskColorizeImageResult.h"
#include "content/tasks/TaskColorizeImage.h"
#include "scores/AchievementsHandler.h"
#include "scores/DiamondScorePanel.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/toolkit/PrivacyScene.h"
#include "tasks/toolkit/DrawPanel.h"
#include "tasks/drawing/DrawingSlides.h"
#include "tasks/drawing/PinchZoom.h"
#include "tasks/drawing/mobilePainter.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/HintsPanelView.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/ShareReward.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Hash.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>

namespace pelluvia
{

namespace
{

// Compares a canvas pixel, stored as A, R, G, B, with the listed colours. All four bytes must
// match exactly, alpha included.
bool IsNonColorable(const std::uint8_t* argb, const std::vector<engine::Color32>& colors)
{
    for (const engine::Color32& c : colors)
        if (argb[0] == c.a && argb[1] == c.r && argb[2] == c.g && argb[3] == c.b) return true;
    return false;
}

} // namespace

// ---- start ----

void TaskColorizeImageScript::Start()
{
    task = DrawingSlides::BindPictures(*this);
    if (!task) return;
    painter = engine::Handle(GetObject().GetComponent<mobilePainter>());
    if (mobilePainter* p = painter.Get()) p->taskScrt = engine::Handle(this);
    for (const ColorableImage& image : task->images)
        imageIds.push_back(image.imageId);
    // The first picture decides for the whole task: without a vector path there, all pictures go
    // the raster way. A mode that was already set to raster stays so.
    rasterMode = rasterMode || task->images.front().vectorImagePath.empty();
    if (isDoneBar) SubscribeDoneBar();
    if (task->voiceoverAudioPath.empty() && !task->images.front().voiceoverAudioPath.empty())
        PlayNewVoiceOver(false);
    if (rasterMode)
        LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetTaskArea(areas); });
    else
        BuildVectorLayout();
}

void TaskColorizeImageScript::SetTaskArea(std::vector<Task::Area>& areas)
{
    const std::size_t n = task->images.size();
    // Without a title area the texts per picture stay empty, and TitleTextRaster then falls back
    // to the task's own title and subtitle.
    const bool hasTitle = std::any_of(
        areas.begin(), areas.end(), [](const Task::Area& a) { return a.areaType == Task::AreaType::Title; });
    for (const ColorableImage& image : task->images)
    {
        titlesRaster.push_back(hasTitle ? image.title : std::u16string());
        textsRaster.push_back(hasTitle ? image.text : std::u16string());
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
    // The slides must exist before pictures are loaded, since PrepareOne hangs each one into its
    // work area. The draw menu comes after loading because LoadResult fills restoredPaintColors,
    // which the panel takes in Init.
    workAreas = DrawingSlides::Build(GetObject(), *work, n, dragArea);
    selectedSlide = 0;
    Load_Png_ToArea();
    InstantDrawMenu();
}

void TaskColorizeImageScript::BuildVectorLayout()
{
    // The vector layout shows the title and its areas but no picture and no painter: the
    // pictures of such a task are only drawn where vector colouring is offered.
    const float W = PelluviaController::ScreenWidth, H = PelluviaController::ScreenHeight;
    engine::World& world = GetWorld();
    engine::Object& header = world.CreateObject("headerArea ", &GetObject());
    header.SetLocalPosition({0.0f, H * 0.4f, -2.0f});
    engine::Object& toolBar = world.CreateObject("toolBarArea", &GetObject());
    toolBar.SetLocalPosition({-W * 0.42f, 0.0f, -2.0f});
    for (int k = 0; k < 6; ++k)
    {
        engine::Object& button = world.CreateObject("buttToolBar_0" + std::to_string(k), &toolBar);
        button.SetLocalPosition({0.0f, H * 0.25f - static_cast<float>(k) * H * 0.1f, 0.0f});
    }
    for (std::size_t i = 0; i < task->images.size(); ++i)
    {
        engine::Object& area = world.CreateObject("workArea", &GetObject());
        // Slides stand one screen width apart, so the third picture's area is at x = 2 W.
        area.SetLocalPosition({static_cast<float>(i) * W, 0.0f, -2.0f});
        workAreas.emplace_back(&area);
    }
    engine::Object& palette = world.CreateObject("palleteArea", &GetObject());
    palette.SetLocalPosition({W * 0.4f, 0.0f, -2.0f});
    for (int k = 0; k < 12; ++k)
    {
        engine::Object& item = world.CreateObject("itemColor", &palette);
        // Four columns and three rows, 60 units apart: item 7 falls in column 3 of row 1, at (180,
        // -60).
        item.SetLocalPosition({static_cast<float>(k % 4) * 60.0f, static_cast<float>(k / 4) * -60.0f, 0.0f});
    }
    world.CreateObject("footerArea", &GetObject()).SetLocalPosition({0.0f, -H * 0.4f, -2.0f});
    // There are no canvases here, but the painted state is still counted from these records, one
    // for each picture.
    pngsAlfa.assign(task->images.size(), {});
    SetTask();
}

// ---- loading the pictures ----

std::shared_ptr<engine::Texture> TaskColorizeImageScript::BlankCanvas() const
{
    // atoi gives 0 for a text that does not start with a number, which selects the smaller canvas.
    const int best = std::atoi(Settings::BestResolution().c_str());
    const int side = best >= 769 ? 2048 : 1024;
    auto texture = std::make_shared<engine::Texture>(side, side, engine::TextureFormat::ARGB32);
    texture->Fill({1.0f, 1.0f, 1.0f, 1.0f});
    return texture;
}

// Resets all state per picture, then chooses where the canvases come from: the saved result, the
// raster files, or white sheets. Every way ends in preparePngTextures; its first argument tells
// whether the pictures still have to be whitened for colouring.
void TaskColorizeImageScript::Load_Png_ToArea()
{
    const std::size_t n = task->images.size();
    texsPaint.assign(n, nullptr);
    TexsPixels.assign(n, {});
    TexsPixelsA.assign(n, std::nullopt);
    pngsAlfa.assign(n, {});
    goPics.assign(n, {});
    blank.assign(n, false);
    std::vector<std::string> paths;
    std::vector<std::shared_ptr<engine::Texture>> blanks(n);
    bool anyBlank = false;
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::string& path = task->images[i].rasterImagePath;
        if (path.empty())
        {
            // A picture without a raster file is acceptable only in a drawing-only task, where it
            // becomes a white sheet; elsewhere the screen closes.
            if (!task->drawingOnly)
            {
                Quit();
                return;
            }
            blanks[i] = BlankCanvas();
            blank[i] = true;
            anyBlank = true;
        }
        paths.push_back(path);
    }
    // LoadResult writes into texsPaint and pngsAlfa as it goes, so a failed restore leaves some
    // entries filled. These are cleared below before fresh pictures are used.
    restored = LoadResult();
    if (!restored)
    {
        // A partial restore starts every picture afresh from the raster pictures.
        pngsAlfa.assign(n, {});
        texsPaint.assign(n, nullptr);
    }
    // Textures may arrive after the screen is gone, so the callbacks hold a handle instead of
    // this.
    const engine::Handle<TaskColorizeImageScript> self(this);
    if (restored)
    {
        // A restored canvas already carries the child's colours, so the mask cannot be built from
        // it. The untouched raster pictures are fetched as well and serve as the mask source.
        if (task->newMaskMode && !anyBlank)
        {
            Storage::GetTextures(paths,
                                 [self](std::vector<std::shared_ptr<engine::Texture>> raster)
                                 {
                                     if (TaskColorizeImageScript* screen = self.Get())
                                         screen->preparing = screen->StartRoutine(screen->preparePngTextures(
                                             false, screen->texsPaint, std::move(raster)));
                                 });
            return;
        }
        // In this call the blank sheets are the mask pictures; where an entry is null, PrepareOne
        // takes the restored canvas itself.
        preparing = StartRoutine(preparePngTextures(false, texsPaint, blanks));
        return;
    }
    // One blank sheet among the pictures keeps the whole task from fetching raster files.
    if (!anyBlank)
    {
        Storage::GetTextures(paths,
                             [self](std::vector<std::shared_ptr<engine::Texture>> raster)
                             {
                                 if (TaskColorizeImageScript* screen = self.Get())
                                     screen->preparing =
                                         screen->StartRoutine(screen->preparePngTextures(true, raster, {}));
                             });
        return;
    }
    preparing = StartRoutine(preparePngTextures(true, blanks, {}));
}

std::vector<std::uint8_t> TaskColorizeImageScript::GetColorMask(const engine::Texture& texture,
                                                                std::vector<engine::Color32>& palette,
                                                                int picIdx)
{
    const std::vector<engine::Color32> pixels = texture.GetPixels32();
    ColorizeMapHelper::ColorMask built = ColorizeMapHelper::BuildColorMask(pixels, task->nonColorableColors);
    // Too many colours only raises a message; the mask that was built is used all the same.
    if (built.overLimit)
    {
        if (CoreSettings::developerMode)
            MessageBox::Show(ColorizeMapHelper::overLimitMessage, ColorizeMapHelper::overLimitTitle, 0, "",
                             false);
        Dbg::LogDevWarning("The number of different colors exceeds the threshold of 50",
                           "colors exceeds the threshold", "picIdx=" + std::to_string(picIdx), false);
    }
    Dbg::Log(ColorizeMapHelper::BuiltLog(texture.Width(), texture.Height(),
                                         GetWorld().GetTime().RealtimeSinceStartup() - loadingStartTime));
    palette.assign(built.palette.begin(), built.palette.end());
    // A member of a local object is not moved by a plain return, so the move is spelled out to
    // avoid copying a byte per pixel.
    return std::move(built.mask);
}

// Makes picture i ready to paint: colour table, mask, canvas bytes, texture, and the quad on its
// slide. Returning false ends the whole loading routine, so picturesReady stays unset and the
// later pictures are not prepared.
bool TaskColorizeImageScript::PrepareOne(int i, bool needsConversion,
                                         const std::shared_ptr<engine::Texture>& picture,
                                         const std::shared_ptr<engine::Texture>& maskPicture)
{
    const int w = picture->Width(), h = picture->Height();
    if (w > maxPictureSide || h > maxPictureSide)
    {
        Dbg::LogWarning("Picture " + std::to_string(i) + " of " + std::to_string(w) + " x " +
                        std::to_string(h) + " is larger than the canvas limit");
        return false;
    }
    pngAlfaSr& record = pngsAlfa[static_cast<std::size_t>(i)];
    const std::vector<engine::Color32> source = picture->GetPixels32();
    // Without a mask, a pixel's alpha is the index of its colour: colors[a] keeps the original
    // pixel for each alpha below 254, and the last pixel with that alpha wins. A restored table is
    // left alone, because a painted canvas no longer shows the original colours.
    if (!task->newMaskMode && record.colors.empty())
    {
        record.colors.assign(256, {});
        for (const engine::Color32& p : source)
            if (p.a < 254) record.colors[p.a] = p;
    }
    // The brush grows with tall pictures; a picture lower than 1024 pixels keeps scale 1 so its
    // brush still paints.
    brushScale = static_cast<float>(std::max(1, h / 1024));
    std::vector<engine::Color32> palette;
    if (task->newMaskMode)
    {
        ArrPixels mask;
        if (isFromFile)
        {
            const std::string mapPath =
                ColorizeMapHelper::MapPath(task->images[static_cast<std::size_t>(i)].rasterImagePath);
            const auto map = Storage::ReadBytes(mapPath);
            // A missing map file closes the task, while a missing palette file just gives empty
            // slots.
            if (!map)
            {
                if (dragArea.Get()) GetWorld().Destroy(*dragArea.Get());
                Quit();
                Dbg::LogWarning("File " + mapPath + " not found!");
                return false;
            }
            // The mask is indexed like the canvas, one byte per pixel. A map of another length
            // would be read out of step or past its end, so a zero-filled one of the right length
            // takes its place.
            mask.Pixels = map->size() == static_cast<std::size_t>(w) * h
                              ? *map
                              : std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h);
            if (const auto col = Storage::ReadBytes(ColorizeMapHelper::PalettePath(mapPath)))
                palette = ColorizeMapHelper::PaletteFromFileBytes(*col);
            else
                palette.assign(ColorizeMapHelper::paletteSlots, {});
        }
        else
        {
            // A mask picture of another size cannot be matched pixel for pixel, so the picture
            // itself is used then.
            const engine::Texture& from =
                maskPicture && maskPicture->Width() == w && maskPicture->Height() == h ? *maskPicture
                                                                                       : *picture;
            mask.Pixels = GetColorMask(from, palette, i);
        }
        TexsPixelsA[static_cast<std::size_t>(i)] = std::move(mask);
    }
    std::vector<std::uint8_t>& canvas = TexsPixels[static_cast<std::size_t>(i)].Pixels;
    canvas.resize(source.size() * 4);
    // Restored canvases and the strict preview keep every colour. Otherwise only line art keeps
    // its colour and the rest turns white: listed colours count as line art in mask mode, alpha
    // 255 in the other mode.
    const bool copy = !needsConversion || PreviewModeStrict;
    for (std::size_t m = 0; m < source.size(); ++m)
    {
        const engine::Color32 p = source[m];
        std::uint8_t* out = canvas.data() + 4 * m;
        // Alpha is taken over even where the colour is whitened, because it still tells which area
        // the pixel belongs to.
        out[0] = p.a;
        bool keepColour = copy;
        if (!copy)
        {
            if (task->newMaskMode)
                keepColour = std::find(task->nonColorableColors.begin(), task->nonColorableColors.end(), p) !=
                             task->nonColorableColors.end();
            else
                keepColour = p.a == 255;
        }
        out[1] = keepColour ? p.r : 255;
        out[2] = keepColour ? p.g : 255;
        out[3] = keepColour ? p.b : 255;
    }
    // In mask mode the palette made together with the mask replaces any restored table, so mask
    // values and colours stay in step.
    if (task->newMaskMode) record.colors = palette;

    auto texture = std::make_shared<engine::Texture>(w, h, engine::TextureFormat::ARGB32);
    texture->name = "goPic_" + std::to_string(i);
    texture->filterMode = engine::FilterMode::Bilinear;
    texture->wrapMode = engine::WrapMode::Clamp;
    texture->LoadRawData(canvas);
    texture->Apply();
    texsPaint[static_cast<std::size_t>(i)] = texture;

    engine::Object* area = workAreas[static_cast<std::size_t>(i)].Get();
    if (!area) return false;
    // The name has a use: IsPictureHit recognises a picture by "goPic" in the name of the object
    // that was hit.
    engine::Object& quad = GetWorld().CreateObject("goPic_" + std::to_string(i), area);
    TaskUtils::CreateSpriteQuad(texture, {static_cast<float>(w), static_cast<float>(h)}, &quad);
    // The collider has the size of the sprite and is scaled with it, so the press test covers the
    // whole picture.
    quad.AddComponent<engine::MeshCollider>().SetMesh(
        engine::TriangleMesh::Quad({static_cast<float>(w), static_cast<float>(h)}));
    // The picture stands between the title and the draw panel, a padding clear of each: the work
    // area can reach under the panel on a wide screen and stop well above it on a tall one. The
    // area hangs from its upper edge, so its own y runs down from 0.
    const float margin = PelluviaController::padding;
    const float top = -margin;
    const float areaY = area->Position().y - GetObject().Position().y;
    // With a margin of 20, the panel's edge at -300 and the area at 200, the bottom is min(-480,
    // -40) = -480, which leaves a height of 460 centred at -250. The second value keeps at least
    // one margin of height when the panel reaches up to the title.
    const float bottom = std::min(DrawPanel::UpperEdgeY() + margin - areaY, top - margin);
    const float fitHeight = top - bottom;
    const float pictureY = (top + bottom) / 2.0f;
    // A margin of two paddings at each side: a picture as wide as the screen runs into its edges.
    float s = (PelluviaController::ScreenWidth - 4.0f * margin) / static_cast<float>(w);
    // The smaller of the two scales wins. For a 1000 x 1000 picture on a screen 1080 wide with a
    // margin of 20, the width allows 1.0, but a free height of 460 brings it down to 0.46.
    if (static_cast<float>(h) * s > fitHeight) s = fitHeight / static_cast<float>(h);
    const bool sheet = static_cast<std::size_t>(i) < blank.size() && blank[static_cast<std::size_t>(i)];
    // A blank canvas has no line art to show its edge: it stands a little inside its area on a
    // warm rim, a sheet of paper rather than a white gap under the title.
    if (sheet) s *= blankSheetShare;
    // Stored after the blank sheet's reduction, so the record holds the scale the quad really has.
    record.scaleTex = s;
    quad.SetLocalScale({s, s, 1.0f});
    quad.SetLocalPosition({0.0f, pictureY, -100.0f});
    if (sheet)
    {
        engine::Object& rim = GetWorld().CreateObject("sheetRim", area);
        const float edge = 0.8f * PelluviaController::padding;
        ToolkitSprites::AddFace(
            rim, "ButtonIconCollection", "circleR40",
            {static_cast<float>(w) * s + 2.0f * edge, static_cast<float>(h) * s + 2.0f * edge},
            ColorUtils::HexToColor("#F2C98E"));
        // The rim has the sheet's centre but another z, so the two faces do not share a plane.
        rim.SetLocalPosition({0.0f, pictureY, -99.0f});
    }
    quad.AddComponent<PinchZoom>();
    goPics[static_cast<std::size_t>(i)] = engine::Handle(&quad);
    return true;
}

// Prepares the pictures one per frame, so that the screen keeps responding. The vectors are taken
// by value because the routine goes on living after its caller has returned.
engine::Routine
TaskColorizeImageScript::preparePngTextures(bool needsConversion,
                                            std::vector<std::shared_ptr<engine::Texture>> pictures,
                                            std::vector<std::shared_ptr<engine::Texture>> maskPictures)
{
    loadingStartTime = GetWorld().GetTime().RealtimeSinceStartup();
    const std::size_t n = task ? task->images.size() : 0;
    std::size_t prepared = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (PreviewModeStrict && i > 0) break;
        const std::shared_ptr<engine::Texture> picture = i < pictures.size() ? pictures[i] : nullptr;
        // A missing or destroyed picture ends the loop; the count check below then reports it and
        // leaves the painter without a canvas.
        if (!picture || picture->IsDestroyed()) break;
        const std::shared_ptr<engine::Texture> maskPicture =
            i < maskPictures.size() ? maskPictures[i] : nullptr;
        if (!PrepareOne(static_cast<int>(i), needsConversion, picture, maskPicture)) co_return;
        ++prepared;
        // The task is shown as soon as its first picture stands; the others follow while it is
        // already visible.
        if (i == 0)
        {
            SetTask();
            UpdateTitleTextRaster(0);
        }
        co_await engine::NextFrame();
    }
    // In the strict preview one prepared picture is the full count.
    if (prepared != n && !(PreviewModeStrict && prepared == 1))
    {
        Dbg::LogWarning("Some of Png were not loaded (loadedCnt " + std::to_string(prepared) + "!=" +
                        std::to_string(n) + "), needsConversion is " + (needsConversion ? "True" : "False"));
        co_return;
    }
    // Set once the loop has finished its work, and before the painter, the zoom and the painted
    // count are brought in line with the pictures.
    picturesReady = true;
    InitPainterForSelected();
    SetZoomEnable(selectedSlide);
    CheckIsAllImagesPainted(true);
    CheckAllCorrect();
}

// Points the painter at the selected picture's buffers; called after loading and at each slide
// change. The mask is null when the picture uses alpha as its index. The panel's choices are set
// again afterwards, so they carry over to the next picture.
void TaskColorizeImageScript::InitPainterForSelected()
{
    mobilePainter* p = painter.Get();
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    if (!p || i >= TexsPixels.size() || !texsPaint[i]) return;
    const std::vector<std::uint8_t>* mask = TexsPixelsA[i] ? &TexsPixelsA[i]->Pixels : nullptr;
    p->InitializePixels("goPic_" + std::to_string(i), texsPaint[i], TexsPixels[i].Pixels, mask,
                        task->nonColorableColors, pngsAlfa[i].colors, selectedSlide);
    p->canvas.paintColor = selColor;
    p->canvas.isDrawingOnly = task->drawingOnly;
    p->canvas.paintColorMagic = selColorMagic;
    p->drawMode = static_cast<ColorUtils::DrawMode>(drawMode);
    if (task->drawingOnly) SetMagicMode();
}

// ---- draw panel, zoom and magic colour ----

void TaskColorizeImageScript::InstantDrawMenu()
{
    // Creates the panel that fits the navigation in use. Without the prefab the task still runs:
    // drawPanel stays empty, and the code that reads it checks for that.
    const auto* templates = GetWorld().GetSystem<engine::Templates>();
    const std::string path =
        std::string("Prefabs/Tasks/Common/") + (isDoneBar ? "DrawPanel" : "DrawPanelNew");
    engine::Object* panelObject =
        templates && templates->Has(path) ? templates->Instantiate(path, &GetObject()) : nullptr;
    DrawPanel* panel = panelObject ? panelObject->GetComponent<DrawPanel>() : nullptr;
    if (!panel)
    {
        Dbg::LogWarning("No DrawPanel prefab!");
        return;
    }
    panelObject->SetName("DrawMenu");
    panel->Init(task->drawingOnly ? DrawPanel::PanelMode::drawingOnly : DrawPanel::PanelMode::basic,
                restoredPaintColors);
    drawPanel = engine::Handle(panel);
    // Copied once here because LateUpdate reads the panel only when a press ends.
    selColor = engine::Color32::From(panel->selectedColor);
    selColorMagic = panel->isMagicColor;
    drawMode = static_cast<int>(panel->drawMode);
}

mobilePainter* TaskColorizeImageScript::Painter() const
{
    return painter.Get();
}

DrawPanel* TaskColorizeImageScript::Panel() const
{
    return drawPanel.Get();
}

// Null for an index out of range, a picture not yet prepared or a quad already destroyed, so
// callers need just one check.
PinchZoom* TaskColorizeImageScript::ZoomOf(int idx) const
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= goPics.size()) return nullptr;
    engine::Object* quad = goPics[static_cast<std::size_t>(idx)].Get();
    return quad ? quad->GetComponent<PinchZoom>() : nullptr;
}

void TaskColorizeImageScript::SetZoomEnable(int idx)
{
    // The lower limit in coordinates whose zero is the screen's middle: a bar of 50, a screen
    // height of 800 and a menu of 120 give 50 - 400 + 120 = -230.
    const float border =
        PelluviaController::GetNaviBarHeight() - PelluviaController::ScreenHeight / 2.0f + drawMenuHeight;
    // Every picture gets the border and is switched off before the selected one is switched on, so
    // two slides do not react to the same gesture.
    for (std::size_t i = 0; i < goPics.size(); ++i)
        if (PinchZoom* zoom = ZoomOf(static_cast<int>(i)))
        {
            zoom->Init(border);
            zoom->SetEnabled(false);
        }
    if (PinchZoom* zoom = ZoomOf(idx)) zoom->SetEnabled(isZoomEnable);
    zoomedIn = false;
}

// May be called repeatedly: the routine is started only when none runs and stopped only when one
// does. LateUpdate relies on this at each release.
void TaskColorizeImageScript::SetMagicMode()
{
    if (!painter.Get()) return;
    if (selColorMagic && !magicCo.IsRunning())
        magicCo = StartRoutine(MagicColorRoutine());
    else if (!selColorMagic && magicCo.IsRunning())
        StopRoutine(magicCo);
}

engine::Routine TaskColorizeImageScript::MagicColorRoutine()
{
    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> channel(0, 254);
    // The flag ends the routine by itself as well, should it be cleared without a call to
    // SetMagicMode.
    while (selColorMagic)
    {
        if (mobilePainter* p = painter.Get())
            p->canvas.paintColor = {static_cast<std::uint8_t>(channel(random)),
                                    static_cast<std::uint8_t>(channel(random)),
                                    static_cast<std::uint8_t>(channel(random)), 1};
        co_await engine::NextFrame();
    }
}

void TaskColorizeImageScript::FixedUpdate()
{
    PinchZoom* zoom = ZoomOf(selectedSlide);
    if (!zoom) return;
    zoom->SetEnabled(isZoomEnable);
    DrawPanel* panel = drawPanel.Get();
    if (panel && panel->zoomPressed)
    {
        // The panel raises the flag and this code lowers it, so one press changes the zoom once.
        panel->zoomPressed = false;
        zoomedIn ? zoom->ZoomOut(0.3f) : zoom->ZoomIn(0.3f);
        zoomedIn = !zoomedIn;
    }
    mobilePainter* p = painter.Get();
    if (!p) return;
    p->drawMode = static_cast<ColorUtils::DrawMode>(drawMode);
    if (panel)
    {
        selColor = engine::Color32::From(panel->selectedColor);
        p->canvas.paintColor = selColor;
        // Dividing by the zoom keeps the stroke equally wide on the screen: scale 2, brush 10 and
        // zoom 2 paint 10 canvas pixels, while zoom 1 paints 20. The lower bound of 0.01 prevents
        // a division by zero.
        const float size = brushScale * static_cast<float>(panel->brushSize) / std::max(zoom->zoom, 0.01f);
        p->startBrushSize = std::max(0, static_cast<int>(size));
    }
    p->canvas.paintColorMagic = selColorMagic;
}

// Takes over the panel's colour, magic flag and mode when the pointer is released. An undo request
// is lowered before it is carried out, so one press undoes one step.
void TaskColorizeImageScript::LateUpdate()
{
    if (PreviewMode() || IsPaused() || !IsLoaded()) return;
    DrawPanel* panel = drawPanel.Get();
    if (!panel || !InputS::GetMouseButtonUp(0)) return;
    selColor = engine::Color32::From(panel->selectedColor);
    selColorMagic = panel->isMagicColor;
    drawMode = static_cast<int>(panel->drawMode);
    if (panel->undoPressed)
    {
        panel->undoPressed = false;
        if (mobilePainter* p = painter.Get()) p->DoUndo();
    }
    if (task && task->drawingOnly) SetMagicMode();
}

// Casts a ray from the pointer through the main camera and tests the name of the object it
// reports. No camera, no physics or no hit means no picture.
bool TaskColorizeImageScript::IsPictureHit() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return false;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit =
        physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    return hit && hit->object && hit->object->Name().find("goPic") != std::string::npos;
}

void TaskColorizeImageScript::Update()
{
    // Stands before the other checks and waits for a frame in which the screen is loaded and not
    // paused; OnParentalGatePassed only sets the flag.
    if (isShowPicSharingPrivacyDialog && IsLoaded() && !IsPaused()) ShowPrivacyDialog();
    if (!rasterMode || PreviewMode() || !task) return;
    if (InputS::GetMouseButtonDown(0) && IsPictureHit())
    {
        // Remembers where the press began, so a release counts even when the pointer has left the
        // picture, and one that began elsewhere does not.
        pressOnPicture = true;
        if (IsShownHintsPanel() && HintsPanelView::IsInstance()) HintsPanelView::Instance()->HidePanel(0.5f);
        TaskScreenEvents::donePanelHideRequested.Raise(0.5f, false);
        // A finished picture that is touched again goes back to viewed, since its painting is
        // being changed.
        if (currStatus == TaskResult::Status::Done || currStatus == TaskResult::Status::Opened)
            currStatus = TaskResult::Status::FullyViewed;
    }
    if (InputS::GetMouseButtonUp(0) && pressOnPicture)
    {
        pressOnPicture = false;
        // The old navigation asks whether the picture is done; the new one offers the check mark.
        if (isDoneBar)
        {
            // A second release during the short delay does not start another bar.
            if (!doneBarCo.IsRunning()) doneBarCo = StartRoutine(ShowDoneBarIe());
        }
        else
            TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::CheckMark);
    }
    if (IsLoaded() && !IsPaused()) UpdateHelper();
}

// ---- painted state ----

void TaskColorizeImageScript::MarkImageAsPainted(bool painted)
{
    if (static_cast<std::size_t>(selectedSlide) < pngsAlfa.size())
        pngsAlfa[static_cast<std::size_t>(selectedSlide)].isWasPaint = painted;
    CheckIsAllImagesPainted(false);
}

void TaskColorizeImageScript::CheckIsAllImagesPainted(bool isLoading)
{
    // all_of is true for an empty list, so a task without records is excluded by hand.
    isAllPaintedStatus = !pngsAlfa.empty() && std::all_of(pngsAlfa.begin(), pngsAlfa.end(),
                                                          [](const pngAlfaSr& r) { return r.isWasPaint; });
    // During loading just the star score is switched off; the status that came with the task stays
    // as it is.
    if (isLoading)
    {
        SetShowStarScoreOnExit(false);
        return;
    }
    SetState(isAllPaintedStatus);
    CheckAllCorrect();
}

void TaskColorizeImageScript::SetState(bool done)
{
    if (done)
    {
        // The status is tested before it becomes Done, so a repeated call on a finished task does
        // not ask for the stars again. The comparison depends on the order of the enum's values.
        if (currStatus <= TaskResult::Status::FullyViewed && task && task->points > 0)
            SetShowStarScoreOnExit(true);
        isCorrectAllAnswers = true;
        TaskScreenEvents::forwardTimerChanged.Raise(0.0f, true);
        currStatus = TaskResult::Status::Done;
        return;
    }
    TaskScreenEvents::forwardTimerChanged.Raise(0.0f, false);
    SetShowStarScoreOnExit(false);
    currStatus = TaskResult::Status::FullyViewed;
    isCorrectAllAnswers = false;
}

// Reports how many pictures are painted as the count of answers given.
void TaskColorizeImageScript::CheckAllCorrect()
{
    const int painted = static_cast<int>(
        std::count_if(pngsAlfa.begin(), pngsAlfa.end(), [](const pngAlfaSr& r) { return r.isWasPaint; }));
    SetSelectedAnswCount(painted);
}

int TaskColorizeImageScript::CheckPercentPixelsPainted(int idx) const
{
    if (idx < 0 || static_cast<std::size_t>(idx) >= TexsPixels.size() || !task) return 0;
    const std::vector<std::uint8_t>& canvas = TexsPixels[static_cast<std::size_t>(idx)].Pixels;
    const std::size_t n = canvas.size() / 4;
    // Below 100 pixels n / 100 would be 0 and the division at the end would fail, so a tiny canvas
    // counts as full and an empty one as 0.
    if (n < 100) return n == 0 ? 0 : 100;
    const bool maskMode = task->newMaskMode;
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::uint8_t* p = canvas.data() + 4 * i;
        // Line art counts as painted. Any other pixel counts once a channel is below 254, so an
        // almost white paint is still taken as untouched. With 1,000,000 pixels, 400,000 counted
        // ones give 400,000 / 10,000 = 40.
        const bool lineArt = maskMode ? IsNonColorable(p, task->nonColorableColors) : p[0] >= 254;
        if (lineArt || p[1] < 254 || p[2] < 254 || p[3] < 254) ++count;
    }
    return static_cast<int>(count / (n / 100));
}

// One colourable pixel left white in any canvas settles the answer and ends the scan. With no
// canvases at all the answer is true.
bool TaskColorizeImageScript::CheckAllPixelsPainted() const
{
    if (!task) return false;
    for (const ArrPixels& canvas : TexsPixels)
        for (std::size_t i = 0; i + 3 < canvas.Pixels.size(); i += 4)
        {
            const std::uint8_t* p = canvas.Pixels.data() + i;
            const bool colourable =
                task->newMaskMode ? !IsNonColorable(p, task->nonColorableColors) : p[0] <= 253;
            if (colourable && p[1] >= 254 && p[2] >= 254 && p[3] >= 254) return false;
        }
    return true;
}

// ---- slides ----

void TaskColorizeImageScript::MoveStripTo(int idx)
{
    DrawingSlides::MoveTo(dragArea.Get(), idx);
}

// Returns false when there is no further picture, or when the canvases have not been laid out yet;
// the selection then stays where it is.
bool TaskColorizeImageScript::NextSlide()
{
    if (!task || selectedSlide + 1 >= static_cast<int>(task->images.size())) return false;
    if (HandHelper::IsInAutoTest()) ShowHelper();
    CheckAllCorrect();
    if (rasterMode && TexsPixels.size() != task->images.size()) return false;
    ++selectedSlide;
    MoveStripTo(selectedSlide);
    if (selectedSlide + 1 == static_cast<int>(task->images.size()))
    {
        // The last slide starts a single countdown; coming back to it while that runs does not
        // start another.
        if (DrawingSlides::OnLastSlide(currStatus) && !viewedCountdown.IsRunning())
            viewedCountdown = StartRoutine(DrawingSlides::ViewedCountdown(engine::Handle<TaskScript>(this)));
    }
    OnSlideShown();
    return true;
}

bool TaskColorizeImageScript::PrevSlide()
{
    if (!task || selectedSlide <= 0) return false;
    DrawingSlides::OnPrevSlide(currStatus);
    --selectedSlide;
    MoveStripTo(selectedSlide);
    OnSlideShown();
    return true;
}

// The painter and the title switch to the new picture first, then the zoom moves over. Reads the
// already changed selectedSlide, so it must come after the index update.
void TaskColorizeImageScript::OnSlideShown()
{
    if (rasterMode)
    {
        InitPainterForSelected();
        UpdateTitleTextRaster(selectedSlide);
        SetZoomEnable(selectedSlide);
    }
    // A child who cannot read hears what to do with each picture.
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    // The task's own voice-over is not interrupted: while it plays, the picture's voice is left to
    // MainVoiceOverWatcher.
    if (i < task->images.size() && !task->images[i].voiceoverAudioPath.empty() && !isMainVoiceOverPlaying)
    {
        if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->StopAudio();
        PlayNewVoiceOver(true);
    }
}

std::u16string TaskColorizeImageScript::TitleTextRaster(int idx) const
{
    const std::size_t i = static_cast<std::size_t>(idx);
    const std::u16string title = i < titlesRaster.size() ? titlesRaster[i] : std::u16string();
    const std::u16string text = i < textsRaster.size() ? textsRaster[i] : std::u16string();
    // Title "Cat" with text "Colour it" gives "Cat[Colour it]". A picture with neither shows the
    // task's title and subtitle in the same form.
    if (!title.empty()) return text.empty() ? title : title + u"[" + text + u"]";
    if (!text.empty()) return text;
    if (!task) return {};
    return task->subtitle.empty() ? task->title : task->title + u"[" + task->subtitle + u"]";
}

void TaskColorizeImageScript::UpdateTitleTextRaster(int idx)
{
    if (BubbleUI_Script* bubble = TitleBubble())
        bubble->BubbleAllUpdate(TitleTextRaster(idx), u"", BubleAreaSize());
}

void TaskColorizeImageScript::PlayNewVoiceOver(bool playNow)
{
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    if (!task || i >= task->images.size()) return;
    pictureVoice.Play(task->images[i].voiceoverAudioPath, playNow);
}

engine::Routine TaskColorizeImageScript::MainVoiceOverWatcher()
{
    co_await DrawingVoiceOver::WaitForPictureVoiceOver(isMainVoiceOverPlaying, *this,
                                                       task && !task->voiceoverAudioPath.empty());
    // Read after the wait, so the voice belongs to the slide that is open now, not to the one open
    // when the waiting began.
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    if (task && i < task->images.size() && !task->images[i].voiceoverAudioPath.empty())
        PlayNewVoiceOver(currStatus < TaskResult::Status::Done);
}

// ---- hooks ----

void TaskColorizeImageScript::OnLowMemory()
{
    TaskScript::OnLowMemory();
    if (mobilePainter* p = painter.Get()) p->OnLowMemory();
}

void TaskColorizeImageScript::RunTask(bool)
{
    TaskScript::RunTask(true);
    // Stopped before a new one starts, so running the task again does not leave two watchers
    // speaking.
    voiceWatcher.Stop();
    voiceWatcher = StartRoutine(MainVoiceOverWatcher());
}

// ---- sharing ----

std::vector<std::uint8_t> TaskColorizeImageScript::SelectedPicturePng() const
{
    // An index out of range or a missing texture gives empty bytes, and DoSharePic does nothing
    // with those.
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    if (i >= texsPaint.size() || !texsPaint[i]) return {};
    return engine::ImageCodec::EncodePng(*texsPaint[i]);
}

void TaskColorizeImageScript::ShowShareDialogForPicture(bool isAfterGoFwd)
{
    // Kept until OnShareCancel, which moves on to the next task only when the dialog came up on
    // the way forward.
    isAfterShareGoForward = isAfterGoFwd;
    if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->GetObject().SetActive(false);
    shareDialogCo.Stop();
    shareDialogCo = StartRoutine(ShowShareDialogIe());
}

engine::Routine TaskColorizeImageScript::ShowShareDialogIe()
{
    co_await engine::NextFrame();
    picSharingPrivacyDialogDestination = shareType::Unknown;
    didRejectPrivacy = false;
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    std::shared_ptr<engine::Texture> copy;
    // The dialog gets a copy of its own without alpha, because in a canvas alpha can be a colour
    // index rather than opacity.
    if (i < texsPaint.size() && texsPaint[i]) copy = texsPaint[i]->Converted(engine::TextureFormat::RGB24);
    sharingDialogRequested.Raise(*this, std::move(copy));
    shareDialogCo = {};
}

void TaskColorizeImageScript::OnSharePic()
{
    // Notes which button opened the gate, since both share one answer in OnParentalGatePassed.
    // Clearing captchaDone makes a later send pass the gate again.
    captchaSuccesSharePic = true;
    captchaDone = false;
    parentalGateRequested.Raise(*this);
}

void TaskColorizeImageScript::OnSendPic()
{
    captchaSuccesSharePic = false;
    // True on the second pass: the gate was solved, permission was missing, and OnPrivacyAnswered
    // has now called back. The picture goes out without asking the adult twice.
    if (captchaDone)
    {
        DoSharePic(shareType::BackendOnly, SelectedPicturePng());
        return;
    }
    parentalGateRequested.Raise(*this);
}

void TaskColorizeImageScript::OnParentalGatePassed()
{
    if (captchaSuccesSharePic)
    {
        picSharingPrivacyDialogDestination = shareType::OS_Specific_Sharing;
        DoSharePic(shareType::OS_Specific_Sharing, SelectedPicturePng());
        return;
    }
    if (PictureSharingAllowed())
    {
        DoSharePic(shareType::BackendOnly, SelectedPicturePng());
        return;
    }
    // Permission is still missing, so nothing is sent yet. Update opens the privacy dialog, and
    // captchaDone lets the accepted answer go straight to sending.
    isShowPicSharingPrivacyDialog = true;
    picSharingPrivacyDialogDestination = shareType::Email;
    captchaDone = true;
}

void TaskColorizeImageScript::OnParentalGateClosed()
{
    if (!captchaSuccesSharePic) sharingDialogHideRequested.Raise(false);
}

void TaskColorizeImageScript::ShowPrivacyDialog()
{
    // Lowered first, otherwise Update would open the dialog again in a later frame.
    isShowPicSharingPrivacyDialog = false;
    DialogM::Show("info", Localization::Translate("PicSharePrivacyTitle"),
                  Localization::Translate("PicSharePrivacyText"), {Localization::Translate("Read"), "Ok"},
                  true);
    const engine::Handle<TaskColorizeImageScript> self(this);
    DialogM::SubscribeToButtonClick(DialogM::ButtonHandler(
        [self](int button)
        {
            TaskColorizeImageScript* screen = self.Get();
            if (!screen) return;
            // The buttons are numbered from 0: 1 is "Ok" and accepts at once. "Read" opens the
            // privacy page, and the answer then comes from that page.
            if (button == 1)
            {
                screen->OnPrivacyAnswered(true);
                return;
            }
            PrivacyScene* privacy = PrivacyScene::Instance();
            if (!privacy) return;
            privacy->SubscribeToDoneEvent(
                [self](bool accepted)
                {
                    if (TaskColorizeImageScript* answered = self.Get()) answered->OnPrivacyAnswered(accepted);
                });
            privacy->ShowWebView("privacy");
        }));
}

void TaskColorizeImageScript::OnPrivacyAnswered(bool accepted)
{
    if (!accepted)
    {
        // Tells OnShareCancel that this refusal has been reported already, so closing the dialog
        // does not send a second event.
        didRejectPrivacy = true;
        OnSharePicSendEvent(picSharingPrivacyDialogDestination, true, true);
        return;
    }
    // Stored before sending, so the next picture passes OnParentalGatePassed without the dialog.
    SetPictureSharingAllowed(true);
    OnSendPic();
}

bool TaskColorizeImageScript::PictureSharingAllowed()
{
    // Each child profile answers for itself: the note is kept beside the profile's results.
    return Storage::ReadBytes(Storage::GetResultsFolder("") + "picture-sharing-allowed").has_value();
}

// The file's existence is the answer and its content is not read, so withdrawing permission means
// deleting it.
void TaskColorizeImageScript::SetPictureSharingAllowed(bool value)
{
    const std::string path = Storage::GetResultsFolder("") + "picture-sharing-allowed";
    if (value)
        Storage::WriteBytes(path, std::vector<std::uint8_t>{'1'});
    else
        Storage::DeleteFile(path);
}

std::string TaskColorizeImageScript::ShareText(shareType kind, std::u16string_view pictureText,
                                               std::u16string_view lessonTitle)
{
    std::string text;
    if (!pictureText.empty()) text = "<< " + engine::Utf::ToUtf8(pictureText) + " >>\n\n";
    text +=
        Localization::Translate("ThisIsFromLesson") + "  << " + engine::Utf::ToUtf8(lessonTitle) + " >>\n\n";
    // An email ends after the lesson line; other ways of sharing add the invitation and a download
    // link chosen by language.
    if (kind != shareType::Email)
        text += Localization::Translate("TryThisInApp") + "\n" + Localization::Translate("AppName") + " " +
                std::string(Settings::Language() == "ru" ? appDownloadLinkRu : appDownloadLink);
    return text;
}

void TaskColorizeImageScript::DoSharePic(shareType kind, const std::vector<std::uint8_t>& pngBytes)
{
    if (pngBytes.empty()) return;
    // One file serves all sharing and is overwritten each time. It is written before ShareFile is
    // given its path.
    Storage::WriteBytes("/PrintScreen.png", pngBytes);
    Dbg::Log("Saved screen to " + Storage::GetAbsolutePath("/PrintScreen.png"));
    const engine::Handle<TaskColorizeImageScript> self(this);
    if (kind == shareType::BackendOnly)
    {
        // Only a picture that reached the back end earns its reward.
        pictureUploadRequested.Raise(pngBytes,
                                     [self](bool sent)
                                     {
                                         TaskColorizeImageScript* screen = self.Get();
                                         if (!screen) return;
                                         if (sent)
                                             screen->OnSharePicEnd();
                                         else
                                             sharingDialogHideRequested.Raise(false);
                                     });
        OnSharePicSendEvent(kind, false, false);
        return;
    }
    // An emailed picture is uploaded too, but the outcome is ignored, because its reward follows
    // from the end of the share.
    if (kind == shareType::Email) pictureUploadRequested.Raise(pngBytes, [](bool) {});
    const std::size_t i = static_cast<std::size_t>(selectedSlide);
    const std::u16string pictureText = i < textsRaster.size() ? textsRaster[i] : std::u16string();
    const auto lesson = task ? task->lesson.lock() : nullptr;
    const std::string text = ShareText(kind, pictureText, lesson ? lesson->title : std::u16string());
    const std::string subject =
        Localization::Translate(kind == shareType::Email ? "sendPictureSubjText" : "sharePictureSubjText");
    // A negative value means no subscription, so sharing twice before the first share ends does
    // not give two rewards.
    if (PlatformAPIs* bridge = PlatformAPIs::instance.Get(); bridge && shareEndSubscription < 0)
        shareEndSubscription = bridge->SubscribeToShareFileEnd(
            [self]
            {
                if (TaskColorizeImageScript* screen = self.Get()) screen->OnSharePicEnd();
            });
    PlatformAPIs::ShareFile(text, subject, Storage::GetAbsolutePath("/PrintScreen.png"),
                            kind == shareType::Email ? contestEmail : "",
                            PlatformAPIs::ShareFileType::Picture);
    OnSharePicSendEvent(kind, false, false);
    AchievementsHandler::Earn(AchievementsIds::Painter);
}

// Reached after a successful upload or when the system's share ends. The subscription is dropped
// and set back to -1, so that a later share can subscribe anew.
void TaskColorizeImageScript::OnSharePicEnd()
{
    sharingDialogHideRequested.Raise(true);
    if (shareEndSubscription >= 0)
        if (PlatformAPIs* bridge = PlatformAPIs::instance.Get())
            bridge->UnSubscribeToShareFileEnd(shareEndSubscription);
    shareEndSubscription = -1;
    ShareReward::Give(*this);
}

void TaskColorizeImageScript::OnShareCancel()
{
    Dbg::Log("OnShareCancel");
    if (!didRejectPrivacy) OnSharePicSendEvent(picSharingPrivacyDialogDestination, true, false);
    if (isAfterShareGoForward) TaskScreenEvents::goForwardRequested.Raise(false);
}

void TaskColorizeImageScript::OnSharePicSendEvent(shareType kind, bool cancelled, bool dueToPrivacy)
{
    const bool email = kind == shareType::Email;
    // dueToPrivacy matters only together with cancelled; a share that goes ahead is reported as
    // "willShare" whatever its value.
    AppRoot::SendEvent("shareShown",
                       {{"request", std::string(email ? "sendPictureToContest" : "sharePicture")},
                        {"response", std::string(!cancelled     ? "willShare"
                                                 : dueToPrivacy ? "rejectPrivacy"
                                                                : "cancel")},
                        {"destination", std::string(email ? "contest_email" : "unknown")},
                        {"timesShown", 0},
                        {"timesShared", 0}});
}

void TaskColorizeImageScript::OnDoneButtonClick(bool isDone)
{
    if (isDone)
    {
        isCorrectAllAnswers = true;
        currStatus = TaskResult::Status::Done;
    }
}

void TaskColorizeImageScript::SetPause(bool value)
{
    TaskScript::SetPause(value);
    if (DrawPanel* panel = drawPanel.Get()) panel->SetPauseDraw(value);
    if (value && isDoneBar) TaskScreenEvents::doneBarHideRequested.Raise();
}

engine::Routine TaskColorizeImageScript::ShowDoneBarIe()
{
    co_await engine::WaitSeconds(0.1f);
    // Cleared after the wait, so that the next release on the picture can start a new bar.
    doneBarCo = {};
    TaskScreenEvents::doneBarShowRequested.Raise(0.0f);
}

void TaskColorizeImageScript::SubscribeDoneBar()
{
    TaskScreenEvents::doneBarAnswered.Subscribe(*this,
                                                [this](bool isDone)
                                                {
                                                    // These events are shared by the task screens, so
                                                    // one that is not active has to ignore them. A bar
                                                    // still waiting to appear is cancelled once an
                                                    // answer has come.
                                                    if (!GetObject().ActiveInHierarchy()) return;
                                                    doneBarCo.Stop();
                                                    doneBarCo = {};
                                                    if (isDone) OnDoneBarDone();
                                                });
    TaskScreenEvents::doneBarShown.Subscribe(*this,
                                             [this]
                                             {
                                                 if (GetObject().ActiveInHierarchy())
                                                     TaskScreenEvents::donePanelHideRequested.Raise(0.5f,
                                                                                                    false);
                                             });
}

void TaskColorizeImageScript::OnDoneBarDone()
{
    // The zoom-out and the zoomedIn flag go together, or the next press of the zoom button would
    // go the wrong way.
    if (PinchZoom* zoom = ZoomOf(selectedSlide)) zoom->ZoomOut(0.55f);
    zoomedIn = false;
    currStatus = TaskResult::Status::FullyViewed;
    NotifyOnNewAnswerGiven(true, false);
}

bool TaskColorizeImageScript::AnimHelper()
{
    HandHelper* hand = HandHelper::Instance();
    if (!HandHelper::IsInAutoTest())
    {
        if (!TaskScript::AnimHelper()) return false;
        TaskScreenEvents::pointAtForwardRequested.Raise(1.0f, false);
        return true;
    }
    // While the end of the previous gesture is still being handled, no new one is started.
    if (autoTestWait.IsRunning()) return false;
    if (currStatus == TaskResult::Status::Done)
    {
        TaskScreenEvents::pointAtForwardRequested.Raise(1.5f, false);
        return true;
    }
    if (!hand) return false;
    const float W = PelluviaController::ScreenWidth;
    const engine::Handle<TaskColorizeImageScript> self(this);
    // The hand plays the moves by itself and calls back with "end"; only then is the picture
    // counted as painted by AutoTestEndIe.
    hand->AnimHelper(
        {10.0f - W / 2.0f, 10.0f, 0.0f}, {W / 2.0f - 23.0f, -52.0f, 0.0f}, {-20.0f, -80.0f, 0.0f},
        "move1(0.3);down(0.3);move2(0.3);up(0.3);down(0.3);move3(0.3);up(0.3);down(0.3);move1(0.3);"
        "up(0.3);call(end)",
        false,
        [self](const std::string& name)
        {
            TaskColorizeImageScript* screen = self.Get();
            if (screen && name == "end") screen->autoTestWait = screen->StartRoutine(screen->AutoTestEndIe());
        });
    return true;
}

engine::Routine TaskColorizeImageScript::AutoTestEndIe()
{
    co_await engine::NextFrame();
    MarkImageAsPainted(true);
    ++answCountForAutoTest;
    CheckAllCorrect();
    // The argument becomes true once as many pictures were handled as the task has, for example at
    // the third of three.
    NotifyOnNewAnswerGiven(answCountForAutoTest >= static_cast<int>(imageIds.size()));
    TaskScreenEvents::pointAtForwardRequested.Raise(0.0f, false);
}

void TaskColorizeImageScript::OnDestroy()
{
    // The pictures are on disk before the task is gone (a task opened again reads them).
    pictureWrites.clear();
    if (isDoneBar) TaskScreenEvents::doneBarDestroyRequested.Raise();
    // Each write works on its own clone of a picture, so these textures are free to go.
    for (auto& texture : texsPaint)
        if (texture) texture->Destroy();
}

// ---- results ----

std::string TaskColorizeImageScript::PictureFilePath(int imageId) const
{
    // Kept per user and language like the results, and named by the number alone, so a
    // picture never lands outside the results folder.
    return Storage::GetResultsFolder(Settings::Language()) + "/images/ColoringSaveResults" +
           std::to_string(imageId) + ".png";
}

// Writes each colour as R, G, B, A in Base64, separated by commas, which Base64 does not use. A
// colour of 0, 0, 0, 1 becomes "AAAAAQ==".
std::string TaskColorizeImageScript::ColorsToString(const std::vector<engine::Color32>& colors)
{
    std::string out;
    for (std::size_t k = 0; k < colors.size(); ++k)
    {
        const std::uint8_t bytes[4] = {colors[k].r, colors[k].g, colors[k].b, colors[k].a};
        if (k > 0) out += ",";
        out += engine::Hash::Base64Encode(std::span<const std::uint8_t>(bytes, 4));
    }
    return out;
}

// The reverse of ColorsToString. A part that cannot be decoded becomes a default colour instead of
// being dropped, because the position in the list is the index. An empty text gives an empty list.
std::vector<engine::Color32> TaskColorizeImageScript::ColorsFromString(std::string_view text)
{
    std::vector<engine::Color32> colors;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty())
    {
        const std::size_t comma = text.find(',', start);
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const auto bytes = engine::Hash::Base64Decode(part);
        colors.push_back(bytes && bytes->size() >= 4
                             ? engine::Color32{(*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]}
                             : engine::Color32{});
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return colors;
}

void TaskColorizeImageScript::SavePicture(std::size_t i)
{
    // The first save, or a changed number of pictures, starts the bookkeeping afresh.
    if (savedPictures.size() != texsPaint.size())
    {
        savedPictures.assign(texsPaint.size(), std::nullopt);
        pictureWrites.clear();
        pictureWrites.resize(texsPaint.size());
    }
    // A write that failed leaves the picture to be written again.
    if (pictureWrites[i] && pictureWrites[i]->IsDone())
    {
        if (pictureWrites[i]->Error()) savedPictures[i].reset();
        pictureWrites[i].reset();
    }
    // A task is saved when it is done and again when it is left: a picture that its file holds,
    // or that is on its way there, is not encoded again.
    const std::vector<std::uint8_t>& canvas = TexsPixels[i].Pixels;
    // A fingerprint of all canvas bytes; together with the file path it tells whether the picture
    // has changed since its last save.
    const std::size_t print =
        std::hash<std::string_view>{}({reinterpret_cast<const char*>(canvas.data()), canvas.size()});
    std::pair<std::string, std::size_t> saving{PictureFilePath(imageIds[i]), print};
    // A write still listed here is under way, since finished ones were removed above. If none
    // runs, the file itself must exist, so a deleted picture is written again.
    if (savedPictures[i] == saving && (pictureWrites[i] || Storage::FileExists(saving.first))) return;
    // The write under way ends first, so that the file keeps the newest picture.
    pictureWrites[i].reset();
    // The canvas is newer than the texture while a stroke waits for its upload.
    std::shared_ptr<engine::Texture> picture = texsPaint[i]->Clone();
    // The clone receives the present canvas and belongs to the worker from here on, so painting
    // can continue while it is encoded.
    picture->LoadRawData(canvas);
    const std::string file = Storage::GetAbsolutePath(saving.first);
    savedPictures[i] = std::move(saving);
    // Encoding takes tens of milliseconds, more than a frame has: it runs beside the screen.
    pictureWrites[i] = std::make_unique<engine::Worker>(
        [picture, file]
        {
            // The exception is kept by the worker; the next SavePicture finds it through Error()
            // and forgets the fingerprint.
            if (!engine::FileSystem::WriteBytes(file, engine::ImageCodec::EncodePng(*picture)))
                throw std::runtime_error("the picture " + file + " could not be written");
        });
}

// Asks whether any write is still running. One that ended with an error counts as ended too.
bool TaskColorizeImageScript::PicturesWritten() const
{
    return std::none_of(pictureWrites.begin(), pictureWrites.end(),
                        [](const std::unique_ptr<engine::Worker>& w) { return w && !w->IsDone(); });
}

void TaskColorizeImageScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    auto saved = std::make_unique<TaskColorizeImageResult>(task->taskId);
    // Starts from the stored result, so a picture skipped below keeps its old entry, and the paint
    // colours survive when there is no panel.
    if (const auto* stored = dynamic_cast<const TaskColorizeImageResult*>(LessonResult::GetTaskResult(task)))
    {
        saved->colorizedImageData = stored->colorizedImageData;
        saved->paintColors = stored->paintColors;
    }
    if (rasterMode && !texsPaint.empty())
    {
        // Both vectors are read with the same index below, so unequal lengths stop the save.
        if (pngsAlfa.size() != texsPaint.size())
        {
            Dbg::LogWarning("SaveResult():  pngsAlfa is null! , exit ");
            return;
        }
        for (std::size_t i = 0; i < texsPaint.size(); ++i)
        {
            if (!texsPaint[i])
            {
                Dbg::LogWarning("SaveResult(): Texture texsPaint[" + std::to_string(i) + "] is null !");
                continue;
            }
            SavePicture(i);
            saved->AddImageData(imageIds[i], ColorsToString(pngsAlfa[i].colors), std::nullopt, std::nullopt,
                                pngsAlfa[i].isWasPaint);
        }
    }
    if (DrawPanel* panel = drawPanel.Get())
    {
        std::string paints;
        for (const engine::Color& c : panel->PaintColors())
            paints += ColorUtils::ColorToHex(engine::Color32::From(c)) + ";";
        saved->paintColors = paints;
    }
    // Measured on the selected picture alone, not on all of them.
    completionInPercent = CheckPercentPixelsPainted(selectedSlide);
    SaveCurrentResult(std::move(saved));
}

// Reads the saved canvases, colour tables and painted flags. True means every picture asked for
// was restored completely; after false the caller throws the partial contents away.
bool TaskColorizeImageScript::LoadResult()
{
    if (!rasterMode) return true;
    auto* stored = dynamic_cast<TaskColorizeImageResult*>(LessonResult::GetTaskResult(task));
    if (!stored) return false;
    bool all = true;
    for (std::size_t i = 0; i < task->images.size(); ++i)
    {
        if (PreviewModeStrict && i > 0) break;
        std::optional<std::vector<std::uint8_t>> bytes =
            Storage::ReadBinaryBytes(PictureFilePath(imageIds[i]));
        if (!bytes || bytes->empty())
        {
            all = false;
            continue;
        }
        // A plain PNG has these letters at bytes 1 to 3. Finding them at 28 to 30 means that the
        // picture sits inside a serialised wrapper, which DeserializeBytes has to remove.
        if (bytes->size() > 30 && (*bytes)[28] == 'P' && (*bytes)[29] == 'N' && (*bytes)[30] == 'G')
            bytes = Storage::DeserializeBytes(PictureFilePath(imageIds[i]));
        if (!bytes || bytes->empty())
        {
            Dbg::LogWarning("LoadResult() bytes == null !!!");
            all = false;
            continue;
        }
        auto decoded = engine::ImageCodec::Decode(*bytes, PictureFilePath(imageIds[i]));
        // The same limit as in PrepareOne, which would otherwise refuse the picture later and stop
        // the loading.
        if (!decoded || decoded->Width() > maxPictureSide || decoded->Height() > maxPictureSide)
        {
            all = false;
            continue;
        }
        texsPaint[i] = decoded;
        // Once a picture is missing the restore has failed as a whole, so the records of later
        // ones are not worth reading.
        if (!all) continue;
        if (ColorizedImageData* data = stored->GetImageData(imageIds[i]))
        {
            pngsAlfa[i].colors = ColorsFromString(data->colors);
            pngsAlfa[i].isWasPaint = data->isPainted;
        }
        else
        {
            all = false;
        }
    }
    // Taken over even when a picture is missing, so the child's own paints return to the panel
    // over fresh pictures too.
    if (stored->paintColors) restoredPaintColors = *stored->paintColors;
    return all;
}

} // namespace pelluvia
