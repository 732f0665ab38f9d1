/*
 * Turns the text of an SVG picture into dot paths and, on a separate route, into a coloured
 * bitmap. Reading bounds the text by bytes and by elements, builds a libxml2 tree, finds the first
 * element with an id and turns its stroked children into contours, which are then rearranged into
 * paths. A refusal at any step travels up as nullopt with a text in the error argument. Rendering
 * applies the same two bounds, then hands the raw text to librsvg and converts cairo's pixels into
 * an engine texture; its failures come back as null.
 */
#include "tasks/drawing/SvgDotReader.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/render/Texture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace pelluvia
{

namespace
{

// librsvg and the cairo it draws with, loaded with the first coloured picture: only the
// dot-to-dot task renders SVG.
struct SvgLibrary
{
    engine::SharedLibrary rsvg{"librsvg-2.so.2"};
    engine::SharedLibrary cairo{"libcairo.so.2"};
    // Each pointer takes its type from the library's own header, so a call through it is checked
    // like a direct call, while decltype by itself creates no link-time reference to the function.
    decltype(&::rsvg_handle_new_from_data) rsvg_handle_new_from_data = nullptr;
    decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) rsvg_handle_get_intrinsic_size_in_pixels = nullptr;
    decltype(&::rsvg_handle_render_document) rsvg_handle_render_document = nullptr;
    decltype(&::cairo_image_surface_create) cairo_image_surface_create = nullptr;
    decltype(&::cairo_image_surface_get_data) cairo_image_surface_get_data = nullptr;
    decltype(&::cairo_image_surface_get_stride) cairo_image_surface_get_stride = nullptr;
    decltype(&::cairo_surface_flush) cairo_surface_flush = nullptr;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy = nullptr;
    decltype(&::cairo_create) cairo_create = nullptr;
    decltype(&::cairo_destroy) cairo_destroy = nullptr;

    SvgLibrary()
    {
        // The text is the symbol looked up at run time, so it has to match the function's exported
        // name. No outcome is checked here; LoadedSvgLibrary asks Ok() before it hands the
        // pointers out.
        rsvg.Bind(rsvg_handle_new_from_data, "rsvg_handle_new_from_data");
        rsvg.Bind(rsvg_handle_get_intrinsic_size_in_pixels, "rsvg_handle_get_intrinsic_size_in_pixels");
        rsvg.Bind(rsvg_handle_render_document, "rsvg_handle_render_document");
        cairo.Bind(cairo_image_surface_create, "cairo_image_surface_create");
        cairo.Bind(cairo_image_surface_get_data, "cairo_image_surface_get_data");
        cairo.Bind(cairo_image_surface_get_stride, "cairo_image_surface_get_stride");
        cairo.Bind(cairo_surface_flush, "cairo_surface_flush");
        cairo.Bind(cairo_surface_destroy, "cairo_surface_destroy");
        cairo.Bind(cairo_create, "cairo_create");
        cairo.Bind(cairo_destroy, "cairo_destroy");
    }

    bool Ok() const { return rsvg.Ok() && cairo.Ok(); }
};

// The loaded library, or nullptr when it is missing (logged once).
const SvgLibrary* LoadedSvgLibrary()
{
    // Built on the first call and kept until the program ends, so the bound pointers stay usable
    // for every later picture.
    static const SvgLibrary library;
    // The initialiser runs once, which is what limits the warning to one. A failed load is
    // remembered as well and is not tried again.
    static const bool usable = []
    {
        if (!library.Ok())
            engine::Log::Warning("SvgDotReader: coloured pictures cannot be drawn: " +
                                 (library.rsvg.Ok() ? library.cairo.Error() : library.rsvg.Error()));
        return library.Ok();
    }();
    return usable ? &library : nullptr;
}

// The attribute's value as a string of its own; a missing attribute and an empty one both give an
// empty string. xmlGetProp returns an allocated copy that the caller owns, hence the xmlFree after
// copying.
std::string Attribute(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

// Compares the local name, case-sensitively; libxml2 keeps a declared namespace prefix apart, so
// svg:path also matches "path". The type test comes first because text and comment nodes carry
// names too.
bool Named(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// "stroke" of the element: its attribute, else its style's declaration; empty when neither.
std::string Stroke(const xmlNode* node)
{
    std::string stroke = Attribute(node, "stroke");
    const std::string style = Attribute(node, "style");
    // The style is looked at after the attribute and overwrites it, so it wins when both are
    // given, as in CSS. In "stroke: red;fill:none" the match is at 0 and the semicolon at 11,
    // which leaves the 4 characters " red". "stroke-width:" does not match, since the colon must
    // follow at once.
    const std::size_t at = style.find("stroke:");
    if (at != std::string::npos)
    {
        const std::size_t end = style.find(';', at);
        stroke = style.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
    }
    // Blank text is handled without a special case: the first erase removes everything when no
    // other character is found, and in the second npos + 1 wraps to 0 on the then empty string.
    stroke.erase(0, stroke.find_first_not_of(' '));
    stroke.erase(stroke.find_last_not_of(' ') + 1);
    return stroke;
}

// The stroke a shape is drawn with: its own, else the nearest ancestor's (strokes inherit).
std::string InheritedStroke(const xmlNode* node)
{
    // The climb ends at the document node, which is not an element. A stroke of "none" is not
    // empty, so it stops the search and hides an ancestor's colour.
    for (const xmlNode* n = node; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        if (std::string stroke = Stroke(n); !stroke.empty()) return stroke;
    return {};
}

// Depth-first search in document order: a node is tested before its children, and its children
// before its next sibling. Called with the root, it can return the root itself. An id with an
// empty value counts too.
const xmlNode* FirstWithId(const xmlNode* node)
{
    for (const xmlNode* n = node; n; n = n->next)
    {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlHasProp(n, reinterpret_cast<const xmlChar*>("id"))) return n;
        if (const xmlNode* inner = FirstWithId(n->children)) return inner;
    }
    return nullptr;
}

// Numbers of a path or points text, read one at a time. It keeps its own copy of the text, so
// it may be made from an attribute's temporary string.
class Numbers
{
public:
    explicit Numbers(std::string_view t) : text(t) {}

    void SkipSeparators()
    {
        while (at < text.size() && (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == ','))
            ++at;
    }
    // Looks at the first character only. A sign starts a new number, so "10-5" is read as 10 and
    // -5 with no separator between them.
    bool AtNumber()
    {
        SkipSeparators();
        if (at >= text.size()) return false;
        const char c = text[at];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }
    std::optional<float> Next()
    {
        if (!AtNumber()) return std::nullopt;
        const char* begin = text.data() + at;
        char* end = nullptr;
        // strtof needs a terminated string, and copying the whole rest of a long path for each
        // number would make the reading quadratic. The copy is therefore held to 64 characters.
        const std::string copy(begin, std::min<std::size_t>(64, text.size() - at));
        const float value = std::strtof(copy.c_str(), &end);
        // A lone sign or point passes AtNumber but converts to nothing. The position then stays
        // where it was, and the caller sees a missing number.
        if (end == copy.c_str()) return std::nullopt;
        at += static_cast<std::size_t>(end - copy.c_str());
        return value;
    }
    // Takes a letter only when one is next and otherwise leaves the position alone, so that
    // FirstContour can go on with the command before.
    std::optional<char> Command()
    {
        SkipSeparators();
        if (at >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at]))) return std::nullopt;
        return text[at++];
    }
    bool Done()
    {
        SkipSeparators();
        return at >= text.size();
    }

private:
    std::string text;
    std::size_t at = 0;
};

