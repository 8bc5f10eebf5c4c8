/*
 * Checks typed network fields without keeping any state. The small predicates parse text with
 * inet_pton or test digits and bits, and check_nic_fields runs them row by row, returning the
 * first failing rule's code. IPv4 values are handled in host order, so the mask and loopback
 * arithmetic can treat the first dotted number as the top byte.
 */
#include "core/pages/address_check.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdlib>

namespace {

bool all_digits(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (!std::isdigit(c)) return false;
  return true;
}

bool is_label(const std::string& label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (unsigned char c : label)
    if (!std::isalnum(c) && c != '-') return false;
  return true;
}

// Without DHCP the interface needs a whole address and mask of its own.
int check_address_rows(const nic_field_texts& f) {
  const std::optional<uint32_t> address = parse_ipv4(f.ipv4);
  if (!address || f.ipv4[0] == '0') return NETSET_BAD_IPV4;
  if (is_loopback(*address)) return NETSET_IPV4_LOOPBACK;
  const std::optional<uint32_t> mask = parse_ipv4(f.mask);
  if (!mask) return NETSET_BAD_MASK;
  if (!is_contiguous_mask(*mask)) return NETSET_MASK_VALUE;
  const uint32_t host = *address & ~*mask;
  if (host == 0) return NETSET_HOST_ZERO;
  if (host == ~*mask) return NETSET_HOST_BROADCAST;
  return 0;
}

int check_gateway(const std::string& gateway) {
  // A gateway is optional, so an untouched field passes.
  if (gateway.empty() || gateway == "..." || gateway == "0.0.0.0") return 0;
  const std::optional<uint32_t> address = parse_ipv4(gateway);
  if (gateway[0] == '0' || !address) return NETSET_BAD_GATEWAY;
  return is_loopback(*address) ? NETSET_GATEWAY_LOOPBACK : 0;
}

int check_dns(const std::string& text, int code) {
  if (text.empty()) return 0;
  if (text.compare(0, 7, "0.0.0.0") == 0) return code;
  return parse_ipv4(text) || is_ipv6_address(text) ? 0 : code;
}

int check_ipv6_rows(const nic_field_texts& f) {
  if (f.ipv6 && !f.ipv6->empty() && !is_ipv6_address(*f.ipv6)) return NETSET_BAD_IPV6;
  if (f.ipv6_prefix && !f.ipv6_prefix->empty() && !is_number_in_range(*f.ipv6_prefix, 0, 128))
    return NETSET_BAD_IPV6_PREFIX;
  if (f.ipv6_gateway && !f.ipv6_gateway->empty() && !is_ipv6_address(*f.ipv6_gateway)) return NETSET_BAD_IPV6_GATEWAY;
  return 0;
}

}  // namespace

std::optional<uint32_t> parse_ipv4(const std::string& text) {
  in_addr address{};
  if (inet_pton(AF_INET, text.c_str(), &address) != 1) return std::nullopt;
  return ntohl(address.s_addr);
}

bool is_empty_address(const std::string& text) { return text.empty() || text == "..." || text == "0.0.0.0"; }

bool is_loopback(uint32_t address) { return (address >> 24) == 127; }

bool is_contiguous_mask(uint32_t mask) { return mask != 0 && ((~mask + 1) & ~mask) == 0; }

bool is_ipv6_address(const std::string& text) {
  in6_addr address{};
  return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

bool is_host_name(const std::string& text) {
  if (text.empty() || text.size() > 253) return false;
  size_t start = 0;
  std::string last;
  while (true) {
    const size_t dot = text.find('.', start);
    last = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Two dots in a row or a dot at the end produce an empty label, which fails here.
    if (!is_label(last)) return false;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return !all_digits(last);
}

bool is_host_name_or_ipv4(const std::string& text) { return parse_ipv4(text).has_value() || is_host_name(text); }

bool is_number_in_range(const std::string& text, long low, long high) {
  // Nine digits at most keep the value within a 32-bit long, so strtol cannot overflow.
  if (!all_digits(text) || text.size() > 9) return false;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return value >= low && value <= high;
}

int check_nic_fields(const nic_field_texts& f) {
  if (!f.dhcp) {
    if (const int code = check_address_rows(f)) return code;
    if (!f.pppoe)
      if (const int code = check_gateway(f.gateway)) return code;
  }
  if (f.mtu && !f.mtu->empty() && !is_number_in_range(*f.mtu, MTU_MIN, MTU_MAX)) return NETSET_MTU_RANGE;
  if (f.check_dns && !f.pppoe) {
    if (const int code = check_dns(f.dns1, NETSET_BAD_DNS1)) return code;
    if (const int code = check_dns(f.dns2, NETSET_BAD_DNS2)) return code;
  }
  // Unlike the MTU and IPv6 rows, a PoE row that is present must be filled in.
  if (f.poe && (is_empty_address(*f.poe) || !parse_ipv4(*f.poe))) return NETSET_BAD_POE;
  return check_ipv6_rows(f);
}
