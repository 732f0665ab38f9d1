#include "ui/widgets/CustomKeyboard.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/LetterZoom.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/TaskUtilsLetters.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include "engine/render/TextSystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// The largest circle inside a key's shape picture, found from its pixels: its centre (u from
// the picture's left, v from its top) and radius, as shares of the picture's side.
struct InnerCircle
{
    float u = 0.5f;
    float v = 0.5f;
    float radius = 0.0f;
};

// Whether the picture is opaque at (u, v), shares of its side from its left and its top.
bool OnPicture(const engine::Sprite& sprite, float u, float v)
{
    const engine::Rect rect = sprite.PixelRect();
    const int x = static_cast<int>(rect.x + u * rect.width);
    const int y = static_cast<int>(rect.YMax() - v * rect.height);
    return u >= 0.0f && v >= 0.0f && u < 1.0f && v < 1.0f && sprite.GetTexture()->GetPixel32(x, y).a >= 128;
}

InnerCircle FindInnerCircle(const engine::Sprite& sprite)
{
    const engine::Texture& texture = *sprite.GetTexture();
    const engine::Rect rect = sprite.PixelRect();
    const int width = static_cast<int>(rect.width);
    const int height = static_cast<int>(rect.height);
    // Rows top down.
    const auto inside = [&](int x, int y)
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               texture.GetPixel32(static_cast<int>(rect.x) + x, static_cast<int>(rect.YMax()) - 1 - y).a >=
                   128;
    };
    std::vector<engine::Vec2> edge;
    for (int y = -1; y <= height; ++y)
        for (int x = -1; x <= width; ++x)
            if (!inside(x, y) &&
                (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1)))
                edge.emplace_back(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    InnerCircle best;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (!inside(x, y)) continue;
            const engine::Vec2 at{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float nearest = std::numeric_limits<float>::max();
            for (const engine::Vec2& e : edge)
                nearest = std::min(nearest, glm::length(e - at));
            if (nearest > best.radius * static_cast<float>(width))
                best = {at.x / static_cast<float>(width), at.y / static_cast<float>(height),
                        nearest / static_cast<float>(width)};
        }
    return best;
}

// A keyboard area of 600 x 300 (the row layout fits its keys into the keyboard's own collider,
// so those keyboards are given one of the area's size) on a 1280 x 720 screen whose main camera shows one
// unit per pixel, centred: world (x, y) is pixel (x + 640, y + 360).
class CustomKeyboardTest : public ::test::TextTestWorld
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        TaskUtilsLetters::Seed(7);
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::padding = 9.0f;
        PelluviaController::safeAspect = 0.5f;
        engine::Object& cameraObject = driver.world.CreateObject("Main Camera");
        cameraObject.SetLocalPosition({0.0f, 0.0f, -500.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographicSize = 360.0f;
        PelluviaController::mainCamera = camera;
        area = &driver.world.CreateObject("keyboardArea");
        area->AddComponent<engine::BoxCollider>().size = {600.0f, 300.0f, 0.0f};
    }
    void TearDown() override { ::test::ResetAppState(); }

    CustomKeyboard& Grid(std::u16string_view verse, bool isFitExactly = false,
                         CustomKeyboard::KeybType type = CustomKeyboard::KeybType::None)
    {
        CustomKeyboard* made = CustomKeyboard::CreateInstance(area, type, verse, true, {0.0f, 0.0f},
                                                              CustomKeyboard::BackSpcPos::Default,
                                                              isFitExactly, {0.0f, 0.0f}, -1);
        EXPECT_NE(made, nullptr);
        return *made;
    }
    static std::u16string Letters(const CustomKeyboard& keyboard)
    {
        std::u16string letters;
        for (engine::Object* key : keyboard.GetButtonsObjs())
            letters += key->GetComponent<ItemAnim>()->text;
        return letters;
    }
    // Distinct y positions of the shown keys, top first.
    static int Rows(const CustomKeyboard& keyboard)
    {
        std::set<float> rows;
        for (engine::Object* key : keyboard.GetButtonsObjs())
            rows.insert(key->LocalPosition().y);
        return static_cast<int>(rows.size());
    }
    void Click(const engine::Object& key, CustomKeyboard& keyboard)
    {
        const engine::Vec3 at = key.Position();
        const engine::Vec2 pixel{at.x + 640.0f, at.y + 360.0f};
        driver.world.GetInput().InjectMouseMove(pixel);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step();
        keyboard.UpdateThis({pixel.x, pixel.y, 0.0f});
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step();
        keyboard.UpdateThis({pixel.x, pixel.y, 0.0f});
    }

    engine::Object* area = nullptr;
};

