#include "shell/SettingsScene.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/AppRoot.h"
#include "app/BackController.h"
#include "app/CoreSettings.h"
#include "app/DeveloperBuild.h"
#include "devtools/AutoTest.h"
#include "devtools/DevPanel.h"
#include "engagement/TvkDonateOrGift.h"
#include "settings/Features.h"
#include "shell/Main.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/ui/PointerFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "engine/render/Text.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ToggleS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// The settings page on the fake clock with a real pointer: the child taps labels and holds Home.
class SettingsSceneTest : public test::PointerFixture
{
protected:
    void SetUp() override
    {
        test::PointerFixture::SetUp();
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;
        PelluviaController::safeAspect = 1280.0f / 720.0f;
    }

    void Open(bool developerBuild)
    {
        CoreSettings::devApp = developerBuild;
        page = SettingsScene::CreateSceneInstance("Settings");
        ASSERT_NE(page, nullptr);
        scene = page->GetComponent<SettingsScene>();
        ASSERT_NE(scene, nullptr);
        driver.Step(frame);
    }

    engine::Vec2 At(std::string_view name) const
    {
        engine::Object* object = page->FindDeep(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) return {0.0f, 0.0f};
        const engine::Vec3 p = object->Position();
        return {p.x, p.y};
    }

    static engine::Vec2 AtObject(const engine::Object& object)
    {
        const engine::Vec3 p = object.Position();
        return {p.x, p.y};
    }

    void TapLabel(std::string_view name, int times, double gap)
    {
        for (int i = 0; i < times; ++i)
        {
            Tap(At(name));
            Wait(gap);
        }
    }

    void HoldHome(double seconds)
    {
        const engine::Vec2 home = At("Home");
        Press(home);
        Wait(seconds);
        Release(home);
        driver.Step(frame);
    }

    bool PageAlive() const { return handle.Get() != nullptr; }

    const engine::ScopedTempFolder folder{"pelluvia-settings"};
    engine::Object* page = nullptr;
    SettingsScene* scene = nullptr;
    engine::Handle<engine::Object> handle;
};

// Three quick taps on a label and Home held for over 2 s flip developer mode (music label) or
// the automatic test (sound label) in a developer build; a release build ignores the gesture
// entirely, and the Home press then leaves the page as any tap would.
TEST_F(SettingsSceneTest, HiddenGesturesFlipTheirModeInDeveloperBuildsOnly)
{
    struct Case
    {
        const char* label;
        bool developerBuild;
        double gap;
        double hold;
        bool developerMode;
        bool autoTest;
        bool pageStays;
    };
    const Case cases[] = {
        {"MusicLabel", true, 0.1, 2.3, true, false, true},
        {"SoundLabel", true, 0.1, 2.3, false, true, true},
        {"MusicLabel", false, 0.1, 2.3, false, false, false},
        {"SoundLabel", false, 0.1, 2.3, false, false, false},
        // Taps more than 0.5 s apart never arm the gesture.
        {"MusicLabel", true, 0.7, 2.3, false, false, false},
        // A brief press on Home after the taps just leaves the page.
        {"MusicLabel", true, 0.1, 0.2, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.label) + (c.developerBuild ? " developer" : " release") + " gap " +
                     std::to_string(c.gap) + " hold " + std::to_string(c.hold));
        Settings::SetDeveloperMode(false);
        Settings::SetAutoTest(false);
        Open(c.developerBuild);
        handle = page;
        TapLabel(c.label, 3, c.gap);
        HoldHome(c.hold);
        EXPECT_EQ(Settings::DeveloperMode(), c.developerMode);
        EXPECT_EQ(Settings::AutoTest(), c.autoTest);
        EXPECT_EQ(PageAlive(), c.pageStays);
        if (PageAlive()) driver.world.DestroyImmediate(*page);
    }
}

