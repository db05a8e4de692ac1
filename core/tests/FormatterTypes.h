// Serialisable types of the binary object file tests and fuzz target: a record, a class and one
// derived from it, an unrelated class, and one registered but not for files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/base/Vector3.h"

namespace FormatterTest {

struct Stats {
    int hp = 0;
    float speed = 0;
    std::vector<std::string> tags;
    bool operator==(const Stats&) const = default;
};

class Hero {
public:
    virtual ~Hero() = default;
    std::string name;
    std::int64_t level = 0;
    bool alive = false;
    Host::Vector3 position;
    Stats stats;
    std::vector<Stats> history;
    std::vector<std::vector<int>> grid;
};

class SuperHero : public Hero {
public:
    int power = 0;
};

class Villain {
public:
    virtual ~Villain() = default;
    int evil = 0;
};

// Registered, but not as a type that files may hold.
class Secret {
public:
    virtual ~Secret() = default;
    std::string key;
};

}  // namespace FormatterTest
