/*
 * Copies the device's raw network settings into named fields after refreshing the output's
 * session.
 */
#include "network/network_record.h"

#include <cstring>

#include "core/device/outputs.h"

network_fields read_network_fields(int output) {
  get_output_session(output);
  network_config raw{};
  get_network_config(&raw);
  network_fields fields;
  std::memcpy(&fields, raw.bytes, sizeof fields);
  return fields;
}
