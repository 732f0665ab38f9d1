#pragma once

namespace engine
{
class Instance;
}

namespace pelluvia
{

// Connects the audio to the events of the layers below: the music of the default-music system
// lesson becomes the background music's default, a task's end report asks whether that
// default is playing, the widgets' sounds play on the sound control as ClickSound says (nothing
// without one), and the platform bridge's background-music calls reach the native player. The
// layer that knows both (the start-up, or a test's fixture) calls Connect once; the
// subscriptions end when `owner` is destroyed.
class AudioWiring final
{
public:
    AudioWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
