/*
 * Builds and runs the developer settings screen: information texts in the upper half, action
 * buttons, server switches and flag boxes in the lower half, each half in its own scroll view.
 * BuildTemplate makes the bare object tree, Start fills it through BuildScreen, and Update then
 * polls the buttons on each frame. A pressed action opens a dialog through ShowConfirm, whose
 * answer comes back to a member handler as a button index. Changes that outdate the home screen
 * are mostly just marked in ClearContent and carried out when the user leaves by the Home or
 * Settings button.
 */
#include "devtools/ConsoleScene.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/DeveloperBuild.h"
#include "app/DeviceInfo.h"
#include "app/GitUtil.h"
#include "app/Logs.h"
#include "content/DownloadLessonAssetsController.h"
#include "content/tasks/Task.h"
#include "devtools/AutoTest.h"
#include "devtools/ClearContent.h"
#include "devtools/DevFlagCheckBox.h"
#include "devtools/DevPanel.h"
#include "devtools/DevProfiling.h"
#include "devtools/LogConsoleLocal.h"
#include "devtools/Console.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "scores/DiamondScorePanel.h"
#include "scores/PlayGamesScript.h"
#include "scores/StarScorePanel.h"
#include "settings/ABTesting.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace pelluvia
{
namespace
{
constexpr std::int64_t kilobyte = 1024;
constexpr std::int64_t megabyte = kilobyte * 1024;
constexpr std::int64_t gigabyte = megabyte * 1024;

// Falls back to opaque black when the palette has no TextDefault entry, so callers always get a
// usable colour.
engine::Color ThemeBlack()
{
    const auto found = ColorUtils::pelluviaColors.find(PelluviaColors::TextDefault);
    return found != ColorUtils::pelluviaColors.end() ? found->second : engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

std::string TrueFalse(bool value)
{
    return value ? "True" : "False";
}

// A flag box whose state lives in one of Settings' own properties.
struct PropertyBox
{
    std::string_view key;
    std::string_view label;
    std::string_view objectName;
    // Plain function pointers to static accessors: the getter is read once, when the box is built,
    // and the setter runs on each toggle.
    bool (*get)();
    void (*set)(bool);
    // The name written to the debug log on a toggle, as in "OnToggleCloudFlareCheckBox = True".
    std::string_view logName;
};

// The order is part of the layout: BuildCheckBoxes places entry 0 and entry 1 by index among the
// ordinary flags and then entries 2 to the end in a row. A new box belongs at the end, or those
// indexes must change with it.
const std::array<PropertyBox, 5>& PropertyBoxes()
{
    static const std::array<PropertyBox, 5> boxes = {{
        {"Camera Countdown", "Camera Countdown", "Camera CountdownCheckBox", Settings::CameraCountdown,
         Settings::SetCameraCountdown, "OnToggleCountDownCheckBox"},
        {"auto_test_welcome", "AutoTestSysScenes", "AutoTestWelcomeCheckBox", Settings::AutoTestSysScenes,
         Settings::SetAutoTestSysScenes, "OnToggleAutoTestWelcomeCheckBox"},
        {"disable_crashlytics_logs", "Disable Crashlytics logs", "CrashlyticsLogsCheckBox",
         Settings::DisableCrashlyticsLogs, Settings::SetDisableCrashlyticsLogs,
         "OnToggleCrashlyticsLogsCheckBox"},
        {"disable_cf", "Disable CloudFlare", "CloudFlareCheckBox", Settings::DisableCloudFlare,
         Settings::SetDisableCloudFlare, "OnToggleCloudFlareCheckBox"},
        {"disable_cache", "Disable Cache", "DisableCacheCheckBox", Settings::DisableCache,
         Settings::SetDisableCache, "OnToggleDisableCacheCheckBox"},
    }};
    return boxes;
}

// Returns null when the text object cannot be created, so a caller has to check the result before
// using it.
IPelText* AddText(engine::Object& parent, std::string name, std::string_view text, float fontSize,
                  float width, int alignment)
{
    IPelText* label = UTextCreate::CreateUiTextGO(&parent, std::move(name), false);
    if (!label) return nullptr;
    // The height of 50 is provisional. BuildInfo replaces it with the measured height once the
    // text, font and line spacing are set.
    label->SetTextContainerSize({width, 50.0f});
    label->FontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetColor(ThemeBlack());
    label->SetText(text);
    return label;
}
} // namespace

void ConsoleScene::Connect(const engine::Instance&)
{
    // Without a current world there is no template registry to add to, and the call does nothing.
    if (engine::World* world = engine::World::Current())
        RegisterTemplate(world->GetOrAddSystem<engine::Templates>());
}

void ConsoleScene::RegisterTemplate(engine::Templates& templates)
{
    // Outside developer builds the template is not registered, so the screen cannot be created
    // through templatePath there.
    if constexpr (!kDeveloperBuild) return;
    templates.Register(std::string(templatePath), BuildTemplate);
}

// Makes the bare tree that BuildScreen fills later. The object names are the link between the two:
// BuildScreen looks up "Navigation", "Home", "Settings", "Info", "Actions" and "delimiterB" by
// name and quietly skips a part it does not find, so a renamed object simply stays unfilled.
engine::Object& ConsoleScene::BuildTemplate(engine::World& world, engine::Object* parent)
{
    engine::Object& root = world.CreateObject("Console", parent);
    engine::Object& navigation = world.CreateObject("Navigation", &root);
    const float p = PelluviaController::padding;
    const float W = PelluviaController::ScreenWidth;
    if (ButtonS_UI* home = ButtonS_UI::CreateButtonS(&navigation, {-W / 4.0f, 0.0f, 0.0f}, ButtonTypes::Home,
                                                     ButtonColors::Blue))
        home->GetObject().SetName("Home");
    if (ButtonS_UI* settings = ButtonS_UI::CreateButtonS(&navigation, {W / 4.0f, 0.0f, 0.0f},
                                                         ButtonTypes::Settings, ButtonColors::Blue))
        settings->GetObject().SetName("Settings");
    world.CreateObject("Info", &root);
    world.CreateObject("Actions", &root);
    // The dividing line is a fifth of the padding thick but at least one unit, so it does not
    // vanish with a small padding. BuildScreen later moves it to the lower edge of the actions
    // view.
    PelSprite::CreateSpriteFromTexture("delimiterB", &root, {W, std::max(p / 5.0f, 1.0f)},
                                       TaskUtils::CreateTexture2x2(ThemeBlack()));
    root.AddComponent<ConsoleScene>();
    return root;
}

// Turns the stored server value into a button position. The two differ: value 4 is the button at
// index 3, and a value without its own case selects button 0. SwitchServerDialogShown goes the
// other way through serverValues, so both must be changed together.
int ConsoleScene::ServerButtonIndex(int server)
{
    switch (server)
    {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

void ConsoleScene::Start()
{
    if constexpr (!kDeveloperBuild) return;
    BuildScreen();
}

// Fills the tree in a fixed order: navigation buttons first, then the screens and panels behind
// are removed, then information and actions are built. maxTextWidth has to be set before
// BuildInfo, which wraps and places its texts by it.
void ConsoleScene::BuildScreen()
{
    const float W = ScreenWidth;
    const float H = ScreenHeight;
    const float p = padding;
    engine::Object& screen = GetObject();
    if (engine::Object* objects = oObjects.Get(); objects && screen.Parent() != objects)
        screen.SetParent(objects, false);
    screen.SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Both copies start equal because Update takes a difference between them as a request to
    // switch, and would clear the downloaded assets on its first run.
    apiServer = apiServer_ = Settings::ApiServer();
    apiMode = apiMode_ = Settings::ApiMode();

    if (engine::Object* navigation = screen.FindChild("Navigation"))
    {
        float buttonHalfHeight = 0.0f;
        // Pairs each button's name with the member handle that Update polls. A missing button
        // leaves its handle as it was, and Update skips a handle that gives null.
        for (auto [name, handle] :
             {std::pair{"Home", &homeButtonScript}, std::pair{"Settings", &settingsButtonScript}})
            if (engine::Object* object = navigation->FindChild(name))
                if (ButtonS_UI* button = object->GetComponent<ButtonS_UI>())
                {
                    *handle = *button;
                    engine::Vec3 position = object->LocalPosition();
                    object->SetLocalPosition({position.x, position.y, -20.0f * p});
                    if (const auto* box = object->GetComponent<engine::BoxCollider>())
                        buttonHalfHeight = box->size.y / 2.0f;
                }
        // Puts the lower edge of the buttons 1.2 paddings above the bottom of the screen, whose
        // origin is its centre. With H = 1000, p = 10 and a half height of 40 the row lies at -448
        // and its lower edge at -488, which is 12 above -500.
        navigation->SetLocalPosition({0.0f, 1.2f * p - H / 2.0f + buttonHalfHeight, 0.0f});
    }
    maxTextWidth = W - 1.5f * p;

    if (LogConsoleLocal* log = LogConsoleLocal::state.instance.Get()) log->Clear();
    HomeScene::DestroyInstance();
    // The new navigation has one "TopBar" object to remove, the old one has two separate score
    // panels.
    if (IsNewNavi)
    {
        if (engine::Object* objects = oObjects.Get())
            if (engine::Object* topBar = objects->FindChild("TopBar")) GetWorld().Destroy(*topBar);
    }
    else
    {
        DiamondScorePanel::DestroyInstance();
        StarScorePanel::DestroyInstance();
    }
    DevPanel::DestroyInstance();

    if (engine::Object* info = screen.FindChild("Info"))
    {
        info->SetLocalPosition({0.0f, H / 2.0f - 0.75f * p, 0.0f});
        // The texts are built before the scroll view, because the collider and the scroll range
        // both need the total height that BuildInfo returns.
        const float contentHeight = BuildInfo(*info);
        info->AddComponent<engine::BoxCollider>().size = {W, contentHeight, 0.0f};
        const engine::Vec2 view{W, H / 2.0f - p / 2.0f};
        ScrollingHelper& helper = info->AddComponent<ScrollingHelper>();
        scroller = helper;
        // The content is given at least one unit more height than the view, so there is always
        // some range to scroll. With H = 1000 and p = 10 the view is 495 high, and content of 300
        // is entered as 496.
        helper.SetScrollController(nullptr, {W, std::max(contentHeight, view.y + 1.0f)},
                                   DirectionMode::Vertical, view, false, true);
        // Info texts scrolled out of their view are hidden over the lower half of the screen.
        TaskUtils::CreateTK2DMask("oMaskTk2dBot", &screen, {W, H / 2.0f}, {0.0f, p / 2.0f, -1.0f}, 1.0f, 7);
    }

    engine::Object* actions = screen.FindChild("Actions");
    if (actions)
    {
        // The y of the lowest check box, a negative number because the rows run downwards from 0.
        const float lastRowY = BuildActions(*actions);
        // The actions view fills the lower half of the screen less 1.5 paddings and the navigation
        // bar.
        const float viewHeight = H / 2.0f - 1.5f * p - GetNaviBarHeight();
        // Six paddings are added below the last row. With p = 10 and a last row at -1500 the
        // content is 1560 high; a short list is still raised to one unit above the view's height.
        const float contentHeight = std::max(6.0f * p - lastRowY, viewHeight + 1.0f);
        actions->SetLocalPosition({0.0f, 0.0f, -2.0f});
        ScrollingHelper& helper = actions->AddComponent<ScrollingHelper>();
        scrollerA = helper;
        helper.SetScrollController(nullptr, {W, contentHeight}, DirectionMode::Vertical, {W, viewHeight},
                                   false, true);
        if (engine::Object* line = screen.FindChild("delimiterB"))
        {
            delimiterBTrf = *line;
            line->SetLocalPosition({0.0f, -viewHeight, -50.0f});
        }
        TaskUtils::CreateTK2DMask("oMaskTk2dBotA", &screen, {W, H / 2.0f}, {0.0f, -viewHeight, -10.0f}, 1.0f,
                                  7);
        // Above the view only the gap to the information area: a mask over the whole upper
        // half would hide the information texts as well.
        TaskUtils::CreateTK2DMask("oMaskTk2dUpA", &screen, {W, p / 2.0f}, {0.0f, 0.0f, -10.0f}, 1.0f, 1);
    }
    // The font in force when the screen opens. CheckFontChange compares against it on the way out.
    state.fontPrev = CurrentFont();
    // Set last, since Update returns at once until the whole screen stands.
    built = true;
}

// Stacks a label and a value for each section from y = 0 downwards and returns the used height as
// a positive number. With p = 10 and texts 30 and 120 high, y goes to -37.5 and then to -165, so
// the result is 165.
float ConsoleScene::BuildInfo(engine::Object& info)
{
    const float p = padding;
    const float left = 0.75f * p - ScreenWidth / 2.0f;
    struct Section
    {
        // Name of the section's object. UpdatePreferencesInfo finds "Preferences" and its child
        // "Value" again by these names, so they cannot be changed here alone.
        std::string_view object;
        std::string label;
        std::string value;
        int alignment;
        // Widens the line spacing of the value by 1.3, for texts of several lines.
        bool spaced;
    };
    // The values are read once, while the screen is built. Afterwards UpdatePreferencesInfo renews
    // the preferences text; the other sections keep what they showed at the start.
    const std::vector<Section> sections = {
        {"Git", "Git info:", GitInfoText(), 1, true},
        {"Storage", Localization::Translate("storage", "en"), Storage::Directory(), 0, true},
        {"AppInfo:", "App Info:",
         "App Ver: " + Settings::APP_VERSION() + "  (" + Settings::BUILD_VERSION() +
             ")  API:" + Storage::ApiVersionUrlString(),
         1, false},
        {"ABtestInfo:", "AB test info:", ABTestInfoText(), 0, true},
        {"Preferences", "Preferences:", GetPreferencesAsString(), 0, true},
        {"SystemInfo", "System info:", GetSystemSettingsString(), 0, true},
        {"Features", "Features:", FeaturesText(), 0, true},
    };
    float y = 0.0f;
    for (const Section& section : sections)
    {
        engine::Object& holder = GetWorld().CreateObject(std::string(section.object), &info);
        // The left margin and half the text width cancel out, which centres the texts with 0.75
        // paddings free on either side. With a width of 600 and p = 20, left is -285 and
        // maxTextWidth is 570, so x is 0.
        holder.SetLocalPosition({left + maxTextWidth / 2.0f, 0.0f, 0.0f});
        for (const auto& [name, text, size, alignment] :
             {std::tuple{"Label", section.label, 25.0f, 1},
              std::tuple{"Value", section.value, 18.0f, section.alignment}})
        {
            IPelText* label = AddText(holder, name, text, size, maxTextWidth, alignment);
            if (!label) continue;
            if (std::string_view(name) == "Value")
            {
                label->SetFont("Arial.ttf");
                if (section.spaced) label->SetLineSpacing(label->LineSpacing() * 1.3f);
            }
            // Measured after font and spacing are set, as both change the height. The font size is
            // the lower limit, so an empty value, such as the AB test text without experiments,
            // still takes up a row.
            const float height = std::max(label->PreferredHeight(), size);
            label->SetTextContainerSize({maxTextWidth, height});
            // The position is that of the text's centre, hence half the height below the current
            // y.
            label->Object().SetLocalPosition({0.0f, y - height / 2.0f, -1.0f});
            y -= height + 0.75f * p;
        }
    }
    return -y;
}

// Creates the button rows 0 to 8, then the check boxes below them, and returns the y of the last
// box, from which BuildScreen works out the scroll height.
float ConsoleScene::BuildActions(engine::Object& actions)
{
    const float p = padding;
    // Centre of row k, counted downwards. With p = 10 and a button height of 60, row 0 lies at -40
    // and row 2 at -180.
    const auto rowY = [p](int k)
    { return -(static_cast<float>(k) * (p + actionButtonHeight)) - (2.0f * p + 20.0f); };
    // The object name given here is what OnActionButton later chooses the action by; the caption
    // is just for display. Returns null when the button could not be made.
    const auto add = [&](std::string_view name, std::string_view caption, float x, float width, int row)
    {
        ButtonS_UI* button =
            ButtonS_UI::CreateButtonS(&actions, {x, rowY(row), -1.0f}, ButtonTypes::NoIcon,
                                      {width, actionButtonHeight}, ButtonColors::Blue, caption, 0.0f, 45);
        if (button) button->GetObject().SetName(std::string(name));
        return button;
    };
    // The first text of each pair must match a branch in OnActionButton, since a name unknown
    // there does nothing when pressed.
    const std::array<std::pair<std::string_view, std::string_view>, 6> rows = {
        {{"SendLogs", "Send logs"},
         {"SendTestReport", "SendTestReport"},
         {"ClearAssets", "Clear assets"},
         {"ClearPrefs", "Clear preferences"},
         {"ResetMigrateFlag", "Reset migrate flag"},
         {"ResetToPreloaded", "Reset to preloaded"}}};
    for (std::size_t k = 0; k < rows.size(); ++k)
        add(rows[k].first, rows[k].second, 0.0f, actionButtonWidth, static_cast<int>(k));
    // Four buttons of 95% of a quarter share the row, and the remaining width is split over the
    // three gaps. For a row of 400 each button is 95 wide and the step is about 101.7, so the
    // centres run from -152.5 to 152.5 and the outer edges meet those of the full-width buttons.
    const float serverWidth = actionButtonWidth / 4.0f * 0.95f;
    const float serverStep = serverWidth + (actionButtonWidth - 4.0f * serverWidth) / 3.0f;
    for (int i = 0; i < 4; ++i)
        if (ButtonS_UI* button =
                add("Switch" + std::string(serverCaptions[static_cast<std::size_t>(i)]),
                    serverCaptions[static_cast<std::size_t>(i)],
                    serverWidth / 2.0f - actionButtonWidth / 2.0f + static_cast<float>(i) * serverStep,
                    serverWidth, 6))
        {
            swServBtns[static_cast<std::size_t>(i)] = *button;
            // Server buttons report through this subscription with their index, unlike the other
            // action buttons, which Update polls.
            button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this, i](int) { OnSwitchServer(i); }));
        }
    add("LoadFrom", LoadFromCaption(), 0.0f, actionButtonWidth, 7);
    add("OnlineOffline", OnlineOfflineCaption(), 0.0f, actionButtonWidth, 8);
    RefreshSwServBtns();
    actionButtons.clear();
    // Collects the buttons to poll and leaves out the server ones, which have their own click
    // handler. This has to run before BuildCheckBoxes, so that nothing created for the check boxes
    // gets into the list.
    for (ButtonS_UI* button : actions.GetComponentsInChildren<ButtonS_UI>(true))
        if (std::find_if(swServBtns.begin(), swServBtns.end(),
                         [button](const auto& handle) { return handle.Get() == button; }) == swServBtns.end())
            actionButtons.emplace_back(*button);
    actions.AddComponent<engine::BoxCollider>().size = {ScreenWidth * 0.9f, 290.0f, 0.0f};
    return BuildCheckBoxes(actions, rowY(8) - 6.0f * p);
}

// Places the boxes one below the other. The helpers move lpos down themselves, so the order of the
// calls is the order on the screen, and the y left in lpos at the end is that of the last box.
float ConsoleScene::BuildCheckBoxes(engine::Object& actions, float firstRowY)
{
    const float p = padding;
    // AddSomeCheckBox lowers the row by 5 padding units before placing it.
    engine::Vec3 lpos{0.0f, firstRowY + 5.0f * p, -1.0f};
    for (std::string_view flag : {"TeacherMode", "FennowMode", "DemoMode", "MovieMode", "DisableBiblePanel",
                                  "DisableHandHelper", "EnableChat", "CalcBrushSize", "DrawLineUseCircles"})
        DevFlagCheckBox::AddSomeCheckBox(flag, &actions, lpos);
    const auto propertyBox = [&](const PropertyBox& box)
    {
        // The box starts with the property's present value; later changes go through the lambda,
        // which holds its own copy of the entry.
        DevFlagCheckBox::AddCheckBox(std::string(box.objectName), box.label, &actions, lpos, box.get(),
                                     [box](bool isCheck)
                                     {
                                         box.set(isCheck);
                                         Dbg::LogDebug(std::string(box.logName) + " = " + TrueFalse(isCheck));
                                     });
    };
    propertyBox(PropertyBoxes()[0]);
    // The auto test flag brings its own toggle handler, unlike the plain flags around it.
    DevFlagCheckBox::AddSomeCheckBox(Settings::AutoTestFlag, &actions, lpos,
                                     DevFlagCheckBox::OnToggleAutoTestCheckBox);
    for (std::string_view flag :
         {Settings::AccelerateTestFlag, Settings::AutoTestOnlyOneLessonFlag, Settings::RestartAutotestFlag,
          Settings::SendFailedTasksScreensFlag, Settings::SendAllTaskScreensFlag})
        DevFlagCheckBox::AddSomeCheckBox(flag, &actions, lpos);
    propertyBox(PropertyBoxes()[1]);
    for (std::string_view flag :
         {Settings::AcceleratedEngagementFlag, Settings::EngagementDuringAutoTestFlag})
        DevFlagCheckBox::AddSomeCheckBox(flag, &actions, lpos);
    // The rest of the table, from index 2, so an entry added at its end shows up here without
    // further change.
    for (std::size_t i = 2; i < PropertyBoxes().size(); ++i)
        propertyBox(PropertyBoxes()[i]);
    for (std::string_view flag :
         {"Navi_newMode", "BackController", "NewFont", "ShowSynthetic", "SimulateSafeArea", "DisableSafeArea",
          "KeepHomeScene", "DisablePauseMenu", "EnableDebugLogs", "ShowMemPanel"})
        DevFlagCheckBox::AddSomeCheckBox(flag, &actions, lpos);
    // This box is offered in adventure mode only, which makes the list and the returned height one
    // row longer there.
    if (AppConfig::isAdvetureMode)
        DevFlagCheckBox::AddSomeCheckBox("EntranceToLockedLessons", &actions, lpos);
    return lpos.y;
}

// Prefers the "git-info" text resource, and asks git itself if that is missing or empty. Branch
// and commit are both needed for the second form; with just one of them the text says that nothing
// is available.
std::string ConsoleScene::GitInfoText()
{
    if (const engine::World* world = engine::World::Current())
        if (const auto* resources = world->GetSystem<engine::Resources>())
            if (auto text = resources->LoadText("git-info"); text && !text->empty()) return *text;
    const auto branch = GitUtil::GetCurrentBranchName();
    const auto commit = GitUtil::GetLatestCommitHash();
    if (branch && commit) return "Git: on “" + *branch + "”, " + *commit;
    return "Git info unavailable";
}

// One line for each experiment, for example "exp: colours (1,2)  bucket: 5 exposure:" for groups 1
// and 2, bucket 5 and no exposure set.
std::string ConsoleScene::ABTestInfoText()
{
    std::string text;
    for (const ABexperiment& experiment : ABTesting::expirements)
    {
        std::string groups;
        for (const ExpGroup& group : experiment.groups)
            groups += (groups.empty() ? "" : ",") + std::to_string(group.id);
        text += "exp: " + experiment.name + " (" + groups +
                ")  bucket: " + std::to_string(experiment.userBucketNum) +
                " exposure:" + experiment.exposure.value_or("") + "\n";
    }
    return text;
}

// Flags are listed by key alone, numbers as key and value, so flags a and b and a number n of 3
// give "a; b; ", a blank line and "n=3; ".
std::string ConsoleScene::FeaturesText()
{
    std::string text;
    for (const auto& [key, value] : Features::flags)
        text += key + "; ";
    text += "\n\n";
    for (const auto& [key, value] : Features::numbers)
        text += key + "=" + std::to_string(Features::GetInt(key, 0)) + "; ";
    // The chat's sign-in service is not part of this build: no user to show.
    text += "\n\nFirebase user:";
    // The games service's stand-in has no player name.
    if (PlayGamesScript::state.signedIn) text += "\n\nLogged in at GooglePlay as player";
    if (PlayGamesScript::state.haveAchievements && !PlayGamesScript::state.achievementsList.empty())
        text += "\nHave " + std::to_string(PlayGamesScript::state.achievementsList.size()) +
                " google achievements recieved";
    return text;
}

// Without a preferences store the versions part stays empty and the rest is still shown.
std::string ConsoleScene::GetPreferencesAsString()
{
    std::string versions;
    if (const engine::Preferences* store = Settings::Store())
        versions = store->GetString("saved-lesson-versions", "");
    std::string spaced;
    // Puts a space after each semicolon, so "a;b" becomes "a; b" and a long list can wrap between
    // its entries.
    for (char c : versions)
        spaced += c == ';' ? std::string("; ") : std::string(1, c);
    return "lesson-icons-downloaded: " + TrueFalse(Settings::IconsDownloaded()) + "\n" +
           "saved-lesson-versions: " + spaced;
}

// A negative count means the free space is unknown. A unit is used only above ten of it, which
// keeps at least two digits in the whole-number result: 25 GB prints as "25 GB", but 5 GB as "5120
// MB" and exactly 10 GB as "10240 MB".
std::string ConsoleScene::FreeSpaceText(std::int64_t bytes)
{
    if (bytes < 0) return "NO INFO AVAILABLE";
    if (bytes > 10 * gigabyte) return std::to_string(bytes / gigabyte) + " GB";
    if (bytes > 10 * megabyte) return std::to_string(bytes / megabyte) + " MB";
    if (bytes > 10 * kilobyte) return std::to_string(bytes / kilobyte) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string ConsoleScene::GetSystemSettingsString()
{
    const engine::World* world = engine::World::Current();
    // Without a current world the screen size is shown as 0x0 and the other lines are still
    // filled.
    const int pixelWidth = world ? world->GetScreen().width : 0;
    const int pixelHeight = world ? world->GetScreen().height : 0;
    std::ostringstream text;
    text << "Preferred resolution: " << Settings::BestResolution() << ", screen: " << pixelWidth << "x"
         << pixelHeight << "\n";
    text << "deviceModel: " << Console::DeviceModel() << "\n";
    text << "deviceName: " << Console::DeviceName() << "\n";
    text << "deviceType: Desktop\n";
    text << "deviceUniqueIdentifier: " << DeviceInfo::DeviceUniqueIdentifier() << "\n";
    text << "operatingSystem: " << Console::OperatingSystem() << "\n";
    text << "graphicsMemorySize: " << DeviceInfo::GraphicsMemorySize() << "\n";
    text << "systemMemorySize: " << DeviceInfo::SystemMemorySize() << "\n";
    text << DevProfiling::GetRamMaxMinShortString() << "\n";
    text << "Free disk space: " << FreeSpaceText(Storage::FreeSpace());
    return text.str();
}

// Takes the stored server as the truth: its button is disabled and the other three are enabled. It
// also resets btnIdxLast, which drops a choice the user made in OnSwitchServer and then cancelled.
void ConsoleScene::RefreshSwServBtns()
{
    btnIdxLast = ServerButtonIndex(Settings::ApiServer());
    for (std::size_t i = 0; i < swServBtns.size(); ++i)
        if (ButtonS_UI* button = swServBtns[i].Get()) button->SetEnabled(static_cast<int>(i) != btnIdxLast);
}

// Null for an index outside the row as well as for a button that was not created or no longer
// exists.
ButtonS_UI* ConsoleScene::ServerButton(int idx) const
{
    return idx >= 0 && idx < static_cast<int>(swServBtns.size())
               ? swServBtns[static_cast<std::size_t>(idx)].Get()
               : nullptr;
}

ScrollingHelper* ConsoleScene::InfoScroller() const
{
    return scroller.Get();
}

ScrollingHelper* ConsoleScene::ActionsScroller() const
{
    return scrollerA.Get();
}

// Rewrites the text shown under "Preferences" after stored data has changed. It does nothing if
// the section or its value is not there.
void ConsoleScene::UpdatePreferencesInfo()
{
    // The scroll views moved the sections and buttons under their content objects.
    engine::Object* section = GetObject().FindDeep("Preferences");
    if (engine::Object* value = section ? section->FindChild("Value") : nullptr)
        if (IPelText* text = value->GetComponent<IPelText>())
        {
            text->SetTextContainerSize({maxTextWidth, 50.0f});
            text->SetText(GetPreferencesAsString());
        }
}

// The clearing comes first, because the preferences text and the score panels are then redrawn
// from what is left. resetEverything is passed on to ClearContent and is true only for the third
// button of the "Clear assets" dialog.
void ConsoleScene::ClearAllAssetsAndDoCleanup(bool resetEverything)
{
    ClearContent::ClearAllAssets(resetEverything);
    UpdatePreferencesInfo();
    // The panels show the totals, 0 after a reset.
    if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->UpdateScore();
    if (DiamondScorePanel::IsInstance()) DiamondScorePanel::Instance()->UpdateScore();
    if (LogConsoleLocal::IsInstance()) LogConsoleLocal::state.hideOnSession = false;
}

// Rebuilds an existing home screen when the font differs from the remembered one, and remembers
// the new font so that it is not rebuilt again for the same change. InitFont runs in either case.
void ConsoleScene::CheckFontChange()
{
    if (state.fontPrev != CurrentFont() && HomeScene::isGameObject())
    {
        HomeScene::RecreateInstance();
        state.fontPrev = CurrentFont();
    }
    InitFont();
}

void ConsoleScene::RefreshHomeIfNeeded()
{
    if (ClearContent::IsHomeSceneNeedRefresh())
        if (HomeScene* home = HomeScene::Instance()) home->RefreshScene(false, false);
    // Lowered even when there was no home screen to refresh, so a request is dealt with once.
    ClearContent::SetHomeSceneNeedRefresh(false);
}

// Applies the flags toggled on this screen. The cached flags are renewed first, so the steps after
// it work with the new values.
void ConsoleScene::OnSceneExit()
{
    Settings::UpdateCachedFlags();
    // Compares the mode the app is running in with the stored flag, and so has to come before
    // InitNewNav. A difference marks the navigation mode as chosen by a developer; the mark is set
    // once and not taken back here.
    if (IsNewNavi != Settings::HasFlag(Settings::NaviNewMode) &&
        !Settings::HasFlag(Settings::NaviModeDevSetted))
        Settings::SetFlag(Settings::NaviModeDevSetted, true);
    InitNewNav();
    InitMode();
    if (DevPanel* panel = DevPanel::Instance()) panel->CreatePanel();
}

// Flags and font are settled before the home screen is loaded, so that it is built with them, and
// the refresh comes after the loading.
void ConsoleScene::OnHomeButton()
{
    OnSceneExit();
    CheckFontChange();
    LoadHome(false);
    RefreshHomeIfNeeded();
    // The catalogue's arrival rebuilds the home screen.
    if (Settings::DeveloperMode()) HomeRequests::catalogueRefreshWanted.Raise(false, true, 0);
    // Last, because the steps above still work on this scene. Update returns straight after this
    // handler for the same reason.
    GetWorld().Destroy(GetObject());
}

// Runs the shared steps in another order than OnHomeButton: OnSceneExit comes after the settings
// have been loaded, and this object is not destroyed here.
void ConsoleScene::OnSettingsButton()
{
    CheckFontChange();
    RefreshHomeIfNeeded();
    LoadSettings(false);
    OnSceneExit();
}

void ConsoleScene::Update()
{
    if (!built) return;
    // apiServer is the wanted value and apiServer_ the applied one. On a difference the setting is
    // stored and the copies made equal before the assets are cleared, so one change is handled
    // once. The API mode below works the same way.
    if (apiServer != apiServer_)
    {
        Settings::SetApiServer(apiServer);
        apiServer_ = apiServer;
        ClearAllAssetsAndDoCleanup(false);
    }
    if (apiMode != apiMode_)
    {
        Settings::SetApiMode(apiMode);
        apiMode_ = apiMode;
        ClearAllAssetsAndDoCleanup(false);
    }
    if (ScrollingHelper* helper = scroller.Get()) helper->UpdateScrolling();
    if (ScrollingHelper* helper = scrollerA.Get()) helper->UpdateScrolling();
    if (ButtonS_UI* home = homeButtonScript.Get(); home && home->IsUpCheckOnce())
    {
        OnHomeButton();
        // No further button is looked at in this frame, since the handler has asked for this
        // scene's destruction.
        return;
    }
    if (ButtonS_UI* settings = settingsButtonScript.Get(); settings && settings->IsUpCheckOnce())
    {
        OnSettingsButton();
        return;
    }
    // Buttons that no longer exist give a null handle and are skipped.
    for (const auto& handle : actionButtons)
        if (ButtonS_UI* button = handle.Get(); button && button->IsUpCheckOnce())
            OnActionButton(button->GetObject().Name());
}

// Shows a dialog and passes the index of the pressed button to the handler. Index 0 is the first
// entry of `buttons`, so the order of that list and the numbers tested in the handlers belong
// together.
void ConsoleScene::ShowConfirm(std::string_view icon, std::string_view title, std::string_view text,
                               std::vector<std::string> buttons, void (ConsoleScene::*handler)(int))
{
    DialogM::Show(icon, title, text, std::move(buttons), false);
    // The dialog can outlive this scene, so the callback holds a handle instead of `this`. If the
    // scene is gone the answer is dropped, but the subscription is still ended.
    engine::Handle<ConsoleScene> self = *this;
    DialogM::SubscribeToButtonClick(DialogM::ButtonHandler(
        [self, handler](int btn)
        {
            if (ConsoleScene* scene = self.Get()) (scene->*handler)(btn);
            // Kept as the last statement, because it gives up the subscription whose handler is
            // just running; nothing after it should use the captured values.
            DialogM::UnSubscribeToButtonClick();
        }));
}

// Chooses the dialog by the object name given in BuildActions. Nothing is changed yet at this
// point: the work is done in the handler once the dialog is answered.
void ConsoleScene::OnActionButton(std::string_view name)
{
    const std::vector<std::string> okCancel(buttonNames.begin(), buttonNames.end());
    if (name == "SendLogs")
        ShowConfirm("alert", "Send Logs", "This will send 3 last log files to Pelluvia server", okCancel,
                    &ConsoleScene::SendLogsDialogCallback);
    else if (name == "SendTestReport")
        ShowConfirm("alert", "SendTestReport", "This will send AutoTest report files to Pelluvia server",
                    okCancel, &ConsoleScene::SendTestReportDialogCallback);
    else if (name == "ClearAssets")
        ShowConfirm("alert", "Clear assets",
                    "This will clear all downloaded assets. Scores and results are kept unless you reset "
                    "everything",
                    {buttonNames[0], buttonNames[1], "Reset everything"},
                    &ConsoleScene::ClearAssetsDialogCallback);
    else if (name == "ClearPrefs")
        ShowConfirm("alert", "Clear preferences", "Danger! This will clear all your preferences",
                    {buttonNames[0], "Test Crash"}, &ConsoleScene::ClearPrefsDialogShown);
    else if (name == "ResetMigrateFlag")
        ShowConfirm("alert", "Reset migrate flag", "All lesson scores will be migrated from the results",
                    okCancel, &ConsoleScene::ResetMigrateFlag);
    else if (name == "ResetToPreloaded")
        ShowConfirm("alert", "Unpack preloaded lessons", "This may overwrite some downloaded files", okCancel,
                    &ConsoleScene::ResetToPreloadedDialogShown);
    else if (name == "LoadFrom")
    {
        // The dialog names the source that will be used after the switch, the opposite of the
        // present setting, just as the button's caption does.
        const bool web = Settings::LoadAllFromWeb();
        ShowConfirm("info", web ? "Load from storage" : "Load from web",
                    web ? "All assets will be loaded from local storage"
                        : "All assets will be downloaded from web.",
                    okCancel, &ConsoleScene::LoadFromDialogShown);
    }
    else if (name == "OnlineOffline")
        ShowConfirm("alert", OnlineOfflineCaption(),
                    Settings::IsOffline() ? "You will go online"
                                          : "You’ll go into offline mode, nothing will be dowloaded.",
                    okCancel, &ConsoleScene::OnlineOfflineDialogShown);
}

void ConsoleScene::OnSwitchServer(int btnIdx)
{
    // Holds the pending choice while the dialog is open, as the handler receives the dialog's
    // button and not the server's. RefreshSwServBtns sets it back to the stored server after the
    // answer.
    btnIdxLast = btnIdx;
    const std::string caption(serverCaptions[static_cast<std::size_t>(std::clamp(btnIdx, 0, 3))]);
    ShowConfirm("warning", "Switch to " + caption + " server",
                "Downloaded data will be erased and downloaded again",
                std::vector<std::string>(buttonNames.begin(), buttonNames.end()),
                &ConsoleScene::SwitchServerDialogShown);
}

// The second buttons of four dialogs are the developers' test triggers: each raises or logs a
// test problem, so that the log console and the server log upload can be checked, and none
// changes stored data.
void ConsoleScene::SendLogsDialogCallback(int btn)
{
    if (btn == 0)
        Logs::UploadLogFiles();
    else if (btn == 1)
        StartRoutine(TestActualException());
}

void ConsoleScene::SendTestReportDialogCallback(int btn)
{
    if (btn == 0) AutoTest::SendCurrentAutoTestReport(AutoTest::isAllLangTested());
}

void ConsoleScene::ClearAssetsDialogCallback(int btn)
{
    // Button 0 clears the downloads and keeps scores and results; button 2 makes the argument true
    // and resets everything.
    if (btn == 0 || btn == 2)
        ClearAllAssetsAndDoCleanup(btn == 2);
    else if (btn == 1)
        engine::Log::Error("Just a test error!!");
}

void ConsoleScene::ClearPrefsDialogShown(int btn)
{
    if (btn == 0)
    {
        DownloadLessonAssetsController::CancelAllDownloads(false);
        if (engine::Preferences* store = Settings::Store()) store->DeleteAll();
        Task::ClearTasksViews();
        // Only marks the home screen as outdated. RefreshHomeIfNeeded does the refresh when the
        // user leaves this screen.
        ClearContent::SetHomeSceneNeedRefresh(true);
    }
    else if (btn == 1)
        engine::Log::Write(engine::LogLevel::Exception,
                           "Test Crash: a test exception of the developer settings");
}

void ConsoleScene::ResetMigrateFlag(int btn)
{
    if (btn == 0) Settings::SetIsLvlBugMigrated(false);
}

void ConsoleScene::ResetToPreloadedDialogShown(int btn)
{
    if (btn == 1) engine::Log::Warning("Just a test warning!!");
    if (btn != 0) return;
    ClearContent::ClearAllAssets(false);
    UpdatePreferencesInfo();
}

void ConsoleScene::LoadFromDialogShown(int btn)
{
    if (btn != 0) return;
    Settings::SetLoadAllFromWeb(!Settings::LoadAllFromWeb());
    // The caption is worked out after the setting was flipped, so the button now offers the way
    // back.
    Relabel("LoadFrom", LoadFromCaption());
    ClearContent::SetHomeSceneNeedRefresh(true);
}

void ConsoleScene::OnlineOfflineDialogShown(int btn)
{
    if (btn != 0) return;
    Settings::SetIsOffline(!Settings::IsOffline());
    // As with the loading source, the setting is changed first, because the caption is derived
    // from it.
    Relabel("OnlineOffline", OnlineOfflineCaption());
    ClearContent::SetHomeSceneNeedRefresh(true);
}

void ConsoleScene::SwitchServerDialogShown(int btn)
{
    if (btn == 0)
    {
        ClearContent::ClearAllAssets(false);
        UpdatePreferencesInfo();
        // Written straight to the settings, leaving apiServer and apiServer_ equal, so Update does
        // not clear the assets a second time. It must stay before RefreshSwServBtns, which reads
        // the stored server and overwrites btnIdxLast.
        Settings::SetApiServer(serverValues[static_cast<std::size_t>(std::clamp(btnIdxLast, 0, 3))]);
    }
    RefreshSwServBtns();
    // The languages of the new server are asked only once its catalogue has come.
    catalogueRefreshAsked.Raise(true, true,
                                [](bool)
                                {
                                    // The languages are requested again only in the Pelluvia
                                    // flavor of the app.
                                    if (AppConfig::flavor == AppFlavor::Pelluvia)
                                        languagesRefreshRequested.Raise();
                                });
}

// Waits three frames and then raises a real exception, so the error is logged from a resumed
// routine and not from the dialog's click.
engine::Routine ConsoleScene::TestActualException()
{
    for (int frame = 0; frame < 3; ++frame)
        co_await engine::NextFrame();
    try
    {
        // The list holds at most eight buttons, the six fixed rows and the two with changing
        // captions, so the range-checked at(123) throws out_of_range before anything is logged.
        Dbg::Log("Buttons = " + actionButtons.at(123)->GetObject().Name());
    }
    catch (const std::out_of_range& error)
    {
        engine::Log::Write(engine::LogLevel::Exception, std::string("Test exception: ") + error.what());
    }
}

// Changes the caption of a button found by its object name, which itself stays the same, so
// OnActionButton still recognises it. Nothing happens if the button is missing.
void ConsoleScene::Relabel(std::string_view name, std::string_view caption)
{
    engine::Object* actions = GetObject().FindChild("Actions");
    if (engine::Object* object = actions ? actions->FindDeep(name) : nullptr)
        if (ButtonS_UI* button = object->GetComponent<ButtonS_UI>()) button->SetButtonCaptionText(caption);
}

// Names what a press will do, not the present state: while everything is loaded from the web it
// offers the storage.
std::string ConsoleScene::LoadFromCaption() const
{
    return Settings::LoadAllFromWeb() ? "Load from storage" : "Load all from web";
}

std::string ConsoleScene::OnlineOfflineCaption() const
{
    return std::string("Go ") + (Settings::IsOffline() ? "online" : "offline");
}

} // namespace pelluvia
