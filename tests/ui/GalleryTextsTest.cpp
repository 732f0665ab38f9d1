/*
 * Saves two contact sheets: one with every picture found in the resource folders, one with texts,
 * panels, quads and bubbles. Small helpers create a label, a fitted text on a visible box, or a
 * grid cell holding a picture and its name, and the tests place these by fixed coordinates. Each
 * test opens its shot first, since the widgets need its world, and steps it before saving. The
 * checks cover loading, creation and saving; the look of the pages is left to the viewer.
 */
#include "tests/ui/TextKitReset.h"
#include "tests/support/app/PixelShot.h"

#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/drawing/CellHelper.h"
#include "ui/text/IPelText.h"
#include "ui/dialogs/PanelBase.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/TextMarkup.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

constexpr engine::Color ink{0.15f, 0.15f, 0.15f, 1.0f};

class GalleryTextsTest : public ::test::TextKitReset
{
};

// Gives the test a public way to call the inherited CreatePrefab, so a panel can be shown without
// a real dialogue class.
class ShownPanel final : public PanelBase
{
public:
    void Park(float height) { CreatePrefab(height); }
};

// The position is local to the parent, or to the scene when the parent is null. The alignment
// number is handed on unchanged; the script samples pass 3 in place of the default 4.
IPelText& Label(engine::Object* parent, engine::Vec3 at, engine::Vec2 box, float size,
                std::u16string_view text, int alignment = 4)
{
    IPelText* made = UTextCreate::CreateUiTextGO(parent, "Label", true);
    made->SetTextContainerSize(box);
    made->FontSize(size);
    made->SetColor(ink);
    made->SetAlignment(alignment);
    made->SetText(text);
    made->Object().SetLocalPosition(at);
    return *made;
}

// The font size is given as a range, largest first, and the text has to find its size within it. A
// tinted frame of exactly the box's size is drawn as well, so text that runs over shows past its
// edge.
IPelText& Fitted(engine::Vec3 at, engine::Vec2 box, float max, float min, std::u16string_view text)
{
    PelSprite* frame =
        PelSprite::CreateSpriteFromTexture("Box", nullptr, box, "", false, false, engine::Vec4(0.0f), false,
                                           engine::Anchor::MiddleCenter, false);
    frame->SetColor({0.85f, 0.9f, 1.0f, 1.0f});
    // One unit further from the camera than the text, so the frame stays behind it.
    frame->GetObject().SetLocalPosition({at.x, at.y, at.z + 1.0f});
    IPelText* made = UTextCreate::CreateUiTextGO(nullptr, "Fitted", true);
    made->SetTextContainerSize(box);
    made->FontSize(max, min);
    made->SetColor(ink);
    made->SetText(text);
    made->Object().SetLocalPosition(at);
    return *made;
}

// A picture scaled into a cell of the grid, with its name below.
constexpr int columns = 27;
// Rows of 74 pixels from y = 620 down to the lower edge of a page 1,300 pixels high.
constexpr int cellsPerPage = columns * 17;

// Puts one picture into the grid slot given by index, counted from 0 along the rows. The caller
// must keep the index below cellsPerPage, 27 * 17 = 459, because nothing here stops a cell from
// landing below the page.
void Cell(::test::PixelShot& shot, int index, std::shared_ptr<engine::Sprite> picture,
          const std::string& name)
{
    constexpr float step = 66.0f;
    // Column 0 stands at -858 and column 26 at 858, so the grid is centred on the page.
    const float x = -858.0f + step * static_cast<float>(index % columns);
    // Integer division gives the row. Index 458 falls in row 16 at y = -564 with its name at -598;
    // a row 17 would have its names at -672, below the page edge at -650.
    const float y = 620.0f - 74.0f * static_cast<float>(index / columns);
    // A grey backdrop, so that the white pictures meant to be tinted show too.
    PelSprite* backdrop =
        PelSprite::CreateSpriteFromTexture("Backdrop", nullptr, {58.0f, 58.0f}, "", false, false,
                                           engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false);
    backdrop->SetColor({0.72f, 0.74f, 0.78f, 1.0f});
    backdrop->GetObject().SetLocalPosition({x, y, 1.0f});
    engine::Object& object = shot.World().CreateObject(name);
    object.SetLocalPosition({x, y, 0.0f});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    const engine::Rect rect = picture->PixelRect();
    // The longer side becomes 52 units and the proportions are kept: 200 x 100 gives a factor of
    // 0.26 and a size of 52 x 26. Small pictures are enlarged in the same way. The 1.0f keeps an
    // empty rectangle from causing a division by zero.
    const float fit = 52.0f / std::max({rect.width, rect.height, 1.0f});
    renderer.drawMode = engine::SpriteDrawMode::Sliced;
    // A new sprite over the same texture carries the scaled border, and the caller's sprite stays
    // as it was. The border has to shrink with the picture: two unscaled borders of 30 would
    // already be wider than the 52 units available.
    renderer.SetSprite(std::make_shared<engine::Sprite>(picture->GetTexture(), rect, engine::Vec2(0.5f), 1.0f,
                                                        picture->Border() * fit));
    renderer.size = {rect.width * fit, rect.height * fit};
    IPelText& label = Label(nullptr, {x, y - 34.0f, -1.0f}, {64.0f, 12.0f}, 9.0f, engine::Utf::ToUtf16(name));
    // The name may overflow its box at first and is then cut to 64 units, just under the column
    // step of 66, so neighbouring names do not run into each other. The text must be set before it
    // can be cut.
    label.SetHorizontalOverflow(1);
    TextMarkup::TruncateText(label, 64.0f);
}

