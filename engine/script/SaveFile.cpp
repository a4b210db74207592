/*
 * Links save files and their registry both ways, so either can be destroyed first without leaving
 * a dangling pointer.
 */
#include "script/SaveFile.h"

namespace talvex::script {

SaveFile::~SaveFile() {
    if (registry)
        registry->Remove(*this);
}

SaveFileRegistry::~SaveFileRegistry() {
    for (SaveFile* file : files_)
        file->registry = nullptr;
}

void SaveFileRegistry::Add(SaveFile& file) {
    // The old entry must go before place, its only iterator, is overwritten; adding again moves
    // the file last.
    if (file.registry)
        file.registry->Remove(file);
    file.registry = this;
    file.place = files_.insert(files_.end(), &file);
}

void SaveFileRegistry::Remove(SaveFile& file) {
    if (file.registry == this)
        files_.erase(file.place);
    file.registry = nullptr;
}

} // namespace talvex::script
