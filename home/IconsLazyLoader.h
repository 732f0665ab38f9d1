#pragma once

namespace pelluvia
{

// The lazy loader of the home grid's icon pictures: finds the visible slots by a halving
// search, keeps the pictures of the visible icons and 7 slots on each side, unloads the rest
// (all of them in a pass while scrolling or forced, else a few a pass), and loads at most
// minAmount pictures a pass, spreading from the middle of the view (or ahead of the scroll
// direction while scrolling). The grid is seen through Slots, so
// the loader holds no icon. One instance per home screen; Init at every grid build.
class IconsLazyLoader final
{
public:
    // The grid as the loader sees it. Slot indexes are visual indexes 0 .. Count() - 1.
    class Slots
    {
    public:
        virtual ~Slots() = default;
        virtual int Count() const = 0;
        // False for an empty slot (no icon registered there).
        virtual bool Exists(int slot) const = 0;
        // Inside the visible area; dir < 0 above the view, > 0 below, 0 inside. An empty slot
        // is not visible, dir 0.
        virtual bool IsVisible(int slot, float& dir) const = 0;
        // The picture load has started (or finished).
        virtual bool LoadingStarted(int slot) const = 0;
        // A picture update runs: never unloaded.
        virtual bool Updating(int slot) const = 0;
        // Instantiates the icon and loads its picture.
        virtual void Load(int slot) = 0;
        // Drops the picture (LoadingStarted turns false).
        virtual void Unload(int slot) = 0;
    };

    // The window kept loaded on each side of the visible slots.
    static constexpr int windowSlots = 7;
    // A delay above this marks the loader done from the start.
    static constexpr int maxLazyDelay = 76;

    // lazyDelay: the server number "iconsLazyLoaderDelay"; nowSeconds: real time.
    void Init(int lazyDelay, double nowSeconds);

    // The visible range: first and last visible slot (both 0 for no slots; both n - 1 when the
    // search ended below the last icon, both 0 when above the first).
    static void GetVisibleIconsIdxs(const Slots& slots, int& startIdx, int& endIdx);

    // One pass. scrolling: the grid scrolls this frame (every far picture is unloaded at
    // once); direction: the scroller's last direction (+1 towards later slots, -1 earlier, 0
    // none); unloadIcons: far pictures are dropped; force: unload every far picture at once.
    // nowSeconds: real time (for the log).
    void Update(Slots& slots, int minAmount, bool force, bool scrolling, int direction, bool unloadIcons,
                double nowSeconds);

    // Nothing was loaded or unloaded in the last pass and no far picture is still arriving.
    bool Done() const { return iconsLazyLoaderDone; }
    int LoadedCount() const { return iconsLazyLoadedCnt; }
    int Passes() const { return iconsLazyTimer; }
    int StartVisible() const { return startVisibleIconIdx; }
    int EndVisible() const { return endVisibleIconIdx; }

private:
    int iconsLazyDelay = 1;
    int iconsLazyTimer = 0;
    int startVisibleIconIdx = 0;
    int endVisibleIconIdx = 0;
    bool iconsLazyLoaderDone = false;
    int iconsLazyLoadedCnt = 0;
    double iconsLazyLoaderStarted = 0.0;
};

} // namespace pelluvia
