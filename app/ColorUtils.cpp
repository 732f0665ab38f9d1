/*
 * Fills and rewrites the theme tables, reads and writes colour texts, and does the HSV and
 * contrast arithmetic. Constructing ColorUtilsState gives the start colours, and UpdateColorTheme
 * later overwrites many of them in place, in an order that matters. ReadableOn, DeepenedOn and
 * RimOf all measure with ContrastRatio, which compares the RelativeLuminance of two colours. Apart
 * from the tables and the random generator, which live in the shared state, the functions work on
 * their arguments alone.
 */
#include "app/ColorUtils.h"

#include "app/AppConfig.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"

#include "engine/text/Culture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pelluvia
{

namespace
{

// A colour written 0xRRGGBBAA, as the theme tables give them.
engine::Color Rgba(std::uint32_t value)
{
    // Each cast keeps the low 8 bits after the shift: 0xE06934FF gives red 0xE0, green 0x69, blue
    // 0x34 and alpha 0xFF.
    return engine::Color::FromBytes(static_cast<std::uint8_t>(value >> 24),
                                    static_cast<std::uint8_t>(value >> 16),
                                    static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

// Takes the colour by value, so scaling the alpha of a table's colour leaves the table as it was.
engine::Color AlphaTimes(engine::Color color, float factor)
{
    color.a *= factor;
    return color;
}

// One column of a theme table: the value for (Tovenka, new style) picked from the four.
struct Choice
{
    bool tovenka;
    bool isNew;

    // The four arguments share one type T and are all evaluated before the choice. A role named in
    // any column must therefore already be in the table, even when another column is picked.
    template <typename T>
    T operator()(T productNew, T productOld, T tovenkaNew, T tovenkaOld) const
    {
        if (tovenka) return isNew ? tovenkaNew : tovenkaOld;
        return isNew ? productNew : productOld;
    }
};

} // namespace

ColorUtilsState::ColorUtilsState()
{
    using B = ButtonColors;
    // Green, GreenDisabled, Black and Brown keep these values for good, as UpdateColorTheme does
    // not write them. The others start with the colours of its old-style product column.
    buttonColors = {
        {B::Red, Rgba(0xE06934FF)},    {B::RedDisabled, Rgba(0x8E594DFF)},
        {B::Blue, Rgba(0x3EB3DFFF)},   {B::BlueDisabled, Rgba(0x4D757AFF)},
        {B::Green, Rgba(0x539B31FF)},  {B::GreenDisabled, Rgba(0x537541FF)},
        {B::Yellow, Rgba(0xFFB000FF)}, {B::YellowDisabled, Rgba(0xBA9242FF)},
        {B::Gray, Rgba(0x87827BFF)},   {B::Black, Rgba(0x333333FF)},
        {B::Brown, Rgba(0x85654EFF)},
    };
    using P = PelluviaColors;
    // Brown, DarkBrown, ColdBrown, Black, DarkBlack and White are the fixed base that
    // UpdateColorTheme copies from and never writes. Removing one of them here would make its
    // lookup throw.
    pelluviaColors = {
        {P::Red, Rgba(0xE06934FF)},
        {P::Blue, Rgba(0x3EB3DFFF)},
        {P::Green, Rgba(0x2C8717FF)},
        {P::Yellow, Rgba(0xFFCE00FF)},
        {P::White, Rgba(0xFFFFFFFF)},
        {P::ShadeWhite, Rgba(0xFFF0E3FF)},
        {P::WhiteTransp, Rgba(0xFFFFFF4C)},
        {P::ColdGray, Rgba(0x818987FF)},
        {P::WarmGray, Rgba(0x87827BFF)},
        {P::Black, Rgba(0x333333FF)},
        {P::DarkBlack, Rgba(0x111111FF)},
        {P::BlackTransp, Rgba(0x1919198C)},
        {P::Cyan, Rgba(0x3BABA9FF)},
        {P::Brown, Rgba(0x85654EFF)},
        {P::DarkBrown, Rgba(0x68584DFF)},
        {P::BrownTransp, Rgba(0x6C4C3C45)},
        {P::ColdBrown, Rgba(0x897971FF)},
        {P::WarmBrown, Rgba(0x936A4FFF)},
        {P::TextDefault, Rgba(0x333333FF)},
        {P::TextDark, Rgba(0x111111FF)},
        {P::TextAlternative, Rgba(0x666666FF)},
        {P::TextInverse, Rgba(0xFFFFFFFF)},
        {P::TextHeader, Rgba(0x333333FF)},
        {P::TextDisabled, Rgba(0x808080FF)},
        {P::DragHandle, Rgba(0x85654E80)},
        {P::ProgressIndicator, Rgba(0x3EB3DFFF)},
        {P::ProgressBack, Rgba(0x87827BFF)},
        {P::DrawMenuDefault, Rgba(0x85654EFF)},
        {P::DrawMenuDisabled, Rgba(0xCFB099FF)},
        {P::ThumbBorder, Rgba(0xFFFFFFFF)},
        {P::ThumbSelectedBorder, Rgba(0x3BABA9FF)},
        {P::NaviButtonHighlight, Rgba(0xFFFFFFFF)},
        {P::TaskDone, Rgba(0xFFCE00FF)},
        {P::TaskUncovered, Rgba(0x87827BFF)},
        {P::TaskClosed, Rgba(0x87827B50)},
        {P::TaskHighlight, Rgba(0xFFFFFFFF)},
        {P::PanelGradientStart, Rgba(0xFCEAC800)},
        {P::PanelGradientEnd, Rgba(0xD9B378FF)},
        {P::DefaultBackground, Rgba(0xFFF0E3FF)},
        {P::AchievementIconBack, Rgba(0xFFC786FF)},
        {P::InputTextDefaultBack, {1.0f, 1.0f, 1.0f, 0.4f}},
    };
    scoreColors = {
        {ScoreColors::Yellow, Rgba(0xFCED1EFF)},
        {ScoreColors::White, Rgba(0xFFFFFFFF)},
        {ScoreColors::ColdGray, Rgba(0x8EA3ACFF)},
    };
    using D = DifficultySelectorColors;
    // Must follow the filling of pelluviaColors: operator[] on a missing role would quietly add a
    // default colour and copy that. UpdateColorTheme later rewrites all six entries.
    dsColors = {
        {D::LevelBack, pelluviaColors[P::Brown]},
        {D::LevelText, pelluviaColors[P::White]},
        {D::LevelTextSelected, pelluviaColors[P::Yellow]},
        {D::PanelText, pelluviaColors[P::TextDefault]},
        {D::PanelTextHighlighted, pelluviaColors[P::Blue]},
        {D::SwipeButton, AlphaTimes(pelluviaColors[P::Brown], 0.5f)},
    };
}

// A repeated pass with the same settings gives the same tables, since each role read is either
// never written here or written earlier in the pass. Alpha factors thus do not pile up from call
// to call.
void ColorUtils::UpdateColorTheme()
{
    const Choice pick{AppConfig::flavor == AppFlavor::Tovenka, PelluviaController::IsNewNavi};
    const auto hex = [&](std::uint32_t productNew, std::uint32_t productOld, std::uint32_t tovenkaNew,
                         std::uint32_t tovenkaOld)
    { return Rgba(pick(productNew, productOld, tovenkaNew, tovenkaOld)); };

    using B = ButtonColors;
    auto& button = state.buttonColors;
    // Tovenka uses one colour for both styles on these buttons, except for Gray, which follows the
    // style alone.
    button[B::Red] = hex(0xE25700FF, 0xE06934FF, 0xFB1853FF, 0xFB1853FF);
    button[B::RedDisabled] = hex(0xB5795FFF, 0x8E594DFF, 0x815460FF, 0x815460FF);
    button[B::Blue] = hex(0x3BABA9FF, 0x3EB3DFFF, 0x358CFDFF, 0x358CFDFF);
    button[B::BlueDisabled] = hex(0x89AEADFF, 0x4D757AFF, 0x3E6F95FF, 0x3E6F95FF);
    button[B::Yellow] = hex(0xF0B502FF, 0xFFB000FF, 0xFFD145FF, 0xFFD145FF);
    button[B::YellowDisabled] = hex(0xCDA247FF, 0xBA9242FF, 0xF1DEA5FF, 0xF1DEA5FF);
    button[B::Gray] = hex(0xB5A895FF, 0x87827BFF, 0xB5A895FF, 0x87827BFF);

    // Copies read the roles as already rewritten above them: the order is the theme's.
    using P = PelluviaColors;
    auto& theme = state.pelluviaColors;
    // Uses at(), so a missing role throws instead of being added with a default colour. The result
    // is a copy.
    const auto role = [&](P key) { return theme.at(key); };
    theme[P::Red] = hex(0xE25700FF, 0xE06934FF, 0xFB1853FF, 0xFB1853FF);
    theme[P::Blue] = hex(0x00ACA9FF, 0x3EB3DFFF, 0x358CFDFF, 0x358CFDFF);
    theme[P::Yellow] = hex(0xF0B502FF, 0xFFB000FF, 0xFFD145FF, 0xFFD145FF);
    theme[P::ShadeWhite] = hex(0xFCEAC8FF, 0xFFF0E3FF, 0xFCEAC8FF, 0xFFF0E3FF);
    theme[P::WarmGray] = hex(0xB5A895FF, 0x87827BFF, 0xB5A895FF, 0x87827BFF);
    theme[P::TextDefault] = pick(role(P::Brown), role(P::Black), Rgba(0x2A5183FF), Rgba(0x2A5183FF));
    theme[P::TextDisabled] = hex(0x9A8779FF, 0x868686FF, 0x2A5183FF, 0x2A5183FF);
    theme[P::TextDark] = pick(role(P::DarkBrown), role(P::DarkBlack), role(P::DarkBrown), role(P::DarkBlack));
    theme[P::TextAlternative] =
        pick(role(P::ColdBrown), role(P::WarmGray), role(P::ColdBrown), role(P::WarmGray));
    theme[P::TextInverse] = role(P::White);
    theme[P::TextHeader] = pick(role(P::Brown), role(P::Black), role(P::Brown), role(P::Black));
    theme[P::ThumbBorder] = pick(role(P::Brown), role(P::White), role(P::Brown), role(P::White));
    // Reads Blue and Red, so it has to stay below their assignments, or it would show the colours
    // of the previous theme.
    theme[P::ThumbSelectedBorder] = pick(role(P::White), role(P::Blue), role(P::Red), role(P::Red));
    theme[P::TaskDone] = pick(Rgba(0xFFE12FFF), role(P::Yellow), Rgba(0xFFE12FFF), role(P::Yellow));
    theme[P::TaskUncovered] = hex(0xDCCCAFFF, 0x87827BFF, 0xDCCCAFFF, 0x87827BFF);
    // The old style takes the warm grey written above and brings its alpha from 1 down to 0.3.
    theme[P::TaskClosed] = pick(role(P::ShadeWhite), AlphaTimes(role(P::WarmGray), 0.3f), role(P::ShadeWhite),
                                AlphaTimes(role(P::WarmGray), 0.3f));
    theme[P::TaskHighlight] = role(P::White);
    theme[P::PanelGradientStart] = hex(0xFCEAC800, 0x00000000, 0xFCEAC800, 0x00000000);
    theme[P::PanelGradientEnd] = hex(0xD9B378FF, 0x00000040, 0xD9B378FF, 0x00000040);
    theme[P::DefaultBackground] = hex(0xFFF0E3FF, 0xFFFFFFFF, 0x36A7DFFF, 0x36A7DFFF);
    theme[P::NaviButtonHighlight] = pick(Rgba(0xFFFFFFFF), Rgba(0xFFFFFFFF), role(P::Red), role(P::Red));
    theme[P::AchievementIconBack] = hex(0xFFC786FF, 0xFFFFFFFF, 0xFFC786FF, 0xFFFFFFFF);
    const engine::Color inputNew{1.0f, 1.0f, 1.0f, 0.4f};
    const engine::Color inputOld{0.9f, 0.9f, 0.9f, 0.3f};
    theme[P::InputTextDefaultBack] = pick(inputNew, inputOld, inputNew, inputOld);
    theme[P::DragHandle] = pick(AlphaTimes(role(P::Brown), 0.5f), AlphaTimes(role(P::WarmGray), 0.33f),
                                AlphaTimes(role(P::Brown), 0.5f), AlphaTimes(role(P::WarmGray), 0.33f));
    // In the old product style this goes through ThumbSelectedBorder, which in that column has
    // just been set to Blue, so the result is 0x3EB3DFFF. Moved above that line, it would read the
    // value of the pass before.
    theme[P::ProgressIndicator] =
        pick(role(P::Blue), role(P::ThumbSelectedBorder), role(P::Red), role(P::Red));
    // Tovenka takes its text colour here, 0x2A5183FF in both styles.
    theme[P::ProgressBack] =
        pick(role(P::Brown), role(P::WarmGray), role(P::TextDefault), role(P::TextDefault));
    theme[P::DrawMenuDefault] = pick(role(P::Brown), Rgba(0x666666FF), role(P::Brown), Rgba(0x666666FF));
    theme[P::DrawMenuDisabled] = hex(0xCFB099FF, 0xAAAAAAFF, 0xCFB099FF, 0xAAAAAAFF);
    // The first pass inserts this role; the start table has no entry for it.
    theme[P::ResultStarBorder] = pick(role(P::ShadeWhite), role(P::White), role(P::White), role(P::White));

    using D = DifficultySelectorColors;
    // These copy finished theme roles, so this block belongs after the whole theme table.
    auto& selector = state.dsColors;
    const bool isNew = PelluviaController::IsNewNavi;
    selector[D::LevelBack] = isNew ? role(P::Brown) : Rgba(0x00000000);
    selector[D::LevelText] = role(P::White);
    selector[D::LevelTextSelected] = role(P::Yellow);
    selector[D::PanelText] = role(P::TextDefault);
    selector[D::PanelTextHighlighted] = role(P::Blue);
    selector[D::SwipeButton] =
        isNew ? AlphaTimes(role(P::Brown), 0.5f) : AlphaTimes(role(P::WarmGray), 0.33f);
}

engine::Color ColorUtils::Theme(PelluviaColors role)
{
    // Uses find, because operator[] would add an entry for an unknown role on a mere read.
    const auto found = pelluviaColors.find(role);
    return found != pelluviaColors.end() ? found->second : engine::Color{};
}

bool ColorUtils::IsClear(const engine::Color& color)
{
    // Exact comparison is enough because the colour looked for is written as literal zeros, not
    // computed. A transparent white does not match.
    return color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f;
}

engine::Color ColorUtils::GetColorFromRGBAstr(std::string_view value, std::string_view logTag)
{
    if (value.empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<std::string> parts = TextUtils::Split(value, ',', false);
    // Any other number of pieces is tried as hex, so a plain hex text arrives here as well. A text
    // with three numbers fails there on its commas and gives transparent black with a warning.
    if (parts.size() != 4) return HexToColor32(value, logTag).ToColor();
    float channels[4];
    // "255,128,x,300" gives 1, about 0.502, 1 for the piece that is no integer, and 1 for the
    // clamped 300.
    for (std::size_t i = 0; i < 4; ++i)
        channels[i] =
            static_cast<float>(std::clamp(engine::Culture::ParseInt(parts[i]).value_or(255), 0, 255)) /
            255.0f;
    return {channels[0], channels[1], channels[2], channels[3]};
}

bool ColorUtils::OnlyHexInString(std::string_view test)
{
    // all_of is true for an empty range, hence the separate test. The cast is needed because
    // isxdigit is undefined for negative char values.
    return !test.empty() &&
           std::all_of(test.begin(), test.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

engine::Color32 ColorUtils::HexToColor32(std::string_view hex, std::string_view logTag)
{
    std::string digits;
    for (char c : hex)
        if (c != '#') digits.push_back(c);
    // Tests the text as given, not the stripped digits, so a lone "#" is not taken as empty and
    // ends in the warning below.
    if (hex.empty()) digits = "00000000";
    // At least six hex digits are certain after this check, which keeps the reads of pair(0),
    // pair(2) and pair(4) inside the string.
    if (digits.size() <= 5 || !OnlyHexInString(digits))
    {
        // The warning names the text as read, its number signs removed, and is keyed by it.
        Dbg::LogDevWarning("HexToColor32 : string is not html Color! = '" + digits +
                               "' taskId = " + std::string(logTag),
                           "strNotHtmlColor", digits, true);
        return {0, 0, 0, 0};
    }
    // Correct only for hex digits, which OnlyHexInString has ensured; whatever is left at the last
    // return is A to F.
    const auto value = [](char c) -> int
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return c - 'A' + 10;
    };
    const auto pair = [&](std::size_t at)
    { return static_cast<std::uint8_t>(value(digits[at]) * 16 + value(digits[at + 1])); };
    // "#FF8000" gives 255, 128, 0 with alpha 255, and "#FF800080" has alpha 128. With seven
    // digits, or more than eight, the first six count and the rest are ignored.
    return {pair(0), pair(2), pair(4), digits.size() == 8 ? pair(6) : std::uint8_t{255}};
}

engine::Color ColorUtils::HexToColor(std::string_view hex, std::string_view tag)
{
    if (hex.empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
    return HexToColor32(hex, tag).ToColor();
}

std::string ColorUtils::ColorToHex(engine::Color32 color, bool numberSign)
{
    // Eight digits and the terminating null take 9 of the 10 characters.
    char text[10];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", color.r, color.g, color.b, color.a);
    return (numberSign ? "#" : "") + std::string(text);
}

int ColorUtils::argb(int alpha, int red, int green, int blue)
{
    // The shifts are done unsigned because an alpha of 128 or more reaches the sign bit. Opaque
    // black comes out as -16777216. Channels are not masked, so a value above 255 would spill into
    // its neighbour.
    return static_cast<int>((static_cast<unsigned>(alpha) << 24) | (static_cast<unsigned>(red) << 16) |
                            (static_cast<unsigned>(green) << 8) | static_cast<unsigned>(blue));
}

engine::Color ColorUtils::RandomColor(engine::Vec2 hueRange)
{
    // A range with equal ends always draws that value, here 1.
    return RandomColor(hueRange, {1.0f, 1.0f}, {1.0f, 1.0f});
}

engine::Color ColorUtils::RandomColor(engine::Vec2 hueRange, engine::Vec2 satRange, engine::Vec2 valRange)
{
    const auto draw = [](engine::Vec2 range)
    {
        // A range at practically zero counts as not given, so (0, 0) cannot be used to fix a
        // channel at 0.
        if (range.x * range.x + range.y * range.y < 1e-10f) range = {0.0f, 1.0f};
        const float unit = std::uniform_real_distribution<float>(0.0f, 1.0f)(state.random);
        return range.x + (range.y - range.x) * unit;
    };
    // Drawn in separate statements to fix the order. As arguments of one call they could be
    // evaluated in any order, and the same generator state could give different colours.
    const float hue = draw(hueRange);
    const float saturation = draw(satRange);
    const float value = draw(valRange);
    return FromHsv(hue, saturation, value);
}

engine::Color ColorUtils::RainbowColor(const engine::Color& from, float step)
{
    const engine::Vec3 hsv = ToHsv(from);
    // Hue 0.9 with step 0.3 becomes 1.2 and wraps to 0.2. A hue of exactly 1 is left alone, since
    // FromHsv reads it as 0.
    float hue = hsv.x + std::clamp(step, 0.0f, 1.0f);
    if (hue > 1.0f) hue -= 1.0f;
    return FromHsv(hue, hsv.y, hsv.z);
}

engine::Vec3 ColorUtils::ToHsv(const engine::Color& color)
{
    const float high = std::max({color.r, color.g, color.b});
    const float low = std::min({color.r, color.g, color.b});
    const float range = high - low;
    float hue = 0.0f;
    // A grey has no hue, so it keeps 0 and the division by a zero range is avoided.
    if (range > 0.0f)
    {
        // high is a copy of one of the channels, so the equality is exact. Red, green and blue
        // start at 0, 2/6 and 4/6 of the circle, and the difference of the other two channels
        // moves the hue up to 1/6 either way.
        if (high == color.r)
            hue = (color.g - color.b) / range / 6.0f;
        else if (high == color.g)
            hue = (2.0f + (color.b - color.r) / range) / 6.0f;
        else
            hue = (4.0f + (color.r - color.g) / range) / 6.0f;
        // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.083, which becomes 0.917.
        if (hue < 0.0f) hue += 1.0f;
    }
    return {hue, high > 0.0f ? range / high : 0.0f, high};
}

engine::Color ColorUtils::FromHsv(float hue, float saturation, float value)
{
    // Subtracting the floor accepts any finite hue, so -0.25 reads as 0.75.
    const float h = (hue - std::floor(hue)) * 6.0f;
    // The remainder matters for a tiny negative hue, where rounding can make h exactly 6; it then
    // falls in sector 0.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    // p is the lowest channel, q falls and t rises across the sector. Hue 0.25 at full saturation
    // and value gives h 1.5, sector 1 and f 0.5, so the colour is (0.5, 1, 0).
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    switch (sector)
    {
    case 0:
        return {value, t, p, 1.0f};
    case 1:
        return {q, value, p, 1.0f};
    case 2:
        return {p, value, t, 1.0f};
    case 3:
        return {p, q, value, 1.0f};
    case 4:
        return {t, p, value, 1.0f};
    default:
        return {value, p, q, 1.0f};
    }
}

engine::Color ColorUtils::DarkOutlineOf(const engine::Color& body, float keep)
{
    return {body.r * keep, body.g * keep, body.b * keep, 1.0f};
}

engine::Color ColorUtils::RimOf(const engine::Color& letter, const engine::Color& body)
{
    constexpr float towardWhite = 0.6f;
    const engine::Color dark = DarkOutlineOf(body);
    // A body channel of 0.5 becomes 0.8 here and 0.175 in the dark rim. A white letter gets the
    // dark rim, a black one the light rim, and a tie goes to the light one.
    const engine::Color light{body.r + (1.0f - body.r) * towardWhite, body.g + (1.0f - body.g) * towardWhite,
                              body.b + (1.0f - body.b) * towardWhite, 1.0f};
    return ContrastRatio(letter, dark) > ContrastRatio(letter, light) ? dark : light;
}

float ColorUtils::RelativeLuminance(const engine::Color& color)
{
    const auto linear = [](float channel)
    {
        // The clamp keeps the base of pow from going negative, which would give NaN.
        const float c = std::clamp(channel, 0.0f, 1.0f);
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float ColorUtils::ContrastRatio(const engine::Color& a, const engine::Color& b)
{
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    // Taking the larger luminance on top makes the order of the arguments irrelevant. The 0.05
    // keeps the divisor above zero and limits black against white to 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color ColorUtils::Over(const engine::Color& top, const engine::Color& below)
{
    engine::Color shown = engine::Color::Lerp(below, top, std::clamp(top.a, 0.0f, 1.0f));
    // Lerp may mix the alphas too, so the result is made opaque explicitly.
    shown.a = 1.0f;
    return shown;
}

engine::Color ColorUtils::ReadableOn(const engine::Color& text, const engine::Color& background,
                                     float minContrast)
{
    // White at alpha 0.5 on black shows as mid grey with a contrast of about 5.3, so it passes 4.5
    // and is returned with its own alpha.
    if (ContrastRatio(Over(text, background), background) >= minContrast) return text;
    const engine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    // The better of the two is returned even if it too stays below minContrast.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

engine::Color ColorUtils::DeepenedOn(const engine::Color& text, const engine::Color& background,
                                     float minContrast, const engine::Color& deepest)
{
    // A text that already reads well skips the loop and changes only in its alpha.
    engine::Color ink{text.r, text.g, text.b, 1.0f};
    // Whole tenths, so that the last step is the deepest colour itself.
    for (int tenths = 1; tenths <= 10 && ContrastRatio(ink, background) < minContrast; ++tenths)
    {
        // Each step starts from text, not from the last ink, so the steps stay even instead of
        // compounding.
        ink = engine::Color::Lerp(text, deepest, static_cast<float>(tenths) / 10.0f);
        ink.a = 1.0f;
    }
    return ink;
}

void ColorUtils::ResetForTests()
{
    // Assigns into the existing object, so the table references declared in the class stay bound.
    // ResultStarBorder is gone again until the next UpdateColorTheme, and the generator gets a new
    // seed.
    state = ColorUtilsState{};
}

} // namespace pelluvia
