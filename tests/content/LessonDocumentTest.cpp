/*
 * Checks how a Lesson reads its JSON document and how it decides from that which files, timestamps
 * and versions it still needs. The fixture builds lesson 12 in English by hand, so tests set
 * paths, flags and versions directly on the object. Many tests first pass a document to
 * UpdateFromJson, which fills the folder paths, then put files under those paths and ask the
 * presence or update queries. Settings, the files on disk, the analytics events and the log are
 * state that tests both prepare and inspect, so the order of calls inside a test matters.
 */
#include "content/Lesson.h"

#include "content/LessonFileCheck.h"
#include "storage/Storage.h"
#include "tests/content/ContentTest.h"

#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using AssetType = Lesson::AssetType;
using Depth = Lesson::TaskParsing;

class LessonDocumentTest : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        lesson = std::make_shared<Lesson>();
        // Number and language have to be set before InitAssetsMetaIfNeeded, because the cached
        // timestamps it loads are stored under keys built from them, such as
        // lesson_12en_ts_jsonFile.
        lesson->number = 12;
        lesson->language = "en";
        lesson->jsonPath = "/lessons/json/12.json";
        lesson->InitAssetsMetaIfNeeded();
    }

    // Puts every file the core document names on disk, except those given.
    void WriteCoreFiles(const std::vector<std::string>& except = {})
    {
        // Compares complete paths. An entry in except must be spelled as folder plus name, as
        // built below; a bare file name would match nothing and the file would still be written.
        const auto write = [&](const std::string& path)
        {
            if (std::find(except.begin(), except.end(), path) == except.end()) WriteData(path);
        };
        write(lesson->jsonPath);
        // The folder prefixes come from the document, so UpdateFromJson has to run before this
        // helper for the files to land where the presence checks look.
        for (const char* name : {"tn1.png", "a1.png", "lesson.png", "s1.png", "Tree.png"})
            write(lesson->rasterImagesPath + name);
        write(lesson->vectorImagesPath + "pic.svg");
        for (const char* name : {"lesson_vo.ogg", "bg.ogg", "v1.ogg", "song.ogg", "bad.ogg", "notarray.ogg"})
            write(lesson->audiosPath + name);
    }

    std::shared_ptr<Lesson> lesson;
};

