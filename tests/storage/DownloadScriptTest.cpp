/*
 * Runs DownloadScript, and the Storage calls that start such jobs, against a local scripted
 * server. A test sets up files and faults, starts a job, then advances the world with Steps or
 * RunUntil until the callbacks have arrived. Slot counts and the table of shared picture requests
 * are static members of DownloadScript, so tests read them directly to see when a job holds a slot
 * or has been forgotten. Stalled replies stay open until Release, which lets a test look at the
 * state between a request and its answer.
 */
#include "StorageFixture.h"

#include "content/ContentWiring.h"
#include "content/DownloadLessonAssetsController.h"

#include "storage/DownloadScript.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"

#include "engine/io/ZipWriter.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageDecoder.h"

#include <map>

namespace
{

using pelluvia::DownloadScript;
using pelluvia::Storage;
using Fault = test::TestServer::Fault;

// Gives a real picture 8 pixels wide, so that a check of the width tells it from the fallback
// picture, which is 1 pixel wide.
std::vector<std::uint8_t> Png8x8()
{
    engine::Texture texture(8, 8);
    texture.Fill(engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    return engine::ImageCodec::EncodePng(texture);
}

class DownloadScriptTest : public test::StorageFixture
{
protected:
    // Priorities run from -5 to 5 and the table starts at index 0, so priority 0 is read at index
    // 5 and priority 1 at index 6.
    int Level(int priority) const { return DownloadScript::concurrentDownloads[priority + 5]; }
    // Starts a byte download of `path`; `done` counts its callbacks.
    void Bytes(int priority, const std::string& path, int& done)
    {
        // The callback ignores its argument, so `done` also goes up when a download fails with no
        // bytes.
        DownloadScript::InstantiateDownload(priority)->StartDownloadBytes(
            server->Url(path), [&done](std::optional<std::vector<std::uint8_t>>) { ++done; });
    }
};

TEST_F(DownloadScriptTest, PrioritiesAreClamped)
{
    // Out of range priorities are moved to the nearest end: 9 becomes 5, and -9 becomes -5, whose
    // table index is -5 + 5 = 0.
    EXPECT_EQ(DownloadScript::InstantiateDownload(9)->priority, 5);
    EXPECT_EQ(DownloadScript::InstantiateDownload(-9)->priority, -5);
    EXPECT_EQ(DownloadScript::InstantiateDownload(-9)->priorityIdx, 0);
    // 6 is one level above the highest priority a job can have. Asking about it must give 0, so a
    // job of priority 5 finds nothing above it.
    EXPECT_EQ(DownloadScript::ConcurentDownloads(6), 0);
}

TEST_F(DownloadScriptTest, AtMostThreeRunPerLevelAndTheFourthStartsWhenOneEnds)
{
    // The two paths differ so that the server's count for /fast.bin belongs to the fourth job
    // alone.
    server->SetFile("/slow.bin", "s");
    server->SetFile("/fast.bin", "f");
    server->Script("/slow.bin", Fault::Stall);
    int slow = 0, fast = 0;
    for (int i = 0; i < 3; ++i)
        Bytes(0, "/slow.bin", slow);
    Bytes(0, "/fast.bin", fast);
    // The slots are taken inside the start call, before the world has made a single step. The
    // fourth job is already waiting here and is not counted.
    EXPECT_EQ(Level(0), 3);
    driver->Steps(10, 0.031);
    EXPECT_EQ(Level(0), 3);
    EXPECT_EQ(fast, 0);
    // No request has reached the server, so the fourth job is held back before it connects and is
    // not merely waiting for a reply.
    EXPECT_EQ(server->Count("/fast.bin"), 0);
    server->Release();
    // Once the three stalled replies end, their slots become free and the waiting job runs without
    // being started again. The level then falls back to 0, so each of the four jobs returned its
    // slot.
    ASSERT_TRUE(RunUntil([&] { return slow == 3 && fast == 1; }, 0.031));
    EXPECT_EQ(Level(0), 0);
}

TEST_F(DownloadScriptTest, AWaitingJobTakesItsSlotAtThe990thPoll)
{
    // All four jobs ask for the stalled path, so none can finish and free a slot. A change of the
    // level can then only come from the waiting job.
    server->SetFile("/slow.bin", "s");
    server->Script("/slow.bin", Fault::Stall);
    int slow = 0, fourth = 0;
    for (int i = 0; i < 3; ++i)
        Bytes(0, "/slow.bin", slow);
    Bytes(0, "/slow.bin", fourth);
    // The step is a little over 0.03, and the two checks bracket the 990th poll: after 985 steps,
    // about 30.04 of stepped time, the job still waits, and after 995 it must have gone ahead.
    driver->Steps(985, 0.0305);
    EXPECT_EQ(Level(0), 3);
    driver->Steps(10, 0.0305);
    // The count passes the usual three because the waiting job stops waiting for a free slot while
    // the other three still hold theirs.
    EXPECT_EQ(Level(0), 4);
    server->Release();
}

TEST_F(DownloadScriptTest, HigherPriorityWorkKeepsLowerJobsWaiting)
{
    // The lesson jobs answer the start rule's count through the content wiring.
    pelluvia::ContentWiring::Connect(driver->world.CreateObject("wiring"));
    server->SetFile("/slow.bin", "s");
    server->SetFile("/low.bin", "l");
    server->Script("/slow.bin", Fault::Stall);
    const struct
    {
        const char* name;
        bool lessonJob;
    } cases[] = {{"plain job of priority 1", false}, {"registered lesson job of priority 1", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int high = 0, low = 0;
        // Work of priority 1 is created in two ways. The registry entry starts no download here,
        // so it can hold back the lower job only through the count that the wiring connects.
        if (c.lessonJob)
            pelluvia::DownloadLessonAssetsController::AddJobToRegistry(
                *pelluvia::Lesson::CreateStubLesson(1, "en"), pelluvia::Lesson::AssetType::jsonFile, 1);
        else
            Bytes(1, "/slow.bin", high);
        Bytes(0, "/low.bin", low);
        driver->Steps(20, 0.031);
        // The lower job has not even taken a slot, although its own level is empty. Running work
        // one level up is enough to hold it.
        EXPECT_EQ(Level(0), 0);
        EXPECT_EQ(low, 0);
        // The registered lesson job has no stalled reply that could end it, so the registry is
        // cleared by hand. Release on the next line ends the plain job of the other case.
        pelluvia::DownloadLessonAssetsController::ResetForTests();
        server->Release();
        ASSERT_TRUE(RunUntil([&] { return low == 1; }, 0.031));
        // Level 1 must be empty before the next case starts. Otherwise a leftover plain job would
        // keep the low job waiting, and the lesson case would pass for the wrong reason.
        ASSERT_TRUE(RunUntil([&] { return Level(1) == 0; }, 0.031));
        server->ClearLog();
    }
}

TEST_F(DownloadScriptTest, ASilentRequestFailsAfterTheStallLimit)
{
    server->SetFile("/hung.bin", "h");
    server->Script("/hung.bin", Fault::Stall);
    bool called = false;
    // Starts with one byte in it, so the later comparison with nullopt shows that the callback
    // really delivered an empty result.
    std::optional<std::vector<std::uint8_t>> got{std::vector<std::uint8_t>{1}};
    DownloadScript::InstantiateDownload(0)->StartDownloadBytes(server->Url("/hung.bin"),
                                                               [&](auto bytes)
                                                               {
                                                                   called = true;
                                                                   got = std::move(bytes);
                                                               });
    // Steps of 1.0 bring the job to its stall limit in few steps. The server is released only
    // afterwards, so the failure comes from the job itself.
    ASSERT_TRUE(RunUntil([&] { return called; }, 1.0));
    EXPECT_EQ(got, std::nullopt);
    // A job that gives up must return its slot as a finished one does, or the level would slowly
    // fill up with dead requests.
    EXPECT_EQ(Level(0), 0);
    server->Release();
}

TEST_F(DownloadScriptTest, AByteDownloadReportsTheBytesSoFarAndTheWholeSizeWhenTheServerSendsIt)
{
    // Both send "ABCD" and hold "EFGH" until the test releases them; the second sends no length.
    server->SetFile("/half.bin", "ABCDEFGH");
    server->Script("/half.bin", Fault::HalfThenStall);
    // A second server is needed because its route writes the body in chunks by hand, which leaves
    // the client without a length to report.
    test::TestServer unsized;
    unsized.Route("GET", "/chunked.bin",
                  [&unsized](const httplib::Request&, httplib::Response& response)
                  {
                      response.set_chunked_content_provider(
                          "application/octet-stream",
                          [&unsized](std::size_t offset, httplib::DataSink& sink)
                          {
                              // The provider is called again for each part. At offset 0 it sends
                              // the first four bytes, and at offset 4 it blocks until the release,
                              // sends the rest and ends the body. Returning false breaks off the
                              // reply.
                              if (offset == 0) return sink.write("ABCD", 4);
                              if (!unsized.WaitForRelease() || !sink.write("EFGH", 4)) return false;
                              sink.done();
                              return true;
                          });
                  });
    unsized.Start();
    using Report = std::pair<std::int64_t, std::optional<std::int64_t>>;
    // The sized reply must report a total of 8 from the first half on, while the chunked one must
    // report nullopt throughout and never a guess such as the bytes received so far.
    const struct
    {
        test::TestServer* host;
        const char* path;
        std::optional<std::int64_t> total;
    } cases[] = {{server.get(), "/half.bin", 8}, {&unsized, "/chunked.bin", std::nullopt}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::vector<Report> reports;
        std::optional<std::vector<std::uint8_t>> got;
        DownloadScript::InstantiateDownload(0)->StartDownloadBytes(
            c.host->Url(c.path),
            [&](std::optional<std::vector<std::uint8_t>> bytes) { got = std::move(bytes); },
            [&](std::int64_t received, std::optional<std::int64_t> total)
            { reports.emplace_back(received, total); });
        // Waits for the point where exactly half the body has arrived. The other half is held by
        // the server, so this state cannot slip past between two steps.
        ASSERT_TRUE(RunUntil([&] { return !reports.empty() && reports.back().first == 4; }));
        EXPECT_EQ(reports.back().second, c.total);
        // Progress is reported while the body is incomplete, but the result callback has to wait
        // for the whole of it.
        EXPECT_FALSE(got);
        c.host->Release();
        ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->size(), 8u);
        // The last report comes before the bytes and tells of all of them; each tells of more.
        EXPECT_EQ(reports.back(), (Report{8, c.total}));
        for (std::size_t i = 1; i < reports.size(); ++i)
            EXPECT_LT(reports[i - 1].first, reports[i].first);
    }
}

// A caller tells a missing file from a fault of the network by the reply's status, heard once
// before the bytes: 0 where no reply came at all.
TEST_F(DownloadScriptTest, AByteDownloadReportsItsHttpStatusBeforeItsBytes)
{
    server->SetFile("/status.bin", "data");
    // An address where nothing listens any more: no reply at all.
    std::string closed;
    {
        // The server has to start to get an address, and it is gone at the end of this block. Only
        // its URL is kept, so a later connection finds no listener.
        test::TestServer gone(folder / "gone");
        gone.Start();
        closed = gone.Url("/status.bin");
    }
    const struct
    {
        const char* name;
        Fault fault;
        bool closedPort;
        int status;
        bool bytes;
    } cases[] = {{"served", Fault::None, false, 200, true},
                 {"missing", Fault::NotFound, false, 404, false},
                 {"server error", Fault::ServerError, false, 500, false},
                 {"nothing listens", Fault::None, true, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        server->Script("/status.bin", c.fault);
        // Both callbacks write to one list, so a single comparison checks their order, their
        // number and their values.
        std::vector<std::string> heard;
        // The empty third argument leaves out progress reports, and the status callback comes
        // after it as the fourth.
        DownloadScript::InstantiateDownload(0)->StartDownloadBytes(
            c.closedPort ? closed : server->Url("/status.bin"),
            [&](std::optional<std::vector<std::uint8_t>> bytes)
            { heard.push_back(bytes ? "bytes" : "none"); },
            {}, [&](int status) { heard.push_back(std::to_string(status)); });
        ASSERT_TRUE(RunUntil([&] { return heard.size() >= 2; }));
        // Two more steps give a repeated callback the chance to show up as a third entry in the
        // list.
        driver->Steps(2);
        // For the missing file the list must be "404" then "none", and for the closed port "0"
        // then "none". Failures report a status too, so callers can rely on hearing one first.
        EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(c.status), c.bytes ? "bytes" : "none"}));
    }
}

