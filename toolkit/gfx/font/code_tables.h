// The conversion tables between the charsets and UCS-2, generated at build
// time (tools/gen_charset_tables.py), and their look-ups.
#pragma once
#include <cstdint>

// Entries first_index .. first_index + count - 1 of a decoding table: either
// the consecutive codes from first_code (literal -1) or the codes stored
// from literals[literal] on, where 0 marks an empty entry.
struct CodeSegment {
  uint16_t first_index;
  uint16_t count;
  uint16_t first_code;
  int32_t literal;
};

// Glyph index -> UCS-2 code; entries outside every segment are empty.
struct DecodeTable {
  const CodeSegment* segments;  // sorted by first_index
  uint32_t segment_count;
  const uint16_t* literals;
  uint32_t size;  // indexes at or above it are empty
};

// The consecutive codes first_code .. last_code, whose byte pairs (lead << 8 |
// trail) stand from pairs[first_pair] on.
struct EncodeRange {
  uint16_t first_code;
  uint16_t last_code;
  uint32_t first_pair;
};

struct EncodeTable {
  const EncodeRange* ranges;  // sorted by code
  uint32_t range_count;
  const uint16_t* pairs;
};

struct ByteChange {
  uint8_t byte;
  uint16_t code;
};

// GB 2312, KS X 1001 and JIS X 0208 in 94 x 94 order; Big5 and Shift_JIS in
// their glyph orders; GBK and GB 18030 indexed lead * 192 + trail - 0x6100,
// GB 18030's four-byte codes up to U+FFFF following from 24192.
extern const DecodeTable Gb2312Decode, EucKrDecode, JisX0208Decode, Big5Decode, ShiftJisDecode, GbkDecode,
    Gb18030Decode;
extern const EncodeTable Gb2312Encode, EucKrEncode, Big5Encode, ShiftJisEncode;

// Codes of bytes 0xA1..0xFF; a position the standard leaves free holds the byte.
extern const uint16_t Iso8859_2Upper[95], Iso8859_3Upper[95], Iso8859_4Upper[95], Iso8859_10Upper[95],
    Iso8859_11Upper[95], Iso8859_13Upper[95], Iso8859_14Upper[95];
// Codes of bytes 0xA1..0xBD in the Greek part's 1987 edition.
extern const uint16_t Iso8859_7Upper[29];
// The bytes whose codes differ from ISO8859-1, in byte order.
extern const ByteChange Iso8859_9Changes[6], Iso8859_15Changes[8], Iso8859_16Changes[40];

// The code of the index; 0 for an empty entry or an index outside the table.
uint16_t DecodeCode(const DecodeTable& table, int index);
// The byte pair of the code (lead << 8 | trail); 0 when the table has none.
uint16_t EncodePair(const EncodeTable& table, uint16_t code);
