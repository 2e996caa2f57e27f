// ctest-labels: tooling;lua
// Every step of every story scene in the sample data stays on screen for at
// least its reading time, a second and 60 ms a character of its texts: a
// step goes on by itself after its longest voice clip, so its clips must
// last that long. Read from the data as the game reads it: the flow of
// scripts/flow.lua, the string table, the clips' Ogg files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/audio/oggdatasource.h"
#include "core/files/file.h"
#include "core/files/stringtable.h"
#include "game/screens/storystep.h"
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "support/test_support.h"

namespace {

constexpr int kReadingMs = 1000;
constexpr int kReadingMsPerCharacter = 60;

std::string DataAsset(const std::string& name) { return testsupport::SourcePath("data/assets/" + name); }

// ReadFile(name), as the screen library has it: runs a file of the data's
// assets folder.
int ReadDataFile(lua_State* L) {
  const std::string name = luaL_checkstring(L, 1);
  const std::string text = testsupport::ReadFile(DataAsset(name));
  if (luaL_loadbuffer(L, text.data(), text.size(), ("@" + name).c_str()) != 0) return lua_error(L);
  lua_call(L, 0, 0);
  return 0;
}

// One item of a story step: its kind and its image, clip or label.
struct TItem {
  std::string type;
  std::string img;
};
struct TStep {
  std::string level;
  int number = 0;
  std::vector<TItem> items;
};

// The steps of every "dia_" level of the flow; empty with a message when
// the flow does not run.
std::vector<TStep> StorySteps(std::string* error) {
  lua_State* L = lua_open();
  luaL_openstdlibs(L);
  lua_register(L, "ReadFile", ReadDataFile);
  // Each item as a line "level|step|type|img".
  const char* const kWalk =
      "ReadFile('scripts/flow.lua')\n"
      "gItems = {}\n"
      "for _, entry in ipairs(gFlow) do\n"
      "  if string.sub(entry.name, 1, 4) == 'dia_' and entry.table and entry.table.sequence then\n"
      "    for s, step in ipairs(entry.table.sequence) do\n"
      "      for _, item in ipairs(step) do\n"
      "        table.insert(gItems, entry.name .. '|' .. s .. '|' .. (item.type or '') .. '|' .. (item.img or ''))\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n";
  std::vector<TStep> steps;
  if (luaL_loadbuffer(L, kWalk, std::strlen(kWalk), "walk") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
    *error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    lua_close(L);
    return steps;
  }
  lua_pushstring(L, "gItems");
  lua_gettable(L, LUA_GLOBALSINDEX);
  for (int i = 1;; ++i) {
    lua_rawgeti(L, -1, i);
    if (!lua_isstring(L, -1)) break;
    const std::string line = lua_tostring(L, -1);
    lua_pop(L, 1);
    const size_t a = line.find('|'), b = line.find('|', a + 1), c = line.find('|', b + 1);
    TStep step;
    step.level = line.substr(0, a);
    step.number = std::stoi(line.substr(a + 1, b - a - 1));
    if (steps.empty() || steps.back().level != step.level || steps.back().number != step.number)
      steps.push_back(step);
    steps.back().items.push_back({line.substr(b + 1, c - b - 1), line.substr(c + 1)});
  }
  lua_close(L);
  return steps;
}

// Characters of a text without its mark-up, each UTF-8 sequence one.
int ReadCharacters(const std::string& text) {
  int count = 0;
  bool inTag = false;
  for (unsigned char c : text) {
    if (c == '<') inTag = true;
    if (!inTag && (c & 0xC0) != 0x80) ++count;
    if (c == '>') inTag = false;
  }
  return count;
}

// Seconds of a clip of the data; -1 when there is none, as the view counts.
float ClipSeconds(const std::string& name) {
  const std::string bytes = testsupport::ReadFile(DataAsset(name + ".ogg"));
  TOggDataSource clip;
  if (bytes.empty() || !clip.InitFromMemory(bytes.data(), bytes.size())) return -1;
  return float(clip.GetSeconds());
}

TEST(StoryStepsTest, EveryStepOfEveryStoryStaysUpForItsReadingTime) {
  TFile::mResourceMap["strings.xml"] = DataAsset("strings.xml").c_str();
  TStringTable strings;
  ASSERT_TRUE(strings.LoadStringTable("strings.xml"));
  TFile::mResourceMap.clear();
  std::string error;
  const std::vector<TStep> steps = StorySteps(&error);
  ASSERT_EQ(error, "");
  ASSERT_GE(steps.size(), 10u) << "the walk found too few story steps";
  int texts = 0;
  for (const TStep& step : steps) {
    int characters = 0;
    float longest = -1;
    std::string shown;
    for (const TItem& item : step.items) {
      if (item.type == "text") {
        // A label the table does not know is shown as it stands.
        const str text = strings.GetString(item.img.c_str());
        shown += text == "#####" ? item.img : std::string(text.c_str());
        characters += ReadCharacters(text == "#####" ? item.img : std::string(text.c_str()));
      } else if (item.type == "voice") {
        longest = std::max(longest, ClipSeconds(item.img));
      }
    }
    if (characters == 0) continue;
    ++texts;
    const int reading = kReadingMs + kReadingMsPerCharacter * characters;
    EXPECT_GE(storystep::Countdown(longest), reading)
        << step.level << " step " << step.number << " (\"" << shown << "\"): up " << storystep::Countdown(longest)
        << " ms";
  }
  EXPECT_EQ(texts, int(steps.size())) << "every sample step says something";
}

}  // namespace