TEST_F(CustomKeyboardTest, AFewLettersFillAGridOfFifteenWithOneBlankForBackspace)
{
    CustomKeyboard& keyboard = Grid(u"abba, cab!");
    const engine::Vec2 grid = TaskUtilsLetters::GetSimpleOptColRowCount({600.0f, 300.0f}, 15);
    const std::u16string letters = Letters(keyboard);
    ASSERT_EQ(letters.size(), static_cast<std::size_t>(grid.x * grid.y));
    EXPECT_EQ(keyboard.letterColumCount, static_cast<int>(grid.x));
    EXPECT_EQ(keyboard.backspaceLetterCount, 1);
    EXPECT_EQ(letters[static_cast<std::size_t>(keyboard.letterColumCount - 1)], u' ');
    std::u16string rest = letters;
    rest.erase(static_cast<std::size_t>(keyboard.letterColumCount - 1), 1);
    for (char16_t c : std::u16string(u"abc"))
    {
        EXPECT_NE(rest.find(c), std::u16string::npos) << static_cast<char>(c);
    }
    EXPECT_EQ(rest.find_first_not_of(u"abc"), std::u16string::npos);
    const engine::Object* blank =
        keyboard.GetButtonsObjs()[static_cast<std::size_t>(keyboard.letterColumCount - 1)];
    EXPECT_FALSE(blank->GetComponent<engine::SpriteRenderer>()->Enabled());
    EXPECT_FALSE(blank->GetComponent<engine::BoxCollider>()->Enabled());
    ASSERT_NE(keyboard.BackspaceButton(), nullptr);
    EXPECT_NEAR(keyboard.BackspaceButton()->Position().x, blank->Position().x, 1e-3f);
}

TEST_F(CustomKeyboardTest, ThirteenLettersTakeATwoCellBackspace)
{
    CustomKeyboard& keyboard = Grid(u"abcdefghijklm");
    EXPECT_EQ(keyboard.backspaceLetterCount, 2);
    const std::u16string letters = Letters(keyboard);
    const std::size_t columns = static_cast<std::size_t>(keyboard.letterColumCount);
    EXPECT_EQ(letters.substr(columns - 2, 2), u"  ");
    const engine::Vec2 grid = TaskUtilsLetters::GetSimpleOptColRowCount({600.0f, 300.0f}, 15);
    EXPECT_EQ(letters.size(), static_cast<std::size_t>(grid.x * grid.y));
    auto* renderer = keyboard.BackspaceButton()->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(renderer->SpriteName(), "backspace_button");
    // Its upper and lower borders leave room for the mark between them.
    const engine::Vec4 border = renderer->GetSprite()->Border();
    const float borders =
        (border.y + border.w) * renderer->borderScale / renderer->GetSprite()->PixelsPerUnit();
    EXPECT_LT(borders, 0.7f * renderer->size.y);
}

TEST_F(CustomKeyboardTest, AFittedGridKeepsTheLettersInAlphabeticalOrder)
{
    CustomKeyboard& keyboard = Grid(u"dcba", true);
    const std::u16string letters = Letters(keyboard);
    std::u16string withoutBlank = letters;
    withoutBlank.erase(static_cast<std::size_t>(keyboard.letterColumCount - 1), 1);
    EXPECT_EQ(withoutBlank.substr(0, 4), u"abcd");
    EXPECT_EQ(keyboard.strABC, u"abcd");
}

