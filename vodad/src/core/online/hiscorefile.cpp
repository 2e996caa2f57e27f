// The local file: the enciphered XML of logins, local tables and medals,
// followed by an enciphered checksum of the enciphered text.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/debug.h"
#include "core/files/file.h"
#include "core/files/replacefile.h"
#include "core/files/xml.h"
#include "core/online/hiscore.h"
#include "core/online/hiscoredata.h"

namespace {

// Both the length of the enciphered checksum at the end of the file and the step the enciphered
// text's length must be a multiple of; the loader splits the file by it, so changing it makes
// saved files unreadable.
constexpr size_t kChecksumBlock = 8;
// Far above 500 rows in every mode; a larger file is not ours.
constexpr long kMaxFileSize = 64L << 20;

// XORs each byte into one of four lanes by its position modulo 4. The bytes 1, 2, 3, 4, 5 give 4,
// 2, 3, 4, as the fifth falls back on the first lane (1 ^ 5 = 4). The caller must zero sum first.
void FoldChecksum(const unsigned char* bytes, size_t n, unsigned char sum[4]) {
  for (size_t i = 0; i < n; ++i) sum[i % 4] ^= bytes[i];
}

// Runs the cipher twice: the call without an output buffer only yields the size needed, the second
// fills a buffer of that size. A size of zero or less gives an empty vector.
std::vector<unsigned char> Encipher(TEncrypt& cipher, const void* bytes, unsigned n) {
  int size = cipher.EncryptBinary(bytes, n, nullptr, 0, false);
  if (size <= 0) return {};
  std::vector<unsigned char> out(static_cast<size_t>(size));
  cipher.EncryptBinary(bytes, n, out.data(), static_cast<unsigned>(size), false);
  return out;
}

// Sizes first and then fills, like Encipher, but here a nonzero result of the second call also
// counts as failure. Callers see every failure as an empty vector.
std::vector<unsigned char> Decipher(TEncrypt& cipher, const unsigned char* bytes, size_t n) {
  int size = cipher.DecryptBinary(bytes, static_cast<unsigned>(n), nullptr, 0, false);
  if (size <= 0) return {};
  std::vector<unsigned char> out(static_cast<size_t>(size));
  if (cipher.DecryptBinary(bytes, static_cast<unsigned>(n), out.data(), static_cast<unsigned>(size), false) != 0)
    return {};
  return out;
}

void SetIfNotEmpty(TXmlNode* node, const char* name, str const& value) {
  if (value.length()) node->SetAttribute(name, value.c_str());
}

// Calls take(child) for each top-level element of the text with that tag.
template <typename Take>
void ForEachTopLevel(const char* text, const char* tag, Take take) {
  // The document lives only for this call, so take must copy what it wants to keep from the child.
  // Each of the three parsers comes through here and parses the whole text again for its own tag.
  TXmlNode document;
  document.ParseString(text ? text : "");
  document.ResetChildren();
  str name;
  TXmlNode* child = nullptr;
  while (document.GetNextChild(&name, &child))
    if (name == str(tag)) take(child);
}

// A return inside take ends only that child's turn; the walk goes on to the next one.
template <typename Take>
void ForEachChild(TXmlNode* parent, const char* tag, Take take) {
  parent->ResetChildren();
  str name;
  TXmlNode* child = nullptr;
  while (parent->GetNextChild(&name, &child))
    if (name == str(tag)) take(child);
}

}  // namespace

