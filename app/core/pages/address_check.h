// Checks of typed network fields: addresses, masks, host names, ports and
// the interface rows that the network page, the wizard's network step and
// the detection dialog share. Pure functions; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Result codes of the interface checks (0: passed).
constexpr int NETSET_DONE = 0x200001;  // nothing to show
constexpr int NETSET_BAD_IPV4 = 0x2000D0;
constexpr int NETSET_IPV4_LOOPBACK = 0x2000D1;
constexpr int NETSET_HOST_ZERO = 0x2000D2;
constexpr int NETSET_HOST_BROADCAST = 0x2000D3;
constexpr int NETSET_BAD_MASK = 0x2000D4;
constexpr int NETSET_MASK_VALUE = 0x2000D5;
constexpr int NETSET_BAD_GATEWAY = 0x2000D6;
constexpr int NETSET_GATEWAY_LOOPBACK = 0x2000D7;
constexpr int NETSET_MTU_RANGE = 0x2000DE;
constexpr int NETSET_BAD_DNS1 = 0x2000E4;
constexpr int NETSET_BAD_DNS2 = 0x2000E5;
constexpr int NETSET_BAD_POE = -2;
// The IPv6 rows have no device code: these name the row at fault.
constexpr int NETSET_BAD_IPV6 = -10;
constexpr int NETSET_BAD_IPV6_PREFIX = -11;
constexpr int NETSET_BAD_IPV6_GATEWAY = -12;

constexpr int MTU_MIN = 500, MTU_MAX = 9676;

// A dotted IPv4 address (four decimal numbers 0-255) in host order.
std::optional<uint32_t> parse_ipv4(const std::string& text);
// An address field that holds nothing: "", "..." or "0.0.0.0" (what an
// untouched address field reads).
bool is_empty_address(const std::string& text);
bool is_loopback(uint32_t address);
// Ones from the top, then zeros only; 0 is not a mask.
bool is_contiguous_mask(uint32_t mask);
bool is_ipv6_address(const std::string& text);
// Letters, digits and inner hyphens per label, labels of 1-63 bytes, at
// most 253 bytes, a last label that is not all digits.
bool is_host_name(const std::string& text);
bool is_host_name_or_ipv4(const std::string& text);
// Decimal digits only, value within [low, high].
bool is_number_in_range(const std::string& text, long low, long high);

// What an interface's rows hold, and which of them the form checks.
struct nic_field_texts {
  bool dhcp = false;      // the address rows are served by DHCP
  bool pppoe = false;     // PPPoE serves gateway and DNS
  bool check_dns = true;  // the DNS rows belong to a non-DHCP interface
  std::string ipv4, mask, gateway, dns1, dns2;
  std::optional<std::string> mtu;  // rows absent from the form stay empty
  std::optional<std::string> poe;
  std::optional<std::string> ipv6, ipv6_prefix, ipv6_gateway;
};
// The first failing rule's code, 0 when every row passed.
int check_nic_fields(const nic_field_texts& fields);
