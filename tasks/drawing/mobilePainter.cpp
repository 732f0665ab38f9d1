/*
 * Turns mouse and touch input on the picture into pixel edits on the canvas, and those edits into
 * texture uploads. Update takes one of two ways: the mouse calls DrawBegan, DrawContinue and
 * DrawEnd directly, while touches go into touchQueue, which the TouchIE routine drains over
 * several frames. Edits gather in two rectangles, uploadRect for the next upload and undoRect for
 * the next undo step. The upload at the end of Update needs two flags, textureNeedsUpdate from the
 * edit and textureCanUpdated from the input side. Strokes do nothing until InitializePixels has
 * set initOk, and DrawBegan must come first because it samples the clickColor that DrawContinue
 * tests.
 */
#include "tasks/drawing/mobilePainter.h"

#include "app/Dbg.h"
#include "app/DeviceInfo.h"
#include "audio/AudioSoundControl.h"
#include "settings/Features.h"
#include "storage/Storage.h"
#include "tasks/drawing/ColorizeHelper.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// Unsigned angle in degrees between two vectors from the origin, by the dot product: (1, 0) and
// (1, 1) give 45.
float Angle(engine::Vec2 a, engine::Vec2 b)
{
    const double root =
        std::sqrt(static_cast<double>(a.x * a.x + a.y * a.y) * static_cast<double>(b.x * b.x + b.y * b.y));
    // A vector of zero length has no direction; returning 0 here avoids the division by zero
    // below.
    if (root < 1e-15) return 0.0f;
    const double dot = static_cast<double>(a.x * b.x + a.y * b.y) / root;
    // Rounding can push the quotient slightly past 1, where acos would give NaN, hence the clamp.
    return static_cast<float>(std::acos(std::clamp(dot, -1.0, 1.0)) * 57.29578);
}

// A pixel's channels x 255, truncated, alpha first.
void PutArgb(std::uint8_t* out, const engine::Color& c)
{
    // The clamp comes before the cast because a float outside 0..255 has no defined conversion to
    // a byte. A channel of 0.5 becomes 127.
    out[0] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f);
    out[1] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
    out[2] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
    out[3] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
}

// The texture at the index, or null when the index is out of range, the slot is empty or the
// texture has no pixels, so callers need a single test.
const engine::Texture* Entry(const std::vector<std::shared_ptr<engine::Texture>>& textures, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= textures.size()) return nullptr;
    const engine::Texture* texture = textures[static_cast<std::size_t>(index)].get();
    return texture && texture->Width() > 0 && texture->Height() > 0 ? texture : nullptr;
}

// Saves the square root; the limit 1e-10 used by callers therefore means a distance of 1e-5
// pixels.
float DistanceSquared(engine::Vec2 a, engine::Vec2 b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Undo depth by the device's memory and the server's thresholds.
int UndoDepth()
{
    const int ram = DeviceInfo::SystemMemorySize();
    const int gpu = DeviceInfo::GraphicsMemorySize();
    // Both memories must reach their threshold. With the default limits, 3000 of system memory and
    // 400 of graphics memory fail here (400 < 512) but pass the next test, which gives 3.
    if (ram >= Features::GetInt("minRamFor7undo", 2000) && gpu >= Features::GetInt("minGpuRamFor7undo", 512))
        return 7;
    if (ram >= Features::GetInt("minRamFor3undo", 1000) && gpu >= Features::GetInt("minGpuRamFor3undo", 348))
        return 3;
    return 1;
}

} // namespace

void mobilePainter::Awake()
{
    if (auto* task = GetObject().GetComponent<TaskColorizeImageScript>()) taskScrt = engine::Handle(task);
}

void mobilePainter::OnDestroy()
{
    undo.Clear();
}

void mobilePainter::OnLowMemory()
{
    Dbg::LogWarning("Low memory in COLORIZE: the oldest undo step is dropped");
    undo.DropOldest();
}

double mobilePainter::Now() const
{
    return GetWorld().GetTime().RealtimeSinceStartup();
}

