/*
 * Runs a screen with a scrolling list of media items that are opened for points, remembered in the
 * task's result and shared or saved to disk. Start loads the areas, and OnAreasBuilt then selects
 * the answers, builds the icons and restores what was opened. iconTextures, imgIdxs, mediaPaths,
 * isMediaOpens and iconButtonScripts run in parallel by item index, and imgIdxs leads from an item
 * to its answer. Sharing and saving first pass a parental gate, whose outcome returns through the
 * OnParentalGate methods. Hooks such as InitScene and OnSceneUpdate are called at fixed points of
 * this flow.
 */
#include "tasks/media/MediaBaseScene.h"

#include "app/AppConstants.h"
#include "app/AppRoot.h"
#include "app/ButtonTypes.h"
#include "app/Dbg.h"
#include "app/Depths.h"
#include "app/DirectionMode.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "app/TextUtils.h"
#include "audio/BackgrdMusicController.h"
#include "audio/MusicButtonController.h"
#include "audio/MusicIconController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/tasks/Answer.h"
#include "content/tasks/TEventObjectAudio.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScoreFly.h"
#include "scores/Scores.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/ShareReward.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace pelluvia
{

namespace
{

// The entries of an opened-items string ("12;2;"), without empty ones.
std::vector<std::string> Entries(std::u16string_view stored)
{
    std::vector<std::string> out;
    std::string entry;
    for (const char16_t c : stored)
    {
        if (c == u';')
        {
            if (!entry.empty()) out.push_back(entry);
            entry.clear();
        }
        else
            entry += engine::Utf::ToUtf8(std::u16string(1, c));
    }
    // Text after the last semicolon counts as well, so "12;7" gives two entries and "12;;" gives
    // one.
    if (!entry.empty()) out.push_back(entry);
    return out;
}

bool HasEntry(const std::vector<std::string>& entries, const std::string& key)
{
    // Whole entries are compared, so the key "1" is not found in "12;", as a plain text search
    // would do.
    return std::find(entries.begin(), entries.end(), key) != entries.end();
}

} // namespace

MusicIconController* MediaBaseScene::Icon(int i) const
{
    // The list can be shorter than the valid indices while the items are not yet built, and a slot
    // stays empty when its icon could not be made. Callers have to expect null in both cases.
    if (!IsTrackIdxValid(i) || i >= static_cast<int>(iconButtonScripts.size())) return nullptr;
    ButtonS* button = iconButtonScripts[static_cast<std::size_t>(i)].Get();
    return button ? button->GetObject().GetComponent<MusicIconController>() : nullptr;
}

// Builds the item that BuildItems instantiates for each answer. The item's origin is the middle of
// the picture, not of the whole card, so parts in the lower strip are placed from the shifted box
// centre.
engine::Object& MediaBaseScene::BuildIconTemplate(engine::World& world, engine::Object* parent)
{
    // The picture's room, and under it a strip for the play mark and the price: the item's row
    // in the list is half again as high as it is wide, and the card fills most of that height
    // instead of standing in its upper half. The box covers both, so the whole card is tapped.
    constexpr engine::Vec2 picture{400.0f, 300.0f};
    constexpr float strip = 100.0f;
    constexpr engine::Vec2 size{picture.x, picture.y + strip};
    // The box is 400 by 400 with its centre at y -50, so it runs from 150, the top of the
    // picture's room, down to -250, the bottom of the strip.
    const engine::Vec3 centre{0.0f, -strip / 2.0f, 0.0f};
    engine::Object& item = world.CreateObject("MusicIconUI", parent);
    auto& box = item.AddComponent<engine::BoxCollider>();
    box.size = {size.x, size.y, 1.0f};
    box.center = centre;
    item.AddComponent<ButtonS>();
    // A warm card behind the picture, the two lines above it, which are drawn in light colours,
    // and the strip; a sprite like the picture, so the list's masks hide it with the picture.
    engine::Object& card = world.CreateObject("Card", &item);
    // Just behind the picture: the list's masks, drawn in scene order, hide what is not farther.
    card.SetLocalPosition({0.0f, 45.0f - strip / 2.0f - 6.0f, 1.05f});
    auto& cardSprite = card.AddComponent<engine::SpriteRenderer>();
    if (auto plate = ToolkitSprites::UnitSprite(world, "ButtonIconCollection", "circleR40"))
        cardSprite.SetSprite(std::move(plate));
    cardSprite.drawMode = engine::SpriteDrawMode::Sliced;
    // The height is 300 + 110 + 100 + 12 = 522 around y -11, so the card reaches from 250 to -272:
    // 100 above the picture's room for the text lines and 22 below the box.
    cardSprite.size = {size.x + 20.0f, picture.y + 110.0f + strip + 12.0f};
    cardSprite.SetColor({0.47f, 0.31f, 0.2f, 1.0f});
    // The picture is drawn at the box's size; scaled down, it keeps the picture's room with a
    // margin of the card all round, clear of its rounded corners and of the strip.
    engine::Object& icon = world.CreateObject("Icon", &item);
    icon.SetLocalPosition({0.0f, 0.0f, 1.0f});
    // A picture drawn at 400 by 400 shrinks to 344 by 258, which is 0.86 of its room both ways.
    // The y factor has to undo the strip's share of the box height, 300 / 400.
    icon.SetLocalScale({0.86f, 0.86f * picture.y / size.y, 1.0f});
    engine::Object& frame = world.CreateObject("Frame", &item);
    frame.SetLocalPosition({0.0f, 0.0f, -1.0f});
    if (PelSprite* price = PelSprite::CreateSpriteFromCollection("Score", &frame, {110.0f, 64.0f},
                                                                 "ButtonIconCollection", "circleR40"))
    {
        price->SetColor({1.0f, 0.84f, 0.2f, 1.0f});
        price->GetObject().SetLocalPosition(centre +
                                            engine::Vec3(size.x / 2.0f - 70.0f, 40.0f - size.y / 2.0f, 0.0f));
    }
    // The play mark stands in the middle of the strip, under the picture, on a disc of the
    // card's colour; the replay button beside it on the left, the price at the right end.
    const engine::Vec3 statusAt = centre + engine::Vec3(0.0f, 60.0f - size.y / 2.0f, 0.0f);
    if (PelSprite* plate = PelSprite::CreateSpriteFromCollection("StatusPlate", &frame, {104.0f, 104.0f},
                                                                 "ButtonIconCollection", "circleR40"))
    {
        plate->SetColor({0.47f, 0.31f, 0.2f, 1.0f});
        // A larger z is farther away, so the disc stays behind the mark.
        plate->GetObject().SetLocalPosition(statusAt + engine::Vec3(0.0f, 0.0f, 0.1f));
    }
    if (PelSprite* status = PelSprite::CreateSpriteFromCollection("Status", &frame, {90.0f, 90.0f},
                                                                  "ButtonIconCollection", "playIcon"))
        status->GetObject().SetLocalPosition(statusAt);
    if (ButtonS_UI* replay =
            ButtonS_UI::CreateButtonS(&item, statusAt + engine::Vec3(-120.0f, 0.0f, -1.0f),
                                      ButtonTypes::Replay, {80.0f, 80.0f}, ButtonColors::Red, ""))
        replay->GetObject().SetName("refresh");
    item.AddComponent<MusicIconController>();
    return item;
}

// ---- start and layout ----

void MediaBaseScene::Start()
{
    // A task of another kind leaves the pointer null, and the start ends before any area or item
    // is built.
    task = dynamic_cast<TaskChooseAnswers*>(InitCurrentTask());
    if (!task) return;
    // This may be null when nothing was stored yet; the methods that read the result check for
    // that.
    result = dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
    OnStart();
    // The music setting at entry is kept so that IconPlayButtonSetEnable can switch the music
    // button on again later, and only if it was on here.
    musicBtnOnLastState = Settings::MusicOn();
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { OnAreasBuilt(areas); });
}

