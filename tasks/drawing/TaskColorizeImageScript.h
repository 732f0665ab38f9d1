#pragma once

#include "tasks/drawing/ColorizeMapHelper.h"
#include "tasks/drawing/DrawingVoiceOver.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/core/Worker.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/render/Color32.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class DrawPanel;
class PinchZoom;
class TaskColorizeImage;
class TaskColorizeImageResult;
class mobilePainter;

// The colouring screen of "colorize_image" tasks: the task's pictures as slides side by side, one
// shown at a time, painted with the pixel painter on the same object (mobilePainter) through
// the draw panel's colours and tools, each with a pinch zoom. A picture counts as painted once a
// colourable pixel is no longer white (the painter's painted check); when every picture is
// painted the task is Done. Each painted picture is saved as a PNG beside the results, per user
// and language, and restored with its palette, painted flag and the panel's paints.
//
// The screen owns its canvases (ARGB bytes per picture), region masks and palettes, the textures
// and objects it builds under its own object; the painter only borrows the selected canvas.
// Pictures are prepared one per frame. Failures are logged; a task without pictures, a picture
// without a raster path in a task that is not drawing-only, missing areas or a missing region
// file end the task (Quit).
class TaskColorizeImageScript final : public TaskScript
{
public:
    enum class shareType
    {
        OS_Specific_Sharing = 0,
        Printer = 1,
        Email = 2,
        Unknown = 3,
        BackendOnly = 4,
    };

    struct ArrPixels
    {
        std::vector<std::uint8_t> Pixels;
    };

    struct pngAlfaSr
    {
        std::vector<engine::Color32> colors;
        float scaleTex = 1.0f;
        bool isWasPaint = false;
    };

    // Set by the global controller: true exactly when the new navigation is off.
    static inline bool isDoneBar = false;
    // Largest canvas side accepted from a picture file (pixels): bounds a server's picture.
    static constexpr int maxPictureSide = 4096;
    // The share of its fitted size that a blank canvas takes, leaving room for its rim.
    static constexpr float blankSheetShare = 0.92f;

    // ---- TaskScript hooks ----
    void OnLowMemory() override;
    void RunTask(bool isNavigationEnable = true) override;
    void ShowShareDialogForPicture(bool isAfterGoFwd = true) override;
    bool AnimHelper() override;
    void OnDoneButtonClick(bool isDone) override;
    void SaveResult() override;
    // False while a picture's file is still being written (on a worker thread).
    bool PicturesWritten() const;
    void SetPause(bool value) override;
    bool NextSlide() override;
    bool PrevSlide() override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- painted state ----
    // The painter's answer for the selected picture.
    void MarkImageAsPainted(bool painted);
    void CheckIsAllImagesPainted(bool isLoading);
    // Completion of picture idx in percent: line art and painted pixels among all.
    int CheckPercentPixelsPainted(int idx) const;
    bool CheckAllPixelsPainted() const;

    // ---- results ----
    // Restores canvases, palettes, painted flags and the panel's paints; true when every
    // picture was restored with its data (always true outside raster mode).
    bool LoadResult();
    // "/results/<user>/<language>/images/ColoringSaveResults" + id + ".png".
    std::string PictureFilePath(int imageId) const;
    // Base64 colours (red, green, blue, alpha) joined by ",".
    static std::string ColorsToString(const std::vector<engine::Color32>& colors);
    static std::vector<engine::Color32> ColorsFromString(std::string_view text);
    // Shares the picture `pngBytes` through "/PrintScreen.png" in the data folder: the system's
    // share sheet (OS_Specific_Sharing, Email), or an upload to the back end only (BackendOnly,
    // whose reward waits for the upload's success). Nothing without bytes.
    void DoSharePic(shareType kind, const std::vector<std::uint8_t>& pngBytes);