TEST_F(DownloadScriptTest, SameImageIsFetchedOnceAndEveryCallerGetsIt)
{
    server->SetFile("/img/a.png", Png8x8());
    // The delay keeps the first request running while the second caller arrives. With an instant
    // reply the second could find the work already done, and nothing would be shared.
    server->Script("/img/a.png", Fault::Delay, 0.2);
    std::vector<std::pair<int, std::shared_ptr<engine::Texture>>> calls;
    for (int caller = 0; caller < 2; ++caller)
        DownloadScript::InstantiateDownload(0)->StartDownloadTextureDeduped(
            "/img/a.png", 0,
            [&calls, caller](std::shared_ptr<engine::Texture> t)
            { calls.emplace_back(caller, std::move(t)); });
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(server->Count("/img/a.png"), 1);
    // Callers are answered in the order they asked, and the next check compares pointers: both
    // hold the same texture object, not two decoded copies.
    EXPECT_EQ(calls[0].first, 0);
    EXPECT_EQ(calls[0].second, calls[1].second);
    EXPECT_EQ(calls[0].second->Width(), 8);
    EXPECT_TRUE(Storage::FileExists("/img/a.png"));
    // The entry for a finished request has to go, or a later caller would attach to a download
    // that will never answer again.
    EXPECT_TRUE(DownloadScript::instHash.empty());
}