// After the sound gesture the count stays armed, so holding Home again repeats it without new
// taps; the next plain click on Home leaves the page.
TEST_F(SettingsSceneTest, TheSoundGestureRepeatsWithoutNewTapsAndAPlainHomeClickLeaves)
{
    Settings::SetAutoTest(false);
    Open(true);
    handle = page;
    TapLabel("SoundLabel", 3, 0.1);
    HoldHome(2.3);
    EXPECT_TRUE(Settings::AutoTest());
    HoldHome(2.3);
    EXPECT_FALSE(Settings::AutoTest());
    ASSERT_TRUE(PageAlive());
    // A tap elsewhere disarms it; Home then leaves.
    Tap({0.0f, 0.0f});
    Tap(At("Home"));
    driver.Step(frame);
    EXPECT_FALSE(Settings::AutoTest());
    EXPECT_FALSE(PageAlive());
}

// Developer mode shows the developer-settings button; new taps and a new hold switch it back.
TEST_F(SettingsSceneTest, TheDeveloperButtonFollowsTheMusicGesture)
{
    Settings::SetDeveloperMode(false);
    Open(true);
    ASSERT_TRUE(scene->buttonExSettings);
    EXPECT_FALSE(scene->buttonExSettings->ActiveSelf());
    TapLabel("MusicLabel", 3, 0.1);
    HoldHome(2.3);
    EXPECT_TRUE(Settings::DeveloperMode());
    EXPECT_TRUE(scene->buttonExSettings->ActiveSelf());
    TapLabel("MusicLabel", 3, 0.1);
    HoldHome(2.3);
    EXPECT_FALSE(Settings::DeveloperMode());
    EXPECT_FALSE(scene->buttonExSettings->ActiveSelf());
}

// Turning either mode on builds the developer panel and the sound gesture runs the automatic
// test itself; turning developer mode off removes the panel unless the test runs, and turning
// the test off leaves the panel.
TEST_F(SettingsSceneTest, TheGesturesBuildTheDeveloperPanelAndRunTheAutoTest)
{
    if constexpr (!kDeveloperBuild) GTEST_SKIP() << "no gestures in a release build";
    struct Step
    {
        const char* label;
        bool panel;
        bool autoTestRuns;
    };
    const Step steps[] = {
        {"MusicLabel", true, false}, {"MusicLabel", false, false}, {"SoundLabel", true, true},
        {"MusicLabel", true, true},  {"MusicLabel", true, true},   {"SoundLabel", true, false},
    };
    // The automatic test runs on the root component.
    PelluviaController::mainScript = &driver.world.CreateObject("Main").AddComponent<Main>();
    Settings::SetDeveloperMode(false);
    Settings::SetAutoTest(false);
    Open(true);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::string(step.label) + (Settings::DeveloperMode() ? " in developer mode" : "") +
                     (Settings::AutoTest() ? " during the auto-test" : ""));
        // A tap elsewhere disarms the repeating sound gesture.
        Tap({0.0f, 0.0f});
        Wait(0.1);
        TapLabel(step.label, 3, 0.1);
        HoldHome(2.3);
        driver.Step(frame);
        ASSERT_EQ(DevPanel::IsInstance(), step.panel);
        if (step.panel)
        {
            EXPECT_TRUE(DevPanel::Instance()->IsBuilt());
        }
        EXPECT_EQ(AutoTest::IsInstance(), step.autoTestRuns);
        EXPECT_EQ(Settings::AutoTest(), step.autoTestRuns);
    }
}

TEST_F(SettingsSceneTest, TheSoundButtonFlipsTheStoredSwitchAndItsLook)
{
    Settings::SetSoundOn(true);
    Open(false);
    ButtonS_UI* sound = scene->soundBtn.Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsOnLook());
    Tap(AtObject(sound->GetObject()));
    Wait(0.1);
    EXPECT_FALSE(Settings::SoundOn());
    EXPECT_FALSE(sound->IsOnLook());
    Tap(AtObject(sound->GetObject()));
    Wait(0.1);
    EXPECT_TRUE(Settings::SoundOn());
    EXPECT_TRUE(sound->IsOnLook());
}