// The raster folder ends in the resolution chosen by Settings, so the expected path is built from
// BestResolution instead of being fixed. The vector and audio folders have no resolution part.
TEST_F(LessonDocumentTest, ReadsTheHeaderFoldersAndAssetMetadata)
{
    ASSERT_TRUE(lesson->UpdateFromJson(Fixture("lesson-core.json"), Depth::NoTaskParsing));
    const std::string resolution = Settings::BestResolution();
    EXPECT_EQ(lesson->title, u"Creation");
    EXPECT_EQ(lesson->subtitle, u"In the beginning");
    EXPECT_EQ(lesson->titleColorHex, "#FFFFFFFF");
    EXPECT_EQ(lesson->overlayEndtColorHex, "#000000FF");
    EXPECT_EQ(lesson->textStyle, Lesson::InfoStyle::Dark);
    EXPECT_EQ(lesson->starStyle, Lesson::InfoStyle::Light);
    EXPECT_EQ(lesson->rasterImagesPath, "/lessons/images/raster/12/" + resolution + "/");
    EXPECT_EQ(lesson->vectorImagesPath, "/lessons/images/vector/12/");
    EXPECT_EQ(lesson->audiosPath, "/lessons/audios/12/");
    EXPECT_EQ(lesson->imagePath, lesson->rasterImagesPath + "lesson.png");
    EXPECT_EQ(lesson->voiceoverAudioPath, "/lessons/audios/12/lesson_vo.ogg");
    EXPECT_EQ(lesson->backgroundMusicName, "bg.ogg");
    EXPECT_EQ(lesson->imageY7List, std::vector<std::string>{"Tree.png"});
    // bad.ogg stays in the map with timestamp 0 instead of being dropped, so the lesson still
    // names the file. The presence test further down relies on that and expects it among the
    // missing audio files.
    EXPECT_EQ(lesson->musicSceneAudiosTs,
              (std::map<std::string, std::uint64_t, std::less<>>{{"song.ogg", 777}, {"bad.ogg", 0}}));

    const auto& meta = lesson->assetsMeta;
    // Reading the document records its timestamp twice: as a number in the metadata and as decimal
    // text in the settings store, where a later Lesson object can find it.
    EXPECT_EQ(meta[int(AssetType::jsonFile)].cachedTs, 1700000000u);
    EXPECT_EQ(Settings::Store()->GetString("lesson_12en_ts_jsonFile"), "1700000000");
    EXPECT_EQ(meta[int(AssetType::imagesZip)].name, "images.zip");
    EXPECT_EQ(meta[int(AssetType::imagesZip)].path, lesson->rasterImagesPath);
    // Size and timestamp of the image archives depend on the resolution, and the expected numbers
    // belong to 320. On a device that picks another one, just the names and paths are compared.
    if (resolution == "320")
    {
        EXPECT_EQ(meta[int(AssetType::imagesZip)].size, 1000);
        EXPECT_EQ(meta[int(AssetType::imagesLocalizedZip)].remoteTs, 333u);
    }
    EXPECT_EQ(meta[int(AssetType::imagesLocalizedZip)].name, "images_en.zip");
    EXPECT_EQ(meta[int(AssetType::audiosZip)].name, "audios.zip");
    EXPECT_EQ(meta[int(AssetType::audiosZip)].size, 500);
    EXPECT_EQ(meta[int(AssetType::audiosZip)].remoteTs, 444u);
    EXPECT_EQ(meta[int(AssetType::audiosLocalizedZip)].size, 600);
    EXPECT_EQ(meta[int(AssetType::audiosLocalizedZip)].remoteTs, 555u);
    EXPECT_EQ(lesson->SpineAudioZipName(), "spine.zip");
    // The spine archive has its own size and timestamp but unpacks into the same folder as the
    // other audio files.
    EXPECT_EQ(meta[int(AssetType::spineAudiosZip)].size, 42);
    EXPECT_EQ(meta[int(AssetType::spineAudiosZip)].remoteTs, 888u);
    EXPECT_EQ(meta[int(AssetType::spineAudiosZip)].path, "/lessons/audios/12/");

    EXPECT_TRUE(lesson->SomePropertiesOfTasks().empty()); // no task parsing
    EXPECT_EQ(lesson->TaskCount(), 0);
}

// A missing title, a JSON null and the text "null" must all end as an empty string. Without a
// raster folder in the document the lesson falls back to its 320 folder, whereas the audio folder
// simply stays empty.
TEST_F(LessonDocumentTest, AbsentKeysGiveEmptyValuesAndTheFallbackRasterFolder)
{
    const char* cases[] = {R"({"title": "null"})", R"({"title": null})"};
    for (const char* text : cases)
    {
        SCOPED_TRACE(text);
        ASSERT_TRUE(lesson->UpdateFromJson(text, Depth::NoTaskParsing));
        EXPECT_EQ(lesson->title, u"");
        EXPECT_EQ(lesson->rasterImagesPath, "/lessons/images/raster/12/320/");
        EXPECT_EQ(lesson->audiosPath, "");
    }
    // One warning per case: the loop runs twice on the same lesson, and the second text differs
    // from the first, so it is parsed again and warns again.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Unable to get raster images path: "), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Unable to get vector images path: "), 2);
}

