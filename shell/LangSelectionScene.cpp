/*
 * Shows the languages as a scrolling grid of flags and carries the user's choice into the
 * settings. CreateSceneInstance makes the page and calls InitScene, which reads the language
 * lists, has BuildCells lay out the cells and then places the selection frame. Presses and clicks
 * move currentLanguageIdx, the index into the parallel vectors of codes, names, cells and buttons.
 * OnOkBtnClick either passes that choice to SetNewLanguage, which ends by closing the page, or
 * asks about a release notice for a language under development. When flag images arrive,
 * TryRefreshScene rebuilds the scrolling part alone.
 */
#include "shell/LangSelectionScene.h"

#include "app/AppConfig.h"
#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/PlatformAPIs.h"
#include "engagement/UserInfoScript.h"
#include "home/HomeScene.h"
#include "settings/LangFlagsEvents.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia
{
namespace
{

// Holds the codes of languages whose release the user wants to hear of, each followed by a
// semicolon, such as "uk;fr;".
constexpr std::string_view langNotifKey = "lang_notif";
// Set to 1 by SetNewLanguage even when the confirmed language is the one already in use.
constexpr std::string_view languageConfirmedKey = "IsLanguageConfirmed";
// The theme's colour of `role`, or `fallback` without a theme.
engine::Color ThemeOr(PelluviaColors role, engine::Color fallback)
{
    const auto found = ColorUtils::pelluviaColors.find(role);
    return found != ColorUtils::pelluviaColors.end() ? found->second : fallback;
}

// The names' white.
engine::Color ThemeWhite()
{
    return ThemeOr(PelluviaColors::White, {1.0f, 1.0f, 1.0f, 1.0f});
}

// The white title and names stand on warm plates of their own over the pale background picture,
// each dark enough for white to read at 4.5 : 1 or more without a rim: the app's brown, and a
// deep orange under the selected name.
engine::Color PlateBrown()
{
    return ThemeOr(PelluviaColors::Brown, {0.52f, 0.4f, 0.31f, 1.0f});
}
constexpr engine::Color selectedPlateColor{0.76f, 0.29f, 0.0f, 1.0f};
// Of the page frame's icon button size (5.4 paddings): about 82 scene units on a 720-unit side.
constexpr float okButtonScale = 1.7f;

} // namespace

// Picks the grid by number of languages and screen shape. A height of 0 makes BuildCells use the
// visible height, so the grid does not scroll; longer lists get a fixed column count and a
// practically endless height. For example, 16 languages at aspect 0.5 give 3 scrolling columns,
// while 15 still fit on the page.
LangSelectionScene::GridLayout LangSelectionScene::LayoutFor(int n, float aspect)
{
    // An aspect of exactly 0.67 still counts as narrow.
    const bool wide = aspect > 0.67f;
    constexpr float unbounded = 10000.0f;
    if (n <= 8)
    {
        if (wide) return {0, 0.0f, {n < 5 ? 1.7f : 0.4f, n < 5 ? 0.7f : 0.4f}, {0.8f, 0.9f}};
        return {0, 0.0f, {n < 5 ? 0.7f : 0.4f, n < 5 ? 0.7f : 0.3f}, {0.6f, n < 4 ? 0.9f : 0.6f}};
    }
    if (wide)
    {
        if (n <= 20) return {0, 0.0f, {0.4f, 0.3f}, {0.5f, 0.4f}};
        return {4, unbounded, {0.4f, 0.3f}, {0.5f, 0.54f}};
    }
    if (n <= 15) return {0, 0.0f, {0.2f, 0.3f}, {0.4f, 0.51f}};
    return {3, unbounded, {0.2f, 0.3f}, {0.4f, 0.51f}};
}

engine::Object* LangSelectionScene::CreateSceneInstance(engine::Object* prevScene)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    const float p = PelluviaController::padding;
    // Must be set before the component is added, because Awake derives selectorSize from it. The
    // value is kept in classState, so later pages reuse it.
    if (classState.flagItemSize.x == 0.0f) classState.flagItemSize = engine::Vec2(8.0f, 9.5f) * p;
    classState.areaSize = {PelluviaController::ScreenWidth - p, PelluviaController::ScreenHeight - p};

    engine::Object& object = world->CreateObject("SelectLangScene", PelluviaController::oObjects.Get());
    object.SetLocalPosition({0.0f, 0.0f, -200.0f});
    LangSelectionScene& scene = object.AddComponent<LangSelectionScene>();
    classState.instance = scene;
    // The page is pale cream, where a white title reads only on a heavy rim: it is the app's
    // dark warm text colour, which reads on the cream as it is.
    scene.titleColor = ColorUtils::Theme(PelluviaColors::TextDark);
    // The OK button is the page's one way on: a finger's tap wide rather than a corner icon's.
    scene.buttonSize *= okButtonScale;
    const bool border = AppConfig::EnableHomeSceneBorder;
    scene.CreateBaseObj("SelectLangScene", PelluviaController::oObjects.Get(), {0.0f, 0.0f, -200.0f},
                        classState.areaSize, Localization::Translate("Language"), false, false, false,
                        !border, !border, {});
    // Thin strokes read pale at the title's size.
    if (IPelText* title = scene.TitleText()) title->SetFontStyle(engine::FontStyle::Bold);
    // Runs after the button size is enlarged, since both the size and the position of the OK
    // button come from it.
    scene.InitScene(classState.areaSize, false);
    // May be null; the page then closes without bringing another one back.
    scene.prevSceneObj = prevScene;
    return &object;
}

