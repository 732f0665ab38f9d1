#include "platform/RtTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{
namespace
{

using engine::Json;
using Leaves = std::vector<std::pair<std::string, Json>>;

// Loading leaves gives the tree that setting them one by one gives, in the load order (the
// fast way), in path byte order, in any other order, and with the awkward neighbours of byte
// order: a key that is a prefix of its sibling ("room1", "room1-x", "room10", and "b", "b-"
// as leaves), a leaf under a path that also holds a leaf (the later one wins, as with Set) and
// removals.
TEST(RtTreeTest, LoadGivesTheTreeThatSetGives)
{
    const Leaves leaves = {
        {"groups/room1/title", "One"},
        {"groups/room1-x/title", "Dash"},
        {"groups/room10/title", "Ten"},
        {"groups/room1/type", 2},
        {"messages/room1/-Na/text", "hi"},
        {"messages/room1/-Na/created_at", 10},
        {"messages/room1/-Nb/text", "there"},
        {"users/u1", "a leaf"},
        {"users/u1/name", "then a map"},
        {"users/u2/name", nullptr},
        {"\xc3\xa9t\xc3\xa9/x", true},
        {"tags/b", 1},
        {"tags/b-", 2},
    };
    RtTree expected;
    for (const auto& [path, value] : leaves)
        expected.Set(path, value);

    Leaves sorted = leaves;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Leaves inLoadOrder = leaves;
    std::stable_sort(inLoadOrder.begin(), inLoadOrder.end(),
                     [](const auto& a, const auto& b) { return RtTree::LoadOrderLess(a.first, b.first); });
    Leaves reversed(leaves.rbegin(), leaves.rend());
    for (const auto& [name, order] :
         std::vector<std::pair<std::string, Leaves>>{{"as given", leaves},
                                                     {"sorted", sorted},
                                                     {"in load order", inLoadOrder},
                                                     {"reversed", reversed}})
    {
        SCOPED_TRACE(name);
        RtTree loaded;
        loaded.Set("old/data", 1);
        loaded.Load(order);
        EXPECT_EQ(loaded.Find("old/data"), nullptr) << "a load replaces the tree";
        for (const char* path : {"groups/room1/title", "groups/room1-x/title", "groups/room10/title",
                                 "groups/room1/type", "messages/room1/-Na/created_at",
                                 "messages/room1/-Nb/text", "\xc3\xa9t\xc3\xa9/x", "tags/b", "tags/b-"})
            EXPECT_EQ(loaded.Get(path), expected.Get(path)) << path;
        EXPECT_EQ(loaded.Find("users/u2"), nullptr);
        EXPECT_EQ(loaded.Get("groups").size(), 3u) << "no key twice";
        EXPECT_EQ(loaded.Get("tags").size(), 2u) << "no key twice";
    }
    // The one order where the later leaf wins is the order given.
    RtTree loaded;
    loaded.Load(leaves);
    EXPECT_EQ(loaded.Get("users/u1/name"), "then a map");
}

// Digests are equal exactly where the store sees equal values.
TEST(RtTreeTest, DigestsFollowTheStoresEquality)
{
    struct Case
    {
        Json a;
        Json b;
        bool same;
    };
    const std::vector<Case> cases = {
        {Json::parse(R"({"a":1,"b":{"c":"x"}})"), Json::parse(R"({"b":{"c":"x"},"a":1})"), true},
        {Json(1), Json(1.0), true},
        {Json(1), Json(2), false},
        {Json("1"), Json(1), false},
        {Json(true), Json(1), false},
        {Json::parse(R"({"a":1})"), Json::parse(R"({"a":1,"b":2})"), false},
        {Json::parse(R"({"a":{"b":1}})"), Json::parse(R"({"b":{"a":1}})"), false},
        {Json(9007199254740993LL), Json(9007199254740992LL), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a.dump() + " / " + c.b.dump());
        EXPECT_EQ(RtTree::Digest(c.a) == RtTree::Digest(c.b), c.same);
    }
    EXPECT_EQ(RtTree::Digest(Json()), 0u);
    EXPECT_NE(RtTree::Digest(Json::object()), 0u);
}

} // namespace
} // namespace pelluvia