// Can run again for another picture, so whatever was pending for the previous one is dropped here.
// The texture must be stored first, since the canvas size is read from it and the undo history is
// reset with that width.
void mobilePainter::InitializePixels(const std::string& picName, std::shared_ptr<engine::Texture> texture,
                                     std::vector<std::uint8_t>& texPixels,
                                     const std::vector<std::uint8_t>* texColorBytes,
                                     const std::vector<engine::Color32>& nonColorableColors,
                                     const std::vector<engine::Color32>& palette, int /*selectedSlide*/)
{
    _PicName = picName;
    tex = std::move(texture);
    canvas.texWidth = tex ? tex->Width() : 0;
    canvas.texHeight = tex ? tex->Height() : 0;
    canvas.pixels = texPixels;
    if (Features::HasFlag("enableColoringUndo"))
        undo.Reset(texPixels, canvas.texWidth, UndoDepth());
    else
        undo.Clear();
    undoZoomDelay_ms = static_cast<float>(Features::GetInt("undoZoomDelay_ms", 300));
    canvas.colorBytes = texColorBytes;
    canvas.palette = palette;
    _nonColorableColors32 = nonColorableColors;
    // The result is discarded on purpose: changes recorded for the previous picture must not enter
    // the new rectangles.
    canvas.TakeChanged();
    uploadRect = {};
    undoRect = {};
    // The buffer must hold exactly four bytes per pixel, for example 1,048,576 bytes for 512 x
    // 512. Otherwise the painter stays off, because later steps index the canvas by width and
    // height.
    initOk = tex != nullptr &&
             texPixels.size() == static_cast<std::size_t>(canvas.texWidth) * canvas.texHeight * 4;
}

void mobilePainter::Update()
{
    if (!initOk) return;
    const engine::Input& input = GetWorld().GetInput();
    // The mouse stands in for the first touch while no finger is down: it goes the pointer way.
    const bool mouseActs = input.GetMouseButton(0) || input.GetMouseButtonDown(0) ||
                           input.GetMouseButtonUp(0) || InputS::IsSimulationMode();
    // Zero here selects the mouse way. Two or more touches still take the touch way even if a
    // mouse button is reported.
    const int fingers = mouseActs && input.TouchCount() <= 1 ? 0 : input.TouchCount();
    if (fingers == 0)
    {
        // A two-finger gesture clears canDraw; it comes back only here, once no finger is counted,
        // so the finger left over from a zoom does not start painting.
        canDraw = true;
        MousePaint();
    }
    else
    {
        TouchPaint();
    }
    UploadIfNeeded();
}

void mobilePainter::UploadIfNeeded()
{
    TakeCanvasChanges();
    // Without permission the rectangle is kept and goes on growing, so nothing is lost by waiting
    // for a later frame.
    if (!textureNeedsUpdate || !textureCanUpdated || !tex) return;
    const double uploadStart = Now();
    // TouchPaint tests this flag before taking a stroke back; Draw lowers it when the finger
    // lifts.
    isDrawing = true;
    textureNeedsUpdate = false;
    if (!uploadRect.Empty()) tex->LoadRawData(canvas.pixels, uploadRect);
    tex->Apply();
    uploadRect = {};
    // TouchIE uses this duration to space out the uploads.
    elapsedUpdateTexture = Now() - uploadStart;
    textureCanUpdated = false;
}

// Uploads at once without asking for permission, for operations that replace the canvas at large.
// Pending changes are collected first so that undoRect still gets them, then the upload rectangle
// is emptied to avoid sending the same pixels again.
void mobilePainter::UploadWhole()
{
    TakeCanvasChanges();
    if (!tex) return;
    tex->LoadRawData(canvas.pixels);
    tex->Apply();
    uploadRect = {};
    textureNeedsUpdate = false;
}

// One report from the canvas feeds both rectangles because they are emptied at different times:
// uploadRect after an upload, undoRect when an undo step is pushed or restored.
void mobilePainter::TakeCanvasChanges()
{
    const engine::RectInt r = canvas.TakeChanged();
    uploadRect = uploadRect.Union(r);
    undoRect = undoRect.Union(r);
}

