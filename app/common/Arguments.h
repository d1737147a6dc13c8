#pragma once
// Command-line reading shared by the programs in app/: options with values, whole
// numbers checked against a range (never wrapped or cut), and one error message that
// names the argument and says what it must be.
//
//   app::ArgumentReader args(argc, argv);
//   while (args.next()) {
//       if (args.is("--level")) args.number(1, kMaxLevel, level);
//       else args.unexpected();
//   }
//   if (args.failed()) return app::reportArgumentError("game", args.error(), kUsageLine);

#include <string>
#include <vector>

namespace app {

// "a whole number from MIN to MAX"
std::string wholeNumberRange(long long min, long long max);

// Reads all of `text` as a decimal number within [min, max]: an optional '-', digits
// and nothing else. False for anything else, including values out of the range.
bool parseWholeNumber(const std::string& text, long long min, long long max, long long& out);

class ArgumentReader {
public:
    ArgumentReader(int argc, char** argv);

    // Moves to the next argument; false at the end or once an error was recorded.
    bool next();
    const std::string& current() const { return arguments_[index_]; }
    bool is(const char* option) const { return current() == option; }

    // The value after the current option (which is consumed). An option given last, or
    // followed by another option ("--..."), has no value: false and an error that says
    // what the value is (`what`, e.g. "a resource directory").
    bool value(std::string& out, const std::string& what);
    // The value after the current option as a whole number within [min, max].
    bool number(long long min, long long max, long long& out);
    // The current argument itself as a number within [min, max]; `name` is how the
    // messages call it (a positional argument has no option name).
    bool numberHere(const std::string& name, long long min, long long max, long long& out);

    // Records an error for the current argument: an unknown option or an extra word.
    void unexpected();
    // Records an error of the caller's wording (the first error is kept).
    void fail(const std::string& message);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::vector<std::string> arguments_;
    std::size_t index_ = 0;
    bool started_ = false;
    std::string error_;
};

// Prints "PROGRAM: ERROR", the usage line and a pointer to --help on stderr; returns
// the exit status of bad arguments (1).
int reportArgumentError(const std::string& program, const std::string& error, const std::string& usageLine);

} // namespace app
