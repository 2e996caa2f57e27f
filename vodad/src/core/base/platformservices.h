#pragma once
// What the engine's floors below the platform facade ask of the running
// platform layer: the frame and the display for the renderer and its back
// end, the glyph rasteriser for text, and the string table, task list,
// browser and clipboard for the windows. The facade (core/platform) makes its
// platform layer the current services while it exists; code that finds none
// runs without a platform (tools, tests).
#include <cstdint>

#include "core/base/str.h"

class TStringTable;
class TTaskList;
class TVxMiniVecDraw;

class TPlatformServices {
 public:
  virtual ~TPlatformServices() = default;

  // The services of the live facade's platform layer, or null.
  static TPlatformServices* Current();
  static void SetCurrent(TPlatformServices* services);

  // Frame and display.
  // Makes the drawing context current and starts the display handler's frame.
  virtual bool BeginDraw(bool copyFront) = 0;
  virtual void EndDraw(bool flag) = 0;
  virtual void SwapBuffers() = 0;
  virtual void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const = 0;
  virtual bool IsFullscreen() const = 0;
  virtual bool IsForeground() const = 0;
  virtual bool GetDisplayReady() const { return true; }
  // The shortest time between two presented frames in microseconds: the
  // display's refresh period; 0 sets no limit.
  virtual uint32_t GetFramePeriodUs() const { return 0; }
  // Bits per pixel of the chosen pixel format.
  virtual int GetPixelDepth() const = 0;
  virtual bool GetViewPortScale(float* scale) const = 0;

  // Cursor.
  virtual bool IsCursorShown() const = 0;
  virtual bool IsMouseInContent() const = 0;
  virtual int GetCursorMode() const = 0;

  // The glyph rasteriser, made by the first display set-up; null before.
  virtual TVxMiniVecDraw* GetGlyphRasteriser() const = 0;

  // Owned subsystems and the platform's task list.
  virtual TStringTable* GetStringTable() const = 0;
  virtual TTaskList* GetTaskList() = 0;

  // The resource scan's call: the platform's own memory files.
  virtual void RegisterFiles() = 0;
  // Makes the next event fetch return the quit event.
  virtual void Exit() = 0;
  // Only http: and https: addresses are opened.
  virtual void OpenBrowser(const char* url) = 0;
  // There is no clipboard unless a platform offers one.
  virtual bool StringToClipboard(str text) { return false; }
  virtual str StringFromClipboard() { return str(); }
};
