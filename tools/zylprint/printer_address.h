// A printer address, as a device answer or zylprint's first word gives it:
// cups: or cups:NAME, ipp://HOST[:PORT]/PATH, ipps://..., socket://HOST[:PORT],
// each with an optional ?format=pcl or ?format=pdf.
#pragma once

#include <cstdint>
#include <string>

enum class AddressScheme : uint8_t { CUPS, IPP, IPPS, SOCKET };

// The document format an address asks for; AUTO lets the destination decide.
enum class FormatRequest : uint8_t { AUTO, PCL, PDF };

struct PrinterAddress {
  AddressScheme scheme;
  std::string queue;  // cups: the queue, "" for the default destination
  std::string host;   // ipp, ipps, socket: a name or address (IPv6 without brackets)
  int port;           // ipp, ipps: 631 unless given; socket: 9100 unless given
  std::string uri;    // ipp, ipps: the printer's URI, without ?format
  FormatRequest format;
};

// Reads an address whose scheme and format are in any case. False for
// anything else: an unknown scheme, an empty host or queue name, a port
// outside 1 to 65535, an ipp address without a path, any other query, a
// character that has no place in it.
bool printer_address_parse(const std::string& text, PrinterAddress* address);
