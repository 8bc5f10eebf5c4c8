/*
 * Hashes passwords into self-describing text with libsodium and checks typed passwords against it.
 * Both paths initialise the library first, and one atomic flag picks the work limits for new
 * hashes. Checking needs no limits, because the text carries its own.
 */
#include "core/credentials.h"

#include <sodium.h>

#include <atomic>
#include <cstring>

// crypto_pwhash_str writes this many bytes into the caller's buffer, so the header's 128 has to
// agree.
static_assert(USER_CREDENTIAL_SIZE == crypto_pwhash_STRBYTES);

namespace {

std::atomic<bool> g_minimum_limits{false};

bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

TypedSecret::~TypedSecret() { sodium_memzero(text, sizeof text); }

void use_minimum_credential_limits(bool minimum) { g_minimum_limits = minimum; }

int make_credential(const char* password, char* out) {
  if (!out) return -1;
  std::memset(out, 0, USER_CREDENTIAL_SIZE);
  if (!password || !sodium_ready()) return -1;
  const bool minimum = g_minimum_limits;
  const unsigned long long ops = minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t memory = minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (crypto_pwhash_str(out, password, std::strlen(password), ops, memory) != 0) {
    std::memset(out, 0, USER_CREDENTIAL_SIZE);
    return -1;
  }
  return 0;
}

bool credential_matches(const char* credential, const char* password) {
  if (!credential || !password || !sodium_ready()) return false;
  // The verifier reads up to a terminator, so one must lie within the field. An empty text is what
  // a failed make_credential leaves.
  if (memchr(credential, '\0', USER_CREDENTIAL_SIZE) == nullptr || credential[0] == '\0') return false;
  return crypto_pwhash_str_verify(credential, password, std::strlen(password)) == 0;
}