void LangSelectionScene::Awake()
{
    // The frame is 1.3 times the cell, so with the default 8 by 9.5 paddings it measures 10.4 by
    // 12.35 and shows around the flag.
    selectorSize = classState.flagItemSize * 1.3f;
    LangFlagsEvents::flagImagesArrived.Subscribe(*this, [] { TryRefreshScene(); });
}

void LangSelectionScene::OnDestroy()
{
    // The shared handle is cleared only if it still points here, so a page created before this one
    // is destroyed keeps its registration.
    if (classState.instance.Get() == this) classState.instance.Reset();
}

bool LangSelectionScene::IsDevFlag(std::string_view shortCode)
{
    const auto& codes = Localization::availableDevLangShortCodes;
    return std::find(codes.begin(), codes.end(), shortCode) != codes.end();
}

// Gives -1 for an unknown code; callers test for that before indexing the parallel vectors.
int LangSelectionScene::IndexOf(std::string_view shortCode) const
{
    const auto found = std::find(langShortCode.begin(), langShortCode.end(), shortCode);
    return found == langShortCode.end() ? -1 : static_cast<int>(found - langShortCode.begin());
}

// Does nothing when no page is open or its list has not been built yet, so the arrival of images
// can call it at any time.
void LangSelectionScene::TryRefreshScene()
{
    LangSelectionScene* scene = Instance();
    if (!scene || !scene->scrollAreaTrf) return;
    TaskUtils::DestroyTrf(scene->scrollAreaTrf.Get());
    scene->scrollAreaTrf.Reset();
    // The frame is a child of a cell and goes with the list. With its handle empty,
    // SetImgForSelect makes a new one instead of moving the old.
    scene->imageForSelect.Reset();
    scene->InitScene(classState.areaSize, true);
}