// The teacher switch is offered unless the server disables it for a child; a tap on its label
// flips it and the stored role follows; the label reads in either style's text colour.
TEST_F(SettingsSceneTest, TheTeacherSwitchIsOfferedAndItsLabelFlipsTheRole)
{
    const bool wasNew = PelluviaController::IsNewNavi;
    for (const bool isNew : {false, true})
    {
        SCOPED_TRACE(isNew ? "new style" : "old style");
        PelluviaController::IsNewNavi = isNew;
        ColorUtils::UpdateColorTheme();
        struct Case
        {
            const char* role;
            bool disabledByServer;
            bool offered;
        };
        for (const Case& c :
             {Case{"child", false, true}, Case{"child", true, false}, Case{"teacher", true, true}})
        {
            SCOPED_TRACE(std::string(c.role) + (c.disabledByServer ? " disabled" : ""));
            Features::ResetForTests();
            if (c.disabledByServer) Features::flags["disableTeacherMode"] = "true";
            Settings::SetPlayerRole(c.role);
            Open(false);
            ASSERT_EQ(static_cast<bool>(scene->teacherModeTg), c.offered);
            if (c.offered)
            {
                const bool wasTeacher = std::string(c.role) == "teacher";
                EXPECT_EQ(scene->teacherModeTg->State() == ToggleS::States::On, wasTeacher);
                Tap(At("TeacherModeLabel"));
                Wait(0.5);
                EXPECT_EQ(Settings::PlayerRole(), wasTeacher ? "child" : "teacher");
                // The label is dimmed while the switch is off, and still reads on the white page,
                // at a size that reads on a phone too.
                ASSERT_NE(scene->TeacherModeLabel(), nullptr);
                EXPECT_GE(scene->TeacherModeLabel()->GetFontSize(), 32.0f);
                const engine::Color label = scene->TeacherModeLabel()->Color();
                EXPECT_EQ(label.a < 1.0f, wasTeacher);
                const engine::Color seen{label.r * label.a + 1.0f - label.a,
                                         label.g * label.a + 1.0f - label.a,
                                         label.b * label.a + 1.0f - label.a, 1.0f};
                EXPECT_GE(ColorUtils::ContrastRatio(seen, {1.0f, 1.0f, 1.0f, 1.0f}), 4.5f);
            }
            driver.world.DestroyImmediate(*page);
        }
    }
    PelluviaController::IsNewNavi = wasNew;
    ColorUtils::UpdateColorTheme();
}

// The teacher label stands just after its switch in either script: a right-to-left name keeps
// to the switch's side of its box instead of running to the far end of the row.
TEST_F(SettingsSceneTest, TheTeacherLabelStartsBesideItsSwitchInEitherScript)
{
    const bool hadTexts = Localization::translations.has_value();
    if (!hadTexts) Localization::translations.emplace();
    auto& texts = (*Localization::translations)[Settings::Language()];
    const std::string before = texts["TeacherMode"];
    for (const char* name : {"I am a teacher", "\u0623\u0646\u0627 \u0645\u0639\u0644\u0645"})
    {
        SCOPED_TRACE(name);
        texts["TeacherMode"] = name;
        Features::ResetForTests();
        Settings::SetPlayerRole("child");
        Open(false);
        ASSERT_NE(scene->teacherModeTg.Get(), nullptr);
        IPelText* label = scene->TeacherModeLabel();
        ASSERT_NE(label, nullptr);
        auto* drawn = label->Object().GetComponent<engine::Text>();
        ASSERT_NE(drawn, nullptr);
        float inkLeft = 1e9f;
        for (const auto& character : drawn->Layout().characters)
            if (character.bounds.width > 0.0f) inkLeft = std::min(inkLeft, character.bounds.x);
        ASSERT_LT(inkLeft, 1e9f) << "the label has ink";
        const engine::Object& object = label->Object();
        const float left = object.Position().x + inkLeft * object.LossyScale().x;
        const ToggleS& toggle = *scene->teacherModeTg;
        const float switchRight = toggle.GetObject().Position().x + toggle.Size().x / 2.0f;
        EXPECT_GT(left, switchRight) << "the name clears its switch";
        EXPECT_LT(left, switchRight + 3.0f * PelluviaController::padding) << "and starts beside it";
        driver.world.DestroyImmediate(*page);
    }
    texts["TeacherMode"] = before;
    if (!hadTexts) Localization::translations.reset();
}

