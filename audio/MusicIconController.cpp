/*
 * Builds and drives the card of one music item: picture, title, subtitle, price, play state and
 * progress. Awake finds the parts of the layout, and Init then creates the texts and asks Storage
 * for the picture, which arrives through a callback and goes to ShowIcon. Init must follow Awake
 * unless ScoreObj was set beforehand, or the card gets no price text. Parts are held as handles
 * and checked at each use, so a layout without some of them still works, and the setters for those
 * parts do nothing.
 */
#include "audio/MusicIconController.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "storage/Storage.h"
#include "ui/drawing/PictureFit.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/PelText.h"
#include "ui/widgets/SimpleTimer.h"
#include "ui/widgets/TimerScript.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

namespace
{

// The size a layout object shows: its sprite's, else its box collider's.
engine::Vec2 SizeOf(const engine::Object* object)
{
    // A missing object counts as size zero, so Init can pass the score's parent unchecked. The
    // first component found wins, in the order tested here.
    if (!object) return engine::Vec2(0.0f);
    if (const auto* sprite = object->GetComponent<PelSprite>()) return sprite->Size();
    if (const auto* sprite = object->GetComponent<engine::SpriteRenderer>()) return sprite->size;
    if (const auto* box = object->GetComponent<engine::BoxCollider>()) return {box->size.x, box->size.y};
    return engine::Vec2(0.0f);
}

} // namespace

void MusicIconController::Awake()
{
    engine::Object& item = GetObject();
    // A handle that is already set is kept; the lookup by name only fills the gaps.
    if (!ScoreObj) ScoreObj = item.Find("Frame/Score");
    if (!statusObj) statusObj = item.Find("Frame/Status");
    if (!downloadObj) downloadObj = item.FindDeep("Download");
    if (engine::Object* replay = item.FindDeep("refresh"))
        if (ButtonS_UI* button = replay->GetComponent<ButtonS_UI>())
        {
            buttonReplay = button;
            // Hidden until SetSpriteForStatus reports Pause.
            button->SetVisible(false);
        }
    if (engine::Object* statusObject = statusObj.Get())
        if (CircleTimerScript* ring = statusObject->GetComponentInChildren<CircleTimerScript>(true))
        {
            circleTimerScript = ring;
            const auto yellow = ColorUtils::pelluviaColors.find(PelluviaColors::Yellow);
            // White stands in when the colour table has no yellow entry.
            const engine::Color color = yellow != ColorUtils::pelluviaColors.end()
                                            ? yellow->second
                                            : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
            ring->SetShowMode(false, false, 0.95f, 14.0f, color, 35.0f);
        }
}

// The text is looked up anew from its object on each call, so a text that was never made or is
// gone gives null, and the getters built on this return an empty string.
IPelText* MusicIconController::TextOn(const engine::Handle<engine::Object>& object) const
{
    engine::Object* live = object.Get();
    return live ? live->GetComponent<PelText>() : nullptr;
}

// Returns null when the text cannot be made, which is why each caller tests the result before
// styling it.
IPelText* MusicIconController::MakeText(engine::Object& parent, std::string name, engine::Vec3 position)
{
    IPelText* text = UTextCreate::CreateUiTextGO(&parent, std::move(name), true);
    if (text) text->Object().SetLocalPosition(position);
    return text;
}

std::u16string MusicIconController::DiscriptText() const
{
    const IPelText* text = TextOn(discriptText);
    return text ? text->Text() : std::u16string();
}

std::u16string MusicIconController::DiscriptSubText() const
{
    const IPelText* text = TextOn(discriptSubText);
    return text ? text->Text() : std::u16string();
}

