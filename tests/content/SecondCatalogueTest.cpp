// Data test of the second sample catalogue (sample-content/second-catalogue/server): its lesson
// documents read as the app reads them, from the ".zip" it fetches first, in each language.
#include "app/TextUtils.h"
#include "content/Lesson.h"
#include "content/TaskBehaviour.h"
#include "content/tasks/Task.h"
#include "tasks/drawing/SvgDotReader.h"
#include "tests/content/ContentTest.h"
#include "tests/support/SourceDir.h"

#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/ZipArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

namespace fs = std::filesystem;

fs::path LessonFolder(const std::string& language)
{
    return ::test::SourceDir() / "sample-content" / "second-catalogue" / "server" / "lessons" / "json" /
           language;
}

// The one text of a lesson document's archive; "" when it holds none.
std::string ZippedText(const fs::path& file)
{
    const auto archive = engine::ZipArchive::OpenFile(file);
    EXPECT_TRUE(archive) << file;
    if (!archive || archive->Entries().size() != 1) return "";
    const auto bytes = archive->ReadEntry(archive->Entries().front().index);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

// Calls `visit` with each task of each lesson document of the three languages, and the folder
// of the document's own pictures; a document that does not read fails the test.
void ForEachTask(const std::function<void(const fs::path& document, const fs::path& vectors,
                                          const engine::Json& task)>& visit)
{
    for (const std::string language : {"en", "ru", "ar"})
        for (const fs::directory_entry& entry : fs::directory_iterator(LessonFolder(language)))
        {
            if (entry.path().extension() != ".json") continue;
            const auto document =
                engine::JsonUtil::Parse(engine::FileSystem::ReadText(entry.path()).value_or(""));
            ASSERT_TRUE(document) << entry.path();
            const fs::path vectors = LessonFolder(language).parent_path().parent_path() / "images" /
                                     "vector" / entry.path().stem();
            const engine::Json* tasks = engine::JsonUtil::GetArray(*document, "tasks");
            ASSERT_NE(tasks, nullptr) << entry.path();
            for (const engine::Json& task : *tasks)
                visit(entry.path(), vectors, task);
        }
}

class SecondCatalogueTest : public ContentTest
{
};

// The archive holds the document's own text, and every Bible verse of a lesson has a text in
// the lesson's language: a language other than English and Russian reads the translation the
// document names as its default, which its verses must carry.
TEST_F(SecondCatalogueTest, EveryLessonReadsItsVersesFromItsArchive)
{
    int lessons = 0;
    for (const std::string language : {"en", "ru", "ar"})
    {
        // The language as a child's device stores it, whatever languages this test knows.
        Settings::ResetForTests();
        ASSERT_TRUE(Settings::OpenStore(root / ("prefs-" + language + ".sqlite")));
        Settings::Store()->SetString("language", language);
        ASSERT_EQ(Settings::Language(), language);
        for (const fs::directory_entry& entry : fs::directory_iterator(LessonFolder(language)))
        {
            if (entry.path().extension() != ".json") continue;
            SCOPED_TRACE(entry.path().string());
            const std::string text = engine::FileSystem::ReadText(entry.path()).value_or("");
            const std::string zipped = ZippedText(fs::path(entry.path().string() + ".zip"));
            EXPECT_TRUE(zipped == text) << "the archive holds another text";
            const auto lesson = std::make_shared<Lesson>();
            lesson->number = std::stoi(entry.path().stem().string());
            lesson->language = language;
            ASSERT_TRUE(lesson->UpdateFromJson(zipped, Lesson::TaskParsing::FullTaskParsing));
            for (const auto* verses : {&lesson->keyVerses, &lesson->bibleTexts})
                for (const BibleVerse& verse : *verses)
                {
                    EXPECT_FALSE(verse.text.empty()) << "verse " << verse.id;
                    EXPECT_FALSE(verse.reference.empty()) << "verse " << verse.id;
                }
            ++lessons;
        }
    }
    EXPECT_EQ(lessons, 36);
}

// A dot-to-dot picture has dots to join: one the dot reader finds none in would open already
// complete, on its done panel.
TEST_F(SecondCatalogueTest, EveryDotToDotPictureHasDotsToJoin)
{
    int pictures = 0;
    ForEachTask(
        [&](const fs::path& document, const fs::path& vectors, const engine::Json& task)
        {
            const engine::Json* data = engine::JsonUtil::GetObject(task, "data");
            if (!data || engine::JsonUtil::GetString(*data, "view") != "draw_by_dots") return;
            const engine::Json* images = engine::JsonUtil::GetArray(*data, "images");
            ASSERT_NE(images, nullptr);
            for (const engine::Json& image : *images)
            {
                const engine::Json* file = engine::JsonUtil::GetObject(image, "image");
                const std::string name = file ? engine::JsonUtil::GetString(*file, "vector") : "";
                SCOPED_TRACE(document.string() + " " + name);
                std::string error;
                const auto picture =
                    SvgDotReader::Read(engine::FileSystem::ReadText(vectors / name).value_or(""), error);
                ASSERT_TRUE(picture) << error;
                std::size_t dots = 0;
                for (const SvgDotReader::Path& path : picture->paths)
                    dots += path.points.size();
                EXPECT_GE(dots, 3u);
                ++pictures;
            }
        });
    EXPECT_GT(pictures, 0);
}

// A skeleton's crystal stands on its slot's bone. It must stand clear of the figure's tap boxes,
// or the diamond covers the place a child taps to make the figure move.
TEST_F(SecondCatalogueTest, EverySkeletonCrystalStandsClearOfTheTapBoxes)
{
    // Half the side the crystal's own box takes: the least room between its bone and a tap box.
    constexpr float clearance = 20.0f;
    const fs::path raster = LessonFolder("en").parent_path().parent_path() / "images" / "raster";
    int crystals = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(raster))
    {
        if (entry.path().extension() != ".json") continue;
        const auto doc = engine::JsonUtil::Parse(engine::FileSystem::ReadText(entry.path()).value_or(""));
        if (!doc || !engine::JsonUtil::GetObject(*doc, "skeleton")) continue;
        SCOPED_TRACE(entry.path().string());
        // Setup positions of the bones in the skeleton's space (these skeletons neither turn nor
        // scale their bones); parents come before their children.
        std::map<std::string, engine::Vec2> bones;
        for (const engine::Json& bone : *engine::JsonUtil::GetArray(*doc, "bones"))
        {
            const std::string parent = engine::JsonUtil::GetString(bone, "parent");
            const engine::Vec2 base = bones.contains(parent) ? bones[parent] : engine::Vec2{0.0f};
            bones[engine::JsonUtil::GetString(bone, "name")] =
                base +
                engine::Vec2{engine::JsonUtil::GetFloat(bone, "x"), engine::JsonUtil::GetFloat(bone, "y")};
        }
        const engine::Json& skins = (*doc)["skins"];
        const engine::Json& attachments = skins.is_array() ? skins[0]["attachments"] : skins["default"];
        std::vector<engine::Vec2> places;
        std::vector<engine::Vec4> boxes;
        for (const engine::Json& slot : *engine::JsonUtil::GetArray(*doc, "slots"))
        {
            const std::string name = engine::JsonUtil::GetString(slot, "name");
            const engine::Vec2 at = bones[engine::JsonUtil::GetString(slot, "bone")];
            if (name.find("almaz") != std::string::npos)
            {
                places.push_back(at);
                continue;
            }
            if (name.find("canvas") != std::string::npos || !attachments.contains(name)) continue;
            for (const auto& [key, attachment] : attachments[name].items())
            {
                if (engine::JsonUtil::GetString(attachment, "type") != "boundingbox") continue;
                const engine::Json& v = attachment["vertices"];
                engine::Vec4 box{1e9f, 1e9f, -1e9f, -1e9f};
                for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                    box = {std::min(box.x, at.x + v[i].get<float>()),
                           std::min(box.y, at.y + v[i + 1].get<float>()),
                           std::max(box.z, at.x + v[i].get<float>()),
                           std::max(box.w, at.y + v[i + 1].get<float>())};
                boxes.push_back(box);
            }
        }
        for (const engine::Vec2 place : places)
        {
            ++crystals;
            for (const engine::Vec4 box : boxes)
                EXPECT_TRUE(place.x <= box.x - clearance || place.x >= box.z + clearance ||
                            place.y <= box.y - clearance || place.y >= box.w + clearance)
                    << "crystal at " << place.x << "," << place.y << " on the box " << box.x << "," << box.y
                    << " to " << box.z << "," << box.w;
        }
    }
    EXPECT_GT(crystals, 0);
}

// A type with a model but no behaviour ("sea_battle", "final_screen") opens the error screen and
// a dummy that names no model to play it shows an empty page until the watchdog ends it, so a
// child meets no such task: the sea battle plays as a view of the key-verse task, the dummies
// as mini-games.
TEST_F(SecondCatalogueTest, EveryTaskHasABehaviourToPlayIt)
{
    int tasks = 0;
    ForEachTask(
        [&](const fs::path& document, const fs::path&, const engine::Json& task)
        {
            const std::string type = Task::ResolveType(task);
            EXPECT_NE(type, "dummy") << document.string() << " task " << engine::JsonUtil::GetInt(task, "id");
            EXPECT_TRUE(TaskBehaviour::HasClass("Pelluvia.TaskBehaviours.Task" +
                                                TextUtils::ToCamelCase(type) + "Behaviour"))
                << document.string() << " task " << engine::JsonUtil::GetInt(task, "id") << " of type "
                << type;
            ++tasks;
        });
    EXPECT_GT(tasks, 0);
}

} // namespace
} // namespace pelluvia::test
