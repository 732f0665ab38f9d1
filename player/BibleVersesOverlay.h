#pragma once

#include "app/PelluviaController.h"
#include "content/BibleVerse.h"
#include "ui/scrolling/ScrollingHandler.h"

#include "engine/core/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class ClippedSprite;
class Object;
} // namespace engine

namespace pelluvia
{

// A full-screen overlay that lists Bible verses (text, then reference) in a vertical scroll
// view between a top and a bottom band, with a back button in the bottom band. Its object tree
// is set up in data: a clipped sprite with a box collider on the overlay's object, the children
// "TopOverlay" and "BottomOverlay" (clipped sprites with box colliders), "BottomOverlay/
// BackButton" (its collider named "BackButton"), "BibleVersePrefab" with the texts "Verses" and
// "Reference", and an object "BibleVerses" anywhere in the scene that holds the list (scrolled).
// The back button empties the list, resumes the task and gives the pause menu ("PauseMenu",
// a sibling) its input back, then switches the overlay off. Sizes are scene units (W x H),
// p the padding unit. Main thread only.
class BibleVersesOverlay final : public PelluviaController
{
public:
    // Lays the overlay out and lists the verses in order.
    void ShowVerses(const std::vector<BibleVerse>& verses);
    // Empties the list and hands control back (task and pause menu).
    void Cleanup();
    // A verse text with each escaped "\r\n" (backslash, r, backslash, n) as a line feed.
    static std::u16string VerseText(std::u16string_view text);

    float ContentHeight() const { return contentHeight; }
    engine::Object* Container() const { return bibleVersesContainer.Get(); }
    ScrollingHandler* Scroller() const { return scroller.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Layout();
    // The name of the object a ray through the pointer hits first, or "".
    std::string HitName() const;

    engine::Handle<ScrollingHandler> scroller;
    float contentHeight = 0.0f;
    engine::Handle<engine::ClippedSprite> topSprite;
    engine::Handle<engine::ClippedSprite> btmSprite;
    engine::Handle<engine::Object> bibleVersesContainer;
    engine::Handle<engine::Object> bibleVersePrefab;
    bool isClickBackButton = false;
};

} // namespace pelluvia
