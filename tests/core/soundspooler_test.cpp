// ctest-labels: audio
#include <gtest/gtest.h>

#include <vector>

#include "core/audio/soundstream.h"

namespace {

// Bytes 0, 1, 2, ... of a given length; may deliver fewer than it claims.
class TCountingSource : public TSoundDataSource {
 public:
  // Claimed is the length reported to the spooler, delivered is where Read runs dry. Making them
  // differ imitates data that ends too early.
  TCountingSource(unsigned claimed, unsigned delivered) : mClaimed(claimed), mDelivered(delivered) {}
  unsigned Read(void* destination, unsigned offset, unsigned length) override {
    ++mReads;
    unsigned char* out = static_cast<unsigned char*>(destination);
    unsigned n = 0;
    while (n < length && offset + n < mDelivered) {
      // Values repeat every 251 bytes, which divides neither the buffer size nor the lengths used
      // here, so a block copied to the wrong place shows up.
      out[n] = static_cast<unsigned char>((offset + n) % 251);
      ++n;
    }
    return n;
  }
  uint64_t GetRawLength() override { return mClaimed; }
  int GetBitRate() override { return 1000; }
  int GetChannels() override { return 1; }
  // 2000 bytes a second: the rate of 1000 for one channel with two bytes a sample. Positions in
  // the last test follow from it.
  double GetSeconds() override { return mClaimed / 2000.0; }
  int mReads = 0;

 private:
  unsigned mClaimed, mDelivered;
};

struct TFill {
  bool more;
  unsigned written;
};

TFill Fill(TStreamSpooler& spooler, std::vector<unsigned char>& buffer, bool loop) {
  // An arbitrary start value, so that a call which leaves the count untouched is noticed.
  unsigned written = 12345;
  bool more = spooler.StreamToBuffer(static_cast<int>(buffer.size()), buffer.data(), &written, loop);
  return {more, written};
}

TEST(StreamSpooler, NonLoopingDataOfOneBufferFillsItAndThenEnds) {
  TStreamSpooler spooler(std::make_shared<TCountingSource>(65536, 65536));
  std::vector<unsigned char> buffer(65536, 0xee);
  TFill first = Fill(spooler, buffer, false);
  // The data is used up exactly, but the end is reported by the next call, which writes nothing.
  EXPECT_TRUE(first.more);
  EXPECT_EQ(first.written, 65536u);
  EXPECT_EQ(buffer[65535], 65535 % 251);
  TFill second = Fill(spooler, buffer, false);
  EXPECT_FALSE(second.more);
  EXPECT_EQ(second.written, 0u);
  EXPECT_EQ(buffer[0], 0) << "the buffer is cleared before each fill";
}

TEST(StreamSpooler, LoopingDataWrapWithoutGapAcrossBuffers) {
  TStreamSpooler spooler(std::make_shared<TCountingSource>(1000, 1000));
  std::vector<unsigned char> buffer(65536);
  TFill fill = Fill(spooler, buffer, true);
  EXPECT_TRUE(fill.more);
  ASSERT_EQ(fill.written, 65536u);
  for (unsigned i = 0; i < 65536; ++i) ASSERT_EQ(buffer[i], (i % 1000) % 251) << i;
  // 65536 is 65 rounds of 1000 bytes plus 536, where the next buffer has to carry on.
  EXPECT_EQ(spooler.GetPosition(), 536u);
  fill = Fill(spooler, buffer, true);
  EXPECT_EQ(fill.written, 65536u);
  EXPECT_EQ(buffer[0], 536 % 251);
  // From position 536 there are 464 bytes left before the data starts over.
  EXPECT_EQ(buffer[464], 0) << "continues with the start of the data";
}

TEST(StreamSpooler, DataEndingEarlyEndTheStreamThere) {
  std::vector<unsigned char> buffer(4096);
  TStreamSpooler spooler(std::make_shared<TCountingSource>(10000, 3000));
  TFill fill = Fill(spooler, buffer, false);
  // A read shorter than asked for ends a plain stream in the same call, although 10000 bytes were
  // claimed.
  EXPECT_FALSE(fill.more);
  EXPECT_EQ(fill.written, 3000u);
  // Looping over such data repeats what there is.
  TStreamSpooler looping(std::make_shared<TCountingSource>(10000, 3000));
  fill = Fill(looping, buffer, true);
  EXPECT_TRUE(fill.more);
  EXPECT_EQ(fill.written, 4096u);
  // Byte 3000 of the buffer is byte 0 of the data again: looping wraps where the data ends, not at
  // the claimed length.
  EXPECT_EQ(buffer[3000], 0);
}

TEST(StreamSpooler, LoopingOverDataThatYieldNothingStops) {
  std::vector<unsigned char> buffer(4096);
  for (auto source : {std::make_shared<TCountingSource>(0, 0), std::make_shared<TCountingSource>(5000, 0)}) {
    TStreamSpooler spooler(source);
    TFill fill = Fill(spooler, buffer, true);
    EXPECT_FALSE(fill.more);
    EXPECT_EQ(fill.written, 0u);
    // After one read that yields nothing the spooler must give up, or a loop would never fill the
    // buffer.
    EXPECT_LE(source->mReads, 1);
  }
}

TEST(StreamSpooler, WithoutSourceOrLengthNothingIsWritten) {
  TStreamSpooler spooler(nullptr);
  std::vector<unsigned char> buffer(16, 1);
  TFill fill = Fill(spooler, buffer, false);
  // Without a source the stream is not reported as ended; it simply writes nothing.
  EXPECT_TRUE(fill.more);
  EXPECT_EQ(fill.written, 0u);
  EXPECT_EQ(spooler.GetLength(), 0.0f);
}

TEST(StreamSpooler, PositionMovesToTheFrameOfATime) {
  TStreamSpooler spooler(std::make_shared<TCountingSource>(2000, 2000));
  spooler.SetPosition(0.25f);
  // 0.25 s at 2000 bytes a second is byte 500. A time past the end stops at the length, 2000.
  EXPECT_EQ(spooler.GetPosition(), 500u);
  spooler.SetPosition(100.0f);
  EXPECT_EQ(spooler.GetPosition(), 2000u);
  spooler.Reset();
  EXPECT_EQ(spooler.GetPosition(), 0u);
}

}  // namespace
