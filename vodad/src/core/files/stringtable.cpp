/*
 * Reads spreadsheet XML into a map from label to text and expands the texts on request. Loading
 * runs from file bytes through an optional inflate step to a row scan, which takes the first two
 * cell values of a row as label and text; a later row replaces an earlier one with the same label.
 * A lookup copies the stored text and swaps the parts between percent signs for arguments or other
 * labels' texts. One part that cannot be resolved turns the whole result into the marker.
 */
#include "core/files/stringtable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/files/file.h"
#include "core/files/xml.h"

namespace {

char const kMissing[] = "#####";

char const* FindIn(char const* from, char const* end, char const* needle) {
  size_t n = std::strlen(needle);
  char const* found = std::search(from, end, needle, needle + n);
  return found == end ? nullptr : found;
}

bool AllDigits(str const& text) {
  if (text.length() == 0) return false;
  for (char const* p = text.c_str(); *p; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  return true;
}

}  // namespace

bool TStringTable::LoadStringTable(str name) {
  mStrings.clear();
  return MergeStringTable(name);
}

bool TStringTable::MergeStringTable(str name) {
  TFile file;
  if (!file.Open(name, kFileReadBinary)) return false;
  file.Seek(0, kSeekEnd);
  long size = file.Tell();
  file.Seek(0, kSeekBegin);
  std::vector<char> data(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
  unsigned long got = file.Read(data.data(), data.size() - 1);
  file.Close();
  MergeStringTableBytes(data.data(), got, name.c_str());
  return true;
}

void TStringTable::MergeStringTableBytes(char const* data, unsigned long size, char const* what) {
  auto bytes = reinterpret_cast<unsigned char const*>(data);
  if (IsZxml(bytes, size)) {
    std::vector<char> text;
    if (!InflateZxml(bytes, size, &text, what)) return;
    text.push_back('\0');
    // The scan stops at the first zero byte, and the inflated text has no terminator until one is
    // added above.
    MergeText(text.data(), text.data() + std::strlen(text.data()), what);
    return;
  }
  std::string text(data, size);  // adds the terminating zero
  MergeText(text.c_str(), text.c_str() + std::strlen(text.c_str()), what);
}

void TStringTable::MergeText(char const* text, char const* end, char const* what) {
  int cutRows = 0;
  char const* row = FindIn(text, end, "<Row");
  while (row) {
    char const* next = FindIn(row + 4, end, "<Row");
    // Cells are searched only up to the next row, so a row with one cell cannot take its text from
    // the row below.
    char const* limit = next ? next : end;
    // The first value is the label, the second its text.
    str values[2];
    int found = 0;
    char const* cursor = row;
    for (; found < 2; ++found) {
      char const* after = GetRowString(limit, cursor, &values[found]);
      if (!after) break;
      cursor = after;
    }
    // A row with a label but no second cell stores an empty text, which is still a known label; a
    // row without cells stores nothing.
    if (found > 0) mStrings[values[0]] = values[1];
    // A "<Data" left without its value means the row was cut.
    if (found < 2 && FindIn(cursor, limit, "<Data")) ++cutRows;
    row = next;
  }
  if (cutRows > 0) WriteDbg("ERROR: string table %s: %d rows are cut short", what, cutRows);
}

char const* TStringTable::GetRowString(char const* limit, char const* from, str* value) {
  if (!from) return nullptr;
  char const* end = limit ? limit : from + std::strlen(from);
  char const* data = FindIn(from, end, "<Data");
  if (!data) return nullptr;
  char const* open = std::find(data + 5, end, '>');
  if (open == end) return nullptr;
  // For a cell holding A&amp;B the value is A&B, and the result points at the slash of the closing
  // tag, where the next search goes on.
  char const* close = std::find(open + 1, end, '<');
  if (close == end) return nullptr;
  str text(open + 1, static_cast<unsigned long>(close - open - 1));
  int length = static_cast<int>(text.length());
  TXmlNode::removeXMLEscapeChars(text, &length, nullptr);
  *value = text;
  return close + 1;
}

bool TStringTable::Substitute(str const& name, unsigned count, str* args, bool values, std::string* out) const {
  if (name.length() == 0) {
    *out += '%';
    return true;
  }
  if (AllDigits(name)) {
    unsigned long n = std::strtoul(name.c_str(), nullptr, 10);
    // Arguments count from 1: %1% is args[0], and %0% or a number above count fails the whole
    // lookup.
    if (n < 1 || n > count || !args) return false;
    str const& arg = args[n - 1];
    unsigned length = arg.length();
    if (values || arg[0] != '%') {
      *out += arg.c_str();
      return true;
    }
    if (arg == str("%%")) {
      *out += '%';
      return true;
    }
    if (length < 3 || arg[length - 1] != '%') return false;
    // An argument such as %CAR% is 5 long, so substr(1, 3) gives the label CAR. Its text goes in
    // as stored, and percent signs in it are not expanded again.
    auto found = mStrings.find(arg.substr(1, static_cast<int>(length) - 2));
    if (found == mStrings.end()) return false;
    *out += found->second.c_str();
    return true;
  }
  auto found = mStrings.find(name);
  if (found == mStrings.end()) return false;
  *out += found->second.c_str();
  return true;
}

str TStringTable::GetString(str label, unsigned int count, str* args) { return Format(label, count, args, false); }

str TStringTable::Format(str const& label, unsigned count, str* args, bool values) const {
  auto found = mStrings.find(label);
  bool ok = found != mStrings.end();
  std::string out;
  if (ok) {
    std::string text = found->second.c_str();
    for (size_t i = 0; ok && i < text.size();) {
      if (text[i] != '%') {
        out += text[i++];
        continue;
      }
      size_t close = text.find('%', i + 1);
      str name;
      size_t resume = 0;
      if (close == std::string::npos) {
        WriteDbg("Non-matched percent (%%) escape found in string %s, '%s'", label.c_str(), text.c_str());
        // Without a closing percent the rest of the text is tried as the name. '100%' leaves an
        // empty name and comes out as '100%', while '50% off' looks up the label ' off' and fails
        // if there is none.
        name = text.substr(i + 1).c_str();
        resume = i + 1;
      } else {
        name = text.substr(i + 1, close - i - 1).c_str();
        resume = close + 1;
      }
      ok = Substitute(name, count, args, values, &out);
      i = resume;
    }
  }
  if (!ok) {
    WriteDbg(" ##### : Missing string for label '%s'", label.c_str());
    return kMissing;
  }
  // This test mode works byte by byte, so a two-byte UTF-8 character shows as two x.
  if (TConfig::IsEnabled("stringtest"))
    for (char& c : out)
      if (c != ' ') c = 'x';
  return str(out.c_str());
}

str TStringTable::GetString(str label, str a1, str a2, str a3, str a4, str a5) {
  str args[5] = {a1, a2, a3, a4, a5};
  return GetString(label, 5, args);
}

str TStringTable::GetStringOfValues(str label, str a1, str a2, str a3, str a4, str a5) {
  str args[5] = {a1, a2, a3, a4, a5};
  return Format(label, 5, args, true);
}

void TStringTable::GetFlashStrings(std::list<str>& labels) {
  size_t before = labels.size();
  for (auto const& entry : mStrings)
    if (std::strncmp(entry.first.c_str(), "FLASH_", 6) == 0) labels.push_back(entry.first);
  // Labels of the form flash03 or flash03_12 are collected only when no FLASH_ label was found;
  // sscanf gives 1 or 2 for them.
  if (labels.size() != before) return;
  for (auto const& entry : mStrings) {
    int chapter = 0, index = 0;
    if (std::sscanf(entry.first.c_str(), "flash%2d_%2d", &chapter, &index) >= 1) labels.push_back(entry.first);
  }
}

bool LoadStartupStringTables(TStringTable& table) {
  bool loaded = table.LoadStringTable("strings.xml");
  // Merging replaces the texts of known labels, so a common table wins over a user table, and both
  // win over the first file.
  for (char const* prefix : {"user:", "common:"}) {
    size_t skip = std::strlen(prefix);
    str cursor;
    while (TFile::GetNextFile(prefix, &cursor, false)) {
      char const* rest = cursor.c_str() + skip;
      if (std::strncmp(rest, "string", 6) == 0 && std::strstr(rest, ".xml")) table.MergeStringTable(cursor);
    }
  }
  return loaded;
}
