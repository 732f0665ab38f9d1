#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class BoxCollider;
class SlicedSprite;
class Templates;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS;
class DownloadLessonAssetsController;
class IPelText;
class Lesson;
class RadialProgress;

// The class-wide state of the lesson icons, with its values before the first icon.
struct LessonIconControllerState
{
    // Raster resolutions of icon pictures, ascending (pixels).
    std::array<int, 4> availableIconResolutions{64, 128, 256, 512};
    // Index into availableIconResolutions of the preloaded archive in use: -2 not chosen yet,
    // -1 none.
    int optimalPreloadedIconsIdx = -2;
    // The template loaded last is the titled one ("LessonIconWithTitle"), else the plain one.
    bool lessonIconTitle = true;
    // Path of the template loaded last; empty before the first icon is made.
    std::string iconPrefab;
};

// One lesson icon: the tile of a lesson on the home grid, in the grouped-lessons panel, on the
// lesson player's additional-lesson panel and on the deep-link screen. It shows the lesson's
// status (sprite, score or status text, series label, "new" badge, highlight frame), its
// picture (device file of the optimal resolution, else the preloaded set, else the content
// server) and the download ring, and turns taps into a download, a cancel (asked first), the
// group panel, the update prompt, the not-yet-translated dialog, a shake, or the lesson player.
//
// A lazy icon is an object "Icon_<visualIdx>" with a 200 x 230 box collider and its lesson; the
// template (engine data "Prefabs/Common/LessonIcon" or "LessonIconWithTitle", children
// "NewBadge", "Status", "fon" with "Download", "FrameNew", "Label") is instantiated by
// SetPrefab, the picture loaded by TryToRenderLessonIcon and released by RemoveTexture. Missing
// template parts make the operations that need them do nothing. Sizes are scene units; main
// thread only; picture callbacks that arrive after the icon is gone change nothing.
// The icon's texts (title, label, status) draw in the scene's depth order like its sprites, so
// whatever stands in front of the icon (the home screen's bars, an overlay) covers them too.
class LessonIconController final : public PelluviaController
{
    static inline LessonIconControllerState classState;

public:
    enum class Status
    {
        Done = 0,
        Available,
        Locked,
        Soon,
        NeedDownload,
        BeingDownloaded,
        Grouped,
        Bell,
    };

    // The picture of a status on the "Status" sprite.
    enum class TypeStatus
    {
        GoldStar = 0,
        GrayStar,
        Lock,
        Soon,
        Download,
        StopDownload,
        Grouped,
        Bell,
    };

    static constexpr std::string_view plainTemplatePath = "Prefabs/Common/LessonIcon";
    static constexpr std::string_view titledTemplatePath = "Prefabs/Common/LessonIconWithTitle";
    static constexpr std::string_view spriteCollection = "Icon1Collection";
    // The icon's collider before it is scaled to the grid (scene units).
    static constexpr engine::Vec2 colliderSize{200.0f, 230.0f};
    // A title taller than this, at its least size, is shortened with an ellipsis.
    static constexpr float lessonNameMaxHeight = 40.0f;
    // The title's size, in the icon's units (about twice as many scene units in the grid), and
    // the least size a title too tall for two lines comes down to before it is shortened.
    static constexpr float lessonNameSize = 16.0f;
    static constexpr float lessonNameMinSize = 14.0f;

    // ---- set by the creator and the catalogue view ----
    std::shared_ptr<Lesson> lesson;
    int visualIdx = -1;
    // The section the icon was created in; the lesson opens with it as its tag.
    std::string currentTag;
    // Sections of the previous icon in the grid and of this one.
    std::string tagNamePrev;
    std::string tagName;
    // Whether the previous icon's lesson and this one's are done at the current level.
    bool isDonePrev = false;
    bool isDone = false;
    bool isGroupedPanel = false;
    bool showTitle = false;
    bool showLabel = true;
    bool longLabel = false;
    // Set by the home grid, whose icons keep the size they have when their pictures load: the
    // pictures are then decoded at the size they are drawn (PictureSideOnScreen). Icons that
    // are sized after they load (panels, dialogs) keep the stored size.
    bool pictureAtDrawnSize = false;

    // ---- picture state ----
    // The picture load was started; cleared when the picture is released.
    bool loadingStarted = false;
    // A load runs, from the disk read to the end of a possible download.
    bool updating = false;

    // ---- template parts (empty while lazy or when the template lacks them) ----
    engine::Handle<RadialProgress> radialProgress;
    engine::Handle<engine::Object> downloadObject;