// The series-label box marks the home icons' labels for an update only while it differs from
// the state the page was built with.
TEST_F(SettingsSceneTest, CheckingTheSeriesLabelBoxTwiceLeavesNoUpdateMark)
{
    Settings::SetInt("HaveMRLesson", 1);
    Settings::SetFlag("TeacherMode", false);
    Open(false);
    CheckBoxWithLabel* box = scene->mrCheckBox.Get();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->CheckBox(), nullptr);
    const engine::Vec3 at = box->CheckBox()->Position();
    Tap({at.x + 10.0f, at.y});
    Wait(0.2);
    EXPECT_TRUE(box->IsCkecked());
    EXPECT_TRUE(PelluviaController::NeedIconsLabelUpdate);
    EXPECT_TRUE(Settings::HasFlag("TeacherMode"));
    Tap({at.x + 10.0f, at.y});
    Wait(0.2);
    EXPECT_FALSE(box->IsCkecked());
    EXPECT_FALSE(PelluviaController::NeedIconsLabelUpdate);
    EXPECT_FALSE(Settings::HasFlag("TeacherMode"));
}

// The labelled buttons are named after their type; in the first partner edition the donate
// button opens the edition's donate splash and closes the page.
TEST_F(SettingsSceneTest, TheLabelledButtonsAreNamedByTypeAndDonateOpensTheDonateSplash)
{
    AppConfig::flavor = AppFlavor::Tovenka;
    Open(false);
    handle = page;
    for (const char* name : {"Notify", "Paper", "Bug", "Clean", "Donate"})
        EXPECT_NE(page->FindDeep(name), nullptr) << name;
    Tap(At("Donate"));
    Wait(0.5);
    ASSERT_NE(TvkDonateOrGift::Splash(), nullptr);
    EXPECT_EQ(TvkDonateOrGift::Splash()->Name(), "DonateScreen");
    EXPECT_FALSE(PageAlive());
}

// Each enabled labelled button's caption reads on its plate at 4.5 : 1 or more without a rim,
// in both editions' colours (a disabled one fades, as the widget kit's disabled look does).
TEST_F(SettingsSceneTest, TheLabelledButtonsCaptionsReadOnTheirPlatesWithoutARim)
{
    for (AppFlavor flavor : {AppFlavor::Tovenka, AppConfig::flavor})
    {
        AppConfig::flavor = flavor;
        ColorUtils::UpdateColorTheme();
        Open(false);
        handle = page;
        ASSERT_FALSE(scene->ButtonTexts().empty());
        for (IPelText* caption : scene->ButtonTexts())
        {
            const auto* button = caption->Object().Parent()->GetComponent<ButtonS_UI>();
            ASSERT_NE(button, nullptr);
            if (!button->Enabled()) continue;
            const engine::Color plate = ColorUtils::buttonColors.at(button->ButtonColor());
            const engine::Color letters = caption->Color();
            EXPECT_GE(ColorUtils::ContrastRatio({letters.r, letters.g, letters.b, 1.0f}, plate), 4.5f)
                << caption->Object().Parent()->Name();
            const auto* drawn = caption->Object().GetComponent<engine::Text>();
            ASSERT_NE(drawn, nullptr);
            EXPECT_TRUE(!drawn->settings.outline.enabled || drawn->settings.outline.color.a == 0.0f)
                << caption->Object().Parent()->Name();
        }
        driver.world.DestroyImmediate(*page);
    }
}

