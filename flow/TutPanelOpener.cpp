/*
 * Opens the tutorial card once, as recorded under s, and closes it when this object is destroyed.
 */
#include "flow/TutPanelOpener.h"

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"
#include "flow/tutlv1Panel.h"

namespace zr {

ZR_REGISTER_COMPONENT(TutPanelOpener);

namespace {

tutlv1Panel* Card() {
    Controller* app = Controller::Instance;
    GameObject* go = app ? app->tutlv1.get() : nullptr;
    return go ? go->GetComponent<tutlv1Panel>() : nullptr;
}

}  // namespace

void TutPanelOpener::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("s", s);
}

void TutPanelOpener::Start() {
    if (s.empty() || PlayerPrefs::GetInt(s, 0) != 0) return;
    tutlv1Panel* card = Card();
    // The flag stays unset here, so the card gets another chance at the next start.
    if (!card) {
        Log::Warning("LEVEL: ", gameObject()->path(), ": no first-level tutorial card in the scene");
        return;
    }
    card->Active();
    // Set only when this object opened the card, so OnDestroy leaves alone a card it did not open.
    opened_ = true;
    PlayerPrefs::SetInt(s, 1);
}

void TutPanelOpener::OnDestroy() {
    if (!opened_) return;
    if (tutlv1Panel* card = Card()) card->ClosePanel();
}

}  // namespace zr
