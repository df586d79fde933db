// A raw JetDirect printer (socket://HOST[:PORT]): a TCP connection that
// takes the job's bytes and closes when the printer has them.
#pragma once

#include <string>

// Connects to the host's port, trying each of its addresses, within
// deadline_ms in all; the descriptor, or -1 with *error set.
int socket_printer_connect(const std::string& host, int port, int deadline_ms, std::string* error);
// Sends the whole of the file `source` from its start, then ends the sending
// side and waits for the printer to close. Any failure of the connection, or
// stall_ms with no byte taken, is false with *error set.
bool socket_printer_send(int fd, int source, int stall_ms, std::string* error);
