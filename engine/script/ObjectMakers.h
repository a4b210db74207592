#pragma once
// The global natives that make file, menu and spriteset objects; each lives
// with its object's class and methods in its own source.
#include <string>

class JSObject;

namespace talvex::script {

class NativeCall;

JSObject* OpenFileObject(NativeCall& call, const std::string& name);      // FileObject.cpp
JSObject* NewMenuObject(NativeCall& call);                                // MenuObject.cpp
JSObject* LoadSpritesetObject(NativeCall& call, const std::string& name); // SpritesetObject.cpp

} // namespace talvex::script
