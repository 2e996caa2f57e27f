#pragma once
// The settings file: every element inside <settings> sets the configuration
// key of its tag name to its text.
#include "core/base/str.h"

constexpr char const* kSettingsFile = "::assets/settings.xml";

// A missing file or a file without a "settings" element changes nothing.
void ApplySettingsXml(char const* name = kSettingsFile);