// One outline in drawing order. For path texts bends runs parallel to points; for points texts and
// lines it stays empty, so it must be resized before it is indexed, as Read does.
struct Contour
{
    std::vector<engine::Vec2> points;
    bool closed = false;
    // For each point, the inner points of the curve that arrives at it (empty: a straight way).
    std::vector<std::vector<engine::Vec2>> bends;
};

// Inner points of a cubic Bezier curve from a to d, enough for its faint outline.
std::vector<engine::Vec2> CurveSamples(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d)
{
    // Eight steps give seven samples, at t = 1/8 to 7/8. The two ends are left out because they
    // are dots already. With x values 0, 0, 8, 8 the middle sample (t = 0.5) lies at 3 + 1 = 4.
    constexpr int steps = 8;
    std::vector<engine::Vec2> samples;
    for (int k = 1; k < steps; ++k)
    {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const float u = 1.0f - t;
        samples.push_back(u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d);
    }
    return samples;
}

// The first contour of a path text; nullopt (with `error`) for commands outside the subset.
std::optional<Contour> FirstContour(std::string_view d, std::string& error)
{
    Numbers numbers(d);
    Contour contour;
    engine::Vec2 current{0.0f}, start{0.0f};
    // The last curve's second control point, which S and T mirror; none after another command.
    std::optional<engine::Vec2> lastCubic, lastQuadratic;
    char command = 0;
    bool started = false;
    while (!numbers.Done())
    {
        // A command letter may be left out when it repeats: "L 1 2 3 4" makes two lines, the
        // second turn finding no letter and keeping the command. Numbers before the first letter
        // have nothing to repeat and are refused.
        if (auto c = numbers.Command())
            command = *c;
        else if (command == 0)
        {
            error = "path data does not start with a command";
            return std::nullopt;
        }
        const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        // Fixed for the whole turn, so all points of a relative curve count from the place where
        // the segment starts, not from one another.
        const engine::Vec2 base = relative ? current : engine::Vec2{0.0f};
        const auto point = [&]() -> std::optional<engine::Vec2>
        {
            const auto x = numbers.Next();
            const auto y = numbers.Next();
            if (!x || !y) return std::nullopt;
            return engine::Vec2{base.x + *x, base.y + *y};
        };
        if (upper == 'Z')
        {
            // The text after the first Z is not looked at.
            contour.closed = true;
            break;
        }
        std::optional<engine::Vec2> end;
        std::vector<engine::Vec2> bend;
        // Fresh in each turn and copied to lastCubic and lastQuadratic at its end. A line between
        // two curves thereby clears the control point that S or T would mirror.
        std::optional<engine::Vec2> cubic, quadratic;
        // With the pen at (10, 0) and the last control point at (8, 3) the mirrored one is (12,
        // -3). Without a curve of the same kind before, it is the pen's own position.
        const auto mirrored = [&](const std::optional<engine::Vec2>& control)
        { return control ? 2.0f * current - *control : current; };
        switch (upper)
        {
        case 'M':
            if (started) return contour; // a second contour: only the first gives dots
            end = point();
            if (end)
            {
                start = *end;
                contour.points.push_back(*end);
                started = true;
                // Further pairs after a move are lines: "m 10 10 5 0" gives the dots (10, 10) and
                // (15, 10).
                command = relative ? 'l' : 'L';
            }
            break;
        case 'L':
            end = point();
            break;
        case 'H':
            if (auto x = numbers.Next()) end = engine::Vec2{(relative ? current.x : 0.0f) + *x, current.y};
            break;
        case 'V':
            if (auto y = numbers.Next()) end = engine::Vec2{current.x, (relative ? current.y : 0.0f) + *y};
            break;
        case 'C':
            // The end is set only after both control points were read, so a curve that is short of
            // numbers leaves it empty and is refused below.
            if (const auto b = point())
                if (const auto c = point())
                    if ((end = point()))
                    {
                        bend = CurveSamples(current, *b, *c, *end);
                        cubic = *c;
                    }
            break;
        case 'S':
            if (const auto c = point())
                if ((end = point()))
                {
                    bend = CurveSamples(current, mirrored(lastCubic), *c, *end);
                    cubic = *c;
                }
            break;
        case 'Q':
        case 'T':
        {
            std::optional<engine::Vec2> control = upper == 'Q' ? point() : mirrored(lastQuadratic);
            if (control && (end = point()))
            {
                // A quadratic curve as the cubic with the same shape.
                bend = CurveSamples(current, current + 2.0f / 3.0f * (*control - current),
                                    *end + 2.0f / 3.0f * (*control - *end), *end);
                // The quadratic control point is kept, not the cubic ones derived from it, because
                // T mirrors this one.
                quadratic = *control;
            }
            break;
        }
        default:
            error = std::string("path command ") + command + " is not read";
            return std::nullopt;
        }
        if (!end)
        {
            error = std::string("path command ") + command + " lacks its numbers";
            return std::nullopt;
        }
        if (!started)
        {
            error = "path data does not start with M";
            return std::nullopt;
        }
        // The move adds an empty bend and each segment adds its own, which keeps points and bends
        // at the same index.
        if (upper != 'M')
        {
            contour.points.push_back(*end);
            contour.bends.push_back(std::move(bend));
        }
        else
            contour.bends.emplace_back();
        current = *end;
        lastCubic = cubic;
        lastQuadratic = quadratic;
    }
    if (contour.closed && contour.points.size() > 1)
    {
        const engine::Vec2 last = contour.points.back();
        // The tolerance is there because relative steps summed in floats rarely land exactly on
        // the start. "M0 0 L10 0 L10 10 L0 0 Z" ends with three dots instead of four.
        if (std::abs(last.x - start.x) < 1e-4f && std::abs(last.y - start.y) < 1e-4f)
        {
            // The way back to the start arrives at the first point.
            contour.points.pop_back();
            contour.bends.front() = std::move(contour.bends.back());
            contour.bends.pop_back();
        }
    }
    return contour;
}