// Finishes the start once the areas exist. The order matters: the number of selected items decides
// the shape of the work area, its top edge places the icons, and LoadResult needs the icons and
// paths.
void MediaBaseScene::OnAreasBuilt(std::vector<Task::Area>& areas)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    for (Task::Area& area : areas)
    {
        auto* object = static_cast<engine::Object*>(area.oArea);
        if (!object || area.name != "work2") continue;
        const engine::Vec3 at = object->LocalPosition();
        object->SetLocalPosition({at.x, at.y, -50.0f});
        const auto* box = object->GetComponent<engine::BoxCollider>();
        if (IPelText* text = UTextCreate::CreateUiTextGO(object, "panelText", true))
        {
            text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
            text->SetShadow(AppConstants::defaultBlackColor, {0.0f, 0.0f});
            text->SetAlignment(1);
            text->SetPivot({0.5f, 0.5f});
            text->SetTextContainerSize({W - 4.0f * p, (box ? box->size.y : 0.0f) - 4.0f * p});
            text->FontSize(40.0f, 15.0f);
            text->SetText(task->simpleTextHint);
        }
    }
    const float naviHeight = PelluviaController::GetNaviBarHeight();
    engine::Object& strip = GetWorld().CreateObject("naviArea", &GetObject());
    strip.AddComponent<engine::BoxCollider>().size = {W, naviHeight, 1.0f};
    strip.SetLocalPosition({0.0f, naviHeight - H / 2.0f + 0.2f * p, Depths::naviBarPosZ});
    naviArea = strip;
    // The default areas keep the list to the upper work area, cut off in the middle of the
    // screen, and leave the second one, which holds the hint text, empty without a hint: the
    // list then takes both. A list of one row reaches on down to a padding above the scene's
    // own strip, where the hidden navigation bar stood, so that its cards grow to that room; a
    // longer list stops above it, as the next row's top must not show under the strip.
    SelectItems();
    if (task->simpleTextHint.empty())
    {
        if (static_cast<int>(imgIdxs.size()) <= MusicIconController::IconsColumnCount())
            TaskAreasLayout::MergeDefaultWorkAreasDownTo(task->areas, areas,
                                                         strip.Position().y + naviHeight / 2.0f + p);
        else
            TaskAreasLayout::MergeDefaultWorkAreas(task->areas, areas);
    }
    engine::Object* work = WorkArea();
    if (work)
    {
        const auto* box = work->GetComponent<engine::BoxCollider>();
        // Taken after the merge, which can change the work area; the icons, the container's box
        // and the scrolling are all measured down from this top edge.
        workAreaPosYtop = work->LocalPosition().y + (box ? box->size.y / 2.0f : 0.0f);
    }
    const engine::Vec3 own = GetObject().LocalPosition();
    GetObject().SetLocalPosition({own.x, own.y, -10.0f});
    // BuildItems has already hidden the loading indicator and asked for the home screen when it
    // returns false.
    if (!BuildItems()) return;
    InitScene();
    AddForwardButton();
    LoadResult();
    HideLoadingIndicator(false);
    loaded = true;
    SetTask();
}

