// Keeps the words of a test's command line and hands them to the AnswerScript.
#include "testing/script_words.h"

#include "driver/answers.h"

void script_words(const std::vector<std::string>& words) {
  static std::vector<std::string> kept;
  static std::vector<char*> argv;
  kept = words;
  kept.insert(kept.begin(), "zylreport");
  argv.clear();
  for (std::string& word : kept) argv.push_back(word.data());
  argv.push_back(nullptr);
  answer_script_init(static_cast<int>(kept.size()), argv.data());
}