void MusicIconController::Init(std::string_view texPath, std::string_view filePath_,
                               std::u16string_view discription, std::u16string_view subDiscription)
{
    if (engine::Object* score = ScoreObj.Get())
        if (IPelText* price = MakeText(*score, "Text", {15.9f, -20.0f, -1.0f}))
        {
            price->SetTextContainerSize(SizeOf(score->Parent()));
            price->FontSize(25.0f);
            scoreText = price->Object();
        }
    const float scaleX = GetObject().LocalScale().x;
    // The container size is in the item's local units, so the screen width less four paddings is
    // divided by the item's scale: at scale 0.5 the local width is twice the screen width wanted.
    // A zero scale is taken as 1 to avoid dividing by zero.
    const float width = (PelluviaController::ScreenWidth - 4.0f * PelluviaController::padding) /
                        (scaleX != 0.0f ? scaleX : 1.0f);
    // A subtitle that repeats the title is left out (the card read "Sea / Sea"); a card without a
    // subtitle has its title in the middle of the room both take, not over an empty band.
    const bool subtitled = !subDiscription.empty() && subDiscription != discription;
    // With pivot y at 0 the position is the foot of the box. Title and subtitle together span 128
    // to 236.5, whose middle is 182.25; a lone title 56 high has its foot at 154.25, since 154.25
    // + 28 = 182.25. Changing a height or position here means working out both numbers again.
    if (IPelText* title = MakeText(GetObject(), "Discript", {0.0f, subtitled ? 180.5f : 154.25f, -1.0f}))
    {
        title->SetPivot({0.5f, 0.0f});
        title->SetTextContainerSize({width, 56.0f});
        title->FontSize(40.0f, 15.0f);
        title->SetText(discription);
        discriptText = title->Object();
    }
    // The subtitle takes the room from the title's foot down to the picture's top, so that it
    // reads beside the title: in a lower box it fitted at half the title's size, unreadable on a
    // phone.
    if (IPelText* subtitle = MakeText(GetObject(), "DiscriptSub", {0.0f, 128.0f, -1.0f}))
    {
        subtitle->SetPivot({0.5f, 0.0f});
        subtitle->SetColor(ColorUtils::HexToColor("#F8D7A3FF", "MusicIconController"));
        subtitle->SetTextContainerSize({width, 50.0f});
        subtitle->FontSize(40.0f, 15.0f);
        // The subtitle object exists even when left out, with empty text, so DiscriptSubText then
        // returns an empty string.
        subtitle->SetText(subtitled ? subDiscription : std::u16string_view());
        discriptSubText = subtitle->Object();
    }
    // The callback holds a handle rather than this, because the item may be destroyed before the
    // texture arrives. A null texture leaves the icon as it was.
    const engine::Handle<MusicIconController> self = this;
    Storage::GetTexture(texPath,
                        [self](std::shared_ptr<engine::Texture> texture)
                        {
                            if (MusicIconController* item = self.Get(); item && texture)
                                item->ShowIcon(std::move(texture));
                        });
    filePath = filePath_;
}

void MusicIconController::ShowIcon(std::shared_ptr<engine::Texture> texture)
{
    engine::Object* icon = GetObject().FindDeep("Icon");
    if (!icon) return;
    auto* sprite = icon->GetComponent<engine::SpriteRenderer>();
    if (!sprite) sprite = &icon->AddComponent<engine::SpriteRenderer>();
    // The pixel size must be read before the texture is moved into the sprite below; afterwards
    // the pointer is empty.
    const engine::Vec2 pixels{static_cast<float>(texture ? texture->Width() : 0),
                              static_cast<float>(texture ? texture->Height() : 0)};
    sprite->SetSprite(engine::Sprite::Create(std::move(texture)));
    sprite->drawMode = engine::SpriteDrawMode::Sliced;
    const engine::Vec3 scale = icon->LocalScale();
    const auto* box = GetObject().GetComponent<engine::BoxCollider>();
    // Without a box, or with a zero picture size or scale, the sprite keeps the size it had, and
    // the divisions below never see a zero.
    if (box && pixels.x > 0.0f && pixels.y > 0.0f && scale.x != 0.0f && scale.y != 0.0f)
    {
        // The picture keeps its own shape, whole and centred in its room (the box as the icon's
        // scale draws it): stretched to the room, a tall sailing boat read as squashed flat.
        const engine::Vec2 room = engine::Vec2(box->size.x * scale.x, box->size.y * scale.y) * 0.98f;
        const engine::Vec2 fitted = PictureFit::Whole(pixels, room);
        // The icon's scale is applied again when drawing, so it is divided out here. A box of 200
        // x 200 at scale 0.5 gives a room of 98 x 98; a 400 x 200 picture fits it as 98 x 49,
        // stored as 196 x 98.
        sprite->size = {fitted.x / scale.x, fitted.y / scale.y};
    }
    sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    icon->SetLocalPosition({0.0f, 0.0f, 1.0f});
}

