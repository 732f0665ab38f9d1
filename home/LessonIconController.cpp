/*
 * Builds and runs one lesson card: its template parts, status badge, picture, name, taps and
 * download display. SetPrefab instantiates the template and evaluates the status, then
 * TryToRenderLessonIcon starts a picture load that ends in ApplyTexture. RemoveTexture drops the
 * picture, the texts and the template, while the status, strings and frame colour stay in the
 * component, so a later load shows the same card again. Taps run from UpdateClickIcon through
 * OnClickIcon to IconClicked, which downloads, opens or refuses the lesson. The template choice
 * and the preloaded archive index are shared between icons through classState.
 */
#include "home/LessonIconController.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "audio/AudioSoundControl.h"
#include "content/DownloadLessonAssetsController.h"
#include "content/Lesson.h"
#include "home/CancelDownloadDialog.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "home/LessonIconTemplates.h"
#include "home/LessonsGroup.h"
#include "home/RadialProgress.h"
#include "scores/Scores.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/ButtonS.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextLinkBase.h"
#include "ui/widgets/TimerScript.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{

namespace
{

using Job = DownloadLessonAssetsController;

// The picture's corner radius as a fraction of half its side: the frame's corners (radius 34
// of its 178 units) with the 4 units the picture lies inside the frame.
constexpr float pictureRoundness = 30.0f / 85.0f;

// Compares by number and language, not by pointer, so two Lesson objects for the same lesson
// match, while lesson 12 in one language does not match lesson 12 in another. False when either
// side has no lesson.
bool ShowsLessonOf(const LessonIconController& icon, const Job& job)
{
    return icon.lesson && job.lesson && icon.lesson->number == job.lesson->number &&
           icon.lesson->language == job.lesson->language;
}

// Null when the slot resolves to nothing and also when it resolves to an instance of another type,
// so callers need a single check.
LessonIconController* IconAt(engine::InstanceSlot slot)
{
    return dynamic_cast<LessonIconController*>(engine::Instance::Resolve(slot));
}

// A deep shade of the theme's brown: the card's small caption must read on its pale plate (a warm
// grey read faintly there).
engine::Color LabelTextColor()
{
    // Darkens the three colour channels to 60 percent and leaves alpha alone: a channel of 0.5
    // becomes 0.3.
    const engine::Color brown = ColorUtils::Theme(PelluviaController::PelluviaColors::Brown);
    return {brown.r * 0.6f, brown.g * 0.6f, brown.b * 0.6f, brown.a};
}

// Accepts null, so the result of a handle's Get() can be passed straight in.
engine::SlicedSprite* SlicedOf(engine::Object* object)
{
    return object ? object->GetComponent<engine::SlicedSprite>() : nullptr;
}

// A texture of one pixel counts as no picture; 2 x 1 already passes. Callers then try the network
// or keep what is shown.
bool Usable(const std::shared_ptr<engine::Texture>& tex)
{
    return tex && (tex->Width() > 1 || tex->Height() > 1);
}

// Lets the picture's pixels go once drawn; they are decoded again from `file` (at most `side`
// pixels, 0: as stored) should anything read them or the device copy be lost.
void KeepOnDeviceOnly(engine::Texture& picture, const std::string& file, int side)
{
    // The file name and side are captured by value because the function can run long after this
    // call has returned.
    picture.ReleasePixelsOnUpload(
        [file, side]() -> std::shared_ptr<engine::Texture>
        {
            const auto bytes = Storage::ReadBytes(file);
            // A file that can no longer be read gives null instead of a texture.
            if (!bytes) return nullptr;
            return engine::ImageDecoder::DecodeNow(*bytes, file, engine::TextureFormat::ARGB32, side);
        });
}

// Spreads a name of more than one line over `height` (its units): at the tight spacing that
// lets two lines fit the box, the marks above and below Arabic letters ran into the other line.
// A one-line name, whose height the spacing does not change, keeps it; the spacing never tightens.
void SpreadLinesOver(IPelText& text, float height)
{
    // Measures the text at its present spacing and at 1.3 times that, then interpolates. With
    // heights 20 and 23 and a target of 21.5, half of the growth is wanted, so the spacing is
    // multiplied by 1.15. The min caps the factor at 1.3 when there is more room than the probe
    // used.
    constexpr float probe = 1.3f;
    const float spacing = text.LineSpacing();
    const float tight = text.PreferredHeight();
    text.SetLineSpacing(spacing * probe);
    const float loose = text.PreferredHeight();
    const float grown = loose - tight;
    // No growth means a single line, and also a zero divisor below; a text that already fills the
    // height has no room to spread. In both cases the probe's spacing has to be put back.
    if (grown <= 0.01f || tight >= height)
    {
        text.SetLineSpacing(spacing);
        return;
    }
    // The lines below the first move down in proportion to the spacing.
    text.SetLineSpacing(spacing * (1.0f + (probe - 1.0f) * std::min(1.0f, (height - tight) / grown)));
}

} // namespace

// ---- creation ----

LessonIconController* LessonIconController::CreateInstance(engine::Object& parent,
                                                           std::shared_ptr<Lesson> lesson, int visualIdx,
                                                           engine::Vec3 localPos, bool lazyLoad,
                                                           bool isGroupedPanel, bool showTitle,
                                                           bool showLabel, bool longLabel)
{
    engine::Object& object = parent.GetWorld().CreateObject("Icon_" + std::to_string(visualIdx));
    auto& collider = object.AddComponent<engine::BoxCollider>();
    auto& icon = object.AddComponent<LessonIconController>();
    object.SetParent(&parent, false);
    // The parameter is empty after the move, so the code below tests icon.lesson instead.
    icon.lesson = std::move(lesson);
    icon.showTitle = showTitle;
    icon.showLabel = showLabel;
    icon.longLabel = longLabel;
    icon.isGroupedPanel = isGroupedPanel;
    collider.size = {colliderSize.x, colliderSize.y, 0.0f};
    // A zero position leaves the icon's scale untouched. For other positions width and height are
    // scaled so that the card becomes LessonIconSize() wide: a collider 200 units wide and a size
    // of 150 give a factor of 0.75.
    if (localPos != engine::Vec3(0.0f))
    {
        // Depth is not scaled: the icon's parts keep their own depth steps in front of the
        // section bands and the path line behind them, whatever the icon's size.
        const float k = LessonIconSize() / colliderSize.x;
        const engine::Vec3 scale = object.LocalScale();
        object.SetLocalScale({scale.x * k, scale.y * k, scale.z});
    }
    object.SetLocalPosition(localPos);
    // A lazy icon gets neither template nor picture here; the flags stored above wait for a later
    // SetPrefab. The template comes before the picture because InitObjs reads spriteSize from it,
    // and the picture is sized by that.
    if (icon.lesson && !lazyLoad)
    {
        icon.SetPrefab();
        icon.TryToRenderLessonIcon();
    }
    return &icon;
}

void LessonIconController::RegisterTemplates(engine::Templates& templates)
{
    LessonIconTemplates::Register(templates);
}

// ---- sizes and paths ----

