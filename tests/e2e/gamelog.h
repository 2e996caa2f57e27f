#pragma once
// Reading the program's debug log after an end-to-end run: its lines, the
// first line with a text and how many hold it, the number that follows a text in a line, the
// game-state writes ("STATE key=value") of one key and the last of them
// before a line.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace e2etest {

inline std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The index of the first line at or after from with the text; -1 if none.
inline int Find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (int i = from < 0 ? 0 : from; i < int(lines.size()); ++i)
    if (lines[size_t(i)].find(text) != std::string::npos) return i;
  return -1;
}

// The number of lines with the text.
inline int Count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos;
  return n;
}

// The number after text in the line; -1 when the text is not there.
inline int NumberAfter(const std::string& line, const std::string& text) {
  size_t at = line.find(text);
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + text.size());
}

// The values written to the game-state key, in order, from the line from on.
inline std::vector<std::string> StateWrites(const std::vector<std::string>& lines, const std::string& key,
                                            int from = 0) {
  std::vector<std::string> values;
  const std::string marker = "STATE " + key + "=";
  for (int i = from < 0 ? 0 : from; i < int(lines.size()); ++i) {
    size_t at = lines[size_t(i)].find(marker);
    if (at != std::string::npos) values.push_back(lines[size_t(i)].substr(at + marker.size()));
  }
  return values;
}

// The last value written to the key before the line ("" before none, or
// for no line).
inline std::string ValueBefore(const std::vector<std::string>& lines, const std::string& key, int line) {
  if (line < 0 || line > int(lines.size())) return "";
  std::vector<std::string> values = StateWrites(std::vector<std::string>(lines.begin(), lines.begin() + line), key);
  return values.empty() ? "" : values.back();
}

// The command writes of a status report ("begin-status=name", each
// "add-...", "end-status=name"), from its first begin-status on.
inline std::vector<std::string> ReportWrites(const std::vector<std::string>& lines, const std::string& name) {
  std::vector<std::string> report;
  for (int i = Find(lines, "STATE begin-status=" + name); i >= 0 && i < int(lines.size()); ++i) {
    size_t at = lines[size_t(i)].find("STATE ");
    if (at == std::string::npos) continue;
    const std::string write = lines[size_t(i)].substr(at + 6);
    if (write.find("-status=") == std::string::npos && write.compare(0, 4, "add-") != 0) continue;
    report.push_back(write);
    if (write.find("end-status=") == 0) break;
  }
  return report;
}

}  // namespace e2etest
