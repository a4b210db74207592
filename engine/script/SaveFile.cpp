/*
 * Keeps a save file and its registry linked from both sides, so whichever is destroyed first
 * unhooks itself from the other and leaves no dangling pointer.
 */
#include "script/SaveFile.h"

#include <algorithm>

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
    // Adding a file twice keeps one entry, moved to the end.
    if (file.registry)
        file.registry->Remove(file);
    file.registry = this;
    files_.push_back(&file);
}

void SaveFileRegistry::Remove(SaveFile& file) {
    files_.erase(std::remove(files_.begin(), files_.end(), &file), files_.end());
    file.registry = nullptr;
}

} // namespace talvex::script
