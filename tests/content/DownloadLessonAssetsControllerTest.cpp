/*
 * Drives the lesson download job end to end against a scripted test server, with one table row for
 * each behaviour to hold. A row can reshape the default lesson description, which the test body
 * then publishes; the row's run function sets faults, starts jobs and steps frames, and its check
 * function reads what is left behind. The evidence comes from state shared through the fixture:
 * the server's request log, the reported results, the finished event, the text log and the files
 * in the data folder. Order matters throughout, because faults must be scripted before the request
 * they are meant for, and a fault has to be lifted before a held job can go on. The helpers ahead
 * of the table hold the expectations that several rows share.
 */
#include "DownloadLessonFixture.h"

#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "home/RadialProgress.h"
#include "settings/Localization.h"
#include "storage/Alphabet.h"
#include "storage/ClearAssets.h"

#include "engine/io/Preferences.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{

using test::DownloadLessonFixture;
using test::LessonSpec;
using Controller = pelluvia::DownloadLessonAssetsController;
using Lesson = pelluvia::Lesson;
using AssetType = pelluvia::Lesson::AssetType;
using Method = pelluvia::Lesson::DownloadMethod;
using Fault = test::TestServer::Fault;

// One end-to-end case: a lesson (and sometimes more) on the server, scripted faults, how the
// case is driven, and what must hold. After every case each lesson is either complete and
// marked downloaded or not marked downloaded at all.
struct Scenario
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores, as GoogleTest demands.
    std::string name;
    // Changes the default lesson before it is published. It may be left empty, which keeps the
    // defaults; later changes would come too late, so the other two functions get the description
    // as const.
    std::function<void(LessonSpec&)> spec;
    // Starts the job and brings it to its end. The test body calls it without testing for an empty
    // function, so every row must supply it.
    std::function<void(DownloadLessonFixture&, const LessonSpec&, const std::shared_ptr<Lesson>&)> run;
    // Looks at the outcome after the run. A row whose run function already holds its expectations
    // leaves this empty.
    std::function<void(DownloadLessonFixture&, const LessonSpec&, const std::shared_ptr<Lesson>&)> check;
};

// GoogleTest finds this through argument-dependent lookup when it prints the parameter. Without it
// a failing case would be described by the raw bytes of the struct.
void PrintTo(const Scenario& scenario, std::ostream* out)
{
    *out << scenario.name;
}

// Has the signature of Scenario::run, so a row can name it directly instead of wrapping it in a
// lambda.
void RunToEnd(DownloadLessonFixture& f, const LessonSpec&, const std::shared_ptr<Lesson>& lesson)
{
    // A failed ASSERT returns from this helper alone, not from its caller. The failure stays
    // recorded as fatal, and the test body asks for that before it goes on to the check.
    f.Start(lesson);
    ASSERT_TRUE(f.RunToEnd(*lesson));
}

// Steps frames until the lesson's image archive request has received the half the server sends
// before it stalls: the stall is timed from the last bytes, so a test that started counting
// while some were still on their way would see the job end late.
void RunUntilArchiveBytes(DownloadLessonFixture& f, const LessonSpec& spec,
                          const std::shared_ptr<Lesson>& lesson)
{
    // The condition is evaluated again as frames pass, so it must cope with a job that has not
    // been made yet or has already gone.
    ASSERT_TRUE(f.RunUntil(
        [&]
        {
            // Looked up afresh on each evaluation rather than kept, since the job can end between
            // two frames.
            const Controller* job = f.Job(*lesson);
            // The request count tells the image archive from the requests before it, and the size
            // must be known: with a size of 0 the last comparison would read 0 >= 0 and hold
            // before a byte had come. For an archive of 1001 bytes the bound is 1001 * 49 / 100 =
            // 490, a little under the 500 that make its half.
            return job && job->wwwInProgress && f.server->Count(spec.ImagesZip()) > 0 &&
                   job->stats.currentSize > 0 &&
                   // The half, short of a byte of an odd-sized archive.
                   job->stats.totalDownloadedBytes - job->stats.downloadedSize >=
                       job->stats.currentSize * 49 / 100;
        }));
}

// Steps in 0.5 s frames: alive for `alive` seconds of stall, gone `more` seconds later.
void ExpectStallEndsBetween(DownloadLessonFixture& f, const std::shared_ptr<Lesson>& lesson, double alive,
                            double more)
{
    // The division is cut to whole frames, so both times should be multiples of 0.5. With 19.0 and
    // 2.0 this makes 38 frames and then 4, which puts the end of the job between 19 and 21 seconds
    // of stall.
    f.driver->Steps(static_cast<int>(alive / 0.5), 0.5);
    EXPECT_TRUE(Controller::IsDownloading(*lesson)) << "ended before " << alive << " s";
    f.driver->Steps(static_cast<int>(more / 0.5), 0.5);
    EXPECT_FALSE(Controller::IsDownloading(*lesson)) << "still running after " << alive + more << " s";
    // Exactly one report, and it is a failure: a job that reported twice would leave two entries
    // here.
    EXPECT_EQ(f.results[lesson->number], std::vector<bool>{false});
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The rest of the reason is left open.
    EXPECT_EQ(f.FinishedEvent(lesson->number)["reason"].rfind("network timeout ", 0), 0u);
}

// The comparison is with a whole vector, so a second report for the same lesson fails it too. A
// case that runs the same lesson twice therefore has to clear the results in between.
void ExpectSuccess(DownloadLessonFixture& f, const std::shared_ptr<Lesson>& lesson)
{
    EXPECT_EQ(f.results[lesson->number], std::vector<bool>{true});
    EXPECT_TRUE(lesson->IsAssetsDownloaded());
    EXPECT_EQ(f.FinishedEvent(lesson->number)["status"], "success");
}

// A lesson whose document names no audio archive: every audio file came alone, in the first
// attempt, and the lesson opens.
void ExpectAudioFetchedAlone(DownloadLessonFixture& f, const LessonSpec& spec,
                             const std::shared_ptr<Lesson>& lesson)
{
    // A plain success comes first; what follows shows by which requests it was reached.
    ExpectSuccess(f, lesson);
    EXPECT_EQ(f.FinishedEvent(lesson->number)["retries"], "0");
    // Counts cannot be negative, so a sum of zero means that neither archive was asked for.
    EXPECT_EQ(f.server->Count(spec.AudiosZip()) + f.server->Count(spec.AudiosLocZip()), 0);
    for (const auto& name : {"s1.ogg", "s2.ogg", "vo.ogg"})
    {
        // One request for each file rules out both a repeated attempt and a file fetched twice
        // within one attempt.
        EXPECT_EQ(f.server->Count(spec.Audio() + name), 1) << name;
        EXPECT_TRUE(pelluvia::Storage::FileExists(spec.Audio() + name)) << name;
    }
    // Asked apart from IsAssetsDownloaded, which the success check has covered: this is the call
    // that stands for the lesson being ready to open.
    EXPECT_TRUE(lesson->IsDownloaded());
}

// A lesson whose document names no image archive: every picture (the lesson's own one, the
// raster ones and the drawings) came alone, in the first attempt, and the lesson opens.
void ExpectImagesFetchedAlone(DownloadLessonFixture& f, const LessonSpec& spec,
                              const std::shared_ptr<Lesson>& lesson)
{
    ExpectSuccess(f, lesson);
    EXPECT_EQ(f.FinishedEvent(lesson->number)["retries"], "0");
    EXPECT_EQ(f.server->Count(spec.ImagesZip()) + f.server->Count(spec.ImagesLocZip()), 0);
    // Raster pictures and drawings live under different folders, so the full paths are gathered
    // first and one loop can then hold both kinds to the same rule.
    std::vector<std::string> paths;
    for (const auto& name : spec.AllImages())
        paths.push_back(spec.Raster() + name);
    for (const auto& name : spec.svgs)
        paths.push_back(spec.Vector() + name);
    for (const auto& path : paths)
    {
        // The request count and the file on disk are needed together: the first shows that the
        // picture was asked for singly and once, the second that the answer was stored.
        EXPECT_EQ(f.server->Count(path), 1) << path;
        EXPECT_TRUE(pelluvia::Storage::FileExists(path)) << path;
    }
    EXPECT_TRUE(lesson->IsDownloaded());
}

