/*
 * Picks the skin to promote each time the base screen opens, searching the store for one not yet
 * owned, and fills in its outfit picture and texts.
 */
#include "services/HouseAdSkin.h"

#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/LanguageComponent.h"
#include "services/PrefInfo1.h"

namespace zr {

ZR_REGISTER_COMPONENT(HouseAdSkin);

void HouseAdSkin::Fill() {
    int next = skin % kSkinCount + 1;
    // Skin ids in the store count from 0; `skin` is the id + 1.
    for (int i = 0; i < kSkinCount; ++i) {
        // Starts just after the last shown and wraps: after skin 5 it tries 6, 1, 2 and so on,
        // with 5 itself last.
        int candidate = (skin + i) % kSkinCount + 1;
        if (PrefInfo1::Instance()->GetSkin(candidate - 1) == 0) {
            next = candidate;
            break;
        }
    }
    skin = next;
    if (picture) picture->sprite = Sprites::Get("ui/outfit_" + std::to_string(skin - 1));
    if (title) LanguageComponent::Show(title.get(), {"house_ad_skin_title", "NEW LOOKS IN THE SHOP!"});
    if (message)
        LanguageComponent::Show(message.get(),
                                {"house_ad_skin_text", "Dress your rescuers in bright colours."});
}

}  // namespace zr
