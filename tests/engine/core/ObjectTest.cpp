/*
 * Exercises the object tree: transforms, parent links, lookups, sibling order, cloning and
 * component search. Each test builds a small tree in a fresh world, as gtest makes a new fixture
 * for every test. Vectors are compared within a tolerance, since rotation leaves rounding errors.
 * A path lookup from an object still sees inactive descendants, while the world's Find skips them.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

namespace
{

using engine::Object;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ObjectTest : public ::testing::Test
{
protected:
    test::FrameDriver driver;
};

TEST_F(ObjectTest, WorldTransformComposesParentRotationAndScale)
{
    Object& parent = driver.world.CreateObject("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    parent.SetLocalScale({2, 2, 1});
    Object& child = driver.world.CreateObject("child", &parent);
    child.SetLocalPosition({1, 0, 0});

    // The child's offset is scaled, then turned, then moved: (1,0,0) becomes (2,0,0), the 90
    // degree turn about z makes it (0,2,0), and adding the parent's position gives (10,2,0).
    ExpectNear(child.Position(), {10, 2, 0});
    ExpectNear(child.LossyScale(), {2, 2, 1});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {1, 0, 0});

    child.SetPosition({10, 0, 5});
    // Going back, (10,0,5) less the parent's (10,0,0) is (0,0,5); the turn about z leaves that
    // alone and the z scale is 1.
    ExpectNear(child.LocalPosition(), {0, 0, 5});
}

TEST_F(ObjectTest, FlippingAboutXShowsTheBack)
{
    Object& tile = driver.world.CreateObject("tile");
    tile.SetLocalEulerAngles({180, 0, 0});
    ExpectNear(tile.Forward(), {0, 0, -1});
    ExpectNear(tile.Up(), {0, -1, 0});
}

TEST_F(ObjectTest, EulerAnglesRoundTrip)
{
    const Vec3 cases[] = {{0, 0, 0},    {30, 0, 0},  {0, 45, 0},    {0, 0, 24},
                          {10, 20, 30}, {0, 0, 270}, {80, 120, 200}};
    for (const Vec3& angles : cases)
    {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        const engine::Quat q = engine::QuatFromEuler(angles);
        const engine::Quat back = engine::QuatFromEuler(engine::EulerFromQuat(q));
        // Several angle triples can describe one rotation, so rotations are compared, not angles.
        // A quaternion and its negative are the same rotation too, hence the absolute value: a dot
        // product of 1 or -1 means equal.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f);
    }
}

TEST_F(ObjectTest, SetParentKeepsWorldOrLocalPlacement)
{
    Object& a = driver.world.CreateObject("a");
    a.SetLocalPosition({5, 5, 0});
    a.SetLocalScale({2, 2, 2});
    Object& b = driver.world.CreateObject("b");
    b.SetLocalPosition({1, 1, 0});

    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 1, 0});
    // Keeping the world placement means solving for local values: (1 - 5) / 2 = -2 on x and y, and
    // a local scale of 0.5 that cancels the parent's 2.
    ExpectNear(b.LocalPosition(), {-2, -2, 0});
    ExpectNear(b.LossyScale(), {1, 1, 1});

    // Passing false keeps the local values instead, so the -2 offsets become the world position
    // once the parent is gone.
    b.SetParent(nullptr, false);
    ExpectNear(b.Position(), {-2, -2, 0});
    EXPECT_EQ(driver.world.Roots().size(), 2u);
}

TEST_F(ObjectTest, SetParentRefusesCycles)
{
    Object& a = driver.world.CreateObject("a");
    Object& b = driver.world.CreateObject("b", &a);
    // b is already below a, so this link would close a loop. The refusal has to leave both parent
    // links as they were.
    EXPECT_FALSE(a.SetParent(&b));
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST_F(ObjectTest, FindsByNamePathAndTag)
{
    Object& root = driver.world.CreateObject("Root");
    Object& frame = driver.world.CreateObject("Frame", &root);
    Object& status = driver.world.CreateObject("Status", &frame);
    Object& arrow = driver.world.CreateObject("arrow_down", &status);
    arrow.SetTag("Arrow");

    EXPECT_EQ(root.FindChild("Frame"), &frame);
    EXPECT_EQ(root.FindChild("Status"), nullptr) << "FindChild looks at direct children only";
    EXPECT_EQ(root.Find("Frame/Status/arrow_down"), &arrow);
    EXPECT_EQ(root.Find("Frame/Missing/arrow_down"), nullptr);
    EXPECT_EQ(root.FindDeep("arrow_down"), &arrow);
    EXPECT_EQ(driver.world.Find("Root/Frame/Status"), &status);
    EXPECT_EQ(driver.world.Find("Status"), &status);
    EXPECT_EQ(driver.world.FindWithTag("Arrow"), &arrow);

    // Status itself stays switched on; the world's Find misses it because an ancestor is inactive.
    frame.SetActive(false);
    EXPECT_EQ(driver.world.Find("Status"), nullptr) << "global find sees active objects only";
    EXPECT_EQ(root.Find("Frame/Status"), &status);
}

TEST_F(ObjectTest, SiblingOrderCanBeChanged)
{
    Object& parent = driver.world.CreateObject("p");
    Object& a = driver.world.CreateObject("a", &parent);
    Object& b = driver.world.CreateObject("b", &parent);
    Object& c = driver.world.CreateObject("c", &parent);
    // From a, b, c the first move gives c, a, b and the second gives c, b, a.
    c.SetAsFirstSibling();
    a.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(parent.GetChild(1), &b);
    EXPECT_EQ(parent.GetChild(2), &a);
    EXPECT_EQ(a.SiblingIndex(), 2u);
}

// A clonable component whose fields show what a clone carries over: value is plain data, and
// awakeCount tells whether Awake ran again on the copy.
struct Tint final : engine::Cloneable<Tint>
{
    int value = 0;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
};

// A plain abstract class with no tie to Component, so a search by this type has to find the
// component through its second base class.
struct Interface
{
    virtual ~Interface() = default;
    virtual int Answer() const = 0;
};

struct Implementation final : engine::Component, Interface
{
    int Answer() const override { return 42; }
};

TEST_F(ObjectTest, InstantiateDeepCopiesTreeAndCloneableComponents)
{
    Object& source = driver.world.CreateObject("Bubble");
    source.SetLocalPosition({1, 2, 3});
    source.SetLayer(5);
    source.AddComponent<Tint>().value = 7;
    source.AddComponent<Implementation>(); // not cloneable: left out
    Object& label = driver.world.CreateObject("Label", &source);
    label.SetActive(false);
    label.AddComponent<Tint>().value = 9;

    Object& holder = driver.world.CreateObject("Holder");
    Object& copy = driver.world.Instantiate(source, &holder);
    EXPECT_EQ(copy.Name(), "Bubble");
    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_EQ(copy.Layer(), 5);
    ExpectNear(copy.LocalPosition(), {1, 2, 3});
    ASSERT_NE(copy.GetComponent<Tint>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Tint>()->value, 7);
    EXPECT_EQ(copy.GetComponent<Tint>()->awakeCount, 2) << "copied count plus the clone's own Awake";
    EXPECT_EQ(copy.GetComponent<Implementation>(), nullptr);
    Object* copiedLabel = copy.FindChild("Label");
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_FALSE(copiedLabel->ActiveSelf());
    EXPECT_EQ(copiedLabel->GetComponent<Tint>()->value, 9);
    EXPECT_NE(copy.GetInstanceID(), source.GetInstanceID());
}

TEST_F(ObjectTest, ComponentsAreFoundThroughInterfacesAndTheTree)
{
    Object& root = driver.world.CreateObject("root");
    Object& child = driver.world.CreateObject("child", &root);
    Object& hidden = driver.world.CreateObject("hidden", &root);
    child.AddComponent<Implementation>();
    hidden.AddComponent<Implementation>();
    hidden.SetActive(false);

    ASSERT_NE(child.GetComponent<Interface>(), nullptr);
    EXPECT_EQ(child.GetComponent<Interface>()->Answer(), 42);
    // Two components lie below root, one of them on an inactive child: the default search finds 1,
    // and passing true makes it 2.
    EXPECT_EQ(root.GetComponentsInChildren<Implementation>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Implementation>(true).size(), 2u);
    // The upward search starts at the object itself, so the child finds its own component.
    EXPECT_EQ(child.GetComponentInParent<Implementation>(), child.GetComponent<Implementation>());
    Object& grandchild = driver.world.CreateObject("gc", &child);
    EXPECT_EQ(grandchild.GetComponentInParent<Interface>(), child.GetComponent<Interface>());
}

} // namespace