// Every texture and collection sprite of the app's resources in a grid, on a page of its own.
TEST_F(GalleryTextsTest, EveryPictureOfTheResources)
{
    ::test::PixelShot shot;
    if (!shot.Open(1800, 1300)) GTEST_SKIP() << shot.SkipReason();
    // A contact sheet rather than an app screen: one scene unit per pixel, however large.
    shot.Camera().orthographicSize = 650.0f;

    // Runs on through both loops, so the collection sprites follow the last texture without a gap.
    int index = 0;
    // The folder the shot loads from, so the listing and the loading agree from any working folder.
    const std::filesystem::path root = shot.World().GetOrAddSystem<engine::Resources>().Root();
    std::vector<std::filesystem::path> textures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Textures"))
        if (entry.path().extension() == ".png") textures.push_back(entry.path());
    // Directory iteration has no guaranteed order; sorting keeps each picture in the same cell
    // from run to run while the files stay the same.
    std::sort(textures.begin(), textures.end());
    for (const auto& path : textures)
    {
        // The loader is given a path below the root without its extension: Textures/a/b.png under
        // the root becomes Textures/a/b. The cell's label shows only the last part, b.
        const std::string relative = std::filesystem::relative(path, root).replace_extension().string();
        const auto texture = shot.LoadTexture(relative);
        ASSERT_NE(texture, nullptr) << relative;
        Cell(shot, index++, engine::Sprite::Create(texture), path.stem().string());
    }
    std::vector<std::filesystem::path> collections;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Collections"))
        if (entry.path().extension() == ".json") collections.push_back(entry.path());
    std::sort(collections.begin(), collections.end());
    for (const auto& path : collections)
    {
        // Collections are loaded by bare file name, so unlike the textures they are listed from
        // one folder without its subfolders.
        const auto collection = shot.LoadCollection(path.stem().string());
        ASSERT_NE(collection, nullptr) << path;
        for (int i = 0; i < collection->Count(); ++i)
            Cell(shot, index++, collection->Get(i), collection->Get(i)->name);
    }
    // More would run past the page's lower edge: the grid then needs a second page.
    EXPECT_LE(index, cellsPerPage);

    // The check on the count does not end the test, so an overfull page is still saved and can be
    // looked at.
    shot.Steps(3);
    EXPECT_FALSE(shot.Save("gallery-pictures").empty());
}

