// UI_AthenaUpGrade: the statue's upgrade view "AthenaUpGrade", opened by the statue zone at levels
// above 0 and below the highest. This form keeps the level the zone hands it; its materials and
// buttons come with the statue screens. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class UI_AthenaUpGrade : public Host::Behaviour {
public:
    int AthenaLevel() const { return _athenaLevel; }
    void SetAthenaLevel(int level);

private:
    static const Host::TypeRegistration reflection_;
    int _athenaLevel = 0;
};
