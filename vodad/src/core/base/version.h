#pragma once
// The application's version text, as the platform reports it (GetVersion).
namespace vodad {
const char* ApplicationVersion();
}