// UpdateFromJson compares the new text with the one it holds. Equal text returns true at once and
// leaves the object alone; different text goes to the parser.
TEST_F(LessonDocumentTest, TheSameTextIsAcceptedWithoutParsingAndABrokenOneChangesNothing)
{
    const std::string core = Fixture("lesson-core.json");
    ASSERT_TRUE(lesson->UpdateFromJson(core, Depth::NoTaskParsing));
    lesson->AreAllFilesPresentReturnedTrue = true;
    // The title serves as a probe. Had the second call parsed the document again, it would have
    // put "Creation" back.
    lesson->title = u"changed";
    EXPECT_TRUE(lesson->UpdateFromJson(core, Depth::NoTaskParsing));
    EXPECT_EQ(lesson->title, u"changed");
    EXPECT_TRUE(lesson->AreAllFilesPresentReturnedTrue);

    // The text ends in the middle of a value, so parsing fails. The held text must stay the last
    // good one, or a later call with the good text would no longer be recognised as the same.
    EXPECT_FALSE(lesson->UpdateFromJson("{\"title\": ", Depth::NoTaskParsing));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Error while parsing lesson JSON: “"), 1);
    EXPECT_EQ(lesson->jsonString, core);
    EXPECT_FALSE(lesson->AreAllFilesPresentReturnedTrue); // cleared by any other text
}

// FullTaskParsing fills the task records and also the verses, which depend on the chosen Bible
// translation. A verse without text in that translation stays in the list with empty text and
// leaves one log line, so positions and ids of the others do not shift.
TEST_F(LessonDocumentTest, FullReadingAddsBibleVersesInTheChosenTranslation)
{
    ASSERT_TRUE(lesson->UpdateFromJson(Fixture("lesson-core.json"), Depth::FullTaskParsing));
    EXPECT_EQ(lesson->TaskCount(), 6);
    EXPECT_EQ(lesson->SomePropertiesOfTasks().size(), 6u);
    ASSERT_EQ(lesson->keyVerses.size(), 1u);
    EXPECT_EQ(lesson->keyVerses[0].id, 1);
    EXPECT_EQ(lesson->keyVerses[0].reference, u"John 3:16");
    EXPECT_EQ(lesson->keyVerses[0].audioPath, "v1.ogg");
    ASSERT_EQ(lesson->bibleTexts.size(), 2u);
    EXPECT_EQ(lesson->bibleTexts[0].text, u"In the beginning");
    EXPECT_EQ(lesson->bibleTexts[0].audioPath, "");
    EXPECT_EQ(lesson->bibleTexts[1].text, u""); // no NIV text
    EXPECT_EQ(log.Containing("BibleVerse: versionObj = null  for version NIV").size(), 1u);
    EXPECT_EQ(lesson->ForceShowBibleTextId(), 2);

    // Outside English and Russian the document's own translation is used.
    Localization::availableLangShortCodes = {"en", "es"};
    // The language list is replaced first, so that "es" is among the available languages when it
    // is selected.
    Settings::SetLanguage("es");
    // A new object is needed here: the first lesson already holds this text and would accept it
    // without parsing, keeping the English verses.
    auto spanish = std::make_shared<Lesson>();
    ASSERT_TRUE(spanish->UpdateFromJson(Fixture("lesson-core.json"), Depth::FullTaskParsing));
    EXPECT_EQ(spanish->keyVerses[0].text, u"Porque de tal manera");
}

