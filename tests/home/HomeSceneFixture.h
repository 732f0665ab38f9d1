#pragma once

#include "tests/home/IconWorld.h"

#include "home/HomeHand.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace test
{

// A home screen over a catalogue file of the current language and level, on the icons' world
// (loopback server, resources, font, icon templates, a root component that records lesson
// openings), at a portrait phone's metrics (720 x 1280 units, padding 16).
class HomeSceneFixture : public IconWorld
{
public:
    void SetUp() override
    {
        IconWorld::SetUp();
        pelluvia::HomeScene::ResetForTests();
        pelluvia::HomeHand::ResetForTests();
        using C = pelluvia::PelluviaController;
        C::ScreenWidth = 720.0f;
        C::ScreenHeight = 1280.0f;
        C::ScreenHeightUnSafe = 1280.0f;
        C::padding = 16.0f;
        C::safeAspect = 720.0f / 1280.0f;
        C::landscape = false;
        C::oObjects = &driver->world.CreateObject("oObjects");
    }

    void TearDown() override
    {
        pelluvia::HomeScene::DestroyInstance();
        driver->Step();
        pelluvia::HomeScene::ResetForTests();
        IconWorld::TearDown();
    }

    // One catalogue entry: number, title, published, level tags.
    struct Entry
    {
        int number = 0;
        bool published = true;
        std::vector<std::string> tags;
    };
    // One section: name, lesson numbers and optional extras.
    struct Section
    {
        std::string name;
        std::vector<int> ids;
        std::string bgTexUrl;
        float tiling = 0.0f;
    };

    static std::string Catalogue(const std::vector<Section>& sections, const std::vector<Entry>& entries)
    {
        engine::Json doc = {
            {"icons", {{"paths", {{"raster", {{"128", "/lessons/icons/level1/raster/128/"}}}}}}},
            {"additional_data", engine::Json::object()}};
        engine::Json tags = engine::Json::array();
        for (const Section& s : sections)
        {
            engine::Json tag = {{"name", s.name}, {"title", "Title " + s.name}};
            if (!s.ids.empty()) tag["lesson_ids"] = s.ids;
            if (!s.bgTexUrl.empty()) tag["bg_tex_url"] = s.bgTexUrl;
            if (s.tiling > 0.0f) tag["bg_tiling"] = s.tiling;
            tags.push_back(tag);
        }
        if (!sections.empty()) doc["tags"] = tags;
        engine::Json lessons = engine::Json::array();
        for (const Entry& e : entries)
        {
            engine::Json lesson = {{"number", e.number},
                                   {"url", "/lessons/json/" + std::to_string(e.number) + ".json"},
                                   {"title", "Lesson " + std::to_string(e.number)},
                                   {"published", e.published},
                                   {"icon", {{"raster", std::to_string(e.number) + ".png"}}}};
            if (!e.tags.empty()) lesson["tags"] = e.tags;
            lessons.push_back(lesson);
        }
        doc["lessons"] = lessons;
        return engine::JsonUtil::Dump(doc);
    }

    void WriteCatalogue(const std::string& json)
    {
        ASSERT_TRUE(
            pelluvia::Storage::WriteString(pelluvia::Storage::GetLessonsJsonPath(
                                               pelluvia::Settings::Language(), pelluvia::Settings::Level()),
                                           json));
    }

    // Every lesson of the catalogue gets its icon picture in the data folder (no download).
    void WriteIconPictures(const std::string& json)
    {
        ASSERT_TRUE(pelluvia::Lesson::InitializeLessonsFromJson(json, true));
        for (int i = 0; i < pelluvia::Lesson::Count(); ++i)
        {
            const auto lesson = pelluvia::Lesson::GetLessonByIndex(i);
            const std::vector<std::uint8_t> png = Png8x8(0.1f * static_cast<float>(i % 10));
            ASSERT_TRUE(pelluvia::Storage::WriteBytes(
                pelluvia::LessonIconController::GetIconPathForLesson(*lesson), png));
        }
    }

    // Steps until no icon picture is on its way.
    bool SettlePictures(const pelluvia::HomeScene& home)
    {
        return RunUntil(
            [&home]
            {
                for (const auto& icon : home.IconCtrls())
                    if (icon && icon->updating) return false;
                return true;
            });
    }

    pelluvia::HomeScene& Home()
    {
        pelluvia::HomeScene::HideScene(false);
        driver->Step();
        return *pelluvia::HomeScene::InstanceOrNull();
    }

    // The lesson numbers of the grid's icons in visual order (-1 for an empty slot).
    static std::vector<int> Numbers(const pelluvia::HomeScene& home)
    {
        std::vector<int> numbers;
        for (const auto& icon : home.IconCtrls())
            numbers.push_back(icon && icon->lesson ? icon->lesson->number : -1);
        return numbers;
    }
};

} // namespace test