int LessonIconController::IconsColumnCount()
{
    // Screens up to 320 pixels wide get two columns whatever their shape. Otherwise the camera's
    // aspect decides, or the screen's if there is no camera.
    const engine::World* world = engine::World::Current();
    if (world && world->GetScreen().width < 321) return 2;
    const engine::Camera* camera = mainCamera.Get();
    const float aspect = camera ? camera->Aspect() : (world ? world->GetScreen().Aspect() : 1.0f);
    // An aspect of 0.75 gives three columns and 0.5625 gives two. With neither camera nor world
    // the aspect counts as 1, hence three.
    return aspect > 0.6686667f ? 3 : 2;
}

// Outside adventure mode the margin follows the height of the view: a height of 1000 units gives
// 17.5.
float LessonIconController::IconMargin()
{
    if (AppConfig::isAdvetureMode) return 4.0f * padding;
    return ScreenHeight * 0.5f * 0.035f;
}

float LessonIconController::GridWidth()
{
    // Caps the grid at 16:9 so that a very wide window does not inflate the icons: at a height of
    // 900 a width of 2000 is used as 1600.
    constexpr float widestAspect = 16.0f / 9.0f;
    return std::min(ScreenWidth, widestAspect * ScreenHeight);
}

float LessonIconController::LessonIconSize()
{
    const int columns = IconsColumnCount();
    // There is one margin more than there are columns, as both outer edges have one too. Width
    // 1000, margin 20 and three columns give (1000 - 80) / 3, about 306.7.
    return (GridWidth() - IconMargin() * static_cast<float>(columns + 1)) / static_cast<float>(columns);
}

int LessonIconController::LessonIconOptimalResolution()
{
    const engine::World* world = engine::World::Current();
    // A screen 799 pixels wide takes 256 and one of 800 takes 512; without a current world the
    // answer is 512.
    return world && world->GetScreen().width < 800 ? 256 : 512;
}

std::string LessonIconController::GetIconPathForLesson(const Lesson& lesson)
{
    return GetIconPathForLesson(lesson, LessonIconOptimalResolution());
}

std::string LessonIconController::GetIconPathForLesson(const Lesson& lesson, int resolution)
{
    return lesson.IconPath(resolution);
}

std::string LessonIconController::IconPath() const
{
    return lesson ? GetIconPathForLesson(*lesson) : std::string();
}

int LessonIconController::GetOptimalPreloadedIconIdx()
{
    // In the cached index -2 stands for not searched yet and -1 for searched with nothing found,
    // so a failed search is not repeated either. The cache belongs to the class, not to one icon.
    if (classState.optimalPreloadedIconsIdx != -2) return classState.optimalPreloadedIconsIdx;
    const int optimal = LessonIconOptimalResolution();
    engine::World* world = engine::World::Current();
    const engine::Resources* resources = world ? &world->GetOrAddSystem<engine::Resources>() : nullptr;
    const auto& resolutions = classState.availableIconResolutions;
    // Walks from the last resolution to the first and stops once an archive has been found and the
    // listed resolution is no larger than the optimal one. With 128, 256 and 512 listed and 256
    // wanted, the 256 archive wins if it exists; if just the 512 one exists it is kept, and if
    // just the 128 one exists the walk goes on down to it.
    int chosen = -1;
    for (int k = static_cast<int>(resolutions.size()) - 1; k >= 0; --k)
    {
        const std::string archive = "Preloaded/lesson-icons-level" + std::to_string(Settings::Level()) + "-" +
                                    std::to_string(resolutions[static_cast<std::size_t>(k)]);
        if (resources && resources->Exists(archive, {".bytes", ".zip"})) chosen = k;
        if (chosen >= 0 && optimal >= resolutions[static_cast<std::size_t>(k)]) break;
    }
    classState.optimalPreloadedIconsIdx = chosen;
    Dbg::Log("For opt icons res=" + std::to_string(optimal) + " preloaded res is " +
             std::to_string(chosen >= 0 ? resolutions[static_cast<std::size_t>(chosen)] : 0));
    return chosen;
}

std::string LessonIconController::GetPreloadedIconArchive()
{
    const int idx = GetOptimalPreloadedIconIdx();
    // A negative index means there is no archive to name, and using it below would read outside
    // the list.
    if (idx < 0) return {};
    return "Preloaded/lesson-icons-level" + std::to_string(Settings::Level()) + "-" +
           std::to_string(classState.availableIconResolutions[static_cast<std::size_t>(idx)]);
}

// ---- template ----

void LessonIconController::SetPrefab()
{
    // True when the status was evaluated earlier and the template has since been released. It has
    // to be read before InitObjs, which makes prefInsTrf alive again.
    const bool remade = isStatusSetted && !prefInsTrf.IsAlive();
    InitObjs();
    if (remade)
        ShowHeldState();
    else
        SetStatusForThisLesson(isGroupedPanel, showLabel, longLabel);
}

void LessonIconController::ShowHeldState()
{
    // Puts the remembered status, badge, frame colour and label visibility onto freshly made parts
    // without evaluating the lesson again. The score and label texts come back separately in
    // RestoreTexts.
    if (!prefInsTrf.IsAlive()) return;
    SetStatus(status);
    SetNewBadge(newBadgeShown);
    if (frameColor) SetIconFrameColor(*frameColor);
    if (engine::Object* labelObject = label.Get())
    {
        const bool shown = labelShown && !labelString.empty();
        if (labelObject->ActiveSelf() != shown) labelObject->SetActive(shown);
    }
}

void LessonIconController::InitObjs()
{
    // A living template is kept, so repeated calls do not stack a second instance under the icon.
    if (GetObject().IsBeingDestroyed() || prefInsTrf.IsAlive()) return;
    // The path is cached for the class and changes when an icon asks for the other title setting.
    // ApplyTexture and the text layouts read the same lessonIconTitle, so this choice also decides
    // whether names are made.
    if (classState.iconPrefab.empty() || showTitle != classState.lessonIconTitle)
    {
        classState.lessonIconTitle = showTitle;
        classState.iconPrefab = std::string(showTitle ? titledTemplatePath : plainTemplatePath);
    }
    engine::Object* instance =
        GetWorld().GetOrAddSystem<engine::Templates>().Instantiate(classState.iconPrefab, &GetObject());
    // With no instance prefInsTrf stays empty, so a later call tries again and the status code
    // keeps treating the icon as having no template.
    if (!instance) return;
    instance->SetLocalPosition(engine::Vec3(0.0f));
    instance->SetName("prefIns");
    prefInsTrf = instance;

    if (!newBadgeObj.IsAlive()) newBadgeObj = instance->FindChild("NewBadge");
    if (!statusTrf.IsAlive())
        if (engine::Object* statusObject = instance->FindChild("Status"))
        {
            statusTrf = statusObject;
            statusCollider = statusObject->GetComponent<engine::BoxCollider>();
            // This button sits on the template's status object and goes with it, unlike the icon's
            // own button added at the end.
            dwnlButtonScrt = &statusObject->AddComponent<ButtonS>();
        }
    if (engine::Object* fon = instance->FindChild("fon"))
    {
        // The size of the background sprite becomes the size used for the picture, its decoding
        // and the name's box, so it must be known before a picture is applied.
        if (const engine::SlicedSprite* sprite = SlicedOf(fon)) spriteSize = sprite->dimensions;
        if (!downloadObject.IsAlive())
            if (engine::Object* download = fon->FindChild("Download"))
            {
                downloadObject = download;
                radialProgress = download->GetComponent<RadialProgress>();
            }
    }
    frameTr = instance->FindChild("FrameNew");
    label = instance->FindChild("Label");
    // The icon's own button stays when the template goes with a released picture.
    if (buttonScrt.IsAlive()) return;
    auto& button = GetObject().AddComponent<ButtonS>();
    button.SetOnClickScaleValue(1.06f);
    buttonScrt = &button;
}

