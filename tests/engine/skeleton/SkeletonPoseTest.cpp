/*
 * Checks the poses a skeleton takes from small JSON documents, with positions worked out by hand.
 * Most tests follow one path: read the document into shared SkeletonData, build a Skeleton and an
 * AnimationState on it, set an animation, apply it, and update the world transforms before reading
 * bones or vertices. A table of cases covers transforms, keys and attachments. Separate tests
 * cover easing curves, slot keys, skins and hits on bounding boxes.
 */
#include "SkeletonFixture.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using engine::Vec2;

// The arm's origin is at (10, 0) and its (1, 0) at (11, 0) in the setup pose; most expected values
// below start from these two points.
constexpr const char* rootAndChild = R"([{"name":"root"},{"name":"arm","parent":"root","x":10}])";

// One row of the table: a document, the moment at which to pose it, and the points that must
// result. The feature text also becomes the test's name, so it must stay unique once reduced to
// letters and digits.
struct PoseCase
{
    const char* feature;
    std::string document;
    const char* animation; // "" for the setup pose
    float time;
    // Passed to the reader, where it multiplies positions but not the bones' axes. At scale 2 the
    // arm's origin goes from 10 to 20, while its (1, 0) stays one unit further on, at 21.
    float scale;
    // "bone:NAME": the bone's origin and its (1, 0) in skeleton space; "slot:NAME": the
    // vertices of the slot's attachment.
    const char* what;
    // Compared by index, so the order matters. A region's corners run bottom left, top left, top
    // right, bottom right before any turn.
    std::vector<Vec2> expected;
};