// Chooses the answers that become items: they need a picture, a non-empty first text and the right
// language. The first default answer is held back and put in front, so answers 0, 1 and 2 with 2
// as the default give imgIdxs 2, 0, 1.
void MediaBaseScene::SelectItems()
{
    int defaultIdx = -1;
    iconTextures.clear();
    imgIdxs.clear();
    for (int a = 0; a < static_cast<int>(task->answers.size()); ++a)
    {
        const Answer& answer = task->answers[static_cast<std::size_t>(a)];
        if (answer.imagePaths.empty()) continue;
        // BuildItems reads the first image text of each item without asking again, so an answer
        // without one must not get through here.
        if (answer.imageTexts.empty() || answer.imageTexts.front().empty())
        {
            Dbg::LogDevWarning("Answer not created!  need imageText", "imageText is empty", "MediaBaseScene",
                               true);
            continue;
        }
        if (!task->IsAnswRelevantByLang(a)) continue;
        // Only the first default answer is moved; a further one falls through and keeps its normal
        // place.
        if (answer.isDefaultAudio && defaultIdx < 0)
        {
            defaultIdx = a;
            continue;
        }
        iconTextures.push_back(answer.imagePaths.front());
        imgIdxs.push_back(a);
    }
    if (defaultIdx >= 0)
    {
        // Both lists get the insertion at the same place, as they are read with the same index.
        iconTextures.insert(iconTextures.begin(),
                            task->answers[static_cast<std::size_t>(defaultIdx)].imagePaths.front());
        imgIdxs.insert(imgIdxs.begin(), defaultIdx);
    }
}

