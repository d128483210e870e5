/*
 * Promotes the chapter following the one that holds the player's next Normal level, choosing its
 * backdrop and texts each time the base screen opens.
 */
#include "services/HouseAdChapter.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"

namespace zr {

ZR_REGISTER_COMPONENT(HouseAdChapter);

void HouseAdChapter::Fill() {
    // The chapter after the one the next level belongs to.
    const int next = PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal) + 1;
    chapter = LevelCatalogue::ChapterOf(next) + 1;
    // Chapters beyond the last backdrop start over: chapter 10 gives 9 % 10 + 1 = 10, chapter 11
    // gives 10 % 10 + 1 = 1.
    const int scenery = (chapter - 1) % kSceneryCount + 1;
    if (picture) picture->sprite = Sprites::Get("bg_chapter" + std::to_string(scenery));
    if (title)
        LanguageComponent::Show(
            title.get(), {"house_ad_chapter_title", "CHAPTER {0} IS WAITING!", {std::to_string(chapter)}});
    if (message)
        LanguageComponent::Show(message.get(),
                                {"house_ad_chapter_text", "New rooftops, new hazards, new rescues."});
}

}  // namespace zr