    // ---- creation (static) ----
    // A new icon "Icon_<visualIdx>" under parent; a non-zero localPos also scales it to the
    // grid's icon size. Not lazy: the template and the picture load at once.
    static LessonIconController* CreateInstance(engine::Object& parent, std::shared_ptr<Lesson> lesson,
                                                int visualIdx, engine::Vec3 localPos, bool lazyLoad,
                                                bool isGroupedPanel, bool showTitle, bool showLabel,
                                                bool longLabel);
    // Adds the two icon templates to the app's templates.
    static void RegisterTemplates(engine::Templates& templates);

    // ---- sizes and paths (static) ----
    static int IconsColumnCount();
    static float IconMargin();
    // The width in scene units that the home grid's columns and their margins share, centred:
    // the screen's width, but on a landscape window wider than 16:9 no more than 16/9 of its
    // height, since wider cards would outgrow the height and the first row's names would fall
    // under the bottom bar.
    static float GridWidth();
    // A card's side in scene units: GridWidth shared by the columns and their margins.
    static float LessonIconSize();
    static int LessonIconOptimalResolution();
    static std::string GetIconPathForLesson(const Lesson& lesson);
    static std::string GetIconPathForLesson(const Lesson& lesson, int resolution);
    // The preloaded archive's index into the resolutions, chosen once per run from the current
    // catalogue level; -1 when none is built in.
    static int GetOptimalPreloadedIconIdx();
    // The built-in archive resource path, or empty when there is none.
    static std::string GetPreloadedIconArchive();
    static const LessonIconControllerState& ClassState() { return classState; }
    static void ResetForTests() { classState = LessonIconControllerState(); }

    // ---- template and picture ----
    void SetPrefab();
    void InitObjs();
    void TryToRenderLessonIcon();
    void TryToLoadAndRenderOptimalLessonIcon(const std::string& path, const std::string& preloadedPath);
    void ApplyTexture(std::shared_ptr<engine::Texture> tex, bool grayscale);
    void ApplyLessonName();
    // Releases the picture's texture and the quad's vertices (the quad and its material stay
    // for the next picture), the title (see RemoveLessonName), the status and label texts and
    // the template instance with its parts; nothing while a load runs. The next SetPrefab makes
    // the template again showing the status, badge, frame colour and label the icon has by
    // then, the next TryToRenderLessonIcon the texts, the next picture the title.
    void RemoveTexture();
    // Destroys the title with its plate; the next ApplyTexture makes it again.
    void RemoveLessonName();
    // The deep-link screen's way to the picture: called with each picture applied (at once
    // when the icon has one and it is up to date). A null callback is ignored.
    void SubscribeOnIconTexture(std::function<void(std::shared_ptr<engine::Texture>)> callback);
    std::string IconPath() const;
    // The longer side in screen pixels of the picture as the icon draws it now; 0 without a
    // camera. Pictures are decoded no larger than this.
    int PictureSideOnScreen() const;
    bool HasPrefab() const { return prefInsTrf.IsAlive(); }
    engine::Object* IconTr() const { return iconTr.Get(); }
    IPelText* LessonNameText() const;
    // Leaves the name undrawn while it lies across the level `bottom` or `top` (world units, a
    // bar's edge): a name passing under a bar would otherwise show as half a line at the bar's
    // edge, over which the bar's own texts seem to stand. A name wholly under a bar is drawn and
    // covered by it. Nothing without a name.
    void HideNameAcross(float bottom, float top);
    // The picture's size in the icon's own units, before the grid's scale.
    engine::Vec2 PictureSize() const { return spriteSize; }

    // ---- status ----
    // Evaluates status, score, badge, frame and label once; an evaluation before the template
    // exists is done again when the template comes.
    void SetStatusForThisLesson(bool isGroupedPanel, bool showLabel, bool longLabel);
    Status TrySetAvailable(int lessonScore) const;
    void SetStatus(Status value);
    Status GetStatus() const { return status; }
    void SetScore(int score);
    void SetNewBadge(bool isNew);
    void SetStatusSprite(TypeStatus typeStatus);
    void SetText(std::string_view text);
    void HideStatusObj();
    bool IsBeingDownloaded() const { return status == Status::BeingDownloaded; }
    bool IsLocked() const { return status == Status::Locked; }
    bool IsEnabled() const;
    bool IsStatusSetted() const { return isStatusSetted; }
    static std::string_view StatusSpriteName(TypeStatus typeStatus);
    // The title shortened until height(text) is at most maxHeight: each pass cuts its last two
    // characters and appends an ellipsis; never below one character of the title (plus the
    // ellipsis).
    static std::u16string ShortenTitle(const std::u16string& title,
                                       const std::function<float(const std::u16string&)>& height,
                                       float maxHeight);
    // The label text a lesson gets (series course, series lesson with longLabel, levels at the
    // universal level).
    static std::string LabelText(const Lesson& lesson, bool longLabel);

