// File objects: a save document read from save/<name>, written back by the
// game when the object is collected, and only if a value was written.
#include "script/NativeSupport.h"
#include "script/ObjectNatives.h"
#include "shell/EngineServices.h"
#include "shell/SaveFile.h"
#include "shell/SaveText.h"

#include <memory>

namespace {

// The save document's keys live in the nameless section.
const std::string Section;
// Strings handed back by read keep at most ReadCapacity - 1 bytes, so 7999.
constexpr size_t ReadCapacity = 8000;

// Private data of a file object. The game outlives the script objects
// (their last finalizers run when scripting finishes inside Game::Run).
struct FileObject {
    // Borrowed, not owned: it has to stay valid until the destructor below has run.
    EngineServices* services = nullptr;
    std::unique_ptr<SaveFile> file;

    FileObject(EngineServices* owner, std::unique_ptr<SaveFile> save)
        : services(owner), file(std::move(save)) {}
    ~FileObject() {
        // A written file passes to the game through CloseFile; one that was only read is just
        // freed with the object, with nothing written back.
        if (file && file->written && services)
            services->CloseFile(std::move(file));
    }
};

// The first match wins when a key is repeated. The pointer leads into the document, so use it
// before the document changes; null means no such key, which a stored empty string is not.
const std::string* FindStoredValue(const IniFile& document, const std::string& key) {
    for (const IniSection& section : document.sections)
        if (section.name == Section)
            for (const IniEntry& entry : section.entries)
                if (entry.key == key)
                    return &entry.value;
    return nullptr;
}

const JSClass FileClass = ResourceClass<FileObject>("file");

bool FileWrite(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "tvFileWrite"))
        return false;
    FileObject* object = ThisResource<FileObject>(cx, args, &FileClass);
    // Called on something that is no file, or on an object without one, this raises no error and
    // the script gets undefined.
    if (!object || !object->file)
        return true;
    SaveFile& save = *object->file;
    // FileRead escapes names the same way, so both reach the same entry.
    std::string key = EscapeSaveKey(ArgString(cx, args[0]));
    JS::HandleValue value = args[1];
    // The destructor looks at this flag; without it the new value would be dropped when the object
    // is collected.
    save.written = true;
    // The value's own type picks the stored form: 3 held as an int32 goes through SetInt, 3.5
    // through SetDouble. Whatever is left is stored as escaped text.
    if (value.isInt32())
        SetInt(save.document, Section, key, value.toInt32());
    else if (value.isBoolean())
        SetBool(save.document, Section, key, value.toBoolean());
    else if (value.isDouble())
        SetDouble(save.document, Section, key, value.toDouble());
    else
        SetString(save.document, Section, key, EscapeSaveValue(ArgString(cx, value)));
    return true;
}

bool FileRead(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 2, "tvFileRead"))
        return false;
    FileObject* object = ThisResource<FileObject>(cx, args, &FileClass);
    if (!object || !object->file)
        return true;
    const IniFile& document = object->file->document;
    std::string key = EscapeSaveKey(ArgString(cx, args[0]));
    JS::HandleValue fallback = args[1];
    // The fallback's type, not the stored value's, decides how the entry is read: a fallback of 10
    // uses GetInt, "10" takes the text branch.
    if (fallback.isInt32()) {
        int value = 0;
        GetInt(document, Section, key, value, fallback.toInt32());
        args.rval().setInt32(value);
    } else if (fallback.isBoolean()) {
        bool value = false;
        GetBool(document, Section, key, value, fallback.toBoolean());
        args.rval().setBoolean(value);
    } else if (fallback.isDouble()) {
        double value = 0;
        GetDouble(document, Section, key, value, fallback.toDouble());
        args.rval().setDouble(value);
    } else {
        std::string value = ArgString(cx, fallback);
        // Only stored text is unescaped, since FileWrite escaped it; the fallback comes back as
        // the script gave it.
        if (const std::string* stored = FindStoredValue(document, key))
            value = UnescapeSaveText(*stored);
        // Applies to the fallback too: 9000 bytes come back as the first 7999.
        if (value.size() > ReadCapacity - 1)
            value.resize(ReadCapacity - 1);
        SetStringResult(cx, args, value);
    }
    return true;
}

const JSFunctionSpec FileMethods[] = {
    JS_FN("write", FileWrite, 2, 0),
    JS_FN("read", FileRead, 2, 0),
    JS_FS_END,
};

} // namespace

bool OpenFileNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!RequireArgs(cx, args, 1, "OpenFile"))
        return false;
    EngineServices& services = Services();
    // If OpenFile gives null, the script still gets an object, whose read and write then return
    // undefined.
    auto object =
        std::make_unique<FileObject>(&services, services.OpenFile(ArgString(cx, args[0])));
    JSObject* file = NewResourceObject(cx, &FileClass, std::move(object), FileMethods);
    if (!file)
        return false;
    args.rval().setObject(*file);
    return Finish(cx);
}
