#pragma once
// The native function families, defined on a new host's global in this
// order. Each lives in its own source file and defines its functions in
// its own order with their declared argument counts.
#include "script/NativeSupport.h"

namespace talvex::script {

// Every family below, in this order (NativeFamilies.cpp); false when out of
// memory.
bool DefineNativeFamilies(NativeScope& scope);

bool DefineSystemNatives(NativeScope& scope); // NativesSystem.cpp
bool DefineScreenNatives(NativeScope& scope); // NativesScreen.cpp
// Shapes on the screen, defined by DefineScreenNatives.
bool DefineShapeNatives(NativeScope& scope);    // NativesShapes.cpp
bool DefineMapNatives(NativeScope& scope);      // NativesMap.cpp
bool DefineSurfaceNatives(NativeScope& scope);  // NativesSurface.cpp
bool DefineObjectNatives(NativeScope& scope);   // NativesObjects.cpp
bool DefineMapQueryNatives(NativeScope& scope); // NativesMapQueries.cpp
bool DefineConsoleNatives(NativeScope& scope);  // NativesConsole.cpp
bool DefinePersonNatives(NativeScope& scope);   // NativesPersons.cpp
bool DefineSharedNatives(NativeScope& scope);   // NativesShared.cpp

} // namespace talvex::script