// Works out a media path for each item, sizes the grid, and creates and wires the icons. Returns
// false only when there is nothing to show.
bool MediaBaseScene::BuildItems()
{
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    const auto lesson = task->lesson.lock();
    if (iconTextures.empty())
    {
        Dbg::LogWarning("There are no textures for icons!");
        HideLoadingIndicator(false);
        GoToHome();
        return false;
    }
    iconsCount = static_cast<int>(imgIdxs.size());
    mediaPaths.assign(static_cast<std::size_t>(iconsCount), std::string());
    for (int i = 0; i < iconsCount; ++i)
    {
        const Answer& answer = task->answers[static_cast<std::size_t>(imgIdxs[static_cast<std::size_t>(i)])];
        std::string& path = mediaPaths[static_cast<std::size_t>(i)];
        // A video address wins over the sound path, and an answer with neither gets the default
        // music. Only the sound path is prefixed with the lesson's audio folder.
        path = answer.imageSoundPath.empty()
                   ? BackgrdMusicController::DEFAULT_MUSIC_PATH
                   : (lesson ? lesson->audiosPath : std::string()) + answer.imageSoundPath;
        if (!answer.imageVideoUrl.empty()) path = answer.imageVideoUrl;
    }
    if ((iconsCount == 0 || mediaPaths.front().empty()) && !task->taskObjects.empty())
    {
        // The items' sounds are the task's audio objects, by answer index; answers beyond the
        // objects reuse the last audio object used, the first object before any (when that is
        // no audio object, the item keeps its path).
        int remembered = 0;
        // With two audio objects, answers 0, 1 and 2 get the sounds of objects 0, 1 and 1. Index 0
        // is valid as a start because the list was found not empty above.
        const int objects = static_cast<int>(task->taskObjects.size());
        for (int i = 0; i < iconsCount; ++i)
        {
            const int a = imgIdxs[static_cast<std::size_t>(i)];
            if (a < objects)
            {
                const auto* audio = dynamic_cast<const TEventObjectAudio*>(task->taskObjects[a].get());
                if (audio && task->taskObjects[a]->type == "audio")
                {
                    mediaPaths[static_cast<std::size_t>(i)] = audio->audioPath;
                    remembered = a;
                }
            }
            else
            {
                const auto* audio =
                    dynamic_cast<const TEventObjectAudio*>(task->taskObjects[remembered].get());
                if (audio) mediaPaths[static_cast<std::size_t>(i)] = audio->audioPath;
            }
        }
    }
    isMediaOpens.assign(static_cast<std::size_t>(iconsCount), false);

    engine::Object* work = WorkArea();
    const auto* workBox = work ? work->GetComponent<engine::BoxCollider>() : nullptr;
    const engine::Vec2 workSize =
        workBox ? engine::Vec2{workBox->size.x, workBox->size.y} : engine::Vec2{W, 0.0f};
    const int columns = MusicIconController::IconsColumnCount();
    float gap = 5.0f * p;
    // There is a gap on both sides of each column. A width of 1000 with two columns and a gap of
    // 50 gives icons (1000 - 150) / 2 = 425 wide.
    iconSize = (W - gap * static_cast<float>(columns + 1)) / static_cast<float>(columns);
    // A row is 1.5 icons high and has to fit the work area. At a height of 600 the 425 shrinks to
    // 400, and the gap grows to (1000 - 800) / 3, about 66.7, to keep the row centred. A height of
    // zero means there is no box to fit, so the first size stays.
    if (iconSize * 1.5f >= workSize.y && workSize.y > 0.0f)
    {
        iconSize = workSize.y / 1.5f;
        gap = (W - iconSize * static_cast<float>(columns)) / static_cast<float>(columns + 1);
    }
    // Rounds up, so five items in two columns take three rows.
    const int rows = (iconsCount + columns - 1) / columns;
    contentHeight = iconSize * 0.15f + iconSize * 1.5f * static_cast<float>(rows);

    engine::World& world = GetWorld();
    engine::Object& container = world.CreateObject("IconsConteinerObj", work ? work : &GetObject());
    container.SetLocalPosition({0.0f, 0.0f, -1.0f});
    auto& containerBox = container.AddComponent<engine::BoxCollider2D>();
    containerBox.size = {W, contentHeight};
    // The offset puts the upper edge of the content at the top of the work area, whatever its
    // height.
    containerBox.offset = {0.0f, workAreaPosYtop - contentHeight / 2.0f};
    iconsConteinerObj = container;

    engine::Templates& templates = world.GetOrAddSystem<engine::Templates>();
    iconButtonScripts.assign(static_cast<std::size_t>(iconsCount), {});
    for (int i = 0; i < iconsCount; ++i)
    {
        const int c = i % columns;
        const int r = i / columns;
        engine::Object* icon = templates.Instantiate("Prefabs/Common/MusicIconUI", &container);
        // A template that cannot be made leaves an empty slot, and the other items keep their
        // indices.
        if (!icon) continue;
        icon->SetName("icon_" + std::to_string(i));
        const auto* iconBox = icon->GetComponent<engine::BoxCollider>();
        const float boxWidth = iconBox && iconBox->size.x > 0.0f ? iconBox->size.x : iconSize;
        // One factor for all axes brings the box to the icon width: a box of 400 and an icon size
        // of 200 give 0.5.
        icon->SetLocalScale(engine::Vec3(iconSize / boxWidth));
        // With a width of 1000, icons of 400 and a gap of 66.7, the two columns stand at about
        // -233 and 233. Vertically the first row starts 3 + 7 paddings under the top, and each
        // further row lies 1.5 icons lower.
        icon->SetLocalPosition({iconSize / 2.0f + gap + static_cast<float>(c) * (gap + iconSize) - W / 2.0f,
                                workAreaPosYtop - iconSize / 2.0f -
                                    (3.0f * p + static_cast<float>(r) * iconSize * 1.5f) - 7.0f * p,
                                -0.1f * p});
        auto* controller = icon->GetComponent<MusicIconController>();
        auto* button = icon->GetComponent<ButtonS>();
        if (!controller || !button) continue;
        // Dividing by the icon's scale gives a size in the item's own units, so the share button
        // ends up four paddings wide for any icon size. With a padding of 10 and a scale of 0.5, s
        // is 80.
        const float s = 4.0f * p / icon->LocalScale().x;
        // The box's upper corner: the box may stand off the item's centre.
        const engine::Vec2 half =
            iconBox ? engine::Vec2{iconBox->size.x / 2.0f, iconBox->size.y / 2.0f + iconBox->center.y}
                    : engine::Vec2(0.0f);
        // The share button stands over the box's left edge: the card reaches a padding past it on
        // both sides, so that the button shows whole on the card.
        if (engine::Object* card = icon->FindChild("Card"))
            if (auto* cardSprite = card->GetComponent<engine::SpriteRenderer>())
                cardSprite->size.x =
                    std::max(cardSprite->size.x, 2.0f * (half.x + 0.2f * s + p / icon->LocalScale().x));
#ifdef __ANDROID__
        constexpr ButtonTypes shareKind = ButtonTypes::ShareAndroid;
#else
        constexpr ButtonTypes shareKind = ButtonTypes::ShareiOS;
#endif
        if (ButtonS_UI* share =
                ButtonS_UI::CreateButtonS(icon, {0.3f * s - half.x, half.y - 0.3f * s, -0.1f * p}, shareKind,
                                          {s, s}, ButtonColors::Red, ""))
        {
            share->GetObject().SetName("shareBtn");
            // The id is the item index, which OnShareIconClick keeps for the later share or save.
            share->SetId(i);
            share->SubscribeOnButtonClick(*this, [this](int id) { OnShareIconClick(id); });
            share->SetVisible(false);
            controller->shareBtn = share;
        }
        button->SetId(i);
        button->SubscribeOnButtonClick(*this, [this](int id) { OnIconBtnsClick(id); });
        controller->SubscribeOnReplayClick(i, [this](int idx) { OnClickReplayButton(idx); });
        // The item index is captured because this button is given no id here; both ways of
        // replaying end in the same handler.
        if (ButtonS_UI* replay = controller->buttonReplay.Get())
            replay->SubscribeOnButtonClick(*this, [this, i](int) { OnClickReplayButton(i); });
        const Answer& answer = task->answers[static_cast<std::size_t>(imgIdxs[static_cast<std::size_t>(i)])];
        controller->Init(iconTextures[static_cast<std::size_t>(i)], mediaPaths[static_cast<std::size_t>(i)],
                         answer.imageTexts.front(), answer.text);
        controller->SetScore(engine::Utf::ToUtf16(std::to_string(task->points)));
        // Items of a task that costs nothing are open from the start.
        if (task->points == 0)
        {
            isMediaOpens[static_cast<std::size_t>(i)] = true;
            controller->Paid();
        }
        // Stored only when both the controller and the button were found; an item skipped above
        // has a null Icon.
        iconButtonScripts[static_cast<std::size_t>(i)] = button;
    }
    auto& helper = container.AddComponent<ScrollingHelper>();
    scrollHelper = helper;
    scroller = helper.SetScrollController(DirectionMode::Vertical, workSize, true, false, 15.0f * p);
    return true;
}

