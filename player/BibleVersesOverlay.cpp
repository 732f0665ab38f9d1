/*
 * Lists Bible verses in a scrolling overlay and closes it again from its back button. Awake looks
 * up the parts and keeps them as handles; ShowVerses lays out again, appends one copy of the
 * prefab for each verse and sets the scroll range from contentHeight. Update lets the scroller act
 * first and handles the back button when nothing scrolls; a full click runs Cleanup and switches
 * the object off. contentHeight carries on from its present value, so Cleanup has to run between
 * two lists or the second is placed below the first.
 */
#include "player/BibleVersesOverlay.h"

#include "audio/AudioSoundControl.h"
#include "player/LessonScene.h"
#include "player/PauseMenuScript.h"
#include "tasks/framework/TaskScript.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/scrolling/ScrollingHandler.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ClippedSprite.h"

#include <optional>

namespace pelluvia
{

namespace
{

constexpr std::string_view backButtonName = "BackButton";

} // namespace

std::u16string BibleVersesOverlay::VerseText(std::u16string_view text)
{
    // Four characters, backslash r backslash n, not a real line break. Real carriage returns and
    // line feeds in the text pass through unchanged, and so does an incomplete escape at the end,
    // since the shorter piece does not compare equal.
    constexpr std::u16string_view escaped = u"\\r\\n";
    std::u16string made;
    made.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size())
    {
        if (text.substr(at, escaped.size()) == escaped)
        {
            made += u'\n';
            at += escaped.size();
            continue;
        }
        made += text[at++];
    }
    return made;
}

void BibleVersesOverlay::Awake()
{
    // The list is looked up in the whole world, the other parts below this object. A part that is
    // missing leaves its handle empty, and the methods that use it test for that.
    if (engine::Object* container = GetWorld().Find("BibleVerses")) bibleVersesContainer = *container;
    if (engine::Object* prefab = GetObject().Find("BibleVersePrefab")) bibleVersePrefab = *prefab;
    if (engine::Object* container = bibleVersesContainer.Get())
    {
        ScrollingHandler* handler = container->GetComponent<ScrollingHandler>();
        scroller = handler ? *handler : container->AddComponent<ScrollingHandler>();
    }
    if (engine::Object* top = GetObject().Find("TopOverlay"))
        if (auto* sprite = top->GetComponent<engine::ClippedSprite>()) topSprite = *sprite;
    if (engine::Object* bottom = GetObject().Find("BottomOverlay"))
        if (auto* sprite = bottom->GetComponent<engine::ClippedSprite>()) btmSprite = *sprite;
}

void BibleVersesOverlay::OnEnable()
{
    Layout();
}

void BibleVersesOverlay::Layout()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const engine::Vec2 own = engine::BoxCollider::SizeXY(&GetObject());
    // An overlay without a box collider has no size to scale from; leaving here avoids dividing by
    // zero.
    if (own.x <= 0.0f || own.y <= 0.0f) return;
    // The factor that stretches the overlay's own box to the screen: a box of 400 x 300 on a
    // screen of 600 x 600 gives 1.5 and 2. The bands take the same factors.
    const engine::Vec2 scale{W / own.x, H / own.y};
    if (auto* sprite = GetObject().GetComponent<engine::ClippedSprite>()) sprite->scale = scale;
    if (engine::ClippedSprite* top = topSprite.Get()) top->scale = scale;
    if (engine::ClippedSprite* bottom = btmSprite.Get()) bottom->scale = scale;
    if (engine::Object* back = GetObject().Find("BottomOverlay/BackButton"))
    {
        const float bandHeight = engine::BoxCollider::SizeXY(GetObject().Find("BottomOverlay")).y;
        engine::Vec3 at = back->Position();
        // Centres the button in the bottom band in world units: a band 80 high with H = 600 gives
        // 40 - 300 = -260. Its x and z are kept.
        at.y = 0.5f * bandHeight - 0.5f * H;
        back->SetPosition(at);
    }
}

