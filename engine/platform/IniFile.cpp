/*
 * Reads `key=value` text into a document, answers typed lookups from it and writes it back.
 * Loading empties the document first; bytes then pass through NextByte into line pieces,
 * ReadDocument joins lines where the caller asks for it, and ParseLine stores each pair through
 * SetString, which the typed setters use too. Values are kept as text and converted when they are
 * read. A missing file or key is no failure: it gives an empty document or the default, and only
 * the Save functions can return false.
 */
#include "platform/IniFile.h"

#include "common/OutputFile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace talvex::platform {

namespace {

// Lines are read in pieces of at most this many characters; the rest of a
// longer line is read as a line of its own.
constexpr size_t MaxLinePiece = 511;

// Where the reader takes its bytes from: a whole file in text mode (CR LF
// arrives as LF), or the next `remaining` bytes of a binary stream.
struct LineSource {
    std::FILE* file = nullptr;
    bool textMode = false;
    bool limited = false;
    // Used only while `limited` is set, and lowered only for bytes really delivered.
    long remaining = 0;
};

// Only the text-mode path folds CR LF. A limited stream hands its bytes on unchanged, so a CR
// before the line feed stays in the line. In text mode a CR followed by anything else is returned
// as it is, and the byte after it is pushed back for the next call.
int NextByte(LineSource& source) {
    if (source.limited) {
        if (source.remaining <= 0)
            return EOF;
        int c = std::fgetc(source.file);
        if (c != EOF)
            --source.remaining;
        return c;
    }
    int c = std::fgetc(source.file);
    if (c == '\r' && source.textMode) {
        int next = std::fgetc(source.file);
        if (next == '\n')
            return '\n';
        if (next != EOF)
            std::ungetc(next, source.file);
    }
    return c;
}

// Reads up to and including the next line feed, at most MaxLinePiece
// characters; false at the end of the input with nothing read.
bool ReadLinePiece(LineSource& source, std::string& line) {
    line.clear();
    // A line of 600 characters comes out as 511 and then 89 plus the feed. A piece without a feed
    // at its end was cut here or by the end of the input, which is what the callers test for.
    while (line.size() < MaxLinePiece) {
        int c = NextByte(source);
        if (c == EOF)
            break;
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !line.empty();
}

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// `section` carries the current header from one line to the next. Blanks are dropped only before
// the key, and the first equals sign splits the line: `  a =b=c` gives the key `a ` with its
// trailing space and the value `b=c`.
void ParseLine(IniFile& doc, std::string line, std::string& section) {
    // Lines are C strings to the parser: a NUL byte ends one.
    size_t nul = line.find('\0');
    if (nul != std::string::npos)
        line.erase(nul);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    if (start == line.size())
        return;
    // A header changes only the current name. The section enters the document with its first key,
    // so a header without keys leaves nothing behind. Without a closing bracket the earlier
    // section stays current.
    if (line[start] == '[') {
        size_t close = line.find(']', start + 1);
        if (close != std::string::npos)
            section = line.substr(start + 1, close - start - 1);
        return;
    }
    size_t equals = line.find('=', start);
    if (equals == std::string::npos)
        return;
    SetString(doc, section, line.substr(start, equals - start), line.substr(equals + 1));
}

// A piece that holds a whole line: it starts a line and ends at its feed.
bool IsWholeLine(const std::string& piece, bool startsLine) {
    return startsLine && !piece.empty() && piece.back() == '\n';
}

void ReadDocument(IniFile& doc, LineSource& source, LineContinues continues) {
    std::string section;
    std::string line;
    bool startsLine = true;
    while (ReadLinePiece(source, line)) {
        // Must come before `startsLine` is overwritten, since it needs to know how this piece
        // began, not how the next one will.
        bool whole = IsWholeLine(line, startsLine);
        startsLine = !line.empty() && line.back() == '\n';
        if (continues && whole) {
            // Joined only while each line is whole and asks for the next.
            std::string joined = line.substr(0, line.size() - 1);
            std::string next;
            // `continues` has to run first: reading first would consume a line nobody asked for.
            // It is given all the text joined so far, and if the input ends here that text is
            // parsed without its mark.
            while (continues(joined) && ReadLinePiece(source, next)) {
                bool nextWhole = IsWholeLine(next, true);
                startsLine = next.back() == '\n';
                if (startsLine)
                    next.pop_back();
                joined += next;
                // A cut piece or a last line without a feed is still added, but ends the joining.
                // The rest of a cut line is then parsed on its own.
                if (!nextWhole)
                    break;
            }
            ParseLine(doc, joined, section);
            continue;
        }
        ParseLine(doc, line, section);
    }
}

const IniSection* FindSection(const IniFile& doc, const std::string& name) {
    for (const IniSection& section : doc.sections)
        if (section.name == name)
            return &section;
    return nullptr;
}

// Null means there is no such key; a key with an empty value gives a pointer to that empty text,
// so callers do not fall back to the default. The pointer leads into `doc` and must not be kept
// across changes to it.
const std::string* FindValue(const IniFile& doc, const std::string& section,
                             const std::string& key) {
    const IniSection* found = FindSection(doc, section);
    if (!found)
        return nullptr;
    for (const IniEntry& entry : found->entries)
        if (entry.key == key)
            return &entry.value;
    return nullptr;
}

// `capacity` leaves room for a terminating NUL, as a C buffer would: 4 keeps `abc` of `abcdef`.
// Zero is handled apart because the subtraction would wrap round and keep everything.
std::string Truncated(const std::string& text, size_t capacity) {
    if (capacity == 0)
        return std::string();
    return text.substr(0, capacity - 1);
}

// The C library's decimal conversion, saturated to the int range.
int ToInt(const std::string& text) {
    errno = 0;
    // Numbers beyond long long come back as its limits, so the checks below bring them to the int
    // limits as well; `12abc` gives 12.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

void AppendSection(std::string& text, const IniSection& section) {
    if (!section.name.empty())
        text += "[" + section.name + "]\n";
    for (const IniEntry& entry : section.entries)
        text += entry.key + "=" + entry.value + "\n";
    // The reader skips blank lines, so this separator does not come back as data.
    text += "\n";
}

} // namespace

// Opened as binary because NextByte does the line-end conversion. A file that cannot be opened
// arrives as null and gives an empty document.
bool Load(IniFile& doc, const std::string& path) {
    return Load(doc, FilePtr(std::fopen(path.c_str(), "rb")));
}

bool Load(IniFile& doc, FilePtr file) {
    Clear(doc);
    if (!file)
        return true;
    LineSource source;
    source.file = file.get();
    source.textMode = true;
    ReadDocument(doc, source, nullptr);
    return true;
}

bool LoadFromStream(IniFile& doc, FilePtr stream, long size) {
    return LoadFromStream(doc, std::move(stream), size, nullptr);
}

bool LoadFromStream(IniFile& doc, FilePtr stream, long size, LineContinues continues) {
    Clear(doc);
    if (!stream)
        return true;
    LineSource source;
    source.file = stream.get();
    source.limited = true;
    // A negative size counts as 0 and leaves the document empty.
    source.remaining = size < 0 ? 0 : size;
    ReadDocument(doc, source, continues);
    return true;
}

bool Save(const IniFile& doc, const std::string& path) {
    int ignored = 0;
    return Save(doc, path, ignored);
}

std::string DocumentText(const IniFile& doc) {
    std::string text;
    // The nameless section has no header, so it must be written first; further down, its entries
    // would be read back as part of the section above them.
    if (const IniSection* nameless = FindSection(doc, ""))
        AppendSection(text, *nameless);
    for (const IniSection& section : doc.sections)
        if (!section.name.empty())
            AppendSection(text, section);
    return text;
}

namespace {

bool WriteAndCommit(OutputFile& out, const IniFile& doc, int& errorNumber) {
    std::string text = DocumentText(doc);
    // Commit is reached only after a successful Write, and the error is fetched only when one of
    // the two failed.
    bool saved = out.Write(text.data(), text.size()) && out.Commit();
    errorNumber = saved ? 0 : out.Error();
    return saved;
}

} // namespace

bool Save(const IniFile& doc, const std::string& path, int& errorNumber) {
    OutputFile out;
    if (!out.Open(path)) {
        errorNumber = out.Error();
        return false;
    }
    return WriteAndCommit(out, doc, errorNumber);
}

bool Save(const IniFile& doc, int folder, const std::string& name, int& errorNumber) {
    OutputFile out;
    if (!out.Open(folder, name)) {
        errorNumber = out.Error();
        return false;
    }
    return WriteAndCommit(out, doc, errorNumber);
}

void Clear(IniFile& doc) {
    doc.sections.clear();
    // Clearing alone keeps the vector's storage; this asks for it to be given back.
    doc.sections.shrink_to_fit();
}

bool GetString(const IniFile& doc, const std::string& section, const std::string& key,
               std::string& out, size_t capacity, const std::string& defaultValue) {
    const std::string* value = FindValue(doc, section, key);
    out = Truncated(value ? *value : defaultValue, capacity);
    return true;
}

// The default stands in for a missing key only; a value that does not start with a number gives 0.
bool GetInt(const IniFile& doc, const std::string& section, const std::string& key, int& out,
            int defaultValue) {
    const std::string* value = FindValue(doc, section, key);
    out = value ? ToInt(*value) : defaultValue;
    return true;
}

bool GetDouble(const IniFile& doc, const std::string& section, const std::string& key, double& out,
               double defaultValue) {
    const std::string* value = FindValue(doc, section, key);
    out = value ? std::strtod(value->c_str(), nullptr) : defaultValue;
    return true;
}

// Goes through GetInt, so any non-zero number is true, while a word such as `true` converts to 0
// and reads as false.
bool GetBool(const IniFile& doc, const std::string& section, const std::string& key, bool& out,
             bool defaultValue) {
    int value = 0;
    GetInt(doc, section, key, value, defaultValue ? 1 : 0);
    out = value != 0;
    return true;
}

// An existing key has its value replaced in place, so a key repeated in a file keeps its first
// position and its last value. Names are compared exactly, case included.
bool SetString(IniFile& doc, const std::string& section, const std::string& key,
               const std::string& value) {
    IniSection* target = nullptr;
    for (IniSection& candidate : doc.sections)
        if (candidate.name == section)
            target = &candidate;
    if (!target) {
        doc.sections.push_back(IniSection{section, {}});
        // Taken after the append, which may move the sections in memory.
        target = &doc.sections.back();
    }
    for (IniEntry& entry : target->entries) {
        if (entry.key == key) {
            entry.value = value;
            return true;
        }
    }
    target->entries.push_back(IniEntry{key, value});
    return true;
}

bool SetInt(IniFile& doc, const std::string& section, const std::string& key, int value) {
    return SetString(doc, section, key, std::to_string(value));
}

bool SetDouble(IniFile& doc, const std::string& section, const std::string& key, double value) {
    // This first call only measures. For 0.5 the text is `0.500000`, length 8; the buffer gets 9
    // to hold the NUL and is cut back to 8 afterwards.
    int length = std::snprintf(nullptr, 0, "%f", value);
    if (length < 0)
        return SetString(doc, section, key, "");
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%f", value);
    text.resize(static_cast<size_t>(length));
    return SetString(doc, section, key, text);
}

bool SetBool(IniFile& doc, const std::string& section, const std::string& key, bool value) {
    return SetInt(doc, section, key, value ? 1 : 0);
}

bool ReadIniString(const std::string& path, const std::string& section, const std::string& key,
                   std::string& out, size_t capacity, const std::string& defaultValue) {
    out = Truncated(defaultValue, capacity);
    IniFile doc;
    Load(doc, path);
    GetString(doc, section, key, out, capacity, defaultValue);
    Clear(doc);
    return true;
}

bool ReadIniInt(const std::string& path, const std::string& section, const std::string& key,
                int& out, int defaultValue) {
    out = defaultValue;
    IniFile doc;
    Load(doc, path);
    GetInt(doc, section, key, out, defaultValue);
    Clear(doc);
    return true;
}

} // namespace talvex::platform