// ---- status ----

bool LessonIconController::IsDoneAtCurrentLevel() const
{
    // False also when there is no lesson or no scores are loaded for the current language.
    return lesson && Scores::currLangScores &&
           Scores::currLangScores->GetLessonScoresAndIsDoneForCurrLevel(lesson->number).isDone;
}

void LessonIconController::SetStatusForThisLesson(bool inGroupedPanel, bool withLabel, bool withLongLabel)
{
    // The evaluation runs once per icon: after isStatusSetted is true, changes arrive through
    // SetStatus from downloads and taps.
    if (GetObject().IsBeingDestroyed() || isStatusSetted || !lesson) return;
    // An icon without its template shows nothing yet: SetPrefab evaluates it when the template comes.
    if (!prefInsTrf.IsAlive()) return;

    // A group lesson in the plain grid shows the group badge and skips the score, the label and
    // the download check. Inside a grouped panel the same lesson goes on and is evaluated like a
    // single one.
    if (lesson->groupedLessons && !inGroupedPanel)
    {
        SetStatus(Status::Grouped);
        isStatusSetted = true;
        return;
    }
    // A download already running for this lesson is joined here, so a card made halfway through it
    // still follows its progress and its end.
    Job* job = Job::GetForLessonNumber(*lesson);
    if (job) JoinDownload(*job);
    const bool running = job != nullptr;

    ScoreAndIsDone scored;
    if (Scores::currLangScores)
        scored = Scores::currLangScores->GetLessonScoresAndIsDoneForCurrLevel(lesson->number);
    // Before the status: the score text is written for the status the icon has now.
    SetScore(scored.score);

    // A finished lesson comes first, then one with a score or local files, then the download
    // states. Score 0 with no files gives BeingDownloaded while a job runs and NeedDownload
    // otherwise; score 3 without files still gives Available.
    if (lesson->published)
    {
        if (scored.isDone)
            SetStatus(Status::Done);
        else if (scored.score > 0 || lesson->WasDownloaded())
            SetStatus(TrySetAvailable(scored.score));
        else
            SetStatus(running ? Status::BeingDownloaded : Status::NeedDownload);
        if (!scored.isDone)
        {
            const auto& highlighted = Features::highlightedLessons;
            if (highlighted &&
                std::find(highlighted->begin(), highlighted->end(), lesson->number) != highlighted->end())
                SetIconFrameColor(ColorUtils::HexToColor(Features::highlightedLessonsColor));
            // Has to follow SetScore, which switches the badge off.
            if (lesson->IsNew() || lesson->IsNewlyPublished()) SetNewBadge(true);
        }
    }
    else if (Settings::DeveloperMode() && lesson->WasDownloaded())
        SetStatus(scored.isDone ? Status::Done : TrySetAvailable(scored.score));
    else
        SetStatus(running ? Status::BeingDownloaded : Status::Bell);

    // The text is kept even when the label is hidden, so ShowLabel can bring it up later without
    // the lesson being evaluated again.
    labelString = LabelText(*lesson, withLongLabel);
    if (engine::Object* labelObject = label.Get())
    {
        const bool shown = withLabel && !labelString.empty();
        labelShown = shown;
        if (labelObject->ActiveSelf() != shown) labelObject->SetActive(shown);
        if (shown) ShowLabelText(labelString);
    }
    isStatusSetted = true;
}

std::string LessonIconController::LabelText(const Lesson& lesson, bool longLabel)
{
    std::string text = lesson.mrCourse;
    // Course "A" and lesson "3" give "A" and "3" joined by a hyphen when the long form is asked
    // for; without a lesson part the course stands alone.
    if (longLabel && !lesson.mrLesson.empty()) text += "\u2010" + lesson.mrLesson;
    if (Settings::LevelOfDifficulty() > 3 && !lesson.levelTags.empty())
    {
        std::string levels;
        // Tags count from 0 and the label from 1: a lesson tagged level-0 and level-2 gets the
        // second line "L13". When no tag matches, the line is left out.
        for (int i = 0; i < Features::difficultyLevelsWithUniversal(); ++i)
            if (lesson.levelTags.contains("level-" + std::to_string(i))) levels += std::to_string(i + 1);
        if (!levels.empty()) text += "\nL" + levels;
    }
    return text;
}

void LessonIconController::ShowLabelText(const std::string& text)
{
    engine::Object* labelObject = label.Get();
    if (!labelObject) return;
    // The text object is made on first use and reused afterwards, so later calls just change its
    // string.
    IPelText* textObj = TextLinkBase::On(labelText.Get());
    if (!textObj)
    {
        textObj = UTextCreate::CreateUiTextGO(labelObject, "Text", false);
        if (!textObj) return;
        labelText = &textObj->Object();
        // Made again after a release, it keeps the layout of its first making.
        if (!labelTextTitled) labelTextTitled = classState.lessonIconTitle;
        textObj->Object().SetLocalPosition({0.0f, *labelTextTitled ? 2.8f : -2.8f, -0.1f});
        textObj->SetLineSpacing(defaultFontLineSpacing() * 0.7f);
        const engine::SlicedSprite* sprite = SlicedOf(labelObject);
        // The text gets 90 percent of the label sprite's size, which leaves a border around it;
        // without a sprite the box falls back to one unit.
        textObj->SetTextContainerSize(sprite ? sprite->dimensions * 0.9f : engine::Vec2(1.0f));
        textObj->FontSize(12.0f);
        textObj->SetColor(LabelTextColor());
    }
    textObj->SetText(text);
}

void LessonIconController::ShowLabel(bool value)
{
    // An icon with an empty label text ignores the call. Otherwise the wish is stored before the
    // object is looked up, so it also holds for a released template and ShowHeldState applies it
    // later.
    if (labelString.empty()) return;
    labelShown = value;
    engine::Object* labelObject = label.Get();
    if (!labelObject) return;
    if (labelObject->ActiveSelf() != value) labelObject->SetActive(value);
    if (value) ShowLabelText(labelString);
}

LessonIconController::Status LessonIconController::TrySetAvailable(int lessonScore) const
{
    // Locked needs four things together: no score, adventure mode, isDonePrev false and equal tag
    // names. In adventure mode a lesson with score 0 and a tagName different from tagNamePrev is
    // therefore Available.
    if (lessonScore != 0 || !AppConfig::isAdvetureMode || isDonePrev || tagNamePrev != tagName)
        return Status::Available;
    return Status::Locked;
}

