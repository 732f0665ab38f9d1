#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Texture;
} // namespace engine

namespace pelluvia
{

// Reads the dot paths of a dot-to-dot picture from its SVG text: the direct children of the
// first element that carries an "id", in order, each one that is a stroked shape (the "stroke"
// it has or inherits, plain or in "style", not "none"). A shape carrying the first id has no
// children, so its picture has no dots. The first contour of a child gives its dots: its start
// point and the end point of every segment; a closed contour ("Z") drops an end point equal to
// its start. A curved segment also gives the inner points of its curve (for the faint outline
// only; the dots are joined straight). Shapes read: path (commands M, L, H, V, C, S, Q, T and Z,
// absolute and relative), polyline, polygon and line. Anything else in a counted child (arcs, a
// path text that does not parse), more than maxElements elements, more than maxPaths counted
// paths or more than maxDots dots in one path refuses the whole picture with a warning in
// `error`.
//
// The coloured picture is rendered by librsvg (RenderPicture). Documents are parsed without
// network access or entity expansion.
class SvgDotReader final
{
public:
    static constexpr std::size_t maxPaths = 255;
    static constexpr std::size_t maxDots = 255;
    // Longest SVG text accepted, bytes.
    static constexpr std::size_t maxBytes = 2 * 1024 * 1024;
    // Most elements a document may hold: its dot paths and the drawing they colour. Counted in
    // one streaming pass before any tree is built, so a refused document costs no tree.
    static constexpr std::size_t maxElements = 4096;

    struct Path
    {
        std::uint8_t id = 0;
        bool closed = false;
        std::vector<engine::Vec2> points;
        // For each dot, the inner points (SVG units) of the curve from it to the next dot, for
        // the faint outline; empty where the way is straight.
        std::vector<std::vector<engine::Vec2>> bends;
        engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    };

    struct Picture
    {
        // x, y, width, height of the viewBox (or 0, 0, width, height); all zero when absent.
        engine::Vec4 viewport{0.0f};
        std::vector<Path> paths;
    };

    SvgDotReader() = delete;

    static std::optional<Picture> Read(std::string_view svgText, std::string& error);
    // The picture rendered to fit maxSide x maxSide pixels (RGBA, rows bottom-up), or null
    // when librsvg cannot read it or cannot be loaded (it loads with the first picture).
    static std::shared_ptr<engine::Texture> RenderPicture(std::string_view svgText, int maxSide);
    // A stroke or fill text ("#RGB", "#RRGGBB", "rgb(r, g, b)" or a few names); nullopt for
    // "none" or an empty text.
    static std::optional<engine::Color> ParseColor(std::string_view text);
};

} // namespace pelluvia