void mobilePainter::MarkCanvasChanged()
{
    TakeCanvasChanges();
    textureNeedsUpdate = true;
}

// Three outcomes: nothing hit gives nullopt with the flag false, another object gives nullopt with
// the flag true, and the picture gives its coordinate. Callers treat the first two differently.
std::optional<engine::Vec2> mobilePainter::MapToCanvas(engine::Vec2 screenPoint, bool& hitAnything) const
{
    hitAnything = false;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return std::nullopt;
    const auto hit = physics->Raycast(camera->ScreenPointToRay(screenPoint));
    if (!hit || !hit->object) return std::nullopt;
    hitAnything = true;
    // The empty name is tested first because find would report an empty string as present in the
    // name of whatever was hit.
    if (_PicName.empty() || hit->object->Name().find(_PicName) == std::string::npos) return std::nullopt;
    return hit->textureCoord;
}

void mobilePainter::MousePaint()
{
    const engine::Input& input = GetWorld().GetInput();
    if (input.GetKeyDown(engine::Key::U)) DoUndo();
    const engine::Vec3 mousePos = InputS::mousePosition();
    const engine::Vec2 point{mousePos.x, mousePos.y};
    bool any = false;
    if (InputS::GetMouseButtonDown(0))
    {
        const auto uv = MapToCanvas(point, any);
        if (!any)
        {
            textureCanUpdated = true;
            return;
        }
        if (uv)
        {
            drawBeganTime = Now();
            DrawBegan(*uv);
        }
        else
        {
            // The value (-1, -1) means that there is no previous point. DrawContinue then starts
            // from the current point instead of joining a line to the last stroke.
            pixelUVOld = {-1.0f, -1.0f};
        }
    }
    if (InputS::GetMouseButton(0))
    {
        const auto uv = MapToCanvas(point, any);
        if (!any)
        {
            pixelUVOld = {-1.0f, -1.0f};
            textureCanUpdated = true;
            return;
        }
        if (uv) DrawContinue(*uv);
    }
    if (InputS::GetMouseButtonUp(0))
    {
        const auto uv = MapToCanvas(point, any);
        if (uv) DrawEnd();
    }
    // Update calls UploadIfNeeded right after this, so a mouse edit shows in the same frame.
    textureCanUpdated = true;
}

// Only gathers samples; the drawing happens in TouchIE. A second finger turns the input into a
// gesture and stops drawing until Update counts no fingers.
void mobilePainter::TouchPaint()
{
    const engine::Input& input = GetWorld().GetInput();
    if (input.TouchCount() >= 2)
    {
        // With the default of 300 ms, a second finger 200 ms after the stroke began takes the
        // stroke back, while one after 400 ms leaves it on the canvas.
        if (canDraw && isDrawing && (Now() - drawBeganTime) * 1000.0 < undoZoomDelay_ms) RollbackStroke();
        // Samples still waiting belong to the abandoned stroke and would otherwise be drawn by
        // TouchIE during the gesture.
        touchQueue.clear();
        canDraw = false;
        if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->IsPlaying())
            sound->StopAudio();
        return;
    }
    if (!canDraw) return;
    const engine::Touch& touch = input.GetTouch(0);
    bool any = false;
    const auto uv = MapToCanvas(touch.position, any);
    if (!any) return;
    if (uv && touch.phase != engine::TouchPhase::Stationary) QueueTouch(touch, *uv);
    // One routine drains the queue. It ends when the queue runs dry, so a later sample has to
    // start a new one.
    if (!touchCo.IsRunning()) touchCo = StartRoutine(TouchIE(touchDelay));
}