void LangSelectionScene::InitScene(engine::Vec2 area, bool isRefresh)
{
    const float p = PelluviaController::padding;
    const bool border = AppConfig::EnableHomeSceneBorder;
    engine::World& world = GetWorld();
    buttonShiftYpos = 2.0f * p;
    engine::Object& content = world.CreateObject("ScrollAreaObj", &GetObject());
    content.SetLocalPosition({0.0f, titleBottomYPos, -2.0f});
    scrollAreaTrf = content;

    // The background and the OK button hang from the page itself, not from the scrolling content,
    // so they outlive a refresh and must not be made twice.
    if (!isRefresh)
    {
        if (!border)
        {
            if (auto texture = SpriteWithMask::LoadTexture("Textures/fon"))
                TaskUtils::CreateSpriteInScreen(&GetObject(), texture,
                                                static_cast<int>(engine::Anchor::MiddleCenter));
        }
        // Puts the button's lower edge 1.5 paddings above the bottom of the area, or half a
        // padding with the border: half the button's height lifts its centre from that edge.
        const float okY = buttonSize.y * 0.5f + (border ? p * 0.5f : p * 1.5f) - area.y * 0.5f;
        if (ButtonS_UI* ok = ButtonS_UI::CreateButtonS(&GetObject(), {0.0f, okY, -p}, ButtonTypes::CheckMark,
                                                       buttonSize, ButtonColors::Red))
        {
            ok->GetObject().SetName("ButtonOk");
            okButton = ok;
            ok->SubscribeOnButtonClick(
                *this, ButtonS::NameHandler([this](const std::string& name) { OnOkBtnClick(name); }));
        }
    }

    langShortCode = Localization::GetAvailableLangShortCodes();
    transLangsNames = Localization::GetAvailableTranslatedLangNames();
    // Makes both lists equally long, so one index serves both; a missing name becomes an empty
    // string.
    transLangsNames.resize(langShortCode.size());
    const int current = IndexOf(Settings::Language());
    // If the language in the settings is not listed, the earlier index stays, and the next check
    // brings it back to 0 when it lies past the end. A refresh therefore returns the selection to
    // the language in use.
    if (current >= 0) currentLanguageIdx = current;
    if (currentLanguageIdx >= static_cast<int>(langShortCode.size())) currentLanguageIdx = 0;
    if (!transLangsNames.empty())
    {
        languageNameSelected = transLangsNames[static_cast<std::size_t>(currentLanguageIdx)];
        // Kept as the name to compare with later: SetNewLanguage switches only when the selected
        // name differs from this one.
        languageNameSelectedCurrent = languageNameSelected;
    }

    const float visibleHeight = titleBottomYPos - bottomAreaTopYPos + 0.1f * p;
    BuildCells(visibleHeight);

    AddScroller(content, {PelluviaController::ScreenWidth, visibleHeight}, true, true, 4.0f * p);
    // The scroll view's masks reach the screen's edges: the title stays in front of them.
    if (engine::Object* title = textUIScpt.Get())
        title->SetLocalPosition({title->LocalPosition().x, title->LocalPosition().y, -10.0f});
    // Needs the cells from BuildCells, since the frame is attached to one of them.
    SetImgForSelect();
    if (currentLanguageIdx < static_cast<int>(cellPositions.size()))
        ScroolToPos(cellPositions[static_cast<std::size_t>(currentLanguageIdx)].y);
    BackController::isBackPrevent = false;
}

