// Feeds the input to the hi-score service reply parsers and reads back what
// they stored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/online/hiscore.h"
#include "core/platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression makes this a one-time step: the key is set on the first call, before the
  // scores object below is constructed.
  static bool sKeyed = (TPlatform::SetConfig(TPlatform::kEncryptionKey, "c2VjcmV0kAAA"), true);
  (void)sKeyed;
  // One object serves the whole process and is never deleted, so a reply is parsed by an object
  // that has already handled the earlier ones.
  static TVxHiscores* sScores = new TVxHiscores(false);
  std::string reply(reinterpret_cast<const char*>(data), size);
  sScores->SetProperty(TVxHiscores::kCurrentPlayer, "ann");
  sScores->SetProperty(TVxHiscores::kGameMode, "story");
  sScores->ParseReturnForErrors(reply.c_str());
  sScores->ParseCategoryData(reply.c_str());
  char text[16];
  for (int i = 0; i < sScores->GetCategoryCount(); ++i) sScores->GetCategoryName(i, text, sizeof text);
  sScores->ParseScoreData(reply.c_str());
  int rank = 0, score = 0;
  bool anonymous = false;
  // The same 16-byte buffer takes both strings, since their contents are not looked at.
  for (int i = 0; i < sScores->GetScoreCount(false); ++i)
    sScores->GetScore(false, i, &rank, text, sizeof text, &anonymous, &score, text, sizeof text);
  sScores->GetUserGlobalScore(&score, &rank, text, sizeof text);
  return 0;
}
