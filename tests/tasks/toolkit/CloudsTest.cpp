/*
 * Checks how the task toolkit builds cloud items and the rotating letter tile, by creating them in
 * a screen world and inspecting the resulting object tree. A CloudItem keeps neither text nor
 * selection itself; both live on the ItemAnim of the same object. The cloud tests pass parallel
 * lists of texts and pictures to TaskUtils::CreateCloudsObjs, then look up children by name to see
 * which text was chosen, where it was put and how the picture was sized. Flat and perspective
 * clouds come from the same call and differ in its last two arguments.
 */
#include "tasks/toolkit/CloudItem.h"

#include "app/ColorUtils.h"
#include "tasks/toolkit/TaskUtils.h"

#include "tests/ui/ScreenWorldTest.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

class CloudsTest : public ScreenWorldTest
{
protected:
    // A plain one-colour texture is enough here, because the layout checks depend on the width and
    // height and not on what is drawn.
    static std::shared_ptr<engine::Texture> Picture(int w, int h)
    {
        return engine::Texture::Solid(w, h, {0.2f, 0.6f, 0.9f, 1.0f});
    }
};

TEST_F(CloudsTest, CloudItemKeepsSelectionAndTextOnItsItemAnim)
{
    // Without an ItemAnim on the object there is nowhere to store the text, so SetText drops it
    // and Text() reads back empty instead of failing.
    engine::Object& bare = World().CreateObject("bare");
    CloudItem& lonely = bare.AddComponent<CloudItem>();
    lonely.SetText("lost");
    EXPECT_EQ(lonely.Text(), "") << "no ItemAnim, no text";

    engine::Object& cloud = World().CreateObject("cloud");
    ItemAnim& anim = cloud.AddComponent<ItemAnim>();
    CloudItem& item = cloud.AddComponent<CloudItem>();
    // The text goes in as a narrow string and is held on the ItemAnim as UTF-16, hence the u""
    // literal in the comparison.
    item.SetText("Noah");
    EXPECT_EQ(anim.text, u"Noah");
    // The flag is set on the ItemAnim and read through the item, then cleared through the item and
    // read on both. This proves there is one shared flag and no copy that could drift.
    anim.isSelected = true;
    EXPECT_TRUE(item.IsSelected());
    item.EffectOnSelect(false);
    EXPECT_FALSE(anim.isSelected);
    EXPECT_FALSE(item.IsSelected());
}

TEST_F(CloudsTest, FlatCloudsShowShortTextsAndPutATextWithoutPictureIntoThePictureBox)
{
    engine::Object& carousel = World().CreateObject("carousel");
    // The lists are parallel: entry k of each describes cloud k. Entry 1 has an empty short text
    // and a null picture, so one cloud exercises both fallbacks while entry 0 takes the normal
    // path.
    const std::vector<std::string> shortTexts = {"Ark", ""};
    const std::vector<std::string> cloudsText = {"The ark", "The dove"};
    const std::vector<std::shared_ptr<engine::Texture>> textures = {Picture(40, 20), nullptr};
    const std::vector<PelItemBase*> items =
        TaskUtils::CreateCloudsObjs(carousel, shortTexts, cloudsText, textures, 0.5f, -3.0f);
    // Asserted rather than expected, since the loop below indexes items by k and would read past
    // the end of a shorter list.
    ASSERT_EQ(items.size(), 2u);
    for (int k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        engine::Object& cloud = items[k]->GetObject();
        EXPECT_EQ(cloud.Name(), "Cloud_" + std::to_string(k));
        EXPECT_EQ(cloud.Parent(), &carousel);
        EXPECT_EQ(cloud.LocalPosition().z, -3.0f);
        EXPECT_EQ(items[k]->itemId, k);
        EXPECT_FALSE(cloud.FindChild("textBox")->GetComponent<engine::BoxCollider>()->Enabled());
        // The 0.5 passed to the call arrives as the alpha of an otherwise white sprite, and the -3
        // as the local z checked above.
        EXPECT_EQ(cloud.GetComponent<engine::SlicedSprite>()->color, engine::Color(1, 1, 1, 0.5f));
    }
    EXPECT_EQ(items[0]->Text(), "Ark");
    EXPECT_EQ(items[1]->Text(), "The dove") << "an empty short text falls back to the long one";
    EXPECT_NE(items[0]->GetObject().FindChild("textBox")->FindChild("TextMesh"), nullptr);
    // With no picture to show, the text mesh sits under imageBox instead of textBox. The pointer
    // is asserted first because the next check dereferences it.
    engine::Object* moved = items[1]->GetObject().FindChild("imageBox")->FindChild("TextMesh");
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->GetComponent<IPelText>()->CanvasOverrideSorting());
    // The finished clouds are named Cloud_0 and Cloud_1, so a root named exactly "Cloud" can only
    // be the template. It may still be listed among the roots while its destruction is pending,
    // which is why the flag is checked and not its absence.
    for (const auto& root : World().Roots())
    {
        if (root->Name() == "Cloud")
        {
            EXPECT_TRUE(root->IsBeingDestroyed()) << "the template does not stay";
        }
    }
}

