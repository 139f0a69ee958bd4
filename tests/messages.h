#ifndef TESTS_MESSAGES_H_
#define TESTS_MESSAGES_H_

// The texts that the model and the program write, each with its own line
// end ("\n") where it has one. They are fixed byte for byte, odd spellings
// included, because scripts and callers match them; so they are written out
// here, never taken from the code under test, and a changed text fails the
// tests.

namespace test {

// The model's.
inline constexpr char kNegativeMessage[] =
    "Error: trying to add too few new dice\n";
inline constexpr char kArrayMessage[] =
    "Error: out of memory making the Die array in Dice\n";
inline constexpr char kDieMessage[] =
    "Error out of memory in Dice - allocating die\n";
inline constexpr char kRollEmptyMessage[] = "No Dice have been allocated!\n";
inline constexpr char kPrintEmptyText[] = "No Dice have been allocated";

// The program's closing report and prompt, and its report of a failed write.
inline constexpr char kNoLeaksMessage[] = "No memory leaks.\n";
inline constexpr char kLeaksMessage[] = "Memory leaks occurred!\n";
inline constexpr char kPrompt[] = "Enter Ctrl-Z to close this window ";
inline constexpr char kWriteFailureMessage[] =
    "Error: could not write to standard output\n";

}  // namespace test

#endif  // TESTS_MESSAGES_H_
