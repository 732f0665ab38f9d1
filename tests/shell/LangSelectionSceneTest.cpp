#include "shell/LangSelectionScene.h"
#include "app/ColorUtils.h"
#include "ui/text/IPelText.h"

#include "app/BackController.h"
#include "settings/LangFlagsEvents.h"
#include "settings/Language.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/ui/PointerFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// The language screen on the fake clock with a real pointer, over three released languages
// ("en", "de", "fr") and one under development ("xx").
class LangSelectionSceneTest : public test::PointerFixture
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
        LangSelectionScene::ResetForTests();
        using Kind = Language::Availability;
        Localization::InstallLanguages({Language("en-us", "en", "English", "en.png", Kind::Normal),
                                        Language("de-de", "de", "Deutsch", "de.png", Kind::Normal),
                                        Language("fr-fr", "fr", "Fran\u00e7ais", "fr.png", Kind::Normal),
                                        Language("xx-xx", "xx", "Xx", "xx.png", Kind::Dev)},
                                       false);
        Localization::isEnableDevLang = true;
        Settings::SetLanguage("en");
    }

    void TearDown() override
    {
        DialogM::ResetForTests();
        LangSelectionScene::ResetForTests();
        test::PointerFixture::TearDown();
    }

    void Open()
    {
        screen = LangSelectionScene::CreateSceneInstance(nullptr);
        ASSERT_NE(screen, nullptr);
        handle = screen;
        scene = screen->GetComponent<LangSelectionScene>();
        ASSERT_NE(scene, nullptr);
        Wait(0.3);
    }

    engine::Vec2 CellAt(std::string_view code) const
    {
        for (const auto& cell : scene->flagObjs)
            if (cell && cell->Name() == code) return {cell->Position().x, cell->Position().y};
        ADD_FAILURE() << "no cell " << code;
        return {0.0f, 0.0f};
    }

    void TapOk()
    {
        ASSERT_TRUE(scene->okButton);
        const engine::Vec3 at = scene->okButton->GetObject().Position();
        Tap({at.x, at.y});
        Wait(0.1);
    }

    // The dialog is the widget kit's (tested there): its answers are pressed directly.
    void TapDialogButton(int id)
    {
        Wait(0.5);
        DialogM::ButtonPressed(id);
        Wait(0.5);
    }

    std::string Notified() const { return Settings::GetString("lang_notif", ""); }

    const engine::ScopedTempFolder folder{"pelluvia-lang"};
    engine::Object* screen = nullptr;
    LangSelectionScene* scene = nullptr;
    engine::Handle<engine::Object> handle;
};

TEST_F(LangSelectionSceneTest, TheGridListsReleasedThenDevelopmentLanguagesWithTheAppLanguageSelected)
{
    Settings::SetLanguage("de");
    Open();
    EXPECT_EQ(scene->langShortCode, (std::vector<std::string>{"en", "de", "fr", "xx"}));
    EXPECT_EQ(scene->flagsDevMode, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(scene->currentLanguageIdx, 1);
    ASSERT_TRUE(scene->imageForSelect);
    EXPECT_EQ(scene->imageForSelect->GetObject().Parent()->Name(), "de");
    // The title is the app's dark warm text colour in bold strokes, reading on the pale page
    // without a rim; the names are white on their plates.
    const engine::Color white = ColorUtils::pelluviaColors.at(PelluviaColors::White);
    ASSERT_NE(scene->TitleText(), nullptr);
    EXPECT_EQ(scene->TitleText()->Color(), ColorUtils::Theme(PelluviaColors::TextDark));
    EXPECT_EQ(scene->TitleText()->FontStyle(), engine::FontStyle::Bold);
    // The OK button is a finger's tap wide on the 720-unit side.
    ASSERT_TRUE(scene->okButton);
    const auto* okBox = scene->okButton->GetObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(okBox, nullptr);
    EXPECT_GE(okBox->size.y * scene->okButton->GetObject().LossyScale().y, 80.0f);
    const auto* title = scene->TitleText()->Object().GetComponent<engine::Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->settings.outline.enabled);
    for (const auto& cell : scene->flagObjs)
    {
        const engine::Object* name = cell.Get() ? cell->FindChild("Text") : nullptr;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetComponent<IPelText>()->Color(), white) << cell->Name();
        // Without a canvas of its own the name stays under a dialog shown over the screen.
        EXPECT_FALSE(name->GetComponent<IPelText>()->EnableCanvas()) << cell->Name();
    }
}