TEST_F(CustomKeyboardTest, AGridWithoutRandomLettersKeepsItsCharactersAsGiven)
{
    const struct Case
    {
        std::u16string_view labels;
        CustomKeyboard::BackSpcPos backSpcPos;
        bool isFitExactly;
        // The keyboard's own collider; zero takes the area's.
        engine::Vec2 box;
    } cases[] = {
        // The parental gate's keypad: a tall area, three keys a row.
        {u"123456789.0<", CustomKeyboard::BackSpcPos::InEnd, true, {300.0f, 400.0f}},
        {u"b a.", CustomKeyboard::BackSpcPos::Default, false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.labels.begin(), c.labels.end()));
        CustomKeyboard* keyboard =
            CustomKeyboard::CreateInstance(area, CustomKeyboard::KeybType::ColoredCircle, c.labels, false,
                                           c.box, c.backSpcPos, c.isFitExactly, {0.0f, 0.0f}, 6);
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(Letters(*keyboard), c.labels);
        const std::vector<engine::Object*> keys = keyboard->GetButtonsObjs();
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            EXPECT_EQ(CustomKeyboard::KeyLetter(*keys[i]), std::u16string(1, c.labels[i]));
            EXPECT_EQ(keys[i]->GetComponent<engine::BoxCollider>()->Enabled(), c.labels[i] != u' ');
            // The white palette shape takes a bright face of the palette colour's hue.
            const engine::Color palette = keys[i]->GetComponent<ItemAnim>()->itemColor;
            const engine::Color key = keys[i]->GetComponent<engine::SpriteRenderer>()->GetColor();
            EXPECT_NE(key, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
            EXPECT_GT(ColorUtils::RelativeLuminance(key), ColorUtils::RelativeLuminance(palette));
        }
        ASSERT_NE(keyboard->BackspaceButton(), nullptr);
        if (c.backSpcPos == CustomKeyboard::BackSpcPos::InEnd)
        {
            // The erase key takes the last label's cell; the others stay, the point among them.
            EXPECT_FALSE(keys.back()->ActiveSelf());
            EXPECT_NEAR(keyboard->BackspaceButton()->Position().x, keys.back()->Position().x, 1e-3f);
            EXPECT_NEAR(keyboard->BackspaceButton()->Position().y, keys.back()->Position().y, 1.0f);
            EXPECT_TRUE(keys[9]->ActiveSelf());
            EXPECT_EQ(keyboard->letterColumCount, 3);
            EXPECT_EQ(Rows(*keyboard), 4);
        }
        driver.world.DestroyImmediate(keyboard->GetObject());
    }
}

TEST_F(CustomKeyboardTest, AVerseWithoutLettersGivesAGridOfA)
{
    engine::LogCapture log;
    CustomKeyboard& keyboard = Grid(u"... !");
    const std::u16string letters = Letters(keyboard);
    EXPECT_FALSE(letters.empty());
    EXPECT_EQ(letters.find_first_not_of(u'A'), std::u16string::npos);
    EXPECT_FALSE(log.Containing("CustomKeyboard.FormatStringforColoredLetters exception:").empty());
}

TEST_F(CustomKeyboardTest, ARepeatedLetterChangesButNeverToTheLastOfThePool)
{
    CustomKeyboard& keyboard = Grid(u"ab");
    keyboard.SetAnimDuration(0.1f);
    engine::Object* repeated = nullptr;
    for (engine::Object* key : keyboard.GetButtonsObjs())
        if (key->GetComponent<ItemAnim>()->text == u"b") repeated = key;
    ASSERT_NE(repeated, nullptr);
    keyboard.SetNewColorLetter(*repeated, repeated->GetComponent<ItemAnim>()->itemId, u"");
    EXPECT_EQ(repeated->GetComponent<ItemAnim>()->text, u"a") << "the pool \"ab\" only ever gives a";
    driver.Steps(10);
    EXPECT_EQ(CustomKeyboard::KeyLetter(*repeated), u"a");
    EXPECT_FALSE(keyboard.isHitW);
}

