// The whole Tiled import with external tilesets (.tsj and .tsx), checked
// against the engine: every map the conversion writes must load back. The
// input holds the map and then the tileset files it names, separated by
// lines of "~~~~"; the map's format is told by its first character, each
// tileset file goes to the next name asked for that is not a picture, and
// every picture is the same small image.
#include "FuzzTiledFiles.h"
#include "map/Map.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

using namespace talvex;
using namespace talvex::fuzz;
using namespace talvex::map;
using namespace talvex::tiled;

namespace {

const std::string MapPath = "maps/map";

bool IsPicture(const std::string& path) {
    for (const char* ending : {".png", ".bmp", ".pcx", ".PNG", ".BMP", ".PCX"}) {
        std::string suffix = ending;
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

class PartsTiledFiles : public TiledFiles {
public:
    explicit PartsTiledFiles(const std::string& input) : pictures_("", nullptr, 0) {
        const std::string separator = "\n~~~~\n";
        size_t start = 0;
        while (true) {
            size_t at = input.find(separator, start);
            parts_.push_back(input.substr(start, at == std::string::npos ? at : at - start));
            if (at == std::string::npos)
                break;
            start = at + separator.size();
        }
    }

    FilePtr Open(const std::string& path) override {
        if (IsPicture(path))
            return pictures_.Open(path);
        size_t index = 0;
        if (path != MapPath) {
            auto known = assigned_.find(path);
            if (known == assigned_.end())
                known = assigned_.emplace(path, assigned_.size() + 1).first;
            index = known->second;
        }
        if (index >= parts_.size())
            return nullptr;
        storage_.emplace_back();
        const std::string& part = parts_[index];
        return MemoryFile(reinterpret_cast<const uint8_t*>(part.data()), part.size(),
                          storage_.back());
    }

private:
    std::vector<std::string> parts_;
    std::map<std::string, size_t> assigned_;
    std::deque<std::string> storage_; // one per open stream
    FuzzTiledFiles pictures_;         // serves the picture for every other name
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PartsTiledFiles files(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> warnings;
    Result<std::vector<uint8_t>> rmp =
        ImportTiledMap(MapPath, files, TiledImportOptions(), warnings);
    if (!rmp)
        return 0;
    std::string storage;
    Map map;
    if (!map.Read(MemoryFile(rmp->data(), rmp->size(), storage)))
        __builtin_trap(); // the converter wrote a map the engine refuses
    return 0;
}
