// Account passwords are kept as salted Argon2id credentials, never as
// typed. Typed passwords live in buffers that wipe themselves. Any thread.
#pragma once
#include <cstddef>

// Room for a credential text with its terminator.
constexpr int USER_CREDENTIAL_SIZE = 128;
// The most characters a password field takes.
constexpr int TYPED_PASSWORD_LIMIT = 16;

// A typed password or name: limit + 1 zeroed bytes, wiped when it goes.
struct TypedSecret {
  char text[TYPED_PASSWORD_LIMIT + 1] = {};
  TypedSecret() = default;
  TypedSecret(const TypedSecret&) = delete;
  TypedSecret& operator=(const TypedSecret&) = delete;
  ~TypedSecret();
  bool empty() const { return text[0] == '\0'; }
};

// A new credential of password (salted, so two of one password differ) into
// out[USER_CREDENTIAL_SIZE]: 0, or -1 when it could not be made (out then
// holds an empty text, which no password matches).
int make_credential(const char* password, char* out);
// Whether password is the one the credential was made from.
bool credential_matches(const char* credential, const char* password);
// The program uses the interactive work limits; tests the minimum ones.
void use_minimum_credential_limits(bool minimum);
bool minimum_credential_limits();
// Whether the text is a credential made with the limits in use now; reads
// only the text, so it costs no hashing.
bool credential_is_current(const char* credential);

// The built-in accounts' password as the device ships.
constexpr char BUILTIN_ACCOUNT_PASSWORD[] = "70914";
