#pragma once
// The native function families, defined on a new host's global in this
// order. Each lives in its own source file and defines its functions in
// its own order with their declared argument counts.
#include <jsapi.h>

namespace talvex::script {

bool DefineSystemNatives(JSContext* cx, JS::HandleObject global); // NativesSystem.cpp
bool DefineScreenNatives(JSContext* cx, JS::HandleObject global); // NativesScreen.cpp
// Shapes on the screen, defined by DefineScreenNatives.
bool DefineShapeNatives(JSContext* cx, JS::HandleObject global);    // NativesShapes.cpp
bool DefineMapNatives(JSContext* cx, JS::HandleObject global);      // NativesMap.cpp
bool DefineSurfaceNatives(JSContext* cx, JS::HandleObject global);  // NativesSurface.cpp
bool DefineObjectNatives(JSContext* cx, JS::HandleObject global);   // NativesObjects.cpp
bool DefineMapQueryNatives(JSContext* cx, JS::HandleObject global); // NativesMapQueries.cpp
bool DefineConsoleNatives(JSContext* cx, JS::HandleObject global);  // NativesConsole.cpp
bool DefinePersonNatives(JSContext* cx, JS::HandleObject global);   // NativesPersons.cpp
bool DefineSharedNatives(JSContext* cx, JS::HandleObject global);   // NativesShared.cpp

} // namespace talvex::script
