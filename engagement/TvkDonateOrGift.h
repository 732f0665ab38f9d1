#pragma once

#include "engine/core/Handle.h"

#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

// The state of TvkDonateOrGift, with its values before any splash.
struct TvkDonateOrGiftState
{
    // The splash shown now (one at a time).
    engine::Handle<engine::Object> scrObj;
};

// The partner edition's donate and gift screens: a full-screen splash picture with a continue
// and a close button; continue leads through the parental gate to the edition's donation pages
// (a currency dialog first) or its web gift shop, opened in the system browser. The home screen
// is hidden while the splash shows and shown again when the flow ends. Scene units; the splash
// belongs to the Objects root. Static, main thread only.
class TvkDonateOrGift final
{
public:
    TvkDonateOrGift() = delete;

    // The edition's pages.
    static constexpr std::string_view giftShopUrl = "https://shop.tovenka.org/gifts";
    static constexpr std::string_view donateUsdUrl = "https://donate.tovenka.org/usd";
    static constexpr std::string_view donateGbpUrl = "https://donate.tovenka.org/gbp";

    // Shows the donate (true) or the gift (false) splash.
    static void ShowDonateOrGiftScreen(bool isDonate);
    // Opens the parental gate for donating or for the shop and acts on its answer.
    static void GotoDonateOrGift(bool isDonate);
    // The currency dialog's answer: the dollar page for id 0, the pound page for any other.
    static void OnCurrencyPicked(int buttonId);

    static engine::Object* Splash() { return state.scrObj.Get(); }
    static void ResetForTests() { state = TvkDonateOrGiftState(); }

private:
    static inline TvkDonateOrGiftState state;
};

} // namespace pelluvia
