#include "tests/ui/TextKitReset.h"
#include "tests/support/app/PixelShot.h"

#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/font/FontLibrary.h"
#include "engine/font/RichText.h"
#include "engine/font/TextShaper.h"
#include "engine/render/Text.h"
#include "engine/render/TextSystem.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// A line in each script the app offers, as the app preprocesses it for its language, drawn by
// the app (IPelText on the GL renderer) and by Pango in the same faces, and compared pixel by
// pixel. Pango is the reference for the bidirectional order, the shaping and the placing.
struct ScriptLine
{
    const char* name;
    const char* language;
    std::u16string text;
};

// Ink coverage 0..1 of a picture, rows top down.
struct InkPicture
{
    int width = 0;
    int height = 0;
    std::vector<float> ink;

    float At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return ink[static_cast<std::size_t>(y * width + x)];
    }
};

constexpr float inkThreshold = 0.4f;
constexpr float textSize = 60.0f;

// The picture cut to the box of its ink.
InkPicture CropToInk(const InkPicture& picture)
{
    int x0 = picture.width;
    int y0 = picture.height;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y) > inkThreshold)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    InkPicture cut;
    if (x1 < 0) return cut;
    cut.width = x1 - x0 + 1;
    cut.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            cut.ink.push_back(picture.At(x, y));
    return cut;
}

// Share of the inked pixels of either picture (aligned at their ink boxes' upper-left corners)
// that the other leaves blank within a pixel's shift: antialiasing and subpixel placement differ
// between the renderers, glyphs out of place, of another form or in another order do not.
double Mismatch(const InkPicture& a, const InkPicture& b)
{
    constexpr float solid = 0.6f;
    constexpr float blank = 0.3f;
    const auto blankNear = [](const InkPicture& other, int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (other.At(x + dx, y + dy) >= blank) return false;
        return true;
    };
    int inked = 0;
    int wrong = 0;
    for (int y = 0; y < std::max(a.height, b.height); ++y)
        for (int x = 0; x < std::max(a.width, b.width); ++x)
        {
            const bool inA = a.At(x, y) > solid;
            const bool inB = b.At(x, y) > solid;
            if (!inA && !inB) continue;
            ++inked;
            if ((inA && blankNear(b, x, y)) || (inB && blankNear(a, x, y))) ++wrong;
        }
    return inked == 0 ? 1.0 : static_cast<double>(wrong) / inked;
}

// The line as Pango draws it: each run in the face the app's shaper picked for it, at the same
// size in pixels per em. With `forceLeftToRight` every character is set left to right in reading
// order, as the app drew right-to-left text before it laid it out by the bidirectional rules.
InkPicture DrawWithPango(const std::u16string& text, const engine::Font* textFont,
                         engine::FontLibrary& library, bool forceLeftToRight)
{
    engine::TextShaper shaper;
    engine::ShapedText shaped;
    std::vector<const engine::Font*> chain{textFont != nullptr ? textFont : library.DefaultFont()};
    for (const engine::Font* fallback : library.Fallbacks())
        if (fallback != chain.front()) chain.push_back(fallback);
    shaper.Shape(engine::RichText::Parse(text, false, engine::CharStyle{}), chain, shaped);

    const std::u16string shown = forceLeftToRight ? u"\u202D" + text + u"\u202C" : text;
    const int shift = forceLeftToRight ? 1 : 0;
    const std::string utf8 = engine::Utf::ToUtf8(shown);
    const auto byteAt = [&](int unit) {
        return static_cast<guint>(
            engine::Utf::ToUtf8(shown.substr(0, static_cast<std::size_t>(unit))).size());
    };

    constexpr int width = 1800;
    constexpr int height = 160;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoContext* context = pango_layout_get_context(layout);
    // As the app's glyphs: greyscale, light (vertical only) hinting, unhinted advances.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_layout_context_changed(layout);

    PangoFontDescription* font =
        pango_font_description_from_string(chain.front()->Regular().FamilyName().c_str());
    pango_font_description_set_absolute_size(font, textSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // One attribute per run of a face: Pango shapes each attribute's range on its own, so a
    // range per cluster would lose the kerning and conjuncts between clusters.
    PangoAttrList* attributes = pango_attr_list_new();
    for (std::size_t c = 0; c < shaped.clusters.size();)
    {
        const engine::FontFace* face = shaped.clusters[c].face;
        std::size_t end = c + 1;
        while (end < shaped.clusters.size() && shaped.clusters[end].face == face)
            ++end;
        if (face != nullptr)
        {
            PangoAttribute* family = pango_attr_family_new(face->FamilyName().c_str());
            family->start_index = byteAt(shaped.clusters[c].start + shift);
            family->end_index = byteAt(shaped.clusters[end - 1].end + shift);
            pango_attr_list_insert(attributes, family);
        }
        c = end;
    }
    pango_layout_set_attributes(layout, attributes);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    cairo_move_to(cr, 20.0, 20.0);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);

    InkPicture picture{width, height, {}};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned char* pixel = data + y * stride + x * 4;
            const float luminance = (0.299f * pixel[2] + 0.587f * pixel[1] + 0.114f * pixel[0]) / 255.0f;
            picture.ink.push_back(1.0f - luminance);
        }
    pango_attr_list_unref(attributes);
    pango_font_description_free(font);
    cairo_font_options_destroy(options);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return picture;
}

