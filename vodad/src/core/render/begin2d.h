#pragma once
// The guard with which drawing code brackets its 2D drawing: it opens the
// renderer's 2D block and closes it exactly once, whether the code calls
// Done, returns, or is left by an exception. A guard whose block was refused
// (outside a frame, or inside an open block) closes nothing, so a nested
// guard cannot close its caller's block.
class TBegin2d {
 public:
  TBegin2d();
  ~TBegin2d();
  TBegin2d(const TBegin2d&) = delete;
  TBegin2d& operator=(const TBegin2d&) = delete;

  void Done();
  bool IsActive() const { return mActive; }

 private:
  bool mActive;
};
