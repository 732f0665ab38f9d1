#pragma once

#include "app/PelluviaBehaviour.h"

namespace pelluvia
{

// The inkpot of the free-text task: its sliced sprite steps through the collection's frames
// "inkpot_05" (full) down to "inkpot_01".
class animInkpot final : public PelluviaBehaviour
{
public:
    // The full inkpot.
    void animStart();
    // The next frame down, after frame 1 the full one again.
    void animNext();
    // Frame iCount x 5 - iFrame, a round further when that is below 0.
    void animFrame(int iFrame);

    int inxSpr = 5;
    int iCount = 1;

private:
    void Show(int frame);
};

} // namespace pelluvia
