// MonoData: the named values a MonoBridge hands to its implementation, stored with the bridge's
// scene data (the framework's string-keyed variant dictionary). Main thread.
#pragma once

#include "common/Runtime/Collection/StringMixedDictionary.h"

using MonoData = StringMixedDictionary;
