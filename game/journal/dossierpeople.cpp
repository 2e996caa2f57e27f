/*
 * A fixed table of people decides what the dossier can show at a given chapter. Callers walk the
 * roster or look a person up by key, then derive the string ids and the portrait from the row and
 * the chapter reached. Nothing here changes after the first call, so results depend on the
 * arguments alone.
 */
#include "game/journal/dossierpeople.h"

namespace dossier {

namespace {

constexpr int kLinesPerPage = 10;
// Nadia's face stays unknown until the dossier reaches this chapter.
constexpr int kNadiaShownFrom = 8;

str IdOf(const Person& person, const char* what) { return str("profile_") + person.mTextName + "_" + what; }

}  // namespace

const std::vector<Person>& Roster() {
  // The editor's texts are filed under his name, Bertram.
  static const std::vector<Person> sRoster = {
      {"editor", "bertram", 1, {{1, 2}, {2, 1}, {7, 1}, {8, 1}, {10, 1}}},
      {"wendell", "wendell", 1, {{1, 2}, {2, 2}, {5, 2}, {6, 2}, {8, 2}, {9, 1}, {10, 1}}},
      {"mayor", "mayor", 2, {{2, 3}, {4, 1}, {5, 1}, {6, 2}, {8, 1}, {9, 1}, {11, 2}}},
      {"united", "united", 2, {{2, 1}, {3, 3}, {6, 1}, {7, 1}, {8, 2}, {9, 1}}},
      {"keller", "keller", 3, {{3, 2}, {5, 3}, {6, 3}, {7, 2}, {9, 2}}},
      {"duvazaz", "duvazaz", 4, {{4, 6}, {5, 3}, {6, 2}, {7, 1}}},
      {"nadia", "nadia", 4, {{4, 1}, {5, 1}, {8, 4}, {10, 5}}},
      {"director", "director", 5, {{5, 4}, {6, 2}, {7, 3}}},
      // Listed from chapter 3, yet after the director: each row is tested on
      // its own.
      {"anton", "anton", 3, {{3, 2}, {6, 1}, {10, 2}, {11, 2}}},
      {"rosie", "rosie", 6, {{6, 6}, {7, 1}, {8, 2}}},
      {"chief", "chief", 6, {{6, 4}, {11, 1}}},
  };
  return sRoster;
}

// The result points into the static roster, so it stays valid until the program ends and is not
// the caller's to free.
const Person* FindPerson(const str& key) {
  for (const Person& person : Roster())
    if (key == person.mKey) return &person;
  return nullptr;
}

std::vector<str> LineIds(const Person& person, int chapter) {
  std::vector<str> ids = {IdOf(person, "name"), IdOf(person, "age"), IdOf(person, "job")};
  for (const FactBlock& block : person.mFacts) {
    // Later blocks stay hidden. Wendell at chapter 5 gets 3 head lines and 2 + 2 + 2 facts, 9 in
    // all; chapter 6 makes it 11 and opens a second page.
    if (chapter < block.mChapter) continue;
    for (int k = 1; k <= block.mCount; ++k)
      ids.push_back(str::getFormatted("profile_%s_%d_%d", person.mTextName, block.mChapter, k));
  }
  return ids;
}

str PortraitName(const Person& person, int chapter) {
  if (str("nadia") == person.mKey && chapter < kNadiaShownFrom) return "ui/recapscreen/profile/unknown_up";
  return str("ui/recapscreen/profile/") + person.mKey + "_up";
}

// 9 lines give 0 + 1 pages, 20 give 2 + 0, and no lines give no page.
int PageCount(int lines) { return lines / kLinesPerPage + (lines % kLinesPerPage ? 1 : 0); }

}  // namespace dossier