TEST_F(CustomKeyboardTest, AKeyPressAndReleaseReportTheLetterBeforeItChanges)
{
    CustomKeyboard& keyboard = Grid(u"xyz");
    std::vector<std::u16string> released;
    int downs = 0;
    keyboard.SupscribeOnInputEvents(
        *area, [&downs] { ++downs; }, [] {},
        [&released](const std::u16string& letter, int) { released.push_back(letter); });
    engine::Object* key = keyboard.GetButtonsObjs().front();
    const std::u16string before = CustomKeyboard::KeyLetter(*key);
    Click(*key, keyboard);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(released, std::vector<std::u16string>{before});
    EXPECT_FALSE(LetterZoom::IsActive());
}

// A quick tap presses and releases within one frame: the key still types its letter, and its
// enlarged preview does not stay over the screen.
TEST_F(CustomKeyboardTest, AQuickTapWithinOneFrameTypesAndLeavesNoPreview)
{
    CustomKeyboard& keyboard = Grid(u"xyz");
    std::vector<std::u16string> released;
    keyboard.SupscribeOnInputEvents(
        *area, {}, [] {}, [&released](const std::u16string& letter, int) { released.push_back(letter); });
    engine::Object* key = keyboard.GetButtonsObjs().front();
    const std::u16string before = CustomKeyboard::KeyLetter(*key);
    const engine::Vec3 at = key->Position();
    const engine::Vec2 pixel{at.x + 640.0f, at.y + 360.0f};
    driver.world.GetInput().InjectMouseMove(pixel);
    driver.world.GetInput().InjectMouseButton(0, true);
    driver.world.GetInput().InjectMouseButton(0, false);
    driver.Step();
    EXPECT_EQ(keyboard.UpdateThis({pixel.x, pixel.y, 0.0f}), nullptr) << "no key is left held";
    EXPECT_EQ(released, std::vector<std::u16string>{before});
    EXPECT_FALSE(LetterZoom::IsActive());
}

// The enlarged letter over a held coloured key takes that key's hue: a plain white bubble over
// the keys looked like a key that had lost its colour.
TEST_F(CustomKeyboardTest, TheHeldKeysBubbleTakesItsHue)
{
    CustomKeyboard& keyboard = Grid(u"abcdefgh", false, CustomKeyboard::KeybType::ColoredCircle);
    engine::Object* key = keyboard.GetButtonsObjs().front();
    const engine::Vec3 at = key->Position();
    const engine::Vec2 pixel{at.x + 640.0f, at.y + 360.0f};
    driver.world.GetInput().InjectMouseMove(pixel);
    driver.world.GetInput().InjectMouseButton(0, true);
    driver.Step();
    keyboard.UpdateThis({pixel.x, pixel.y, 0.0f});
    ASSERT_TRUE(LetterZoom::IsActive());
    const engine::Object* bubble = area->FindChild("LetterZoom");
    ASSERT_NE(bubble, nullptr);
    const auto* picture = bubble->GetComponent<PelSprite>();
    ASSERT_NE(picture, nullptr);
    const engine::Color shown = picture->Color();
    const engine::Color hue = key->GetComponent<ItemAnim>()->itemColor;
    EXPECT_GE(ColorUtils::ToHsv(shown).y, 0.3f) << "the bubble is coloured, not white";
    EXPECT_NEAR(ColorUtils::ToHsv(shown).x, ColorUtils::ToHsv(hue).x, 0.05f);
    EXPECT_EQ(shown.a, 1.0f) << "opaque, so the rim behind it shows only at its edge";
}