// Writes logins, tables and medals as sibling elements with no common root, which is why loading
// looks for them at the top level. Attribute names here must match those the ParseSaved methods
// and ParseRememberedUserPreferences read.
std::vector<unsigned char> TVxHiscores::BuildPreferencesFile() {
  std::string text = "<?xml version=\"1.0\"?>\n";
  for (auto const& entry : mData->mLogins) {
    TXmlNode user("user");
    user.SetAttribute("player", entry.second->mPlayer.c_str());
    user.SetAttribute("name", entry.second->mUserName.c_str());
    user.SetAttribute("pass", entry.second->mPassword.c_str());
    text += user.AsString().c_str();
  }
  for (auto const& entry : mData->mLocalTables) {
    TXmlNode score("score");
    // The table's own name is saved, not its map key; loading uses this name as the key.
    score.SetAttribute("name", entry.second->mName.c_str());
    for (TVxHiscoreRow const& row : entry.second->mRows) {
      TXmlNode* node = score.CreateChild("row");
      node->SetAttribute("rank", row.mRank);
      node->SetAttribute("score", row.mScore);
      node->SetAttribute("submit", row.mSubmitted ? 1 : 0);
      SetIfNotEmpty(node, "guid", row.mGuid);
      SetIfNotEmpty(node, "name", row.mName);
      SetIfNotEmpty(node, "gameData", row.mGameData);
      SetIfNotEmpty(node, "serverData", row.mServerData);
      SetIfNotEmpty(node, "version", row.mVersion);
    }
    text += score.AsString().c_str();
  }
  for (auto const& entry : mData->mMedalTables) {
    TXmlNode medals("medals");
    medals.SetAttribute("user", entry.first.c_str());
    for (TVxMedal const& medal : entry.second->mMedals) {
      TXmlNode* node = medals.CreateChild("medal");
      node->SetAttribute("medalname", medal.mName.c_str());
      node->SetAttribute("type", medal.mPer.c_str());
      node->SetAttribute("mode", medal.mMode.c_str());
      node->SetAttribute("gameData", medal.mGameData.c_str());
      node->SetAttribute("submit", medal.mSubmitted ? 1 : 0);
    }
    text += medals.AsString().c_str();
  }
  // The extra byte takes the terminating zero into the cipher, so the deciphered text carries its
  // own end.
  std::vector<unsigned char> file = Encipher(mData->mCipher, text.c_str(), static_cast<unsigned>(text.size() + 1));
  unsigned char sum[4] = {0, 0, 0, 0};
  // The sum covers the enciphered bytes, so loading can compute it from the file as it stands.
  FoldChecksum(file.data(), file.size(), sum);
  std::vector<unsigned char> checksum = Encipher(mData->mCipher, sum, sizeof sum);
  file.insert(file.end(), checksum.begin(), checksum.end());
  return file;
}

void TVxHiscores::SavePreferences() {
  // Checked before anything is built, so a client that doesn't persist never touches the file.
  if (!mData->mPersist) return;
  str path = TFile::TranslateResource(HISCORE_PREF_FILE, false);
  if (path.length() == 0) return;
  std::string why;
  const std::vector<unsigned char> bytes = BuildPreferencesFile();
  // Mode 0600 lets only the owner read or write the file, which holds remembered passwords.
  if (!ReplaceFileAtomically(path.c_str(), bytes.data(), bytes.size(), 0600, &why))
    WriteDbg("ERROR: HiScores: could not write %s (%s); the file is left as it was", HISCORE_PREF_FILE, why.c_str());
}

void TVxHiscores::LoadPreferences() {
  TFile* file = vx_open(HISCORE_PREF_FILE, kFileReadBinary);
  // No file yet is a normal start, so nothing is logged.
  if (!file) return;
  vx_seek(file, 0, kSeekEnd);
  long size = vx_tell(file);
  vx_seek(file, 0, kSeekBegin);
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileSize) {
    WriteDbg("HiScores: %s is too large; ignoring saved score data.", HISCORE_PREF_FILE);
    vx_close(file);
    return;
  }
  std::vector<unsigned char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  size_t got = bytes.empty() ? 0 : vx_read(file, bytes.data(), bytes.size());
  vx_close(file);
  // A short read leaves only the bytes that arrived; the checks on size and checksum then decide.
  bytes.resize(got);
  LoadPreferencesFromBytes(bytes.data(), bytes.size());
}