void LangSelectionScene::BuildCells(float visibleHeight)
{
    engine::World& world = GetWorld();
    engine::Object* content = scrollAreaTrf.Get();
    // These vectors are filled together, one entry per language in the order of langShortCode.
    // They are emptied first so that a refresh does not append to entries of destroyed cells.
    flagObjs.clear();
    flagBtnScrts.clear();
    flagsDevMode.clear();
    cellPositions.clear();
    const int n = static_cast<int>(langShortCode.size());
    if (!content || n == 0) return;

    const engine::Vec2 cell = classState.flagItemSize;
    const float w = cell.x;
    const float h = cell.y;
    const GridLayout layout = LayoutFor(n, PelluviaController::safeAspect);
    const engine::Vec2 gridArea{classState.areaSize.x,
                                layout.areaHeight > 0.0f ? layout.areaHeight : visibleHeight};
    std::vector<engine::Vec2> positions;
    // The grid routine grows cells at most twofold, which leaves a few languages small in the
    // middle of an empty page; where the grid does not scroll it is given cells half as large
    // again, and spacings with them so the name plates (wider than a cell) stay apart, while the
    // page's paddings stay as they are: a few cells grow to fill the page.
    const float grow = layout.areaHeight > 0.0f ? 1.0f : 1.5f;
    const std::vector<engine::Vec2> sizes(static_cast<std::size_t>(n), cell * grow);
    // The routine is given cells already enlarged by grow, while the objects below are built at
    // the plain size, so its scale is multiplied by grow. If it returns 1.2 for cells enlarged by
    // 1.5, each object is scaled by 1.8.
    const float s = grow * TaskUtils::SetGridFitInArea(
                               sizes, gridArea, n, layout.columns, 0, positions, layout.padding * w,
                               layout.spacing * w * grow, static_cast<int>(engine::Anchor::UpperCenter), true,
                               false, nullptr, static_cast<int>(engine::Anchor::MiddleCenter));

    const std::shared_ptr<engine::Texture> defaultFlag =
        TaskUtils::GetLangFlagTexture(Localization::DefaultLanguage);
    // The default flag sets the height of every flag, which keeps the rows even. Without a usable
    // texture the ratio is 0.625, so a flag 8 paddings wide is 5 high.
    const float r = defaultFlag && defaultFlag->Width() > 1
                        ? static_cast<float>(defaultFlag->Height()) / static_cast<float>(defaultFlag->Width())
                        : 0.625f;
    const bool developer = Settings::DeveloperMode();
    for (int i = 0; i < n; ++i)
    {
        const std::string& code = langShortCode[static_cast<std::size_t>(i)];
        // The object is named by the language code, because the click handler passes a name to
        // OnClickFlag, which looks it up among the codes.
        engine::Object& cellObj = world.CreateObject(code, content);
        const auto texture =
            code == Localization::DefaultLanguage ? defaultFlag : TaskUtils::GetLangFlagTexture(code);
        PelSprite* flag = PelSprite::CreateSpriteFromTexture("flagImg", &cellObj, {w, r * w}, texture);
        // The flag fills the top of the cell and the name the rest. With a cell 9.5 paddings high
        // and a flag 5 high, the flag's centre is at 2.25, and the name gets a strip 4.5 high
        // centred at -2.5.
        if (flag) flag->GetObject().SetLocalPosition({0.0f, 0.5f * h - 0.5f * r * w, -1.0f});
        if (IPelText* text = UTextCreate::CreateUiTextGO(&cellObj, "Text", false))
        {
            text->Object().SetLocalPosition({0.0f, 0.5f * (h - r * w) - 0.5f * h, -0.2f});
            text->SetTextContainerSize({1.25f * w, h - r * w});
            text->FontSize(20.0f, 15.0f);
            text->SetColor(ThemeWhite());
            text->SetText(transLangsNames[static_cast<std::size_t>(i)]);
            // Just behind the name and a little wider than its box; coloured by TintNamePlates.
            if (engine::Object* plate =
                    TaskUtils::CreatePanel(&cellObj, {0.0f, text->Object().LocalPosition().y, -0.1f},
                                           {1.3f * w, 0.8f * (h - r * w)}, 0.4f))
                plate->SetName("NamePlate");
        }
        cellObj.AddComponent<engine::BoxCollider>().size = {w, h, 0.0f};
        ButtonS& button = cellObj.AddComponent<ButtonS>();
        button.SubscribeOnButtonClick(
            *this, ButtonS::NameHandler([this](const std::string& name) { OnClickFlag(name); }));
        // The frame moves as soon as the cell is pressed, before the click is reported. The index
        // is captured by value, since the loop variable is gone by then.
        button.SubscribeOnDown(*this,
                               [this, i](const std::string&)
                               {
                                   currentLanguageIdx = i;
                                   SetImgForSelect();
                               });
        cellObj.SetLocalScale({s, s, 1.0f});
        const engine::Vec2 at = i < static_cast<int>(positions.size())
                                    ? positions[static_cast<std::size_t>(i)]
                                    : engine::Vec2(0.0f);
        cellObj.SetLocalPosition({at.x, at.y, -0.5f});
        // In developer mode no language counts as under development, so none is dimmed and
        // OnOkBtnClick switches to it without asking.
        const bool devOnly = !developer && IsDevFlag(code);
        if (devOnly && flag) flag->SetColor({1.0f, 1.0f, 1.0f, 0.35f});
        flagObjs.emplace_back(cellObj);
        flagBtnScrts.emplace_back(button);
        flagsDevMode.push_back(devOnly);
        // Kept for scrolling to the selected cell.
        cellPositions.push_back(cellObj.LocalPosition());
    }
}

void LangSelectionScene::SetImgForSelect()
{
    // Covers an empty list too, where index 0 is already out of range.
    if (currentLanguageIdx < 0 || currentLanguageIdx >= static_cast<int>(flagObjs.size())) return;
    engine::Object* cell = flagObjs[static_cast<std::size_t>(currentLanguageIdx)].Get();
    if (!cell) return;
    PelSprite* frame = imageForSelect.Get();
    if (!frame)
    {
        frame = PelSprite::CreateSpriteFromCollection("selImg", cell, selectorSize, "FrameCollection",
                                                      "texture_stroke", false, false, 0.5f, 1.0f);
        if (!frame) return;
        engine::Color white = ThemeWhite();
        white.a = 0.3f;
        frame->SetColor(white);
        imageForSelect = frame;
    }
    else
    {
        // One frame serves the whole page: it is moved under the new cell and then slides to that
        // cell's centre.
        frame->GetObject().SetParent(cell, true);
    }
    languageNameSelected = transLangsNames[static_cast<std::size_t>(currentLanguageIdx)];
    engine::Object& frameObj = frame->GetObject();
    frameObj.SetLocalScale(engine::Vec3(1.0f));
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // Ends a move still running from an earlier selection, so that two tweens do not pull the
    // frame at once.
    tweens.Kill(frameObj);
    // Copied for the callback, because currentLanguageIdx may have changed when the move ends. The
    // title is then shown in the chosen language, though the app's own language has not been
    // switched yet.
    const std::string code = langShortCode[static_cast<std::size_t>(currentLanguageIdx)];
    // The frame's light veil lies behind the name plate, so the plate keeps its colour.
    tweens.LocalMove(frameObj, {0.0f, 0.0f, -0.05f}, 0.15f)
        .OnComplete([this, code] { SetTitleText(Localization::Translate("Language", code)); });
    lastLanguageIdx = currentLanguageIdx;
    TintNamePlates();
}

