/*
 * Keeps a table of options, filled by Flag and Option, and runs the matching handlers while Parse
 * walks the arguments. Both forms of Option store a `take` that returns an error text, empty for
 * success, so Parse treats them alike. Options must be added before Parse, and handlers that have
 * run are not undone when a later argument fails.
 */
#include "tools/common/CommandLine.h"

namespace talvex::tools {

void CommandLine::Flag(const std::string& name, std::function<void()> set) {
    entries_.push_back(Entry{name, false, std::move(set), nullptr, ""});
}

void CommandLine::Option(const std::string& name, const std::string& usage,
                         std::function<bool(const std::string& value)> take) {
    entries_.push_back(Entry{name, true, nullptr,
                             [usage, take = std::move(take)](const std::string& value) {
                                 return take(value) ? std::string() : usage;
                             },
                             usage});
}

void CommandLine::Option(const std::string& name,
                         std::function<std::string(const std::string& value)> take) {
    entries_.push_back(Entry{name, true, nullptr, std::move(take), name + " needs a value"});
}

const CommandLine::Entry* CommandLine::Find(const std::string& name) const {
    // The first entry wins when a name was added twice.
    for (const Entry& entry : entries_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::optional<int> CommandLine::Parse(int argc, char** argv,
                                      std::vector<std::string>& plain) const {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp_();
            return 0;
        }
        const Entry* entry = Find(arg);
        if (!entry && arg.size() > 1 && arg[0] == '-')
            return UsageError(tool_, "unknown option " + arg);
        if (!entry) {
            plain.push_back(arg);
        } else if (!entry->takesValue) {
            entry->set();
        } else if (i + 1 >= argc) {
            // Reached when the option is the last argument; otherwise the next one is its value,
            // even if it starts with a dash.
            return UsageError(tool_, entry->missing);
        } else if (std::string error = entry->take(argv[++i]); !error.empty()) {
            return UsageError(tool_, error);
        }
    }
    return std::nullopt;
}

} // namespace talvex::tools