// ---- lifecycle ----

void MediaBaseScene::RunTask(bool)
{
    forceHintHide = true;
    // The caller's argument is ignored and false is passed on in its place.
    TaskScript::RunTask(false);
    // The scene's strip takes the lesson's navigation bar's place while it shows: the bar's own
    // buttons would stand between and under the strip's. The next task shows the bar again.
    TaskScreenEvents::naviBarVisibleRequested.Raise(false);
}

void MediaBaseScene::Update()
{
    // While paused or not yet loaded, neither the scrolling nor the derived scene's own update
    // runs.
    if (IsPaused() || !IsLoaded()) return;
    if (ScrollingHelper* helper = scrollHelper.Get()) helper->UpdateScrolling();
    OnSceneUpdate();
}

void MediaBaseScene::BeforeLeavingTask()
{
    TaskScript::BeforeLeavingTask();
    OnBeforeLeavingTask();
}

void MediaBaseScene::OnExitTask()
{
    GoToHome();
}

void MediaBaseScene::SaveResult()
{
    SaveSceneResult();
}

void MediaBaseScene::OnDestroy()
{
    if (shareEndSubscription >= 0)
        if (PlatformAPIs* bridge = PlatformAPIs::instance.Get())
            bridge->UnSubscribeToShareFileEnd(shareEndSubscription);
    // This callback is registered with the platform and not with the scene, so it has to be
    // cleared before the scene is gone.
    PlatformAPIs::SubscribeBackgroundMusicOnStop(nullptr);
    // The hook runs before the base class takes its own part down.
    OnDestroyTask();
    TaskScript::OnDestroy();
}

// ---- operations ----

void MediaBaseScene::GoToHome()
{
    TaskScreenEvents::goHomeRequested.Raise();
}

void MediaBaseScene::OnButtonHomeScrt(int)
{
    GoToHome();
    loaded = false;
}

void MediaBaseScene::OnButtonInfoScrt(int)
{
    ShowInfo();
}

void MediaBaseScene::ShowInfo()
{
    if (!task) return;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The first point is a padding below the screen's lower edge, the second a padding above the
    // navigation bar's height.
    MessageBox::ShowAsPanel(engine::Utf::ToUtf8(task->simpleTextHint), {0.0f, -H / 2.0f - p},
                            {0.0f, -H / 2.0f + PelluviaController::GetNaviBarHeight() + p}, "", "", "", 0);
}

void MediaBaseScene::GoBack()
{
    goBackRequested.Raise();
}

// Shows the panel that offers to open an item. Too few points override everything else: the text
// says so, the mode becomes Cancel and there is no Open button. Otherwise a given description
// replaces the standard offer with the price.
void MediaBaseScene::ShowHintDescription(int needScore, std::string_view modeStr,
                                         std::string_view description, float offcetUp)
{
    const float a = -PelluviaController::ScreenHeight / 2.0f;
    const float b = PelluviaController::GetNaviBarHeight();
    std::string text;
    std::string mode(modeStr);
    std::string button;
    const bool affordable = Scores::TotalAdditionalScores() >= needScore;
    if (!affordable)
    {
        text = Localization::Translate("NotEnoughPoints");
        mode = Localization::Translate("Cancel");
    }
    else if (!description.empty())
        text = std::string(description);
    else
    {
        text = Localization::Translate("OpenReward4Diamonds") + "\n" + std::to_string(needScore) + "#d#";
        button = Localization::Translate("Open");
    }
    MessageBox* box = MessageBox::ShowAsPanel(text, {0.0f, a - PelluviaController::padding},
                                              {0.0f, a + b + offcetUp}, "", mode, button, 0);
    // Without enough points nothing is subscribed, so no answer to that panel can reach
    // OnClickOkTaskMessageBox.
    if (box && affordable)
        box->SubscribeOnClickOkEvent([this](const std::string& chosen) { OnClickOkTaskMessageBox(chosen); });
}

