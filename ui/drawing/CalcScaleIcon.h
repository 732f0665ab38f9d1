#pragma once

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <optional>
#include <vector>

namespace pelluvia
{

// The working values of one layout, reset by each public operation of CalcScaleIcon.
struct CalcScaleIconState
{
    // The shrink factor so far.
    float fSumScale = 1.0f;
    // Rows found by the last line layout.
    int rowCount = 0;
    // Height of the tallest and width of the widest object, shrunk with the objects.
    float maxHieghtIcon = 0.0f;
    float objWidthMax = 0.0f;
};

// Fits a set of objects into a rectangular area: a scale factor for the objects' natural
// sizes and the local position of each object's centre. Grids of equal cells (operations 1 to
// 3), objects of varied size in lines (4), and unscaled letters wrapped at spaces within a
// width (5). Positions: x from the area's centre; y from its centre, or from its top edge with
// isParentAlignUP (always from the top in operation 5); y grows upward. Shrinking goes in steps
// of 0.98 (grids) and 0.96 (lines) down to a factor just under 0.02, after which the last
// attempt is returned overflowing the area. Position arrays of operations 3 and 4 belong to the
// caller and need one element per object placed. One layout at a time (working values are
// kept between the inner steps of one call); main thread only.
class CalcScaleIcon final
{
public:
    CalcScaleIcon() = delete;

    // TaskUtils anchors.
    enum class Anchor
    {
        LowerLeft = 0,
        LowerCenter = 1,
        LowerRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        UpperLeft = 6,
        UpperCenter = 7,
        UpperRight = 8,
    };

    // 1: the scale for one object.
    static float GetOneObjScaleToFitArea(engine::Vec2 objSize, engine::Vec2 objsPadding,
                                         engine::Vec2 parentAreaSize, float startScale);
    // 2: the scale for a grid of equal objects (no positions).
    static float GetObjsScaleToFitArea(engine::Vec2 objSize, int countColumn, int rowCount,
                                       engine::Vec2 objsPadding, engine::Rect rectParentArea,
                                       float startScale, bool isParentAlignUP);
    // 3: the scale, and the grid positions in objsPosition.
    static float GetObjsScaleToFitArea(engine::Vec2 objSize, int objsCount, int countColumn, int rowCount,
                                       bool isParentAlignUP, engine::Vec2 objsPadding,
                                       engine::Vec2 objsSpacing, engine::Rect rectParentArea,
                                       float startScale, std::vector<engine::Vec2>& objsPosition,
                                       Anchor anchor = Anchor::MiddleCenter, bool isCenteringLastRow = false);
    // 4: the scale, and the positions of objects of varied size laid out in lines. newLines,
    // when given, flags the objects after which a line ends; it forbids wrapping.
    static float GetObjsScaleToFitArea(const std::vector<engine::Vec2>& objsSizes, engine::Vec2 objSpacing,
                                       engine::Rect rectParentArea, std::vector<engine::Vec2>& objPosition,
                                       engine::Vec2 objsPadding, float startScale,
                                       Anchor anchor = Anchor::MiddleCenter,
                                       const std::vector<bool>* newLines = nullptr, bool bNotScale = false,
                                       bool isParentAlignUP = false);
    // 5: positions of unscaled objects wrapped at spaces within viewSize.x; nullopt for missing
    // arguments.
    static std::optional<std::vector<engine::Vec2>>
    GetObjsPosToFitWidth(const std::vector<engine::Vec2>& objsSizes, const std::vector<bool>& isSpaceChar,
                         const std::vector<bool>& newLines, engine::Vec2 viewSize, engine::Vec2 objSpacing,
                         engine::Vec2 objsPadding, Anchor objsAlign = Anchor::MiddleCenter,
                         bool bNotScale = false, bool isParentAlignUP = false);

    // Rows found by the last line layout.
    static int RowCount() { return state.rowCount; }

    // A word wider than the line stopped operation 5 (developer mode outside test runs only):
    // the developer tools open the log console. Subscriptions outlive the app reset.
    static inline engine::Signal<> wordTooLong;

private:
    static inline CalcScaleIconState state;

    static float CalculateObjsGridScaleAndPosition(int n, int cols, int rows, engine::Vec2 objSize,
                                                   engine::Vec2 padding, engine::Vec2 spacing,
                                                   engine::Vec2 area, bool isParentAlignUP, Anchor anchor,
                                                   std::vector<engine::Vec2>* positions);
    static float CalculateObjsScaleAndPosition(std::vector<engine::Vec2>& positions,
                                               std::vector<engine::Vec2>& sizes, engine::Vec2 spacing,
                                               engine::Vec2 padding, engine::Vec2 area, bool bNotScale,
                                               const std::vector<bool>* newLines);
    static std::vector<engine::Vec2> CalculateObjsPosition(const std::vector<engine::Vec2>& sizes,
                                                           engine::Vec2 spacing, engine::Vec2 padding,
                                                           float width, const std::vector<bool>& isSpaceChar,
                                                           const std::vector<bool>& newLines);
    static void CenteringPosX(std::vector<engine::Vec2>& positions, int rows, int n,
                              const std::vector<engine::Vec2>& sizes, engine::Vec2 padding,
                              engine::Vec2 spacing, float width, Anchor anchor,
                              const std::vector<bool>* isSpaceChar);
};

} // namespace pelluvia