// Kinds whose content depends on the language carry the language code in their key, and shared
// kinds carry "all". A shared archive fetched for one language therefore counts as cached for the
// others too.
TEST_F(LessonDocumentTest, CachedTimestampsAreKeptPerKindAndLanguage)
{
    const std::pair<AssetType, const char*> keys[] = {
        {AssetType::jsonFile, "lesson_12en_ts_jsonFile"},
        {AssetType::imagesZip, "lesson_12all_ts_imagesZip"},
        {AssetType::imagesLocalizedZip, "lesson_12en_ts_imagesLocalizedZip"},
        {AssetType::audiosZip, "lesson_12all_ts_audiosZip"},
        {AssetType::audiosLocalizedZip, "lesson_12en_ts_audiosLocalizedZip"},
        {AssetType::spineAudiosZip, "lesson_12all_ts_spineAudiosZip"},
        {AssetType::alphabetImagesZip, "lesson_12en_ts_alphabetImagesZip"},
        {AssetType::iconFile, "lesson_12all_ts_iconFile"}};
    for (const auto& [type, key] : keys)
        EXPECT_EQ(lesson->HashForAssetType(type), key);

    // AssetTypeFullyDownloaded turns the remote timestamp into the cached one and saves it. A
    // second object for the same lesson must then load 99 from the store, which shows that the
    // value outlives the first object.
    lesson->assetsMeta[int(AssetType::imagesZip)].remoteTs = 99;
    lesson->AssetTypeFullyDownloaded(AssetType::imagesZip);
    auto again = std::make_shared<Lesson>();
    again->number = 12;
    again->language = "en";
    again->InitAssetsMetaIfNeeded();
    EXPECT_EQ(again->assetsMeta[int(AssetType::imagesZip)].cachedTs, 99u);

    // The text has to be a number as a whole. "12x" gives 0, not 12, so a damaged entry reads like
    // one that was never cached.
    Settings::Store()->SetString("lesson_12en_ts_jsonFile", "12x");
    EXPECT_EQ(again->ReadCachedTimestamp(AssetType::jsonFile), 0u);

    // Clearing works from the lessons in the catalogue and the available languages, so the lesson
    // is added and both languages are listed first. The Russian key goes as well, although the
    // lesson object itself is English.
    Lesson::AddLesson(again);
    Localization::availableLangShortCodes = {"en", "ru"};
    Settings::Store()->SetString("lesson_12ru_ts_jsonFile", "5");
    Lesson::ClearAllCachedTimestamps();
    EXPECT_FALSE(Settings::Store()->Has("lesson_12all_ts_imagesZip"));
    EXPECT_FALSE(Settings::Store()->Has("lesson_12ru_ts_jsonFile"));
    EXPECT_FALSE(Settings::Store()->Has("lesson_12en_ts_jsonFile"));
}

// With siblings requested, marking one kind also marks its family: the two image archives
// together, or the three audio archives together. Passing assetsAmount as the kind addresses every
// kind at once.
TEST_F(LessonDocumentTest, NeedsUpdateSetsSiblingKinds)
{
    // The third argument of the call is siblings, and set lists the kinds expected to be marked
    // afterwards. Kinds left out of set must be unmarked.
    struct Case
    {
        AssetType type;
        bool siblings;
        std::vector<AssetType> set;
    };
    const Case cases[] = {
        {AssetType::imagesZip, true, {AssetType::imagesZip, AssetType::imagesLocalizedZip}},
        {AssetType::spineAudiosZip,
         true,
         {AssetType::audiosZip, AssetType::audiosLocalizedZip, AssetType::spineAudiosZip}},
        {AssetType::audiosZip, false, {AssetType::audiosZip}},
        {AssetType::assetsAmount,
         false,
         {AssetType::jsonFile, AssetType::imagesZip, AssetType::imagesLocalizedZip, AssetType::audiosZip,
          AssetType::audiosLocalizedZip, AssetType::spineAudiosZip, AssetType::alphabetImagesZip,
          AssetType::iconFile}},
    };
    for (const Case& c : cases)
    {
        // Clears every mark, so that a case cannot pass on marks left by the one before it.
        lesson->AssetTypeSetNeedsUpdate(AssetType::assetsAmount, false, false);
        lesson->AssetTypeSetNeedsUpdate(c.type, true, c.siblings);
        // Checks the unmarked kinds too. For spineAudiosZip with siblings, the three audio kinds
        // must be true while the JSON, image, alphabet and icon kinds stay false.
        for (int kind = 0; kind < Lesson::assetTypeCount; ++kind)
        {
            const auto type = static_cast<AssetType>(kind);
            const bool expected = std::find(c.set.begin(), c.set.end(), type) != c.set.end();
            EXPECT_EQ(lesson->assetsMeta[kind].needsUpdate, expected)
                << Lesson::AssetTypeName(c.type) << " / " << kind;
        }
    }
    EXPECT_TRUE(Lesson::AssetTypeIsPrimary(AssetType::imagesZip));
    EXPECT_TRUE(Lesson::AssetTypeIsPrimary(AssetType::audiosLocalizedZip));
    EXPECT_FALSE(Lesson::AssetTypeIsPrimary(AssetType::audiosZip));
}

