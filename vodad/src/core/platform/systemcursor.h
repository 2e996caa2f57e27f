#pragma once
// The built-in arrow cursor image, registered as the memory file
// "__systemcursor__.png" when the data brings none of its own.
extern const unsigned char gCursor[];
extern const unsigned gCursorSize;
