// The network settings record as the network pages read it: the simulated
// device hands out raw bytes, these views name the fields the pages touch
// and the device capabilities that decide which rows exist. GUI thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/device/device.h"
#include "core/device/settings_getters.h"

struct address_record {
  uint32_t ipv4;  // 0: none
  uint8_t rest[8];
};
static_assert(sizeof(address_record) == 12);

struct interface_block {
  uint32_t mtu;
  address_record ipv4;
  address_record mask;
  uint16_t service_port;
  uint8_t mac[6];
  uint8_t link_type;  // 1..6, written by the wizard's network step
  uint8_t rest[23];
};
static_assert(sizeof(interface_block) == 60);

struct network_fields {
  interface_block nic1_block;
  interface_block nic2_block;
  uint16_t alarm_host_port;
  uint16_t http_port;
  uint8_t fast_load;
  uint8_t pad_125[3];
  address_record alarm_host_address;
  address_record multicast_address;
  uint8_t pad_152[80];
  address_record dns1;
  address_record dns2;
  uint8_t pad_256[2];
  uint8_t dhcp_nic1;
  uint8_t dhcp_nic2;
  address_record gateway_nic1;
  address_record gateway_nic2;
  uint32_t pppoe_enabled;
  char pppoe_user[32];
  char pppoe_password[16];
  uint8_t pad_336[16];
  uint8_t nic_work_mode;
  uint8_t route_nic;
  uint8_t dhcp_bond;
  uint8_t main_nic;
  interface_block bond_block;
  address_record gateway_bond;
  uint8_t pad_428[4];
  uint16_t rtsp_port;
  uint8_t rest[126];
};
static_assert(sizeof(network_fields) == sizeof(network_config));
static_assert(offsetof(network_fields, dhcp_nic1) == 258);
static_assert(offsetof(network_fields, nic_work_mode) == 352);
static_assert(offsetof(network_fields, rtsp_port) == 432);

// The device's record, read afresh after the output's login record is
// refreshed.
network_fields read_network_fields(int output);

// Capabilities of the network pages.
inline int nic_count() { return device_caps.nic_count; }
inline bool two_nics() { return device_caps.nic_count >= 2; }
// 0x02 SNMP, 0x04 IPv6 rows, 0x10 FTP, 0x80 UPnP.
inline bool has_net_feature(uint32_t bit) { return (device_caps.net_features & bit) != 0; }
// FTP servers the device offers (2 on the simulated device).
inline int ftp_server_count() { return device_caps.field_89; }
// Which idle bandwidths the statistics list: 1 total, 2 receive and send,
// 3 all three.
inline int netstat_class() { return device_caps.field_104; }
// 0x20: the RTSP port row and the UPnP RTSP mapping.
inline bool has_rtsp_port() { return (device_caps.live_features & 0x20) != 0; }
// 0x02: the PoE port's address row.
inline bool has_poe_rows() { return (device_caps.network_flags & 0x02) != 0; }
