// File objects: a save document read from save/<name>, written back by the
// game when the object is collected, and only if a value was written.
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/ObjectMakers.h"
#include "script/SaveFile.h"
#include "script/SaveText.h"

#include <cstdio>
#include <memory>

namespace talvex::script {

namespace {

// The save document's keys live in the nameless section.
const std::string Section;
constexpr size_t ReadCapacity = 8000;

// Private data of a file object. The game outlives the script objects
// (their last finalizers run when scripting finishes inside Game::Run).
struct FileObject {
    EngineServices* services = nullptr;
    std::unique_ptr<SaveFile> file;

    FileObject(EngineServices* owner, std::unique_ptr<SaveFile> save)
        : services(owner), file(std::move(save)) {}
    ~FileObject() {
        if (file && file->written && services)
            services->CloseFile(std::move(file));
    }
};

const std::string* FindStoredValue(const platform::IniFile& document, const std::string& key) {
    for (const platform::IniSection& section : document.sections)
        if (section.name == Section)
            for (const platform::IniEntry& entry : section.entries)
                if (entry.key == key)
                    return &entry.value;
    return nullptr;
}

const ResourceType FileClass = ResourceClass<FileObject>("file");

void FileWrite(NativeCall& call, const std::string& name, ScriptValue value) {
    FileObject* object = ThisResource<FileObject>(call, &FileClass);
    if (!object || !object->file)
        return;
    SaveFile& save = *object->file;
    std::string key = EscapeSaveKey(name);
    if (key.size() > MaxStoredSaveKey) {
        // Cut, it would be another key; left out, the script should know.
        std::fprintf(stderr,
                     "Could not write to '%s': the key '%.20s...' takes %zu characters, "
                     "at most %zu fit\n",
                     save.path.c_str(), name.c_str(), key.size(), MaxStoredSaveKey);
        return;
    }
    save.written = true;
    switch (KindOf(value)) {
    case ValueKind::Int32:
        platform::SetInt(save.document, Section, key, Int32Of(value));
        break;
    case ValueKind::Boolean:
        platform::SetBool(save.document, Section, key, BooleanOf(value));
        break;
    case ValueKind::Double:
        platform::SetDouble(save.document, Section, key, DoubleOf(value));
        break;
    case ValueKind::Other:
        platform::SetString(save.document, Section, key, EscapeSaveValue(ArgString(call, value)));
        break;
    }
}

// The result takes the fallback's type; undefined when `this` is no file.
void FileRead(NativeCall& call, const std::string& name, ScriptValue fallback) {
    FileObject* object = ThisResource<FileObject>(call, &FileClass);
    if (!object || !object->file)
        return;
    const platform::IniFile& document = object->file->document;
    std::string key = EscapeSaveKey(name);
    switch (KindOf(fallback)) {
    case ValueKind::Int32: {
        int value = 0;
        platform::GetInt(document, Section, key, value, Int32Of(fallback));
        return SetIntResult(call, value);
    }
    case ValueKind::Boolean: {
        bool value = false;
        platform::GetBool(document, Section, key, value, BooleanOf(fallback));
        return SetBoolResult(call, value);
    }
    case ValueKind::Double: {
        double value = 0;
        platform::GetDouble(document, Section, key, value, DoubleOf(fallback));
        return SetDoubleResult(call, value);
    }
    case ValueKind::Other: {
        std::string value = ArgString(call, fallback);
        if (const std::string* stored = FindStoredValue(document, key))
            value = UnescapeSaveText(*stored);
        if (value.size() > ReadCapacity - 1)
            value.resize(ReadCapacity - 1);
        SetStringResult(call, value);
        return;
    }
    }
}

const NativeSpec FileMethods[] = {
    TALVEX_METHOD("write", "tvFileWrite", FileWrite, Frame::Any),
    TALVEX_METHOD("read", "tvFileRead", FileRead, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

ScriptObject OpenFileObject(NativeCall& call, const std::string& name) {
    EngineServices& services = Services();
    auto object = std::make_unique<FileObject>(&services, services.OpenFile(name));
    return NewResourceObject(call, &FileClass, std::move(object), FileMethods);
}

} // namespace talvex::script
