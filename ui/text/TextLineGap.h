#pragma once

#include "ui/text/IPelText.h"

namespace pelluvia
{

// Keeps the ink of a wrapped text's lines apart. The layout spaces lines by the metrics of the
// text's own face, while a script drawn from a fallback face (Arabic, with its marks above and
// below) can stand taller than those: its lines then ran into each other.
class TextLineGap final
{
public:
    // The line spacing (a multiple of the face's line height) at which every two neighbouring
    // lines of the text as laid out now keep at least gapEm (a share of the font size) between
    // the lowest ink of the upper line and the highest ink of the lower; never below the text's
    // current spacing. The current spacing for a text of one line or none, or one without an
    // engine text on its object.
    static float SpacingFor(IPelText& text, float gapEm);

    // Raises the text's line spacing to SpacingFor(text, gapEm). Returns whether it changed;
    // the caller fits the text again when it did, since the lines now take more room.
    static bool KeepLinesApart(IPelText& text, float gapEm);
};

} // namespace pelluvia