// How many jobs have begun their first attempt ("assetsStartedDownload").
long StartedEvents()
{
    // The count spans the events of every lesson, so it says something about one job only in a
    // case that starts a single one.
    const auto& events = pelluvia::AnalyticsClient::Instance().Events();
    return std::count_if(events.begin(), events.end(),
                         [](const auto& event) { return event.name == "assetsStartedDownload"; });
}

// The counterpart of ExpectSuccess. The caller gives just the beginning of the reason, because the
// text goes on with details such as ", lesson_7".
void ExpectFailure(DownloadLessonFixture& f, const std::shared_ptr<Lesson>& lesson,
                   std::string_view reasonStart)
{
    EXPECT_EQ(f.results[lesson->number], std::vector<bool>{false});
    EXPECT_FALSE(lesson->IsAssetsDownloaded());
    auto event = f.FinishedEvent(lesson->number);
    EXPECT_EQ(event["status"], "failed");
    // The same prefix test as for the stalls; the full reason is printed when it does not match.
    EXPECT_EQ(event["reason"].rfind(reasonStart, 0), 0u) << event["reason"];
}

// The messages a foreground job asks the screens to show while `run` runs.
std::vector<std::string> Messages(DownloadLessonFixture& f, const std::function<void()>& run)
{
    // Filled by reference from the callback below, so the subscription must not outlive this
    // function.
    std::vector<std::string> shown;
    engine::Object& listener = f.driver->world.CreateObject("Message listener");
    // Only the message itself is kept; the other two texts and the flag are ignored. It arrives as
    // a view, and emplace_back makes an owned string of it, so the list stays valid after the call
    // that raised it.
    pelluvia::DownloadScript::checkNetworkMessageRequested.Subscribe(
        listener, [&shown](std::string_view message, std::string_view, std::string_view, bool)
        { shown.emplace_back(message); });
    // A fatal assertion inside the callable returns from the callable alone, so the lines below
    // still run and the listener is still removed.
    run();
    // Destroyed at once rather than left to the world, because the callback refers to the local
    // list, which ends with this function.
    f.driver->world.DestroyImmediate(listener);
    return shown;
}

// Declares each archive at 100000 bytes: the size check then expects 1600 + 204800 (the
// document's allowance) + 400000 bytes, and warns when 2.5 times that reaches the free space.
void DeclareArchiveSizes(LessonSpec& spec)
{
    // Four kinds at 100000 bytes give the 400000 in the sum. The function has the signature of
    // Scenario::spec, so rows name it directly.
    for (const AssetType kind : {AssetType::imagesZip, AssetType::imagesLocalizedZip, AssetType::audiosZip,
                                 AssetType::audiosLocalizedZip})
        spec.declaredSizes[kind] = 100000;
}

// The sum is 606400, times 5 is 3032000, halved is 1516000. Multiplying before dividing keeps the
// arithmetic in integers and exact; 5 / 2 taken on its own would be cut to 2.
constexpr std::int64_t declaredTotalTimes2_5 = (1600 + 204800 + 400000) * 5 / 2;

// A further lesson beside the one under test, which has number 7. The number must differ, since
// documents, folders, results and events are all told apart by it.
LessonSpec Extra(int number, int priority = 0)
{
    LessonSpec spec;
    spec.number = number;
    spec.downloadPriority = priority;
    return spec;
}

// The alphabet of the lesson language with one letter picture, its archive held back until
// Release() when `slow`.
std::string PublishAlphabet(DownloadLessonFixture& f, bool slow)
{
    // Starts with a slash, as server paths do here, and includes the resolution in use, so the
    // archive and the picture are found where the job looks for them.
    const std::string folder =
        "/lessons/alphabets/images/raster/" + pelluvia::Settings::BestResolution() + "/";
    engine::ZipWriter writer;
    // Entry names in the archive are relative, so the leading slash is dropped.
    writer.AddFile(folder.substr(1) + "apple.png", test::Png8x8());
    const auto zip = *writer.Finish();
    f.server->SetFile(folder + "alpha.zip", zip);
    // Both tables are keyed by resolution and get just the one entry, for the resolution the
    // folder was built with.
    nlohmann::json sizes = nlohmann::json::object(), created = nlohmann::json::object();
    // Taken from the finished archive, so the size the document declares is the size the server
    // sends.
    sizes[pelluvia::Settings::BestResolution()] = zip.size();
    created[pelluvia::Settings::BestResolution()] = "5";
    // A brace list of pairs that start with a string becomes a JSON object in this library. The
    // letters are therefore wrapped in json::array, which makes a list of them even though there
    // is only one letter.
    const nlohmann::json document = {
        {"multimedia",
         {{"images", {{"zip_name", "alpha.zip"}, {"zip_sizes", sizes}, {"zip", {{"created_ts", created}}}}}}},
        {"letters",
         nlohmann::json::array({{{"id", 1},
                                 {"letter", "a"},
                                 {"images", {{{"id", 1}, {"image", {{"raster", "apple.png"}}}}}}}})}};
    // The document is published under the path for English, the language this helper assumes for
    // the lesson.
    f.server->SetFile(pelluvia::Storage::GetAlphabetJsonPath("en"), document.dump());
    // Half of the archive is sent and then nothing more until the release, which lets a test start
    // a second job while the first is still busy with the alphabet.
    if (slow) f.server->Script(folder + "alpha.zip", Fault::HalfThenStall);
    return folder;
}

