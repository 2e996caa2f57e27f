#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). Decoding
// never fails: characters outside the alphabet, bytes from 0x80 up included,
// count as six one bits.

extern const unsigned BASE64_INPUT;          // bytes per group when encoding
extern const unsigned BASE64_OUTPUT;         // characters per group when encoding
extern const unsigned BASE64_DECODE_INPUT;   // characters per group when decoding
extern const unsigned BASE64_DECODE_OUTPUT;  // bytes per group when decoding
extern const char BASE64_TABLE[66];          // the alphabet, then "=" at index 64
extern const unsigned char BASE64_DECODE_TABLE[128];  // value per character; "=" 64, others 255

unsigned long Base64EncodeGetLength(unsigned long n);
// Writes Base64EncodeGetLength(n) characters, no terminator; returns their count.
unsigned long Base64Encode(void* dst, const void* src, unsigned long n);
unsigned long Base64DecodeGetLength(unsigned long n);
// Writes Base64DecodeGetLength(n) bytes; returns how many of them are meaningful.
unsigned long Base64Decode(void* dst, const void* src, unsigned long n);
