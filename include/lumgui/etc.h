// Etc configuration files: sections of key=value lines.
//
// Result codes of every int-returning call:
//   0 success
//  -1 the file cannot be opened, or a null object, buffer or name was passed
//  -2 section not found          -3 key not found
//  -4 the temporary file cannot be created
//  -5 a read or write failed, or the file cannot be created or rewritten
//  -6 the value does not fit a 32-bit signed integer
//  -7 null object or section      -8 the object or section is read-only
//
// None of these calls locks: callers sharing an object or a file between
// threads serialise their use themselves.
#pragma once
#include <cstdint>
#include <cstdio>

// Names and values come from the fixed-string heap, the arrays from the
// general heap; the object owns all of them.
struct EtcSection {
  int key_capacity;  // 0 or less: read-only
  int key_count;
  char* name;  // null: a free slot left by RemoveSectionInEtc
  char** keys;
  char** values;
};

struct EtcObject {
  int section_capacity;  // 0 or less: read-only
  int section_count;     // slots in use, free ones included, in file order
  EtcSection* sections;
};

// What FindSectionInEtc gives, in place of a section, when asked to create
// one in a read-only object. The *Sec calls answer -8 for it.
#define ETC_READONLY_SECTION (reinterpret_cast<EtcSection*>(static_cast<intptr_t>(-8)))

// ---- File API: reads or rewrites one key in a file.

// A null section searches the lines before the first header. value holds len
// bytes and receives at most len - 1 bytes of the value and a terminator; a
// longer value is cut and still answers 0. With len > 0 the buffer holds a
// string after every answer, an empty one after a failure.
int GetValueFromEtcFile(const char* path, const char* section, const char* key, char* value, int len);
// Converts with base 0 (decimal, 0x hex, leading-0 octal); out of range
// stores the nearest limit and answers -6; read errors store nothing.
int GetIntValueFromEtcFile(const char* path, const char* section, const char* key, int* value);
// Sets one key, rewriting the file through a temporary file beside it that
// replaces the target only once complete: a failure leaves the old file.
int SetValueToEtcFile(const char* path, const char* section, const char* key, const char* value);
// Removes a section with all its lines: 0, -2, -4 or -5. Same replacement.
int RemoveSectionInEtcFile(const char* path, const char* section);
// Number of key lines of a section of an open file; closes the file always.
int CountSectionKeys(FILE* fp, const char* section);

// ---- In-memory API.

// Null path: an empty writable object. Null when the file cannot be opened
// or read, or memory runs out. A line longer than 1023 bytes continues as a
// further line, here as in the file readers.
EtcObject* LoadEtcFile(const char* path);
int UnloadEtcFile(EtcObject* etc);
// len > 0 reads (as GetValueFromEtcFile); len <= 0 stores value under the
// key, creating the section when missing.
int GetValueFromEtc(EtcObject* etc, const char* section, const char* key, char* value, int len);
int GetIntValueFromEtc(EtcObject* etc, const char* section, const char* key, int* value);
// The first section of that name; null when missing and !create. With create,
// a new empty section (the last free slot first), ETC_READONLY_SECTION on a
// read-only object, null when memory runs out. Growth moves the sections, so
// a section pointer stays valid only until the next section is created.
EtcSection* FindSectionInEtc(EtcObject* etc, const char* section, int create);
int GetValueFromEtcSec(EtcSection* sec, const char* key, char* value, int len);
int GetIntValueFromEtcSec(EtcSection* sec, const char* key, int* value);
int SetValueToEtcSec(EtcSection* sec, const char* key, const char* value);
// Frees the section and leaves its slot free; the count does not change.
int RemoveSectionInEtc(EtcObject* etc, const char* section);
// Writes sections as "[name]", "key=value" lines and one empty line each.
int SaveEtcToFile(EtcObject* etc, const char* path);

// ---- The system configuration.

constexpr int ETC_MAXPATH = 256;
// Set by BuildEtcFilePaths; empty until then.
extern char ETCFILEPATH[ETC_MAXPATH];
extern char AUXSETCFILEPATH[ETC_MAXPATH];
// Loaded during start-up only; hAuxSysEtc is never loaded.
extern EtcObject* hSysEtc;
extern EtcObject* hAuxSysEtc;

// 1 when "../guiRes/tarsaRes/conf/1024x768.cfg" has [system] gal_engine and
// the paths are set; 0 otherwise, with nothing set.
int BuildEtcFilePaths();
// 1 when hSysEtc is loaded. A second call replaces the loaded object.
int LoadSystemEtc();
void UnloadSystemEtc();
// Keys of a section of hSysEtc; -1 when not loaded, -2 when missing.
int GetEtcSectionKeyCount(const char* section);

// The configuration read every toolkit module uses: hSysEtc while it is
// loaded, else the file ETCFILEPATH. len must be above 0 (-1 otherwise).
int GetValueFromSysConfig(const char* section, const char* key, char* value, int len);
int GetIntValueFromSysConfig(const char* section, const char* key, int* value);

// ---- String and file utilities.

// Trims isspace() characters at both ends in place; null gives null.
char* strtrimall(char* s);
// First of the first n bytes equal to c, or null.
const char* strnchr(const char* s, int n, int c);
inline char* strnchr(char* s, int n, int c) { return const_cast<char*>(strnchr(static_cast<const char*>(s), n, c)); }
// Index of the first of the first n bytes equal to c, with the length of the
// run of c from there in *run; n and 0 when there is none.
int substrlen(const char* s, int n, int c, int* run);
// Rings the terminal bell; the result of flushing standard output.
int Ping();
// Just past the last non-overlapping occurrence of pattern; s itself when it
// does not occur (or pattern is empty); null for null.
const char* SkipPastLastMatch(const char* s, const char* pattern);
// Reads at most length bytes in pieces of 1024 until a piece comes back
// short; the number of whole elements of size bytes read.
size_t ReadFileInChunks(FILE* fp, void* buffer, size_t size, size_t length);
