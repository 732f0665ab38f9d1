/*
 * Keeps a letter tile's colour in step with the number of its marks by comparing the two each
 * frame, so whoever edits idMarkList need not start a tween.
 */
#include "tasks/words/LetterMark.h"

#include "tasks/words/WordTiles.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia
{

bool LetterMark::Holds(int idMark) const
{
    return std::find(idMarkList.begin(), idMarkList.end(), idMark) != idMarkList.end();
}

const engine::Color& LetterMark::TargetColor() const
{
    if (idMarkList.empty()) return defColor;
    return idMarkList.size() == 1 ? selectedColor : doubleSelectedColor;
}

void LetterMark::Update()
{
    if (!tinted || colorTw.IsActive()) return;
    const engine::Color target = TargetColor();
    engine::Object& tile = GetObject();
    // A change of ids made during a tween is picked up here once that tween is over.
    if (WordTiles::Color(tile) == target) return;
    colorTw = GetWorld().GetOrAddSystem<engine::TweenManager>().To<engine::Color>(
        *this, [&tile] { return WordTiles::Color(tile); },
        [&tile](engine::Color color) { WordTiles::SetColor(tile, color); }, target, tweenSeconds);
}

} // namespace pelluvia