void LessonIconController::SetStatus(Status value)
{
    // Stored before the template check, so a card without its template still takes the new status
    // and SetPrefab can draw it later.
    status = value;
    if (!prefInsTrf.IsAlive()) return;
    // Switched off first and on again just for BeingDownloaded, so the badge has an active
    // collider only while there is a download to stop.
    if (engine::BoxCollider* collider = statusCollider.Get()) collider->SetEnabled(false);
    const auto hideDownload = [this]
    {
        if (engine::Object* download = downloadObject.Get(); download && download->ActiveSelf())
            download->SetActive(false);
    };
    // Holds the sprite for a status the switch does not know: such a value is logged and shown as
    // a bell.
    TypeStatus shown = TypeStatus::Bell;
    switch (value)
    {
    case Status::Done:
        hideDownload();
        shown = TypeStatus::GoldStar;
        break;
    case Status::Available:
        hideDownload();
        // An available lesson still gets the gold star if it is done at the current level; the
        // gray star means it can be opened but is not done.
        shown = IsDoneAtCurrentLevel() ? TypeStatus::GoldStar : TypeStatus::GrayStar;
        break;
    case Status::Locked:
        hideDownload();
        SetText("");
        shown = TypeStatus::Lock;
        break;
    case Status::Soon:
        hideDownload();
        SetText(soonStr);
        shown = TypeStatus::Soon;
        break;
    // This status and the next two leave the Download object as it is, while the others hide it. A
    // progress display therefore survives the change between waiting and downloading.
    case Status::NeedDownload:
        SetText("");
        shown = TypeStatus::Download;
        break;
    case Status::BeingDownloaded:
        SetText("");
        if (engine::BoxCollider* collider = statusCollider.Get()) collider->SetEnabled(true);
        shown = TypeStatus::StopDownload;
        break;
    case Status::Grouped:
        SetText("");
        shown = TypeStatus::Grouped;
        break;
    case Status::Bell:
        hideDownload();
        SetText("");
        shown = TypeStatus::Bell;
        break;
    default:
        Dbg::LogWarning("Some unknown status passed: \u201c" + std::to_string(static_cast<int>(value)) +
                        "\u201d.");
        break;
    }
    SetStatusSprite(shown);
}

void LessonIconController::SetScore(int score)
{
    // Clears the new badge as a side effect, so a caller that wants the badge must set it
    // afterwards.
    SetNewBadge(false);
    // In other statuses the number is dropped, not stored. A caller that changes the status and
    // wants the stars shown has to set the status first.
    if (status == Status::Done || status == Status::Available) SetText(std::to_string(score));
}

void LessonIconController::SetNewBadge(bool isNew)
{
    // Remembered even when the badge object is missing, so that ShowHeldState can restore it with
    // the next template.
    newBadgeShown = isNew;
    engine::Object* badge = newBadgeObj.Get();
    if (badge && badge->ActiveSelf() != isNew) badge->SetActive(isNew);
}

std::string_view LessonIconController::StatusSpriteName(TypeStatus typeStatus)
{
    switch (typeStatus)
    {
    case TypeStatus::GrayStar:
        return "icon-star-gray";
    case TypeStatus::Lock:
        return "padlock";
    case TypeStatus::Soon:
        return "icon-soon";
    case TypeStatus::Download:
        return "icon-down";
    case TypeStatus::StopDownload:
        return "icon-close";
    case TypeStatus::Grouped:
        return "icon-grouped";
    case TypeStatus::Bell:
        return "icon-bell";
    // The gold star has no case of its own and is served from here, as is any value not listed.
    default:
        return "icon-star-gold";
    }
}

void LessonIconController::SetStatusSprite(TypeStatus typeStatus)
{
    engine::SlicedSprite* sprite = SlicedOf(statusTrf.Get());
    if (!sprite) return;
    const std::string_view name = StatusSpriteName(typeStatus);
    // The same name means the picture is already in place, which saves a lookup when a status is
    // set again.
    if (sprite->SpriteName() == name) return;
    // If no sprite is found the previous one stays, so the badge does not go blank.
    if (auto picture = ToolkitSprites::UnitSprite(GetWorld(), spriteCollection, name))
        sprite->SetSprite(std::move(picture));
}

ButtonS* LessonIconController::ButtonScrt() const
{
    return buttonScrt.Get();
}

ButtonS* LessonIconController::DwnlButtonScrt() const
{
    return dwnlButtonScrt.Get();
}

IPelText* LessonIconController::StatusText() const
{
    return TextLinkBase::On(statusTextTrf.Get());
}

void LessonIconController::SetText(std::string_view text)
{
    // Kept while the template is released, for when it is made again.
    statusString = std::string(text);
    // Remembered with the string because the layout in ShowStatusText depends on it, and that may
    // run later, when the texts are restored.
    statusTextSoon = status == Status::Soon;
    if (!statusTrf.IsAlive()) return;
    ShowStatusText();
}

void LessonIconController::ShowStatusText()
{
    engine::Object* statusObject = statusTrf.Get();
    if (!statusObject) return;
    IPelText* textObj = StatusText();
    // An empty string clears an existing text but does not create one, so statuses without a text
    // cost no object.
    if (statusString.empty())
    {
        if (textObj) textObj->SetText("");
        return;
    }
    if (!textObj)
    {
        textObj = UTextCreate::CreateUiTextGO(statusObject, "Text", false);
        if (!textObj) return;
        statusTextTrf = &textObj->Object();
        // Made again after a release, it keeps the layout of its first making.
        if (!statusTextTitled) statusTextTitled = classState.lessonIconTitle;
        textObj->SetLineSpacing(defaultFontLineSpacing() * 0.7f);
        const engine::SlicedSprite* sprite = SlicedOf(statusObject);
        const engine::Vec2 dims = sprite ? sprite->dimensions : engine::Vec2(1.0f);
        // The titled template leaves the text 40 percent of the badge's size and the plain one 52
        // percent.
        textObj->SetTextContainerSize(dims * (*statusTextTitled ? 0.4f : 0.52f));
        textObj->FontSize(*statusTextTitled ? 16.0f : 24.0f, 8.0f);
    }
    textObj->SetText(statusString);
    engine::Object& textObject = textObj->Object();
    if (statusTextSoon)
    {
        // A zero vector means the scale was not taken yet. It is taken once because the height is
        // multiplied by 1.5 from it: taken again from the stretched text, the factor would grow to
        // 2.25 on the second call.
        if (statusTextDefScale == engine::Vec3(0.0f)) statusTextDefScale = textObject.LocalScale();
        textObject.SetLocalPosition({0.0f, 0.14f * padding, textObject.LocalPosition().z});
        textObject.SetLocalScale({statusTextDefScale.x, statusTextDefScale.y * 1.5f, statusTextDefScale.z});
        textObj->SetColor(ColorUtils::Theme(PelluviaColors::White));
    }
    else
    {
        textObject.SetLocalPosition({0.0f, -0.1f * padding, textObject.LocalPosition().z});
        textObj->SetColor(ColorUtils::Theme(PelluviaColors::Black));
    }
}

void LessonIconController::HideStatusObj()
{
    // The badge is shrunk instead of deactivated, so the object stays active and its handles stay
    // alive.
    if (engine::Object* statusObject = statusTrf.Get()) statusObject->SetLocalScale(nearZeroVector);
}

bool LessonIconController::IsEnabled() const
{
    // A card without a lesson counts as disabled and leaves a warning in the log; otherwise the
    // published flag decides, whatever the status shows.
    if (!lesson)
    {
        Dbg::LogWarning("LessonIconController.IsEnabled: lesson is null.");
        return false;
    }
    return lesson->published;
}