// The wooden keys' reddish letters read on their near-black rim, whatever the key's size: the
// wood itself is too close to them in lightness.
TEST_F(CustomKeyboardTest, WoodenKeysLettersReadOnTheirRim)
{
    CustomKeyboard& keyboard = Grid(u"NINEVEH", false, CustomKeyboard::KeybType::WoodenSquare);
    ASSERT_FALSE(keyboard.GetButtonsObjs().empty());
    for (engine::Object* key : keyboard.GetButtonsObjs())
    {
        const auto* letter = key->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(letter, nullptr);
        const engine::Color own = ColorUtils::HexToColor("#cb654d");
        EXPECT_NEAR(letter->GetColor().r, own.r, 1e-3f) << "the letters keep their colour";
        EXPECT_NEAR(letter->GetColor().g, own.g, 1e-3f);
        ASSERT_TRUE(letter->settings.outline.enabled);
        EXPECT_GE(ColorUtils::ContrastRatio(letter->GetColor(), letter->settings.outline.color), 4.5f);
        // A rim the letter is read by: a twelfth of the em at least.
        EXPECT_GE(std::abs(letter->settings.outline.distance.x), letter->settings.fontSize / 12.0f);
        EXPECT_EQ(letter->settings.fontStyle, engine::FontStyle::Bold) << "a thin body is lost in its rim";
    }
}

// On a wide, low area (a landscape task's keyboard strip) the grid wraps into rows: one row of
// about twenty keys left each key too small to read. Every key stays inside the area.
TEST_F(CustomKeyboardTest, AWideLowAreaWrapsTheKeysIntoRows)
{
    const struct Case
    {
        engine::Vec2 area;
        std::u16string_view verse;
    } cases[] = {
        {{1000.0f, 200.0f}, u"wd"},
        {{1100.0f, 180.0f}, u"abcdefghijklmnop"},
        {{600.0f, 300.0f}, u"wd"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.area.x);
        area->GetComponent<engine::BoxCollider>()->size = {c.area.x, c.area.y, 0.0f};
        CustomKeyboard& keyboard = Grid(c.verse, false, CustomKeyboard::KeybType::ColoredCircle);
        EXPECT_GE(Rows(keyboard), 2);
        const engine::Object* key = keyboard.GetButtonsObjs().front();
        const float side = key->GetComponent<engine::SpriteRenderer>()->size.x * key->LocalScale().x;
        EXPECT_GE(side, 45.0f) << "a key is big enough to read its letter at once";
        for (engine::Object* k : keyboard.GetButtonsObjs())
            EXPECT_LE(std::abs(k->LocalPosition().x) + side / 2.0f, c.area.x / 2.0f + 1.0f);
        driver.world.DestroyImmediate(keyboard.GetObject());
    }
}

// A coloured key reads as a live key: a saturated face of its hue (a pale wash of it looked greyed
// out on the sea backdrop) and a solid, bold near-black letter that reads on it.
TEST_F(CustomKeyboardTest, ColouredKeysAreVividWithDarkLetters)
{
    CustomKeyboard& keyboard = Grid(u"abcdefgh", false, CustomKeyboard::KeybType::ColoredCircle);
    ASSERT_FALSE(keyboard.GetButtonsObjs().empty());
    for (engine::Object* key : keyboard.GetButtonsObjs())
    {
        const auto* renderer = key->GetComponent<engine::SpriteRenderer>();
        const auto* letter = key->GetComponentInChildren<engine::Text>(true);
        if (!renderer || !renderer->Enabled() || !letter) continue;
        SCOPED_TRACE(engine::Utf::ToUtf8(key->GetComponent<ItemAnim>()->text));
        const engine::Color face = renderer->GetColor();
        EXPECT_GE(ColorUtils::ToHsv(face).y, 0.5f) << "the key face is a strong colour, not a pastel";
        EXPECT_LE(ColorUtils::RelativeLuminance(letter->GetColor()), 0.03f) << "the letter is near-black";
        EXPECT_GE(ColorUtils::ContrastRatio(letter->GetColor(), face), 4.5f);
        // A darker rim of the key's own shape stands behind the face.
        const engine::Object* rim = key->FindChild("keyRim");
        ASSERT_NE(rim, nullptr);
        const auto* rimRenderer = rim->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(rimRenderer, nullptr);
        EXPECT_TRUE(rimRenderer->Enabled());
        EXPECT_EQ(rimRenderer->GetSprite(), renderer->GetSprite());
        ASSERT_NE(rimRenderer->GetSprite(), nullptr);
        EXPECT_GT(rim->LocalPosition().z, 0.0f) << "the rim stands behind the face";
        EXPECT_LT(ColorUtils::RelativeLuminance(rimRenderer->GetColor()),
                  ColorUtils::RelativeLuminance(face));
        EXPECT_GE(ColorUtils::ContrastRatio(rimRenderer->GetColor(), face), 2.0f);
        EXPECT_FALSE(letter->settings.outline.enabled) << "a rim makes a small letter look hollow";
        EXPECT_EQ(letter->settings.fontStyle, engine::FontStyle::Bold) << "a thin stroke reads faint";
    }
}