// Built on the first call, when GoogleTest asks for the parameters and no fixture exists yet. For
// this reason the lambdas in the table capture nothing and get the fixture, the lesson and its
// description as arguments. The generic ones are instantiated when they are stored in the typed
// functions of Scenario.
const std::vector<Scenario>& Scenarios()
{
    static const std::vector<Scenario> scenarios = {
        // ---- each download method ----
        {"ZipsFetchesTheDocumentZippedAndEveryArchive",
         {},
         RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             // The zipped document is the first choice, and the plain one is not touched unless an
             // attempt fails.
             EXPECT_EQ(f.server->Count(spec.JsonPath() + ".zip"), 1);
             EXPECT_EQ(f.server->Count(spec.JsonPath()), 0);
             // One request for each kind: images, localized images, audio and localized audio.
             EXPECT_EQ(f.ArchiveRequests(spec), 4);
             EXPECT_EQ(f.FileRequests(spec), 0);
             EXPECT_EQ(f.FinishedEvent(lesson->number)["retries"], "0");
             // Two ways to learn the lesson's size have to agree once the download is over, and
             // the table of sizes must have reached the disk.
             EXPECT_EQ(Lesson::GetLessonSizeFromDict(lesson->number),
                       Lesson::LessonAssetsSize(lesson->number));
             EXPECT_TRUE(pelluvia::Storage::FileExists(Lesson::lessonsSizesFileName));
         }},
        {"ZipsFetchesThreeMissingFilesOneByOne",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // The first run is there to fill the data folder; the case proper is the second run,
             // which meets a lesson with gaps.
             RunToEnd(f, spec, lesson);
             for (const char* name : {"a.png", "b.png", "c.png"})
                 std::filesystem::remove(f.DataFile(spec.Raster() + name));
             // The first run's requests and its report are dropped, so the counts below belong to
             // the repair alone and the results hold a single entry again.
             f.server->ClearLog();
             f.results.clear();
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.ArchiveRequests(spec), 0);
             // Three missing files are the most that are still fetched singly here; the next case
             // removes one more and gets the archive instead.
             EXPECT_EQ(f.FileRequests(spec), 3);
         }},
        {"ZipsFetchesTheArchiveWhenFourFilesAreMissing",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             RunToEnd(f, spec, lesson);
             // The lesson's own picture makes the fourth missing file, so it counts towards the
             // limit like the others.
             for (const char* name : {"a.png", "b.png", "c.png", "lesson.png"})
                 std::filesystem::remove(f.DataFile(spec.Raster() + name));
             f.server->ClearLog();
             f.results.clear();
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.server->Count(spec.ImagesZip()), 1);
             // Zero single requests: the job chooses the archive straight away instead of trying
             // the files first.
             EXPECT_EQ(f.FileRequests(spec), 0);
         }},
        // The lesson picture stays, so exactly four files are missing.
        {"ZipsFetchesTheArchiveWhenFourFilesBesideThePictureAreMissing",
         [](LessonSpec& spec) {
             spec.images = {"a.png", "b.png", "c.png", "d.png"};
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             RunToEnd(f, spec, lesson);
             for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
                 std::filesystem::remove(f.DataFile(spec.Raster() + name));
             f.server->ClearLog();
             f.results.clear();
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             // The outcome matches the case above, so the limit depends on the number of missing
             // files and not on whether the lesson's own picture is among them.
             EXPECT_EQ(f.server->Count(spec.ImagesZip()), 1);
             EXPECT_EQ(f.FileRequests(spec), 0);
         }},
        // A lesson not yet on the device takes the image archive its document names, whatever
        // the method and however few its pictures: a server need not serve an archive's drawings
        // one by one, and the archive holds what the pictures' screens derive from them.
        {"AFirstDownloadOfAFewPicturesTakesTheImageArchive",
         [](LessonSpec& spec)
         {
             // The method for single files is set on purpose, to show that it gives way to the
             // archive on a first download.
             spec.method = Method::files;
             spec.images = {"a.png"};
             spec.localizedImages.clear();
         },
         RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.server->Count(spec.ImagesZip()), 1);
             for (const std::string& path :
                  {spec.Raster() + "a.png", spec.Raster() + "lesson.png", spec.Vector() + "v.svg"})
             {
                 // No single request was made and yet the file is there, so it can only have come
                 // out of the archive. The three paths cover a raster picture, the lesson's own
                 // picture and a drawing.
                 EXPECT_EQ(f.server->Count(path), 0) << path;
                 EXPECT_TRUE(pelluvia::Storage::FileExists(path)) << path;
             }
         }},
        {"FilesMethodFetchesMissingFilesOneByOne",
         [](LessonSpec& spec)
         {
             spec.method = Method::files;
             // With neither drawings nor an own picture the job fetches the files singly; the case
             // above uses the same method with both present and takes the image archive.
             spec.svgs.clear();
             spec.lessonPicture = false;
         },
         RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.ArchiveRequests(spec), 0);
             // Four pictures and three audio files. The two streaming cases further down split the
             // sum: 4 requests remain when audio is streamed and 3 when images are.
             EXPECT_EQ(f.FileRequests(spec), 7);
             // The event names the first five of the single files.
             auto event = f.FinishedEvent(lesson->number);
             EXPECT_EQ(event["indvFilesMissing"], "7");
             EXPECT_EQ(event["indivFilesDnld"], "7");
             for (int i = 1; i <= 5; ++i)
                 EXPECT_FALSE(event["indvFile" + std::to_string(i)].empty()) << i;
             // Seven files were missing, so the absence of a sixth name shows that the list is cut
             // and does not merely end.
             EXPECT_FALSE(event.contains("indvFile6"));
         }},
        // With no audio archive named, the audio files are asked one by one and the lesson
        // opens with its voice-over, whatever the method.
        {"FilesMethodWithoutAudioArchivesFetchesTheAudioFiles",
         [](LessonSpec& spec)
         {
             spec.method = Method::files;
             spec.audioArchives = false;
         },
         RunToEnd, ExpectAudioFetchedAlone},
        {"ZipsMethodWithoutAudioArchivesFetchesTheAudioFiles",
         [](LessonSpec& spec) { spec.audioArchives = false; }, RunToEnd, ExpectAudioFetchedAlone},
        // The same for pictures: the lesson's own picture, the raster pictures and the
        // drawings are asked one by one, whatever the method.
        {"FilesMethodWithoutImageArchivesFetchesTheImageFiles",
         [](LessonSpec& spec)
         {
             spec.method = Method::files;
             spec.imageArchives = false;
         },
         RunToEnd, ExpectImagesFetchedAlone},
        {"ZipsMethodWithoutImageArchivesFetchesTheImageFiles",
         [](LessonSpec& spec) { spec.imageArchives = false; }, RunToEnd, ExpectImagesFetchedAlone},
        {"WithoutImageArchivesPicturesTheServerLacksAreAskedOnceAndTheLessonOpens",
         [](LessonSpec& spec)
         {
             spec.method = Method::files;
             spec.imageArchives = false;
             // One ordinary picture and the lesson's own one, so both kinds are shown to be
             // optional once the server has said that it lacks them.
             spec.absent = {"b.png", "lesson.png"};
         },
         RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_TRUE(lesson->IsDownloaded());
             EXPECT_TRUE(pelluvia::Storage::FileExists(spec.Raster() + "a.png"));
             EXPECT_TRUE(pelluvia::Storage::FileExists(spec.Vector() + "v.svg"));
             for (const char* name : {"b.png", "lesson.png"})
             {
                 // One request although the answer was a 404: such a file is not asked for again
                 // within the job. The record is tied to the lesson's timestamp, which is passed
                 // in to find it.
                 EXPECT_EQ(f.server->Count(spec.Raster() + name), 1) << name;
                 EXPECT_TRUE(pelluvia::Settings::IsHttpErrorForAsset(spec.Raster() + name, spec.ts)) << name;
             }
         }},
        {"StreamedAudioIsNeverFetched",
         [](LessonSpec& spec)
         {
             spec.method = Method::filesStreamAudio;
             spec.svgs.clear();
             spec.lessonPicture = false;
         },
         RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.ArchiveRequests(spec), 0);
             for (const auto& name : spec.audios)
                 EXPECT_EQ(f.server->Count(spec.Audio() + name), 0);
             // The four pictures are left of the seven files; the three audio files are skipped.
             EXPECT_EQ(f.FileRequests(spec), 4);
         }},
        {"StreamedImagesAreNeverFetched",
         [](LessonSpec& spec)
         {
             spec.method = Method::filesStreamImages;
             spec.svgs.clear();
         },
         RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.ArchiveRequests(spec), 0);
             // Just the three audio files. The lesson's own picture was not removed from the
             // description here, so it too is left to streaming.
             EXPECT_EQ(f.FileRequests(spec), 3);
             EXPECT_FALSE(pelluvia::Storage::FileExists(spec.Raster() + "a.png"));
         }},
        {"StreamAllFetchesOnlyTheDocument", [](LessonSpec& spec) { spec.method = Method::filesStreamAll; },
         RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // Success is still reported, so streamed files do not count as missing when the job
             // checks that the lesson is complete.
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.ArchiveRequests(spec) + f.FileRequests(spec), 0);
         }},

        // ---- attempts ----
        {"ZipsMethodMakesThreeAttemptsThenFails",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // Both forms of the document have to fail, because the job changes from the zipped to
             // the plain one after its first attempt.
             f.server->Script(spec.JsonPath() + ".zip", Fault::ServerError);
             f.server->Script(spec.JsonPath(), Fault::ServerError);
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectFailure(f, lesson, "Failed to download Json");
             // One zipped and two plain requests make the three attempts. The retry count in the
             // event is 3 as well, so it counts the failed attempts, the first included.
             EXPECT_EQ(f.server->Count(spec.JsonPath() + ".zip"), 1);
             EXPECT_EQ(f.server->Count(spec.JsonPath()), 2);
             EXPECT_EQ(f.FinishedEvent(lesson->number)["retries"], "3");
             // The prefix test above does not reach the end of the reason, so the lesson number is
             // looked for separately.
             EXPECT_NE(f.FinishedEvent(lesson->number)["reason"].find(", lesson_7"), std::string::npos);
         }},
        {"OtherMethodsMakeTwoAttemptsThenFail", [](LessonSpec& spec) { spec.method = Method::files; },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // The two requests fail with different server errors, and each uses up one attempt in
             // the same way.
             f.server->Script(spec.JsonPath() + ".zip", Fault::ServerError);
             f.server->Script(spec.JsonPath(), Fault::GatewayTimeout);
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectFailure(f, lesson, "Failed to download Json");
             // One zipped and one plain request: two attempts, one fewer than in the case before,
             // and the retry count follows.
             EXPECT_EQ(f.server->Count(spec.JsonPath() + ".zip"), 1);
             EXPECT_EQ(f.server->Count(spec.JsonPath()), 1);
             EXPECT_EQ(f.FinishedEvent(lesson->number)["retries"], "2");
         }},

        // ---- stall limits ----
        {"StallBelowFivePercentEndsTheJobAfter20s",
         [](LessonSpec& spec)
         {
             // The image archive is 100000 of 30100000 declared bytes, about 0.3 percent, so even
             // with half of it received the job stays far below the 5 percent mark.
             spec.declaredSizes = {{AssetType::imagesZip, 100000},
                                   {AssetType::imagesLocalizedZip, 10000000},
                                   {AssetType::audiosZip, 10000000},
                                   {AssetType::audiosLocalizedZip, 10000000}};
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             f.server->Script(spec.ImagesZip(), Fault::HalfThenStall);
             f.Start(lesson);
             // The clock of the test must start with the stall and not with the start of the job,
             // so the half has to be in before frames are counted.
             RunUntilArchiveBytes(f, spec, lesson);
             // Brackets the limit of 20 s: alive after 38 frames, gone after 4 more. The single
             // archive request checked afterwards shows that a stall ends the job instead of using
             // up another attempt.
             ExpectStallEndsBetween(f, lesson, 19.0, 2.0);
         },
         [](auto& f, const auto& spec, const auto&) { EXPECT_EQ(f.server->Count(spec.ImagesZip()), 1); }},
        {"StallWithNothingReceivedEndsTheJobAfter18s",
         [](LessonSpec& spec)
         {
             // Equal sizes will do here, since no byte of the archive arrives and its share of the
             // total plays no part.
             spec.declaredSizes = {{AssetType::imagesZip, 10000000},
                                   {AssetType::imagesLocalizedZip, 10000000},
                                   {AssetType::audiosZip, 10000000},
                                   {AssetType::audiosLocalizedZip, 10000000}};
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             f.server->Script(spec.ImagesZip(), Fault::Stall);
             f.Start(lesson);
             // There are no bytes to wait for, so the stall is timed from the moment the request
             // reaches the server. RunUntilArchiveBytes would not return successfully here, as it
             // waits for half of the archive.
             ASSERT_TRUE(f.RunUntil([&] { return f.server->Count(spec.ImagesZip()) == 1; }));
             // 34 frames alive and 4 more to end puts the limit between 17 and 19 s, below the 20
             // s that apply once something has been received.
             ExpectStallEndsBetween(f, lesson, 17.0, 2.0);
         },
         {}},
        {"StallBelowTwentyPercentEndsTheJobAfter40s",
         [](LessonSpec& spec)
         {
             // 1000000 of 4999999 declared bytes is a fifth, so half of the archive comes to about
             // 10 percent: past the 5 percent mark and short of the 20 percent one.
             spec.declaredSizes = {{AssetType::imagesZip, 1000000},
                                   {AssetType::imagesLocalizedZip, 1333333},
                                   {AssetType::audiosZip, 1333333},
                                   {AssetType::audiosLocalizedZip, 1333333}};
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             f.server->Script(spec.ImagesZip(), Fault::HalfThenStall);
             f.Start(lesson);
             RunUntilArchiveBytes(f, spec, lesson);
             ExpectStallEndsBetween(f, lesson, 39.0, 2.0);
         },
         {}},
        {"StallPastTwentyPercentEndsTheJobAfter60s",
         [](LessonSpec& spec)
         {
             // 4000000 of 4999999 declared bytes is four fifths, so half of the archive comes to
             // about 40 percent, well past the 20 percent mark.
             spec.declaredSizes = {{AssetType::imagesZip, 4000000},
                                   {AssetType::imagesLocalizedZip, 333333},
                                   {AssetType::audiosZip, 333333},
                                   {AssetType::audiosLocalizedZip, 333333}};
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             f.server->Script(spec.ImagesZip(), Fault::HalfThenStall);
             f.Start(lesson);
             RunUntilArchiveBytes(f, spec, lesson);
             // 118 frames and then 4 put the end between 59 and 61 s.
             ExpectStallEndsBetween(f, lesson, 59.0, 2.0);
         },
         [](auto& f, const auto&, const auto&)
         {
             // Progress reports 17 s and 51 s after the start, then the stall ends the job.
             const auto& events = pelluvia::AnalyticsClient::Instance().Events();
             EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                     [](const auto& event)
                                     { return event.name == "assetsDownloadProgress"; }),
                       2);
         }},

        // ---- waiting for a refresh of the catalogue ----
        {"AJobWaitsForTheCatalogueRefreshAtMostTenSeconds",
         {},
         [](auto& f, const auto&, const auto& lesson)
         {
             // This case does not take the entry out again, so the time limit alone can let the
             // job go on.
             ASSERT_TRUE(pelluvia::AppRoot::GetInstance()->addToUpdatingL1Table(lesson->language, 1));
             f.Start(lesson);
             // 19 frames of 0.5 s are 9.5 s, the last half second before the limit.
             f.driver->Steps(19, 0.5);
             EXPECT_EQ(StartedEvents(), 0) << "started before 10 s while the catalogue was refreshed";
             ASSERT_TRUE(f.RunToEnd(*lesson));
             EXPECT_EQ(StartedEvents(), 1);
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             const double waited = std::stod(f.FinishedEvent(lesson->number)["waitTimeForL1"]);
             // The wait is measured by the job and sent as text. It must not be shorter than the
             // limit, and the upper bound leaves room for one frame of 0.5 s.
             EXPECT_GE(waited, 10.0);
             EXPECT_LE(waited, 10.5);
         }},
        {"AJobStartsAsSoonAsTheCatalogueRefreshEnds",
         {},
         [](auto& f, const auto&, const auto& lesson)
         {
             pelluvia::AppRoot& root = *pelluvia::AppRoot::GetInstance();
             ASSERT_TRUE(root.addToUpdatingL1Table(lesson->language, 1));
             f.Start(lesson);
             // Four frames of 0.5 s make 2 s of waiting, far from the limit of 10 s, so the start
             // that follows is due to the removal.
             f.driver->Steps(4, 0.5);
             EXPECT_EQ(StartedEvents(), 0);
             root.removeFromUpdatingL1Table(lesson->language);
             // A single frame has to be enough for the job to notice. This is why the wait checked
             // below lies between 2.0 and 2.5 s.
             f.driver->Step(0.5);
             EXPECT_EQ(StartedEvents(), 1);
             ASSERT_TRUE(f.RunToEnd(*lesson));
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             const double waited = std::stod(f.FinishedEvent(lesson->number)["waitTimeForL1"]);
             EXPECT_GE(waited, 2.0);
             EXPECT_LE(waited, 2.5);
         }},

        {"AskingAgainForARunningJobIsLoggedOncePerJob",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // Counts over the log of the whole case, which is not emptied between rounds, so the
             // expected number grows from 1 to 2.
             const auto busyLines = [&]
             {
                 return f.log
                     .Containing("Lesson#" + std::to_string(lesson->number) + " is already being downloaded.")
                     .size();
             };
             // The second round shows that the limit is one line for each job: were it one for
             // each lesson, the count would stay at 1.
             for (int round = 0; round < 2; ++round)
             {
                 // The document waits (the last round's release must not end this stall), so the
                 // job runs through every ask of the round.
                 f.server->Rearm();
                 f.server->Script(spec.JsonPath() + ".zip", Fault::Stall);
                 // This call starts the job; the 30 calls in the loop are the repeated ones, and
                 // together they may add a single line.
                 f.Start(lesson);
                 for (int frame = 0; frame < 30; ++frame)
                 {
                     f.Start(lesson);
                     f.driver->Step();
                 }
                 EXPECT_EQ(busyLines(), static_cast<std::size_t>(round + 1)) << "round " << round;
                 // The script goes before the release, so the requests that the freed job makes
                 // next are answered normally.
                 f.server->ClearScripts();
                 f.server->Release();
                 ASSERT_TRUE(f.RunToEnd(*lesson));
                 // The next round begins with a lesson that is not marked as downloaded, like the
                 // first.
                 lesson->SetWasDownloaded(false);
             }
         },
         {}},

        // ---- pause levels ----
        {"PauseLevelsFollowTheHighestRegisteredPriority",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             const auto low = f.Publish(Extra(8));
             const auto lowest = f.Publish(Extra(9));
             // All three jobs wait for their documents, so they stay registered while the
             // priorities are compared.
             for (int number : {7, 8, 9})
                 f.server->Script("/lessons/json/" + std::to_string(number) + ".json.zip", Fault::Stall);
             f.Start(lesson, 0);
             f.Start(low, -1);
             f.Start(lowest, -2);
             f.driver->Step();
             // The first value is the plain pause and the second the stronger one that also
             // abandons requests. A job that is no longer found reads as paused on both levels.
             const auto levels = [&](const std::shared_ptr<Lesson>& l)
             {
                 const Controller* job = f.Job(*l);
                 return job ? std::pair{job->downloadPaused, job->downloadPausedWithCancelWWW}
                            : std::pair{true, true};
             };
             // The level follows the distance to the highest registered priority, here 0. The job
             // at 0 runs, the one at -1 is paused, and the one at -2 is paused with its request
             // given up.
             EXPECT_EQ(levels(lesson), std::pair(false, false));
             EXPECT_EQ(levels(low), std::pair(true, false));
             EXPECT_EQ(levels(lowest), std::pair(true, true));
             // With the job at 0 gone the highest priority is -1, so both others move up by one
             // level. No frame is stepped before the checks: the cancel itself must bring the
             // levels up to date.
             Controller::CancelDownload(*lesson);
             EXPECT_EQ(levels(low), std::pair(false, false));
             EXPECT_EQ(levels(lowest), std::pair(true, false));
             Controller::CancelDownload(*low);
             EXPECT_EQ(levels(lowest), std::pair(false, false));
             Controller::CancelDownload(*lowest);
             // One more frame lets the cancelled jobs finish before the registry is expected to be
             // empty.
             f.driver->Step();
             EXPECT_TRUE(Controller::jobsRegistry.empty());
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             // A cancelled job sends its finished event but reports no result, neither success nor
             // failure.
             EXPECT_TRUE(f.results.empty());
             EXPECT_EQ(f.FinishedEvent(lesson->number)["status"], "cancelled");
             EXPECT_EQ(f.FinishedEvent(lesson->number)["reason"], "manual");
         }},
        {"PausedWithCancelAbandonsASlowArchiveAndStartsItAgain",
         [](LessonSpec& spec) { spec.downloadPriority = -2; },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             const auto urgent = f.Publish(Extra(8));
             // Keeps the urgent job registered, and with it the pause of the other, until the test
             // cancels it.
             f.server->Script("/lessons/json/8.json.zip", Fault::Stall);
             f.server->Script(spec.ImagesZip(), Fault::HalfThenStall);
             f.Start(lesson, -2);
             RunUntilArchiveBytes(f, spec, lesson);
             // Priority 0 against -2 is a distance of two, the level at which a running request
             // may be abandoned. The half of the archive must be in by then, or the rule for
             // requests under 30 percent would apply.
             f.Start(urgent, 0);
             // Half done and not moving: abandoned after eight measurements.
             f.driver->Steps(12);
             EXPECT_FALSE(f.log.Containing("cancelling download of images_7.zip").empty());
             // The job itself is still there and merely has no request running, which is what
             // allows it to start the archive again later.
             EXPECT_FALSE(f.Job(*lesson)->wwwInProgress);
             // Without this the second request for the archive would stall like the first.
             // Cancelling the urgent job then lifts the pause.
             f.server->ClearScripts();
             Controller::CancelDownload(*urgent);
             ASSERT_TRUE(f.RunToEnd(*lesson));
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_FALSE(f.log.Containing("restarting download of images_7.zip").empty());
             // The abandoned request and its repetition.
             EXPECT_EQ(f.server->Count(spec.ImagesZip()), 2);
         }},
        {"PausedWithCancelAbandonsARequestUnderThirtyPercentAtOnce",
         [](LessonSpec& spec) { spec.downloadPriority = -2; },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             const auto urgent = f.Publish(Extra(8));
             f.server->Script("/lessons/json/8.json.zip", Fault::Stall);
             // Nothing at all is received, so the request stands at 0 percent, below the 30
             // percent under which it is not given time to recover.
             f.server->Script(spec.ImagesZip(), Fault::Stall);
             f.Start(lesson, -2);
             ASSERT_TRUE(f.RunUntil([&] { return f.server->Count(spec.ImagesZip()) == 1; }));
             f.Start(urgent, 0);
             // Two frames are enough here, while the half-received archive above is given twelve
             // because its speed is measured first.
             f.driver->Steps(2);
             EXPECT_FALSE(f.log.Containing("cancelling download of images_7.zip").empty());
             f.server->ClearScripts();
             Controller::CancelDownload(*urgent);
             ASSERT_TRUE(f.RunToEnd(*lesson));
         },
         [](auto& f, const auto&, const auto& lesson) { ExpectSuccess(f, lesson); }},

        // ---- Last-Modified against the catalogue timestamp ----
        {"LastModifiedEqualAcceptsTheArchive",
         {},
         RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             // No second document was asked for, and the event must not carry the mark for a wrong
             // time.
             EXPECT_EQ(f.JsonRequests(spec), 1);
             EXPECT_EQ(f.FinishedEvent(lesson->number).count("badLastModTime"), 0u);
         }},
        {"LastModified12sOffIsStillAccepted",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // 12 s is the largest difference tested that passes; the next case adds one second
             // and falls outside the tolerance.
             f.server->SetLastModified(spec.ImagesZip(), engine::FormatHttpDate(spec.archiveTs + 12));
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.JsonRequests(spec), 1);
         }},
        {"LastModified13sOffAsksForAFreshDocument",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // The header stays 13 s off for the whole case. The job must still succeed, so one
             // fresh document settles the matter and the difference does not make it loop.
             f.server->SetLastModified(spec.ImagesZip(), engine::FormatHttpDate(spec.archiveTs + 13));
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.server->Count(spec.JsonPath() + ".zip"), 1);
             // Fatal, because the loop below would check nothing at all if the plain document had
             // not been requested.
             ASSERT_EQ(f.server->Count(spec.JsonPath()), 1);
             for (const auto& request : f.server->Requests())
             {
                 if (request.path == spec.JsonPath())
                 {
                     // The repeated request carries a query, which sets it apart from a plain
                     // request for the same path.
                     EXPECT_EQ(request.query, "file_ts=101");
                 }
             }
             EXPECT_EQ(f.FinishedEvent(lesson->number)["badLastModTime"], "1");
             EXPECT_EQ(f.FinishedEvent(lesson->number)["retries"], "1");
         }},

        // ---- broken archives, the disk and the network ----
        {"TruncatedArchiveFailsAfterEveryAttempt",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // The leading slash is removed because joining a path with an absolute one would
             // discard the server's root folder.
             std::ifstream in(f.server->Root() / spec.ImagesZip().substr(1), std::ios::binary);
             std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
             // The directory of a zip file stands at its end, so the first half cannot be opened
             // as an archive.
             bytes.resize(bytes.size() / 2);
             // Served as a complete file of that size, so the transfer succeeds and the fault
             // shows when the archive is unpacked. A transfer that breaks off is covered by the
             // case of the network cut.
             f.server->SetFile(spec.ImagesZip(), bytes);
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectFailure(f, lesson, "Error unzipping images_7.zip");
             // Each of the three attempts fetches the archive anew, since the copy that could not
             // be unpacked is of no use.
             EXPECT_EQ(f.server->Count(spec.ImagesZip()), 3);
         }},
        // The server answered: its copy of the lesson is incomplete, no network advice.
        {"ArchiveAnswered404FailsTheJobAsAnIncompleteLesson",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             f.server->Script(spec.ImagesZip(), Fault::NotFound);
             // The listener must be in place before the job starts, so the whole run goes inside
             // the call.
             const std::vector<std::string> messages = Messages(f, [&] { RunToEnd(f, spec, lesson); });
             // One message for the whole job, although three attempts failed.
             EXPECT_EQ(messages, std::vector<std::string>{"LessonIncomplete"});
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectFailure(f, lesson, "Error downloading images_7.zip");
             EXPECT_EQ(f.server->Count(spec.ImagesZip()), 3);
         }},
        {"FullDiskWarnsThenFailsToExtract",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // With 50 bytes free both the size check and the unpacking are short of space, so the
             // warning and the failure can be seen in one run.
             pelluvia::Storage::SetFreeSpaceStandIn(50);
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             ExpectFailure(f, lesson, "Error unzipping images_7.zip");
             EXPECT_EQ(f.FinishedEvent(lesson->number)["lowDiskWarn"], "true");
             ASSERT_TRUE(pelluvia::DialogM::isShown());
             EXPECT_EQ(pelluvia::DialogM::Shown().description, "LowDiskSpace\nCleanDiskAndTryAgain");
             // The first button closes the dialog and opens the screen for clearing files, found
             // by name among the scene's objects.
             pelluvia::DialogM::ButtonPressed(0);
             EXPECT_FALSE(pelluvia::DialogM::isShown());
             EXPECT_NE(pelluvia::PelluviaController::objectsTrf->FindChild("ClearAssets"), nullptr);
         }},
        {"LowDiskWarningWhenTwoAndAHalfTimesTheTotalReachesTheFreeSpace", DeclareArchiveSizes,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // Exactly 1516000 bytes free: the comparison includes equality. The warning does not
             // stop the job, which goes on to succeed.
             pelluvia::Storage::SetFreeSpaceStandIn(declaredTotalTimes2_5);
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.FinishedEvent(lesson->number)["lowDiskWarn"], "true");
         }},
        {"NoLowDiskWarningWhenTheFreeSpaceIsOneByteMore", DeclareArchiveSizes,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // 1516001 bytes, the smallest amount that passes without a warning.
             pelluvia::Storage::SetFreeSpaceStandIn(declaredTotalTimes2_5 + 1);
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_FALSE(f.FinishedEvent(lesson->number).contains("lowDiskWarn"));
         }},
        {"NetworkCutMidArchiveIsRetried",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             f.server->Script(spec.ImagesZip(), Fault::Truncate);
             f.Start(lesson);
             // Waits for the first attempt to have failed before the fault is lifted; lifting it
             // sooner could let that attempt succeed. The job is tested first because it may not
             // be there in the early frames.
             ASSERT_TRUE(f.RunUntil([&] { return f.Job(*lesson) && f.Job(*lesson)->stats.retryCount == 1; }));
             f.server->ClearScripts();
             ASSERT_TRUE(f.RunToEnd(*lesson));
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             // The cut transfer and the complete one. The second attempt also asks for the
             // document again, this time in its plain form.
             EXPECT_EQ(f.server->Count(spec.ImagesZip()), 2);
             EXPECT_EQ(f.server->Count(spec.JsonPath()), 1);
         }},
        {"SingleFileAnswered404IsRecordedAndNotDemanded",
         [](LessonSpec& spec)
         {
             spec.method = Method::files;
             spec.svgs.clear();
             spec.lessonPicture = false;
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // A 404 is a definite answer: the file is recorded as lacking and the lesson does
             // without it. The server error tested further down is treated differently and leads
             // to the archive.
             f.server->Script(spec.Raster() + "b.png", Fault::NotFound);
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_FALSE(pelluvia::Storage::FileExists(spec.Raster() + "b.png"));
             EXPECT_TRUE(pelluvia::Settings::IsHttpErrorForAsset(spec.Raster() + "b.png", spec.ts));
             EXPECT_EQ(f.ArchiveRequests(spec), 0);
         }},
        {"AFileTheServerLacksLeavesTheRestOfTheLessonPlayable",
         [](LessonSpec& spec) { spec.absent = {"b.png"}; }, RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_FALSE(pelluvia::Storage::FileExists(spec.Raster() + "b.png"));
             EXPECT_TRUE(pelluvia::Storage::FileExists(spec.Raster() + "a.png"));
             // The record is what allows the lesson to count as complete without the picture.
             EXPECT_TRUE(pelluvia::Settings::IsHttpErrorForAsset(spec.Raster() + "b.png", spec.ts));
         }},
        {"ManyFilesTheServerLacksLeaveTheRestOfTheLessonPlayable",
         [](LessonSpec& spec)
         {
             spec.images = {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"};
             // Five of the six pictures are lacking, more than the three that would be fetched
             // singly in place of an archive, and the lesson still has to open.
             spec.absent = {"b.png", "c.png", "d.png", "e.png", "f.png"};
         },
         RunToEnd,
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_TRUE(pelluvia::Storage::FileExists(spec.Raster() + "a.png"));
             EXPECT_TRUE(pelluvia::Settings::IsHttpErrorForAsset(spec.Raster() + "f.png", spec.ts));
         }},
        {"MoreFilesThanAreAskedOneByOneMissingOnTheServerSayTheLessonIsIncomplete",
         [](LessonSpec& spec)
         {
             spec.images.clear();
             for (int i = 0; i < 75; ++i)
                 spec.images.push_back("i" + std::to_string(i) + ".png");
             // The first picture stays, so 74 of the 75 are lacking. That is too many to settle by
             // single requests, and the job fails where the case with five succeeds.
             spec.absent = {spec.images.begin() + 1, spec.images.end()};
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             const std::vector<std::string> messages = Messages(f, [&] { RunToEnd(f, spec, lesson); });
             EXPECT_EQ(messages, std::vector<std::string>{"LessonIncomplete"}) << "no network advice";
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectFailure(f, lesson, "good");
             // The picture that did arrive is kept, although the job as a whole failed.
             EXPECT_TRUE(pelluvia::Storage::FileExists(spec.Raster() + "i0.png"));
             EXPECT_EQ(f.server->Count(spec.ImagesZip()), 3);
         }},
        {"SingleFileServerErrorFallsBackToTheArchive",
         [](LessonSpec& spec)
         {
             spec.method = Method::files;
             spec.svgs.clear();
             spec.lessonPicture = false;
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // The fault stays in force for the whole case, so the picture cannot come from its
             // own address and has to be taken out of the archive.
             f.server->Script(spec.Raster() + "b.png", Fault::ServerError);
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_TRUE(pelluvia::Storage::FileExists(spec.Raster() + "b.png"));
             EXPECT_EQ(f.server->Count(spec.ImagesZip()), 1);
         }},

        // ---- Y7 variants ----
        {"Y7VariantsReplaceTheExtractedImages",
         [](LessonSpec& spec) {
             // One plain name and one that carries the suffix already, because the two are handled
             // differently.
             spec.y7 = {"a.png", "c_y7.png"};
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             pelluvia::Features::flags["enableY7"] = "1";
             // Its bytes differ from those of the lesson's own picture, so the content on disk
             // tells which of the two is there.
             f.server->SetFile("/lessons/images/raster/7/y7/a_y7.png", test::Png8x8(0.9f));
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.server->Count("/lessons/images/raster/7/y7/a_y7.png"), 1);
             // The variant is stored under the name of the plain picture and replaces what the
             // archive had put there.
             EXPECT_EQ(pelluvia::Storage::ReadBytes(spec.Raster() + "a.png"), test::Png8x8(0.9f));
             // The entry with the suffix causes no request, and its place in the list holds the
             // plain name afterwards.
             EXPECT_EQ(f.server->Count("/lessons/images/raster/7/y7/c_y7.png"), 0);
             EXPECT_EQ((*lesson->imageY7List)[1], "c.png");
             EXPECT_EQ(pelluvia::Settings::IntValueForKey("y7", "l7", -1), 1);
         }},
        {"Y7WithTheFeatureOffFetchesNothingAndClearsTheMark", [](LessonSpec& spec) { spec.y7 = {"a.png"}; },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // Touches the lesson's mark before the run, so that the 0 expected at the end has to
             // come from the job.
             pelluvia::Settings::IntValueForKey("y7", "l7", 1);
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.server->Count("/lessons/images/raster/7/y7/a_y7.png"), 0);
             EXPECT_EQ(pelluvia::Settings::IntValueForKey("y7", "l7", -1), 0);
         }},
        {"Y7DownloadDroppedByACancelAllIsMadeLocally", [](LessonSpec& spec) { spec.y7 = {"a.png"}; },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             pelluvia::Features::flags["enableY7"] = "1";
             f.server->SetFile("/lessons/images/raster/7/y7/a_y7.png", test::Png8x8(0.9f));
             // Holds the request for the variant open, so that there is a download to drop.
             f.server->Script("/lessons/images/raster/7/y7/a_y7.png", Fault::Stall);
             f.Start(lesson);
             ASSERT_TRUE(
                 f.RunUntil([&] { return f.server->Count("/lessons/images/raster/7/y7/a_y7.png") == 1; }));
             // Only system jobs go, but every plain download with them.
             Controller::CancelAllDownloads(true);
             // The lesson is not a system one, so its job survives the cancel and has to get by
             // without the variant.
             ASSERT_TRUE(f.RunToEnd(*lesson));
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             // Different bytes show that the server's variant was not used, while the mark of 1
             // says that the lesson has a variant all the same.
             EXPECT_NE(pelluvia::Storage::ReadBytes(spec.Raster() + "a.png"), test::Png8x8(0.9f));
             EXPECT_EQ(pelluvia::Settings::IntValueForKey("y7", "l7", -1), 1);
         }},

        // ---- the alphabet ----
        {"AlphabetArchiveIsFetchedOnceForTwoJobs", [](LessonSpec& spec) { spec.firstLetter = true; },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             LessonSpec otherSpec = Extra(8);
             otherSpec.firstLetter = true;
             const auto other = f.Publish(otherSpec);
             const std::string folder = PublishAlphabet(f, true);
             f.Start(lesson);
             // The second job may start only once the first is busy with the alphabet; otherwise
             // it would be open which of them fetches the archive.
             ASSERT_TRUE(f.RunUntil([&] { return f.Job(*lesson) && f.Job(*lesson)->isAlphabetDownloading; }));
             f.Start(other);
             // The second job must have reached its alphabet step and passed it over before the
             // archive is released. Released sooner, the archive could be complete by then and the
             // case would prove nothing.
             ASSERT_TRUE(f.RunUntil(
                 [&]
                 { return !f.log.Containing("Skipping download of Alphabet ZIP for lesson_8").empty(); }));
             f.server->Release();
             ASSERT_TRUE(f.RunUntil(
                 [&] { return !Controller::IsDownloading(*lesson) && !Controller::IsDownloading(*other); }));
             EXPECT_EQ(f.server->Count(folder + "alpha.zip"), 1);
             EXPECT_TRUE(pelluvia::Storage::FileExists(folder + "apple.png"));
             // The check function is given the main lesson alone, so the second one is checked
             // here.
             ExpectSuccess(f, other);
         },
         [](auto& f, const auto&, const auto& lesson) { ExpectSuccess(f, lesson); }},
        {"AlphabetDocumentThatIsNotJsonFailsItsStep", [](LessonSpec& spec) { spec.firstLetter = true; },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // A page of markup with a normal answer: the transfer succeeds, and the fault shows
             // only when the text is parsed.
             f.server->SetFile(pelluvia::Storage::GetAlphabetJsonPath("en"), "<html>captive portal</html>");
             RunToEnd(f, spec, lesson);
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             ExpectFailure(f, lesson, "failed downloading alphabet");
             EXPECT_EQ(f.FinishedEvent(lesson->number)["retries"], "3");
         }},

        // ---- the system-lesson queue ----
        {"SystemQueueFetchesOneLessonAtATimeByPriority",
         [](LessonSpec& spec)
         {
             spec.isSystem = true;
             spec.downloadPriority = -1;
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             // The priorities are 7: -1, 22: 2, 23: 0 and 24: -3. The list is not sorted by them,
             // so the order 22, 23, 7, 24 expected below must be made by the queue.
             std::vector<std::shared_ptr<Lesson>> queue = {lesson};
             for (const auto& [number, priority] :
                  std::vector<std::pair<int, int>>{{22, 2}, {23, 0}, {24, -3}})
             {
                 LessonSpec spec = Extra(number, priority);
                 spec.isSystem = true;
                 queue.push_back(f.Publish(spec));
             }
             std::vector<std::pair<int, bool>> reported;
             Controller::StartDownloadingSystemLessons(queue,
                                                       [&](int number, std::string, bool success, bool system)
                                                       { reported.emplace_back(number, success && system); });
             EXPECT_TRUE(Controller::isSysLessonsDownloadInProgress);
             ASSERT_TRUE(f.RunUntil([] { return !Controller::isSysLessonsDownloadInProgress; }));
             EXPECT_EQ(reported,
                       (std::vector<std::pair<int, bool>>{{22, true}, {23, true}, {7, true}, {24, true}}));
             // The order of the requests is checked as well as that of the reports, since jobs
             // started in another order could still happen to report in this one.
             std::vector<std::string> documents;
             for (const auto& request : f.server->Requests())
                 if (request.path.ends_with(".json.zip")) documents.push_back(request.path);
             EXPECT_EQ(documents,
                       (std::vector<std::string>{"/lessons/json/22.json.zip", "/lessons/json/23.json.zip",
                                                 "/lessons/json/7.json.zip", "/lessons/json/24.json.zip"}));
         },
         {}},
        {"SystemQueueMovesOnWhenAJobEndsWithoutReporting",
         [](LessonSpec& spec)
         {
             spec.isSystem = true;
             spec.downloadPriority = 1;
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             // Its priority of -1 is below the 1 of the lesson under test, so the stalled lesson
             // comes first and blocks the queue.
             LessonSpec nextSpec = Extra(22, -1);
             nextSpec.isSystem = true;
             const auto next = f.Publish(nextSpec);
             f.server->Script(spec.JsonPath() + ".zip", Fault::Stall);
             std::vector<int> reported;
             Controller::StartDownloadingSystemLessons(
                 {lesson, next}, [&](int number, std::string, bool, bool) { reported.push_back(number); });
             // The queue starts the job itself, so the test waits until there is one to cancel.
             ASSERT_TRUE(f.RunUntil([&] { return f.Job(*lesson) != nullptr; }));
             Controller::CancelDownload(*lesson);
             ASSERT_TRUE(f.RunUntil([] { return !Controller::isSysLessonsDownloadInProgress; }));
             // The cancelled lesson is missing from the reports. The queue therefore cannot rely
             // on a report to move on and has to notice that the job is gone.
             EXPECT_EQ(reported, std::vector<int>{22});
             EXPECT_TRUE(next->IsAssetsDownloaded());
         },
         {}},

        // ---- after a download ----
        {"AutoClearAfterADownloadRemovesOldLessons",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             const auto old = f.Publish(Extra(8));
             const std::string oldImage = "/lessons/images/raster/8/320/a.png";
             // The older lesson gets a picture, the mark of being downloaded and a result file, so
             // it looks like a lesson that was fetched and played.
             pelluvia::Storage::WriteBytes(oldImage, test::Png8x8());
             Lesson::SetAndSaveAssetsDownloadedForLang(8, old->language, true);
             const std::string resultFile = pelluvia::LessonResult::GetLessonFilePath(8);
             pelluvia::Storage::WriteString(resultFile, "{}");
             // The age of the result file is moved back by three days, so that the lesson counts
             // as old without any waiting.
             std::filesystem::last_write_time(f.DataFile(resultFile),
                                              std::filesystem::file_time_type::clock::now() -
                                                  std::chrono::hours(72));
             pelluvia::Settings::SetFlag("clear_cache_auto", true);
             // The clearing also depends on how long the app has been installed, so the
             // installation is put ten days back.
             pelluvia::Settings::Store()->SetString("app_installed_day",
                                                    std::to_string(pelluvia::AppRoot::CurrentDay() - 10));
             // 400 MiB, that is 419430400 bytes: little enough for old lessons to be cleared and
             // enough for this one to be downloaded.
             pelluvia::Storage::SetFreeSpaceStandIn(400ll * 1048576);
             RunToEnd(f, spec, lesson);
             // Looked at right after the run, so the clearing must be done by the time the job has
             // ended. The mark has to go with the files, or the lesson would claim to be complete.
             EXPECT_FALSE(pelluvia::Storage::FileExists(oldImage));
             EXPECT_FALSE(old->IsAssetsDownloaded());
         },
         [](auto& f, const auto&, const auto& lesson) { ExpectSuccess(f, lesson); }},
        {"IconsShowTheJobAndItsEnd",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             engine::Object& home = f.driver->world.CreateObject("Home");
             // A static handle to the home screen, set to a small tree built by hand: the home
             // object, the icon below it and the download display below that.
             pelluvia::HomeScene::gameObject = &home;
             engine::Object& iconObject = f.driver->world.CreateObject("Icon", &home);
             auto& icon = iconObject.AddComponent<pelluvia::LessonIconController>();
             icon.lesson = lesson;
             icon.downloadObject = &f.driver->world.CreateObject("Download", &iconObject);
             icon.radialProgress = &icon.downloadObject->AddComponent<pelluvia::RadialProgress>();
             // Holds the job in the middle of the archive, so the icon can be looked at while the
             // download is certainly running.
             f.server->Script(spec.ImagesZip(), Fault::HalfThenStall);
             f.Start(lesson);
             RunUntilArchiveBytes(f, spec, lesson);
             EXPECT_EQ(icon.GetStatus(), pelluvia::LessonIconController::Status::BeingDownloaded);
             EXPECT_TRUE(icon.radialProgress->IsShown());
             f.server->Release();
             ASSERT_TRUE(f.RunToEnd(*lesson));
             EXPECT_EQ(icon.GetStatus(), pelluvia::LessonIconController::Status::Available);
             // The handle is static and would outlast this case, so it is emptied before the world
             // and its objects go.
             pelluvia::HomeScene::gameObject.Reset();
         },
         [](auto& f, const auto&, const auto& lesson) { ExpectSuccess(f, lesson); }},
        {"ASecondStartOfTheSameLessonIsIgnored",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             f.Start(lesson);
             f.Start(lesson);
             // Checked before a frame is stepped, so the second call is turned away at once
             // instead of being queued.
             EXPECT_EQ(Controller::jobsRegistry.size(), 1u);
             ASSERT_TRUE(f.RunToEnd(*lesson));
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             ExpectSuccess(f, lesson);
             EXPECT_EQ(f.JsonRequests(spec), 1);
         }},
        {"ACancelDuringALargeExtractionStopsItBetweenEntries",
         [](LessonSpec& spec)
         {
             spec.images.clear();
             // 2000 pictures make the unpacking long enough to be interrupted.
             for (int i = 0; i < 2000; ++i)
                 spec.images.push_back("i" + std::to_string(i) + ".png");
         },
         [](auto& f, const auto& spec, const auto& lesson)
         {
             f.Start(lesson);
             const std::filesystem::path first = f.DataFile(spec.Raster() + spec.images.front());
             // The first picture on disk shows that the unpacking has begun; a cancel before that
             // would only stop a download.
             ASSERT_TRUE(f.RunUntil([&] { return std::filesystem::exists(first); }));
             Controller::CancelDownload(*lesson);
             f.driver->Step();
             EXPECT_FALSE(Controller::IsDownloading(*lesson));
             int extracted = 0;
             for (const auto& name : spec.images)
                 if (std::filesystem::exists(f.DataFile(spec.Raster() + name))) ++extracted;
             // Fewer than 1000 of the 2000 pictures may be there one frame after the cancel. The
             // exact number depends on timing, so only the bound is checked.
             EXPECT_LT(extracted, static_cast<int>(spec.images.size()) / 2);
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             EXPECT_TRUE(f.results.empty());
             EXPECT_EQ(f.FinishedEvent(lesson->number)["status"], "cancelled");
         }},
        {"AStartInAnotherLanguageCancelsTheFirstJob",
         {},
         [](auto& f, const auto& spec, const auto& lesson)
         {
             f.server->Script(spec.JsonPath() + ".zip", Fault::Stall);
             f.Start(lesson);
             f.driver->Step();
             // The same lesson number in another language. Files and results go by the number, so
             // the two jobs must not run side by side.
             auto other = Lesson::CreateStubLesson(lesson->number, "ru");
             other->jsonPath = "/lessons/json/7-ru.json";
             f.Start(other);
             EXPECT_TRUE(Controller::IsDownloading(*other));
             // The two lessons share their number, so this pair of checks also shows that the
             // question takes the language into account.
             EXPECT_FALSE(Controller::IsDownloading(*lesson));
             // The argument false takes every job and not just the system ones, which ends the
             // second job too.
             Controller::CancelAllDownloads(false);
             f.driver->Step();
         },
         [](auto& f, const auto&, const auto& lesson)
         {
             EXPECT_TRUE(f.results.empty());
             const auto& events = pelluvia::AnalyticsClient::Instance().Events();
             // Both jobs send a finished event with the same lesson number, so the first one is
             // recognised by its reason and must appear exactly once.
             const auto cancelled = std::count_if(
                 events.begin(), events.end(),
                 [](const auto& event)
                 {
                     if (event.name != "assetsFinishedDownload") return false;
                     // The key is compared first, so the value is read as a string for the reason
                     // alone; std::get would throw on a property that holds another type.
                     for (const auto& [key, value] : event.properties)
                         if (key == "reason" && std::get<std::string>(value) == "language_change")
                             return true;
                     return false;
                 });
             EXPECT_EQ(cancelled, 1);
             EXPECT_FALSE(lesson->IsAssetsDownloaded());
             // Ended within 0.1 s of the start: no rates.
             EXPECT_EQ(f.FinishedEvent(lesson->number)["fps"], "");
             EXPECT_EQ(f.FinishedEvent(lesson->number)["rate_mbps"], "");
         }},
    };
    return scenarios;
}