// Finds each plate by the child name given in BuildCells, so the two must stay the same. All
// plates are recoloured, which also takes the highlight off the one selected before.
void LangSelectionScene::TintNamePlates()
{
    for (std::size_t i = 0; i < flagObjs.size(); ++i)
        if (engine::Object* cell = flagObjs[i].Get())
            if (engine::Object* plate = cell->FindChild("NamePlate"))
                if (auto* sprite = plate->GetComponent<PelSprite>())
                    sprite->SetColor(static_cast<int>(i) == currentLanguageIdx ? selectedPlateColor
                                                                               : PlateBrown());
}

// Scrolls just far enough to show the selected cell with its frame and a margin, and not at all
// when it is already in view.
void LangSelectionScene::KeepFrameVisible()
{
    ScrollingHelper* scroll = Scroll();
    engine::Object* area = scrollAreaTrf.Get();
    if (!scroll || !area || currentLanguageIdx >= static_cast<int>(flagObjs.size())) return;
    engine::Object* cell = flagObjs[static_cast<std::size_t>(currentLanguageIdx)].Get();
    if (!cell) return;
    // Measured on the cell rather than on the frame, which is still sliding towards it at this
    // moment.
    const float F = cell->Position().y;
    const float A = area->Position().y;
    const float m = 0.8f * PelluviaController::padding;
    const float S = selectorSize.y * cell->LossyScale().y;
    engine::Vec2 pos = scroll->Position();
    // Room above the frame, less the margin. With A = 500, F = 450, S = 100 and m = 8 it is -8:
    // the frame reaches 8 units too high, and the scroll position is lowered by 8.
    const float t = A - F - 0.5f * S - m;
    if (t < 0.0f)
    {
        pos.y += t;
    }
    else
    {
        // The same for the lower edge. With A = 500, a view 800 high, F = -270, S = 100 and m = 8
        // it is -28, and the scroll position is raised by 28.
        const float u = F - (A - scrollViewSize.y) - 0.5f * S - m;
        if (u >= 0.0f) return;
        pos.y -= u;
    }
    scroll->AnimToPos(pos, 0.2f);
}

void LangSelectionScene::OnClickFlag(const std::string& shortCode)
{
    const int index = IndexOf(shortCode);
    // An unknown code leaves the selection as it was.
    if (index < 0) return;
    currentLanguageIdx = index;
    ButtonS* button = flagBtnScrts[static_cast<std::size_t>(index)].Get();
    // A double click acts like the OK button, so it still leads to the question for a language
    // under development.
    if (button && button->IsDoubleClick())
    {
        OnOkBtnClick(shortCode);
        return;
    }
    // A press of nine seconds switches at once, without the question about unreleased languages.
    if (button && button->isSuperLongPress)
    {
        // The press has already run SetImgForSelect, so the selected name that SetNewLanguage
        // compares is up to date.
        SetNewLanguage();
        return;
    }
    SetImgForSelect();
    KeepFrameVisible();
}