// Thins the queue. From the third entry on, a sample whose angle differs by less than one degree
// from curAngle replaces the last entry instead of adding one: with curAngle 3.0 and a new angle
// of 3.4 the last entry is swapped. prevTouch and curAngle then stay as they are, so small changes
// add up against the same reference. The front entry survives, as this branch needs at least two.
void mobilePainter::QueueTouch(const engine::Touch& touch, engine::Vec2 tc)
{
    if (touchQueue.empty())
    {
        prevTouch = tc;
    }
    else if (touchQueue.size() == 1)
    {
        curAngle = Angle(prevTouch, tc);
        prevTouch = tc;
    }
    else
    {
        const float e = Angle(prevTouch, tc);
        if (std::abs(e - curAngle) < 1.0f)
        {
            touchQueue.pop_back();
        }
        else
        {
            curAngle = e;
            prevTouch = tc;
        }
    }
    touchQueue.push_back({touch, tc, Now()});
}

// Draws one queued sample per frame and permits an upload only when enough time has passed between
// samples. TouchPaint may clear the queue while the routine is suspended, so emptiness is tested
// again after each wait.
engine::Routine mobilePainter::TouchIE(float delay)
{
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    double lastPermitted = 0.0;
    while (true)
    {
        if (touchQueue.empty())
        {
            co_await engine::NextFrame();
            co_return;
        }
        // Taken as a copy, because erasing the front entry would leave a reference pointing at
        // something else.
        PelTouch s = touchQueue.front();
        touchQueue.erase(touchQueue.begin());
        CalcBrushSize(s);
        Draw(s);
        // Holds the upload back while samples lie closer together than the last upload took. If
        // that took 0.05 s and the last permitted sample was at 10.00, one at 10.03 is drawn
        // without an upload and the next is fetched. An empty queue ends the wait, so the tail of
        // a stroke still shows.
        while (s.touchTime - lastPermitted < elapsedUpdateTexture && !touchQueue.empty())
        {
            s = touchQueue.front();
            touchQueue.erase(touchQueue.begin());
            CalcBrushSize(s);
            Draw(s);
            co_await engine::NextFrame();
        }
        lastPermitted = s.touchTime;
        textureCanUpdated = true;
        co_await engine::NextFrame();
    }
}

// Makes fast strokes thinner, moving the size towards a target by at most 80 units per second of
// touch time. A speed of 100 gives the target 10 (32 / 3 truncated), and a sample lasting 0.05 s
// moves the size by 4.
void mobilePainter::CalcBrushSize(const PelTouch& s)
{
    if (!PelluviaController::IsCalcBrushSize) return;
    const float speed = std::sqrt(s.touch.deltaPosition.x * s.touch.deltaPosition.x +
                                  s.touch.deltaPosition.y * s.touch.deltaPosition.y);
    const int target = speed > 0.0f ? static_cast<int>(32.0f / (speed * 0.03f)) : -1;
    int& size = canvas.brushSize;
    if (target < size)
        size -= static_cast<int>(s.touch.deltaTime * 80.0f);
    else if (size < target)
        size += static_cast<int>(s.touch.deltaTime * 80.0f);
    // Keeps the size between 30 percent of startBrushSize and the full value, 9 to 32 for the
    // default. The max with 0 keeps the upper bound from falling below the lower one for a
    // negative setting, which std::clamp requires.
    size = std::clamp(size, static_cast<int>(static_cast<float>(startBrushSize) * 0.3f),
                      std::max(0, startBrushSize));
}

void mobilePainter::Draw(const PelTouch& s)
{
    switch (s.touch.phase)
    {
    case engine::TouchPhase::Began:
        drawBeganTime = Now();
        DrawBegan(s.textureCoord);
        break;
    case engine::TouchPhase::Moved:
        DrawContinue(s.textureCoord);
        break;
    case engine::TouchPhase::Ended:
        // The stroke is finished, so a second finger that comes down later must not take it back.
        isDrawing = false;
        DrawEnd();
        break;
    default:
        break;
    }
}

// Judges the stroke by the colour under its first point, not under the current one, so the answer
// holds for the whole stroke. It applies only with a region mask and a list of protected colours;
// a fully transparent start then counts as protected too.
bool mobilePainter::ProtectedStart() const
{
    if (!NewMaskMode() || _nonColorableColors32.empty()) return false;
    if (clickColor.a == 0) return true;
    return std::find(_nonColorableColors32.begin(), _nonColorableColors32.end(), clickColor) !=
           _nonColorableColors32.end();
}