// On a tall phone the list's long Russian names stay on one line of their buttons, at a size that
// still reads on a phone, rather than breaking in two; a wide window keeps the fitted size.
TEST_F(SettingsSceneTest, TheLabelledButtonsLongNamesStayOnOneLine)
{
    const bool hadTexts = Localization::translations.has_value();
    if (!hadTexts) Localization::translations.emplace();
    auto& texts = (*Localization::translations)[Settings::Language()];
    struct Entry
    {
        const char* key;
        const char* button;
        const char* name;
    };
    const Entry names[] = {
        {"Notify", "Notify", "\u041d\u0430\u043f\u043e\u043c\u0438\u043d\u0430\u043d\u0438\u044f"},
        {"ReportBug", "Bug",
         "\u0421\u043e\u043e\u0431\u0449\u0438\u0442\u044c \u043e "
         "\u043f\u0440\u043e\u0431\u043b\u0435\u043c\u0435"},
        {"ClearDiskTitle", "Clean",
         "\u041e\u0441\u0432\u043e\u0431\u043e\u0434\u0438\u0442\u044c "
         "\u043c\u0435\u0441\u0442\u043e"}};
    std::vector<std::pair<std::string, std::string>> before;
    for (const Entry& entry : names)
    {
        before.emplace_back(entry.key, texts[entry.key]);
        texts[entry.key] = entry.name;
    }
    struct Window
    {
        float width, height;
    };
    for (const Window window : {Window{720.0f, 1280.0f}, Window{1280.0f, 720.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.width)));
        PelluviaController::ScreenWidth = window.width;
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = window.height;
        PelluviaController::padding = window.height * 0.5f * 0.025f;
        PelluviaController::safeAspect = window.width / window.height;
        Open(false);
        handle = page;
        for (const Entry& entry : names)
        {
            engine::Object* button = page->FindDeep(entry.button);
            ASSERT_NE(button, nullptr) << entry.key;
            IPelText* caption = IPelText::FindIn(*button, "caption");
            ASSERT_NE(caption, nullptr) << entry.key;
            auto* drawn = caption->Object().GetComponent<engine::Text>();
            ASSERT_NE(drawn, nullptr) << entry.key;
            EXPECT_EQ(drawn->Layout().lines.size(), 1u) << entry.key;
            EXPECT_GE(caption->GetFontSize(), ScrollArea::minOneLineCaptionSize) << entry.key;
        }
        driver.world.DestroyImmediate(*page);
    }
    for (const auto& [key, text] : before)
        texts[key] = text;
    if (!hadTexts) Localization::translations.reset();
}

// The page's title and its labels are dark bold strokes on the white page in either style, not
// the thin lighter text that read as pale grey, at a size that reads on a phone.
TEST_F(SettingsSceneTest, TheTitleAndLabelsReadDarkAndBoldOnTheWhitePage)
{
    const bool wasNew = PelluviaController::IsNewNavi;
    for (const bool isNew : {false, true})
    {
        SCOPED_TRACE(isNew ? "new style" : "old style");
        PelluviaController::IsNewNavi = isNew;
        ColorUtils::UpdateColorTheme();
        Open(false);
        handle = page;
        const std::pair<const char*, IPelText*> texts[] = {
            {"title", scene->TitleText()}, {"music", scene->MusicLabel()}, {"sound", scene->SoundLabel()}};
        for (const auto& [name, text] : texts)
        {
            ASSERT_NE(text, nullptr) << name;
            const engine::Color letters = text->Color();
            EXPECT_GE(
                ColorUtils::ContrastRatio({letters.r, letters.g, letters.b, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}),
                6.5f)
                << name;
            EXPECT_EQ(text->FontStyle(), engine::FontStyle::Bold) << name;
            EXPECT_GE(text->GetFontSize(), 32.0f) << name;
        }
        driver.world.DestroyImmediate(*page);
    }
    PelluviaController::IsNewNavi = wasNew;
    ColorUtils::UpdateColorTheme();
}