// The text objects in several scripts and sizes, fitted and hyphenated texts, a framed panel, a
// cell stack and speech bubbles, at the app's camera.
TEST_F(GalleryTextsTest, TextsPanelsAndBubbles)
{
    ::test::PixelShot shot;
    // The page is 640 pixels high, so the camera shows 320 units above and below its centre. Moved
    // down by 375 from y = 0, it would cover -55 to -695, which takes in all the widgets.
    if (!shot.Open(1800, 640)) GTEST_SKIP() << shot.SkipReason();
    // A contact sheet rather than an app screen: one scene unit per pixel, however large.
    shot.Camera().orthographicSize = 320.0f;
    // The widgets stand between y = -90 and y = -660.
    shot.Camera().GetObject().SetLocalPosition(shot.Camera().GetObject().LocalPosition() +
                                               engine::Vec3(0.0f, -375.0f, 0.0f));
    PelluviaController::padding = 10.0f;

    // Scripts and sizes, each on one line.
    const struct
    {
        // The non-Latin samples are written as escapes, so they do not depend on the encoding the
        // compiler assumes for the source.
        std::u16string text;
        std::string language;
        float size;
    } lines[] = {
        {u"Let there be light (Quicksand 45)", "en", 45.0f},
        {u"In the beginning God created the heavens - 30", "en", 30.0f},
        {u"\u0414\u0430 \u0431\u0443\u0434\u0435\u0442 \u0441\u0432\u0435\u0442 - 36", "ru", 36.0f},
        {u"\u0644\u064a\u0643\u0646 \u0646\u0648\u0631 - 36", "ar", 36.0f},
        {u"\u092a\u094d\u0930\u0915\u093e\u0936 \u0939\u094b - 36", "hi", 36.0f},
        {u"\u8981\u6709\u5149 - 36", "zh", 36.0f},
        {u"small text at size 20, \u00e9\u00e0\u00fc\u00f1\u00df", "en", 20.0f},
    };
    float y = -140.0f;
    for (const auto& line : lines)
    {
        IPelText& shown = Label(nullptr, {-520.0f, y, -1.0f}, {720.0f, line.size * 1.3f}, line.size,
                                TextUtils::PreprocessText(line.text, line.language), 3);
        shown.SetHorizontalOverflow(1);
        // The step follows the size of the line just placed: after the first, of size 45, y goes
        // from -140 to -200.75. The last line ends up near -435.7, above the fitted boxes, which
        // begin at -470.
        y -= line.size * 1.35f;
    }

    // Fitting, soft hyphens, content mark-up and colour tags.
    Fitted({-700.0f, -530.0f, -1.0f}, {300.0f, 120.0f}, 60.0f, 10.0f,
           u"A longer verse fitted into its box by the largest size that fits");
    // U+00AD is a soft hyphen, a place where a word may be broken. An escape takes exactly four
    // hex digits, so the last one is followed by the plain letters "ated".
    Fitted({-360.0f, -530.0f, -1.0f}, {240.0f, 120.0f}, 60.0f, 10.0f,
           u"Unbe\u00adlievable\u00adness hyphen\u00adated");
    Fitted({-700.0f, -612.0f, -1.0f}, {300.0f, 60.0f}, 40.0f, 10.0f,
           u"Size \uE001passage\uE000 and <color=#d03030>colour</color>");
    // The four words are joined by U+200A, the hair space, with no ordinary space between them, so
    // any line break has to come at one of those.
    Fitted({-360.0f, -612.0f, -1.0f}, {240.0f, 60.0f}, 40.0f, 10.0f,
           u"Hair\u200Aspace\u200Aword\u200Abreaks");

    // A framed panel slid half in, and a cell stack of three pictures.
    PelluviaController::ScreenWidth = 160.0f;
    // ScreenWidth is lowered to 160 before the panel is created and keeps that value for the rest
    // of this test.
    engine::Object& panelPlace = shot.World().CreateObject("PanelPlace");
    panelPlace.SetLocalPosition({-330.0f, -470.0f, 0.0f});
    engine::Object* panel = PanelBase::CreateGO("Panel", &panelPlace, 100.0f);
    ASSERT_NE(panel, nullptr);
    panel->AddComponent<ShownPanel>().Park(100.0f);
    // Placed relative to the panel's parent: -330 + 280 puts it at x = -50, to the right of the
    // panel.
    Label(&panelPlace, {280.0f, 0.0f, -30.0f}, {200.0f, 30.0f}, 24.0f, u"framed panel");

    PelSprite* cellFrame = PelSprite::CreateSpriteFromCollection("CellFrame", nullptr, {90.0f, 200.0f},
                                                                 "FrameCollection", "texture_stroke");
    cellFrame->GetObject().SetLocalPosition({20.0f, -300.0f, 0.0f});
    auto& cell = cellFrame->GetObject().AddComponent<CellHelper>();
    // The cell gets its size before the pictures are added.
    cell.SetCellSize({90.0f, 200.0f});
    const char* stacked[] = {"icon-star-gold", "icon-lock", "score-diamond"};
    // Matched with the names above by index. The heights add up to 160, which fits the cell's 200.
    const float heights[] = {70.0f, 50.0f, 40.0f};
    for (int i = 0; i < 3; ++i)
        cell.AddNewSpr(PelSprite::CreateSpriteFromCollection(stacked[i], nullptr, {heights[i], heights[i]},
                                                             "Icon1Collection", stacked[i])
                           ->GetObject());
    Label(nullptr, {20.0f, -420.0f, -1.0f}, {120.0f, 24.0f}, 20.0f, u"cell stack");

    // Textured quads: a picture with rounded corners and a texture tiled twice across.
    PelSprite* rounded = PelSprite::CreateSpriteFromTexture(
        "Rounded", nullptr, {120.0f, 80.0f}, "Textures/splash", false, false, engine::Vec4(0.0f), 0.3f,
        engine::Anchor::MiddleCenter, false);
    ASSERT_NE(rounded, nullptr);
    rounded->GetObject().SetLocalPosition({-110.0f, -578.0f, 0.0f});
    Label(nullptr, {-110.0f, -632.0f, -1.0f}, {140.0f, 20.0f}, 18.0f, u"rounded quad");
    PelSprite* tiled = PelSprite::CreateSpriteFromTexture(
        "Tiled", nullptr, {120.0f, 80.0f}, "Textures/regularTextures_StarAndDiamond", false, false,
        engine::Vec4(0.0f), 0.0f, engine::Anchor::MiddleCenter, false);
    ASSERT_NE(tiled, nullptr);
    // The quad's own texture is read back and set again with two repeats across. On 120 x 80 a
    // square tile is 60 wide, so 80 / 60 = 1.33 repeats fit in the height, as the label says.
    tiled->SetTilingTexture(tiled->QuadRenderer()->material->mainTexture, 2.0f);
    tiled->GetObject().SetLocalPosition({50.0f, -578.0f, 0.0f});
    Label(nullptr, {50.0f, -632.0f, -1.0f}, {140.0f, 20.0f}, 18.0f, u"tiled 2 x 1.33");

    // Bubbles: a title with a tail, a title with its reference, a title with an answer and an
    // answer column.
    const engine::Vec4 padding{24.0f, 20.0f, 24.0f, 20.0f};
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // Each bubble gets a parent object of its own, and the page position is set on that parent.
    engine::Object& bubbles = shot.World().CreateObject("Bubbles");
    bubbles.SetLocalPosition({380.0f, -170.0f, 0.0f});
    BubbleUI_Script* title =
        BubbleUI_Script::Create(u"Who built the ark for his family and the animals?", {420.0f, 140.0f},
                                "Title", &bubbles, 0.0f, true, 20.0f, 120.0f, padding, "", white, ink);
    ASSERT_NE(title, nullptr);
    engine::Object& second = shot.World().CreateObject("Second");
    second.SetLocalPosition({380.0f, -410.0f, 0.0f});
    // The reference is simply the bracketed end of the text; the last argument gives a colour as a
    // hex string.
    BubbleUI_Script::Create(u"Noah built the ark [Genesis 6:14]", {420.0f, 150.0f}, "Reference", &second,
                            0.0f, false, 80.0f, 140.0f, padding, "", white, ink, BubbleUI_Script::transparent,
                            false, BubbleUI_Script::upperCenterAnchor, "#3060c0");
    engine::Object& third = shot.World().CreateObject("Third");
    third.SetLocalPosition({380.0f, -575.0f, 0.0f});
    BubbleUI_Script* answer = BubbleUI_Script::Create(u"", {420.0f, 130.0f}, "Answer", &third, 0.0f, true,
                                                      0.0f, 0.0f, padding, "", white, ink);
    // Created with an empty text and filled here with question and answer, so this bubble shows
    // the update path rather than the creation path.
    answer->BubbleAllUpdate(u"What did God make first?", u"Light", {420.0f, 130.0f});
    engine::Object& column = shot.World().CreateObject("Column");
    column.SetLocalPosition({760.0f, -330.0f, 0.0f});
    BubbleUI_Script* answers =
        BubbleUI_Script::Create(u"Answers", {220.0f, 420.0f}, "Answers", &column, 0.0f, true, 0.0f, 0.0f,
                                padding, "", {1.0f, 0.95f, 0.8f, 1.0f}, ink);
    // The heading was given at creation; the three answers arrive through this later call, with
    // the same size passed again.
    answers->BubbleAnswersUpdate({u"Noah", u"Moses", u"Abraham and Sarah"}, {220.0f, 420.0f});

    shot.Steps(3);
    EXPECT_FALSE(shot.Save("gallery").empty());
}

} // namespace
} // namespace pelluvia