void LangSelectionScene::OnOkBtnClick(const std::string& buttonName)
{
    if (currentLanguageIdx < 0 || currentLanguageIdx >= static_cast<int>(langShortCode.size())) return;
    if (flagsDevMode[static_cast<std::size_t>(currentLanguageIdx)])
    {
        // Starts a new exchange: OnDevLanguageAnswer uses this to tell the answer to the question
        // from the closing of the notice that follows a YES.
        devNotifyChosen = false;
        DialogM::Show("info", Localization::Translate("LanguageUnderDev"),
                      Localization::Translate("YouCanNotifiAboutLangRelease"),
                      {Localization::Translate("NO"), Localization::Translate("YES")}, true);
        // The dialog may outlast the page, so the handler holds a handle and removes itself once
        // the page is gone.
        const engine::Handle<LangSelectionScene> self(this);
        DialogM::SubscribeToButtonClick(DialogM::ButtonHandler(
            [self](int id)
            {
                if (LangSelectionScene* scene = self.Get())
                    scene->OnDevLanguageAnswer(id);
                else
                    DialogM::UnSubscribeToButtonClick();
            }));
        return;
    }
    if (currentLanguageIdx < static_cast<int>(cellPositions.size()))
        ScroolToPos(cellPositions[static_cast<std::size_t>(currentLanguageIdx)].y);
    PlatformAPIs::ResetLangNotifIfNeed("");
    SetNewLanguage();
}

// Handles both dialogs in turn. YES has index 1 in the button list: it stores the code and opens a
// second dialog, whose answer comes here again with devNotifyChosen set. Any other first answer
// withdraws an earlier request.
void LangSelectionScene::OnDevLanguageAnswer(int buttonId)
{
    const std::string entry = langShortCode[static_cast<std::size_t>(currentLanguageIdx)] + ";";
    std::string listed = Settings::GetString(langNotifKey, "");
    if (buttonId == 1 && !devNotifyChosen)
    {
        devNotifyChosen = true;
        // The code is added only if it is not listed yet, so repeated requests do not lengthen the
        // string.
        if (listed.find(entry) == std::string::npos) Settings::SetString(langNotifKey, listed + entry);
        DialogM::Show("info", Localization::Translate("LanguageUnderDev"),
                      Localization::Translate("DontDeleteApp"), {Localization::Translate("OK")}, true);
        return;
    }
    if (!devNotifyChosen)
    {
        // Searches again after each removal, so every occurrence of the entry goes.
        for (std::size_t at = listed.find(entry); at != std::string::npos; at = listed.find(entry))
            listed.erase(at, entry.size());
        Settings::SetString(langNotifKey, listed);
    }
    // Reached at the end of either path; after YES the subscription has to last until the second
    // dialog is answered.
    DialogM::UnSubscribeToButtonClick();
    // The language under development was not switched to, so the selection goes back to the one in
    // use.
    OnClickFlag(Settings::Language());
}

// Confirms the choice and closes the page. The confirmation mark, the callback and the return also
// run when the language is unchanged; only the switch and the renewal of the home scene are
// skipped.
void LangSelectionScene::SetNewLanguage()
{
    if (currentLanguageIdx < 0 || currentLanguageIdx >= static_cast<int>(langShortCode.size())) return;
    if (languageNameSelectedCurrent != languageNameSelected)
    {
        Settings::switchToLanguage(langShortCode[static_cast<std::size_t>(currentLanguageIdx)], true);
        // The back history is started afresh with a single UserInfo entry.
        BackController::Clear();
        BackController::Push(BackController::SceneType::UserInfo, -1, -1, {});
        if (HomeScene* home = HomeScene::Instance()) home->RefreshScene(true, false);
    }
    Settings::SetInt(languageConfirmedKey, 1);
    if (onSwitchLanguage) onSwitchLanguage();
    ReturnToPreviousScene(0.3f);
}

void LangSelectionScene::ReturnToPreviousScene(float delay)
{
    StartRoutine(ReturnToPreviousSceneIe(delay));
}

engine::Routine LangSelectionScene::ReturnToPreviousSceneIe(float delay)
{
    co_await engine::WaitSeconds(delay);
    GetWorld().Destroy(GetObject());
    // A user without a stored age goes to the avatars when that scene is enabled and the age
    // selector is not; the previous page then stays as it is.
    if (Settings::UserAgeString().empty() && AppConfig::isAvatarsScene && !AppConfig::EnableAgeSelector)
    {
        PelluviaController::LoadAvatars();
        co_return;
    }
    engine::Object* previous = prevSceneObj.Get();
    // The previous page may have been destroyed meanwhile, or never given.
    if (!previous) co_return;
    previous->SetActive(true);
    // Its objects are set up again once it is active, so that they can follow the language just
    // chosen.
    if (UserInfoScript* userInfo = previous->GetComponent<UserInfoScript>()) userInfo->InitObjects();
}

} // namespace pelluvia