// A disabled entry's name reads on its grey plate in either style, rimless: a rim around a white
// name on the old style's dark plate read as outlined letters.
TEST_F(SettingsSceneTest, TheDisabledEntriesNamesReadOnTheirPlatesWithoutARim)
{
    const bool wasNew = PelluviaController::IsNewNavi;
    for (const bool isNew : {false, true})
    {
        SCOPED_TRACE(isNew ? "new style" : "old style");
        PelluviaController::IsNewNavi = isNew;
        ColorUtils::UpdateColorTheme();
        Open(false);
        Wait(0.5);
        int disabled = 0;
        for (IPelText* caption : scene->ButtonTexts())
        {
            const auto* button = caption->Object().Parent()->GetComponent<ButtonS_UI>();
            ASSERT_NE(button, nullptr);
            if (button->Enabled()) continue;
            ++disabled;
            const engine::Color plate = ColorUtils::buttonColors.at(button->ButtonColor());
            const engine::Color letters = caption->Color();
            EXPECT_GE(ColorUtils::ContrastRatio({letters.r, letters.g, letters.b, 1.0f}, plate), 4.5f)
                << caption->Object().Parent()->Name();
            const auto* drawn = caption->Object().GetComponent<engine::Text>();
            ASSERT_NE(drawn, nullptr);
            EXPECT_TRUE(!drawn->settings.outline.enabled || drawn->settings.outline.color.a == 0.0f)
                << caption->Object().Parent()->Name();
        }
        EXPECT_GT(disabled, 0) << "the system scenes are not downloaded: their entries are off";
        driver.world.DestroyImmediate(*page);
    }
    PelluviaController::IsNewNavi = wasNew;
    ColorUtils::UpdateColorTheme();
}

// The series-label box is offered only once the home screen has seen a series lesson, and never
// when the server hides it.
TEST_F(SettingsSceneTest, TheSeriesLabelBoxNeedsASeriesLessonAndNoServerVeto)
{
    struct Case
    {
        int haveSeriesLessons;
        bool hiddenByServer;
        bool offered;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}})
    {
        SCOPED_TRACE(std::to_string(c.haveSeriesLessons) + (c.hiddenByServer ? " hidden" : ""));
        Features::ResetForTests();
        if (c.hiddenByServer) Features::flags["hideMRCheckboxInSettings"] = "true";
        Settings::SetInt("HaveMRLesson", c.haveSeriesLessons);
        Open(false);
        EXPECT_EQ(static_cast<bool>(scene->mrCheckBox), c.offered);
        EXPECT_EQ(page->FindDeep("mrLabelCheckBox") != nullptr, c.offered);
        driver.world.DestroyImmediate(*page);
    }
}

// The labelled buttons stand top to bottom in their fixed order, one gap and one button apart,
// all captions in one font size; opening the page allows the back key again.
TEST_F(SettingsSceneTest, TheLabelledButtonsStandInOrderOneStepApart)
{
    BackController::isBackPrevent = true;
    Open(false);
    EXPECT_FALSE(BackController::isBackPrevent);
    const float step = 1.2f * PelluviaController::padding + scene->btnWithLabelSize.y;
    const char* const order[] = {"Notify", "Paper", "Bug", "Clean"};
    for (size_t i = 1; i < std::size(order); ++i)
    {
        SCOPED_TRACE(order[i]);
        const engine::Object* above = page->FindDeep(order[i - 1]);
        const engine::Object* below = page->FindDeep(order[i]);
        ASSERT_NE(above, nullptr);
        ASSERT_NE(below, nullptr);
        EXPECT_NEAR(above->LocalPosition().y - below->LocalPosition().y, step, 1e-3f);
    }
    const std::vector<IPelText*> captions = scene->ButtonTexts();
    ASSERT_FALSE(captions.empty());
    for (const IPelText* caption : captions)
        EXPECT_EQ(caption->GetFontSize(), captions.front()->GetFontSize());
}

} // namespace
} // namespace pelluvia