// Every letter, the widest and the tallest of the alphabet, stays on its key's shape: on the
// triangle within its slopes, on the star within its body, on every shape within the tile.
TEST_F(CustomKeyboardTest, ColouredKeysKeepTheirLettersOnTheirShapes)
{
    std::set<int> shapesSeen;
    std::map<int, InnerCircle> circles;
    // Arabic letters' ink is far lower than a capital's in their em: they grow to stand, on the
    // whole, about as tall as the capitals, still on their shapes.
    const std::u16string_view verses[] = {u"ЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ", u"جلمحسعبنوي"};
    std::array<float, 2> heights{};
    std::array<int, 2> counts{};
    for (std::size_t v = 0; v < 2; ++v)
    {
        const std::u16string_view verse = verses[v];
        // The test font has no Arabic: those letters come from the system's Arabic face, as they
        // do in the app.
        if (verse.front() >= u'\u0600')
            driver.world.GetSystem<engine::TextSystem>()->Library().AddSystemFonts();
        CustomKeyboard& keyboard = Grid(verse, true, CustomKeyboard::KeybType::ColoredCircle);
        for (engine::Object* key : keyboard.GetButtonsObjs())
        {
            const auto* renderer = key->GetComponent<engine::SpriteRenderer>();
            const ItemAnim* anim = key->GetComponent<ItemAnim>();
            IPelText* label = key->GetComponentInChildren<IPelText>(true);
            auto* drawn = key->GetComponentInChildren<engine::Text>(true);
            if (!renderer || !renderer->Enabled() || !anim || !label || !drawn) continue;
            const int shape = 7 - anim->itemScore;
            SCOPED_TRACE(engine::Utf::ToUtf8(anim->text) + " on shape " + std::to_string(shape));
            shapesSeen.insert(shape);
            const auto across = IPelText::InkSpanAcross(*label);
            const auto up = IPelText::InkSpan(*label);
            ASSERT_TRUE(across && up);
            ASSERT_LT(across->first, across->second);
            // The ink as shares of the tile, u from its left and v from its top.
            const engine::Vec2 side = renderer->size;
            const float u0 = 0.5f + across->first / side.x;
            const float u1 = 0.5f + across->second / side.x;
            const float v0 = 0.5f - up->second / side.y;
            const float v1 = 0.5f - up->first / side.y;
            EXPECT_GE(u0, 0.05f);
            EXPECT_LE(u1, 0.95f);
            EXPECT_GE(v0, 0.05f);
            EXPECT_LE(v1, 0.95f);
            // A flat letter (the Arabic seen) fills it across.
            EXPECT_GE(std::max(v1 - v0, u1 - u0), 0.25f) << "the letter still fills its shape";
            heights[v] += v1 - v0;
            ++counts[v];
            if (shape == 2)
            {
                // The triangle's apex at (0.5, 0.07), its base from 0.05 to 0.95 at 0.86.
                EXPECT_LE(v1, 0.86f);
                EXPECT_LE(0.5f - u0, (v0 - 0.07f) / 0.79f * 0.45f);
                EXPECT_LE(u1 - 0.5f, (v0 - 0.07f) / 0.79f * 0.45f);
            }
            if (shape == 3)
            {
                // The star's body under its top point and between its arms and legs.
                EXPECT_GE(u0, 0.25f);
                EXPECT_LE(u1, 0.75f);
                EXPECT_GE(v0, 0.34f);
                EXPECT_LE(v1, 0.82f);
            }
            // The letter stands in the middle of the largest circle inside its shape, its ink
            // box's corners on the shape; on a narrow shape it takes most of the circle.
            ASSERT_NE(renderer->GetSprite(), nullptr);
            auto circle = circles.find(shape);
            if (circle == circles.end())
                circle = circles.emplace(shape, FindInnerCircle(*renderer->GetSprite())).first;
            const InnerCircle& room = circle->second;
            EXPECT_NEAR(0.5f * (u0 + u1), room.u, 0.02f) << "the letter stands in the middle of its shape";
            EXPECT_NEAR(0.5f * (v0 + v1), room.v, 0.02f) << "the letter stands in the middle of its shape";
            const float halfDiagonal = 0.5f * std::hypot(u1 - u0, v1 - v0);
            for (const float cornerU : {u0, u1})
                for (const float cornerV : {v0, v1})
                    EXPECT_TRUE(OnPicture(*renderer->GetSprite(), cornerU, cornerV))
                        << "the letter's corner (" << cornerU << ", " << cornerV << ") stays on its shape";
            if (shape >= 2 && shape <= 4)
            {
                EXPECT_GE(halfDiagonal, 0.7f * room.radius) << "the letter takes most of a narrow shape";
            }
        }
        driver.world.Destroy(keyboard.GetObject());
        driver.Step();
    }
    EXPECT_TRUE(shapesSeen.count(2) && shapesSeen.count(3)) << "the letters met a triangle and a star";
    ASSERT_GT(counts[0] * counts[1], 0);
    EXPECT_GE(heights[1] / static_cast<float>(counts[1]), 0.9f * heights[0] / static_cast<float>(counts[0]))
        << "the Arabic letters stand about as tall as the capitals";
}

