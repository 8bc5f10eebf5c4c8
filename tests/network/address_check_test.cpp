// The checks of typed network fields: address and host-name texts, and the
// interface rows in the order the forms refuse them.
#include "core/pages/address_check.h"

#include <gtest/gtest.h>

namespace {

// An address is exactly four decimal parts of 0 to 255, without leading zeros or blanks.
TEST(AddressTexts, ParsingAndMasks) {
  struct Case {
    const char* text;
    bool ipv4;
  } cases[] = {{"192.168.1.64", true}, {"0.0.0.0", true},  {"255.255.255.255", true},
               {"256.1.1.1", false},   {"1.2.3", false},   {"1.2.3.4.5", false},
               {"01.2.3.4", false},    {"a.b.c.d", false}, {"", false},
               {" 1.2.3.4", false}};
  for (const Case& c : cases) EXPECT_EQ(parse_ipv4(c.text).has_value(), c.ipv4) << c.text;
  // The first part becomes the highest byte: 10, 1, 2, 3 gives 0A 01 02 03. The mask and host
  // checks work on this order.
  EXPECT_EQ(*parse_ipv4("10.1.2.3"), 0x0A010203u);
  // A valid mask is a run of one bits from the top; a single one bit is enough.
  for (uint32_t mask : {0xFFFFFFFFu, 0xFFFFFF00u, 0xFF000000u, 0x80000000u})
    EXPECT_TRUE(is_contiguous_mask(mask)) << mask;
  // Zero is refused although it has no gap. 0xFFFFFF01 fails by its lone lowest bit.
  for (uint32_t mask : {0u, 0xFF00FF00u, 0x00FFFFFFu, 0xFFFFFF01u}) EXPECT_FALSE(is_contiguous_mask(mask)) << mask;
}

// Labels hold letters, digits and inner hyphens and may not be empty, which also rules out a
// closing dot. A leading digit is fine, but four numeric parts are refused even when they are no
// valid address, so a mistyped address does not pass as a name.
TEST(AddressTexts, HostNames) {
  struct Case {
    const char* text;
    bool host;
  } cases[] = {{"ntp.example.org", true},
               {"a", true},
               {"my-host1", true},
               {"1.2.3.4", false},  // an address, not a name
               {"1.2.3.999", false},
               {"-lead.example", false},
               {"trail-.example", false},
               {"two..dots", false},
               {"under_score", false},
               {"space here", false},
               {"", false},
               {"a.example.", false},
               {"9host.example", true}};
  for (const Case& c : cases) EXPECT_EQ(is_host_name(c.text), c.host) << c.text;
  // A label may have 63 characters, not 64.
  EXPECT_TRUE(is_host_name(std::string(63, 'a')));
  EXPECT_FALSE(is_host_name(std::string(64, 'a')));
  EXPECT_TRUE(is_host_name_or_ipv4("1.2.3.4"));
  // Fails both ways: 999 is too large for an address, and the text is not a name either.
  EXPECT_FALSE(is_host_name_or_ipv4("1.2.3.999"));
  EXPECT_TRUE(is_number_in_range("65535", 1, 65535));
  EXPECT_FALSE(is_number_in_range("65536", 1, 65535));
  EXPECT_FALSE(is_number_in_range("", 1, 65535));
  // The value lies inside the range, so it is the minus sign that is refused.
  EXPECT_FALSE(is_number_in_range("-1", -5, 5));
  // Far beyond 32 bits; it must be refused, not wrapped into the range.
  EXPECT_FALSE(is_number_in_range("99999999999999", 1, 65535));
}

// Fills only the address rows; the other rows keep the defaults of nic_field_texts, which pass the
// check.
nic_field_texts fields(const char* ipv4, const char* mask, const char* gateway = "") {
  nic_field_texts f;
  f.ipv4 = ipv4;
  f.mask = mask;
  f.gateway = gateway;
  return f;
}

TEST(NicFieldCheck, AddressRows) {
  struct Case {
    const char* ipv4;
    const char* mask;
    const char* gateway;
    int code;
  } cases[] = {
      // Without DHCP an empty or incomplete address or mask is refused.
      {"", "", "", NETSET_BAD_IPV4},
      {"0.0.0.0", "0.0.0.0", "0.0.0.0", NETSET_BAD_IPV4},
      {"...", "...", "...", NETSET_BAD_IPV4},
      {"10.1.2.", "255.0.0.0", "", NETSET_BAD_IPV4},
      {"10.1.2.3", "255.0..", "", NETSET_BAD_MASK},
      {"0.1.2.3", "255.0.0.0", "", NETSET_BAD_IPV4},
      {"10.1.2", "255.0.0.0", "", NETSET_BAD_IPV4},
      {"127.0.0.1", "255.0.0.0", "", NETSET_IPV4_LOOPBACK},
      {"10.1.2.3", "255.0.255.0", "", NETSET_MASK_VALUE},
      {"10.1.2.3", "", "", NETSET_BAD_MASK},
      {"10.1.2.3", "255.0.0", "", NETSET_BAD_MASK},
      {"10.0.0.0", "255.0.0.0", "", NETSET_HOST_ZERO},
      {"10.255.255.255", "255.0.0.0", "", NETSET_HOST_BROADCAST},
      {"10.1.2.3", "255.0.0.0", "0.0.0.0", 0},
      {"10.1.2.3", "255.0.0.0", "0.1.2.3", NETSET_BAD_GATEWAY},
      {"10.1.2.3", "255.0.0.0", "10.1.2", NETSET_BAD_GATEWAY},
      {"10.1.2.3", "255.0.0.0", "127.0.0.1", NETSET_GATEWAY_LOOPBACK},
      {"192.168.1.64", "255.255.255.0", "192.168.1.1", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check_nic_fields(fields(c.ipv4, c.mask, c.gateway)), c.code)
        << c.ipv4 << " " << c.mask << " " << c.gateway;
}

TEST(NicFieldCheck, OtherRows) {
  // Passes as it stands, so a refusal below comes from the edit alone.
  nic_field_texts ok = fields("192.168.1.64", "255.255.255.0", "192.168.1.1");
  struct Case {
    void (*edit)(nic_field_texts&);
    int code;
  } cases[] = {
      {[](nic_field_texts& f) { f.dns1 = "0.0.0.0"; }, NETSET_BAD_DNS1},
      {[](nic_field_texts& f) { f.dns1 = "dns.example"; }, NETSET_BAD_DNS1},
      {[](nic_field_texts& f) { f.dns2 = "8.8.8"; }, NETSET_BAD_DNS2},
      {[](nic_field_texts& f) { f.dns1 = "8.8.8.8", f.dns2 = "2001:db8::1"; }, 0},
      {[](nic_field_texts& f) { f.dns1 = "", f.dns2 = ""; }, 0},
      {[](nic_field_texts& f) { f.mtu = "499"; }, NETSET_MTU_RANGE},
      {[](nic_field_texts& f) { f.mtu = "9677"; }, NETSET_MTU_RANGE},
      {[](nic_field_texts& f) { f.mtu = "500"; }, 0},
      {[](nic_field_texts& f) { f.mtu = "9676"; }, 0},
      {[](nic_field_texts& f) { f.mtu = ""; }, 0},
      {[](nic_field_texts& f) { f.poe = ""; }, NETSET_BAD_POE},
      {[](nic_field_texts& f) { f.poe = "0.0.0.0"; }, NETSET_BAD_POE},
      {[](nic_field_texts& f) { f.poe = "192.168.254.1"; }, 0},
      {[](nic_field_texts& f) { f.ipv6 = "2001:db8::64", f.ipv6_prefix = "64", f.ipv6_gateway = "fe80::1"; }, 0},
      {[](nic_field_texts& f) { f.ipv6 = "2001:db8::zz"; }, NETSET_BAD_IPV6},
      {[](nic_field_texts& f) { f.ipv6_prefix = "129"; }, NETSET_BAD_IPV6_PREFIX},
      {[](nic_field_texts& f) { f.ipv6_gateway = "10.0.0.1"; }, NETSET_BAD_IPV6_GATEWAY},
      // DHCP serves the address rows, PPPoE the gateway and the DNS rows.
      {[](nic_field_texts& f) { f.dhcp = true, f.ipv4 = "0.1.2.3", f.gateway = "127.0.0.1"; }, 0},
      {[](nic_field_texts& f) { f.dhcp = true, f.dns1 = "0.0.0.0"; }, NETSET_BAD_DNS1},
      {[](nic_field_texts& f) { f.pppoe = true, f.gateway = "0.1.2.3", f.dns1 = "0.0.0.0"; }, 0},
      {[](nic_field_texts& f) { f.pppoe = true, f.ipv4 = "0.1.2.3"; }, NETSET_BAD_IPV4},
      {[](nic_field_texts& f) { f.check_dns = false, f.dns1 = "0.0.0.0"; }, 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A fresh copy for each case, so edits do not add up.
    nic_field_texts f = ok;
    c.edit(f);
    EXPECT_EQ(check_nic_fields(f), c.code) << "case " << index++;
  }
}

}  // namespace