// Opens the current track's item and charges for it. The item is marked open first, because
// SaveResult builds the stored string from isMediaOpens.
void MediaBaseScene::ShowFirstHelpEffect(float)
{
    if (!IsTrackIdxValid(trackPlayIdx) || !task) return;
    isMediaOpens[static_cast<std::size_t>(trackPlayIdx)] = true;
    MusicIconController* icon = Icon(trackPlayIdx);
    if (icon)
    {
        icon->Paid();
        if (icon->isDownloded && task->allowSharingAndSaving) icon->CanBeShared();
    }
    OnMediaAlreadyBeenPaid();
    const int cost = task->points;
    // A free item stops here: no score flies, nothing is deducted, and neither a save nor an event
    // follows.
    if (cost <= 0) return;
    if (icon)
        ScoreFly::Show(GetObject().Parent(), "-" + std::to_string(cost), icon->GetObject().Position(), -1.0f,
                       {0.0f, 1.0f, 1.0f, 1.0f});
    // The same amount goes to the panel, when there is one, and to the task's own score, so the
    // two calls belong together.
    if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->AddAdditionalScore(-cost);
    AddTaskAdditionalScore(-cost);
    SaveResult();
    SendAnalytics("redeem", cost);
}

void MediaBaseScene::SetIconPlayStay()
{
    if (!IsTrackIdxValid(trackPlayIdx)) return;
    if (MusicIconController* icon = Icon(trackPlayIdx)) icon->SetStatus(MusicIconController::StatusA::Play);
    if (ButtonS_UI* mode = playModeBtn.Get()) mode->EnableButtonUI(true);
}

void MediaBaseScene::IconPlayButtonSetEnable()
{
    // The button is only switched on here, never off, and stays as it is when the music was off at
    // entry.
    if (musicBtnOnLastState)
        if (MusicButtonController* music = musicBtnCtrl.Get()) music->SetState(true);
}

std::vector<std::string> MediaBaseScene::CreateMediaOpenPaths() const
{
    std::vector<std::string> paths;
    // Both lengths are checked, so the call gives an empty list before the items are built.
    for (std::size_t i = 0; i < isMediaOpens.size() && i < mediaPaths.size(); ++i)
        if (isMediaOpens[i]) paths.push_back(mediaPaths[i]);
    return paths;
}

void MediaBaseScene::SendAnalytics(std::string_view action, int cost)
{
    if (!task) return;
    // The event carries the answer's own id, reached through imgIdxs, or -1 when no valid track is
    // chosen.
    const int answerId =
        IsTrackIdxValid(trackPlayIdx)
            ? task->answers[static_cast<std::size_t>(imgIdxs[static_cast<std::size_t>(trackPlayIdx)])].id
            : -1;
    AppRoot::SendEvent("reward", {{"type", std::string("music")},
                                  {"action", std::string(action)},
                                  {"item", std::to_string(answerId)},
                                  {"cost", cost},
                                  {"score", Scores::TotalAdditionalScores()},
                                  {"taskID", task->taskId}});
}

void MediaBaseScene::UpdateScrollPosition(engine::Object& icon)
{
    ScrollingHandler* handler = scroller.Get();
    if (!handler) return;
    const float top = workAreaPosYtop - icon.LocalPosition().y;
    // Taking off half an icon and the ten paddings above the first row leaves the row's offset:
    // row 0 gives 0, and row 2 with icons of 400 gives 2 * 600 = 1200. The lower limit keeps
    // rounding from scrolling above the top.
    handler->AnimToPos({0.0f, std::max(0.0f, top - iconSize / 2.0f - 10.0f * PelluviaController::padding)},
                       0.5f, false, engine::Ease::OutQuad, nullptr);
}

std::shared_ptr<engine::Texture> MediaBaseScene::GetTextureForShare(int iconIdx) const
{
    const MusicIconController* icon = Icon(iconIdx);
    // Each step may find nothing, for example a missing icon or a picture that has no sprite; the
    // dialog then gets a null texture.
    const engine::Object* picture = icon ? icon->GetObject().FindDeep("Icon") : nullptr;
    const auto* sprite = picture ? picture->GetComponent<engine::SpriteRenderer>() : nullptr;
    return sprite && sprite->GetSprite() ? sprite->GetSprite()->GetTexture() : nullptr;
}

// ---- sharing and saving ----

void MediaBaseScene::OnShareIconClick(int iconIdx)
{
    // The dialog's answer comes back later without an index, so DoShareAction takes the item from
    // here.
    shareIconIdx = iconIdx;
    sharingDialogRequested.Raise(*this, GetTextureForShare(iconIdx));
}

void MediaBaseScene::OnSharePressed()
{
    // Records which action is waiting, since the gate reports only that it was passed.
    // OnSavePressed sets the opposite value.
    captchaSuccesSharePic = true;
    // A gate passed once holds for later presses too; nothing in these methods resets the flag.
    if (captchaWasDone)
        DoShareAction(shareType::OS_Specific_Sharing);
    else
        parentalGateRequested.Raise(*this);
}

void MediaBaseScene::OnSavePressed()
{
    captchaSuccesSharePic = false;
    if (captchaWasDone)
        DoShareAction(shareType::SaveToDisk);
    else
        parentalGateRequested.Raise(*this);
}

