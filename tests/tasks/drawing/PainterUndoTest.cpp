/*
 * Exercises stroke-level undo on a tiny canvas of raw bytes, four per pixel. The test owns the
 * canvas: a stroke changes its bytes first and then reports the changed rectangle to Push, while
 * Undo and Rollback write earlier bytes back into the same vector. Reset comes before all of
 * these, because it takes the picture that the undos can finally lead back to.
 */
#include "tasks/drawing/PainterUndo.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia::test
{
namespace
{

// A 4 x 4 canvas whose pixel 0 holds the number of the stroke that last changed it in its
// red byte; stroke k also writes k into pixel k so every stroke has its own changed rectangle.
struct Strokes
{
    std::vector<std::uint8_t> canvas = std::vector<std::uint8_t>(4 * 4 * 4, 0);
    PainterUndo undo;

    explicit Strokes(int depth) { undo.Reset(canvas, 4, depth); }

    void Stroke(int k)
    {
        canvas[1] = static_cast<std::uint8_t>(k);
        canvas[4 * (k % 16) + 1] = static_cast<std::uint8_t>(k);
        // The rectangle has to cover both changed pixels. The first row always brings in pixel 0;
        // stroke 5 also changes pixel 5 at (1, 1), so its union is 4 x 2, while stroke 1 stays
        // within 4 x 1.
        undo.Push(canvas, engine::RectInt{0, 0, 4, 1}.Union({k % 4, (k % 16) / 4, 1, 1}));
    }
    int Shown() const { return canvas[1]; }
};

TEST(PainterUndoTest, UndoStepsBackStrokeByStrokeDownToItsDepth)
{
    struct Case
    {
        const char* what;
        int depth;
        int strokes;
        int undos;
        int shown;
    };
    // With depth 3, five strokes can be taken back to 4, 3 and 2; the states 1 and 0 are already
    // gone, so a fourth undo still shows 2.
    const std::vector<Case> cases{
        {"depth 1: one undo", 1, 2, 1, 1},
        {"depth 1: a second undo changes nothing", 1, 2, 2, 1},
        {"depth 3 after five strokes: three undos", 3, 5, 3, 2},
        {"depth 3 after five strokes: a fourth undo shows that state again", 3, 5, 4, 2},
        {"depth 7: back to the blank picture", 7, 3, 3, 0},
    };
    for (const Case& c : cases)
    {
        Strokes s(c.depth);
        for (int k = 1; k <= c.strokes; ++k)
            s.Stroke(k);
        for (int k = 0; k < c.undos; ++k)
            s.undo.Undo(s.canvas);
        EXPECT_EQ(s.Shown(), c.shown) << c.what;
    }
}

TEST(PainterUndoTest, ANewStrokeAfterUndosReplacesTheUndoneOnes)
{
    Strokes s(3);
    s.Stroke(1);
    s.Stroke(2);
    s.Stroke(3);
    s.undo.Undo(s.canvas);
    s.undo.Undo(s.canvas);
    s.Stroke(9);
    s.undo.Undo(s.canvas);
    EXPECT_EQ(s.Shown(), 1);
    EXPECT_EQ(s.canvas[4 * 2 + 1], 0) << "stroke 2 stays undone";
}

TEST(PainterUndoTest, RollbackDropsAStrokeThatNeverEnded)
{
    Strokes s(3);
    s.Stroke(1);
    // Painted without a Push, so Rollback has to return to the last pushed state, not one step
    // further back to 0.
    s.canvas[1] = 42;
    s.undo.Rollback(s.canvas);
    EXPECT_EQ(s.Shown(), 1);
}

TEST(PainterUndoTest, MemoryStaysWithinFourCanvasesWhateverTheStrokes)
{
    std::vector<std::uint8_t> canvas(64 * 64 * 4, 0);
    PainterUndo undo;
    undo.Reset(canvas, 64, 7);
    for (int k = 0; k < 40; ++k)
    {
        // Each pass flips a different byte, so no push repeats an earlier picture.
        canvas[static_cast<std::size_t>(k)] ^= 1;
        undo.Push(canvas, {0, 0, 64, 64});
        EXPECT_LE(undo.MemoryBytes(), PainterUndo::memoryFactor * canvas.size());
    }
    EXPECT_EQ(undo.Steps(), 3) << "whole-canvas strokes keep as many steps as fit";
}

TEST(PainterUndoTest, LowMemoryGivesBackTheOldestStep)
{
    Strokes s(7);
    s.Stroke(1);
    s.Stroke(2);
    // Gives up the step back to the blank picture: the first undo shows 1 and the second finds
    // nothing left, where it would otherwise show 0.
    s.undo.DropOldest();
    s.undo.Undo(s.canvas);
    s.undo.Undo(s.canvas);
    EXPECT_EQ(s.Shown(), 1);
}

} // namespace
} // namespace pelluvia::test