// Walks one lesson from incomplete to complete. A missing file is first just collected, then
// reported once the lesson counts as downloaded, then takes that mark away, until writing the file
// restores it.
TEST_F(LessonDocumentTest, FilePresenceIgnoresLetterCaseAndCollectsMissingFiles)
{
    ASSERT_TRUE(lesson->UpdateFromJson(Fixture("lesson-core.json"), Depth::NoTaskParsing));
    // Three files are held back. Tree.png is replaced below by a name that differs in case, so
    // s1.png is the one image that is really missing, and bad.ogg the one audio file.
    WriteCoreFiles({lesson->rasterImagesPath + "s1.png", lesson->rasterImagesPath + "Tree.png",
                    lesson->audiosPath + "bad.ogg"});
    WriteData(lesson->rasterImagesPath + "tree.PNG"); // differs in case only

    std::vector<std::string> missing;
    EXPECT_FALSE(lesson->AreAllFilesForAssetTypePresent(AssetType::imagesZip, &missing, false));
    EXPECT_EQ(missing, std::vector<std::string>{lesson->rasterImagesPath + "s1.png"});
    // Emptied between calls because each expectation compares the whole list.
    missing.clear();
    EXPECT_FALSE(lesson->AreAllFilesForAssetTypePresent(AssetType::audiosZip, &missing, false));
    EXPECT_EQ(missing,
              std::vector<std::string>{lesson->audiosPath + "bad.ogg"}); // mp3 names are not required
    EXPECT_TRUE(EventNames().empty()); // a lesson not downloaded is not reported

    // A file the server could not deliver for this lesson JSON does not block it.
    Settings::SetHttpErrorForAsset(lesson->audiosPath + "bad.ogg", 0, "404");
    EXPECT_TRUE(lesson->AreAllFilesForAssetTypePresent(AssetType::audiosZip, nullptr, false));

    // From here on the lesson counts as downloaded, so a missing file contradicts its state and is
    // sent to analytics as well as being returned.
    lesson->SetWasDownloaded(true);
    missing.clear();
    // The localized image kind finds the same missing s1.png that imagesZip found above, because
    // both are checked against the images named in the document.
    EXPECT_FALSE(lesson->AreAllFilesForAssetTypePresent(AssetType::imagesLocalizedZip, &missing, false));
    ASSERT_EQ(EventNames().size(), 2u); // the developer warning and the kind's report
    const auto& report = AnalyticsClient::Instance().Events().back();
    EXPECT_EQ(EventProperty(report, "text"), "missing files on disk");
    // "key" carries the plain name, while "addText" is a list in which the name is followed by a
    // semicolon. Both drop the folder.
    EXPECT_EQ(EventProperty(report, "key"), "s1.png");
    EXPECT_EQ(EventProperty(report, "addText"), "s1.png;");

    // A failed overall check also withdraws the downloaded mark. Once s1.png exists the same call
    // succeeds, remembers its success and sets the mark again. bad.ogg is still not on disk then,
    // but the recorded 404 excuses it.
    EXPECT_FALSE(lesson->AreAllFilesPresent());
    EXPECT_FALSE(lesson->WasDownloaded()); // marked not downloaded
    WriteData(lesson->rasterImagesPath + "s1.png");
    EXPECT_TRUE(lesson->AreAllFilesPresent());
    EXPECT_TRUE(lesson->AreAllFilesPresentReturnedTrue);
    EXPECT_TRUE(lesson->WasDownloaded());
}