// Contour of a points attribute. An odd count of numbers or a stray character refuses it; an empty
// text gives a contour without points and no error.
std::optional<Contour> PointsContour(std::string_view text, bool closed, std::string& error)
{
    Numbers numbers(text);
    Contour contour;
    contour.closed = closed;
    while (!numbers.Done())
    {
        const auto x = numbers.Next();
        const auto y = numbers.Next();
        if (!x || !y)
        {
            error = "points do not come in pairs";
            return std::nullopt;
        }
        contour.points.push_back({*x, *y});
    }
    return contour;
}

// Sends a shape to its reader. A line's missing coordinate counts as 0, since strtof of an empty
// text is 0. Shapes that IsShape knows but no branch here reads end in the error.
std::optional<Contour> ShapeContour(const xmlNode* shape, std::string& error)
{
    if (Named(shape, "path")) return FirstContour(Attribute(shape, "d"), error);
    if (Named(shape, "polyline")) return PointsContour(Attribute(shape, "points"), false, error);
    if (Named(shape, "polygon")) return PointsContour(Attribute(shape, "points"), true, error);
    if (Named(shape, "line"))
    {
        const auto number = [&](const char* name)
        { return std::strtof(Attribute(shape, name).c_str(), nullptr); };
        return Contour{{{number("x1"), number("y1")}, {number("x2"), number("y2")}}, false, {}};
    }
    error = std::string("shape <") + reinterpret_cast<const char*>(shape->name) + "> is not read";
    return std::nullopt;
}