TEST_F(DownloadScriptTest, PicturesDecodeOnTheWorldsDecoderAndOnlyAPictureIsStored)
{
    // With this system in the world, decoding is handed to it and finishes in a later step. The
    // job must therefore stay alive after its bytes have arrived.
    auto& decoder = driver->world.AddSystem<engine::ImageDecoder>();
    server->SetFile("/img/a.png", Png8x8());
    // The server sends these 300 bytes as a successful reply, so the failure shows up only when
    // they are decoded.
    server->SetFile("/img/bad.png", std::string(300, 'x'));
    std::map<std::string, std::shared_ptr<engine::Texture>> got;
    for (const char* path : {"/img/a.png", "/img/bad.png"})
        DownloadScript::InstantiateDownload(0)->StartDownloadTextureDeduped(
            path, 0, [&got, path](std::shared_ptr<engine::Texture> t) { got[path] = std::move(t); });
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got["/img/a.png"]->Width(), 8);
    EXPECT_TRUE(Storage::FileExists("/img/a.png"));
    // A caller gets a picture 1 pixel wide and not null. The bad bytes are not written to storage,
    // where they would be taken for the picture on the next request.
    EXPECT_EQ(got["/img/bad.png"]->Width(), 1);
    EXPECT_FALSE(Storage::FileExists("/img/bad.png"));
    EXPECT_EQ(decoder.Pending(), 0u);
}

