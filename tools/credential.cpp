// Prints the built-in accounts' credential for the resource tree: the one
// given on standard input while it is still the shipped password's, made
// with the interactive limits, else a new one. Keeping a good one keeps the
// generated tree unchanged from build to build.
#include <cstdio>
#include <cstring>

#include "core/credentials.h"

int main() {
  char given[USER_CREDENTIAL_SIZE + 1] = {};
  const size_t length = std::fread(given, 1, USER_CREDENTIAL_SIZE, stdin);
  given[std::strcspn(given, "\n")] = '\0';
  if (length > 0 && credential_is_current(given) && credential_matches(given, BUILTIN_ACCOUNT_PASSWORD)) {
    std::printf("%s\n", given);
    return 0;
  }
  char made[USER_CREDENTIAL_SIZE];
  if (make_credential(BUILTIN_ACCOUNT_PASSWORD, made) != 0) {
    std::fputs("credential: the credential could not be made\n", stderr);
    return 1;
  }
  std::printf("%s\n", made);
  return 0;
}
