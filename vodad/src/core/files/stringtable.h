#pragma once
// The table of localised texts: labels map to texts read from XML spreadsheet
// files. Texts refer to arguments as %1% .. %5%, to other labels as %LABEL%,
// and write a percent sign as %%; a failed lookup gives "#####".
#include <list>
#include <map>
#include <string>

#include "core/base/str.h"

class TStringTable {
 public:
  TStringTable() = default;

  bool LoadStringTable(str name);
  // Adds the rows of a file (virtual name), replacing texts of known labels.
  // False when the file does not open.
  bool MergeStringTable(str name);
  // The same for a file already in memory (plain or "ZXML").
  void MergeStringTableBytes(char const* data, unsigned long size, char const* what);

  str GetString(str label, unsigned int count, str* args);
  str GetString(str label, str a1 = str(), str a2 = str(), str a3 = str(), str a4 = str(), str a5 = str());
  // The same with arguments that are values: each goes in as it stands, never
  // read as "%LABEL%" or "%%". A player's name, or any text from outside,
  // is a value, never a format.
  str GetStringOfValues(str label, str a1 = str(), str a2 = str(), str a3 = str(), str a4 = str(),
                        str a5 = str());
  void GetFlashStrings(std::list<str>& labels);
  bool HasString(str const& label) const { return mStrings.count(label) > 0; }
  std::map<str, str> const& GetStrings() const { return mStrings; }

  // Next "<Data" value after `from` and before `limit` (null: the end of the
  // text); stores it decoded and returns the position after the '<' that
  // ends it, or null when the row has no further value.
  static char const* GetRowString(char const* limit, char const* from, str* value);

 private:
  str Format(str const& label, unsigned count, str* args, bool values) const;
  bool Substitute(str const& name, unsigned count, str* args, bool values, std::string* out) const;
  void MergeText(char const* text, char const* end, char const* what);

  std::map<str, str> mStrings;
};

// Start-up loading: "strings.xml", then every "string*.xml" of the user folder
// and then of the common folder, in key order. Returns whether "strings.xml"
// loaded.
bool LoadStartupStringTables(TStringTable& table);
