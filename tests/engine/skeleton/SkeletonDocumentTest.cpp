/*
 * Checks how SkeletonDocument parses JSON text and hands it out as Value handles. Parse returns
 * null and fills an error string on refusal. Otherwise Root gives the top value, and Find, Size
 * and iteration lead from there to members and elements. The tests cover reading order, lookups
 * that find nothing, repeated names, and the nesting limit shared with JsonUtil.
 */
#include "engine/io/JsonUtil.h"
#include "engine/skeleton/SkeletonDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using engine::SkeletonDocument;

// Copies each key into its own string while walking the members, so the list shows iteration order
// as well as content.
std::vector<std::string> Keys(SkeletonDocument::Value object)
{
    std::vector<std::string> keys;
    for (const SkeletonDocument::Value member : object)
        keys.emplace_back(member.Key());
    return keys;
}

TEST(SkeletonDocumentTest, MembersAndElementsInDocumentOrder)
{
    std::string error;
    const auto parsed = SkeletonDocument::Parse(
        R"({"b": [1, -2, 18446744073709551615, 2.5, "x", null, true, {}], "a": {"c": "d"}})", error);
    ASSERT_NE(parsed, nullptr) << error;
    const SkeletonDocument::Value root = parsed->Root();
    EXPECT_EQ(Keys(root), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(root.Find("a").Find("c").Text(), "d");

    const SkeletonDocument::Value list = root.Find("b");
    ASSERT_EQ(list.Size(), 8u);
    std::vector<SkeletonDocument::Value> elements;
    for (const SkeletonDocument::Value element : list)
        elements.push_back(element);
    EXPECT_TRUE(elements[0].IsInteger());
    // Integer is compared only for the small value. The next element is 2^64 - 1, above the signed
    // 64-bit range, so it is checked through IsInteger and Float instead.
    EXPECT_EQ(elements[1].Integer(), -2);
    EXPECT_TRUE(elements[2].IsInteger());
    EXPECT_FLOAT_EQ(elements[2].Float(), 18446744073709551615.0f);
    EXPECT_TRUE(elements[3].IsNumber());
    EXPECT_FALSE(elements[3].IsInteger());
    EXPECT_FLOAT_EQ(elements[3].Float(), 2.5f);
    EXPECT_TRUE(elements[4].IsString());
    EXPECT_FALSE(elements[4].IsNumber());
    EXPECT_TRUE(elements[5].IsNull());
    EXPECT_FALSE(elements[6].IsNumber());
    EXPECT_FALSE(elements[6].IsNull());
    EXPECT_TRUE(elements[7].IsObject());
    EXPECT_TRUE(elements[7].Empty());

    // A missing member is none: null, empty, and it finds nothing further down.
    const SkeletonDocument::Value missing = root.Find("z").Find("y");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.IsNull());
    EXPECT_EQ(missing.Size(), 0u);
    EXPECT_FALSE(missing.begin() != missing.end());
    // Find on a value that is not an object, here the number 1, gives none just as a missing name
    // does.
    EXPECT_FALSE(elements[0].Find("a"));
}

TEST(SkeletonDocumentTest, ARepeatedNameKeepsTheFirstPlaceAndTheLastValue)
{
    std::string error;
    const auto parsed =
        SkeletonDocument::Parse(R"({"a": 1, "b": {"x": 1}, "c": 3, "b": [7], "a": 5, "d": 6})", error);
    ASSERT_NE(parsed, nullptr) << error;
    const SkeletonDocument::Value root = parsed->Root();
    // The second "b" is fourth in the text but keeps the place of the first, between "a" and "c".
    // Six members are written and four remain.
    EXPECT_EQ(Keys(root), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(root.Size(), 4u);
    EXPECT_EQ(root.Find("a").Integer(), 5);
    EXPECT_TRUE(root.Find("b").IsArray());
    // As the library's ordered objects read it.
    const engine::Json tree =
        engine::Json::parse(R"({"a": 1, "b": {"x": 1}, "c": 3, "b": [7], "a": 5, "d": 6})");
    std::vector<std::string> treeKeys;
    for (const auto& [key, value] : tree.items())
        treeKeys.push_back(key);
    EXPECT_EQ(Keys(root), treeKeys);
}

TEST(SkeletonDocumentTest, RefusesWhatIsNotJsonOrNestsTooDeep)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Exactly MaxDepth nested arrays, the deepest text that still parses. One more pair of
    // brackets makes the refused case below.
    const std::string deepest =
        std::string(engine::JsonUtil::MaxDepth, '[') + std::string(engine::JsonUtil::MaxDepth, ']');
    const Case refused[] = {
        {"cut short", R"({"bones": [)", "syntax error"},
        {"a trailing comma", R"({"a": 1,})", "syntax error"},
        {"empty", "", "syntax error"},
        {"one level too deep", "[" + deepest + "]", "nesting deeper than"},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        // A fresh string for each case, so a reason left by an earlier refusal cannot satisfy the
        // search.
        std::string error;
        EXPECT_EQ(SkeletonDocument::Parse(c.text, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_NE(SkeletonDocument::Parse(deepest, error), nullptr) << error;
}

} // namespace
