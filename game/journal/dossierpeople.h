#pragma once
// The people of the dossier: who is listed from which chapter, the string
// ids of their name, age and job lines and of the fact lines each chapter
// adds, and their portraits. The texts are string-table data; only their
// ids are fixed here.
#include <vector>

#include "core/base/str.h"

namespace dossier {

struct FactBlock {
  int mChapter;
  int mCount;
};

struct Person {
  const char* mKey;               // matched against "recapprofile_id"
  const char* mTextName;          // the part of the string ids after "profile_"
  int mFirstChapter;              // listed once the dossier's chapter reaches it
  std::vector<FactBlock> mFacts;  // ascending chapters
};

// The roster in the order the dossier lists it.
const std::vector<Person>& Roster();
// Null for a key nobody has.
const Person* FindPerson(const str& key);

// The head ids (name, age, job) and then the ids of every fact line that
// the chapters up to and including `chapter` reveal.
std::vector<str> LineIds(const Person& person, int chapter);
str PortraitName(const Person& person, int chapter);
// Ten lines a page; a started page counts.
int PageCount(int lines);

}  // namespace dossier
