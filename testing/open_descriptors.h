// How many file descriptors the test process has open, to show that an
// operation or an ending leaves none behind.
#pragma once

int open_descriptor_count();