// Wider than what ShapeContour reads: a stroked rect, circle or ellipse must be noticed so that it
// refuses the picture instead of silently leaving out its dots.
bool IsShape(const xmlNode* n)
{
    return Named(n, "path") || Named(n, "polyline") || Named(n, "polygon") || Named(n, "line") ||
           Named(n, "rect") || Named(n, "circle") || Named(n, "ellipse");
}

// Whether the document holds at most maxElements elements, read as a stream: memory stays
// that of one node whatever the document holds. A document that does not parse counts as
// within: the tree parser then says why it is refused.
bool WithinElementBound(std::string_view svgText)
{
    // Both callers check maxBytes first, so the size fits the int.
    xmlTextReaderPtr reader =
        xmlReaderForMemory(svgText.data(), static_cast<int>(svgText.size()), "picture.svg", nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader) return true;
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> owned(reader, &xmlFreeTextReader);
    std::size_t elements = 0;
    // Read gives 1 for a node, 0 at the end and -1 on an error, and both of the latter leave the
    // loop. End tags have another node type and are not counted twice. Exactly maxElements
    // elements pass; one more stops the reading.
    while (xmlTextReaderRead(reader) == 1)
        if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
            ++elements > SvgDotReader::maxElements)
            return false;
    return true;
}

} // namespace

