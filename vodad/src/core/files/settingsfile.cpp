/*
 * Copies the children of an XML file's "settings" element into TConfig, tag as key and content as
 * value; without that element the configuration stays unchanged.
 */
#include "core/files/settingsfile.h"

#include "core/base/config.h"
#include "core/files/xml.h"

void ApplySettingsXml(char const* name) {
  TXmlNode root;
  root.ParseFile(name);
  TXmlNode* settings = root.GetChild("settings");
  if (!settings) return;
  settings->ResetChildren();
  str tag;
  TXmlNode* child = nullptr;
  while (settings->GetNextChild(&tag, &child)) {
    // Comments and processing instructions are read as children too.
    if (tag[0] == '!' || tag[0] == '?') continue;
    TConfig::SetConfig(tag, child->GetContent());
  }
}