    // ---- sharing ----
    // The sharing dialog, the parental gate, the privacy page and the upload belong to the
    // layers above: the task asks for them through these events, and whoever shows them reports
    // back through the On... operations below. With no subscriber nothing is shown or sent.
    //
    // The sharing dialog is to show this picture (an RGB copy of the selected canvas).
    static inline engine::Signal<TaskColorizeImageScript&, std::shared_ptr<engine::Texture>>
        sharingDialogRequested;
    // The sharing dialog is to play its envelope and hide (a share ended), or just hide.
    static inline engine::Signal<bool> sharingDialogHideRequested;
    // The parental gate is to be shown before a share or a send.
    static inline engine::Signal<TaskColorizeImageScript&> parentalGateRequested;
    // The picture is to be uploaded to the back end as "screenshot.png" with the account's session
    // key; the uploader calls `done` once with whether the server accepted it (false at once
    // without a session key).
    using UploadDone = std::function<void(bool sent)>;
    static inline engine::Signal<const std::vector<std::uint8_t>&, const UploadDone&> pictureUploadRequested;

    // Points shared pictures to the app (one link for Russian, one for all other languages) and
    // receives contest pictures; the share texts name them.
    static constexpr std::string_view appDownloadLink = "https://pelluvia.example/get";
    static constexpr std::string_view appDownloadLinkRu = "https://pelluvia.example/ru/get";
    static constexpr std::string_view contestEmail = "contest@pelluvia.example";

    void OnSharePic();
    void OnSendPic();
    void OnShareCancel();
    void OnParentalGatePassed();
    // The gate was closed without an answer.
    void OnParentalGateClosed();
    void OnPrivacyAnswered(bool accepted);
    // A share or send ended well: the dialog hides and the picture earns
    // "score_to_share_coloring" diamonds (every completed share again).
    void OnSharePicEnd();
    // Whether the current user profile accepted the picture-sharing privacy note.
    static bool PictureSharingAllowed();
    static void SetPictureSharingAllowed(bool value);
    // The share text of a picture with `pictureText` (may be empty) from `lessonTitle`.
    static std::string ShareText(shareType kind, std::u16string_view pictureText,
                                 std::u16string_view lessonTitle);

    bool captchaSuccesSharePic = true;
    bool captchaDone = false;
    bool isShowPicSharingPrivacyDialog = false;
    shareType picSharingPrivacyDialogDestination = shareType::Unknown;
    bool didRejectPrivacy = false;
    bool isAfterShareGoForward = false;

    // ---- region masks ----
    std::vector<std::uint8_t> GetColorMask(const engine::Texture& texture,
                                           std::vector<engine::Color32>& palette, int picIdx);

    // ---- per-picture state (arrays as long as the task's pictures) ----
    std::vector<engine::Handle<engine::Object>> goPics;
    std::vector<std::shared_ptr<engine::Texture>> texsPaint;
    std::vector<ArrPixels> TexsPixels;
    std::vector<std::optional<ArrPixels>> TexsPixelsA;
    // Per picture, the file it was last written to and a hash of the canvas it was written from
    // (none before, or after the write failed), and the write under way, if any.
    std::vector<std::optional<std::pair<std::string, std::size_t>>> savedPictures;
    std::vector<std::unique_ptr<engine::Worker>> pictureWrites;
    std::vector<pngAlfaSr> pngsAlfa;
    std::vector<int> imageIds;
    std::vector<std::u16string> titlesRaster;
    std::vector<std::u16string> textsRaster;
    std::vector<engine::Handle<engine::Object>> workAreas;

    // ---- screen-wide state ----
    int selectedSlide = 0;
    engine::Color32 selColor{255, 255, 255, 255};
    bool selColorMagic = false;
    int drawMode = 0;
    float brushScale = 1.0f;
    bool rasterMode = false;
    bool isZoomEnable = true;
    bool zoomedIn = false;
    bool isAllPaintedStatus = false;
    int answCountForAutoTest = 0;
    bool isFromFile = false;
    // Seconds since start-up when the pictures' loading routine began: for the mask build log.
    double loadingStartTime = 0.0;
    bool PreviewModeStrict = false;
    float drawMenuHeight = 0.0f;
    std::string restoredPaintColors;

