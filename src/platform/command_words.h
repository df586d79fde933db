// The words of the command line as the program takes them: UTF-8 text, each
// word becoming code page 437 when its question takes it.
#pragma once

// Gives the words main received as UTF-8, with their count in *count (the
// program's name first). On Linux they arrive that way and are given as they
// are; on Windows they are taken from the wide command line instead.
char** command_words(int argc, char** argv, int* count);
