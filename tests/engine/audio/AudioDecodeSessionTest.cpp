/*
 * Feeds the same encoded bytes to a decode session in one go and in small pieces, and requires
 * identical samples from both. Each piece is fed and then pumped, and the session writes what it
 * decodes into a buffer shared with the test. Between pieces the session must ask for more input
 * and leave the buffer unsealed. Once the input is declared over, it must finish and seal it.
 */
#include "engine/audio/AudioDecodeSession.h"

#include "AudioFixtures.h"
#include "engine/audio/AudioSampleBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine
{
namespace
{

// Returns the raw 16-bit values unscaled, so two buffers can be compared exactly, however their
// runs are divided.
std::vector<std::int16_t> Contents(const AudioSampleBuffer& buffer)
{
    std::vector<std::int16_t> samples;
    for (std::int64_t frame = 0; frame < buffer.Frames();)
    {
        const AudioSampleBuffer::Run run = buffer.Read(frame);
        samples.insert(samples.end(), run.samples, run.samples + run.frames * buffer.Channels());
        frame += run.frames;
    }
    return samples;
}

// Decodes `bytes` fed in pieces of `piece` bytes, pumping after each, as a download would.
std::shared_ptr<AudioSampleBuffer> DecodeInPieces(const std::vector<std::uint8_t>& bytes, std::size_t piece)
{
    // Shared with the session, so the samples remain after the session goes out of scope on
    // return.
    auto buffer = std::make_shared<AudioSampleBuffer>();
    AudioDecodeSession session(AudioFormat::Auto, buffer);
    for (std::size_t offset = 0; offset < bytes.size(); offset += piece)
    {
        // The last piece may be shorter: 1000 bytes in pieces of 997 are fed as 997 and then 3.
        const std::size_t count = std::min(piece, bytes.size() - offset);
        session.Feed(std::span(bytes).subspan(offset, count));
        const AudioDecodeSession::Progress progress = session.Pump();
        // A WAVE header names its length, so the last piece may already finish it.
        if (offset + count == bytes.size() && progress == AudioDecodeSession::Progress::Finished)
            return buffer;
        EXPECT_EQ(progress, AudioDecodeSession::Progress::NeedInput) << "at byte " << offset;
        EXPECT_FALSE(buffer->IsSealed());
    }
    // Without this the session could not tell the end of the data from a pause in the download,
    // and would go on asking for input.
    session.EndInput();
    EXPECT_EQ(session.Pump(), AudioDecodeSession::Progress::Finished) << session.Error();
    EXPECT_TRUE(buffer->IsSealed());
    return buffer;
}

TEST(AudioDecodeSessionTest, BytesFedPieceByPieceDecodeToTheSameSamplesAsWhole)
{
    const std::vector<std::uint8_t> wav =
        test::MakeWav(22050, 2, test::Sine(22050, 2, 40000, 330, 0.5f)); // spans two buffer blocks
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"ogg", test::ReadAudioFixture(test::streamOgg.name)},
        {"mp3", test::ReadAudioFixture(test::streamMp3.name)},
        {"wav", wav},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fixture that cannot be opened reads as empty, and two empty results would compare as
        // equal.
        ASSERT_FALSE(c.bytes.empty());
        const auto whole = DecodeInPieces(c.bytes, c.bytes.size());
        // 5 bytes is less than format detection needs; 997 splits Ogg pages and MPEG frames.
        for (const std::size_t piece : {std::size_t{5}, std::size_t{997}})
        {
            SCOPED_TRACE(piece);
            const auto pieces = DecodeInPieces(c.bytes, piece);
            EXPECT_EQ(pieces->Frequency(), whole->Frequency());
            EXPECT_EQ(pieces->Channels(), whole->Channels());
            EXPECT_EQ(Contents(*pieces), Contents(*whole));
        }
    }
}

} // namespace
} // namespace engine