std::optional<engine::Color> SvgDotReader::ParseColor(std::string_view text)
{
    if (text.empty() || text == "none") return std::nullopt;
    static const std::map<std::string_view, engine::Color> names{
        {"black", {0, 0, 0, 1}},    {"white", {1, 1, 1, 1}}, {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},  {"currentColor", {0, 0, 0, 1}}};
    if (const auto named = names.find(text); named != names.end()) return named->second;
    const auto hex = [](std::string_view h)
    { return static_cast<float>(std::strtol(std::string(h).c_str(), nullptr, 16)); };
    if (text[0] == '#' && text.size() == 7)
        return engine::Color{hex(text.substr(1, 2)) / 255.0f, hex(text.substr(3, 2)) / 255.0f,
                             hex(text.substr(5, 2)) / 255.0f, 1};
    if (text[0] == '#' && text.size() == 4)
        return engine::Color{hex(text.substr(1, 1)) / 15.0f, hex(text.substr(2, 1)) / 15.0f,
                             hex(text.substr(3, 1)) / 15.0f, 1};
    if (text.starts_with("rgb("))
    {
        Numbers numbers(text.substr(4));
        const auto r = numbers.Next(), g = numbers.Next(), b = numbers.Next();
        if (r && g && b) return engine::Color{*r / 255.0f, *g / 255.0f, *b / 255.0f, 1};
    }
    // A colour that is not understood still counts as a stroke and becomes black, so its path
    // keeps its dots. "#f80" gives 1, 8/15 and 0, and so does not come here.
    return engine::Color{0, 0, 0, 1};
}

