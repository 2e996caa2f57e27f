#pragma once
// The paragraph of the story-writing game, typed on a typewriter: a text
// sprite that types its paragraph (a string id) one character a step, a
// step every 48 ms of real time (TPlatform::Timer, so that it types on
// under a paused game clock) after a first pause of 1000 ms, with one of
// three typing sounds each. An '@' marks a blank: blank k waits until its
// filler k (a WriteFiller) is supplied through PushFiller, and the filler's
// word is then spliced in and typed on. Blanks beyond the capacity (the
// number of answers) are typed as '@'. The story is done once its whole
// text is typed. For the editor and the skip it also shows the paragraph at
// once with given texts in the blanks (PushText, GenerateFromOutputText),
// which may carry text mark-up.
//
// Text is stepped by UTF-8 code point; each story keeps its own time stamp,
// refreshed by Reset, ClearWrongFillers and PushFiller, so that neither
// another story nor the time spent waiting at a blank shortens a pause.
// The log shows "WriteStory: typing after N ms" at the first character
// after a restart and "WriteStory: waits at blank K". Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/text/textsprite.h"

class TTexture;
class WriteFiller;

class WriteStory : public TTextSprite {
 public:
  static constexpr int kStartDelayMs = 1000;
  static constexpr int kTypeDelayMs = 48;
  static constexpr unsigned kLineHeight = 18;
  static constexpr char kBlank = '@';
  static constexpr const char* kFont = "fonts/typewriter.mvec";
  static constexpr const char* kMissingText = "AAAAA";
  static constexpr const char* kTypeSounds[3] = {"audio/sound/typewriter_type1.ogg",
                                                 "audio/sound/typewriter_type2.ogg",
                                                 "audio/sound/typewriter_type3.ogg"};

  static int ClassId();
  str GetTypeName() const override { return "WriteStory"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TTextSprite::IsKindOf(classId); }

  explicit WriteStory(int layer);
  ~WriteStory() override;
  // The text box is width x height from the top-left at the position.
  static std::shared_ptr<WriteStory> Create(int layer, std::shared_ptr<TTexture> background, unsigned width,
                                            unsigned height, str paragraphId, unsigned capacity);

  void SetPosition(int x, int y);
  void UpdateSprite();

  // One frame: the count-down, then one character once it has run out.
  void Evolve();
  bool IsDone() const { return mDone; }
  bool IsWaiting() const { return mWaiting; }
  // The word for the blank the story waits at; false (nothing changed)
  // unless it waits, a blank is free and the capacity is not reached.
  bool PushFiller(std::shared_ptr<WriteFiller> filler);
  // The first blank whose filler is missing or has no word; -1 for none.
  int GetFreeFillerIndex() const;
  int GetNumFilled() const;
  // Splices the text in at the cursor, in place of the '@' just passed.
  void AppendInput(const str& text);
  // Types or handles the character at the cursor; always true.
  bool UpdateText(bool sound);
  // Types at once, silently, up to the next blank without a filler or the
  // end of the text, and types on from there without the first pause.
  void FastForward();
  // False when the pushed texts fill the capacity.
  bool PushText(const str& text);
  // The paragraph with the pushed texts in its blanks in order, "AAAAA"
  // where they have run out, shown at once.
  void GenerateFromOutputText();
  // With one answer per blank: the fillers of the right words stay, the
  // others go, and typing starts again (nothing otherwise).
  void ClearWrongFillers(const str* answers, int count);
  void ClearAllFillers();
  // An empty page, no fillers, typing from the start after the first pause.
  void Reset();

  const str& GetParagraphId() const { return mParagraphId; }
  const str& GetParagraph() const { return mParagraph; }
  const str& GetInput() const { return mInput; }
  const str& GetOutput() const { return mOutput; }
  int GetCapacity() const { return mCapacity; }
  int GetCursor() const { return mCursor; }
  int GetDelay() const { return mDelay; }
  int GetNextBlank() const { return mNextBlank; }
  int GetNumPushed() const { return mNumPushed; }
  const std::shared_ptr<WriteFiller>& GetFiller(int index) const { return mFillers[size_t(index)]; }

 private:
  // UpdateText and the step past what it handled.
  void TypeOne(bool sound);
  void AdvanceCursor();
  void Restart();
  void Show(const str& text);
  static const str& WordOf(const std::shared_ptr<WriteFiller>& filler);

  std::shared_ptr<TSprite> mBackdrop;
  str mParagraphId;
  int mCapacity = 0;
  std::vector<std::shared_ptr<WriteFiller>> mFillers;
  str mInput;
  str mOutput;
  int mCursor = 0;
  int mDelay = 0;
  bool mWaiting = false;
  bool mDone = false;
  int mNextBlank = 0;
  int mNumPushed = 0;
  std::vector<str> mPushed;
  str mParagraph;
  // The real time of the last count-down step.
  uint32_t mStamp = 0;
  uint32_t mRestartTime = 0;
  // A splice left the cursor on the word's first character: the step after
  // it stays there.
  bool mHoldCursor = false;
  bool mTypedSinceRestart = false;
};