    // White when the icon has no frame; writing colours frame and label (nothing without a frame).
    engine::Color IconFrameColor() const;
    void SetIconFrameColor(const engine::Color& value);
    bool HasLabelText() const { return !labelString.empty(); }
    // Shows or hides the label object (when it has a text); the home screen's label switch.
    void ShowLabel(bool value);

    // ---- parts ----
    engine::Object* DownloadTrf() const { return downloadObject.Get(); }
    IPelText* StatusText() const;
    ButtonS* ButtonScrt() const;
    ButtonS* DwnlButtonScrt() const;
    engine::Object* ButtonObject() const { return &GetObject(); }
    engine::Object* StatusObj() const { return statusTrf.Get(); }
    engine::Object* LabelObj() const { return label.Get(); }
    engine::Object* NewBadgeObj() const { return newBadgeObj.Get(); }
    engine::Object* FrameObj() const { return frameTr.Get(); }

    // ---- taps ----
    // Polled once per frame by the icon's owner.
    void UpdateClickIcon();
    void OnClickIcon(bool isDownloadClick, bool willBeShowingCancelDownloadDialogue);
    // The tap decision; with isButtonDownload on a downloading icon it cancels the download.
    void IconClicked(bool isButtonDownload);
    void OnFutureLessonDialogClick(int btnId);

    // ---- downloads ----
    // Shows the job on this icon for as long as the icon lives: its status, its progress on the
    // ring (or else the download object's timer), and on success the lesson available with its
    // stars of the current level (when the job's language is the app's).
    void FollowDownload(DownloadLessonAssetsController& job);
    // Follows a job that already shows icons (DownloadLessonAssetsController::ShowsDisplays);
    // nothing for one that found none to show.
    void JoinDownload(DownloadLessonAssetsController& job);
    // Subscribes the icons of the home screen, of the grouped-lessons overlay and any icon a
    // screen offers to every download job that starts, for as long as `owner` lives.
    static void ConnectDownloads(const engine::Instance& owner);

    void OnDestroy() override;

private:
    void ShowDownloadProgress(float percent);
    void ShowLabelText(const std::string& text);
    // Shows statusString on the status text (made on first use), placed for Soon or not.
    void ShowStatusText();
    void ReleaseTexts();
    void ReleaseTemplate();
    // A template made again after a release: shows the state kept meanwhile.
    void ShowHeldState();
    // Hides and destroys the object `held` points at, and forgets it.
    void DestroyHeld(engine::Handle<engine::Object>& held);
    void RestoreTexts();
    bool IsDoneAtCurrentLevel() const;
    void ApplyLoadedTexture(std::shared_ptr<engine::Texture> tex);
    void ShowFutureLessonDialog();

    Status status = Status::Done;
    engine::Handle<engine::Object> newBadgeObj;
    engine::Handle<engine::Object> statusTextTrf;
    engine::Handle<engine::Object> label;
    engine::Handle<engine::Object> labelText;
    engine::Handle<engine::Object> frameTr;
    engine::Handle<engine::Object> statusTrf;
    engine::Handle<ButtonS> buttonScrt;
    engine::Handle<ButtonS> dwnlButtonScrt;
    engine::Handle<engine::Object> iconTr;
    engine::Handle<engine::BoxCollider> statusCollider;
    engine::Handle<engine::Object> prefInsTrf;
    engine::Handle<engine::Object> lessonNameText;
    bool isStatusSetted = false;
    engine::Vec3 statusTextDefScale{0.0f};
    engine::TweenHandle shakeTw;
    bool dialogAskState = true;
    engine::Vec2 spriteSize{170.0f, 170.0f};
    std::string labelString;
    // The status text's text and whether it was placed for Soon, kept while the text is released.
    std::string statusString;
    bool statusTextSoon = false;
    // What the template showed, kept while it is released: the badge, the frame colour (when
    // set) and whether the label shows.
    bool newBadgeShown = false;
    std::optional<engine::Color> frameColor;
    bool labelShown = false;
    // The template flag the status and label texts were first made with (their layout).
    std::optional<bool> statusTextTitled;
    std::optional<bool> labelTextTitled;
    std::shared_ptr<engine::Texture> currentTexture;
    std::function<void(std::shared_ptr<engine::Texture>)> OnGetIconTexture;
};

} // namespace pelluvia
