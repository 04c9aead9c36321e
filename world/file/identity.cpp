/*
 * Folds bytes one at a time into a 64-bit FNV-1a value, so a world hashed in pieces or whole gets
 * one identity, printed as sixteen hex digits.
 */
#include "world/file/Identity.h"

#include <cstdio>

void TIdentityHash::Add(const unsigned char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) Value = (Value ^ bytes[i]) * 1099511628211ull;
}

uint64_t IdentityOf(const std::string& bytes, uint64_t seed) {
  TIdentityHash hash{seed};
  hash.Add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return hash.Value;
}

std::string IdentityText(uint64_t identity) {
  char text[17];
  snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(identity));
  return text;
}