// The fixture is an ordinary one without parameters, so the parameter interface is added beside it
// instead of deriving from TestWithParam.
class DownloadLessonAssetsControllerTest : public DownloadLessonFixture,
                                           public ::testing::WithParamInterface<Scenario>
{
};

TEST_P(DownloadLessonAssetsControllerTest, EndsWithACompleteLessonOrNoneMarkedDownloaded)
{
    const Scenario& scenario = GetParam();
    LessonSpec spec;
    // Calling an empty std::function throws, so the optional functions are tested first. The
    // changes have to come before Publish, which puts the lesson on the server.
    if (scenario.spec) scenario.spec(spec);
    const auto lesson = Publish(spec);
    scenario.run(*this, spec, lesson);
    // A fatal failure inside the run function ends that function alone. Without this line the
    // check would go on with a job in an unknown state and bury the first failure under others.
    if (HasFatalFailure()) return;
    if (scenario.check) scenario.check(*this, spec, lesson);
    // Holds for each row, including those that cancel: a case has to end its own jobs before it
    // returns.
    EXPECT_TRUE(Controller::jobsRegistry.empty());
    ExpectInvariantForAll();
}

// Replaces the running index in the test's name, so a single case can be chosen by its name with a
// filter and keeps that name when rows are added above it.
std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& scenario)
{
    return scenario.param.name;
}

// Makes one test out of each row of the table; a new case needs no more than a new row.
INSTANTIATE_TEST_SUITE_P(Scenarios, DownloadLessonAssetsControllerTest, ::testing::ValuesIn(Scenarios()),
                         ScenarioName);

} // namespace
