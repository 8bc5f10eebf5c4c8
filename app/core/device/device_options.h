// The capability questions of the system pages, read from device_caps.
#pragma once
#include "core/device/device.h"

inline int rs232_port_count() { return device_caps.field_692; }
inline bool has_systemmenu_option(uint32_t bit) { return (device_caps.key_flags & bit) != 0; }
inline int cvbs_output_count() { return device_caps.output_option; }
inline bool has_hdmi_output() { return device_caps.hdmi_output != 0; }
inline bool has_vga_output() { return device_caps.vga_output != 0; }
// Display options: 0x1 one resolution list, 0x2 no video-standard reaction,
// 0x4 output switches.
inline bool has_display_option(uint32_t bit) { return (device_caps.display_flags & bit) != 0; }
inline bool has_separate_vga_hdmi() { return (device_caps.storage_flags & 0x4) != 0; }
inline bool supports_mouse_speed() { return (device_caps.display_option_bits & 0x1) != 0; }
inline bool supports_menu_transparency() { return (device_caps.live_features & 0x40) != 0; }
inline bool has_event_hint_option() { return (device_caps.event_flags & 0x2) != 0; }