TEST_F(CustomKeyboardTest, TheRowLayoutMakesTheTaskLettersKeysAndTheRestLabels)
{
    Localization::availableLangShortCodes = {"en", "zz"};
    Localization::availableLangFullCodes = {"en-us", "zz-zz"};
    Settings::SetLanguage("en");
    ASSERT_EQ(Settings::Language(), "en");
    CustomKeyboard* keyboard = CustomKeyboard::CreateInstanceWithNewLine(
        area, CustomKeyboard::KeybType::None, u"QWE", {600.0f, 300.0f}, CustomKeyboard::BackSpcPos::Default,
        false, {0.0f, 0.0f}, {0.0f, 0.0f}, -1);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(Rows(*keyboard), 3);
    for (engine::Object* key : keyboard->GetButtonsObjs())
    {
        const std::u16string letter = key->GetComponent<ItemAnim>()->text;
        const bool isKey = letter == u"Q" || letter == u"W" || letter == u"E";
        EXPECT_EQ(key->GetComponent<engine::BoxCollider>()->Enabled(), isKey) << static_cast<char>(letter[0]);
    }
}

// A row label is 0.55 x 0.6 of a key, its collider and sprite 0.55 of a key's width: at the
// smallest text a child reads (14 units of em per 720) the labels of a row stand apart. At a fifth
// of a key's width they ran into each other.
TEST_F(CustomKeyboardTest, RowLabelsKeepRoomToReadBesideTheirNeighbours)
{
    Localization::availableLangShortCodes = {"en", "zz"};
    Localization::availableLangFullCodes = {"en-us", "zz-zz"};
    Settings::SetLanguage("en");
    CustomKeyboard* keyboard = CustomKeyboard::CreateInstanceWithNewLine(
        area, CustomKeyboard::KeybType::None, u"QWE", {600.0f, 300.0f}, CustomKeyboard::BackSpcPos::Default,
        false, {0.0f, 0.0f}, {0.0f, 0.0f}, -1);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(CustomKeyboard::labelShare, (engine::Vec2{0.55f, 0.6f}));
    const auto letterOf = [](const engine::Object& key) { return key.GetComponent<ItemAnim>()->text; };
    const auto textOf = [](const engine::Object& key) { return key.GetComponentInChildren<IPelText>(true); };
    const std::vector<engine::Object*> keys = keyboard->GetButtonsObjs();
    const engine::Object* fullKey = keys.front();
    ASSERT_EQ(letterOf(*fullKey), u"Q");
    const engine::Vec2 tile = textOf(*fullKey)->TextContainerSize();
    const float tileCollider = fullKey->GetComponent<engine::BoxCollider>()->size.x;
    const float tileSprite = fullKey->GetComponent<engine::SpriteRenderer>()->size.x;
    int labels = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const engine::Object& key = *keys[i];
        const std::u16string letter = letterOf(key);
        if (letter == u"Q" || letter == u"W" || letter == u"E" || letter == u"\b") continue;
        SCOPED_TRACE(static_cast<char>(letter[0]));
        ++labels;
        const IPelText* text = textOf(key);
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(text->TextContainerSize().x, 0.55f * tile.x, 1e-3f);
        EXPECT_NEAR(text->TextContainerSize().y, 0.6f * tile.y, 1e-3f);
        EXPECT_NEAR(key.GetComponent<engine::BoxCollider>()->size.x, 0.55f * tileCollider, 1e-3f);
        EXPECT_NEAR(key.GetComponent<engine::SpriteRenderer>()->size.x, 0.55f * tileSprite, 1e-3f);
        EXPECT_GE(text->GetFontSize() * text->Object().LossyScale().y,
                  CustomKeyboard::labelMinHeight - 1e-3f);
        // The letters of two neighbouring labels of a row do not run into each other.
        IPelText* next = i + 1 < keys.size() ? textOf(*keys[i + 1]) : nullptr;
        if (next && keys[i + 1]->Position().y == key.Position().y)
        {
            const float halfWidths = 0.5f * (textOf(key)->PreferredWidth() * text->Object().LossyScale().x +
                                             next->PreferredWidth() * next->Object().LossyScale().x);
            EXPECT_GE(keys[i + 1]->Position().x - key.Position().x, halfWidths);
        }
    }
    EXPECT_EQ(labels, 23) << "the 26 letters but Q, W and E";
}

