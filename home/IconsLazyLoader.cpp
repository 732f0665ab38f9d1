#include "home/IconsLazyLoader.h"

#include "app/Dbg.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{

void IconsLazyLoader::Init(int lazyDelay, double nowSeconds)
{
    iconsLazyDelay = lazyDelay;
    iconsLazyLoadedCnt = 0;
    startVisibleIconIdx = 0;
    endVisibleIconIdx = 0;
    iconsLazyTimer = 0;
    iconsLazyLoaderDone = iconsLazyDelay > maxLazyDelay;
    iconsLazyLoaderStarted = nowSeconds;
}

void IconsLazyLoader::GetVisibleIconsIdxs(const Slots& slots, int& startIdx, int& endIdx)
{
    const int n = slots.Count();
    startIdx = 0;
    endIdx = n - 1;
    if (n < 1)
    {
        startIdx = endIdx = 0;
        return;
    }
    int p = n / 2;
    int t = n / 2;
    int probes = 0;
    float dir = 0.0f;
    bool found = false;
    while (true)
    {
        ++probes;
        if (slots.IsVisible(p, dir))
        {
            found = true;
            break;
        }
        t = std::max(1, t / 2);
        // An icon above the view means the visible ones come later.
        p += dir < 0.0f ? t : -t;
        if (p < 0 || p >= n || probes >= n) break;
    }
    if (!found)
    {
        startIdx = endIdx = dir < 0.0f ? n - 1 : 0;
        return;
    }
    float unused = 0.0f;
    startIdx = p;
    for (int i = p - 1, steps = 0; i >= 0 && steps < n / 2 && slots.IsVisible(i, unused); --i, ++steps)
        startIdx = i;
    endIdx = p;
    for (int i = p + 1, steps = 0; i < n && steps < n / 2 && slots.IsVisible(i, unused); ++i, ++steps)
        endIdx = i;
}

void IconsLazyLoader::Update(Slots& slots, int minAmount, bool force, bool scrolling, int direction,
                             bool unloadIcons, double nowSeconds)
{
    const int n = slots.Count();
    if (n < 1) return;
    const int dirn = direction;
    if (scrolling || startVisibleIconIdx == endVisibleIconIdx)
    {
        GetVisibleIconsIdxs(slots, startVisibleIconIdx, endVisibleIconIdx);
        if (unloadIcons) iconsLazyLoaderDone = false;
    }
    int lo = std::max(0, startVisibleIconIdx - windowSlots);
    const int hi = std::min(n - 1, endVisibleIconIdx + windowSlots);
    ++iconsLazyTimer;
    minAmount = std::max(2, minAmount);

    int limit = n;
    int removed = 0;
    // Far pictures still on their way: they can go only once they arrived.
    int deferred = 0;
    if (unloadIcons)
    {
        limit = std::min(n, hi + 1);
        // Walk from the end the scroll moves away from, so the pictures left behind go first.
        for (int k = 0; k < n; ++k)
        {
            const int i = dirn > 0 ? k : n - 1 - k;
            if (i >= lo && i < limit) continue;
            if (!slots.Exists(i) || !slots.LoadingStarted(i)) continue;
            if (slots.Updating(i))
            {
                ++deferred;
                continue;
            }
            slots.Unload(i);
            ++removed;
            // While the grid scrolls, every picture that left the window goes in this pass:
            // pictures come in two a frame, and going one a frame they would pile up.
            if (!force && !scrolling && removed >= minAmount / 2) break;
        }
    }
    else
    {
        lo = 0;
    }

    int loads = 0;
    const int c = startVisibleIconIdx + (endVisibleIconIdx - startVisibleIconIdx) / 2;
    int a = c;
    int b = c + 1;
    int stepA = -1;
    int stepB = 1;
    if (dirn != 0 && scrolling) stepA = stepB = dirn > 0 ? 2 : -2;
    const auto tryLoad = [&](int cursor)
    {
        if (cursor < lo || cursor >= limit) return false;
        if (!slots.Exists(cursor) || slots.LoadingStarted(cursor)) return false;
        slots.Load(cursor);
        ++loads;
        return loads >= minAmount;
    };
    for (int round = 0; round < n + 2; ++round)
    {
        if (dirn != 0 && (a < lo || a >= limit))
        {
            // Back to the middle, now filling the other side at every step.
            a = c;
            stepA = -stepA / 2;
        }
        if (tryLoad(a) || tryLoad(b)) break;
        a += stepA;
        b += stepB;
    }

    iconsLazyLoadedCnt += loads - removed;
    if (loads > 0)
    {
        iconsLazyLoaderDone = false;
        return;
    }
    if (!iconsLazyLoaderDone && !unloadIcons)
    {
        const double ms = std::nearbyint((nowSeconds - iconsLazyLoaderStarted) * 1000.0);
        Dbg::Log("All " + std::to_string(iconsLazyLoadedCnt) + " icons lazy-loaded in " +
                     std::to_string(iconsLazyTimer) + " frames & " +
                     std::to_string(static_cast<long long>(ms)) + "ms",
                 Dbg::Yellow, false);
    }
    iconsLazyLoaderDone = removed == 0 && deferred == 0;
}

} // namespace pelluvia
