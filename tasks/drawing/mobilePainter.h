#pragma once

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tasks/drawing/PainterCanvas.h"
#include "tasks/drawing/PainterUndo.h"

#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/render/Color32.h"
#include "engine/render/RectInt.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Texture;
} // namespace engine

namespace pelluvia
{

class TaskColorizeImageScript;

// The pixel painter of the colouring screen: it turns presses and strokes on the shown picture
// quad into pixel operations on that picture's canvas (PainterCanvas) and uploads only the
// changed rectangle of the canvas into the picture's texture, at most once per frame. After
// each stroke or fill it starts the painted check on a snapshot of the canvas and reports the
// answer to the colouring screen on the same object.
//
// The canvas, region mask and palette are the screen's (InitializePixels shares them, it never
// copies them); the painter owns its undo history (at most four canvas sizes) and nothing else.
// Before InitializePixels it ignores all input.
class mobilePainter final : public PelluviaController
{
public:
    using DrawMode = ColorUtils::DrawMode;

    struct PelTouch
    {
        engine::Touch touch;
        engine::Vec2 textureCoord{0.0f};
        // Seconds on the world's real clock when queued.
        double touchTime = 0.0;
    };

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnLowMemory() override;

    // Set-up for one picture; called again on every change of picture. The canvas stays the
    // caller's and must outlive the painter's use of it (until the next call).
    void InitializePixels(const std::string& picName, std::shared_ptr<engine::Texture> texture,
                          std::vector<std::uint8_t>& texPixels,
                          const std::vector<std::uint8_t>* texColorBytes,
                          const std::vector<engine::Color32>& nonColorableColors,
                          const std::vector<engine::Color32>& palette, int selectedSlide);

    // ---- the stroke (texture coordinates u, v from 0 to 1 across the picture) ----
    void DrawBegan(engine::Vec2 uv);
    void DrawContinue(engine::Vec2 uv);
    void DrawEnd();

    // ---- undo ----
    void DoUndo();
    // A stroke that turned out to be the start of a two-finger gesture is taken back.
    void RollbackStroke();

    // ---- offered set-ups ----
    void SetBrushSize(int newSize) { startBrushSize = newSize; }
    void SetDrawModeBrush() { drawMode = DrawMode::Paint; }
    void SetDrawModeFill() { drawMode = DrawMode::Fill; }
    void SetDrawModeShapes() { drawMode = DrawMode::CustomBrush; }
    void SetDrawModePattern() { drawMode = DrawMode::Pattern; }

    // ---- sources of the mask image, the pattern and the custom brush ----
    // Each reader converts its texture into the canvas's bytes (alpha, red, green, blue, each
    // channel x 255 truncated) and must run before the tools that use them. ReadMaskImage needs a
    // mask texture of the canvas size (pixels beyond the canvas are left out); a missing pattern
    // or brush is logged and leaves the previous bytes.
    void ReadMaskImage();
    void ReadCurrentCustomPattern();
    void ReadCurrentCustomBrush();
    // The whole canvas becomes clearColor and is uploaded at once.
    void ClearImage();
    // Writes the picture as PNG to "/PrintScreen.png" in the data folder (no print service on
    // this platform: logged).
    void PrintPerson();
    // A copy of the canvas as a texture of the canvas size divided by resolutionScaler.
    std::shared_ptr<engine::Texture> GetCanvasAsTexture() const;

    // Uploads the changed rectangle when allowed (the per-frame upload step).
    void UploadIfNeeded();
    bool IsInitialized() const { return initOk; }
    // A painted check waits for its answer.
    bool IsCheckRunning() const { return startCheckOnPaintedCo.IsRunning(); }
    const engine::RectInt& PendingUpload() const { return uploadRect; }

    // ---- settings the colouring screen writes every physics step ----
    DrawMode drawMode = DrawMode::Wizard;
    int startBrushSize = 32;
    bool connectBrushStokes = true;
    float undoZoomDelay_ms = 300.0f;
    float touchDelay = 0.0f;
    engine::Color32 clearColor{255, 255, 255, 255};
    float resolutionScaler = 1.0f;

    std::shared_ptr<engine::Texture> maskTex;
    std::vector<std::shared_ptr<engine::Texture>> customPatterns;
    int selectedPattern = 0;
    std::vector<std::shared_ptr<engine::Texture>> customBrushes;
    int selectedBrush = 0;

    // ---- canvas and picture ----
    PainterCanvas canvas;
    std::shared_ptr<engine::Texture> tex;
    std::vector<engine::Color32> _nonColorableColors32;
    std::string _PicName;
    engine::Handle<TaskColorizeImageScript> taskScrt;
    PainterUndo undo;

    // ---- stroke state ----
    engine::Vec2 pixelUV{0.0f};
    engine::Vec2 pixelUVOld{-1.0f, -1.0f};
    engine::Color32 clickColor{};
    bool canDraw = true;
    bool isDrawing = false;
    double drawBeganTime = 0.0;
    bool textureNeedsUpdate = false;
    bool textureCanUpdated = false;
    // Seconds the last upload took.
    double elapsedUpdateTexture = 0.0;

    std::vector<PelTouch> touchQueue;
    engine::Vec2 prevTouch{0.0f};
    float curAngle = 0.0f;

private:
    bool initOk = false;
    engine::RectInt uploadRect;
    engine::RectInt undoRect;
    engine::RoutineHandle touchCo;
    engine::RoutineHandle startCheckOnPaintedCo;

    double Now() const;
    bool NewMaskMode() const { return canvas.colorBytes != nullptr; }
    bool ProtectedStart() const;
    // Collects what the last operations changed, for the next upload and the next undo step.
    void TakeCanvasChanges();
    void MarkCanvasChanged();
    // The texture coordinate under a screen point on the picture; nullopt on a miss, and a
    // flag telling whether anything at all was hit.
    std::optional<engine::Vec2> MapToCanvas(engine::Vec2 screenPoint, bool& hitAnything) const;
    void MousePaint();
    void TouchPaint();
    void QueueTouch(const engine::Touch& touch, engine::Vec2 textureCoord);
    void CalcBrushSize(const PelTouch& s);
    void Draw(const PelTouch& s);
    engine::Routine TouchIE(float delay);
    void CheckPainted();
    engine::Routine StartCheckOnPainted();
    void PlayNote();
    void UploadWhole();
};

} // namespace pelluvia