// Keys combine with the setup pose. The scale key goes from the default 1 to 3, so it is 2 at time
// 0.5; times the setup scale 2 that gives 4, and the arm at x = 1 lands on 4 with its tip on 8. A
// translate is added before the document scale applies: (10 + 10) * 2 = 40. The rotate key halfway
// to 90 degrees gives 45, and 10 * cos 45 = 7.0710678.
const std::vector<PoseCase>& PoseCases()
{
    // A weighted vertex is a bone count followed by bone index, x, y and weight for each bone.
    // "2,0,0,0,0.5,1,0,0,0.5" takes half of the root's origin and half of the arm's: 0.5 * 0 + 0.5
    // * 10 = 5. "1,1,2,0,1" is (2, 0) on the arm alone, so (12, 0). A region is centred on its
    // offset: bar is 20 x 10, so at (5, 5) on the arm it spans x from 5 to 25 and y from 0 to 10.
    static const std::vector<PoseCase> cases = {
        {"a child turns with its parent",
         test::Document(R"([{"name":"root","x":10,"rotation":90},{"name":"arm","parent":"root","x":5}])"),
         "",
         0.0f,
         1.0f,
         "bone:arm",
         {{10, 5}, {10, 6}}},
        {"a child is scaled with its parent",
         test::Document(R"([{"name":"root","scaleX":2},{"name":"arm","parent":"root","x":3}])"),
         "",
         0.0f,
         1.0f,
         "bone:arm",
         {{6, 0}, {8, 0}}},
        {"a parent may be listed after its child",
         test::Document(R"([{"name":"arm","parent":"root","x":3},{"name":"root","y":4}])"),
         "",
         0.0f,
         1.0f,
         "bone:arm",
         {{3, 4}, {4, 4}}},
        {"the document scale multiplies positions",
         test::Document(rootAndChild),
         "",
         0.0f,
         2.0f,
         "bone:arm",
         {{20, 0}, {21, 0}}},
        {"a rotate key turns linearly",
         test::Document(
             rootAndChild, "[]", "{}",
             R"({"turn":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}}}})"),
         "turn",
         0.5f,
         1.0f,
         "bone:arm",
         {{7.0710678f, 7.0710678f}, {7.0710678f + 0.7071068f, 7.0710678f + 0.7071068f}}},
        {"a rotate key holds after the last key",
         test::Document(
             rootAndChild, "[]", "{}",
             R"({"turn":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":1,"value":180}]}}}})"),
         "turn",
         1.0f,
         1.0f,
         "bone:arm",
         {{-10, 0}, {-11, 0}}},
        {"a stepped translate holds until the next key",
         test::Document(
             rootAndChild, "[]", "{}",
             R"({"move":{"bones":{"arm":{"translate":[{"time":0,"curve":"stepped"},{"time":1,"x":10,"y":2}]}}}})"),
         "move",
         0.9f,
         1.0f,
         "bone:arm",
         {{10, 0}, {11, 0}}},
        {"a translate is added to the setup position and scaled",
         test::Document(rootAndChild, "[]", "{}",
                        R"({"move":{"bones":{"arm":{"translate":[{"time":0},{"time":1,"x":10,"y":2}]}}}})"),
         "move",
         1.0f,
         2.0f,
         "bone:arm",
         {{40, 4}, {41, 4}}},
        {"a scale key multiplies the setup scale",
         test::Document(R"([{"name":"root","scaleX":2},{"name":"arm","parent":"root","x":1}])", "[]", "{}",
                        R"({"grow":{"bones":{"root":{"scale":[{"time":0},{"time":1,"x":3,"y":1}]}}}})"),
         "grow",
         0.5f,
         1.0f,
         "bone:arm",
         {{4, 0}, {8, 0}}},
        {"a shear turns the x axis alone",
         test::Document(rootAndChild, "[]", "{}",
                        R"({"lean":{"bones":{"root":{"shear":[{"time":0},{"time":1,"x":90}]}}}})"),
         "lean",
         1.0f,
         1.0f,
         "bone:arm",
         {{0, 10}, {0, 11}}},
        {"a region sits on its bone",
         test::Document(rootAndChild, R"([{"name":"s","bone":"arm","attachment":"bar"}])",
                        R"({"default":{"s":{"bar":{"x":5,"y":5}}}})"),
         "",
         0.0f,
         1.0f,
         "slot:s",
         {{5, 0}, {5, 10}, {25, 10}, {25, 0}}},
        {"a region may be turned and resized",
         test::Document(rootAndChild, R"([{"name":"s","bone":"arm","attachment":"bar"}])",
                        R"({"default":{"s":{"bar":{"rotation":90,"width":10,"height":4}}}})"),
         "",
         0.0f,
         1.0f,
         "slot:s",
         {{12, -5}, {8, -5}, {8, 5}, {12, 5}}},
        {"a mesh's vertices follow its slot's bone",
         test::Document(
             rootAndChild, R"([{"name":"s","bone":"arm","attachment":"m"}])",
             R"({"default":{"s":{"m":{"type":"mesh","path":"square","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[0,0,4,0,0,4]}}}})"),
         "",
         0.0f,
         1.0f,
         "slot:s",
         {{10, 0}, {14, 0}, {10, 4}}},
        {"a weighted mesh vertex lies between its bones",
         test::Document(
             rootAndChild, R"([{"name":"s","bone":"root","attachment":"m"}])",
             R"({"default":{"s":{"m":{"type":"mesh","path":"square","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],
                 "vertices":[2,0,0,0,0.5,1,0,0,0.5, 1,1,2,0,1, 1,0,0,3,1]}}}})"),
         "",
         0.0f,
         1.0f,
         "slot:s",
         {{5, 0}, {12, 0}, {0, 3}}},
        {"a weighted mesh bends with an animated bone",
         test::Document(
             rootAndChild, R"([{"name":"s","bone":"root","attachment":"m"}])",
             R"({"default":{"s":{"m":{"type":"mesh","path":"square","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],
                 "vertices":[1,1,2,0,1, 1,1,0,2,1, 1,0,0,0,1]}}}})",
             R"({"bend":{"bones":{"arm":{"rotate":[{"time":0,"angle":90}]}}}})"),
         "bend",
         0.0f,
         1.0f,
         "slot:s",
         {{10, 2}, {8, 0}, {0, 0}}},
        {"a bounding box follows its bone",
         test::Document(
             rootAndChild, R"([{"name":"hit","bone":"arm","attachment":"box"}])",
             R"({"default":{"hit":{"box":{"type":"boundingbox","vertexCount":3,"vertices":[0,0,2,0,0,2]}}}})"),
         "",
         0.0f,
         1.0f,
         "slot:hit",
         {{10, 0}, {12, 0}, {10, 2}}},
        {"the skins in list form read alike",
         test::Document(rootAndChild, R"([{"name":"s","bone":"arm","attachment":"bar"}])",
                        R"([{"name":"default","attachments":{"s":{"bar":{}}}}])"),
         "",
         0.0f,
         1.0f,
         "slot:s",
         {{0, -5}, {0, 5}, {20, 5}, {20, -5}}},
    };
    return cases;
}

