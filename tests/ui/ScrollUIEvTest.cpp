#include "ui/scrolling/ScrollUIEv.h"

#include "tests/ui/PointerFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia
{
namespace
{

// An item of a scroll view tapped with the real pointer: a plain click is relayed, a press that
// drags (a scroll) is not.
class ScrollUIEvTest : public test::PointerFixture
{
protected:
    void SetUp() override
    {
        test::PointerFixture::SetUp();
        item = &driver.world.CreateObject("item");
        item->AddComponent<engine::BoxCollider2D>().size = {200.0f, 200.0f};
        relay = &item->AddComponent<ScrollUIEv>();
        ScrollUIEv::OnClickScroll.Subscribe(*owner,
                                            [this](engine::Object& clicked) { clicks.push_back(&clicked); });
    }

    engine::Object* item = nullptr;
    ScrollUIEv* relay = nullptr;
    std::vector<engine::Object*> clicks;
};

TEST_F(ScrollUIEvTest, APlainClickIsRelayedAndADragIsNot)
{
    const struct Case
    {
        const char* what;
        float moved; // world units = pixels
        bool relayed;
    } cases[] = {
        {"a tap", 0.0f, true}, {"a wobble under the threshold", 6.0f, true}, {"a drag", 40.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        clicks.clear();
        Press({0.0f, 0.0f});
        EXPECT_FALSE(relay->bDrag) << "a press starts clean";
        MoveTo({0.0f, c.moved});
        Release({0.0f, c.moved});
        EXPECT_EQ(relay->bDrag, !c.relayed);
        EXPECT_EQ(clicks, c.relayed ? std::vector<engine::Object*>{item} : std::vector<engine::Object*>{});
    }
    // A drag's mark lasts only until the next press.
    clicks.clear();
    Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks, std::vector<engine::Object*>{item});
}

} // namespace
} // namespace pelluvia
