// Printer addresses, checked whole before anything is opened. The grammar is
// ours (a URI subset plus cups:), small enough that no URI library helps.
#include "zylprint/printer_address.h"

#include <strings.h>

#include <cctype>

namespace {

// True when text starts with prefix, without regard to case.
bool starts_nocase(const std::string& text, const char* prefix) {
  size_t length = std::char_traits<char>::length(prefix);
  return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// Takes a trailing ?format=pcl or ?format=pdf off *text. False for any other query.
bool take_format(std::string* text, FormatRequest* format) {
  *format = FormatRequest::AUTO;
  size_t mark = text->find('?');
  if (mark == std::string::npos) return true;
  std::string query = text->substr(mark + 1);
  text->erase(mark);
  if (strcasecmp(query.c_str(), "format=pcl") == 0) {
    *format = FormatRequest::PCL;
    return true;
  }
  if (strcasecmp(query.c_str(), "format=pdf") == 0) {
    *format = FormatRequest::PDF;
    return true;
  }
  return false;
}

// A CUPS queue name: what lpadmin accepts, at most 127 printable characters
// without space, slash, backslash, quotes or #.
bool queue_name_valid(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (unsigned char c : name)
    if (c <= ' ' || c == 0x7f || c == '/' || c == '\\' || c == '\'' || c == '"' || c == '#')
      return false;
  return true;
}

// A host name or IPv4 address: letters, digits, '-', '.' and '_'.
bool host_name_valid(const std::string& host) {
  if (host.empty()) return false;
  for (unsigned char c : host)
    if (!isalnum(c) && c != '-' && c != '.' && c != '_') return false;
  return true;
}

// An IPv6 address as it stands between brackets: hex digits, ':' and '.'.
bool host_ipv6_valid(const std::string& host) {
  if (host.find(':') == std::string::npos) return false;
  for (unsigned char c : host)
    if (!isxdigit(c) && c != ':' && c != '.') return false;
  return true;
}

// Reads HOST[:PORT] from the start of *rest and leaves what follows.
bool take_authority(std::string* rest, std::string* host, int* port) {
  size_t end;
  if (!rest->empty() && (*rest)[0] == '[') {
    size_t close = rest->find(']');
    if (close == std::string::npos) return false;
    *host = rest->substr(1, close - 1);
    if (!host_ipv6_valid(*host)) return false;
    end = close + 1;
  } else {
    end = rest->find_first_of(":/");
    if (end == std::string::npos) end = rest->size();
    *host = rest->substr(0, end);
    if (!host_name_valid(*host)) return false;
  }
  if (end < rest->size() && (*rest)[end] == ':') {
    size_t digits = end + 1;
    end = rest->find('/', digits);
    if (end == std::string::npos) end = rest->size();
    if (end == digits || end - digits > 5) return false;
    int value = 0;
    for (size_t i = digits; i < end; i++) {
      if (!isdigit(static_cast<unsigned char>((*rest)[i]))) return false;
      value = value * 10 + ((*rest)[i] - '0');
    }
    if (value < 1 || value > 65535) return false;
    *port = value;
  }
  rest->erase(0, end);
  return true;
}

// An ipp path: '/' and then printable characters without space or '#'.
bool ipp_path_valid(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  for (unsigned char c : path)
    if (c <= ' ' || c >= 0x7f || c == '#') return false;
  return true;
}

}  // namespace

bool printer_address_parse(const std::string& text, PrinterAddress* address) {
  PrinterAddress parsed = {};
  std::string rest = text;
  if (!take_format(&rest, &parsed.format)) return false;

  if (starts_nocase(rest, "cups:")) {
    parsed.scheme = AddressScheme::CUPS;
    parsed.queue = rest.substr(5);
    if (!parsed.queue.empty() && !queue_name_valid(parsed.queue)) return false;
    *address = parsed;
    return true;
  }

  size_t scheme_length;
  if (starts_nocase(rest, "socket://")) {
    parsed.scheme = AddressScheme::SOCKET;
    parsed.port = 9100;
    scheme_length = 9;
  } else if (starts_nocase(rest, "ipp://")) {
    parsed.scheme = AddressScheme::IPP;
    parsed.port = 631;
    scheme_length = 6;
  } else if (starts_nocase(rest, "ipps://")) {
    parsed.scheme = AddressScheme::IPPS;
    parsed.port = 631;
    scheme_length = 7;
  } else {
    return false;
  }
  rest.erase(0, scheme_length);
  if (!take_authority(&rest, &parsed.host, &parsed.port)) return false;
  if (parsed.scheme == AddressScheme::SOCKET) {
    if (!rest.empty() && rest != "/") return false;
  } else {
    if (!ipp_path_valid(rest)) return false;
    std::string host =
        parsed.host.find(':') == std::string::npos ? parsed.host : "[" + parsed.host + "]";
    parsed.uri = std::string(parsed.scheme == AddressScheme::IPP ? "ipp" : "ipps") + "://" + host +
                 ":" + std::to_string(parsed.port) + rest;
  }
  *address = parsed;
  return true;
}
