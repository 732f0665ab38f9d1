/*
 * Feeds hand-made SDL events to the event pump and checks what reaches the world's input, screen
 * and quit request. Input is read after a driver step, while screen size, quit request and redraw
 * flag are checked straight after the event is handled.
 */
#include "engine/render/SdlEventPump.h"
#include "tests/support/FrameDriver.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Synthetic SDL events: no video device is needed to translate them.
class SdlEventPumpTest : public ::testing::Test
{
protected:
    // The expected positions below rest on this 200 x 100 screen.
    SdlEventPumpTest()
    {
        driver.world.GetScreen().width = 200;
        driver.world.GetScreen().height = 100;
    }
    void Send(const SDL_Event& e) { pump.Handle(driver.world, e); }
    // SDL_Event is a union, so it is cleared whole: fields a test leaves alone read as zero
    // instead of stray memory, which could pass for a touch's mouse id, for instance.
    SDL_Event Event(Uint32 type)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        return e;
    }
    test::FrameDriver driver;
    engine::SdlEventPump pump;
};

// SDL counts y from the top and the input from the bottom: row 10 of 100 becomes 100 - 1 - 10 =
// 89. The right button is number 1.
TEST_F(SdlEventPumpTest, MouseYIsTurnedToTheLowerLeftOriginAndButtonsMapLeftRightMiddle)
{
    SDL_Event down = Event(SDL_MOUSEBUTTONDOWN);
    down.button.button = SDL_BUTTON_RIGHT;
    down.button.x = 20;
    down.button.y = 10;
    Send(down);
    driver.Step();
    const engine::Input& input = driver.world.GetInput();
    EXPECT_EQ(input.MousePosition(), engine::Vec2(20, 89));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    SDL_Event fromTouch = Event(SDL_MOUSEMOTION);
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    fromTouch.motion.x = 150;
    Send(fromTouch);
    driver.Step();
    EXPECT_EQ(input.MousePosition(), engine::Vec2(20, 89)) << "SDL's copy of a touch is ignored";
}

// SDL gives finger positions as fractions of the window: 0.5 x 200 = 100, and 0.25 x 100 = 25 from
// the top, which is 99 - 25 = 74 from the bottom. The large SDL id becomes the first free number,
// 0.
TEST_F(SdlEventPumpTest, FingersBecomeTouchesNumberedFromZero)
{
    SDL_Event finger = Event(SDL_FINGERDOWN);
    finger.tfinger.fingerId = 9001;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Send(finger);
    driver.Step();
    const engine::Input& input = driver.world.GetInput();
    ASSERT_GE(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, engine::Vec2(100, 74));
    EXPECT_TRUE(input.TouchSupported());
}

// Backspace produces no text event, so its key press must add the "\b" itself. The Q press adds no
// text, as characters come from text events, here one of two UTF-8 bytes.
TEST_F(SdlEventPumpTest, KeysAndTextReachInputWithEditingKeysAsText)
{
    SDL_Event key = Event(SDL_KEYDOWN);
    key.key.keysym.sym = SDLK_BACKSPACE;
    Send(key);
    key.key.keysym.sym = SDLK_q;
    Send(key);
    SDL_Event text = Event(SDL_TEXTINPUT);
    std::strcpy(text.text.text, "\xC3\xA9");
    Send(text);
    driver.Step();
    const engine::Input& input = driver.world.GetInput();
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Backspace));
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Q));
    EXPECT_EQ(input.InputString(), "\b\xC3\xA9");
}

TEST_F(SdlEventPumpTest, ResizeSetsScreenAndSafeAreaAndCloseQuits)
{
    SDL_Event resize = Event(SDL_WINDOWEVENT);
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 640;
    resize.window.data2 = 480;
    Send(resize);
    EXPECT_EQ(driver.world.GetScreen().width, 640);
    EXPECT_EQ(driver.world.GetScreen().SafeArea(), (engine::Rect{0, 0, 640, 480}));
    EXPECT_FALSE(driver.world.QuitRequested());
    Send(Event(SDL_QUIT));
    EXPECT_TRUE(driver.world.QuitRequested());
}

} // namespace

namespace
{

// What may wipe the window's picture asks once for the next frame to be drawn and shown.
TEST_F(SdlEventPumpTest, WindowEventsThatMayWipeThePictureAskOnceForARedraw)
{
    struct Case
    {
        Uint8 event;
        bool wipes;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_SHOWN, true},        {SDL_WINDOWEVENT_EXPOSED, true},
        {SDL_WINDOWEVENT_SIZE_CHANGED, true}, {SDL_WINDOWEVENT_MAXIMIZED, true},
        {SDL_WINDOWEVENT_RESTORED, true},     {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MOVED, false},       {SDL_WINDOWEVENT_ENTER, false},
    };
    // Reading the flag also clears it, so each case below starts from false.
    EXPECT_FALSE(pump.TakeExposed());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.event));
        SDL_Event e = Event(SDL_WINDOWEVENT);
        e.window.event = c.event;
        // The size equals the fixture's, so a size event asks for a redraw even when the size
        // stays the same.
        e.window.data1 = 200;
        e.window.data2 = 100;
        Send(e);
        EXPECT_EQ(pump.TakeExposed(), c.wipes);
        EXPECT_FALSE(pump.TakeExposed()) << "once";
    }
}

} // namespace
