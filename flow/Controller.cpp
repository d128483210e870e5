#include "flow/Controller.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

int Controller::GetTotalLevel(GameMode mode) {
    int i = static_cast<int>(mode);
    if (i < 0 || i >= TOTAL_MODE) return 0;
    return totalLevelList[static_cast<size_t>(i)];
}

std::string Controller::convertLv(int n) {
    if (n < 10) return "00" + std::to_string(n);
    if (n < 100) return "0" + std::to_string(n);
    return std::to_string(n);
}

void Controller::Awake() {
    if (!Instance) Instance = this;
}

void Controller::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Controller::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("currentChapter", currentChapter);
    v.field("isTest", isTest);
}

ZR_REGISTER_COMPONENT(Controller);

}  // namespace zr
