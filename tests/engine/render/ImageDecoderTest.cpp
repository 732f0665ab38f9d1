/*
 * Runs pictures through the decoder and records what its callbacks receive, in what order and on
 * which thread. Requests are queued with Decode, and their results arrive either while the frame
 * phases are pumped by hand or inside Finish. The fixture collects the deliveries in one list,
 * which the tests then compare with the requests. The tests also cover scaling to a largest side,
 * requests made from within a callback, and a decoder destroyed with work still waiting.
 */
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageDecoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using engine::FramePhase;
using engine::ImageCodec;
using engine::ImageDecoder;
using engine::Texture;
using engine::TextureFormat;

class ImageDecoderTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Log::SetEchoToStderr(false); }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }

    static std::vector<std::uint8_t> Png(int width, int height)
    {
        Texture picture(width, height);
        picture.Fill(engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
        return ImageCodec::EncodePng(picture);
    }

    // What reached a callback: the job's name, its picture, and whether it came on this thread.
    struct Delivery
    {
        std::string name;
        std::shared_ptr<Texture> picture;
        bool onCallingThread = false;
    };

    // The name is captured by value because the callback runs after this method has returned. It
    // also keeps a pointer to the fixture, which holds because the decoders are locals of the test
    // bodies and so are destroyed first.
    ImageDecoder::Callback Record(std::string name)
    {
        return [this, name](std::shared_ptr<Texture> picture) {
            delivered.push_back({name, std::move(picture), std::this_thread::get_id() == mainThread});
        };
    }

    // Set while the fixture is constructed, on the thread that runs the test, so comparing thread
    // ids shows whether a callback came from a worker.
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<Delivery> delivered;
};

TEST_F(ImageDecoderTest, HandsEachPictureOverInTheOrderAskedOnTheMainThread)
{
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::optional<TextureFormat> format;
        int width; // 0: not a picture
        TextureFormat gives;
    } cases[] = {
        {"large PNG first", Png(900, 700), std::nullopt, 900, TextureFormat::RGBA32},
        {"PNG into ARGB32", Png(3, 2), TextureFormat::ARGB32, 3, TextureFormat::ARGB32},
        {"JPEG in its own format", ImageCodec::EncodeJpeg(Texture(4, 4)), std::nullopt, 4,
         TextureFormat::RGB24},
        {"not a picture", std::vector<std::uint8_t>(300, 0x42), TextureFormat::ARGB32, 0,
         TextureFormat::ARGB32},
        {"nothing at all", {}, std::nullopt, 0, TextureFormat::RGBA32},
    };
    ImageDecoder decoder;
    for (const auto& c : cases)
        decoder.Decode(c.bytes, c.name, c.format, Record(c.name));
    // Nothing is handed over while asking: the caller's own state is not yet set up for it.
    EXPECT_TRUE(delivered.empty());
    // Requests that cannot give a picture count as pending too, since they still owe their
    // callback.
    EXPECT_EQ(decoder.Pending(), std::size(cases));

    // The large picture decodes last, yet holds the others back: callbacks follow the asking.
    while (decoder.Pending() > 0)
    {
        decoder.OnPhase(FramePhase::Draw);
        decoder.OnPhase(FramePhase::PreUpdate);
        // Gives worker threads a chance to run instead of spinning through the phases without
        // pause.
        std::this_thread::yield();
    }
    ASSERT_EQ(delivered.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(delivered[i].name, cases[i].name);
        EXPECT_TRUE(delivered[i].onCallingThread);
        if (cases[i].width == 0)
        {
            // A failed decode still calls back, with a null picture in its place in the order, so
            // the indices of deliveries and cases stay matched.
            EXPECT_EQ(delivered[i].picture, nullptr);
            continue;
        }
        ASSERT_NE(delivered[i].picture, nullptr);
        EXPECT_EQ(delivered[i].picture->Width(), cases[i].width);
        EXPECT_EQ(delivered[i].picture->Format(), cases[i].gives);
        EXPECT_EQ(delivered[i].picture->name, cases[i].name) << "a picture is named by its source";
    }
}

TEST_F(ImageDecoderTest, PicturesLargerThanAskedComeScaledDownInShape)
{
    // The longer side is brought down to the limit and the other follows in proportion: 512x256 at
    // 300 gives 300 * 256 / 512 = 150, and 20x640 at 64 gives a width of 2. A picture already
    // within the limit is not enlarged, and a limit of 0 means none.
    const struct
    {
        int width, height, largestSide;
        int gives[2];
    } cases[] = {
        {512, 256, 300, {300, 150}}, {100, 50, 300, {100, 50}}, {1000, 10, 100, {100, 1}},
        {512, 512, 0, {512, 512}},   {20, 640, 64, {2, 64}},
    };
    ImageDecoder decoder;
    for (const auto& c : cases)
        decoder.Decode(Png(c.width, c.height), "picture", TextureFormat::ARGB32, Record("picture"),
                       c.largestSide);
    decoder.Finish();
    ASSERT_EQ(delivered.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(delivered[i].picture, nullptr);
        EXPECT_EQ(delivered[i].picture->Width(), cases[i].gives[0]);
        EXPECT_EQ(delivered[i].picture->Height(), cases[i].gives[1]);
        EXPECT_EQ(delivered[i].picture->Format(), TextureFormat::ARGB32);
        // The fill of 0.2, 0.4 and 0.6 is 51, 102 and 153 in bytes; averaging pixels of one colour
        // must not shift it.
        EXPECT_EQ(delivered[i].picture->GetPixel32(0, 0), (engine::Color32{51, 102, 153, 255}));
    }

    // Every pixel counts, however far it is scaled: stripes of black and white become grey.
    auto stripes = std::make_shared<Texture>(64, 1);
    for (int x = 0; x < 64; x += 2)
        stripes->SetPixel32(x, 0, {255, 255, 255, 255});
    // Each of the 4 results covers 16 source pixels, 8 of them white, so red averages 127.5.
    // Picking single pixels instead would give 0 or 255.
    const auto fitted = ImageDecoder::Fitted(stripes, 4);
    ASSERT_EQ(fitted->Width(), 4);
    for (int x = 0; x < 4; ++x)
        EXPECT_NEAR(fitted->GetPixel32(x, 0).r, 128, 1);
}

TEST_F(ImageDecoderTest, FinishWaitsForPicturesAskedForByCallbacks)
{
    ImageDecoder decoder;
    decoder.Decode(Png(5, 5), "first", std::nullopt,
                   [&](std::shared_ptr<Texture> picture)
                   {
                       delivered.push_back({"first", std::move(picture), true});
                       // The second request is added while Finish is already delivering the first,
                       // so Finish must look again for pending work after a callback rather than
                       // wait for a count taken at its start.
                       decoder.Decode(Png(6, 6), "second", std::nullopt, Record("second"));
                   });
    decoder.Finish();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].name, "second");
    ASSERT_NE(delivered[1].picture, nullptr);
    EXPECT_EQ(delivered[1].picture->Width(), 6);
    EXPECT_EQ(decoder.Pending(), 0u);
}

TEST_F(ImageDecoderTest, PicturesPendingAtTheEndAreDroppedWithoutTheirCallbacks)
{
    {
        // The inner block destroys the decoder before the list is checked. Neither a phase nor
        // Finish runs in it, so a delivery could only come from the destructor.
        ImageDecoder decoder;
        for (int i = 0; i < 8; ++i)
            decoder.Decode(Png(400, 400), "pending", std::nullopt, Record("pending"));
    }
    EXPECT_TRUE(delivered.empty());
}

} // namespace
