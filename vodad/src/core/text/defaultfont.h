#pragma once
// The built-in vector font: a complete ".mvec" image compiled into the
// program (generated at build time), used when no font file can be read.
extern const unsigned char kDefaultFont[];
extern const unsigned long kDefaultFontSize;