TEST_F(CustomKeyboardTest, ALanguageWithoutRowsGetsThreeRowsOfTheTaskLetters)
{
    Localization::availableLangShortCodes = {"en", "zz"};
    Localization::availableLangFullCodes = {"en-us", "zz-zz"};
    Settings::SetLanguage("zz");
    ASSERT_EQ(Settings::Language(), "zz");
    CustomKeyboard* keyboard = CustomKeyboard::CreateInstanceWithNewLine(
        area, CustomKeyboard::KeybType::None, u"abcdefghi", {600.0f, 300.0f},
        CustomKeyboard::BackSpcPos::Default, false, {0.0f, 0.0f}, {0.0f, 0.0f}, -1);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(Rows(*keyboard), 3);
    EXPECT_EQ(keyboard->GetButtonsObjs().size(), 10u) << "nine letters and the backspace place";
}

TEST_F(CustomKeyboardTest, ThePressScaleIsClamped)
{
    CustomKeyboard& keyboard = Grid(u"ab");
    const struct Case
    {
        float value;
        float scale;
    } cases[] = {{2.0f, 1.4f}, {0.5f, 0.7f}, {1.1f, 1.1f}};
    for (const Case& c : cases)
    {
        keyboard.SetOnClickScaleValue(c.value);
        EXPECT_FLOAT_EQ(keyboard.scaleOnPress, c.scale);
    }
}

TEST_F(CustomKeyboardTest, GridShapes)
{
    const struct Case
    {
        engine::Vec2 area;
        int n;
        bool force;
        engine::Vec2 grid;
    } cases[] = {
        {{100, 100}, 4, false, {2, 2}},
        {{100, 100}, 4, true, {2, 2}},
        {{100, 100}, 6, false, {3, 2}},
        {{100, 100}, 6, true, {3, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(TaskUtilsLetters::GetOptimalColRowCount(c.area, {1, 1}, c.n, false, c.force), c.grid);
    }
    EXPECT_EQ(TaskUtilsLetters::GetSimpleOptColRowCount({200, 100}, 8), (engine::Vec2{6, 2}));
}

} // namespace
} // namespace pelluvia