    // The title bubble's text for picture idx: its title (with "[" + text + "]" when it has a
    // text), else its text, else the task's title (with "[" + subtitle + "]").
    std::u16string TitleTextRaster(int idx) const;
    // Shows TitleTextRaster(idx) in the title bubble, when there is one.
    void UpdateTitleTextRaster(int idx);
    // The voice-over path loaded last for a picture, and whether the task's own voice-over still
    // plays (the main watcher's first step).
    const std::string& PictureVoiceOverPath() const { return pictureVoice.Path(); }
    bool IsMainVoiceOverPlaying() const { return isMainVoiceOverPlaying; }

    TaskColorizeImage* Model() const { return task; }
    mobilePainter* Painter() const;
    DrawPanel* Panel() const;
    PinchZoom* ZoomOf(int idx) const;
    bool IsPreparing() const { return preparing.IsRunning(); }
    bool PicturesReady() const { return picturesReady; }

private:
    // Writes picture i's file from its canvas, on a worker thread, unless the file holds that
    // canvas already or is on its way to.
    void SavePicture(std::size_t i);
    void SetTaskArea(std::vector<Task::Area>& areas);
    void BuildVectorLayout();
    void Load_Png_ToArea();
    engine::Routine preparePngTextures(bool needsConversion,
                                       std::vector<std::shared_ptr<engine::Texture>> pictures,
                                       std::vector<std::shared_ptr<engine::Texture>> maskPictures);
    bool PrepareOne(int i, bool needsConversion, const std::shared_ptr<engine::Texture>& picture,
                    const std::shared_ptr<engine::Texture>& maskPicture);
    void InitPainterForSelected();
    // After a change of picture: its painter, title, zoom and voice-over.
    void OnSlideShown();
    void InstantDrawMenu();
    void SetZoomEnable(int idx);
    // The done bar of the old navigation: shown 0.1 s after a release on the picture; its done
    // answer zooms out and reports all answers given, which lets the task be marked done.
    engine::Routine ShowDoneBarIe();
    void SubscribeDoneBar();
    void OnDoneBarDone();
    void SetMagicMode();
    engine::Routine MagicColorRoutine();
    void SetState(bool done);
    void CheckAllCorrect();
    void MoveStripTo(int idx);
    void PlayNewVoiceOver(bool playNow);
    engine::Routine MainVoiceOverWatcher();
    engine::Routine AutoTestEndIe();
    std::shared_ptr<engine::Texture> BlankCanvas() const;
    bool IsPictureHit() const;
    std::vector<std::uint8_t> SelectedPicturePng() const;
    void ShowPrivacyDialog();
    void OnSharePicSendEvent(shareType kind, bool cancelled, bool dueToPrivacy);
    engine::Routine ShowShareDialogIe();

    TaskColorizeImage* task = nullptr;
    engine::Handle<mobilePainter> painter;
    engine::Handle<DrawPanel> drawPanel;
    engine::Handle<engine::Object> dragArea;
    bool picturesReady = false;
    bool pressOnPicture = false;
    bool restored = false;
    std::vector<bool> blank;
    engine::RoutineHandle preparing;
    engine::RoutineHandle magicCo;
    // The pending show of the done bar (0.1 s after a release on the picture).
    engine::RoutineHandle doneBarCo;
    engine::RoutineHandle voiceWatcher;
    DrawingVoiceOver pictureVoice;
    bool isMainVoiceOverPlaying = false;
    engine::RoutineHandle autoTestWait;
    engine::RoutineHandle viewedCountdown;
    engine::RoutineHandle shareDialogCo;
    // The platform's share-end subscription while a system share is open, else -1.
    int shareEndSubscription = -1;
};

} // namespace pelluvia
