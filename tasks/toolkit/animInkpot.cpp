/*
 * Builds a picture name from a frame number and hands it to the object's sliced sprite; inxSpr
 * follows the frame even when there is no sprite.
 */
#include "tasks/toolkit/animInkpot.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"

#include <string>

namespace pelluvia
{

void animInkpot::Show(int frame)
{
    // Frame 5 gives "005", of which the last two characters, "05", are used.
    const std::string number = "00" + std::to_string(frame);
    if (auto* sprite = GetObject().GetComponent<engine::SlicedSprite>())
        sprite->SetSprite(std::string_view("inkpot_" + number.substr(number.size() - 2)));
}

void animInkpot::animStart()
{
    inxSpr = 5;
    Show(inxSpr);
}

void animInkpot::animNext()
{
    inxSpr = inxSpr >= 2 ? inxSpr - 1 : 5;
    Show(inxSpr);
}

void animInkpot::animFrame(int iFrame)
{
    // With iCount 1, iFrame 7 gives -2: iCount becomes 2 and frame 3 is shown. The raised iCount
    // stays for later calls.
    int a = iCount * 5 - iFrame;
    if (a < 0)
    {
        ++iCount;
        a += 5;
    }
    inxSpr = a;
    Show(a);
}

} // namespace pelluvia