class SkeletonPose : public ::testing::TestWithParam<PoseCase>
{
};

TEST_P(SkeletonPose, MatchesTheExpectedPositions)
{
    const PoseCase& c = GetParam();
    std::string error;
    const auto data = test::ReadDocument(c.document, c.scale, &error);
    ASSERT_NE(data, nullptr) << error;
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    // An empty name leaves the state unused, so the skeleton is read in its setup pose.
    if (*c.animation)
    {
        ASSERT_NE(state.SetAnimation(0, c.animation, false), nullptr);
        // Update moves the track's time and Apply writes the pose for that time, so they must run
        // in this order.
        state.Update(c.time);
        state.Apply(skeleton);
    }
    // Bones and attachments are read in skeleton space, which has to be worked out again after
    // Apply has changed the bones' own values.
    skeleton.UpdateWorldTransform();
    const std::string what = c.what;
    std::vector<Vec2> actual;
    if (what.starts_with("bone:"))
    {
        // Both prefixes, "bone:" and "slot:", are five characters long, so the same cut leaves the
        // name in either branch.
        const int bone = skeleton.FindBone(what.substr(5));
        // A name that is not found gives a negative index. The check has to stop the test before
        // the cast, which would turn it into a huge position.
        ASSERT_GE(bone, 0);
        const engine::Bone& b = skeleton.bones[static_cast<std::size_t>(bone)];
        actual = {b.LocalToWorld({0, 0}), b.LocalToWorld({1, 0})};
    }
    else
    {
        const int slot = skeleton.FindSlot(what.substr(5));
        ASSERT_GE(slot, 0);
        const engine::Attachment* a = skeleton.slots[static_cast<std::size_t>(slot)].attachment;
        ASSERT_NE(a, nullptr);
        skeleton.ComputeWorldVertices(slot, *a, actual);
    }
    // Stops the test on a mismatch, since the loop indexes both lists by the size of one.
    ASSERT_EQ(actual.size(), c.expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].x, c.expected[i].x, 1e-4f) << c.feature << ", point " << i;
        EXPECT_NEAR(actual[i].y, c.expected[i].y, 1e-4f) << c.feature << ", point " << i;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "a child turns with
// its parent" becomes AChildTurnsWithItsParent.
INSTANTIATE_TEST_SUITE_P(Features, SkeletonPose, ::testing::ValuesIn(PoseCases()),
                         [](const auto& c) { return test::CaseName(c.param.feature); });

TEST(SkeletonCurve, EasesAlongTheKeyedCurve)
{
    engine::KeyFrame key;
    // A key is linear unless told otherwise, so the eased value equals the fraction.
    EXPECT_FLOAT_EQ(key.Ease(0.25f), 0.25f);
    key.curve = engine::CurveType::Stepped;
    // Stepped stays at 0 right up to the next key.
    EXPECT_FLOAT_EQ(key.Ease(0.99f), 0.0f);
    key.curve = engine::CurveType::Bezier;
    // Control points on the diagonal make a straight line.
    key.cx1 = key.cy1 = 1.0f / 3.0f;
    key.cx2 = key.cy2 = 2.0f / 3.0f;
    EXPECT_NEAR(key.Ease(0.3f), 0.3f, 1e-4f);
    // An ease-in: slow at first, ends at 1, never leaves 0..1.
    key.cx1 = 0.5f, key.cy1 = 0.0f, key.cx2 = 1.0f, key.cy2 = 1.0f;
    // With these points x = 1.5t - 0.5t^3 and y = 3t^2 - 2t^3. At x = 0.25, t is about 0.168 and y
    // about 0.075, well below the 0.25 of a straight line.
    EXPECT_LT(key.Ease(0.25f), 0.1f);
    EXPECT_NEAR(key.Ease(1.0f), 1.0f, 1e-5f);
    // Starting from 0, the loop proves both that the curve never falls and that none of its 20
    // samples is negative.
    float previous = 0.0f;
    for (int i = 1; i <= 20; ++i)
    {
        const float y = key.Ease(static_cast<float>(i) / 20.0f);
        EXPECT_GE(y, previous);
        previous = y;
    }
    // The curve is solved for time: at x = 0.5 of (0,0) (0.42,0) (0.58,1) (1,1), y is 0.5 by symmetry.
    key.cx1 = 0.42f, key.cy1 = 0.0f, key.cx2 = 0.58f, key.cy2 = 1.0f;
    EXPECT_NEAR(key.Ease(0.5f), 0.5f, 1e-4f);
}