TEST_F(CloudsTest, PerspectiveCloudsHideTheirTextAndKeepThePicturesProportions)
{
    engine::Object& carousel = World().CreateObject("carousel");
    // The last two arguments switch to the perspective form and give an item height of 100, from
    // which the picture size below is derived.
    const std::vector<PelItemBase*> items = TaskUtils::CreateCloudsObjs(
        carousel, {"a"}, {"Abraham"}, {Picture(60, 30)}, 1.0f, 0.0f, true, 100.0f);
    ASSERT_EQ(items.size(), 1u);
    engine::Object& cloud = items[0]->GetObject();
    EXPECT_EQ(cloud.Name(), "CloudPersp_0");
    // The long text is kept although a short one was given. It is hidden by an alpha of 0 on the
    // text mesh, so it can still be read from the item.
    EXPECT_EQ(items[0]->Text(), "Abraham");
    const IPelText* text = cloud.FindChild("textBox")->FindChild("TextMesh")->GetComponent<IPelText>();
    EXPECT_EQ(text->Color().a, 0.0f);
    engine::Object* image = cloud.FindChild("image");
    ASSERT_NE(image, nullptr);
    // A wide picture keeps its proportions and about the area of the item height's square (at
    // most 1.4 times as wide), standing on the cloud's point.
    EXPECT_EQ(image->GetComponent<engine::SlicedSprite>()->dimensions, engine::Vec2(140, 70));
    // For the 60 x 30 picture the aspect is 2. Equal area to 100 x 100 would need a width of about
    // 141.4, which the limit of 1.4 x 100 cuts to 140, and 140 / 2 gives 70. The y of 35 is half
    // that height, so the lower edge rests on the cloud's origin.
    EXPECT_EQ(image->LocalPosition(), engine::Vec3(0, 35, -1));
}

TEST_F(CloudsTest, RotatingLetterTileHasAFrontAndABackLetterBehindTheScene)
{
    engine::Object* tile = TaskUtils::CreateRotatingLetterPrefab();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Name(), "prefLetter1");
    EXPECT_EQ(tile->LocalPosition(), engine::Vec3(0, 0, 720));
    // The back letter's sprite is a child of the front one, not its sibling, so moving or turning
    // letterSprW carries both faces along. Code that looks for letterSprC directly under the tile
    // would not find it.
    engine::Object* front = tile->FindChild("letterSprW");
    ASSERT_NE(front, nullptr);
    const IPelText* letter = front->FindChild("letterMesh")->GetComponent<IPelText>();
    EXPECT_EQ(letter->GetFontSize(), 45.0f);
    EXPECT_EQ(letter->Color(), ColorUtils::HexToColor("#6E3000FF", "test"));
    engine::Object* back = front->FindChild("letterSprC");
    ASSERT_NE(back, nullptr);
    const IPelText* backLetter = back->FindChild("letterMeshC")->GetComponent<IPelText>();
    EXPECT_EQ(backLetter->Color(), ColorUtils::HexToColor("#381A00FF", "test"));
}

} // namespace
} // namespace pelluvia::test
