// Command-line answers in tests: the AnswerScript set from a list of words,
// which stay alive until the next call.
#pragma once

#include <string>
#include <vector>

// Sets up the AnswerScript as main would for the program run with `words`.
void script_words(const std::vector<std::string>& words);
