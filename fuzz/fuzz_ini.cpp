// INI documents read from a byte-limited stream, then queried and written.
#include "FuzzFiles.h"
#include "platform/IniFile.h"
#include "script/SaveText.h"

#include <cstdlib>

using namespace talvex::fuzz;
using namespace talvex::platform;
using namespace talvex::script;

namespace {

// What a script writes to a save comes back exactly: the input's keys and
// values, escaped as the file object stores them, spread over lines and read
// again.
void CheckSaveRoundTrip(const IniFile& doc) {
    IniFile written;
    for (const IniSection& section : doc.sections)
        for (const IniEntry& entry : section.entries) {
            std::string key = EscapeSaveKey(section.name + entry.key);
            if (key.size() <= MaxStoredSaveKey)
                SetString(written, "", key, EscapeSaveValue(entry.value + entry.value));
        }
    std::string path = ScratchFile(nullptr, 0, ".sav");
    if (path.empty() || !Save(SaveDocumentOnLines(written), path))
        return;
    talvex::FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return;
    std::fseek(file.get(), 0, SEEK_END);
    long size = std::ftell(file.get());
    std::rewind(file.get());
    IniFile back;
    ReadSaveDocument(back, std::move(file), size);
    const std::vector<IniEntry> none;
    const std::vector<IniEntry>& expected =
        written.sections.empty() ? none : written.sections[0].entries;
    const std::vector<IniEntry>& found = back.sections.empty() ? none : back.sections[0].entries;
    if (back.sections.size() > 1 || found.size() != expected.size())
        std::abort();
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i].key != expected[i].key || found[i].value != expected[i].value)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string storage;
    IniFile doc;
    // The limit comes from the input too, so short and long limits both run.
    long limit = size > 0 ? static_cast<long>(data[0]) * 64 : 0;
    LoadFromStream(doc, MemoryFile(data, size, storage), limit);
    ReadSaveDocument(doc, MemoryFile(data, size, storage), static_cast<long>(size));
    CheckSaveRoundTrip(doc);
    LoadFromStream(doc, MemoryFile(data, size, storage), static_cast<long>(size));
    std::string text;
    int number = 0;
    double real = 0;
    bool flag = false;
    for (const IniSection& section : doc.sections) {
        for (const IniEntry& entry : section.entries) {
            GetString(doc, section.name, entry.key, text, 512, "");
            GetInt(doc, section.name, entry.key, number, 0);
            GetDouble(doc, section.name, entry.key, real, 0);
            GetBool(doc, section.name, entry.key, flag, false);
        }
    }
    SetString(doc, "fuzz", "key", "value");
    SetInt(doc, "", "number", 42);
    std::string path = ScratchFile(nullptr, 0, ".ini");
    if (!path.empty() && Save(doc, path)) {
        IniFile again;
        Load(again, path);
    }
    return 0;
}