engine::Color LessonIconController::IconFrameColor() const
{
    const engine::SlicedSprite* frame = SlicedOf(frameTr.Get());
    // Opaque white stands in while there is no frame, for instance after the template was
    // released.
    return frame ? frame->color : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void LessonIconController::SetIconFrameColor(const engine::Color& value)
{
    // Kept in the component first, as the sprites go with the template; ShowHeldState passes it in
    // again. The label plate takes the same colour as the frame.
    frameColor = value;
    engine::SlicedSprite* frame = SlicedOf(frameTr.Get());
    if (!frame) return;
    frame->color = value;
    if (engine::SlicedSprite* labelSprite = SlicedOf(label.Get())) labelSprite->color = value;
}

// ---- picture ----

void LessonIconController::TryToRenderLessonIcon()
{
    // The flag stays set until RemoveTexture clears it, so repeated calls while the picture loads
    // or is shown do not start another load.
    if (loadingStarted || !lesson) return;
    loadingStarted = true;
    // A template released with the last picture comes back with the next.
    if (isStatusSetted && !prefInsTrf.IsAlive()) SetPrefab();
    // Runs after the template is back, since both texts hang under its objects.
    RestoreTexts();
    const std::string path = IconPath();
    std::string preloadedPath;
    const int preloadedIdx = GetOptimalPreloadedIconIdx();
    // The preloaded resolution is used just while the file at the best resolution is missing on
    // disk; once that file exists, preloadedPath stays empty.
    if (!Storage::FileExists(path) && preloadedIdx >= 0)
        preloadedPath = GetIconPathForLesson(
            *lesson, classState.availableIconResolutions[static_cast<std::size_t>(preloadedIdx)]);
    TryToLoadAndRenderOptimalLessonIcon(path, preloadedPath);
}

int LessonIconController::PictureSideOnScreen() const
{
    const engine::Camera* camera = mainCamera.Get();
    const float unitsPerPixel = camera ? camera->UnitsPerPixel() : 0.0f;
    // Zero means the size is unknown, and the decoder then keeps the stored size. The same goes
    // for a side below one pixel.
    if (unitsPerPixel <= 0.0f) return 0;
    // A sprite 170 units wide at a world scale of 0.9 with 0.5 units per pixel covers 170 * 0.9 /
    // 0.5 = 306 pixels. Rounding up below keeps the picture from being decoded smaller than it is
    // drawn.
    const float side =
        std::max(spriteSize.x, spriteSize.y) * std::abs(GetObject().LossyScale().x) / unitsPerPixel;
    return side >= 1.0f ? static_cast<int>(std::ceil(side)) : 0;
}

void LessonIconController::TryToLoadAndRenderOptimalLessonIcon(const std::string& path,
                                                               const std::string& preloadedPath)
{
    // One load at a time per icon: the callbacks share the flag, and a second load could finish
    // first and then be overwritten by the older one.
    if (updating)
    {
        Dbg::Log("trying to reload icon while previous reload in progress, path=" + path, Dbg::Red, false);
        return;
    }
    // Stays set across both the disk and the network step. Meanwhile RemoveTexture and
    // RemoveLessonName do nothing, so the parts a callback is about to fill are not torn down
    // under it.
    updating = true;
    // The load can outlast the icon, so the callbacks carry a handle and stop when it yields
    // nothing, instead of holding a bare pointer.
    const engine::Handle<LessonIconController> self = this;
    const bool usedPreloaded = !preloadedPath.empty();
    const std::string file = usedPreloaded ? preloadedPath : path;
    // Decoded at the size it is drawn where that stands, and kept on the device alone (read again from its
    // file should its pixels be needed): the band of loaded icons then costs a fraction of the stored
    // pictures.
    const int side = pictureAtDrawnSize ? PictureSideOnScreen() : 0;
    Storage::GetTextureFromDiskAsync(
        file,
        [self, path, file, side, usedPreloaded](std::shared_ptr<engine::Texture> tex)
        {
            LessonIconController* icon = self.Get();
            if (!icon) return;
            const bool usable = Usable(tex);
            if (usable)
            {
                // Called before the texture is applied, so the release is already arranged when
                // the picture is first drawn. It gets the file that was really read, which may be
                // the preloaded one.
                KeepOnDeviceOnly(*tex, file, side);
                icon->ApplyLoadedTexture(tex);
                // With a local icon version of 0 the picture just read is accepted as current, so
                // the lesson's update flag does not ask for a fetch below.
                if (icon->lesson && icon->lesson->LocalIconVersion() == 0)
                    icon->lesson->SetNeedIconUpdate(false);
            }
            // Asked through an event with a reference; if nobody answers it stays false and a
            // preloaded picture is not refreshed for this reason.
            bool catalogueUpdated = false;
            HomeRequests::catalogueUpdatedAsked.Raise(catalogueUpdated);
            // Three reasons lead to the network: the lesson wants a new icon, a preloaded picture
            // is shown although the catalogue was updated, or the disk gave nothing usable. The
            // disk picture is already on the card by now and stays until the fetched one replaces
            // it.
            const bool fetch = (icon->lesson && icon->lesson->NeedIconUpdate()) ||
                               (usedPreloaded && catalogueUpdated) || !usable;
            if (!fetch || !icon->lesson)
            {
                icon->updating = false;
                return;
            }
            // Fetches for the best-resolution path even when the preloaded picture was shown, so
            // the replacement has the resolution this screen wants.
            Storage::GetTextureFromNetwork(path, icon->lesson->RemoteIconVersion(),
                                           [self, path](std::shared_ptr<engine::Texture> fetched)
                                           {
                                               LessonIconController* target = self.Get();
                                               if (!target) return;
                                               // After a failed fetch the card keeps what it has,
                                               // and the update flag stays set so that a later load
                                               // asks again.
                                               if (Usable(fetched))
                                               {
                                                   // The pixels may be let go just when the file
                                                   // exists, since it is the source they are decoded
                                                   // from again. Side 0 keeps the stored size.
                                                   if (Storage::FileExists(path))
                                                       KeepOnDeviceOnly(*fetched, path, 0);
                                                   target->ApplyLoadedTexture(fetched);
                                                   if (target->lesson)
                                                       target->lesson->SetNeedIconUpdate(false);
                                               }
                                               // Cleared on failure too; otherwise the icon could
                                               // neither be unloaded nor load another picture.
                                               target->updating = false;
                                           });
        },
        side);
}

void LessonIconController::ApplyLoadedTexture(std::shared_ptr<engine::Texture> tex)
{
    // The bell marks a lesson that is not out yet, and its picture is asked for in grey.
    ApplyTexture(std::move(tex), status == Status::Bell);
}

void LessonIconController::ApplyTexture(std::shared_ptr<engine::Texture> tex, bool grayscale)
{
    if (GetObject().IsBeingDestroyed()) return;
    engine::Object* quad = iconTr.Get();
    // An existing quad keeps its mesh and material and just gets the new texture, as when a
    // fetched picture follows the one from disk. The grayscale choice takes effect when the quad
    // is created.
    if (quad)
    {
        if (auto* renderer = quad->GetComponent<engine::MeshRenderer>(); renderer && renderer->material)
            renderer->material->mainTexture = tex;
    }
    else
    {
        // Rounded like the frame in front of it, so its corners stay inside the frame.
        quad = TaskUtils::CreateSpriteQuadRounded(tex, spriteSize, nullptr,
                                                  grayscale ? "Sprites/Greyscale" : "", pictureRoundness);
        if (!quad) return;
        quad->SetName("IconPicture");
        quad->SetParent(&GetObject(), false);
        quad->SetLocalScale(engine::Vec3(1.0f));
        iconTr = quad;
    }
    // Larger depth lies farther back: the picture at 1 sits behind the frame, while the name at -1
    // stands in front.
    quad->SetLocalPosition({0.0f, 0.0f, 1.0f});
    currentTexture = tex;
    if (classState.lessonIconTitle) ApplyLessonName();
    // Can run twice for one load: once for the picture from disk and again for the one from the
    // network.
    if (OnGetIconTexture) OnGetIconTexture(tex);
}

IPelText* LessonIconController::LessonNameText() const
{
    return TextLinkBase::On(lessonNameText.Get());
}

void LessonIconController::HideNameAcross(float bottom, float top)
{
    IPelText* text = LessonNameText();
    if (!text) return;
    const engine::Object& object = text->Object();
    // The name stands in the middle of its box (alignment 4).
    const float half = 0.5f * text->PreferredHeight() * object.LossyScale().y;
    const float y = object.Position().y;
    // True when the edge runs through the text. A name centred at 10 with half height 3 reaches
    // from 7 to 13, so an edge at 8 hides it and one at 5 does not. A name wholly beyond an edge
    // is not hidden by this test.
    const auto across = [y, half](float edge) { return y - half < edge && y + half > edge; };
    const bool shown = !across(bottom) && !across(top);
    if (text->Visible() != shown) text->SetVisible(shown);
}

void LessonIconController::ApplyLessonName()
{
    // A living name is just switched on again. Its string and size were settled when it was made,
    // so the fitting below does not run for each new picture.
    if (engine::Object* existing = lessonNameText.Get())
    {
        existing->SetActive(true);
        return;
    }
    IPelText* text = UTextCreate::CreateUiTextGO(&GetObject(), "LessonName", false);
    if (!text) return;
    lessonNameText = &text->Object();
    // Width and height must be set before the measuring below, as they decide where lines break.
    text->SetTextContainerSize({spriteSize.x - 0.5f * padding, lessonNameMaxHeight});
    // A little under the font's own spacing: two lines still fit the name's box, and the marks
    // above and below Arabic letters no longer run into the other line.
    text->SetLineSpacing(text->LineSpacing() * 0.92f);
    text->SetAlignment(4);
    text->Object().SetLocalPosition({0.0f, -spriteSize.y * 0.5f - 20.0f + 1.5f, -1.0f});
    text->FontSize(lessonNameSize);
    text->SetColor(LabelTextColor());
    std::u16string title = lesson ? lesson->iconTitle : std::u16string();
    // The literal word "null" is treated as a missing title, so the card shows no name and gets no
    // plate.
    if (title == u"null") title.clear();
    // Each line break becomes a dash with spaces, so a title of "A" and "B" on two lines reads "A
    // – B" and wraps by itself. The replacement is three characters long, so the search goes on
    // behind it.
    for (std::size_t at = title.find(u'\n'); at != std::u16string::npos; at = title.find(u'\n', at + 3))
        title.replace(at, 1, u" \u2013 ");
    // A long word ("собственного") pushes the name onto a third line: it comes down a little, to
    // a size still read in a phone's window, before any of it is cut.
    text->SetText(title);
    // Goes down in steps of 0.5 until the text fits or the smallest size is reached; the max keeps
    // the last step from going below that size.
    for (float size = lessonNameSize;
         text->PreferredHeight() > lessonNameMaxHeight && size > lessonNameMinSize;)
    {
        size = std::max(lessonNameMinSize, size - 0.5f);
        text->FontSize(size);
    }
    // Cuts the title if it is still too high at the size found above. The measuring function
    // writes each candidate into the real text object, so its width, font and spacing count in the
    // result.
    text->SetText(ShortenTitle(
        title,
        [text](const std::u16string& candidate)
        {
            text->SetText(candidate);
            return text->PreferredHeight();
        },
        lessonNameMaxHeight));
    // Comes last, because it measures the final string at the final size. Two units of the box are
    // kept free.
    SpreadLinesOver(*text, lessonNameMaxHeight - 2.0f);
    // The grey title fades into the coloured section bands and their tiled pictures: a pale
    // plate of its own, just behind it, keeps it readable on any band (it stays when a bar's
    // edge hides the title, and passes under the bar with the card).
    if (text->Text().empty()) return;
    // The text object is scaled down to sharpen its glyphs; the plate is sized in the icon's units.
    const engine::Vec3 scale = text->Object().LocalScale();
    // The plate is a child of the scaled text, so its size is divided by that scale: 170 units at
    // a scale of 0.1 become 1700. The lower bound keeps a zero scale from dividing by zero.
    const engine::Vec2 plateSize{spriteSize.x / std::max(scale.x, 1e-3f),
                                 lessonNameMaxHeight / std::max(scale.y, 1e-3f)};
    if (engine::Object* plate = TaskUtils::CreatePanel(&text->Object(), {0.0f, 0.0f, 0.5f}, plateSize, 0.4f,
                                                       PelluviaController::PelluviaColors::ShadeWhite))
        plate->SetName("LessonNamePlate");
}

std::u16string LessonIconController::ShortenTitle(const std::u16string& title,
                                                  const std::function<float(const std::u16string&)>& height,
                                                  float maxHeight)
{
    // Each pass cuts the last two characters and appends the ellipsis (from the second pass on
    // that is the ellipsis and one character); at one character before it the loop ends whether
    // or not the text fits.
    std::u16string shown = title;
    // If nothing fits, "Lesson" goes through "Less…", "Les…" and "Le…" to "L…". A title that fits
    // at once is returned unchanged, without an ellipsis. The size test also keeps the subtraction
    // below from wrapping around on a short string.
    while (height(shown) > maxHeight && shown.size() > 2)
    {
        shown.resize(shown.size() - 2);
        shown += u'\u2026';
    }
    return shown;
}

void LessonIconController::SubscribeOnIconTexture(
    std::function<void(std::shared_ptr<engine::Texture>)> callback)
{
    // An empty callback is ignored and leaves the current one in place; a real one replaces it, as
    // there is room for one.
    if (!callback) return;
    OnGetIconTexture = std::move(callback);
    // A picture that is already shown and up to date is handed over at once. If the lesson still
    // wants a newer icon, the callback waits for the next ApplyTexture.
    if (iconTr.IsAlive() && currentTexture && lesson && !lesson->NeedIconUpdate())
        OnGetIconTexture(currentTexture);
}

void LessonIconController::RemoveTexture()
{
    RemoveLessonName();
    engine::Object* quad = iconTr.Get();
    // While a load runs the picture stays, and loadingStarted with it; the unloading has to be
    // asked for again after the load has ended.
    if (GetObject().IsBeingDestroyed() || updating) return;
    if (!quad) return;
    // Lets TryToRenderLessonIcon start over when the card comes back into view.
    loadingStarted = false;
    // The texture is taken off while the quad still exists, so this has to precede the quad's
    // destruction.
    TaskUtils::RemoveTexture(*quad);
    // The quad goes with its picture (object, renderer, material and vertices), and ApplyTexture
    // makes it again for the next one: an icon scrolled far past keeps none of them, so a long
    // catalogue scrolled end to end holds no more than a short one.
    DestroyHeld(iconTr);
    currentTexture.reset();
    ReleaseTexts();
    ReleaseTemplate();
}

void LessonIconController::ReleaseTemplate()
{
    // The shake turns the status object, which is about to go, so the tween must end before it.
    if (shakeTw.IsActive()) shakeTw.Kill();
    DestroyHeld(prefInsTrf);
    // The parts went with it; cleared now, as the objects go only at the frame's end.
    newBadgeObj.Reset();
    statusTrf.Reset();
    statusCollider.Reset();
    dwnlButtonScrt.Reset();
    downloadObject.Reset();
    radialProgress.Reset();
    frameTr.Reset();
    label.Reset();
}

void LessonIconController::ReleaseTexts()
{
    // The objects go but statusString and labelString stay, and RestoreTexts builds the texts
    // again from them.
    DestroyHeld(statusTextTrf);
    DestroyHeld(labelText);
}

void LessonIconController::DestroyHeld(engine::Handle<engine::Object>& held)
{
    if (engine::Object* object = held.Get())
    {
        // Switched off at once, so the object is not seen for the rest of the frame in which it is
        // destroyed.
        object->SetActive(false);
        GetWorld().Destroy(*object);
    }
    // The handle is emptied right away, so IsAlive() is false at once and a replacement can be
    // made in the same frame.
    held.Reset();
}

void LessonIconController::RestoreTexts()
{
    // Makes just the texts that are missing. On a first load the strings are empty or the texts
    // already exist, so nothing happens; after a release they are built again.
    if (!statusString.empty() && !statusTextTrf.IsAlive()) ShowStatusText();
    if (const engine::Object* labelObject = label.Get();
        labelObject && labelObject->ActiveSelf() && !labelString.empty() && !labelText.IsAlive())
        ShowLabelText(labelString);
}

void LessonIconController::RemoveLessonName()
{
    // The same guard as in RemoveTexture, so the name and the picture stay or go together while a
    // load is running.
    if (GetObject().IsBeingDestroyed() || updating) return;
    // The title goes with its layouts and its plate, which cost more than the picture's quad;
    // ApplyLessonName makes it again from the lesson when the next picture comes.
    DestroyHeld(lessonNameText);
}

// ---- taps ----

void LessonIconController::UpdateClickIcon()
{
    ButtonS* download = dwnlButtonScrt.Get();
    // Both buttons are asked before anything is decided, so a tap on the badge and one on the card
    // are seen in the same pass and lead to a single OnClickIcon call.
    const bool downloadTap = download && download->IsUpCheckOnce();
    ButtonS* button = buttonScrt.Get();
    const bool iconTap = button && button->IsUpCheckOnce();
    if (!downloadTap && !iconTap) return;
    bool showingDialog = false;
    // With the cancel question already open, a second download tap cancels at once.
    if (downloadTap) showingDialog = CancelDownloadDialog::Show(*this);
    OnClickIcon(downloadTap, showingDialog);
}

void LessonIconController::OnClickIcon(bool isDownloadClick, bool willBeShowingCancelDownloadDialogue)
{
    ButtonS* button = buttonScrt.Get();
    // A long press fetches the lesson again: its versions and flags are reset, and the tap that
    // follows downloads it anew.
    if (button && button->isLongPress)
    {
        // Starts as true, so without a subscriber to report a failure no warning is logged.
        bool cacheCleared = true;
        HomeRequests::bundleCacheClearRequested.Raise(cacheCleared);
        if (!cacheCleared) Dbg::LogWarning("Was unable to clean cache.");
        HomeRequests::catalogueRefreshWanted.Raise(false, true, 0);
        if (lesson)
        {
            lesson->SetWasDownloaded(false);
            // A long press resets the download flag and the saved version; the very long one also
            // marks the lesson's assets as needing an update.
            const bool full = button->isVeryLongPress;
            if (full) lesson->AssetTypeSetNeedsUpdate(Lesson::AssetType::assetsAmount, true, false);
            Dbg::Log(std::string("Lesson ") + (full ? "FULL update" : "update") + " started manually");
            Settings::SaveVersionForLesson(lesson->number, lesson->language, "0.0.0");
            if (lesson->NeedsAlphabet()) Alphabet::GetByLanguage(lesson->language).SetNeedAssetsUpdate(true);
        }
    }
    // While the cancel question is being shown the tap ends here, so it does not also start or
    // open something behind the dialog.
    if (!willBeShowingCancelDownloadDialogue) IconClicked(isDownloadClick);
}

void LessonIconController::IconClicked(bool isButtonDownload)
{
    if (AudioSoundControl* sound = soundControl.Get()) sound->PlayNewAudioOnce(sound->buttonClickUp);
    if (!lesson)
    {
        Dbg::LogWarning("lesson is null.");
        return;
    }
    const bool developer = Settings::DeveloperMode();
    // Developer mode opens unpublished lessons as well; a locked one additionally needs the
    // EntranceToLockedLessons flag. With one of the two missing, a locked card stays blocked.
    const bool openable = lesson->published || developer;
    const bool blocked =
        status == Status::Locked && !(Settings::HasFlag("EntranceToLockedLessons") && developer);
    if (openable && !blocked)
    {
        // Checked before groups and downloads, so a lesson this app version cannot run is not
        // fetched first.
        if (!lesson->AppVersionSuitable())
        {
            Dbg::Log("Lesson #" + std::to_string(lesson->number) + " requires min app version `" +
                     lesson->minAppVersion + "` while current app version is `" + Settings::APP_VERSION() +
                     "`.");
            HomeScene::TestForAppUpdate(Localization::Translate("UpdateToOpen"));
            return;
        }
        // Inside an open panel a group lesson is handled like any other lesson.
        if (lesson->groupedLessons && !LessonsGroup::IsInstance())
        {
            // The group lesson's own number comes first, then its members: lesson 10 grouping 11
            // and 12 gives 10, 11, 12.
            std::vector<int> numbers{lesson->number};
            numbers.insert(numbers.end(), lesson->groupedLessons->begin(), lesson->groupedLessons->end());
            if (LessonsGroup* group = LessonsGroup::Instance()) group->CreateIconsList(GetObject(), numbers);
            return;
        }
        if (!lesson->IsDownloaded() || lesson->IsNeedDownloadForY7())
        {
            // Cancelling takes both a running download and a tap on the badge; a tap on the card
            // itself goes to the other branch.
            if (status == Status::BeingDownloaded && isButtonDownload)
                Job::CancelDownload(*lesson);
            else
            {
                // Set before the job is started, so the card reacts to the tap at once instead of
                // waiting for the job's first report.
                SetStatus(Status::BeingDownloaded);
                Job::InitializeDownload(lesson, false, true, nullptr, 0, nullptr);
            }
            return;
        }
        HomeRequests::lastLessonIdReset.Raise();
        if (AudioSoundControl* sound = soundControl.Get()) sound->StopAudio();
        lesson->SetCurrent(currentTag);
        lesson->groupNameWhenLessonFoundAsNext = currentTag;
        // The number is copied and the lesson's shared pointer held here, because members of this
        // icon may not be read once LoadLesson has run.
        const int number = lesson->number;
        const std::shared_ptr<Lesson> opened = lesson;
        // The loader may destroy this icon with the home screen: only the lesson is used after it.
        LoadLesson(false);
        Dbg::Log("Loading lesson #" + std::to_string(number));
        opened->PredownloadNextLesson();
        return;
    }
    // Reached when the lesson cannot be opened or is blocked. An unpublished lesson outside
    // developer mode normally carries the bell and asks whether the user wants to be told about
    // it.
    if (status == Status::Bell)
    {
        ShowFutureLessonDialog();
        return;
    }
    if (blocked)
    {
        engine::Object* statusObject = statusTrf.Get();
        if (!statusObject) return;
        // A shake still running is finished first, so that a quick second tap starts from the
        // resting rotation and not from a tilted one.
        if (shakeTw.IsActive()) shakeTw.Complete();
        shakeTw = GetWorld().GetOrAddSystem<engine::TweenManager>().ShakeRotation(
            *statusObject, 0.5f, engine::Vec3(90.0f), 10, 90.0f, true);
    }
}

void LessonIconController::ShowFutureLessonDialog()
{
    // The order fixes the ids that OnFutureLessonDialogClick reads: 0 is YES, 1 is NO and 2 is the
    // details button, which exists only if the lab scene is downloaded.
    std::vector<std::string> buttons{Localization::Translate("YES"), Localization::Translate("NO")};
    if (Lesson::IsSystemSceneDownloaded(SystemLesson::LabScene))
        buttons.push_back(Localization::Translate("MoreDetails"));
    const std::string description = Localization::Translate("NotYetTranslated");
    if (currentTexture && iconTr.IsAlive() && iconTr->GetComponent<engine::MeshRenderer>())
        DialogM::Show(currentTexture, "", description, buttons, true, 1);
    else
        DialogM::Show("info", "", description, buttons, true, 1);
    // The dialog can outlive the card, for example when the home screen is rebuilt. Then the click
    // just closes the dialog.
    const engine::Handle<LessonIconController> self = this;
    DialogM::SubscribeToButtonClick(
        [self](int id)
        {
            if (LessonIconController* icon = self.Get())
                icon->OnFutureLessonDialogClick(id);
            else
                DialogM::Destroy();
        });
    // Marks the dialog as standing at its question; the same handler also serves the confirmation
    // that follows a YES, where the ids mean something else.
    dialogAskState = true;
}

void LessonIconController::OnFutureLessonDialogClick(int btnId)
{
    const bool labDownloaded = Lesson::IsSystemSceneDownloaded(SystemLesson::LabScene);
    // YES does not close the dialog: its content is replaced by the confirmation and the
    // subscription stays, so the next click comes back here with dialogAskState false.
    if (dialogAskState && btnId == 0)
    {
        dialogAskState = false;
        std::vector<std::string> buttons{"OK"};
        if (labDownloaded) buttons.push_back(Localization::Translate("MoreDetails"));
        DialogM::UpdateContent("", Localization::Translate("WeWillNotify"), buttons, true);
        HomeRequests::engagementResponded.Raise("futureLesson", "accepted",
                                                lesson ? std::to_string(lesson->number) : "");
        return;
    }
    HomeRequests::labDonationModeCleared.Raise();
    // The details button has id 2 beside YES and NO but id 1 beside OK. NO in the question also
    // has id 1, which is why the state must be looked at first.
    const bool moreDetails = dialogAskState ? btnId == 2 : btnId == 1;
    DialogM::Destroy();
    if (moreDetails) LoadLabScene();
}

// ---- downloads ----

void LessonIconController::FollowDownload(DownloadLessonAssetsController& job)
{
    // Number and language are copied, so the callback for the finished download does not have to
    // reach back into the job.
    const int number = job.LessonNumber();
    job.FollowedBy(
        *this,
        [this](Job::DisplayStatus shown) {
            // Two states are told apart: a job that is not downloading, whatever the reason, puts
            // the card back to NeedDownload.
            SetStatus(shown == Job::DisplayStatus::BeingDownloaded ? Status::BeingDownloaded
                                                                   : Status::NeedDownload);
        },
        [this](float percent) { ShowDownloadProgress(percent); },
        [this, number, language = job.LessonLanguage()]
        {
            // The language may have been switched while the job ran. The scores now loaded belong
            // to the new language, so the card is left alone.
            if (language != Settings::Language()) return;
            const int stars = Scores::currLangScores
                                  ? Scores::currLangScores->GetLessonScoresAndIsDoneForCurrLevel(number).score
                                  : 0;
            // The status is set before the score because SetScore writes stars just for Done and
            // Available. With 0 stars in adventure mode the card may become Locked, and then no
            // number is written.
            SetStatus(TrySetAvailable(stars));
            SetScore(stars);
        });
}

void LessonIconController::JoinDownload(DownloadLessonAssetsController& job)
{
    // A job that shows no displays is left unfollowed, so it runs without changing this card.
    if (job.ShowsDisplays()) FollowDownload(job);
}

void LessonIconController::ShowDownloadProgress(float percent)
{
    engine::Object* shown = DownloadTrf();
    if (!shown) return;
    // The ring gets whole percents, so 37.9 is shown as 37; a TimerScript, used when there is no
    // ring, gets the value unrounded.
    if (RadialProgress* ring = radialProgress.Get())
        ring->UpdateProgress(static_cast<float>(static_cast<int>(percent)));
    else if (auto* timer = shown->GetComponent<TimerScript>())
        timer->UpdateProgress(percent);
}

void LessonIconController::ConnectDownloads(const engine::Instance& owner)
{
    // A job asked for one icon shows on that icon only, or on none when it shows another lesson.
    Job::displaysWanted.Subscribe(owner,
                                  [](Job& job, engine::InstanceSlot custom)
                                  {
                                      if (LessonIconController* icon = IconAt(custom))
                                      {
                                          if (ShowsLessonOf(*icon, job)) icon->FollowDownload(job);
                                          return;
                                      }
                                      // The job is told to show its displays before cards join,
                                      // and then each card found for the lesson follows it, since
                                      // one lesson may appear in several places.
                                      job.ShowDisplays();
                                      for (LessonIconController* icon :
                                           HomeScene::GetLessonIconControllers(*job.lesson))
                                          icon->FollowDownload(job);
                                  });
    // Outside the lesson screen the grouped-lessons overlay stands in; the lesson screen
    // offers its own icon.
    Job::fallbackDisplaysWanted.Subscribe(
        owner,
        [](Job& job)
        {
            if (engine::Instance::Resolve(PelluviaController::_LessonScene.RawSlot())) return;
            LessonsGroup* group = LessonsGroup::InstanceOrNull();
            // Without an open group overlay the job gets no display from here.
            if (!group) return;
            if (LessonIconController* icon = group->GetLessonIconController(*job.lesson))
                icon->FollowDownload(job);
        });
    Job::displayOffered.Subscribe(owner,
                                  [](Job& job, engine::InstanceSlot offered)
                                  {
                                      LessonIconController* icon = IconAt(offered);
                                      // The offered slot may hold a card that by now shows another
                                      // lesson, so the match is tested before it follows the job.
                                      if (icon && ShowsLessonOf(*icon, job)) icon->FollowDownload(job);
                                  });
}

void LessonIconController::OnDestroy()
{
    // The tween lives in the world's TweenManager, not in this component, so it has to be stopped
    // by hand.
    if (shakeTw.IsActive()) shakeTw.Kill();
    // Makes the cancel dialog let go of this icon, so a later answer does not reach a destroyed
    // card.
    CancelDownloadDialog::Forget(*this);
}

} // namespace pelluvia