std::optional<SvgDotReader::Picture> SvgDotReader::Read(std::string_view svgText, std::string& error)
{
    if (svgText.size() > maxBytes)
    {
        error = "the SVG text is longer than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    // Goes before the tree is built, because xmlReadMemory allocates nodes for the whole document.
    if (!WithinElementBound(svgText))
    {
        error = "more than " + std::to_string(maxElements) + " elements";
        return std::nullopt;
    }
    xmlDoc* doc = xmlReadMemory(svgText.data(), static_cast<int>(svgText.size()), "picture.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
    {
        error = "the SVG text is not well-formed XML";
        return std::nullopt;
    }
    // Frees the tree on every return. The node pointers below lead into it, so the picture takes
    // copies of what it needs.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> owned(doc, &xmlFreeDoc);
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (!root || !Named(root, "svg"))
    {
        error = "the document is not an SVG picture";
        return std::nullopt;
    }
    Picture picture;
    {
        // Four numbers are needed; with fewer, width and height are used from the origin. strtof
        // stops at a unit, so "200px" reads as 200.
        Numbers box(Attribute(root, "viewBox"));
        const auto x = box.Next(), y = box.Next(), w = box.Next(), h = box.Next();
        if (x && y && w && h)
            picture.viewport = {*x, *y, *w, *h};
        else
            picture.viewport = {0.0f, 0.0f, std::strtof(Attribute(root, "width").c_str(), nullptr),
                                std::strtof(Attribute(root, "height").c_str(), nullptr)};
    }
    const xmlNode* holder = FirstWithId(root);
    if (!holder)
    {
        error = "no element carries an id";
        return std::nullopt;
    }
    for (const xmlNode* child = holder->children; child; child = child->next)
    {
        if (child->type != XML_ELEMENT_NODE) continue;
        const xmlNode* shape = IsShape(child) ? child : nullptr;
        // A child that is no shape itself, such as a group, is represented by the first shape
        // among its direct children. Each child thus gives at most one path, and deeper levels are
        // not searched.
        if (!shape)
            for (const xmlNode* inner = child->children; inner && !shape; inner = inner->next)
                if (IsShape(inner)) shape = inner;
        if (!shape) continue;
        const std::optional<engine::Color> color = ParseColor(InheritedStroke(shape));
        // Goes before the contour is read, so an unstroked shape of a kind that is not read does
        // no harm and does not count towards maxPaths.
        if (!color) continue;
        if (picture.paths.size() >= maxPaths)
        {
            error = "more than " + std::to_string(maxPaths) + " stroked paths";
            return std::nullopt;
        }
        std::optional<Contour> contour = ShapeContour(shape, error);
        if (!contour) return std::nullopt;
        if (contour->points.size() > maxDots)
        {
            error = "a path of more than " + std::to_string(maxDots) + " dots";
            return std::nullopt;
        }
        Path path;
        path.id = static_cast<std::uint8_t>(picture.paths.size());
        path.closed = contour->closed;
        const std::size_t count = contour->points.size();
        // The contour keeps the curve arriving at a dot, the path the curve leaving it, so
        // everything shifts by one. With three closed dots, path bends 0, 1, 2 come from contour
        // bends 1, 2, 0; in an open path the last stays empty.
        contour->bends.resize(count);
        path.bends.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            if (k + 1 < count || path.closed) path.bends[k] = std::move(contour->bends[(k + 1) % count]);
        path.points = std::move(contour->points);
        path.color = *color;
        picture.paths.push_back(std::move(path));
    }
    return picture;
}

std::shared_ptr<engine::Texture> SvgDotReader::RenderPicture(std::string_view svgText, int maxSide)
{
    if (svgText.size() > maxBytes || maxSide < 1 || !WithinElementBound(svgText)) return nullptr;
    const SvgLibrary* library = LoadedSvgLibrary();
    if (!library) return nullptr;
    const SvgLibrary& svg = *library;
    GError* failure = nullptr;
    RsvgHandle* handle = svg.rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()),
                                                       svgText.size(), &failure);
    if (!handle)
    {
        if (failure) g_error_free(failure);
        return nullptr;
    }
    gdouble w = 0.0, h = 0.0;
    // Without a usable intrinsic size the picture is drawn into a square.
    if (!svg.rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0.0 || h <= 0.0)
        w = h = maxSide;
    // The longer side becomes maxSide: 200 x 100 with maxSide 512 gives a scale of 2.56 and 512 x
    // 256 pixels. The lower bound of 1 keeps a very thin picture from losing a side.
    const double scale = static_cast<double>(maxSide) / std::max(w, h);
    const int pw = std::max(1, static_cast<int>(w * scale)), ph = std::max(1, static_cast<int>(h * scale));
    cairo_surface_t* surface = svg.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = svg.cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(pw), static_cast<double>(ph)};
    const bool drawn = svg.rsvg_handle_render_document(handle, cr, &viewport, &failure);
    if (failure) g_error_free(failure);
    svg.cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read.
    svg.cairo_surface_flush(surface);
    std::shared_ptr<engine::Texture> texture;
    if (drawn)
    {
        texture = std::make_shared<engine::Texture>(pw, ph, engine::TextureFormat::RGBA32);
        const unsigned char* data = svg.cairo_image_surface_get_data(surface);
        const int stride = svg.cairo_image_surface_get_stride(surface);
        std::span<std::uint8_t> out = texture->RawData();
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
            {
                // Cairo keeps premultiplied native-endian ARGB, top row first.
                std::uint32_t v = 0;
                std::memcpy(&v, data + y * stride + 4 * x, 4);
                const std::uint8_t a = static_cast<std::uint8_t>(v >> 24);
                // Undoes the premultiplication with rounding: a channel of 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and gives 0.
                const auto un = [a](std::uint32_t c) {
                    return static_cast<std::uint8_t>(
                        a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
                };
                // Turns the rows over: cairo's top row, y = 0, goes to the last row of the
                // texture.
                std::uint8_t* p = out.data() + 4 * (static_cast<std::size_t>(ph - 1 - y) * pw + x);
                p[0] = un((v >> 16) & 0xFF);
                p[1] = un((v >> 8) & 0xFF);
                p[2] = un(v & 0xFF);
                p[3] = a;
            }
        texture->MarkDirty(texture->Bounds());
        texture->Apply();
    }
    // Reached whether or not the drawing succeeded; nothing returns early once the surface exists.
    svg.cairo_surface_destroy(surface);
    g_object_unref(handle);
    return texture;
}

} // namespace pelluvia
