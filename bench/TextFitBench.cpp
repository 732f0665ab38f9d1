#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"
#include "ui/text/UiText.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/font/FontLibrary.h"
#include "engine/render/TextSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// 4,096 characters of lesson-like prose: the longest text an answer may hold.
std::u16string LongestAnswer()
{
    const std::u16string sentence =
        u"And God said, Let there be light: and there was light, and it was good. ";
    std::u16string text;
    while (text.size() < 4096)
        text += sentence;
    text.resize(4096);
    return text;
}

// Fitting the longest answer between sizes 15 and 42 (the range the task screens fit their
// texts in) into a box of width x height (the arguments): a large answer button, where it is
// far too long for any size, and most of the screen, where it fits at a size in the range.
// The font size search and the layout it shows; each iteration fits a text of its own, so no
// layout of an earlier one is reused. Target: 2 ms.
void BM_FitLongestAnswerIntoItsBox(benchmark::State& state)
{
    using namespace pelluvia;
    engine::FakeClock clock;
    engine::World world(clock);
    auto library = std::make_unique<engine::FontLibrary>();
    if (library->AddSystemFonts() == 0)
    {
        state.SkipWithError("no system fonts");
        return;
    }
    world.AddSystem<engine::TextSystem>(world, std::move(library));
    UTextCreate::Reset();
    auto* text = dynamic_cast<UiText*>(UTextCreate::CreateUiTextGO(nullptr, "Answer", false));
    if (!text)
    {
        state.SkipWithError("no text template");
        return;
    }
    const engine::Vec2 box{static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
    text->Init(box, 15.0f, 42.0f, engine::Color{0.2f, 0.2f, 0.2f, 1.0f}, u"", 0, {0.5f, 0.5f});
    std::u16string answer = LongestAnswer();
    std::int64_t fitted = 0;
    for (auto _ : state)
    {
        // A different last few characters make each text new to every cache.
        const std::u16string number = u"0123456789";
        for (std::int64_t n = fitted++, i = 0; i < 4; ++i, n /= 10)
            answer[answer.size() - 1 - static_cast<std::size_t>(i)] =
                number[static_cast<std::size_t>(n % 10)];
        text->SetText(answer);
        benchmark::DoNotOptimize(text->FontSizeUsedForBestFit());
    }
    state.counters["font_size"] = text->FontSizeUsedForBestFit();
    UTextCreate::Reset();
    PelluviaController::ResetForTests();
}
BENCHMARK(BM_FitLongestAnswerIntoItsBox)->Args({600, 200})->Args({1200, 900})->Unit(benchmark::kMillisecond);

} // namespace