void MusicIconController::SetSpriteForStatus(StatusA value)
{
    status = value;
    // The icon shows what a click would do next, not the current state: a playing item shows the
    // pause icon, and any other status shows the play icon.
    const std::string_view name = value == StatusA::Play ? "pauseIcon" : "playIcon";
    if (engine::Object* statusObject = statusObj.Get())
    {
        // A sprite of the widget kit changes within its own collection.
        if (auto* pel = statusObject->GetComponent<PelSprite>(); pel && pel->IsFromAtlas())
            pel->SetSprite(name);
        else if (auto* sprite = statusObject->GetComponent<engine::SpriteRenderer>())
            sprite->SetSprite(name);
    }
    // Replay is offered in status Pause and hidden again by every other status.
    if (ButtonS_UI* replay = buttonReplay.Get()) replay->SetVisible(value == StatusA::Pause);
}

void MusicIconController::UpdatePlayProgress(float progress)
{
    // Values above 100 are dropped and the ring stays as it was, while 100 itself still gets
    // through. Negative values all become -1: 42 is passed on as 42, -7 as -1.
    if (progress > 100.0f) return;
    if (CircleTimerScript* ring = circleTimerScript.Get())
        ring->UpdateProgress(progress < 0.0f ? -1.0f : progress, false);
}

void MusicIconController::UpdateProgress(float progress)
{
    // Download progress has its own timer on the Download object, apart from the playback ring,
    // and is passed on without a range check.
    if (engine::Object* download = downloadObj.Get())
        if (TimerScript* timer = download->GetComponent<TimerScript>()) timer->UpdateProgress(progress);
}

void MusicIconController::SetScore(std::u16string_view text)
{
    if (IPelText* price = TextOn(scoreText)) price->SetText(text);
}

std::u16string MusicIconController::GetScore() const
{
    const IPelText* price = TextOn(scoreText);
    return price ? price->Text() : std::u16string();
}

void MusicIconController::Paid()
{
    // Hides the whole Score object, and with it the price text that Init placed under it.
    if (engine::Object* score = ScoreObj.Get()) score->SetActive(false);
}

void MusicIconController::CanBeShared()
{
    if (ButtonS_UI* share = shareBtn.Get()) share->SetVisible(true);
}

// Keeps one subscriber; a later call replaces both the callback and the index. The index is not
// used here, only handed back on a click so that one callback can serve several items.
void MusicIconController::SubscribeOnReplayClick(int idx, std::function<void(int iconIdx)> callback)
{
    OnReplayClick = std::move(callback);
    iconIdx = idx;
}

// Shows a timer on the item until the file at path exists. The path is taken by value because the
// routine keeps using it after the caller has moved on.
engine::Routine MusicIconController::TestOnFileExist(std::string path)
{
    if (!simpleTimerObj) simpleTimerObj = SimpleTimer::CreateInstance(&GetObject());
    // Waits 0.1 s between checks and gives up after 90000 of them, about 9000 s or two and a half
    // hours. A file that is already there ends the loop without waiting.
    for (int check = 0; check < 90000 && !Storage::FileExists(path); ++check)
        co_await engine::WaitSeconds(0.1f);
    // Reached on success and on giving up alike, so the end of the routine does not prove that the
    // file exists. The handle is reset so that the next run makes a new timer.
    if (engine::Object* timer = simpleTimerObj.Get()) GetWorld().Destroy(*timer);
    simpleTimerObj.Reset();
}

void MusicIconController::AnimateDownloadIcon(bool animate)
{
    engine::Object* arrow = GetObject().Find("Frame/Status/Download/arrow_down");
    if (!arrow) return;
    engine::TweenManager& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // Ends the running pulse first, so repeated calls do not stack tweens on the same arrow.
    tweens.Complete(*arrow);
    // The pulse grows to 1.25 in 0.2 s and shrinks back in another 0.2 s, without end. Stopping
    // sets the scale to 1 explicitly, whatever size the pulse left.
    if (animate)
        tweens.Scale(*arrow, 1.25f, 0.2f).SetLoops(-1, engine::LoopType::Yoyo);
    else
        arrow->SetLocalScale(engine::Vec3(1.0f));
}

std::string MusicIconController::GetIconPathForLesson(const Lesson& lesson_, std::string_view resolution)
{
    // Level 2, number 7 and resolution "hd" give "/lessons/icons/level2/raster/hd/7.png".
    return "/lessons/icons/level" + std::to_string(lesson_.level) + "/raster/" + std::string(resolution) +
           "/" + std::to_string(lesson_.number) + ".png";
}

void MusicIconController::Update()
{
    ButtonS_UI* replay = buttonReplay.Get();
    // The click check comes before the test for a subscriber, so it runs every frame even when
    // nobody has subscribed.
    if (replay && replay->IsUpCheckOnce() && OnReplayClick) OnReplayClick(iconIdx);
}

} // namespace pelluvia
