// MonoData: the named values a MonoBridge hands to its implementation. Main thread.
#pragma once

#include "common/Runtime/Collection/StringMixedDictionary.h"

class MonoData : public StringMixedDictionary {};