// The band of the app's frame around a line centred at row `centre` (pixels from the bottom),
// as ink against the frame's background.
InkPicture Band(::test::PixelShot& shot, int centre, int halfHeight)
{
    const engine::Texture* frame = shot.Frame();
    const engine::Color32 background = shot.Pixel(1, centre);
    const auto luminance = [](engine::Color32 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
    const float paper = std::max(1.0f, luminance(background));
    InkPicture picture{frame->Width(), 2 * halfHeight, {}};
    for (int row = centre + halfHeight - 1; row >= centre - halfHeight; --row)
        for (int x = 0; x < picture.width; ++x)
            picture.ink.push_back(std::clamp(1.0f - luminance(shot.Pixel(x, row)) / paper, 0.0f, 1.0f));
    return picture;
}

// The app's line above Pango's, and below them where they differ: red where only the app has
// ink, blue where only Pango has.
void SaveComparison(const std::filesystem::path& path, const InkPicture& app, const InkPicture& pango)
{
    const int width = std::max(app.width, pango.width) + 20;
    const int height = app.height + pango.height + std::max(app.height, pango.height) + 40;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::fill(data, data + stride * height, static_cast<unsigned char>(255));
    const auto put = [&](int x, int y, float r, float g, float b)
    {
        unsigned char* pixel = data + y * stride + x * 4;
        pixel[2] = static_cast<unsigned char>(255.0f * std::clamp(r, 0.0f, 1.0f));
        pixel[1] = static_cast<unsigned char>(255.0f * std::clamp(g, 0.0f, 1.0f));
        pixel[0] = static_cast<unsigned char>(255.0f * std::clamp(b, 0.0f, 1.0f));
    };
    for (int y = 0; y < app.height; ++y)
        for (int x = 0; x < app.width; ++x)
            put(x + 10, y + 10, 1.0f - app.At(x, y), 1.0f - app.At(x, y), 1.0f - app.At(x, y));
    const int pangoTop = app.height + 20;
    for (int y = 0; y < pango.height; ++y)
        for (int x = 0; x < pango.width; ++x)
            put(x + 10, y + pangoTop, 1.0f - pango.At(x, y), 1.0f - pango.At(x, y), 1.0f - pango.At(x, y));
    const int diffTop = pangoTop + pango.height + 10;
    for (int y = 0; y < std::max(app.height, pango.height); ++y)
        for (int x = 0; x < width - 20; ++x)
        {
            const float a = app.At(x, y);
            const float p = pango.At(x, y);
            put(x + 10, y + diffTop, 1.0f - std::max(0.0f, p - a), 1.0f - std::max(a, p),
                1.0f - std::max(0.0f, a - p));
        }
    cairo_surface_mark_dirty(surface);
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    cairo_surface_destroy(surface);
}

class TextScriptsPangoTest : public ::test::TextKitReset
{
};

TEST_F(TextScriptsPangoTest, EveryScriptLineMatchesPango)
{
    const ScriptLine lines[] = {
        {"ar", "ar", u"قال الله: ليكن نور، فكان نور (التكوين 1: 3)."},
        {"ar_mixed", "ar", u"الخروف الضال - Genesis 1:3 - 99 خروفا!"},
        {"hi", "hi", u"परमेश्वर ने कहा, \"उजियाला हो\" (उत्पत्ति 1:3)।"},
        {"zh", "zh", u"神说:要有光,就有了光。(创世记 1:3)"},
        {"ru", "ru", u"И сказал Бог: да будет свет... (Бытие 1:3)"},
        {"en", "en", u"And God said - let there be light (Genesis 1:3)!"},
        {"en_arabic_word", "en", u"The word نور means light (Genesis 1:3)."},
    };
    constexpr int count = static_cast<int>(std::size(lines));
    constexpr int pitch = 130;
    constexpr int windowHeight = count * pitch;
    ::test::PixelShot shot;
    if (!shot.Open(1800, windowHeight)) GTEST_SKIP() << shot.SkipReason();
    // One scene unit per pixel, so the app's glyphs are rendered at the size Pango draws.
    shot.Camera().orthographicSize = static_cast<float>(windowHeight) / 2.0f;

    std::vector<std::u16string> shown;
    std::vector<const engine::Font*> fonts;
    for (int i = 0; i < count; ++i)
    {
        shown.push_back(TextUtils::PreprocessText(lines[i].text, lines[i].language));
        IPelText* text = UTextCreate::CreateUiTextGO(nullptr, lines[i].name, true);
        text->SetTextContainerSize({1700.0f, 120.0f});
        text->FontSize(textSize);
        text->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        text->SetAlignment(4);
        text->SetHorizontalOverflow(1);
        text->SetText(shown.back());
        fonts.push_back(text->Object().GetComponent<engine::Text>()->settings.font);
        const float y = static_cast<float>(windowHeight) / 2.0f - pitch * (static_cast<float>(i) + 0.5f);
        text->Object().SetLocalPosition({0.0f, y, 0.0f});
    }
    shot.Steps(2);
    const std::filesystem::path folder = shot.Save("text_scripts_app").parent_path();
    engine::FontLibrary& library = shot.World().GetOrAddSystem<engine::TextSystem>().Library();

    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(lines[i].name);
        const int centre = windowHeight - pitch * i - pitch / 2;
        const InkPicture app = CropToInk(Band(shot, centre, pitch / 2));
        const InkPicture pango = CropToInk(DrawWithPango(shown[static_cast<std::size_t>(i)],
                                                         fonts[static_cast<std::size_t>(i)], library, false));
        ASSERT_GT(app.width, 0);
        SaveComparison(folder / (std::string("text_scripts_") + lines[i].name + ".png"), app, pango);
        EXPECT_NEAR(app.width, pango.width, 3);
        EXPECT_NEAR(app.height, pango.height, 3);
        const double mismatch = Mismatch(app, pango);
        // Lines that match leave no pixel out; two digits swapped leave some hundred.
        EXPECT_LT(mismatch, 0.002) << "share of ink pixels that differ";
        // The comparison sees the fault it guards against: right-to-left text set left to right.
        if (std::string(lines[i].language) == "ar")
        {
            EXPECT_GT(
                Mismatch(app, CropToInk(DrawWithPango(shown[static_cast<std::size_t>(i)],
                                                      fonts[static_cast<std::size_t>(i)], library, true))),
                0.2);
        }
    }
}

} // namespace
} // namespace pelluvia