void mobilePainter::PlayNote()
{
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
        sound->PlayRandomAudio(sound->notes, "xylophone_");
}

void mobilePainter::DrawBegan(engine::Vec2 uv)
{
    if (!initOk) return;
    // CalcBrushSize may have changed the size during the last stroke.
    canvas.brushSize = startBrushSize;
    const int w = canvas.texWidth, h = canvas.texHeight;
    // A coordinate of exactly 1 would land one past the edge: 1.0 x 512 is 512, which is clamped
    // to 511.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(w)), 0, w - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(h)), 0, h - 1);
    // Row by row index: x 3, y 2 in a canvas 100 wide is pixel 203.
    canvas.pixelNum = x + w * y;
    // Kept before it is overwritten; FloodFill compares the two to recognise a repeated press.
    const engine::Vec2 previousUV = pixelUV;
    pixelUV = {uv.x * static_cast<float>(w), uv.y * static_cast<float>(h)};
    // The colour as last uploaded: the texture keeps the canvas of the last upload.
    clickColor = tex->GetPixel32(x, y);
    canvas.clickAlfa = clickColor.a;
    if (canvas.useLockArea) canvas.CreateAreaLockMask(x, y);
    const bool maskMode = NewMaskMode();
    // colorBytes may be read only in mask mode, where it is not null; a pixel beyond the mask's
    // end fills nothing.
    const bool inMask = maskMode && static_cast<std::size_t>(canvas.pixelNum) < canvas.colorBytes->size();
    switch (drawMode)
    {
    case DrawMode::Wizard:
    case DrawMode::Fill:
    {
        const bool wizard = drawMode == DrawMode::Wizard || canvas.paintColorMagic;
        if (maskMode)
        {
            if (ProtectedStart()) return;
            if (inMask) canvas.FillByA(canvas.StartRegion(), canvas.paintColor, wizard);
        }
        else
        {
            // Without a region mask, a start pixel of alpha 254 or 255 is not filled.
            if (canvas.clickAlfa > 253) return;
            canvas.FillByAlfa(clickColor, canvas.paintColor, drawMode == DrawMode::Wizard);
        }
        MarkCanvasChanged();
        PlayNote();
        CheckPainted();
        break;
    }
    case DrawMode::Erase:
        if (maskMode)
        {
            if (ProtectedStart()) return;
            if (inMask) canvas.FillByA(canvas.StartRegion(), {255, 255, 255, 255}, false);
        }
        else
        {
            if (canvas.clickAlfa > 253) return;
            canvas.FillByAlfa(clickColor, {255, 255, 255, 255}, false);
        }
        MarkCanvasChanged();
        CheckPainted();
        break;
    // Paints nothing yet: it only fixes where the first connecting line starts, and DrawContinue
    // puts down the pixels.
    case DrawMode::Paint:
    case DrawMode::PaintC:
        if (ProtectedStart()) return;
        pixelUVOld = pixelUV;
        CheckPainted();
        break;
    case DrawMode::FloodFill:
        // A press on the very same point as before is skipped, since the fill would be repeated
        // there.
        if (DistanceSquared(pixelUVOld, pixelUV) < 1e-10f && DistanceSquared(previousUV, pixelUV) < 1e-10f)
            return;
        canvas.FloodFill(x, y);
        pixelUVOld = pixelUV;
        MarkCanvasChanged();
        CheckPainted();
        break;
    default:
        break;
    }
}

