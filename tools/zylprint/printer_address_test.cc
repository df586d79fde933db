// Printer addresses: what each form gives, and what is refused before
// anything is opened.
#include "zylprint/printer_address.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
  const char* text;
  AddressScheme scheme;
  const char* queue;
  const char* host;
  int port;
  const char* uri;
  FormatRequest format;
};

constexpr AddressCase kAddresses[] = {
    {"cups:", AddressScheme::CUPS, "", "", 0, "", FormatRequest::AUTO},
    {"CUPS:OFFICE", AddressScheme::CUPS, "OFFICE", "", 0, "", FormatRequest::AUTO},
    {"cups:Office_2?format=pdf", AddressScheme::CUPS, "Office_2", "", 0, "", FormatRequest::PDF},
    {"Cups:?FORMAT=PCL", AddressScheme::CUPS, "", "", 0, "", FormatRequest::PCL},
    {"socket://printer.local", AddressScheme::SOCKET, "", "printer.local", 9100, "",
     FormatRequest::AUTO},
    {"SOCKET://10.0.0.5:9101/", AddressScheme::SOCKET, "", "10.0.0.5", 9101, "",
     FormatRequest::AUTO},
    {"socket://[::1]:65535?Format=Pdf", AddressScheme::SOCKET, "", "::1", 65535, "",
     FormatRequest::PDF},
    {"socket://h:1", AddressScheme::SOCKET, "", "h", 1, "", FormatRequest::AUTO},
    {"ipp://printer.local/ipp/print", AddressScheme::IPP, "", "printer.local", 631,
     "ipp://printer.local:631/ipp/print", FormatRequest::AUTO},
    {"IPP://Host:8631/printers/Front%20Desk?format=pcl", AddressScheme::IPP, "", "Host", 8631,
     "ipp://Host:8631/printers/Front%20Desk", FormatRequest::PCL},
    {"ipps://[fe80::1]/ipp/print", AddressScheme::IPPS, "", "fe80::1", 631,
     "ipps://[fe80::1]:631/ipp/print", FormatRequest::AUTO},
};

TEST(PrinterAddress, Forms) {
  for (const AddressCase& c : kAddresses) {
    PrinterAddress address;
    ASSERT_TRUE(printer_address_parse(c.text, &address)) << c.text;
    EXPECT_EQ(address.scheme, c.scheme) << c.text;
    EXPECT_EQ(address.queue, c.queue) << c.text;
    EXPECT_EQ(address.host, c.host) << c.text;
    EXPECT_EQ(address.port, c.port) << c.text;
    EXPECT_EQ(address.uri, c.uri) << c.text;
    EXPECT_EQ(address.format, c.format) << c.text;
  }
}

constexpr const char* kRefused[] = {
    "",                    // nothing
    "http://printer/ipp",  // schemes we do not know
    "lpd://printer/queue",
    "smb://server/printer",
    "cups",      // no colon
    "cups:a b",  // queue names as lpadmin refuses them
    "cups:a/b",
    "cups:it's",
    "cups:#1",
    "cups:x?format=ps",  // queries other than the format
    "cups:x?format=pdf&copies=2",
    "cups:x?",
    "socket://",  // empty hosts
    "socket://:9100",
    "ipp:///ipp/print",
    "socket://h:0",  // ports outside 1 to 65535
    "socket://h:65536",
    "socket://h:123456",
    "socket://h:",
    "socket://h:91a",
    "socket://h:-1",
    "socket://h/queue",   // a socket address has no path
    "socket://h;reboot",  // characters with no place in a host
    "socket://h$(reboot)",
    "socket://h`id`:9100",
    "socket://[::1",  // a broken IPv6 address
    "socket://[printer]:9100",
    "ipp://printer",  // an ipp address needs its path
    "ipp://printer:631",
    "ipp://printer/ipp print",  // spaces and controls in a path
    "ipp://printer/ipp\tprint",
    "ipp://printer/ipp#print",
};

TEST(PrinterAddress, Refused) {
  for (const char* text : kRefused) {
    PrinterAddress address;
    EXPECT_FALSE(printer_address_parse(text, &address)) << text;
  }
  std::string long_queue = "cups:" + std::string(128, 'q');
  PrinterAddress address;
  EXPECT_FALSE(printer_address_parse(long_queue, &address));
  long_queue.pop_back();
  EXPECT_TRUE(printer_address_parse(long_queue, &address));
}

}  // namespace
