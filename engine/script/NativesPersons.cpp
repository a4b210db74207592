// Natives for persons under script control: their queues, places,
// directions and visibility, persons made and destroyed by scripts, and
// whether a place is free for a person. Each finds the person by name.
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"

namespace talvex::script {

namespace {

bool IsCommandQueueEmpty(NativeCall&, const std::string& name) {
    return Services().IsCommandQueueEmpty(name);
}

// Without a layer the person stays on its own.
void SetPersonPosition(NativeCall&, const std::string& name, int x, int y,
                       std::optional<int> layer) {
    int index = Services().GetPersonIndex(name);
    map::PersonView person;
    if (index < 0 || !Services().GetPerson(index, person))
        return;
    Services().SetPersonPosition(name, x, y, layer ? *layer : person.layer);
}

void SetPersonDirection(NativeCall&, const std::string& name, int direction) {
    Services().SetPersonDirection(name, direction);
}

int GetPersonIndex(NativeCall&, const std::string& name) {
    return Services().GetPersonIndex(name);
}

bool CreatePerson(NativeCall&, const std::string& name, const std::string& spriteset, int x, int y,
                  int layer) {
    return Services().CreatePerson(name, spriteset, x, y, layer);
}

bool DestroyPerson(NativeCall&, const std::string& name) {
    return Services().DestroyPerson(name);
}

void SetPersonVisible(NativeCall&, const std::string& name, bool visible) {
    Services().SetPersonVisible(name, visible);
}

// Other persons and the leader count only when asked for.
bool IsPersonObstructed(NativeCall&, const std::string& name, int x, int y,
                        std::optional<bool> persons) {
    return Services().IsPersonObstructed(name, x, y, persons.value_or(false));
}

const NativeSpec PersonNatives[] = {
    TALVEX_NATIVE("IsCommandQueueEmpty", IsCommandQueueEmpty, Frame::Any),
    TALVEX_NATIVE("SetPersonPosition", SetPersonPosition, Frame::Any),
    TALVEX_NATIVE("SetPersonDirection", SetPersonDirection, Frame::Any),
    TALVEX_NATIVE("GetPersonIndex", GetPersonIndex, Frame::Any),
    TALVEX_NATIVE("CreatePerson", CreatePerson, Frame::Any),
    TALVEX_NATIVE("DestroyPerson", DestroyPerson, Frame::Any),
    TALVEX_NATIVE("SetPersonVisible", SetPersonVisible, Frame::Any),
    TALVEX_NATIVE("IsPersonObstructed", IsPersonObstructed, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

bool DefinePersonNatives(NativeScope& scope) {
    return DefineNatives(scope, PersonNatives);
}

} // namespace talvex::script