void MediaBaseScene::OnShareCancelled()
{
    SendShareShown(shareType::OS_Specific_Sharing);
}

void MediaBaseScene::OnParentalGatePassed()
{
    captchaWasDone = true;
    // Resumes whichever action was asked for before the gate came up.
    DoShareAction(captchaSuccesSharePic ? shareType::OS_Specific_Sharing : shareType::SaveToDisk);
}

void MediaBaseScene::OnParentalGateBackedOut()
{
    // Only a waiting save closes the sharing dialog; backing out of a share leaves it as it is.
    if (!captchaSuccesSharePic) sharingDialogHideRequested.Raise(false);
}

// Makes a file name from the item's text and the extension of its media file. The name is cleaned
// and shortened before the extension is added, so a long text cannot cut the extension off. An
// empty text with "songs/a.mp3" gives "media.mp3".
std::string MediaBaseScene::SaveFileName(std::u16string_view description, std::string_view filePath)
{
    std::u16string name(description);
    std::replace(name.begin(), name.end(), u' ', u'_');
    name = TextUtils::RemovePunctuationMark(name);
    // Separators and control characters never reach a file name.
    std::erase_if(name, [](char16_t c) { return c == u'/' || c == u'\\' || c < 0x20 || c == u':'; });
    // The limit counts UTF-16 units, not bytes of the UTF-8 result, which can be longer.
    if (name.size() > 20) name.resize(20);
    std::string extension = std::filesystem::path(std::string(filePath)).extension().string();
    std::erase_if(extension, [](char c) { return c == '/' || c == '\\'; });
    std::string out = engine::Utf::ToUtf8(name);
    // The names "." and ".." stand for folders, so they are replaced just like an empty one.
    if (out.empty() || out == "." || out == "..") out = "media";
    return out + extension;
}

void MediaBaseScene::DoShareAction(shareType type)
{
    const MusicIconController* icon = Icon(shareIconIdx);
    // Without an icon nothing is shared, and no event is sent either.
    if (!icon) return;
    const std::string& file = icon->MediaFilePath();
    const std::u16string description = icon->DiscriptText();
    const std::string source = Storage::GetAbsolutePath(file);
    if (type == shareType::SaveToDisk)
    {
        const std::optional<std::string> folder = PlatformAPIs::GetDirForSaveFile();
        // A missing folder is turned into an error text like a failed copy, so both end in the
        // same warning; an empty text means the copy succeeded.
        const std::string failure =
            folder ? Storage::FileCopy(
                         source, (std::filesystem::path(*folder) / SaveFileName(description, file)).string())
                   : std::string("no folder to save files to");
        if (failure.empty())
            MessageBox::ShowAsPanel(
                Localization::Translate("FileSavedToAppFolder"),
                {0.0f, -PelluviaController::ScreenHeight / 2.0f - PelluviaController::padding}, {0.0f, 0.0f},
                "", "", "", 0);
        else
            Dbg::LogDevWarning(failure, "Save to disk failed", "MediaSaveToDisk", true);
        // Saving is finished at this point, while sharing waits for the platform to report its
        // end.
        OnShareEnd();
    }
    else
    {
        std::string text;
        if (!description.empty()) text = "<< " + engine::Utf::ToUtf8(description) + " >>\n\n";
        text += Localization::Translate("ThisIsFromShop") + "  << " + SceneName() + " >>\n\n";
        // A negative id means not subscribed, so repeated shares before an end is reported keep a
        // single subscription. It is made before ShareFile, so that an end reported at once is not
        // missed.
        if (PlatformAPIs* bridge = PlatformAPIs::instance.Get(); bridge && shareEndSubscription < 0)
        {
            // The platform can report after the scene has been destroyed; the handle is then empty
            // and the callback does nothing, where a captured this would dangle.
            const engine::Handle<MediaBaseScene> self = this;
            shareEndSubscription = bridge->SubscribeToShareFileEnd(
                [self]
                {
                    if (MediaBaseScene* scene = self.Get()) scene->OnShareEnd();
                });
        }
        PlatformAPIs::ShareFile(text, Localization::Translate("shareMediaSubjText"), source, "",
                                PlatformAPIs::ShareFileType::Media);
    }
    SendShareShown(type);
}

// Ends both ways of sharing. After a save there is usually no subscription to remove; after a
// share the id is reset, so that the next share subscribes anew.
void MediaBaseScene::OnShareEnd()
{
    if (shareEndSubscription >= 0)
        if (PlatformAPIs* bridge = PlatformAPIs::instance.Get())
            bridge->UnSubscribeToShareFileEnd(shareEndSubscription);
    shareEndSubscription = -1;
    sharingDialogHideRequested.Raise(true);
    ShareReward::Give(*this);
}

void MediaBaseScene::SendShareShown(shareType type)
{
    const bool disk = type == shareType::SaveToDisk;
    AppRoot::SendEvent("shareShown", {{"request", std::string(disk ? "downldFileToDisk" : "shareMediaFile")},
                                      {"destination", std::string(disk ? "disk" : "unknown")},
                                      {"timesShown", 0},
                                      {"timesShared", 0}});
}

