/*
 * Turns Ogg Vorbis files into 16-bit PCM readable at a byte offset. The builder calls
 * InitFromFile, which gives OpenDecoder either the open file or a memory copy of its compressed
 * bytes; TakeStreamInfo then checks the stream and records its format and length. From a
 * successful open on, the decoder owns its input and FreeDecoder releases both. Readers share one
 * decoder and one position, so Read holds the sound mutex and seeks when the offset is not where
 * the last read ended.
 */
#include "core/audio/oggdatasource.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/files/file.h"

TOggDataSourceBuilder gOggBuilder;

namespace {

// Sounds shorter than this are decoded once when they are created.
constexpr double kDecodeOnceSeconds = 2.0;
// A decoded copy is never made larger than this; a damaged header could
// otherwise claim any length.
constexpr uint64_t kMaxDecodedBytes = 64u << 20;
// Holes in the data are skipped, but only so many in one read.
constexpr int kMaxHolesPerRead = 64;

const ov_callbacks kFileCallbacks = {vx_read_func, vx_seek_func, vx_close_func, vx_tell_func};
const ov_callbacks kMemCallbacks = {TOggMem::ogg_mem_read, TOggMem::ogg_mem_seek,
                                    TOggMem::ogg_mem_close, TOggMem::ogg_mem_tell};

}  // namespace

// Counts items, as fread does. With size 4 and count 10, getting 38 bytes leaves 2 over, so the
// file moves back 2 and 9 is returned.
size_t vx_read_func(void* buffer, size_t size, size_t count, void* file) {
  TFile* f = static_cast<TFile*>(file);
  if (size == 0) return 0;
  unsigned long got = vx_read(f, buffer, static_cast<unsigned long>(size * count));
  unsigned long odd = got % size;
  // Only whole items count; the partial one is read again next time.
  if (odd != 0) f->Seek(-static_cast<long>(odd), kSeekCurrent);
  return got / size;
}

int vx_seek_func(void* file, int64_t offset, int whence) {
  TFile* f = static_cast<TFile*>(file);
  eFileSeek origin = whence == SEEK_SET ? kSeekBegin : whence == SEEK_END ? kSeekEnd : kSeekCurrent;
  f->Seek(static_cast<long>(offset), origin);
  return 0;
}

int vx_close_func(void* file) {
  vx_close(static_cast<TFile*>(file));
  return 0;
}

long vx_tell_func(void* file) { return static_cast<TFile*>(file)->Tell(); }

size_t TOggMem::ogg_mem_read(void* buffer, size_t size, size_t count, void* record) {
  TOggMemFile* mem = static_cast<TOggMemFile*>(record);
  size_t wanted = size * count;
  size_t left = static_cast<size_t>(mem->mSize - mem->mPosition);
  if (wanted > left) wanted = left;
  std::memcpy(buffer, mem->mData + mem->mPosition, wanted);
  mem->mPosition += static_cast<int32_t>(wanted);
  return wanted;
}

int TOggMem::ogg_mem_seek(void* record, int64_t offset, int whence) {
  TOggMemFile* mem = static_cast<TOggMemFile*>(record);
  int64_t position;
  switch (whence) {
    case SEEK_SET: position = offset; break;
    case SEEK_CUR: position = mem->mPosition + offset; break;
    case SEEK_END: position = mem->mSize + offset; break;
    default: return -1;
  }
  // Targets outside the data are clamped, not refused, which also keeps the remaining length in
  // ogg_mem_read from going negative. In a 100-byte record, seeking 20 past the end lands on 100,
  // where a read returns 0.
  if (position < 0) position = 0;
  if (position > mem->mSize) position = mem->mSize;
  mem->mPosition = static_cast<int32_t>(position);
  return 0;
}

long TOggMem::ogg_mem_tell(void* record) { return static_cast<TOggMemFile*>(record)->mPosition; }

int TOggMem::ogg_mem_close(void* record) {
  TOggMemFile* mem = static_cast<TOggMemFile*>(record);
  delete[] mem->mData;
  delete mem;
  return 0;
}

TOggDataSource::~TOggDataSource() { FreeDecoder(); }

// ov_clear runs the close callback, which releases the file or memory record, so the input must
// not be released separately after a successful open.
void TOggDataSource::FreeDecoder() {
  if (!mDecoder) return;
  ov_clear(mDecoder);
  delete mDecoder;
  mDecoder = nullptr;
}

void TOggDataSource::Register() { TSoundDataSourceFactory::Register("ogg", &gOggBuilder); }

bool TOggDataSource::InitFromFile(str name, bool fromFile) {
  mName = name;
  TFile* file = new TFile;
  // The factory passes a name without extension when it found the file by probing: "click" fails
  // first, then opens as "click.ogg". A missing file is not noted as reported, which leaves the
  // log line to TSound::Get.
  if (!file->Open(name, kFileReadBinary) && !file->Open(name + ".ogg", kFileReadBinary)) {
    delete file;
    return false;
  }
  if (fromFile) return OpenDecoder(file, false);

  vx_seek(file, 0, kSeekEnd);
  long size = vx_tell(file);
  vx_seek(file, 0, kSeekBegin);
  std::vector<unsigned char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  size_t got = bytes.empty() ? 0 : vx_read(file, bytes.data(), bytes.size());
  vx_close(file);
  return InitFromMemory(bytes.data(), got);
}

