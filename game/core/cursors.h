#pragma once
// The game's two cursor pictures, set at start-up and again after every
// screen transition.
class TPlatform;

void SetGameCursors(TPlatform* platform);
