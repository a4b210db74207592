// Map engine extensions: where the party and the persons stand, teleporting
// the party, and the camera. Persons are numbered in map order; a number
// outside them reads 0 or "".
#include "script/EngineServices.h"
#include "script/NativeBinding.h"
#include "script/NativeFamilies.h"

namespace talvex::script {

namespace {

// Lets scripts read and move the party, read persons and steer the camera by passing each call on
// to Services(), so nothing is stored here and each answer is as fresh as the call. The five
// person getters share Person, which fetches a whole view by number and leaves them to pick one
// field. MapQueryNatives ties the script names to these functions, and DefineMapQueryNatives hands
// that table to a scope.
int GetPartyX(NativeCall&) {
    return Services().GetPartyX();
}

int GetPartyY(NativeCall&) {
    return Services().GetPartyY();
}

int GetPartyLayer(NativeCall&) {
    return Services().GetPartyLayer();
}

int GetPartyDirection(NativeCall&) {
    return Services().GetPartyDirection();
}

void SetPartyDirection(NativeCall&, int direction) {
    Services().SetPartyDirection(direction);
}

std::string GetCurrentMap(NativeCall&) {
    return Services().GetCurrentMap();
}

// Without a layer the party stays on its own.
void SetPartyPosition(NativeCall&, int x, int y, std::optional<int> layer) {
    // The test is for presence, not value: with the party on layer 2, a call with 32, 48 passes
    // layer 2, while 32, 48, 0 passes layer 0.
    Services().SetPartyPosition(x, y, layer ? *layer : Services().GetPartyLayer());
}

int GetPersonCount(NativeCall&) {
    return Services().GetPersonCount();
}

// The result of GetPerson is ignored, so for a number it does not know the getters return what the
// view was constructed with. A change to the defaults of PersonView would therefore reach scripts.
map::PersonView Person(int number) {
    map::PersonView person;
    Services().GetPerson(number, person);
    return person;
}

int GetPersonX(NativeCall&, int number) {
    return Person(number).x;
}

int GetPersonY(NativeCall&, int number) {
    return Person(number).y;
}

int GetPersonDirection(NativeCall&, int number) {
    return Person(number).direction;
}

int GetPersonLayer(NativeCall&, int number) {
    return Person(number).layer;
}

std::string GetPersonName(NativeCall&, int number) {
    return Person(number).name;
}

void SetMapCentering(NativeCall&, bool on) {
    Services().SetMapCentering(on);
}

void SetCameraPosition(NativeCall&, int x, int y) {
    Services().SetCameraPosition(x, y);
}

void FollowParty(NativeCall&, bool follow) {
    Services().FollowParty(follow);
}

// A function is visible to scripts only through its entry here, and new entries go above the end
// marker. None of them draws, so all use Frame::Any and work on dropped frames too.
const NativeSpec MapQueryNatives[] = {
    TALVEX_NATIVE("GetPartyX", GetPartyX, Frame::Any),
    TALVEX_NATIVE("GetPartyY", GetPartyY, Frame::Any),
    TALVEX_NATIVE("GetPartyLayer", GetPartyLayer, Frame::Any),
    TALVEX_NATIVE("GetPartyDirection", GetPartyDirection, Frame::Any),
    TALVEX_NATIVE("SetPartyDirection", SetPartyDirection, Frame::Any),
    TALVEX_NATIVE("GetCurrentMap", GetCurrentMap, Frame::Any),
    TALVEX_NATIVE("SetPartyPosition", SetPartyPosition, Frame::Any),
    TALVEX_NATIVE("GetPersonCount", GetPersonCount, Frame::Any),
    TALVEX_NATIVE("GetPersonX", GetPersonX, Frame::Any),
    TALVEX_NATIVE("GetPersonY", GetPersonY, Frame::Any),
    TALVEX_NATIVE("GetPersonDirection", GetPersonDirection, Frame::Any),
    TALVEX_NATIVE("GetPersonName", GetPersonName, Frame::Any),
    TALVEX_NATIVE("GetPersonLayer", GetPersonLayer, Frame::Any),
    TALVEX_NATIVE("SetMapCentering", SetMapCentering, Frame::Any),
    TALVEX_NATIVE("SetCameraPosition", SetCameraPosition, Frame::Any),
    TALVEX_NATIVE("FollowParty", FollowParty, Frame::Any),
    TALVEX_NATIVES_END,
};

} // namespace

bool DefineMapQueryNatives(NativeScope& scope) {
    return DefineNatives(scope, MapQueryNatives);
}

} // namespace talvex::script