// A task that borrows another lesson's media names files of that lesson's folders: they are
// looked for, and asked for, there; a task whose lesson is not in the catalogue names none.
TEST_F(LessonDocumentTest, ABorrowingTasksFilesAreLookedForInTheFoldersOfTheLessonItNames)
{
    // The catalogue has to exist first, because the borrowing task names its lesson by number and
    // the folders are taken from the Lesson object found there.
    BuildCatalogue("catalogue-full.json");
    const std::shared_ptr<Lesson> other = Lesson::GetLessonByNumber(1);
    ASSERT_TRUE(other);
    // Its document on the device gave it its folders.
    other->rasterImagesPath = "/lessons/images/raster/1/all/";
    other->audiosPath = "/lessons/audio/1/en/";
    // Three tasks, three outcomes: own.png belongs to this lesson, hill.png and hill.ogg to lesson
    // 1, and gone.png to lesson 777, which is unknown. The last one must not appear in any missing
    // list.
    ASSERT_TRUE(lesson->UpdateFromJson(R"({"ts": "1", "tasks": [
        {"id": 1, "type": "choose_answers", "data": {"answers": [{"id": 1, "image": {"raster": "own.png"}}]}},
        {"id": 2, "type": "choose_answers", "original_lesson_id": 1,
         "data": {"answers": [{"id": 1, "image": {"raster": "hill.png"}}], "voice": "hill.ogg"}},
        {"id": 3, "type": "choose_answers", "original_lesson_id": 777,
         "data": {"answers": [{"id": 1, "image": {"raster": "gone.png"}}]}}]})",
                                       Depth::NoTaskParsing));
    // Set after the document is read, since this document gives no audio folder. The raster folder
    // needs no such line, because it has a fallback.
    lesson->audiosPath = "/lessons/audio/12/en/";
    const LessonFileCheck::PatternSet& patterns = LessonFileCheck::Patterns();
    // Asks for files under this lesson's own folder and returns what is missing, which may still
    // lie in another lesson's folder. It also checks that the result and the list agree: true
    // exactly when nothing was collected.
    const auto missingOf = [&](const engine::Regex& pattern, const std::string& folder)
    {
        std::vector<std::string> missing;
        const bool present = lesson->DoAllFilesMatchAtPath(pattern, {folder}, &missing, false);
        EXPECT_EQ(present, missing.empty());
        return missing;
    };
    WriteData(lesson->rasterImagesPath + "own.png");
    // A decoy: a check that looked in the borrowing lesson's folder would find this file and
    // wrongly report nothing missing.
    WriteData(lesson->rasterImagesPath + "hill.png"); // in the wrong lesson's folder
    EXPECT_EQ(missingOf(patterns.regExImages, lesson->rasterImagesPath),
              std::vector<std::string>{other->rasterImagesPath + "hill.png"});
    EXPECT_EQ(missingOf(patterns.regExAudio, lesson->audiosPath),
              std::vector<std::string>{other->audiosPath + "hill.ogg"});
    // With the file in lesson 1's folder the list is empty. The same check must also work when no
    // list is passed.
    WriteData(other->rasterImagesPath + "hill.png");
    EXPECT_TRUE(missingOf(patterns.regExImages, lesson->rasterImagesPath).empty());
    EXPECT_TRUE(
        lesson->DoAllFilesMatchAtPath(patterns.regExImages, {lesson->rasterImagesPath}, nullptr, false));
}

