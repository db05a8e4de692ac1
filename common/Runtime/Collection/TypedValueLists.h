// The nine string-keyed typed list pairs that StringMixedDictionary stores its entries in, one
// per value type the stored form keeps. Registered with the host serialiser as records with the
// fields "Keys" and "Values". One thread at a time.
#pragma once

#include <string>

#include "common/Runtime/Collection/TLists.h"
#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Object.h"

class IntValues : public TLists<std::string, int> {};
class FloatValues : public TLists<std::string, float> {};
class DoubleValues : public TLists<std::string, double> {};
class StringValues : public TLists<std::string, std::string> {};
class BoolValues : public TLists<std::string, bool> {};
class Vec2Values : public TLists<std::string, Host::Vector2> {};
class Vec3Values : public TLists<std::string, Host::Vector3> {};
class ColorValues : public TLists<std::string, Host::Color> {};
// References to engine objects, held as the base object type.
class ObjectValues : public TLists<std::string, Host::Ref<Host::Object>> {};
