#pragma once

namespace engine
{
class Instance;
}

namespace pelluvia
{

// Shows what the developer check of Bible references reports (BibleRefCheck): one text
// object "Sub" under the objects root per report line as it is found, sized to the screen in
// the theme's text colour, and at the end the modal report dialog, which takes those lines as
// its scrolling list, or an "info" dialog when nothing was found. The layer that knows both
// (the start-up, or a test's fixture) calls Connect once; the subscriptions end when `owner`
// is destroyed.
class BibleRefReport final
{
public:
    BibleRefReport() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
