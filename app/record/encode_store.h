// The simulated device's encoding and snapshot settings of each channel:
// out of the box every one is a value the device's own lists offer, and what
// a page stores is what it reads back for the rest of the run. GUI thread.
#pragma once
#include "record/encode_page.h"

// The main-stream parameters and record options of a channel 1..18; a
// record of zeros for any other.
encode_record fetch_encode_record(int channel);
void store_encode_record(int channel, const encode_record& record);
compression_params fetch_sub_stream(int channel);
void store_sub_stream(int channel, const compression_params& params);
snapshot_record fetch_snapshot_record(int channel);
void store_snapshot_record(int channel, const snapshot_record& record);
// Back to the factory values, taken afresh from the capabilities.
void reset_encode_store();