std::string MediaBaseScene::SceneName() const
{
    // Without a task the scene goes by its music name, which is also the result for a view not
    // tested below.
    const auto view = task ? task->view : TaskChooseAnswers::View::Music;
    if (view == TaskChooseAnswers::View::AudioStory) return Localization::Translate("AudioStoryScene");
    if (view == TaskChooseAnswers::View::Video) return Localization::Translate("VideoScene");
    return Localization::Translate("MusicScene");
}

// ---- the strip ----

float MediaBaseScene::StripY() const
{
    // Measured from naviArea, whose origin lies a bar height plus 0.2 padding above the screen's
    // lower edge. With a bar of 120 and a padding of 12, this is -62 from 122.4, so the buttons
    // stand about 60 above the edge, near the bar's middle.
    return -PelluviaController::GetNaviBarHeight() / 2.0f - PelluviaController::padding / 6.0f;
}

float MediaBaseScene::StripX0() const
{
    const float p = PelluviaController::padding;
    // Half of a button's five paddings plus one padding of margin. A width of 1000 and a padding
    // of 10 give -465, so the leftmost button starts at -490. The negated value is the place at
    // the right end.
    return 2.5f * p + p - PelluviaController::ScreenWidth / 2.0f;
}

ButtonS_UI* MediaBaseScene::StripButton(float x, ButtonTypes type)
{
    const float b = 5.0f * PelluviaController::padding;
    return ButtonS_UI::CreateButtonS(naviArea.Get(), {x, StripY(), -1.0f}, type, {b, b}, ButtonColors::Red,
                                     "");
}

float MediaBaseScene::StripStep(int slots) const
{
    // Divides the distance between the two end places: from -465 to 465, five slots give steps of
    // 186. Zero slots count as one, which avoids a division by zero.
    return std::abs(2.0f * StripX0()) / static_cast<float>(std::max(slots, 1));
}

void MediaBaseScene::AddForwardButton()
{
    if (ButtonS_UI* forward = StripButton(-StripX0(), ButtonTypes::Forward))
    {
        forward->GetObject().SetName("buttonForward");
        forward->SubscribeOnButtonClick(*this,
                                        [](int) { TaskScreenEvents::goForwardRequested.Raise(false); });
    }
}

// ---- the result ----

std::u16string MediaBaseScene::OpenedItemsString() const
{
    // Only keys missing from the stored string are appended, so entries of items that are not in
    // the present list survive. With "12;" stored and the items 12 and 2 open, the result is
    // "12;2;".
    const std::vector<std::string> stored =
        result && result->answersStr ? Entries(*result->answersStr) : std::vector<std::string>();
    std::string s;
    for (int i = 0; i < iconsCount; ++i)
    {
        if (!isMediaOpens[static_cast<std::size_t>(i)]) continue;
        const std::string key =
            BackgrdMusicController::GetMusicIdxFromPath(mediaPaths[static_cast<std::size_t>(i)]);
        if (!HasEntry(stored, key)) s += key + ";";
    }
    std::u16string out = result && result->answersStr ? *result->answersStr : std::u16string();
    return out + engine::Utf::ToUtf16(s);
}

void MediaBaseScene::SaveSceneResult()
{
    // A preview leaves the stored result untouched.
    if (PreviewMode()) return;
    if (!task)
    {
        Dbg::LogWarning("no task init, can't save result!");
        return;
    }
    if (iconsCount == 0) return;
    // Built before the save, because it extends the string of the result that is about to be
    // replaced.
    const std::u16string s = OpenedItemsString();
    // The first save moves the task from opened to fully viewed and asks for the star score on
    // exit; later saves find another status and skip this.
    if (currStatus == TaskResult::Status::Opened)
    {
        SetShowStarScoreOnExit(true);
        currStatus = TaskResult::Status::FullyViewed;
    }
    auto stored = std::make_unique<TaskChooseAnswersResult>(task->taskId);
    if (!s.empty()) stored->answersStr = s;
    CompleteResult(*stored);
    SaveCurrentResult(std::move(stored));
    // The new result has been handed over and the old pointer may no longer be valid, so it is
    // fetched again.
    result = dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
}

// Reopens items from two sources: a media file that exists in storage, and the keys in the stored
// result. Either one is enough, and nothing is charged here.
void MediaBaseScene::LoadResult()
{
    for (int i = 0; i < iconsCount; ++i)
    {
        const std::string& path = mediaPaths[static_cast<std::size_t>(i)];
        MusicIconController* icon = Icon(i);
        if (!icon || path.empty() || !Storage::FileExists(path)) continue;
        isMediaOpens[static_cast<std::size_t>(i)] = true;
        icon->Paid();
    }
    if (!result || !result->answersStr || result->answersStr->empty()) return;
    const std::vector<std::string> stored = Entries(*result->answersStr);
    for (int i = 0; i < iconsCount; ++i)
    {
        MusicIconController* icon = Icon(i);
        const std::string key =
            BackgrdMusicController::GetMusicIdxFromPath(mediaPaths[static_cast<std::size_t>(i)]);
        // An empty key identifies no item, and an item without an icon is left closed.
        if (!icon || key.empty() || !HasEntry(stored, key)) continue;
        isMediaOpens[static_cast<std::size_t>(i)] = true;
        icon->Paid();
    }
}

} // namespace pelluvia
