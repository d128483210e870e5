#pragma once
// Small components for the animation tests: a probe whose fields and operations animations drive,
// and a paint target that takes colour and sprite tracks the way a drawing component would.

#include <string>
#include <vector>

#include "engine/anim/AnimTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace zr::test {

class Probe : public Component {
    ZR_COMPONENT(Probe)
public:
    void visit(FieldVisitor& v) override;

    // Each call as "Name" or "Name:arg", with the game time it came at.
    std::vector<std::string> calls;
    std::vector<double> times;
    float level = 0;
    int count = 0;
    Vector2 offset;

    void Ping();
    void Say(std::string what);
    // What a panel does at the end of its closing animation.
    void ClosePanel();
    void ReturnGame();
    int countOf(const std::string& call) const;
};

class Paint : public Component, public AnimTarget {
    ZR_COMPONENT(Paint)
public:
    Color color = Color::white();
    std::string sprite = "start";
    bool SetAnimatedColor(const Color& c) override {
        color = c;
        return true;
    }
    bool GetAnimatedColor(Color& out) const override {
        out = color;
        return true;
    }
    bool SetAnimatedSprite(const std::string& name) override {
        sprite = name;
        return true;
    }
    bool GetAnimatedSprite(std::string& out) const override {
        out = sprite;
        return true;
    }
};

}  // namespace zr::test