// None of the lesson's files are written here, so a true result can come just from a shortcut that
// skips the disk, and a false one shows that the shortcut does not apply.
TEST_F(LessonDocumentTest, StreamedKindsSyntheticLessonsAndWebLoadingShortCutTheCheck)
{
    ASSERT_TRUE(lesson->UpdateFromJson(Fixture("lesson-core.json"), Depth::NoTaskParsing));
    lesson->downloadMethod = Lesson::DownloadMethod::filesStreamAll;
    // The bound is inclusive on purpose of coverage: the value equal to assetTypeCount, one past
    // the last metadata slot, must be accepted as well. The JSON kind is left out because it is
    // needed even when all else is streamed.
    for (int kind = 0; kind <= Lesson::assetTypeCount; ++kind)
    {
        if (kind != int(AssetType::jsonFile))
        {
            EXPECT_TRUE(lesson->AreAllFilesForAssetTypePresent(static_cast<AssetType>(kind), nullptr, false));
        }
    }
    // Streaming images covers the image archive alone; the audio archive and the JSON still have
    // to be on disk.
    lesson->downloadMethod = Lesson::DownloadMethod::filesStreamImages;
    EXPECT_TRUE(lesson->AreAllFilesForAssetTypePresent(AssetType::imagesZip, nullptr, false));
    EXPECT_FALSE(lesson->AreAllFilesForAssetTypePresent(AssetType::audiosZip, nullptr, false));
    EXPECT_FALSE(lesson->AreAllFilesForAssetTypePresent(AssetType::jsonFile, nullptr, false));

    lesson->isSynthetic = true;
    EXPECT_TRUE(lesson->AreAllFilesForAssetTypePresent(AssetType::jsonFile, nullptr, false));
    // Switched off again, since a synthetic lesson passes without files and would hide the effect
    // of loading from the web, which makes the check answer false.
    lesson->isSynthetic = false;
    Settings::SetLoadAllFromWeb(true);
    EXPECT_FALSE(lesson->AreAllFilesForAssetTypePresent(AssetType::iconFile, nullptr, false));
}

// The report tells two failures apart: a path whose file is absent gives "missing file on disk",
// and an empty path gives the field name "lesson.jsonPath" as its key.
TEST_F(LessonDocumentTest, TheJsonKindNeedsTheFileAndReportsADownloadedLessonWithoutIt)
{
    EXPECT_FALSE(lesson->IsLocalJsonPresent());
    lesson->SetWasDownloaded(true);
    EXPECT_FALSE(lesson->IsLocalJsonPresent());
    EXPECT_EQ(EventProperty(AnalyticsClient::Instance().Events().back(), "text"), "missing file on disk");
    lesson->jsonPath.clear();
    EXPECT_FALSE(lesson->IsLocalJsonPresent());
    EXPECT_EQ(EventProperty(AnalyticsClient::Instance().Events().back(), "key"), "lesson.jsonPath");

    lesson->jsonPath = "/lessons/json/12.json";
    // Real content is needed here, not just a file, because the check also loads the document when
    // the lesson holds none yet.
    WriteData(lesson->jsonPath, Fixture("lesson-core.json"));
    EXPECT_TRUE(lesson->AreAllFilesForAssetTypePresent(AssetType::jsonFile, nullptr, false));
    EXPECT_EQ(lesson->title, u"Creation"); // read from the file while none was held
}

TEST_F(LessonDocumentTest, UpdateDecisionsFollowTheSavedVersion)
{
    struct Case
    {
        const char* saved; // nullptr: nothing saved
        bool json, localized, assets;
    };
    const Case cases[] = {{"2.3.4", false, false, false},
                          {"2.3.1", true, false, false},
                          {"2.4.0", true, true, false},
                          {"3.0.0", true, true, true},
                          {nullptr, true, true, true}};
    // The JSON must exist for the first case: without the file NeedJsonUpdate answers true even
    // for equal versions, as the end of the test shows.
    WriteData(lesson->jsonPath);
    lesson->version = LessonVersion(2, 3, 4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.saved ? c.saved : "none");
        // Removes the version saved by the previous case; otherwise the last case would still find
        // 3.0.0 instead of nothing.
        Settings::ClearSavedLessonVersions();
        if (c.saved) Settings::SaveVersionForLesson(12, "en", c.saved);
        EXPECT_EQ(lesson->NeedJsonUpdate(), c.json);
        EXPECT_EQ(lesson->NeedLocalizedAssetsUpdate(), c.localized);
        EXPECT_EQ(lesson->NeedAssetsUpdate(), c.assets);
    }
    EXPECT_EQ(log.Containing("Lesson #12_en (v2.3.4!=NULL) needs assets update: True").size(), 1u);

    // Same version, but the local JSON is gone.
    Settings::SaveVersionForLesson(12, "en", "2.3.4");
    // Data paths such as /lessons/json/12.json lie under root/data on the real disk, so the file
    // is removed there directly.
    std::filesystem::remove(root / "data/lessons/json/12.json");
    EXPECT_TRUE(lesson->NeedJsonUpdate());
}

