// Reading ahead within one round of reads of a file (one day's): one lock
// probe over the whole file, and while it finds no lock, one read of many
// records that the round's reads are served from. A record outside what came
// is read on its own when it is needed.
#pragma once

#include <cstdint>

#include "platform/shared_file.h"

// The most one read ahead takes: a day's chain as the scheduler writes it, or 64 presets.
constexpr int READ_AHEAD_SIZE = 4096;

struct ReadAhead {
  LockProbe probe;  // how the round's reads from the file look for locks
  uint32_t offset;  // where the bytes held begin
  int length;       // how many are held
  uint8_t bytes[READ_AHEAD_SIZE];
};

// Starts a round of reads of the file: one lock probe over the whole file;
// while it finds no lock, up to `size` bytes (READ_AHEAD_SIZE at most) at
// `offset` are read at once and the round's reads probe nothing. Where it
// finds a lock nothing is held and every read probes its own region.
void read_ahead_start(ReadAhead* ahead, int handle, uint32_t offset, int size);
// Reads `size` bytes at `offset` into `buffer`: from the bytes held when they
// hold all of them, else from the file; gives how many came.
int read_ahead_read(const ReadAhead* ahead, int handle, uint8_t* buffer, int size, uint32_t offset);
// Ends the round: nothing is held, and reads probe their own region again.
void read_ahead_stop(ReadAhead* ahead);