void mobilePainter::DrawContinue(engine::Vec2 uv)
{
    if (!initOk) return;
    pixelUV = {uv.x * static_cast<float>(canvas.texWidth), uv.y * static_cast<float>(canvas.texHeight)};
    // No previous point, so the stroke starts here and the distance below is zero.
    if (DistanceSquared(pixelUVOld, {-1.0f, -1.0f}) < 1e-10f) pixelUVOld = pixelUV;
    AudioSoundControl* sound = PelluviaController::soundControl.Get();
    const bool brush = drawMode == DrawMode::Paint || drawMode == DrawMode::PaintC;
    if (brush)
    {
        if (sound && sound->penScratch && !sound->IsPlaying())
            sound->PlayAudio(sound->penScratch, true, AudioControlBase::AudioKind::Sound, -1.0f);
        canvas.countur = drawMode == DrawMode::PaintC || !canvas.paintColorMagic;
        const int x = static_cast<int>(pixelUV.x), y = static_cast<int>(pixelUV.y);
        if (!NewMaskMode())
            canvas.DrawCircleMy(x, y);
        else if (!ProtectedStart())
            canvas.DrawCircleNew(x, y);
        MarkCanvasChanged();
    }
    // From here on gaps between distant samples are closed. Pattern and CustomBrush draw only in
    // this part.
    if (!connectBrushStokes) return;
    // pixelUVOld stays put on a short move, so moves add up. With size 32, a first step of 20
    // draws no line; a second one in the same direction makes 40, and a line covers both.
    if (std::sqrt(DistanceSquared(pixelUVOld, pixelUV)) <= static_cast<float>(canvas.brushSize)) return;
    if (NewMaskMode() && ProtectedStart()) return;
    if (brush)
    {
        canvas.DrawLine(pixelUVOld, pixelUV);
        MarkCanvasChanged();
    }
    else if (drawMode == DrawMode::Pattern)
    {
        canvas.DrawLineWithPattern(pixelUVOld, pixelUV);
        MarkCanvasChanged();
    }
    else if (drawMode == DrawMode::CustomBrush)
    {
        canvas.DrawLineWithBrush(pixelUVOld, pixelUV);
        MarkCanvasChanged();
    }
    pixelUVOld = pixelUV;
}

void mobilePainter::DrawEnd()
{
    if (!initOk) return;
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->IsPlaying())
        sound->StopAudio();
    // Must precede the push, so that the last edits are inside the rectangle stored with this undo
    // step.
    TakeCanvasChanges();
    if (drawMode != DrawMode::None && undo.Enabled())
    {
        undo.Push(canvas.pixels, undoRect);
        undoRect = {};
    }
    pixelUVOld = pixelUV;
    CheckPainted();
}

// Stops the check still under way, so that an answer about an older canvas does not arrive after a
// newer one.
void mobilePainter::CheckPainted()
{
    StopRoutine(startCheckOnPaintedCo);
    startCheckOnPaintedCo = StartRoutine(StartCheckOnPainted());
}

engine::Routine mobilePainter::StartCheckOnPainted()
{
    // The worker reads a copy, so the main thread may paint on while it scans.
    auto snapshot =
        std::make_shared<const std::vector<std::uint8_t>>(canvas.pixels.begin(), canvas.pixels.end());
    // Lives in the routine's frame, so it and its result outlast the wait.
    ColorizeHelper helper;
    co_await helper.CheckPaintedAsync(std::move(snapshot), _nonColorableColors32, NewMaskMode());
    // The handle is resolved after the wait, because the screen may have gone in the meantime.
    if (TaskColorizeImageScript* task = taskScrt.Get()) task->MarkImageAsPainted(helper.result);
}

void mobilePainter::DoUndo()
{
    if (!initOk || !undo.Enabled()) return;
    TakeCanvasChanges();
    if (!undo.Undo(canvas.pixels)) return;
    // The canvas now matches the history again, so the next step must not include the changes just
    // undone.
    undoRect = {};
    UploadWhole();
    // A stroke undone may leave the picture unpainted: the check runs again.
    CheckPainted();
}

// Runs while the stroke has not been pushed by DrawEnd yet. If nothing can be restored, undoRect
// keeps its changes for the next push.
void mobilePainter::RollbackStroke()
{
    if (!undo.Enabled()) return;
    TakeCanvasChanges();
    if (!undo.Rollback(canvas.pixels)) return;
    undoRect = {};
    UploadWhole();
}