TEST(SkeletonCurve, DocumentCurvesInBothFormsShapeTheMotion)
{
    // The same four control values, once as an array and once spread over "curve", "c2", "c3" and
    // "c4". Both must give the same motion.
    for (const char* curve : {R"("curve":[0.5,0,1,1])", R"("curve":0.5,"c2":0,"c3":1,"c4":1)"})
    {
        const auto data = test::ReadDocument(
            test::Document(rootAndChild, "[]", "{}",
                           std::string(R"({"move":{"bones":{"arm":{"translate":[{"time":0,)") + curve +
                               R"(},{"time":2,"x":8}]}}}})"));
        ASSERT_NE(data, nullptr) << curve;
        engine::Skeleton skeleton(data);
        engine::AnimationState state(data);
        state.SetAnimation(0, "move", false);
        // One second between keys at 0 and 2 is the fraction 0.5.
        state.Update(1.0f);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        engine::KeyFrame key;
        key.curve = engine::CurveType::Bezier;
        key.cx1 = 0.5f, key.cy1 = 0.0f, key.cx2 = 1.0f, key.cy2 = 1.0f;
        // Ease(0.5) is about 0.278 here, so the arm is near 10 + 8 * 0.278 = 12.22. A curve
        // dropped by the reader would give the linear 14, which the next check rules out.
        EXPECT_NEAR(skeleton.bones[1].worldX, 10.0f + 8.0f * key.Ease(0.5f), 1e-4f) << curve;
        EXPECT_LT(skeleton.bones[1].worldX, 14.0f) << curve;
    }
}

TEST(SkeletonSlots, ColourAttachmentAndDrawOrderKeysChangeTheSlots)
{
    const auto data = test::ReadDocument(test::Document(
        rootAndChild,
        R"([{"name":"a","bone":"root","attachment":"bar"},{"name":"b","bone":"root"},{"name":"c","bone":"arm","color":"ff000080"}])",
        R"({"default":{"a":{"bar":{}},"b":{"square":{}}}})",
        R"({"show":{"slots":{"a":{"attachment":[{"time":0.5,"name":"square"},{"time":1,"name":null}]},
                             "c":{"color":[{"time":0,"color":"ff000080"},{"time":1,"color":"0000ffff"}]}},
                    "drawOrder":[{"time":0.5,"offsets":[{"slot":"a","offset":2}]},{"time":1}]}})"));
    ASSERT_NE(data, nullptr);
    engine::Skeleton skeleton(data);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_FLOAT_EQ(skeleton.slots[2].color.a, 128.0f / 255.0f);
    engine::AnimationState state(data);
    state.SetAnimation(0, "show", false);
    // Sets the track's time directly instead of calling Update, so each moment is exact. It needs
    // the entry that SetAnimation has just put on track 0.
    const auto at = [&](float time)
    {
        state.GetCurrent(0)->trackTime = time;
        state.Apply(skeleton);
    };
    at(0.25f);
    EXPECT_EQ(skeleton.slots[0].attachment->name, "bar") << "a key's change waits for its time";
    EXPECT_EQ(skeleton.DrawOrder(), (std::vector<int>{0, 1, 2}));
    at(0.5f);
    // Attachments are looked up by slot and name together, so a key naming one that the slot lacks
    // empties the slot.
    EXPECT_EQ(skeleton.slots[0].attachment, nullptr) << "square lives on slot b, not a";
    // Offset 2 moves slot 0 two places later, and the slots it passes close up: 0, 1, 2 becomes 1,
    // 2, 0.
    EXPECT_EQ(skeleton.DrawOrder(), (std::vector<int>{1, 2, 0}));
    EXPECT_NEAR(skeleton.slots[2].color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(skeleton.slots[2].color.b, 0.5f, 1e-5f);
    // Alpha is blended like the other channels: halfway from 0.502 to 1 is about 0.751.
    EXPECT_NEAR(skeleton.slots[2].color.a, (128.0f / 255.0f + 1.0f) / 2.0f, 1e-5f);
    // Taken while the order is still 1, 2, 0, so that the return to the setup order at time 1 has
    // to show as a new revision.
    const auto revision = skeleton.DrawOrderRevision();
    at(1.0f);
    EXPECT_EQ(skeleton.DrawOrder(), (std::vector<int>{0, 1, 2})) << "an empty key is the setup order";
    EXPECT_NE(skeleton.DrawOrderRevision(), revision);
    EXPECT_FLOAT_EQ(skeleton.slots[2].color.b, 1.0f);
}

