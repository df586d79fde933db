// How many file descriptors the test process has open, to show that an
// operation or an ending leaves none behind.
#pragma once

// The number of descriptors open in this process right now.
int open_descriptor_count();