// Choosing another released language switches at once, restarts the back list at the user-info
// entry and closes the screen; choosing the language already in use switches nothing but still
// confirms and closes.
TEST_F(LangSelectionSceneTest, OkSwitchesToAnotherLanguageAndClosesTheScreen)
{
    struct Case
    {
        const char* tapped;
        const char* language;
        bool backListRestarted;
    };
    for (const Case& c : {Case{"fr", "fr", true}, Case{"en", "en", false}})
    {
        SCOPED_TRACE(c.tapped);
        Settings::SetLanguage("en");
        Settings::SetInt("IsLanguageConfirmed", 0);
        BackController::Clear();
        BackController::Push(BackController::SceneType::Settings);
        int switched = 0;
        Open();
        scene->OnSwitchLanguage([&switched] { ++switched; });
        Tap(CellAt(c.tapped));
        Wait(0.3);
        TapOk();
        EXPECT_EQ(Settings::Language(), c.language);
        EXPECT_EQ(Settings::GetInt("IsLanguageConfirmed", 0), 1);
        EXPECT_EQ(switched, 1);
        ASSERT_FALSE(BackController::Entries().empty());
        EXPECT_EQ(BackController::Entries().back().type == BackController::SceneType::UserInfo,
                  c.backListRestarted);
        EXPECT_TRUE(handle);
        Wait(0.5);
        EXPECT_FALSE(handle);
        EXPECT_EQ(LangSelectionScene::Instance(), nullptr);
    }
}

// A language under development is not switched to: the child may ask to be told of its release
// (listed once however often) or decline (unlisted again), and the selection returns to the app
// language.
TEST_F(LangSelectionSceneTest, ADevelopmentLanguageOffersANotificationInsteadOfSwitching)
{
    Open();
    for (int round = 0; round < 2; ++round)
    {
        Tap(CellAt("xx"));
        Wait(0.3);
        TapOk();
        ASSERT_TRUE(DialogM::isShown());
        TapDialogButton(1);
        EXPECT_EQ(Notified(), "xx;");
        ASSERT_TRUE(DialogM::isShown());
        TapDialogButton(0);
        Wait(0.5);
        EXPECT_FALSE(DialogM::isShown());
        EXPECT_EQ(Settings::Language(), "en");
        EXPECT_EQ(scene->currentLanguageIdx, 0);
    }
    Tap(CellAt("xx"));
    Wait(0.3);
    TapOk();
    TapDialogButton(0);
    EXPECT_EQ(Notified(), "");
    EXPECT_EQ(Settings::Language(), "en");
    EXPECT_TRUE(handle);
}

// In developer mode a language under development looks and behaves like a released one.
TEST_F(LangSelectionSceneTest, InDeveloperModeADevelopmentLanguageSwitchesLikeAnyOther)
{
    Settings::SetDeveloperMode(true);
    Localization::isEnableDevLang = false;
    Open();
    EXPECT_EQ(scene->flagsDevMode, (std::vector<bool>{false, false, false, false}));
    Tap(CellAt("xx"));
    Wait(0.3);
    TapOk();
    EXPECT_FALSE(DialogM::isShown());
    EXPECT_EQ(Settings::GetInt("IsLanguageConfirmed", 0), 1);
}

// Holding a cell for over 9 s switches to it at once, but only in developer mode.
TEST_F(LangSelectionSceneTest, ANineSecondPressSwitchesAtOnceInEveryMode)
{
    for (bool developer : {false, true})
    {
        SCOPED_TRACE(developer ? "developer" : "child");
        Settings::SetDeveloperMode(developer);
        Settings::SetInt("IsLanguageConfirmed", 0);
        Open();
        const engine::Vec2 cell = CellAt("fr");
        Press(cell);
        Wait(9.3);
        Release(cell);
        Wait(0.5);
        EXPECT_EQ(Settings::GetInt("IsLanguageConfirmed", 0), 1);
        EXPECT_FALSE(static_cast<bool>(handle)) << "the screen closed";
        if (handle) driver.world.DestroyImmediate(*screen);
    }
}

