/*
 * Checks lookups in both directions between enum values and names, driven by a table of pairs. The
 * first matching pair wins and a missing entry gives nullopt, for a std::array as well as a plain
 * array.
 */
#include "engine/core/EnumNames.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <utility>

namespace
{

enum class Fruit
{
    Apple,
    Pear,
    Plum,
};

// Plum is missing; "pome" names two fruits.
constexpr std::array<std::pair<Fruit, std::string_view>, 3> names{{
    {Fruit::Apple, "apple"},
    {Fruit::Pear, "pear"},
    {Fruit::Apple, "pome"},
}};
// Here "pome" stands for Pear, while in the table above it stands for Apple, so the answer depends
// on the table passed.
constexpr std::pair<Fruit, std::string_view> plainNames[] = {{Fruit::Pear, "pome"}, {Fruit::Plum, "plum"}};

TEST(EnumNamesTest, LooksUpBothWaysAndTheFirstMatchWins)
{
    EXPECT_EQ(engine::EnumNames::NameOf(names, Fruit::Pear), "pear");
    // Apple is listed as "apple" and later as "pome"; the earlier pair supplies the name, though
    // "pome" still leads back to Apple.
    EXPECT_EQ(engine::EnumNames::NameOf(names, Fruit::Apple), "apple");
    EXPECT_EQ(engine::EnumNames::ValueOf(names, "pear"), Fruit::Pear);
    EXPECT_EQ(engine::EnumNames::ValueOf(names, "pome"), Fruit::Apple);
    EXPECT_EQ(engine::EnumNames::ValueOf(plainNames, "pome"), Fruit::Pear);
    EXPECT_EQ(engine::EnumNames::NameOf(plainNames, Fruit::Plum), "plum");
}

TEST(EnumNamesTest, WhatTheTableLacksIsNothing)
{
    EXPECT_EQ(engine::EnumNames::NameOf(names, Fruit::Plum), std::nullopt);
    EXPECT_EQ(engine::EnumNames::ValueOf(names, "plum"), std::nullopt);
    EXPECT_EQ(engine::EnumNames::ValueOf(names, ""), std::nullopt);
    EXPECT_EQ(engine::EnumNames::ValueOf(names, "Apple"), std::nullopt) << "names match case and all";
}

} // namespace