void BibleVersesOverlay::ShowVerses(const std::vector<BibleVerse>& verses)
{
    Layout();
    engine::Object* container = bibleVersesContainer.Get();
    const engine::Object* prefab = bibleVersePrefab.Get();
    if (!container || !prefab) return;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float width = W - 2.0f * p;
    for (std::size_t i = 0; i < verses.size(); ++i)
    {
        // One more padding between verses, not after the last.
        if (i > 0) contentHeight += p;
        engine::Object& copy = GetWorld().Instantiate(*prefab, nullptr);
        copy.SetName("BibleVerse");
        copy.SetActive(true);
        if (IPelText* text = IPelText::Of(copy.Find("Verses")))
        {
            // Width first, then text, then PreferredHeight: the height depends on how the text
            // wraps within that width.
            text->SetTextContainerSize({width, text->TextContainerSize().y});
            text->SetText(std::u16string_view(VerseText(verses[i].text)));
            engine::Object& object = text->Object();
            // Texts are placed downwards by the height used so far, while the copy itself stays at
            // y 0. With a padding of 10, a text of 40 and a reference of 20, the first verse has
            // its text at 0 and its reference at -50 and ends at 80; the next text starts at -90.
            object.SetLocalPosition({object.LocalPosition().x, -contentHeight, -1.0f});
            contentHeight += text->PreferredHeight() + p;
        }
        if (IPelText* reference = IPelText::Of(copy.Find("Reference")))
        {
            reference->SetTextContainerSize({width, reference->TextContainerSize().y});
            reference->SetText(std::u16string_view(verses[i].reference));
            reference->Object().SetLocalPosition({0.5f * W - p, -contentHeight, -1.0f});
            contentHeight += reference->PreferredHeight() + p;
        }
        copy.SetParent(container, false);
        copy.SetLocalPosition({copy.LocalPosition().x, 0.0f, -1.0f});
    }
    ScrollingHandler* handler = scroller.Get();
    if (!handler) return;
    const float topBand = engine::BoxCollider::SizeXY(GetObject().Find("TopOverlay")).y;
    const float bottomBand = engine::BoxCollider::SizeXY(GetObject().Find("BottomOverlay")).y;
    handler->InitScroll(false, nullptr);
    // The visible window runs from the top band's lower edge down to the bottom band. With H = 600
    // and bands of 60 and 80 its top is at 240 and its height is 460.
    handler->UpdateScroll(contentHeight, 0.0f, 0.5f * H - topBand, H - (topBand + bottomBand), 0.0f, 0.0f);
    handler->SetStartPos();
}

void BibleVersesOverlay::Cleanup()
{
    if (LessonScene* scene = PelluviaController::_LessonScene.Get())
        if (auto* screen = dynamic_cast<TaskScript*>(scene->GetCurrentTaskScript())) screen->SetPause(false);
    if (engine::Object* parent = GetObject().Parent())
        if (engine::Object* menuObject = parent->Find("PauseMenu"))
            if (auto* menu = menuObject->GetComponent<PauseMenuScript>()) menu->bLoaded(true);
    // Walks from the last child to the first, so the remaining indices stay valid even if a
    // destroyed child leaves the list at once.
    if (engine::Object* container = bibleVersesContainer.Get())
        for (std::size_t i = container->ChildCount(); i > 0; --i)
            GetWorld().Destroy(*container->GetChild(i - 1));
    contentHeight = 0.0f;
}

std::string BibleVersesOverlay::HitName() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return {};
    const engine::Vec3 pointer = InputS::mousePosition();
    const std::optional<engine::RaycastHit> hit =
        physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    return hit && hit->object ? hit->object->Name() : std::string();
}

void BibleVersesOverlay::Update()
{
    ScrollingHandler* handler = scroller.Get();
    if (handler)
    {
        handler->ScrollController();
        // While the list scrolls, pointer presses and releases are not read as clicks, so a drag
        // that ends over the button does not close the overlay.
        if (handler->didScrolling) return;
    }
    if (InputS::GetMouseButtonDown(0) && HitName() == backButtonName) isClickBackButton = true;
    // Closing needs both a press that landed on the button and a release over it; the ray is cast
    // again for the release.
    if (InputS::GetMouseButtonUp(0) && isClickBackButton && HitName() == backButtonName)
    {
        if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
            sound->PlayNewAudioOnce(sound->buttonClickUp);
        Cleanup();
        GetObject().SetActive(false);
        isClickBackButton = false;
    }
}

} // namespace pelluvia
