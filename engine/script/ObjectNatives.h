#pragma once
// The global natives that make file, menu and spriteset objects; each lives
// with its object's class and methods in its own source.
#include <jsapi.h>

bool OpenFileNative(JSContext* cx, unsigned argc, JS::Value* vp);      // FileObjects.cpp
bool MenuNative(JSContext* cx, unsigned argc, JS::Value* vp);          // MenuObjects.cpp
bool LoadSpritesetNative(JSContext* cx, unsigned argc, JS::Value* vp); // SpritesetObjects.cpp