TEST_F(DownloadScriptTest, ADownloadCancelledWhileItsPictureDecodesIsNotCalledBack)
{
    auto& decoder = driver->world.AddSystem<engine::ImageDecoder>();
    server->SetFile("/img/a.png", Png8x8());
    int calls = 0;
    DownloadScript::InstantiateDownload(0)->StartDownloadTextureDeduped(
        "/img/a.png", 0, [&](std::shared_ptr<engine::Texture>) { ++calls; });
    // Stops at the moment when the bytes have arrived and the picture is waiting in the decoder.
    // Cancelling earlier would only test a cancelled request.
    ASSERT_TRUE(RunUntil([&] { return decoder.Pending() > 0; }));
    DownloadScript::CancelAllDownloads();
    driver->Steps(2);
    // Lets the decoder complete the picture after its job was cancelled. The two steps that follow
    // would deliver the result if the decoder still had a way to reach the caller.
    decoder.Finish();
    driver->Steps(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(DownloadScript::instHash.empty());
}

TEST_F(DownloadScriptTest, ANewerTimestampStartsASecondDownload)
{
    server->SetFile("/img/a.png", Png8x8());
    // The first request must still be running when the second one comes, so that only the
    // timestamp can keep the two apart.
    server->Script("/img/a.png", Fault::Delay, 0.2);
    int calls = 0;
    DownloadScript::InstantiateDownload(0)->StartDownloadTextureDeduped(
        "/img/a.png", 1, [&](std::shared_ptr<engine::Texture>) { ++calls; });
    DownloadScript::InstantiateDownload(0)->StartDownloadTextureDeduped(
        "/img/a.png", 2, [&](std::shared_ptr<engine::Texture>) { ++calls; });
    ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
    // Timestamps 1 and 2 give two requests for the same path. Sharing the first would hand the
    // second caller a picture older than the one it asked for.
    EXPECT_EQ(server->Count("/img/a.png"), 2);
}

TEST_F(DownloadScriptTest, AfterCancelAllARequestForTheSameImageStartsAgain)
{
    server->SetFile("/img/a.png", Png8x8());
    server->Script("/img/a.png", Fault::Delay, 0.3);
    int cancelled = 0, fresh = 0;
    DownloadScript::InstantiateDownload(0)->StartDownloadTextureDeduped(
        "/img/a.png", 0, [&](std::shared_ptr<engine::Texture>) { ++cancelled; });
    // One step lets the first job get under way before everything is cancelled.
    driver->Step();
    DownloadScript::CancelAllDownloads();
    // Cancelling returns the slots at once, with no step in between, so new jobs need not wait
    // behind the cancelled ones.
    EXPECT_EQ(Level(0), 0);
    // The path and timestamp equal those of the cancelled request. If its entry were still in the
    // table, this caller would join a dead download and never be answered.
    DownloadScript::InstantiateDownload(0)->StartDownloadTextureDeduped(
        "/img/a.png", 0, [&](std::shared_ptr<engine::Texture>) { ++fresh; });
    ASSERT_TRUE(RunUntil([&] { return fresh == 1; }));
    // Gives a late answer to the cancelled request time to arrive before its counter is checked.
    driver->Steps(5);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(DownloadScriptTest, CancellingAllEndsTheCatalogueRefreshMarksOfTheCancelledRequests)
{
    auto& root = driver->world.CreateObject("Main").AddComponent<pelluvia::AppRoot>();
    // The cancel call gets no reference to the root, so this static pointer has to be set for the
    // marks to be found.
    pelluvia::PelluviaController::mainScript = &root;
    server->SetFile("/additional_data.json", "{}");
    server->Script("/additional_data.json", Fault::Delay, 0.3);
    // Marks the language as being refreshed. A cancelled request never calls back, so the cancel
    // itself has to remove the mark, or the language would stay blocked.
    ASSERT_TRUE(root.addToUpdatingL1Table("en", 7));
    int answered = 0;
    DownloadScript::InstantiateDownload(2)->StartDownloadStringAsZip(
        server->Url("/additional_data.json"), "", false, [&](std::optional<std::string>) { ++answered; });
    driver->Step();
    DownloadScript::CancelAllDownloads();
    EXPECT_FALSE(root.isUpdatingL1("en"));
    // The next refresh of the language can mark it again.
    EXPECT_TRUE(root.addToUpdatingL1Table("en", 8));
    driver->Steps(5);
    EXPECT_EQ(answered, 0);
    // The static pointer would otherwise outlive this test's world and leave later tests with a
    // root that no longer exists.
    pelluvia::PelluviaController::mainScript.Reset();
}

TEST_F(DownloadScriptTest, ZipFirstTextFallsBackToThePlainDocumentOnce)
{
    engine::ZipWriter zip;
    zip.AddFile("doc.json", std::string_view("{\"zipped\":1}"));
    server->SetFile("/api/v6/zipped.json.zip", *zip.Finish());
    server->SetFile("/api/v6/plain.json", "{\"plain\":1}");
    server->SetFile("/api/v6/fake.json.zip", "{\"not\":\"a zip\"}");
    server->SetFile("/api/v6/fake.json", "{\"fake\":1}");
    // Covers the four ways through the fallback: a good archive, no archive, an archive that
    // cannot be unzipped, and neither file. For fake.json the zip request succeeds but its content
    // is no archive, so the plain document is asked for once.
    const struct
    {
        const char* path;
        const char* expected;
        int plainRequests;
    } cases[] = {
        {"/api/v6/zipped.json", "{\"zipped\":1}", 0},
        {"/api/v6/plain.json", "{\"plain\":1}", 1},
        {"/api/v6/fake.json", "{\"fake\":1}", 1},
        {"/api/v6/missing.json", nullptr, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        bool called = false;
        std::optional<std::string> text;
        DownloadScript::InstantiateDownload(2)->StartDownloadStringAsZip(
            Storage::GetUrlFromPath(c.path, "http", server->Host()), "?file_ts=5", true,
            [&](auto value)
            {
                called = true;
                text = std::move(value);
            });
        ASSERT_TRUE(RunUntil([&] { return called; }));
        EXPECT_EQ(text, c.expected ? std::optional<std::string>(c.expected) : std::nullopt);
        // The archive is tried exactly once in each case, also when it fails, and a good one
        // leaves the plain path with 0 requests.
        EXPECT_EQ(server->Count(std::string(c.path) + ".zip"), 1);
        EXPECT_EQ(server->Count(c.path), c.plainRequests);
        if (c.expected)
        {
            // The text is stored unzipped and under the plain path, whichever of the two requests
            // delivered it.
            EXPECT_EQ(Storage::ReadString(c.path), c.expected);
        }
    }
}

TEST_F(DownloadScriptTest, TexturesFromDiskOrNetwork)
{
    bool called = false;
    // Starts as a real texture, so the null check shows that the callback replaced it.
    std::shared_ptr<engine::Texture> got = std::make_shared<engine::Texture>(2, 2);
    Storage::GetTextureFromDisk("/img/missing.png",
                                [&](auto t)
                                {
                                    called = true;
                                    got = std::move(t);
                                });
    // No step was made, so the disk lookup calls back before it returns. It reports a missing
    // picture as null and never turns to the network.
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(server->Count("/img/missing.png"), 0);

    called = false;
    Storage::GetTexture("/img/missing.png",
                        [&](auto t)
                        {
                            called = true;
                            got = std::move(t);
                        });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    // Unlike the disk lookup, this call asks the server and then hands out the fallback picture,
    // so its caller does not receive null for a missing file.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Width(), 1);
    EXPECT_EQ(server->Count("/img/missing.png"), 1);
}

TEST_F(DownloadScriptTest, TextureSetFetchesOnlyWhatIsMissing)
{
    Storage::WriteBytes("/img/here.png", Png8x8());
    server->SetFile("/img/there.png", Png8x8());
    bool called = false;
    std::vector<std::shared_ptr<engine::Texture>> got;
    Storage::GetTextures({"/img/here.png", "", "/img/there.png", "/img/nowhere.png"},
                         [&](auto textures)
                         {
                             called = true;
                             got = std::move(textures);
                         });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    // The result has one entry per requested path in the same order, so callers can match them by
    // index even when some pictures fail.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0]->Width(), 8);
    EXPECT_EQ(got[1]->Width(), 1);
    EXPECT_EQ(got[1]->GetPixel32(0, 0).a, 0);
    EXPECT_EQ(got[2]->Width(), 8);
    EXPECT_EQ(got[3]->Width(), 1);
    // A picture is known by its path whether it was read from the disk or downloaded.
    EXPECT_TRUE(got[0]->name.ends_with("/img/here.png")) << got[0]->name;
    EXPECT_TRUE(got[2]->name.ends_with("/img/there.png")) << got[2]->name;
    EXPECT_EQ(server->Count("/img/here.png"), 0);
    EXPECT_TRUE(Storage::FileExists("/img/there.png"));

    called = false;
    Storage::GetTextures({"/img/here.png", "/img/there.png"}, [&](auto) { called = true; });
    // Both pictures are on the disk by now, the second stored by the first call, so the callback
    // runs before GetTextures returns. Callers must be ready for that.
    EXPECT_TRUE(called);
}

TEST_F(DownloadScriptTest, LocalSoundsNeverTakeASlot)
{
    Storage::WriteBytes("/audio/a.ogg", std::vector<std::uint8_t>{'O', 'g', 'g', 'S', 0, 0, 0});
    bool called = false;
    DownloadScript* job = Storage::GetAudioSource("/audio/a.ogg", [&](auto) { called = true; });
    EXPECT_NE(job, nullptr);
    // The returned job exists, but a sound read from storage does not count against the three
    // downloads of its level, neither now nor after it has finished.
    EXPECT_EQ(Level(0), 0);
    ASSERT_TRUE(RunUntil([&] { return called; }, 0.1));
    EXPECT_EQ(Level(0), 0);
}

TEST_F(DownloadScriptTest, StoppingASoundJobGivesBackItsSlot)
{
    server->SetFile("/audio/s.mp3", "x");
    server->Script("/audio/s.mp3", Fault::Stall);
    bool called = false;
    DownloadScript* job = Storage::GetAudioSource("/audio/s.mp3", [&](auto) { called = true; });
    EXPECT_EQ(Level(0), 1);
    // Stopping must return the slot immediately, since the stalled request would not end by itself
    // here. The callback is dropped, not called with an empty sound.
    job->StopDownloadingAudio();
    EXPECT_EQ(Level(0), 0);
    driver->Steps(5);
    EXPECT_FALSE(called);
    server->Release();
}

// Only a request's own error is reported: a picture reply that is no picture, and a sound whose
// request is still running at its limit, give their fallback without a report.
TEST_F(DownloadScriptTest, AFailureWithoutAnErrorOfTheRequestIsNotReported)
{
    server->SetFile("/img/garbage.png", "not a picture");
    bool called = false;
    std::vector<std::shared_ptr<engine::Texture>> got;
    Storage::GetTextures({"/img/garbage.png"},
                         [&](auto textures)
                         {
                             called = true;
                             got = std::move(textures);
                         });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->Width(), 1);
    EXPECT_FALSE(Storage::FileExists("/img/garbage.png"));
    // The fallback is checked above, so this shows that the failure was noticed and handled
    // without the log line for failed requests.
    EXPECT_TRUE(log.Containing("Failed to download garbage.png").empty());

    // Bytes keep coming (so the request never stalls), too slowly to end within the limit.
    server->SetFile("/audio/slow.mp3", std::string(100000, 'x'));
    server->Script("/audio/slow.mp3", Fault::Trickle, 0.002);
    std::vector<std::string> hints;
    engine::Object& listener = driver->world.CreateObject("Hint listener");
    // Listens for the message shown to the user, which is separate from the log. The timed out
    // sound must raise it exactly once while the log stays free of a failure line.
    pelluvia::DownloadScript::checkNetworkMessageRequested.Subscribe(
        listener, [&hints](std::string_view, std::string_view, std::string_view subhint, bool)
        { hints.emplace_back(subhint); });
    called = false;
    Storage::GetAudioSource("/audio/slow.mp3", [&](auto) { called = true; });
    ASSERT_TRUE(RunUntil([&] { return called; }, 0.1));
    EXPECT_TRUE(log.Containing("Failed to download slow.mp3").empty());
    EXPECT_EQ(hints, std::vector<std::string>{"Audio download error"});
    server->Release();
}

} // namespace