void mobilePainter::ReadMaskImage()
{
    const int w = canvas.texWidth, h = canvas.texHeight;
    // Zeroed before the early returns, so a missing or smaller mask texture leaves zeros where it
    // has no pixels.
    canvas.maskPixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
    if (!maskTex) return;
    const int mw = std::min(w, maskTex->Width()), mh = std::min(h, maskTex->Height());
    if (mw <= 0 || mh <= 0) return;
    const std::vector<engine::Color> source = maskTex->GetPixels({0, 0, mw, mh});
    // The two buffers have different row lengths. With a canvas 4 wide and a mask 2 wide, pixel
    // (1, 1) is read from index 3 and written at byte 20.
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x)
            PutArgb(canvas.maskPixels.data() +
                        4 * (static_cast<std::size_t>(x) + static_cast<std::size_t>(w) * y),
                    source[static_cast<std::size_t>(x + mw * y)]);
}

void mobilePainter::ReadCurrentCustomPattern()
{
    const engine::Texture* pattern = Entry(customPatterns, selectedPattern);
    if (!pattern)
    {
        Dbg::LogWarning("Problem: No custom patterns assigned on " + GetObject().Name());
        return;
    }
    const int pw = pattern->Width(), ph = pattern->Height();
    const std::vector<engine::Color> source = pattern->GetPixels({0, 0, pw, ph});
    canvas.patternBrushBytes.assign(static_cast<std::size_t>(pw) * ph * 4, 0);
    std::size_t at = 0;
    // The pattern is stored column by column, unlike the mask and the custom brush. In a pattern 4
    // high, pixel (1, 2) starts at byte 4 x (2 + 4 x 1) = 24, so readers must index by height.
    for (int x = 0; x < pw; ++x)
        for (int y = 0; y < ph; ++y, at += 4)
            PutArgb(canvas.patternBrushBytes.data() + at, source[static_cast<std::size_t>(x + pw * y)]);
    canvas.customPatternWidth = pw;
    canvas.customPatternHeight = ph;
}

void mobilePainter::ReadCurrentCustomBrush()
{
    const engine::Texture* brush = Entry(customBrushes, selectedBrush);
    if (!brush)
    {
        Dbg::LogWarning("Problem: No custom brushes assigned on " + GetObject().Name());
        return;
    }
    const int bw = brush->Width(), bh = brush->Height();
    const std::vector<engine::Color> source = brush->GetPixels({0, 0, bw, bh});
    canvas.customBrushBytes.assign(static_cast<std::size_t>(bw) * bh * 4, 0);
    for (std::size_t n = 0; n < source.size(); ++n)
        PutArgb(canvas.customBrushBytes.data() + 4 * n, source[n]);
    canvas.customBrushWidth = bw;
    canvas.customBrushHeight = bh;
}

void mobilePainter::ClearImage()
{
    canvas.Clear(clearColor);
    UploadWhole();
}

void mobilePainter::PrintPerson()
{
    if (!tex) return;
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(*tex);
    Storage::WriteBytes("/PrintScreen.png", png);
    Dbg::Log("Saved screen to " + Storage::GetAbsolutePath("/PrintScreen.png"));
    Dbg::Log("Print plugin is not supported on this platform: Linux");
}

std::shared_ptr<engine::Texture> mobilePainter::GetCanvasAsTexture() const
{
    // A zero or negative scaler would break the divisions below, so it counts as 1.
    const float scaler = resolutionScaler > 0.0f ? resolutionScaler : 1.0f;
    auto out = std::make_shared<engine::Texture>(
        static_cast<int>(static_cast<float>(canvas.texWidth) / scaler),
        static_cast<int>(static_cast<float>(canvas.texHeight) / scaler), engine::TextureFormat::ARGB32);
    // The smaller buffer sets the length, so the copy overruns neither.
    const std::size_t n = std::min(out->RawData().size(), canvas.pixels.size());
    std::copy_n(canvas.pixels.begin(), n, out->RawData().begin());
    out->MarkDirty(out->Bounds());
    out->Apply();
    return out;
}

} // namespace pelluvia
