// The toolkit's one read of the system configuration into a fixed buffer.
// Every module reads its settings through here, so that each one sees when a
// value did not fit and decides whether a cut value is still of use.
#pragma once
#include <cstddef>

namespace etc {

enum class ValueRead {
  kFound,      // the whole value is in the buffer
  kNotFound,   // no such section or key, or no configuration to read
  kTruncated,  // the buffer holds the value's first size - 1 bytes only
};

// [section] key of the system configuration (hSysEtc while it is loaded, else
// the file ETCFILEPATH) into buffer, which holds size bytes. The buffer is
// always terminated, and empty when the key is not found; size 0 finds nothing.
ValueRead read_config_value(const char* section, const char* key, char* buffer, size_t size);
// The same from the auxiliary output's configuration: hAuxSysEtc while it is
// loaded, else the file AUXSETCFILEPATH.
ValueRead read_aux_config_value(const char* section, const char* key, char* buffer, size_t size);

// A base-0 number of 32 bits whose text fits the integer readers' buffer
// (kIntValueBytes characters). False, with *value untouched, for a missing
// key, a longer text or a number out of range: a cut number is another number.
bool read_config_int(const char* section, const char* key, int* value);

}  // namespace etc