// New flag pictures rebuild the open grid with the selection on the app language.
TEST_F(LangSelectionSceneTest, ArrivingFlagsRebuildTheGrid)
{
    Open();
    const engine::Object* before = scene->flagObjs.front().Get();
    Tap(CellAt("fr"));
    Wait(0.3);
    LangFlagsEvents::flagImagesArrived.Raise();
    Wait(0.1);
    ASSERT_FALSE(scene->flagObjs.empty());
    EXPECT_NE(scene->flagObjs.front().Get(), before);
    EXPECT_EQ(scene->currentLanguageIdx, 0);
    ASSERT_TRUE(scene->imageForSelect);
    EXPECT_EQ(scene->imageForSelect->GetObject().Parent()->Name(), "en");
}

// Two languages are the usual first-run page: their cells grow until the row or the column
// fills the page between the title and the OK button, in either screen shape, stay on it and
// keep their name plates apart.
TEST_F(LangSelectionSceneTest, TwoLanguagesFillThePageBetweenTitleAndOk)
{
    struct Shape
    {
        float width, height;
        float minSpan; // of the screen's longer side that the two cells cover together
    };
    const Shape shapes[] = {{1280.0f, 720.0f, 0.35f}, {720.0f, 1280.0f, 0.6f}};
    using Kind = Language::Availability;
    Localization::InstallLanguages({Language("en-us", "en", "English", "en.png", Kind::Normal),
                                    Language("ru-ru", "ru", "Русский", "ru.png", Kind::Normal)},
                                   false);
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(shape.width)) + "x" +
                     std::to_string(static_cast<int>(shape.height)));
        PelluviaController::ScreenWidth = shape.width;
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = shape.height;
        PelluviaController::padding = shape.height * 0.5f * 0.025f;
        PelluviaController::safeAspect = shape.width / shape.height;
        LangSelectionScene::ResetForTests();
        Open();
        ASSERT_EQ(scene->flagObjs.size(), 2u);
        const engine::Vec3 origin = scene->GetObject().Position();
        const float top = origin.y + scene->titleBottomYPos;
        const float bottom = origin.y + scene->bottomAreaTopYPos;
        float low = 1e9f, high = -1e9f;
        const bool landscape = shape.width > shape.height;
        for (const auto& cell : scene->flagObjs)
        {
            ASSERT_TRUE(cell);
            const auto* box = cell->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            const engine::Vec3 at = cell->Position();
            const engine::Vec3 scale = cell->LossyScale();
            const float halfW = 0.5f * box->size.x * scale.x;
            const float halfH = 0.5f * box->size.y * scale.y;
            EXPECT_LE(at.y + halfH, top + 0.5f);
            EXPECT_GE(at.y - halfH, bottom - 0.5f);
            EXPECT_GE(at.x - halfW, -0.5f * shape.width);
            EXPECT_LE(at.x + halfW, 0.5f * shape.width);
            // Name plates are 1.3 cells wide: cells side by side stand far enough apart.
            for (const auto& other : scene->flagObjs)
            {
                if (other.Get() != cell.Get() && std::fabs(other->Position().y - at.y) < 1.0f)
                {
                    EXPECT_GE(std::fabs(other->Position().x - at.x), 1.3f * 2.0f * halfW);
                }
            }
            low = std::min(low, landscape ? at.x - halfW : at.y - halfH);
            high = std::max(high, landscape ? at.x + halfW : at.y + halfH);
        }
        EXPECT_GE(high - low, shape.minSpan * std::max(shape.width, shape.height));
        engine::World::Current()->Destroy(*screen);
        Wait(0.1);
    }
}

TEST(LangSelectionSceneLayoutTest, TheGridFollowsTheCountAndTheScreenShape)
{
    struct Case
    {
        int n;
        float aspect;
        int columns;
        bool scrolls;
        float spacingY;
    };
    const Case cases[] = {
        {3, 1.78f, 0, false, 0.9f},  {6, 1.78f, 0, false, 0.9f},  {3, 0.5f, 0, false, 0.9f},
        {6, 0.5f, 0, false, 0.6f},   {12, 1.78f, 0, false, 0.4f}, {24, 1.78f, 4, true, 0.54f},
        {9, 0.67f, 0, false, 0.51f}, {16, 0.6f, 3, true, 0.51f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.n) + " at " + std::to_string(c.aspect));
        const LangSelectionScene::GridLayout layout = LangSelectionScene::LayoutFor(c.n, c.aspect);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.areaHeight > 0.0f, c.scrolls);
        EXPECT_FLOAT_EQ(layout.spacing.y, c.spacingY);
    }
}

} // namespace
} // namespace pelluvia
