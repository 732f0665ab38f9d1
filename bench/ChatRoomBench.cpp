/*
 * Fills a chat screen with 1,000 made-up messages and times the frames in which it scrolls. The
 * static fields of PelluviaController and DBChat are set before the screen is created, and the
 * messages go straight into its handler, with no server involved. Some frames run untimed first;
 * then each iteration advances a fake clock by one sixtieth of a second, steps the world and
 * finishes the drawing. The scroll position thus depends on the number of frames, not on how fast
 * the machine is.
 */
#include "bench/RenderScenes.h"

#include "app/AppCamera.h"
#include "app/PelluviaController.h"
#include "social/ChatRoom.h"
#include "social/DBChat.h"
#include "social/FirebaseAuthUtils.h"

#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
using pelluvia::ChatRoom;
using pelluvia::DBChat;
using pelluvia::PelluviaController;

constexpr int messageCount = 1000;

// One frame while a room of 1,000 messages (texts of one to three lines from two senders over
// ten days, with their date separators) scrolls steadily from end to end: the scroller, the
// visibility check of every row and the drawing. Target: 8 ms.
void BM_ChatRoomScrollingFrame(benchmark::State& state)
{
    engine::FakeClock clock;
    engine::World world{clock};
    // A null renderer ends the run here, before any shared static field has been changed.
    engine::Renderer* renderer = bench::AddEveryFrameGlRenderer(state, world);
    if (!renderer) return;
    PelluviaController::mainCamera =
        &pelluvia::AppCamera::Create(world, bench::screenWidth, bench::screenHeight);
    PelluviaController::ScreenWidth = static_cast<float>(bench::screenWidth);
    PelluviaController::ScreenHeight = static_cast<float>(bench::screenHeight);
    PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
    PelluviaController::padding = PelluviaController::ScreenHeight * 0.0125f;
    PelluviaController::oObjects = &world.CreateObject("Objects");
    PelluviaController::objectsTrf = PelluviaController::oObjects;
    // The user has to exist before its groups are filled below. Its id "me" is also the sender of
    // every third message.
    DBChat::currentUser() =
        std::make_shared<pelluvia::DBUser>("me", "Me", "", pelluvia::DBUser::UserType::Default);
    auto room = std::make_shared<pelluvia::DBChatRoom>("bench");
    DBChat::currentRoom() = room;
    DBChat::currentUser()->groups.emplace(room->Id(), 0);
    ChatRoom* chat = ChatRoom::Init<ChatRoom>("bench", {0.0f, 0.0f}, PelluviaController::objectsTrf.Get(),
                                              {0.0f, 0.0f, 0.0f}, {0.98f, 0.96f, 0.92f, 1.0f});
    if (!chat)
    {
        state.SkipWithError("no room screen");
        return;
    }
    chat->ShowChat("", "Noah's ark", nullptr);
    const std::int64_t start = 1772625600000;
    const std::string lines[] = {"Hello!", "Noah built a big boat for all the animals.",
                                 "The rain fell for forty days and forty nights, and the water covered the "
                                 "whole earth, but the ark floated safely on it."};
    // The texts and senders repeat in threes: message 0 is "Hello!" from "me", messages 1 and 2
    // are the longer texts from "friend".
    for (int i = 0; i < messageCount; ++i)
    {
        auto m = std::make_shared<pelluvia::DBMessage>("bench", "m" + std::to_string(i));
        m->from = i % 3 == 0 ? "me" : "friend";
        m->text = lines[i % 3];
        // Messages are 864,000 ms (14.4 minutes) apart, so 100 fall in each 24 hours and 1,000
        // span ten days.
        m->created_at = pelluvia::FirebaseAuthUtils::TicksFromUnixMilliseconds(start + i * 864000LL);
        m->updated_at = m->created_at;
        chat->OnNewDBMessageHandler(m);
    }
    pelluvia::ScrollingHelper* scroller = chat->ChatScroller();
    const float end = chat->ContentHeight() - scroller->ViewSize().y;
    bool up = true;
    // Half a second of fake time passes outside the timed loop, so the first frames after filling
    // the room are not measured.
    for (int i = 0; i < 30; ++i)
    {
        clock.Advance(1.0 / 60.0);
        world.Step();
    }
    // Each sweep takes 20 s (1,200 frames); the next one starts when it ends.
    double sweepLeft = 0.0;
    const double cpuStart = bench::ProcessCpuSeconds();
    for (auto _ : state)
    {
        // Starting at zero makes the first timed frame begin a sweep, towards y 0; the one after
        // it goes to the end.
        if (sweepLeft <= 0.0)
        {
            scroller->AnimToPos({0.0f, up ? 0.0f : end}, 20.0f);
            up = !up;
            sweepLeft = 20.0;
        }
        sweepLeft -= 1.0 / 60.0;
        clock.Advance(1.0 / 60.0);
        world.Step();
        renderer->Backend().Finish();
    }
    // Mean CPU time of the whole process per frame: 3 s over 600 frames would give 5 ms.
    state.counters["processCpuMs"] =
        (bench::ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["rows"] = chat->MessagesCount();
    state.counters["drawCalls"] = renderer->Stats().commands;
    state.counters["drawn"] = renderer->Stats().drawn;
    state.counters["culled"] = renderer->Stats().culled;
    state.counters["vertices"] = renderer->Stats().vertices;
    state.counters["pictures"] = renderer->Stats().pictures;
    // The screen goes before the chat state is reset, and after the counters, which still read
    // from it.
    world.Destroy(chat->GetObject());
    DBChat::ResetForTests();
}
BENCHMARK(BM_ChatRoomScrollingFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

} // namespace
