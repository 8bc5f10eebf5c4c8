// Prints the built-in accounts' credential for the resource tree, with the
// interactive limits a person's own password gets. The salt is drawn from a
// fixed text, so the generated tree is the same from build to build; the
// credential is checked as the program will check it before it is printed.
#include <sodium.h>

#include <cstdio>
#include <cstring>

#include "core/device/credentials.h"

namespace {

constexpr char kSaltSource[] = "LumGUI built-in accounts";
constexpr size_t kSaltBytes = 16, kHashBytes = 32;  // as the library's own credential texts have

bool make(char* out, size_t size) {
  unsigned char salt[kSaltBytes], hash[kHashBytes];
  static_assert(kSaltBytes == crypto_pwhash_SALTBYTES);
  crypto_generichash(salt, sizeof salt, reinterpret_cast<const unsigned char*>(kSaltSource), sizeof kSaltSource - 1,
                     nullptr, 0);
  const unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const size_t memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (crypto_pwhash(hash, sizeof hash, BUILTIN_ACCOUNT_PASSWORD, std::strlen(BUILTIN_ACCOUNT_PASSWORD), salt, ops,
                    memory, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return false;
  char salt_text[64], hash_text[64];
  sodium_bin2base64(salt_text, sizeof salt_text, salt, sizeof salt, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  sodium_bin2base64(hash_text, sizeof hash_text, hash, sizeof hash, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  const int length =
      std::snprintf(out, size, "$argon2id$v=19$m=%zu,t=%llu,p=1$%s$%s", memory / 1024, ops, salt_text, hash_text);
  return length > 0 && size_t(length) < size &&
         crypto_pwhash_str_verify(out, BUILTIN_ACCOUNT_PASSWORD, std::strlen(BUILTIN_ACCOUNT_PASSWORD)) == 0 &&
         crypto_pwhash_str_needs_rehash(out, ops, memory) == 0;
}

}  // namespace

int main() {
  char credential[USER_CREDENTIAL_SIZE] = {};
  if (sodium_init() < 0 || !make(credential, sizeof credential)) {
    std::fputs("credential: the built-in credential could not be made\n", stderr);
    return 1;
  }
  std::printf("%s\n", credential);
  return 0;
}