bool TVxHiscores::LoadPreferencesFromBytes(const unsigned char* bytes, size_t size) {
  // There must be at least one byte before the checksum. A file of 40 bytes splits into 32 of text
  // and 8 of checksum.
  if (size <= kChecksumBlock) {
    WriteDbg("HiScores: %s is too short; ignoring saved score data.", HISCORE_PREF_FILE);
    return false;
  }
  size_t textSize = size - kChecksumBlock;
  unsigned char sum[4] = {0, 0, 0, 0};
  FoldChecksum(bytes, textSize, sum);
  std::vector<unsigned char> stored = Decipher(mData->mCipher, bytes + textSize, kChecksumBlock);
  std::vector<unsigned char> text =
      textSize % kChecksumBlock == 0 ? Decipher(mData->mCipher, bytes, textSize) : std::vector<unsigned char>();
  // The length test must come before memcmp, which reads four bytes. A text of 37 bytes was never
  // deciphered, as 37 % 8 is 5, and so fails here as empty. No parser has run yet, so a rejected
  // file adds nothing to the state.
  if (stored.size() < 4 || std::memcmp(stored.data(), sum, 4) != 0 || text.empty()) {
    WriteDbg("HiScores: Checksum did not match! Ignoring saved score data.\n");
    return false;
  }
  text.push_back(0);  // the text ends at its own zero; this bounds a damaged one
  const char* plain = reinterpret_cast<const char*>(text.data());
  ParseRememberedUserPreferences(plain);
  ParseSavedLocalScores(plain);
  ParseSavedMedals(plain);
  return true;
}

void TVxHiscores::ParseRememberedUserPreferences(const char* text) {
  ForEachTopLevel(text, "user", [this](TXmlNode* node) {
    std::unique_ptr<TVxHiscoreUserInfo> login(new TVxHiscoreUserInfo);
    login->mPlayer = node->GetAttribute("player");
    login->mUserName = node->GetAttribute("name");
    login->mPassword = node->GetAttribute("pass");
    str player = login->mPlayer;
    // A later element for the same player replaces the earlier one.
    mData->mLogins[player] = std::move(login);
  });
}

void TVxHiscores::ParseSavedLocalScores(const char* text) {
  ForEachTopLevel(text, "score", [this](TXmlNode* node) {
    std::unique_ptr<TVxHiscoreTable> table(new TVxHiscoreTable);
    table->mName = node->GetAttribute("name");
    ForEachChild(node, "row", [&table](TXmlNode* rowNode) {
      // Rows past the first 500 are skipped.
      if (table->GetRowCount() >= kMaxLocalRows) return;
      TVxHiscoreRow row;
      // Ranks are taken as saved, without a new ranking; atoi turns text that isn't a number into
      // 0.
      row.mRank = std::atoi(rowNode->GetAttribute("rank").c_str());
      row.mScore = std::atoi(rowNode->GetAttribute("score").c_str());
      row.mSubmitted = std::atoi(rowNode->GetAttribute("submit").c_str()) > 0;
      row.mGuid = rowNode->GetAttribute("guid");
      row.mName = rowNode->GetAttribute("name");
      row.mGameData = rowNode->GetAttribute("gameData");
      row.mServerData = rowNode->GetAttribute("serverData");
      row.mVersion = rowNode->GetAttribute("version");
      // Not stored in the file, so every loaded row gets the same value.
      row.mAnonymous = true;
      table->mRows.push_back(row);
    });
    // A table without rows is dropped and leaves any table already held under that name in place.
    if (table->mRows.empty()) return;
    str name = table->mName;
    mData->mLocalTables[name] = std::move(table);
  });
}

void TVxHiscores::ParseSavedMedals(const char* text) {
  ForEachTopLevel(text, "medals", [this](TXmlNode* node) {
    str player = node->GetAttribute("user");
    if (player.length() == 0) return;
    std::unique_ptr<TVxMedalsTable> list(new TVxMedalsTable);
    ForEachChild(node, "medal", [&list](TXmlNode* medalNode) {
      TVxMedal medal;
      medal.mName = medalNode->GetAttribute("medalname");
      medal.mPer = medalNode->GetAttribute("type");
      medal.mMode = medalNode->GetAttribute("mode");
      medal.mGameData = medalNode->GetAttribute("gameData");
      medal.mSubmitted = std::atoi(medalNode->GetAttribute("submit").c_str()) > 0;
      list->mMedals.push_back(medal);
    });
    // Unlike a score table, a medal list is stored even when empty, and it replaces any list the
    // player had.
    mData->mMedalTables[player] = std::move(list);
  });
}