TEST(SkeletonSkins, ASkinIsLookedInBeforeTheDefault)
{
    const auto data = test::ReadDocument(test::Document(
        rootAndChild, R"([{"name":"hat","bone":"root","attachment":"hat"}])",
        R"({"default":{"hat":{"hat":{"path":"bar"}}},"red":{"hat":{"hat":{"path":"square"}}}})"));
    ASSERT_NE(data, nullptr);
    engine::Skeleton skeleton(data);
    ASSERT_NE(skeleton.slots[0].attachment, nullptr);
    EXPECT_EQ(skeleton.slots[0].attachment->path, "bar");
    // An unknown skin is reported by false.
    EXPECT_FALSE(skeleton.SetSkin("blue"));
    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_EQ(skeleton.slots[0].attachment->path, "square");
    // The empty name goes back to the default skin alone. Each change of skin takes effect on the
    // slot at once, with no Apply in between.
    ASSERT_TRUE(skeleton.SetSkin(""));
    EXPECT_EQ(skeleton.slots[0].attachment->path, "bar");
}

TEST(SkeletonBounds, APointHitsTheTopmostBoxThatHoldsIt)
{
    const auto data = test::ReadDocument(test::Document(
        rootAndChild,
        R"([{"name":"back","bone":"root","attachment":"b"},{"name":"front","bone":"arm","attachment":"f"}])",
        R"({"default":{"back":{"b":{"type":"boundingbox","vertexCount":4,"vertices":[0,0,20,0,20,20,0,20]}},
                       "front":{"f":{"type":"boundingbox","vertexCount":3,"vertices":[0,0,5,0,0,5]}}}})",
        R"({"away":{"bones":{"arm":{"translate":[{"time":0,"x":30}]}}}})"));
    ASSERT_NE(data, nullptr);
    engine::Skeleton skeleton(data);
    // The result is a slot index, or -1 for no hit. No transform update is needed yet, as a new
    // skeleton is already in its setup pose. The front triangle has corners (10, 0), (15, 0) and
    // (10, 5), so its slanted edge is x + y = 15: (11, 1) sums to 12 and is inside, (14, 4) sums
    // to 18 and falls through to the back box.
    EXPECT_EQ(skeleton.HitBoundingBox({11, 1}), 1);
    EXPECT_EQ(skeleton.HitBoundingBox({14, 4}), 0) << "outside the triangle's slanted edge";
    EXPECT_EQ(skeleton.HitBoundingBox({1, 1}), 0);
    EXPECT_EQ(skeleton.HitBoundingBox({-1, 1}), -1);
    engine::AnimationState state(data);
    state.SetAnimation(0, "away", false);
    // No Update is needed, because the track starts at time 0 and the only key is there.
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.HitBoundingBox({11, 1}), 0) << "the front box moved with its bone";
    // The triangle now starts at (40, 0), clear of the 20 x 20 back box, so only the front slot
    // can answer.
    EXPECT_EQ(skeleton.HitBoundingBox({41, 1}), 1);
}

} // namespace
