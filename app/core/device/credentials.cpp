/*
 * Makes, checks and dates password credentials with libsodium. limits_in_use turns one atomic flag
 * into a pair of work limits, used both to hash and to judge whether a credential is current.
 * Changing the flag therefore makes earlier credentials outdated, yet they still match their
 * passwords, since each text carries its own limits.
 */
#include "core/device/credentials.h"

#include <sodium.h>

#include <atomic>
#include <cstring>

static_assert(USER_CREDENTIAL_SIZE == crypto_pwhash_STRBYTES);

namespace {

std::atomic<bool> g_minimum_limits{false};

bool sodium_ready() {
  // The local static runs sodium_init once, even when several threads arrive together.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

struct WorkLimits {
  unsigned long long ops;
  size_t memory;
};

WorkLimits limits_in_use() {
  if (g_minimum_limits) return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

}  // namespace

TypedSecret::~TypedSecret() { sodium_memzero(text, sizeof text); }

void use_minimum_credential_limits(bool minimum) { g_minimum_limits = minimum; }
bool minimum_credential_limits() { return g_minimum_limits; }

bool credential_is_current(const char* credential) {
  if (!credential || !sodium_ready() || !memchr(credential, '\0', USER_CREDENTIAL_SIZE)) return false;
  const WorkLimits limits = limits_in_use();
  // The library answers 0 for equal limits, 1 for different ones and -1 for text it cannot parse,
  // so only 0 counts as current.
  return crypto_pwhash_str_needs_rehash(credential, limits.ops, limits.memory) == 0;
}

int make_credential(const char* password, char* out) {
  if (!out) return -1;
  std::memset(out, 0, USER_CREDENTIAL_SIZE);
  if (!password || !sodium_ready()) return -1;
  const WorkLimits limits = limits_in_use();
  if (crypto_pwhash_str(out, password, std::strlen(password), limits.ops, limits.memory) != 0) {
    // Leaves the empty text that credential_matches refuses, whatever the failed call wrote.
    std::memset(out, 0, USER_CREDENTIAL_SIZE);
    return -1;
  }
  return 0;
}

bool credential_matches(const char* credential, const char* password) {
  if (!credential || !password || !sodium_ready()) return false;
  if (memchr(credential, '\0', USER_CREDENTIAL_SIZE) == nullptr || credential[0] == '\0') return false;
  return crypto_pwhash_str_verify(credential, password, std::strlen(password)) == 0;
}
