// Linux hardware address: the link-layer address of the first non-loopback
// interface that getifaddrs lists with one.
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/machineid.h"

namespace vodad {
namespace {

constexpr unsigned kNoInterface = 5;

bool IsUsableAddress(const ifaddrs* entry) {
  // getifaddrs may list an entry with no address, so the null test must precede the family test,
  // which in turn justifies the cast below.
  if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
    return false;
  if (entry->ifa_flags & IFF_LOOPBACK)
    return false;
  const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
  // Callers copy exactly six bytes, so other address lengths are refused.
  if (link->sll_halen != 6)
    return false;
  return std::any_of(link->sll_addr, link->sll_addr + 6, [](unsigned char b) { return b != 0; });
}

}  // namespace

// Fills address only when it returns true; the list is freed whether or not a match was found.
bool ReadPrimaryHardwareAddress(uint8_t address[6]) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0)
    return false;
  bool found = false;
  for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    if (IsUsableAddress(entry)) {
      std::memcpy(address, reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr)->sll_addr, 6);
      found = true;
    }
  }
  freeifaddrs(list);
  return found;
}

}  // namespace vodad

// Returns true even without an address; the failure shows only in out, which then holds
// kFailureFingerprint, and in the printed code 0x00000005.
bool GetHardwareFingerprint(long long& out) {
  uint8_t address[6];
  if (vodad::ReadPrimaryHardwareAddress(address)) {
    out = vodad::FingerprintFromHardwareAddress(address);
  } else {
    std::printf("GetMACAddress returned 0x%08x\n", vodad::kNoInterface);
    out = vodad::kFailureFingerprint;
  }
  return true;
}
