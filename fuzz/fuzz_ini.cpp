// INI documents read from a byte-limited stream, then queried and written.
#include "FuzzFiles.h"
#include "platform/IniFile.h"

using namespace talvex::fuzz;
using namespace talvex::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string storage;
    IniFile doc;
    // The limit comes from the input too, so short and long limits both run.
    long limit = size > 0 ? static_cast<long>(data[0]) * 64 : 0;
    LoadFromStream(doc, MemoryFile(data, size, storage), limit);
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