bool TOggDataSource::InitFromMemory(const void* bytes, size_t size) {
  // The record keeps size and position as int32_t, so larger input becomes an empty record, on
  // which ov_open_callbacks fails.
  if (size > INT32_MAX) size = 0;  // refused below like any other non-Ogg data
  TOggMemFile* mem = new TOggMemFile;
  mem->mData = new unsigned char[size ? size : 1];
  if (size) std::memcpy(mem->mData, bytes, size);
  mem->mSize = static_cast<int32_t>(size);
  return OpenDecoder(mem, true);
}

// On success the decoder owns dataSource; on failure it is freed here.
bool TOggDataSource::OpenDecoder(void* dataSource, bool memory) {
  FreeDecoder();
  mDecoder = new OggVorbis_File();
  if (ov_open_callbacks(dataSource, mDecoder, nullptr, 0, memory ? kMemCallbacks : kFileCallbacks) != 0) {
    WriteDbg("ERROR: OGG file could not be opened: %s", LogSafe(mName.c_str()).c_str());
    TSoundDataSourceFactory::NoteFailureReported();
    // A failed ov_open_callbacks does not run the close callback, so FreeDecoder would leak the
    // input; decoder and input are released one by one.
    delete mDecoder;
    mDecoder = nullptr;
    if (memory) TOggMem::ogg_mem_close(dataSource);
    else delete static_cast<TFile*>(dataSource);
    return false;
  }
  return TakeStreamInfo();
}

bool TOggDataSource::TakeStreamInfo() {
  vorbis_info* info = ov_info(mDecoder, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > 384000) {
    // Output is mono or stereo only; more channels would be misread.
    WriteDbg("ERROR: OGG file has an unsupported layout (%d channels, %ld Hz): %s", info ? info->channels : 0,
             info ? info->rate : 0L, LogSafe(mName.c_str()).c_str());
    TSoundDataSourceFactory::NoteFailureReported();
    FreeDecoder();
    return false;
  }
  ogg_int64_t frames = ov_pcm_total(mDecoder, -1);
  if (frames <= 0) {
    // Nothing to play; and libvorbisfile can overrun its buffers reading a
    // damaged stream that claims no samples, so it is never read.
    WriteDbg("ERROR: OGG file has no samples: %s", LogSafe(mName.c_str()).c_str());
    TSoundDataSourceFactory::NoteFailureReported();
    FreeDecoder();
    return false;
  }
  mFrequency = static_cast<int>(info->rate);
  mChannels = info->channels;
  mSeconds = ov_time_total(mDecoder, -1);
  // Two bytes per sample: 44100 stereo frames give 44100 * 2 * 2 = 176400 bytes. The 64-bit
  // product keeps long streams from wrapping.
  mRawLength = static_cast<uint64_t>(frames) * static_cast<uint64_t>(mChannels) * 2;
  ov_pcm_seek(mDecoder, 0);
  mPosition = 0;
  return true;
}

unsigned TOggDataSource::Read(void* destination, unsigned offset, unsigned length) {
  TMutexLock lock(TLockSoundMutex::mMutex);
  if (!mDecoder) return 0;
  // mPosition counts bytes but vorbisfile seeks in frames: byte 4000 in stereo is frame 1000.
  // Sequential reads avoid the seek; instances playing from different places force one at each
  // switch.
  if (offset != mPosition) {
    mPosition = offset;
    if (ov_pcm_seek(mDecoder, offset / (2u * static_cast<unsigned>(mChannels))) != 0) return 0;
  }
  if (length == 0) return 0;
  char* out = static_cast<char*>(destination);
  unsigned copied = 0;
  int holes = 0;
  while (copied < length) {
    int section = 0;
    unsigned ask = length - copied;
    // ov_read may return far less than asked, hence the loop. The arguments 0, 2, 1 select
    // little-endian, 16-bit, signed samples, the format on which mRawLength and the offsets rest.
    long got = ov_read(mDecoder, out + copied, ask > INT32_MAX ? INT32_MAX : static_cast<int>(ask), 0, 2, 1,
                       &section);
    if (got == 0) break;
    if (got < 0) {
      // A hole is skipped; a broken stream ends the read.
      if (got == OV_HOLE && ++holes <= kMaxHolesPerRead) continue;
      break;
    }
    copied += static_cast<unsigned>(got);
  }
  mPosition += copied;
  return copied;
}

std::shared_ptr<TSoundDataSource> TOggDataSourceBuilder::Create(str name, bool fromFile) {
  auto source = std::make_shared<TOggDataSource>();
  if (!source->InitFromFile(name, fromFile)) return nullptr;
  if (fromFile) return source;
  // For 44100 Hz stereo the cap is reached after about 380 seconds. It also keeps the length
  // within the 32 bits TMemDataSource stores.
  bool fits = source->GetRawLength() <= kMaxDecodedBytes;
  double seconds = source->GetSeconds();
  // The constructor fills the copy and does not keep source, so the decoder and its compressed
  // bytes are freed on return.
  if (seconds < kDecodeOnceSeconds && fits) return std::make_shared<TMemDataSource>(source);
  bool keepDecoded = TConfig::GetConfig(TConfig::kKeepOGGUncompressed, "").to_int() != 0;
  if (keepDecoded && fits) return std::make_shared<TMemDataSource>(source);
  return source;
}