// The icon is due when its remote timestamp differs from the cached one. Declining the update
// stores the remote value 5 as cached, so the question stays answered until the server sends
// another timestamp.
TEST_F(LessonDocumentTest, IconY7AndAlphabetDecisions)
{
    EXPECT_FALSE(lesson->NeedIconUpdate());
    lesson->assetsMeta[int(AssetType::iconFile)].remoteTs = 5;
    EXPECT_TRUE(lesson->NeedIconUpdate());
    lesson->SetNeedIconUpdate(false);
    EXPECT_FALSE(lesson->NeedIconUpdate());
    EXPECT_EQ(lesson->ReadCachedTimestamp(AssetType::iconFile), 5u);

    ASSERT_TRUE(lesson->UpdateFromJson(Fixture("lesson-core.json"), Depth::NoTaskParsing));
    // The answer depends on two switches: it turns true when the enableY7 entry exists and false
    // again once the stored value for this lesson, under the key l12, is 1.
    EXPECT_FALSE(lesson->IsNeedDownloadForY7());
    Features::flags["enableY7"] = "";
    EXPECT_TRUE(lesson->IsNeedDownloadForY7());
    Settings::IntValueForKey("y7", "l12", 1);
    EXPECT_FALSE(lesson->IsNeedDownloadForY7());

    // Read from the task types, however the server formatted the text.
    EXPECT_TRUE(lesson->NeedsAlphabet());
    // Parsing and dumping gives the same document with different spacing, so a search in the raw
    // text that relied on the fixture's layout would fail here.
    const auto compact = engine::JsonUtil::Dump(*engine::JsonUtil::Parse(Fixture("lesson-core.json")));
    auto other = std::make_shared<Lesson>();
    ASSERT_TRUE(other->UpdateFromJson(compact, Depth::NoTaskParsing));
    EXPECT_TRUE(other->NeedsAlphabet());
    // Reading another document into the same object has to replace the earlier answer, not add to
    // it.
    ASSERT_TRUE(other->UpdateFromJson(Fixture("lesson-rules.json"), Depth::NoTaskParsing));
    EXPECT_FALSE(other->NeedsAlphabet());
}

// IsDownloaded needs the files on disk, a saved version equal to the lesson's and an entry in the
// downloaded list. The first two are met before the first check, so the list entry alone changes
// the answer.
TEST_F(LessonDocumentTest, ADownloadedLessonIsListedCurrentAndComplete)
{
    ASSERT_TRUE(lesson->UpdateFromJson(Fixture("lesson-core.json"), Depth::NoTaskParsing));
    WriteCoreFiles();
    lesson->version = LessonVersion(1, 0, 0);
    Settings::SaveVersionForLesson(12, "en", "1.0.0");
    EXPECT_FALSE(lesson->IsDownloaded()); // not in the downloaded list
    Lesson::SetAssetsDownloaded(12, true);
    EXPECT_TRUE(lesson->IsDownloaded());
    // Going from 1.0.0 to 1.0.1, the smallest possible step, is enough to make the lesson count as
    // not downloaded, though its files and list entry are unchanged.
    lesson->version = LessonVersion(1, 0, 1);
    EXPECT_FALSE(lesson->IsDownloaded());
    EXPECT_FALSE(lesson->IsDownloadingNow());
}

} // namespace
} // namespace pelluvia::test
