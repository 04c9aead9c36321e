// The identity of a run of bytes: FNV-1a (64 bits), so that the same bytes
// are the same world whatever their file's name or time. The game, the data
// generator and the bench all hash by it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// FNV's offset basis: the seed of every world identity.
const uint64_t IdentitySeed = 14695981039346656037ull;

struct TIdentityHash {
  uint64_t Value = IdentitySeed;
  void Add(const unsigned char* bytes, size_t n);
};
uint64_t IdentityOf(const std::string& bytes, uint64_t seed = IdentitySeed);
// An identity as 16 hexadecimal digits, as logs and files hold it.
std::string IdentityText(uint64_t identity);
