#pragma once
// Machine identity: a 64-bit fingerprint of the primary network interface's
// hardware address, the 16-character computer id derived from it (stored as
// configuration "computerid"), and GUIDs of fingerprint, time and a random
// number.
#include <cstdint>

#include "core/base/str.h"

namespace vodad {

// Fingerprint of a machine whose hardware address cannot be read: the
// broadcast address, which no interface has, then the two zero bytes.
constexpr long long kFailureFingerprint = 0x0000FFFFFFFFFFFFLL;

// The six address bytes in network order, then two zero bytes, read as a
// little-endian 64-bit number (byte 0 lowest).
long long FingerprintFromHardwareAddress(const uint8_t address[6]);

// The fixed mixing rule from the eight fingerprint bytes to the computer id.
// Developer mode compares against the result: never change it.
str ComputerIdFromFingerprint(long long fingerprint);

// Supplied by the platform layer: the hardware address of the first
// non-loopback interface that has one; false when there is none.
bool ReadPrimaryHardwareAddress(uint8_t address[6]);

}  // namespace vodad

// Supplied by the platform layer. Fills the fingerprint (the failure value
// when no address can be read, with a line on stdout); always true.
bool GetHardwareFingerprint(long long& out);

// The computer id of this machine (read once per process).
str vxGetComputerId();
// Fingerprint low word, high word, seconds since 1970, next std::rand().
void vxGenerateGUID(long out[4]);
// The GUID's four words as "%08x%08x%08x%08x".
str vxGenerateGUIDStr();
