#include "tests/ui/TextKitReset.h"
#include "tests/support/app/PixelShot.h"

#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Color32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace pelluvia
{
namespace
{

struct InkLine
{
    const char* name;
    const char* language;
    std::u16string text;
};

constexpr engine::Color32 inkBackground{252, 250, 242, 255}; // the app camera's clear colour

// The lowest and highest and the leftmost and rightmost ink of a frame, in scene units: the
// edges of the pixels that differ from the background.
struct DrawnInk
{
    float bottom = 0.0f;
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

// Pixels are unitsPerPixel scene units wide; the scene's origin is the frame's centre.
std::optional<DrawnInk> FindDrawnInk(::test::PixelShot& shot, int width, int height, float unitsPerPixel)
{
    std::optional<DrawnInk> found;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const engine::Color32 c = shot.Pixel(x, y);
            const int difference = std::abs(c.r - inkBackground.r) + std::abs(c.g - inkBackground.g) +
                                   std::abs(c.b - inkBackground.b);
            if (difference < 96) continue;
            const float left = (static_cast<float>(x) - 0.5f * static_cast<float>(width)) * unitsPerPixel;
            const float bottom = (static_cast<float>(y) - 0.5f * static_cast<float>(height)) * unitsPerPixel;
            if (!found) found = DrawnInk{bottom, bottom + unitsPerPixel, left, left + unitsPerPixel};
            found->bottom = std::min(found->bottom, bottom);
            found->top = std::max(found->top, bottom + unitsPerPixel);
            found->left = std::min(found->left, left);
            found->right = std::max(found->right, left + unitsPerPixel);
        }
    return found;
}

class TextInkSpanPixelTest : public ::test::TextKitReset
{
};

// A word of each script the app offers, drawn at a small label's size and at the template's own,
// regular and bold, and fitted into a label's low box with a readable rim: the ink the text kit
// measures is the ink on the screen, within a pixel and its soft edge, at a phone's, the
// desktop's and a large screen's density.
TEST_F(TextInkSpanPixelTest, TheInkSpanIsWhereTheTextIsDrawnInEveryScript)
{
    const InkLine lines[] = {
        {"en", "en", u"Level"},
        {"ru", "ru", u"Уровень"},
        {"ar", "ar", u"المستوى"},
    };
    // A size above zero is fixed in a roomy box; zero is fitted into a label's low box.
    const float sizes[] = {22.0f, 60.0f, 0.0f};
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{640, 360}, std::pair{2560, 1440}})
    {
        ::test::PixelShot shot;
        if (!shot.Open(w, h)) GTEST_SKIP() << shot.SkipReason();
        const float unitsPerPixel = 720.0f / static_cast<float>(std::min(w, h));
        const float tolerance = 0.75f + unitsPerPixel;
        for (const bool bold : {false, true})
            for (const float size : sizes)
                for (const InkLine& line : lines)
                {
                    SCOPED_TRACE(std::string(line.name) + (bold ? " bold " : " regular ") +
                                 std::to_string(size) + " at " + std::to_string(w) + "x" + std::to_string(h));
                    IPelText* text = UTextCreate::CreateUiTextGO(nullptr, line.name, true);
                    ASSERT_NE(text, nullptr);
                    if (size > 0.0f)
                    {
                        text->SetTextContainerSize({600.0f, 200.0f});
                        text->FontSize(size);
                    }
                    else
                    {
                        text->SetTextContainerSize({300.0f, 30.8f});
                        text->SetVerticalOverflow(1);
                        text->FontSize(45.0f, 22.0f);
                    }
                    if (bold) text->SetFontStyle(engine::FontStyle::Bold);
                    text->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
                    text->SetText(TextUtils::PreprocessText(line.text, line.language));
                    if (size <= 0.0f)
                        text->SetOutline({0.2f, 0.1f, 0.0f, 1.0f},
                                         IPelText::ReadableRimShare(text->GetFontSize()));
                    shot.Steps(2);
                    const auto up = IPelText::InkSpan(*text);
                    const auto across = IPelText::InkSpanAcross(*text);
                    ASSERT_TRUE(up && across);
                    const auto drawn = FindDrawnInk(shot, w, h, unitsPerPixel);
                    ASSERT_TRUE(drawn);
                    EXPECT_NEAR(up->first, drawn->bottom, tolerance);
                    EXPECT_NEAR(up->second, drawn->top, tolerance);
                    EXPECT_NEAR(across->first, drawn->left, tolerance);
                    EXPECT_NEAR(across->second, drawn->right, tolerance);
                    shot.World().Destroy(text->Object());
                    shot.Steps(1);
                }
    }
}

} // namespace
} // namespace pelluvia
